/*
 * Gives values their default text and serves rows from memory. Names are lowercased both when
 * stored and when looked up; changing one side alone breaks the match.
 */
#include "ReportData.h"

#include "ColumnTypes.h"
#include "Field.h"

namespace vorta {

ReportData::~ReportData() = default;

QString ReportData::displayText(int row, const QString& field) const {
    return defaultText(value(row, field));
}

QString ReportData::defaultText(const QVariant& value) {
    // Dates as the screens show them.
    if (kindOfType(value.typeId()) == FieldKind::DateTime)
        return Field::editText(value, FieldKind::DateTime);
    return value.isNull() ? QString() : value.toString();
}

MemoryReportData::MemoryReportData(const QList<QVariantMap>& rows) {
    for (const QVariantMap& row : rows)
        append(row);
}

// Names differing only in case share one entry. The map is walked in key order, so the later key
// wins: "id" replaces "ID".
void MemoryReportData::append(const QVariantMap& row) {
    QHash<QString, QVariant> lowered;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        lowered.insert(it.key().toLower(), it.value());
    m_rows.append(lowered);
}

QVariant MemoryReportData::value(int row, const QString& field) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(field.toLower());
}

} // namespace vorta
