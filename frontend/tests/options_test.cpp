// The editor setting: the options dialog's checks, the settings file with
// its empty-then-write rule, and what survives a restart.
#include "defaulteditor.h"
#include "editorsetting.h"
#include "maindialog.h"
#include "optionsdialog.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// Each slot starts without a settings file. init also clears the message texts of the shared
// services, so message checks see only the current test's texts.
class OptionsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir temp_;
    TestServices services_;

    // Every dialog in a slot reads and writes this one file. What one dialog stores is therefore
    // what the next one loads.
    QString settingsPath() const { return temp_.filePath(QStringLiteral("KamirWin.ini")); }
    // Opens "Optionen..." in the main dialog and lets the action work on
    // the options dialog while it runs.
    void inOptions(MainDialog& dialog, const std::function<void(OptionsDialog*)>& action);

private slots:
    void init();
    void okChecksThePath_data();
    void okChecksThePath();
    void browseFillsThePath();
    void settingSurvivesARestart();
    void escapeDoesNotStore();
    void unwritableSettingsFile();
    void emptyOrMissingSettingGivesTheDefault();
    void recentRunsAndArgumentsFillTheFields();
    void desktopEntryProgram_data();
    void desktopEntryProgram();
};

void OptionsTest::init()
{
    QVERIFY(temp_.isValid());
    QFile::remove(settingsPath());
    services_.messages.texts.clear();
}

// The zero-delay timer is queued before the click, so it fires while the options dialog is
// running. If the action leaves the dialog open, it is rejected so the click returns. seen proves
// the dialog appeared.
void OptionsTest::inOptions(MainDialog& dialog, const std::function<void(OptionsDialog*)>& action)
{
    bool seen = false;
    QTimer::singleShot(0, &dialog, [&] {
        auto* options = dialog.findChild<OptionsDialog*>();
        QVERIFY(options != nullptr && options->isVisible());
        seen = true;
        action(options);
        if (options->isVisible())
            options->reject();
    });
    clickButton(&dialog, "optionsButton");
    QVERIFY(seen);
}

void OptionsTest::okChecksThePath_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    const QString missing = QStringLiteral("/kein/solcher/Editor");
    QTest::newRow("empty") << "" << "Bitte wählen Sie einen Editor aus.";
    QTest::newRow("missing file")
        << missing << "Die Datei /kein/solcher/Editor existiert nicht. Bitte prüfen Sie Ihre Angaben.";
    // A folder exists but is not a file, so it gets the same message as a path that does not
    // exist.
    QTest::newRow("a folder") << "/tmp" << "Die Datei /tmp existiert nicht. Bitte prüfen Sie Ihre Angaben.";
    // These two names are accepted in any letter case, although no such file exists here. An empty
    // expected message means no message at all.
    QTest::newRow("notepad, any case") << "notepad.exe" << "";
    QTest::newRow("textpad, any case") << "TextPad.Exe" << "";
    QTest::newRow("existing file") << "/bin/sh" << "";
    // A bare name is accepted when it is found on the search path.
    QTest::newRow("name on the search path") << "sh" << "";
}

void OptionsTest::okChecksThePath()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // "vorher" is the field's starting value. Each row overwrites it before OK.
    OptionsDialog options(services_.services(), QStringLiteral("vorher"));
    options.show();
    setField(&options, "editorPath", typed);
    clickButton(&options, "okButton");

    // Joining with "|" turns no messages into "" and shows every extra message in the failure
    // output.
    QCOMPARE(services_.messages.texts.join(QLatin1Char('|')), message);
    const bool accepted = message.isEmpty();
    // A rejected path keeps the dialog open for correction. An accepted one closes it with
    // Accepted.
    QCOMPARE(options.isVisible(), !accepted);
    if (accepted) {
        QCOMPARE(options.result(), int(QDialog::Accepted));
        QCOMPARE(options.editorPath(), typed);  // kept as typed, letter case included
    }
}

void OptionsTest::browseFillsThePath()
{
    OptionsDialog options(services_.services(), QStringLiteral("vorher"));
    services_.files.answer = QStringLiteral("/usr/bin/mein editor");
    clickButton(&options, "editorBrowse");
    QCOMPARE(field(&options, "editorPath"), services_.files.answer);
    QCOMPARE(services_.files.requests.size(), 1);
    // This dialog's file-dialog texts are English, unlike those of the main dialog's browse
    // buttons.
    QCOMPARE(services_.files.requests[0].title, QStringLiteral("Select editor ...."));
    QCOMPARE(services_.files.requests[0].initialName, QStringLiteral("*.EXE"));
    QCOMPARE(services_.files.requests[0].filter,
             QStringLiteral("Executable File (*.EXE) |*.exe|All Files (*.*) |*.*||"));

    services_.files.answer.clear();  // cancelled: the field stays
    clickButton(&options, "editorBrowse");
    QCOMPARE(field(&options, "editorPath"), QStringLiteral("/usr/bin/mein editor"));
}

