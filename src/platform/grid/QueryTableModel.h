#pragma once

#include "GridTypes.h"
#include "Query.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

namespace vorta {

// The rows of a Query as a table for DbGrid, one column per GridColumn. Every answer is read
// from the query on demand (valueAt/displayTextAt), so a view costs nothing per row that is
// not on screen. Follows the query's Qt signals; while the query's controls are disabled it
// hears nothing and is reset once when they are enabled again.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using CellStyleHook = std::function<void(int row, int column, CellStyle& style)>;

    explicit QueryTableModel(QObject* parent = nullptr);

    void setQuery(Query* query);
    Query* query() const { return m_query; }
    // Rows are being inserted, removed or reset for the query: a view must not take the
    // current-index changes this causes for the user's moves.
    bool isChangingRows() const { return m_changing > 0; }

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    int addColumn(const GridColumn& column);
    void setColumn(int index, const GridColumn& column);
    int columnOfField(const QString& fieldName) const;
    // The query's field index behind COLUMN, or -1.
    int fieldIndexOf(int column) const;

    // Called for every painted cell of a row that is not selected (the status colours).
    void setCellStyleHook(CellStyleHook hook);
    // Background of every second row (the style sheets' "even" rows: the 2nd, 4th, ...).
    void setEvenRowColor(const QColor& color);
    // The style a cell is painted with, before the selection.
    CellStyle cellStyle(int row, int column) const;

    // The footer's value for COLUMN: the sum of its non-null values or the number of rows;
    // 0 for a column without summary.
    double summaryValue(int column) const;
    QString summaryText(int column) const;

    // Rows the query reads on demand come as the view scrolls to them and, a piece at a time
    // between the user's events, from a background reading while the model shows the query.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Check-box columns post the ticked or unticked value; editable columns write the text and
    // post. Failures show through the application guard and answer false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The query's current row, after it moved or rows came or went (-1 for none).
    void currentRowChanged(int row);
    // Values changed: the footer summaries must be read again.
    void summariesChanged();

private:
    void reload();
    void resolveFields();
    void invalidate();
    void invalidateStyle();
    // The summed amount of ROW in column C (0 for null).
    double amountAt(int row, int column) const;
    // Keeps the sums up to date for one row changed, added or taken away, without adding up
    // every row again.
    void rowValuesChanged(int row);
    void rowAdded(int row);
    void rowTaken(int row);
    QString displayText(int row, int column) const;
    void readInBackground();
    bool writeCell(int row, int column, const QString& text);

    QPointer<Query> m_query;
    QList<QMetaObject::Connection> m_connections;
    QList<GridColumn> m_columns;
    std::vector<int> m_fieldIndex;
    std::vector<Qt::Alignment> m_alignment;
    CellStyleHook m_hook;
    QColor m_evenRowColor;
    int m_rows = 0;
    bool m_inserting = false;
    bool m_removing = false;
    bool m_appending = false;
    QTimer* m_background = nullptr;
    int m_changedRow = -1; // the row being inserted or removed
    int m_changing = 0;

    mutable bool m_summariesValid = false;
    mutable std::vector<double> m_summaries;
    // Per summed column, each row's amount as added into its sum (empty for other columns).
    mutable std::vector<std::vector<double>> m_amounts;
    // The last cell asked about: the view asks for several roles of one cell in a row.
    mutable int m_styleRow = -1;
    mutable int m_styleColumn = -1;
    mutable CellStyle m_style;
};

} // namespace vorta
