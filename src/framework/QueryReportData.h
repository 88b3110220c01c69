#pragma once

#include "Query.h"
#include "ReportData.h"

#include <QPointer>

namespace vorta {

// The rows of a Query as a report prints them: values as the query holds them, texts through
// the fields' display formats. Reads the query in place, without moving its current row; the
// query must stay open while the report prints.
class QueryReportData : public ReportData {
public:
    explicit QueryReportData(Query* query);

    Query* query() const { return m_query; }
    int rowCount() const override;
    QVariant value(int row, const QString& field) const override;
    QString displayText(int row, const QString& field) const override;

private:
    int fieldIndex(const QString& field) const;

    QPointer<Query> m_query;
};

} // namespace vorta
