#include "evaluation/batch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <system_error>
#include <utility>

#include "model/number_text.h"

namespace rebound {

namespace {

using namespace batch_rules;

// Component evaluation rules that the corrected component figures follow.
constexpr std::size_t kStatisticsMinAreas = 10;
constexpr double kComponentEstimateFactor = 1.645;
constexpr double kLowStrengthLimit = 10.0;

// Mean and deviation (divisor n - 1) in two passes, which keeps the
// deviation exact for a large batch of near-equal strengths.
void mean_and_sd(std::span<const double> values, double& mean, double& sd) {
    mean = 0.0;
    sd = 0.0;
    if (values.empty()) return;
    double sum = 0.0;
    for (double v : values) sum += v;
    const auto n = static_cast<double>(values.size());
    mean = sum / n;
    if (values.size() < 2) return;
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    sd = std::sqrt(squares / (n - 1.0));
}

std::string numbers_from_one(const std::vector<std::size_t>& positions) {
    std::string list;
    for (std::size_t p : positions) {
        if (!list.empty()) list += ", ";
        list += std::to_string(p + 1);
    }
    return list;
}

std::string strength_text(double v) {
    return one_decimal(v);
}

// "1/3, 2/5": areas as component/area, both from 1.
std::string area_list(const std::vector<BatchReason::AreaRef>& areas) {
    std::string list;
    for (const BatchReason::AreaRef& a : areas) {
        if (!list.empty()) list += ", ";
        list += std::to_string(a.component + 1) + "/" + std::to_string(a.area + 1);
    }
    return list;
}

}  // namespace

double round_to(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    char buffer[400];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (printed.ec != std::errc()) return value;
    double rounded = value;
    std::from_chars(buffer, printed.ptr, rounded);
    return rounded;
}

bool area_has_strength(const AreaData& area) {
    return area.converted_strength > 0.0f && std::isfinite(area.area_strength);
}

std::vector<std::size_t> ticked_components(const ReboundFile& project) {
    std::vector<std::size_t> ticked;
    for (std::size_t i = 0; i < project.components.size(); ++i) {
        if (project.components[i].list_checked != 0) ticked.push_back(i);
    }
    return ticked;
}

StrengthFigures strength_figures(std::span<const double> strengths) {
    StrengthFigures f;
    f.areas = strengths.size();
    if (strengths.empty()) return f;
    mean_and_sd(strengths, f.mean, f.sd);
    f.min = *std::min_element(strengths.begin(), strengths.end());
    if (f.areas < kStatisticsMinAreas || f.min < kLowStrengthLimit) {
        f.estimate = f.min;
    } else {
        f.estimate = f.mean - kComponentEstimateFactor * f.sd;
    }
    return f;
}

std::optional<BatchReason::Kind> spread_verdict(double mean, double sd) {
    if (mean < kLowMeanLimit && sd > kLowMeanMaxSd) return BatchReason::Kind::LowMeanSpread;
    if (mean >= kLowMeanLimit && mean <= kHighMeanLimit && sd > kMidMeanMaxSd) {
        return BatchReason::Kind::MidMeanSpread;
    }
    return std::nullopt;
}

BatchFigures batch_figures(std::span<const double> strengths, std::size_t components, double k,
                           std::vector<BatchReason> reasons) {
    BatchFigures b;
    b.components = components;
    b.areas = strengths.size();
    b.k = k;
    double mean = 0.0;
    double sd = 0.0;
    mean_and_sd(strengths, mean, sd);
    b.mean = round_tenth(mean);
    b.sd = round_tenth(sd);
    b.has_sd = strengths.size() >= 2;
    b.estimate = round_tenth(b.mean - k * b.sd);
    if (components == 0) {
        reasons.insert(reasons.begin(), BatchReason{BatchReason::Kind::NoComponents, {}, {}});
    } else if (!b.has_sd) {
        reasons.push_back(BatchReason{BatchReason::Kind::TooFewAreas, {}, {}});
    } else if (const auto spread = spread_verdict(b.mean, b.sd)) {
        reasons.push_back(BatchReason{*spread, {}, {}});
    }
    // Whatever k is: an estimate that is no strength is never valid.
    if (b.has_sd && !(std::isfinite(b.estimate) && b.estimate > 0.0)) {
        reasons.push_back(BatchReason{BatchReason::Kind::EstimateNotPositive, {}, {}});
    }
    b.reasons = std::move(reasons);
    b.valid = b.reasons.empty();
    return b;
}

std::vector<SamplingWarning> sampling_advice(std::size_t inspected, std::uint32_t lot_size) {
    std::vector<SamplingWarning> warnings;
    if (lot_size != 0) {
        if (inspected > lot_size) {
            warnings.push_back({SamplingWarning::Kind::MoreThanLot, inspected, lot_size, lot_size});
        } else if (lot_size < kMinSampleComponents) {
            if (inspected < lot_size) {
                warnings.push_back({SamplingWarning::Kind::NotAll, inspected, lot_size, lot_size});
            }
        } else {
            // 30 % of the lot, rounded up to whole components; computed in
            // integers so that 30 % of 10 is exactly 3.
            const std::size_t share = (std::size_t{lot_size} * 30 + 99) / 100;
            static_assert(kMinSampleShare == 0.30, "the share above is written as 30 per cent");
            if (inspected < share) {
                warnings.push_back({SamplingWarning::Kind::BelowShare, inspected, share, lot_size});
            }
        }
    }
    // Fewer components than a batch needs is a warning whatever the lot
    // size, given or not: the verdict is then never a plain "valid".
    if (inspected < kMinSampleComponents) {
        warnings.push_back({SamplingWarning::Kind::BelowMinimum, inspected, kMinSampleComponents, lot_size});
    }
    return warnings;
}

CorrectionOutcome compute_correction(const ReboundFile& project, std::span<const std::size_t> components,
                                     std::span<const CoreSample> cores, CorrectionMethod method) {
    CorrectionOutcome out;
    const auto error = [&out](CorrectionError::Kind kind, const CoreSample& core) {
        out.error = CorrectionError{kind, 0, core};
        return out;
    };
    if (cores.size() < kMinCorePairs) {
        out.error = CorrectionError{CorrectionError::Kind::TooFewPairs, cores.size(), {}};
        return out;
    }
    std::set<std::pair<std::size_t, std::size_t>> seen;
    // Membership by a sorted copy, so that many cores over many components
    // cost n log n, not their product, also for a batch of one component of
    // a large project.
    std::vector<std::size_t> in_batch(components.begin(), components.end());
    std::sort(in_batch.begin(), in_batch.end());
    double core_sum = 0.0;
    double area_sum = 0.0;
    double ratio_sum = 0.0;
    for (const CoreSample& core : cores) {
        if (core.component >= project.components.size()) return error(CorrectionError::Kind::NoSuchComponent, core);
        if (!std::binary_search(in_batch.begin(), in_batch.end(), core.component)) {
            return error(CorrectionError::Kind::NotInBatch, core);
        }
        const ComponentInfo& c = project.components[core.component];
        if (core.area >= c.areas.size()) return error(CorrectionError::Kind::NoSuchArea, core);
        if (!(core.strength > 0.0 && core.strength <= kMaxCoreStrength)) {
            return error(CorrectionError::Kind::BadStrength, core);
        }
        const AreaData& a = c.areas[core.area];
        if (!area_has_strength(a) || !(a.area_strength > 0.0f)) {
            return error(CorrectionError::Kind::AreaWithoutStrength, core);
        }
        if (!seen.emplace(core.component, core.area).second) return error(CorrectionError::Kind::SameArea, core);
        core_sum += core.strength;
        area_sum += a.area_strength;
        ratio_sum += core.strength / double{a.area_strength};
    }
    Correction c;
    c.method = method;
    c.pairs = cores.size();
    const auto n = static_cast<double>(cores.size());
    c.core_mean = core_sum / n;
    c.area_mean = area_sum / n;
    // Rounded as shown before it is applied, so that the printed figure
    // reproduces the corrected strengths by hand.
    c.value = method == CorrectionMethod::Amount ? round_tenth(c.core_mean - c.area_mean)
                                                 : round_to(ratio_sum / n, kCoefficientDecimals);
    out.correction = c;
    return out;
}

BatchEvaluation evaluate_batch(const ReboundFile& project, std::span<const std::size_t> components,
                               const BatchSettings& settings, std::span<const CoreSample> cores) {
    BatchEvaluation result;
    std::size_t total_areas = 0;
    for (std::size_t i : components) total_areas += project.components[i].areas.size();

    if (!cores.empty()) {
        CorrectionOutcome outcome = compute_correction(project, components, cores, settings.method);
        result.correction = outcome.correction;
        result.correction_error = outcome.error;
    }
    const Correction* correction = result.correction ? &*result.correction : nullptr;

    std::vector<double> strengths;
    strengths.reserve(total_areas);
    std::vector<double> corrected;
    if (correction) corrected.reserve(total_areas);

    BatchReason without_areas{BatchReason::Kind::ComponentWithoutAreas, {}, {}};
    BatchReason few_areas{BatchReason::Kind::ComponentFewAreas, {}, {}};
    BatchReason outside{BatchReason::Kind::AreaOutsideCurve, {}, {}};
    BatchReason implausible{BatchReason::Kind::ImplausibleArea, {}, {}};
    result.components.reserve(components.size());
    for (std::size_t i : components) {
        const ComponentInfo& c = project.components[i];
        ComponentBatchLine line;
        line.index = i;
        line.areas = c.areas.size();
        line.mean = c.strength_avg;
        line.sd = c.strength_delta;
        line.min = c.strength_min;
        line.estimate = c.strength_estimate;
        if (c.areas.empty()) without_areas.components.push_back(i);
        if (!c.areas.empty() && c.areas.size() < kMinComponentAreas) few_areas.components.push_back(i);
        const std::size_t first_corrected = corrected.size();
        for (std::size_t a = 0; a < c.areas.size(); ++a) {
            const AreaData& area = c.areas[a];
            if (!std::isfinite(area.area_strength) || area.area_strength < 0.0f ||
                area.area_strength > kMaxAreaStrength) {
                implausible.areas.push_back({i, a});
                line.implausible_areas.push_back(a);
            } else if (!area_has_strength(area)) {
                outside.areas.push_back({i, a});
            }
            strengths.push_back(area.area_strength);
            if (correction) corrected.push_back(correction->apply(area.area_strength));
        }
        if (correction) {
            line.corrected = strength_figures(
                std::span<const double>(corrected).subspan(first_corrected, corrected.size() - first_corrected));
        }
        result.components.push_back(line);
    }

    std::vector<BatchReason> reasons;
    if (!without_areas.components.empty()) reasons.push_back(without_areas);
    if (!few_areas.components.empty()) reasons.push_back(few_areas);
    if (!outside.areas.empty()) reasons.push_back(outside);
    if (!implausible.areas.empty()) reasons.push_back(implausible);
    result.batch = batch_figures(strengths, components.size(), settings.k, reasons);
    if (correction) result.corrected = batch_figures(corrected, components.size(), settings.k, std::move(reasons));
    result.sampling = sampling_advice(components.size(), settings.lot_size);
    return result;
}

namespace {

struct MessagePattern {
    const char* code;
    const char* english;
};

// Every batch message, once: the code and the English pattern that the
// command-line tool prints and the catalogues translate.
constexpr MessagePattern kBatchMessages[] = {
    {"batch_no_components", REBOUND_TRANSLATE_NOOP("rebound::Message", "the batch holds no component")},
    {"batch_components_without_areas",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "components without test areas: %1")},
    {"batch_components_few_areas",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "components with fewer than %1 test areas: %2")},
    {"batch_areas_outside_curve",
     REBOUND_TRANSLATE_NOOP("rebound::Message",
                            "test areas outside the range of the curve, without a strength (component/area): %1")},
    {"batch_implausible_areas",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "test areas with a stored strength outside 0 to %1 MPa or not a number "
                                                "(component/area): %2")},
    {"batch_estimate_not_positive",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "the estimate is not a strength above 0 MPa")},
    {"batch_too_few_areas",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "fewer than 2 test areas: no standard deviation")},
    {"batch_low_mean_spread",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "mean below %1 MPa and standard deviation above %2 MPa")},
    {"batch_mid_mean_spread",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "mean from %1 to %2 MPa and standard deviation above %3 MPa")},
    {"sampling_below_share",
     REBOUND_TRANSLATE_NOOP("rebound::Message",
                            "%1 of %2 components inspected, fewer than 30 % of the batch (at least %3)")},
    {"sampling_below_minimum",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "%1 components inspected, fewer than the %2 a batch needs")},
    {"sampling_below_minimum_one",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "%1 component inspected, fewer than the %2 a batch needs")},
    {"sampling_not_all",
     REBOUND_TRANSLATE_NOOP("rebound::Message",
                            "%1 of %2 components inspected: a batch of fewer than 10 components is inspected in full")},
    {"sampling_more_than_lot",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "%1 components inspected, more than the %2 the batch holds")},
    {"correction_too_few_pairs",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "%1 cores, a correction needs at least %2")},
    {"correction_too_few_pairs_one",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "%1 core, a correction needs at least %2")},
    {"correction_no_such_component",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "a core names component %1, which the project does not hold")},
    {"correction_not_in_batch",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "a core names component %1, which is not in the batch")},
    {"correction_no_such_area",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "a core names component %1, area %2, which the component does not hold")},
    {"correction_area_without_strength",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "the core at component %1, area %2 lies at an area without a strength")},
    {"correction_bad_strength",
     REBOUND_TRANSLATE_NOOP("rebound::Message",
                            "the core at component %1, area %2 has a strength of %3 MPa, outside 0 to %4 MPa")},
    {"correction_same_area", REBOUND_TRANSLATE_NOOP("rebound::Message", "two cores at component %1, area %2")},
    {"core_table_columns",
     REBOUND_TRANSLATE_NOOP("rebound::Message",
                            "expected component,area,strength: two whole numbers and a strength in MPa")},
    {"core_table_numbering", REBOUND_TRANSLATE_NOOP("rebound::Message", "components and areas are numbered from 1")},
    {"core_table_strength",
     REBOUND_TRANSLATE_NOOP("rebound::Message", "a core strength must lie above 0 and at most %1 MPa")},
    {"spare_header_refused",
     REBOUND_TRANSLATE_NOOP("rebound::Message",
                            "neither spare text of the project header can take the batch settings: "
                            "both hold something else, which is kept as it is")},
    {"spare_component_refused",
     REBOUND_TRANSLATE_NOOP("rebound::Message",
                            "the spare text of component %1 cannot take cores: it holds something else, "
                            "which is kept as it is")},
};

}  // namespace

