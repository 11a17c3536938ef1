#include "ui/batch_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <set>

#include "document/batch_session.h"
#include "document/project_document.h"
#include "evaluation/spare_texts.h"
#include "model/number_text.h"
#include "report/batch_fields.h"
#include "ui/batch_table_model.h"
#include "ui/error_text.h"
#include "ui/number_field.h"
#include "ui/report_commands.h"
#include "ui/user_prompts.h"
#include "ui/window_context.h"

namespace rebound {

namespace {

enum CoreColumn { kCoreComponent, kCoreArea, kCoreStrength, kCoreAreaStrength, kCoreRatio, kCoreColumns };

QString tenth(double v) {
    return QString::fromStdString(one_decimal(v));
}

// A whole number from 1 in a cell, or 0.
std::size_t cell_count(const QTableWidgetItem* item) {
    if (!item) return 0;
    const std::string text = item->text().trimmed().toStdString();
    std::size_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ? 0 : v;
}

// A strength in a cell ("." or "," as the decimal point); 0 when none.
double cell_strength(const QTableWidgetItem* item) {
    const std::optional<double> v = item ? parse_decimal(item->text()) : std::nullopt;
    return v && *v > 0.0 && *v <= batch_rules::kMaxCoreStrength ? *v : 0.0;
}

QTableWidgetItem* read_only(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString method_caption(CorrectionMethod method) {
    return method == CorrectionMethod::Amount ? TBatchForm::tr("Correction amount")
                                              : TBatchForm::tr("Correction coefficient");
}

}  // namespace

TBatchForm::TBatchForm(ProjectDocument& document, WindowContext& context, Selection selected,
                       ReportCommands& reports, QWidget* parent)
    : QDialog(parent),
      mSession(std::make_unique<BatchSession>(document)),
      mContext(context),
      mSelected(std::move(selected)),
      mReports(reports) {
    setObjectName(QStringLiteral("BatchForm"));
    setWindowTitle(tr("Batch of components"));
    setModal(false);
    BuildActions();
    BuildWidgets();

    connect(chk_batch, &QCheckBox::toggled, this, [this](bool on) { mSession->setEnabled(on); });
    connect(spin_k, &QDoubleSpinBox::valueChanged, this, [this](double k) { mSession->setK(k); });
    connect(spin_lot, &QSpinBox::valueChanged, this,
            [this](int lot) { mSession->setLotSize(static_cast<std::uint32_t>(std::max(lot, 0))); });
    connect(cmb_method, &QComboBox::currentIndexChanged, this, [this](int i) {
        mSession->setMethod(i == 0 ? CorrectionMethod::Amount : CorrectionMethod::Coefficient);
    });
    connect(tbl_cores, &QTableWidget::cellChanged, this, [this] { CoresEdited(); });
    connect(mSession.get(), &BatchSession::updated, this, &TBatchForm::Show);
    connect(mSession.get(), &BatchSession::refused, this, [this](const Message& why) {
        mContext.prompts().message(tr("The change cannot be kept: %1.").arg(ErrorText::Of(why)));
        Show();  // the widgets go back to what the project holds
    });
    Show();
}

TBatchForm::~TBatchForm() = default;

QAction* TBatchForm::NewAction(const char* name, const QString& caption, const std::function<void()>& handler) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, handler);
    addAction(a);
    return a;
}

void TBatchForm::BuildActions() {
    act_tick_all = NewAction("act_tick_all", tr("Tick All"), [this] { mSession->tickAll(); });
    act_tick_none = NewAction("act_tick_none", tr("Tick None"), [this] { mSession->tickNone(); });
    act_tick_selected = NewAction("act_tick_selected", tr("Tick Selected"), [this] { act_tick_selectedExecute(); });
    act_core_add = NewAction("act_core_add", tr("Add Core"), [this] { act_core_addExecute(); });
    act_core_delete = NewAction("act_core_delete", tr("Delete Cores"), [this] { act_core_deleteExecute(); });
    act_core_paste = NewAction("act_core_paste", tr("Paste Cores"), [this] { act_core_pasteExecute(); });
    act_batch_print = NewAction("act_batch_print", tr("Print(&P)"), [this] { mReports.BatchPrint(); });
    act_batch_preview = NewAction("act_batch_preview", tr("Print Preview(&V)"), [this] { mReports.BatchPreview(); });
    act_batch_pdf = NewAction("act_batch_pdf", tr("PDF..."), [this] { mReports.BatchPdf(); });
    act_tick_selected->setStatusTip(tr("Tick the components selected in the component list, untick the others"));
    act_core_paste->setStatusTip(tr("Paste rows of component, area and strength copied from a spreadsheet"));
}

