#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace vorta {

// Paper, orientation and margins of a report, all in millimetres. The margins belong to the
// report, not to the device: the engine draws inside them itself and hands the device a page
// without margins, so PDF, printer and preview place everything at the same spot.
class PageSetup {
public:
    enum class Paper { A4, Letter };

    explicit PageSetup(Paper paper = Paper::A4,
                       QPageLayout::Orientation orientation = QPageLayout::Portrait,
                       const QMarginsF& marginsMm = QMarginsF(10, 10, 10, 10));

    Paper paper() const { return m_paper; }
    void setPaper(Paper paper) { m_paper = paper; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    bool isLandscape() const { return m_orientation == QPageLayout::Landscape; }
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF& marginsMm) { m_margins = marginsMm; }
    void setMargins(double allMm) { m_margins = QMarginsF(allMm, allMm, allMm, allMm); }

    // The sheet as it lies for printing (landscape swaps width and height).
    QSizeF pageSizeMm() const;
    // The area inside the margins, in page coordinates.
    QRectF printableRectMm() const;
    double printableWidthMm() const { return printableRectMm().width(); }
    double printableHeightMm() const { return printableRectMm().height(); }

    // The layout handed to QPdfWriter/QPrinter: full page, no device margins.
    QPageLayout pageLayout() const;
    QPageSize pageSize() const;

private:
    Paper m_paper;
    QPageLayout::Orientation m_orientation;
    QMarginsF m_margins;
};

} // namespace vorta
