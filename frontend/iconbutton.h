// A flat push button that shows an icon and raises a thin frame while the
// mouse is over it; pressed, the frame is sunken and the icon moves by one
// pixel. A disabled button shows its icon greyed and ignores the mouse.
#pragma once

#include <QIcon>
#include <QPushButton>

class IconButton : public QPushButton {
    Q_OBJECT

public:
    explicit IconButton(QWidget* parent = nullptr);

    // The "in" icon is shown while the mouse is over the button or while it
    // is pressed, the "out" icon otherwise (the "in" icon when none given).
    void setIcons(const QIcon& iconIn, const QIcon& iconOut = QIcon());

    void setFlat(bool flat);
    void setDrawBorder(bool drawBorder);
    void setFocusFrameOnFlat(bool focusFrame);
    bool isHovering() const { return hovering_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);
    void drawFrame(QPainter& painter, bool pressed) const;
    void drawIcon(QPainter& painter, bool pressed) const;

    QIcon iconIn_;
    QIcon iconOut_;
    QSize iconSize_;
    bool flat_ = true;
    bool drawBorder_ = true;
    bool focusFrameOnFlat_ = false;
    bool hovering_ = false;
};
