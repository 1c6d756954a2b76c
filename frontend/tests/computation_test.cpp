// "Berechnen" through the real main dialog: every message of the run with
// its icon, the inputs that are never touched, the text handed to the
// engine, the run off the user-interface thread, and runs of the real
// engine library.
#include "maindialog.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// Each test builds a fresh main dialog around the TestServices recorders, so messages come back as
// text and icon lists instead of boxes on screen. init and cleanup give every test its own
// temporary folder and restore the working directory, which runs change.
class ComputationTest : public QObject {
    Q_OBJECT

private:
    // Recreated by init for each test and reset in cleanup, which deletes the folder with every
    // file the test wrote.
    std::unique_ptr<QTemporaryDir> temp_;
    // Runs make the control file's folder current, so cleanup returns here before the temporary
    // folder goes away.
    QString startFolder_;
    TestServices services_;

    QString path(const QString& name) const { return temp_->filePath(name); }
    // Test data writes $T for the temporary folder, whose name is only known at run time; for
    // example, "$T/netz.aus" becomes netz.aus inside temp_.
    QString expand(QString text) const { return text.replace(QLatin1String("$T"), temp_->path()); }
    QString engineFolder(const QString& engine) const;
    QString compute(const QString& engine, const QString& input, const QString& coordinates, const QString& output);

private slots:
    void init();
    void cleanup();
    void messages_data();
    void messages();
    void oldReportNeverPassesForThisRun();
    void inputsAreNeverTouched_data();
    void inputsAreNeverTouched();
    void refusedNamesLeaveEverythingAlone();
    void windowPaintsDuringTheRun();
    void engineGetsTheNamesAndTheInputFolderIsCurrent();
    void relativeNamesReferToTheCurrentFolder();
    void exampleNetworkThroughTheEngine();
    void failedEngineRunSaysWhy_data();
    void failedEngineRunSaysWhy();
    void failedRunLeavesNoOutputOfAnEarlierRun();
};

// Maps a name from the test data to a library folder. Any other name, such as "none", falls
// through to an empty folder that holds no library, which drives the load-failure rows.
QString ComputationTest::engineFolder(const QString& engine) const
{
    if (engine == QLatin1String("real"))
        return QStringLiteral(KAMIR_ENGINE_DIR);
    if (engine == QLatin1String("fake"))
        return QStringLiteral(FAKE_ENGINE_DIR);
    if (engine == QLatin1String("nosummary"))
        return QStringLiteral(NO_SUMMARY_ENGINE_DIR);
    if (engine == QLatin1String("noentry"))
        return QStringLiteral(NO_ENTRY_ENGINE_DIR);
    return path(QStringLiteral("no-engine"));
}

// Runs one calculation the way a user would: fills the three name fields, presses compute and
// waits for the run to end. The recorded texts come back joined by '|', so a run that shows two
// boxes fails a single-message comparison.
QString ComputationTest::compute(const QString& engine, const QString& input, const QString& coordinates,
                                 const QString& output)
{
    // Cleared first so that the result covers only this run.
    services_.messages.clear();
    // The options file lies in the per-test folder, so options written by one test do not reach
    // another.
    MainDialog dialog(services_.services(), {engineFolder(engine), path(QStringLiteral("KamirWin.ini"))});
    setField(&dialog, "inputName", input);
    setField(&dialog, "coordinateName", coordinates);
    setField(&dialog, "outputName", output);
    computeAndWait(&dialog);
    return services_.messages.texts.join(QLatin1Char('|'));
}

void ComputationTest::init()
{
    // Saved before anything can change the current folder.
    startFolder_ = QDir::currentPath();
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    // A copy of the shipped example, so that tests may edit or overwrite netz.agl freely.
    QVERIFY(QFile::copy(QStringLiteral(KAMIR_EXAMPLES "/levelling-free.agl"), path(QStringLiteral("netz.agl"))));
    // A parameter card with letters where numbers belong.
    writeFile(path(QStringLiteral("bad.agl")), "Kopf\nProjekt\nDatum\n2\nabc\n");
    // Each mode word becomes the whole content of its own file; for example, "STOP" goes into
    // stop.agl. The fake engine's behaviour in the rows below follows that word.
    for (const char* mode : {"FINISH", "STOP", "EMPTY", "SILENT", "SLOW"})
        writeFile(path(QString::fromLatin1(mode).toLower() + QStringLiteral(".agl")), QByteArray(mode) + "\n");
    // Writing a file below olddir creates the folder, which later stands where a report is to be
    // written.
    writeFile(path(QStringLiteral("olddir/keep")), "a folder in the report's place\n");
    // Exists but holds no library, so loading from it fails.
    QDir().mkpath(path(QStringLiteral("no-engine")));
}

