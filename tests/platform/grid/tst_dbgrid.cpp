// The data grid over a query: what the rows look like (style hook, selection, formats), the
// current row following the query both ways, the keyboard and mouse, bands, the footer, and a
// large query painted without touching more than the visible rows.
#include "Application.h"
#include "BandedHeaderView.h"
#include "DataSource.h"
#include "DbGrid.h"
#include "GridFooter.h"
#include "GridLocalizer.h"
#include "Query.h"
#include "TestDatabase.h"

#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using namespace vorta;
using vorta::test::TestDatabase;

// Lets the summary enum travel inside a QVariant, which is how addColumn and QFETCH carry the data
// of the footer test.
Q_DECLARE_METATYPE(vorta::GridColumn::Summary)

namespace {

// The style hook paints with these colours and the tests look for the same ones in the grabbed
// image, so both sides must use the constants.
const QColor kPurple(128, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

// Five items; situacao drives the colours of the style hook.
//   1 Parafuso 1234.5  ativo 1  P
//   2 Porca       2.25 ativo 0  S
//   3 Arruela    null  ativo 0  N
//   4 Rebite     10    ativo 1  S
//   5 Pino       -3.5  ativo 1  P
struct Fixture {
    // Declared first so that it is destroyed last: the source goes before the query, and the query
    // before the database it reads.
    TestDatabase tdb{TestDatabase::Seed::Empty};
    Query items;
    DataSource source;

    // With 0 the table gets the five items listed above. A positive count fills it with that many
    // uniform rows instead, for the tests about volume.
    explicit Fixture(int generated = 0) {
        db().exec(QStringLiteral(
            "CREATE TABLE vorta.t_item (id NUMERIC(6,0) NOT NULL PRIMARY KEY, nome VARCHAR(20), "
            "valor NUMERIC(12,2), ativo VARCHAR(1), situacao VARCHAR(1), obs VARCHAR(200))"));
        if (generated > 0) {
            // One statement generates ids 1 to the given count, so even 200000 rows need no loop
            // of inserts here. Row 250, for example, is "ITEM 250" with valor 50. The space after
            // the percent sign in "i % 100" keeps arg() from taking it for a place marker; only %1
            // is replaced.
            db().exec(QStringLiteral(
                          "INSERT INTO vorta.t_item (id, nome, valor, ativo, situacao) "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < %1) "
                          "SELECT i, 'ITEM ' || CAST(i AS VARCHAR(10)), i % 100, '1', 'S' FROM n")
                          .arg(generated));
        } else {
            const QString insert = QStringLiteral("INSERT INTO vorta.t_item (id, nome, valor, "
                                                  "ativo, situacao, obs) VALUES (?,?,?,?,?,?)");
            // The only item with an obs text. Its line break is CR LF, and the memo column is
            // expected to hand it back unchanged.
            db().exec(insert, {1, "Parafuso", 1234.5, "1", "P", "linha 1\r\nlinha 2"});
            db().exec(insert, {2, "Porca", 2.25, "0", "S", QVariant()});
            // The null valor is deliberate data: it must show as an empty cell rather than 0.00
            // and add nothing to the footer sum.
            db().exec(insert, {3, "Arruela", QVariant(), "0", "N", QVariant()});
            db().exec(insert, {4, "Rebite", 10, "1", "S", QVariant()});
            db().exec(insert, {5, "Pino", -3.5, "1", "P", QVariant()});
        }
        items.setObjectName(QStringLiteral("MainTable"));
        items.setDatabase(db());
        items.setSqlText(QStringLiteral(
            "SELECT id, nome, situacao, valor, ativo, obs FROM vorta.t_item ORDER BY id"));
        // A posted row then remains a pending change in the query, which is what lets the tests
        // see UpdateStatus::Modified after a post and take changes back with revertRecord and
        // cancelUpdates.
        items.setCachedUpdates(true);
        items.open();
        source.setObjectName(QStringLiteral("DS_MainTable"));
        source.setDataSet(&items);
    }

    Database& db() { return tdb.db(); }
    // Reads straight from the query, past the grid, so a test can tell what was stored from what
    // is displayed. Rows count from 0, like recNo.
    QVariant value(int row, const char* field) const {
        return items.valueAt(row, items.fieldByName(QString::fromLatin1(field)).index());
    }
};

// Columns: 0 Chave, 1 Nome, 2 situacao (hidden), 3 Valor (sum), 4 Ativo (check box), 5 Obs.
enum Column { Chave, Nome, Situacao, Valor, Ativo, Obs };

// The window lives on the stack and the grid belongs to it through the layout, so grid is a plain
// pointer that must not be deleted. Tests declare the Form after the Fixture: it is then destroyed
// first, while the data source it shows still exists.
struct Form {
    QWidget window;
    DbGrid* grid;

