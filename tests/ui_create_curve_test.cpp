// The dialog behind "建立测强曲线(&B)": pairs pasted, typed and opened,
// the figures and verdict, a published formula, Save Curve into the curve
// folder, and the fit report as PDF; run on the real window in its own
// application folder. The dialog is a private view over its session: the
// tests reach its widgets by name, press its buttons and read the session.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <random>

#include "evaluation/curve_fit.h"
#include "platform/qt_bridge.h"
#include "ui/create_strength_curve_form.h"
#include "ui_window_support.h"

using namespace rebound;
using namespace rebound::test;

namespace {

// `n` pairs of 0.025 Rm^2.0108 10^(-0.0358 dm), strengths off by up to
// `noise`, as a spreadsheet copies them: a header, then tab-separated cells.
QString spreadsheet_pairs(int n, double noise) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> rebound(24.0, 50.0);
    std::uniform_int_distribution<int> step(0, 8);
    std::uniform_real_distribution<double> scatter(-noise, noise);
    QString text = QStringLiteral("Rm\tdm\tf\r\n");
    for (int i = 0; i < n; ++i) {
        const double rm = std::round(rebound(random) * 10.0) / 10.0;
        const double dm = 0.5 * step(random);
        const double f = 0.025 * std::pow(rm, 2.0108) * std::pow(10.0, -0.0358 * dm) * (1.0 + scatter(random));
        text += QStringLiteral("%1\t%2\t%3\r\n").arg(rm).arg(dm).arg(std::round(f * 10.0) / 10.0);
    }
    return text;
}

}  // namespace

class CreateCurveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WindowFixture::prepareTestCase(); }
    void init() {
        fixture.start();
        QDir(fixture.folder->path()).mkpath(QStringLiteral("curve"));
        auto owned = std::make_unique<ScriptedPrompts>();
        prompts = owned.get();
        contexts = std::make_unique<TestContexts>(std::move(owned));
        dialog = std::make_unique<TCreateStrengthCurveFrm>(contexts->window);
    }
    void cleanup() {
        dialog.reset();
        contexts.reset();
        fixture.stop();
    }

    void dataMenuEntryOpensTheDialog();
    void pastedPairsAreFittedAndSaved();
    void badCellsNameTheirRow();
    void curveNotAcceptedIsSavedOnlyWhenConfirmed();
    void standardCurveIsReplacedOnlyWhenConfirmed();
    void publishedFormulaBecomesACurve();
    void openedCsvFillsTheTableOrNamesTheBadLine();
    void fitReportAsPdf();

private:
    QString curvePath(const QString& name) const { return fixture.folder->file(QStringLiteral("curve/") + name); }

    // The window, for its menu; the dialog runs in contexts of its own over
    // the same application folder, with its own answerer.
    WindowFixture fixture;
    std::unique_ptr<TestContexts> contexts;
    ScriptedPrompts* prompts = nullptr;
    std::unique_ptr<TCreateStrengthCurveFrm> dialog;

    // The dialog's widget of that name; a missing one ends the run.
    template <class T>
    T* find(const char* name) const {
        T* widget = dialog->findChild<T*>(QLatin1String(name));
        if (widget == nullptr) qFatal("the dialog has no widget %s", name);
        return widget;
    }
    void click(const char* button) const { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    QString text(const char* label) const { return find<QLabel>(label)->text(); }
    // Copies the text and presses Paste, as the operator pastes from a
    // spreadsheet.
    void paste(const QString& text) const {
        QApplication::clipboard()->setText(text);
        click("btnPaste");
    }
    // The table emptied and these lines pasted.
    void replacePairs(const QString& lines) const {
        click("btnClear");
        paste(lines);
    }
    const CurveFitSession& session() const { return dialog->session(); }
};

void CreateCurveTest::dataMenuEntryOpensTheDialog() {
    QMenu* data = fixture.window->findChild<QMenu*>(QStringLiteral("Data1"));
    QVERIFY(data);
    QAction* entry = nullptr;
    for (QAction* a : data->actions()) {
        if (a->text() == QStringLiteral("Create Strength Curve(&B)")) entry = a;
    }
    QVERIFY(entry);
    QVERIFY(entry->isVisible());
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->statusTip(), QStringLiteral("Fit a strength curve to pairs of rebound values and core strengths"));
    entry->trigger();
    QCOMPARE(fixture.prompts->modalDialogs, QStringList{QStringLiteral("CreateStrengthCurveFrm")});
    QVERIFY(fixture.prompts->messages.isEmpty());
}

