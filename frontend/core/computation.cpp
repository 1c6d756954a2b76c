/*
 * Takes one computation from the typed names to a verdict. runComputation checks the fields, makes
 * the names absolute, composes the argument, refuses outputs that lie on inputs, and loads the
 * library and its entry. It then changes into the control file's folder, stamps the report's
 * outputs, calls the engine once and releases it. judgeRun turns status, stamps and report content
 * into Finished or Failed; every stop before the call is Refused.
 */
#include "computation.h"

#include "argumenttext.h"
#include "enginelibrary.h"
#include "fieldcheck.h"
#include "filestamps.h"
#include "inputprotection.h"

#include "kamir/kamir.h"

#include <filesystem>
#include <fstream>
#include <system_error>

const char* const finishedMessage = "Berechnungen abgeschlossen.";

namespace {

const char* const failedMessage = "Bei der Berechnung ist ein Fehler aufgetreten.";
const char* const reportAccessMessage = "Fehler beim Zugriff auf die Ausgabedatei.";

RunOutcome refused(std::string text)
{
    return {RunVerdict::Refused, std::move(text), {}, {}};
}

RunOutcome failed(std::string text)
{
    return {RunVerdict::Failed, std::move(text), {}, {}};
}

bool notEmpty(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    // A file that cannot be opened gives false; for an empty file peek returns end of file, which
    // also gives false.
    return file && file.peek() != std::ifstream::traits_type::eof();
}

std::string filesSummary(const std::vector<std::string>& written)
{
    std::string text = "Geschriebene Dateien:";
    for (const std::string& name : written)
        text += "\n" + name;
    return text;
}

// A run succeeded when the engine finished it (where it reports a status)
// and this run wrote a report that is not empty: a stopped run also leaves
// a report, and a report of an earlier run must not pass for this one's.
RunOutcome judgeRun(const EngineRun& run, const std::string& report, const FileStamps& stamps)
{
    // A reported status other than finished wins even when a report was written; the engine's
    // reason follows after a blank line.
    if (run.status && *run.status != KAMIR_FINISHED)
        return failed(run.message.empty() ? failedMessage : std::string(failedMessage) + "\n\n" + run.message);
    // False when the report is missing or has the same write time as before the run.
    if (!stamps.written(report))
        return failed(reportAccessMessage);
    if (!notEmpty(report))
        return failed(failedMessage);
    const std::string summary =
        run.summary && !run.summary->empty() ? *run.summary : filesSummary(stamps.writtenFiles());
    return {RunVerdict::Finished, std::string(finishedMessage) + "\n\n" + summary, summary, stamps.writtenFiles()};
}

} // namespace

RunOutcome runComputation(const RunFiles& typed, const std::string& engineFolder, const std::string& crs)
{
    if (const auto refusal = checkFields(typed))
        return refused(*refusal);
    // Made absolute before the change of folder, so the names do not resolve against the control
    // file's folder.
    const RunFiles names = absoluteNames(typed);
    const Composition composition = composeArgumentText(names, crs);
    if (!composition.argument)
        return refused(composition.refusal);
    if (const auto refusal = outputOnInput(names))
        return refused(*refusal);

    EngineLibrary engine(engineFolder);
    if (!engine.load())
        return refused("Fehler! Datei " + engine.path() + " kann nicht geladen werden!");
    if (!engine.findEntry())
        return refused("Fehler beim Zugriff auf die Datei " + engine.path() + "!");

    // Relative names inside the control file refer to its folder.
    std::error_code error;
    // An error is ignored: the directory stays where it was, and the absolute names still point at
    // the same files.
    std::filesystem::current_path(std::filesystem::path(names.control).parent_path(), error);
    // The stamps are taken just before the call, so written() tells this run's outputs from older
    // files; the first of reportOutputs is the one judged as the report.
    const FileStamps stamps(reportOutputs(names.report));
    const EngineRun run = engine.run(*composition.argument);
    engine.release();
    return judgeRun(run, reportOutputs(names.report).front(), stamps);
}
