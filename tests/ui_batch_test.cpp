// The batch window driven by its actions, as an operator uses it: the Data
// menu entry, inspection by batch switched on, ticks, cores pasted from a
// spreadsheet, both correction methods, the PDF of the batch report, and
// everything found again after saving and opening the project. Its table is
// a model over the batch session, checked by QAbstractItemModelTester; k and
// the cores are kept as typed.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "document/batch_session.h"
#include "evaluation/spare_texts.h"
#include "ui/batch_form.h"
#include "ui/batch_table_model.h"
#include "ui/component_list.h"
#include "ui/number_field.h"
#include "ui_window_support.h"

namespace rebound {

using namespace test;

namespace {

ComponentInfo component_of(const char* name, std::initializer_list<double> strengths) {
    ComponentInfo c(today());
    c.component_name = name;
    for (double s : strengths) {
        AreaData a;
        a.converted_strength = static_cast<float>(s);
        a.area_strength = static_cast<float>(s);
        c.add_area(a);
    }
    return c;
}

void trigger_form(TBatchForm& form, const char* name) {
    QAction* action = form.findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY2(action != nullptr, name);
    action->trigger();
}

// The text of a cell of the batch table.
QString cell(TBatchForm& form, int row, int column) {
    const QAbstractItemModel* m = child<QTableView>(form, "tbl_components")->model();
    return m->data(m->index(row, column)).toString();
}

// Types `text` into a number field and ends the typing with Enter.
void type_into(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

class BatchWindowTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestCase(); }
    void init() {
        start();
        QVERIFY(folder->installTemplate("rebound_batch1.grf"));
        // The figures of the command-line and report tests: ticked 1 and 3
        // give n 20, m 30.0, S 3.6, fe 24.1.
        ReboundFile p(today());
        p.add_component(component_of("KZ-1", {20, 25, 30, 35, 40, 30, 30, 30, 30, 30}));
        p.add_component(component_of("KZ-2", {40, 60, 40, 60, 40, 60, 40, 60, 40, 60}));
        p.add_component(component_of("KZ-3", {30, 30, 30, 30, 30, 30, 30, 30, 30, 30}));
        set_project(*window, p);
    }
    void cleanup() { stop(); }

    void menuEntryOpensTheWindow();
    void batchTicksCoresAndReport();
    void componentOfFewAreasIsNamed();
    void refusedWhenTheSpareTextsHoldSomethingElse();
    void numbersAreKeptAsTyped();
    void theTableTellsOnlyWhatChanged();
    void listNumbersStayReadableBesideTheTicks();

private:
    TBatchForm& open() {
        trigger(*window, "act_group_caculate");
        return *child<TBatchForm>(*window, "BatchForm");
    }
    // Brings the session up to date now instead of when the event loop runs.
    static void settle(TBatchForm& form) { form.Session().update(); }
    QTableWidget* list() { return component_list(*window); }
    QTableWidgetItem* tick(int row) { return list()->item(row, ComponentList::kTickColumn); }
    const ReboundFile& project() { return doc_project(*window); }
};

void BatchWindowTest::menuEntryOpensTheWindow() {
    QAction* entry = nullptr;
    for (QAction* a : menu(*window, "Data1")->actions()) {
        if (a->objectName() == QLatin1String("act_group_caculate")) entry = a;
    }
    QVERIFY(entry != nullptr);
    QVERIFY(entry->isVisible());
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->text(), QStringLiteral("Batch Inspection(&G)"));
    QCOMPARE(entry->statusTip(), QStringLiteral("Evaluate components as an inspection lot"));
    entry->trigger();
    TBatchForm* form = child<TBatchForm>(*window, "BatchForm");
    QVERIFY(form->isVisible());
    // Not inspected by batch yet: no tick column in the list, nothing changed.
    QVERIFY(!child<QCheckBox>(*form, "chk_batch")->isChecked());
    QVERIFY(list()->isColumnHidden(ComponentList::kTickColumn));
    QVERIFY(!tick(0)->data(Qt::CheckStateRole).isValid());
    QVERIFY(!window->Document().isModified());
}