void ComputationTest::cleanup()
{
    // Restored before the folder is deleted, because a run may have made a folder inside it
    // current.
    QDir::setCurrent(startFolder_);
    temp_.reset();
}

void ComputationTest::messages_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("coordinates");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::addColumn<MessageIcon>("icon");

    const auto warning = MessageIcon::Warning;
    const auto error = MessageIcon::Error;
    // This single name is also far over 256 characters, yet the combined-length message is
    // expected, so the combined check comes first.
    const QString longName = QStringLiteral("$T/") + QString(800, QLatin1Char('x')) + QStringLiteral(".aus");
    QTest::newRow("input empty") << "real" << "" << "" << "$T/netz.aus"
                                 << "Bitte geben Sie eine Eingabedatei vor!" << warning;
    QTest::newRow("input missing") << "real" << "$T/fehlt.agl" << "" << "$T/netz.aus"
                                   << "Die Eingabedatei existiert nicht!" << warning;
    QTest::newRow("output empty") << "real" << "$T/netz.agl" << "" << ""
                                  << "Bitte geben Sie eine Ausgabedatei vor!" << warning;
    QTest::newRow("comma in a name")
        << "fake" << "$T/finish.agl" << "" << "$T/netz,alt.aus"
        << "Ein Dateiname enthält ein Komma! Bitte wählen Sie Dateien, deren Namen kein Komma enthalten." << warning;
    QTest::newRow("names too long")
        << "fake" << "$T/finish.agl" << "" << longName
        << "Die Dateinamen sind zusammen zu lang! Mit den Trennzeichen dürfen sie höchstens 805 Zeichen lang sein."
        << warning;
    // Short enough overall to pass the combined check, so it is the per-name limit that refuses
    // this row.
    QTest::newRow("one name too long")
        << "fake" << "$T/finish.agl" << "" << QStringLiteral("$T/") + QString(260, QLatin1Char('y')) + ".aus"
        << "Ein Dateiname ist zu lang! Jeder Name darf höchstens 256 Zeichen lang sein." << warning;
    // The load error names the library it tried.
    QTest::newRow("no engine library") << "none" << "$T/finish.agl" << "" << "$T/netz.aus"
                                       << "Fehler! Datei $T/no-engine/libkamir.so kann nicht geladen werden!" << warning;
    // Named by its real folder rather than $T, because that library folder lies outside the
    // temporary one.
    QTest::newRow("no entry point") << "noentry" << "$T/finish.agl" << "" << "$T/netz.aus"
                                    << "Fehler beim Zugriff auf die Datei " NO_ENTRY_ENGINE_DIR "/libkamir.so!" << warning;
    // silent.agl makes the fake engine write no report; this counts as an access error with the
    // error icon, unlike the warnings for bad input above.
    QTest::newRow("no report written") << "fake" << "$T/silent.agl" << "" << "$T/netz.aus"
                                       << "Fehler beim Zugriff auf die Ausgabedatei." << error;
    // An existing folder under the report's name cannot serve as the report and gives the same
    // access message.
    QTest::newRow("a folder in the report's place") << "fake" << "$T/finish.agl" << "" << "$T/olddir"
                                                    << "Fehler beim Zugriff auf die Ausgabedatei." << error;
    // A report that exists but is empty counts as a failed calculation.
    QTest::newRow("empty report") << "fake" << "$T/empty.agl" << "" << "$T/netz.aus"
                                  << "Bei der Berechnung ist ein Fehler aufgetreten." << error;
    // On a stop, the reason follows the general failure line after a blank line.
    QTest::newRow("stopped run with a report")
        << "fake" << "$T/stop.agl" << "" << "$T/netz.aus"
        << "Bei der Berechnung ist ein Fehler aufgetreten.\n\nAbbruch in $T/stop.agl, Zeile 1: STOP verlangt" << error;
    // When the engine supplies a summary, it follows the completion line.
    QTest::newRow("finished run with the engine's summary")
        << "fake" << "$T/finish.agl" << "" << "$T/netz.aus"
        << "Berechnungen abgeschlossen.\n\nGlobaltest angenommen (Irrtumswahrscheinlichkeit 5 %)\nsigma0 = 1.02"
        << MessageIcon::Information;
    // Without a summary, the written files are listed instead, here only the report.
    QTest::newRow("finished run, files written") << "nosummary" << "$T/finish.agl" << "" << "$T/netz.aus"
                                                 << "Berechnungen abgeschlossen.\n\nGeschriebene Dateien:\n$T/netz.aus"
                                                 << MessageIcon::Information;
}