    explicit Form(DataSource& source) {
        auto* layout = new QVBoxLayout(&window);
        grid = new DbGrid;
        grid->setObjectName(QStringLiteral("cxGridPrincipalDBBandedTableView1"));
        layout->addWidget(grid);
        // The order of these addColumn calls is what gives the Column enumerators their meaning.
        // Inserting or moving a column here means changing the enum too, since the tests address
        // cells by those numbers.
        grid->addColumn(QStringLiteral("ID"), QStringLiteral("Chave"), 60);
        grid->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 120);
        // Hidden, yet it still takes model column 2. That gap is what the tests of Enter, of the
        // bands and of column visibility rely on.
        GridColumn situacao = GridColumn::make(QStringLiteral("SITUACAO"), QString());
        situacao.visible = false;
        grid->addColumn(situacao);
        GridColumn valor = GridColumn::make(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
        valor.summary = GridColumn::Summary::Sum;
        valor.summaryFormat = QStringLiteral(",0.00");
        grid->addColumn(valor);
        GridColumn ativo = GridColumn::make(QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 41);
        ativo.kind = GridColumn::Kind::CheckBox;
        // Without this a click on the box changes nothing, as the end of the check box test shows
        // by setting it back to true.
        ativo.readOnly = false;
        grid->addColumn(ativo);
        GridColumn obs = GridColumn::make(QStringLiteral("OBS"), QStringLiteral("Obs"), 120);
        obs.kind = GridColumn::Kind::Memo;
        grid->addColumn(obs);
        grid->setDataSource(&source);
        window.resize(640, 360);
    }
    // Waits until the window is active, because focus and key events depend on it, and returns
    // false if that does not happen in time. Callers wrap it in QVERIFY so that a test stops there
    // instead of failing later on an unpainted grid.
    bool show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Centre of a cell in viewport coordinates.
    QPoint cellCentre(int row, int column) const {
        // Needs a visible column and a grid that is already laid out, so call it after show(). A
        // hidden column has no area to click.
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
};

// The viewport as painted now.
QImage paintedRows(DbGrid* grid) {
    // grab() renders the viewport at once, so no event loop turn is needed between a change and
    // the look at its pixels. Widget coordinates can index the image directly as long as the
    // device pixel ratio is 1.
    return grid->viewport()->grab().toImage();
}

// A point inside the cell, clear of the text (left-aligned text, short values).
QPoint blankPoint(DbGrid* grid, int row, int column) {
    const QRect r = grid->visualRect(grid->model()->index(row, column));
    // Four pixels in from the right edge keeps clear of the line between the columns as well as of
    // the text.
    return QPoint(r.right() - 4, r.center().y());
}

// Tells whether some pixel inside the cell passes the test. The outermost pixels on all four sides
// are left out, so a grid line or a neighbour's colour cannot count as a match. An empty rectangle
// gives false.
bool cellHasPixel(const QImage& image, const QRect& rect,
                  const std::function<bool(const QColor&)>& test) {
    for (int y = rect.top() + 1; y < rect.bottom(); ++y)
        for (int x = rect.left() + 1; x < rect.right(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

// The hook keeps a reference to the query, which must therefore outlive the grid's use of it. The
// field index is looked up once, here, because the hook runs for each painted cell. It ignores the
// column, so a whole row gets one style, and status S leaves the style as it came, which lets the
// even row colour show through.
void colourByStatus(DbGrid* grid, const Query& items) {
    const int situacao = items.fieldByName(QStringLiteral("situacao")).index();
    grid->setCellStyleHook([&items, situacao](int row, int, CellStyle& style) {
        const QString s = items.displayTextAt(row, situacao);
        if (s == QLatin1String("P")) {
            style.foreground = kPurple;
        } else if (s == QLatin1String("N")) {
            style.foreground = kRed;
            style.background = kYellow;
            style.bold = true;
        }
    });
}

} // namespace

// Qt Test runs the private slots in the order declared, and runs a slot once per row of the slot
// with the same name plus _data. Tests that need rows build their own Fixture and Form, so none
// depends on what an earlier one edited. The localizer test changes a shared instance instead and
// has to clear it at its end.
class TstDbGrid : public QObject {
    Q_OBJECT
private slots:
    void onDemandRowsFillTheGridInTheBackground();
    void styleHookReachesThePaintedCell_data();
    void styleHookReachesThePaintedCell();
    void selectedRowIsWhiteOnDarkBlue();
    void currentRowFollowsTheQueryBothWays();
    void enterMovesToTheNextColumnAndWraps_data();
    void enterMovesToTheNextColumnAndWraps();
    void titleAndDoubleClickSignals();
    void bandsSpanTheirColumns();
    void footerShowsSumsAndCounts_data();
    void footerShowsSumsAndCounts();
    void footerSumFollowsEveryChange();
    void checkBoxColumnPostsOnClick_data();
    void checkBoxColumnPostsOnClick();
    void disabledControlsFreezeTheGridUntilEnabled();
    void columnSettingsSurviveAReopen();
    void formatsAndAlignment();
    void emptyGridTextComesFromTheLocalizer();
    void manyRowsAnswerOnlyForTheVisibleOnes();
};

// Rows are indexes from 0 while the names count from 1: index 4 is the fifth item, Pino, with
// status P, and index 1 is the second, Porca, with status S. An invalid colour in a row means that
// the model should supply no brush for that role.
void TstDbGrid::styleHookReachesThePaintedCell_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("bold");
    const QColor none;
    const QColor even = windowsColor(15593713);
    QTest::newRow("waiting, odd row") << 4 << kPurple << none << false;
    QTest::newRow("approved, even row") << 1 << none << even << false;
    QTest::newRow("refused overrides the even colour") << 2 << kRed << kYellow << true;
}

void TstDbGrid::styleHookReachesThePaintedCell() {
    QFETCH(int, row);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(bool, bold);
    Fixture f;
    Form form(f.source);
    // Set together with the hook so that both sources of colour are active at once, as the
    // expected values assume.
    form.grid->setEvenRowColor(windowsColor(15593713));
    colourByStatus(form.grid, f.items);
    QVERIFY(form.show());

    const QModelIndex cell = form.grid->model()->index(row, Nome);
    const QVariant fg = cell.data(Qt::ForegroundRole);
    // A missing brush is turned into an invalid QColor, which compares equal to the invalid colour
    // used in the data rows.
    QCOMPARE(fg.isValid() ? fg.value<QBrush>().color() : QColor(), foreground);
    const QVariant bg = cell.data(Qt::BackgroundRole);
    QCOMPARE(bg.isValid() ? bg.value<QBrush>().color() : QColor(), background);
    QCOMPARE(cell.data(Qt::FontRole).value<QFont>().bold(), bold);

    // The roles above show only what the model answers. The image shows that the delegate really
    // paints with it.
    const QImage image = paintedRows(form.grid);
    // With no colour from the hook or the even rows, the cell is expected to be plain white.
    const QColor expectedBackground = background.isValid() ? background : QColor(Qt::white);
    QCOMPARE(image.pixelColor(blankPoint(form.grid, row, Nome)), expectedBackground);
    if (foreground.isValid()) {
        // Some of the text's pixels carry the colour's hue.
        const QRect rect = form.grid->visualRect(cell);
        // Antialiasing blends the glyph edges with the background, so the exact colour may not
        // occur and the hue is compared with a tolerance of 20 degrees. The saturation limit drops
        // greys and black: their hue is -1, which would otherwise pass as close to red's 0.
        QVERIFY(cellHasPixel(image, rect, [&](const QColor& c) {
            return c.saturation() > 100 && std::abs(c.hue() - foreground.hue()) < 20 &&
                   c != expectedBackground;
        }));
    }
}

// Uses the item with the strongest style, status N, to show that selection wins over the hook for
// both text and background, and that the hook's colours return once the row is no longer current.
void TstDbGrid::selectedRowIsWhiteOnDarkBlue() {
    Fixture f;
    Form form(f.source);
    colourByStatus(form.grid, f.items);
    QVERIFY(form.show());
    // Moving the query alone is enough; the grid selects the row in response, without a click.
    f.items.setRecNo(2); // refused: red on yellow when not selected

    QImage image = paintedRows(form.grid);
    QCOMPARE(image.pixelColor(blankPoint(form.grid, 2, Nome)), selectionBackground());
    // Pins the actual value. The line before only proves that the grid and selectionBackground()
    // agree with each other.
    QCOMPARE(selectionBackground(), QColor(0x0A, 0x24, 0x6A));
    const QRect rect = form.grid->visualRect(form.grid->model()->index(2, Nome));
    QVERIFY(cellHasPixel(image, rect, [](const QColor& c) { return c == QColor(Qt::white); }));
    QVERIFY(!cellHasPixel(image, rect, [](const QColor& c) { return c == kRed; }));

    // The selection moves to row 0, so one fresh image shows both halves: row 2 is yellow again
    // and row 0 has the selection colour.
    f.items.setRecNo(0);
    image = paintedRows(form.grid);
    QCOMPARE(image.pixelColor(blankPoint(form.grid, 2, Nome)), kYellow);
    QCOMPARE(image.pixelColor(blankPoint(form.grid, 0, Nome)), selectionBackground());
}

void TstDbGrid::currentRowFollowsTheQueryBothWays() {
    Fixture f;
    Form form(f.source);
    QVERIFY(form.show());
    QCOMPARE(form.grid->currentIndex().row(), 0);

    // Grid to query: the click on row 3 has to move the query's record number.
    QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {}, form.cellCentre(3, Nome));
    QCOMPARE(f.items.recNo(), 3);

    // Query to grid: stepping back from 3 must move the current index to 2 and carry the selection
    // along, leaving the old row unselected.
    f.items.prior();
    QCOMPARE(form.grid->currentIndex().row(), 2);
    QVERIFY(form.grid->selectionModel()->isRowSelected(2, {}));
    QVERIFY(!form.grid->selectionModel()->isRowSelected(3, {}));

    // A row that cannot be left keeps the grid on it.
    f.items.beforeScroll.connect([](Query&) { throw Abort(); });
    QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {}, form.cellCentre(4, Nome));
    QCOMPARE(f.items.recNo(), 2);
    // Polls instead of comparing at once, since the grid may put its current row back only when
    // the event loop runs. The query's own position, checked just before, must not have changed at
    // all.
    QTRY_COMPARE(form.grid->currentIndex().row(), 2);
}

// Each row gives a start cell and the cell expected after one Enter. From Nome, column 1, the next
// stop is Valor, column 3, because Situacao is hidden. From Obs the cursor goes to Chave one row
// down, except on row 4, where there is no further row and it stays in 4.
void TstDbGrid::enterMovesToTheNextColumnAndWraps_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextColumn");
    QTest::newRow("next column") << 0 << int(Chave) << 0 << int(Nome);
    QTest::newRow("hidden column skipped") << 0 << int(Nome) << 0 << int(Valor);
    QTest::newRow("last column wraps to the next row") << 1 << int(Obs) << 2 << int(Chave);
    QTest::newRow("last row wraps in place") << 4 << int(Obs) << 4 << int(Chave);
}

