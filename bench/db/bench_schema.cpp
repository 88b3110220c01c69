// Large-data figures of the schema: generation time, the per-batch status counts of one
// company and 30 days in one window-function statement, and the stock routines for one
// material, each beside the same statement run by the backend's own command-line client.
#include "BareClient.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DbUrl.h"
#include "SchemaInstaller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace vorta;

namespace {

// Upper bounds of the recursive counter n(i) in the inserts; the other columns are derived from i
// by modulo. Material 4242, used in the stock statements, must stay within kMaterials.
constexpr int kMaterials = 50000;
// Batch i falls on day i % 731 from 2024-01-01 and in company 1 + i % 2, so company 1 holds the
// even batches. June 2025 is days 517 to 546.
constexpr int kBatches = 20000;
// Requisition i goes to batch 1 + i % kBatches unless i is a multiple of ten. With these counts a
// batch gets ten requisitions (batch 2: i = 1, 20001 up to 180001) or, when its number ends in 1,
// none.
constexpr int kRequisitions = 200000;
constexpr int kMovements = 1000000;
// Odd, so that median() returns the true middle value, the fourth of seven. timeClient() passes
// the same number to the client, which keeps both sides comparable.
constexpr int kRuns = 7;

QTextStream out(stdout);

// Rows are spread over two companies and two years of dates ending 2025-12-31.
const QStringList kGeneration = {
    QStringLiteral("INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (1, "
                   "'EMPRESA UM'), (2, 'EMPRESA DOIS')"),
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
                   "SELECT i, 1 + i % 2, add_days('2024-01-01 00:00:00', i % 731), 'LOTE ' || "
                   "CAST(i AS VARCHAR(10)), 'L', 1, 1 + i % 3, 0 FROM n")
        .arg(kBatches),
    // Nine in ten requisitions belong to a batch; statuses cycle through every case.
    QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
        "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, "
        "codigo_material, quantidade, codigo_almoxarifado, aprovado, data_aprovacao, "
        "numero_processo, ordem_compra, data_baixa) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 2024 + i % 2, i, CASE WHEN i % 10 = 0 THEN NULL ELSE 1 + i % %2 END, CASE WHEN i % "
        "10 = 0 THEN 'P' ELSE 'L' END, "
        "1 + (1 + i % %2) % 2, add_days('2024-01-01 00:00:00', (1 + i % %2) % 731), 1, 1, 1 + i % "
        "%3, 1 + i % 50, 1 + i % 3, "
        "CASE i % 5 WHEN 0 THEN 'P' WHEN 1 THEN 'S' WHEN 2 THEN 'N' WHEN 3 THEN 'S' ELSE NULL END, "
        "CASE WHEN i % 5 IN (1, 3) THEN add_days('2024-01-02 10:00:00', i % 700) ELSE NULL END, "
        "CASE WHEN i % 5 = 3 THEN i ELSE 0 END, CASE WHEN i % 15 = 3 THEN i ELSE 0 END, "
        "CASE WHEN i % 97 = 0 THEN add_days('2025-01-01 00:00:00', i % 300) ELSE NULL END FROM n")
        .arg(kRequisitions)
        .arg(kBatches)
        .arg(kMaterials),
    QStringLiteral(
        "INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, codigo_material, "
        "codigo_almoxarifado, codigo_empresa, data, tipo, quantidade, valor_unitario) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 1 + i % %2, 1 + i % 3, 1 + (i % 3) / 2, add_days('2024-01-01 08:00:00', i % "
        "731), "
        "CASE WHEN i % 3 = 0 THEN 'E' ELSE 'S' END, CASE WHEN i % 3 = 0 THEN 30 ELSE 1 + i % 7 "
        "END, "
        "CASE WHEN i % 3 = 0 THEN 10 + i % 13 ELSE NULL END FROM n")
        .arg(kMovements)
        .arg(kMaterials),
};

