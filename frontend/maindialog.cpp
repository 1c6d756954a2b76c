#include "maindialog.h"

#include "aboutbox.h"
#include "artwork.h"
#include "computation.h"
#include "dialogunits.h"
#include "editorlauncher.h"
#include "editorsetting.h"
#include "netpicture.h"
#include "optionsdialog.h"
#include "systemmenu.h"
#include "ui_maindialog.h"

#include <QAction>

namespace {

const QString aboutCommandText = QStringLiteral("Inf&o über KamirWin...");
constexpr int aboutCommand = 16;

} // namespace

struct MainDialog::FileRow {
    QLineEdit* field;
    IconButton* browseButton;
    IconButton* editButton;
    FileDialogRequest request;
};

MainDialog::MainDialog(const Services& services, const MainDialogPlaces& places, QWidget* parent)
    : QDialog(parent), services_(services), places_(places), ui_(std::make_unique<Ui::MainDialog>())
{
    ui_->setupUi(this);
    applyDialogUnits(this);
    setWindowIcon(programIcon());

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
        connect(row.browseButton, &QPushButton::clicked, this, [this, &row] { browse(row); });
        connect(row.editButton, &QPushButton::clicked, this, [this, &row] { edit(row); });
    }
    connect(ui_->optionsButton, &QPushButton::clicked, this, &MainDialog::openOptions);
    connect(ui_->computeButton, &QPushButton::clicked, this, &MainDialog::compute);
    connect(ui_->endButton, &QPushButton::clicked, this, &MainDialog::end);
    connect(ui_->pictureButton, &QPushButton::clicked, this,
            [this] { openNetworkPicture(services_, this, picturePath_); });

    // Where there is no system menu to extend, the About box is reached
    // through the dialog's context menu and F1.
    auto* about = new QAction(aboutCommandText, this);
    about->setShortcut(QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, &MainDialog::showAbout);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    editorPath_ = loadEditorSetting(places_.settingsPath);
}

MainDialog::~MainDialog() = default;

void MainDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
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

void MainDialog::browse(const FileRow& row)
{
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
    ui_->pictureButton->setEnabled(false);
    const QDateTime start = QDateTime::currentDateTime();
    picturePath_ = networkPicturePath(ui_->outputName->text());
    const QString result = runComputation(names(), places_.engineFolder);
    ui_->pictureButton->setEnabled(computationFinished(result) && pictureOfThisRun(picturePath_, start));
    services_.messages->show(this, result);
}

void MainDialog::openOptions()
{
    OptionsDialog options(services_, editorPath_, this);
    if (options.exec() == QDialog::Accepted)
        editorPath_ = options.editorPath();
}

void MainDialog::showAbout()
{
    AboutBox about(services_, this);
    about.exec();
}

void MainDialog::end()
{
    if (!storeEditorSetting(places_.settingsPath, editorPath_))
        services_.messages->show(this, settingsWriteErrorMessage(places_.settingsPath));
    accept();
}
