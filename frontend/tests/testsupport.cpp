/*
 * Helpers that drive the dialogs by the object names of their widgets: clicking buttons, filling
 * and reading line edits, and writing and reading files for the tests. A missing widget makes
 * QVERIFY2 record a failure and return from the helper only, so the calling test goes on.
 */
#include "testsupport.h"

#include "maindialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

void clickButton(QWidget* widget, const char* name)
{
    auto* button = widget->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(button != nullptr, name);
    button->click();
}

void setField(QWidget* widget, const char* name, const QString& text)
{
    auto* edit = widget->findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY2(edit != nullptr, name);
    edit->setText(text);
}

QString field(QWidget* widget, const char* name)
{
    auto* edit = widget->findChild<QLineEdit*>(QString::fromLatin1(name));
    // A missing field gives a marker text naming it instead of failing, so a comparison against it
    // fails with that name shown.
    return edit ? edit->text() : QStringLiteral("<no field %1>").arg(QString::fromLatin1(name));
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void computeAndWait(MainDialog* dialog)
{
    clickButton(dialog, "computeButton");
    // Polls while processing events, so the finished computation can report back; it gives up
    // after 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->computing(), 60000);
}
