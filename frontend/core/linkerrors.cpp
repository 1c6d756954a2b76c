/*
 * Builds the message shown when the shell cannot open a link. A fixed heading is followed by the
 * text that the table gives for the returned error number, or by a generic line quoting the number
 * when the table has no entry for it.
 */
#include "linkerrors.h"

namespace {

struct ShellError {
    int number;
    const char* text;
};

// The shell's error numbers of a failed "open" and their texts.
constexpr ShellError shellErrors[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

} // namespace

std::string linkErrorText(int error)
{
    std::string text = "Unable to open hyperlink:\n\n";
    // A linear search through the table; its numbers differ, so at most one entry matches.
    for (const ShellError& known : shellErrors)
        if (known.number == error)
            return text + known.text;
    // An unlisted number, say 42, yields "Unable to open hyperlink:\n\nUnknown Error (42)
    // occurred.".
    return text + "Unknown Error (" + std::to_string(error) + ") occurred.";
}
