#pragma once

#include "DataSource.h"
#include "GridTypes.h"
#include "QueryTableModel.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QTableView>

namespace vorta {

class BandedHeaderView;
class GridFooter;
class GridItemDelegate;

// The data grid of the screens (the grid suite's table and banded table views): a table view
// over the query of a DataSource whose columns the screen configures in code. The current row
// follows the query both ways; Enter moves to the next column, wrapping to the first column of
// the next row; title clicks and double clicks are signals; an optional band row above the
// titles and a footer of summaries under the rows; a cell-style hook for status colours; the
// selected row in white on dark blue.
class DbGrid : public QTableView {
    Q_OBJECT

public:
    enum class SortOrder { None, Ascending, Descending };

    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    Query* query() const;
    QueryTableModel* queryModel() const { return m_model; }

    // ---- columns
    int addColumn(const GridColumn& column);
    int addColumn(const QString& fieldName, const QString& caption, int width = 80);
    int columnCount() const;
    // The configuration, with the width and visibility the header has now.
    GridColumn column(int index) const;
    void setColumn(int index, const GridColumn& column);
    int columnOfField(const QString& fieldName) const;
    QString fieldNameOf(int column) const;
    void setColumnCaption(int column, const QString& caption);
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const;
    void clearColumns();

    // ---- bands (banded table view)
    int addBand(const QString& caption);
    int bandCount() const;
    QString bandCaption(int band) const;
    void setBandCaption(int band, const QString& caption);
    void setBandColor(int band, const QColor& color);
    BandedHeaderView* bandedHeader() const { return m_header; }

    // ---- footer
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    QString footerText(int column) const;
    GridFooter* footer() const { return m_footer; }

    // ---- look
    void setCellStyleHook(QueryTableModel::CellStyleHook hook);
    void setEvenRowColor(const QColor& color);
    void setHeaderColor(const QColor& color);
    // Height of every row in lines of text (memo columns show that many lines).
    void setRowLines(int lines);
    int rowLines() const { return m_rowLines; }

    // ---- sorting marks, read by the list screens' title-click handler
    void setColumnSortOrder(int column, SortOrder order);
    SortOrder columnSortOrder(int column) const;
    // The focused column: the current cell's, or the last title clicked on an empty grid.
    int focusedColumn() const;

    // The text shown on a grid without rows.
    QString emptyText() const;

signals:
    // A column title was clicked: its field name and its index.
    void titleClicked(const QString& fieldName, int column);
    // A double click on the rows area; -1, -1 when it hit no cell (an empty grid).
    void cellDoubleClicked(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;

private:
    void applyColumn(int index);
    void applyAllColumns();
    void saveHeaderState();
    void followQuery(int row);
    void refreshFooter();
    void moveToNextColumn();
    int firstVisibleColumn() const;
    int footerHeight() const;

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_sourceConnections;
    QueryTableModel* m_model;
    BandedHeaderView* m_header;
    GridFooter* m_footer;
    GridItemDelegate* m_delegate;
    // The screen's column settings; widths and visibility survive the model's resets here.
    QList<GridColumn> m_columns;
    int m_rowLines = 1;
    int m_lastTitleColumn = -1;
    bool m_following = false;
};

} // namespace vorta
