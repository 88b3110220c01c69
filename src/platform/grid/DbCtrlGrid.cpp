/*
 * Shows a window of m_rowCount rows starting at m_top, with one set of live controls that is moved
 * to the current row's panel while the other rows are just painted text. Signals from the source
 * and its query lead to followQuery, which brings the current row into view, sets the scroll bar
 * and places the controls. The scroll bar leads to scrollTo, which moves the window but not the
 * current row. A click sets the query's record number, and the display follows through those
 * signals.
 */
#include "DbCtrlGrid.h"

#include "Application.h"
#include "DbComboBox.h"
#include "Query.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace vorta {

DbCtrlGrid::DbCtrlGrid(QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollBar(Qt::Vertical, this)) {
    setAutoFillBackground(true);
    m_scroll->setRange(0, 0);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int top) { scrollTo(top); });
}

void DbCtrlGrid::setDataSource(DataSource* source) {
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        auto follow = [this] { followQuery(); };
        m_connections << connect(source, &DataSource::stateChanged, this, follow)
                      << connect(source, &DataSource::currentRowChanged, this, follow)
                      << connect(source, &DataSource::fieldChanged, this, [this] { update(); });
        if (Query* q = source->dataSet()) {
            m_connections << connect(q, &Query::rowInserted, this, follow)
                          << connect(q, &Query::rowRemoved, this, follow)
                          << connect(q, &Query::rowsReset, this, follow);
        }
    }
    followQuery();
}

void DbCtrlGrid::addPanelControl(QWidget* control, int left, int width, const QString& fieldName) {
    control->setParent(this);
    m_controls.append({control, left, width, fieldName});
    placeControls();
}

QRect DbCtrlGrid::panelRect(int row) const {
    // With m_top 5 and 8 panels, row 12 is in slot 7 and visible, while row 13 would be slot 8 and
    // gets a null rectangle. Row -1 (no active query) gives a negative slot, so it is null too.
    const int slot = row - m_top;
    if (slot < 0 || slot >= m_rowCount)
        return {};
    return QRect(0, slot * m_panelHeight, width() - m_scroll->width(), m_panelHeight);
}

int DbCtrlGrid::rowsInQuery() const {
    const Query* q = m_source ? m_source->dataSet() : nullptr;
    return q && q->isActive() ? q->recordCount() : 0;
}

int DbCtrlGrid::currentPanelRow() const {
    const Query* q = m_source ? m_source->dataSet() : nullptr;
    if (!q || !q->isActive())
        return -1;
    // An empty table still shows its first panel: typing there adds the first row.
    return q->recNo() < 0 ? 0 : q->recNo();
}

void DbCtrlGrid::followQuery() {
    const int count = rowsInQuery();
    // A shrinking range can move the bar's value and so run scrollTo at once; m_top is therefore
    // settled only after this.
    m_scroll->setRange(0, std::max(0, count - m_rowCount));
    const int current = currentPanelRow();
    // Scrolls no further than needed: with 8 panels and m_top 0, current row 10 gives m_top 3, so
    // rows 3 to 10 show.
    if (current >= 0) {
        if (current < m_top)
            m_top = current;
        else if (current >= m_top + m_rowCount)
            m_top = current - m_rowCount + 1;
    }
    m_top = std::clamp(m_top, 0, std::max(0, count - m_rowCount));
    {
        // Without the blocker, setValue would come back through scrollTo and place the controls a
        // second time.
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(m_top);
    }
    placeControls();
    update();
}

void DbCtrlGrid::scrollTo(int top) {
    m_top = std::clamp(top, 0, std::max(0, rowsInQuery() - m_rowCount));
    placeControls();
    update();
}

void DbCtrlGrid::placeControls() {
    // When the current row is scrolled out of the window, the rectangle is null and the live
    // controls are hidden until it returns.
    const QRect panel = panelRect(currentPanelRow());
    for (const auto& c : std::as_const(m_controls)) {
        if (panel.isNull()) {
            c.control->hide();
            continue;
        }
        // Leaves at least 2 pixels above and below: in a 29 pixel panel a control gets at most 25.
        const int h = std::min(c.control->sizeHint().height(), m_panelHeight - 4);
        c.control->setGeometry(c.left, panel.top() + (m_panelHeight - h) / 2, c.width, h);
        c.control->show();
    }
}

QString DbCtrlGrid::shownText(int row, const QString& field) const {
    const Query* q = m_source ? m_source->dataSet() : nullptr;
    if (!q || field.isEmpty())
        return {};
    const Field* f = q->findField(field);
    return f ? q->displayTextAt(row, f->index()).trimmed() : QString();
}

void DbCtrlGrid::resizeEvent(QResizeEvent*) {
    const int w = m_scroll->sizeHint().width();
    m_scroll->setGeometry(width() - w, 0, w, height());
    placeControls();
}

void DbCtrlGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int count = rowsInQuery();
    const int current = currentPanelRow();
    const int panelWidth = width() - m_scroll->width();
    for (int slot = 0; slot < m_rowCount; ++slot) {
        const int row = m_top + slot;
        const QRect rect(0, slot * m_panelHeight, panelWidth, m_panelHeight);
        if (row == current)
            painter.fillRect(rect, palette().color(QPalette::AlternateBase));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        // Slots past the last row keep just their separator line, and the current panel gets no
        // text because the live controls stand there.
        if (row >= count || row == current)
            continue;
        painter.setPen(palette().color(QPalette::Text));
        for (const auto& c : std::as_const(m_controls)) {
            const QRect cell(c.left + 4, rect.top(), c.width - 8, rect.height());
            QString text = shownText(row, c.fieldName);
            if (const auto* combo = qobject_cast<const DbComboBox*>(c.control))
                text = combo->captionOf(text);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
}

void DbCtrlGrid::mousePressEvent(QMouseEvent* event) {
    guard([&] {
        // With panels 29 high and m_top 5, a click at y 70 is slot 2, hence row 7. Clicks below
        // the last row are ignored.
        const int row = m_top + int(event->position().y()) / m_panelHeight;
        Query* q = m_source ? m_source->dataSet() : nullptr;
        if (!q || !q->isActive() || row >= q->recordCount())
            return;
        q->setRecNo(row);
    });
}

void DbCtrlGrid::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        m_scroll->setValue(m_scroll->value() - steps);
    event->accept();
}

} // namespace vorta