Message batch_message(const char* code, std::vector<std::string> args) {
    return coded(code, std::move(args), batch_message_pattern(code));
}

namespace {

std::string number_from_one(std::size_t position) {
    return std::to_string(position + 1);
}

}  // namespace

const char* batch_message_pattern(std::string_view code) {
    for (const MessagePattern& m : kBatchMessages) {
        if (code == m.code) return m.english;
    }
    return nullptr;
}

Message message(const BatchReason& reason) {
    using Kind = BatchReason::Kind;
    switch (reason.kind) {
        case Kind::NoComponents:
            return batch_message("batch_no_components", {});
        case Kind::ComponentWithoutAreas:
            return batch_message("batch_components_without_areas", {numbers_from_one(reason.components)});
        case Kind::ComponentFewAreas:
            return batch_message("batch_components_few_areas",
                                 {std::to_string(kMinComponentAreas), numbers_from_one(reason.components)});
        case Kind::AreaOutsideCurve:
            return batch_message("batch_areas_outside_curve", {area_list(reason.areas)});
        case Kind::ImplausibleArea:
            return batch_message("batch_implausible_areas", {strength_text(kMaxAreaStrength), area_list(reason.areas)});
        case Kind::EstimateNotPositive:
            return batch_message("batch_estimate_not_positive", {});
        case Kind::TooFewAreas:
            return batch_message("batch_too_few_areas", {});
        case Kind::LowMeanSpread:
            return batch_message("batch_low_mean_spread", {strength_text(kLowMeanLimit), strength_text(kLowMeanMaxSd)});
        case Kind::MidMeanSpread:
            return batch_message("batch_mid_mean_spread", {strength_text(kLowMeanLimit), strength_text(kHighMeanLimit),
                                                           strength_text(kMidMeanMaxSd)});
    }
    return {};
}