void TBatchForm::BuildWidgets() {
    auto* layout = new QVBoxLayout(this);

    // Settings.
    auto* settings = new QHBoxLayout;
    chk_batch = new QCheckBox(tr("Inspect this project by batch"), this);
    chk_batch->setObjectName(QStringLiteral("chk_batch"));
    settings->addWidget(chk_batch);
    settings->addSpacing(16);
    settings->addWidget(new QLabel(tr("k:"), this));
    spin_k = new DecimalSpinBox(batch_rules::kKDecimals, this);
    spin_k->setObjectName(QStringLiteral("spin_k"));
    spin_k->setRange(batch_rules::kMinK, batch_rules::kMaxK);
    spin_k->setSingleStep(0.001);
    spin_k->setToolTip(tr("Factor of the estimate: mean - k x standard deviation (1.645: 95 % assurance)"));
    settings->addWidget(spin_k);
    settings->addSpacing(16);
    settings->addWidget(new QLabel(tr("Components in the batch on site:"), this));
    spin_lot = new QSpinBox(this);
    spin_lot->setObjectName(QStringLiteral("spin_lot"));
    spin_lot->setLocale(QLocale::c());
    spin_lot->setGroupSeparatorShown(false);
    spin_lot->setKeyboardTracking(false);
    spin_lot->setRange(0, static_cast<int>(batch_rules::kMaxLotSize));
    spin_lot->setSpecialValueText(tr("not stated"));
    settings->addWidget(spin_lot);
    settings->addStretch();
    layout->addLayout(settings);

    // Ticks.
    auto* ticks = new QHBoxLayout;
    for (QAction* a : {act_tick_all, act_tick_none, act_tick_selected}) {
        auto* b = new QToolButton(this);
        b->setDefaultAction(a);
        ticks->addWidget(b);
    }
    ticks->addStretch();
    layout->addLayout(ticks);

    // The components of the batch: a model over the session. The widths are
    // set once from the header texts and a wide figure, never measured from
    // the rows.
    mModel = new BatchTableModel(*mSession, this);
    tbl_components = new QTableView(this);
    tbl_components->setObjectName(QStringLiteral("tbl_components"));
    tbl_components->setModel(mModel);
    tbl_components->verticalHeader()->setVisible(false);
    tbl_components->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tbl_components->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tbl_components->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbl_components->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbl_components->setWordWrap(false);
    QHeaderView* header = tbl_components->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    const QFontMetrics metrics(tbl_components->font());
    for (int column = 0; column < BatchTableModel::kColumnCount; ++column) {
        const QString title = mModel->headerData(column, Qt::Horizontal).toString();
        const int figure = metrics.horizontalAdvance(QStringLiteral("0000.0"));
        header->resizeSection(column, std::max(metrics.horizontalAdvance(title), figure) + 16);
    }
    header->setSectionResizeMode(BatchTableModel::kName, QHeaderView::Stretch);
    layout->addWidget(tbl_components, 3);

    lbl_batch = new QLabel(this);
    lbl_batch->setObjectName(QStringLiteral("lbl_batch"));
    lbl_batch->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbl_verdict = new QLabel(this);
    lbl_verdict->setObjectName(QStringLiteral("lbl_verdict"));
    lbl_verdict->setWordWrap(true);
    lbl_sampling = new QLabel(this);
    lbl_sampling->setObjectName(QStringLiteral("lbl_sampling"));
    lbl_sampling->setWordWrap(true);
    lbl_spare_texts = new QLabel(this);
    lbl_spare_texts->setObjectName(QStringLiteral("lbl_spare_texts"));
    lbl_spare_texts->setWordWrap(true);
    for (QLabel* l : {lbl_batch, lbl_verdict, lbl_sampling, lbl_spare_texts}) layout->addWidget(l);

    // Cores.
    auto* cores = new QGroupBox(tr("Correction by cores or cubes"), this);
    auto* cores_layout = new QVBoxLayout(cores);
    auto* cores_bar = new QHBoxLayout;
    cores_bar->addWidget(new QLabel(tr("Method:"), cores));
    cmb_method = new QComboBox(cores);
    cmb_method->setObjectName(QStringLiteral("cmb_method"));
    cmb_method->addItem(method_caption(CorrectionMethod::Amount));
    cmb_method->addItem(method_caption(CorrectionMethod::Coefficient));
    cores_bar->addWidget(cmb_method);
    for (QAction* a : {act_core_add, act_core_delete, act_core_paste}) {
        auto* b = new QToolButton(cores);
        b->setDefaultAction(a);
        cores_bar->addWidget(b);
    }
    cores_bar->addStretch();
    cores_layout->addLayout(cores_bar);
    tbl_cores = new QTableWidget(0, kCoreColumns, cores);
    tbl_cores->setObjectName(QStringLiteral("tbl_cores"));
    tbl_cores->setHorizontalHeaderLabels({tr("Component No."), tr("Area No."), tr("Core strength (MPa)"),
                                          tr("Area strength (MPa)"), tr("Ratio")});
    tbl_cores->verticalHeader()->setVisible(false);
    tbl_cores->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tbl_cores->horizontalHeader()->setStretchLastSection(true);
    tbl_cores->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbl_cores->addAction(act_core_paste);
    tbl_cores->addAction(act_core_delete);
    act_core_paste->setShortcut(QKeySequence::Paste);
    act_core_paste->setShortcutContext(Qt::WidgetShortcut);
    act_core_delete->setShortcut(QKeySequence::Delete);
    act_core_delete->setShortcutContext(Qt::WidgetShortcut);
    cores_layout->addWidget(tbl_cores);
    lbl_correction = new QLabel(cores);
    lbl_correction->setObjectName(QStringLiteral("lbl_correction"));
    lbl_correction->setWordWrap(true);
    cores_layout->addWidget(lbl_correction);
    layout->addWidget(cores, 2);

    // Report.
    auto* report = new QHBoxLayout;
    report->addStretch();
    for (QAction* a : {act_batch_print, act_batch_preview, act_batch_pdf}) {
        auto* b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        report->addWidget(b);
    }
    layout->addLayout(report);
    resize(860, 640);
}

