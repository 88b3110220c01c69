#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vorta {

class Params;

// What a user's typed value means on a column, written once so that SQLite and PostgreSQL give
// the same answer: LIKE with an explicit escape character, numbers shown as text alike, dates
// typed dd/mm/yyyy compared by day.
namespace SqlCompare {

// The comparisons a search or a filter offers.
enum class Comparison {
    Contains,
    StartsWith,
    EndsWith,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual
};

bool isLike(Comparison c);
// "=", "<>", "<", "<=", ">", ">=" or "LIKE".
QString sqlOperator(Comparison c);

// Appended to every LIKE: PostgreSQL reads '\' as an escape by default and SQLite has none.
QString likeEscape();
// TEXT with '\', '%' and '_' escaped, so that LIKE ... ESCAPE '\' reads them as themselves.
QString escapeLike(const QString& text);
// The pattern for a LIKE comparison on the literal TEXT: wildcards around it as C says.
QString likePattern(Comparison c, const QString& text);

// COLUMN (an SQL expression of a number) as text, the same on both backends: PostgreSQL shows a
// NUMERIC(15,4) 1.5 as "1.5000", SQLite as "1.5"; here both give "1.5", and 2 is "2".
QString numberAsText(const QString& column);

// A date as a user types it: dd/mm/yyyy (one-digit day and month allowed); null when it is not
// one.
QDate typedDate(const QString& text);

// A number as a Brazilian user types it ("1.500,25": '.' groups thousands, ',' is the decimal
// comma) whatever the system's locale; when the text is not that, a plain "1.5" with the point
// as the decimal separator. Empty when it is neither, and for "nan" and "inf".
std::optional<double> typedNumber(const QString& text);

// A condition with the values of the parameters it names.
struct Condition {
    QString sql;
    QVariantMap values;
};

// COLUMN (a date-time) compared with DAY, bound as date-times under DAYPARAM (the day's midnight)
// and NEXTDAYPARAM (the next day's). Equal and the LIKE comparisons take the whole day, NotEqual
// every other moment; the others compare with the day's midnight, as a date-time value would.
Condition dayCondition(const QString& column, Comparison c, const QDate& day,
                       const QString& dayParam, const QString& nextDayParam);
// The day's midnight and the next day's, as bound.
QVariant dayStart(const QDate& day);
QVariant nextDayStart(const QDate& day);

// Checks a caller's VALUES (by parameter name, case-insensitive) against NAMES, the parameters
// of the statement the caller wrote: every name needs a value and every value a name. Throws
// vorta::Error saying which name is wrong.
void checkOwnValues(const QStringList& names, const QVariantMap& values);
// Sets VALUES into PARAMS (names as in checkOwnValues); a value naming no parameter is an error.
void bindValues(Params& params, const QVariantMap& values);

} // namespace SqlCompare

} // namespace vorta
