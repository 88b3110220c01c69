#pragma once

#include <QString>
#include <QStringList>

namespace vorta {

class UpdateSql;

// The marker lines of a statement that screens narrow or sort at run time, and the few edits
// made at them. A condition goes right after the WHERE marker, a sort after the ORDER BY marker,
// so each is replaced without touching the other. They are plain comments and never change what
// the statement returns. Column names reach a statement only quoted, from a query's own fields.
namespace StatementMarkers {

inline const QString kWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

enum class SortDirection { None, Ascending, Descending };

// "name" with embedded double quotes doubled.
QString quoteIdentifier(const QString& name);

// The last line at or after FROM that contains MARKER, or -1.
int lastLineWith(const QStringList& lines, const QString& marker, int from = 0);

// SQL as a derived table (HEAD, SQL, TAIL; PostgreSQL wants the alias TAIL gives) followed by
// the two marker lines.
QStringList derivedTable(const QString& sql,
                         const QString& head = QStringLiteral("SELECT * FROM ("),
                         const QString& tail = QStringLiteral(") Q"));

// "ORDER BY "field"" with the direction's keyword, if any.
QString orderByLine(const QString& field, SortDirection direction = SortDirection::None);
// The direction a caller names: empty, "ASC" or "DESC" in any letter case and with blanks around;
// anything else is refused with vorta::Error, since the keyword goes into the statement.
SortDirection sortDirection(const QString& keyword);

// Removes everything from the last ORDER BY marker at or after line FROM on; false when there is
// none.
bool cutSort(QStringList& lines, int from = 0);
// Appends the ORDER BY marker and ORDERBY.
void appendSort(QStringList& lines, const QString& orderBy);

// Replaces the condition after the last WHERE marker, leaving the sort in place; without a WHERE
// marker the condition goes before the sort, or at the end.
void putCondition(QStringList& lines, const QString& condition);

// A statement with its condition taken apart: the lines before the last WHERE marker (the
// statement itself) and the sort from the last ORDER BY marker on. Markers on the first line
// count as none.
struct Parts {
    QStringList statement;
    QStringList sort;
};
Parts split(const QStringList& lines);

// Insert, modify and delete statements that are only COMMENT: the query posts into its cache and
// nothing is ever written (criteria tables, ticks of a multiple selection).
void setCommentOnly(UpdateSql& update, const QString& comment);

} // namespace StatementMarkers

} // namespace vorta
