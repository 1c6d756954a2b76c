// The results of a run inside the program: the report, decoded from code
// page 437, page by page with a search, and the network picture with zoom
// and pan.
#pragma once

#include <QDialog>
#include <QGraphicsView>

class QComboBox;
class QGraphicsSvgItem;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// The picture: the wheel and the buttons zoom, dragging pans.
class PictureView : public QGraphicsView {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);
    // False when the file is no picture that can be drawn.
    bool load(const QString& path);
    void zoomBy(double factor);
    void fitWhole();
    double zoom() const { return transform().m11(); }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QGraphicsSvgItem* item_ = nullptr;
    bool whole_ = true;  // the whole picture fills the view until zoomed
};

class ResultView : public QDialog {
    Q_OBJECT

public:
    explicit ResultView(QWidget* parent = nullptr);

    // Shows the report and, when it is not empty, the picture. The page
    // shown first is the report's, or the picture's when asked for.
    void showResults(const QString& report, const QString& picture, bool pictureFirst);
    // Finds the text after the cursor, from the top again at the end;
    // false when the report does not hold it.
    bool find(const QString& text);

private:
    void showPage(int index);

    QTabWidget* tabs_;
    QPlainTextEdit* reportText_;
    QComboBox* pages_;
    QLineEdit* findText_;
    PictureView* picture_;
    QList<int> pageStarts_;  // block number where each page starts
};
