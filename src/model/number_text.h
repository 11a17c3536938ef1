// The forms in which numbers are shown, reported and written. Every figure
// uses "." whatever the locale says: the C library's printf follows the
// locale that Qt takes from the environment (a German desktop would print
// "33,8"), so these forms are built with std::to_chars, which is exact and
// knows no locale.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <type_traits>

namespace rebound {

// The one-decimal form in which strengths and mean rebound values are shown
// and reported: C's "%.1f" of the stored single-precision value widened to
// double (fixed notation, the exact binary value rounded to the nearest
// tenth, exact halves to even). Panels, grid and report all use it so that
// the same value never reads differently in two places.
inline std::string one_decimal(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[400];  // the largest double has 309 digits before the point
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

// `decimals` places in fixed notation ("1.645", "0.90"), the exact binary
// value rounded to the nearest (exact halves to even); "nan", "inf" and
// "-inf" for the values that are not finite, as one_decimal writes them.
inline std::string fixed_text(double value, int decimals) {
    if (!std::isfinite(value)) return one_decimal(value);
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

// `digits` significant digits, as a published formula quotes its
// coefficients ("0.034488", "1.94", "1e-05").
inline std::string significant_text(double value, int digits = 6) {
    if (!std::isfinite(value)) return one_decimal(value);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

// The value rounded as it is shown with `decimals` places: the number that
// fixed_text prints, read back. Rounding a figure and then showing it gives
// the same text as showing it unrounded.
inline double round_as_shown(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    char buffer[400];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (printed.ec != std::errc()) return value;
    double rounded = value;
    std::from_chars(buffer, printed.ptr, rounded);
    return rounded;
}

// The shortest text that reads back to the same value of its own type
// ("1.645", "0.1", "-3.5", "1e+30"): a float is written as a float, never
// widened first ("0.1", not "0.10000000149011612"). For values kept in text
// files and typed by the user, which must read back exactly; "nan", "inf"
// and "-inf" for the values that are not finite.
template <typename Float>
    requires std::is_floating_point_v<Float>
inline std::string shortest_text(Float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Fixed notation with as many places as the double needs to read back
// exactly ("0.0001" rather than "1e-04"), for key=value texts whose readers
// take no exponent.
inline std::string plain_text(double value) {
    if (!std::isfinite(value)) return shortest_text(value);
    char buffer[512];  // the smallest positive double takes over 300 digits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

}  // namespace rebound
