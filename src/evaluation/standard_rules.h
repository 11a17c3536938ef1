// The figures of the testing standard that more than one part of the program
// follows, in one table: the component statistics, the ranges of an area's
// coded conditions, the strength grades and the rounding of strengths. The
// evaluation, the batch figures, the document's edits, the window's selectors
// and the report feeds all read them here; the user guide quotes the table.
#pragma once

#include <cstddef>

#include "model/number_text.h"

namespace rebound::standard_rules {

// --- Component statistics -----------------------------------------------------
// A component of fewer areas than this has no standard deviation that counts:
// its estimate is its minimum area strength.
inline constexpr std::size_t kStatisticsMinAreas = 10;
// Estimate of a component of enough areas: mean - 1.645 x standard deviation
// (divisor n - 1), 95 % assurance.
inline constexpr double kEstimateFactor = 1.645;
// A component whose minimum area strength lies below this (MPa) is estimated
// by that minimum.
inline constexpr double kLowStrengthLimit = 10.0;

// --- Coded conditions of a test area --------------------------------------------
// Hammer angle: index 0 to 8 (0 = horizontal); an index above it counts as 0.
inline constexpr int kMaxAngleIndex = 8;
// Tested surface: 0 side, 1 top (cast surface), 2 bottom; above 2 counts as 2.
inline constexpr int kMaxSurfaceIndex = 2;
// Carbonation depth: 0 not measured ("-.-"), 1 to 12 for 0.0 to 5.5 mm in
// steps of kCarbonationStep, 13 for 6.0 mm and more (read from the 6.0 mm
// column of the curve).
inline constexpr int kMaxCarbonationIndex = 13;
inline constexpr double kCarbonationStep = 0.5;  // mm
// The depth in mm of a measured carbonation index (1 to kMaxCarbonationIndex).
constexpr double carbonation_depth(int carbonation_index) {
    return (carbonation_index - 1) * kCarbonationStep;
}

// --- Strength grade -------------------------------------------------------------
// A component's grade index 0 to kMaxGradeIndex stands for C20, C25, ... C80.
inline constexpr int kFirstGrade = 20;  // MPa
inline constexpr int kGradeStep = 5;    // MPa
inline constexpr int kMaxGradeIndex = 12;
// The grade's figure ("C" + this) of a grade index.
constexpr int grade_of(int grade_index) {
    return kFirstGrade + kGradeStep * grade_index;
}

// --- Rounding of strengths ------------------------------------------------------
// Strengths are shown, printed and compared to 0.1 MPa. There is one rounding
// rule: a figure is rounded as it is shown, the exact binary value to the
// nearest tenth (exact halves to even), which is what one_decimal prints. A
// value that is rounded and then shown therefore never reads differently from
// the value shown unrounded.
inline constexpr int kStrengthDecimals = 1;
inline double round_tenth(double value) {
    return round_as_shown(value, kStrengthDecimals);
}

}  // namespace rebound::standard_rules
