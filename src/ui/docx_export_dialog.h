// The dialog of "输出报告文档": which Word template (the report folder's
// .docx files, or any other through Browse), all or only the ticked
// components, the document's file, and whether to open it when done. It only
// collects the choice; ReportCommands writes the document.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "model/rebound_file.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rebound {

class UserPrompts;

struct DocxExportChoice {
    QString templatePath;
    bool tickedOnly = false;
    QString output;
    bool openWhenDone = true;
};

// The .docx files of a folder, by name (Word's own lock files "~$..." left out).
QStringList DocxTemplatesIn(const QString& folder);

// The document's default file: the project's name and its report number,
// .docx, in `folder`; characters a file name cannot hold become "_".
QString DefaultDocxOutput(const ReboundFile& project, const QString& folder);

class TDocxExportDialog : public QDialog {
    Q_OBJECT
public:
    // `reportFolder` holds the templates offered; `outputFolder` is where the
    // document goes by default. File choices go through `prompts`.
    TDocxExportDialog(const ReboundFile& project, const QString& reportFolder, const QString& outputFolder,
                      UserPrompts& prompts, QWidget* parent = nullptr);

    DocxExportChoice Choice() const;

private:
    void BrowseTemplate();
    void BrowseOutput();
    void UpdateOk();

    UserPrompts& mPrompts;
    QComboBox* cb_template = nullptr;
    QRadioButton* rb_all = nullptr;
    QRadioButton* rb_ticked = nullptr;
    QLineEdit* ed_output = nullptr;
    QCheckBox* cb_open = nullptr;
    QPushButton* mOk = nullptr;
};

}  // namespace rebound
