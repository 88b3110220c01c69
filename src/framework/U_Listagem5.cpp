/*
 * Builds a columnar listing from a grid. The grid's query becomes the report's data, and each
 * column becomes a bold label in the header band and a field in the detail band, to the right of
 * the columns already placed. Positions are worked out in pixels and stored in millimetres. A
 * column that overflows the portrait page turns it to landscape, and one that still overflows is
 * taken out again.
 */
#include "U_Listagem5.h"

#include "DbGrid.h"
#include "QueryReportData.h"
#include "ReportItems.h"

#include <QColor>
#include <QFont>

namespace vorta {

namespace {

constexpr double columnGapPx = 10;
constexpr double firstColumnLeftPx = 1;
// What the bands gain in landscape (1046 - 718): the footer texts move by as much.
constexpr double landscapeShiftPx = 328;
// Rounding of the millimetre conversions must not push a column that fits off the page.
constexpr double fitTolerancePx = 0.01;

QRectF px(double left, double top, double width, double height) {
    return QRectF(Report::mmFromPixels(left), Report::mmFromPixels(top),
                  Report::mmFromPixels(width), Report::mmFromPixels(height));
}

void shiftRight(ReportItem* item, double pixels) {
    item->setLeft(item->geometry().left() + Report::mmFromPixels(pixels));
}

} // namespace

TF_Listagem5::TF_Listagem5(QObject* parent)
    : TF_Relatorio_Default5(parent), ColumnHeaderBand1(columnHeader()), DetailBand1(detail()) {
    setObjectName(QStringLiteral("TF_Listagem5"));

    // The base constructor has already filled both page bands; this adjusts its items. The header
    // grows from 56 to 66 pixels and the logo from 47 to 61. The logo now reaches from 2 to 63, so
    // the base's line at 49 would run through it.
    QRBand2.setHeight(mmFromPixels(66));
    QRImage1->setHeight(mmFromPixels(61));
    QRLabel1->setTop(mmFromPixels(40));
    QRShape2->setEnabled(false);

    // The footer's line runs along the band's top edge.
    QRBand4.setFrame(Qt::TopEdge);
    ShapeRodape->setEnabled(false);
    for (ReportItem* text :
         {static_cast<ReportItem*>(QRLabel4), static_cast<ReportItem*>(QRLabel5),
          static_cast<ReportItem*>(QRSysData1), static_cast<ReportItem*>(QRLabel6),
          static_cast<ReportItem*>(QRSysData2)})
        text->setTop(mmFromPixels(4));
    QRLabel5->setLeft(mmFromPixels(393));
    QRSysData1->setLeft(mmFromPixels(451));

    ColumnHeaderBand1.setHeight(mmFromPixels(20));
    ColumnHeaderBand1.setBackground(QColor(0xC0, 0xC0, 0xC0));
    DetailBand1.setHeight(mmFromPixels(17));
    DetailBand1.setBackground(Qt::white);
}

TF_Listagem5::~TF_Listagem5() = default;

void TF_Listagem5::CriaRelatorio(DbGrid* Grid) {
    build(Grid, Kind::DataGrid);
}

void TF_Listagem5::CriaRelatorio(GridTableView cxGridTV) {
    build(cxGridTV.grid, Kind::TableView);
}

void TF_Listagem5::CriaRelatorio(GridBandedTableView cxGridBDTV) {
    build(cxGridBDTV.grid, Kind::BandedTableView);
}

void TF_Listagem5::build(DbGrid* grid, Kind kind) {
    if (!grid)
        return;
    Query* query = grid->query();
    if (!query)
        return;
    // Columns are added to whatever the bands already hold and nothing clears them, so build one
    // listing per report object.
    setData(std::make_unique<QueryReportData>(query));
    for (int i = 0; i < grid->columnCount(); ++i) {
        // A banded view prints what the user sees; the other grids every column they have.
        if (kind == Kind::BandedTableView && !grid->isColumnVisible(i))
            continue;
        const GridColumn column = grid->column(i);
        const Field* field = query->findField(column.fieldName);
        // A column whose field the query does not have stays left-aligned and keeps its place.
        bool right = field && field->isNumeric();
        // The suite's views also right-align their 8-bit text and date-time columns.
        if (kind != Kind::DataGrid && field &&
            (field->kind() == FieldKind::Text || field->kind() == FieldKind::DateTime))
            right = true;
        QString caption = column.caption;
        if (caption.isEmpty() && field)
            caption = field->displayLabel();
        addColumn(column.fieldName, caption, column.width,
                  (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
}

void TF_Listagem5::addColumn(const QString& fieldName, const QString& caption, int widthPx,
                             Qt::Alignment alignment) {
    // Measured from what is in the band, so a column that was taken out leaves no gap. Widths of
    // 100 and 50 give a first column from 1 to 101 and a second from 111 to 161.
    const double left = ColumnHeaderBand1.items().isEmpty()
                            ? firstColumnLeftPx
                            : pixelsFromMm(ColumnHeaderBand1.rightEdgeMm()) + columnGapPx;

    auto* titulo = ColumnHeaderBand1.add<ReportLabel>(px(left, 2, widthPx, 16), caption);
    titulo->setName(QStringLiteral("QRLabel_%1").arg(fieldName));
    QFont bold = defaultFont();
    bold.setBold(true);
    titulo->setFont(bold);
    titulo->setAlignment(alignment);

    auto* campo = DetailBand1.add<ReportField>(px(left, 0, widthPx, 17), fieldName);
    campo->setName(QStringLiteral("QRDBText_%1").arg(fieldName));
    campo->setAlignment(alignment);

    const double rightEdge = left + widthPx;
    // The band width is read again after the switch. With about 718 pixels in portrait and 1046 in
    // landscape, a column ending at 800 turns the page and stays, while one ending at 1100 turns
    // the page and is then removed; the page remains landscape.
    if (rightEdge > bandWidthPx() + fitTolerancePx && !pageSetup().isLandscape())
        switchToLandscape();
    if (rightEdge > bandWidthPx() + fitTolerancePx) {
        // Too wide even for landscape: left out; a narrower column after it may still fit.
        ColumnHeaderBand1.remove(titulo);
        DetailBand1.remove(campo);
        return;
    }
    // Recorded only after the fit test, so the list holds no pointer to a removed item.
    m_colunas.append({titulo, campo});
}

void TF_Listagem5::switchToLandscape() {
    // The orientation comes first because alignToBandWidth reads the new printable width. The
    // shifts are relative, for example 624 to 952 for QRLabel6, so a second run would move the
    // texts too far; addColumn prevents that by testing for landscape. QRSysData2 is not shifted
    // here, since alignToBandWidth puts it at the right edge.
    pageSetup().setOrientation(QPageLayout::Landscape);
    shiftRight(QRLabel5, landscapeShiftPx);
    shiftRight(QRSysData1, landscapeShiftPx);
    shiftRight(QRLabel6, landscapeShiftPx);
    alignToBandWidth();
}

} // namespace vorta
