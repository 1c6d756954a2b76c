// "Berechnen" through the real main dialog: every message of the run, the
// deletion of the old report, the text handed to the engine, and runs of
// the real engine library.
#include "maindialog.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

class ComputationTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> temp_;
    QString startFolder_;
    TestServices services_;

    QString path(const QString& name) const { return temp_->filePath(name); }
    QString expand(QString text) const { return text.replace(QLatin1String("$T"), temp_->path()); }
    QString engineFolder(const QString& engine) const;
    QString compute(const QString& engine, const QString& input, const QString& coordinates, const QString& output);

private slots:
    void init();
    void cleanup();
    void messages_data();
    void messages();
    void oldReportIsDeletedBeforeTheRun();
    void refusedNamesLeaveEverythingAlone();
    void engineGetsTheNamesAndTheInputFolderIsCurrent();
    void relativeNamesReferToTheCurrentFolder();
    void exampleNetworkThroughTheEngine();
    void stoppedEngineRunIsAFailure();
};

QString ComputationTest::engineFolder(const QString& engine) const
{
    if (engine == QLatin1String("real"))
        return QStringLiteral(KAMIR_ENGINE_DIR);
    if (engine == QLatin1String("fake"))
        return QStringLiteral(FAKE_ENGINE_DIR);
    if (engine == QLatin1String("noentry"))
        return QStringLiteral(NO_ENTRY_ENGINE_DIR);
    return path(QStringLiteral("no-engine"));
}

QString ComputationTest::compute(const QString& engine, const QString& input, const QString& coordinates,
                                 const QString& output)
{
    services_.messages.texts.clear();
    MainDialog dialog(services_.services(), {engineFolder(engine), path(QStringLiteral("KamirWin.ini"))});
    setField(&dialog, "inputName", input);
    setField(&dialog, "coordinateName", coordinates);
    setField(&dialog, "outputName", output);
    clickButton(&dialog, "computeButton");
    return services_.messages.texts.join(QLatin1Char('|'));
}

void ComputationTest::init()
{
    startFolder_ = QDir::currentPath();
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    QVERIFY(QFile::copy(QStringLiteral(KAMIR_EXAMPLES "/levelling-free.agl"), path(QStringLiteral("netz.agl"))));
    // A parameter card with letters where numbers belong.
    writeFile(path(QStringLiteral("bad.agl")), "Kopf\nProjekt\nDatum\n2\nabc\n");
    for (const char* mode : {"FINISH", "STOP", "EMPTY", "SILENT"})
        writeFile(path(QString::fromLatin1(mode).toLower() + QStringLiteral(".agl")), QByteArray(mode) + "\n");
    writeFile(path(QStringLiteral("olddir/keep")), "a folder in the report's place\n");
    QDir().mkpath(path(QStringLiteral("no-engine")));
}

void ComputationTest::cleanup()
{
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

    const QString longName = QStringLiteral("$T/") + QString(800, QLatin1Char('x')) + QStringLiteral(".aus");
    QTest::newRow("input empty") << "real" << "" << "" << "$T/netz.aus"
                                 << "Bitte geben Sie einen Eingabedatei vor!";
    QTest::newRow("input missing") << "real" << "$T/fehlt.agl" << "" << "$T/netz.aus"
                                   << "Die Eingabedatei existiert nicht!";
    QTest::newRow("output empty") << "real" << "$T/netz.agl" << "" << ""
                                  << "Bitte geben Sie einen Ausgabedatei vor!";
    QTest::newRow("report not deletable") << "fake" << "$T/finish.agl" << "" << "$T/olddir"
                                          << "Fehler beim Löschen der Ausgabedatei!";
    QTest::newRow("comma in a name")
        << "fake" << "$T/finish.agl" << "" << "$T/netz,alt.aus"
        << "Ein Dateiname enthält ein Komma! Bitte wählen Sie Dateien, deren Namen kein Komma enthalten.";
    QTest::newRow("names too long")
        << "fake" << "$T/finish.agl" << "" << longName
        << "Die Dateinamen sind zusammen zu lang! Mit den Trennzeichen dürfen sie höchstens 805 Zeichen lang sein.";
    QTest::newRow("one name too long")
        << "fake" << "$T/finish.agl" << "" << QStringLiteral("$T/") + QString(260, QLatin1Char('y')) + ".aus"
        << "Ein Dateiname ist zu lang! Jeder Name darf höchstens 256 Zeichen lang sein.";
    QTest::newRow("no engine library") << "none" << "$T/finish.agl" << "" << "$T/netz.aus"
                                       << "Fehler! Datei kamir.dll kann nicht geladen werden!";
    QTest::newRow("no entry point") << "noentry" << "$T/finish.agl" << "" << "$T/netz.aus"
                                    << "Fehler beim Zugriff auf die Datei kamir.dll!";
    QTest::newRow("no report written") << "fake" << "$T/silent.agl" << "" << "$T/netz.aus"
                                       << "Fehler beim Zugriff auf die Ausgabedatei.";
    QTest::newRow("empty report") << "fake" << "$T/empty.agl" << "" << "$T/netz.aus"
                                  << "Bei der Berechnung ist ein Fehler aufgetreten.";
    QTest::newRow("stopped run with a report") << "fake" << "$T/stop.agl" << "" << "$T/netz.aus"
                                               << "Bei der Berechnung ist ein Fehler aufgetreten.";
    QTest::newRow("finished run") << "fake" << "$T/finish.agl" << "" << "$T/netz.aus"
                                  << "Berechnungen abgeschlossen.";
    QTest::newRow("engine: unreadable control file") << "real" << "$T/bad.agl" << "" << "$T/bad.aus"
                                                     << "Bei der Berechnung ist ein Fehler aufgetreten.";
    QTest::newRow("engine: report folder missing") << "real" << "$T/netz.agl" << "" << "$T/fehlt/netz.aus"
                                                   << "Fehler beim Zugriff auf die Ausgabedatei.";
    QTest::newRow("engine: example network") << "real" << "$T/netz.agl" << "" << "$T/netz.aus"
                                             << "Berechnungen abgeschlossen.";
}

