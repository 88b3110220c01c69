// Opening URLs and calling server routines through the module's connection.
#include "DatabaseError.h"
#include "DbUrl.h"
#include "SqliteSession.h"
#include "TestDatabase.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <sqlite3.h>

#include <stdexcept>

using namespace vorta;
using vorta::test::TestDatabase;

// Exercises DbUrl, Database, TransactionGuard and the SQLite session against whichever backend
// TestDatabase supplies. Tests that hold for one backend only ask isPostgres() and skip on the
// other. Apart from the URL and failed-open tests, each slot builds its own TestDatabase, so
// tables and transactions of one do not reach the next. Several tests open a second Database by
// connection name to show that state belongs to the connection and not to the object.
class TstDatabase : public QObject {
    Q_OBJECT
private slots:
    void parsesUrls_data();
    void parsesUrls();
    void refusesBadUrls_data();
    void refusesBadUrls();
    void missingSqliteFolderIsAConnectionError();
    void callsFunctionsAndProcedures();
    void failedStatementCarriesTheDriverText();
    void transactionStateIsSharedByCopies();
    void failedCommitLeavesNoTransaction();
    void sqliteTransactionTakesTheWriteLockAtOnce();
    void hostsOwnTransactionIsSeen();
    void guardSeesItsTransactionEndedByACallee_data();
    void guardSeesItsTransactionEndedByACallee();
    void callbackExceptionsBecomeStatementErrors_data();
    void callbackExceptionsBecomeStatementErrors();
    void refusesUseFromAnotherThread();
    void openingChangesNoSessionSetting();
    void sessionTableShowsOnlyTheOwnConnectionsRows();
    void sessionTableIgnoresRowsOfAnEndedBackend();
    void textsComeBackAsBound_data();
    void textsComeBackAsBound();
};

void TstDatabase::parsesUrls_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::newRow("tcp") << "postgresql://vorta@db.local:5433/erp"
                         << "vorta"
                         << "db.local" << 5433 << "erp";
    // A host may be a folder, with slashes and a blank in it. The database is therefore what
    // follows the last slash and not the first: here "/tmp/pg sock" is the host and "postgres" the
    // database.
    QTest::newRow("socket folder") << "postgresql://postgres@/tmp/pg sock:5432/postgres"
                                   << "postgres"
                                   << "/tmp/pg sock" << 5432 << "postgres";
    // A port left out is reported as -1, not replaced by the server's default.
    QTest::newRow("no port") << "postgresql://u@h/d"
                             << "u"
                             << "h" << -1 << "d";
}

void TstDatabase::parsesUrls() {
    QFETCH(QString, url);
    const DbUrl u = DbUrl::parse(url);
    QCOMPARE(u.kind, DbUrl::Kind::PostgreSQL);
    QTEST(u.user, "user");
    QTEST(u.host, "host");
    QTEST(u.port, "port");
    QTEST(u.database, "database");
    // Writing the URL out and parsing it again must keep the host, which matters most for the
    // folder row with its slashes and blank.
    QCOMPARE(DbUrl::parse(u.toString()).host, u.host);
}

void TstDatabase::refusesBadUrls_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("other scheme") << "mysql://x/y";
    QTest::newRow("no database") << "postgresql://u@h:5432/";
    // TCP ports end at 65535.
    QTest::newRow("bad port") << "postgresql://u@h:99999/d";
    // A URL with a password is refused outright, not accepted with the password dropped.
    QTest::newRow("password") << "postgresql://u:pw@h/d";
    QTest::newRow("empty sqlite") << "sqlite:";
}

void TstDatabase::refusesBadUrls() {
    QFETCH(QString, url);
    // The type matters: callers can catch ConnectionError for a bad URL just as for a failed open.
    QVERIFY_THROWS_EXCEPTION(ConnectionError, DbUrl::parse(url));
}

void TstDatabase::missingSqliteFolderIsAConnectionError() {
    QVERIFY_THROWS_EXCEPTION(
        ConnectionError,
        Database::open(QStringLiteral("sqlite:/nonexistent/x"), QStringLiteral("c")));
    // A failed open must also take its name out of Qt's connection list, or the half-made
    // connection would still be found under it.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("c")));
}

void TstDatabase::callsFunctionsAndProcedures() {
    TestDatabase t;
    // The value is set by one call and read by another, so this also shows that the routines keep
    // state between calls. The argument goes in as the double 5.0 and comes back as the integer 5.
    t.db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {5.0});
    QCOMPARE(t.db().callFunction(QStringLiteral("pkg_vorta_get_empresa")).toInt(), 5);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t.db().callProcedure(QStringLiteral("nao_existe"), {}));
    // A routine name is an identifier and cannot be bound like a value, so a name carrying further
    // SQL has to end in an error too.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             t.db().callProcedure(QStringLiteral("x); DROP TABLE y; --"), {}));
}

