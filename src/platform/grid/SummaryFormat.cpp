/*
 * Formats a footer number by a format text of up to three sections. formatSummary() picks the
 * section by the value's sign, splitPattern() separates its literal text from the digit pattern,
 * and formatNumber() renders the absolute value with the locale's separators. The sign is added
 * last, once the rounded digits are known.
 */
#include "SummaryFormat.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace vorta {

namespace {

// Quotes stay in the sections because splitPattern() still needs them; a semicolon inside quotes
// does not split, so 0;'a;b' gives two sections. An empty format gives one empty section.
QStringList splitSections(const QString& format) {
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') ||
           c == QLatin1Char(',');
}

// One section: literal text before the number, the number's pattern, literal text after.
struct Pattern {
    QString prefix;
    QString core;
    QString suffix;
};

// The number is one unbroken run of placeholders. Other text or a quote ends it, and later
// placeholders are copied to the suffix: "Total:,0" splits into "Total:" and ",0".
Pattern splitPattern(const QString& section) {
    Pattern p;
    QChar quote;
    int stage = 0; // 0 prefix, 1 core, 2 suffix
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (stage == 0 ? p.prefix : p.suffix) += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            if (stage == 1)
                stage = 2;
            continue;
        }
        if (isPlaceholder(c) && stage < 2) {
            stage = 1;
            p.core += c;
        } else {
            if (stage == 1)
                stage = 2;
            (stage == 0 ? p.prefix : p.suffix) += c;
        }
    }
    return p;
}

QString formatNumber(const QString& core, double value) {
    const QLocale locale;
    const int point = core.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? core : core.left(point);
    const QString fractionPart = point < 0 ? QString() : core.mid(point + 1);
    const bool grouping = core.contains(QLatin1Char(','));
    const int minInteger = int(integerPart.count(QLatin1Char('0')));
    const int minFraction = int(fractionPart.count(QLatin1Char('0')));
    const int maxFraction = minFraction + int(fractionPart.count(QLatin1Char('#')));

    // QString::number() always writes a plain point, so the search below works in any locale.
    const QString fixed = QString::number(std::abs(value), 'f', maxFraction);
    const int dot = fixed.indexOf(QLatin1Char('.'));
    QString digits = dot < 0 ? fixed : fixed.left(dot);
    QString fraction = dot < 0 ? QString() : fixed.mid(dot + 1);
    // Digits asked for by '#' are dropped when zero: 2.5 with "0.0##" is first 2.500, then 2.5.
    while (fraction.size() > minFraction && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a '0' before the point, a lone zero disappears: 0.5 with "#.00" starts at the
    // decimal point.
    if (digits == QLatin1String("0") && minInteger == 0)
        digits.clear();
    while (digits.size() < minInteger)
        digits.prepend(QLatin1Char('0'));
    if (grouping && !locale.groupSeparator().isEmpty()) {
        // Going from right to left keeps the remaining positions valid: 1234567 gets separators at
        // 4, then at 1. Stopping above 0 avoids a leading one for 123.
        for (int i = int(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, locale.groupSeparator());
    }
    if (!fraction.isEmpty())
        digits += locale.decimalPoint() + fraction;
    return digits;
}

} // namespace

QString formatSummary(const QString& format, double value) {
    if (format.isEmpty())
        return QLocale().toString(value, 'g', 15);
    const QStringList sections = splitSections(format);
    QString section = sections.value(0);
    bool minus = false;
    // An empty section counts as absent, so -3 with "0.00;" uses the first section and gets a
    // minus sign.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
    } else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    } else if (value < 0) {
        minus = true;
    }
    const Pattern pattern = splitPattern(section);
    // A section without placeholders prints only its text, for instance a word in place of zero.
    if (pattern.core.isEmpty())
        return pattern.prefix + pattern.suffix;
    QString number = formatNumber(pattern.core, value);
    // Rounding may leave nothing but zeros: no minus sign in front of them.
    bool allZero = true;
    for (const QChar c : number) {
        if (c.isDigit() && c != QLatin1Char('0'))
            allZero = false;
    }
    // The sign goes directly before the digits, after the prefix: "Total:0" with -3 gives
    // "Total:-3".
    if (minus && !allZero)
        number.prepend(QLatin1Char('-'));
    return pattern.prefix + number + pattern.suffix;
}

} // namespace vorta
