// What the document records for the reviewer: the curve behind each
// strength, readings typed by hand and conditions entered at the desk, the
// project's evaluation rules, all as undoable steps that survive a save.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "curve_fixtures.h"
#include "fileio/byte_io.h"
#include "document/project_document.h"
#include "fixtures.h"
#include "platform/qt_bridge.h"
#include "settings/app_context.h"
#include "test_clock.h"

namespace rebound {
namespace {

// A 201 x 13 curve holding `value` in every cell.
Strength_Curve flat_curve(float value) {
    Strength_Curve curve;
    curve.row_count = 201;
    curve.column_count = 13;
    curve.values.assign(201 * 13, value);
    return curve;
}

class DocumentMarks : public ::testing::Test {
protected:
    void SetUp() override {
        ReboundFile p;
        p.add_component(test::equal_readings_component("K", {{36, 3}, {40, 3}}, 1));
        doc.adopt(p);
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    // Writes a curve file into the curve folder.
    void installCurve(const char* name, float value) {
        std::filesystem::create_directories(context.curve_folder());
        test::write_file(context.curve_folder() / name, flat_curve(value).to_bytes());
    }
    const AreaData& area(std::size_t i) const { return doc.project().components[0].areas[i]; }

    QTemporaryDir dir;
    AppContext context{platform::to_path(dir.path()),
                       std::make_unique<platform::FixedClock>(test::fixed_clock().today())};
    ProjectDocument doc{context};
};

TEST_F(DocumentMarks, ATypedReadingIsMarkedUntilUndoneAndSurvivesASave) {
    ASSERT_TRUE(doc.setReading(0, 1, 4, 41).changed);
    EXPECT_TRUE(area(1).has_flag(area_flags::kTypedReadings));
    EXPECT_FALSE(area(0).has_flag(area_flags::kTypedReadings));
    doc.undo();
    EXPECT_FALSE(area(1).has_flag(area_flags::kTypedReadings));
    doc.redo();
    EXPECT_TRUE(area(1).has_flag(area_flags::kTypedReadings));

    // A condition is entered at the desk: its own mark, not a typed reading.
    ASSERT_TRUE(doc.setAreaCondition(0, 0, AreaCondition::Angle, 2).changed);
    EXPECT_TRUE(area(0).has_flag(area_flags::kDeskConditions));
    EXPECT_FALSE(area(0).has_flag(area_flags::kTypedReadings));

    ASSERT_TRUE(doc.saveAs(file("marked.prj")));
    ProjectDocument reopened{context};
    ASSERT_TRUE(reopened.open(file("marked.prj")));
    const ComponentInfo& c = reopened.project().components[0];
    EXPECT_EQ(c.areas[1].reserved2, area_flags::kTypedReadings);
    EXPECT_EQ(c.areas[0].reserved2, area_flags::kDeskConditions);
}

TEST_F(DocumentMarks, AreasAndComponentsEnteredByHandHoldTypedReadings) {
    ASSERT_TRUE(doc.addArea(0));
    EXPECT_TRUE(area(2).has_flag(area_flags::kTypedReadings));
    const std::size_t created = doc.createComponent();
    EXPECT_TRUE(doc.project().components[created].areas[0].has_flag(area_flags::kTypedReadings));
}

TEST_F(DocumentMarks, TheEvaluationNamesItsCurveAndUndoGivesTheOldNameBack) {
    installCurve("lab-c30.cur", 31.5f);
    context.get_setting().curve_file = "lab-c30.cur";
    ASSERT_EQ(doc.project().components[0].curve_filename, "normal.cur");
    ASSERT_TRUE(doc.evaluateComponent(0).evaluation);
    EXPECT_EQ(doc.project().components[0].curve_filename, "lab-c30.cur");
    EXPECT_FLOAT_EQ(doc.project().components[0].strength_avg, 31.5f + 4.5f);
    doc.undo();
    EXPECT_EQ(doc.project().components[0].curve_filename, "normal.cur");
    EXPECT_EQ(doc.project().components[0].strength_avg, 0.0f);
    // An edit evaluated in its step names the curve too.
    ASSERT_TRUE(doc.setReading(0, 0, 0, 35).evaluation);
    EXPECT_EQ(doc.project().components[0].curve_filename, "lab-c30.cur");
}

// Each change of the report particulars is one undo step; one that changes
// nothing is none.
TEST_F(DocumentMarks, ReportParticularsChangeInOneUndoStepEach) {
    const std::string before = doc.project().reserved_text1;
    ReportParticulars p;
    p.witness = "李四";
    ASSERT_TRUE(doc.setReportParticulars(p));
    p.calibration_before = "80.2";
    ASSERT_TRUE(doc.setReportParticulars(p));
    EXPECT_EQ(doc.reportParticulars(), p);
    EXPECT_TRUE(doc.setReportParticulars(p));  // the same again
    doc.undo();
    EXPECT_EQ(doc.reportParticulars().calibration_before, "");
    EXPECT_EQ(doc.reportParticulars().witness, "李四");
    doc.undo();
    EXPECT_EQ(doc.reportParticulars(), ReportParticulars{});
    EXPECT_EQ(doc.project().reserved_text1, before);
    doc.redo();
    EXPECT_EQ(doc.reportParticulars().witness, "李四");
}

TEST_F(DocumentMarks, UnderThePumpedCurveRuleAPumpedComponentTakesThePumpedCurve) {
    installCurve("normal.cur", 31.5f);
    ASSERT_TRUE(doc.setEvaluationRules(EvaluationRules{PumpedRule::Curve, Arithmetic::Device}).changed);
    EXPECT_EQ(doc.project().reserved_text1, "pumped=curve");
    // Without the pumped curve nothing is evaluated, and the problem names it.
    const auto refused = doc.evaluateComponent(0);
    ASSERT_TRUE(refused.curveProblem);
    EXPECT_EQ(refused.curveProblem->name, "pumped2011.cur");
    EXPECT_EQ(doc.project().components[0].strength_avg, 0.0f);

    installCurve("pumped2011.cur", 40.0f);
    ASSERT_TRUE(doc.evaluateComponent(0).evaluation);
    const ComponentInfo& c = doc.project().components[0];
    EXPECT_EQ(c.curve_filename, "pumped2011.cur");
    EXPECT_FLOAT_EQ(c.areas[0].area_strength, 40.0f) << "no correction";

    // A laboratory curve serves the pumped component too, without a correction.
    installCurve("lab.cur", 33.0f);
    context.get_setting().curve_file = "lab.cur";
    ASSERT_TRUE(doc.evaluateComponent(0).evaluation);
    EXPECT_EQ(doc.project().components[0].curve_filename, "lab.cur");
    EXPECT_FLOAT_EQ(doc.project().components[0].areas[0].area_strength, 33.0f);

    // The rule is a step of its own; its Undo leaves the texts as they were.
    doc.undo();
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.project().reserved_text1, "");
}

// The project as saved, byte for byte.
std::string project_bytes(const ReboundFile& p) {
    ByteWriter out;
    p.write_to(out);
    return out.bytes();
}

// A change of rule re-evaluates, in its own undo step, the components whose
// figures it enters; one Undo gives back the rule, the figures and the curve
// names byte for byte, Redo the new ones.
TEST_F(DocumentMarks, ARuleChangeEvaluatesTheComponentsItEntersInTheSameStep) {
    installCurve("normal.cur", 31.5f);
    installCurve("pumped2011.cur", 40.0f);
    ReboundFile p;
    p.add_component(test::equal_readings_component("K", {{36, 3}, {40, 3}}, 1));  // pumped
    p.add_component(test::equal_readings_component("L", {{38, 3}}));            // never evaluated
    doc.adopt(p);
    ASSERT_TRUE(doc.evaluateComponent(0).evaluation);
    const float corrected = doc.project().components[0].areas[0].area_strength;
    ASSERT_GT(corrected, 31.5f) << "the pumped correction is added under the default rule";
    const std::string before = project_bytes(doc.project());
    const int steps = doc.historyCount();

    // The pumped rule enters only the pumped component, converted now by the
    // pumped curve without a correction; the unpumped one keeps its figures.
    const auto byCurve = doc.setEvaluationRules(EvaluationRules{PumpedRule::Curve, Arithmetic::Device});
    ASSERT_TRUE(byCurve.changed);
    EXPECT_EQ(byCurve.evaluated, 1u);
    EXPECT_FALSE(byCurve.curveProblem);
    const ComponentInfo& k = doc.project().components[0];
    EXPECT_EQ(k.curve_filename, "pumped2011.cur");
    EXPECT_FLOAT_EQ(k.areas[0].area_strength, 40.0f);
    EXPECT_FLOAT_EQ(k.strength_avg, 40.0f);
    EXPECT_EQ(doc.project().components[1].strength_avg, 0.0f);
    EXPECT_EQ(doc.historyCount(), steps + 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Evaluation Rules"));
    const std::string afterRule = project_bytes(doc.project());

    doc.undo();
    EXPECT_EQ(project_bytes(doc.project()), before);
    EXPECT_EQ(doc.evaluationRules().pumped, PumpedRule::Correction);
    doc.redo();
    EXPECT_EQ(project_bytes(doc.project()), afterRule);

    // The arithmetic enters every strength: the unpumped component is
    // evaluated too, and one Undo takes both back with the rule.
    const auto standard = doc.setEvaluationRules(EvaluationRules{PumpedRule::Curve, Arithmetic::Standard});
    ASSERT_TRUE(standard.changed);
    EXPECT_EQ(standard.evaluated, 2u);
    EXPECT_FLOAT_EQ(doc.project().components[1].strength_avg, 31.5f);
    EXPECT_EQ(doc.project().components[1].curve_filename, "normal.cur");
    EXPECT_FLOAT_EQ(doc.project().components[0].strength_avg, 40.0f);
    doc.undo();
    EXPECT_EQ(project_bytes(doc.project()), afterRule);

    // The same rule again is no step.
    EXPECT_FALSE(doc.setEvaluationRules(EvaluationRules{PumpedRule::Curve, Arithmetic::Device}).changed);
    EXPECT_EQ(doc.historyCount(), steps + 2);  // the undone step still to redo
}

// Without a usable curve the rule changes all the same and the components it
// enters are marked not recalculated, their figures left as they were; Undo
// takes the marks back with the rule.
TEST_F(DocumentMarks, ARuleChangeWithoutACurveMarksTheComponentsItEnters) {
    installCurve("normal.cur", 31.5f);  // but no pumped curve
    ReboundFile p;
    p.add_component(test::equal_readings_component("K", {{36, 3}, {40, 3}}, 1));
    p.add_component(test::equal_readings_component("L", {{38, 3}}));
    doc.adopt(p);
    ASSERT_TRUE(doc.evaluateComponent(0).evaluation);
    const std::string before = project_bytes(doc.project());

    const auto refused = doc.setEvaluationRules(EvaluationRules{PumpedRule::Curve, Arithmetic::Device});
    ASSERT_TRUE(refused.changed);
    EXPECT_EQ(doc.project().reserved_text1, "pumped=curve");
    ASSERT_TRUE(refused.curveProblem);
    EXPECT_EQ(refused.curveProblem->name, "pumped2011.cur");
    EXPECT_EQ(refused.evaluated, 0u);
    EXPECT_EQ(refused.marked, 1u);
    EXPECT_TRUE(doc.notRecalculated(0));
    EXPECT_FALSE(doc.notRecalculated(1)) << "the pumped rule does not enter an unpumped component";
    EXPECT_EQ(doc.project().components[0].curve_filename, "normal.cur");

    // Marked already: the arithmetic marks only the one not marked yet.
    const auto again = doc.setEvaluationRules(EvaluationRules{PumpedRule::Curve, Arithmetic::Standard});
    EXPECT_EQ(again.marked, 1u);
    EXPECT_TRUE(doc.notRecalculated(1));

    doc.undo();
    EXPECT_FALSE(doc.notRecalculated(1));
    doc.undo();
    EXPECT_FALSE(doc.notRecalculated(0));
    EXPECT_EQ(project_bytes(doc.project()), before);

    // With the curve there, the calculation clears the mark under the rule.
    doc.redo();
    installCurve("pumped2011.cur", 40.0f);
    ASSERT_TRUE(doc.evaluateComponent(0).evaluation);
    EXPECT_FALSE(doc.notRecalculated(0));
    EXPECT_FLOAT_EQ(doc.project().components[0].strength_avg, 40.0f);
}

}  // namespace
}  // namespace rebound