void OptionsTest::settingSurvivesARestart()
{
    // Whatever else stood in the file is gone after "Ende".
    writeFile(settingsPath(), "[ANDERES]\nSchluessel=1\n[SETTINGS]\nEditor=/alt\nFarbe=rot\n");
    {
        // The dialog reads Editor from [SETTINGS] while it is built, so the old value shows at
        // once.
        MainDialog dialog(services_.services(), {QString(), settingsPath()});
        QCOMPARE(dialog.editorPath(), QStringLiteral("/alt"));
        inOptions(dialog, [](OptionsDialog* options) {
            setField(options, "editorPath", QStringLiteral("/bin/sh"));
            clickButton(options, "okButton");
        });
        QCOMPARE(dialog.editorPath(), QStringLiteral("/bin/sh"));
        // "Ende" accepts the dialog and rewrites the settings file with only the keys the program
        // keeps.
        clickButton(&dialog, "endButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(readFile(settingsPath()), QByteArray("[SETTINGS]\nEditor=/bin/sh\n"));
    {
        MainDialog restarted(services_.services(), {QString(), settingsPath()});
        QCOMPARE(restarted.editorPath(), QStringLiteral("/bin/sh"));
        // Without a Crs key the coordinate system is empty.
        QCOMPARE(restarted.coordinateSystem(), QString());
        // The coordinate system of the GIS file, blanks around it dropped.
        inOptions(restarted, [](OptionsDialog* options) {
            QCOMPARE(field(options, "crsText"), QString());
            setField(options, "crsText", QStringLiteral(" EPSG:31467 "));
            clickButton(options, "okButton");
        });
        QCOMPARE(restarted.coordinateSystem(), QStringLiteral("EPSG:31467"));
        clickButton(&restarted, "endButton");
    }
    // Crs is written after Editor, and only once it has a value. That is why the first rewrite had
    // no Crs line.
    QCOMPARE(readFile(settingsPath()), QByteArray("[SETTINGS]\nEditor=/bin/sh\nCrs=EPSG:31467\n"));
    MainDialog again(services_.services(), {QString(), settingsPath()});
    // A third dialog shows the stored value in the options field, so it was read back from the
    // file and not just kept in memory.
    inOptions(again, [](OptionsDialog* options) { QCOMPARE(field(options, "crsText"), QStringLiteral("EPSG:31467")); });
    QVERIFY(services_.messages.texts.isEmpty());
}

void OptionsTest::escapeDoesNotStore()
{
    writeFile(settingsPath(), "[SETTINGS]\nEditor=/alt\n");
    {
        MainDialog dialog(services_.services(), {QString(), settingsPath()});
        dialog.show();
        inOptions(dialog, [](OptionsDialog* options) {
            setField(options, "editorPath", QStringLiteral("/bin/sh"));
            clickButton(options, "okButton");
        });
        QCOMPARE(dialog.editorPath(), QStringLiteral("/bin/sh"));  // used until the program ends
        // Escape rejects the main dialog, and a rejected dialog does not write the settings. The
        // file keeps /alt, although this session used /bin/sh.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(readFile(settingsPath()), QByteArray("[SETTINGS]\nEditor=/alt\n"));
    {
        // "Abbrechen" in the options dialog changes nothing either.
        MainDialog dialog(services_.services(), {QString(), settingsPath()});
        inOptions(dialog, [](OptionsDialog* options) {
            setField(options, "editorPath", QStringLiteral("/bin/sh"));
            clickButton(options, "cancelButton");
        });
        // Cancel leaves the path that was loaded from the file.
        QCOMPARE(dialog.editorPath(), QStringLiteral("/alt"));
    }
}

void OptionsTest::unwritableSettingsFile()
{
    // A settings path below a file cannot be created, even by root.
    writeFile(temp_.filePath(QStringLiteral("datei")), "kein Ordner\n");
    // The parent "datei" is a regular file, so the settings file cannot be created there.
    const QString unwritable = temp_.filePath(QStringLiteral("datei/KamirWin.ini"));
    MainDialog dialog(services_.services(), {QString(), unwritable});
    clickButton(&dialog, "endButton");
    QCOMPARE(services_.messages.texts,
             QStringList{QStringLiteral("Fehler beim schreibenden Zugriff auf die Datei %1. "
                                        "Bitte überprüfen Sie Ihre Schreibrechte.")
                             .arg(unwritable)});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));  // the dialog closes all the same
    // No settings file may be left at that path.
    QVERIFY(!QFileInfo::exists(unwritable));
}

void OptionsTest::emptyOrMissingSettingGivesTheDefault()
{
    // The default is what loadEditorSetting returns for a missing file, an empty Editor value or a
    // key outside [SETTINGS].
    const QString fallback = defaultEditorPath();
    QVERIFY(!fallback.isEmpty());
    QCOMPARE(loadEditorSetting(settingsPath()), fallback);
    writeFile(settingsPath(), "[SETTINGS]\nEditor=\n");
    QCOMPARE(loadEditorSetting(settingsPath()), fallback);
    // Section and key match regardless of letter case, and blanks around key and value are
    // dropped. "  editor =  /opt/ed  " gives "/opt/ed".
    writeFile(settingsPath(), "[Settings]\n  editor =  /opt/ed  \n");
    QCOMPARE(loadEditorSetting(settingsPath()), QStringLiteral("/opt/ed"));
    // An Editor key under another section is ignored.
    writeFile(settingsPath(), "[ANDERES]\nEditor=/falsch\n");
    QCOMPARE(loadEditorSetting(settingsPath()), fallback);
}

void OptionsTest::recentRunsAndArgumentsFillTheFields()
{
    // Fields as a run leaves them come back after a restart.
    const QString control = temp_.filePath(QStringLiteral("netz.agl"));
    writeFile(control, "FINISH\n");
    const QString report = temp_.filePath(QStringLiteral("netz.aus"));
    const QString coordinates = temp_.filePath(QStringLiteral("netz.koo"));
    {
        MainDialog dialog(services_.services(), {QStringLiteral(FAKE_ENGINE_DIR), settingsPath()});
        // A fresh settings file holds no earlier run, so the fields start empty.
        QCOMPARE(field(&dialog, "inputName"), QString());
        setField(&dialog, "inputName", control);
        setField(&dialog, "coordinateName", coordinates);
        setField(&dialog, "outputName", report);
        computeAndWait(&dialog);
        // This name is changed after the run. The restart must show the name the run used, not
        // this one.
        setField(&dialog, "outputName", QStringLiteral("/anders.aus"));
        QTest::keyClick(&dialog, Qt::Key_Escape);  // the run is kept all the same
    }
    MainDialog restarted(services_.services(), {QStringLiteral(FAKE_ENGINE_DIR), settingsPath()});
    QCOMPARE(field(&restarted, "inputName"), control);
    QCOMPARE(field(&restarted, "coordinateName"), coordinates);
    QCOMPARE(field(&restarted, "outputName"), report);
    auto* recent = restarted.findChild<QPushButton*>(QStringLiteral("recentButton"));
    // Exactly one entry, for the single run above.
    QVERIFY(recent && recent->menu() && recent->menu()->actions().size() == 1);
    // "Zuletzt" brings the three names back.
    for (const char* name : {"inputName", "coordinateName", "outputName"})
        setField(&restarted, name, QString());
    recent->menu()->actions().constFirst()->trigger();
    QCOMPARE(field(&restarted, "coordinateName"), coordinates);
    QCOMPARE(field(&restarted, "outputName"), report);

    // "Berechnen" is the default button.
    QVERIFY(restarted.findChild<QPushButton*>(QStringLiteral("computeButton"))->isDefault());

    // "KamirWin CONTROL [REPORT [COORDS]]" fills the fields.
    struct Case {
        QStringList arguments;
        FileNames fields;
    };
    // No run has used this control file, so only its arguments say anything about it.
    const QString other = temp_.filePath(QStringLiteral("andere.agl"));
    // The control file alone restores the recent run's other two names. A second argument replaces
    // only the report. A control file with no recent run gets empty coordinates and a report named
    // after itself, andere.agl giving andere.aus. With three arguments the second is the report
    // and the third the coordinates.
    const Case cases[] = {
        {{control}, {control, coordinates, report}},
        {{control, QStringLiteral("/x/neu.aus")}, {control, coordinates, QStringLiteral("/x/neu.aus")}},
        {{other}, {other, {}, temp_.filePath(QStringLiteral("andere.aus"))}},
        {{other, QStringLiteral("/x/b.aus"), QStringLiteral("/x/c.koo")},
         {other, QStringLiteral("/x/c.koo"), QStringLiteral("/x/b.aus")}},
    };
    for (const Case& c : cases) {
        // The third member of the start data carries the command-line arguments.
        MainDialog started(services_.services(), {QStringLiteral(FAKE_ENGINE_DIR), settingsPath(), c.arguments});
        QCOMPARE(field(&started, "inputName"), c.fields.input);
        QCOMPARE(field(&started, "coordinateName"), c.fields.coordinates);
        QCOMPARE(field(&started, "outputName"), c.fields.output);
    }
}

void OptionsTest::desktopEntryProgram_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("program");
    // The program is the first word of Exec. A field code such as %U is dropped, and a quoted path
    // stays whole with its blanks.
    QTest::newRow("program and field code") << "[Desktop Entry]\nName=Ed\nExec=gedit %U\n" << "gedit";
    QTest::newRow("quoted path") << "[Desktop Entry]\nExec=\"/opt/My Editor/ed\" %f\n" << "/opt/My Editor/ed";
    // A command run through env gives no program, nor does an Exec that stands only under an
    // action group. Both give an empty string.
    QTest::newRow("wrapper") << "[Desktop Entry]\nExec=env A=1 gedit %U\n" << "";
    QTest::newRow("action group only") << "[Desktop Entry]\nName=Ed\n[Desktop Action new]\nExec=ed\n" << "";
}

void OptionsTest::desktopEntryProgram()
{
    QFETCH(QString, entry);
    QFETCH(QString, program);
    QCOMPARE(::desktopEntryProgram(entry), program);
}

QTEST_MAIN(OptionsTest)
#include "options_test.moc"
