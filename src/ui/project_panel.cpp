#include "ui/project_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "document/project_document.h"
#include "platform/qt_bridge.h"
#include "ui/app_fonts.h"
#include "ui/panel_widgets.h"
#include "ui/user_prompts.h"
#include "ui/window_context.h"

namespace rebound {

ProjectPanel::ProjectPanel(ProjectDocument& document, WindowContext& context, QWidget* parent)
    : QScrollArea(parent), mDocument(document), mContext(context) {
    setObjectName(QStringLiteral("sb_project"));
    setFrameShape(QFrame::NoFrame);
    setMinimumHeight(40);
    resize(width(), 157);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnl_project"));
    panel->setFont(song_font(kPanelFontPixels));
    panel->setMinimumSize(1013, 138);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);

    std::vector<QWidget*> order;
    auto newBox = [&](const char* name, const QString& caption, int row, int column,
                      std::string ReboundFile::*member) {
        auto* box = new QLineEdit(panel);
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedSize(168, 21);
        grid->addWidget(new_panel_label(caption, panel), row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
        mFields.push_back({box, member});
        order.push_back(box);
    };
    // Created in tab order; placed row by row.
    newBox("txt_project_name", tr("Project Name:"), 0, 0, &ReboundFile::project_name);
    newBox("txt_report_serial", tr("Report NO.:"), 0, 1, &ReboundFile::report_serial);
    newBox("txt_examine_serial", tr("Measurement NO.:"), 0, 2, &ReboundFile::examine_serial);
    newBox("txt_examine_basis", tr("Standard:"), 2, 1, &ReboundFile::examine_basis);
    newBox("txt_examine_condition", tr("Project Description:"), 2, 2, &ReboundFile::examine_condition);
    newBox("txt_agent_unit", tr("Entrustment\n  Company"), 1, 0, &ReboundFile::agent_unit);

    dt_agent_date = new DatePicker(panel);
    dt_agent_date->setObjectName(QStringLiteral("dt_agent_date"));
    dt_agent_date->setCalendarPopup(true);
    dt_agent_date->setFixedSize(168, 21);
    grid->addWidget(new_panel_label(tr("Measurement Date:"), panel), 2, 0);
    grid->addWidget(dt_agent_date, 2, 1);
    order.push_back(dt_agent_date);

    newBox("txt_project_address", tr("Project Address:"), 1, 2, &ReboundFile::project_address);
    newBox("txt_supervision_unit", tr("Supervisory\nOrganization"), 1, 1, &ReboundFile::supervision_unit);
    //: The concrete producer; the English label is spelt so on purpose.
    newBox("txt_concrete_producer", tr("     Concrete \nProduction Departmen"), 3, 0, &ReboundFile::concrete_producer);

    cb_pumped_rule = new QComboBox(panel);
    cb_pumped_rule->setObjectName(QStringLiteral("cb_pumped_rule"));
    cb_pumped_rule->addItems({tr("By correction"), tr("By pumped-concrete curve")});
    cb_pumped_rule->setFixedSize(168, 21);
    lbl_pumped_rule = new_panel_label(tr("Pumped Concrete:"), panel);
    grid->addWidget(lbl_pumped_rule, 3, 2);
    grid->addWidget(cb_pumped_rule, 3, 3);
    order.push_back(cb_pumped_rule);
    chk_standard_arithmetic = new QCheckBox(tr("Standard's arithmetic"), panel);
    chk_standard_arithmetic->setObjectName(QStringLiteral("chk_standard_arithmetic"));
    chk_standard_arithmetic->setToolTip(
        tr("Means in exact decimals rounded to 0.1, the representative carbonation depth rounded to the nearest "
           "0.5 mm and used for every area"));
    grid->addWidget(chk_standard_arithmetic, 3, 4, 1, 2);
    order.push_back(chk_standard_arithmetic);
    // What the reports say of the project beyond its header, row by row.
    auto newParticular = [&](const char* name, const QString& caption, int row, int column,
                             std::string ReportParticulars::*member, bool calibration) {
        auto* box = new QLineEdit(panel);
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedSize(168, 21);
        if (calibration) {
            // A plain decimal number, an anvil's reading: kept with "." whatever
            // the locale, and a comma typed as the decimal point is taken as
            // the point (CommitParticular), never dropped.
            box->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,3}([.,][0-9]{0,2})?")), box));
        }
        auto* label = new_panel_label(caption, panel);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
        mParticulars.push_back({label, box, member, calibration});
        order.push_back(box);
    };
    newParticular("txt_witness_unit", tr("Witness Unit:"), 4, 0, &ReportParticulars::witness_unit, false);
    newParticular("txt_witness", tr("Witness:"), 4, 1, &ReportParticulars::witness, false);
    newParticular("txt_witness_certificate", tr("Witness Certificate No.:"), 4, 2,
                  &ReportParticulars::witness_certificate, false);
    newParticular("txt_test_category", tr("Test Category:"), 5, 0, &ReportParticulars::test_category, false);
    newParticular("txt_calibration_before", tr("Calibration Before:"), 5, 1, &ReportParticulars::calibration_before,
                  true);
    newParticular("txt_calibration_after", tr("Calibration After:"), 5, 2, &ReportParticulars::calibration_after,
                  true);
    newParticular("txt_tester", tr("Tester:"), 6, 0, &ReportParticulars::tester, false);
    newParticular("txt_reviewer", tr("Reviewer:"), 6, 1, &ReportParticulars::reviewer, false);
    newParticular("txt_approver", tr("Approver:"), 6, 2, &ReportParticulars::approver, false);
    grid->setColumnStretch(6, 1);
    grid->setRowStretch(7, 1);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    setWidget(panel);
    setWidgetResizable(true);

