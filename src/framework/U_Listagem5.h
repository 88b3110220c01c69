#pragma once

#include "U_Relatorio_Default5.h"

#include <QList>

namespace vorta {

class DbGrid;
class ReportField;

// The grid suite's views are DbGrids here too; these say which rules of the listing apply.
// A table view lists every column, hidden ones included; a banded view only the visible ones.
// Both print 8-bit text and date-time columns right-aligned, as the suite's views did.
struct GridTableView {
    DbGrid* grid = nullptr;
};
struct GridBandedTableView {
    DbGrid* grid = nullptr;
};

// Any grid of a list screen as a plain columnar listing: one header cell per grid column, one
// line per record, columns as wide as on screen and 10 pixels apart, landscape when they do not
// fit in portrait; a column that fits in neither is left out.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT

public:
    explicit TF_Listagem5(QObject* parent = nullptr);
    ~TF_Listagem5() override;

    void CriaRelatorio(DbGrid* Grid);
    void CriaRelatorio(GridTableView cxGridTV);
    void CriaRelatorio(GridBandedTableView cxGridBDTV);

    ReportBand& ColumnHeaderBand1;
    ReportBand& DetailBand1;

    // The columns that made it onto the page, left to right: header label and data field.
    struct Coluna {
        ReportLabel* titulo;
        ReportField* campo;
    };
    QList<Coluna> colunas() const { return m_colunas; }

private:
    enum class Kind { DataGrid, TableView, BandedTableView };
    void build(DbGrid* grid, Kind kind);
    void addColumn(const QString& fieldName, const QString& caption, int widthPx,
                   Qt::Alignment alignment);
    void switchToLandscape();

    QList<Coluna> m_colunas;
};

} // namespace vorta
