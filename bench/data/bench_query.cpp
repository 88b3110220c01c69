// Figures of the query stand-in on a 200 000-row table: open (all rows into memory) beside a
// bare forward-only loop reading every value of the same statement, memory per row, and
// applyUpdates of 10 000 modified rows in one transaction.
#include "Database.h"
#include "DatabaseError.h"
#include "DbUrl.h"
#include "Query.h"
#include "UpdateSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <unistd.h>
#include <vector>

using namespace vorta;

namespace {

constexpr int kRows = 200000;
// Must not exceed kRows: the update test steps by kRows / kModified, here 20, which would become 0
// and hit the same record each time.
constexpr int kModified = 10000;
constexpr int kRuns = 7;

QTextStream out(stdout);

// Shared by the bare loop, the timed open, the memory figure and the update test, so that they all
// concern the same rows. The fixed order also makes the records picked for editing the same on
// every run.
const QString kSelect = QStringLiteral(
    "SELECT id, codigo, nome, valor, data_cadastro FROM vorta.bench_item ORDER BY id");

// The second number in statm is the count of resident pages; times the page size it gives bytes,
// so 1000 pages of 4096 are 4 096 000. Returns 0 where the file cannot be opened, as on systems
// without /proc.
qint64 residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Expects a database without the table, since the CREATE TABLE has no IF NOT EXISTS.
void createTable(Database& db) {
    const bool pg = !db.isSQLite();
    if (pg)
        db.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS vorta"));
    db.exec(QStringLiteral("CREATE TABLE vorta.bench_item (id NUMERIC(8,0) NOT NULL PRIMARY KEY, "
                           "codigo VARCHAR(20) NOT NULL, nome VARCHAR(60), valor NUMERIC(15,4), "
                           "data_cadastro TIMESTAMP(0))"));
    // Both forms give the same dates, a cycle of 700 days: row 1 gets 2 January 2024 and row 700
    // is back on 1 January.
    const QString date = pg ? QStringLiteral("TIMESTAMP '2024-01-01 08:00:00' + (i % 700) * "
                                             "INTERVAL '1 day'")
                            : QStringLiteral("datetime('2024-01-01 08:00:00', '+' || (i % 700) "
                                             "|| ' days')");
    QElapsedTimer t;
    t.start();
    TransactionGuard guard(db);
    // Row 3 becomes 'C3', 'ITEM DE ESTOQUE 3', 3.75. The space after the modulo sign matters:
    // arg() would take "%1000" for a place marker.
    db.exec(QStringLiteral("INSERT INTO vorta.bench_item (id, codigo, nome, valor, data_cadastro) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) SELECT i, 'C' || CAST(i AS VARCHAR(10)), 'ITEM DE ESTOQUE ' || "
                           "CAST(i AS VARCHAR(10)), (i % 1000) * 1.25, %2 FROM n")
                .arg(kRows)
                .arg(date));
    guard.commit();
    out << "create " << kRows << " rows in one transaction: " << t.elapsed() << " ms\n";
    out.flush();
}

// Every value of every row through a forward-only QSqlQuery: the floor for open().
qint64 bareLoop(const Database& db, qint64& checksum) {
    QElapsedTimer t;
    t.start();
    QSqlQuery q = db.exec(kSelect);
    const int n = q.record().count();
    // Counts the values that are not null, which makes the loop ask for each one. No generated
    // column is null, so a full pass adds 5 x 200 000 = 1 000 000.
    while (q.next())
        for (int i = 0; i < n; ++i)
            checksum += q.value(i).isNull() ? 0 : 1;
    return t.elapsed();
}

qint64 queryOpen(const Database& db, qint64& checksum) {
    Query q;
    q.setDatabase(db);
    q.setSqlText(kSelect);
    // Started after the setup, and read before the Query is destroyed, so the time is that of
    // open() alone.
    QElapsedTimer t;
    t.start();
    q.open();
    const qint64 ms = t.elapsed();
    checksum += q.recordCount();
    return ms;
}

// The best of the runs: the machine is shared, and the slower runs measure the neighbours.
qint64 best(const std::vector<qint64>& v) {
    return *std::min_element(v.begin(), v.end());
}

qint64 median(std::vector<qint64> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Needs a fresh database. The steps build on each other: the table, then memory, then the timings,
// and last the updates, which change the rows the earlier steps read.
void run(Database& db) {
    createTable(db);
    qint64 checksum = 0;

    // memory first, before the allocator holds freed blocks of the timing runs
    {
        const qint64 before = residentBytes();
        Query q;
        q.setDatabase(db);
        q.setSqlText(kSelect);
        q.open();
        const qint64 after = residentBytes();
        // Integer division, so fractions are dropped: growth of 104 857 600 bytes prints as 100
        // MiB and 524 bytes per row.
        out << "memory: " << (after - before) / 1024 / 1024 << " MiB for " << q.recordCount()
            << " rows, " << (after - before) / q.recordCount() << " bytes per row of "
            << q.fieldCount() << " fields\n";
    }

    std::vector<qint64> bare, open;
    // The two kinds of run alternate, so a slow spell of the machine tends to touch both instead
    // of skewing the ratio.
    for (int i = 0; i < kRuns; ++i) {
        bare.push_back(bareLoop(db, checksum));
        open.push_back(queryOpen(db, checksum));
    }
    // Times are whole milliseconds and may be 0; the ratio is then printed as 0.00 instead of
    // dividing by zero.
    auto ratio = [](qint64 o, qint64 b) {
        return QString::number(b > 0 ? double(o) / double(b) : 0.0, 'f', 2);
    };
    out << "open " << kRows << " rows: query " << best(open) << " ms, bare loop " << best(bare)
        << " ms, ratio " << ratio(best(open), best(bare)) << " (best of " << kRuns << "; medians "
        << median(open) << " / " << median(bare) << " ms, ratio "
        << ratio(median(open), median(bare)) << ")\n";
    out.flush();

    Query q;
    q.setDatabase(db);
    q.setSqlText(kSelect);
    UpdateSql upd;
    // The two strings are the lines of one UPDATE, whose WHERE finds the row by its key.
    upd.setModifySql({QStringLiteral("UPDATE vorta.bench_item SET nome = :NOME, valor = :VALOR,"),
                      QStringLiteral("  data_cadastro = :DATA_CADASTRO WHERE id = :OLD_ID")});
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();
    QElapsedTimer t;
    t.start();
    // Looked up once and reused: the references serve whichever record is current after
    // setRecNo().
    Field& nome = q.fieldByName(QStringLiteral("nome"));
    Field& valor = q.fieldByName(QStringLiteral("valor"));
    for (int i = 0; i < kModified; ++i) {
        // Spreads the edits over the whole table: record numbers 0, 20, 40 and so on up to 199
        // 980.
        q.setRecNo(i * (kRows / kModified));
        q.edit();
        nome.setAsString(QStringLiteral("ALTERADO %1").arg(i));
        valor.setAsFloat(valor.asFloat() + 1);
        q.post();
    }
    out << "edit and post " << kModified << " rows into the cache: " << t.elapsed() << " ms\n";
    t.restart();
    {
        TransactionGuard guard(db);
        q.applyUpdates();
        guard.commit();
    }
    // Called only after the transaction has committed. The timer is read after it, so its cost
    // counts in the figure.
    q.commitUpdates();
    out << "applyUpdates " << kModified << " rows in one transaction: " << t.elapsed() << " ms\n";
    // Generated names begin with 'ITEM DE ESTOQUE', so only rows written by applyUpdates match.
    // Any other count than kModified raises an Error, and main() then returns 1.
    const qint64 changed =
        db.scalar(
              QStringLiteral("SELECT COUNT(*) FROM vorta.bench_item WHERE nome LIKE 'ALTERADO%'"))
            .toLongLong();
    if (changed != kModified)
        throw Error(
            QStringLiteral("applyUpdates wrote %1 rows, not %2").arg(changed).arg(kModified));
    // With every row read, seven rounds give 7 x (1 000 000 + 200 000) = 8 400 000.
    out << "(checksum " << checksum << ")\n";
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString server = qEnvironmentVariable("VORTA_BENCH_DB");
    QTemporaryDir dir;
    try {
        // Anything else, an unset variable included, takes the SQLite branch.
        if (server.startsWith(QLatin1String("postgres"))) {
            // Eight hex digits of a random UUID keep runs on the same server from colliding over
            // the database name.
            const QString name =
                QStringLiteral("bench_query_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
            {
                Database admin = Database::open(server, QStringLiteral("admin"));
                admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
            }
            DbUrl u = DbUrl::parse(server);
            u.database = name;
            {
                // The inner block lets the handle go before its connection is closed. PostgreSQL
                // refuses to drop a database that still has sessions, so the close must also
                // precede the DROP, which goes through the admin connection.
                Database db = Database::open(u.toString(), QStringLiteral("bench"));
                run(db);
            }
            Database::close(QStringLiteral("bench"));
            Database(QStringLiteral("admin")).exec(QStringLiteral("DROP DATABASE %1").arg(name));
            Database::close(QStringLiteral("admin"));
        } else {
            ConnectOptions options;
            // The directory is new and empty, so the database has to be created. The directory is
            // removed when main() ends, after the connection has been closed.
            options.create = true;
            {
                Database db = Database::open(QStringLiteral("sqlite:") + dir.path() +
                                                 QStringLiteral("/bench"),
                                             QStringLiteral("bench"), options);
                run(db);
            }
            Database::close(QStringLiteral("bench"));
        }
    } catch (const Error& e) {
        out << "bench_query failed: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