// Per-batch counts (quantity, waiting, approved, refused, in purchasing, bought, written off)
// for every batch of one company and period, one window per batch.
// The batches of the period are named twice, so the window runs over their requisitions only
// and the view is read through its index instead of being materialised whole.
const QString kStatusCountsTemplate = QStringLiteral(R"(
SELECT l.id_solicitacao_lote,
       COALESCE(c.quantidade_solicitacao, 0) AS quantidade_solicitacao,
       COALESCE(c.aguardando_aprovacao, 0) AS aguardando_aprovacao,
       COALESCE(c.aprovadas, 0) AS aprovadas,
       COALESCE(c.reprovadas, 0) AS reprovadas,
       COALESCE(c.em_compras, 0) AS em_compras,
       COALESCE(c.compradas, 0) AS compradas,
       COALESCE(c.baixadas, 0) AS baixadas
  FROM vorta_mat.solicitacao_lote l
  LEFT JOIN (SELECT DISTINCT v.id_solicitacao_lote,
                    COUNT(*) OVER w AS quantidade_solicitacao,
                    SUM(CASE WHEN v.aprovado = 'P' AND %W THEN 1 ELSE 0 END) OVER w AS aguardando_aprovacao,
                    SUM(CASE WHEN v.aprovado = 'S' AND COALESCE(v.numero_processo, 0) = 0 AND %W THEN 1 ELSE 0 END) OVER w AS aprovadas,
                    SUM(CASE WHEN v.aprovado = 'N' AND %W THEN 1 ELSE 0 END) OVER w AS reprovadas,
                    SUM(CASE WHEN COALESCE(v.numero_processo, 0) <> 0 AND v.ordem_compra = 0 AND COALESCE(v.aprovado, ' ') <> 'N' AND %W THEN 1 ELSE 0 END) OVER w AS em_compras,
                    SUM(CASE WHEN v.ordem_compra > 0 AND %W THEN 1 ELSE 0 END) OVER w AS compradas,
                    SUM(CASE WHEN v.data_baixa IS NOT NULL THEN 1 ELSE 0 END) OVER w AS baixadas
               FROM %SOURCE v
               JOIN vorta_mat.material m ON m.codigo_material = v.codigo_material
              WHERE v.id_solicitacao_lote IN (SELECT b.id_solicitacao_lote
                                                FROM vorta_mat.solicitacao_lote b
                                               WHERE b.codigo_empresa = 1
                                                 AND b.data_solicitacao >= '2025-06-01 00:00:00'
                                                 AND b.data_solicitacao < '2025-07-01 00:00:00')
             WINDOW w AS (PARTITION BY v.id_solicitacao_lote)) c
    ON c.id_solicitacao_lote = l.id_solicitacao_lote
 WHERE l.codigo_empresa = 1
   AND l.data_solicitacao >= '2025-06-01 00:00:00'
   AND l.data_solicitacao < '2025-07-01 00:00:00'
)");

// Builds the statement for one row source, the view or the table. %W stands for "not written off",
// so a written-off requisition counts only in quantidade_solicitacao and baixadas. Requisition 18
// (approved, process 18, order 18) counts in compradas; requisition 8 has a process but no order
// and counts in em_compras.
QString statusCounts(const QString& source) {
    QString s = kStatusCountsTemplate;
    s.replace(QStringLiteral("%W"), QStringLiteral("(v.data_baixa IS NULL)"));
    s.replace(QStringLiteral("%SOURCE"), source);
    return s.trimmed();
}

// Values are written into the text because timeClient() has no way to pass arguments. The
// exclusive bound takes in the whole of 15 June, the day main() gives the routine with a time of
// 10:00.
const QString kStock =
    QStringLiteral("SELECT COALESCE(SUM(CASE WHEN m.tipo = 'E' THEN m.quantidade ELSE "
                   "-m.quantidade END), 0) FROM vorta_mat.movimento_estoque m "
                   "WHERE m.codigo_material = 4242 AND m.codigo_almoxarifado = 2 AND m.data < "
                   "'2025-06-16 00:00:00'");
// The half-open range covers 1 January to 30 June 2025 whole; keep it in step with the dates
// main() passes to saidas().
const QString kIssues =
    QStringLiteral("SELECT COALESCE(SUM(m.quantidade), 0) FROM vorta_mat.movimento_estoque m WHERE "
                   "m.codigo_material = 4242 AND m.tipo = 'S' "
                   "AND m.data >= '2025-01-01 00:00:00' AND m.data < '2025-07-01 00:00:00' AND "
                   "m.codigo_empresa = 1");

// Takes a copy, so sorting leaves the caller's list alone. An even count yields the upper of the
// two middle values ({1, 2, 3, 4} gives 3), an empty list 0.
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

double timeStatement(const Database& db, const QString& sql, const QVariantList& args = {}) {
    QList<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q = db.exec(sql, args);
        // Rows are read to the end inside the timed span, since a driver may compute them only as
        // they are fetched; stopping after exec() could leave most of the work out.
        while (q.next())
            q.value(0);
        times << t.nsecsElapsed() / 1e6;
    }
    return median(times);
}

// The same statement run kRuns times by the command-line client, its own timer read.
double timeClient(const QString& url, const QString& sql) {
    QString failure;
    const double ms = bench::clientMs(url, sql, kRuns, &failure);
    // Zero or less counts as failure. It is still returned, and report() then leaves out the
    // client columns.
    if (ms <= 0)
        out << "  (client run failed: " << failure << ")\n";
    return ms;
}

// CLIENT of zero or less means there is nothing to compare with. The ratio is ours divided by the
// client's: 12 ms against 10 ms prints 1.20, so above 1 this program is slower.
void report(const QString& what, double ours, double client) {
    out << QStringLiteral("%1: %2 ms").arg(what, -52).arg(ours, 0, 'f', 2);
    if (client > 0)
        out << QStringLiteral("   client %1 ms   ratio %2")
                   .arg(client, 0, 'f', 2)
                   .arg(ours / client, 0, 'f', 2);
    out << "\n";
    out.flush();
}

