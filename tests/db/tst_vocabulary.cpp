// The portable vocabulary must answer the same on SQLite and PostgreSQL.
#include "DatabaseError.h"
#include "DbUrl.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <QTest>

using namespace vorta;
using vorta::test::TestDatabase;

namespace {
// Runs the portable SQL functions (dates, sequences, session values, text, errors) through
// Database and compares the answers with fixed expectations, so both back ends have to agree. The
// _data slots fill tables, and the test functions each build their own TestDatabase and create
// whatever extra tables they need there. Scalars mostly pass through text(), which gives one
// spelling to results that drivers may return as different types. A connection opened under a name
// is closed by that same name before the test ends. The date tests also depend on the time zone
// that main sets before the application object exists.
QString text(const QVariant& raw) {
    const QVariant v = Database::fromDb(raw);
    // Null is tested before the types, because a null QVariant can still carry one and would end
    // up as an empty string. The marker keeps a null apart from an empty text.
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::QDateTime)
        return Database::dateTimeText(v.toDateTime());
    // A plain date is given midnight, so a back end that answers with a date and one that answers
    // with a timestamp compare equal: 2024-02-29 becomes 2024-02-29 00:00:00.
    if (v.typeId() == QMetaType::QDate)
        return Database::dateTimeText(QDateTime(v.toDate(), QTime(0, 0)));
    // A whole number held in a double loses its fraction, so 2024.0 and the integer 2024 both read
    // "2024". A value such as 2.5 fails the comparison and goes on to toString().
    if (v.typeId() == QMetaType::Double && v.toDouble() == qRound64(v.toDouble()))
        return QString::number(qRound64(v.toDouble()));
    return v.toString();
}
} // namespace

class TstVocabulary : public QObject {
    Q_OBJECT
private slots:
    void expressions_data();
    void expressions();
    void nextvalGivesDistinctIncreasingValues();
    void nextvalNeverGivesAValueTwice();
    void sysdateIsTheServersWallClockCutToTheSecond();
    void sessionValuesRoundTrip();
    void sessionValuesFollowTheTransaction_data();
    void sessionValuesFollowTheTransaction();
    void raiseErrorFailsTheStatement();
    void stringAggSkipsNulls();
    void dateTimesRoundTripWithoutShift_data();
    void dateTimesRoundTripWithoutShift();
    void rollbackAcrossTwoSchemasLeavesBothUnchanged();
    void sqliteCaseFollowsUnicode_data();
    void sqliteCaseFollowsUnicode();
};