void TstDatabase::failedStatementCarriesTheDriverText() {
    TestDatabase t;
    try {
        t.db().exec(QStringLiteral("SELECT * FROM vorta_mat.tabela_que_nao_existe"));
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        // Only the backend knows which table was missing, so finding its name here proves that its
        // text was passed on and not replaced by a general message.
        QVERIFY2(e.message().contains(QStringLiteral("tabela_que_nao_existe")),
                 qPrintable(e.message()));
    }
}

void TstDatabase::transactionStateIsSharedByCopies() {
    TestDatabase t;
    // Built from the connection name and not copied from t.db(), so the two objects have just the
    // connection in common.
    Database copy(t.connectionName());
    t.db().startTransaction();
    QVERIFY(copy.inTransaction());
    // Transactions do not nest: a second start is an error, even through another object.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, copy.startTransaction());
    {
        // The guard ends here without a commit. Being a guest it must not roll back, which the
        // check after the block confirms.
        TransactionGuard inner(copy); // joins, does not own
        QVERIFY(!inner.ownsTransaction());
    }
    QVERIFY(t.db().inTransaction());
    // Either object may end the transaction, whichever began it.
    copy.rollback();
    QVERIFY(!t.db().inTransaction());
}

namespace {
// A child whose parent is checked at commit, so a commit can be made to fail on both backends.
void createDeferredKey(Database& db) {
    // The commit fails only if foreign keys are enforced, which SQLite does just for connections
    // that have switched it on.
    db.exec(QStringLiteral("CREATE TABLE vorta.t_pai (id INTEGER PRIMARY KEY)"));
    // The parent is named without its schema because SQLite accepts none in REFERENCES and looks
    // in the child's own database. PostgreSQL finds it through the search path.
    db.exec(QStringLiteral("CREATE TABLE vorta.t_filho (pai INTEGER REFERENCES t_pai (id) "
                           "DEFERRABLE INITIALLY DEFERRED)"));
}

// The table name is pasted into the statement, since identifiers cannot be bound. Pass only fixed
// names from the tests.
int count(Database& db, const char* table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM vorta.%1").arg(QLatin1String(table)))
        .toInt();
}
} // namespace

