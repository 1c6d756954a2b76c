// "Netzbild" after "Berechnen" with the real engine: enabled only when the
// run wrote its picture, and the picture goes to the desktop's viewer.
#include "maindialog.h"
#include "testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

// Each slot copies its examples into its own temporary folder. cleanup restores the working
// directory that init recorded, so a directory change during a run does not carry into the next
// slot.
class PictureTest : public QObject {
    Q_OBJECT

private:
    TestServices services_;
    QString startFolder_;

    // One computation in `dir`; returns whether "Netzbild" is enabled after it.
    bool computeAndCheck(MainDialog& dialog, const QString& input, const QString& coordinates, const QString& output)
    {
        setField(&dialog, "inputName", input);
        setField(&dialog, "coordinateName", coordinates);
        setField(&dialog, "outputName", output);
        clickButton(&dialog, "computeButton");
        // The button state is read as soon as the click returns.
        return dialog.findChild<QPushButton*>(QStringLiteral("pictureButton"))->isEnabled();
    }

    static void copyExample(const QTemporaryDir& dir, const char* name)
    {
        // KAMIR_EXAMPLES is the examples folder. The copies go into the temporary folder, so the
        // run writes its report and picture there.
        QVERIFY(QFile::copy(QStringLiteral(KAMIR_EXAMPLES "/") + QLatin1String(name), dir.filePath(QLatin1String(name))));
    }

private slots:
    void init() { startFolder_ = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(startFolder_); }

    void gpsNetworkShowsItsPicture()
    {
        QTemporaryDir dir;
        for (const char* name : {"gps-integration.agl", "gps-integration.koo", "gps-session2.cov"}) copyExample(dir, name);
        MainDialog dialog(services_.services(), {QStringLiteral(KAMIR_ENGINE_DIR), dir.filePath(QStringLiteral("KamirWin.ini"))});
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("pictureButton"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Netzbild"));
        // Before any run there is no picture, so the button starts disabled.
        QVERIFY(!button->isEnabled());

        const QString report = dir.filePath(QStringLiteral("gps.aus"));
        QVERIFY(computeAndCheck(dialog, dir.filePath(QStringLiteral("gps-integration.agl")),
                                dir.filePath(QStringLiteral("gps-integration.koo")), report));
        QCOMPARE(services_.messages.texts.last(), QStringLiteral("Berechnungen abgeschlossen."));
        clickButton(&dialog, "pictureButton");
        // The viewer gets a file URL built from the report name plus ".svg", and the picture must
        // not be empty.
        QCOMPARE(services_.urls.targets, QStringList{QUrl::fromLocalFile(report + QStringLiteral(".svg")).toString()});
        QVERIFY(QFileInfo(report + QStringLiteral(".svg")).size() > 0);

        // A viewer that cannot be started is told to the user.
        services_.urls.result = 31;
        // Cleared so that only the message from the failed start is compared.
        services_.messages.texts.clear();
        clickButton(&dialog, "pictureButton");
        QCOMPARE(services_.messages.texts, QStringList{QStringLiteral("Das Netzbild kann nicht angezeigt werden.")});
    }

    void noPictureWithoutCoordinatesOrAfterAFailedRun()
    {
        QTemporaryDir dir;
        copyExample(dir, "levelling-free.agl");
        copyExample(dir, "levelling.koo");
        MainDialog dialog(services_.services(), {QStringLiteral(KAMIR_ENGINE_DIR), dir.filePath(QStringLiteral("KamirWin.ini"))});
        const QString input = dir.filePath(QStringLiteral("levelling-free.agl"));
        const QString report = dir.filePath(QStringLiteral("netz.aus"));
        QVERIFY(computeAndCheck(dialog, input, dir.filePath(QStringLiteral("levelling.koo")), report));
        // The picture of that run is still there, but it is not this run's.
        QFile picture(report + QStringLiteral(".svg"));
        QVERIFY(picture.open(QIODevice::ReadWrite));
        // The picture is back-dated by a minute. A leftover file from the previous run must not
        // count; only a picture written by this run enables the button.
        QVERIFY(picture.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        picture.close();
        // Without a coordinate file the run writes no new picture, so the button stays disabled.
        QVERIFY(!computeAndCheck(dialog, input, {}, report));
        writeFile(dir.filePath(QStringLiteral("bad.agl")), "Kopf\nProjekt\nDatum\n2\nabc\n");
        // The fifth line "abc" makes this run fail, so again no picture is offered.
        QVERIFY(!computeAndCheck(dialog, dir.filePath(QStringLiteral("bad.agl")), dir.filePath(QStringLiteral("levelling.koo")), report));
    }
};

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