void TstVocabulary::expressions_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // The literals are UTF-8 bytes, so the accented rows need fromUtf8 on both the expression and
    // the expected text.
    auto row = [](const char* name, const char* expr, const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(expr) << QString::fromUtf8(expected);
    };
    row("trunc_day", "trunc_day('2024-02-29 13:45:10')", "2024-02-29 00:00:00");
    row("add_days into leap day", "add_days('2024-02-28 10:00:00', 1)", "2024-02-29 10:00:00");
    row("add_days across year end", "add_days('2023-12-31 23:00:00', 1)", "2024-01-01 23:00:00");
    row("add_days backwards over leap day", "add_days('2024-03-01 08:00:00', -1)",
        "2024-02-29 08:00:00");
    // The day count may be a fraction: 0.125 of 24 hours is 3 hours, which carries 22:00 past
    // midnight to 01:00 on the next day.
    row("add_days three hours", "add_days('2024-05-10 22:00:00', 0.125)", "2024-05-11 01:00:00");
    // There is no 31 February, so the day falls back to the last one of the target month: 29 in
    // 2024, and 28 in 2023 in the next row.
    row("add_months clamps leap", "add_months('2024-01-31 00:00:00', 1)", "2024-02-29 00:00:00");
    row("add_months clamps common", "add_months('2023-01-31 00:00:00', 1)", "2023-02-28 00:00:00");
    row("add_months across year", "add_months('2024-12-15 09:30:00', 1)", "2025-01-15 09:30:00");
    row("add_months backwards", "add_months('2024-03-31 00:00:00', -1)", "2024-02-29 00:00:00");
    row("first_day", "first_day('2024-02-10 11:00:00')", "2024-02-01 00:00:00");
    row("last_day leap", "last_day('2024-02-10 11:00:00')", "2024-02-29 00:00:00");
    row("last_day common", "last_day('2023-02-10 11:00:00')", "2023-02-28 00:00:00");
    // A date that is already the last of its month stays in that month, and its time is cut to
    // midnight.
    row("last_day december", "last_day('2024-12-31 10:00:00')", "2024-12-31 00:00:00");
    row("year_of", "year_of('2024-12-31 23:59:59')", "2024");
    row("date null", "trunc_day(NULL)", "<null>");
    // SQLite's built-in upper and lower change ASCII letters only, so these two rows fail wherever
    // the built-in versions are still in use.
    row("upper accents", "upper('ação éxito')", "AÇÃO ÉXITO");
    row("lower accents", "lower('AÇÃO ÉXITO')", "ação éxito");
    // SQLite's LIKE ignores the case of ASCII letters by default while PostgreSQL's does not. The
    // rows hold both to the case-sensitive answer.
    row("like is case sensitive", "CASE WHEN 'abc' LIKE 'A%' THEN 1 ELSE 0 END", "0");
    row("like matches same case", "CASE WHEN 'Abc' LIKE 'A%' THEN 1 ELSE 0 END", "1");
    row("like after upper", "CASE WHEN upper('ção') LIKE '%ÇÃO' THEN 1 ELSE 0 END", "1");
    row("lpad", "lpad(CAST(7 AS VARCHAR(20)), 2, '0')", "07");
    // The length is a maximum as well as a minimum: 123 is cut on the right to two characters,
    // giving 12.
    row("lpad no pad needed", "lpad(CAST(123 AS VARCHAR(20)), 2, '0')", "12");
    row("coalesce", "COALESCE(NULL, 'x')", "x");
    row("db_user", "db_user()", "DEMO");
}

void TstVocabulary::expressions() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    TestDatabase t(TestDatabase::Seed::Empty);
    // The expression is joined into the statement and not bound, because it is SQL to be
    // evaluated; a parameter would come back as plain text.
    QCOMPARE(text(t.db().scalar(QStringLiteral("SELECT ") + expression)), expected);
}

void TstVocabulary::nextvalGivesDistinctIncreasingValues() {
    TestDatabase t(TestDatabase::Seed::Empty);
    // The sequence name is in upper case here and in lower case in the next test, so the lookup
    // has to accept both spellings.
    const QString sql = QStringLiteral("SELECT nextval('VORTA_MAT.SQ_SOLICITACAO_LOTE')");
    const qlonglong a = t.db().scalar(sql).toLongLong();
    const qlonglong b = t.db().scalar(sql).toLongLong();
    Database second = t.openSecond(QStringLiteral("second"));
    // Drawing through another connection shows that the counter belongs to the database: one kept
    // per connection could start again and repeat a.
    const qlonglong c = second.scalar(sql).toLongLong();
    Database::close(QStringLiteral("second"));
    QVERIFY(a > 0);
    QVERIFY(b > a);
    QVERIFY(c > b);
    // An unknown sequence must throw; a quiet null would turn into 0 in toLongLong() and pass for
    // a key.
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError, t.db().scalar(QStringLiteral("SELECT nextval('vorta_mat.sq_nao_existe')")));
}

