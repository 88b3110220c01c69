#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace vorta {

// A statement with its named parameters turned into positional '?' marks. Names are found
// outside string literals, quoted identifiers, -- and /* */ comments and PostgreSQL '::' casts.
struct ParsedSql {
    QString text;            // the statement with every :name replaced by ?, without comments
    QStringList occurrences; // the name behind each ?, in order (a name may repeat)
    QStringList names;       // distinct names (case-insensitive), in order of first appearance
};

ParsedSql parseSql(const QString& sql);

// True when the statement holds nothing but blanks and comments ("/* nada */"): running it
// would do nothing, so callers skip it.
bool isEmptyStatement(const QString& sql);

// How a value is bound. Unknown means "never set": it binds as null.
enum class ParamType { Unknown, Text, Integer, Float, DateTime, Blob };

class Param {
public:
    explicit Param(const QString& name) : m_name(name) {}

    const QString& name() const { return m_name; }
    ParamType type() const { return m_type; }
    // The value as it will be bound (null when unset or cleared).
    const QVariant& value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }

    // The type follows the variant (QString text, integral integer, double float, QDateTime or
    // QDate date-time, QByteArray blob); a null variant keeps the type and binds null. Empty
    // text binds null too, whatever column it goes to.
    void setValue(const QVariant& value);
    void setAsString(const QString& value);
    void setAsInteger(qlonglong value);
    void setAsFloat(double value);
    void setAsDateTime(const QDateTime& value);
    void setAsBlob(const QByteArray& value);
    // Null, keeping the type.
    void clear();

    QString asString() const;
    qlonglong asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    QByteArray asBlob() const;

private:
    QString m_name;
    ParamType m_type = ParamType::Unknown;
    QVariant m_value;
};

// The named parameters of one statement, in order of first appearance. A name used several
// times is one parameter: its value is bound to every occurrence.
class Params {
public:
    Params() = default;
    Params(const Params& other);
    Params& operator=(const Params& other);
    Params(Params&&) noexcept = default;
    Params& operator=(Params&&) noexcept = default;

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    // By position; throws vorta::Error when out of range.
    Param& at(int index);
    const Param& at(int index) const;
    // Case-insensitive; throws vorta::Error "Parâmetro 'X' não encontrado" when missing.
    Param& byName(const QString& name);
    const Param& byName(const QString& name) const;
    Param* find(const QString& name);
    const Param* find(const QString& name) const;
    Param& operator[](int index) { return at(index); }
    Param& operator[](const QString& name) { return byName(name); }
    QStringList names() const;

    // Sets every value to null.
    void clearValues();
    // Replaces the list by these names, keeping the value of every name that stays.
    void rebuild(const QStringList& names);
    // Values for a parsed statement's '?' marks, in order, ready for Database::exec.
    QVariantList bindValues(const QStringList& occurrences) const;

    // Range-for over Param&.
    auto begin() { return IteratorAdapter{m_items.begin()}; }
    auto end() { return IteratorAdapter{m_items.end()}; }

private:
    struct IteratorAdapter {
        std::vector<std::unique_ptr<Param>>::iterator it;
        Param& operator*() const { return **it; }
        IteratorAdapter& operator++() {
            ++it;
            return *this;
        }
        bool operator!=(const IteratorAdapter& o) const { return it != o.it; }
        bool operator==(const IteratorAdapter& o) const { return it == o.it; }
    };
    std::vector<std::unique_ptr<Param>> m_items;
};

} // namespace vorta
