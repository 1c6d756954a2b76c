// Recorders that stand in for the desktop in the front end's tests, and
// small helpers for driving the dialogs.
#pragma once

#include "services.h"

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>

class RecordingMessages final : public MessageBoxes {
public:
    void show(QWidget*, const QString& text, MessageIcon icon) override
    {
        texts << text;
        icons << icon;
    }
    // Answers the questions in turn; "Nein" once the answers run out.
    bool ask(QWidget*, const QString& question) override
    {
        questions << question;
        return !answers.isEmpty() && answers.takeFirst();
    }
    void clear()
    {
        texts.clear();
        icons.clear();
    }
    QStringList texts;
    QList<MessageIcon> icons;
    QStringList questions;
    QList<bool> answers;
};

class ScriptedFileChooser final : public FileChooser {
public:
    QString choose(QWidget*, const FileDialogRequest& request) override
    {
        requests << request;
        return answer;
    }
    QStringList chooseExisting(QWidget*, const FileDialogRequest& request) override
    {
        requests << request;
        return answers;
    }
    QString answer;
    QStringList answers;  // for the choice of several files
    QList<FileDialogRequest> requests;
};

class ScriptedUrlOpener final : public UrlOpener {
public:
    int open(const QString& target) override
    {
        targets << target;
        return result;
    }
    int result = 33;
    QStringList targets;
};

struct TestServices {
    RecordingMessages messages;
    ScriptedFileChooser files;
    ScriptedUrlOpener urls;
    Services services() { return {&messages, &files, &urls}; }
};

// Clicks the push button of that object name inside the widget.
void clickButton(QWidget* widget, const char* name);

// Sets the text of the line edit of that object name inside the widget.
void setField(QWidget* widget, const char* name, const QString& text);
QString field(QWidget* widget, const char* name);

// Clicks "Berechnen" and waits until the computation has ended.
class MainDialog;
void computeAndWait(MainDialog* dialog);

// Writes a text file, creating its folder.
void writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);
