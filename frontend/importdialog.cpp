/*
 * Builds the import dialog and connects it to the core's import functions. The constructor turns
 * the recording names into locally encoded byte paths once. It then lays out the tolerance
 * controls, the verdict, two read-only listings and the buttons, and runs check at once. Only the
 * "Neu prüfen" button runs check again, so changed tolerances take effect only after it has been
 * pressed. save and append hand the latest preview_ to the core together with a ServiceDialogue.
 * Through it the core asks questions, reports results and obtains a target file.
 */
#include "importdialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The core's questions, messages and file choice through the desktop services.
class ServiceDialogue final : public ImportDialogue {
public:
    // Made on the stack for one save or append; every box it opens has parent_ as its parent.
    ServiceDialogue(const Services& services, QWidget* parent) : services_(services), parent_(parent) {}

    bool ask(const std::string& question) override
    {
        return services_.messages->ask(parent_, QString::fromStdString(question));
    }
    void tell(const std::string& message, bool error) override
    {
        // Errors get a warning icon, all other messages an information icon.
        services_.messages->show(parent_, QString::fromStdString(message),
                                 error ? MessageIcon::Warning : MessageIcon::Information);
    }
    std::optional<std::string> chooseTarget() override
    {
        // The filter uses the bar form: text files first, then all files.
        const FileDialogRequest request{QStringLiteral("Datensätze speichern unter ..."), QStringLiteral("*.txt"),
                                        QStringLiteral("Textdatei (*.TXT) |*.txt|Alle Dateien (*.*) |*.*||")};
        const QString chosen = services_.files->choose(parent_, request);
        // An empty choice, as from a cancelled dialog, is reported to the core as no target.
        if (chosen.isEmpty())
            return std::nullopt;
        // Encoded the same way as the recording paths, so the core gets every path in the local
        // file-system encoding.
        return QFile::encodeName(chosen).toStdString();
    }

private:
    Services services_;
    QWidget* parent_;
};

QDoubleSpinBox* toleranceBox(const char* name, double value, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(2);
    // The range is set before the value, because the default range ends at 99.99 and would clip a
    // stored 100; values outside 0.01 to 100 are clamped.
    box->setRange(0.01, 100.0);
    box->setSingleStep(0.1);
    box->setValue(value);
    return box;
}

QPlainTextEdit* listing(const char* name, QWidget* parent)
{
    auto* text = new QPlainTextEdit(parent);
    text->setObjectName(QLatin1String(name));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // No wrapping and a fixed-width font keep text laid out in columns aligned.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return text;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(QLatin1String(name));
    // None of these buttons becomes the default when focused, so Enter in a tolerance box does not
    // press one of them.
    result->setAutoDefault(false);
    return result;
}

} // namespace

FileDialogRequest recordingsRequest()
{
    // The second field is empty; the filter is in the bar form that qtNameFilters reads.
    return {QStringLiteral("Aufzeichnungen wählen ..."), QString(),
            QStringLiteral("Digitalnivellier (*.GSI, *.M5) |*.gsi;*.m5|Alle Dateien (*.*) |*.*||")};
}

ImportDialog::ImportDialog(const Services& services, const QStringList& recordings, const RunFiles& run,
                           const ImportTolerances& tolerances, QWidget* parent)
    : QDialog(parent), services_(services), run_(run)
{
    setObjectName(QStringLiteral("importDialog"));
    setWindowTitle(QStringLiteral("Importieren"));
    // Converted once here; every check passes these byte paths to previewImport.
    for (const QString& name : recordings)
        recordings_.push_back(QFile::encodeName(name).toStdString());

    auto* checks = new QGroupBox(QStringLiteral("Prüfungen"), this);
    station_ = toleranceBox("stationTolerance", tolerances.stationMillimetres, checks);
    k_ = toleranceBox("kTolerance", tolerances.kMillimetres, checks);
    mean_ = new QCheckBox(QStringLiteral("Hin- und Rückmessung als Mittel"), checks);
    mean_->setObjectName(QStringLiteral("meanOfRuns"));
    mean_->setChecked(tolerances.meanOfRuns);
    auto* recheck = button(QStringLiteral("Neu prüfen"), "recheckButton", checks);
    auto* row = new QHBoxLayout(checks);
    row->addWidget(new QLabel(QStringLiteral("Stationsdifferenz (mm):"), checks));
    row->addWidget(station_);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Hin/Rück k (mm/√km):"), checks));
    row->addWidget(k_);
    row->addSpacing(12);
    row->addWidget(mean_);
    row->addStretch();
    row->addWidget(recheck);

    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("verdictLabel"));
    protocol_ = listing("protocolText", this);
    records_ = listing("recordsText", this);
    append_ = button(QStringLiteral("An Eingabedatei anhängen"), "appendButton", this);
    save_ = button(QStringLiteral("Speichern unter..."), "saveButton", this);
    auto* close = button(QStringLiteral("Schließen"), "closeButton", this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(append_);
    buttons->addWidget(save_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Aufzeichnungen: ") + recordings.join(QStringLiteral(", ")), this));
    layout->addWidget(checks);
    layout->addWidget(verdict_);
    layout->addWidget(new QLabel(QStringLiteral("Protokoll:"), this));
    // The protocol gets three times the stretch of the records listing.
    layout->addWidget(protocol_, 3);
    layout->addWidget(new QLabel(QStringLiteral("Nivellement-Datensätze:"), this));
    layout->addWidget(records_, 1);
    layout->addLayout(buttons);
    resize(760, 560);

    connect(recheck, &QPushButton::clicked, this, &ImportDialog::check);
    connect(save_, &QPushButton::clicked, this, &ImportDialog::save);
    connect(append_, &QPushButton::clicked, this, &ImportDialog::append);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Fills the listings and the verdict before the dialog is shown, so the buttons start out
    // correctly enabled.
    check();
}

ImportTolerances ImportDialog::tolerances() const
{
    return {station_->value(), k_->value(), mean_->isChecked()};
}

void ImportDialog::check()
{
    preview_ = previewImport(recordings_, tolerances());
    protocol_->setPlainText(QString::fromStdString(preview_.protocol));
    records_->setPlainText(QString::fromStdString(preview_.recordLines(1)));
    // Three verdicts give three texts; anything but Passed is shown in bold red.
    const bool passed = preview_.verdict == ImportVerdict::Passed;
    verdict_->setText(passed ? QStringLiteral("Alle Prüfungen bestanden.")
                      : preview_.verdict == ImportVerdict::CheckFailed
                          ? QStringLiteral("Nicht alle Prüfungen bestanden! Gestrichene Datensätze tragen PRUEF.")
                          : QStringLiteral("Nicht lesbar: es wird nichts geschrieben."));
    verdict_->setStyleSheet(passed ? QString() : QStringLiteral("color: #b00000; font-weight: bold;"));
    // A preview that failed its checks can still be written when it has records; only an
    // unreadable or empty preview disables both buttons.
    const bool writable = preview_.verdict != ImportVerdict::Unreadable && !preview_.records.empty();
    append_->setEnabled(writable);
    save_->setEnabled(writable);
}

void ImportDialog::save()
{
    ServiceDialogue dialogue(services_, this);
    // save gets the whole RunFiles, while append below gets only its control file.
    saveRecords(preview_, run_, dialogue);
}

void ImportDialog::append()
{
    ServiceDialogue dialogue(services_, this);
    appendRecords(preview_, run_.control, dialogue);
}