// SQLite's EXPLAIN QUERY PLAN returns id, parent, an unused column and the text, hence column 3;
// PostgreSQL returns one text column, a row per plan line.
void explain(const Database& db, const QString& sql) {
    const QString prefix =
        db.isSQLite() ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ");
    QSqlQuery q = db.exec(prefix + sql);
    while (q.next())
        out << "    " << q.value(db.isSQLite() ? 3 : 0).toString() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A value starting with "postgres" selects a server; an unset or different one selects a
    // SQLite file in the temporary directory.
    const QString server = qEnvironmentVariable("VORTA_BENCH_DB");
    QTemporaryDir dir;
    QString url;
    QString pgName;
    if (server.startsWith(QLatin1String("postgres"))) {
        // The process id keeps runs that share a server from using the same database name. pgName
        // stays empty for SQLite, which the cleanup at the end tests.
        pgName = QStringLiteral("vorta_bench_%1").arg(QCoreApplication::applicationPid());
        // This connection stays open until the end, because PostgreSQL does not drop a database
        // from a session connected to it.
        Database admin = Database::open(server, QStringLiteral("admin"));
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(pgName));
        DbUrl u = DbUrl::parse(server);
        u.database = pgName;
        url = u.toString();
    } else {
        url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("bench"));
    }
    int status = 0;
    try {
        SchemaInstaller::install(url, {});
        {
            Database db = Database::open(url, QStringLiteral("bench"));
            QElapsedTimer t;
            t.start();
            {
                // commit() is reached only when no statement threw. List order matters: companies,
                // materials and batches come before the rows that carry their numbers.
                TransactionGuard tx(db);
                for (const QString& sql : kGeneration)
                    db.exec(sql);
                tx.commit();
            }
            // Gives the planner statistics on the rows just loaded; without them the timings and
            // plans below could rest on poor size estimates. The generation time printed next
            // includes this step.
            db.exec(db.isSQLite() ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE"));
            out << QStringLiteral("generation: %1 materials, %2 batches, %3 requisitions, %4 stock "
                                  "movements in %5 s\n")
                       .arg(kMaterials)
                       .arg(kBatches)
                       .arg(kRequisitions)
                       .arg(kMovements)
                       .arg(t.elapsed() / 1000.0, 0, 'f', 1);

            const QString viaView =
                statusCounts(QStringLiteral("vorta_mat.v_solicitacao_compra_usuario"));
            const QString viaTable = statusCounts(QStringLiteral("vorta_mat.solicitacao_compra"));
            // The outer join gives one row per batch, even one without requisitions, so counting
            // rows counts batches: 27 per day over 30 days is 810, and the even-numbered half,
            // 405, belongs to company 1.
            const int batches = [&] {
                QSqlQuery q = db.exec(viaView);
                int n = 0;
                while (q.next())
                    ++n;
                return n;
            }();
            out << "status counts of company 1, June 2025: " << batches << " batches\n";
            report(QStringLiteral("status counts through the view"), timeStatement(db, viaView), 0);
            // The command-line client has no module routines, so it reads the table under the view.
            report(QStringLiteral("status counts on the requisition table"),
                   timeStatement(db, viaTable), timeClient(url, viaTable));
            report(QStringLiteral("estoque_atual_almoxarifado (routine)"),
                   timeStatement(db, QStringLiteral("SELECT estoque_atual_almoxarifado(?, ?, ?)"),
                                 {4242, 2, QDateTime(QDate(2025, 6, 15), QTime(10, 0))}),
                   0);
            report(QStringLiteral("stock figure (the routine's statement)"),
                   timeStatement(db, kStock), timeClient(url, kStock));
            report(QStringLiteral("saidas (routine)"),
                   timeStatement(db, QStringLiteral("SELECT saidas(?, ?, ?, ?)"),
                                 {4242, QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
                                  QDateTime(QDate(2025, 6, 30), QTime(0, 0)), 1}),
                   0);
            report(QStringLiteral("issues (the routine's statement)"), timeStatement(db, kIssues),
                   timeClient(url, kIssues));
            out << "plan of the status counts:\n";
            explain(db, viaView);
            out << "plan of the stock figure:\n";
            explain(db, kStock);
        }
        // The inner block has ended, so db and its queries are gone before their connection is
        // closed.
        Database::close(QStringLiteral("bench"));
    } catch (const Error& e) {
        // No return here: control goes on to the cleanup, so a failed run drops its server
        // database as well.
        out << "bench failed: " << e.message() << "\n";
        status = 1;
    }
    if (!pgName.isEmpty()) {
        // Reaches the admin connection by name, since its variable is out of scope. FORCE ends
        // sessions still attached, such as the bench connection when an Error skipped its close.
        Database(QStringLiteral("admin"))
            .exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName));
        Database::close(QStringLiteral("admin"));
    }
    return status;
}
