#include "report/batch_fields.h"

#include <QStringList>
#include <charconv>

#include "evaluation/spare_texts.h"
#include "model/number_text.h"
#include "platform/qt_bridge.h"
#include "report/report_texts.h"

namespace rebound::report {

namespace {

QString tenth(double v) {
    return QString::fromStdString(one_decimal(v));
}

QString shortest(double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

QString joined(const QStringList& parts) {
    return parts.join(QStringLiteral("；"));
}

QString component_label(const ReboundFile& project, std::size_t index) {
    return QStringLiteral("构件 %1（%2）")
        .arg(index + 1)
        .arg(platform::to_qstring(project.components[index].component_name));
}

// "修正量法，芯样 6 个，Δ = 3.0 MPa"
QString correction_head(const Correction& c) {
    return QStringLiteral("%1，芯样 %2 个，%3").arg(method_text(c.method)).arg(c.pairs).arg(correction_value_text(c));
}

}  // namespace

namespace {

// The verdict, the sampling advice and the corrections word the core's coded
// messages from the report catalogue, in Chinese as the report's other texts.
const ReportTexts& chinese() {
    static const ReportTexts texts(QStringLiteral("zh_CN"));
    return texts;
}

QString verdict_text(const BatchFigures& figures) {
    if (figures.valid) return QStringLiteral("批量推定有效");
    QStringList reasons;
    for (const BatchReason& r : figures.reasons) reasons << chinese().message(message(r));
    return QStringLiteral("批量推定无效，应按单个构件推定：") + joined(reasons);
}

QString correction_error_text(const CorrectionError& e) {
    return chinese().message(message(e)) + QStringLiteral("，未修正");
}

}  // namespace

QString method_text(CorrectionMethod method) {
    return method == CorrectionMethod::Amount ? QStringLiteral("修正量法") : QStringLiteral("修正系数法");
}

QString correction_value_text(const Correction& c) {
    if (c.method == CorrectionMethod::Amount) return QStringLiteral("Δ = %1 MPa").arg(tenth(c.value));
    return QStringLiteral("η = %1").arg(c.value, 0, 'f', batch_rules::kCoefficientDecimals);
}

const std::vector<const char*>& batch_field_names() {
    static const std::vector<const char*> names = {
        "batch_summary", "batch_lot",      "batch_mean",       "batch_sd",      "batch_k",
        "batch_estimate", "batch_verdict", "batch_sampling",   "correction_lines", "core_no",
        "core_component", "core_area",     "core_area_strength", "core_strength", "core_ratio",
    };
    return names;
}

std::vector<std::pair<const char*, QString>> batch_fields(const ReboundFile& project) {
    const ProjectBatch batch = evaluate_project_batch(project);
    const BatchEvaluation& e = batch.evaluation;
    std::vector<std::pair<const char*, QString>> out;
    const bool enabled = batch.data.settings.enabled;
    if (enabled) {
        const BatchFigures& b = e.batch;
        out.emplace_back("batch_summary", QStringLiteral("%1 个构件，%2 个测区").arg(b.components).arg(b.areas));
        out.emplace_back("batch_lot", batch.data.settings.lot_size == 0
                                          ? QString()
                                          : QString::number(batch.data.settings.lot_size));
        out.emplace_back("batch_mean", tenth(b.mean));
        out.emplace_back("batch_sd", b.has_sd ? tenth(b.sd) : QStringLiteral("-"));
        out.emplace_back("batch_k", shortest(b.k));
        out.emplace_back("batch_estimate", b.has_sd ? tenth(b.estimate) : QStringLiteral("-"));
        out.emplace_back("batch_verdict", verdict_text(b));
        QStringList sampling;
        for (const SamplingWarning& w : e.sampling) sampling << chinese().message(message(w));
        out.emplace_back("batch_sampling", joined(sampling));
    }

    // The corrections: the batch's, or each cored component's of its own.
    QStringList corrections;
    std::vector<CoreSample> cores;
    if (enabled) {
        cores = batch.cores;
        if (e.correction && e.corrected) {
            corrections << QStringLiteral("批量：%1；修正后平均值 %2 MPa，标准差 %3 MPa，推定值 %4 MPa；%5")
                               .arg(correction_head(*e.correction), tenth(e.corrected->mean), tenth(e.corrected->sd),
                                    tenth(e.corrected->estimate), verdict_text(*e.corrected));
        } else if (e.correction_error) {
            corrections << QStringLiteral("批量：") + correction_error_text(*e.correction_error);
        }
    } else {
        cores = batch.data.cores;
        for (const ComponentCorrection& c : component_corrections(project, batch.data)) {
            const QString label = component_label(project, c.component) + QStringLiteral("：");
            const BatchEvaluation& ce = c.evaluation;
            if (ce.correction && !ce.components.empty() && ce.components.front().corrected) {
                const StrengthFigures& f = *ce.components.front().corrected;
                corrections << label + QStringLiteral("%1；修正后平均值 %2 MPa，最小值 %3 MPa，推定值 %4 MPa")
                                           .arg(correction_head(*ce.correction), tenth(round_tenth(f.mean)),
                                                tenth(round_tenth(f.min)), tenth(round_tenth(f.estimate)));
            } else if (ce.correction_error) {
                corrections << label + correction_error_text(*ce.correction_error);
            }
        }
    }
    out.emplace_back("correction_lines", corrections.join(QLatin1Char('\n')));

    // One line per core, in each field a value of several lines.
    QStringList no, component, area, area_strength, strength, ratio;
    for (std::size_t i = 0; i < cores.size(); ++i) {
        const CoreSample& core = cores[i];
        no << QString::number(i + 1);
        const bool known = core.component < project.components.size();
        component << (known ? component_label(project, core.component) : QString::number(core.component + 1));
        area << QString::number(core.area + 1);
        const bool has_area = known && core.area < project.components[core.component].areas.size();
        const double f_cu = has_area ? double{project.components[core.component].areas[core.area].area_strength} : 0.0;
        area_strength << (has_area ? tenth(f_cu) : QStringLiteral("-"));
        strength << tenth(core.strength);
        ratio << (f_cu > 0.0 ? QString::number(core.strength / f_cu, 'f', batch_rules::kCoefficientDecimals)
                             : QStringLiteral("-"));
    }
    const QLatin1Char nl('\n');
    out.emplace_back("core_no", no.join(nl));
    out.emplace_back("core_component", component.join(nl));
    out.emplace_back("core_area", area.join(nl));
    out.emplace_back("core_area_strength", area_strength.join(nl));
    out.emplace_back("core_strength", strength.join(nl));
    out.emplace_back("core_ratio", ratio.join(nl));
    return out;
}

void BatchFieldSet::bind(ReportTarget& target) {
    fields_.clear();
    for (const char* name : batch_field_names()) fields_.push_back(target.field_by_name(QString::fromLatin1(name)));
}

void BatchFieldSet::fill(const ReboundFile& project) const {
    // Nothing to compute when the template shows none of the fields.
    bool any = false;
    for (const ReportField& f : fields_) any = any || f.is_bound();
    if (!any) return;
    const auto& names = batch_field_names();
    for (const auto& [name, value] : batch_fields(project)) {
        for (std::size_t i = 0; i < names.size() && i < fields_.size(); ++i) {
            if (std::string_view(names[i]) == name) fields_[i].set_text(value);
        }
    }
}

}  // namespace rebound::report