void CreateCurveTest::pastedPairsAreFittedAndSaved() {
    paste(spreadsheet_pairs(40, 0.05));
    QCOMPARE(session().pairs().size(), std::size_t{40});
    auto* table = find<QTableWidget>("tblPairs");
    QCOMPARE(table->rowCount(), 41);  // and one empty row to type the next
    QVERIFY(session().fit());
    QVERIFY2(text("lblFigures").contains(QStringLiteral("n = 40")), qPrintable(text("lblFigures")));
    QVERIFY2(text("lblVerdict").startsWith(QStringLiteral("Accepted")), qPrintable(text("lblVerdict")));
    QCOMPARE(text("lblProblems"), QString());
    const FitChart* chart = find<FitChart>("FitChart");
    QCOMPARE(chart->points().size(), std::size_t{40});
    QCOMPARE(chart->points()[0].second, session().fit()->fitted[0]);

    // A typed pair in the empty row joins the fit at once, and a new empty
    // row follows it.
    table->setItem(40, 0, new QTableWidgetItem(QStringLiteral("35.0")));
    table->setItem(40, 1, new QTableWidgetItem(QStringLiteral("1.0")));
    table->setItem(40, 2, new QTableWidgetItem(QStringLiteral("29.9")));
    QCOMPARE(session().fit()->n, std::size_t{41});
    QCOMPARE(table->rowCount(), 42);

    // Delete empties the selected cells: the pair leaves the fit and the
    // table keeps one empty row.
    table->setCurrentCell(40, 0);
    table->selectRow(40);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(session().fit()->n, std::size_t{40});
    QCOMPARE(table->rowCount(), 41);

    QVERIFY(!find<QPushButton>("btnSave")->isEnabled());  // no name yet
    find<QLineEdit>("edCurveName")->setText(QStringLiteral("lab"));
    QVERIFY(find<QPushButton>("btnSave")->isEnabled());
    click("btnSave");
    QVERIFY(QFile::exists(curvePath(QStringLiteral("lab.cur"))));
    QVERIFY(prompts->questions.isEmpty());
    QCOMPARE(prompts->messages.size(), 1);
    Strength_Curve curve;
    QVERIFY(!read_curve_for_evaluation(platform::to_path(curvePath(QStringLiteral("lab.cur"))), curve));
    QVERIFY(curve == build_curve(session().fit()->formula));
}

void CreateCurveTest::badCellsNameTheirRow() {
    paste(spreadsheet_pairs(5, 0.05));
    auto* table = find<QTableWidget>("tblPairs");
    table->item(1, 0)->setText(QStringLiteral("31,5"));
    table->item(3, 1)->setText(QStringLiteral("6.5"));
    QVERIFY(!session().fit());
    const QString problems = text("lblProblems");
    QVERIFY2(problems.contains(QStringLiteral("Row 2: Rm is not a number")), qPrintable(problems));
    // The core's range, worded by the window.
    QVERIFY2(problems.contains(QStringLiteral("Row 4: the carbonation depth must lie from 0.0 to 6.0 mm, not 6.5.")),
             qPrintable(problems));
    find<QLineEdit>("edCurveName")->setText(QStringLiteral("lab"));
    QVERIFY(!find<QPushButton>("btnSave")->isEnabled());
    QVERIFY(!find<QPushButton>("btnPdf")->isEnabled());

    // The warning for few pairs follows the chosen threshold.
    replacePairs(QStringLiteral("30,1,25\n40,1.5,35\n50,2,47\n"));
    QCOMPARE(session().pairs().size(), std::size_t{3});
    QVERIFY(text("lblProblems").contains(QStringLiteral("Only 3 pairs")));
    find<QSpinBox>("spRecommended")->setValue(3);
    QCOMPARE(text("lblProblems"), QString());
    // Too few to be accepted, whatever the threshold of the warning.
    QVERIFY2(text("lblVerdict").startsWith(QStringLiteral("Not accepted: 3 pairs")), qPrintable(text("lblVerdict")));

    // Two good pairs are too few.
    replacePairs(QStringLiteral("30,1,25\n40,1,35\n"));
    QVERIFY(text("lblProblems").contains(QStringLiteral("at least 3 pairs")));
}

void CreateCurveTest::curveNotAcceptedIsSavedOnlyWhenConfirmed() {
    paste(spreadsheet_pairs(40, 0.45));
    QVERIFY(session().fit());
    QVERIFY(!session().accepted());
    QVERIFY(text("lblVerdict").startsWith(QStringLiteral("Not accepted")));
    find<QLineEdit>("edCurveName")->setText(QStringLiteral("lab.cur"));
    prompts->questionAnswers = {QMessageBox::No};
    click("btnSave");
    QVERIFY(!QFile::exists(curvePath(QStringLiteral("lab.cur"))));
    QCOMPARE(prompts->questions.size(), 1);
    QVERIFY(prompts->questions[0].contains(QStringLiteral("not accepted as a special curve")));
    prompts->questionAnswers = {QMessageBox::Yes};
    click("btnSave");
    QVERIFY(QFile::exists(curvePath(QStringLiteral("lab.cur"))));
}

