#pragma once

#include "ReportBand.h"
#include "ReportContext.h"

#include <QList>

namespace vorta {

class Report;

// Where each band lands on each page: computed once per print, before the first page is
// painted, so "page X of Y" is known and every output paints the same pages.
struct PlacedBand {
    const ReportBand* band = nullptr;
    int row = -1;          // the row current while it prints
    double top = 0;        // on the page, mm
    double height = 0;     // of the part on this page, mm
    double offset = 0;     // where that part starts inside the band (a band split over pages)
    double fullHeight = 0; // of the whole band for that row
};

struct LaidOutPage {
    QList<PlacedBand> bands;
};

class ReportLayout {
public:
    // Throws vorta::Error when the fixed bands leave no room for the rows.
    static QList<LaidOutPage> paginate(const Report& report, const ReportContext& base);
};

} // namespace vorta
