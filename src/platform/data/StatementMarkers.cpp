/*
 * Edits statements held as lists of lines by finding marker comments and cutting or inserting
 * around them. lastLineWith does the search for cutSort, putCondition and split, and the last
 * match counts. cutSort, appendSort and putCondition change the caller's list in place, while
 * split returns copies.
 */
#include "StatementMarkers.h"

#include "DatabaseError.h"
#include "UpdateSql.h"

namespace vorta::StatementMarkers {

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int lastLineWith(const QStringList& lines, const QString& marker, int from) {
    for (int i = int(lines.size()) - 1; i >= from; --i) {
        if (lines.at(i).contains(marker))
            return i;
    }
    return -1;
}

QStringList derivedTable(const QString& sql, const QString& head, const QString& tail) {
    // SQL stays a single element even when it spans several lines. Markers inside it are therefore
    // at index 1, and a search for the last match finds the outer ones at 3 and 4.
    return {head, sql, tail, kWhere, kOrderBy};
}

QString orderByLine(const QString& field, SortDirection direction) {
    QString line = QStringLiteral("ORDER BY ") + quoteIdentifier(field);
    if (direction == SortDirection::Ascending)
        line += QStringLiteral(" ASC");
    else if (direction == SortDirection::Descending)
        line += QStringLiteral(" DESC");
    return line;
}

SortDirection sortDirection(const QString& keyword) {
    const QString k = keyword.trimmed().toUpper();
    if (k.isEmpty())
        return SortDirection::None;
    if (k == QLatin1String("ASC"))
        return SortDirection::Ascending;
    if (k == QLatin1String("DESC"))
        return SortDirection::Descending;
    throw Error(QStringLiteral("Direção de ordenação inválida: %1").arg(keyword));
}

bool cutSort(QStringList& lines, int from) {
    const int order = lastLineWith(lines, kOrderBy, from);
    if (order < 0)
        return false;
    lines.erase(lines.begin() + order, lines.end());
    return true;
}

void appendSort(QStringList& lines, const QString& orderBy) {
    lines << kOrderBy << orderBy;
}

void putCondition(QStringList& lines, const QString& condition) {
    int where = lastLineWith(lines, kWhere);
    const int order = lastLineWith(lines, kOrderBy);
    if (where < 0) {
        where = order >= 0 ? order : int(lines.size());
    } else if (order > where) {
        // The old marker and the previous condition go; the sort stays.
        lines.erase(lines.begin() + where, lines.begin() + order);
    } else if (order < 0) {
        lines.erase(lines.begin() + where, lines.end());
    }
    lines.insert(where, kWhere);
    lines.insert(where + 1, condition);
}

Parts split(const QStringList& lines) {
    Parts parts{lines, {}};
    const int where = lastLineWith(lines, kWhere, 1);
    const int order = lastLineWith(lines, kOrderBy, 1);
    if (order > 0) {
        parts.sort = lines.mid(order);
        parts.statement = lines.mid(0, order);
    }
    // A WHERE marker that followed the ORDER BY marker was cut off with the sort, so its index no
    // longer falls within the statement.
    if (where > 0 && where < parts.statement.size())
        parts.statement = parts.statement.mid(0, where);
    return parts;
}

void setCommentOnly(UpdateSql& update, const QString& comment) {
    update.setInsertSql({comment});
    update.setModifySql({comment});
    update.setDeleteSql({comment});
}

} // namespace vorta::StatementMarkers
