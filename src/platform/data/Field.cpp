/*
 * Moves a column's value between the form a backend delivers, the typed variant a record carries,
 * and the text a user reads or types. A field holds no value itself: reads, writes, old values and
 * the modified state go through the query's private object under the field's index. On the way
 * out, text() gives an editable form and displayText() applies the field's mask, using
 * hand-written number and date formatters. On the way in, setText() parses by kind and ends in
 * setValue(), throwing before anything is set when the text cannot be read. Of the two detail
 * conversions, readValue leaves what it cannot convert as it is, while toFieldValue throws for
 * unreadable numbers and dates.
 */
#include "Field.h"

#include "DatabaseError.h"
#include "QueryPrivate.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vorta {

namespace {

QDateTime dateTimeOf(const QDate& date, const QTime& time = QTime(0, 0)) {
    return QDateTime(date, time);
}

// Seconds are the precision both backends store; anything finer would never round-trip.
QDateTime toSeconds(const QDateTime& dt) {
    const QTime t = dt.time();
    if (t.msec() == 0)
        return dt;
    // The fraction is cut, not rounded, so 10:00:05.999 becomes 10:00:05 and can never move into
    // the next second or day.
    return QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second()), dt.timeSpec());
}

bool isIntegral(int typeId) {
    return kindOfType(typeId) == FieldKind::Integer;
}

// Returned for the caller to throw. The callers pass the text before trimming, so the message
// quotes exactly what was given.
Error notNumeric(const QString& text) {
    return Error(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
}

Error notDate(const QString& text) {
    return Error(QStringLiteral("'%1' não é uma data válida").arg(text));
}

// dd/mm/yyyy [hh:nn[:ss]], the way the users type dates; two-digit years fall in 1950-2049.
QDateTime parseTypedDate(const QString& text, bool* ok) {
    // Compiled once, on the first call. The anchors make the whole text count, and an hour needs
    // its minutes while seconds may be missing: "5/3/49 8:07" gives 5 March 2049, 08:07:00.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
    *ok = false;
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    // Only the length of the typed year decides: 49 becomes 2049, 50 becomes 1950, and a year of
    // four digits is taken as typed.
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    QTime time(0, 0);
    if (m.capturedLength(4) > 0)
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0);
    // The pattern checks only digit counts, so impossible values such as 31/02/2024 or 25:00 are
    // caught here. ok is still false at this point, which is how the caller tells failure from a
    // result.
    if (!date.isValid() || !time.isValid())
        return {};
    *ok = true;
    return dateTimeOf(date, time);
}

// |v| as decimal digits rounded half away from zero at FRACDIGITS places, after cutting it to
// 15 significant digits (so 1.005 shows as 1.01, as users expect from the stored decimal).
void decimalDigits(double v, int fracDigits, QString& intPart, QString& fracPart) {
    // Scientific notation with 14 decimals always gives 15 significant digits, so the rounding
    // below works on decimal characters and not on the binary value.
    const QString e = QString::number(std::abs(v), 'e', 14); // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const QString mant = e.left(1) + e.mid(2, ePos - 2);
    const int exp = e.mid(ePos + 1).toInt();
    // Number of digits before the decimal point. For 123.45 the exponent is 2, so the point stands
    // after 3 digits; zero or less means the value is below 1.
    const int pointPos = exp + 1;
    QString digits;
    int intLen;
    if (pointPos <= 0) {
        // Zeros are put in front so that one integer digit exists. For 0.05 the exponent is -2 and
        // pointPos is -1, so two zeros give "005000...": integer part "0", decimals "05000...".
        digits = QString(-pointPos + 1, QLatin1Char('0')) + mant;
        intLen = 1;
    } else if (pointPos >= mant.size()) {
        // The integer part is longer than the 15 digits available, so zeros fill it: 1e15 has
        // pointPos 16 and gets one zero.
        digits = mant + QString(pointPos - mant.size(), QLatin1Char('0'));
        intLen = pointPos;
    } else {
        digits = mant;
        intLen = pointPos;
    }
    // Digits that survive, counted from the left. Padding to this length guarantees that fracPart
    // has exactly fracDigits characters, which formatNumber relies on when it trims zeros.
    const int keep = intLen + fracDigits;
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    if (digits.size() > keep) {
        const bool up = digits.at(keep) >= QLatin1Char('5');
        digits.truncate(keep);
        if (up) {
            // Carries the rounding leftwards: each 9 turns into 0 until a smaller digit takes the
            // one.
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits.at(i) == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                } else {
                    digits[i] = QChar(digits.at(i).unicode() + 1);
                    break;
                }
            }
            // Every kept digit was a 9, so the number grows by one integer digit. 9.99 at one
            // place keeps "99", which turns into "00" and then "100"; with intLen now 2 the result
            // is "10" and "0".
            if (i < 0) {
                digits.prepend(QLatin1Char('1'));
                ++intLen;
            }
        }
    }
    intPart = digits.left(intLen);
    fracPart = digits.mid(intLen);
    while (intPart.size() > 1 && intPart.at(0) == QLatin1Char('0'))
        intPart.remove(0, 1);
}