Message message(const SamplingWarning& warning) {
    const std::string inspected = std::to_string(warning.inspected);
    const std::string lot = std::to_string(warning.lot_size);
    const std::string required = std::to_string(warning.required);
    switch (warning.kind) {
        case SamplingWarning::Kind::BelowShare:
            return batch_message("sampling_below_share", {inspected, lot, required});
        case SamplingWarning::Kind::BelowMinimum:
            return batch_message(warning.inspected == 1 ? "sampling_below_minimum_one" : "sampling_below_minimum",
                                 {inspected, required});
        case SamplingWarning::Kind::NotAll:
            return batch_message("sampling_not_all", {inspected, lot});
        case SamplingWarning::Kind::MoreThanLot:
            return batch_message("sampling_more_than_lot", {inspected, lot});
    }
    return {};
}

Message message(const CorrectionError& error) {
    const std::string component = number_from_one(error.core.component);
    const std::string area = number_from_one(error.core.area);
    switch (error.kind) {
        case CorrectionError::Kind::TooFewPairs:
            return batch_message(error.pairs == 1 ? "correction_too_few_pairs_one" : "correction_too_few_pairs",
                                 {std::to_string(error.pairs), std::to_string(kMinCorePairs)});
        case CorrectionError::Kind::NoSuchComponent:
            return batch_message("correction_no_such_component", {component});
        case CorrectionError::Kind::NotInBatch:
            return batch_message("correction_not_in_batch", {component});
        case CorrectionError::Kind::NoSuchArea:
            return batch_message("correction_no_such_area", {component, area});
        case CorrectionError::Kind::AreaWithoutStrength:
            return batch_message("correction_area_without_strength", {component, area});
        case CorrectionError::Kind::BadStrength:
            return batch_message("correction_bad_strength", {component, area, strength_text(error.core.strength),
                                                             strength_text(kMaxCoreStrength)});
        case CorrectionError::Kind::SameArea:
            return batch_message("correction_same_area", {component, area});
    }
    return {};
}

