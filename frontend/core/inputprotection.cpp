/*
 * Refuses a run whose outputs would land on its inputs. The report name is expanded to every file
 * the engine writes beside it, and each of these is compared with the control and the coordinate
 * file. The comparison goes by file identity as the file system reports it, so a second spelling
 * or a link of an input is caught too.
 */
#include "inputprotection.h"

#include <filesystem>
#include <system_error>

namespace {

// The engine ignores blanks at the end of a name.
std::string trimmed(const std::string& name)
{
    const std::size_t end = name.find_last_not_of(' ');
    // A name of blanks only becomes empty, which sameFile rejects; "NET.AUS  " becomes "NET.AUS".
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

} // namespace

bool sameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error);
    // A missing file or any other failure of equivalent sets error, so such a pair counts as two
    // different files.
    return !error && same;
}

std::vector<std::string> reportOutputs(const std::string& report)
{
    const std::string base = trimmed(report);
    return {base, base + ".HTB", base + ".K1D", base + ".KOV", base + ".svg", base + ".geojson"};
}

std::optional<std::string> outputOnInput(const RunFiles& files)
{
    struct Input {
        const char* role;
        std::string name;
    };
    const Input inputs[] = {{"Eingabedatei", trimmed(files.control)},
                            {"Koordinatendatei", trimmed(files.coordinates)}};
    for (const std::string& output : reportOutputs(files.report))
        for (const Input& input : inputs)
            if (sameFile(output, input.name))
                return "Die Ausgabe " + output + " würde die " + input.role + " " + input.name +
                       " überschreiben! Bitte wählen Sie einen anderen Namen für die Ausgabedatei.";
    return std::nullopt;
}