void TstVocabulary::nextvalNeverGivesAValueTwice() {
    TestDatabase t(TestDatabase::Seed::Empty);
    Database& db = t.db();
    const QString sql = QStringLiteral("SELECT nextval('vorta_mat.sq_solicitacao_compra')");
    // A value drawn by a transaction that rolls back is spent all the same.
    db.startTransaction();
    const qlonglong a = db.scalar(sql).toLongLong();
    db.rollback();
    const qlonglong b = db.scalar(sql).toLongLong();
    // If the rollback gave the value back, b would equal a. Gaps are allowed, so the check asks
    // for a greater value and not for a + 1.
    QVERIFY2(b > a, qPrintable(QStringLiteral("%1 then %2").arg(a).arg(b)));

    // Another connection draws while this one holds its write transaction, and a value drawn
    // inside that transaction stays spent after its rollback.
    db.startTransaction();
    // SQLite lets one connection at a time write to a database file, so this pending insert would
    // block the second connection's draw if the counter had to be written to the same file.
    db.exec(QStringLiteral(
        "INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES ('X', 1)"));
    const qlonglong c = db.scalar(sql).toLongLong();
    qlonglong d = 0;
    {
        // The inner block ends the life of the handle before its connection is closed by name; d
        // is declared outside because it is compared afterwards.
        Database second = t.openSecond(QStringLiteral("second"));
        d = second.scalar(sql).toLongLong();
    }
    Database::close(QStringLiteral("second"));
    db.rollback();
    // This draw follows the rollback of the transaction that gave c, and still has to pass d,
    // which the other connection took in between.
    const qlonglong e = db.scalar(sql).toLongLong();
    QVERIFY(c > b);
    QVERIFY(d > c);
    QVERIFY(e > d);
}

void TstVocabulary::sysdateIsTheServersWallClockCutToTheSecond() {
    TestDatabase t(TestDatabase::Seed::Empty);
    const QString tokyo = QStringLiteral("tokyo");
    Database db = t.db();
    if (t.isPostgres()) {
        // A server zone twelve hours from the workstation's (São Paulo, see main).
        const QString admin = QStringLiteral("admin");
        t.openSecond(admin, QString())
            .exec(QStringLiteral("ALTER DATABASE \"%1\" SET TimeZone = 'Asia/Tokyo'")
                      .arg(DbUrl::parse(t.url()).database));
        Database::close(admin);
        db = t.openSecond(tokyo);
    }
    // Over twenty statements some start in the second half of a second, where a rounded
    // value would show up one second ahead.
    for (int i = 0; i < 20; ++i) {
        QDateTime clock;
        QDateTime sysdate;
        QDateTime latest;
        if (t.isPostgres()) {
            // The server cuts its own clock: the driver rounds microseconds to the nearest
            // millisecond, so x.9996 would come back as the next second.
            QSqlQuery q = db.exec(QStringLiteral(
                "SELECT sysdate(), date_trunc('second', now() AT TIME ZONE 'Asia/Tokyo')"));
            QVERIFY(q.next());
            sysdate = Database::fromDb(q.value(0)).toDateTime();
            clock = latest = Database::fromDb(q.value(1)).toDateTime();
        } else {
            clock = QDateTime::currentDateTime();
            sysdate = Database::fromDb(db.scalar(QStringLiteral("SELECT sysdate()"))).toDateTime();
            latest = QDateTime::currentDateTime();
        }
        QVERIFY(sysdate.isValid());
        QCOMPARE(sysdate.time().msec(), 0);
        const QDateTime cut(
            clock.date(), QTime(clock.time().hour(), clock.time().minute(), clock.time().second()));
        QVERIFY2(sysdate >= cut && sysdate <= latest,
                 qPrintable(QStringLiteral("%1 outside %2 .. %3")
                                .arg(sysdate.toString(Qt::ISODateWithMs),
                                     clock.toString(Qt::ISODateWithMs),
                                     latest.toString(Qt::ISODateWithMs))));
        QTest::qWait(37);
    }
    if (t.isPostgres()) {
        const QDateTime sysdate =
            Database::fromDb(db.scalar(QStringLiteral("SELECT sysdate()"))).toDateTime();
        QVERIFY(qAbs(sysdate.secsTo(QDateTime::currentDateTime())) > 6 * 3600);
    }
    // Values bound and read back are not shifted by the zones either.
    const QDateTime value(QDate(2024, 3, 10), QTime(23, 30, 5));
    db.exec(QStringLiteral("CREATE TABLE vorta.t_datas (d TIMESTAMP(0))"));
    db.exec(QStringLiteral("INSERT INTO vorta.t_datas (d) VALUES (?)"), {value});
    QCOMPARE(
        Database::fromDb(db.scalar(QStringLiteral("SELECT d FROM vorta.t_datas"))).toDateTime(),
        value);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM vorta.t_datas WHERE d = ?"), {value})
                 .toInt(),
             1);
    Database::close(tokyo);
}

