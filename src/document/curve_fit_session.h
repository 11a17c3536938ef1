// The work of the curve-fit dialog without its widgets: the pairs as typed
// (or the figures of a published formula) go in; the figures, the verdict
// and the problems come out. The arithmetic and every check are the core's
// (evaluation/curve_fit.h); what the core finds wrong comes out as its coded
// message, for the dialog to word in its language.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/curve_fit.h"
#include "platform/message.h"

namespace rebound {

class CurveFitSession {
public:
    // The three figures of a typed pair: Rm, dm in mm, f in MPa.
    using PairTexts = std::array<std::string, 3>;
    // The figures of a formula: A, B, C, then the low and high ends of the
    // ranges of Rm, dm and f.
    using FormulaTexts = std::array<std::string, 9>;

    // One thing that keeps the curve from being made (or, for the pair
    // count, a warning).
    struct Problem {
        // The row of the pairs table (from 0) the problem is about; -1 for
        // the input as a whole.
        int row = -1;
        // The figures (columns of a pair, or positions of FormulaTexts) that
        // are not numbers; then `message` is empty.
        std::vector<int> notNumbers;
        Message message;
    };

    // Which input makes the curve: fitted pairs (true) or a formula.
    void usePairs(bool pairs) { mUsePairs = pairs; }
    bool usesPairs() const { return mUsePairs; }
    void setKind(CurveKind kind) { mKind = kind; }
    CurveKind kind() const { return mKind; }
    // Fewer pairs than this draw a warning.
    void setRecommended(std::size_t recommended) { mRecommended = recommended; }
    void setPairTexts(std::vector<PairTexts> rows) { mPairTexts = std::move(rows); }
    void setFormulaTexts(FormulaTexts texts) { mFormulaTexts = std::move(texts); }

    // Works out everything below from the input.
    void recompute();

    // The pairs that entered the fit, in table order (blank rows left out).
    const std::vector<CurvePair>& pairs() const { return mPairs; }
    const std::optional<CurveFit>& fit() const { return mFit; }
    const std::optional<CurveVerdict>& verdict() const { return mVerdict; }
    // The curve a save writes, when there is one.
    const std::optional<CurveFormula>& formula() const { return mFormula; }
    // True when the curve may be saved without asking: a fit within the
    // limits of its kind, or a published formula.
    bool accepted() const { return mAccepted; }
    // True when nothing was entered yet.
    bool empty() const { return mEmpty; }
    const std::vector<Problem>& problems() const { return mProblems; }

private:
    bool mUsePairs = true;
    CurveKind mKind = CurveKind::Special;
    std::size_t mRecommended = kRecommendedCurvePairs;
    std::vector<PairTexts> mPairTexts;
    FormulaTexts mFormulaTexts;

    std::vector<CurvePair> mPairs;
    std::optional<CurveFit> mFit;
    std::optional<CurveVerdict> mVerdict;
    std::optional<CurveFormula> mFormula;
    bool mAccepted = false;
    bool mEmpty = true;
    std::vector<Problem> mProblems;
};

}  // namespace rebound
