/*
 * Shows a finished computation's report and network picture in one tabbed window. showResults
 * splits the report into pages and joins them with separator lines. It records in pageStarts_ the
 * text block where each page begins; the page chooser jumps by those numbers through showPage.
 * PictureView holds one SVG item, fits it to the view until the user zooms, and refits on resize
 * while in that fitted state. Each showResults call replaces the text, the pages and the picture,
 * so one window serves every run.
 */
#include "resultview.h"

#include "computationrunner.h"
#include "reporttext.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Factor per zoom step: 1.25 in and 1/1.25 = 0.8 out, so one step each way returns to the same
// scale.
constexpr double zoomStep = 1.25;

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(QLatin1String(name));
    // Not auto-default, so Return, which the search field uses, does not also press one of these
    // buttons.
    result->setAutoDefault(false);
    return result;
}

// The line drawn between two pages in place of the form feed.
QString pageSeparator(int page)
{
    // The number is that of the page below the line, so the line before the second page reads 2.
    return QStringLiteral("──────────────────────────── Seite %1 ────────────────────────────").arg(page);
}

} // namespace

PictureView::PictureView(QWidget* parent) : QGraphicsView(parent)
{
    setObjectName(QStringLiteral("pictureView"));
    setScene(new QGraphicsScene(this));
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setBackgroundBrush(Qt::white);
}

bool PictureView::load(const QString& path)
{
    scene()->clear();
    // Cleared first, so a failed load leaves no pointer to the item that clear() has just deleted.
    item_ = nullptr;
    auto item = std::make_unique<QGraphicsSvgItem>(path);
    // A file the renderer cannot read is rejected; the unique_ptr then deletes the item and the
    // scene stays empty.
    if (!item->renderer()->isValid())
        return false;
    item_ = item.release();
    scene()->addItem(item_);
    // The scene is sized to the picture alone, so scrolling stops at its edges.
    scene()->setSceneRect(item_->boundingRect());
    fitWhole();
    return true;
}

void PictureView::zoomBy(double factor)
{
    // After a manual zoom, resizing no longer refits the picture until fitWhole is called again.
    whole_ = false;
    scale(factor, factor);
}

void PictureView::fitWhole()
{
    whole_ = true;
    if (item_ != nullptr)
        fitInView(item_, Qt::KeepAspectRatio);
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (whole_)
        fitWhole();
}

void PictureView::wheelEvent(QWheelEvent* event)
{
    // A wheel turn with positive vertical delta zooms in by zoomStep, and any other, zero
    // included, zooms out; AnchorUnderMouse keeps the point under the cursor in place.
    zoomBy(event->angleDelta().y() > 0 ? zoomStep : 1.0 / zoomStep);
    event->accept();
}