void TstVocabulary::sessionValuesRoundTrip() {
    TestDatabase t(TestDatabase::Seed::Empty);
    QCOMPARE(text(t.db().scalar(QStringLiteral("SELECT session_get('EMPRESA_TESTE')"))),
             QStringLiteral("<null>"));
    t.db().scalar(QStringLiteral("SELECT session_set('EMPRESA_TESTE', '7')"));
    // Set in upper case and read in lower case: the case of a name makes no difference.
    QCOMPARE(text(t.db().scalar(QStringLiteral("SELECT session_get('empresa_teste')"))),
             QStringLiteral("7"));
    Database second = t.openSecond(QStringLiteral("second"));
    // The value belongs to the connection that set it, so a second one on the same database reads
    // null.
    QCOMPARE(text(second.scalar(QStringLiteral("SELECT session_get('EMPRESA_TESTE')"))),
             QStringLiteral("<null>"));
    Database::close(QStringLiteral("second"));
}

void TstVocabulary::sessionValuesFollowTheTransaction_data() {
    QTest::addColumn<QString>("end");
    // Before the transaction EMPRESA_TESTE is 1 and OUTRO_TESTE is not set. Undoing must therefore
    // bring back the 1 and also make the new name null again.
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("other");
    QTest::newRow("commit") << "commit"
                            << "2"
                            << "x";
    QTest::newRow("rollback") << "rollback"
                              << "1"
                              << "<null>";
    QTest::newRow("failed commit") << "failed commit"
                                   << "1"
                                   << "<null>";
    QTest::newRow("the host's own rollback") << "qt rollback"
                                             << "1"
                                             << "<null>";
    // The 3 is set in the second transaction and must stay, while OUTRO_TESTE was set only in the
    // first one and must not come back with the later commit.
    QTest::newRow("commit after a rolled back one") << "rollback then commit"
                                                    << "3"
                                                    << "<null>";
}

