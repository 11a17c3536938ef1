// The batch window: the project's batch (its ticked components) with each
// component's own figures, the batch line and its verdict in plain words, k
// and the batch size on site, the cores table with the correction method and
// its result, and Print, Print Preview and PDF of the batch report.
//
// A private view over a BatchSession (document/batch_session.h): the session
// holds the figures and takes the operator's changes to the document's batch
// commands, each one step of Undo; the window shows the session, words its
// coded messages from the catalogue and keeps its widgets to itself. Tests
// drive its actions, find its widgets by name and read the session.
#pragma once

#include <QDialog>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "evaluation/batch.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTableView;
class QTableWidget;

namespace rebound {

class BatchSession;
class BatchTableModel;
class DecimalSpinBox;
class ProjectDocument;
class ReportCommands;
class WindowContext;

class TBatchForm : public QDialog {
    Q_OBJECT
public:
    // The components selected in the main window's list (positions from 0),
    // which Tick Selected ticks.
    using Selection = std::function<std::vector<std::size_t>()>;

    // The document, context and report commands outlive the window.
    TBatchForm(ProjectDocument& document, WindowContext& context, Selection selected, ReportCommands& reports,
               QWidget* parent = nullptr);
    ~TBatchForm() override;

    BatchSession& Session() { return *mSession; }
    // Brings the figures up to date and shows them.
    void Refresh();

private:
    QAction* NewAction(const char* name, const QString& caption, const std::function<void()>& handler);
    void BuildActions();
    void BuildWidgets();
    void Show();
    void ShowCorrection();
    void CoresEdited();
    void StoreCores(const std::vector<CoreSample>& cores);
    std::vector<CoreSample> TableCores() const;
    void FillCoresTable(const std::vector<CoreSample>& cores);
    void AppendCoreRow(const CoreSample* core);
    void UpdateCoreFigures();
    QString VerdictText(const BatchFigures& figures) const;
    void act_tick_selectedExecute();
    void act_core_addExecute();
    void act_core_deleteExecute();
    void act_core_pasteExecute();

    std::unique_ptr<BatchSession> mSession;
    WindowContext& mContext;
    Selection mSelected;
    ReportCommands& mReports;

    QAction* act_tick_all = nullptr;
    QAction* act_tick_none = nullptr;
    QAction* act_tick_selected = nullptr;
    QAction* act_core_add = nullptr;
    QAction* act_core_delete = nullptr;
    QAction* act_core_paste = nullptr;
    QAction* act_batch_print = nullptr;
    QAction* act_batch_preview = nullptr;
    QAction* act_batch_pdf = nullptr;

    QCheckBox* chk_batch = nullptr;
    DecimalSpinBox* spin_k = nullptr;
    QSpinBox* spin_lot = nullptr;
    QTableView* tbl_components = nullptr;
    BatchTableModel* mModel = nullptr;
    QLabel* lbl_batch = nullptr;
    QLabel* lbl_verdict = nullptr;
    QLabel* lbl_sampling = nullptr;
    QLabel* lbl_spare_texts = nullptr;
    QComboBox* cmb_method = nullptr;
    QTableWidget* tbl_cores = nullptr;
    QLabel* lbl_correction = nullptr;
};

}  // namespace rebound