    // Typing goes into the project at once; leaving a box ends its undo step.
    for (const Field& f : mFields) {
        connect(f.box, &QLineEdit::textChanged, this, [this, f](const QString& text) {
            if (!mFilling) {
                mDocument.setHeaderText(f.member, platform::from_qstring(text));
            }
        });
        connect(f.box, &QLineEdit::editingFinished, this, [this] { mDocument.breakTyping(); });
    }
    connect(dt_agent_date, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!mFilling) {
            mShownDate = platform::format_date(from_qdate(date));
            mDocument.setHeaderText(&ReboundFile::agent_date, mShownDate);
        }
    });
    connect(dt_agent_date, &QDateEdit::editingFinished, this, [this] { mDocument.breakTyping(); });
    // A change of rule is one undo step of the document, the components it
    // enters evaluated in it.
    const auto changeRules = [this] {
        if (mFilling) return;
        EvaluationRules rules;
        rules.pumped = cb_pumped_rule->currentIndex() == 1 ? PumpedRule::Curve : PumpedRule::Correction;
        rules.arithmetic = chk_standard_arithmetic->isChecked() ? Arithmetic::Standard : Arithmetic::Device;
        const ProjectDocument::RulesEdit edit = mDocument.setEvaluationRules(rules);
        if (!edit.stored) ShowHeader(false);  // no spare text could take them
        if (mRulesReport) mRulesReport(edit);
    };
    // Leaving a particular's box is one undo step.
    for (std::size_t i = 0; i < mParticulars.size(); ++i) {
        connect(mParticulars[i].box, &QLineEdit::editingFinished, this, [this, i] { CommitParticular(i); });
    }
    connect(cb_pumped_rule, &QComboBox::currentIndexChanged, this, changeRules);
    connect(chk_standard_arithmetic, &QCheckBox::toggled, this, changeRules);
    connect(&mDocument, &ProjectDocument::batchChanged, this, [this] { ShowHeader(false); });
    connect(&mDocument, &ProjectDocument::headerChanged, this, [this] { ShowHeader(false); });
    connect(&mDocument, &ProjectDocument::projectReplaced, this, &ProjectPanel::RefreshProjectPanel);
}

void ProjectPanel::SetEditing(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(lbl_pumped_rule), static_cast<QWidget*>(cb_pumped_rule),
                       static_cast<QWidget*>(chk_standard_arithmetic)}) {
        w->setVisible(on);
    }
    for (const Particular& p : mParticulars) {
        p.label->setVisible(on);
        p.box->setVisible(on);
    }
}

void ProjectPanel::CommitParticular(std::size_t index) {
    if (mFilling || index >= mParticulars.size()) return;
    const Particular& p = mParticulars[index];
    ReportParticulars particulars = mDocument.reportParticulars();
    std::string typed = p.box->text().trimmed().toStdString();
    if (p.calibration) std::replace(typed.begin(), typed.end(), ',', '.');
    if (particulars.*(p.member) == typed) {
        ShowHeader(false);  // "80,5" shows as the "80.5" it is
        return;
    }
    if (p.calibration && !calibration_text_valid(typed)) {
        // Refused in words: the box shows the value kept.
        ShowHeader(false);
        mContext.prompts().message(
            tr("A calibration value is a number above 0 and at most 100; \"%1\" was not kept.")
                .arg(QString::fromStdString(typed)));
        return;
    }
    particulars.*(p.member) = typed;
    // Neither spare text could take them: the box shows what is kept.
    if (!mDocument.setReportParticulars(particulars)) ShowHeader(false);
}

void ProjectPanel::RefreshProjectPanel() {
    ShowHeader(true);
}

void ProjectPanel::ShowHeader(bool whole) {
    const ReboundFile& project = mDocument.project();
    mFilling = true;
    for (const Field& f : mFields) {
        const QString text = platform::to_qstring(project.*(f.member));
        if (f.box->text() != text) {
            f.box->setText(text);
        }
    }
    const ReportParticulars particulars = mDocument.reportParticulars();
    for (const Particular& p : mParticulars) {
        const QString text = QString::fromStdString(particulars.*(p.member));
        if (p.box->text() != text) p.box->setText(text);
    }
    const EvaluationRules rules = mDocument.evaluationRules();
    cb_pumped_rule->setCurrentIndex(rules.pumped == PumpedRule::Curve ? 1 : 0);
    chk_standard_arithmetic->setChecked(rules.arithmetic == Arithmetic::Standard);
    // The date is read again only when its text changed.
    if (whole || project.agent_date != mShownDate) {
        show_date_text(dt_agent_date, project.agent_date, mContext.app().clock());
        mShownDate = project.agent_date;
    }
    mFilling = false;
}

}  // namespace rebound
