/*
 * Pages are laid out in one forward pass over the rows: the fixed bands open each page, detail
 * bands flow under them, the summary follows the last row, and page footers are added at the end.
 * A running vertical position and the top and bottom of the body are shared state, reset whenever
 * a page starts. Nothing is painted here; the result is a list of bands with their row, place and
 * slice, in millimetres.
 */
#include "ReportLayout.h"

#include "DatabaseError.h"
#include "Report.h"

#include <QCoreApplication>
#include <algorithm>

namespace vorta {

namespace {

// Slack for sums of millimetres, so that a band ending exactly at the body's bottom is not pushed
// to the next page by rounding.
constexpr double epsilon = 1e-6;
// Less room than this under the fixed bands and no row could ever print.
constexpr double minimumRoomMm = 1.0;

// A band of height 0 still counts when it holds items, because its height for a row is asked from
// heightFor and may differ.
bool hasContent(const ReportBand& band) {
    return band.isEnabled() && (band.height() > 0 || !band.items().isEmpty());
}

class Paginator {
public:
    Paginator(const Report& report, const ReportContext& base)
        : m_report(report), m_base(base), m_area(report.pageSetup().printableRectMm()),
          m_footer(report.band(BandKind::PageFooter)) {}

    QList<LaidOutPage> run() {
        const int rows = m_base.data ? m_base.data->rowCount() : 0;
        // Without rows the fixed bands print with row -1, so their conditions and texts must cope
        // with having no current row.
        startPage(rows > 0 ? 0 : -1);
        const ReportBand& detail = m_report.band(BandKind::Detail);
        if (hasContent(detail))
            for (int row = 0; row < rows; ++row)
                flow(detail, row);
        const ReportBand& summary = m_report.band(BandKind::Summary);
        // The summary sees the last row as current, or -1 when there are no rows.
        if (hasContent(summary))
            flow(summary, rows - 1);
        placeFooters();
        return m_pages;
    }

private:
    ReportContext contextFor(int row) const {
        ReportContext c = m_base;
        c.row = row;
        // The page being filled is already in the list, so its size is the page number, starting
        // at 1.
        c.page = int(m_pages.size());
        return c;
    }

    void place(const ReportBand& band, int row, double height, double offset, double fullHeight) {
        m_pages.last().bands.append(PlacedBand{&band, row, m_y, height, offset, fullHeight});
        m_y += height;
    }

    void placeWhole(const ReportBand& band, int row) {
        const ReportContext c = contextFor(row);
        if (!band.printsFor(c))
            return;
        const double h = band.heightFor(c);
        place(band, row, h, 0, h);
    }

    void startPage(int row) {
        m_pages.append(LaidOutPage{});
        // Grows in step with m_pages; placeFooters reads both by the same index.
        m_lastRow.append(row);
        m_y = m_area.top();
        // Room for the footer is kept on every page, even one that ends up without it, since the
        // last page is not known yet.
        m_bodyBottom = m_area.bottom() - (hasContent(m_footer) ? m_footer.height() : 0);
        const bool first = m_pages.size() == 1;
        if (hasContent(m_report.band(BandKind::PageHeader)) &&
            (!first || m_report.pageHeaderOnFirstPage()))
            placeWhole(m_report.band(BandKind::PageHeader), row);
        if (first && hasContent(m_report.band(BandKind::Title)))
            placeWhole(m_report.band(BandKind::Title), row);
        if (hasContent(m_report.band(BandKind::ColumnHeader)))
            placeWhole(m_report.band(BandKind::ColumnHeader), row);
        m_bodyTop = m_y;
        if (m_bodyBottom - m_bodyTop < minimumRoomMm)
            throw Error(QCoreApplication::translate(
                "vorta::Report", "As faixas fixas do relatório não deixam espaço na página."));
    }

    // A band that does not fit goes to the next page; one taller than a whole page is cut
    // where no printable gets sliced (between the lines of a memo), or at the page's end
    // when there is no such place.
    void flow(const ReportBand& band, int row) {
        ReportContext c = contextFor(row);
        if (!band.printsFor(c))
            return;
        double h = band.heightFor(c);
        // A new page is started only if something already stands in the body; on a fresh page it
        // would gain no room, so the band is split instead.
        if (m_y + h > m_bodyBottom + epsilon && m_y > m_bodyTop + epsilon) {
            startPage(row);
            c = contextFor(row);
        }
        // Set only once the band's page is settled, so the footer of the page just left keeps the
        // row before.
        m_lastRow.last() = row;
        if (m_y + h <= m_bodyBottom + epsilon) {
            place(band, row, h, 0, h);
            return;
        }
        // With 100 mm of room, a 250 mm band and breaks at 95, 190 and 250, the limits are 100,
        // 195 and 290, giving slices of 95, 95 and 60 mm. The last match wins, so the breaks must
        // come in ascending order. Each pass advances because startPage guarantees at least 1 mm
        // of room.
        const QList<double> breaks = band.cleanBreaks(c);
        double offset = 0;
        while (offset < h - epsilon) {
            const double limit = offset + (m_bodyBottom - m_y);
            // The lowest clean break within reach, else the end of the room.
            double cut = std::min(limit, h);
            double best = -1;
            for (double b : breaks)
                if (b > offset + epsilon && b <= limit + epsilon)
                    best = b;
            if (best > 0)
                cut = std::min(best, h);
            place(band, row, cut - offset, offset, h);
            offset = cut;
            if (offset < h - epsilon) {
                startPage(row);
                m_lastRow.last() = row;
            }
        }
    }

    void placeFooters() {
        if (!hasContent(m_footer))
            return;
        // Footers are appended directly, with their fixed height and at a fixed place, leaving the
        // running position alone.
        const double top = m_area.bottom() - m_footer.height();
        for (int i = 0; i < m_pages.size(); ++i) {
            const bool last = i == m_pages.size() - 1;
            if (last && !m_report.pageFooterOnLastPage())
                continue;
            ReportContext c = m_base;
            c.row = m_lastRow.at(i);
            c.page = i + 1;
            if (!m_footer.printsFor(c))
                continue;
            m_pages[i].bands.append(
                PlacedBand{&m_footer, c.row, top, m_footer.height(), 0, m_footer.height()});
        }
    }

    const Report& m_report;
    const ReportContext m_base;
    const QRectF m_area;
    const ReportBand& m_footer;
    QList<LaidOutPage> m_pages;
    QList<int> m_lastRow;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
};

} // namespace

// The result points at bands owned by the report, so the report must outlive it and keep its bands
// in place.
QList<LaidOutPage> ReportLayout::paginate(const Report& report, const ReportContext& base) {
    return Paginator(report, base).run();
}

} // namespace vorta
