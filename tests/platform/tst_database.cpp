// Opening URLs and calling server routines through the module's connection.
#include "DatabaseError.h"
#include "DbUrl.h"
#include "TestDatabase.h"

#include <QTest>

using namespace vorta;
using vorta::test::TestDatabase;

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
    void sessionTableShowsOnlyTheOwnConnectionsRows();
};

void TstDatabase::parsesUrls_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::newRow("tcp") << "postgresql://vorta@db.local:5433/erp" << "vorta" << "db.local" << 5433 << "erp";
    QTest::newRow("socket folder") << "postgresql://postgres@/tmp/pg sock:5432/postgres" << "postgres" << "/tmp/pg sock" << 5432 << "postgres";
    QTest::newRow("no port") << "postgresql://u@h/d" << "u" << "h" << -1 << "d";
}

void TstDatabase::parsesUrls() {
    QFETCH(QString, url);
    const DbUrl u = DbUrl::parse(url);
    QCOMPARE(u.kind, DbUrl::Kind::PostgreSQL);
    QTEST(u.user, "user");
    QTEST(u.host, "host");
    QTEST(u.port, "port");
    QTEST(u.database, "database");
    QCOMPARE(DbUrl::parse(u.toString()).host, u.host);
}

void TstDatabase::refusesBadUrls_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("other scheme") << "mysql://x/y";
    QTest::newRow("no database") << "postgresql://u@h:5432/";
    QTest::newRow("bad port") << "postgresql://u@h:99999/d";
    QTest::newRow("password") << "postgresql://u:pw@h/d";
    QTest::newRow("empty sqlite") << "sqlite:";
}

void TstDatabase::refusesBadUrls() {
    QFETCH(QString, url);
    QVERIFY_THROWS_EXCEPTION(ConnectionError, DbUrl::parse(url));
}

void TstDatabase::missingSqliteFolderIsAConnectionError() {
    QVERIFY_THROWS_EXCEPTION(ConnectionError, Database::open(QStringLiteral("sqlite:/nonexistent/x"), QStringLiteral("c")));
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("c")));
}

void TstDatabase::callsFunctionsAndProcedures() {
    TestDatabase t;
    t.db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {5.0});
    QCOMPARE(t.db().callFunction(QStringLiteral("pkg_vorta_get_empresa")).toInt(), 5);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t.db().callProcedure(QStringLiteral("nao_existe"), {}));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t.db().callProcedure(QStringLiteral("x); DROP TABLE y; --"), {}));
}

void TstDatabase::failedStatementCarriesTheDriverText() {
    TestDatabase t;
    try {
        t.db().exec(QStringLiteral("SELECT * FROM vorta_mat.tabela_que_nao_existe"));
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("tabela_que_nao_existe")), qPrintable(e.message()));
    }
}

void TstDatabase::transactionStateIsSharedByCopies() {
    TestDatabase t;
    Database copy(t.connectionName());
    t.db().startTransaction();
    QVERIFY(copy.inTransaction());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, copy.startTransaction());
    {
        TransactionGuard inner(copy); // joins, does not own
        QVERIFY(!inner.ownsTransaction());
    }
    QVERIFY(t.db().inTransaction());
    copy.rollback();
    QVERIFY(!t.db().inTransaction());
}

void TstDatabase::sessionTableShowsOnlyTheOwnConnectionsRows() {
    TestDatabase t;
    if (!t.isPostgres())
        QSKIP("SQLite keeps one user per process");
    Database other = t.openSecond(QStringLiteral("other"));
    const QString insert = QStringLiteral("INSERT INTO vorta.vorta_session (name, n_value, c_value) VALUES (?, 1, ?)");
    t.db().exec(insert, {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1")});
    other.exec(insert, {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")});
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT string_agg(c_value, ',') FROM vorta.vorta_session")).toString(), QStringLiteral("1"));
    other.exec(QStringLiteral("DELETE FROM vorta.vorta_session WHERE name LIKE '*BDE*%'"));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM vorta.vorta_session")).toInt(), 1);
    QCOMPARE(other.scalar(QStringLiteral("SELECT count(*) FROM vorta.vorta_session")).toInt(), 0);
    Database::close(QStringLiteral("other"));
}

QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
