#include "TitleSort.h"

#include "DatabaseError.h"
#include "Query.h"
#include "WaitCursor.h"

namespace vorta {

QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList sortedStatement(const QStringList& lines, const QString& field, WhereMarkerRule rule,
                            const QString& direction) {
    // The direction is pasted into the statement: only the two keywords may get there.
    const QString keyword = direction.trimmed().toUpper();
    if (!keyword.isEmpty() && keyword != QLatin1String("ASC") && keyword != QLatin1String("DESC"))
        throw Error(QStringLiteral("Direção de ordenação inválida: %1").arg(direction));
    QStringList result = lines;
    const bool hadWhereMarker = lines.join(QLatin1Char('\n')).contains(kWhereMarker);
    int orderBy = -1;
    for (int i = result.size() - 1; i >= 0; --i) {
        if (result.at(i).contains(kOrderByMarker)) {
            orderBy = i;
            break;
        }
    }
    // A marker on the very first line is no place to cut: the statement would be gone.
    const bool replaced = orderBy > 0;
    if (replaced)
        result.erase(result.begin() + orderBy, result.end());
    const bool addWhere = rule == WhereMarkerRule::UnlessSortReplaced ? !replaced : !hadWhereMarker;
    if (addWhere)
        result.append(kWhereMarker);
    result.append(kOrderByMarker);
    QString clause = QStringLiteral("ORDER BY ") + quotedIdentifier(field);
    if (!keyword.isEmpty())
        clause += QLatin1Char(' ') + keyword;
    result.append(clause);
    return result;
}

void sortQueryByField(Query& query, const QString& field, WhereMarkerRule rule,
                      const QString& direction) {
    SqlWaitCursor cursor;
    query.setSql(sortedStatement(query.sql(), field, rule, direction));
    query.open();
}

} // namespace vorta
