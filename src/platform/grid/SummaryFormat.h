#pragma once

#include <QString>

namespace vorta {

// A number in a float format of the original forms, as grid footers show their summaries:
// "Total:,0" -> "Total:1.234"; " ,0.00;- ,0.00" -> " 1.234,50" / "- 1.234,50"; ",0.00".
// Sections are positive;negative;zero (the negative section prints the absolute value, a
// single section prefixes '-'); '0' is a digit always shown, '#' one shown when significant,
// ',' anywhere in the number asks for grouping, '.' is the decimal point; anything else, and
// text in quotes, is copied. Separators come from QLocale(). An empty format gives the plain
// number.
QString formatSummary(const QString& format, double value);

} // namespace vorta
