/*
 * Paints an extra strip of band cells above the section titles and keeps clicks on that strip away
 * from QHeaderView's section handling. Bands are addressed by their index in a list, and a second
 * list maps logical columns to a band index or -1. Band geometry is worked out from the current
 * section positions whenever it is needed, so moved, resized or hidden columns leave nothing
 * stale. The base class paints the sections first, leaving room above the banded ones, and the
 * bands are then drawn into that room. A band must be added before columns are assigned to it.
 */
#include "BandedHeaderView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

#include <utility>

namespace vorta {

// A QHeaderView built directly is not clickable by default, so that is turned on here. The band
// font starts as a copy of the widget's font and afterwards changes only through setBandFont.
BandedHeaderView::BandedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsClickable(true);
    setHighlightSections(false);
    m_bandFont = font();
}

// The returned index is the band's handle for the other methods and holds until clearBands. The
// first band makes the header taller, which geometriesChanged tells the owning view.
int BandedHeaderView::addBand(const QString& caption) {
    m_bands.append(Band{caption, QColor()});
    emit geometriesChanged();
    viewport()->update();
    return int(m_bands.size()) - 1;
}

QString BandedHeaderView::bandCaption(int band) const {
    return band >= 0 && band < m_bands.size() ? m_bands[band].caption : QString();
}

void BandedHeaderView::setBandCaption(int band, const QString& caption) {
    if (band < 0 || band >= m_bands.size())
        return;
    m_bands[band].caption = caption;
    viewport()->update();
}

void BandedHeaderView::setBandBackground(int band, const QColor& color) {
    if (band < 0 || band >= m_bands.size())
        return;
    m_bands[band].background = color;
    viewport()->update();
}

// The band's own colour wins, then the default band colour, then the palette. An index out of
// range also gets the default.
QColor BandedHeaderView::bandBackground(int band) const {
    if (band >= 0 && band < m_bands.size() && m_bands[band].background.isValid())
        return m_bands[band].background;
    return m_defaultBandBackground.isValid() ? m_defaultBandBackground : palette().button().color();
}

// The column map is emptied along with the bands; otherwise old indexes would attach columns to
// bands added later.
void BandedHeaderView::clearBands() {
    m_bands.clear();
    m_columnBand.clear();
    emit geometriesChanged();
    viewport()->update();
}

void BandedHeaderView::setColumnBand(int column, int band) {
    if (column < 0)
        return;
    // The list grows on demand and fills the gap with -1: assigning column 4 on an empty list
    // makes five entries, the first four without a band.
    if (m_columnBand.size() <= column)
        m_columnBand.resize(column + 1, -1);
    // An unknown band is stored as -1, so an entry that is not negative can index m_bands
    // directly.
    m_columnBand[column] = band >= 0 && band < m_bands.size() ? band : -1;
    viewport()->update();
}

int BandedHeaderView::columnBand(int column) const {
    return column >= 0 && column < m_columnBand.size() ? m_columnBand[column] : -1;
}

// Zero without bands, which makes the size hint, the title offset and the band hit test fall back
// to those of a plain header.
int BandedHeaderView::bandHeight() const {
    return m_bands.isEmpty() ? 0 : QFontMetrics(m_bandFont).height() + 6;
}

QRect BandedHeaderView::bandRect(int band) const {
    if (band < 0 || band >= m_bands.size())
        return {};
    // Columns are scanned in logical order but may have been moved on screen, so the extent is a
    // running minimum and maximum. Columns at 100 to 180 and 40 to 100 give a rectangle starting
    // at 40 and 140 wide.
    int left = 0;
    int right = -1;
    bool any = false;
    for (int column = 0; column < m_columnBand.size() && column < count(); ++column) {
        if (m_columnBand[column] != band || isSectionHidden(column))
            continue;
        // The viewport position includes the scroll offset, so it is negative for a column
        // scrolled off to the left.
        const int x = sectionViewportPosition(column);
        const int end = x + sectionSize(column);
        left = any ? std::min(left, x) : x;
        right = any ? std::max(right, end) : end;
        any = true;
    }
    if (!any || right <= left)
        return {};
    return QRect(left, 0, right - left, bandHeight());
}

int BandedHeaderView::bandAt(const QPoint& pos) const {
    if (pos.y() < 0 || pos.y() >= bandHeight())
        return -1;
    for (int band = 0; band < m_bands.size(); ++band) {
        if (bandRect(band).contains(pos))
            return band;
    }
    return -1;
}

