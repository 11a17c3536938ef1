// "检测单位信息": the laboratory that issues the reports (its name, address,
// telephone, qualification certificate number, statements and the default
// tester, reviewer and approver), kept in Setting/laboratory.ini. The dialog
// shows a Laboratory and gives back the edited one; the main window reads
// and writes the file.
#pragma once

#include <QDialog>

#include "settings/laboratory.h"

class QLineEdit;
class QPlainTextEdit;

namespace rebound {

class TLaboratoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLaboratoryDialog(const Laboratory& laboratory, QWidget* parent = nullptr);

    Laboratory Edited() const;

private:
    QLineEdit* AddLine(const char* name, const std::string& value);

    QLineEdit* ed_name = nullptr;
    QLineEdit* ed_address = nullptr;
    QLineEdit* ed_telephone = nullptr;
    QLineEdit* ed_certificate = nullptr;
    QPlainTextEdit* ed_statements = nullptr;
    QLineEdit* ed_tester = nullptr;
    QLineEdit* ed_reviewer = nullptr;
    QLineEdit* ed_approver = nullptr;
};

}  // namespace rebound