// PostgreSQL undoes set_config with the transaction; SQLite's session map must do the same.
void TstVocabulary::sessionValuesFollowTheTransaction() {
    QFETCH(QString, end);
    TestDatabase t(TestDatabase::Seed::Empty);
    Database& db = t.db();
    db.exec(QStringLiteral("CREATE TABLE vorta.t_pai (id INTEGER PRIMARY KEY)"));
    // A deferred foreign key is checked at commit, which lets the insert pass and the commit fail.
    // The parent has no schema prefix because SQLite does not accept one after REFERENCES.
    db.exec(QStringLiteral("CREATE TABLE vorta.t_filho (pai INTEGER REFERENCES t_pai (id) "
                           "DEFERRABLE INITIALLY DEFERRED)"));
    auto get = [&](const char* name) {
        return text(
            db.scalar(QStringLiteral("SELECT session_get(?)"), {QString::fromLatin1(name)}));
    };
    auto set = [&](const char* name, const char* value) {
        db.scalar(QStringLiteral("SELECT session_set(?, ?)"),
                  {QString::fromLatin1(name), QString::fromLatin1(value)});
    };
    set("EMPRESA_TESTE", "1");
    // This case starts the transaction on the Qt connection itself, so the session values must
    // follow it even when startTransaction() is not involved.
    if (end == QLatin1String("qt rollback"))
        QVERIFY(db.connection().transaction());
    else
        db.startTransaction();
    set("EMPRESA_TESTE", "2");
    set("OUTRO_TESTE", "x");
    set("EMPRESA_TESTE", "2");
    // EMPRESA_TESTE has now been set twice inside the transaction, so an undo has to return to the
    // value before the first set, 1, and not to the one before the last, 2.
    QCOMPARE(get("EMPRESA_TESTE"), QStringLiteral("2"));
    if (end == QLatin1String("commit")) {
        db.commit();
    } else if (end == QLatin1String("rollback")) {
        db.rollback();
    } else if (end == QLatin1String("qt rollback")) {
        QVERIFY(db.connection().rollback());
    } else if (end == QLatin1String("failed commit")) {
        // t_pai is empty, so 99 has no parent. The reads at the end use the same connection, which
        // must stay usable after the commit throws.
        db.exec(QStringLiteral("INSERT INTO vorta.t_filho (pai) VALUES (99)"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.commit());
    } else {
        db.rollback();
        db.startTransaction();
        set("EMPRESA_TESTE", "3");
        db.commit();
    }
    QTEST(get("EMPRESA_TESTE"), "company");
    QTEST(get("OUTRO_TESTE"), "other");
}

void TstVocabulary::raiseErrorFailsTheStatement() {
    TestDatabase t(TestDatabase::Seed::Empty);
    try {
        t.db().scalar(QStringLiteral("SELECT raise_error('Falhou: não pode')"));
        QFAIL("raise_error did not fail");
    } catch (const DatabaseError& e) {
        // The error is caught by hand because its text matters as well as its type. The driver may
        // put its own words around the message, but the accented text must arrive whole.
        QVERIFY2(e.message().contains(QStringLiteral("Falhou: não pode")), qPrintable(e.message()));
    }
}

void TstVocabulary::stringAggSkipsNulls() {
    TestDatabase t(TestDatabase::Seed::Empty);
    const QString joined =
        t.db()
            .scalar(
                QStringLiteral("SELECT string_agg(x, ',') FROM (SELECT 'a' AS x UNION ALL SELECT "
                               "NULL UNION ALL SELECT 'b') q"))
            .toString();
    // Without an ORDER BY the order of the joined values is not fixed, so the parts are sorted
    // first. A null that left a gap, as in "a,,b", would give three parts.
    QStringList parts = joined.split(QLatin1Char(','));
    parts.sort();
    QCOMPARE(parts, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // With no rows to join, the result is null and not an empty string.
    QVERIFY(t.db()
                .scalar(QStringLiteral(
                    "SELECT string_agg(x, ',') FROM (SELECT 'a' AS x) q WHERE 1 = 0"))
                .isNull());
}

void TstVocabulary::dateTimesRoundTripWithoutShift_data() {
    QTest::addColumn<QDateTime>("value");
    // 22:30 in São Paulo is 01:30 UTC on the next day, so a conversion to UTC would change the
    // date as well as the hour.
    QTest::newRow("summer evening") << QDateTime(QDate(2024, 1, 15), QTime(22, 30, 5));
    QTest::newRow("midnight") << QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0));
    QTest::newRow("end of year") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59));
}

void TstVocabulary::dateTimesRoundTripWithoutShift() {
    QFETCH(QDateTime, value);
    TestDatabase t(TestDatabase::Seed::Empty);
    t.db().exec(QStringLiteral("CREATE TABLE vorta.t_datas (d TIMESTAMP(0))"));
    t.db().exec(QStringLiteral("INSERT INTO vorta.t_datas (d) VALUES (?)"), {value});
    QCOMPARE(
        Database::fromDb(t.db().scalar(QStringLiteral("SELECT d FROM vorta.t_datas"))).toDateTime(),
        value);
    // The same value bound as a parameter must find the row.
    QCOMPARE(t.db()
                 .scalar(QStringLiteral("SELECT count(*) FROM vorta.t_datas WHERE d = ?"), {value})
                 .toInt(),
             1);
    // The day is cut by the database from the stored value, so a shifted 22:30 would show up here
    // as the wrong day.
    QCOMPARE(text(t.db().scalar(QStringLiteral("SELECT trunc_day(d) FROM vorta.t_datas"))),
             Database::dateTimeText(QDateTime(value.date(), QTime(0, 0))));
}

