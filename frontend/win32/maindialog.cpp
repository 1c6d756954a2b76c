/*
 * Keeps the state of the modal main dialog in a MainDialog object that runMainDialog creates on
 * its stack and mainProc finds again through the dialog's DWLP_USER slot. open fills the fields
 * from the settings file and the start arguments, and command routes each button and list choice
 * to browse, edit, options, compute or end. The recent runs live in recent_ and in the control
 * file's list in the same order. rememberRun writes them to the settings file after each accepted
 * run, while the editor and the coordinate system are stored only when end closes the dialog with
 * OK.
 */
#include "maindialog.h"

#include "aboutbox.h"
#include "computation.h"
#include "editor.h"
#include "fieldcheck.h"
#include "filedialog.h"
#include "iconbutton.h"
#include "optionsdialog.h"
#include "resource.h"
#include "settings.h"
#include "wintext.h"

#include <array>

namespace {

// The command of the added system menu item; mainProc masks off the low four bits of
// WM_SYSCOMMAND's wParam, so this number must have them clear, as 16 (0x10) does.
constexpr UINT aboutCommand = 16;

// One row of the dialog: the id of the name field, the ids of its browse and edit buttons, and the
// title, default pattern and filter that browse hands to chooseFile.
struct FileRow {
    int field;
    int browseButton;
    int editButton;
    FileRequest request;
};

const std::array<FileRow, 3> fileRows = {{
    {IDC_INPUT_NAME, IDC_INPUT_BROWSE, IDC_INPUT_EDIT,
     {"Eingabedatei wählen ...", "*.agl", "Textdatei (*.AGL) |*.agl|Alle Dateien (*.*) |*.*||"}},
    {IDC_COORD_NAME, IDC_COORD_BROWSE, IDC_COORD_EDIT,
     {"Koordinatendatei wählen ...", "*.koo", "Textdatei (*.KOO) |*.koo|Alle Dateien (*.*) |*.*||"}},
    {IDC_OUTPUT_NAME, IDC_OUTPUT_BROWSE, IDC_OUTPUT_EDIT,
     {"Ausgabedatei wählen ...", "*.aus", "Textdatei (*.AUS) |*.aus|Alle Dateien (*.*) |*.*||"}},
}};

// Information when the run finished, error when it failed, and exclamation for every other
// verdict.
UINT iconOf(RunVerdict verdict)
{
    return verdict == RunVerdict::Finished ? MB_ICONINFORMATION
           : verdict == RunVerdict::Failed ? MB_ICONERROR
                                           : MB_ICONEXCLAMATION;
}

class MainDialog {
public:
    explicit MainDialog(const MainDialogPlaces& places) : places_(places) {}

    void open(HWND dialog);
    bool command(WORD id, WORD notification);
    void about() { showAboutBox(dialog_); }

private:
    RunFiles names() const;
    void setNames(const RunFiles& names);
    void fillRecentList();
    void browse(const FileRow& row);
    void edit(const FileRow& row);
    void options();
    void compute();
    void rememberRun(const RunFiles& run);
    void end();

