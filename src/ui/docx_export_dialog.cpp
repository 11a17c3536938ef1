#include "ui/docx_export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "evaluation/batch.h"
#include "platform/qt_bridge.h"
#include "ui/user_prompts.h"

namespace rebound {

namespace {

const char* const kDocxFilter = QT_TRANSLATE_NOOP("rebound::TDocxExportDialog", "Word document(*.docx)|*.docx");

}  // namespace

QStringList DocxTemplatesIn(const QString& folder) {
    QStringList names;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.docx"), QStringLiteral("*.DOCX")}, QDir::Files, QDir::Name)) {
        if (!name.startsWith(QLatin1String("~$"))) names << name;
    }
    names.removeDuplicates();
    return names;
}

QString DefaultDocxOutput(const ReboundFile& project, const QString& folder) {
    QString name = platform::to_qstring(project.project_name).trimmed();
    const QString serial = platform::to_qstring(project.report_serial).trimmed();
    if (!serial.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + serial;
    if (name.isEmpty()) name = QStringLiteral("report");
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c)) c = u'_';
    }
    return QDir(folder).filePath(name + QStringLiteral(".docx"));
}

TDocxExportDialog::TDocxExportDialog(const ReboundFile& project, const QString& reportFolder,
                                     const QString& outputFolder, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), mPrompts(prompts) {
    setObjectName(QStringLiteral("DocxExportDialog"));
    setWindowTitle(tr("Export Report Document"));

    cb_template = new QComboBox(this);
    cb_template->setObjectName(QStringLiteral("cb_template"));
    for (const QString& name : DocxTemplatesIn(reportFolder)) {
        cb_template->addItem(name, QDir(reportFolder).filePath(name));
    }
    auto* browseTemplate = new QPushButton(tr("Browse..."), this);
    browseTemplate->setObjectName(QStringLiteral("btn_browse_template"));
    connect(browseTemplate, &QPushButton::clicked, this, &TDocxExportDialog::BrowseTemplate);
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(cb_template, 1);
    templateRow->addWidget(browseTemplate);

    const std::size_t ticked = ticked_components(project).size();
    rb_all = new QRadioButton(tr("All components (%1)").arg(project.component_count()), this);
    rb_all->setObjectName(QStringLiteral("rb_all"));
    rb_all->setChecked(true);
    rb_ticked = new QRadioButton(tr("Only the ticked components (%1)").arg(ticked), this);
    rb_ticked->setObjectName(QStringLiteral("rb_ticked"));
    rb_ticked->setEnabled(ticked > 0);
    auto* components = new QVBoxLayout;
    components->addWidget(rb_all);
    components->addWidget(rb_ticked);

    ed_output = new QLineEdit(QDir::toNativeSeparators(DefaultDocxOutput(project, outputFolder)), this);
    ed_output->setObjectName(QStringLiteral("ed_output"));
    auto* browseOutput = new QPushButton(tr("Browse..."), this);
    browseOutput->setObjectName(QStringLiteral("btn_browse_output"));
    connect(browseOutput, &QPushButton::clicked, this, &TDocxExportDialog::BrowseOutput);
    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(ed_output, 1);
    outputRow->addWidget(browseOutput);

    cb_open = new QCheckBox(tr("Open the document when done"), this);
    cb_open->setObjectName(QStringLiteral("cb_open"));
    cb_open->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(tr("Template:"), templateRow);
    form->addRow(tr("Components:"), components);
    form->addRow(tr("Document:"), outputRow);
    form->addRow(QString(), cb_open);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cb_template, &QComboBox::currentIndexChanged, this, &TDocxExportDialog::UpdateOk);
    connect(ed_output, &QLineEdit::textChanged, this, &TDocxExportDialog::UpdateOk);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(560, sizeHint().height());
    UpdateOk();
}

void TDocxExportDialog::BrowseTemplate() {
    const QString path = mPrompts.openFileName(tr(kDocxFilter));
    if (path.isEmpty()) return;
    const int existing = cb_template->findData(path);
    if (existing >= 0) {
        cb_template->setCurrentIndex(existing);
        return;
    }
    cb_template->addItem(QDir::toNativeSeparators(path), path);
    cb_template->setCurrentIndex(cb_template->count() - 1);
}

void TDocxExportDialog::BrowseOutput() {
    const QString path = mPrompts.saveFileName(tr(kDocxFilter), QDir::fromNativeSeparators(ed_output->text()));
    if (path.isEmpty()) return;
    ed_output->setText(QDir::toNativeSeparators(path));
}

void TDocxExportDialog::UpdateOk() {
    mOk->setEnabled(cb_template->currentIndex() >= 0 && !ed_output->text().trimmed().isEmpty());
}

DocxExportChoice TDocxExportDialog::Choice() const {
    DocxExportChoice choice;
    choice.templatePath = cb_template->currentData().toString();
    choice.tickedOnly = rb_ticked->isChecked();
    QString output = QDir::fromNativeSeparators(ed_output->text().trimmed());
    if (!output.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive)) output += QStringLiteral(".docx");
    choice.output = output;
    choice.openWhenDone = cb_open->isChecked();
    return choice;
}

}  // namespace rebound
