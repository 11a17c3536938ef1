#include "document/curve_fit_session.h"

#include <algorithm>
#include <utility>

#include "evaluation/curve_pairs.h"
#include "model/number_text.h"

namespace rebound {

namespace {

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::optional<double> figure_of(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    return parse_pair_number(std::string_view(text).substr(first, last - first + 1));
}

}  // namespace

void CurveFitSession::recompute() {
    mPairs.clear();
    mFit.reset();
    mVerdict.reset();
    mFormula.reset();
    mAccepted = false;
    mEmpty = false;
    mProblems.clear();

    if (mUsePairs) {
        for (std::size_t r = 0; r < mPairTexts.size(); ++r) {
            const PairTexts& row = mPairTexts[r];
            if (std::all_of(row.begin(), row.end(), blank)) continue;
            Problem problem;
            problem.row = static_cast<int>(r);
            std::array<double, 3> figures{};
            for (std::size_t c = 0; c < row.size(); ++c) {
                const std::optional<double> value = figure_of(row[c]);
                if (value) {
                    figures[c] = *value;
                } else {
                    problem.notNumbers.push_back(static_cast<int>(c));
                }
            }
            const CurvePair pair{figures[0], figures[1], figures[2]};
            if (problem.notNumbers.empty()) {
                if (std::optional<Message> defect = pair_defect(pair)) {
                    problem.message = std::move(*defect);
                } else {
                    mPairs.push_back(pair);
                    continue;
                }
            }
            mProblems.push_back(std::move(problem));
        }
        if (!mProblems.empty()) return;
        if (mPairs.empty()) {
            mEmpty = true;
            return;
        }
        CurveFitOutcome outcome = fit_curve(mPairs);
        if (!outcome.fit) {
            mProblems.push_back({-1, {}, std::move(outcome.error)});
            return;
        }
        mFit = std::move(outcome.fit);
        mFormula = mFit->formula;
        mVerdict = judge_fit(*mFit, mKind);
        mAccepted = mVerdict->accepted;
        if (std::optional<Message> few = pair_count_warning(mFit->n, mRecommended)) {
            mProblems.push_back({-1, {}, std::move(*few)});
        }
        if (!mFit->depth_fitted) {
            mProblems.push_back({-1, {}, coded("fit_one_depth", {one_decimal(mFit->formula.depth.low)},
                                               "every pair has the depth %1 mm: C is not fitted and the curve "
                                               "holds for that depth only")});
        }
    } else {
        CurveFormula f;
        double* const targets[] = {&f.a,         &f.b,          &f.c,
                                   &f.rm.low,    &f.rm.high,    &f.depth.low,
                                   &f.depth.high, &f.strength.low, &f.strength.high};
        Problem missing;
        for (std::size_t i = 0; i < mFormulaTexts.size(); ++i) {
            if (const std::optional<double> value = figure_of(mFormulaTexts[i])) {
                *targets[i] = *value;
            } else {
                missing.notNumbers.push_back(static_cast<int>(i));
            }
        }
        if (!missing.notNumbers.empty()) {
            mProblems.push_back(std::move(missing));
            return;
        }
        if (std::optional<Message> defect = formula_defect(f)) {
            mProblems.push_back({-1, {}, std::move(*defect)});
            return;
        }
        mFormula = f;
        mAccepted = true;
    }
    if (mFormula && filled_cells(build_curve(*mFormula)) == 0) {
        mProblems.push_back({-1, {}, coded("curve_no_cells", {},
                                           "no cell of the curve lies within the ranges; the curve would hold no "
                                           "strength")});
        mFormula.reset();
    }
}

}  // namespace rebound