void TBatchForm::Refresh() {
    mSession->update();
    Show();
}

QString TBatchForm::VerdictText(const BatchFigures& figures) const {
    if (figures.valid) return tr("The batch estimate is valid.");
    QStringList reasons;
    for (const BatchReason& r : figures.reasons) reasons << ErrorText::Of(message(r));
    return tr("The batch estimate is not valid; judge the components one by one: %1.")
        .arg(reasons.join(tr("; ")));
}

// Shows the session: settings, batch line, verdict, advice and corrections.
// The widgets are set under signal blockers, so that showing is never taken
// for an edit.
void TBatchForm::Show() {
    const ProjectBatch& batch = mSession->batch();
    const BatchSettings& settings = batch.data.settings;
    {
        const QSignalBlocker b1(chk_batch);
        const QSignalBlocker b2(spin_k);
        const QSignalBlocker b3(spin_lot);
        const QSignalBlocker b4(cmb_method);
        chk_batch->setChecked(settings.enabled);
        spin_k->setValue(settings.k);
        spin_lot->setValue(static_cast<int>(settings.lot_size));
        cmb_method->setCurrentIndex(settings.method == CorrectionMethod::Amount ? 0 : 1);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{spin_k, spin_lot}) w->setEnabled(settings.enabled);
    for (QAction* a : {act_tick_all, act_tick_none, act_tick_selected}) a->setEnabled(settings.enabled);

    const BatchEvaluation& e = batch.evaluation;
    if (!settings.enabled) {
        lbl_batch->setText(tr("This project is not inspected by batch: tick the box above to judge the ticked "
                              "components together."));
        lbl_verdict->clear();
        lbl_sampling->clear();
    } else {
        const BatchFigures& b = e.batch;
        lbl_batch->setText(
            b.has_sd ? tr("Batch: %1 components, n = %2 areas, m = %3 MPa, S = %4 MPa, k = %5, fe = %6 MPa")
                           .arg(b.components)
                           .arg(b.areas)
                           .arg(tenth(b.mean), tenth(b.sd), QString::number(b.k), tenth(b.estimate))
                     : tr("Batch: %1 components, n = %2 areas, m = %3 MPa")
                           .arg(b.components)
                           .arg(b.areas)
                           .arg(tenth(b.mean)));
        lbl_verdict->setText(VerdictText(b));
        // Not valid in red; valid with a warning (too few components) in a
        // warning colour, never as a plain "valid".
        lbl_verdict->setStyleSheet(!b.valid            ? QStringLiteral("color: #B00020; font-weight: bold;")
                                   : !e.sampling.empty() ? QStringLiteral("color: #B06000; font-weight: bold;")
                                                         : QString());
        QStringList sampling;
        for (const SamplingWarning& w : e.sampling) sampling << ErrorText::Of(message(w));
        lbl_sampling->setText(sampling.join(tr("; ")));
    }
    QStringList notes;
    for (const UnparsableSpareText& t : batch.data.unparsable) notes << ErrorText::Of(kept_notice(t), t.reason);
    lbl_spare_texts->setText(notes.isEmpty() ? QString()
                                             : tr("Kept as they are: %1").arg(notes.join(QStringLiteral("; "))));
    ShowCorrection();

    // The cores table is rebuilt only when the stored cores differ from its
    // complete rows, so that a row being typed is not lost.
    if (TableCores() != batch.data.cores) FillCoresTable(batch.data.cores);
    UpdateCoreFigures();
}

