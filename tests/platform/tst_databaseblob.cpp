// Large binary values through the connection: stored and read back byte for byte on both
// backends, inside the caller's transaction, beside arguments of the ordinary kinds.
#include "DatabaseError.h"
#include "TestDatabase.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

using namespace vorta;
using vorta::test::TestDatabase;

// Writes values with writeBlob(), reads them with readBlob(), and crosses both with the ordinary
// exec() path, so an encoding that only one pair understands would be noticed. The slots share one
// table layout made by createTable(), each in a database of its own. The later ones check how the
// two calls behave with guards, a second connection, an open result and a wrong number of
// arguments.
class TstDatabaseBlob : public QObject {
    Q_OBJECT
private slots:
    void roundTripsEveryByte_data();
    void roundTripsEveryByte();
    void otherArgumentsKeepTheirValues_data();
    void otherArgumentsKeepTheirValues();
    void readWithoutRowIsEmpty();
    void failedWriteInsideAGuardLeavesNothing();
    void writeBelongsToTheOpenTransaction();
    void readsWhileAnotherResultIsOpen();
    void argumentCountMustMatch();

private:
    static void createTable(TestDatabase& t);
};

namespace {

// Yields 256 bytes per repeat, 0 to 255 in order, so four repeats make 1024 bytes and include
// zeros, quotes, backslashes and bytes that are not valid UTF-8.
QByteArray everyByteValue(int repeats) {
    QByteArray bytes;
    for (int r = 0; r < repeats; ++r)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    return bytes;
}

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

// The arguments go in the order id, nome, conteudo. The column quando is left out and stays NULL.
const QString kInsert =
    QStringLiteral("INSERT INTO vorta.t_blob (id, nome, conteudo) VALUES (?, ?, ?)");
const QString kRead = QStringLiteral("SELECT conteudo FROM vorta.t_blob WHERE id = ?");

} // namespace

void TstDatabaseBlob::createTable(TestDatabase& t) {
    // The binary type is the one part of the table that the backends name differently.
    t.db().exec(QStringLiteral("CREATE TABLE vorta.t_blob (id BIGINT PRIMARY KEY, "
                               "nome VARCHAR(60), quando TIMESTAMP, conteudo %1)")
                    .arg(t.isPostgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
}

void TstDatabaseBlob::roundTripsEveryByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray zeros(1000, '\0');
    // The zeros come from the counting constructor, because a plain literal would end at the first
    // one. The doubled backslash yields the characters \x00 as text, which looks like a PostgreSQL
    // escape and must not be read as one.
    QByteArray embedded = "antes" + QByteArray(3, '\0') + "depois\\x00'\"";
    QTest::newRow("every byte value, several times") << everyByteValue(4);
    QTest::newRow("zeros only") << zeros;
    QTest::newRow("zeros, quotes and backslashes inside text") << embedded;
    QTest::newRow("empty, not null") << QByteArray("");
    // A default-constructed array is null and must be stored as SQL NULL, not as a value of length
    // zero.
    QTest::newRow("null") << QByteArray();
    // 3145745 bytes: the odd 17 keep the size off any round block boundary.
    QTest::newRow("3 MB of random bytes") << randomBytes(3 * 1024 * 1024 + 17);
}

void TstDatabaseBlob::roundTripsEveryByte() {
    QFETCH(QByteArray, bytes);
    TestDatabase t(TestDatabase::Seed::Empty);
    createTable(t);
    Database& db = t.db();

    // The return value is the number of rows written.
    QCOMPARE(db.writeBlob(kInsert, {1, QStringLiteral("gravado em binário"), bytes}), 1);
    // Two kinds of nothing are kept apart: no value means that no row was found, while a null
    // array means that the row holds NULL.
    const std::optional<QByteArray> read = db.readBlob(kRead, {1});
    QVERIFY(read.has_value());
    // Checked separately because QByteArray's == treats a null and an empty array as equal.
    QCOMPARE(read->isNull(), bytes.isNull());
    QCOMPARE(read->size(), bytes.size());
    QVERIFY(*read == bytes);

    // The server holds the bytes themselves, not an encoding only this path undoes: the
    // ordinary driver reads them back alike, and the server counts them.
    QSqlQuery plain = db.exec(kRead, {1});
    QVERIFY(plain.next());
    QCOMPARE(plain.value(0).isNull(), bytes.isNull());
    QVERIFY(plain.value(0).toByteArray() == bytes);
    const QVariant length =
        db.scalar(QStringLiteral("SELECT length(conteudo) FROM vorta.t_blob WHERE id = 1"));
    QCOMPARE(length.isNull(), bytes.isNull());
    // For a NULL column length() is NULL too, which converts to 0 and so agrees with the size of a
    // null array.
    QCOMPARE(length.toLongLong(), qint64(bytes.size()));

    // And bytes the ordinary driver stored read back alike.
    db.exec(kInsert, {2, QStringLiteral("gravado pelo driver"), bytes});
    const std::optional<QByteArray> other = db.readBlob(kRead, {2});
    QVERIFY(other.has_value());
    QCOMPARE(other->isNull(), bytes.isNull());
    QVERIFY(*other == bytes);
}

void TstDatabaseBlob::otherArgumentsKeepTheirValues_data() {
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QVariant>("quando");
    // The key as it must be read back, whatever type it was bound as.
    QTest::addColumn<qint64>("idLido");
    // The column is an integer, so the double has to arrive as 1234567. Default number formatting
    // would turn it into 1.23457e+06 and lose digits.
    QTest::newRow("whole key held as a double")
        << QVariant(1234567.0) << QStringLiteral("x") << QVariant(QDateTime()) << qint64(1234567);
    // Too large for 32 bits, so a conversion through int would change it.
    QTest::newRow("large integer key") << QVariant(qint64(9007199254740)) << QStringLiteral("y")
                                       << QVariant(QDateTime()) << qint64(9007199254740);
    QTest::newRow("accents, quotes and a question mark")
        << QVariant(7) << QStringLiteral("Solicitação 'São João'? \"ok\"")
        << QVariant(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 59))) << qint64(7);
    QTest::newRow("null text and date") << QVariant(8) << QString() << QVariant() << qint64(8);
    QTest::newRow("empty text, invalid date")
        << QVariant(9) << QStringLiteral("") << QVariant(QDateTime()) << qint64(9);
}

