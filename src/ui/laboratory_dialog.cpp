#include "ui/laboratory_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace rebound {

namespace {

QString utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string text(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

}  // namespace

TLaboratoryDialog::TLaboratoryDialog(const Laboratory& lab, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LaboratoryDialog"));
    setWindowTitle(tr("Laboratory Information"));
    ed_name = AddLine("ed_name", lab.name);
    ed_address = AddLine("ed_address", lab.address);
    ed_telephone = AddLine("ed_telephone", lab.telephone);
    ed_certificate = AddLine("ed_certificate", lab.certificate);
    QStringList lines;
    for (const std::string& line : lab.statements) lines << utf8(line);
    ed_statements = new QPlainTextEdit(lines.join(QLatin1Char('\n')), this);
    ed_statements->setObjectName(QStringLiteral("ed_statements"));
    ed_tester = AddLine("ed_tester", lab.tester);
    ed_reviewer = AddLine("ed_reviewer", lab.reviewer);
    ed_approver = AddLine("ed_approver", lab.approver);

    auto* form = new QFormLayout;
    form->addRow(tr("Laboratory:"), ed_name);
    form->addRow(tr("Address:"), ed_address);
    form->addRow(tr("Telephone:"), ed_telephone);
    form->addRow(tr("Qualification certificate No.:"), ed_certificate);
    form->addRow(tr("Statements (one a line):"), ed_statements);
    form->addRow(tr("Tester:"), ed_tester);
    form->addRow(tr("Reviewer:"), ed_reviewer);
    form->addRow(tr("Approver:"), ed_approver);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
}

QLineEdit* TLaboratoryDialog::AddLine(const char* name, const std::string& value) {
    auto* edit = new QLineEdit(utf8(value), this);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

Laboratory TLaboratoryDialog::Edited() const {
    Laboratory lab;
    lab.name = text(ed_name);
    lab.address = text(ed_address);
    lab.telephone = text(ed_telephone);
    lab.certificate = text(ed_certificate);
    for (const QString& line : ed_statements->toPlainText().split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) lab.statements.push_back(line.trimmed().toStdString());
    }
    lab.tester = text(ed_tester);
    lab.reviewer = text(ed_reviewer);
    lab.approver = text(ed_approver);
    return lab;
}

}  // namespace rebound
