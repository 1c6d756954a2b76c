// The icon button, the hyperlink control and the About box, checked on
// what they draw and what they do.
#include "aboutbox.h"
#include "filefilter.h"
#include "hyperlink.h"
#include "iconbutton.h"
#include "artwork.h"
#include "maindialog.h"
#include "testsupport.h"
#include "kamir/version.h"

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Counts exact RGB matches and ignores alpha. Anti-aliased edges in other shades are missed, so
// tests only ask for zero or for more than zero.
int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return count;
}

QImage picture(QWidget* widget)
{
    // RGB32 makes every grabbed pixel comparable to palette and icon colours, whatever format grab
    // returns.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The two yellows of the browse icon's folder.
const QColor folderBack(0xe8, 0xb8, 0x4a);
// The greyed icon must contain neither yellow.
const QColor folderFront(0xf6, 0xd7, 0x7a);

} // namespace

// Built on the TestServices recorders, so link clicks reach no desktop and message boxes are
// recorded instead of shown.
class ControlsTest : public QObject {
    Q_OBJECT

private:
    TestServices services_;

private slots:
    void init();
    void hyperlinkTurnsVisitedAfterASuccessfulClick();
    void hyperlinkFailureBeepsAndShowsTheError();
    void hyperlinkErrorTexts_data();
    void hyperlinkErrorTexts();
    void hyperlinkHoverColourAndUnderline();
    void iconButtonsFrameOnlyTheHoveredOne();
    void disabledIconButtonIsGreyedAndIgnoresTheMouse();
    void fileFilters_data();
    void fileFilters();
    void aboutBoxOpensWithF1();
    void aboutBoxShowsTheEnginesVersion();
};

void ControlsTest::init()
{
    services_.messages.texts.clear();
    services_.urls.targets.clear();
    // 33 is above 32, so by default every link opens successfully; single tests set a failure
    // number.
    services_.urls.result = 33;
}

void ControlsTest::hyperlinkTurnsVisitedAfterASuccessfulClick()
{
    AboutBox about(services_.services());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* link = about.findChild<HyperlinkLabel*>(QStringLiteral("developmentLink"));
    QVERIFY(link != nullptr);
    // The tool tip shows the link target.
    QCOMPARE(link->toolTip(), QStringLiteral("mailto:kamir-entwicklung@example.org"));
    QVERIFY(pixelsOf(picture(link), HyperlinkLabel::linkColour) > 0);
    QCOMPARE(pixelsOf(picture(link), HyperlinkLabel::visitedColour), 0);

    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(services_.urls.targets, QStringList{QStringLiteral("mailto:kamir-entwicklung@example.org")});
    QVERIFY(services_.messages.texts.isEmpty());
    // Moved away so that the hover colour does not hide the visited colour.
    QTest::mouseMove(&about, QPoint(1, 1));  // away from the link
    const QImage visited = picture(link);
    QVERIFY(pixelsOf(visited, HyperlinkLabel::visitedColour) > 0);
    QCOMPARE(pixelsOf(visited, HyperlinkLabel::linkColour), 0);

    // The other link has not been followed.
    auto* other = about.findChild<HyperlinkLabel*>(QStringLiteral("supportLink"));
    // Visited state belongs to each link on its own.
    QVERIFY(pixelsOf(picture(other), HyperlinkLabel::linkColour) > 0);
}

void ControlsTest::hyperlinkFailureBeepsAndShowsTheError()
{
    // 31 makes the opener report no associated application. The link must turn that into an error
    // box and stay unvisited.
    services_.urls.result = 31;
    AboutBox about(services_.services());
    auto* link = about.findChild<HyperlinkLabel*>(QStringLiteral("supportLink"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(services_.messages.texts,
             QStringList{QStringLiteral("Unable to open hyperlink:\n\n"
                                        "There is no application associated\nwith the given filename extension.")});
    QVERIFY(!link->isVisited());
}

void ControlsTest::hyperlinkErrorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    // Texts are keyed by the shell's error numbers; 7 has no text of its own and falls back to the
    // generic line carrying its number.
    QTest::newRow("0") << 0 << "The operating system is out\nof memory or resources.";
    QTest::newRow("26") << 26 << "A sharing violation occurred. ";
    QTest::newRow("30") << 30
                        << "The DDE transaction could not\nbe completed because other DDE transactions\n"
                           "were being processed.";
    QTest::newRow("32") << 32 << "The specified dynamic-link library was not found.";
    QTest::newRow("unknown") << 7 << "Unknown Error (7) occurred.";
}

void ControlsTest::hyperlinkErrorTexts()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(hyperlinkErrorMessage(error), QStringLiteral("Unable to open hyperlink:\n\n") + text);
}

void ControlsTest::hyperlinkHoverColourAndUnderline()
{
    QWidget window;
    window.resize(300, 80);
    auto* link = new HyperlinkLabel(&window);
    link->setText(QStringLiteral("kamir@example.org"));
    link->move(20, 20);
    link->attach(services_.services());
    QCOMPARE(link->linkTarget(), QStringLiteral("kamir@example.org"));
    // The width equals the text's advance, so the clickable area ends where the text ends.
    QCOMPARE(link->width(), link->fontMetrics().horizontalAdvance(link->text()));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseMove(link, link->rect().center());
    // QTRY because the hover colour changes only once the enter event has been handled.
    QTRY_COMPARE(link->textColour(), HyperlinkLabel::hoverColour);
    QVERIFY(link->font().underline());
    QVERIFY(pixelsOf(picture(link), HyperlinkLabel::hoverColour) > 0);
    QTest::mouseMove(&window, QPoint(5, 5));
    QTRY_COMPARE(link->textColour(), HyperlinkLabel::linkColour);
    QVERIFY(!link->font().underline());

    // Always keeps the underline without hover.
    link->setUnderline(HyperlinkLabel::Underline::Always);
    QVERIFY(link->font().underline());
}

