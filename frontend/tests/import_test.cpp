// "Importieren..." and "Schleifen" in the main dialog: the protocol and
// the records of hand-written recordings, the records appended to the
// control file and adjusted by the real engine, the loop listing, and a
// failed check that writes nothing without a yes.
#include "importdialog.h"
#include "listingview.h"
#include "maindialog.h"
#include "testsupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// GSI-8, BF, one set-up each (hand reduction):
//   1001 -> 1002: 1.38720 - 1.23450 = +0.15270 m over 25.0 + 24.8 m = 0.04980 km
//   1002 -> 1001: 1.23460 - 1.38720 = -0.15260 m over 24.0 + 25.0 m = 0.04900 km
const QByteArray forwardRun = "410001+?......1 42....+00000L01 43....+000000BF\n"
                              "110002+00001001 83...8+10000000\n"
                              "110003+00001001 32...0+00025000 331.08+00138720\n"
                              "110004+00001002 32...0+00024800 332.08+00123450\n"
                              "110005+00001002 83...8+10015270 573..0+00000200 574..0+00049800\n"
                              "410006+?......3 42....+00000L01 43....+00000001\n";
const QByteArray backRun = "410001+?......1 42....+00000L02 43....+000000BF\n"
                           "110002+00001002 83...8+10015270\n"
                           "110003+00001002 32...0+00024000 331.08+00123460\n"
                           "110004+00001001 32...0+00025000 332.08+00138720\n"
                           "110005+00001001 83...8+10000010 573..0-00001000 574..0+00049000\n"
                           "410006+?......3 42....+00000L02 43....+00000001\n";
// These are the record lines the import must produce from the two runs, one per run, with the
// height difference and length from the reduction above. They are compared byte for byte, spacing
// included.
const QByteArray records = "   1 1001        1002               0.15270   0.04980\n"
                           "   2 1002        1001              -0.15260   0.04900\n";

// A control file without records yet: 1001 fixed at 100 m, the accuracy
// model on with A1 = 1 mm/sqrt(km).
const QByteArray controlHead = "Feldbuch\nImport\n13.12.2026\n2\n2 0 0.05 0.9\n0 1 0 0.001 0 0 0\n0 0 0 1.0\n"
                               "1001               100.0000 4   0.000000\n"
                               "1002                99.0000 0   0.000000\n";

} // namespace

// init rewrites both recordings and the control file before every slot. Edits that one test makes
// to hin.gsi or netz.agl therefore never reach the next.
class ImportTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir temp_;
    TestServices services_;

    QString path(const char* name) const { return temp_.filePath(QLatin1String(name)); }
    // Clicks "Importieren..." with the recordings chosen and lets the
    // action work on the import dialog while it runs.
    void inImport(MainDialog& dialog, const QStringList& recordings, const std::function<void(ImportDialog*)>& action);
    // Looks for a plain-text edit first and falls back to a label, so one helper reads the
    // protocol and records panes as well as the verdict label. An unknown name gives an empty
    // string.
    static QString text(QWidget* widget, const char* name)
    {
        if (auto* edit = widget->findChild<QPlainTextEdit*>(QLatin1String(name)))
            return edit->toPlainText();
        auto* label = widget->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    static bool enabled(QWidget* widget, const char* name)
    {
        return widget->findChild<QPushButton*>(QLatin1String(name))->isEnabled();
    }

private slots:
    void init();
    void protocolAndRecordsOfTheChosenFiles();
    void appendedRecordsAreLoopCheckedAndAdjusted();
    void failedCheckWritesNothingWithoutAYes();
    void unreadableRecordingOffersNoWriting();
    void loopsOfAnUnreadableControlFile();
};

void ImportTest::init()
{
    QVERIFY(temp_.isValid());
    // Resetting the services drops the answers, requests, questions and messages of the previous
    // test. The counts checked below depend on this.
    services_ = {};
    writeFile(path("hin.gsi"), forwardRun);
    writeFile(path("rueck.gsi"), backRun);
    writeFile(path("netz.agl"), controlHead);
}