// The statement below holds seven question marks, but only four are arguments; the others stand in
// comments and in a literal. NULLIF returns its first argument unless it equals that literal,
// which no row's name does, so the name is stored as given.
void TstDatabaseBlob::otherArgumentsKeepTheirValues() {
    QFETCH(QVariant, id);
    QFETCH(QString, nome);
    QFETCH(QVariant, quando);
    QFETCH(qint64, idLido);
    TestDatabase t(TestDatabase::Seed::Empty);
    createTable(t);
    Database& db = t.db();
    // An invalid date-time is NULL, as the drivers bind it.
    const bool quandoNulo = !quando.isValid() || !quando.toDateTime().isValid();
    // Marks inside a literal and a comment are text, not arguments.
    QCOMPARE(
        db.writeBlob(QStringLiteral("INSERT INTO vorta.t_blob (id, nome, quando, conteudo) "
                                    "-- what? a comment\n"
                                    "VALUES (?, NULLIF(?, 'não? nunca'), ? /* and here? */, ?)"),
                     {id, nome, quando, QByteArray("\x01\x00\x02", 3)}),
        1);
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, nome, quando FROM vorta.t_blob"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), idLido);
    // Null and empty text compare equal as QString, so the null state is checked on its own.
    QCOMPARE(q.value(1).isNull(), nome.isNull());
    QCOMPARE(q.value(1).toString(), nome);
    QCOMPARE(q.value(2).isNull(), quandoNulo);
    // fromDb() brings the driver's value to the form the module uses before the date-times are
    // compared.
    if (!quandoNulo)
        QCOMPARE(Database::fromDb(q.value(2)).toDateTime(), quando.toDateTime());
    QVERIFY(!q.next());
    // The length is given because the value contains a zero byte, at which a plain literal would
    // be cut.
    QCOMPARE(*db.readBlob(QStringLiteral("SELECT conteudo FROM vorta.t_blob")),
             QByteArray("\x01\x00\x02", 3));
}

void TstDatabaseBlob::readWithoutRowIsEmpty() {
    TestDatabase t(TestDatabase::Seed::Empty);
    createTable(t);
    // Dereferencing such a result would be undefined, so callers must test it before using the
    // bytes.
    QVERIFY(!t.db().readBlob(kRead, {42}).has_value());
    t.db().writeBlob(kInsert, {42, QStringLiteral("n"), QByteArray()});
    const std::optional<QByteArray> nulo = t.db().readBlob(kRead, {42});
    QVERIFY(nulo.has_value());
    QVERIFY(nulo->isNull());
}

