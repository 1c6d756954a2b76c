/*
 * Lets the user edit the editor path and the coordinate system. It accepts only when an editor is
 * given that is either found on the search path or can be opened for reading. The caller reads
 * editorPath and coordinateSystem after exec returns Accepted; on Cancel they go unused.
 */
#include "optionsdialog.h"

#include "artwork.h"
#include "dialogunits.h"
#include "ui_optionsdialog.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// Editors that the system finds through its search path when started: the
// two classic names in any letter case, and on this platform any bare
// program name that the search path resolves.
bool foundOnSearchPath(const QString& editor)
{
    // The two listed names match in any letter case and need no further check.
    for (const char* known : {"NOTEPAD.EXE", "TEXTPAD.EXE"}) {
        if (editor.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    // Only a name without a slash or backslash is looked up on the search path; anything with a
    // folder part is left to readable.
    const bool bareName = !editor.contains(QLatin1Char('/')) && !editor.contains(QLatin1Char('\\'));
    return bareName && !QStandardPaths::findExecutable(editor).isEmpty();
}

bool readable(const QString& path)
{
    QFile file(path);
    // Readable means the file opens for reading; the QFile closes it again on return.
    return file.open(QIODevice::ReadOnly);
}

} // namespace

OptionsDialog::OptionsDialog(const Services& services, const QString& editorPath, const QString& crs,
                             QWidget* parent)
    : QDialog(parent), services_(services), ui_(std::make_unique<Ui::OptionsDialog>())
{
    ui_->setupUi(this);
    applyDialogUnits(this);
    ui_->editorBrowse->setIcons(browseIcon());
    ui_->editorPath->setText(editorPath);
    ui_->crsText->setText(crs);
    connect(ui_->editorBrowse, &QPushButton::clicked, this, &OptionsDialog::browse);
    connect(ui_->okButton, &QPushButton::clicked, this, &OptionsDialog::acceptIfValid);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

OptionsDialog::~OptionsDialog() = default;

QString OptionsDialog::editorPath() const
{
    return ui_->editorPath->text();
}

QString OptionsDialog::coordinateSystem() const
{
    return ui_->crsText->text().trimmed();
}

void OptionsDialog::browse()
{
    const FileDialogRequest request{QStringLiteral("Select editor ...."), QStringLiteral("*.EXE"),
                                    QStringLiteral("Executable File (*.EXE) |*.exe|All Files (*.*) |*.*||")};
    const QString chosen = services_.files->choose(this, request);
    // The chosen path replaces the field only when the user did not cancel.
    if (!chosen.isEmpty())
        ui_->editorPath->setText(chosen);
}

void OptionsDialog::acceptIfValid()
{
    const QString editor = editorPath();
    if (editor.isEmpty()) {
        services_.messages->show(this, QStringLiteral("Bitte wählen Sie einen Editor aus."));
        return;
    }
    // Both checks must fail for the refusal, and the dialog stays open so the user can correct the
    // entry.
    if (!foundOnSearchPath(editor) && !readable(editor)) {
        services_.messages->show(
            this, QStringLiteral("Die Datei %1 existiert nicht. Bitte prüfen Sie Ihre Angaben.").arg(editor));
        return;
    }
    accept();
}
