// What the front end asks of the desktop: message boxes, the open-file
// dialog and the opening of links. The dialogs reach the desktop only
// through these interfaces, so that tests can put recorders in their place.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

enum class MessageIcon { Warning, Error, Information };

// A message box with an OK button, captioned with the program name; the
// exclamation icon unless another is asked for.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void show(QWidget* parent, const QString& text, MessageIcon icon) = 0;
    void show(QWidget* parent, const QString& text) { show(parent, text, MessageIcon::Warning); }
    // A question with the buttons "Ja" and "Nein"; true for "Ja".
    virtual bool ask(QWidget* parent, const QString& question) = 0;
};

// An open-file dialog. The filter has the form "description|pattern|...||".
struct FileDialogRequest {
    QString title;
    QString initialName;
    QString filter;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen full path, or an empty text when the user cancels.
    virtual QString choose(QWidget* parent, const FileDialogRequest& request) = 0;
    // Several existing files at once; empty when the user cancels.
    virtual QStringList chooseExisting(QWidget* parent, const FileDialogRequest& request) = 0;
};

// Hands a link target to the desktop's "open" action. The result follows
// the shell's convention: above 32 is success, anything else is the number
// of the error.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual int open(const QString& target) = 0;
};

struct Services {
    MessageBoxes* messages;
    FileChooser* files;
    UrlOpener* urls;

    // The real desktop services, alive for the whole program.
    static Services desktop();
};
