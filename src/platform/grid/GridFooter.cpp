/*
 * Draws summary texts in boxes that line up with a header's sections. Texts and alignments are
 * stored by logical column, while positions are read from the header at each paint, so a moved or
 * resized section needs only a repaint and no change to the stored data. The header is held
 * weakly: once it is gone, nothing is painted and cellRect() is empty.
 */
#include "GridFooter.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorta {

GridFooter::GridFooter(QHeaderView* header, QWidget* parent) : QWidget(parent), m_header(header) {
    setObjectName(QStringLiteral("footer"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
}

void GridFooter::setText(int column, const QString& text) {
    // The contains() test tells a column without an entry from one holding empty text, which still
    // gets its box.
    if (m_texts.value(column) == text && m_texts.contains(column))
        return;
    m_texts.insert(column, text);
    update();
}

void GridFooter::setAlignment(int column, Qt::Alignment alignment) {
    m_alignments.insert(column, alignment);
    update();
}

// Alignments stay, so texts set later are placed as before.
void GridFooter::clearTexts() {
    m_texts.clear();
    update();
}

QRect GridFooter::cellRect(int column) const {
    if (!m_header || column < 0 || column >= m_header->count() || m_header->isSectionHidden(column))
        return {};
    // The viewport position already includes the header's scroll offset, so it can be negative for
    // a column partly scrolled out.
    return QRect(m_header->sectionViewportPosition(column), 0, m_header->sectionSize(column),
                 height());
}

QSize GridFooter::sizeHint() const {
    return QSize(m_header ? m_header->length() : 100, fontMetrics().height() + 8);
}

void GridFooter::paintEvent(QPaintEvent*) {
    if (!m_header)
        return;
    QPainter painter(this);
    const QFontMetrics metrics(font());
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        // An 80 pixel section at x = 100 in a footer 24 high gives a box at (101, 2) of 78 by 20.
        // The empty rectangle of a hidden or unknown column stays invalid after this and is
        // skipped.
        const QRect cell = cellRect(it.key()).adjusted(1, 2, -1, -2);
        if (!cell.isValid() || !cell.intersects(rect()))
            continue;
        // A sunken box per summary, as the grid suite draws its footer cells.
        painter.fillRect(cell, palette().base());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(cell.topLeft(), cell.topRight());
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(palette().color(QPalette::Text));
        const QRect textRect = cell.adjusted(3, 0, -3, 0);
        // Only the horizontal part of the stored alignment counts; the text is always centred
        // vertically.
        const Qt::Alignment horizontal =
            m_alignments.value(it.key(), Qt::AlignRight) & Qt::AlignHorizontal_Mask;
        painter.drawText(textRect, int(horizontal | Qt::AlignVCenter),
                         metrics.elidedText(it.value(), Qt::ElideRight, textRect.width()));
    }
}

} // namespace vorta
