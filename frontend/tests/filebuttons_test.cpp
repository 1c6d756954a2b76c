// The file rows of the main dialog: the browse buttons fill the fields, the
// edit buttons start the editor detached, with the file's name as one
// argument.
#include "application.h"
#include "maindialog.h"
#include "testsupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTranslator>

class FileButtonsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir temp_;
    TestServices services_;

    // A stand-in editor that writes the number of its arguments and each
    // argument on a line of its own into "<folder>/arguments".
    QString writeEditor();
    QByteArray waitForArguments() const;

private slots:
    void init();
    void browseButtonsFillTheirField_data();
    void browseButtonsFillTheirField();
    void editButtonsPassTheNameWhole_data();
    void editButtonsPassTheNameWhole();
    void editorThatCannotStart();
    void fileDialogsSpeakGerman();
};

// The script writes the count of its arguments ($#) and then each argument, quoted, so a name with
// blanks stays on one line. It writes to a ".tmp" file first and renames it, so waitForArguments
// never reads a half-written file. The script's own path holds a blank, so the editor path must be
// started whole as well.
QString FileButtonsTest::writeEditor()
{
    const QString editor = temp_.filePath(QStringLiteral("mein editor.sh"));
    writeFile(editor, QString("#!/bin/sh\n{ echo $#; for a in \"$@\"; do echo \"$a\"; done; } > \"%1.tmp\"\n"
                              "mv \"%1.tmp\" \"%1\"\n")
                          .arg(temp_.filePath(QStringLiteral("arguments")))
                          .toUtf8());
    // Owner read and execute are enough for the system to run the script through its #! line.
    // Without the execute bit the start would fail.
    QFile(editor).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    return editor;
}

// The editor runs detached, so its output can only be polled: every 20 ms for at most 10 seconds.
// qWait keeps the event loop running in between. After the deadline it reads whatever is at the
// path.
QByteArray FileButtonsTest::waitForArguments() const
{
    const QString arguments = temp_.filePath(QStringLiteral("arguments"));
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(arguments) && !deadline.hasExpired())
        QTest::qWait(20);
    return readFile(arguments);
}

void FileButtonsTest::init()
{
    QVERIFY(temp_.isValid());
    // A file left by an earlier data row would otherwise satisfy waitForArguments at once.
    QFile::remove(temp_.filePath(QStringLiteral("arguments")));
    // Tests that check messages compare the whole list, so texts from the previous test must be
    // gone.
    services_.messages.texts.clear();
}

void FileButtonsTest::browseButtonsFillTheirField_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("initialName");
    QTest::addColumn<QString>("filter");
    // Each row names the button, the field it must fill, and the exact title, start name and
    // filter the file dialog must be asked for. The filter keeps its "|"-separated pairs, closed
    // by "||".
    QTest::newRow("control file") << QByteArray("inputBrowse") << QByteArray("inputName")
                                  << "Eingabedatei wählen ..." << "*.agl"
                                  << "Textdatei (*.AGL) |*.agl|Alle Dateien (*.*) |*.*||";
    QTest::newRow("coordinate file") << QByteArray("coordinateBrowse") << QByteArray("coordinateName")
                                     << "Koordinatendatei wählen ..." << "*.koo"
                                     << "Textdatei (*.KOO) |*.koo|Alle Dateien (*.*) |*.*||";
    QTest::newRow("report file") << QByteArray("outputBrowse") << QByteArray("outputName")
                                 << "Ausgabedatei wählen ..." << "*.aus"
                                 << "Textdatei (*.AUS) |*.aus|Alle Dateien (*.*) |*.*||";
}