// Splits a number mask at the semicolons outside quotes. The quote characters stay in the sections
// because formatNumber interprets them again. The last section is added even when empty, so the
// list always has a first element.
QStringList formatSections(const QString& format) {
    QStringList sections;
    QString cur;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    sections << cur;
    return sections;
}

// Number masks: 0 a digit always shown, # a digit when needed, '.' the decimal point, ','
// anywhere in the integer part asks for thousands grouping; quoted or other characters are
// literal. Up to three sections: positive;negative;zero. Separators come from QLocale().
QString formatNumber(double v, const QString& format) {
    const QStringList sections = formatSections(format);
    QString section = sections.at(0);
    bool sign = v < 0;
    if (v < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        // A negative section brings its own marks, so no minus sign is added. With
        // "#,##0.00;(#,##0.00)" and English separators, -1234.5 shows as (1,234.50).
        sign = false;
    } else if (v == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        // Chosen by the exact value: 0.001 still uses the first section, even if it rounds to zero
        // there.
        section = sections.at(2);
    }
    QString prefix, suffix;
    // fracMax is where the decimals are rounded, fracZeros how many of them stay even when zero.
    // "0.0#" gives 2 and 1, so 1.5 shows as 1.5 and 1.25 as 1.25.
    int intZeros = 0, fracZeros = 0, fracMax = 0;
    bool grouping = false, seenDigit = false, seenPoint = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            suffix.clear(); // text between placeholders is not kept
            if (seenPoint) {
                ++fracMax;
                if (c == QLatin1Char('0'))
                    fracZeros = fracMax;
            } else if (c == QLatin1Char('0')) {
                ++intZeros;
            }
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            // From the point on, literals belong to the suffix, even when no digit placeholder
            // came before it.
            seenDigit = true;
        } else if (c == QLatin1Char(',')) {
            grouping = grouping || !seenPoint;
            seenDigit = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    QString intPart, fracPart;
    decimalDigits(v, fracMax, intPart, fracPart);
    // Drops only the zeros that # placeholders allow to be missing; decimalDigits always delivers
    // fracMax places.
    while (fracPart.size() > fracZeros && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    // Without a 0 in the integer part of the mask, a lone zero is not shown: "#.##" turns 0.5 into
    // .5 and zero into an empty number.
    if (intPart == QLatin1String("0") && intZeros == 0)
        intPart.clear();
    while (intPart.size() < intZeros)
        intPart.prepend(QLatin1Char('0'));
    // Must be tested before grouping, since separators would spoil the count of zeros. It looks at
    // the rounded digits, so -0.001 under "0.00" shows as 0.00 without a minus sign.
    const bool zero = intPart.count(QLatin1Char('0')) == intPart.size() &&
                      fracPart.count(QLatin1Char('0')) == fracPart.size();
    const QLocale locale;
    if (grouping) {
        const QString sep = locale.groupSeparator();
        // Works from right to left so that an insertion does not shift the positions still to
        // come: 1234567 is split at 4 and then at 1.
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, sep);
    }
    QString result = prefix + intPart;
    if (!fracPart.isEmpty())
        result += locale.decimalPoint() + fracPart;
    result += suffix;
    if (sign && !zero)
        result.prepend(locale.negativeSign());
    return result;
}

