#include "ReportData.h"

#include <QDate>
#include <QDateTime>

namespace vorta {

ReportData::~ReportData() = default;

QString ReportData::displayText(int row, const QString& field) const {
    return defaultText(value(row, field));
}

QString ReportData::defaultText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return value.toString();
    }
}

MemoryReportData::MemoryReportData(const QList<QVariantMap>& rows) {
    for (const QVariantMap& row : rows)
        append(row);
}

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
