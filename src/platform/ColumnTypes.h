#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class QSqlQuery;

namespace vorta {

// What a column holds. Memo is unbounded text (TEXT/CLOB), Text has a size.
enum class FieldKind { Text, Memo, Integer, Float, DateTime, Blob };

// A result column as the driver declares it.
struct ColumnType {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;       // declared length of a text column, 0 when unbounded or unknown
    bool known = false; // false: no declared type (an expression on SQLite); see kindOfValue
};

// The declared types of an executed statement's columns: SQLite's declared type of the column
// ("VARCHAR(60)", "NUMERIC(15,4)", "TIMESTAMP"), PostgreSQL's type, other drivers' Qt type.
std::vector<ColumnType> columnTypes(const QSqlQuery& query);

// The kind a value of this Qt type stands for, by its type alone: integers (bool too), floating
// point, bytes, dates and date-times; Text for anything else. The one place that sorts values
// by type.
FieldKind kindOfType(int typeId);

// The kind of a column without a declared type, from one of its values (a text holding a
// stored date-time counts as a date-time).
FieldKind kindOfValue(const QVariant& value);

} // namespace vorta
