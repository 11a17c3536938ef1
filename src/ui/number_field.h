// Number fields of the window: what is typed is the number kept.
//
// A DecimalSpinBox shows its value with a fixed number of decimals in the C
// locale, takes a comma typed as the decimal point (a Chinese or European
// keyboard habit; it is shown as "." at once, never read as a thousands
// separator), and reports a value only when typing ends (Enter, leaving the
// field) or an arrow steps it, so that a half-typed "1." is never stored.
// parse_decimal reads a table cell by the same rule.
#pragma once

#include <QDoubleSpinBox>
#include <QString>
#include <optional>

namespace rebound {

class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DecimalSpinBox(int decimals, QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
};

// A decimal number typed in a cell: blanks around it are dropped and a comma
// is the decimal point; nullopt for anything else (a thousands separator, a
// second point, letters).
std::optional<double> parse_decimal(const QString& text);

}  // namespace rebound
