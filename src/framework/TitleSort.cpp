#include "TitleSort.h"

#include "Query.h"
#include "WaitCursor.h"

namespace vorta {

QStringList sortedStatement(const QStringList& lines, const QString& field, WhereMarkerRule rule,
                            const QString& direction) {
    using namespace StatementMarkers;
    // The direction is pasted into the statement: only the two keywords may get there.
    const SortDirection sort = sortDirection(direction);
    QStringList result = lines;
    const bool hadWhereMarker = lastLineWith(lines, kWhere) >= 0;
    // A marker on the very first line is no place to cut: the statement would be gone.
    const bool replaced = cutSort(result, 1);
    const bool addWhere = rule == WhereMarkerRule::UnlessSortReplaced ? !replaced : !hadWhereMarker;
    if (addWhere)
        result.append(kWhere);
    appendSort(result, orderByLine(field, sort));
    return result;
}

void sortQueryByField(Query& query, const QString& field, WhereMarkerRule rule,
                      const QString& direction) {
    SqlWaitCursor cursor;
    query.setSql(sortedStatement(query.sql(), field, rule, direction));
    query.open();
}

} // namespace vorta