void ComputationTest::messages()
{
    QFETCH(QString, engine);
    QFETCH(QString, input);
    QFETCH(QString, coordinates);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QFETCH(MessageIcon, icon);
    // Both sides are expanded, so rows can name temporary paths without knowing them.
    QCOMPARE(compute(engine, expand(input), expand(coordinates), expand(output)), expand(message));
    // Exactly one box with exactly this icon, not merely a matching text.
    QCOMPARE(services_.messages.icons, QList<MessageIcon>{icon});
}

// An existing report must survive a run that never starts, and must not count as the output of a
// run that writes none.
void ComputationTest::oldReportNeverPassesForThisRun()
{
    const QString report = path(QStringLiteral("netz.aus"));

    // Without an engine nothing runs, and nothing is deleted either.
    writeFile(report, "ALTER BERICHT\n");
    // Loading fails with the "none" folder, before any file could be removed.
    QVERIFY(compute(QStringLiteral("none"), path(QStringLiteral("finish.agl")), {}, report).startsWith("Fehler! Datei "));
    QCOMPARE(readFile(report), QByteArray("ALTER BERICHT\n"));

    // A run that writes no report cannot pass the old one off as its result.
    QCOMPARE(compute(QStringLiteral("fake"), path(QStringLiteral("silent.agl")), {}, report),
             QStringLiteral("Fehler beim Zugriff auf die Ausgabedatei."));
}

// Each row gives an output name and the input that must keep its bytes. In the third row, the
// report netz would put its results file at netz.HTB, which is where the coordinate file sits.
void ComputationTest::inputsAreNeverTouched_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("input");
    QTest::newRow("report named like the control file") << "netz.agl" << "netz.agl";
    QTest::newRow("report named like the coordinate file") << "netz.koo" << "netz.koo";
    QTest::newRow("results file on the coordinate file") << "netz" << "netz.HTB";
    // link.aus is made below as a link to netz.agl, so a report written through it would change
    // the control file.
    QTest::newRow("a link to the control file") << "link.aus" << "netz.agl";
}

void ComputationTest::inputsAreNeverTouched()
{
    QFETCH(QString, report);
    QFETCH(QString, input);
    const bool coordinatesOnResults = input == QLatin1String("netz.HTB");
    const QString coordinates = path(coordinatesOnResults ? input : QStringLiteral("netz.koo"));
    writeFile(coordinates, "HP1001 1000.0 2000.0\n");
    QVERIFY(QFile::link(path(QStringLiteral("netz.agl")), path(QStringLiteral("link.aus"))));
    // Read before the runs, so both engines are checked against the original bytes.
    const QByteArray before = readFile(path(input));
    QVERIFY(!before.isEmpty());

    // The real engine, and the stand-in that would write whatever it is given.
    for (const char* engine : {"real", "fake"}) {
        const QString message = compute(QString::fromLatin1(engine), path(QStringLiteral("netz.agl")), coordinates,
                                        path(report));
        // The refusal must name the input at risk and warn about overwriting it, with a warning
        // icon.
        QVERIFY2(message.contains(path(input)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral(" überschreiben!")), qPrintable(message));
        QCOMPARE(services_.messages.icons, QList<MessageIcon>{MessageIcon::Warning});
        QCOMPARE(readFile(path(input)), before);
    }
}

// The coordinate name alone, at 790 characters plus the folder, pushes the combined names over the
// limit. The refusal must leave the old report in place and come before the fake engine writes its
// .call record.
void ComputationTest::refusedNamesLeaveEverythingAlone()
{
    const QString report = path(QStringLiteral("netz.aus"));
    writeFile(report, "ALTER BERICHT\n");
    const QString longCoordinates = path(QString(790, QLatin1Char('k')));
    const QString message = compute(QStringLiteral("fake"), path(QStringLiteral("finish.agl")), longCoordinates, report);
    QVERIFY(message.startsWith(QStringLiteral("Die Dateinamen sind zusammen zu lang!")));
    QCOMPARE(readFile(report), QByteArray("ALTER BERICHT\n"));
    QVERIFY(!QFileInfo::exists(report + QStringLiteral(".call")));
}

