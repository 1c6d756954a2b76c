/*
 * Runs the main window. It fills the three file fields from the start arguments and the recent
 * runs, and starts a computation through ComputationRunner. When the runner reports back, it
 * enables the report and picture buttons, opens the results and records the run. Settings are read
 * once in the constructor. The recent list is written after each run the engine saw, while the
 * editor and coordinate system reach the settings file only through end. The result and loop
 * windows are created on first use and then reused. While a run is busy, compute, end and closing
 * the window are held off.
 */
#include "maindialog.h"

#include "aboutbox.h"
#include "artwork.h"
#include "dialogunits.h"
#include "editorlauncher.h"
#include "editorsetting.h"
#include "fieldcheck.h"
#include "importdialog.h"
#include "listingview.h"
#include "loopcheck.h"
#include "optionsdialog.h"
#include "resultview.h"
#include "systemmenu.h"
#include "ui_maindialog.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <algorithm>

namespace {

// The same text serves the system menu entry and the context-menu action.
const QString aboutCommandText = QStringLiteral("Inf&o über KamirWin...");
// Command id given to addSystemMenuCommand and checked again in nativeEvent; both places must use
// this one value.
constexpr int aboutCommand = 16;

std::string native(const QString& text)
{
    // Converts to the local file-name encoding for the std::string interfaces of the settings and
    // run code.
    return QFile::encodeName(text).toStdString();
}

MessageIcon iconOf(RunVerdict verdict)
{
    // Finished gives an information icon, Failed an error icon, and any other verdict, such as
    // Refused, a warning.
    return verdict == RunVerdict::Finished ? MessageIcon::Information
           : verdict == RunVerdict::Failed ? MessageIcon::Error
                                           : MessageIcon::Warning;
}

} // namespace

// One file field with its two buttons and the request that its browse button passes to the file
// chooser.
struct MainDialog::FileRow {
    QLineEdit* field;
    IconButton* browseButton;
    IconButton* editButton;
    FileDialogRequest request;
};

MainDialog::MainDialog(const Services& services, const MainDialogPlaces& places, QWidget* parent)
    : QDialog(parent),
      services_(services),
      places_(places),
      ui_(std::make_unique<Ui::MainDialog>()),
      runner_(new ComputationRunner(this))
{
    ui_->setupUi(this);
    applyDialogUnits(this);
    setWindowIcon(programIcon());

    // Rows in the order input, coordinates, output.
    rows_ = {
        {ui_->inputName, ui_->inputBrowse, ui_->inputEdit,
         {QStringLiteral("Eingabedatei wählen ..."), QStringLiteral("*.agl"),
          QStringLiteral("Textdatei (*.AGL) |*.agl|Alle Dateien (*.*) |*.*||")}},
        {ui_->coordinateName, ui_->coordinateBrowse, ui_->coordinateEdit,
         {QStringLiteral("Koordinatendatei wählen ..."), QStringLiteral("*.koo"),
          QStringLiteral("Textdatei (*.KOO) |*.koo|Alle Dateien (*.*) |*.*||")}},
        {ui_->outputName, ui_->outputBrowse, ui_->outputEdit,
         {QStringLiteral("Ausgabedatei wählen ..."), QStringLiteral("*.aus"),
          QStringLiteral("Textdatei (*.AUS) |*.aus|Alle Dateien (*.*) |*.*||")}},
    };
    for (const FileRow& row : rows_) {
        row.browseButton->setIcons(browseIcon());
        row.editButton->setIcons(editIcon());
        // The lambdas hold references into rows_, so rows_ must not be reassigned or resized after
        // this loop.
        connect(row.browseButton, &QPushButton::clicked, this, [this, &row] { browse(row); });
        connect(row.editButton, &QPushButton::clicked, this, [this, &row] { edit(row); });
    }
    connect(ui_->optionsButton, &QPushButton::clicked, this, &MainDialog::openOptions);
    connect(ui_->computeButton, &QPushButton::clicked, this, &MainDialog::compute);
    connect(ui_->endButton, &QPushButton::clicked, this, &MainDialog::end);
    connect(ui_->reportButton, &QPushButton::clicked, this, [this] { showResults(false); });
    connect(ui_->pictureButton, &QPushButton::clicked, this, [this] { showResults(true); });
    connect(ui_->importButton, &QPushButton::clicked, this, &MainDialog::importRecordings);
    connect(ui_->loopsButton, &QPushButton::clicked, this, &MainDialog::checkLoops);
    connect(runner_, &ComputationRunner::finished, this, &MainDialog::computationFinished);

    // Where there is no system menu to extend, the About box is reached
    // through the dialog's context menu and F1.
    auto* about = new QAction(aboutCommandText, this);
    about->setShortcut(QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, &MainDialog::showAbout);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The editor comes from its own loader; the recent list and coordinate system come from
    // loadSettings on the same file.
    editorPath_ = loadEditorSetting(places_.settingsPath);
    const Settings settings = loadSettings(native(places_.settingsPath));
    recent_ = settings.recent;
    crs_ = QString::fromStdString(settings.crs);
    std::vector<std::string> arguments;
    for (const QString& argument : std::as_const(places_.arguments))
        arguments.push_back(native(argument));
    // startFields picks the initial names from the start arguments together with the recent list.
    setNames(fieldNames(startFields(arguments, recent_)));
    // The menu must exist before fillRecentMenu, which fetches it from the button.
    ui_->recentButton->setMenu(new QMenu(ui_->recentButton));
    fillRecentMenu();
}