ResultView::ResultView(QWidget* parent)
    : QDialog(parent),
      tabs_(new QTabWidget(this)),
      reportText_(new QPlainTextEdit),
      pages_(new QComboBox),
      findText_(new QLineEdit),
      picture_(new PictureView)
{
    setObjectName(QStringLiteral("resultView"));
    setWindowTitle(QStringLiteral("KamirWin – Ergebnisse"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 640);

    reportText_->setObjectName(QStringLiteral("reportText"));
    reportText_->setReadOnly(true);
    reportText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    reportText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pages_->setObjectName(QStringLiteral("pageChooser"));
    findText_->setObjectName(QStringLiteral("findText"));
    findText_->setPlaceholderText(QStringLiteral("Suchen nach ..."));
    auto* findButton = button(QStringLiteral("Weitersuchen"), "findButton", this);

    auto* reportPage = new QWidget;
    auto* reportBar = new QHBoxLayout;
    reportBar->addWidget(new QLabel(QStringLiteral("Seite:")));
    reportBar->addWidget(pages_);
    reportBar->addStretch();
    reportBar->addWidget(findText_);
    reportBar->addWidget(findButton);
    auto* reportLayout = new QVBoxLayout(reportPage);
    reportLayout->addLayout(reportBar);
    reportLayout->addWidget(reportText_);

    auto* picturePage = new QWidget;
    auto* pictureBar = new QHBoxLayout;
    auto* zoomIn = button(QStringLiteral("Vergrößern"), "zoomInButton", this);
    auto* zoomOut = button(QStringLiteral("Verkleinern"), "zoomOutButton", this);
    auto* whole = button(QStringLiteral("Ganzes Bild"), "fitButton", this);
    pictureBar->addWidget(zoomIn);
    pictureBar->addWidget(zoomOut);
    pictureBar->addWidget(whole);
    pictureBar->addStretch();
    auto* pictureLayout = new QVBoxLayout(picturePage);
    pictureLayout->addLayout(pictureBar);
    pictureLayout->addWidget(picture_);

    tabs_->setObjectName(QStringLiteral("resultTabs"));
    tabs_->addTab(reportPage, QStringLiteral("Bericht"));
    tabs_->addTab(picturePage, QStringLiteral("Netzbild"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);

    connect(pages_, &QComboBox::currentIndexChanged, this, &ResultView::showPage);
    connect(findButton, &QPushButton::clicked, this, [this] { find(findText_->text()); });
    connect(findText_, &QLineEdit::returnPressed, this, [this] { find(findText_->text()); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { picture_->zoomBy(zoomStep); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { picture_->zoomBy(1.0 / zoomStep); });
    connect(whole, &QPushButton::clicked, picture_, &PictureView::fitWhole);
}

void ResultView::showResults(const QString& report, const QString& picture, bool pictureFirst)
{
    const std::vector<std::string> pages = readReportPages(QFile::encodeName(report).toStdString());
    QStringList text;
    pageStarts_.clear();
    int blocks = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Carriage returns are dropped, so only '\n' counts as a line end in the block arithmetic
        // below.
        QString page = QString::fromStdString(pages[i]).remove(QLatin1Char('\r'));
        // Every page but the last is made to end in a newline, so the next separator starts a line
        // of its own and the block count stays exact.
        if (i + 1 < pages.size() && !page.endsWith(QLatin1Char('\n')))
            page += QLatin1Char('\n');
        const QString shown = (i == 0 ? QString() : pageSeparator(static_cast<int>(i) + 1) + QLatin1Char('\n')) + page;
        // Block number where this page begins. A first page of three lines adds 3, so page 2
        // starts at block 3, its separator line.
        pageStarts_ << blocks;
        blocks += static_cast<int>(shown.count(QLatin1Char('\n')));
        text << shown;
    }
    reportText_->setPlainText(text.join(QString()));
    // Signals are blocked while the chooser is refilled, so clear and addItem do not call showPage
    // with passing indices.
    const QSignalBlocker blocker(pages_);
    pages_->clear();
    for (qsizetype i = 0; i < pageStarts_.size(); ++i)
        pages_->addItem(QStringLiteral("%1 von %2").arg(i + 1).arg(pageStarts_.size()));

    // load runs only when a path is given; an unreadable picture disables the picture tab just
    // like a missing one.
    const bool hasPicture = !picture.isEmpty() && picture_->load(picture);
    tabs_->setTabEnabled(1, hasPicture);
    // The picture tab opens first only when it was asked for and the picture loaded; otherwise the
    // report tab does.
    tabs_->setCurrentIndex(hasPicture && pictureFirst ? 1 : 0);
    setWindowTitle(QStringLiteral("KamirWin – %1").arg(report));
    show();
    raise();
    activateWindow();
    // Fitted again now that the window is shown at its real size.
    if (hasPicture)
        picture_->fitWhole();
}

void ResultView::showPage(int index)
{
    // Ignores indices outside the recorded pages, such as -1 from an empty chooser.
    if (index < 0 || index >= pageStarts_.size())
        return;
    QTextCursor cursor(reportText_->document()->findBlockByNumber(pageStarts_[index]));
    // Jumping to the end first makes ensureCursorVisible scroll back up only as far as the page
    // start, which leaves that start at the top of the view.
    reportText_->moveCursor(QTextCursor::End);
    reportText_->setTextCursor(cursor);
    reportText_->ensureCursorVisible();
}

bool ResultView::find(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Searches forward from the cursor and, on a miss, once more from the top, so repeated clicks
    // cycle through every match; false means the text occurs nowhere.
    if (reportText_->find(text))
        return true;
    reportText_->moveCursor(QTextCursor::Start);
    return reportText_->find(text);
}
