// The import of digital-level recordings: the protocol of the checks and
// the levelling records of the chosen files, with the tolerances to check
// them against; the records go into a file of the user's choice or below
// the control file's records.
#pragma once

#include "recordingimport.h"
#include "runfiles.h"
#include "services.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The request of the open-file dialog for the recordings.
FileDialogRequest recordingsRequest();

class ImportDialog : public QDialog {
    Q_OBJECT

public:
    // `run` holds the control file the records may be appended to and the
    // inputs they must never be saved over.
    ImportDialog(const Services& services, const QStringList& recordings, const RunFiles& run,
                 const ImportTolerances& tolerances, QWidget* parent = nullptr);

    ImportTolerances tolerances() const;
    const ImportPreview& preview() const { return preview_; }

private:
    void check();
    void save();
    void append();

    Services services_;
    std::vector<std::string> recordings_;
    RunFiles run_;
    ImportPreview preview_;
    QDoubleSpinBox* station_;
    QDoubleSpinBox* k_;
    QCheckBox* mean_;
    QLabel* verdict_;
    QPlainTextEdit* protocol_;
    QPlainTextEdit* records_;
    QPushButton* append_;
    QPushButton* save_;
};