void FileButtonsTest::browseButtonsFillTheirField()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, field);
    QFETCH(QString, title);
    QFETCH(QString, initialName);
    QFETCH(QString, filter);

    // No engine folder is given. Only the settings path in the temporary folder matters for these
    // buttons.
    MainDialog dialog(services_.services(), {QString(), temp_.filePath(QStringLiteral("KamirWin.ini"))});
    // All three fields get "vorher" first, so the loop below can tell the one field the button
    // filled from the two it must leave alone.
    for (const char* name : {"inputName", "coordinateName", "outputName"})
        setField(&dialog, name, QStringLiteral("vorher"));
    // Requests made while the dialog was built are dropped, so exactly one request is counted for
    // the click.
    services_.files.requests.clear();
    services_.files.answer = QStringLiteral("/daten/gewählt");
    clickButton(&dialog, button.constData());

    QCOMPARE(services_.files.requests.size(), 1);
    QCOMPARE(services_.files.requests[0].title, title);
    QCOMPARE(services_.files.requests[0].initialName, initialName);
    QCOMPARE(services_.files.requests[0].filter, filter);
    for (const char* name : {"inputName", "coordinateName", "outputName"})
        QCOMPARE(::field(&dialog, name), name == field ? services_.files.answer : QStringLiteral("vorher"));

    services_.files.answer.clear();  // cancelled: the field keeps its name
    clickButton(&dialog, button.constData());
    // The field still holds the name from the first click, not an empty string.
    QCOMPARE(::field(&dialog, field.constData()), QStringLiteral("/daten/gewählt"));
}

void FileButtonsTest::editButtonsPassTheNameWhole_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("arguments");
    // The expected file holds the count line, then one line per argument. "1" together with the
    // blank-containing path shows the name arrived as a single argument.
    QTest::newRow("control file with blanks") << QByteArray("inputEdit") << QByteArray("inputName")
                                              << "/daten/mein netz.agl" << QByteArray("1\n/daten/mein netz.agl\n");
    QTest::newRow("coordinate file") << QByteArray("coordinateEdit") << QByteArray("coordinateName") << "netz.koo"
                                     << QByteArray("1\nnetz.koo\n");
    QTest::newRow("report file") << QByteArray("outputEdit") << QByteArray("outputName") << "netz.aus"
                                 << QByteArray("1\nnetz.aus\n");
    // An empty field starts the editor with no argument at all, so the script writes only "0".
    QTest::newRow("empty name") << QByteArray("outputEdit") << QByteArray("outputName") << "" << QByteArray("0\n");
}

void FileButtonsTest::editButtonsPassTheNameWhole()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, field);
    QFETCH(QString, name);
    QFETCH(QByteArray, arguments);

    // The dialog reads the Editor key of [SETTINGS] when it is built, so the settings file must be
    // written before the dialog.
    writeFile(temp_.filePath(QStringLiteral("KamirWin.ini")),
              QString("[SETTINGS]\nEditor=" + writeEditor() + "\n").toUtf8());
    MainDialog dialog(services_.services(), {QString(), temp_.filePath(QStringLiteral("KamirWin.ini"))});
    setField(&dialog, field.constData(), name);
    clickButton(&dialog, button.constData());
    // A successful start shows no message. Its result is then awaited from the detached process.
    QVERIFY(services_.messages.texts.isEmpty());
    QCOMPARE(waitForArguments(), arguments);
}

void FileButtonsTest::editorThatCannotStart()
{
    // The editor path does not exist, so the start fails. The dialog must report this with exactly
    // one message.
    writeFile(temp_.filePath(QStringLiteral("KamirWin.ini")), "[SETTINGS]\nEditor=/kein/solcher/editor\n");
    MainDialog dialog(services_.services(), {QString(), temp_.filePath(QStringLiteral("KamirWin.ini"))});
    setField(&dialog, "inputName", QStringLiteral("netz.agl"));
    clickButton(&dialog, "inputEdit");
    QCOMPARE(services_.messages.texts, QStringList{QStringLiteral("Fehler beim Starten des Editors!!")});
}

void FileButtonsTest::fileDialogsSpeakGerman()
{
    // Qt's own buttons and the file dialog's labels, as Debian's German
    // translation of Qt words them.
    QTranslator translator;
    // The translator is removed again at the end, so the slots that run later in this process keep
    // Qt's untranslated texts.
    QVERIFY(loadGermanQtTexts(translator));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "All Files (*)"), QStringLiteral("Alle Dateien (*)"));
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(FileButtonsTest)
#include "filebuttons_test.moc"
