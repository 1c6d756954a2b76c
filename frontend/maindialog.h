// The main dialog: the three file names with their browse and edit
// buttons, the recent runs, "Bericht", "Netzbild", "Optionen...",
// "Berechnen" (the default button) and "Ende"; "Importieren..." for
// digital-level recordings and "Schleifen" for the loop check.
#pragma once

#include "computationrunner.h"
#include "recordingimport.h"
#include "services.h"
#include "settings.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

namespace Ui {
class MainDialog;
}
class QLineEdit;
class ListingView;
class ResultView;

// Where the dialog finds the engine library and keeps its settings, and
// the file names it was started with ("CONTROL [REPORT [COORDS]]").
struct MainDialogPlaces {
    QString engineFolder;
    QString settingsPath;
    QStringList arguments = {};
};

class MainDialog : public QDialog {
    Q_OBJECT

public:
    MainDialog(const Services& services, const MainDialogPlaces& places, QWidget* parent = nullptr);
    ~MainDialog() override;

    QString editorPath() const { return editorPath_; }
    QString coordinateSystem() const { return crs_; }
    bool computing() const { return runner_->busy(); }
    // The results window, once a run or a button has opened it.
    ResultView* resultView() const { return results_; }
    // The loop check's window, once "Schleifen" has opened it.
    ListingView* loopView() const { return loops_; }

signals:
    // A computation has ended and its message has been shown.
    void computationEnded();

public slots:
    void reject() override;

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void showEvent(QShowEvent* event) override;

private:
    struct FileRow;

    FileNames names() const;
    void setNames(const FileNames& names);
    void browse(const FileRow& row);
    void edit(const FileRow& row);
    void compute();
    void computationFinished(const RunOutcome& outcome);
    void showResults(bool pictureFirst);
    void rememberRun(const RunFiles& run);
    void fillRecentMenu();
    void openOptions();
    void showAbout();
    void importRecordings();
    void checkLoops();
    void end();

    Services services_;
    MainDialogPlaces places_;
    std::unique_ptr<Ui::MainDialog> ui_;
    std::vector<FileRow> rows_;
    QString editorPath_;
    QString crs_;  // coordinate system of the coordinate files, empty for none
    std::vector<RunFiles> recent_;
    RunFiles running_;  // the names of the computation under way
    ComputationRunner* runner_;
    ResultView* results_ = nullptr;
    ListingView* loops_ = nullptr;
    ImportTolerances tolerances_ = defaultTolerances();  // kept while the program runs
    QString reportPath_;   // the report of the last finished computation
    QString picturePath_;  // its network picture, when the run drew one
    bool systemMenuExtended_ = false;
};