void TstDbGrid::enterMovesToTheNextColumnAndWraps() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, nextRow);
    QFETCH(int, nextColumn);
    Fixture f;
    Form form(f.source);
    QVERIFY(form.show());
    form.grid->setFocus();
    form.grid->setCurrentIndex(form.grid->model()->index(row, column));
    // Setting the index must already have moved the query, otherwise the check after the key press
    // could pass or fail for the wrong reason.
    QCOMPARE(f.items.recNo(), row);

    QTest::keyClick(form.grid, Qt::Key_Return);
    QCOMPARE(form.grid->currentIndex().row(), nextRow);
    QCOMPARE(form.grid->currentIndex().column(), nextColumn);
    QCOMPARE(form.grid->focusedColumn(), nextColumn);
    QCOMPARE(f.items.recNo(), nextRow);
    // Enter only navigates: it must not open the row for editing, nor append a new one when
    // pressed on the last row.
    QCOMPARE(f.items.state(), Query::State::Browse);
}

void TstDbGrid::titleAndDoubleClickSignals() {
    Fixture f;
    Form form(f.source);
    QSignalSpy titles(form.grid, &DbGrid::titleClicked);
    QSignalSpy doubles(form.grid, &DbGrid::cellDoubleClicked);
    QVERIFY(form.show());

    BandedHeaderView* header = form.grid->bandedHeader();
    // Ten pixels into the section avoids the resize handle at its edge. There are no bands in this
    // test, so half the height lies in the title.
    const QPoint title(header->sectionViewportPosition(Valor) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(titles.count(), 1);
    // The signal carries the field name as it was given to the column, in capitals, followed by
    // the column index.
    QCOMPARE(titles.first().at(0).toString(), QStringLiteral("VALOR"));
    QCOMPARE(titles.first().at(1).toInt(), int(Valor));
    QCOMPARE(form.grid->focusedColumn(), int(Valor));
    // A click on a title reports and focuses the column but does not sort. The order shown changes
    // only when the receiver calls setColumnSortOrder, and only for the column named.
    QCOMPARE(form.grid->columnSortOrder(Valor), DbGrid::SortOrder::None);
    form.grid->setColumnSortOrder(Valor, DbGrid::SortOrder::Ascending);
    QCOMPARE(form.grid->columnSortOrder(Valor), DbGrid::SortOrder::Ascending);
    QCOMPARE(form.grid->columnSortOrder(Nome), DbGrid::SortOrder::None);

    QTest::mouseDClick(form.grid->viewport(), Qt::LeftButton, {}, form.cellCentre(3, Nome));
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(doubles.first().at(0).toInt(), 3);
    QCOMPARE(doubles.first().at(1).toInt(), int(Nome));
    QCOMPARE(f.items.recNo(), 3);

    // An empty grid still reports the double click (it starts a new item on the screens).
    f.items.close();
    // The added condition matches no row, since the ids start at 1, so the query opens with its
    // fields but without records.
    f.items.setSqlText(f.items.sqlText().replace(QStringLiteral("ORDER BY"),
                                                 QStringLiteral("WHERE id < 0 ORDER BY")));
    f.items.open();
    QCOMPARE(form.grid->model()->rowCount(), 0);
    QTest::mouseDClick(form.grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(doubles.count(), 2);
    // Row -1 tells the receiver that no record was hit.
    QCOMPARE(doubles.last().at(0).toInt(), -1);
}

void TstDbGrid::bandsSpanTheirColumns() {
    Fixture f;
    Form form(f.source);
    BandedHeaderView* header = form.grid->bandedHeader();
    // Measured before a band exists, so that the later comparison gives exactly the height which
    // the band row adds.
    const int plainHeight = header->sizeHint().height();
    const int request = form.grid->addBand(QStringLiteral("Solicitação Compra"));
    const int values = form.grid->addBand(QStringLiteral("Valores"));
    // addBand returns the number that a column stores in its band member. A column is changed by
    // taking a copy, editing it and handing it back through setColumn. Obs is left out on purpose,
    // to have one column without a band.
    for (const auto& [column, band] : {std::pair{Chave, request},
                                       {Nome, request},
                                       {Situacao, request},
                                       {Valor, values},
                                       {Ativo, values}}) {
        GridColumn c = form.grid->column(column);
        c.band = band;
        form.grid->setColumn(column, c);
    }
    form.grid->setBandColor(values, windowsColor(13160660));
    QSignalSpy titles(form.grid, &DbGrid::titleClicked);
    QVERIFY(form.show());

    QCOMPARE(form.grid->bandCount(), 2);
    QCOMPARE(form.grid->bandCaption(request), QStringLiteral("Solicitação Compra"));
    QCOMPARE(header->sizeHint().height(), plainHeight + header->bandHeight());
    // Builds the expected band rectangle from the header's own sections: from the left edge of the
    // first column to the right edge of the last, at the top, one band high.
    const auto span = [&](int first, int last) {
        const int left = header->sectionViewportPosition(first);
        return QRect(left, 0,
                     header->sectionViewportPosition(last) + header->sectionSize(last) - left,
                     header->bandHeight());
    };
    QCOMPARE(header->bandRect(request), span(Chave, Nome)); // the hidden column takes no room
    QCOMPARE(header->bandRect(values), span(Valor, Ativo));
    QCOMPARE(header->bandAt(header->bandRect(values).center()), values);
    QCOMPARE(header->bandBackground(values), windowsColor(13160660));

    // A band follows the visibility of its columns: without Ativo it shrinks to the width of Valor
    // alone.
    form.grid->setColumnVisible(Ativo, false);
    QCOMPARE(header->bandRect(values), span(Valor, Valor));
    form.grid->setBandCaption(values, QStringLiteral("Totais"));
    QCOMPARE(form.grid->bandCaption(values), QStringLiteral("Totais"));

    // The band row is no title: clicking it sorts nothing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->bandRect(request).center());
    QCOMPARE(titles.count(), 0);
    // The vertical position is the middle of what remains below the band row, for example 30 for a
    // 40 pixel header with a 20 pixel band.
    const QPoint title(header->sectionViewportPosition(Nome) + 10,
                       header->bandHeight() + (header->height() - header->bandHeight()) / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.first().at(0).toString(), QStringLiteral("NOME"));
    // A column outside every band has its title over the whole height.
    QCOMPARE(header->columnBand(Obs), -1);
    // Three pixels from the top would hit the band over other columns. Over Obs it still counts as
    // a title click.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(Obs) + 10, 3));
    QCOMPARE(titles.count(), 2);
}

// The sum is 1234.5 + 2.25 + 10 - 3.5 = 1243.25, with the null skipped. Setting the first item to
// -2000 gives 2.25 + 10 - 3.5 - 2000 = -1991.25, while the count stays 5. In the format with two
// sections the part after the semicolon serves negative values and brings its own minus sign,
// which must not appear twice; zero uses the first section.
void TstDbGrid::footerShowsSumsAndCounts_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<GridColumn::Summary>("summary");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("afterEdit");
    QTest::addColumn<QString>("whenEmpty");
    using S = GridColumn::Summary;
    QTest::newRow("count") << int(Chave) << S::Count << "Total:,0"
                           << "Total:5"
                           << "Total:5"
                           << "Total:0";
    QTest::newRow("sum") << int(Valor) << S::Sum << ",0.00"
                         << "1,243.25"
                         << "-1,991.25"
                         << "0.00";
    QTest::newRow("signed sections") << int(Valor) << S::Sum << " ,0.00;- ,0.00"
                                     << " 1,243.25"
                                     << "- 1,991.25"
                                     << " 0.00";
}

void TstDbGrid::footerShowsSumsAndCounts() {
    QFETCH(int, column);
    QFETCH(GridColumn::Summary, summary);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QFETCH(QString, afterEdit);
    QFETCH(QString, whenEmpty);
    Fixture f;
    Form form(f.source);
    GridColumn c = form.grid->column(column);
    c.summary = summary;
    c.summaryFormat = format;
    form.grid->setColumn(column, c);
    form.grid->setFooterVisible(true);
    QVERIFY(form.show());

    QCOMPARE(form.grid->footerText(column), shown);
    QCOMPARE(form.grid->footer()->text(column), shown);
    // Under its column, between the rows and the scroll bar.
    const QRect rows = form.grid->viewport()->geometry();
    QCOMPARE(form.grid->footer()->geometry().top(), rows.bottom() + 1);
    QCOMPARE(form.grid->footer()->cellRect(column).left(),
             form.grid->bandedHeader()->sectionViewportPosition(column));

    // The query has not moved since it was opened, so this edits the first item, Parafuso.
    f.items.edit();
    f.items.fieldByName(QStringLiteral("valor")).setAsFloat(-2000);
    f.items.post();
    // Read right after the post, with no event loop in between: the footer text must already be up
    // to date.
    QCOMPARE(form.grid->footer()->text(column), afterEdit);

    f.items.close();
    f.items.setSqlText(f.items.sqlText().replace(QStringLiteral("ORDER BY"),
                                                 QStringLiteral("WHERE id < 0 ORDER BY")));
    f.items.open();
    // Reopening with no rows has to reset the summary instead of keeping the last total.
    QCOMPARE(form.grid->footer()->text(column), whenEmpty);
}

void TstDbGrid::footerSumFollowsEveryChange() {
    // The footer keeps its sum row by row: after each step it must still be the sum of what
    // the rows hold, the edit in progress included.
    Fixture f;
    Form form(f.source);
    GridColumn c = form.grid->column(Valor);
    c.summary = GridColumn::Summary::Sum;
    c.summaryFormat = QStringLiteral(",0.00");
    form.grid->setColumn(Valor, c);
    form.grid->setFooterVisible(true);
    QVERIFY(form.show());
    Query& q = f.items;
    const int valor = q.fieldByName(QStringLiteral("valor")).index();
    // Adds up the rows from scratch, as the yardstick for the footer's running total. A null
    // counts as 0. A remainder below 1e-9, left by floating point addition, is taken as zero so
    // that it cannot put a minus sign in front of 0.00.
    const auto rowsSum = [&] {
        double sum = 0;
        for (int row = 0; row < q.recordCount(); ++row)
            sum += q.valueAt(row, valor).toDouble();
        return Field::formatValue(std::abs(sum) < 1e-9 ? 0.0 : sum, FieldKind::Float,
                                  QStringLiteral(",0.00"));
    };
    const auto set = [&](double v) { q.fieldByName(QStringLiteral("valor")).setAsFloat(v); };
    // The steps share one query and build on each other, so their order matters: the typed value
    // needs the row just appended, and next() starts from the first row that the cancelled edit
    // left current. The totals begin at 1243.25, reach 1253.35 with 10.1 typed, drop to 19.05
    // while the first row holds 0.2, return to 1253.35 on cancel, then go to 1251.10 when Porca is
    // cleared and 16.60 when Parafuso is deleted.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"append", [&] { q.append(); }},
        {"type a value", [&] { set(10.1); }},
        {"post", [&] { q.post(); }},
        {"edit the first row", [&] { q.first(), q.edit(), set(0.2); }},
        {"cancel", [&] { q.cancel(); }},
        {"clear a value",
         [&] { q.next(), q.edit(), q.fieldByName(QStringLiteral("valor")).clear(), q.post(); }},
        {"delete the first row", [&] { q.first(), q.deleteRecord(); }},
        {"insert and cancel", [&] { q.insert(), set(0.3), q.cancel(); }},
        {"revert a row", [&] { q.last(), q.revertRecord(); }},
        {"cancel every change", [&] { q.cancelUpdates(); }},
        {"delete every row",
         [&] {
             while (!q.isEmpty())
                 q.deleteRecord();
         }},
    };
    // Checks the starting point, so a mismatch in the loop can be blamed on the step just run.
    QCOMPARE(form.grid->footer()->text(Valor), rowsSum());
    for (const auto& [name, step] : steps) {
        step();
        // The step's name is the failure message, since the line number is the same for all of
        // them.
        QVERIFY2(form.grid->footer()->text(Valor) == rowsSum(), name);
    }
    // A fixed text at the end, independent of rowsSum: with no rows left, the additions and
    // subtractions must cancel out to a clean zero.
    QCOMPARE(form.grid->footer()->text(Valor), QStringLiteral("0.00"));
}