void CreateCurveTest::standardCurveIsReplacedOnlyWhenConfirmed() {
    QVERIFY(fixture.folder->installCurve());
    QFile shipped(curvePath(QStringLiteral("normal.cur")));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray before = shipped.readAll();
    shipped.close();
    paste(spreadsheet_pairs(40, 0.05));
    find<QLineEdit>("edCurveName")->setText(QStringLiteral("normal"));
    prompts->questionAnswers = {QMessageBox::No};
    click("btnSave");
    QVERIFY(prompts->questions.value(0).contains(QStringLiteral("normal.cur is the standard curve")));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QCOMPARE(shipped.readAll(), before);
    shipped.close();
    prompts->questionAnswers = {QMessageBox::Yes};
    click("btnSave");
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QVERIFY(shipped.readAll() != before);
}

void CreateCurveTest::publishedFormulaBecomesACurve() {
    find<QRadioButton>("rbFormula")->setChecked(true);
    QVERIFY(!session().usesPairs());
    const std::pair<const char*, const char*> figures[] = {
        {"edA", "0.0250"},    {"edB", "2.0108"},     {"edC", "-0.0358"},
        {"edRmLow", "20"},    {"edRmHigh", "60"},    {"edDepthLow", "0"},
        {"edDepthHigh", "6"}, {"edStrengthLow", "10"}};
    for (const auto& [box, figure] : figures) find<QLineEdit>(box)->setText(QLatin1String(figure));
    QVERIFY(!session().formula());
    QVERIFY(text("lblProblems").contains(QStringLiteral("strength to")));
    auto* strengthHigh = find<QLineEdit>("edStrengthHigh");
    strengthHigh->setText(QStringLiteral("60,0"));  // a decimal comma is no number
    QVERIFY(!session().formula());
    // The core's check of the ranges, worded by the window.
    strengthHigh->setText(QStringLiteral("5.0"));
    QVERIFY(!session().formula());
    QVERIFY2(text("lblProblems").startsWith(QStringLiteral("The strength range must lie")),
             qPrintable(text("lblProblems")));
    strengthHigh->setText(QStringLiteral("60.0"));
    QVERIFY(session().formula());
    QCOMPARE(text("lblProblems"), QString());
    QVERIFY(!find<QPushButton>("btnPdf")->isEnabled());  // the fit report is for fitted curves
    find<QLineEdit>("edCurveName")->setText(QStringLiteral("province"));
    click("btnSave");
    QCOMPARE(prompts->messages.size(), 1);  // saved, and said so
    Strength_Curve curve;
    QVERIFY(!read_curve_for_evaluation(platform::to_path(curvePath(QStringLiteral("province.cur"))), curve));
    CurveFormula expected;
    expected.a = 0.025;
    expected.b = 2.0108;
    expected.c = -0.0358;
    expected.rm = {20, 60};
    expected.depth = {0, 6};
    expected.strength = {10, 60};
    QVERIFY(curve == build_curve(expected));
}

void CreateCurveTest::openedCsvFillsTheTableOrNamesTheBadLine() {
    const QString good = fixture.folder->file(QStringLiteral("pairs.csv"));
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFrm,depth,strength\r\n30,1,25\r\n40,1,36\r\n50,2,48\r\n");
    file.close();
    prompts->openAnswers = {good};
    click("btnOpenCsv");
    QCOMPARE(session().pairs(), (std::vector<CurvePair>{{30, 1, 25}, {40, 1, 36}, {50, 2, 48}}));
    QVERIFY(session().fit());

    const QString bad = fixture.folder->file(QStringLiteral("bad.csv"));
    QFile badFile(bad);
    QVERIFY(badFile.open(QIODevice::WriteOnly));
    badFile.write("rm,depth,strength\n30,1,25\n40,1\n");
    badFile.close();
    prompts->openAnswers = {bad};
    click("btnOpenCsv");
    QCOMPARE(prompts->messages.size(), 1);
    QVERIFY2(prompts->messages[0].contains(QStringLiteral("line 3: 2 cells where 3 are expected")),
             qPrintable(prompts->messages[0]));
    QCOMPARE(session().pairs().size(), std::size_t{3});  // the table is kept
    QCOMPARE(find<QTableWidget>("tblPairs")->rowCount(), 4);
}

void CreateCurveTest::fitReportAsPdf() {
    paste(spreadsheet_pairs(12, 0.05));
    QVERIFY(find<QPushButton>("btnPdf")->isEnabled());
    // Without the template in the report folder: the report error.
    prompts->saveAnswers = {fixture.folder->file(QStringLiteral("fit"))};
    click("btnPdf");
    QCOMPARE(prompts->messages.size(), 1);
    QVERIFY2(prompts->messages[0].startsWith(QStringLiteral("Print Preview Error!\n")), qPrintable(prompts->messages[0]));
    QVERIFY(prompts->saveFilters.isEmpty());

    QVERIFY(fixture.folder->installTemplate("curve_fit1.grf"));
    click("btnPdf");
    QFile pdf(fixture.folder->file(QStringLiteral("fit.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    QCOMPARE(prompts->messages.size(), 1);

    // Preview goes through the window's dialog seam.
    click("btnPreview");
    QCOMPARE(prompts->modalDialogs.value(0), QStringLiteral("PrintPreviewDialog"));
}

QTEST_MAIN(CreateCurveTest)
#include "ui_create_curve_test.moc"