void TstDatabase::failedCommitLeavesNoTransaction() {
    TestDatabase t(TestDatabase::Seed::Empty);
    Database& db = t.db();
    createDeferredKey(db);
    db.startTransaction();
    db.exec(QStringLiteral("INSERT INTO vorta.t_pai (id) VALUES (1)"));
    // Parent 2 does not exist, but the key is deferred: the insert passes and the error waits for
    // the commit.
    db.exec(QStringLiteral("INSERT INTO vorta.t_filho (pai) VALUES (2)"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.commit());
    // The backends differ here. PostgreSQL ends the transaction when a commit fails, while SQLite
    // leaves it open after a deferred key violation, so commit() has to roll back for both to end
    // alike.
    QVERIFY(!db.inTransaction());
    // Nothing of it was kept, and the next transaction starts normally.
    QCOMPARE(count(db, "t_pai"), 0);
    QCOMPARE(count(db, "t_filho"), 0);
    {
        TransactionGuard tx(db);
        // Ownership proves that nothing was left open: with a leftover transaction the guard would
        // have joined it.
        QVERIFY(tx.ownsTransaction());
        db.exec(QStringLiteral("INSERT INTO vorta.t_pai (id) VALUES (3)"));
        tx.commit();
    }
    QCOMPARE(count(db, "t_pai"), 1);
}

// Two deferred transactions that read and then write deadlock on the lock upgrade; one that
// holds the write lock from its start makes the other wait instead.
void TstDatabase::sqliteTransactionTakesTheWriteLockAtOnce() {
    TestDatabase t(TestDatabase::Seed::Empty);
    if (t.isPostgres())
        QSKIP("SQLite's locking");
    const QVariant handle = t.db().connection().driver()->handle();
    // The cast on the next line is valid only if the variant holds exactly this type, so the name
    // is checked first.
    QCOMPARE(handle.typeName(), "sqlite3*");
    // data() points at the handle stored inside the variant, hence the pointer to a pointer that
    // is read once.
    sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
    t.db().startTransaction();
    // Each schema is an attached SQLite database with a lock of its own. No statement has run yet,
    // so a plain BEGIN would still report no transaction here.
    for (const QString& schema : Database::schemaNames())
        QCOMPARE(sqlite3_txn_state(db, schema.toUtf8().constData()), SQLITE_TXN_WRITE);
    t.db().rollback();
    QCOMPARE(sqlite3_txn_state(db, "vorta"), SQLITE_TXN_NONE);
}

void TstDatabase::hostsOwnTransactionIsSeen() {
    TestDatabase t(TestDatabase::Seed::Empty);
    Database& db = t.db();
    db.exec(QStringLiteral("CREATE TABLE vorta.t_x (x INTEGER)"));
    // The host begins its transaction through Qt's own object, past Database, so inTransaction()
    // cannot rely on a flag set by startTransaction().
    QSqlDatabase host = db.connection();
    QVERIFY(host.transaction());
    QVERIFY(db.inTransaction());
    {
        TransactionGuard tx(db); // the host's transaction is the host's to end
        QVERIFY(!tx.ownsTransaction());
        db.exec(QStringLiteral("INSERT INTO vorta.t_x (x) VALUES (1)"));
        // Committing a guard that owns nothing must leave the transaction open. The count of 0
        // after the host's rollback shows that the row was not made permanent.
        tx.commit();
    }
    QVERIFY(db.inTransaction());
    QVERIFY(host.rollback());
    QVERIFY(!db.inTransaction());
    QCOMPARE(count(db, "t_x"), 0);
}

void TstDatabase::guardSeesItsTransactionEndedByACallee_data() {
    // The callee ends the transaction behind the guard's back. Row 1 is written before that and
    // row 2 only in the middle case, which gives the expected counts 1, 2 and 0.
    QTest::addColumn<QString>("callee");
    QTest::addColumn<int>("rows");
    QTest::newRow("callee commits (a detail base's save)") << "commit" << 1;
    QTest::newRow("callee commits, another transaction follows") << "commit and start" << 2;
    QTest::newRow("callee rolls back") << "rollback" << 0;
}

void TstDatabase::guardSeesItsTransactionEndedByACallee() {
    QFETCH(QString, callee);
    TestDatabase t(TestDatabase::Seed::Empty);
    Database& db = t.db();
    db.exec(QStringLiteral("CREATE TABLE vorta.t_x (x INTEGER)"));
    {
        TransactionGuard outer(db);
        QVERIFY(outer.ownsTransaction());
        db.exec(QStringLiteral("INSERT INTO vorta.t_x (x) VALUES (1)"));
        // Stands for a callee working on the same connection through its own object.
        Database base(t.connectionName());
        if (callee == QLatin1String("rollback")) {
            base.rollback();
            // The guard's work is gone, so its commit must report an error. Returning quietly
            // would let the caller believe that row 1 was stored.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, outer.commit());
        } else {
            {
                TransactionGuard inner(base);
                QVERIFY(!inner.ownsTransaction());
                // The inner guard joined, so its commit ends nothing. The base.commit() after the
                // block is what ends the outer guard's transaction.
                inner.commit();
            }
            base.commit();
            QVERIFY(!db.inTransaction());
            if (callee == QLatin1String("commit")) {
                outer.commit(); // already done: no second commit, no error
            } else {
                // Work begun after the guard's transaction ended is not the guard's to undo.
                base.startTransaction();
                // Belongs to the second transaction. The outer guard is destroyed uncommitted
                // right after this, and a rollback from it would lose this row.
                db.exec(QStringLiteral("INSERT INTO vorta.t_x (x) VALUES (2)"));
            }
        }
    }
    // Only the case with a following transaction is still open here. Committing it makes row 2
    // count; had the guard undone it, the total would be 1.
    if (db.inTransaction())
        db.commit();
    QTEST(count(db, "t_x"), "rows");
}

void TstDatabase::callbackExceptionsBecomeStatementErrors_data() {
    // The kind selects what the callback throws: 0 the module's own error, 1 a standard exception,
    // 2 a bare int, which carries no text to look for.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("module error") << 0 << "regra violada";
    QTest::newRow("standard exception") << 1 << "quebrou";
    QTest::newRow("anything else") << 2 << "";
}

void TstDatabase::callbackExceptionsBecomeStatementErrors() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    TestDatabase t(TestDatabase::Seed::Empty);
    if (t.isPostgres())
        QSKIP("C++ callbacks are SQLite's");
    // The callbacks are registered on the session that belongs to this connection's driver, so
    // there must be one before anything is registered.
    SqliteSession* session = SqliteSession::of(t.db().connection().driver());
    QVERIFY(session);
    // SQLite calls this from C code, which a C++ exception must not cross. The wrapper around the
    // callback has to catch whatever is thrown and turn it into an error of the statement.
    session->registerFunction(QStringLiteral("falha"), 1, [kind](const QVariantList&) -> QVariant {
        if (kind == 0)
            throw DatabaseError(QStringLiteral("regra violada"));
        if (kind == 1)
            throw std::runtime_error("quebrou");
        throw 42;
    });
    // Registered for the check after the failure: doubling rows 1 and 2 gives 2 + 4 = 6.
    session->registerFunction(QStringLiteral("dobro"), 1, [](const QVariantList& args) -> QVariant {
        return args.value(0).toLongLong() * 2;
    });
    t.db().exec(QStringLiteral("CREATE TABLE vorta.t_x (x INTEGER)"));
    t.db().exec(QStringLiteral("INSERT INTO vorta.t_x (x) VALUES (1), (2)"));
    try {
        // The callback runs while the statement reads rows, so the error arises during execution
        // and not when the statement is prepared.
        t.db().scalar(QStringLiteral("SELECT sum(falha(x)) FROM vorta.t_x"));
        QFAIL("the statement did not fail");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // The connection is still usable.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT sum(dobro(x)) FROM vorta.t_x")).toInt(), 6);
}

void TstDatabase::refusesUseFromAnotherThread() {
    TestDatabase t(TestDatabase::Seed::Empty);
    Database carried = t.db();
    QString message;
    bool attached = true;
    // The lambda works on the locals of this function by reference, so the thread has to be
    // finished before they are read.
    QScopedPointer<QThread> worker(QThread::create([&] {
        attached = carried.isAttached();
        // Caught inside the thread: an exception that left the thread function would end the
        // program.
        try {
            carried.scalar(QStringLiteral("SELECT 1"));
        } catch (const DatabaseError& e) {
            message = e.message();
        }
    }));
    worker->start();
    // Waiting also orders the memory accesses, so the two results may be read afterwards without a
    // lock.
    QVERIFY(worker->wait(10000));
    // The flag starts as true, so false can only have been written by the worker.
    QVERIFY(!attached);
    QVERIFY2(message.contains(QStringLiteral("thread")), qPrintable(message));
    // The refusal must not spoil the object: in its own thread it goes on working.
    QCOMPARE(carried.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

// The host's connection is the host's: what the module needs is set on the database.
void TstDatabase::openingChangesNoSessionSetting() {
    TestDatabase t(TestDatabase::Seed::Empty);
    if (!t.isPostgres())
        QSKIP("SQLite has no server settings");
    // string_agg over no rows is NULL, so a null result means that none of the three settings was
    // changed in this session.
    QVERIFY(
        t.db()
            .scalar(QStringLiteral("SELECT string_agg(name, ',') FROM pg_settings WHERE source = "
                                   "'session' AND name IN ('TimeZone', 'search_path', "
                                   "'client_min_messages')"))
            .isNull());
    // The source "database" means that the value is stored with the database and applies to
    // whoever connects, without a SET from the module.
    QCOMPARE(
        t.db()
            .scalar(QStringLiteral("SELECT source FROM pg_settings WHERE name = 'search_path'"))
            .toString(),
        QStringLiteral("database"));
    // sysdate() is no PostgreSQL built-in, so finding it without a schema depends on that search
    // path.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT sysdate() IS NOT NULL")).toBool(), true);
}

void TstDatabase::sessionTableShowsOnlyTheOwnConnectionsRows() {
    TestDatabase t;
    if (!t.isPostgres())
        QSKIP("SQLite keeps one user per process");
    Database other = t.openSecond(QStringLiteral("other"));
    // Both connections insert the same name, so the rows can be told apart only by the connection
    // that wrote them.
    const QString insert =
        QStringLiteral("INSERT INTO vorta.vorta_session (name, n_value, c_value) VALUES (?, 1, ?)");
    t.db().exec(insert, {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1")});
    other.exec(insert, {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")});
    // All visible values are joined: "1" alone is right, while a shared table would give both
    // values.
    QCOMPARE(t.db()
                 .scalar(QStringLiteral("SELECT string_agg(c_value, ',') FROM vorta.vorta_session"))
                 .toString(),
             QStringLiteral("1"));
    // In LIKE only % and _ are wildcards, so the asterisks match themselves. The delete must reach
    // the second connection's row and leave the first one's, as the two counts show.
    other.exec(QStringLiteral("DELETE FROM vorta.vorta_session WHERE name LIKE '*BDE*%'"));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM vorta.vorta_session")).toInt(), 1);
    QCOMPARE(other.scalar(QStringLiteral("SELECT count(*) FROM vorta.vorta_session")).toInt(), 0);
    Database::close(QStringLiteral("other"));
}

// A backend that ended without deleting its rows (a crash) leaves them keyed by its process id;
// a later backend given the same id must not read them as its own.
void TstDatabase::sessionTableIgnoresRowsOfAnEndedBackend() {
    TestDatabase t;
    if (!t.isPostgres())
        QSKIP("SQLite keeps one user per process");
    const QString admin = QStringLiteral("admin");
    {
        Database superuser = t.openSecond(admin, QString());
        // The process id of the tested connection, not of the second one: the stale row has to
        // look like its own.
        const QVariant pid = t.db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        // Written to the underlying table so that the process id and start time can be chosen. The
        // id matches the live backend, but the start lies an hour back.
        superuser.exec(
            QStringLiteral("INSERT INTO vorta.vorta_session_data (pid, backend_start, name, "
                           "n_value, c_value) VALUES (?, now() - interval '1 hour', "
                           "'*BDE*PASSWORD', 1, 'antiga')"),
            {pid});
        // Matching the process id alone would show the row. The start time has to agree as well.
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM vorta.vorta_session")).toInt(),
                 0);
        t.db().exec(
            QStringLiteral("INSERT INTO vorta.vorta_session (name, n_value, c_value) VALUES "
                           "('*BDE*LANGUAGE', 1, '1')"));
        QCOMPARE(
            t.db()
                .scalar(QStringLiteral("SELECT string_agg(c_value, ',') FROM vorta.vorta_session"))
                .toString(),
            QStringLiteral("1"));
        // The backend clears its own rows here. The stale row matches the pattern and the process
        // id too, so this delete must also look at the start time.
        t.db().exec(QStringLiteral("DELETE FROM vorta.vorta_session WHERE name LIKE '*BDE*%'"));
        // The stale row is left for the administrator, untouched by the new backend.
        QCOMPARE(superuser
                     .scalar(QStringLiteral(
                                 "SELECT count(*) FROM vorta.vorta_session_data WHERE pid = ?"),
                             {pid})
                     .toInt(),
                 1);
    }
    Database::close(admin);
}

void TstDatabase::textsComeBackAsBound_data() {
    QTest::addColumn<QString>("bound");
    // The backends return some texts differently, so each has its own expected column, and the
    // test picks one by isPostgres().
    QTest::addColumn<QString>("sqlite");   // as read back there
    QTest::addColumn<QString>("postgres"); // as read back there
    const QString bom(QChar(0xFEFF)), swapped(QChar(0xFFFE)),
        replaced(QChar(QChar::ReplacementCharacter));
    // Accents take two bytes in UTF-8 and the emoji two UTF-16 units, so a wrong decoding or
    // length shows in the text after the mark.
    const QString rest = QStringLiteral("ação 😀");
    QTest::newRow("plain") << rest << rest << rest;
    QTest::newRow("mark inside") << QStringLiteral("a") + bom + rest
                                 << QStringLiteral("a") + bom + rest
                                 << QStringLiteral("a") + bom + rest;
    // The Qt PostgreSQL driver drops a leading U+FEFF when it reads.
    QTest::newRow("leading mark") << bom + rest << bom + rest << rest;
    // Only the first mark is lost on PostgreSQL. The second is then at the front and must survive.
    QTest::newRow("two leading marks") << bom + bom + rest << bom + bom + rest << bom + rest;
    // SQLite hands U+FFFE back as U+FFFD; the rest must not come back byte-swapped.
    QTest::newRow("leading swapped mark") << swapped + rest << replaced + rest << swapped + rest;
}

void TstDatabase::textsComeBackAsBound() {
    QFETCH(QString, bound);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    TestDatabase t(TestDatabase::Seed::Empty);
    Database& db = t.db();
    db.exec(QStringLiteral("CREATE TABLE vorta.t_texto (texto VARCHAR(40))"));
    // Bound and not written into the statement, so the text takes the driver's path for arguments.
    db.exec(QStringLiteral("INSERT INTO vorta.t_texto (texto) VALUES (?)"), {bound});
    QCOMPARE(db.scalar(QStringLiteral("SELECT texto FROM vorta.t_texto")).toString(),
             t.isPostgres() ? postgres : sqlite);
    // The value compares equal to itself bound again.
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT count(*) FROM vorta.t_texto WHERE texto = ?"), {bound})
            .toInt(),
        1);
}

// No window system is needed, but the SQL drivers are plugins and want a core application object.
QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
