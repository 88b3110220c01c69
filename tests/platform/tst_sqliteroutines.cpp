// Server routines on SQLite run from statements kept prepared on the connection: results stay
// right across many calls, recursion, failures and reloads, and closing the connection
// releases its files.
#include "DatabaseError.h"
#include "SqliteSession.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>

using namespace vorta;
using vorta::test::TestDatabase;

// Stores small SQL routines in a test database, calls them from queries and checks both the
// results and what the connection keeps behind them. Most tests write a routine with addRoutine,
// which also reloads it, and then run it through Database::scalar. The per-row test also asks the
// driver's SqliteSession how many statements it holds, and the closing test counts this process's
// open descriptors on the database folder. Other backends are skipped before each test.
class TstSqliteRoutines : public QObject {
    Q_OBJECT
private slots:
    void init();
    void routineCalledPerRow_data();
    void routineCalledPerRow();
    void routineCallingItself();
    void failedCallLeavesTheRoutineUsable();
    void reloadedRoutineRunsItsNewBody();
    void closingReleasesTheFiles_data();
    void closingReleasesTheFiles();

private:
    static void addRoutine(Database& db, const QString& name, int args, const QString& body);
    static SqliteSession* sessionOf(const Database& db) {
        return SqliteSession::of(db.connection().driver());
    }
};

namespace {

// Open descriptors of this process on files inside FOLDER.
int openFilesIn(const QString& folder) {
    // Descriptor links name real paths, so a folder reached through a symlink must be resolved
    // first. It has to exist: a missing one resolves to an empty string, and the prefix "/" would
    // match every absolute path.
    const QString root = QFileInfo(folder).canonicalFilePath();
    int count = 0;
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files);
    // The slash after the root keeps siblings out: /tmp/ab does not count for /tmp/a.
    for (const QFileInfo& fd : fds)
        if (fd.symLinkTarget().startsWith(root + QLatin1Char('/')))
            ++count;
    return count;
}

// Yields i = 1 to %1; with 1 the recursive step adds nothing and one row remains. The trailing
// space lets callers append their SELECT.
const QString kRows =
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");

} // namespace

void TstSqliteRoutines::init() {
    if (TestDatabase::backendName() != QLatin1String("sqlite"))
        QSKIP("routines kept prepared are SQLite's");
}

void TstSqliteRoutines::addRoutine(Database& db, const QString& name, int args,
                                   const QString& body) {
    // On a name already stored only the body changes; nargs keeps its first value, so a
    // redefinition must take the same number of arguments.
    db.exec(QStringLiteral("INSERT INTO vorta.vorta_routines (name, kind, nargs, body) "
                           "VALUES (?, 'function', ?, ?) ON CONFLICT (name) DO UPDATE SET "
                           "body = excluded.body"),
            {name, args, body});
    db.reloadRoutines();
}

void TstSqliteRoutines::routineCalledPerRow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("expected"); // sum over i of 3i + 1
    QTest::newRow("one row") << 1 << qint64(4);
    // 3 * n(n + 1) / 2 + n: for 2000 rows, 6003000 + 2000 = 6005000.
    QTest::newRow("2000 rows") << 2000 << qint64(3LL * 2000 * 2001 / 2 + 2000);
}

void TstSqliteRoutines::routineCalledPerRow() {
    QFETCH(int, rows);
    QFETCH(qint64, expected);
    TestDatabase t(TestDatabase::Seed::Empty);
    addRoutine(t.db(), QStringLiteral("t_linear"), 2, QStringLiteral("SELECT $1 * $2 + 1"));
    const QString sql = kRows.arg(rows) + QStringLiteral("SELECT SUM(t_linear(i, 3)) FROM n");
    QCOMPARE(t.db().scalar(sql).toLongLong(), expected);
    // Every call ran on the one statement kept for the body, bound afresh each time.
    QCOMPARE(sessionOf(t.db())->preparedStatementCount(), 1);
    QCOMPARE(t.db().scalar(sql).toLongLong(), expected);
    QCOMPARE(sessionOf(t.db())->preparedStatementCount(), 1);
    // An argument left out of a later call is not the earlier call's value.
    addRoutine(t.db(), QStringLiteral("t_nulo"), 1, QStringLiteral("SELECT $1 IS NULL"));
    // The non-null call comes first on purpose: a 5 still bound in the next call would make it
    // answer 0 instead of 1.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT t_nulo(5)")).toInt(), 0);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT t_nulo(NULL)")).toInt(), 1);
}

