// "Optionen": the choice of the text editor and the coordinate system of
// the coordinate files (as PROJ reads it, e.g. "EPSG:31467"; empty for
// none), which the engine uses for the GIS file.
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
    OptionsDialog(const Services& services, const QString& editorPath, const QString& crs = {},
                  QWidget* parent = nullptr);
    ~OptionsDialog() override;

    QString editorPath() const;
    // The system as typed, blanks around it dropped.
    QString coordinateSystem() const;

private:
    void browse();
    void acceptIfValid();

    Services services_;
    std::unique_ptr<Ui::OptionsDialog> ui_;
};