// Date masks: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn,
// s ss, z zzz; letters in any case; quoted text literal.
QString formatDateTime(const QDateTime& dt, const QString& format) {
    const QLocale locale;
    const QDate date = dt.date();
    const QTime time = dt.time();
    QString out;
    // True after an hour until another date or time part or an unquoted letter appears. In
    // "dd/mm/yyyy hh:mm" the first mm is the month and the second the minutes. Quoted text leaves
    // it alone, so "hh'h'mm" also reads minutes.
    bool afterHour = false;
    const qsizetype n = format.size();
    qsizetype i = 0;
    auto pad = [](int value, int width) {
        return QString::number(value).rightJustified(width, QLatin1Char('0'));
    };
    while (i < n) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote that is never closed takes the rest of the mask as literal text.
            qsizetype end = format.indexOf(c, i + 1);
            if (end < 0)
                end = n;
            out += QStringView(format).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // The length of a run of one letter, whatever its case, selects the form of the part.
        qsizetype run = 1;
        while (i + run < n && format.at(i + run).toLower() == lc)
            ++run;
        switch (lc.unicode()) {
        case 'd':
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += pad(date.day(), 2);
            else if (run == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            afterHour = false;
            break;
        case 'm':
            // Only m and mm can mean minutes; three or more letters name the month even right
            // after an hour.
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            } else if (run == 1) {
                out += QString::number(date.month());
            } else if (run == 2) {
                out += pad(date.month(), 2);
            } else if (run == 3) {
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            } else {
                out += locale.monthName(date.month(), QLocale::LongFormat);
            }
            afterHour = false;
            break;
        case 'y':
            out += run <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            afterHour = false;
            break;
        case 'h':
            out += run == 1 ? QString::number(time.hour()) : pad(time.hour(), 2);
            afterHour = true;
            break;
        case 'n':
            out += run == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            afterHour = false;
            break;
        case 's':
            out += run == 1 ? QString::number(time.second()) : pad(time.second(), 2);
            afterHour = false;
            break;
        case 'z':
            out += run < 3 ? QString::number(time.msec()) : pad(time.msec(), 3);
            afterHour = false;
            break;
        default:
            out += QString(run, c);
            // a separator keeps "hh:mm" reading mm as minutes
            if (lc.isLetter())
                afterHour = false;
            break;
        }
        i += run;
    }
    return out;
}