// The correction: the batch's, or with no batch each cored component's.
void TBatchForm::ShowCorrection() {
    const ProjectBatch& batch = mSession->batch();
    const BatchEvaluation& e = batch.evaluation;
    const auto no_correction = [](const CorrectionError& error) {
        return tr("No correction: %1.").arg(ErrorText::Of(message(error)));
    };
    QStringList correction;
    if (batch.data.settings.enabled) {
        if (e.correction && e.corrected) {
            correction << tr("%1, %2 pairs, %3: corrected m = %4 MPa, S = %5 MPa, fe = %6 MPa. %7")
                              .arg(method_caption(e.correction->method))
                              .arg(e.correction->pairs)
                              .arg(report::correction_value_text(*e.correction), tenth(e.corrected->mean),
                                   tenth(e.corrected->sd), tenth(e.corrected->estimate),
                                   VerdictText(*e.corrected));
        } else if (e.correction_error) {
            correction << no_correction(*e.correction_error);
        }
    } else {
        for (const ComponentCorrection& c : mSession->componentCorrections()) {
            const QString name = tr("Component %1").arg(c.component + 1);
            const BatchEvaluation& ce = c.evaluation;
            if (ce.correction && !ce.components.empty() && ce.components.front().corrected) {
                const StrengthFigures& f = *ce.components.front().corrected;
                correction << tr("%1: %2, %3 pairs, %4: corrected mean %5 MPa, min %6 MPa, estimate %7 MPa")
                                  .arg(name, method_caption(ce.correction->method))
                                  .arg(ce.correction->pairs)
                                  .arg(report::correction_value_text(*ce.correction), tenth(round_tenth(f.mean)),
                                       tenth(round_tenth(f.min)), tenth(round_tenth(f.estimate)));
            } else if (ce.correction_error) {
                correction << tr("%1: %2").arg(name, no_correction(*ce.correction_error));
            }
        }
    }
    if (batch.data.cores.empty()) {
        correction << tr("No cores: enter at least %1, each with the component and test area it was taken at.")
                          .arg(batch_rules::kMinCorePairs);
    }
    lbl_correction->setText(correction.join(QLatin1Char('\n')));
}

std::vector<CoreSample> TBatchForm::TableCores() const {
    std::vector<CoreSample> cores;
    for (int row = 0; row < tbl_cores->rowCount(); ++row) {
        const std::size_t component = cell_count(tbl_cores->item(row, kCoreComponent));
        const std::size_t area = cell_count(tbl_cores->item(row, kCoreArea));
        const double strength = cell_strength(tbl_cores->item(row, kCoreStrength));
        if (component == 0 || area == 0 || strength <= 0.0) continue;
        cores.push_back({component - 1, area - 1, round_tenth(strength)});
    }
    return cores;
}

void TBatchForm::CoresEdited() {
    StoreCores(TableCores());
    UpdateCoreFigures();
}

void TBatchForm::StoreCores(const std::vector<CoreSample>& cores) {
    mSession->setCores(cores);
}