// Row 1 is Porca, stored as "0", and row 3 is Rebite, stored as "1", so both directions of the
// toggle are covered.
void TstDbGrid::checkBoxColumnPostsOnClick_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("tick") << 1 << "0"
                          << "1";
    QTest::newRow("untick") << 3 << "1"
                            << "0";
}

void TstDbGrid::checkBoxColumnPostsOnClick() {
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, after);
    Fixture f;
    Form form(f.source);
    QVERIFY(form.show());
    const QModelIndex cell = form.grid->model()->index(row, Ativo);
    QCOMPARE(cell.data(Qt::CheckStateRole).toInt(),
             int(before == QLatin1String("1") ? Qt::Checked : Qt::Unchecked));

    // One click on a row that is not current has to do three things: move the query there, toggle
    // the value and post it.
    QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {}, form.cellCentre(row, Ativo));
    QCOMPARE(f.items.recNo(), row);
    QCOMPARE(f.value(row, "ativo").toString(), after);
    QCOMPARE(f.items.state(), Query::State::Browse); // posted at once
    // The post went into the cached updates, so the row counts as modified.
    QCOMPARE(f.items.updateStatusAt(row), Query::UpdateStatus::Modified);
    QCOMPARE(cell.data(Qt::CheckStateRole).toInt(),
             int(after == QLatin1String("1") ? Qt::Checked : Qt::Unchecked));

    // A read-only column does not change.
    GridColumn c = form.grid->column(Ativo);
    c.readOnly = true;
    form.grid->setColumn(Ativo, c);
    // Clicks the same cell again. Had the column still been editable, the value would have flipped
    // back to what it was before.
    QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {}, form.cellCentre(row, Ativo));
    QCOMPARE(f.value(row, "ativo").toString(), after);
}

