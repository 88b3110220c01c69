// Closing a batch of 500 items: the report statement alone, the report rendered to PDF in
// memory (statement included), and the single UPDATE storing the PDF in the batch row with
// its commit. The database holds 500 materials with stock records and a year of movements
// (about 12 000), purchase orders, and 20 000 other requisitions of those materials, so the
// stock, consumption and pending figures have rows to read.
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "Params.h"
#include "Query.h"
#include "RelatorioFechamento.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

using namespace vorta;

namespace {

// Spliced into the generation SQL as well as checked at the end: the recursive inserts number
// materials 100001 to 100500 from it, and 24 movements and 40 other requisitions a material are
// multiples of it, so 500 gives 12 000 and 20 000 rows.
constexpr int kItens = 500;
// Id given explicitly to the batch row; the report, the UPDATE and the read-back find the batch by
// this same number.
constexpr int kLote = 5000;
// An odd count makes the median a run that really took place: of 5 sorted times, index 2 is the
// third.
constexpr int kRuns = 5;

QTextStream out(stdout);

// The batch, its 500 requisitions (one material each, in warehouse 1 of company 1), the
// materials' stock records, two movements a month over a year, one order a material and 40
// other requisitions a material.
const QStringList kGeracao = {
    QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, "
                   "data_solicitacao, descricao, origem, tipo, codigo_almoxarifado, "
                   "codigo_funcionario, prioridade, uso_interno) VALUES (%1, 1, "
                   "trunc_day(sysdate()), 'LOTE DE 500 ITENS', 'L', 1, 1, 1, 0, 'Benchmark')")
        .arg(kLote),
    QStringLiteral(
        "INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, "
        "codigo_almoxarifado, codigo_unidade_medida, tipo_material, situacao, "
        "codigo_identificacao, estoque_minimo, estoque_maximo, xyz) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 100000 + i, 'MATERIAL DE BENCHMARK ' || CAST(i AS VARCHAR(10)), 20, 1, 1, 'PC', "
        "'M', 'A', 1, 5, 50, 'X' FROM n")
        .arg(kItens),
    QStringLiteral("INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material, "
                   "estoque_minimo, estoque_maximo, ativo) "
                   "SELECT 1, codigo_material, 10, 100, 1 FROM vorta_mat.material "
                   "WHERE codigo_material > 100000"),
    QStringLiteral(
        "INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, codigo_material, "
        "codigo_almoxarifado, codigo_empresa, data, tipo, quantidade, valor_unitario) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 100000 + i, 100001 + i % %2, 1, 1, add_days(trunc_day(sysdate()), -(i % 365)), "
        "CASE WHEN i % 2 = 0 THEN 'E' ELSE 'S' END, 1 + i % 7, "
        "CASE WHEN i % 2 = 0 THEN 10000 + (i % 97) * 1.37 ELSE NULL END FROM n")
        .arg(kItens * 24)
        .arg(kItens),
    QStringLiteral("INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, "
                   "codigo_empresa, data, situacao) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "SELECT 2020, 100000 + i, 1, add_days(trunc_day(sysdate()), -(i % 300)), 'F' "
                   "FROM n")
        .arg(kItens),
    QStringLiteral("INSERT INTO vorta_mat.item_ordem_compra (id_item_ordem_compra, "
                   "ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade, "
                   "valor_unitario) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "SELECT 100000 + i, 2020, 100000 + i, 100000 + i, 10, 12345.67 + i FROM n")
        .arg(kItens),
    QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
        "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, codigo_material, "
        "quantidade, codigo_unidade_medida, marca, observacao, codigo_almoxarifado, "
        "codigo_funcionario, prioridade, uso_interno, aprovado) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 2025, 100000 + i, %2, 'L', 1, trunc_day(sysdate()), 1, 1, 100000 + i, 1 + i % 9, "
        "'PC', 'MARCA', CASE WHEN i % 5 = 0 THEN 'Observação longa do item que ocupa mais de "
        "uma linha na coluna de observação do relatório' ELSE NULL END, 1, 1, 0, 'Benchmark', "
        "'P' FROM n")
        .arg(kItens)
        .arg(kLote),
    QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, origem, "
        "codigo_empresa, data, tipo, forma, codigo_material, quantidade, codigo_almoxarifado, "
        "codigo_funcionario, prioridade, aprovado) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 2024, 200000 + i, 'P', 1, add_days(trunc_day(sysdate()), -(i % 200)), 1, 1, "
        "100001 + i % %2, 1, 1, 1, 0, 'P' FROM n")
        .arg(kItens * 40)
        .arg(kItens),
};

