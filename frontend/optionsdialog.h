// "Optionen": the choice of the text editor.
#pragma once

#include "services.h"

#include <QDialog>
#include <memory>

namespace Ui {
class OptionsDialog;
}

class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    OptionsDialog(const Services& services, const QString& editorPath, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    QString editorPath() const;

private:
    void browse();
    void acceptIfValid();

    Services services_;
    std::unique_ptr<Ui::OptionsDialog> ui_;
};