// Between disableControls and enableControls the model keeps reporting its old rows, whatever
// happens to the query. Enabling then brings it up to date with a single reset rather than one
// signal per change.
void TstDbGrid::disabledControlsFreezeTheGridUntilEnabled() {
    Fixture f;
    Form form(f.source);
    QVERIFY(form.show());
    QSignalSpy resets(form.grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(form.grid->model(), &QAbstractItemModel::rowsInserted);

    f.items.disableControls();
    for (int i = 0; i < 3; ++i) {
        f.items.append();
        f.items.fieldByName(QStringLiteral("id")).setAsInteger(10 + i);
        f.items.post();
    }
    f.items.first();
    // The query holds eight rows by now, the model still the five it had before.
    QCOMPARE(form.grid->model()->rowCount(), 5);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), 0);
    // Nothing painted meanwhile: the rows may be changing under the grid.
    QVERIFY(form.grid->query()->controlsDisabled());

    f.items.enableControls();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(form.grid->model()->rowCount(), 8);
    // The first() made while the controls were disabled was not lost: the grid takes over the
    // query's position when it catches up.
    QCOMPARE(form.grid->currentIndex().row(), 0);

    // Enabled, a new row arrives as one inserted row.
    f.items.append();
    QCOMPARE(inserts.count(), 1);
    QCOMPARE(form.grid->model()->rowCount(), 9);
    QCOMPARE(form.grid->currentIndex().row(), 8);
    // The appended row was not posted, so cancelling removes it and the model goes back to the
    // eight rows.
    f.items.cancel();
    QCOMPARE(form.grid->model()->rowCount(), 8);
}