// The statement the close action stores the report with.
const char* const kGravaRelatorio = R"(UPDATE VORTA_MAT.SOLICITACAO_LOTE
   SET RELATORIO_APROVACAO = :RELATORIO_APROVACAO
 WHERE ID_SOLICITACAO_LOTE = :ID_SOLICITACAO_LOTE)";

// Takes the vector by value, so sorting leaves the caller's order alone. It must hold at least one
// element; with an even count the result is the upper of the two middle values, not their mean.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median wall time and median process CPU time of the runs, in ms. The CPU time tells the
// work done when other programs share the machine.
struct Tempo {
    double wall;
    // From std::clock, which counts this process only: work done inside a PostgreSQL server shows
    // up in the wall time but not here.
    double cpu;
};

// Calls work kRuns times and keeps nothing but the times, so work must be repeatable; whatever it
// assigns to captured variables is left from the last run. The two medians are taken separately
// and may come from different runs. An exception from work ends the measurement and reaches main.
Tempo timed(const std::function<void()>& work) {
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int i = 0; i < kRuns; ++i) {
        const std::clock_t c0 = std::clock();
        QElapsedTimer t;
        t.start();
        work();
        walls.push_back(double(t.nsecsElapsed()) / 1e6);
        // Clock ticks to milliseconds: with 1 000 000 ticks a second, 250 000 ticks give 250 ms.
        cpus.push_back(double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC);
    }
    return {median(walls), median(cpus)};
}

