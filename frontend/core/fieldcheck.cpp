/*
 * Checks the typed fields in order: the control name, whether that file exists, then the report
 * name. It also makes names absolute. The coordinate name is neither required nor checked here.
 */
#include "fieldcheck.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::string> checkFields(const RunFiles& typed)
{
    if (typed.control.empty())
        return "Bitte geben Sie eine Eingabedatei vor!";
    std::error_code error;
    // The error_code overload throws nothing: a failed check counts as a missing file.
    if (!fs::exists(fs::path(typed.control), error))
        return "Die Eingabedatei existiert nicht!";
    if (typed.report.empty())
        return "Bitte geben Sie eine Ausgabedatei vor!";
    return std::nullopt;
}

namespace {

std::string absoluteName(const std::string& name)
{
    if (name.empty())
        return name;
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(name), error);
    // When the name cannot be made absolute, it is kept as typed.
    return error ? name : absolute.make_preferred().string();
}

} // namespace

RunFiles absoluteNames(const RunFiles& typed)
{
    return {absoluteName(typed.control), absoluteName(typed.coordinates), absoluteName(typed.report)};
}