void TstDbGrid::columnSettingsSurviveAReopen() {
    Fixture f;
    Form form(f.source);
    QVERIFY(form.show());
    BandedHeaderView* header = form.grid->bandedHeader();
    // The new width must reach the stored column as well, which the check of column(Nome).width
    // below confirms. Otherwise reopening could bring back the original 120.
    header->resizeSection(Nome, 150); // as the user drags it
    form.grid->setColumnCaption(Valor, QStringLiteral("Conta Contábil"));

    f.items.close();
    // Closing empties the rows but keeps the columns with their settings.
    QCOMPARE(form.grid->model()->rowCount(), 0);
    f.items.open();
    QCOMPARE(header->sectionSize(Chave), 60);
    QCOMPARE(header->sectionSize(Nome), 150);
    QVERIFY(form.grid->isColumnHidden(Situacao));
    QCOMPARE(form.grid->model()->headerData(Valor, Qt::Horizontal).toString(),
             QStringLiteral("Conta Contábil"));
    QCOMPARE(form.grid->column(Nome).width, 150);

    form.grid->setColumnVisible(Situacao, true);
    QVERIFY(!form.grid->isColumnHidden(Situacao));
    // The column was added as "VALOR", so this also shows that the lookup by field name ignores
    // case.
    QCOMPARE(form.grid->columnOfField(QStringLiteral("valor")), int(Valor));
}

