// "Info über KamirWin": picture, program name, author text and two contact
// links.
#pragma once

#include "services.h"

#include <QDialog>
#include <memory>

namespace Ui {
class AboutBox;
}

class AboutBox : public QDialog {
    Q_OBJECT

public:
    AboutBox(const Services& services, QWidget* parent = nullptr);
    ~AboutBox() override;

private:
    std::unique_ptr<Ui::AboutBox> ui_;
};