    MainDialogPlaces places_;
    HWND dialog_ = nullptr;
    // Two per file row, in row order: element 2*i is row i's browse button and element 2*i+1 is
    // its edit button.
    std::array<IconButton, 6> buttons_;
    std::string editor_ = defaultEditor;
    std::string crs_;  // coordinate system of the coordinate files, empty for none
    // Its order is the order of the control file's list, so a list index in command picks the same
    // run from here.
    std::vector<RunFiles> recent_;
};

void MainDialog::open(HWND dialog)
{
    dialog_ = dialog;
    const HMENU systemMenu = GetSystemMenu(dialog, FALSE);
    wchar_t aboutText[64] = L"";
    // The About item is added only when both the system menu and its label string are found.
    if (systemMenu != nullptr && LoadStringW(GetModuleHandleA(nullptr), IDS_ABOUTBOX, aboutText, 64) > 0) {
        AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(systemMenu, MF_STRING, aboutCommand, aboutText);
    }
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    for (const auto& [size, which] : {std::pair{SM_CXICON, ICON_BIG}, std::pair{SM_CXSMICON, ICON_SMALL}}) {
        const int pixels = GetSystemMetrics(size);
        // LR_SHARED gives a system-owned icon, sized by the big or small icon metric, so the
        // dialog does not destroy it.
        const HANDLE icon = LoadImageA(instance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, pixels, pixels, LR_SHARED);
        SendMessageA(dialog, WM_SETICON, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(icon));
    }
    for (std::size_t i = 0; i < fileRows.size(); ++i) {
        buttons_[2 * i].attach(dialog, fileRows[i].browseButton, IDI_BROWSE);
        buttons_[2 * i + 1].attach(dialog, fileRows[i].editButton, IDI_EDIT);
    }
    const Settings settings = loadSettings(places_.settingsPath);
    // An empty editor in the file keeps defaultEditor.
    if (!settings.editor.empty())
        editor_ = settings.editor;
    recent_ = settings.recent;
    crs_ = settings.crs;
    fillRecentList();
    // The first names come from startFields, given the start arguments and the recent runs.
    setNames(startFields(places_.arguments, recent_));
    // Makes Berechnen the default button, so Enter in a field starts compute.
    SendMessageA(dialog, DM_SETDEFID, IDC_COMPUTE, 0);
}

RunFiles MainDialog::names() const
{
    return {controlText(dialog_, IDC_INPUT_NAME), controlText(dialog_, IDC_COORD_NAME),
            controlText(dialog_, IDC_OUTPUT_NAME)};
}

void MainDialog::setNames(const RunFiles& names)
{
    SetDlgItemTextA(dialog_, IDC_INPUT_NAME, names.control.c_str());
    SetDlgItemTextA(dialog_, IDC_COORD_NAME, names.coordinates.c_str());
    SetDlgItemTextA(dialog_, IDC_OUTPUT_NAME, names.report.c_str());
}

void MainDialog::fillRecentList()
{
    // CB_RESETCONTENT also empties the combo box's edit text, so the typed name is saved first and
    // written back after the list is refilled.
    const std::string typed = controlText(dialog_, IDC_INPUT_NAME);
    SendDlgItemMessageA(dialog_, IDC_INPUT_NAME, CB_RESETCONTENT, 0, 0);
    for (const RunFiles& run : recent_)
        SendDlgItemMessageA(dialog_, IDC_INPUT_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(run.control.c_str()));
    SetDlgItemTextA(dialog_, IDC_INPUT_NAME, typed.c_str());
}

void MainDialog::browse(const FileRow& row)
{
    if (const auto chosen = chooseFile(dialog_, row.request, controlText(dialog_, row.field)))
        SetDlgItemTextA(dialog_, row.field, chosen->c_str());
}

void MainDialog::edit(const FileRow& row)
{
    if (!startEditor(editor_, controlText(dialog_, row.field)))
        showMessage(dialog_, "Fehler beim Starten des Editors!!");
}

void MainDialog::options()
{
    if (const auto chosen = chooseOptions(dialog_, {editor_, crs_})) {
        editor_ = chosen->editor;
        crs_ = chosen->crs;
    }
}

void MainDialog::compute()
{
    // The names as typed, possibly relative; only the copy stored in the recent list is made
    // absolute.
    const RunFiles typed = names();
    // Refusals of the fields come at once, without a run.
    if (const auto refusal = checkFields(typed)) {
        showMessage(dialog_, *refusal);
        return;
    }
    // The run is remembered before the engine starts, so a run that then fails is still in the
    // list.
    rememberRun(absoluteNames(typed));
    // The engine runs on this thread: the wait cursor stays until it returns.
    const HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const RunOutcome outcome = runComputation(typed, places_.engineFolder, crs_);
    SetCursor(previous);
    showMessage(dialog_, outcome.text, iconOf(outcome.verdict));
}

void MainDialog::rememberRun(const RunFiles& run)
{
    // withRecentRun gives the new list, and fillRecentList shows it while keeping the typed name.
    recent_ = withRecentRun(recent_, run);
    fillRecentList();
    // The list is kept at once, with the editor the file already holds.
    Settings stored = loadSettings(places_.settingsPath);
    stored.recent = recent_;
    storeSettings(places_.settingsPath, stored);
}

void MainDialog::end()
{
    // Stores the current editor, recent list and coordinate system; a failed write is reported,
    // but the dialog still closes.
    if (!storeSettings(places_.settingsPath, {editor_, recent_, crs_}))
        showMessage(dialog_, "Fehler beim schreibenden Zugriff auf die Datei " + places_.settingsPath +
                                 ". Bitte überprüfen Sie Ihre Schreibrechte.");
    EndDialog(dialog_, IDOK);
}

bool MainDialog::command(WORD id, WORD notification)
{
    // The button ids of the three rows are tested before the fixed controls.
    for (const FileRow& row : fileRows) {
        if (id == row.browseButton) {
            browse(row);
            return true;
        }
        if (id == row.editButton) {
            edit(row);
            return true;
        }
    }
    switch (id) {
    case IDC_INPUT_NAME:
        if (notification == CBN_SELCHANGE) {
            // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected; the range test then leaves
            // the fields as they are.
            const auto index = SendDlgItemMessageA(dialog_, IDC_INPUT_NAME, CB_GETCURSEL, 0, 0);
            if (index >= 0 && static_cast<std::size_t>(index) < recent_.size())
                setNames(recent_[static_cast<std::size_t>(index)]);
            return true;
        }
        // Other notifications of the name list, such as typing, are left to the default handling.
        return false;
    case IDC_OPTIONS:
        options();
        return true;
    case IDC_COMPUTE:
        compute();
        return true;
    case IDOK:
        end();
        return true;
    case IDCANCEL:
        // Escape and the close box end without storing the editor.
        EndDialog(dialog_, IDCANCEL);
        return true;
    default:
        return false;
    }
}

INT_PTR CALLBACK mainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Zero until WM_INITDIALOG stores the pointer, which is why WM_COMMAND tests for null.
    auto* main = reinterpret_cast<MainDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        reinterpret_cast<MainDialog*>(lParam)->open(dialog);
        return TRUE;
    case WM_DRAWITEM:
        // False for owner-drawn items that are not icon buttons.
        return drawIconButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == aboutCommand) {
            main->about();
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        return main != nullptr && main->command(LOWORD(wParam), HIWORD(wParam));
    default:
        return FALSE;
    }
}

} // namespace

void runMainDialog(const MainDialogPlaces& places)
{
    // The dialog is modal, so main stays alive on this stack for every message that mainProc
    // handles.
    MainDialog main(places);
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr, mainProc,
                    reinterpret_cast<LPARAM>(&main));
}