void TstVocabulary::rollbackAcrossTwoSchemasLeavesBothUnchanged() {
    TestDatabase t(TestDatabase::Seed::Empty);
    Database& db = t.db();
    db.exec(QStringLiteral("CREATE TABLE vorta.t_a (x INTEGER)"));
    db.exec(QStringLiteral("CREATE TABLE vorta_mat.t_b (x INTEGER)"));
    db.exec(QStringLiteral("INSERT INTO vorta.t_a (x) VALUES (1)"));
    {
        // The block ends without commit(), so the guard's destructor has to roll back the inserts
        // in both schemas.
        TransactionGuard tx(db);
        db.exec(QStringLiteral("INSERT INTO vorta.t_a (x) VALUES (2)"));
        db.exec(QStringLiteral("INSERT INTO vorta_mat.t_b (x) VALUES (2)"));
        QVERIFY(db.inTransaction());
    }
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM vorta.t_a")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM vorta_mat.t_b")).toInt(), 0);
    {
        TransactionGuard tx(db);
        db.exec(QStringLiteral("INSERT INTO vorta.t_a (x) VALUES (3)"));
        db.exec(QStringLiteral("INSERT INTO vorta_mat.t_b (x) VALUES (3)"));
        tx.commit();
    }
    // The row with 1 was inserted outside a transaction and the one with 3 was committed, which
    // makes two here; vorta_mat.t_b holds just the 3.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM vorta.t_a")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM vorta_mat.t_b")).toInt(), 1);
}

void TstVocabulary::sqliteCaseFollowsUnicode_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QStringLiteral("Parafuso m8 x 30");
    QTest::newRow("already upper case") << QStringLiteral("PARAFUSO M8 X 30");
    QTest::newRow("Latin-1 letters")
        << QStringLiteral("àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ");
    QTest::newRow("signs between the letters") << QStringLiteral("2 × 3 ÷ 4 ² ° ª º");
    QTest::newRow("sharp s and y diaeresis") << QStringLiteral("straße ÿ Ÿ");
    QTest::newRow("micro sign") << QStringLiteral("5 µm");
    QTest::newRow("beyond Latin-1") << QStringLiteral("ação ǆ ωμέγα ﬁm");
    QTest::newRow("long, with accents")
        << QStringLiteral("óleo hidráulico ").repeated(40) + QStringLiteral("FIM");
    QTest::newRow("long, ASCII") << QStringLiteral("Rolamento 6205 ").repeated(40);
    QTest::newRow("empty") << QString();
}

// The upper() and lower() SQLite runs on every row of a search and of its index take shortcuts
// for Latin-1; they must give what Qt's full Unicode mapping gives for any text.
void TstVocabulary::sqliteCaseFollowsUnicode() {
    QFETCH(QString, text);
    TestDatabase t(TestDatabase::Seed::Empty);
    if (t.isPostgres())
        QSKIP("the server's own upper() and lower()");
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT upper(?)"), {text}).toString(), text.toUpper());
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT lower(?)"), {text}).toString(), text.toLower());
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT upper(12.5)")).toString(),
             QStringLiteral("12.5"));
}

int main(int argc, char** argv) {
    // A zone with a real offset, so a driver that converts to UTC would show a shift.
    qputenv("TZ", "America/Sao_Paulo");
    // main is written out because TZ must be set before the application object exists and before
    // the first local time is worked out.
    QCoreApplication app(argc, argv);
    TstVocabulary tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_vocabulary.moc"
