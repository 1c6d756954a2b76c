// The results inside the program after "Berechnen" with the real engine:
// the report page by page with its search, the network picture with zoom,
// and "Bericht" / "Netzbild" enabled only for what this run wrote.
#include "maindialog.h"
#include "resultview.h"
#include "testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>

class ResultsTest : public QObject {
    Q_OBJECT

private:
    TestServices services_;
    QString startFolder_;

    static bool enabled(MainDialog& dialog, const char* button)
    {
        return dialog.findChild<QPushButton*>(QLatin1String(button))->isEnabled();
    }

    static void compute(MainDialog& dialog, const QString& input, const QString& coordinates, const QString& output)
    {
        setField(&dialog, "inputName", input);
        setField(&dialog, "coordinateName", coordinates);
        setField(&dialog, "outputName", output);
        computeAndWait(&dialog);
    }

    static void copyExample(const QTemporaryDir& dir, const char* name)
    {
        QVERIFY(QFile::copy(QStringLiteral(KAMIR_EXAMPLES "/") + QLatin1String(name), dir.filePath(QLatin1String(name))));
    }

private slots:
    void init()
    {
        startFolder_ = QDir::currentPath();
        services_.messages.clear();
    }
    void cleanup() { QDir::setCurrent(startFolder_); }

    void reportAndPictureInsideTheProgram()
    {
        QTemporaryDir dir;
        for (const char* name : {"gps-integration.agl", "gps-integration.koo", "gps-session2.cov"})
            copyExample(dir, name);
        MainDialog dialog(services_.services(), {QStringLiteral(KAMIR_ENGINE_DIR), dir.filePath(QStringLiteral("KamirWin.ini"))});
        QVERIFY(!enabled(dialog, "pictureButton") && !enabled(dialog, "reportButton"));
        const QString report = dir.filePath(QStringLiteral("gps.aus"));
        compute(dialog, dir.filePath(QStringLiteral("gps-integration.agl")),
                dir.filePath(QStringLiteral("gps-integration.koo")), report);
        QVERIFY2(services_.messages.texts.value(0).startsWith(QStringLiteral("Berechnungen abgeschlossen.")),
                 qPrintable(services_.messages.texts.join('|')));
        QVERIFY(enabled(dialog, "pictureButton") && enabled(dialog, "reportButton"));

        // The view opens on the report after the run.
        ResultView* view = dialog.resultView();
        QVERIFY(view && view->isVisible());
        auto* tabs = view->findChild<QTabWidget*>(QStringLiteral("resultTabs"));
        QCOMPARE(tabs->currentIndex(), 0);
        const QString shown = view->findChild<QPlainTextEdit*>(QStringLiteral("reportText"))->toPlainText();
        // The report's bytes, decoded independently: its pages are what
        // stands between its form feeds, each a page of the chooser.
        const QByteArray bytes = readFile(report);
        const qsizetype feeds = bytes.count('\f');
        QVERIFY(feeds >= 2);
        const int pages = view->findChild<QComboBox*>(QStringLiteral("pageChooser"))->count();
        QCOMPARE(pages, bytes.startsWith('\f') ? feeds : feeds + 1);
        QVERIFY(!shown.contains(QLatin1Char('\f')));
        QVERIFY(shown.contains(QStringLiteral("Seite %1").arg(pages)));
        for (const QByteArray& line : bytes.split('\n'))
            if (line.trimmed().size() > 20 &&
                std::all_of(line.cbegin(), line.cend(), [](char c) { return c >= ' ' && c < 127; })) {
                QVERIFY2(shown.contains(QString::fromLatin1(line.trimmed())), line.constData());
                break;
            }
        // Letters of code page 437 come out as German letters.
        if (bytes.contains('\x81'))
            QVERIFY(shown.contains(QStringLiteral("ü")));

        // Find moves to the text and wraps around; a text not there fails.
        QVERIFY(view->find(QStringLiteral("HP")));
        auto* text = view->findChild<QPlainTextEdit*>(QStringLiteral("reportText"));
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("HP"));
        QVERIFY(!view->find(QStringLiteral("GIBT ES NICHT")));

        // "Netzbild" shows the picture; the zoom buttons scale it.
        clickButton(&dialog, "pictureButton");
        QCOMPARE(tabs->currentIndex(), 1);
        auto* picture = view->findChild<PictureView*>(QStringLiteral("pictureView"));
        QVERIFY(picture && !picture->scene()->items().isEmpty());
        const double before = picture->zoom();
        clickButton(view, "zoomInButton");
        QVERIFY(qAbs(picture->zoom() - before * 1.25) < 1e-9 * before);
        clickButton(view, "zoomOutButton");
        QVERIFY(qAbs(picture->zoom() - before) < 1e-9 * before);
        QVERIFY(services_.urls.targets.isEmpty());  // no desktop viewer needed
    }

    void pictureOnlyWhenThisRunDrewOne()
    {
        QTemporaryDir dir;
        copyExample(dir, "levelling-free.agl");
        copyExample(dir, "levelling.koo");
        MainDialog dialog(services_.services(), {QStringLiteral(KAMIR_ENGINE_DIR), dir.filePath(QStringLiteral("KamirWin.ini"))});
        const QString input = dir.filePath(QStringLiteral("levelling-free.agl"));
        const QString report = dir.filePath(QStringLiteral("netz.aus"));
        // A levelling network draws its picture from the coordinate file.
        compute(dialog, input, dir.filePath(QStringLiteral("levelling.koo")), report);
        QVERIFY(enabled(dialog, "pictureButton"));
        // Without coordinates no picture is drawn; an older one is not this run's.
        compute(dialog, input, {}, report);
        QVERIFY(enabled(dialog, "reportButton"));
        QVERIFY(!enabled(dialog, "pictureButton"));
        QVERIFY(!dialog.resultView()->findChild<QTabWidget*>(QStringLiteral("resultTabs"))->isTabEnabled(1));
        // A failed run leaves nothing to show.
        writeFile(dir.filePath(QStringLiteral("bad.agl")), "Kopf\nProjekt\nDatum\n2\nabc\n");
        compute(dialog, dir.filePath(QStringLiteral("bad.agl")), dir.filePath(QStringLiteral("levelling.koo")), report);
        QVERIFY(!enabled(dialog, "pictureButton") && !enabled(dialog, "reportButton"));
        QVERIFY(!dialog.resultView()->isVisible());
    }
};

QTEST_MAIN(ResultsTest)
#include "results_test.moc"
