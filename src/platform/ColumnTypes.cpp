/*
 * Sorts the columns of an executed query into field kinds, whichever driver ran it. columnTypes
 * asks once for the SQLite statement handle: with it, each column is judged by its declared type
 * text, without it by the PostgreSQL type OID and, failing that, by its Qt type. Both kindFrom
 * helpers fill in kind and size and return whether they recognised the type. A column nobody
 * recognises keeps kind Text with known false, and kindOfValue can settle it later from a value.
 */
#include "ColumnTypes.h"

#include "Database.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace vorta {

namespace {

// A SQLite declared type ("VARCHAR(60)", "NUMERIC(15,4)", "TIMESTAMP") as a field kind.
bool kindFromDeclared(const QString& declared, ColumnType& col) {
    const QString t = declared.trimmed().toUpper();
    // An expression column has no declaration, so it leaves here with the column untouched.
    if (t.isEmpty())
        return false;
    static const QRegularExpression args(QStringLiteral(R"(\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))"));
    const auto m = args.match(t);
    const int first = m.hasMatch() ? m.captured(1).toInt() : 0;
    const bool hasScale = m.hasMatch() && m.capturedLength(2) > 0;
    // A missing scale counts as 0: NUMERIC(10) and NUMERIC(10,0) become Integer below, while
    // NUMERIC(15,4) and a bare NUMERIC, which has no match, become Float.
    const int scale = hasScale ? m.captured(2).toInt() : 0;
    col.known = true;
    // The first test that fits wins. INT and CHAR may stand anywhere in the text, so BIGINT and
    // NVARCHAR(20) are caught too.
    if (t.startsWith(QLatin1String("TIMESTAMP")) || t.startsWith(QLatin1String("DATE")))
        col.kind = FieldKind::DateTime;
    else if (t.contains(QLatin1String("INT")) || t.startsWith(QLatin1String("BOOL")))
        col.kind = FieldKind::Integer;
    else if (t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")) ||
             t.startsWith(QLatin1String("NUMBER")))
        col.kind = m.hasMatch() && scale == 0 ? FieldKind::Integer : FieldKind::Float;
    else if (t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("FLOA")) ||
             t.startsWith(QLatin1String("DOUB")))
        col.kind = FieldKind::Float;
    else if (t.contains(QLatin1String("CHAR"))) {
        col.kind = FieldKind::Text;
        col.size = first;
    } else if (t.startsWith(QLatin1String("TEXT")) || t.startsWith(QLatin1String("CLOB")))
        col.kind = FieldKind::Memo;
    else if (t.startsWith(QLatin1String("BLOB")) || t.startsWith(QLatin1String("BYTEA")))
        col.kind = FieldKind::Blob;
    else
        col.known = false;
    return col.known;
}

// PostgreSQL type OIDs the driver reports.
enum PgOid {
    // Built-in types have the same OID in every PostgreSQL database; an enum created by a user
    // gets its own and ends in the default case below.
    PgBool = 16,
    PgBytea = 17,
    PgInt8 = 20,
    PgInt2 = 21,
    PgInt4 = 23,
    PgText = 25,
    PgFloat4 = 700,
    PgFloat8 = 701,
    PgBpchar = 1042,
    PgVarchar = 1043,
    PgDate = 1082,
    PgTimestamp = 1114,
    PgTimestampTz = 1184,
    PgNumeric = 1700
};

bool kindFromPostgres(const QSqlField& f, ColumnType& col) {
    col.known = true;
    switch (f.typeID()) {
    case PgBool:
    case PgInt2:
    case PgInt4:
    case PgInt8:
        col.kind = FieldKind::Integer;
        break;
    case PgFloat4:
    case PgFloat8:
        col.kind = FieldKind::Float;
        break;
    // Without a positive length the column is Float, even if its precision reads 0.
    case PgNumeric:
        // NUMERIC(p,0) is a code or a count: an integer, as SQLite stores it.
        col.kind = f.length() > 0 && f.precision() == 0 ? FieldKind::Integer : FieldKind::Float;
        break;
    case PgText:
        col.kind = FieldKind::Memo;
        break;
    case PgBpchar:
    case PgVarchar:
        col.kind = FieldKind::Text;
        col.size = f.length() > 0 ? f.length() : 0;
        break;
    case PgDate:
    case PgTimestamp:
    case PgTimestampTz:
        col.kind = FieldKind::DateTime;
        break;
    case PgBytea:
        col.kind = FieldKind::Blob;
        break;
    default:
        // Kind and size are still untouched here, so the caller can go on to the Qt type.
        col.known = false;
    }
    return col.known;
}

// The handle still belongs to the query's result: use it only while the query lives, and never
// finalize it. Null means the driver is not SQLite's.
sqlite3_stmt* sqliteStatement(const QSqlQuery& q) {
    const QSqlResult* r = q.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    // The cast below is valid only for this exact stored type, hence the check by name first.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

} // namespace

FieldKind kindOfType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Float;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    default:
        return FieldKind::Text;
    }
}

FieldKind kindOfValue(const QVariant& v) {
    const FieldKind kind = kindOfType(v.typeId());
    if (kind != FieldKind::Text)
        return kind;
    // "2024-01-31 08:00:00" counts as a date-time; "31/01/2024" and the impossible "2024-02-30"
    // stay Text.
    return Database::fromDb(v).typeId() == QMetaType::QDateTime ? FieldKind::DateTime
                                                                : FieldKind::Text;
}

std::vector<ColumnType> columnTypes(const QSqlQuery& query) {
    const QSqlRecord rec = query.record();
    const int n = rec.count();
    std::vector<ColumnType> cols(static_cast<size_t>(n));
    sqlite3_stmt* stmt = sqliteStatement(query);
    for (int i = 0; i < n; ++i) {
        ColumnType& c = cols[size_t(i)];
        c.name = rec.fieldName(i);
        // A SQLite column without a usable declaration stays unknown; it does not fall through to
        // the Qt type.
        if (stmt) {
            kindFromDeclared(QString::fromUtf8(sqlite3_column_decltype(stmt, i)), c);
        } else if (!kindFromPostgres(rec.field(i), c)) {
            // other drivers: the declared Qt type
            const int t = rec.field(i).metaType().id();
            // A string type proves little, as the text may hold a date-time, so it stays unknown.
            if (t != QMetaType::UnknownType && t != QMetaType::QString) {
                c.kind = kindOfValue(QVariant(rec.field(i).metaType()));
                c.known = true;
            }
        }
    }
    return cols;
}

} // namespace vorta