void BandedHeaderView::setSectionBackground(const QColor& color) {
    m_sectionBackground = color;
    viewport()->update();
}

void BandedHeaderView::setDefaultBandBackground(const QColor& color) {
    m_defaultBandBackground = color;
    viewport()->update();
}

void BandedHeaderView::setBandFont(const QFont& font) {
    m_bandFont = font;
    emit geometriesChanged();
    viewport()->update();
}

void BandedHeaderView::setSortMark(int column, Qt::SortOrder order) {
    m_sortColumn = column;
    m_sortOrder = order;
    viewport()->update();
}

void BandedHeaderView::clearSortMark() {
    m_sortColumn = -1;
    viewport()->update();
}

QSize BandedHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + bandHeight());
    return size;
}

// A column without a band has a title reaching up to the top edge, so a click there still belongs
// to the title. Right of the last section logicalIndexAt gives -1, which columnBand also answers
// with -1.
bool BandedHeaderView::inBandRow(const QPoint& pos) const {
    return pos.y() < bandHeight() && columnBand(logicalIndexAt(pos.x())) >= 0;
}

// Shared by titles and bands so both look alike: light top and left edges with darker right and
// bottom ones give a raised cell. Painter state is saved and restored because the caller goes on
// using the same painter.
void BandedHeaderView::paintCell(QPainter* painter, const QRect& rect, const QColor& background,
                                 const QString& text, Qt::Alignment alignment,
                                 const QFont& font) const {
    painter->save();
    painter->fillRect(rect, background);
    painter->setPen(palette().color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setFont(font);
    painter->setPen(palette().color(QPalette::ButtonText));
    // The margins can exceed a narrow cell: a width of 4 leaves -2 for the text, so the width
    // given to the eliding is held at zero.
    const QRect textRect = rect.adjusted(3, 1, -3, -1);
    const QString shown =
        QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, textRect.width()));
    painter->drawText(textRect, int(alignment), shown);
    painter->restore();
}

void BandedHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    // Under a band the title starts below the strip; without one it takes the full height of the
    // section.
    const int top = columnBand(logicalIndex) >= 0 ? bandHeight() : 0;
    const QRect cell = rect.adjusted(0, top, 0, 0);
    const QColor background =
        m_sectionBackground.isValid() ? m_sectionBackground : palette().button().color();
    Qt::Alignment alignment = defaultAlignment();
    const QVariant modelAlignment =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole)
                : QVariant();
    if (modelAlignment.isValid())
        alignment = Qt::Alignment(modelAlignment.toInt());
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                : QString();
    paintCell(painter, cell, background, text, alignment, font());

    // Drawn after the cell, as the background fill would cover it. The side is at most 10 pixels
    // and shrinks with the cell: a height of 12 gives 8. Ascending maps to SortDown, as in
    // QHeaderView itself.
    if (m_sortColumn == logicalIndex) {
        QStyleOptionHeader arrow;
        arrow.initFrom(this);
        const int side = std::min(cell.height() - 4, 10);
        arrow.rect = QRect(cell.right() - side - 3, cell.center().y() - side / 2, side, side);
        arrow.sortIndicator = m_sortOrder == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                : QStyleOptionHeader::SortUp;
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
    }
}

// The base call comes first because it paints the sections with its own painter on the same
// viewport; that painter must have ended before another one starts here.
void BandedHeaderView::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    if (m_bands.isEmpty())
        return;
    QPainter painter(viewport());
    for (int band = 0; band < m_bands.size(); ++band) {
        const QRect rect = bandRect(band);
        if (rect.isValid())
            paintCell(&painter, rect, bandBackground(band), m_bands[band].caption, Qt::AlignCenter,
                      m_bandFont);
    }
}

// A press on a band is remembered so that its release is swallowed too, wherever the pointer is by
// then. The base class thus sees either both halves of a click or neither.
void BandedHeaderView::mousePressEvent(QMouseEvent* event) {
    m_pressInBand = inBandRow(event->position().toPoint());
    if (m_pressInBand) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void BandedHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    // Reads and clears the flag in one step. A press that began on a title is released to the base
    // class even over a band, so that a resize or move under way can finish.
    if (std::exchange(m_pressInBand, false)) {
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

// Qt sends the second press of a double click here and not to mousePressEvent, so the band test is
// repeated.
void BandedHeaderView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (inBandRow(event->position().toPoint())) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

} // namespace vorta