void ComputationTest::messages()
{
    QFETCH(QString, engine);
    QFETCH(QString, input);
    QFETCH(QString, coordinates);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QCOMPARE(compute(engine, expand(input), expand(coordinates), expand(output)), message);
}

void ComputationTest::oldReportIsDeletedBeforeTheRun()
{
    const QString report = path(QStringLiteral("netz.aus"));

    // Without an engine nothing runs, but the old report is gone already.
    writeFile(report, "ALTER BERICHT\n");
    QCOMPARE(compute(QStringLiteral("none"), path(QStringLiteral("finish.agl")), {}, report),
             QStringLiteral("Fehler! Datei kamir.dll kann nicht geladen werden!"));
    QVERIFY(!QFileInfo::exists(report));

    // A run that writes no report cannot pass the old one off as its result.
    writeFile(report, "ALTER BERICHT\n");
    QCOMPARE(compute(QStringLiteral("fake"), path(QStringLiteral("silent.agl")), {}, report),
             QStringLiteral("Fehler beim Zugriff auf die Ausgabedatei."));
    QVERIFY(!QFileInfo::exists(report));
}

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

void ComputationTest::engineGetsTheNamesAndTheInputFolderIsCurrent()
{
    const QString input = path(QStringLiteral("daten/finish.agl"));
    writeFile(input, "FINISH\n");
    const QString report = path(QStringLiteral("bericht.aus"));

    QCOMPARE(compute(QStringLiteral("fake"), input, {}, report), QStringLiteral("Berechnungen abgeschlossen."));
    // No coordinate file: the third field stays empty; the length is the
    // whole buffer.
    QCOMPARE(readFile(report + QStringLiteral(".call")), QString(input + "," + report + ",,\n806").toUtf8());
    QCOMPARE(QDir::current().canonicalPath(), QDir(path(QStringLiteral("daten"))).canonicalPath());

    const QString coordinates = path(QStringLiteral("netz mit blanks.koo"));
    compute(QStringLiteral("fake"), input, coordinates, report);
    QCOMPARE(readFile(report + QStringLiteral(".call")),
             QString(input + "," + report + "," + coordinates + ",\n806").toUtf8());
}

void ComputationTest::relativeNamesReferToTheCurrentFolder()
{
    // Typed relative names mean the same files before and after the change
    // into the control file's folder.
    writeFile(path(QStringLiteral("sub/finish.agl")), "FINISH\n");
    writeFile(path(QStringLiteral("sub/netz.aus")), "ALTER BERICHT\n");
    QDir::setCurrent(temp_->path());

    QCOMPARE(compute(QStringLiteral("fake"), QStringLiteral("sub/finish.agl"), {}, QStringLiteral("sub/netz.aus")),
             QStringLiteral("Berechnungen abgeschlossen."));
    const QString report = path(QStringLiteral("sub/netz.aus"));
    QCOMPARE(readFile(report), QByteArray("REPORT\n"));
    QCOMPARE(readFile(report + QStringLiteral(".call")),
             QString(path(QStringLiteral("sub/finish.agl")) + "," + report + ",,\n806").toUtf8());
}

void ComputationTest::exampleNetworkThroughTheEngine()
{
    const QString report = path(QStringLiteral("netz.aus"));
    QCOMPARE(compute(QStringLiteral("real"), path(QStringLiteral("netz.agl")), {}, report),
             QStringLiteral("Berechnungen abgeschlossen."));
    // A free network: report, results file and the two export files.
    for (const char* suffix : {"", ".HTB", ".K1D", ".KOV"}) {
        const QFileInfo written(report + QString::fromLatin1(suffix));
        QVERIFY2(written.exists() && written.size() > 0, qPrintable(written.filePath()));
    }
    QVERIFY(readFile(report).contains("HP1001"));
}

void ComputationTest::stoppedEngineRunIsAFailure()
{
    // An observation to an unknown point stops the run after the report has
    // begun: the report is not empty, and yet the run failed.
    QByteArray control = readFile(path(QStringLiteral("netz.agl")));
    control.replace("   9 HP1004      HP1006", "   9 HP1004      HP9999");
    QVERIFY(control.contains("HP9999"));
    writeFile(path(QStringLiteral("stop.agl")), control);
    const QString report = path(QStringLiteral("stop.aus"));

    QCOMPARE(compute(QStringLiteral("real"), path(QStringLiteral("stop.agl")), {}, report),
             QStringLiteral("Bei der Berechnung ist ein Fehler aufgetreten."));
    QVERIFY(QFileInfo(report).size() > 0);
}

QTEST_MAIN(ComputationTest)
#include "computation_test.moc"