void TBatchForm::AppendCoreRow(const CoreSample* core) {
    const QSignalBlocker blocker(tbl_cores);
    const int row = tbl_cores->rowCount();
    tbl_cores->insertRow(row);
    const auto editable = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        return item;
    };
    tbl_cores->setItem(row, kCoreComponent, editable(core ? QString::number(core->component + 1) : QString()));
    tbl_cores->setItem(row, kCoreArea, editable(core ? QString::number(core->area + 1) : QString()));
    // The strength as stored, to its 0.1 MPa.
    tbl_cores->setItem(row, kCoreStrength, editable(core ? tenth(core->strength) : QString()));
    tbl_cores->setItem(row, kCoreAreaStrength, read_only(QString()));
    tbl_cores->setItem(row, kCoreRatio, read_only(QString()));
}

void TBatchForm::FillCoresTable(const std::vector<CoreSample>& cores) {
    const QSignalBlocker blocker(tbl_cores);
    tbl_cores->setRowCount(0);
    for (const CoreSample& core : cores) AppendCoreRow(&core);
}

// The area strength beside each core and the ratio of the two; a row that
// names no area of the project, or is not complete, is marked.
void TBatchForm::UpdateCoreFigures() {
    const QSignalBlocker blocker(tbl_cores);
    const ReboundFile& project = mSession->document().project();
    for (int row = 0; row < tbl_cores->rowCount(); ++row) {
        const std::size_t component = cell_count(tbl_cores->item(row, kCoreComponent));
        const std::size_t area = cell_count(tbl_cores->item(row, kCoreArea));
        const double strength = cell_strength(tbl_cores->item(row, kCoreStrength));
        QString area_text;
        QString ratio_text;
        QString problem;
        if (component == 0 || area == 0 || strength <= 0.0) {
            problem = tr("Enter the component number, the area number (both from 1) and the core strength in MPa "
                         "(above 0, at most %1).")
                          .arg(tenth(batch_rules::kMaxCoreStrength));
        } else if (component > project.components.size() || area > project.components[component - 1].areas.size()) {
            problem = tr("The project holds no area %1 of component %2.").arg(area).arg(component);
        } else {
            const AreaData& a = project.components[component - 1].areas[area - 1];
            area_text = tenth(a.area_strength);
            if (area_has_strength(a) && a.area_strength > 0.0f) {
                ratio_text = QString::number(round_tenth(strength) / double{a.area_strength}, 'f',
                                             batch_rules::kCoefficientDecimals);
            } else {
                problem = tr("This area has no strength (outside the curve).");
            }
        }
        tbl_cores->item(row, kCoreAreaStrength)->setText(area_text);
        tbl_cores->item(row, kCoreRatio)->setText(ratio_text);
        for (int column = 0; column < kCoreColumns; ++column) {
            QTableWidgetItem* item = tbl_cores->item(row, column);
            item->setToolTip(problem);
            item->setBackground(problem.isEmpty() ? QBrush() : QBrush(QColor(0xFF, 0xE0, 0xE0)));
        }
    }
}

void TBatchForm::act_tick_selectedExecute() {
    mSession->tickOnly(mSelected ? mSelected() : std::vector<std::size_t>{});
}

void TBatchForm::act_core_addExecute() {
    AppendCoreRow(nullptr);
    UpdateCoreFigures();
    tbl_cores->setCurrentCell(tbl_cores->rowCount() - 1, kCoreComponent);
    tbl_cores->setFocus();
}

void TBatchForm::act_core_deleteExecute() {
    std::set<int> rows;
    for (const QModelIndex& index : tbl_cores->selectionModel()->selectedIndexes()) rows.insert(index.row());
    if (rows.empty() && tbl_cores->currentRow() >= 0) rows.insert(tbl_cores->currentRow());
    if (rows.empty()) return;
    {
        const QSignalBlocker blocker(tbl_cores);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) tbl_cores->removeRow(*it);
    }
    CoresEdited();
}

void TBatchForm::act_core_pasteExecute() {
    const QString text = QApplication::clipboard()->text();
    CoreTable table;
    if (mSession->pasteCores(text.toStdString(), TableCores(), table)) {
        // Rows still being typed stay; the pasted ones follow the complete rows.
        for (const CoreSample& core : table.cores) AppendCoreRow(&core);
        UpdateCoreFigures();
        return;
    }
    if (table.error_line != 0) {
        mContext.prompts().message(tr("Line %1 of the pasted text is not a core: %2.")
                                       .arg(table.error_line)
                                       .arg(ErrorText::Of(table.error)));
        return;
    }
    if (table.cores.empty()) {
        mContext.prompts().message(tr("The clipboard holds no cores: copy rows of component number, area number "
                                      "and core strength."));
    }
    // Otherwise a spare text refused them, which the session has said.
}

}  // namespace rebound