// The zero-delay timer is queued before the click, so it fires while the import dialog is running.
// If the action leaves that dialog open, it is closed through "closeButton" so the click can
// return. seen proves the dialog actually appeared.
void ImportTest::inImport(MainDialog& dialog, const QStringList& recordings,
                          const std::function<void(ImportDialog*)>& action)
{
    // The file-dialog service hands these paths back as the chosen recordings.
    services_.files.answers = recordings;
    bool seen = false;
    QTimer::singleShot(0, &dialog, [&] {
        auto* import = dialog.findChild<ImportDialog*>();
        // A failed QVERIFY only returns from the lambda before seen is set. The check after the
        // click then reports the failure.
        QVERIFY(import != nullptr && import->isVisible());
        seen = true;
        action(import);
        if (import->isVisible())
            clickButton(import, "closeButton");
    });
    clickButton(&dialog, "importButton");
    QVERIFY(seen);
}

void ImportTest::protocolAndRecordsOfTheChosenFiles()
{
    // KAMIR_ENGINE_DIR is the real engine's folder, so the protocol and records come from real
    // processing.
    MainDialog dialog(services_.services(), {QStringLiteral(KAMIR_ENGINE_DIR), path("KamirWin.ini")});
    inImport(dialog, {path("hin.gsi"), path("rueck.gsi")}, [&](ImportDialog* import) {
        QCOMPARE(text(import, "recordsText").toLatin1(), records);
        const QString protocol = text(import, "protocolText");
        // QVERIFY2 prints the whole protocol on failure. The 0.10 mm is 0.15270 − 0.15260 from the
        // reduction at the top.
        QVERIFY2(protocol.contains(QStringLiteral("Differenz 0.10 mm, Toleranz 0.89 mm")), qPrintable(protocol));
        // The protocol spells "Pruefungen" in ASCII, while the label uses "Prüfungen". Each is
        // compared as written.
        QVERIFY(protocol.endsWith(QStringLiteral("Alle Pruefungen bestanden.\n")));
        QCOMPARE(text(import, "verdictLabel"), QStringLiteral("Alle Prüfungen bestanden."));
        QVERIFY(enabled(import, "appendButton") && enabled(import, "saveButton"));
    });
    // Only the choice of recordings went through the file dialog. Neither writing button was
    // pressed, so netz.agl is unchanged.
    QCOMPARE(services_.files.requests.size(), 1);
    QCOMPARE(services_.files.requests[0].title, QStringLiteral("Aufzeichnungen wählen ..."));
    QCOMPARE(readFile(path("netz.agl")), controlHead);

    // No files chosen: no import dialog.
    services_.files.answers.clear();
    // With no answers the import stops before any dialog is made. findChild searches all children,
    // so the dialog from the first import must be gone as well.
    clickButton(&dialog, "importButton");
    QVERIFY(dialog.findChild<ImportDialog*>() == nullptr);
}

void ImportTest::appendedRecordsAreLoopCheckedAndAdjusted()
{
    MainDialog dialog(services_.services(), {QStringLiteral(KAMIR_ENGINE_DIR), path("KamirWin.ini")});
    setField(&dialog, "inputName", path("netz.agl"));
    setField(&dialog, "outputName", path("netz.aus"));
    // One yes is queued for the single question the append asks.
    services_.messages.answers = {true};
    inImport(dialog, {path("hin.gsi"), path("rueck.gsi")},
             [&](ImportDialog* import) { clickButton(import, "appendButton"); });
    QCOMPARE(services_.messages.questions.size(), 1);
    QByteArray expected = controlHead;
    // Appending must change only the start of that line from "0 1 0 0.001" to "2 1 0 0.001", then
    // add the records after the unchanged head.
    expected.replace("0 1 0 0.001", "2 1 0 0.001");
    QCOMPARE(readFile(path("netz.agl")), expected + records);
    // The closing message after the append is an information, not a warning.
    QCOMPARE(services_.messages.icons.last(), MessageIcon::Information);

    // One loop, forward and back: +0.15270 - 0.15260 = 0.10 mm over 0.0988 km.
    clickButton(&dialog, "loopsButton");
    // The loop view stays a child of the main dialog after the click, so its listing can be read
    // here.
    QVERIFY(dialog.loopView() != nullptr && dialog.loopView()->isVisible());
    const QString listing = text(dialog.loopView(), "listingText");
    // 0.099 km is 0.0498 + 0.0490 = 0.0988, rounded to three decimals.
    QVERIFY2(listing.contains(QStringLiteral("Widerspruch 0.10 mm, Laenge 0.099 km")), qPrintable(listing));
    QVERIFY(text(dialog.loopView(), "verdictLabel").startsWith(QStringLiteral("Alle Schleifen in der Toleranz")));

    // Weights 1/L: H(1002) = 100 + (0.15270/0.0498 + 0.15260/0.0490) /
    // (1/0.0498 + 1/0.0490) = 100.152650 (to six decimals).
    computeAndWait(&dialog);
    // The report must hold the height from the weighted mean above, to four decimals.
    const QByteArray report = readFile(path("netz.aus"));
    QVERIFY2(report.contains("100.1526"), report.constData());
}

