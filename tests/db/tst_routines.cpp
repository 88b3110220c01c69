// The server routines the screens call, each against a small hand-computed fixture. Every
// case runs on SQLite and on PostgreSQL, so both builds of one routine body must agree.
#include "DatabaseError.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTest>

using namespace vorta;
using vorta::test::TestDatabase;

namespace {

using Row = QVariantList;

// A default-constructed QVariant is null, so it stands for SQL NULL in fixture rows and arguments,
// and expected(kNull) turns it into "<null>".
const QVariant kNull;

// Turns fixture text into a QDateTime through the parser of Database itself. A typo ends the whole
// test program at once, because an invalid date-time inserted quietly would surface later as a
// wrong sum.
QDateTime at(const char* text) {
    bool ok = false;
    const QDateTime dt = Database::parseDateTimeText(QString::fromLatin1(text), &ok);
    if (!ok)
        qFatal("bad date-time in a fixture: %s", text);
    return dt;
}

// A routine's result as text rounded to 4 decimals, so NUMERIC read as double or integer
// compares the same on both backends; "<null>" for no value.
QString number(const QVariant& raw) {
    // The value passes through Database::fromDb before the null test, so the test applies to the
    // converted value and not to the raw driver value.
    const QVariant v = Database::fromDb(raw);
    if (v.isNull())
        return QStringLiteral("<null>");
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that is no number stays visible in the result. It can't equal a formatted number, so
    // the comparison fails and shows what came back.
    if (!ok)
        return QStringLiteral("<not a number: %1>").arg(v.toString());
    // Rounding and the fixed format give equal values equal text: 1080 / 110 = 9.81818... becomes
    // 98182 / 10000 and prints "9.8182", while an integer 5 prints "5.0000".
    return QString::number(qRound64(d * 10000.0) / 10000.0, 'f', 4);
}

// Expected values take the same path as results, so data rows can hold plain literals such as 5 or
// 9.8182 and need no hand-written "5.0000".
QString expected(const QVariant& value) {
    return number(value);
}

// Runs the statement once per row and binds values by position, so a row must list its values in
// the order of the SQL's columns. An empty list inserts nothing, which the "no row" restriction
// case uses.
void insertRows(Database& db, const QString& sql, const QList<Row>& rows) {
    for (const Row& row : rows)
        db.exec(sql, row);
}

// Material 1001 moves in warehouses 1 and 2 of company 1 and warehouse 3 of company 2;
// material 1002 only shows that another material is left out. Times sit on the day
// boundaries on purpose.
void seedMovements(Database& db) {
    // Type E adds to stock and S takes from it. Unit prices stand on the entries, and row 12 is an
    // entry without one: it counts as stock but not towards the average cost.
    const QString sql = QStringLiteral(
        "INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, codigo_material, "
        "codigo_almoxarifado, codigo_empresa, data, tipo, quantidade, valor_unitario) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Several tests share these sums, so a changed row means new expected values in each of them.
    // For material 1001 the final stock is 100 - 30 + 50 - 20 - 6 + 5 = 99 in warehouse 1, 40 - 12
    // - 4 + 10 = 34 in warehouse 2 and 60 - 9 = 51 in warehouse 3.
    insertRows(db, sql,
               {
                   {1, 1001, 1, 1, at("2024-01-10 08:00:00"), "E", 100, 10.0},
                   {2, 1001, 1, 1, at("2024-01-20 15:30:00"), "S", 30, kNull},
                   {3, 1001, 1, 1, at("2024-02-05 23:59:59"), "E", 50, 13.0},
                   {4, 1001, 1, 1, at("2024-02-06 00:00:00"), "S", 20, kNull},
                   {5, 1001, 2, 1, at("2024-02-01 10:00:00"), "E", 40, 7.0},
                   {6, 1001, 2, 1, at("2024-03-01 00:00:00"), "S", 12, kNull},
                   {7, 1001, 3, 2, at("2024-02-15 12:00:00"), "E", 60, 20.0},
                   {8, 1001, 3, 2, at("2024-03-31 23:59:59"), "S", 9, kNull},
                   {9, 1002, 1, 1, at("2024-01-15 09:00:00"), "E", 10, 99.0},
                   {10, 1002, 1, 1, at("2024-02-15 09:00:00"), "S", 5, kNull},
                   {11, 1001, 1, 1, at("2024-04-01 00:00:00"), "S", 6, kNull},
                   {12, 1001, 1, 1, at("2024-01-25 11:00:00"), "E", 5, kNull},
                   {13, 1001, 2, 1, at("2023-12-31 23:59:59"), "S", 4, kNull},
                   {14, 1001, 2, 1, at("2023-12-01 09:00:00"), "E", 10, 8.0},
               });
}

// Purchase orders of material 1001: finished, open, cancelled, another company's, one open
// item received over its quantity and one with nothing received yet (null).
void seedOrders(Database& db) {
    // Orders are identified by year and number, and situacao holds F for finished, A for open and
    // C for cancelled. Orders 13 and 14 share the same midnight but belong to different companies,
    // so a price lookup on that day depends on the company filter.
    insertRows(db,
               QStringLiteral("INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, "
                              "numero_ordem_compra, codigo_empresa, data, fornecedor, situacao) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {
                   {2024, 10, 1, at("2024-02-01 10:00:00"), "Aços Paraná", "F"},
                   {2024, 11, 1, at("2024-03-01 00:00:00"), "Aços Paraná", "A"},
                   {2024, 12, 1, at("2024-03-15 09:00:00"), "Ferragens Sul", "C"},
                   {2024, 13, 2, at("2024-03-20 00:00:00"), "Ferragens Sul", "A"},
                   {2024, 14, 1, at("2024-03-20 00:00:00"), "Ferragens Sul", "A"},
                   {2024, 15, 1, at("2024-04-10 16:00:00"), "Aços Paraná", "A"},
                   {2024, 16, 1, at("2024-04-11 08:00:00"), "Aços Paraná", "A"},
               });
    // Items point to their order by year and number, so the orders go in first. Unit prices differ
    // from item to item, which lets a price test tell which order was picked.
    insertRows(db,
               QStringLiteral("INSERT INTO vorta_mat.item_ordem_compra (id_item_ordem_compra, "
                              "ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade, "
                              "quantidade_recebida, valor_unitario) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {
                   {1, 2024, 10, 1001, 100, 100, 10.0},
                   {2, 2024, 10, 1002, 5, 0, 3.0},
                   {3, 2024, 11, 1001, 50, 20, 11.5},
                   {4, 2024, 12, 1001, 30, 0, 9.0},
                   {5, 2024, 13, 1001, 40, 10, 12.25},
                   {6, 2024, 14, 1001, 8, 0, 12.0},
                   {7, 2024, 15, 1001, 10, 12, 13.0},
                   {8, 2024, 16, 1001, 5, kNull, 14.0},
               });
}

// Requisitions of material 1001 in every state that matters to the pending quantity.
void seedRequisitions(Database& db) {
    // The quantities make a wrongly counted row show in the sum. If the requisition already on
    // order 55 were counted, the "whole month" case would give 75 instead of 35. An ordem_compra
    // of 0 and one of null both mean not ordered yet, and an aprovado of null still counts as
    // pending.
    insertRows(
        db,
        QStringLiteral("INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, "
                       "numero_solicitacao, codigo_empresa, data, codigo_material, "
                       "quantidade, codigo_almoxarifado, aprovado, ordem_compra, "
                       "data_baixa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {
            {2024, 1, 1, at("2024-03-01 10:00:00"), 1001, 10, 1, "P", 0, kNull},
            {2024, 2, 1, at("2024-03-05 23:59:59"), 1001, 20, 1, "S", kNull, kNull},
            {2024, 3, 1, at("2024-03-02 08:00:00"), 1001, 40, 1, "S", 55, kNull},
            {2024, 4, 1, at("2024-03-02 08:00:00"), 1001, 80, 1, "S", 0, at("2024-03-10 00:00:00")},
            {2024, 5, 1, at("2024-03-02 08:00:00"), 1001, 160, 1, "N", 0, kNull},
            {2024, 6, 1, at("2024-03-03 08:00:00"), 1001, 5, 2, kNull, 0, kNull},
            {2024, 7, 2, at("2024-03-03 08:00:00"), 1001, 7, 3, "S", 0, kNull},
            {2024, 8, 1, at("2024-03-20 08:00:00"), 1001, 3, 1, "P", 0, kNull},
            {2023, 1, 1, at("2023-12-20 08:00:00"), 1001, 2, 1, "S", 0, kNull},
            {2024, 9, 1, at("2024-03-01 08:00:00"), 1002, 11, 1, "S", 0, kNull},
        });
}

// Joins the three answers in the order insert, update, delete, so one comparison covers them and a
// failure shows them side by side. A missing answer appears as "<null>", distinct from "0.0000".
QString restrictionFlags(const Database& db) {
    return QStringList{number(db.callFunction(QStringLiteral("pkg_vorta_get_no_insert"))),
                       number(db.callFunction(QStringLiteral("pkg_vorta_get_no_update"))),
                       number(db.callFunction(QStringLiteral("pkg_vorta_get_no_delete")))}
        .join(QLatin1Char(' '));
}

// Runs a list of statements of which only the last may fail, and returns that failure's message.
// An empty result means that nothing failed, which the caller has to check. The list must hold at
// least one statement.
QString raiseError(Database& db, const QStringList& statements) {
    const QStringList setup = statements.mid(0, statements.size() - 1);
    // The setup runs outside the try block, so a broken CREATE or first INSERT throws out of here
    // and isn't mistaken for the error under test.
    for (const QString& sql : setup)
        db.exec(sql);
    try {
        // Database::exec reports failure by throwing, and e.message() is the text later handed to
        // the message routine.
        db.exec(statements.last());
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Qt Test runs the private slots in declaration order and pairs a slot with its data by name:
// foo_data() fills a table, and foo() then runs once per row. The test bodies build their own
// TestDatabase, so no row sees data or session state left by another. A new test has to be
// declared here under private slots, or it won't run.
class TstRoutines : public QObject {
    Q_OBJECT
private slots:
    void companyIsKeptPerSession();
    void sessionSetUpLeavesItsMarker();
    void restrictions_data();
    void restrictions();
    void errorMessages_data();
    void errorMessages();
    void inconsistenciesAreCopiedOnceAndMarkedReported();
    void companyPermission_data();
    void companyPermission();
    void accountChildren_data();
    void accountChildren();
    void warehouseStock_data();
    void warehouseStock();
    void issues_data();
    void issues();
    void averageCost_data();
    void averageCost();
    void quarterlyConsumption_data();
    void quarterlyConsumption();
    void requestedQuantity_data();
    void requestedQuantity();
    void lastPurchasePrice_data();
    void lastPurchasePrice();
    void pendingOrderQuantity_data();
    void pendingOrderQuantity();
    void serviceOrderDescription_data();
    void serviceOrderDescription();
};

// Checks that the company set by one connection stays with that connection: it starts as null, is
// replaced by a later call, and is neither seen nor changed by a second connection.
void TstRoutines::companyIsKeptPerSession() {
    TestDatabase t(TestDatabase::Seed::Empty);
    Database& db = t.db();
    const QString get = QStringLiteral("pkg_vorta_get_empresa");
    const QString set = QStringLiteral("pkg_vorta_set_empresa");
    QCOMPARE(number(db.callFunction(get)), expected(kNull));
    db.callProcedure(set, {5});
    QCOMPARE(number(db.callFunction(get)), expected(5));
    db.callProcedure(set, {7});
    QCOMPARE(number(db.callFunction(get)), expected(7));

    const QString other = QStringLiteral("other");
    {
        // The inner block ends the life of second before Database::close is called with its
        // connection name, so no object still holds the connection when it is closed.
        Database second = t.openSecond(other);
        // The first connection holds 7 by now. A null here shows that the value isn't kept
        // somewhere both connections read.
        QCOMPARE(number(second.callFunction(get)), expected(kNull));
        second.callProcedure(set, {9});
        QCOMPARE(number(second.callFunction(get)), expected(9));
    }
    Database::close(other);
    // The other connection stored 9 and has been closed, and neither step may disturb the 7 held
    // here.
    QCOMPARE(number(db.callFunction(get)), expected(7));

    // Null clears the company rather than keeping the previous one.
    db.callProcedure(set, {kNull});
    // Null is bound like any other argument, so this checks that the routine stores it and doesn't
    // skip the call.
    QCOMPARE(number(db.callFunction(get)), expected(kNull));
}

// Checks the marker before and after the set-up call. Without the first check, a marker present
// from the start would let the test pass even if set_nls_parameters did nothing.
void TstRoutines::sessionSetUpLeavesItsMarker() {
    TestDatabase t(TestDatabase::Seed::Empty);
    const QString marker = QStringLiteral("SELECT session_get('NLS_DATE_FORMAT')");
    QVERIFY(t.db().scalar(marker).isNull());
    t.db().callProcedure(QStringLiteral("set_nls_parameters"));
    // Only the presence of a value is checked, not its text. A null would convert to an empty
    // string and fail here as well.
    QVERIFY(!t.db().scalar(marker).toString().isEmpty());
    // The company is left alone.
    QVERIFY(t.db().callFunction(QStringLiteral("pkg_vorta_get_empresa")).isNull());
}

// The session's user is DEMO in these cases, so rows of JSILVA must have no effect. A user without
// a row gets null for the three flags, not 0.
void TstRoutines::restrictions_data() {
    // The column types here must match both the values streamed in below and the QFETCH types in
    // restrictions(), since Qt Test stops on a mismatch.
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QString>("flags"); // insert update delete
    QTest::newRow("no row") << QList<Row>{} << QStringLiteral("<null> <null> <null>");
    QTest::newRow("update barred")
        << QList<Row>{{"DEMO", 0, 1, 0}} << QStringLiteral("0.0000 1.0000 0.0000");
    // Only the first row belongs to the user. If JSILVA's row were mixed in, the update flag would
    // be 1 as well.
    QTest::newRow("insert and delete barred") << QList<Row>{{"DEMO", 1, 0, 1}, {"JSILVA", 0, 1, 0}}
                                              << QStringLiteral("1.0000 0.0000 1.0000");
    QTest::newRow("another user's row")
        << QList<Row>{{"JSILVA", 1, 1, 1}} << QStringLiteral("<null> <null> <null>");
    // The stored name is compared without regard to case, so "demo" applies to the user DEMO.
    QTest::newRow("user stored in lower case")
        << QList<Row>{{"demo", 1, 1, 0}} << QStringLiteral("1.0000 1.0000 0.0000");
    // Both spellings of one user: the answer may not depend on which row a backend reads first.
    QTest::newRow("same user in both cases, upper first")
        << QList<Row>{{"DEMO", 0, 1, 0}, {"demo", 1, 0, 0}}
        << QStringLiteral("1.0000 1.0000 0.0000");
    // The same two rows as in the previous case, inserted the other way round. Reading just one of
    // them would give "0 1 0" or "1 0 0"; a flag set in either row has to count, which gives "1 1
    // 0" in both orders.
    QTest::newRow("same user in both cases, lower first")
        << QList<Row>{{"demo", 1, 0, 0}, {"DEMO", 0, 1, 0}}
        << QStringLiteral("1.0000 1.0000 0.0000");
}

// Inserts the case's rows and then asks for the three flags on the same connection. The database
// starts empty, so the rows of the case are the only restrictions the routines can find.
void TstRoutines::restrictions() {
    QFETCH(QList<Row>, rows);
    QFETCH(QString, flags);
    TestDatabase t(TestDatabase::Seed::Empty);
    insertRows(t.db(),
               QStringLiteral("INSERT INTO vorta.usuario_restricao (usuario, no_insert, "
                              "no_update, no_delete) VALUES (?, ?, ?, ?)"),
               rows);
    QCOMPARE(restrictionFlags(t.db()), flags);
}

// Lists statements that break one constraint at a time, with the beginning of the user-facing text
// expected on each backend. The earlier statements of a list must succeed; only the last is meant
// to fail.
void TstRoutines::errorMessages_data() {
    QTest::addColumn<QStringList>("statements"); // the last one fails
    QTest::addColumn<QString>("textSqlite");     // start of the expected text
    QTest::addColumn<QString>("textPostgres");

    // This table serves the first three cases. Each of them creates it again, which works because
    // errorMessages() builds a new TestDatabase for every data row.
    const QString item = QStringLiteral(
        "CREATE TABLE vorta.t_item (id NUMERIC(6,0) NOT NULL PRIMARY KEY, nome VARCHAR(20) NOT "
        "NULL, qtd NUMERIC(6,0) CHECK (qtd > 0))");
    const QString first =
        QStringLiteral("INSERT INTO vorta.t_item (id, nome, qtd) VALUES (1, 'a', 1)");
    // These are only the opening words of the messages. The test compares with startsWith, so the
    // rest of a message can be reworded without a change here.
    const QString duplicate = QStringLiteral("Registro já cadastrado");
    const QString linked = QStringLiteral("Operação não permitida");
    const QString required = QStringLiteral("Existem campos obrigatórios");
    const QString notAllowed = QStringLiteral("O valor informado não é permitido");

    // The second insert repeats id 1 but has a valid name and quantity, so the primary key is the
    // only constraint it can break.
    QTest::newRow("unique key")
        << QStringList{item, first,
                       QStringLiteral(
                           "INSERT INTO vorta.t_item (id, nome, qtd) VALUES (1, 'b', 2)")}
        << duplicate << duplicate;
    // Leaves out nome while id and qtd are valid, so the failure can only come from the NOT NULL
    // column.
    QTest::newRow("not null")
        << QStringList{item, QStringLiteral("INSERT INTO vorta.t_item (id, qtd) VALUES (2, 2)")}
        << required << required;
    // A quantity of 0 is just outside qtd > 0, and the other two columns are valid.
    QTest::newRow("check")
        << QStringList{item, QStringLiteral(
                                 "INSERT INTO vorta.t_item (id, nome, qtd) VALUES (3, 'c', 0)")}
        << notAllowed << notAllowed;
    // Type X is neither the E nor the S used by the fixtures. This case needs no setup statement,
    // because the table belongs to the schema under test.
    QTest::newRow("check on stock movement")
        << QStringList{QStringLiteral(
               "INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, codigo_material, "
               "codigo_almoxarifado, codigo_empresa, data, tipo, quantidade) VALUES (900, 1001, "
               "1, 1, '2024-01-01 00:00:00', 'X', 1)")}
        << notAllowed << notAllowed;
    // The requisition key has its own text, above the generic duplicate one.
    const QString requisitionKey = QStringLiteral("Já existe uma solicitação de compra");
    // Copies the key of the requisition with the lowest id, so it collides whatever numbers the
    // demo seed uses. The seed must hold at least one requisition: with none, the SELECT yields no
    // row, nothing is inserted, and the test reports that the statement did not fail.
    QTest::newRow("requisition key")
        << QStringList{QStringLiteral(
               "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
               "codigo_empresa) SELECT ano_solicitacao, numero_solicitacao, codigo_empresa FROM "
               "vorta_mat.solicitacao_compra WHERE id_solicitacao_compra = (SELECT "
               "MIN(id_solicitacao_compra) FROM vorta_mat.solicitacao_compra)")}
        << requisitionKey << requisitionKey;
    // SQLite names no constraint in a foreign-key failure, so only PostgreSQL gets the
    // batch's own texts.
    QTest::newRow("batch deleted with requisitions")
        << QStringList{QStringLiteral(
               "DELETE FROM vorta_mat.solicitacao_lote WHERE id_solicitacao_lote IN (SELECT "
               "id_solicitacao_lote FROM vorta_mat.solicitacao_compra)")}
        << linked << QStringLiteral("Não é possível excluir o lote");
    // Only the batch reference may be wrong here, so the demo seed must contain neither batch
    // 999999 nor a requisition 2099/1 of company 1. A clash on the key would bring up the
    // duplicate text instead.
    QTest::newRow("requisition of a missing batch")
        << QStringList{QStringLiteral(
               "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
               "codigo_empresa, id_solicitacao_lote) VALUES (2099, 1, 1, 999999)")}
        << linked << QStringLiteral("O lote desta solicitação de compra não existe mais");
}

// Provokes a real driver error, passes its raw message to pkg_erro_mensagem_erro and checks the
// text that comes back. The raw text differs between backends, so this covers the stored patterns
// against what each driver really reports.
void TstRoutines::errorMessages() {
    QFETCH(QStringList, statements);
    QFETCH(QString, textSqlite);
    QFETCH(QString, textPostgres);
    // The error texts are part of the demo seed.
    TestDatabase t(TestDatabase::Seed::Demo);
    const QString raw = raiseError(t.db(), statements);
    // A statement that succeeds by mistake gives an empty message. Stopping here names the cause,
    // where the lookup below would only report a missing text.
    QVERIFY2(!raw.isEmpty(), "the statement did not fail");
    const QString name = QStringLiteral("pkg_erro_mensagem_erro");
    const QVariant text = t.db().callFunction(name, {raw});
    // The raw message is part of the failure output, because it is what a new pattern would have
    // to match.
    QVERIFY2(!text.isNull(), qPrintable(QStringLiteral("no text for: ") + raw));
    const QString want = t.isPostgres() ? textPostgres : textSqlite;
    QVERIFY2(text.toString().startsWith(want),
             qPrintable(raw + QStringLiteral(" -> ") + text.toString()));

    // Patterns match however the driver capitalises.
    QCOMPARE(t.db().callFunction(name, {raw.toLower()}).toString(), text.toString());
    // Text that matches no pattern must give null, not the input echoed back or a default message,
    // so a caller can tell that there is no translation. The next line expects the same for an
    // empty message.
    QVERIFY(t.db().callFunction(name, {QStringLiteral("nada a ver com banco de dados")}).isNull());
    QVERIFY(t.db().callFunction(name, {QString()}).isNull());
}

// Follows postings through the two routines: grava copies the faulty, unprocessed ones to the
// report table, and zera marks the reported ones as processed. The steps build on each other, so
// their order matters.
void TstRoutines::inconsistenciesAreCopiedOnceAndMarkedReported() {
    TestDatabase t(TestDatabase::Seed::Empty);
    Database& db = t.db();
    const QString sql = QStringLiteral(
        "INSERT INTO vorta_fis.lancamento_pendente (id_lancamento_pendente, codigo_empresa, data, "
        "chave, especie, documento, mensagem_erro, processado) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Only postings 1 and 2 qualify. Posting 3 has no error message, and posting 4 has one but is
    // already processed.
    insertRows(
        db, sql,
        {
            {1, 1, at("2024-03-01 10:00:00"), 501, "NF", "1234", "Conta 3101 sintética", 0},
            {2, 2, at("2024-03-02 11:00:00"), 502, "REQ", "77", "Centro de custo inativo", 0},
            {3, 1, at("2024-03-03 12:00:00"), 503, "NF", "1240", kNull, 0},
            {4, 1, at("2024-03-04 13:00:00"), 504, "NF", "1241", "Já informado", 1},
        });
    const QString grava = QStringLiteral("pkg_inconsistencia_contabil_grava_inconsistencia");
    const QString zera = QStringLiteral("pkg_inconsistencia_contabil_zera_inconsistencia");
    // Renders the report table as one line of text per row. It queries the database on each call,
    // so the same lambda shows the state after each step, and the ORDER BY keeps the lines
    // comparable.
    const auto reported = [&db] {
        QStringList out;
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT id_lancamento_pendente, codigo_empresa, data, chave, especie, documento, "
            "descricao_erro FROM vorta_fis.inconsistencia_contabilizacao ORDER BY "
            "id_lancamento_pendente"));
        while (q.next()) {
            QStringList cols;
            // The bound must equal the number of columns in the SELECT above, as q.value() takes a
            // column index.
            for (int i = 0; i < 7; ++i) {
                const QVariant v = Database::fromDb(q.value(i));
                // A numeric column may arrive as a double, and it is printed as a whole number so
                // that 501 reads the same on both backends. Dates go through
                // Database::dateTimeText for the same reason.
                cols << (v.typeId() == QMetaType::QDateTime ? Database::dateTimeText(v.toDateTime())
                         : v.typeId() == QMetaType::Double  ? QString::number(v.toLongLong())
                                                            : v.toString());
            }
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    };
    // Gives the processed flags as "id:flag" pairs, for example "3:0 4:1", so one comparison also
    // shows that the other postings were left alone.
    const auto processed = [&db] {
        QStringList out;
        QSqlQuery q = db.exec(QStringLiteral("SELECT id_lancamento_pendente, processado FROM "
                                             "vorta_fis.lancamento_pendente ORDER BY 1"));
        while (q.next())
            out << QStringLiteral("%1:%2")
                       .arg(q.value(0).toLongLong())
                       .arg(q.value(1).toLongLong());
        return out.join(QLatin1Char(' '));
    };

    const QStringList firstTwo{
        QStringLiteral("1|1|2024-03-01 10:00:00|501|NF|1234|Conta 3101 sintética"),
        QStringLiteral("2|2|2024-03-02 11:00:00|502|REQ|77|Centro de custo inativo")};
    db.callProcedure(grava);
    QCOMPARE(reported(), firstTwo);
    // The second call comes before anything is marked, so postings 1 and 2 still qualify. The
    // routine itself has to skip those already in the report table.
    db.callProcedure(grava);
    QCOMPARE(reported(), firstTwo);
    // Copying alone changes no flag. Marking is left to zera, so a posting that was copied but not
    // yet confirmed isn't lost.
    QCOMPARE(processed(), QStringLiteral("1:0 2:0 3:0 4:1"));

    // Marks 1 and 2, which are in the report table, and leaves 3 at 0 because it was never copied
    // there.
    db.callProcedure(zera);
    QCOMPARE(processed(), QStringLiteral("1:1 2:1 3:0 4:1"));
    // The error form empties the table itself once shown; a reported posting never returns.
    db.exec(QStringLiteral("DELETE FROM vorta_fis.inconsistencia_contabilizacao"));
    // The report table is empty again, so its rows can no longer hold anything back. Only the
    // processed flag keeps postings 1 and 2 from being copied a second time.
    db.callProcedure(grava);
    QCOMPARE(reported(), QStringList{});

    // A posting that arrives after the first round must go through the same cycle by itself: it
    // alone is reported, and marking it changes no other flag.
    insertRows(db, sql, {{5, 1, at("2024-03-05 14:00:00"), 505, "NF", "1300", "Sem conta", 0}});
    db.callProcedure(grava);
    QCOMPARE(reported(),
             QStringList{QStringLiteral("5|1|2024-03-05 14:00:00|505|NF|1300|Sem conta")});
    db.callProcedure(zera);
    QCOMPARE(processed(), QStringLiteral("1:1 2:1 3:0 4:1 5:1"));
}

// The answer is 1 or 0 and not null, even for a null company, so callers get a plain number.
void TstRoutines::companyPermission_data() {
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QString>("result");
    QTest::newRow("granted") << QVariant(1) << expected(1);
    // Company 3 is granted only through a row for "demo", so this passes only if the user name is
    // matched without regard to case.
    QTest::newRow("granted, stored in lower case") << QVariant(3) << expected(1);
    QTest::newRow("only another user") << QVariant(2) << expected(0);
    QTest::newRow("nobody") << QVariant(4) << expected(0);
    QTest::newRow("null") << kNull << expected(0);
}

// Company 1 is granted to both DEMO and JSILVA, company 2 to JSILVA alone and company 4 to nobody.
// Together they show that the user counts and not just the company.
void TstRoutines::companyPermission() {
    QFETCH(QVariant, company);
    QFETCH(QString, result);
    TestDatabase t(TestDatabase::Seed::Empty);
    insertRows(
        t.db(),
        QStringLiteral("INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES (?, ?)"),
        {{"DEMO", 1}, {"JSILVA", 1}, {"JSILVA", 2}, {"demo", 3}});
    QCOMPARE(number(t.db().callFunction(QStringLiteral("permissao_empresa"), {company})), result);
}

// The routine returns the number of direct children, not a yes or no and not the whole subtree:
// account 1 has 11 and 12 below it and gives 2, although five accounts lie under it in total.
void TstRoutines::accountChildren_data() {
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("children");
    QTest::newRow("root") << 1 << expected(2);
    QTest::newRow("parent of three") << 11 << expected(3);
    QTest::newRow("leaf under a parent") << 1101 << expected(0);
    QTest::newRow("leaf under the root") << 12 << expected(0);
    QTest::newRow("unknown") << 999 << expected(0);
}

// Accounts are looked up by codigo_conta_contabil, which is also what the parent column refers to,
// and not by the number in conta. Parents are inserted before their children.
void TstRoutines::accountChildren() {
    QFETCH(int, account);
    QFETCH(QString, children);
    TestDatabase t(TestDatabase::Seed::Empty);
    insertRows(t.db(),
               QStringLiteral(
                   "INSERT INTO vorta_fis.conta_contabil (codigo_conta_contabil, conta, "
                   "descricao, codigo_empresa, codigo_conta_contabil_pai) VALUES (?, ?, ?, 1, ?)"),
               {{1, 3, "Custos", kNull},
                {11, 31, "Custos de produção", 1},
                {12, 32, "Custos administrativos", 1},
                {1101, 3101, "Matéria-prima", 11},
                {1102, 3102, "Manutenção", 11},
                {1103, 3103, "Energia", 11}});
    QCOMPARE(
        number(t.db().callFunction(QStringLiteral("pkg_conta_contabil_possui_filhos"), {account})),
        children);
}

// The date argument means the end of that day whatever its time of day, and the stock is entries
// minus issues up to then. With no movements the result is 0, not null.
void TstRoutines::warehouseStock_data() {
    QTest::addColumn<int>("material");
    QTest::addColumn<int>("warehouse");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("stock");
    QTest::newRow("before any movement") << 1001 << 1 << at("2024-01-09 23:00:00") << expected(0);
    // The entry is at 08:00 and the argument at 00:00 of the same day. A direct comparison of the
    // two would miss it and give 0.
    QTest::newRow("whole day of the first entry")
        << 1001 << 1 << at("2024-01-10 00:00:00") << expected(100);
    QTest::newRow("after the first issue")
        << 1001 << 1 << at("2024-01-20 00:00:00") << expected(70);
    // 100 - 30 + 5 + 50 = 125. The unpriced entry of 5 counts here, and the 50 arrived at
    // 23:59:59.
    QTest::newRow("entry at the last second of the day")
        << 1001 << 1 << at("2024-02-05 00:00:00") << expected(125);
    // One second later than the previous entry, but on the next day: the issue of 20 brings 125
    // down to 105 only when the date moves on to February 6.
    QTest::newRow("issue at midnight of the next day")
        << 1001 << 1 << at("2024-02-06 00:00:00") << expected(105);
    // Noon on March 31 must not reach the issue of 6 at midnight on April 1, so the stock is still
    // 105.
    QTest::newRow("later issue excluded")
        << 1001 << 1 << at("2024-03-31 12:00:00") << expected(105);
    QTest::newRow("everything") << 1001 << 1 << at("2024-12-31 00:00:00") << expected(99);
    // 10 - 4 + 40 = 46, which includes the two movements of December 2023. The issue of 12 at
    // midnight on March 1 takes it to 34 in the next case.
    QTest::newRow("other warehouse") << 1001 << 2 << at("2024-02-29 00:00:00") << expected(46);
    QTest::newRow("other warehouse later")
        << 1001 << 2 << at("2024-03-01 00:00:00") << expected(34);
    QTest::newRow("other company's warehouse")
        << 1001 << 3 << at("2024-03-31 00:00:00") << expected(51);
    QTest::newRow("other material") << 1002 << 1 << at("2024-12-31 00:00:00") << expected(5);
    QTest::newRow("material without movements")
        << 9999 << 1 << at("2024-12-31 00:00:00") << expected(0);
}

// Loads the shared movements into an empty database, so the stock comes from these rows alone.
void TstRoutines::warehouseStock() {
    QFETCH(int, material);
    QFETCH(int, warehouse);
    QFETCH(QDateTime, date);
    QFETCH(QString, stock);
    TestDatabase t(TestDatabase::Seed::Empty);
    seedMovements(t.db());
    QCOMPARE(number(t.db().callFunction(QStringLiteral("estoque_atual_almoxarifado"),
                                        {material, warehouse, date})),
             stock);
}

// Sums only the issues, with both ends of the period widened to whole days. Entries play no part,
// and a period without issues gives 0.
void TstRoutines::issues_data() {
    QTest::addColumn<int>("material");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QString>("issued");
    QTest::newRow("one month") << 1001 << at("2024-01-01 00:00:00") << at("2024-01-31 00:00:00")
                               << QVariant(1) << expected(30);
    // The issue of 30 at 15:30 is earlier than the 18:00 passed as the start and still counts, as
    // does the 20 at midnight on the last day: 30 + 20 = 50.
    QTest::newRow("whole first and last day")
        << 1001 << at("2024-01-20 18:00:00") << at("2024-02-06 00:00:00") << QVariant(1)
        << expected(50);
    // 12 from company 1 and 9 from company 2 make 21. The 12 was issued at midnight, before the
    // noon start, and the 9 in the last second of the last day.
    QTest::newRow("company 0 is any") << 1001 << at("2024-03-01 12:00:00")
                                      << at("2024-03-31 00:00:00") << QVariant(0) << expected(21);
    QTest::newRow("company null is any")
        << 1001 << at("2024-03-01 00:00:00") << at("2024-03-31 00:00:00") << kNull << expected(21);
    QTest::newRow("company 1") << 1001 << at("2024-03-01 00:00:00") << at("2024-03-31 00:00:00")
                               << QVariant(1) << expected(12);
    QTest::newRow("company 2") << 1001 << at("2024-03-01 00:00:00") << at("2024-03-31 00:00:00")
                               << QVariant(2) << expected(9);
    // With the same midnight given as start and end, the period is still one full day and catches
    // the issue at 23:59:59.
    QTest::newRow("one day, last second")
        << 1001 << at("2023-12-31 00:00:00") << at("2023-12-31 00:00:00") << QVariant(1)
        << expected(4);
    QTest::newRow("none in the period") << 1001 << at("2024-05-01 00:00:00")
                                        << at("2024-05-31 00:00:00") << QVariant(1) << expected(0);
    QTest::newRow("other material") << 1002 << at("2024-01-01 00:00:00")
                                    << at("2024-12-31 00:00:00") << QVariant(1) << expected(5);
}

// The sum runs over the warehouses of a company: the 4, 30, 20 and 12 of company 1 come from
// warehouses 1 and 2.
void TstRoutines::issues() {
    QFETCH(int, material);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QVariant, company);
    QFETCH(QString, issued);
    TestDatabase t(TestDatabase::Seed::Empty);
    seedMovements(t.db());
    QCOMPARE(number(t.db().callFunction(QStringLiteral("saidas"), {material, from, to, company})),
             issued);
}

// The cost is weighted by quantity over the priced entries up to the end of the given day. Issues
// don't change it, and with no priced entry the result is 0 rather than a division by zero.
void TstRoutines::averageCost_data() {
    QTest::addColumn<int>("material");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QString>("cost");
    QTest::newRow("before any entry")
        << 1001 << at("2023-11-30 00:00:00") << QVariant(1) << expected(0);
    QTest::newRow("one entry") << 1001 << at("2023-12-01 00:00:00") << QVariant(1) << expected(8);
    // (10*8 + 100*10) / 110; the unpriced entry of January 25 does not count.
    QTest::newRow("two entries, rounded")
        << 1001 << at("2024-01-31 00:00:00") << QVariant(1) << expected(9.8182);
    // (80 + 1000 + 40*7 + 50*13) / 200, the last one at 23:59:59.
    QTest::newRow("up to the end of the day")
        << 1001 << at("2024-02-05 00:00:00") << QVariant(1) << expected(10.05);
    QTest::newRow("any company, later one excluded")
        << 1001 << at("2024-02-05 00:00:00") << QVariant(0) << expected(10.05);
    // (2010 + 60*20) / 260
    QTest::newRow("any company") << 1001 << at("2024-12-31 00:00:00") << QVariant(0)
                                 << expected(12.3462);
    QTest::newRow("null company") << 1001 << at("2024-12-31 00:00:00") << kNull
                                  << expected(12.3462);
    // Only the entry of 60 at 20.0 belongs to company 2, so its price is the average.
    QTest::newRow("company 2") << 1001 << at("2024-12-31 00:00:00") << QVariant(2) << expected(20);
    QTest::newRow("no entries") << 9999 << at("2024-12-31 00:00:00") << QVariant(0) << expected(0);
}

// Compares at four decimals, so the repeating quotients can be written as rounded literals such as
// 9.8182.
void TstRoutines::averageCost() {
    QFETCH(int, material);
    QFETCH(QDateTime, date);
    QFETCH(QVariant, company);
    QFETCH(QString, cost);
    TestDatabase t(TestDatabase::Seed::Empty);
    seedMovements(t.db());
    QCOMPARE(number(t.db().callFunction(QStringLiteral("custo_medio"), {material, date, company})),
             cost);
}

// The average covers the three full calendar months before the month of the date, and the sum is
// divided by 3 even when a month has no issues. A period with no issues at all gives null, unlike
// saidas, which gives 0.
void TstRoutines::quarterlyConsumption_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QString>("average");
    // January to March: 30 + 20 + 12; April 1 is in the date's own month.
    QTest::newRow("first of the month excluded")
        << at("2024-04-15 10:00:00") << QVariant(1) << expected(20.6667);
    // On the first day of April the window is still January to March: (62 + 9) / 3 = 23.6667,
    // without the issue made on April 1 itself.
    QTest::newRow("any company") << at("2024-04-01 00:00:00") << QVariant(0) << expected(23.6667);
    QTest::newRow("company 2, last second of March")
        << at("2024-04-30 23:59:59") << QVariant(2) << expected(3);
    // December to February: (4 + 30 + 20) / 3 = 18, so the window has to step back into 2023.
    QTest::newRow("across the year") << at("2024-03-10 00:00:00") << QVariant(1) << expected(18);
    // November to January: (4 + 30) / 3 = 11.3333. November has no issues but still counts in the
    // divisor.
    QTest::newRow("leap February") << at("2024-02-29 00:00:00") << QVariant(1) << expected(11.3333);
    // February to April: (20 + 12 + 6) / 3 = 12.6667. Three months back from day 31 lands in a
    // month without that day, so the window must be built from the first of the month.
    QTest::newRow("end of a long month")
        << at("2024-05-31 23:00:00") << QVariant(1) << expected(12.6667);
    QTest::newRow("no issues for the company")
        << at("2024-03-10 00:00:00") << QVariant(2) << expected(kNull);
    QTest::newRow("no issues in the quarter")
        << at("2024-08-15 00:00:00") << QVariant(1) << expected(kNull);
}

// The material is fixed at 1001; the cases vary only the date and the company.
void TstRoutines::quarterlyConsumption() {
    QFETCH(QDateTime, date);
    QFETCH(QVariant, company);
    QFETCH(QString, average);
    TestDatabase t(TestDatabase::Seed::Empty);
    seedMovements(t.db());
    QCOMPARE(
        number(t.db().callFunction(QStringLiteral("pkg_solicitacao_compra_consumo_medio_trimestre"),
                                   {1001, date, company})),
        average);
}

// Sums what is still requested and not yet bought, leaving out the requisition named by year and
// number. Warehouse and company take 0 or null as any, a null date sets no limit, and no match
// gives null rather than 0.
void TstRoutines::requestedQuantity_data() {
    QTest::addColumn<int>("material");
    QTest::addColumn<QVariant>("warehouse");
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariant>("year");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("quantity");
    const QVariant y2024(2024);
    // 2024/2 (last second of the day) and 2023/1; the bought, written-off and refused ones,
    // the other warehouse, the other company and the later one stay out.
    QTest::newRow("itself excluded")
        << 1001 << QVariant(1) << QVariant(1) << QVariant(at("2024-03-05 00:00:00")) << y2024
        << QVariant(1) << expected(22);
    QTest::newRow("later day excluded")
        << 1001 << QVariant(1) << QVariant(1) << QVariant(at("2024-03-04 00:00:00")) << y2024
        << QVariant(1) << expected(2);
    // Number 99 doesn't exist, so nothing is left out: 10 + 20 + 3 + 2 = 35.
    QTest::newRow("whole month") << 1001 << QVariant(1) << QVariant(1)
                                 << QVariant(at("2024-03-31 00:00:00")) << y2024 << QVariant(99)
                                 << expected(35);
    // Adds the 5 from warehouse 2 and the 7 from company 2 to the 35 above, which gives 47.
    QTest::newRow("any warehouse, company, date")
        << 1001 << QVariant(0) << QVariant(0) << kNull << y2024 << QVariant(99) << expected(47);
    // Leaves out 2023/1 and keeps 2024/1, so both parts of the key must match: 10 + 20 + 5 + 3 =
    // 38. Matching the number alone would lose another 10.
    QTest::newRow("same number, other year")
        << 1001 << kNull << QVariant(1) << QVariant(at("2024-03-31 00:00:00")) << QVariant(2023)
        << QVariant(1) << expected(38);
    // A null year and number must leave nothing out: 10 + 2 = 12. A plain SQL "not equal" against
    // null would reject every row instead.
    QTest::newRow("no requisition given")
        << 1001 << QVariant(1) << QVariant(1) << QVariant(at("2024-03-01 00:00:00")) << kNull
        << kNull << expected(12);
    // Requisition 6 is the only one in warehouse 2, and leaving it out leaves no row to sum, hence
    // null.
    QTest::newRow("only itself") << 1001 << QVariant(2) << QVariant(1)
                                 << QVariant(at("2024-03-31 00:00:00")) << y2024 << QVariant(6)
                                 << expected(kNull);
    QTest::newRow("material never requested")
        << 1003 << QVariant(0) << QVariant(0) << kNull << y2024 << QVariant(1) << expected(kNull);
}

void TstRoutines::requestedQuantity() {
    QFETCH(int, material);
    QFETCH(QVariant, warehouse);
    QFETCH(QVariant, company);
    QFETCH(QVariant, date);
    QFETCH(QVariant, year);
    // This local variable hides the free function number() for the rest of the method, so the call
    // below has to be written ::number.
    QFETCH(QVariant, number);
    QFETCH(QString, quantity);
    TestDatabase t(TestDatabase::Seed::Empty);
    seedRequisitions(t.db());
    QCOMPARE(::number(t.db().callFunction(
                 QStringLiteral("pkg_solicitacao_compra_quantidade_solicitacao"),
                 {material, warehouse, company, date, year, number})),
             quantity);
}

// Picks the unit price of the newest order that isn't cancelled, up to the end of the given day.
// Finished and open orders both count, and no match gives null, so that "not bought yet" differs
// from a price of 0.
void TstRoutines::lastPurchasePrice_data() {
    QTest::addColumn<int>("material");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QString>("price");
    QTest::newRow("before any order")
        << 1001 << at("2024-01-31 00:00:00") << QVariant(1) << expected(kNull);
    // The order was placed at 10:00 and the argument is midnight of the same day, so the whole day
    // has to be included.
    QTest::newRow("order later that day")
        << 1001 << at("2024-02-01 00:00:00") << QVariant(1) << expected(10);
    // Order 12 of March 15 is newer, with a price of 9, but it is cancelled. The answer falls back
    // to order 11 of March 1.
    QTest::newRow("cancelled order ignored")
        << 1001 << at("2024-03-19 00:00:00") << QVariant(1) << expected(11.5);
    QTest::newRow("company 2") << 1001 << at("2024-03-20 00:00:00") << QVariant(2)
                               << expected(12.25);
    QTest::newRow("company 1 same day")
        << 1001 << at("2024-03-20 00:00:00") << QVariant(1) << expected(12);
    QTest::newRow("newest, any company")
        << 1001 << at("2024-04-30 00:00:00") << QVariant(0) << expected(14);
    // Order 15 of April 10 at 16:00 is included, while order 16 of the following morning, at 14,
    // isn't.
    QTest::newRow("null company") << 1001 << at("2024-04-10 00:00:00") << kNull << expected(13);
    QTest::newRow("other material")
        << 1002 << at("2024-12-31 00:00:00") << QVariant(0) << expected(3);
    QTest::newRow("never bought") << 9999 << at("2024-12-31 00:00:00") << QVariant(0)
                                  << expected(kNull);
}

// Only the orders are seeded. The movements carry unit prices too, but this routine is tested
// without any of them.
void TstRoutines::lastPurchasePrice() {
    QFETCH(int, material);
    QFETCH(QDateTime, date);
    QFETCH(QVariant, company);
    QFETCH(QString, price);
    TestDatabase t(TestDatabase::Seed::Empty);
    seedOrders(t.db());
    QCOMPARE(
        number(t.db().callFunction(QStringLiteral("pkg_solicitacao_compra_valor_ultima_compra"),
                                   {material, date, company})),
        price);
}

// Adds up ordered minus received over the open orders of a material, with a null received quantity
// read as 0. The result is null when no open order holds the material.
void TstRoutines::pendingOrderQuantity_data() {
    QTest::addColumn<int>("material");
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QString>("pending");
    // Open orders only: 50-20, 8 and 5 with nothing received; the over-received item adds
    // nothing, finished and cancelled orders are left out.
    QTest::newRow("company 1") << 1001 << QVariant(1) << expected(43);
    // Order 13 is 40 - 10 = 30. With the 43 of company 1 this gives the 73 of the two "any" cases
    // below.
    QTest::newRow("company 2") << 1001 << QVariant(2) << expected(30);
    QTest::newRow("company 0 is any") << 1001 << QVariant(0) << expected(73);
    QTest::newRow("company null is any") << 1001 << kNull << expected(73);
    // Item 2 has 5 ordered and 0 received, but its order is finished. The result is null and not 5
    // or 0.
    QTest::newRow("finished order only") << 1002 << QVariant(1) << expected(kNull);
    QTest::newRow("company without orders") << 1001 << QVariant(3) << expected(kNull);
}

// If the excess on order 15 were subtracted as 10 - 12 = -2, company 1 would come out at 41
// instead of 43.
void TstRoutines::pendingOrderQuantity() {
    QFETCH(int, material);
    QFETCH(QVariant, company);
    QFETCH(QString, pending);
    TestDatabase t(TestDatabase::Seed::Empty);
    seedOrders(t.db());
    QCOMPARE(number(t.db().callFunction(QStringLiteral("pkg_ordem_compra_quantidade_pendente"),
                                        {material, company})),
             pending);
}

// A closed order still has its description, so the closing date must not act as a filter. An
// unknown number and a null one both give null.
void TstRoutines::serviceOrderDescription_data() {
    QTest::addColumn<QVariant>("order");
    QTest::addColumn<QVariant>("description");
    QTest::newRow("open") << QVariant(501)
                          << QVariant(QStringLiteral("Troca do rolamento da prensa 3"));
    QTest::newRow("closed") << QVariant(503)
                            << QVariant(QStringLiteral("Revisão elétrica do pórtico"));
    QTest::newRow("unknown") << QVariant(999) << kNull;
    QTest::newRow("null") << kNull << kNull;
}

void TstRoutines::serviceOrderDescription() {
    QFETCH(QVariant, order);
    QFETCH(QVariant, description);
    TestDatabase t(TestDatabase::Seed::Empty);
    insertRows(t.db(),
               QStringLiteral("INSERT INTO vorta_man.ordem_servico (sequencial_ordem_servico, "
                              "codigo_empresa, data_abertura, descricao_ordem_servico, "
                              "data_encerramento) VALUES (?, ?, ?, ?, ?)"),
               {{501, 1, at("2024-03-01 08:00:00"), "Troca do rolamento da prensa 3", kNull},
                {503, 1, at("2024-02-01 08:00:00"), "Revisão elétrica do pórtico",
                 at("2024-02-10 17:00:00")}});
    const QVariant got = t.db().callFunction(QStringLiteral("descricao_ordem_servico"), {order});
    // Nullness is compared first because a null converts to an empty string, and comparing text
    // alone would accept one for the other.
    QCOMPARE(got.isNull(), description.isNull());
    if (!description.isNull())
        QCOMPARE(got.toString(), description.toString());
}

// Written out instead of using a QTest main macro because the time zone must be set before
// anything else runs.
int main(int argc, char** argv) {
    // A zone with a real offset, so a driver that shifts date-times to UTC moves a movement
    // across a day boundary.
    qputenv("TZ", "America/Sao_Paulo");
    // TZ has to be in place before the first date-time is handled. The zone lies three hours
    // behind UTC, so the entry of February 5 at 23:59:59 would shift to 02:59:59 on February 6,
    // and the stock of February 5 would read 75 instead of 125.
    QCoreApplication app(argc, argv);
    TstRoutines tc;
    // qExec returns the number of failed tests, so the process exits with 0 only when none failed.
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_routines.moc"