void BatchWindowTest::batchTicksCoresAndReport() {
    TBatchForm& form = open();
    BatchSession& session = form.Session();
    auto* lbl_batch = child<QLabel>(form, "lbl_batch");
    auto* lbl_verdict = child<QLabel>(form, "lbl_verdict");
    auto* lbl_correction = child<QLabel>(form, "lbl_correction");
    auto* tbl_cores = child<QTableWidget>(form, "tbl_cores");
    auto* cmb_method = child<QComboBox>(form, "cmb_method");

    child<QCheckBox>(form, "chk_batch")->click();
    settle(form);
    QVERIFY(window->Document().isModified());
    QCOMPARE(project().reserved_text1, std::string("batch=1"));
    QVERIFY(!list()->isColumnHidden(ComponentList::kTickColumn));
    // The check box has a column of its own; the numbers keep theirs.
    QVERIFY(!list()->item(0, 0)->data(Qt::CheckStateRole).isValid());
    QCOMPARE(list()->item(0, 0)->text(), QStringLiteral("1"));
    // Each change is a step of Undo.
    QCOMPARE(window->Document().undoText(), QStringLiteral("Batch Settings"));
    QCOMPARE(tick(1)->checkState(), Qt::Checked);

    // Tick none, then the selected rows 1 and 3 of the component list.
    trigger_form(form, "act_tick_none");
    settle(form);
    QCOMPARE(tick(0)->checkState(), Qt::Unchecked);
    QVERIFY2(lbl_verdict->text().contains(QStringLiteral("the batch holds no component")),
             qPrintable(lbl_verdict->text()));
    list()->clearSelection();
    list()->selectRow(0);
    list()->selectionModel()->select(list()->model()->index(2, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    trigger_form(form, "act_tick_selected");
    settle(form);
    QCOMPARE(window->Document().undoText(), QStringLiteral("Tick Components"));
    QCOMPARE(project().components[0].list_checked, std::uint8_t{1});
    QCOMPARE(project().components[1].list_checked, std::uint8_t{0});
    QCOMPARE(project().components[2].list_checked, std::uint8_t{1});
    QCOMPARE(session.batch().evaluation.components.size(), std::size_t{2});
    QCOMPARE(cell(form, 1, 1), QStringLiteral("KZ-3"));
    QVERIFY2(lbl_batch->text().contains(QStringLiteral("n = 20")), qPrintable(lbl_batch->text()));
    QVERIFY(lbl_batch->text().contains(QStringLiteral("m = 30.0 MPa, S = 3.6 MPa, k = 1.645, fe = 24.1 MPa")));
    QCOMPARE(lbl_verdict->text(), QStringLiteral("The batch estimate is valid."));
    // Two components are fewer than a batch needs, with no lot size given:
    // the verdict comes with the warning and in the warning colour.
    QVERIFY2(child<QLabel>(form, "lbl_sampling")
                 ->text()
                 .contains(QStringLiteral("2 components inspected, fewer than the 10 a batch needs")),
             qPrintable(child<QLabel>(form, "lbl_sampling")->text()));
    QVERIFY2(lbl_verdict->styleSheet().contains(QStringLiteral("#B06000")), qPrintable(lbl_verdict->styleSheet()));

    // A click on the list's check box of row 2 adds KZ-2: the spread is too wide.
    tick(1)->setCheckState(Qt::Checked);
    settle(form);
    QCOMPARE(project().components[1].list_checked, std::uint8_t{1});
    QVERIFY2(lbl_verdict->text().contains(
                 QStringLiteral("mean from 25.0 to 60.0 MPa and standard deviation above 5.5 MPa")),
             qPrintable(lbl_verdict->text()));
    tick(1)->setCheckState(Qt::Unchecked);

    // k and the batch size on site.
    type_into(child<QDoubleSpinBox>(form, "spin_k"), QStringLiteral("2"));
    settle(form);
    QVERIFY2(lbl_batch->text().contains(QStringLiteral("fe = 22.8 MPa")), qPrintable(lbl_batch->text()));
    type_into(child<QSpinBox>(form, "spin_lot"), QStringLiteral("40"));
    settle(form);
    QVERIFY(child<QLabel>(form, "lbl_sampling")
                ->text()
                .contains(QStringLiteral("2 of 40 components inspected, fewer than 30 % of the batch (at least 12)")));
    QCOMPARE(project().reserved_text1, std::string("batch=1;k=2;lot=40"));
    QVERIFY(session.setK(1.645));
    settle(form);

    // Six cores pasted from a spreadsheet (with its title row).
    QApplication::clipboard()->setText(
        QStringLiteral("构件\t测区\t强度\n1\t1\t22\n1\t2\t27\n1\t3\t33\n1\t4\t38\n1\t5\t44\n1\t6\t34\n"));
    trigger_form(form, "act_core_paste");
    settle(form);
    QCOMPARE(tbl_cores->rowCount(), 6);
    QCOMPARE(tbl_cores->item(0, 3)->text(), QStringLiteral("20.0"));
    QCOMPARE(tbl_cores->item(0, 4)->text(), QStringLiteral("1.100"));
    QCOMPARE(project().components[0].reserved_text, std::string("cores=1:22,2:27,3:33,4:38,5:44,6:34"));
    QVERIFY2(lbl_correction->text().contains(QStringLiteral("Δ = 3.0 MPa")), qPrintable(lbl_correction->text()));
    QVERIFY(lbl_correction->text().contains(QStringLiteral("fe = 27.1 MPa")));
    QCOMPARE(cell(form, 0, 7), QStringLiteral("33.0"));

    cmb_method->setCurrentIndex(1);
    settle(form);
    QVERIFY(lbl_correction->text().contains(QStringLiteral("η = 1.100")));
    QVERIFY(lbl_correction->text().contains(QStringLiteral("fe = 26.4 MPa")));
    // Undo puts the method back, Redo takes it again.
    trigger(*window, "EditUndo1");
    settle(form);
    QCOMPARE(cmb_method->currentIndex(), 0);
    QVERIFY(lbl_correction->text().contains(QStringLiteral("Δ = 3.0 MPa")));
    trigger(*window, "EditRedo1");
    settle(form);
    QCOMPARE(cmb_method->currentIndex(), 1);

    // A typed row: a core at an area the project does not hold is marked.
    trigger_form(form, "act_core_add");
    const int last = tbl_cores->rowCount() - 1;
    tbl_cores->item(last, 0)->setText(QStringLiteral("3"));
    tbl_cores->item(last, 1)->setText(QStringLiteral("11"));
    tbl_cores->item(last, 2)->setText(QStringLiteral("31.5"));
    settle(form);
    QVERIFY(!tbl_cores->item(last, 0)->toolTip().isEmpty());
    QVERIFY2(lbl_correction->text().contains(QStringLiteral("a core names component 3, area 11")),
             qPrintable(lbl_correction->text()));
    tbl_cores->setCurrentCell(last, 0);
    tbl_cores->selectRow(last);
    trigger_form(form, "act_core_delete");
    settle(form);
    QCOMPARE(tbl_cores->rowCount(), 6);

    // The batch report as PDF.
    const QString pdf = folder->file(QStringLiteral("batch.pdf"));
    prompts->saveAnswers.push_back(pdf);
    trigger_form(form, "act_batch_pdf");
    QVERIFY(QFile(pdf).size() > 1000);
    QVERIFY(prompts->messages.isEmpty());

    // Saved, reopened: all of it is there again.
    const QString saved = folder->file(QStringLiteral("batch.prj"));
    QVERIFY(window->Document().saveAs(saved).ok());
    QVERIFY(!window->Document().isModified());
    window->Document().newProject();
    settle(form);
    QCOMPARE(child<QTableView>(form, "tbl_components")->model()->rowCount(), 0);
    QVERIFY(window->Document().open(saved).ok());
    settle(form);
    QVERIFY(child<QCheckBox>(form, "chk_batch")->isChecked());
    QCOMPARE(cmb_method->currentIndex(), 1);
    QCOMPARE(child<QSpinBox>(form, "spin_lot")->value(), 40);
    QCOMPARE(tbl_cores->rowCount(), 6);
    QVERIFY(lbl_batch->text().contains(QStringLiteral("fe = 24.1 MPa")));
    QVERIFY(lbl_correction->text().contains(QStringLiteral("η = 1.100")));
    QCOMPARE(tick(1)->checkState(), Qt::Unchecked);

    if (qEnvironmentVariableIsSet("REBOUND_BATCH_SCREENSHOT")) {
        form.grab().save(qEnvironmentVariable("REBOUND_BATCH_SCREENSHOT"));
    }
}

void BatchWindowTest::componentOfFewAreasIsNamed() {
    edit_project(*window, [](ReboundFile& p) { p.components[2].areas.resize(4); });
    TBatchForm& form = open();
    child<QCheckBox>(form, "chk_batch")->click();
    settle(form);
    auto* verdict = child<QLabel>(form, "lbl_verdict");
    QVERIFY2(verdict->text().contains(QStringLiteral("components with fewer than 5 test areas: 3")),
             qPrintable(verdict->text()));
    QVERIFY(verdict->styleSheet().contains(QStringLiteral("#B00020")));
}

void BatchWindowTest::refusedWhenTheSpareTextsHoldSomethingElse() {
    edit_project(*window, [](ReboundFile& p) {
        p.reserved_text1 = "\xB2\xE2";
        p.reserved_text2 = "note";
    });
    TBatchForm& form = open();
    QVERIFY(child<QLabel>(form, "lbl_spare_texts")->text().contains(QStringLiteral("first spare text")));
    QSignalSpy refused(&form.Session(), &BatchSession::refused);
    child<QCheckBox>(form, "chk_batch")->click();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).at(0).value<Message>().code, std::string("spare_header_refused"));
    QCOMPARE(prompts->messages.size(), 1);
    QVERIFY2(prompts->messages.first().contains(QStringLiteral("neither spare text of the project header")),
             qPrintable(prompts->messages.first()));
    QVERIFY(!child<QCheckBox>(form, "chk_batch")->isChecked());
    QCOMPARE(project().reserved_text1, std::string("\xB2\xE2"));
    QVERIFY(!window->Document().isModified());
}

