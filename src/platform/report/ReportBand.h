#pragma once

#include "ReportContext.h"
#include "ReportItems.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace vorta {

enum class BandKind { Title, PageHeader, ColumnHeader, Detail, Summary, PageFooter };

// One horizontal strip of a report, as wide as the page inside its margins. Owns its
// printables. Its height is the designed one unless a stretching text makes it grow.
class ReportBand {
public:
    explicit ReportBand(BandKind kind);
    ~ReportBand();
    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;

    BandKind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Printed only when the condition holds for the current row (always when unset).
    void setPrintWhen(std::function<bool(const ReportContext&)> condition) {
        m_printWhen = std::move(condition);
    }
    bool printsFor(const ReportContext& context) const;

    // Background of the whole band (none when invalid).
    QColor background() const { return m_background; }
    void setBackground(const QColor& color) { m_background = color; }
    // Lines along the chosen edges of the band.
    void setFrame(Qt::Edges edges, double penWidthMm = 0.25, const QColor& color = Qt::black);
    Qt::Edges frameEdges() const { return m_frameEdges; }

    // Adds a printable, owned by the band: band.add<ReportLabel>(QRectF(...), tr("Chave")).
    template <class T, class... Args> T* add(Args&&... args) {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = item.get();
        m_items.push_back(std::move(item));
        return raw;
    }
    ReportItem* addItem(std::unique_ptr<ReportItem> item);
    // Removes and destroys a printable of this band; false when it is not on it.
    bool remove(ReportItem* item);
    QList<ReportItem*> items() const;
    ReportItem* item(const QString& name) const;
    // Right edge of the rightmost enabled printable (0 without any): where the next column goes.
    double rightEdgeMm() const;

    // Where each printable prints for this row: stretching texts grow, printables anchored to
    // them move down. Printables that do not print for the row are left out.
    struct Placement {
        const ReportItem* item;
        QRectF rect;
    };
    QList<Placement> placements(const ReportContext& context) const;
    double heightFor(const ReportContext& context) const;
    // Heights from the band's top where a page may cut it without slicing a printable.
    QList<double> cleanBreaks(const ReportContext& context) const;

    // Paints the band at originMm (its top-left on the page), widthMm wide, heightMm high
    // (the height it takes for this row); painter in millimetres.
    void paint(QPainter& painter, const QPointF& originMm, double widthMm, double heightMm,
               const ReportContext& context) const;

private:
    BandKind m_kind;
    double m_height = 0;
    bool m_enabled = true;
    std::function<bool(const ReportContext&)> m_printWhen;
    QColor m_background;
    Qt::Edges m_frameEdges;
    double m_framePen = 0.25;
    QColor m_frameColor = Qt::black;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};

} // namespace vorta