void ImportTest::failedCheckWritesNothingWithoutAYes()
{
    QByteArray edited = forwardRun;
    edited.replace("10015270 573", "10015290 573");  // the instrument's height no longer fits
    writeFile(path("hin.gsi"), edited);
    MainDialog dialog(services_.services(), {QStringLiteral(KAMIR_ENGINE_DIR), path("KamirWin.ini")});
    setField(&dialog, "inputName", path("netz.agl"));
    // This answer would name a save target. The checks below show it is never asked for.
    services_.files.answer = path("linien.txt");
    inImport(dialog, {path("hin.gsi"), path("rueck.gsi")}, [&](ImportDialog* import) {
        QVERIFY(text(import, "verdictLabel").startsWith(QStringLiteral("Nicht alle Prüfungen bestanden!")));
        QVERIFY(text(import, "recordsText").contains(QStringLiteral("PRUEF")));
        // Both writing buttons are tried after a failed check. init queued no answers, so neither
        // question is answered yes.
        clickButton(import, "saveButton");
        clickButton(import, "appendButton");
    });
    // Each button asks one question, and the first concerns the failed check.
    QCOMPARE(services_.messages.questions.size(), 2);
    QVERIFY(services_.messages.questions[0].startsWith(QStringLiteral("Nicht alle Prüfungen bestanden")));
    QCOMPARE(services_.files.requests.size(), 1);  // the recordings only: no target asked for
    QVERIFY(!QFile::exists(path("linien.txt")));
    QCOMPARE(readFile(path("netz.agl")), controlHead);
}

void ImportTest::unreadableRecordingOffersNoWriting()
{
    QByteArray broken = forwardRun;
    broken.replace("331.08+00138720", "331.08+0013X720");
    writeFile(path("hin.gsi"), broken);
    MainDialog dialog(services_.services(), {QStringLiteral(KAMIR_ENGINE_DIR), path("KamirWin.ini")});
    inImport(dialog, {path("hin.gsi")}, [&](ImportDialog* import) {
        // An unreadable recording gives no records, so both writing buttons stay disabled.
        QVERIFY(!enabled(import, "appendButton") && !enabled(import, "saveButton"));
        QVERIFY(text(import, "recordsText").isEmpty());
        const QString protocol = text(import, "protocolText");
        QVERIFY2(protocol.contains(QStringLiteral("Zeile 3")) && protocol.contains(QStringLiteral("FEHLER")),
                 qPrintable(protocol));
    });
}

void ImportTest::loopsOfAnUnreadableControlFile()
{
    MainDialog dialog(services_.services(), {QStringLiteral(KAMIR_ENGINE_DIR), path("KamirWin.ini")});
    // fehlt.agl is never written. The loop check must fail with exactly one message and create no
    // loop view.
    setField(&dialog, "inputName", path("fehlt.agl"));
    clickButton(&dialog, "loopsButton");
    QCOMPARE(services_.messages.texts.size(), 1);
    QVERIFY2(services_.messages.texts[0].startsWith(QStringLiteral("Die Eingabedatei ist nicht lesbar")),
             qPrintable(services_.messages.texts[0]));
    QVERIFY(dialog.loopView() == nullptr);
}

QTEST_MAIN(ImportTest)
#include "import_test.moc"