std::string describe(const BatchReason& reason) {
    return message(reason).english;
}

std::string describe(const SamplingWarning& warning) {
    return message(warning).english;
}

std::string describe(const CorrectionError& error) {
    return message(error).english;
}

CoreTable parse_core_table(std::string_view text) {
    CoreTable table;
    std::size_t line_number = 0;
    bool first_row = true;
    const auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '"')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\r')) s.remove_suffix(1);
        return s;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line_number;
        if (line.empty()) continue;
        std::vector<std::string_view> cells;
        while (true) {
            const std::size_t sep = line.find_first_of(",;\t");
            cells.push_back(trim(line.substr(0, sep)));
            if (sep == std::string_view::npos) break;
            line.remove_prefix(sep + 1);
        }
        const bool was_first = first_row;
        first_row = false;
        const auto fail = [&](Message message) {
            table.cores.clear();
            table.error_line = line_number;
            table.error = std::move(message);
            return table;
        };
        std::size_t numbers[2] = {0, 0};
        bool numeric = cells.size() == 3;
        for (std::size_t i = 0; numeric && i < 2; ++i) {
            const auto r = std::from_chars(cells[i].data(), cells[i].data() + cells[i].size(), numbers[i]);
            numeric = r.ec == std::errc() && r.ptr == cells[i].data() + cells[i].size() && !cells[i].empty();
        }
        double strength = 0.0;
        if (numeric) {
            const auto r = std::from_chars(cells[2].data(), cells[2].data() + cells[2].size(), strength,
                                           std::chars_format::fixed);
            numeric = r.ec == std::errc() && r.ptr == cells[2].data() + cells[2].size() && !cells[2].empty();
        }
        if (!numeric) {
            // Column titles: a first line that does not start with a number.
            const bool titles = was_first && (cells[0].empty() || cells[0].front() < '0' || cells[0].front() > '9');
            if (titles) continue;
            return fail(batch_message("core_table_columns", {}));
        }
        if (numbers[0] == 0 || numbers[1] == 0) return fail(batch_message("core_table_numbering", {}));
        if (!(strength > 0.0 && strength <= kMaxCoreStrength)) {
            return fail(batch_message("core_table_strength", {strength_text(kMaxCoreStrength)}));
        }
        table.cores.push_back({numbers[0] - 1, numbers[1] - 1, strength});
    }
    return table;
}

const char* method_name(CorrectionMethod method) {
    return method == CorrectionMethod::Amount ? "amount" : "coefficient";
}

std::optional<CorrectionMethod> method_from_name(std::string_view name) {
    if (name == "amount") return CorrectionMethod::Amount;
    if (name == "coefficient") return CorrectionMethod::Coefficient;
    return std::nullopt;
}

}  // namespace rebound