// The dialog is shown, so paint and timer events must keep flowing while slow.agl keeps the fake
// engine busy.
void ComputationTest::windowPaintsDuringTheRun()
{
    services_.messages.clear();
    MainDialog dialog(services_.services(), {engineFolder(QStringLiteral("fake")), path(QStringLiteral("KamirWin.ini"))});
    dialog.show();
    setField(&dialog, "inputName", path(QStringLiteral("slow.agl")));
    setField(&dialog, "outputName", path(QStringLiteral("slow.aus")));
    // Must be hidden while no run is going on.
    auto* busy = dialog.findChild<QWidget*>(QStringLiteral("busyIndicator"));
    QVERIFY(busy && !busy->isVisible());
    clickButton(&dialog, "computeButton");

    // The stand-in takes half a second; meanwhile events are handled, the
    // busy indicator shows and a second run cannot start.
    QVERIFY(dialog.computing());
    QVERIFY(busy->isVisible());
    // A 20 ms timer counts ticks to prove the event loop runs during the calculation; over 200 ms,
    // 3 ticks are required, which leaves room for a busy machine.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QTest::qWait(200);
    QVERIFY(dialog.computing());
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    // The disabled button is what keeps a second run from starting.
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("computeButton"))->isEnabled());
    // Waits up to ten seconds for the run to end; after that the indicator must be hidden again.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.computing(), 10000);
    QVERIFY(!busy->isVisible());
    QCOMPARE(services_.messages.icons, QList<MessageIcon>{MessageIcon::Information});
    QCOMPARE(readFile(path(QStringLiteral("slow.aus"))), QByteArray("REPORT\n"));
}

void ComputationTest::engineGetsTheNamesAndTheInputFolderIsCurrent()
{
    // The control file lies in a subfolder, so the change of current folder can be seen.
    const QString input = path(QStringLiteral("daten/finish.agl"));
    writeFile(input, "FINISH\n");
    const QString report = path(QStringLiteral("bericht.aus"));

    // The .call file holds the comma-joined names the engine received, followed by a line with
    // 806.
    QVERIFY(compute(QStringLiteral("fake"), input, {}, report).startsWith(QStringLiteral("Berechnungen abgeschlossen.")));
    // No coordinate file: the third field stays empty; the length is the
    // whole buffer.
    QCOMPARE(readFile(report + QStringLiteral(".call")), QString(input + "," + report + ",,\n806").toUtf8());
    // After the run, the control file's folder is current.
    QCOMPARE(QDir::current().canonicalPath(), QDir(path(QStringLiteral("daten"))).canonicalPath());

    // A name with blanks is passed as it is; only commas separate the fields.
    const QString coordinates = path(QStringLiteral("netz mit blanks.koo"));
    compute(QStringLiteral("fake"), input, coordinates, report);
    QCOMPARE(readFile(report + QStringLiteral(".call")),
             QString(input + "," + report + "," + coordinates + ",\n806").toUtf8());

    // A coordinate system named in the options follows an empty fourth field.
    writeFile(path(QStringLiteral("KamirWin.ini")), "[SETTINGS]\nCrs=EPSG:31467\n");
    // Expected: input,report,coordinates, then an empty fourth field, then EPSG:31467 and a
    // trailing comma.
    compute(QStringLiteral("fake"), input, coordinates, report);
    QCOMPARE(readFile(report + QStringLiteral(".call")),
             QString(input + "," + report + "," + coordinates + ",,EPSG:31467,\n806").toUtf8());
}

void ComputationTest::relativeNamesReferToTheCurrentFolder()
{
    // Typed relative names mean the same files before and after the change
    // into the control file's folder.
    writeFile(path(QStringLiteral("sub/finish.agl")), "FINISH\n");
    writeFile(path(QStringLiteral("sub/netz.aus")), "ALTER BERICHT\n");
    // With the temporary folder current, "sub/netz.aus" means sub/netz.aus both as typed and after
    // the switch into sub.
    QDir::setCurrent(temp_->path());

    QVERIFY(compute(QStringLiteral("fake"), QStringLiteral("sub/finish.agl"), {}, QStringLiteral("sub/netz.aus"))
                .startsWith(QStringLiteral("Berechnungen abgeschlossen.")));
    const QString report = path(QStringLiteral("sub/netz.aus"));
    // REPORT replaced the old text here, so the name was resolved before the folder change and not
    // as sub/sub/netz.aus.
    QCOMPARE(readFile(report), QByteArray("REPORT\n"));
    // The engine receives the relative names as absolute paths.
    QCOMPARE(readFile(report + QStringLiteral(".call")),
             QString(path(QStringLiteral("sub/finish.agl")) + "," + report + ",,\n806").toUtf8());
}

