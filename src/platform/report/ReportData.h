#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vorta {

// The rows a report prints: one detail band per row, from the first to the last. Field names
// are looked up case-insensitively, as the screens name columns in either case.
class ReportData {
public:
    virtual ~ReportData();
    virtual int rowCount() const = 0;
    // A null variant for an unknown field or a row out of range.
    virtual QVariant value(int row, const QString& field) const = 0;
    // The text a field prints when no formatter is given. The default writes dates as
    // dd/MM/yyyy (with hh:mm:ss when there is a time) and everything else as its plain text.
    virtual QString displayText(int row, const QString& field) const;

    static QString defaultText(const QVariant& value);
};

// Rows held in memory, one QVariantMap each.
class MemoryReportData : public ReportData {
public:
    MemoryReportData() = default;
    explicit MemoryReportData(const QList<QVariantMap>& rows);

    void append(const QVariantMap& row);
    void clear() { m_rows.clear(); }

    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString& field) const override;

private:
    QList<QHash<QString, QVariant>> m_rows; // keys in lower case
};

} // namespace vorta