QString plainFloat(double v) {
    // The default locale is also the one setText() parses with, so the decimal separator written
    // here is understood when the text comes back.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 15 significant digits: 0.1 + 0.2 shows as 0.3
    const double rounded = QString::number(v, 'g', 15).toDouble();
    return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

// A date alone as its day; a date-time with its time of day unless that is midnight.
QString plainDateTime(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QDateTime dt = value.toDateTime();
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

namespace detail {

// Brings a stored value to the type its kind promises. It does not throw: text that is no number
// stays text in a numeric field, so callers of the result must still expect a string.
QVariant readValue(const QVariant& stored, FieldKind kind) {
    if (stored.isNull())
        return {};
    const int type = stored.typeId();
    switch (kind) {
    case FieldKind::DateTime:
        if (type == QMetaType::QString)
            return Database::fromDb(stored);
        if (type == QMetaType::QDate)
            return dateTimeOf(stored.toDate());
        return stored;
    case FieldKind::Integer:
        if (type == QMetaType::LongLong)
            return stored;
        // Halves round away from zero, so a stored 2.5 reads as 3.
        if (type == QMetaType::Double)
            return qlonglong(std::llround(stored.toDouble()));
        if (isIntegral(type))
            return stored.toLongLong();
        if (type == QMetaType::QString) {
            bool ok = false;
            const qlonglong v = stored.toString().toLongLong(&ok);
            return ok ? QVariant(v) : stored;
        }
        return stored;
    case FieldKind::Float:
        if (type == QMetaType::Double)
            return stored;
        if (isIntegral(type))
            return stored.toDouble();
        if (type == QMetaType::QString) {
            bool ok = false;
            const double v = stored.toString().toDouble(&ok);
            return ok ? QVariant(v) : stored;
        }
        return stored;
    case FieldKind::Text:
    case FieldKind::Memo:
        if (type == QMetaType::QString)
            return stored;
        if (type == QMetaType::QDateTime)
            return Database::dateTimeText(stored.toDateTime());
        if (type == QMetaType::QByteArray)
            return QString::fromUtf8(stored.toByteArray());
        return stored.toString();
    case FieldKind::Blob:
        if (type == QMetaType::QString)
            return stored.toString().toUtf8();
        return stored;
    }
    return stored;
}

// Turns an assigned value into the field's type. Null stays null, blank text becomes null for
// numbers and dates, and an invalid date is null too, while unreadable text throws.
QVariant toFieldValue(const QVariant& value, FieldKind kind, int size) {
    if (value.isNull())
        return {};
    const int type = value.typeId();
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo: {
        QString s = type == QMetaType::QDateTime    ? Database::dateTimeText(value.toDateTime())
                    : type == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                    : value.toString();
        if (s.isEmpty())
            return {}; // the database keeps no empty text apart from null
        // Longer text is cut silently at the field's size. A size of zero means no limit, and a
        // memo is never cut.
        if (kind == FieldKind::Text && size > 0 && s.size() > size)
            s.truncate(size);
        return s;
    }
    case FieldKind::Integer: {
        if (isIntegral(type))
            return value.toLongLong();
        if (type == QMetaType::Double || type == QMetaType::Float) {
            const double d = value.toDouble();
            // Checked before rounding, because infinity and NaN have no integer result.
            if (!std::isfinite(d))
                throw notNumeric(value.toString());
            return qlonglong(std::llround(d));
        }
        if (type == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            const qlonglong v = s.toLongLong(&ok);
            if (ok)
                return v;
            // Second chance for whole numbers written another way: "12.0" gives 12 and "1e3" gives
            // 1000. "12.5" is refused, although the same value passed as a double is rounded to
            // 13.
            const double d = s.toDouble(&ok);
            if (ok && std::isfinite(d) && d == std::trunc(d))
                return qlonglong(d);
        }
        throw notNumeric(value.toString());
    }
    case FieldKind::Float: {
        bool ok = false;
        double d = 0;
        if (type == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            // This conversion ignores the user's locale and expects a point: "1.5" is accepted and
            // "1,5" throws. Text typed by the user goes through setText(), which follows the
            // locale.
            d = s.toDouble(&ok);
        } else if (isIntegral(type) || kindOfType(type) == FieldKind::Float) {
            d = value.toDouble(&ok);
        }
        // ok is also still false for types that are no number at all, such as a date, so these
        // throw here as well.
        if (!ok || !std::isfinite(d))
            throw notNumeric(value.toString());
        return d;
    }
    case FieldKind::DateTime: {
        if (type == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            if (!dt.isValid())
                return {};
            return toSeconds(dt);
        }
        if (type == QMetaType::QDate) {
            if (!value.toDate().isValid())
                return {};
            return dateTimeOf(value.toDate());
        }
        if (type == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            // The database's own text form is tried first, and the form users type only when that
            // fails.
            QDateTime dt = Database::parseDateTimeText(s, &ok);
            if (!ok)
                dt = parseTypedDate(s, &ok);
            if (ok)
                return toSeconds(dt);
        }
        throw notDate(value.toString());
    }
    case FieldKind::Blob:
        if (type == QMetaType::QString)
            return value.toString().toUtf8();
        return value.toByteArray();
    }
    return value;
}

} // namespace detail

// Takes no index, yet value access depends on m_index. The query pointer is used without a check
// by every value access, so it must be valid whenever the field is read or written.
Field::Field(Query* query, const QString& name, FieldKind kind, int size)
    : m_query(query), m_name(name), m_kind(kind), m_size(size) {}

// An explicitly set width wins. Otherwise text uses its size, or 20 when it has none, and the
// other kinds have a fixed width.
int Field::displayWidth() const {
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_kind) {
    case FieldKind::Text:
        return m_size > 0 ? m_size : 20;
    case FieldKind::Integer:
        return 11;
    case FieldKind::DateTime:
        return 18;
    default:
        return 10;
    }
}

QVariant Field::value() const {
    return m_query->d->currentValue(m_index);
}