MainDialog::~MainDialog() = default;

void MainDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Added on the first show only; the flag keeps later shows from adding a second entry.
    if (!systemMenuExtended_) {
        addSystemMenuCommand(this, aboutCommand, aboutCommandText);
        systemMenuExtended_ = true;
    }
}

bool MainDialog::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (isSystemMenuCommand(message, aboutCommand)) {
        showAbout();
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}

FileNames MainDialog::names() const
{
    return {ui_->inputName->text(), ui_->coordinateName->text(), ui_->outputName->text()};
}

void MainDialog::setNames(const FileNames& names)
{
    ui_->inputName->setText(names.input);
    ui_->coordinateName->setText(names.coordinates);
    ui_->outputName->setText(names.output);
}

void MainDialog::browse(const FileRow& row)
{
    // An empty result, as on cancel, leaves the field unchanged.
    const QString chosen = services_.files->choose(this, row.request);
    if (!chosen.isEmpty())
        row.field->setText(chosen);
}

void MainDialog::edit(const FileRow& row)
{
    if (!startEditor(editorPath_, row.field->text()))
        services_.messages->show(this, QStringLiteral("Fehler beim Starten des Editors!!"));
}

void MainDialog::compute()
{
    // A second click during a run is ignored.
    if (runner_->busy())
        return;
    const RunFiles files = nativeNames(names());
    // Refusals of the fields come at once, without a run.
    if (const auto refusal = checkFields(files)) {
        services_.messages->show(this, QString::fromStdString(*refusal));
        return;
    }
    // The results of an earlier run must not pass for this one's.
    if (results_ != nullptr)
        results_->hide();
    // Every button that could start a run, end the program or show stale results stays disabled
    // until computationFinished; the busy indicator replaces the status line.
    ui_->reportButton->setEnabled(false);
    ui_->pictureButton->setEnabled(false);
    ui_->computeButton->setEnabled(false);
    ui_->endButton->setEnabled(false);
    ui_->statusLabel->hide();
    ui_->busyIndicator->show();
    // Absolute forms of the names, kept for rememberRun when the run ends.
    running_ = absoluteNames(files);
    runner_->start(files, places_.engineFolder, crs_.toStdString());
}

void MainDialog::computationFinished(const RunOutcome& outcome)
{
    ui_->busyIndicator->hide();
    ui_->computeButton->setEnabled(true);
    ui_->endButton->setEnabled(true);
    const QString text = QString::fromStdString(outcome.text);
    // The status line shows only the first line of the outcome text; the full text goes to the
    // message below.
    ui_->statusLabel->setText(text.section(QLatin1Char('\n'), 0, 0));
    ui_->statusLabel->show();

    // A run the engine saw is kept for the next start; a refused one is not.
    if (outcome.verdict != RunVerdict::Refused)
        rememberRun(running_);
    // Cleared for every outcome, so the report and picture of an earlier run cannot be opened
    // after a failed one.
    reportPath_.clear();
    picturePath_.clear();
    if (outcome.verdict == RunVerdict::Finished) {
        // The first written file is taken as the report; the picture is the first written name
        // ending in .svg, if there is one.
        reportPath_ = nativeText(outcome.written.front());
        const auto picture = std::find_if(outcome.written.cbegin(), outcome.written.cend(),
                                          [](const std::string& name) { return name.ends_with(".svg"); });
        if (picture != outcome.written.cend())
            picturePath_ = nativeText(*picture);
        ui_->reportButton->setEnabled(true);
        ui_->pictureButton->setEnabled(!picturePath_.isEmpty());
        // The report tab opens at once, before the outcome message.
        showResults(false);
    }
    services_.messages->show(this, text, iconOf(outcome.verdict));
    // Emitted last, after buttons, paths and the recent list have been updated and the message
    // shown.
    emit computationEnded();
}

