#include "Params.h"

#include "ColumnTypes.h"
#include "DatabaseError.h"

namespace vorta {

namespace {

// Names may start with a digit: the old statements name positional values ":1".
bool isNameStart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Copies a quoted run (string literal or quoted identifier) starting at I, including both
// quotes; a doubled quote inside is just two runs back to back. Returns the index after it.
qsizetype skipQuoted(const QString& sql, qsizetype i, QString& out) {
    // The opening character decides which quote closes the run, so a " inside '...' is plain text.
    // Without a closing quote the run extends to the end of the statement. 'it''s' is copied as
    // 'it' and then, on the caller's next turn, 's'.
    const QChar quote = sql.at(i);
    qsizetype end = sql.indexOf(quote, i + 1);
    end = end < 0 ? sql.size() : end + 1;
    out += QStringView(sql).mid(i, end - i);
    return end;
}

} // namespace

// A single left-to-right scan; each branch consumes a whole token, so a colon inside a quoted run
// or a comment never reaches the parameter branch. "a = :x or b = :X" gives the text "a = ? or b =
// ?", occurrences x, X and names x.
ParsedSql parseSql(const QString& sql) {
    ParsedSql result;
    result.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i, result.text);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // Comments are left out of the text that runs: Qt's own placeholder scan does not
            // know them and would take a ':word' or '?' inside one for a parameter.
            qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            // Stops on the line break, not after it, so the break is still copied and keeps the
            // two lines apart.
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            result.text += QLatin1Char(' ');
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            result.text += QLatin1String("::"); // a PostgreSQL cast, never a parameter
            // Both colons are consumed together; taking just one would leave ":text" of "x::text"
            // to be read as a parameter.
            i += 2;
        } else if (c == QLatin1Char(':') && isNameStart(next)) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            result.occurrences << name;
            if (!result.names.contains(name, Qt::CaseInsensitive))
                result.names << name;
            result.text += QLatin1Char('?');
            i = end;
        } else {
            result.text += c;
            ++i;
        }
    }
    return result;
}

// Semicolons count as blanks too, so ";;" is empty. The first character outside blanks and
// comments settles the answer, and an unclosed comment runs to the end.
bool isEmptyStatement(const QString& sql) {
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// ---- Param

void Param::setValue(const QVariant& value) {
    if (value.isNull()) {
        m_value = QVariant();
        return;
    }
    switch (kindOfType(value.typeId())) {
    case FieldKind::Integer:
        setAsInteger(value.toLongLong());
        break;
    case FieldKind::Float:
        setAsFloat(value.toDouble());
        break;
    case FieldKind::DateTime:
        setAsDateTime(value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                         : value.toDateTime());
        break;
    case FieldKind::Blob:
        setAsBlob(value.toByteArray());
        break;
    case FieldKind::Text:
    case FieldKind::Memo:
        setAsString(value.toString());
        break;
    }
}

void Param::setAsString(const QString& value) {
    m_type = ParamType::Text;
    // Empty text is null, as on the database the statements were written for: a code cleared
    // in an editor and bound through its text must reach a numeric or date column as NULL
    // (PostgreSQL refuses '' there, SQLite would store the text in an INTEGER column).
    m_value = value.isEmpty() ? QVariant() : QVariant(value);
}

void Param::setAsInteger(qlonglong value) {
    m_type = ParamType::Integer;
    m_value = value;
}

void Param::setAsFloat(double value) {
    m_type = ParamType::Float;
    m_value = value;
}

void Param::setAsDateTime(const QDateTime& value) {
    m_type = ParamType::DateTime;
    // An invalid date-time becomes null, while the type still says DateTime.
    m_value = value.isValid() ? QVariant(value) : QVariant();
}

void Param::setAsBlob(const QByteArray& value) {
    m_type = ParamType::Blob;
    // Unlike text, an empty array is stored as it is and not turned into null.
    m_value = value;
}

void Param::clear() {
    m_value = QVariant();
}

QString Param::asString() const {
    return m_value.toString();
}
qlonglong Param::asInteger() const {
    return m_value.toLongLong();
}
double Param::asFloat() const {
    return m_value.toDouble();
}
QDateTime Param::asDateTime() const {
    return m_value.toDateTime();
}
QByteArray Param::asBlob() const {
    return m_value.toByteArray();
}

// ---- Params

Params::Params(const Params& other) {
    *this = other;
}

// Copies each Param, since the list owns its items through unique_ptr. References into the
// target's old items end here. The self-assignment test matters: clearing first would wipe the
// source.
Params& Params::operator=(const Params& other) {
    if (this == &other)
        return *this;
    m_items.clear();
    for (const auto& p : other.m_items)
        m_items.push_back(std::make_unique<Param>(*p));
    return *this;
}

Param& Params::at(int index) {
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("Índice de parâmetro fora dos limites: %1").arg(index));
    return *m_items[size_t(index)];
}

const Param& Params::at(int index) const {
    // The const overloads reuse the non-const lookup, which modifies nothing, and give the result
    // back as const.
    return const_cast<Params*>(this)->at(index);
}

Param* Params::find(const QString& name) {
    for (const auto& p : m_items)
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

const Param* Params::find(const QString& name) const {
    return const_cast<Params*>(this)->find(name);
}

Param& Params::byName(const QString& name) {
    if (Param* p = find(name))
        return *p;
    throw Error(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

const Param& Params::byName(const QString& name) const {
    return const_cast<Params*>(this)->byName(name);
}

QStringList Params::names() const {
    QStringList result;
    for (const auto& p : m_items)
        result << p->name();
    return result;
}

void Params::clearValues() {
    for (const auto& p : m_items)
        p->clear();
}

// Moves the Param objects themselves, so pointers to a name that stays remain good, along with its
// type and first spelling. From a, b to b, c: b is moved, c starts as Unknown and a is destroyed
// with the old list. The test for p skips slots already moved out.
void Params::rebuild(const QStringList& names) {
    std::vector<std::unique_ptr<Param>> items;
    for (const QString& name : names) {
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto& p) {
            return p && p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != m_items.end())
            items.push_back(std::move(*it));
        else
            items.push_back(std::make_unique<Param>(name));
    }
    m_items = std::move(items);
}

QVariantList Params::bindValues(const QStringList& occurrences) const {
    QVariantList values;
    values.reserve(occurrences.size());
    for (const QString& name : occurrences) {
        const Param* p = find(name);
        // An unknown name still adds a null, because the list must have exactly one value per
        // mark.
        values << (p ? p->value() : QVariant());
    }
    return values;
}

} // namespace vorta
