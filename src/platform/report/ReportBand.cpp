/*
 * Works out, for one row, where a band's printables land, how tall the band becomes, where a page
 * may cut it, and how it is painted. placements() is the root of it all: heightFor(),
 * cleanBreaks() and paint() each call it again with the context they receive. Nothing measured is
 * stored in the band, so their answers fit together only when they get the same row and page
 * values.
 */
#include "ReportBand.h"

#include <QHash>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace vorta {

namespace {
constexpr double epsilon = 1e-6;
}

ReportBand::ReportBand(BandKind kind) : m_kind(kind) {}

ReportBand::~ReportBand() = default;

// heightFor() and paint() do not ask this, so the caller has to before giving the band room on a
// page.
bool ReportBand::printsFor(const ReportContext& context) const {
    return m_enabled && (!m_printWhen || m_printWhen(context));
}

void ReportBand::setFrame(Qt::Edges edges, double penWidthMm, const QColor& color) {
    m_frameEdges = edges;
    m_framePen = penWidthMm;
    m_frameColor = color;
}

// A null item is not stored, because the other methods dereference every entry. The returned
// pointer stays valid until remove() or the band's end.
ReportItem* ReportBand::addItem(std::unique_ptr<ReportItem> item) {
    ReportItem* raw = item.get();
    if (raw)
        m_items.push_back(std::move(item));
    return raw;
}

bool ReportBand::remove(ReportItem* item) {
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [item](const auto& owned) { return owned.get() == item; });
    if (it == m_items.end())
        return false;
    // Must run before the erase destroys the item. With C anchored to B and B to A, removing B
    // leaves C anchored to A instead of to freed memory.
    for (const auto& other : m_items)
        if (other->shiftRelativeTo() == item)
            other->setShiftRelativeTo(item->shiftRelativeTo());
    m_items.erase(it);
    return true;
}

QList<ReportItem*> ReportBand::items() const {
    QList<ReportItem*> list;
    list.reserve(qsizetype(m_items.size()));
    for (const auto& item : m_items)
        list.append(item.get());
    return list;
}

ReportItem* ReportBand::item(const QString& name) const {
    for (const auto& item : m_items)
        if (item->name() == name)
            return item.get();
    return nullptr;
}

// Measures the designed geometry without a row, so print conditions play no part.
double ReportBand::rightEdgeMm() const {
    double edge = 0;
    for (const auto& item : m_items)
        if (item->isEnabled())
            edge = std::max(edge, item->geometry().right());
    return edge;
}

QList<ReportBand::Placement> ReportBand::placements(const ReportContext& context) const {
    // Growth of every printable, then the shift each one inherits from its anchor chain.
    QHash<const ReportItem*, double> growth;
    // Growth gets a pass of its own because an anchor may come later in the list than the
    // printables hanging from it. It stops at zero: a short text never pulls others up.
    for (const auto& item : m_items)
        if (item->printsFor(context))
            growth.insert(item.get(),
                          std::max(0.0, item->neededHeight(context) - item->geometry().height()));

    const auto shiftOf = [&](const ReportItem* item) {
        double shift = 0;
        int guard = 0; // a cycle of anchors must not hang the print
        // If A grows 7 and B, anchored to A, grows 2, B moves 7 and C, anchored to B, moves 9. An
        // anchor that does not print adds 0, but the walk continues to its own anchor.
        for (const ReportItem* a = item->shiftRelativeTo(); a && guard < 64;
             a = a->shiftRelativeTo(), ++guard)
            shift += growth.value(a, 0.0);
        return shift;
    };

    QList<Placement> list;
    for (const auto& item : m_items) {
        if (!growth.contains(item.get()))
            continue;
        QRectF rect = item->geometry();
        rect.translate(0, shiftOf(item.get()));
        rect.setHeight(rect.height() + growth.value(item.get()));
        list.append(Placement{item.get(), rect});
    }
    return list;
}

double ReportBand::heightFor(const ReportContext& context) const {
    // The band keeps its margin under the printables and grows by what they grew.
    double extra = 0;
    // The largest move counts, not the sum: texts side by side growing 3 and 7 make a 10 mm band
    // 17 high.
    for (const Placement& p : placements(context))
        extra = std::max(extra, p.rect.bottom() - p.item->geometry().bottom());
    return m_height + extra;
}

// A height survives when each printable it crosses has a line ending there. With a text over 0-12,
// lines ending at 4, 8 and 12, beside a picture over 0-6, 4 cuts the picture and 6 cuts a line,
// leaving 8 and 12.
QList<double> ReportBand::cleanBreaks(const ReportContext& context) const {
    const QList<Placement> placed = placements(context);
    QList<double> candidates{heightFor(context)};
    QHash<const ReportItem*, QList<double>> inner;
    for (const Placement& p : placed) {
        candidates << p.rect.top() << p.rect.bottom();
        QList<double> offsets;
        for (double offset : p.item->breakOffsets(context))
            offsets << p.rect.top() + offset;
        candidates << offsets;
        inner.insert(p.item, offsets);
    }
    QList<double> clean;
    for (double y : candidates) {
        if (y <= epsilon)
            continue;
        bool ok = true;
        for (const Placement& p : placed) {
            if (y <= p.rect.top() + epsilon || y >= p.rect.bottom() - epsilon)
                continue;
            const QList<double>& offsets = inner[p.item];
            const bool atLine = std::any_of(offsets.begin(), offsets.end(),
                                            [y](double o) { return std::abs(o - y) < 1e-4; });
            if (!atLine) {
                ok = false;
                break;
            }
        }
        if (ok)
            clean << y;
    }
    // Sorting comes first because unique() merges only neighbours.
    std::sort(clean.begin(), clean.end());
    clean.erase(std::unique(clean.begin(), clean.end(),
                            [](double a, double b) { return std::abs(a - b) < 1e-4; }),
                clean.end());
    return clean;
}

void ReportBand::paint(QPainter& painter, const QPointF& originMm, double widthMm, double heightMm,
                       const ReportContext& context) const {
    painter.save();
    painter.translate(originMm);
    const QRectF bandRect(0, 0, widthMm, heightMm);
    if (m_background.isValid())
        painter.fillRect(bandRect, m_background);
    for (const Placement& p : placements(context))
        p.item->paint(painter, p.rect, context);
    // Drawn last so that neither background nor printables cover it. Lines sit half a pen inside,
    // at 0.125 for a 0.25 pen, keeping their full width within the band.
    if (m_frameEdges) {
        QPen pen(m_frameColor, m_framePen);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const double h = m_framePen / 2;
        if (m_frameEdges & Qt::TopEdge)
            painter.drawLine(QPointF(0, h), QPointF(widthMm, h));
        if (m_frameEdges & Qt::BottomEdge)
            painter.drawLine(QPointF(0, heightMm - h), QPointF(widthMm, heightMm - h));
        if (m_frameEdges & Qt::LeftEdge)
            painter.drawLine(QPointF(h, 0), QPointF(h, heightMm));
        if (m_frameEdges & Qt::RightEdge)
            painter.drawLine(QPointF(widthMm - h, 0), QPointF(widthMm - h, heightMm));
    }
    painter.restore();
}

} // namespace vorta