void TstSqliteRoutines::routineCallingItself() {
    TestDatabase t(TestDatabase::Seed::Empty);
    addRoutine(t.db(), QStringLiteral("t_fatorial"), 1,
               QStringLiteral("SELECT CASE WHEN $1 <= 1 THEN 1 ELSE $1 * t_fatorial($1 - 1) END"));
    // Each call starts the next while its own body is still running, so the calls cannot all share
    // one running statement.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT t_fatorial(10)")).toLongLong(), 3628800LL);
    const QString sql = kRows.arg(8) + QStringLiteral("SELECT SUM(t_fatorial(i)) FROM n");
    // 1 + 2 + 6 + 24 + 120 + 720 + 5040 + 40320 = 46233.
    QCOMPARE(t.db().scalar(sql).toLongLong(), 46233LL);
}

void TstSqliteRoutines::failedCallLeavesTheRoutineUsable() {
    TestDatabase t(TestDatabase::Seed::Empty);
    addRoutine(t.db(), QStringLiteral("t_positivo"), 1,
               QStringLiteral("SELECT CASE WHEN $1 < 0 THEN raise_error('valor negativo') "
                              "ELSE $1 END"));
    try {
        // The arguments run 2, 1, 0, -1, -2, so the error comes on the fourth row, after three
        // good calls.
        t.db().scalar(kRows.arg(5) + QStringLiteral("SELECT SUM(t_positivo(3 - i)) FROM n"));
        QFAIL("the failing call went unnoticed");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("valor negativo")), qPrintable(e.message()));
    }
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT t_positivo(3)")).toInt(), 3);
    {
        // The routine must also work inside a write transaction after the failure; the value is
        // read back once the commit is done.
        TransactionGuard tx(t.db());
        t.db().exec(QStringLiteral("CREATE TABLE vorta.t_valor (v INTEGER)"));
        t.db().exec(QStringLiteral("INSERT INTO vorta.t_valor VALUES (t_positivo(4))"));
        tx.commit();
    }
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT v FROM vorta.t_valor")).toInt(), 4);
}

void TstSqliteRoutines::reloadedRoutineRunsItsNewBody() {
    TestDatabase t(TestDatabase::Seed::Empty);
    addRoutine(t.db(), QStringLiteral("t_versao"), 0, QStringLiteral("SELECT 1"));
    // This call runs the old body before it is replaced, so a statement kept from it would show as
    // 1 below.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT t_versao()")).toInt(), 1);
    addRoutine(t.db(), QStringLiteral("t_versao"), 0, QStringLiteral("SELECT 2"));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT t_versao()")).toInt(), 2);
}

void TstSqliteRoutines::closingReleasesTheFiles_data() {
    QTest::addColumn<bool>("byOwner");
    QTest::newRow("Database::close") << false;
    QTest::newRow("the owner closes the Qt connection itself") << true;
}

void TstSqliteRoutines::closingReleasesTheFiles() {
    QFETCH(bool, byOwner);
    TestDatabase t(TestDatabase::Seed::Empty);
    addRoutine(t.db(), QStringLiteral("t_dobro"), 1, QStringLiteral("SELECT $1 * 2"));
    const QString folder = t.url().mid(int(qstrlen("sqlite:")));
    // The first connection is still open here, so the test compares with this baseline and not
    // with zero.
    const int before = openFilesIn(folder);
    const QString name = QStringLiteral("rotinas_segunda");
    {
        // The block ends the life of this handle before the connection is removed; Qt expects no
        // QSqlDatabase copy in use at that point.
        Database second = t.openSecond(name);
        QCOMPARE(second.scalar(QStringLiteral("SELECT t_dobro(21)")).toInt(), 42);
        QVERIFY(openFilesIn(folder) > before);
    }
    if (byOwner) {
        // Passing false fetches the connection without opening it, and the temporary is gone
        // before removeDatabase runs.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    } else {
        Database::close(name);
    }
    QCOMPARE(openFilesIn(folder), before);
}

QTEST_MAIN(TstSqliteRoutines)
#include "tst_sqliteroutines.moc"