void Field::setValue(const QVariant& value) {
    m_query->d->setCurrentValue(m_index, value);
}

QVariant Field::oldValue() const {
    return m_query->d->oldValue(m_index);
}

bool Field::isNull() const {
    return value().isNull();
}

// The same text as text(), so numbers and dates follow the edit form and not the display mask.
QString Field::asString() const {
    return text();
}

void Field::setAsString(const QString& value) {
    setText(value);
}

// Null gives 0, as does text that is no integer; isNull() tells a real zero apart.
qlonglong Field::asInteger() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

void Field::setAsInteger(qlonglong value) {
    setValue(value);
}

double Field::asFloat() const {
    return value().toDouble();
}

void Field::setAsFloat(double value) {
    setValue(value);
}

// A value that is still text is parsed from the database's text form, not from the dd/mm/yyyy form
// users type.
QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return Database::parseDateTimeText(v.toString());
    return v.toDateTime();
}

// An invalid date-time is stored as null.
void Field::setAsDateTime(const QDateTime& value) {
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

QByteArray Field::asBlob() const {
    return value().toByteArray();
}

void Field::setAsBlob(const QByteArray& value) {
    setValue(value);
}

QString Field::text() const {
    return editText(value(), m_kind);
}

// Reads what text() wrote, by the field's kind; blank input clears a number or a date to null.
void Field::setText(const QString& text) {
    const QString t = text.trimmed();
    switch (m_kind) {
    case FieldKind::Integer: {
        if (t.isEmpty()) {
            setValue(QVariant());
            return;
        }
        bool ok = false;
        // Parsed by the default locale, so its group separators are accepted: with Brazilian
        // settings "1.234" is 1234.
        const qlonglong v = QLocale().toLongLong(t, &ok);
        if (!ok)
            throw notNumeric(text);
        setValue(v);
        return;
    }
    case FieldKind::Float: {
        if (t.isEmpty()) {
            setValue(QVariant());
            return;
        }
        bool ok = false;
        const double v = QLocale().toDouble(t, &ok);
        if (!ok || !std::isfinite(v))
            throw notNumeric(text);
        setValue(v);
        return;
    }
    case FieldKind::DateTime: {
        if (t.isEmpty()) {
            setValue(QVariant());
            return;
        }
        bool ok = false;
        // Only the dd/mm/yyyy form is accepted here, unlike toFieldValue, which also takes the
        // database's text form.
        const QDateTime dt = parseTypedDate(t, &ok);
        if (!ok)
            throw notDate(text);
        setValue(dt);
        return;
    }
    default:
        // The other kinds receive the text as given; the trimmed copy is not used, so outer blanks
        // are kept.
        setValue(text);
        return;
    }
}

QString Field::displayText() const {
    return formatValue(value(), m_kind, m_displayFormat);
}

bool Field::isModified() const {
    return m_query->d->fieldModified(m_index);
}

// Needs no field, only a value and its kind. The results for numbers and dates are in the forms
// setText() parses.
QString Field::editText(const QVariant& value, FieldKind kind) {
    if (value.isNull())
        return {};
    switch (kind) {
    case FieldKind::Integer:
        if (value.typeId() == QMetaType::Double)
            return QString::number(std::llround(value.toDouble()));
        return QString::number(value.toLongLong());
    case FieldKind::Float:
        return plainFloat(value.toDouble());
    case FieldKind::DateTime:
        // Text that was never converted to a date is shown as it is.
        if (value.typeId() == QMetaType::QString)
            return value.toString();
        return plainDateTime(value);
    case FieldKind::Blob:
        // A placeholder only; the bytes themselves come from asBlob().
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QString Field::formatValue(const QVariant& value, FieldKind kind, const QString& format) {
    // Comes before the mask is looked at, so null shows as empty and never uses the mask's zero
    // section.
    if (value.isNull())
        return {};
    if (format.isEmpty())
        return editText(value, kind);
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Float:
        return formatNumber(value.toDouble(), format);
    case FieldKind::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return formatDateTime(value.toDateTime(), format);
        // The mask applies only to a full date-time; a bare date or leftover text falls back to
        // the edit form.
        return editText(value, kind);
    default:
        return editText(value, kind);
    }
}

} // namespace vorta
