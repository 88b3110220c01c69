// The batch list over the large data of bench_schema (50 000 materials, 20 000 batches,
// 200 000 requisitions, dated over the two years up to today): opening the screen until the
// list of one company and the default 30 days is painted, and running the list again, each
// beside the same statement run by the driver alone; then every company (0) over 30 days.
#include "Application.h"
#include "DatabaseAliases.h"
#include "DbGrid.h"
#include "DbLookupCombo.h"
#include "Params.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_SolicitacaoCompraLote.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QTextStream>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace vorta;

namespace {

constexpr int kMaterials = 50000;
// Requisition i goes to batch b = 1 + i % kBatches and repeats that batch's company, 1 + b % 2,
// and its day, b % 731 back, so the two inserts must change together. Requisition 5, for instance,
// joins batch 6 of company 1. Every tenth requisition has no batch; as 20 000 is a multiple of 10,
// batches 1, 11, 21 and so on get none and the others get ten each.
constexpr int kBatches = 20000;
constexpr int kRequisitions = 200000;
// Odd, so that median() has a true middle: of 7 sorted times it takes index 3, with three below
// and three above.
constexpr int kRuns = 7;

// Buffered: figures show up when report() flushes or when the stream is destroyed at exit.
QTextStream out(stdout);

// bench_schema's rows with dates counted back from today, so that the screen's default period
// (the last 30 days by the server's clock) holds its share of them. Company 0 stands for every
// company; the bench user may use 0, 1 and 2.
const QStringList kGeneration = {
    QStringLiteral("INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (0, "
                   "'<TODAS>'), (1, 'EMPRESA UM'), (2, 'EMPRESA DOIS')"),
    QStringLiteral("INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES ('DEMO', "
                   "0), ('DEMO', 1), ('DEMO', 2)"),
    QStringLiteral("INSERT INTO vorta_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) "
                   "VALUES (1, 'CENTRAL', 1), (2, 'OBRAS', 1), (3, 'FILIAL', 2)"),
    QStringLiteral("UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = 1"),
    QStringLiteral(
        "INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, "
        "codigo_unidade_medida) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 'MATERIAL ' || CAST(i AS VARCHAR(10)), 1 + i % 20, 1 + i % 7, 'UN' FROM n")
        .arg(kMaterials),
    QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, "
                   "data_solicitacao, descricao, origem, tipo, codigo_almoxarifado, prioridade) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "SELECT i, 1 + i % 2, add_days(trunc_day(sysdate()), -(i % 731)), 'LOTE ' || "
                   "CAST(i AS VARCHAR(10)), 'L', 1, 1 + i % 3, 0 FROM n")
        .arg(kBatches),
    QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
        "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, "
        "codigo_material, quantidade, codigo_almoxarifado, aprovado, data_aprovacao, "
        "numero_processo, ordem_compra, data_baixa) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 2024 + i % 2, i, CASE WHEN i % 10 = 0 THEN NULL ELSE 1 + i % %2 END, CASE WHEN i % "
        "10 = 0 THEN 'P' ELSE 'L' END, "
        "1 + (1 + i % %2) % 2, add_days(trunc_day(sysdate()), -((1 + i % %2) % 731)), 1, 1, 1 + i "
        "% %3, 1 + i % 50, 1 + i % 3, "
        "CASE i % 5 WHEN 0 THEN 'P' WHEN 1 THEN 'S' WHEN 2 THEN 'N' WHEN 3 THEN 'S' ELSE NULL END, "
        "CASE WHEN i % 5 IN (1, 3) THEN add_days(trunc_day(sysdate()), -(i % 700)) ELSE NULL END, "
        "CASE WHEN i % 5 = 3 THEN i ELSE 0 END, CASE WHEN i % 15 = 3 THEN i ELSE 0 END, "
        "CASE WHEN i % 97 = 0 THEN add_days(trunc_day(sysdate()), -(i % 300)) ELSE NULL END FROM n")
        .arg(kRequisitions)
        .arg(kBatches)
        .arg(kMaterials),
};

