/*
 * Answers a report by row number and field name, resolving the name to an index on each call; an
 * unknown field or a row out of range gives an empty value.
 */
#include "QueryReportData.h"

namespace vorta {

QueryReportData::QueryReportData(Query* query) : m_query(query) {}

int QueryReportData::rowCount() const {
    // A closed or deleted query counts as 0 rows, so the range checks in value and displayText
    // refuse every row.
    return m_query && m_query->isActive() ? m_query->recordCount() : 0;
}

int QueryReportData::fieldIndex(const QString& field) const {
    const Field* f = m_query ? m_query->findField(field) : nullptr;
    return f ? f->index() : -1;
}

QVariant QueryReportData::value(int row, const QString& field) const {
    const int index = fieldIndex(field);
    if (index < 0 || row < 0 || row >= rowCount())
        return {};
    return m_query->valueAt(row, index);
}

QString QueryReportData::displayText(int row, const QString& field) const {
    const int index = fieldIndex(field);
    if (index < 0 || row < 0 || row >= rowCount())
        return {};
    return m_query->displayTextAt(row, index);
}

} // namespace vorta
