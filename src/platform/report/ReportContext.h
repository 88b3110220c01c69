#pragma once

#include "ReportData.h"

#include <QDateTime>
#include <QFont>
#include <QString>
#include <QVariant>

namespace vorta {

class ReportTextCache;

// What a printable sees while it prints: the current row, the page, the print time.
struct ReportContext {
    const ReportData* data = nullptr;
    int row = -1;      // -1 when no row is current (an empty report)
    int page = 1;      // 1-based
    int pageCount = 1; // known before the first page prints
    QDateTime printed; // one moment for the whole print
    QFont defaultFont; // for printables without a font of their own
    // The print's laid-out texts, shared by its pages; none: each text is laid out anew.
    ReportTextCache* texts = nullptr;

    QVariant value(const QString& field) const {
        return data && row >= 0 ? data->value(row, field) : QVariant();
    }
    QString displayText(const QString& field) const {
        return data && row >= 0 ? data->displayText(row, field) : QString();
    }
};

} // namespace vorta
