/*
 * Runs the modal options dialog over an Options record on chooseOptions' stack, which optionsProc
 * reaches through DWLP_USER. The fields start from the current values. OK passes through
 * acceptIfValid, which writes the chosen values and closes the dialog only for an editor that
 * editorRefusal accepts, so after any other end the caller gets nothing.
 */
#include "optionsdialog.h"

#include "editor.h"
#include "filedialog.h"
#include "iconbutton.h"
#include "resource.h"
#include "wintext.h"

namespace {

// chosen holds the values shown at start and is overwritten only by a valid OK.
struct Options {
    ProgramOptions chosen;
    IconButton browseButton;
};

std::string withoutBlanksAround(const std::string& text)
{
    // Trims spaces only: "  EPSG:31467 " gives begin 2 and last 11, so 11 - 2 + 1 = 10 characters,
    // "EPSG:31467"; a text of only blanks gives an empty string.
    const std::size_t begin = text.find_first_not_of(' ');
    return begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

void browse(HWND dialog)
{
    const FileRequest request{"Select editor ....", "*.EXE", "Executable File (*.EXE) |*.exe|All Files (*.*) |*.*||"};
    if (const auto chosen = chooseFile(dialog, request, controlText(dialog, IDC_EDITOR_PATH)))
        SetDlgItemTextA(dialog, IDC_EDITOR_PATH, chosen->c_str());
}

void acceptIfValid(HWND dialog, Options& options)
{
    std::string editor = controlText(dialog, IDC_EDITOR_PATH);
    // The editor path is upper-cased in place before it is checked and stored.
    CharUpperBuffA(editor.data(), static_cast<DWORD>(editor.size()));
    if (const auto refusal = editorRefusal(editor)) {
        showMessage(dialog, *refusal);
        // On a refusal the dialog stays open for another try.
        return;
    }
    options.chosen = {editor, withoutBlanksAround(controlText(dialog, IDC_CRS_TEXT))};
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK optionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* options = reinterpret_cast<Options*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // The stored pointer is still zero here, so it is taken from lParam.
        options = reinterpret_cast<Options*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        options->browseButton.attach(dialog, IDC_EDITOR_BROWSE, IDI_BROWSE);
        SetDlgItemTextA(dialog, IDC_EDITOR_PATH, options->chosen.editor.c_str());
        SetDlgItemTextA(dialog, IDC_CRS_TEXT, options->chosen.crs.c_str());
        return TRUE;
    case WM_DRAWITEM:
        return drawIconButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_EDITOR_BROWSE:
            browse(dialog);
            return TRUE;
        case IDOK:
            acceptIfValid(dialog, *options);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

std::optional<ProgramOptions> chooseOptions(HWND owner, const ProgramOptions& current)
{
    Options options{current, {}};
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_OPTIONS), owner,
                                           optionsProc, reinterpret_cast<LPARAM>(&options));
    // IDOK comes only from acceptIfValid, after a valid editor.
    if (result != IDOK)
        return std::nullopt;
    return options.chosen;
}
