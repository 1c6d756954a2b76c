// A listing in a window of its own, in a fixed-width font, with a verdict
// line above it: the result view of the loop check.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class ListingView : public QDialog {
    Q_OBJECT

public:
    explicit ListingView(QWidget* parent = nullptr);

    // `good`: the verdict is shown plain, else in red.
    void showListing(const QString& title, const QString& verdict, bool good, const QString& listing);

private:
    QLabel* verdict_;
    QPlainTextEdit* text_;
};
