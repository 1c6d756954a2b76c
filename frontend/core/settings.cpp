/*
 * Keeps the front end's settings and its list of recent runs in a profile file with two sections,
 * and picks the file names shown at start-up. Loading and storing go through ProfileFile, which
 * rewrites the whole file for each key, so storing first empties the file and then adds one key
 * after another. withRecentRun keeps the list newest first and free of repeated control files.
 */
#include "settings.h"

#include "fieldcheck.h"
#include "profilefile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

const std::string settingsSection = "SETTINGS";
const std::string recentSection = "RECENT";

struct RecentKeys {
    std::string control, report, coordinates;
};

RecentKeys recentKeys(std::size_t index)
{
    const std::string number = std::to_string(index + 1);
    // Keys are numbered from 1: index 0 gives Control1, Report1 and Coordinates1.
    return {"Control" + number, "Report" + number, "Coordinates" + number};
}

} // namespace

std::string settingsFilePath(const std::string& programFolder)
{
    return (std::filesystem::path(programFolder) / "KamirWin.ini").make_preferred().string();
}

Settings loadSettings(const std::string& path)
{
    Settings settings;
    const ProfileFile general(path, settingsSection);
    settings.editor = general.read("Editor", {});
    settings.crs = general.read("Crs", {});
    const ProfileFile recent(path, recentSection);
    for (std::size_t i = 0; i < maxRecentRuns; ++i) {
        const RecentKeys keys = recentKeys(i);
        RunFiles run{recent.read(keys.control, {}), recent.read(keys.coordinates, {}), recent.read(keys.report, {})};
        // The list ends at the first run without a control file, so a gap hides all later entries.
        if (run.control.empty())
            break;
        settings.recent.push_back(std::move(run));
    }
    return settings;
}

bool storeSettings(const std::string& path, const Settings& settings)
{
    // Emptying the file first drops entries of a longer earlier list, or an old Crs, that would
    // otherwise survive.
    if (!std::ofstream(path, std::ios::trunc))
        return false;
    const ProfileFile general(path, settingsSection);
    bool stored = general.write("Editor", settings.editor);
    if (!settings.crs.empty())
        stored = general.write("Crs", settings.crs) && stored;
    const ProfileFile recent(path, recentSection);
    for (std::size_t i = 0; i < settings.recent.size() && i < maxRecentRuns; ++i) {
        const RecentKeys keys = recentKeys(i);
        const RunFiles& run = settings.recent[i];
        // Within one run, && stops at the first failed write; stored comes last, so the following
        // runs are still written.
        stored = recent.write(keys.control, run.control) && recent.write(keys.report, run.report) &&
                 recent.write(keys.coordinates, run.coordinates) && stored;
    }
    return stored;
}

std::vector<RunFiles> withRecentRun(std::vector<RunFiles> recent, const RunFiles& run)
{
    // An earlier entry with the same control file is removed before the insert, so a repeated run
    // moves to the top instead of being listed twice.
    std::erase_if(recent, [&](const RunFiles& old) { return old.control == run.control; });
    recent.insert(recent.begin(), run);
    if (recent.size() > maxRecentRuns)
        recent.resize(maxRecentRuns);
    return recent;
}

RunFiles startFields(const std::vector<std::string>& arguments, const std::vector<RunFiles>& recent)
{
    if (arguments.empty() || arguments.front().empty())
        return recent.empty() ? RunFiles{} : recent.front();
    // The arguments come as control, report, coordinates, while RunFiles holds control,
    // coordinates, report, hence the crossed indices.
    const RunFiles given = absoluteNames({arguments[0], arguments.size() > 2 ? arguments[2] : std::string(),
                                          arguments.size() > 1 ? arguments[1] : std::string()});
    RunFiles fields{given.control, {}, {}};
    const auto known = std::find_if(recent.cbegin(), recent.cend(),
                                    [&](const RunFiles& old) { return old.control == fields.control; });
    if (known != recent.cend())
        fields = *known;
    else
        fields.report = std::filesystem::path(fields.control).replace_extension(".aus").string();
    if (!given.report.empty())
        fields.report = given.report;
    if (!given.coordinates.empty())
        fields.coordinates = given.coordinates;
    return fields;
}