void ControlsTest::iconButtonsFrameOnlyTheHoveredOne()
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    QList<IconButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons << new IconButton(&row);
        buttons.back()->setFixedSize(24, 23);
        buttons.back()->setIcons(browseIcon());
        layout->addWidget(buttons.back());
    }
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    // The expected frames come from the palette: light at top left and dark at bottom right when
    // raised, the reverse when sunken.
    const QColor face = row.palette().color(QPalette::Button);
    const QColor light = row.palette().color(QPalette::Light);
    const QColor dark = row.palette().color(QPalette::Dark);
    // The unhovered corner shows plain button face, so no frame is drawn.
    QCOMPARE(picture(buttons[0]).pixel(0, 0), face.rgb());

    // Quickly across the row: only the last one stays framed.
    for (IconButton* button : buttons)
        QTest::mouseMove(button, button->rect().center());
    // A quick sweep across all three must leave only the last one hovered, with the others
    // dropping their frames.
    QTRY_VERIFY(buttons[2]->isHovering());
    QVERIFY(!buttons[0]->isHovering() && !buttons[1]->isHovering());
    const QImage raised = picture(buttons[2]);
    QCOMPARE(raised.pixel(0, 0), light.rgb());
    // (23, 22) is the bottom-right pixel of the 24 by 23 button.
    QCOMPARE(raised.pixel(23, 22), dark.rgb());
    QCOMPARE(picture(buttons[1]).pixel(0, 0), face.rgb());

    // Pressing turns the raised frame into a sunken one.
    QTest::mousePress(buttons[2], Qt::LeftButton, {}, buttons[2]->rect().center());
    const QImage sunken = picture(buttons[2]);
    QCOMPARE(sunken.pixel(0, 0), dark.rgb());
    QCOMPARE(sunken.pixel(23, 22), light.rgb());
    QTest::mouseRelease(buttons[2], Qt::LeftButton, {}, buttons[2]->rect().center());
}

void ControlsTest::disabledIconButtonIsGreyedAndIgnoresTheMouse()
{
    QWidget window;
    window.resize(100, 60);
    auto* button = new IconButton(&window);
    button->setGeometry(10, 10, 24, 23);
    button->setIcons(browseIcon());
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // More than 20 yellow pixels prove that the coloured icon is drawn before the button is
    // disabled.
    const QImage enabled = picture(button);
    QVERIFY(pixelsOf(enabled, folderBack) + pixelsOf(enabled, folderFront) > 20);

    button->setEnabled(false);
    QTest::mouseMove(button, button->rect().center());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isHovering());
    QCOMPARE(clicks, 0);
    const QImage greyed = picture(button);
    QCOMPARE(pixelsOf(greyed, folderBack) + pixelsOf(greyed, folderFront), 0);
    // The corner stays button face: a disabled button gets no hover frame.
    QCOMPARE(greyed.pixel(0, 0), window.palette().color(QPalette::Button).rgb());
    // Still an icon there, only without its colours.
    QVERIFY(pixelsOf(greyed, window.palette().color(QPalette::Button)) < greyed.width() * greyed.height() - 20);
}

// Filters of description|pattern pairs ending in || become Qt filter strings. *.* becomes *,
// semicolons become spaces, and an empty filter gives no entries.
void ControlsTest::fileFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("qtFilters");
    QTest::newRow("control file") << "Textdatei (*.AGL) |*.agl|Alle Dateien (*.*) |*.*||"
                                  << QStringList{"Textdatei (*.AGL) (*.agl)", "Alle Dateien (*.*) (*)"};
    QTest::newRow("two patterns") << "Bilder|*.png;*.bmp||" << QStringList{"Bilder(*.png *.bmp)"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void ControlsTest::fileFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, qtFilters);
    QCOMPARE(qtNameFilters(filter), qtFilters);
}

// The same version text as the engine's report, the results file and
// `kamir --version` (tests/version_test.cpp checks those).
void ControlsTest::aboutBoxShowsTheEnginesVersion()
{
    AboutBox about(services_.services());
    auto* title = about.findChild<QLabel*>(QStringLiteral("titleText"));
    QVERIFY(title != nullptr);
    // The version in the title comes from the same header the engine uses.
    QCOMPARE(title->text(), QStringLiteral("KamirWin " KAMIR_VERSION));
}

void ControlsTest::aboutBoxOpensWithF1()
{
    QTemporaryDir temp;
    // An empty engine folder is enough, because no calculation runs here.
    MainDialog dialog(services_.services(), {QString(), temp.filePath(QStringLiteral("KamirWin.ini"))});
    QCOMPARE(dialog.contextMenuPolicy(), Qt::ActionsContextMenu);
    // The single context-menu action is the route to the About box.
    QCOMPARE(dialog.actions().size(), 1);
    QCOMPARE(dialog.actions()[0]->text(), QStringLiteral("Inf&o über KamirWin..."));
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    QString caption;
    // The About box runs modally, so a zero-delay timer queued before the key press checks and
    // closes it from inside the box's event loop; without it, keyClick would not return.
    QTimer::singleShot(0, &dialog, [&] {
        if (auto* about = dialog.findChild<AboutBox*>()) {
            caption = about->windowTitle();
            clickButton(about, "okButton");
        }
    });
    QTest::keyClick(&dialog, Qt::Key_F1);
    // The caption is set only if F1 really opened an About box.
    QCOMPARE(caption, QStringLiteral("Info über KamirWin"));
}

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
