// The import of digital-level recordings in the front end: the files read
// and reduced by the same library as the console program kamir-import,
// the protocol shown, and the levelling records written into a file of the
// user's choice or appended to the control file. Nothing is written over
// without a question, nothing at all when a recording cannot be read, and
// nothing after a failed check unless the user confirms.
#pragma once

#include "runfiles.h"

#include "fieldbook/importer.h"

#include <optional>
#include <string>
#include <vector>

// The tolerances of the checks, as the console program's options give them.
struct ImportTolerances {
    double stationMillimetres;  // largest difference of double readings
    double kMillimetres;        // forward/back and loops: k·sqrt(L), mm per sqrt(km)
    bool meanOfRuns = false;    // one record per forward/back pair
};

// The console program's defaults.
ImportTolerances defaultTolerances();

enum class ImportVerdict { Passed, CheckFailed, Unreadable };

struct ImportPreview {
    std::vector<std::string> recordings;  // the files read, as named
    ImportVerdict verdict = ImportVerdict::Unreadable;
    std::string protocol;                 // the German protocol, verdict line last
    std::vector<kamir::fieldbook::LevellingOutput> records;

    // The records as control-file lines, numbered from `firstNumber`.
    std::string recordLines(int firstNumber, const char* lineEnd = "\n") const;
};

// Reads and checks the recordings; a file that cannot be opened is a
// read error of the protocol like a record that cannot be read.
ImportPreview previewImport(const std::vector<std::string>& recordings, const ImportTolerances& tolerances);

// What the import asks of its face. Texts are UTF-8, names as the file
// system spells them.
class ImportDialogue {
public:
    virtual ~ImportDialogue() = default;
    // A question answered with yes (true) or no.
    virtual bool ask(const std::string& question) = 0;
    virtual void tell(const std::string& message, bool error) = 0;
    // The file to save the records into; nothing when the user cancels.
    virtual std::optional<std::string> chooseTarget() = 0;
};

// Saves the records, numbered from 1, into a file the user chooses; never
// into a recording or an input of the run, over an existing file only
// after a question. True when written.
bool saveRecords(const ImportPreview& preview, const RunFiles& run, ImportDialogue& dialogue);

// Appends the records to the control file below its levelling records,
// numbered on from its highest number, and raises its record count INIV,
// after a question that says so. Refused when the control file cannot be
// read or has the accuracy model off (the lengths would be read as
// standard deviations). True when appended.
bool appendRecords(const ImportPreview& preview, const std::string& control, ImportDialogue& dialogue);