void TstDatabaseBlob::failedWriteInsideAGuardLeavesNothing() {
    TestDatabase t(TestDatabase::Seed::Empty);
    createTable(t);
    Database& db = t.db();
    const QByteArray bytes = everyByteValue(64);
    try {
        // The guard lives inside the try block, so it is destroyed, and rolls back, before the
        // handler runs. The checks after the block rely on that.
        TransactionGuard tx(db);
        // This row was accepted, yet it must vanish with the refused one: the count afterwards is
        // 0, not 1.
        QCOMPARE(db.writeBlob(kInsert, {1, QStringLiteral("primeiro"), bytes}), 1);
        // The same key again: the server refuses the row.
        db.writeBlob(kInsert, {1, QStringLiteral("repetido"), bytes});
        tx.commit();
        QFAIL("the repeated key was accepted");
    } catch (const DatabaseError& e) {
        QVERIFY2(!e.message().isEmpty(), "the error carries no text");
    }
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.t_blob")).toInt(), 0);
    // The connection goes on working.
    {
        TransactionGuard tx(db);
        db.writeBlob(kInsert, {2, QStringLiteral("depois"), bytes});
        tx.commit();
    }
    QVERIFY(*db.readBlob(kRead, {2}) == bytes);
}

void TstDatabaseBlob::writeBelongsToTheOpenTransaction() {
    TestDatabase t(TestDatabase::Seed::Empty);
    createTable(t);
    Database& db = t.db();
    // A second connection sees only what is committed, which tells a pending write from a stored
    // one.
    Database other = t.openSecond(QStringLiteral("blob_outra"));
    const QByteArray bytes = everyByteValue(2);
    {
        TransactionGuard tx(db);
        db.writeBlob(kInsert, {1, QStringLiteral("pendente"), bytes});
        // The transaction's own connection reads its pending row, so readBlob() must use this same
        // connection.
        QVERIFY(*db.readBlob(kRead, {1}) == bytes);
        QVERIFY(!other.readBlob(kRead, {1}).has_value());
        // Not committed: the row goes with the transaction.
    }
    // Leaving the block without a commit rolled the row back, so not even the writer finds it now.
    QVERIFY(!db.readBlob(kRead, {1}).has_value());
    {
        TransactionGuard tx(db);
        db.writeBlob(kInsert, {1, QStringLiteral("gravado"), bytes});
        tx.commit();
    }
    QVERIFY(*other.readBlob(kRead, {1}) == bytes);
    Database::close(QStringLiteral("blob_outra"));
}

void TstDatabaseBlob::readsWhileAnotherResultIsOpen() {
    TestDatabase t(TestDatabase::Seed::Empty);
    createTable(t);
    Database& db = t.db();
    // Row i holds i bytes of value i, so content read from the wrong row differs in both length
    // and value.
    for (int i = 1; i <= 50; ++i)
        db.writeBlob(kInsert, {i, QStringLiteral("linha"), QByteArray(i, char(i))});
    // A result read in pieces, half read.
    QSqlQuery list = db.exec(QStringLiteral("SELECT id FROM vorta.t_blob ORDER BY id"));
    // One row of fifty is fetched, so the result stays open while the blob calls run on the same
    // connection.
    QVERIFY(list.next());
    QCOMPARE(*db.readBlob(kRead, {30}), QByteArray(30, char(30)));
    // The content comes first and the key second here: arguments are matched by position, and the
    // binary one need not be last.
    QCOMPARE(db.writeBlob(QStringLiteral("UPDATE vorta.t_blob SET conteudo = ? WHERE id = ?"),
                          {QByteArray("novo"), 30}),
             1);
    QCOMPARE(*db.readBlob(kRead, {30}), QByteArray("novo"));
}

void TstDatabaseBlob::argumentCountMustMatch() {
    TestDatabase t(TestDatabase::Seed::Empty);
    createTable(t);
    // Three places and two arguments. The call must be refused before anything is stored, as the
    // count of 0 confirms.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t.db().writeBlob(kInsert, {1, QByteArray("sem nome")}));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.t_blob")).toInt(), 0);
}

QTEST_MAIN(TstDatabaseBlob)
#include "tst_databaseblob.moc"