void TstDbGrid::formatsAndAlignment() {
    Fixture f;
    Form form(f.source);
    GridColumn valor = form.grid->column(Valor);
    valor.displayFormat = QStringLiteral("###,##0.00");
    form.grid->setColumn(Valor, valor);
    QVERIFY(form.show());
    const QAbstractItemModel* model = form.grid->model();

    // Display and edit roles differ: 1234.5 is shown as 1,234.50 but edited without separators or
    // padding, and a null is shown as nothing at all.
    QCOMPARE(model->index(0, Valor).data().toString(), QStringLiteral("1,234.50"));
    QCOMPARE(model->index(2, Valor).data().toString(), QString()); // null
    QCOMPARE(model->index(0, Valor).data(Qt::EditRole).toString(), QStringLiteral("1234.5"));
    // The role may combine a vertical flag with the horizontal one, so the mask leaves only the
    // part compared here.
    const auto alignment = [&](int column) {
        return model->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment(Valor), Qt::AlignRight);
    QCOMPARE(alignment(Nome), Qt::AlignLeft);
    QCOMPARE(model->headerData(Nome, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignCenter);
    QCOMPARE(model->index(0, Obs).data().toString(), QStringLiteral("linha 1\r\nlinha 2"));
    QCOMPARE(model->index(0, Obs).data(ColumnKindRole).toInt(), int(GridColumn::Kind::Memo));
    QCOMPARE(model->index(0, Ativo).data().toString(), QString()); // a box, not a text

    // The height applies to the grid as a whole: the first row, with its two line memo, is as high
    // as the last, which has none, and both have room for two lines of text.
    form.grid->setRowLines(2);
    QCOMPARE(form.grid->rowHeight(0), form.grid->rowHeight(4));
    QVERIFY(form.grid->rowHeight(0) >= 2 * form.grid->fontMetrics().lineSpacing());
}

void TstDbGrid::emptyGridTextComesFromTheLocalizer() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(GridLocalizer::FileName));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes the names as UTF-8 bytes, independent of the source file's encoding. The order of the
    // sections matters: they are numbered from 0, so 1 selects the second.
    file.write("[Portugu\xc3\xaas]\nGridNoDataInfoText=<Nenhum registro>\n"
               "[Espa\xc3\xb1ol]\nGridNoDataInfoText=<No hay datos para mostrar>\n");
    // Closed before loading, so that the buffered text is on disk when the localizer opens the
    // file.
    file.close();

    // Created before the localizer is loaded, to show that an existing grid picks up the new text
    // and needs no data source for it.
    DbGrid grid;
    QCOMPARE(grid.emptyText(), QStringLiteral("<Sem dados para exibir>"));
    GridLocalizer& localizer = GridLocalizer::instance();
    QVERIFY(localizer.loadFromFile(path));
    localizer.selectLanguage(1);
    localizer.activate();
    QCOMPARE(grid.emptyText(), QStringLiteral("<No hay datos para mostrar>"));
    // The localizer is one instance for the whole process. Clearing it brings the built-in text
    // back and keeps the Spanish one out of the tests that follow.
    localizer.clear();
    QCOMPARE(grid.emptyText(), QStringLiteral("<Sem dados para exibir>"));
}

