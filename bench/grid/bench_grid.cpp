// Scrolling a 200 000-row grid: how many data() answers per second the query model gives while
// a window of rows moves from the top to the bottom, on the backend VORTA_BENCH_DB names
// (a temporary SQLite folder when unset). Also the time to open the query and to fill the
// model, and the style hook's share.
#include "DataSource.h"
#include "DbGrid.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace vorta;

namespace {

// Builds a table of 200 000 rows, opens it through Query and binds it to a DbGrid, then asks the
// grid's model for its answers directly, without painting. The same pass runs before and after a
// style hook is installed, so the difference between the two rates is the hook's cost. Last, the
// real widget is scrolled and repainted offscreen with the hook still in place.
constexpr int kRows = 200000;
constexpr int kWindow = 40; // rows on screen
constexpr int kStep = 13;   // rows per scroll step
constexpr int kRuns = 5;

QTextStream out(stdout);
// Answers that held a value; printed, so the calls cannot be optimised away.
qint64 answered = 0;

// The roles a view asks for every painted cell.
const int kRoles[] = {Qt::DisplayRole,    Qt::TextAlignmentRole, Qt::ForegroundRole,
                      Qt::BackgroundRole, Qt::FontRole,          Qt::CheckStateRole,
                      ColumnKindRole};

// One pass from the top to the bottom; answers asked.
qint64 scroll(const QAbstractItemModel& model) {
    // Over 200 000 rows the window starts at 0, 13, 26 and so on up to 199953, which makes 15382
    // windows and 15382 * 40 * 7 = 4306960 calls per column. Windows overlap, so most rows are
    // asked for about three times, as in real scrolling. A model with fewer than kWindow rows
    // gives no calls at all.
    qint64 asked = 0;
    const int columns = model.columnCount();
    for (int top = 0; top + kWindow <= model.rowCount(); top += kStep) {
        for (int row = top; row < top + kWindow; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model.index(row, column);
                for (const int role : kRoles) {
                    const QVariant v = model.data(index, role);
                    ++asked;
                    answered += v.isValid();
                }
            }
        }
    }
    return asked;
}