void MainDialog::showResults(bool pictureFirst)
{
    // Does nothing until a run has finished; the view is created on first use, parented to the
    // dialog, and then reused.
    if (reportPath_.isEmpty())
        return;
    if (results_ == nullptr)
        results_ = new ResultView(this);
    results_->showResults(reportPath_, picturePath_, pictureFirst);
}

void MainDialog::rememberRun(const RunFiles& run)
{
    recent_ = withRecentRun(recent_, run);
    fillRecentMenu();
    // The list is kept at once, with the editor the file already holds.
    Settings stored = loadSettings(native(places_.settingsPath));
    // Only the recent list replaces the stored one; the editor and coordinate system in the file
    // stay as they were until end writes them.
    stored.recent = recent_;
    storeSettings(native(places_.settingsPath), stored);
}

void MainDialog::fillRecentMenu()
{
    QMenu* menu = ui_->recentButton->menu();
    // The menu is rebuilt from scratch on every change; clear drops the old actions.
    menu->clear();
    for (const RunFiles& run : recent_) {
        const FileNames shown = fieldNames(run);
        QAction* action = menu->addAction(shown.input);
        action->setToolTip(shown.output);
        // shown is captured by value, so each entry keeps its names even after recent_ changes.
        connect(action, &QAction::triggered, this, [this, shown] { setNames(shown); });
    }
    ui_->recentButton->setEnabled(!recent_.empty());
}

void MainDialog::openOptions()
{
    OptionsDialog options(services_, editorPath_, crs_, this);
    // New values are kept only on OK, and they reach the settings file only through end.
    if (options.exec() == QDialog::Accepted) {
        editorPath_ = options.editorPath();
        crs_ = options.coordinateSystem();
    }
}

void MainDialog::showAbout()
{
    AboutBox about(services_, this);
    about.exec();
}

void MainDialog::importRecordings()
{
    const QStringList recordings = services_.files->chooseExisting(this, recordingsRequest());
    // Cancelling the file choice opens no import dialog.
    if (recordings.isEmpty())
        return;
    ImportDialog dialog(services_, recordings, nativeNames(names()), tolerances_, this);
    dialog.exec();
    // The tolerances are taken back however the dialog closed, and checkLoops uses the same k
    // value.
    tolerances_ = dialog.tolerances();
}

void MainDialog::checkLoops()
{
    // The loop check reads the control file named in the input field, with k given in millimetres.
    const LoopCheckOutcome outcome = checkControlLoops(nativeNames(names()).control, tolerances_.kMillimetres);
    // An unreadable file gives only a message with the outcome text and no listing window.
    if (!outcome.readable) {
        services_.messages->show(this, QString::fromStdString(outcome.text));
        return;
    }
    if (loops_ == nullptr)
        loops_ = new ListingView(this);
    // One listing window is made on first use and refilled each time; k is shown with two
    // decimals, so 3 becomes 3.00.
    loops_->showListing(QStringLiteral("Schleifen: ") + ui_->inputName->text(),
                        outcome.withinTolerance
                            ? QStringLiteral("Alle Schleifen in der Toleranz k·√L, k = %1 mm/√km.")
                                  .arg(tolerances_.kMillimetres, 0, 'f', 2)
                            : QStringLiteral("Schleifen über der Toleranz k·√L, k = %1 mm/√km!")
                                  .arg(tolerances_.kMillimetres, 0, 'f', 2),
                        outcome.withinTolerance, QString::fromStdString(outcome.text));
}

void MainDialog::reject()
{
    // The engine cannot be interrupted: the dialog stays until it returns.
    if (!runner_->busy())
        QDialog::reject();
}

void MainDialog::end()
{
    // Editor, recent list and coordinate system are written together; a failed write is reported,
    // but the dialog closes anyway.
    if (!storeSettings(native(places_.settingsPath), {native(editorPath_), recent_, crs_.toStdString()}))
        services_.messages->show(this, settingsWriteErrorMessage(places_.settingsPath));
    accept();
}
