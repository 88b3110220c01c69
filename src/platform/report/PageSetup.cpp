/*
 * Turns paper, orientation and margins into the measures for drawing and the layout for the
 * device.
 */
#include "PageSetup.h"

#include <QPageSize>

namespace vorta {

PageSetup::PageSetup(Paper paper, QPageLayout::Orientation orientation, const QMarginsF& marginsMm)
    : m_paper(paper), m_orientation(orientation), m_margins(marginsMm) {}

QPageSize PageSetup::pageSize() const {
    return QPageSize(m_paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
}

QSizeF PageSetup::pageSizeMm() const {
    const QSizeF portrait = pageSize().size(QPageSize::Millimeter);
    return isLandscape() ? portrait.transposed() : portrait;
}

QRectF PageSetup::printableRectMm() const {
    // The size is already turned, so margins apply to the sheet as it lies: landscape A4 with 10
    // mm margins leaves 277 by 190.
    const QSizeF size = pageSizeMm();
    return QRectF(m_margins.left(), m_margins.top(),
                  size.width() - m_margins.left() - m_margins.right(),
                  size.height() - m_margins.top() - m_margins.bottom());
}

QPageLayout PageSetup::pageLayout() const {
    // Takes the portrait size, since QPageLayout applies the orientation itself.
    QPageLayout layout(pageSize(), m_orientation, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

} // namespace vorta