// Needs at least one value, since an empty vector has no element to return. With five runs it
// takes index 2 of the sorted copy.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs kRuns full passes and reports calls per second, so the best run is the maximum. Each pass
// asks the same number of questions, which is why the last count can stand for all of them.
void measure(const QString& label, const QAbstractItemModel& model) {
    std::vector<double> rates;
    qint64 asked = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        asked = scroll(model);
        rates.push_back(double(asked) / (double(t.nsecsElapsed()) / 1e9));
    }
    // arg() fills the lowest-numbered marker left, so %6 in the middle of the text takes the last
    // argument. That is the total of all passes, divided by kRuns to match the per-pass count.
    out << QStringLiteral("%1: %2 data() calls per pass (%6 with a value), median %3 million "
                          "calls/s (best %4, worst %5)\n")
               .arg(label)
               .arg(asked)
               .arg(median(rates) / 1e6, 0, 'f', 2)
               .arg(*std::max_element(rates.begin(), rates.end()) / 1e6, 0, 'f', 2)
               .arg(*std::min_element(rates.begin(), rates.end()) / 1e6, 0, 'f', 2)
               .arg(answered / kRuns);
    // The counter is shared by all passes; without the reset the next measurement would include
    // this one's answers.
    answered = 0;
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is built, which is when Qt picks its platform; offscreen
    // lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The test fixture reads its server from VORTA_TEST_DB.
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QApplication app(argc, argv);
    try {
        // Declared first so that it is destroyed last, after the grid, the source and the query
        // that use its database.
        test::TestDatabase tdb(test::TestDatabase::Seed::Empty);
        Database& db = tdb.db();
        out << "backend: " << (tdb.isPostgres() ? "PostgreSQL" : "SQLite") << "\n";
        db.exec(QStringLiteral(
            "CREATE TABLE vorta.t_item (id NUMERIC(8,0) NOT NULL PRIMARY KEY, nome VARCHAR(40), "
            "valor NUMERIC(12,2), data TIMESTAMP(0), situacao VARCHAR(1), ativo VARCHAR(1))"));
        // situacao cycles with id % 3: id 1 is 'S', 2 is 'N' and 3 is 'P', so the hook below
        // colours two rows in three.
        db.exec(QStringLiteral("INSERT INTO vorta.t_item (id, nome, valor, data, situacao, ativo) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < %1) "
                               "SELECT i, 'MATERIAL ' || CAST(i AS VARCHAR(10)), i % 1000 + 0.25, "
                               "add_days('2024-01-01 00:00:00', i % 700), "
                               "CASE i % 3 WHEN 0 THEN 'P' WHEN 1 THEN 'S' ELSE 'N' END, '1' "
                               "FROM n")
                    .arg(kRows));

        Query items;
        items.setDatabase(db);
        items.setSqlText(QStringLiteral(
            "SELECT id, nome, valor, data, situacao, ativo FROM vorta.t_item ORDER BY id"));
        QElapsedTimer t;
        t.start();
        items.open();
        out << QStringLiteral("open: %1 rows in %2 s\n")
                   .arg(items.recordCount())
                   .arg(t.elapsed() / 1000.0, 0, 'f', 2);
        items.fieldByName(QStringLiteral("valor")).setDisplayFormat(QStringLiteral("###,##0.00"));
        items.fieldByName(QStringLiteral("data")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));

        DataSource source;
        source.setDataSet(&items);
        DbGrid grid;
        grid.addColumn(QStringLiteral("ID"), QStringLiteral("Chave"), 60);
        grid.addColumn(QStringLiteral("NOME"), QStringLiteral("Material"), 160);
        grid.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
        grid.addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 80);
        // Built by hand because the kind has to be set before the column is added. Every row holds
        // '1' in ativo.
        GridColumn ativo = GridColumn::make(QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 41);
        ativo.kind = GridColumn::Kind::CheckBox;
        grid.addColumn(ativo);
        t.restart();
        grid.setDataSource(&source);
        out << QStringLiteral("model over the open query: %1 ms\n").arg(t.elapsed());

        measure(QStringLiteral("plain"), *grid.model());
        // Looked up once here, so the hook does not search for the field by name on each call.
        const int situacao = items.fieldByName(QStringLiteral("situacao")).index();
        // The hook ignores the column and so colours whole rows. It holds items by reference,
        // which is valid because items is declared before the grid and outlives it.
        grid.setCellStyleHook([&items, situacao](int row, int, CellStyle& style) {
            const QString s = items.displayTextAt(row, situacao);
            if (s == QLatin1String("P"))
                style.foreground = QColor(128, 0, 128);
            else if (s == QLatin1String("N"))
                style.foreground = Qt::red;
        });
        measure(QStringLiteral("with a status-colour hook"), *grid.model());

        grid.resize(800, 600);
        grid.show();
        // Lets the window be laid out and shown first, so that this work stays out of the scroll
        // timing.
        QApplication::processEvents();
        t.restart();
        int frames = 0;
        // Value 0 is within the range even when nothing can scroll, so at least one frame is
        // painted and the division below is never by zero.
        for (int value = 0; value <= grid.verticalScrollBar()->maximum(); value += 5000) {
            grid.verticalScrollBar()->setValue(value);
            // repaint() paints before it returns, whereas update() would let several scroll steps
            // merge into one paint.
            grid.viewport()->repaint();
            ++frames;
        }
        out << QStringLiteral("painted scroll: %1 frames in %2 ms (%3 ms a frame)\n")
                   .arg(frames)
                   .arg(t.elapsed())
                   .arg(double(t.elapsed()) / frames, 0, 'f', 2);
    } catch (const std::exception& e) {
        out << "failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
