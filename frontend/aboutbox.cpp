/*
 * Builds the about dialog from its designer form: sizes it in dialog units, draws the picture at
 * its label's size, sets the title and two bold fonts, and makes both contact labels mail links
 * bound to the services. OK closes the dialog through accept.
 */
#include "aboutbox.h"

#include "artwork.h"
#include "dialogunits.h"
#include "kamir/version.h"
#include "ui_aboutbox.h"

namespace {

QFont boldFont(int pixelSize)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

AboutBox::AboutBox(const Services& services, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AboutBox>())
{
    ui_->setupUi(this);
    applyDialogUnits(this);
    // The picture is rendered at the label's size as it stands once the dialog units have been
    // applied.
    ui_->picture->setPixmap(aboutPicture(ui_->picture->size()));
    // The program's one version, the same as the engine's report shows.
    ui_->titleText->setText(QStringLiteral("KamirWin " KAMIR_VERSION));
    ui_->titleText->setFont(boldFont(14));
    ui_->authorText->setFont(boldFont(8));
    for (HyperlinkLabel* link : {ui_->developmentLink, ui_->supportLink}) {
        // The mail target is the label's own text, so the shown address and the link cannot
        // differ.
        link->setLinkTarget(QStringLiteral("mailto:") + link->text());
        link->attach(services);
    }
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

AboutBox::~AboutBox() = default;