// What is typed is what is stored and printed: k to three decimals whether
// typed with a point or a comma or stepped with the arrows, core strengths to
// 0.1 MPa.
void BatchWindowTest::numbersAreKeptAsTyped() {
    TBatchForm& form = open();
    BatchSession& session = form.Session();
    QVERIFY(session.setEnabled(true));
    settle(form);
    auto* k = child<QDoubleSpinBox>(form, "spin_k");

    struct Case {
        const char* typed;
        double stored;
        const char* text;
    };
    // The default 1.645 is not written into the spare text.
    const Case cases[] = {
        {"2", 2.0, "batch=1;k=2"},
        {"1,645", 1.645, "batch=1"},  // a comma is the decimal point
        {"1.28", 1.28, "batch=1;k=1.28"},
        {"1.645", 1.645, "batch=1"},
    };
    for (const Case& c : cases) {
        type_into(k, QString::fromLatin1(c.typed));
        settle(form);
        QCOMPARE(session.settings().k, c.stored);
        QCOMPARE(QString::fromStdString(project().reserved_text1), QString::fromLatin1(c.text));
        QCOMPARE(k->text(), QString::number(c.stored, 'f', 3));
    }

    // Stepped up from 1.644 by the arrow: 1.645, the default, not
    // 1.6449999999999998 written in full.
    QVERIFY(session.setK(1.644));
    settle(form);
    QCOMPARE(QString::fromStdString(project().reserved_text1), QStringLiteral("batch=1;k=1.644"));
    k->setFocus();
    QTest::keyClick(k, Qt::Key_Up);
    settle(form);
    QCOMPARE(session.settings().k, 1.645);
    QCOMPARE(QString::fromStdString(project().reserved_text1), QStringLiteral("batch=1"));
    QVERIFY(child<QLabel>(form, "lbl_batch")->text().contains(QStringLiteral("k = 1.645,")));

    // A core strength typed with a comma and more decimals than shown.
    QVERIFY(session.setCores({{0, 0, 30.04}, {0, 1, 31.25}}));
    QCOMPARE(QString::fromStdString(project().components[0].reserved_text), QStringLiteral("cores=1:30,2:31.2"));
    settle(form);
    auto* cores = child<QTableWidget>(form, "tbl_cores");
    QCOMPARE(cores->item(1, 2)->text(), QStringLiteral("31.2"));
    cores->item(1, 2)->setText(QStringLiteral("32,5"));
    QCOMPARE(QString::fromStdString(project().components[0].reserved_text), QStringLiteral("cores=1:30,2:32.5"));
}

