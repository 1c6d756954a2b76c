// A static text that behaves like a link in a web page: link colour, hover
// colour while the mouse is over it, visited colour once it was followed,
// hand cursor, the target as tooltip. A click hands the target to the
// desktop's "open" action; a failure beeps and shows an error box.
#pragma once

#include "services.h"

#include <QColor>
#include <QFont>
#include <QLabel>

class HyperlinkLabel : public QLabel {
    Q_OBJECT

public:
    enum class Underline { Hover = -1, Never = 0, Always = 1 };

    static const QColor linkColour;
    static const QColor visitedColour;
    static const QColor hoverColour;

    explicit HyperlinkLabel(QWidget* parent = nullptr);

    // Takes the text as target when none is set, or shows the target when
    // the text is empty; makes the fonts, the cursor and the tooltip. The
    // services open the link and show the error box.
    void attach(const Services& services = Services::desktop());

    void setLinkTarget(const QString& target);
    QString linkTarget() const { return target_; }
    void setVisited(bool visited);
    bool isVisited() const { return visited_; }
    void setUnderline(Underline mode);
    void setAdjustToFit(bool adjust);
    QColor textColour() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void setOver(bool over);
    void applyFont();
    void resizeToFit();

    Services services_;
    QString target_;
    QFont normalFont_;
    QFont underlinedFont_;
    Underline underline_ = Underline::Hover;
    bool adjustToFit_ = true;
    bool over_ = false;
    bool visited_ = false;
};

// The error box's text for a failed open: "Unable to open hyperlink:" and
// the text of the shell's error number.
QString hyperlinkErrorMessage(int error);