// Takes the vector by value, so the sort leaves the caller's order alone. The vector must not be
// empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Goes through nanoseconds to keep the fraction: 1 250 000 ns gives 1.25, where elapsed() would
// give 1.
double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The window on screen and painted, grid included.
void painted(QWidget* w) {
    // The native window exists only once the widget has been shown, so show() must come first;
    // without it this loop does not end. Events are pumped here because exposure arrives as an
    // event.
    while (!w->windowHandle() || !w->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    // repaint() paints before it returns, while update() would only queue the work and leave it
    // outside the caller's timing.
    w->repaint();
}

// The list's statement with the values the screen bound, run by the driver alone; every value
// of every row read.
double bare(const Database& db, Query& list, int* rows = nullptr) {
    // Statement and parameters are taken from the list as they stand at the call, with one value
    // per occurrence of a parameter, in the order the text needs them.
    const ParsedSql parsed = parseSql(list.sqlText());
    const QVariantList values = list.params().bindValues(parsed.occurrences);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        // Started before exec(), so each run counts sending the statement as well as fetching its
        // rows.
        t.start();
        QSqlQuery q = db.exec(parsed.text, values);
        const int columns = q.record().count();
        int n = 0;
        while (q.next()) {
            // The values are thrown away; asking for them makes the driver hand over each one, as
            // the screen's list also has to.
            for (int c = 0; c < columns; ++c)
                q.value(c);
            ++n;
        }
        times.push_back(ms(t));
        // The count is optional. Each run overwrites it, so the caller sees that of the last run.
        if (rows)
            *rows = n;
    }
    return median(times);
}

// Prints the plan for the same text and values that bare() would run, by a different route for
// each backend.
void explain(const Database& db, Query& list) {
    const ParsedSql parsed = parseSql(list.sqlText());
    const QVariantList values = list.params().bindValues(parsed.occurrences);
    if (db.isSQLite()) {
        // SQLite explains a statement with its parameters still bound; column 3 of each plan row
        // holds the readable detail.
        QSqlQuery q = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + parsed.text, values);
        while (q.next())
            out << "    " << q.value(3).toString() << "\n";
        return;
    }
    // PostgreSQL explains no prepared statement of the driver's: a named one, run with the
    // same values written out.
    QString text = parsed.text;
    int n = 0;
    // Numbers the markers from left to right: "a = ? AND b = ?" becomes "a = $1 AND b = $2". The
    // search resumes after the inserted mark. Every question mark counts as a marker, so the
    // statement must not hold one inside a literal.
    for (qsizetype at = text.indexOf(QLatin1Char('?')); at >= 0;
         at = text.indexOf(QLatin1Char('?'), at)) {
        const QString mark = QStringLiteral("$%1").arg(++n);
        text.replace(at, 1, mark);
        at += mark.size();
    }
    QStringList literals;
    for (const QVariant& v : values) {
        // The field carries the value's own type, from which the driver decides how to write it,
        // such as quotes around text and NULL for a null value.
        QSqlField field(QStringLiteral("v"), v.metaType());
        field.setValue(v);
        literals << db.connection().driver()->formatValue(field);
    }
    db.exec(QStringLiteral("PREPARE bench_lista AS ") + text);
    QSqlQuery q = db.exec(
        QStringLiteral("EXPLAIN EXECUTE bench_lista(%1)").arg(literals.join(QLatin1Char(','))));
    while (q.next())
        out << "    " << q.value(0).toString() << "\n";
    // A prepared name lasts as long as the session, and a second PREPARE under the same name would
    // fail.
    db.exec(QStringLiteral("DEALLOCATE bench_lista"));
}

// Runs the work kRuns times and returns the median, so the work must be repeatable and its side
// effects happen seven times. There is no warm-up run; a slow first one is just one of the seven.
double timed(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(ms(t));
    }
    return median(times);
}