// The table is a model over the session: a change of k touches no row, a
// tick inserts one row, a correction changes only its three columns, and the
// model stays consistent through ticks, undo and a new project.
void BatchWindowTest::theTableTellsOnlyWhatChanged() {
    TBatchForm& form = open();
    BatchSession& session = form.Session();
    QAbstractItemModel* model = child<QTableView>(form, "tbl_components")->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(session.setEnabled(true));
    settle(form);
    QCOMPARE(model->rowCount(), 3);

    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    QVERIFY(session.setK(2.0));
    settle(form);
    QCOMPARE(changed.size() + inserted.size() + removed.size() + reset.size(), 0);

    window->Document().setListChecked(1, false);
    settle(form);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(removed.at(0).at(2).toInt(), 1);
    QCOMPARE(cell(form, 1, 1), QStringLiteral("KZ-3"));
    trigger(*window, "EditUndo1");
    settle(form);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(cell(form, 1, 1), QStringLiteral("KZ-2"));
    QCOMPARE(changed.size(), 0);

    // Six cores on component 1 correct the batch: the corrected columns of
    // every row change, nothing else.
    QVERIFY(session.setCores({{0, 0, 22}, {0, 1, 27}, {0, 2, 33}, {0, 3, 38}, {0, 4, 44}, {0, 5, 34}}));
    settle(form);
    QCOMPARE(changed.size(), 1);
    const QModelIndex from = changed.at(0).at(0).value<QModelIndex>();
    const QModelIndex to = changed.at(0).at(1).value<QModelIndex>();
    QCOMPARE(from.row(), 0);
    QCOMPARE(to.row(), 2);
    QCOMPARE(from.column(), int{BatchTableModel::kCorrectedMean});
    QCOMPARE(to.column(), int{BatchTableModel::kCorrectedEstimate});

    // Every component ticked away and back, then a project without batch.
    session.tickNone();
    settle(form);
    QCOMPARE(model->rowCount(), 0);
    session.tickAll();
    settle(form);
    QCOMPARE(model->rowCount(), 3);
    window->Document().newProject();
    settle(form);
    QCOMPARE(model->rowCount(), 0);
}

// In batch mode the tick has a column of its own before the number, and the
// number column is wide enough for the largest number: cores name them.
void BatchWindowTest::listNumbersStayReadableBesideTheTicks() {
    ReboundFile p(today());
    for (int i = 0; i < 1200; ++i) p.add_component(component_of("C", {30, 31}));
    p.reserved_text1 = "batch=1";
    set_project(*window, p);
    QTableWidget* l = list();
    QVERIFY(!l->isColumnHidden(ComponentList::kTickColumn));
    QCOMPARE(l->horizontalHeader()->visualIndex(ComponentList::kTickColumn), 0);
    QCOMPARE(l->item(1199, 0)->text(), QStringLiteral("1200"));
    QVERIFY(!l->item(1199, 0)->data(Qt::CheckStateRole).isValid());
    QCOMPARE(l->item(1199, ComponentList::kTickColumn)->checkState(), Qt::Checked);
    const int needed = l->fontMetrics().horizontalAdvance(QStringLiteral("1200"));
    QVERIFY2(l->columnWidth(0) > needed, qPrintable(QString::number(l->columnWidth(0))));
}

}  // namespace rebound

QTEST_MAIN(rebound::BatchWindowTest)
#include "ui_batch_test.moc"
