#include "ui/number_field.h"

#include <QLocale>
#include <charconv>
#include <string>
#include <system_error>

namespace rebound {

namespace {

QString with_point(QString text) {
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

}  // namespace

DecimalSpinBox::DecimalSpinBox(int decimals, QWidget* parent) : QDoubleSpinBox(parent) {
    setLocale(QLocale::c());
    setDecimals(decimals);
    setGroupSeparatorShown(false);
    setKeyboardTracking(false);
}

QValidator::State DecimalSpinBox::validate(QString& input, int& pos) const {
    input = with_point(input);
    return QDoubleSpinBox::validate(input, pos);
}

double DecimalSpinBox::valueFromText(const QString& text) const {
    return QDoubleSpinBox::valueFromText(with_point(text));
}

std::optional<double> parse_decimal(const QString& text) {
    const std::string s = with_point(text.trimmed()).toStdString();
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace rebound