void ComputationTest::exampleNetworkThroughTheEngine()
{
    const QString report = path(QStringLiteral("netz.aus"));
    const QString message = compute(QStringLiteral("real"), path(QStringLiteral("netz.agl")), {}, report);
    QVERIFY2(message.startsWith(QStringLiteral("Berechnungen abgeschlossen.\n\n")), qPrintable(message));
    QCOMPARE(services_.messages.icons, QList<MessageIcon>{MessageIcon::Information});
    // A free network: report, results file and the two export files.
    for (const char* suffix : {"", ".HTB", ".K1D", ".KOV"}) {
        // The empty suffix checks the report itself; each file must exist and hold at least one
        // byte.
        const QFileInfo written(report + QString::fromLatin1(suffix));
        QVERIFY2(written.exists() && written.size() > 0, qPrintable(written.filePath()));
    }
    // HP1001 is a point name used by these tests, so its presence shows the report covers the
    // network's data.
    QVERIFY(readFile(report).contains("HP1001"));
}

void ComputationTest::failedEngineRunSaysWhy_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("named");  // what the engine's reason must name
    // An observation to an unknown point stops the run after the report
    // has begun: the report is not empty, and yet the run failed.
    QTest::newRow("unknown point") << "stop.agl" << "stop.aus" << "HP9999";
    // Letters where the parameter card needs a number; the reason must name bad.agl.
    QTest::newRow("unreadable parameter card") << "bad.agl" << "bad.aus" << "bad.agl";
    // The folder fehlt does not exist, so the engine cannot create the report there.
    QTest::newRow("report folder missing") << "netz.agl" << "fehlt/netz.aus" << "fehlt/netz.aus";
}

void ComputationTest::failedEngineRunSaysWhy()
{
    QFETCH(QString, control);
    QFETCH(QString, report);
    QFETCH(QString, named);
    // stop.agl is rebuilt for every row from netz.agl by replacing HP1006 with HP9999 in one line.
    // The QVERIFY fails if the example changes and the replace finds nothing.
    QByteArray stop = readFile(path(QStringLiteral("netz.agl")));
    stop.replace("   9 HP1004      HP1006", "   9 HP1004      HP9999");
    QVERIFY(stop.contains("HP9999"));
    writeFile(path(QStringLiteral("stop.agl")), stop);

    const QString message = compute(QStringLiteral("real"), path(control), {}, path(report));
    const QString lead = QStringLiteral("Bei der Berechnung ist ein Fehler aufgetreten.\n\n");
    // The lead alone is not enough; a reason must follow it.
    QVERIFY2(message.startsWith(lead) && message.size() > lead.size(), qPrintable(message));
    QVERIFY2(message.contains(named), qPrintable(message));
    QCOMPARE(services_.messages.icons, QList<MessageIcon>{MessageIcon::Error});
}

// A run that stops after a finished one under the same report name leaves
// none of the earlier run's exports or pictures beside its report.
void ComputationTest::failedRunLeavesNoOutputOfAnEarlierRun()
{
    // With a coordinate file, the first run also writes the .svg and .geojson files listed below,
    // not only the exports.
    QVERIFY(QFile::copy(QStringLiteral(KAMIR_EXAMPLES "/levelling.koo"), path(QStringLiteral("netz.koo"))));
    const QString report = path(QStringLiteral("netz.aus"));
    const QStringList earlier{QStringLiteral(".K1D"), QStringLiteral(".KOV"), QStringLiteral(".svg"),
                              QStringLiteral(".geojson")};
    QString message = compute(QStringLiteral("real"), path(QStringLiteral("netz.agl")), path(QStringLiteral("netz.koo")),
                              report);
    QVERIFY2(message.startsWith(QStringLiteral("Berechnungen abgeschlossen.")), qPrintable(message));
    for (const QString& suffix : earlier) QVERIFY2(QFileInfo::exists(report + suffix), qPrintable(suffix));

    QByteArray stop = readFile(path(QStringLiteral("netz.agl")));
    stop.replace("   9 HP1004      HP1006", "   9 HP1004      HP9999");
    writeFile(path(QStringLiteral("stop.agl")), stop);
    // Same report name as the finished run, so its files lie where this run writes.
    message = compute(QStringLiteral("real"), path(QStringLiteral("stop.agl")), path(QStringLiteral("netz.koo")), report);
    QVERIFY2(message.startsWith(QStringLiteral("Bei der Berechnung ist ein Fehler aufgetreten.")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("HP9999")), qPrintable(message));
    // Every earlier file must be gone, so none can pass as output of the failed run.
    for (const QString& suffix : earlier) QVERIFY2(!QFileInfo::exists(report + suffix), qPrintable(suffix));
}

QTEST_MAIN(ComputationTest)
#include "computation_test.moc"
