// The main dialog: the three file names with their browse and edit
// buttons, "Netzbild", "Optionen...", "Berechnen" and "Ende".
#pragma once

#include "argumenttext.h"
#include "services.h"

#include <QDialog>
#include <memory>
#include <vector>

namespace Ui {
class MainDialog;
}
class QLineEdit;

// Where the dialog finds the engine library and keeps its setting.
struct MainDialogPlaces {
    QString engineFolder;
    QString settingsPath;
};

class MainDialog : public QDialog {
    Q_OBJECT

public:
    MainDialog(const Services& services, const MainDialogPlaces& places, QWidget* parent = nullptr);
    ~MainDialog() override;

    QString editorPath() const { return editorPath_; }

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void showEvent(QShowEvent* event) override;

private:
    struct FileRow;

    FileNames names() const;
    void browse(const FileRow& row);
    void edit(const FileRow& row);
    void compute();
    void openOptions();
    void showAbout();
    void end();

    Services services_;
    MainDialogPlaces places_;
    std::unique_ptr<Ui::MainDialog> ui_;
    std::vector<FileRow> rows_;
    QString editorPath_;
    QString picturePath_;  // the network picture of the last computation
    bool systemMenuExtended_ = false;
};
