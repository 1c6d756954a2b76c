/*
 * Builds a non-modal dialog with a verdict label above a read-only, unwrapped, fixed-width text
 * view, and a button that hides it. showListing refills the title, verdict and text on each call
 * and brings the same window to the front, so one instance can be reused.
 */
#include "listingview.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ListingView::ListingView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("listingView"));
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("verdictLabel"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("listingText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // The button only hides the dialog and does not destroy it, so a caller's pointer to it stays
    // usable.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(verdict_);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(700, 480);
}

void ListingView::showListing(const QString& title, const QString& verdict, bool good, const QString& listing)
{
    setWindowTitle(title);
    verdict_->setText(verdict);
    // An empty style sheet restores the default look, so a red verdict from an earlier call does
    // not linger.
    verdict_->setStyleSheet(good ? QString() : QStringLiteral("color: #b00000; font-weight: bold;"));
    text_->setPlainText(listing);
    show();
    raise();
    activateWindow();
}
