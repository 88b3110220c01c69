/*
 * Turns what a user typed into SQL text and bound values: LIKE patterns, readings of numbers and
 * dates, and range conditions on date-time columns. The functions share no state and build on one
 * another, as likePattern does on escapeLike. Patterns carry backslash escapes, so the LIKE that
 * uses one needs likeEscape() after it. dayCondition returns SQL together with a map of the values
 * it names, the form bindValues takes; checkOwnValues compares such a map with a statement's
 * parameter names in both directions.
 */
#include "SqlCompare.h"

#include "DatabaseError.h"
#include "Params.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vorta::SqlCompare {

bool isLike(Comparison c) {
    return c == Comparison::Contains || c == Comparison::StartsWith || c == Comparison::EndsWith;
}

QString sqlOperator(Comparison c) {
    switch (c) {
    case Comparison::Equal:
        return QStringLiteral("=");
    case Comparison::NotEqual:
        return QStringLiteral("<>");
    case Comparison::Less:
        return QStringLiteral("<");
    case Comparison::LessEqual:
        return QStringLiteral("<=");
    case Comparison::Greater:
        return QStringLiteral(">");
    case Comparison::GreaterEqual:
        return QStringLiteral(">=");
    // The LIKE family shares the return below. Without a default label a compiler can warn when a
    // new comparison is not handled here.
    case Comparison::Contains:
    case Comparison::StartsWith:
    case Comparison::EndsWith:
        break;
    }
    return QStringLiteral("LIKE");
}

QString likeEscape() {
    return QStringLiteral("ESCAPE '\\'");
}

QString escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        // The backslash is escaped too, or a typed one would change the meaning of the character
        // after it: 50%_a\b becomes 50\%\_a\\b.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likePattern(Comparison c, const QString& text) {
    const QString literal = escapeLike(text);
    const QChar any = QLatin1Char('%');
    switch (c) {
    case Comparison::Contains:
        return any + literal + any;
    case Comparison::StartsWith:
        return literal + any;
    case Comparison::EndsWith:
        return any + literal;
    // Other comparisons get the escaped text without wildcards.
    default:
        return literal;
    }
}

QString numberAsText(const QString& column) {
    // Trailing zeros go only when there is a decimal point and no exponent; an integral value
    // loses its point too.
    const QString text = QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(column);
    // '1.5000' becomes '1.5', and '2.0000' goes through '2.' to '2'. '100' has no point and is
    // kept, or it would shrink to '1'; '1.5e+20' is kept because trimming would cut its exponent
    // to 2.
    return QStringLiteral("CASE WHEN %1 LIKE '%.%' AND %1 NOT LIKE '%e%' "
                          "THEN RTRIM(RTRIM(%1, '0'), '.') ELSE %1 END")
        .arg(text);
}

QDate typedDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks only the digit counts; an impossible day such as 31/02/2024 comes out of
    // QDate as an invalid date.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

std::optional<double> typedNumber(const QString& text) {
    static const QRegularExpression brazilian(
        QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    const QString t = text.trimmed();
    bool ok = false;
    // A group needs exactly three digits, so "1.500" is read here as 1500, while "1.5" does not
    // match and falls through to be read as 1.5.
    if (brazilian.match(t).hasMatch()) {
        QString plain = t;
        // Points go before the comma turns into one, or the decimal mark would be removed as well:
        // "1.500,25" becomes "1500.25".
        plain.remove(QLatin1Char('.'));
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
        const double value = QLocale::c().toDouble(plain, &ok);
        if (ok)
            return value;
    }
    // "nan" and "inf" read as numbers in C; no column holds them and no user means them.
    const double value = QLocale::c().toDouble(t, &ok);
    if (ok && std::isfinite(value))
        return value;
    return std::nullopt;
}

QVariant dayStart(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

QVariant nextDayStart(const QDate& day) {
    // Adds a calendar day, not 24 hours, so the result is also a midnight when the clocks change.
    return QDateTime(day.addDays(1), QTime(0, 0));
}

Condition dayCondition(const QString& column, Comparison c, const QDate& day,
                       const QString& dayParam, const QString& nextDayParam) {
    const QString from = QLatin1Char(':') + dayParam;
    const QString to = QLatin1Char(':') + nextDayParam;
    Condition out;
    // Every branch names the day parameter; the next day's value is added only where the SQL names
    // it, since a value without a parameter is an error when bound.
    out.values.insert(dayParam, dayStart(day));
    switch (c) {
    case Comparison::Contains:
    case Comparison::StartsWith:
    case Comparison::EndsWith:
    case Comparison::Equal:
        // The end is exclusive, so 23:59:59.999 still belongs to the day without depending on the
        // column's precision.
        out.sql = QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(column, from, to);
        out.values.insert(nextDayParam, nextDayStart(day));
        break;
    case Comparison::NotEqual:
        // A NULL column satisfies neither half, so such rows are not returned.
        out.sql = QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(column, from, to);
        out.values.insert(nextDayParam, nextDayStart(day));
        break;
    default:
        // With Greater, 10:00 on the day itself passes; with LessEqual, only its midnight and
        // earlier do.
        out.sql = QStringLiteral("%1 %2 %3").arg(column, sqlOperator(c), from);
        break;
    }
    return out;
}

void checkOwnValues(const QStringList& names, const QVariantMap& values) {
    for (const QString& name : names) {
        bool given = false;
        // Map keys are case-sensitive, hence a scan instead of a lookup. Only the key counts: a
        // null value is still a value given.
        for (auto it = values.cbegin(); it != values.cend() && !given; ++it)
            given = it.key().compare(name, Qt::CaseInsensitive) == 0;
        if (!given)
            throw Error(QStringLiteral("Parâmetro '%1' sem valor.").arg(name));
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!names.contains(it.key(), Qt::CaseInsensitive))
            throw Error(QStringLiteral("Parâmetro '%1' não encontrado").arg(it.key()));
    }
}

void bindValues(Params& params, const QVariantMap& values) {
    // Parameters that have no entry in the map are not touched.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        params.byName(it.key()).setValue(it.value());
}

} // namespace vorta::SqlCompare
