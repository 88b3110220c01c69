#pragma once

#include "StatementMarkers.h"

#include <QString>
#include <QStringList>

namespace vorta {

class Query;

// The marker lines of a statement that the screens narrow or sort at run time.
inline const QString& kWhereMarker = StatementMarkers::kWhere;
inline const QString& kOrderByMarker = StatementMarkers::kOrderBy;

// When a sort adds the WHERE marker line.
enum class WhereMarkerRule {
    // Unless an ORDER BY marker (after the first line) was replaced: the consultation forms.
    UnlessSortReplaced,
    // Unless the statement holds a WHERE marker anywhere: the list and detail screens.
    UnlessPresent,
};

// The statement LINES sorted by FIELD (quoted as an identifier, DIRECTION appended when given):
// everything from the last ORDER BY marker line on (unless that is the first line) is replaced
// by the marker line and the new ORDER BY line. DIRECTION is empty, "ASC" or "DESC" (any
// letter case); anything else is refused with vorta::Error before the statement changes.
QStringList sortedStatement(const QStringList& lines, const QString& field, WhereMarkerRule rule,
                            const QString& direction = {});

// Sorts QUERY by FIELD under the SQL-wait cursor and reopens it. A failing reopen raises the
// database's error; the statement keeps its new ORDER BY lines and the query stays closed.
void sortQueryByField(Query& query, const QString& field, WhereMarkerRule rule,
                      const QString& direction = {});

} // namespace vorta
