#pragma once

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QList>
#include <QString>

namespace vorta {

// Column header of a grid with an optional row of bands above the column titles: each band
// spans the columns assigned to it (the "banded table view"). Without bands it is a plain
// header with centred titles. Clicks on a band never count as a click on a column title.
class BandedHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit BandedHeaderView(QWidget* parent = nullptr);

    int addBand(const QString& caption);
    int bandCount() const { return int(m_bands.size()); }
    QString bandCaption(int band) const;
    void setBandCaption(int band, const QString& caption);
    void setBandBackground(int band, const QColor& color);
    QColor bandBackground(int band) const;
    void clearBands();

    // The band above logical column COLUMN; -1 for none.
    void setColumnBand(int column, int band);
    int columnBand(int column) const;

    // Where BAND is drawn, in header coordinates: from the left edge of its leftmost visible
    // column to the right edge of its rightmost one. Empty when none of its columns is visible.
    QRect bandRect(int band) const;
    int bandAt(const QPoint& pos) const;
    int bandHeight() const;

    // Colours of the column titles and of the band row; invalid = the palette's button colour.
    void setSectionBackground(const QColor& color);
    void setDefaultBandBackground(const QColor& color);
    void setBandFont(const QFont& font);
    QFont bandFont() const { return m_bandFont; }

    // The sort arrow of one column (the grid keeps the order; the header only shows it).
    void setSortMark(int column, Qt::SortOrder order);
    void clearSortMark();
    int sortMarkColumn() const { return m_sortColumn; }
    Qt::SortOrder sortMarkOrder() const { return m_sortOrder; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Band {
        QString caption;
        QColor background;
    };
    bool inBandRow(const QPoint& pos) const;
    void paintCell(QPainter* painter, const QRect& rect, const QColor& background,
                   const QString& text, Qt::Alignment alignment, const QFont& font) const;

    QList<Band> m_bands;
    QList<int> m_columnBand; // by logical index
    QColor m_sectionBackground;
    QColor m_defaultBandBackground;
    QFont m_bandFont;
    bool m_pressInBand = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace vorta