// The ratio is the screen's time over the bare statement's: 30 ms against 20 ms prints 1.50. The
// label is filled in first, so it must not contain place markers such as %2 itself.
void report(const QString& what, double screen, double statement) {
    out << QStringLiteral("%1: %2 ms   bare statement %3 ms   ratio %4\n")
               .arg(what, -44)
               .arg(screen, 8, 'f', 1)
               .arg(statement, 8, 'f', 1)
               .arg(screen / statement, 0, 'f', 2);
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QApplication app(argc, argv);
    try {
        test::TestDatabase tdb(test::TestDatabase::Seed::Empty);
        Database& db = tdb.db();
        out << "backend: " << (tdb.isPostgres() ? "PostgreSQL" : "SQLite") << "\n";
        QElapsedTimer t;
        t.start();
        {
            TransactionGuard tx(db);
            for (const QString& sql : kGeneration)
                db.exec(sql);
            tx.commit();
        }
        if (tdb.isPostgres()) {
            // The tables belong to the login role; the bench acts as DEMO.
            db.exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
            db.exec(QStringLiteral("ANALYZE"));
            db.exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
        } else {
            db.exec(QStringLiteral("ANALYZE"));
        }
        out << QStringLiteral("generation: %1 materials, %2 batches, %3 requisitions in %4 s\n")
                   .arg(kMaterials)
                   .arg(kBatches)
                   .arg(kRequisitions)
                   .arg(t.elapsed() / 1000.0, 0, 'f', 1);
        db.callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
        DatabaseAliases::set(QStringLiteral("Data_Base"), db);

        // VORTA_BENCH_BEFORE: the list read whole on open, as it was before it read on demand.
        const bool before = qEnvironmentVariableIsSet("VORTA_BENCH_BEFORE");
        if (before)
            out << "as before: every row read on open\n";

        // Opening: creating and showing the screen until its list is painted.
        int rows = 0;
        const double open = timed([&] {
            auto screen = makeScreen<TF_SolicitacaoCompraLote>();
            if (before)
                screen->MainTable->setFetchOnDemand(false);
            screen->show();
            painted(screen.get());
            rows = screen->MainTable->recordCount();
            screen->close();
        });

        auto screen = makeScreen<TF_SolicitacaoCompraLote>();
        if (before)
            screen->MainTable->setFetchOnDemand(false);
        screen->show();
        painted(screen.get());
        int bareRows = 0;
        const double statement = bare(db, *screen->MainTable, &bareRows);
        out << "company 1, last 30 days: " << rows << " rows (statement alone: " << bareRows
            << ")\n";
        report(QStringLiteral("open (create, show, list painted)"), open, statement);
        const double refresh = timed([&] {
            screen->B_Localiza->click();
            screen->cxGridPrincipalDBBandedTableView1->repaint();
        });
        report(QStringLiteral("refresh (Localiza, list painted)"), refresh, statement);
        const double whole = timed([&] {
            screen->B_Localiza->click();
            screen->cxGridPrincipalDBBandedTableView1->repaint();
            screen->MainTable->fetchPendingRows();
        });
        report(QStringLiteral("refresh, painted and every row read"), whole, statement);
        // Where the refresh goes: the list's query alone, and painting the grid alone.
        const double query = timed([&] { screen->B_Localiza->click(); });
        const double paint = timed([&] { screen->cxGridPrincipalDBBandedTableView1->repaint(); });
        out << QStringLiteral("  of which running the list %1 ms, painting the grid %2 ms\n")
                   .arg(query, 0, 'f', 1)
                   .arg(paint, 0, 'f', 1);
        out << "plan of the list:\n";
        explain(db, *screen->MainTable);

        // Every company: the combo's company 0.
        DbLookupCombo* combo = screen->DBComboBoxEmpresa;
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i).startsWith(QStringLiteral("(00)")))
                combo->pick(i);
        }
        const double statement0 = bare(db, *screen->MainTable, &bareRows);
        const double refresh0 = timed([&] {
            screen->B_Localiza->click();
            screen->cxGridPrincipalDBBandedTableView1->repaint();
        });
        // The rows the statement gives: the list may hold only its first ones yet.
        out << "company 0 (every company), last 30 days: " << bareRows << " rows\n";
        report(QStringLiteral("refresh, company 0"), refresh0, statement0);
        screen->close();
        screen.reset();
        DatabaseAliases::remove(QStringLiteral("Data_Base"));
    } catch (const std::exception& e) {
        out << "bench failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
