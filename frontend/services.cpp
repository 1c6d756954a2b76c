/*
 * Puts the desktop behind the front end's service interfaces. Message boxes become modal Qt
 * message boxes. File choices become Qt open dialogs that start in the current folder and return
 * native separators. Link opening goes through Qt's URL handler, with its yes/no result mapped
 * onto the shell's numeric convention. Services::desktop hands out pointers to function-local
 * statics, so every caller shares the same three objects for the rest of the program.
 */
#include "services.h"

#include "filefilter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

// Callers treat any value above 32 as success, and 33 is the smallest such value.
constexpr int shellSuccess = 33;
// The shell's "no application associated" error: what a failed open means
// on a desktop whose URL handler gives no reason.
constexpr int shellNoAssociation = 31;

class DesktopMessageBoxes final : public MessageBoxes {
public:
    void show(QWidget* parent, const QString& text, MessageIcon icon) override
    {
        // Warning is the fallback for any icon other than Error and Information.
        const QMessageBox::Icon boxIcon = icon == MessageIcon::Error         ? QMessageBox::Critical
                                          : icon == MessageIcon::Information ? QMessageBox::Information
                                                                             : QMessageBox::Warning;
        QMessageBox box(boxIcon, QStringLiteral("KamirWin"), text, QMessageBox::Ok, parent);
        box.exec();
    }
    bool ask(QWidget* parent, const QString& question) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("KamirWin"), question, QMessageBox::NoButton, parent);
        // Anything but a click on "Ja" answers false, and "Nein" is made the default button.
        QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        box.setDefaultButton(box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole));
        box.exec();
        return box.clickedButton() == yes;
    }
};

// An open-file dialog in the given mode with the request's filters.
void prepare(QFileDialog& dialog, const FileDialogRequest& request, QFileDialog::FileMode mode)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    // Hides the pattern part in the filter list's visible text, so only the descriptions from the
    // request show.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(qtNameFilters(request.filter));
}

class DesktopFileChooser final : public FileChooser {
public:
    QString choose(QWidget* parent, const FileDialogRequest& request) override
    {
        // Like an open-file dialog without the must-exist flag: a new name
        // may be typed, which the report file needs.
        QFileDialog dialog(parent, request.title, QDir::currentPath());
        prepare(dialog, request, QFileDialog::AnyFile);
        dialog.selectFile(request.initialName);
        // A cancelled dialog, or one with no selection, yields an empty text, as the FileChooser
        // contract asks.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }
    QStringList chooseExisting(QWidget* parent, const FileDialogRequest& request) override
    {
        QFileDialog dialog(parent, request.title, QDir::currentPath());
        prepare(dialog, request, QFileDialog::ExistingFiles);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        QStringList chosen;
        for (const QString& file : dialog.selectedFiles())
            chosen << QDir::toNativeSeparators(file);
        return chosen;
    }
};

class DesktopUrlOpener final : public UrlOpener {
public:
    int open(const QString& target) override
    {
        // QDesktopServices reports only success or failure, so every failure becomes the
        // no-association error number.
        return QDesktopServices::openUrl(QUrl(target)) ? shellSuccess : shellNoAssociation;
    }
};

} // namespace

Services Services::desktop()
{
    // Statics live until the program ends, so the raw pointers returned below stay valid for every
    // caller.
    static DesktopMessageBoxes messages;
    static DesktopFileChooser files;
    static DesktopUrlOpener urls;
    return {&messages, &files, &urls};
}