void TstDbGrid::manyRowsAnswerOnlyForTheVisibleOnes() {
    constexpr int kRows = 200000;
    Fixture f(kRows);
    Form form(f.source);
    GridColumn chave = form.grid->column(Chave);
    chave.summary = GridColumn::Summary::Count;
    chave.summaryFormat = QStringLiteral("Total:,0");
    form.grid->setColumn(Chave, chave);
    form.grid->setFooterVisible(true);
    int hookCalls = 0;
    // Counts how many cells ask for their style, which serves as the measure of how much of the
    // model a paint touches.
    form.grid->setCellStyleHook([&](int, int, CellStyle&) { ++hookCalls; });
    QVERIFY(form.show());
    const QAbstractItemModel* model = form.grid->model();

    QCOMPARE(model->rowCount(), kRows);
    QCOMPARE(model->index(kRows - 1, Nome).data().toString(), QStringLiteral("ITEM 200000"));
    QCOMPARE(form.grid->footerText(Chave), QStringLiteral("Total:200,000"));

    // Painting asks for the visible rows only, and no row has a widget of its own.
    hookCalls = 0;
    form.grid->viewport()->grab();
    // The 2 allows for rows cut off at the top and bottom. With a viewport 300 high and rows of 20
    // the limit is 17 rows of 6 columns, 102 calls, against 1.2 million cells in the model.
    const int visibleRows = form.grid->viewport()->height() / form.grid->rowHeight(0) + 2;
    QVERIFY(hookCalls > 0);
    QVERIFY2(hookCalls <= visibleRows * model->columnCount(),
             qPrintable(QString::number(hookCalls)));
    QVERIFY(form.grid->viewport()->findChildren<QWidget*>().isEmpty());
    // The last row, far outside the view, has the same height as the first, so its position
    // follows from its number alone.
    QCOMPARE(form.grid->rowHeight(kRows - 1), form.grid->rowHeight(0));

    // The query's moves scroll the grid; the last row is not hidden by the footer.
    f.items.setRecNo(150000);
    QCOMPARE(form.grid->currentIndex().row(), 150000);
    // The row must be entirely in view; one partly covered would not be contained in the viewport.
    QVERIFY(
        form.grid->viewport()->rect().contains(form.grid->visualRect(model->index(150000, Nome))));
    f.items.last();
    const QRect last = form.grid->visualRect(model->index(kRows - 1, Nome));
    QVERIFY(form.grid->viewport()->rect().contains(last));
    // Scrolling by the bar takes a different path from last(). Its maximum must also leave room
    // for the whole last row above the footer.
    form.grid->verticalScrollBar()->setValue(form.grid->verticalScrollBar()->maximum());
    QVERIFY(form.grid->viewport()->rect().contains(
        form.grid->visualRect(model->index(kRows - 1, Nome))));
}

// A query that reads its rows on demand paints its first rows; the grid then reads the rest a
// piece at a time from the event loop, rows and footer sums growing with it.
void TstDbGrid::onDemandRowsFillTheGridInTheBackground() {
    constexpr int kRows = 5000;
    Fixture f(kRows);
    // The fixture has already opened the query the ordinary way, so it is closed and opened again
    // for fetching on demand to apply.
    f.items.close();
    f.items.setFetchOnDemand(true);
    f.items.open();
    Form form(f.source);
    GridColumn chave = form.grid->column(Chave);
    chave.summary = GridColumn::Summary::Count;
    chave.summaryFormat = QStringLiteral("Total:,0");
    form.grid->setColumn(Chave, chave);
    form.grid->setFooterVisible(true);
    const QAbstractItemModel* model = form.grid->model();
    // Checked before the event loop has run. If all rows were already here, the rest of the test
    // would prove nothing about reading in the background.
    QVERIFY(model->rowCount() < kRows);
    QVERIFY(f.items.hasPendingRows());

    QVERIFY(form.show());
    // Keeps the event loop running while it waits, and that is what lets the grid fetch the
    // remaining pieces.
    QTRY_VERIFY(!f.items.hasPendingRows());
    QCOMPARE(model->rowCount(), kRows);
    QCOMPARE(model->index(kRows - 1, Nome).data().toString(), QStringLiteral("ITEM 5000"));
    QCOMPARE(form.grid->footerText(Chave), QStringLiteral("Total:5,000"));
    // valor is i % 100: fifty times 0 + 1 + ... + 99.
    QCOMPARE(form.grid->footerText(Valor), QStringLiteral("247,500.00"));
    // Rows arriving in the background must not move the user away from the current row.
    QCOMPARE(form.grid->currentIndex().row(), 0);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstDbGrid)
#include "tst_dbgrid.moc"