// The label is padded on the right to 52 characters so the figures line up. It must not contain %2
// or %3, because the chained arg calls would fill those in too.
void linha(const QString& what, const Tempo& t) {
    out << QStringLiteral("%1: %2 ms wall  %3 ms CPU\n")
               .arg(what, -52)
               .arg(t.wall, 8, 'f', 1)
               .arg(t.cpu, 8, 'f', 1);
    // Shows each figure as soon as it is known, while the next measurement is still running.
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin; with offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QApplication app(argc, argv);
    // Locale for code that formats with the default QLocale. The figures printed here keep a
    // decimal point, since arg follows the default locale only for %L markers.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    try {
        test::TestDatabase tdb(test::TestDatabase::Seed::Demo);
        Database& db = tdb.db();
        out << "backend: " << (tdb.isPostgres() ? "PostgreSQL" : "SQLite") << "\n";
        {
            // One transaction for the whole list, in order: the stock records are selected from
            // the materials inserted just before them. A statement that throws skips the commit,
            // so no half-generated data is measured.
            TransactionGuard tx(db);
            for (const QString& sql : kGeracao)
                db.exec(sql);
            tx.commit();
        }
        // ANALYZE refreshes the planner's statistics after the bulk inserts, so plans fit the
        // loaded sizes. PostgreSQL skips tables the current role may not analyze, hence the return
        // to the login role first and the switch back to demo for the measurements.
        if (tdb.isPostgres()) {
            db.exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
            db.exec(QStringLiteral("ANALYZE"));
            db.exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
        } else {
            db.exec(QStringLiteral("ANALYZE"));
        }
        db.callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
        // The Query below names its connection by this alias, so the alias must be registered
        // before it runs. Pointing it at db also puts that UPDATE inside the transactions opened
        // on db.
        DatabaseAliases::set(DatabaseAliases::dataBase(), db);

        int linhas = 0;
        // A new report object each run, so every run executes the statement again instead of
        // finding rows already read.
        const Tempo consulta = timed([&] {
            RelatorioFechamento r;
            r.abre(kLote);
            linhas = r.Q_Relatorio->recordCount();
        });
        QByteArray pdf;
        int paginas = 0;
        const Tempo relatorio = timed([&] { pdf = RelatorioFechamento::geraPdf(kLote); });
        {
            // The rows are read once, outside any timing; the split figures below then cover only
            // the work done on rows already in memory.
            RelatorioFechamento r;
            r.abre(kLote);
            paginas = r.pageCount();
            if (qEnvironmentVariableIsSet("BENCH_SPLIT")) {
                linha(QStringLiteral("pagination only"), timed([&] { r.pageCount(); }));
                linha(QStringLiteral("pdf of rows read"), timed([&] { r.pdf(); }));
                // The value pdf ends the run after the split figures, before anything is stored or
                // compared; any other value prints them and goes on.
                if (qEnvironmentVariable("BENCH_SPLIT") == QStringLiteral("pdf"))
                    return 0;
            }
        }
        Query grava;
        grava.setDatabaseName(DatabaseAliases::dataBase());
        grava.setSqlText(QString::fromUtf8(kGravaRelatorio));
        const Tempo gravacao = timed([&] {
            TransactionGuard tx(db);
            grava.paramByName(QStringLiteral("RELATORIO_APROVACAO")).setAsBlob(pdf);
            grava.paramByName(QStringLiteral("ID_SOLICITACAO_LOTE")).setAsInteger(kLote);
            // An UPDATE that matches no row would still give a plausible time, so a count other
            // than 1 stops the bench before the commit.
            if (grava.execSql() != 1)
                throw Error(QStringLiteral("o lote não foi gravado"));
            tx.commit();
        });
        // Kept apart from pdf: each run renders anew, and the row ends up with the last of these
        // renderings, which is what the read-back must equal.
        QByteArray bytes;
        // The whole close in sequence. Rendering comes before the guard, so the transaction is
        // open only for the UPDATE and its commit.
        const Tempo fechamento = timed([&] {
            bytes = RelatorioFechamento::geraPdf(kLote);
            TransactionGuard tx(db);
            grava.paramByName(QStringLiteral("RELATORIO_APROVACAO")).setAsBlob(bytes);
            grava.paramByName(QStringLiteral("ID_SOLICITACAO_LOTE")).setAsInteger(kLote);
            grava.execSql();
            tx.commit();
        });
        const QByteArray lido = db.scalar(QStringLiteral("SELECT relatorio_aprovacao FROM "
                                                         "vorta_mat.solicitacao_lote WHERE "
                                                         "id_solicitacao_lote = ?"),
                                          {kLote})
                                    .toByteArray();

        out << QStringLiteral("batch of %1 items: %2 rows printed, %3 pages, PDF %4 KiB "
                              "(median of %5 runs)\n")
                   .arg(kItens)
                   .arg(linhas)
                   .arg(paginas)
                   .arg(pdf.size() / 1024)
                   .arg(kRuns);
        linha(QStringLiteral("Q_Relatorio alone"), consulta);
        linha(QStringLiteral("report rendered to PDF in memory (statement incl.)"), relatorio);
        linha(QStringLiteral("UPDATE storing the PDF + commit"), gravacao);
        linha(QStringLiteral("render + store (goal 1000 ms on SQLite)"), fechamento);
        // The exit code depends on content, not on speed: one row per item, stored bytes equal to
        // the last rendering, and a PDF header. The header test matters because two empty arrays
        // would also compare equal.
        if (linhas != kItens || lido != bytes || !lido.startsWith("%PDF-")) {
            out << "ERROR: the report or the stored PDF is not what was rendered\n";
            return 1;
        }
    } catch (const std::exception& e) {
        out << "error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
