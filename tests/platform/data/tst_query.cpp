// The query stand-in against a real database: parameters, field kinds, states and events,
// cached updates with their save sequence, in-memory tables, locate and bookmarks.
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UpdateSql.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vorta;
using vorta::test::TestDatabase;

// Qt needs these declarations to carry the types in a QVariant. State is a column of the event
// test's data; the declarations stand outside any namespace and before that use.
Q_DECLARE_METATYPE(vorta::FieldKind)
Q_DECLARE_METATYPE(vorta::Query::State)

namespace {

// One stamp has a time of day and the other is midnight, so a conversion that drops the time, or
// treats a midnight stamp differently, shows up in the comparisons.
const QDateTime kJan(QDate(2024, 1, 10), QTime(8, 0));
const QDateTime kFeb(QDate(2024, 2, 15), QTime(0, 0));

// Tests read values by position in this list: 0 id, 1 codigo, 2 nome, 3 valor, 4 data_cadastro.
// Moving a column breaks calls such as valueAt(2, 3). There is no WHERE, as items() adds the rest.
const char* const kSelect =
    "SELECT id, codigo, nome, valor, data_cadastro, obs, foto FROM vorta.t_item";

// A fresh database with one small table of three items:
//   1 A1 Parafuso  10.5  2024-01-10 08:00
//   2 B2 Porca:M6  2.25  2024-02-15
//   3 C3 Arruela   null  null
struct Fixture {
    // As a member it is built before the constructor's body, which already needs db() to create
    // the table.
    TestDatabase tdb{TestDatabase::Seed::Empty};

    Fixture() {
        // The UNIQUE on codigo is what the failing saves rely on: giving B2 the code C3 must be
        // refused by the database itself. Only the type of the binary column differs between the
        // two engines.
        db().exec(QStringLiteral("CREATE TABLE vorta.t_item (id NUMERIC(6,0) NOT NULL PRIMARY KEY, "
                                 "codigo VARCHAR(10) NOT NULL UNIQUE, nome VARCHAR(60), "
                                 "valor NUMERIC(15,4), data_cadastro TIMESTAMP(0), obs TEXT, "
                                 "foto %1)")
                      .arg(tdb.isPostgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
        // obs and foto are not filled, so they start as null in all three rows. The third row also
        // has no value and no date, for the tests that compare or look for null.
        const QString insert = QStringLiteral(
            "INSERT INTO vorta.t_item (id, codigo, nome, valor, data_cadastro) VALUES (?,?,?,?,?)");
        db().exec(insert, {1, "A1", "Parafuso", 10.5, kJan});
        db().exec(insert, {2, "B2", "Porca:M6", 2.25, kFeb});
        db().exec(insert, {3, "C3", "Arruela", QVariant(), QVariant()});
    }

    Database& db() { return tdb.db(); }

    std::unique_ptr<Query> items(const QString& tail = QStringLiteral("ORDER BY id")) {
        auto q = std::make_unique<Query>();
        q->setObjectName(QStringLiteral("MainTable"));
        q->setDatabase(db());
        q->setSqlText(QString::fromLatin1(kSelect) + QLatin1Char('\n') + tail);
        return q;
    }

    // The update set the screens write for this table: keyed by the code the row had when read.
    std::unique_ptr<UpdateSql> updateSet() {
        // The set is not yet tied to a query; the test does that with setUpdateObject(). Tests
        // keep it in a variable declared before the query, so it is still there when the query is
        // destroyed.
        auto u = std::make_unique<UpdateSql>();
        u->setObjectName(QStringLiteral("UPD_MainTable"));
        // An OLD_ parameter stands for the value as read. When A1 becomes Z9 the statement sets
        // codigo to Z9 where codigo is A1; with :CODIGO in the condition it would find no row.
        u->setModifySql({QStringLiteral("UPDATE vorta.t_item SET"),
                         QStringLiteral("  codigo = :CODIGO, nome = :NOME, valor = :VALOR,"),
                         QStringLiteral("  data_cadastro = :DATA_CADASTRO, foto = :FOTO"),
                         QStringLiteral("WHERE codigo = :OLD_CODIGO")});
        u->setInsertSql({QStringLiteral("INSERT INTO vorta.t_item (id, codigo, nome, valor, "
                                        "data_cadastro, foto)"),
                         QStringLiteral("VALUES (:ID, :CODIGO, :NOME, :VALOR, :DATA_CADASTRO, "
                                        ":FOTO)")});
        u->setDeleteSql({QStringLiteral("DELETE FROM vorta.t_item WHERE codigo = :OLD_CODIGO")});
        return u;
    }

    // The table as the database has it, "id:codigo:nome" per row.
    QStringList stored(const Database& from) {
        // The caller chooses the connection. Read through a second one, the result holds committed
        // changes only, which is how the save tests tell a commit from a write still open in a
        // transaction.
        QStringList out;
        QSqlQuery q = from.exec(
            QStringLiteral("SELECT id, codigo, COALESCE(nome, '-') FROM vorta.t_item ORDER BY id"));
        // A null name is shown as "-", so the row D4 without a name reads "4:D4:-". Code and name
        // go into the text in one call, so a percent sign in the code cannot be taken for the next
        // place.
        while (q.next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(q.value(0).toLongLong())
                       .arg(q.value(1).toString(), q.value(2).toString());
        return out;
    }
    QStringList stored() { return stored(db()); }
};

// "codigo" of every row of the query, in order.
QStringList codes(const Query& q) {
    // The rows are read by position and the current row stays where it is, so calling this in the
    // middle of a test fires no scroll event and changes no state.
    QStringList out;
    const int f = q.fieldByName(QStringLiteral("codigo")).index();
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, f).toString();
    return out;
}

using EventMember = Query::Event Query::*;
// This table ties the event names used in test data to the members of Query. An event that is not
// listed is neither recorded by recordEvents() nor found by eventNamed().
const std::pair<EventMember, const char*> kEvents[] = {
    {&Query::beforeOpen, "beforeOpen"},     {&Query::afterOpen, "afterOpen"},
    {&Query::beforeClose, "beforeClose"},   {&Query::afterClose, "afterClose"},
    {&Query::beforeInsert, "beforeInsert"}, {&Query::afterInsert, "afterInsert"},
    {&Query::beforeEdit, "beforeEdit"},     {&Query::afterEdit, "afterEdit"},
    {&Query::beforePost, "beforePost"},     {&Query::afterPost, "afterPost"},
    {&Query::beforeCancel, "beforeCancel"}, {&Query::afterCancel, "afterCancel"},
    {&Query::beforeDelete, "beforeDelete"}, {&Query::afterDelete, "afterDelete"},
    {&Query::beforeScroll, "beforeScroll"}, {&Query::afterScroll, "afterScroll"},
    {&Query::onNewRecord, "onNewRecord"},   {&Query::updateRecord, "updateRecord"},
};

EventMember eventNamed(const QString& name) {
    // The test data gives events as text. A misspelled name stops the program, since a handler
    // connected to nothing would leave the refusal untested.
    for (const auto& [member, n] : kEvents)
        if (name == QLatin1String(n))
            return member;
    qFatal("no event %s", qPrintable(name));
}

void recordEvents(Query& q, QStringList& log) {
    // The name is copied into the capture under a new name because a C++17 lambda cannot capture a
    // structured binding directly. The log is held by reference and has to exist for as long as
    // events may run.
    for (const auto& [member, name] : kEvents)
        (q.*member).connect([&log, n = name](Query&) { log << QString::fromLatin1(n); });
}

// Runs a script of operations: open, close, insert, append, edit, set (NOME := "x"), post,
// cancel, delete, first, next, prior, last, locate (codigo C3).
void run(Query& q, const QString& op) {
    // Each word stands for one call on the query, so a test row can be written as a short
    // sentence. A word that is not known ends the program, where skipping it would let a mistyped
    // script pass.
    if (op == QLatin1String("open"))
        q.open();
    else if (op == QLatin1String("close"))
        q.close();
    else if (op == QLatin1String("insert"))
        q.insert();
    else if (op == QLatin1String("append"))
        q.append();
    else if (op == QLatin1String("edit"))
        q.edit();
    else if (op == QLatin1String("set"))
        q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("x"));
    else if (op == QLatin1String("post"))
        q.post();
    else if (op == QLatin1String("cancel"))
        q.cancel();
    else if (op == QLatin1String("delete"))
        q.deleteRecord();
    else if (op == QLatin1String("first"))
        q.first();
    else if (op == QLatin1String("next"))
        q.next();
    else if (op == QLatin1String("prior"))
        q.prior();
    else if (op == QLatin1String("last"))
        q.last();
    else if (op == QLatin1String("locate"))
        q.locate(QStringLiteral("codigo"), QStringLiteral("C3"));
    else
        qFatal("unknown operation %s", qPrintable(op));
}

void runAll(Query& q, const QString& script) {
    // Empty parts are skipped, so an empty setup is a script with nothing to do and not an unknown
    // operation.
    for (const QString& op : script.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        run(q, op);
}

} // namespace

// Each test builds its own Fixture or bare Query, so no rows or cached changes pass from one test
// to the next. What they do share are the alias names, which cleanup() clears.
class TstQuery : public QObject {
    Q_OBJECT
private slots:
    // The aliases are reached through static calls and outlive a test's database.
    // execSqlCountsRows() removes its own, but a check that fails earlier would leave it behind
    // for the tests that follow.
    void cleanup() { DatabaseAliases::clear(); }

    void parametersBind_data();
    void parametersBind();
    void editedSqlKeepsParameterValues();
    void execSqlCountsRows();
    void fieldKindsFollowTheColumns();
    void datesRoundTrip();
    void eventsRunInOrder_data();
    void eventsRunInOrder();
    void refusingBeforeEventLeavesStateUnchanged_data();
    void refusingBeforeEventLeavesStateUnchanged();
    void handlersGoWithTheirContext();
    void navigation();
    void newRowsTakeTheirPlace();
    void cachedUpdatesApplyWithOldValues();
    void cancelUpdatesRestoresTheLastCommit();
    void saveSequenceCommitsThenClearsTheCache();
    void failedApplyKeepsTheCacheForARetry();
    void staleSaveFailsAndKeepsTheCache_data();
    void staleSaveFailsAndKeepsTheCache();
    void staleSaveHasATextForTheUser();
    void withoutCacheChangesGoStraightToTheDatabase();
    void inMemoryCriteriaTable();
    void emptyResultServesAsInMemoryTable();
    void locate_data();
    void locate();
    void bookmarksFollowTheirRow();
    void disabledControlsHearOneReset();
    void refreshKeepsThePosition();
    void onDemandReadsTheRestWhenAsked_data();
    void onDemandReadsTheRestWhenAsked();
    void onDemandRowsAreReadBeforeAnotherStatement_data();
    void onDemandRowsAreReadBeforeAnotherStatement();
    void onDemandRowsGivenUpOnClose();
};

void TstQuery::parametersBind_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("byPosition");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QList<qlonglong>>("ids");
    QTest::addColumn<bool>("postgresOnly");

    // :v and :V are one parameter, so a single value serves both places. With 3, row 1 matches by
    // its value 10.5 and row 3 by its id; row 2 has 2.25.
    QTest::newRow("repeated name") << "WHERE id = :v OR valor > :V" << false << QStringList{"v"}
                                   << QVariantList{3} << QList<qlonglong>{1, 3} << false;
    QTest::newRow("by position") << "WHERE nome = :n AND id > :m" << true << QStringList{}
                                 << QVariantList{"Parafuso", 0} << QList<qlonglong>{1} << false;
    // The colon inside the quotes belongs to the name. Were M6 taken for a parameter, row 2 would
    // not be found.
    QTest::newRow("colon in a string")
        << "WHERE nome = 'Porca:M6' OR id = :id" << false << QStringList{"id"} << QVariantList{3}
        << QList<qlonglong>{2, 3} << false;
    // Neither comment may add a parameter. The line comment ends with its own line break, so the
    // ORDER BY that follows is still part of the statement.
    QTest::newRow("comments") << "/* :nao */ WHERE id = :id -- :tampouco\n"
                              << false << QStringList{"id"} << QVariantList{1}
                              << QList<qlonglong>{1} << false;
    // Text in double quotes is an identifier and text in single quotes a value; the colon in 'x:y'
    // must be left alone. The name other than "Arruela" leaves rows 1 and 2.
    QTest::newRow("quoted identifier")
        << "WHERE nome <> :n AND \"codigo\" <> 'x:y'" << false << QStringList{"n"}
        << QVariantList{"Arruela"} << QList<qlonglong>{1, 2} << false;
    QTest::newRow("date-time") << "WHERE data_cadastro >= :d" << false << QStringList{"d"}
                               << QVariantList{QDateTime(QDate(2024, 2, 1), QTime(0, 0))}
                               << QList<qlonglong>{2} << false;
    // Equality finds the row only if the bound value reaches the database with its time of day, in
    // the form in which the stored one is compared.
    QTest::newRow("date-time exact") << "WHERE data_cadastro = :d" << false << QStringList{"d"}
                                     << QVariantList{kJan} << QList<qlonglong>{1} << false;
    // The double colon is PostgreSQL's cast and must not start a parameter: ":t::varchar" is the
    // parameter t followed by a cast, and "id::text" holds no parameter.
    QTest::newRow("cast") << "WHERE id::text = :t OR codigo = :t::varchar" << false
                          << QStringList{"t"} << QVariantList{"2"} << QList<qlonglong>{2} << true;
}

void TstQuery::parametersBind() {
    QFETCH(QString, where);
    QFETCH(bool, byPosition);
    QFETCH(QStringList, names);
    QFETCH(QVariantList, values);
    QFETCH(bool, postgresOnly);
    Fixture fx;
    if (postgresOnly && !fx.tdb.isPostgres())
        QSKIP("PostgreSQL syntax; the parser's handling of '::' is covered by tst_params");
    // The order goes on a new line, so a condition that ends in a line comment cannot swallow it.
    // It also makes the list of ids comparable as it stands.
    auto q = fx.items(where + QStringLiteral("\nORDER BY id"));
    for (int i = 0; i < values.size(); ++i) {
        // Setting by position needs no names, so that row leaves them empty. byName() is tried
        // with the name in lower case while a statement may also spell it in upper case.
        Param& p = byPosition ? q->params().at(i) : q->params().byName(names.at(i));
        p.setValue(values.at(i));
    }
    q->open();
    QList<qlonglong> ids;
    for (q->first(); !q->isEof(); q->next())
        ids << q->fieldByName(QStringLiteral("ID")).asInteger();
    QTEST(ids, "ids");
}

void TstQuery::editedSqlKeepsParameterValues() {
    Fixture fx;
    auto q = fx.items(QStringLiteral("/* Clausula WHERE */\nORDER BY id"));
    // The marker comment is plain text to the parser, so there is nothing to bind yet.
    QCOMPARE(q->params().count(), 0);
    // a screen edits the marker line in place, then binds
    q->sql()[1] = QStringLiteral("WHERE id >= :min /* Clausula WHERE */");
    // The statement was changed through the list itself, with no call that announces it, and the
    // new parameter is there at the next access. Its name is found in either letter case.
    q->paramByName(QStringLiteral("MIN")).setAsInteger(2);
    q->open();
    QCOMPARE(q->recordCount(), 2);
    q->close();
    // The second edit keeps :min and adds :nome. Its value 2 must survive, although only nome is
    // set afterwards: "P%" alone matches A1 and B2, and the kept 2 leaves B2.
    q->sql()[1] = QStringLiteral("WHERE id >= :min AND nome LIKE :nome /* Clausula WHERE */");
    QCOMPARE(q->params().names(), (QStringList{"min", "nome"}));
    q->paramByName(QStringLiteral("nome")).setAsString(QStringLiteral("P%"));
    q->open();
    QCOMPARE(codes(*q), QStringList{"B2"});
    // replacing the statement closes the query
    q->setSqlText(QString::fromLatin1(kSelect));
    QVERIFY(!q->isActive());
}

void TstQuery::execSqlCountsRows() {
    Fixture fx;
    Query q;
    // The alias is set, used and removed in three different spellings, so the lookup must
    // disregard letter case.
    DatabaseAliases::set(QStringLiteral("Data_Base"), fx.db());
    q.setDatabaseName(QStringLiteral("DATA_BASE"));
    q.setSqlText(QStringLiteral("UPDATE vorta.t_item SET obs = :o WHERE id <= :n"));
    q.params().byName(QStringLiteral("o")).setAsString(QStringLiteral("revisto"));
    q.params().byName(QStringLiteral("n")).setAsInteger(2);
    // The result is the number of rows changed: ids 1 and 2. The count read back confirms that the
    // update reached the table.
    QCOMPARE(q.execSql(), 2);
    QCOMPARE(
        fx.db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.t_item WHERE obs = ?"), {"revisto"})
            .toLongLong(),
        2);
    DatabaseAliases::remove(QStringLiteral("data_base"));
    // The query refers to its database by name. Once the alias is gone it must fail, and not go on
    // with the connection it used before.
    QVERIFY_THROWS_EXCEPTION(Error, q.execSql());
}

void TstQuery::fieldKindsFollowTheColumns() {
    Fixture fx;
    auto q = fx.items();
    q->open();
    struct Expect {
        const char* name;
        FieldKind kind;
        int size;
    };
    // The scale decides between the numeric kinds: NUMERIC(6,0) is an integer and NUMERIC(15,4) a
    // float. Only the VARCHAR columns report a size; the others give 0.
    const Expect expected[] = {
        {"id", FieldKind::Integer, 0},
        {"codigo", FieldKind::Text, 10},
        {"nome", FieldKind::Text, 60},
        {"valor", FieldKind::Float, 0},
        {"data_cadastro", FieldKind::DateTime, 0},
        {"obs", FieldKind::Memo, 0},
        {"foto", FieldKind::Blob, 0},
    };
    QCOMPARE(q->fieldCount(), 7);
    for (const Expect& e : expected) {
        // The name is asked for in upper case while the statement has it in lower case, so this
        // loop also checks that the lookup disregards case.
        const Field& f = q->fieldByName(QString::fromLatin1(e.name).toUpper());
        QVERIFY2(f.kind() == e.kind, e.name);
        QCOMPARE(f.size(), e.size);
    }
    // The values themselves must have the type of their field, a 64-bit integer, a double or a
    // date-time, whatever type the database driver delivers; the grid and the locate tests compare
    // them directly.
    QCOMPARE(q->valueAt(0, 0), QVariant(qlonglong(1)));
    QCOMPARE(q->valueAt(0, 3), QVariant(10.5));
    QCOMPARE(q->valueAt(1, 4), QVariant(kFeb));
    QVERIFY(q->valueAt(2, 3).isNull());
    QVERIFY(!q->findField(QStringLiteral("nada")));
    try {
        q->fieldByName(QStringLiteral("NADA"));
        QFAIL("missing field found");
    } catch (const Error& e) {
        // The message repeats the name as the caller wrote it, in upper case here.
        QCOMPARE(e.message(), QStringLiteral("Campo 'NADA' não encontrado"));
    }

    // expressions: the kind comes from the values
    Query e;
    // A computed column has no declared type to go by, so the values decide. The sum is 10.5 +
    // 2.25 = 12.75, since the null in row 3 is not counted.
    e.setDatabase(fx.db());
    e.setSqlText(QStringLiteral("SELECT COUNT(*) AS n, sysdate() AS agora, MAX(nome) AS m, "
                                "SUM(valor) AS total FROM vorta.t_item"));
    e.open();
    QCOMPARE(e.fieldByName(QStringLiteral("n")).kind(), FieldKind::Integer);
    QCOMPARE(e.fieldByName(QStringLiteral("agora")).kind(), FieldKind::DateTime);
    QVERIFY(e.fieldByName(QStringLiteral("m")).isText());
    QCOMPARE(e.fieldByName(QStringLiteral("total")).kind(), FieldKind::Float);
    QCOMPARE(e.fieldByName(QStringLiteral("total")).asFloat(), 12.75);
    // The limit of an hour leaves room for a slow run or clocks slightly apart, yet fails when the
    // time is read in a time zone an hour or more away.
    QVERIFY(qAbs(e.fieldByName(QStringLiteral("agora"))
                     .asDateTime()
                     .secsTo(QDateTime::currentDateTime())) < 3600);
}

void TstQuery::datesRoundTrip() {
    Fixture fx;
    // The stamps cover seconds that are not zero at the end of a year, a leap day at midnight, and
    // a date before 2000 with a time just after noon.
    const QDateTime stamps[] = {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)),
                                QDateTime(QDate(2000, 2, 29), QTime(0, 0)),
                                QDateTime(QDate(1999, 1, 1), QTime(12, 0, 1))};
    auto upd = fx.updateSet();
    auto q = fx.items();
    q->setCachedUpdates(true);
    q->setUpdateObject(upd.get());
    q->open();
    int id = 10;
    for (const QDateTime& dt : stamps) {
        q->append();
        q->fieldByName(QStringLiteral("id")).setAsInteger(id);
        // The number goes up here, after the id was set from it, so id 10 gets code D10 and the
        // next round starts with 11.
        q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("D%1").arg(id++));
        q->fieldByName(QStringLiteral("data_cadastro")).setAsDateTime(dt);
        q->post();
    }
    q->applyUpdates();
    q->commitUpdates();
    // Closing and opening again makes the query read the stamps from the database; without that
    // the comparison would see the values still held in its own rows.
    q->close();
    q->open();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(q->locate(QStringLiteral("id"), 10 + i));
        QCOMPARE(q->fieldByName(QStringLiteral("data_cadastro")).asDateTime(), stamps[i]);
    }
    // and as a parameter against the stored value
    Query p;
    p.setDatabase(fx.db());
    p.setSqlText(QStringLiteral("SELECT id FROM vorta.t_item WHERE data_cadastro = :d"));
    // Reading a stamp back correctly does not prove that it can be searched for. The bound value
    // must also equal the stored one, and it must match a single row.
    p.params().byName(QStringLiteral("d")).setAsDateTime(stamps[0]);
    p.open();
    QCOMPARE(p.recordCount(), 1);
    QCOMPARE(p.field(0).asInteger(), 10);
}

void TstQuery::eventsRunInOrder_data() {
    // The setup runs before the recorder is connected, so "events" lists what the script alone
    // causes, in order. "state" is the query's state after the script.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("events");
    QTest::addColumn<Query::State>("state");

    // Opening places the query on its first row, which counts as a scroll and is announced last.
    QTest::newRow("open") << ""
                          << "open"
                          << "beforeOpen afterOpen afterScroll" << Query::State::Browse;
    QTest::newRow("close") << "open"
                           << "close"
                           << "beforeClose afterClose" << Query::State::Inactive;
    QTest::newRow("insert") << "open"
                            << "insert"
                            << "beforeInsert beforeScroll onNewRecord afterInsert afterScroll"
                            << Query::State::Insert;
    // Posting runs updateRecord ahead of beforePost, so a handler there can still fill in the row
    // before it is checked. The scroll belongs to the append and not to the post.
    QTest::newRow("append and post")
        << "open"
        << "append set post"
        << "beforeInsert beforeScroll onNewRecord afterInsert afterScroll updateRecord "
           "beforePost afterPost"
        << Query::State::Browse;
    QTest::newRow("edit and cancel")
        << "open"
        << "edit set cancel"
        << "beforeEdit afterEdit beforeCancel afterCancel" << Query::State::Browse;
    QTest::newRow("edit twice is one edit") << "open"
                                            << "edit edit"
                                            << "beforeEdit afterEdit" << Query::State::Edit;
    // Leaving a row with a changed field saves it first; the whole post is over before the scroll
    // begins, so a refused post can keep the query on its row.
    QTest::newRow("moving posts a change")
        << "open"
        << "edit set next"
        << "beforeEdit afterEdit updateRecord beforePost afterPost beforeScroll afterScroll"
        << Query::State::Browse;
    // No field was set, so there is nothing to save and the edit is cancelled instead.
    // updateRecord still runs first, because a handler there could have changed a field.
    QTest::newRow("moving cancels an untouched edit")
        << "open"
        << "edit last"
        << "beforeEdit afterEdit updateRecord beforeCancel afterCancel beforeScroll afterScroll"
        << Query::State::Browse;
    QTest::newRow("delete") << "open"
                            << "delete"
                            << "beforeDelete beforeScroll afterDelete afterScroll"
                            << Query::State::Browse;
    // The new row does not exist anywhere yet, so deleting it comes down to cancelling the insert,
    // and the delete events stay silent.
    QTest::newRow("delete while inserting cancels")
        << "open insert"
        << "delete"
        << "beforeCancel afterCancel" << Query::State::Browse;
    QTest::newRow("next at the end moves nowhere") << "open last"
                                                   << "next"
                                                   << "" << Query::State::Browse;
    QTest::newRow("post and cancel in browse do nothing") << "open"
                                                          << "post cancel"
                                                          << "" << Query::State::Browse;
    // Going from the first row to the third is one move with one pair of events, not a step for
    // each row in between.
    QTest::newRow("locate") << "open"
                            << "locate"
                            << "beforeScroll afterScroll" << Query::State::Browse;
}

void TstQuery::eventsRunInOrder() {
    QFETCH(QString, setup);
    QFETCH(QString, script);
    QFETCH(QString, events);
    Fixture fx;
    auto q = fx.items();
    runAll(*q, setup);
    QStringList log;
    recordEvents(*q, log);
    runAll(*q, script);
    QCOMPARE(log.join(QLatin1Char(' ')), events);
    QTEST(q->state(), "state");
}

void TstQuery::refusingBeforeEventLeavesStateUnchanged_data() {
    // The setup brings the query into a state, the named event then gets a handler that throws,
    // and the operation is tried. Most rows start from a changed field or from the second row, so
    // that a lost change or a moved position can be seen.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("op");

    QTest::newRow("open") << ""
                          << "beforeOpen"
                          << "open";
    QTest::newRow("close") << "open"
                           << "beforeClose"
                           << "close";
    QTest::newRow("insert") << "open next"
                            << "beforeInsert"
                            << "insert";
    // This event comes when the new row has already been made, so a refusal has to take the row
    // out again and go back to the row that was current.
    QTest::newRow("new record") << "open next"
                                << "onNewRecord"
                                << "insert";
    QTest::newRow("append") << "open"
                            << "beforeInsert"
                            << "append";
    QTest::newRow("edit") << "open"
                          << "beforeEdit"
                          << "edit";
    // Three deletes use up the three rows. Editing an empty query turns into an insert, so it is
    // beforeInsert that gets to refuse.
    QTest::newRow("edit of an empty query") << "open delete delete delete"
                                            << "beforeInsert"
                                            << "edit";
    QTest::newRow("post") << "open edit set"
                          << "beforePost"
                          << "post";
    QTest::newRow("post of an insert") << "open insert set"
                                       << "beforePost"
                                       << "post";
    // The caller asked to move, and the refused post must stop the move as well, or the changed
    // row would be left behind.
    QTest::newRow("implied post") << "open edit set"
                                  << "beforePost"
                                  << "next";
    QTest::newRow("cancel") << "open edit set"
                            << "beforeCancel"
                            << "cancel";
    QTest::newRow("delete") << "open next"
                            << "beforeDelete"
                            << "delete";
    QTest::newRow("scroll") << "open"
                            << "beforeScroll"
                            << "last";
}

void TstQuery::refusingBeforeEventLeavesStateUnchanged() {
    QFETCH(QString, setup);
    QFETCH(QString, event);
    QFETCH(QString, op);
    Fixture fx;
    auto q = fx.items();
    // With the cache on, deletes and posts are kept as pending changes. This gives
    // updatesPending() something to report before and after the refusal.
    q->setCachedUpdates(true);
    runAll(*q, setup);

    const Query::State state = q->state();
    const int count = q->recordCount();
    const int row = q->recNo();
    // An inactive or empty query has no current row to take a name from, so the name is compared
    // only when there is one.
    const QString name =
        q->isActive() && row >= 0 ? q->fieldByName(QStringLiteral("nome")).asString() : QString();
    const bool modified = q->isModified();
    const bool pending = q->updatesPending();
    // The spy starts after the setup, so a change of state that was made and taken back during the
    // refused operation is seen too, and not just the final state.
    QSignalSpy states(q.get(), &Query::stateChanged);

    // The handle is kept because the same handler has to be taken off again further down.
    const auto handle = (q.get()->*eventNamed(event)).connect([](Query&) {
        throw Error(QStringLiteral("recusado"));
    });
    try {
        run(*q, op);
        // Reaching this line means that the operation swallowed the exception or did not run the
        // event at all.
        QFAIL("the refusal did not reach the caller");
    } catch (const Error& e) {
        QCOMPARE(e.message(), QStringLiteral("recusado"));
    }
    QCOMPARE(q->state(), state);
    QCOMPARE(q->recordCount(), count);
    QCOMPARE(q->recNo(), row);
    QCOMPARE(q->isModified(), modified);
    QCOMPARE(q->updatesPending(), pending);
    if (q->isActive() && row >= 0)
        QCOMPARE(q->fieldByName(QStringLiteral("nome")).asString(), name);
    // By the time onNewRecord runs the insert is already under way, so the state may change and
    // change back. For the other events nothing may have been announced.
    if (event != QLatin1String("onNewRecord"))
        QCOMPARE(states.count(), 0);

    // once the handler is gone the same operation goes through
    (q.get()->*eventNamed(event)).disconnect(handle);
    // A second try without the handler must go through. An exception here would show that the
    // refused attempt left something half done inside the query.
    run(*q, op);
}

void TstQuery::handlersGoWithTheirContext() {
    Fixture fx;
    auto q = fx.items();
    q->open();
    QStringList log;
    // This handler has no context object, so it stays connected until the query itself goes.
    q->afterScroll.connect([&](Query&) { log << QStringLiteral("own"); });
    // A detail screen's handler on its caller's query, using the screen.
    auto detail = std::make_unique<QObject>();
    detail->setObjectName(QStringLiteral("detail"));
    // The context is given apart from the function. The function holds a bare pointer to it, which
    // is usable because the connection ends together with that object.
    q->afterScroll.connect(detail.get(),
                           [&, screen = detail.get()](Query&) { log << screen->objectName(); });
    q->next();
    QCOMPARE(log, (QStringList{"own", "detail"}));
    QCOMPARE(q->afterScroll.count(), 2);

    detail.reset(); // the screen closes; the caller's query lives on
    // If the handler were still connected, this move would use a destroyed object. The log gains
    // one more "own", and the count shows that the dead connection was removed and not just
    // skipped.
    q->next();
    QCOMPARE(log, (QStringList{"own", "detail", "own"}));
    QCOMPARE(q->afterScroll.count(), 1);

    // A handler that closes the screen of a later one in the same run: that one is skipped.
    auto later = std::make_unique<QObject>();
    later->setObjectName(QStringLiteral("later"));
    // Handlers run in the order of connection, so this one destroys the context of the next while
    // the event is already running. The run must look at each context just before the call and not
    // once at the start.
    q->beforeScroll.connect([&](Query&) { later.reset(); });
    q->beforeScroll.connect(later.get(),
                            [&, screen = later.get()](Query&) { log << screen->objectName(); });
    log.clear();
    q->prior();
    // The single entry comes from the afterScroll handler connected at the top, which proves that
    // the move itself went through.
    QCOMPARE(log, QStringList{"own"});
    QCOMPARE(q->beforeScroll.count(), 1);
}

void TstQuery::navigation() {
    Fixture fx;
    auto q = fx.items();
    q->open();
    QVERIFY(q->isBof());
    QVERIFY(!q->isEof());
    QStringList seen;
    // The end is reached when next() can go no further, not on arrival at the last row; otherwise
    // this usual loop would miss C3. Afterwards the current row is still the last, index 2.
    while (!q->isEof()) {
        seen << q->fieldByName(QStringLiteral("codigo")).asString();
        q->next();
    }
    QCOMPARE(seen, (QStringList{"A1", "B2", "C3"}));
    QCOMPARE(q->recNo(), 2);
    // Two steps back from index 2 reach the first row, but the beginning is not reported yet: as
    // at the other end, it takes a step that cannot move.
    q->prior();
    q->prior();
    QVERIFY(!q->isBof());
    q->prior();
    QVERIFY(q->isBof());
    QCOMPARE(q->recNo(), 0);
    q->setRecNo(2);
    QCOMPARE(q->fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("C3"));
    q->setRecNo(99); // clamped, as the grid may ask past the end
    QCOMPARE(q->recNo(), 2);
    // A direct jump to the last row reports the end at once, unlike arriving there by next().
    q->last();
    QVERIFY(q->isEof());

    auto empty = fx.items(QStringLiteral("WHERE 1 = 0"));
    empty->open();
    // An empty result is at both ends at the same time, so a loop over it never starts. The
    // current row is -1, and a field reads as null and does not throw.
    QVERIFY(empty->isBof() && empty->isEof());
    QCOMPARE(empty->recNo(), -1);
    QVERIFY(empty->fieldByName(QStringLiteral("nome")).isNull());
    QVERIFY_THROWS_EXCEPTION(Error, empty->deleteRecord());
    // editing an empty query inserts
    empty->edit();
    QCOMPARE(empty->state(), Query::State::Insert);
    QCOMPARE(empty->recordCount(), 1);

    Query closed;
    // A query that was not opened refuses to move, and without a database it refuses to open; both
    // reach the caller as an Error.
    QVERIFY_THROWS_EXCEPTION(Error, closed.next());
    QVERIFY_THROWS_EXCEPTION(Error, closed.open()); // no database
}

void TstQuery::newRowsTakeTheirPlace() {
    Fixture fx;
    auto q = fx.items();
    q->open();
    QSignalSpy inserted(q.get(), &Query::rowInserted);
    QSignalSpy removed(q.get(), &Query::rowRemoved);
    q->next(); // on B2
    // The handler fills a default in every new row. The checks below see to it that such a default
    // does not count as something the user typed.
    q->onNewRecord.connect([](Query& self) {
        self.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("(novo)"));
    });
    q->insert(); // before B2
    QCOMPARE(q->recNo(), 1);
    // Taking the signal out of the spy checks the announced position and leaves the list ready for
    // the next one.
    QCOMPARE(inserted.takeFirst().at(0).toInt(), 1);
    QCOMPARE(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("(novo)"));
    QVERIFY(!q->isModified()); // defaults are not the user's change
    // A new row was not read from anywhere, so its old value is null even where a default was
    // filled in.
    QVERIFY(q->fieldByName(QStringLiteral("nome")).oldValue().isNull());
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("N1"));
    QCOMPARE(q->displayTextAt(1, 1), QStringLiteral("N1")); // the grid sees the edit
    q->post();
    QCOMPARE(codes(*q), (QStringList{"A1", "N1", "B2", "C3"}));
    q->append();
    // Four rows are there by now, so the appended one has index 4. Cancelling removes it and goes
    // to index 3, the last row left.
    QCOMPARE(q->recNo(), 4);
    q->cancel();
    QCOMPARE(removed.takeFirst().at(0).toInt(), 4);
    QCOMPARE(q->recNo(), 3);
    QCOMPARE(codes(*q), (QStringList{"A1", "N1", "B2", "C3"}));
    // without an update object nothing reached the database
    QCOMPARE(fx.stored().size(), 3);
}

void TstQuery::cachedUpdatesApplyWithOldValues() {
    Fixture fx;
    auto upd = fx.updateSet();
    auto q = fx.items();
    q->setCachedUpdates(true);
    q->setUpdateObject(upd.get());
    // One call links both ways: the query knows its update set, and the set knows the query whose
    // values it takes.
    QCOMPARE(upd->dataSet(), q.get());
    q->open();

    // the key changes: the update must find the row by the code it had when read
    q->edit();
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("Z9"));
    // The length is given with the bytes, so the array is built from exactly four of them and not
    // up to a terminator.
    q->fieldByName(QStringLiteral("foto")).setAsBlob(QByteArray("\x89PNG", 4));
    QVERIFY(q->fieldByName(QStringLiteral("foto")).isModified());
    QVERIFY(!q->fieldByName(QStringLiteral("nome")).isModified());
    q->post();
    // Posting to the cache does not move the old value. It stays as read until the changes are
    // committed, because the update statement still needs it to find the row.
    QCOMPARE(q->fieldByName(QStringLiteral("codigo")).oldValue(), QVariant("A1"));
    q->edit(); // a second edit of the same row still remembers the row as read
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Parafuso M8"));
    QCOMPARE(q->fieldByName(QStringLiteral("codigo")).oldValue(), QVariant("A1"));
    q->post();
    // The deleted C3 leaves the visible rows at once while its deletion waits in the cache. That
    // is why the appended D4 has index 2 in the status checks below.
    q->last();
    q->deleteRecord(); // C3
    q->append();
    q->fieldByName(QStringLiteral("id")).setAsInteger(4);
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("D4"));
    q->fieldByName(QStringLiteral("valor")).setAsFloat(1.5);
    q->post();

    QVERIFY(q->updatesPending());
    QCOMPARE(q->updateStatusAt(0), Query::UpdateStatus::Modified);
    QCOMPARE(q->updateStatusAt(1), Query::UpdateStatus::Unmodified);
    QCOMPARE(q->updateStatusAt(2), Query::UpdateStatus::Inserted);
    // Up to here everything is held in the query, and the table has its first contents.
    QCOMPARE(fx.stored(), (QStringList{"1:A1:Parafuso", "2:B2:Porca:M6", "3:C3:Arruela"}));

    q->applyUpdates();
    // One modified, one deleted and one inserted row were written; B2 was untouched. D4 has no
    // name, which is shown as "-".
    const QStringList after{"1:Z9:Parafuso M8", "2:B2:Porca:M6", "4:D4:-"};
    QCOMPARE(fx.stored(), after);
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT foto FROM vorta.t_item WHERE id = 1")),
             QVariant(QByteArray("\x89PNG", 4)));
    QVERIFY(q->updatesPending()); // applied, not yet committed

    q->commitUpdates();
    QVERIFY(!q->updatesPending());
    q->first();
    // The commit makes the current values the new starting point: the next change of this row has
    // to look for Z9, as A1 no longer exists.
    QCOMPARE(q->fieldByName(QStringLiteral("codigo")).oldValue(), QVariant("Z9"));
    // Were the insert still waiting, repeating it would run into the unique key, so the call
    // passing is a check of its own.
    q->applyUpdates(); // nothing left to write
    QCOMPARE(fx.stored(), after);
}

void TstQuery::cancelUpdatesRestoresTheLastCommit() {
    Fixture fx;
    auto upd = fx.updateSet();
    auto q = fx.items();
    q->setCachedUpdates(true);
    q->setUpdateObject(upd.get());
    q->open();
    q->last();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Arruela lisa"));
    q->post();
    // commitUpdates() writes nothing: it declares the current rows to be the ones as read. No
    // applyUpdates() came before, so the table keeps "Arruela" while the query goes on with
    // "Arruela lisa".
    q->commitUpdates(); // the edit of C3 is now the row "as read"

    q->first();
    // After the first delete B2 takes the place of A1 as the current row, so the second call
    // removes it. The insert then puts N1 in front of C3.
    q->deleteRecord(); // A1
    q->deleteRecord(); // B2
    q->insert();
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("N1"));
    q->post();
    q->last();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("outra"));
    // The bookmark is taken in the middle of an edit, with C3 at index 1. It has to find the row
    // again at index 2, after the cancelled deletes put two rows back before it.
    const Bookmark onC3 = q->bookmark();
    QCOMPARE(codes(*q), (QStringList{"N1", "C3"}));

    QSignalSpy resets(q.get(), &Query::rowsReset);
    q->cancelUpdates(); // also drops the edit in progress
    QCOMPARE(q->state(), Query::State::Browse);
    QVERIFY(!q->updatesPending());
    QCOMPARE(codes(*q), (QStringList{"A1", "B2", "C3"}));
    // The name is the one of the last commit and not the one in the database, which shows what the
    // rows are restored from.
    QCOMPARE(q->valueAt(2, 2), QVariant("Arruela lisa"));
    // The return of several rows is announced as one reset, so that a grid rebuilds itself once.
    QCOMPARE(resets.count(), 1);
    QVERIFY(q->gotoBookmark(onC3));
    QCOMPARE(q->recNo(), 2);
    // nothing was written
    QCOMPARE(fx.stored(), (QStringList{"1:A1:Parafuso", "2:B2:Porca:M6", "3:C3:Arruela"}));

    // revertRecord undoes one row only
    q->first();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("mudou"));
    q->post();
    q->next();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("também"));
    q->post();
    // The current row is B2. Its change is undone, while the posted change of the row before it
    // stays in the cache and keeps updatesPending() true.
    q->revertRecord();
    QCOMPARE(q->valueAt(1, 2), QVariant("Porca:M6"));
    QCOMPARE(q->valueAt(0, 2), QVariant("mudou"));
    QVERIFY(q->updatesPending());
}

void TstQuery::saveSequenceCommitsThenClearsTheCache() {
    Fixture fx;
    auto upd = fx.updateSet();
    auto q = fx.items();
    q->setCachedUpdates(true);
    q->setUpdateObject(upd.get());
    q->open();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Parafuso sextavado"));

    // The second connection stands for another user: it can see the new name only if the save was
    // really committed.
    const Database other = fx.tdb.openSecond(QStringLiteral("tst_query_other"));
    {
        // This is the order a save needs: start the transaction, post, apply, commit the database.
        // The cache is cleared after that, so a failure at any earlier step still leaves the
        // changes there to be saved again.
        TransactionGuard guard(fx.db());
        QVERIFY(guard.ownsTransaction());
        q->post();
        q->applyUpdates();
        // Applying must not end a transaction that the caller started, since other writes may
        // belong to the same save.
        QVERIFY(fx.db().inTransaction());
        guard.commit();
    }
    // By now the database has the changes for good, so the query may forget the old values.
    q->commitUpdates();
    QVERIFY(!q->updatesPending());
    QCOMPARE(fx.stored(other).first(), QStringLiteral("1:A1:Parafuso sextavado"));
    // Connections are known by name, and another test opens one under this same name.
    Database::close(QStringLiteral("tst_query_other"));
}

void TstQuery::failedApplyKeepsTheCacheForARetry() {
    Fixture fx;
    auto upd = fx.updateSet();
    auto q = fx.items();
    q->setCachedUpdates(true);
    q->setUpdateObject(upd.get());
    q->open();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("primeiro"));
    q->post();
    q->next();
    q->edit();
    // The unique key refuses this update, but only after the first row's update has already been
    // written in the same run.
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("C3")); // taken
    const QStringList before = fx.stored();

    bool failed = false;
    {
        // The guard rolls back when it goes out of scope without a commit. The exception is caught
        // inside the block, so the rollback comes with the closing brace.
        TransactionGuard guard(fx.db());
        try {
            q->post();
            q->applyUpdates();
            guard.commit();
        } catch (const DatabaseError& e) {
            failed = true;
            QVERIFY(!e.message().isEmpty());
        }
    } // rolled back here
    QVERIFY(failed);
    QVERIFY(!fx.db().inTransaction());
    QCOMPARE(fx.stored(), before); // the first row's update went with the rollback
    QVERIFY(q->updatesPending());
    // Both rows wait again, including the first, whose statement had succeeded: the rollback took
    // that write back, so the cache must not regard it as saved.
    QCOMPARE(q->updateStatusAt(0), Query::UpdateStatus::Modified);
    QCOMPARE(q->updateStatusAt(1), Query::UpdateStatus::Modified);

    // the user fixes the code and saves again
    q->edit();
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("B9"));
    {
        TransactionGuard guard(fx.db());
        q->post();
        q->applyUpdates();
        guard.commit();
    }
    q->commitUpdates();
    QCOMPARE(fx.stored(), (QStringList{"1:A1:primeiro", "2:B9:Porca:M6", "3:C3:Arruela"}));

    // outside a caller's transaction, apply is all or nothing on its own
    q->first();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("segundo"));
    // Moving on posts the first row's change to the cache without a call to post().
    q->next();
    q->edit();
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("A1"));
    q->post();
    // No transaction is open here, so applyUpdates() has to bring its own: "segundo" must not
    // remain in the table when the second row's code A1 is refused.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q->applyUpdates());
    QCOMPARE(fx.stored(), (QStringList{"1:A1:primeiro", "2:B9:Porca:M6", "3:C3:Arruela"}));
    QVERIFY(q->updatesPending());
}

void TstQuery::staleSaveFailsAndKeepsTheCache_data() {
    QTest::addColumn<bool>("cached");
    QTest::addColumn<QString>("action"); // "modify" (nome := novo) or "delete"
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("where"); // the modify statement's condition
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<bool>("checkRowCount");
    QTest::addColumn<QString>("meanwhile"); // what another user did since the rows were read
    // Zero or more means that the save is accepted, which is not the same as having written
    // something: with the row count unchecked, a row deleted by someone else gives 0, and a
    // condition that matches two rows gives 2.
    QTest::addColumn<int>("written");       // rows saved as "novo"; -1: the save is refused

    const QString byCode = QStringLiteral("codigo = :OLD_CODIGO");
    const QStringList none;
    // The two names differ in letter case on purpose, as they have to match the query's fields
    // either way.
    const QStringList status{QStringLiteral("VALOR"), QStringLiteral("data_cadastro")};
    const QString deleteFirst = QStringLiteral("DELETE FROM vorta.t_item WHERE id = 1");
    // Each case runs twice, as the statement is sent at different moments: by applyUpdates() with
    // the cache, and directly by post() or deleteRecord() without it.
    for (const bool cached : {true, false}) {
        const char* mode = cached ? "cached: " : "direct: ";
        // newRow() returns a reference, which a lambda with a deduced return type would try to
        // copy. The pointer avoids this and is followed at once by the star in front of each call.
        auto row = [&](const char* name) {
            return &QTest::newRow(qPrintable(QLatin1String(mode) + QLatin1String(name)));
        };
        *row("modify a row deleted meanwhile")
            << cached << "modify" << 0 << byCode << none << true << deleteFirst << -1;
        *row("delete a row deleted meanwhile")
            << cached << "delete" << 0 << byCode << none << true << deleteFirst << -1;
        *row("modify a row whose key changed meanwhile")
            << cached << "modify" << 1 << byCode << none << true
            << "UPDATE vorta.t_item SET codigo = 'B7' WHERE id = 2" << -1;
        *row("modify touching two rows")
            << cached << "modify" << 0 << "codigo IN (:OLD_CODIGO, 'B2')" << none << true << ""
            << -1;
        *row("modify touching two rows, count not checked")
            << cached << "modify" << 0 << "codigo IN (:OLD_CODIGO, 'B2')" << none << false << ""
            << 2;
        *row("modify a row deleted meanwhile, count not checked")
            << cached << "modify" << 0 << byCode << none << false << deleteFirst << 0;
        *row("checked date set meanwhile")
            << cached << "modify" << 2 << byCode << status << true
            << "UPDATE vorta.t_item SET data_cadastro = '2024-03-01 00:00:00' WHERE id = 3" << -1;
        *row("checked value cleared meanwhile")
            << cached << "modify" << 0 << byCode << status << true
            << "UPDATE vorta.t_item SET valor = NULL WHERE id = 1" << -1;
        *row("checked value changed, condition with OR")
            << cached << "modify" << 0 << "id = :OLD_ID OR codigo = :OLD_CODIGO" << status << true
            << "UPDATE vorta.t_item SET valor = 11 WHERE id = 1" << -1;
        *row("unchecked column changed meanwhile")
            << cached << "modify" << 0 << byCode << status << true
            << "UPDATE vorta.t_item SET obs = 'nota' WHERE id = 1" << 1;
        *row("checked columns still null")
            << cached << "modify" << 2 << byCode << status << true << "" << 1;
        *row("checked columns still the same")
            << cached << "modify" << 0 << byCode << status << true << "" << 1;
    }
}

void TstQuery::staleSaveFailsAndKeepsTheCache() {
    QFETCH(bool, cached);
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(QString, where);
    QFETCH(QStringList, checked);
    QFETCH(bool, checkRowCount);
    QFETCH(QString, meanwhile);
    QFETCH(int, written);
    Fixture fx;
    auto upd = fx.updateSet();
    // The condition ends in a line comment. The checks added for the columns must not become part
    // of that comment, or a stale row would be saved.
    upd->setModifySql({QStringLiteral("UPDATE vorta.t_item SET nome = :NOME"),
                       QStringLiteral("WHERE %1 -- the row as read").arg(where)});
    // The case with OR shows that the checks have to hold for the whole condition. Since AND binds
    // tighter than OR, checks simply added to its end would apply to the second half, and a row
    // matched by its id would slip through.
    upd->setCheckedColumns(checked);
    upd->setCheckRowCount(checkRowCount);
    auto q = fx.items();
    q->setCachedUpdates(cached);
    q->setUpdateObject(upd.get());
    q->open();
    q->setRecNo(row);

    const QString otherName = QStringLiteral("tst_query_other");
    const Database other = fx.tdb.openSecond(otherName);
    // The other user writes after the rows were read and before the save, which makes the query's
    // copy stale.
    if (!meanwhile.isEmpty())
        other.exec(meanwhile);
    // This is read after the other user's change, so a refused save has to leave that change in
    // place and add nothing to it.
    const QStringList before = fx.stored(other);

    QString error;
    {
        TransactionGuard guard(fx.db());
        try {
            if (action == QLatin1String("delete")) {
                // Without the cache it is this call, or post() below, that sends the statement and
                // may throw; with it the statement waits for applyUpdates(). Both stand in the
                // same try block.
                q->deleteRecord();
            } else {
                q->edit();
                q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("novo"));
                q->post();
            }
            q->applyUpdates();
            guard.commit();
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    } // a refused save is rolled back here
    QVERIFY(!fx.db().inTransaction());
    // The other connection sees committed rows only, so what it reads is what the save really left
    // behind.
    const QStringList after = fx.stored(other);
    Database::close(otherName);

    if (written >= 0) {
        QCOMPARE(error, QString());
        // The rows are counted by the new name, which ends the text of a stored row, so the count
        // does not depend on which rows were hit.
        QCOMPARE(after.filter(QStringLiteral(":novo")).size(), written);
        return;
    }
    // The error must begin with the fixed message, and more text may follow it.
    QVERIFY2(error.startsWith(UpdateSql::staleRecordMessage()), qPrintable(error));
    QCOMPARE(after, before); // also a second row a modify touched is back as it was
    if (cached) {
        // The change waits in the cache for the user to decide.
        QVERIFY(q->updatesPending());
        if (action == QLatin1String("delete")) {
            // In the cache the row stays deleted on screen although the database refused: two of
            // the three rows are visible and the deletion is still pending.
            QCOMPARE(q->recordCount(), 2);
        } else {
            QCOMPARE(q->updateStatusAt(row), Query::UpdateStatus::Modified);
            QCOMPARE(q->valueAt(row, q->fieldByName(QStringLiteral("nome")).index()),
                     QVariant("novo"));
        }
    } else if (action == QLatin1String("delete")) {
        // Without a cache there is nowhere to keep the deletion, so the row has to be back among
        // the three.
        QCOMPARE(q->recordCount(), 3);
    } else {
        // The edit stays open with what the user typed, to be tried again or cancelled.
        QCOMPARE(q->state(), Query::State::Edit); // still on screen
    }
}

void TstQuery::staleSaveHasATextForTheUser() {
    // The error form shows the demo database's text for the raw message.
    TestDatabase demo(TestDatabase::Seed::Demo);
    UpdateSql upd;
    upd.setObjectName(QStringLiteral("UPD_MainTable"));
    QString raw;
    try {
        // Zero rows affected by a delete is the simplest way to get the real error text, with no
        // need for a stale row.
        upd.checkRowsAffected(UpdateSql::Kind::Delete, 0);
    } catch (const DatabaseError& e) {
        raw = e.message();
    }
    QVERIFY(!raw.isEmpty());
    const QString shown =
        demo.db().callFunction(QStringLiteral("pkg_erro_mensagem_erro"), {raw}).toString();
    // The stored function gets the raw message. Its answer must still begin with the fixed text
    // but differ from what was put in, which shows that the message was recognised and not handed
    // back unchanged.
    QVERIFY2(shown.startsWith(UpdateSql::staleRecordMessage()), qPrintable(shown));
    QVERIFY(shown != raw);

    // A checked column the query does not have is the screen's mistake, said at once.
    Fixture fx;
    auto set = fx.updateSet();
    // The fixture's statement has no such column, so there is no old value to compare with. The
    // error must come even though no other user has changed the row.
    set->setCheckedColumns({QStringLiteral("SITUACAO")});
    auto q = fx.items();
    q->setCachedUpdates(true);
    q->setUpdateObject(set.get());
    q->open();
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("novo"));
    q->post();
    QVERIFY_THROWS_EXCEPTION(Error, q->applyUpdates());
    QVERIFY(q->updatesPending());
}

void TstQuery::withoutCacheChangesGoStraightToTheDatabase() {
    Fixture fx;
    auto upd = fx.updateSet();
    auto q = fx.items();
    q->setUpdateObject(upd.get());
    q->open();
    q->edit();
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("A2"));
    // Even without a cache the old value is kept during the edit, because the statement sent by
    // post() finds the row by it.
    QCOMPARE(q->fieldByName(QStringLiteral("codigo")).oldValue(), QVariant("A1"));
    q->post();
    QVERIFY(!q->updatesPending());
    QCOMPARE(fx.stored().first(), QStringLiteral("1:A2:Parafuso"));
    // The write is done, so the value as read moves along to A2. The next statement for this row
    // has to look for that code.
    QCOMPARE(q->fieldByName(QStringLiteral("codigo")).oldValue(), QVariant("A2"));

    // a screen may run one statement of the set for the current row itself
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Parafuso M5"));
    // The statement takes its values from the edit in progress, before any post. The cancel that
    // follows drops the edit in the query but not what was written to the table.
    upd->apply(UpdateSql::Kind::Modify);
    q->cancel();
    QCOMPARE(fx.stored().first(), QStringLiteral("1:A2:Parafuso M5"));

    q->next();
    q->edit();
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("C3"));
    // C3 belongs to the third row, so the database refuses the update inside post(), and the error
    // goes through to the caller.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q->post());
    QCOMPARE(q->state(), Query::State::Edit); // still on screen for correction
    q->cancel();
    QCOMPARE(q->fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("B2"));

    // B2 is still the current row after the cancelled edit; the delete reaches the table at once,
    // with no applyUpdates().
    q->deleteRecord();
    QCOMPARE(fx.stored(), (QStringList{"1:A2:Parafuso M5", "3:C3:Arruela"}));
    QCOMPARE(codes(*q), (QStringList{"A2", "C3"}));

    q->setReadOnly(true);
    // Both calls must be refused before they change anything: the state is still Browse
    // afterwards.
    QVERIFY_THROWS_EXCEPTION(Error, q->edit());
    QVERIFY_THROWS_EXCEPTION(Error, q->deleteRecord());
    QCOMPARE(q->state(), Query::State::Browse);
}

void TstQuery::inMemoryCriteriaTable() {
    // no database at all: the comment-only statements are never run
    Query criteria;
    criteria.setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    UpdateSql upd;
    upd.setModifySql({QStringLiteral("/* inserido para permitir alterar */")});
    upd.setInsertSql({QStringLiteral("/* inserido para permitir inserir */")});
    upd.setDeleteSql({QStringLiteral("/* inserido para permitir excluir */")});
    // A statement made up of nothing but a comment counts as empty, which is why the changes below
    // can be applied without a database.
    QVERIFY(upd.isEmpty(UpdateSql::Kind::Modify));
    criteria.setCachedUpdates(true);
    criteria.setUpdateObject(&upd);
    // There is no result to take the fields from, so they are declared one by one. Their order
    // matters, since the rows below are filled by position.
    for (const char* name : {"CAMPO", "OPERADOR", "VALOR1", "VALOR2", "CONECTOR"})
        criteria.addField(QString::fromLatin1(name), FieldKind::Text, 60);
    criteria.createInMemory();
    QCOMPARE(criteria.state(), Query::State::Browse);
    QVERIFY(criteria.isEmpty());

    const QStringList rows[] = {{"NOME", "INICIADO", "abc", "", "E"},
                                {"VALOR", "ENTRE", "1", "10", "OU"},
                                {"CODIGO", "IGUAL", "7", "", ""}};
    for (const QStringList& r : rows) {
        criteria.append();
        // The texts go in through setText(), as if typed. An empty one is stored as null: the
        // check at the end of this part expects VALOR2 of the "CODIGO" row to be null.
        for (int i = 0; i < r.size(); ++i)
            criteria.field(i).setText(r.at(i));
        criteria.post();
    }
    criteria.first();
    // The "NOME" row goes and "VALOR" takes its place as the current row, so the edit changes that
    // row's connector from "OU" to "E".
    criteria.deleteRecord();
    criteria.edit();
    criteria.fieldByName(QStringLiteral("conector")).setText(QStringLiteral("E"));
    criteria.post();
    QVERIFY(criteria.updatesPending());
    // Applying and committing have to succeed with no connection at all and leave the two
    // remaining rows as they are.
    criteria.applyUpdates();
    criteria.commitUpdates();
    QCOMPARE(criteria.recordCount(), 2);
    QCOMPARE(criteria.valueAt(0, 0), QVariant("VALOR"));
    QCOMPARE(criteria.valueAt(0, 4), QVariant("E"));
    QVERIFY(criteria.valueAt(1, 3).isNull());

    // empty statement lists keep changes in memory the same way
    UpdateSql none;
    criteria.setUpdateObject(&none);
    // The query has moved to another set, so the former one must let go of it; otherwise it could
    // still act for a query that is no longer its own.
    QCOMPARE(upd.dataSet(), nullptr);
    criteria.edit();
    criteria.field(2).setText(QStringLiteral("2"));
    criteria.post();
    criteria.applyUpdates();
    criteria.commitUpdates();

    // with changes waiting and no update set at all, applying refuses rather than drop them
    criteria.setUpdateObject(nullptr);
    criteria.deleteRecord();
    // Succeeding silently here would let the next commit forget a deletion that was never handled.
    // The change is therefore still pending after the refusal.
    QVERIFY_THROWS_EXCEPTION(Error, criteria.applyUpdates());
    QVERIFY(criteria.updatesPending());
    // emptied and reopened, the declared fields stay
    criteria.close();
    // Closing throws the rows away but not the five declared fields, so the table can be made
    // again without declaring them anew.
    criteria.createInMemory();
    QCOMPARE(criteria.fieldCount(), 5);
    QVERIFY(criteria.isEmpty());
}

void TstQuery::emptyResultServesAsInMemoryTable() {
    Fixture fx;
    Query q;
    q.setDatabase(fx.db());
    // The condition is false, so the statement delivers columns and no rows. The casts give the
    // columns a text type, as there is no value it could be taken from.
    q.setSqlText(QStringLiteral("SELECT CAST(NULL AS VARCHAR(60)) AS campo, "
                                "CAST(NULL AS VARCHAR(60)) AS valor1 WHERE 1 = 0"));
    UpdateSql upd;
    upd.setModifySql({QStringLiteral("/* nada */")});
    upd.setInsertSql({QStringLiteral("/* nada */")});
    upd.setDeleteSql({QStringLiteral("/* nada */")});
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();
    QCOMPARE(q.fieldCount(), 2);
    QVERIFY(q.fieldByName(QStringLiteral("CAMPO")).isText());
    q.append();
    q.fieldByName(QStringLiteral("campo")).setText(QStringLiteral("NOME"));
    q.post();
    // The row exists in the query alone. Its insert statement is just a comment, so applying sends
    // nothing and the row stays after the commit.
    q.applyUpdates();
    q.commitUpdates();
    QCOMPARE(q.recordCount(), 1);
}

void TstQuery::locate_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariant>("values");
    // The options travel as an integer made of flag bits and are turned back into LocateOptions in
    // the test. The expected row is an index from 0, or -1 when no row matches.
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("row");

    const int ci = Query::CaseInsensitive;
    const int partial = Query::PartialKey;
    QTest::newRow("exact") << "nome" << QVariant("Porca:M6") << 0 << 1;
    QTest::newRow("case differs") << "nome" << QVariant("porca:m6") << 0 << -1;
    QTest::newRow("case-insensitive") << "NOME" << QVariant("porca:m6") << ci << 1;
    QTest::newRow("partial") << "nome" << QVariant("Arr") << partial << 2;
    QTest::newRow("partial case-insensitive") << "nome" << QVariant("arr") << (ci | partial) << 2;
    QTest::newRow("partial is case-sensitive") << "nome" << QVariant("arr") << partial << -1;
    // Several fields are separated by semicolons and take their values from a list in the same
    // order. All have to match: in the next row the value 10.5 belongs to A1, so B2 is not found.
    QTest::newRow("two fields") << "codigo;valor" << QVariant(QVariantList{"B2", 2.25}) << 0 << 1;
    QTest::newRow("two fields, one wrong")
        << "codigo; valor" << QVariant(QVariantList{"B2", 10.5}) << 0 << -1;
    // Looking for null finds the row without a value, unlike an equals sign in SQL, which is never
    // true for null.
    QTest::newRow("null") << "valor" << QVariant() << 0 << 2;
    QTest::newRow("date-time") << "data_cadastro" << QVariant(kFeb) << 0 << 1;
    // The text is compared as a number because the field is one. In the next row the text is no
    // number, and it has to find nothing and not pass for 0.
    QTest::newRow("number as text") << "id" << QVariant("3") << 0 << 2;
    QTest::newRow("text that is no number") << "id" << QVariant("abc") << 0 << -1;
}

void TstQuery::locate() {
    QFETCH(QString, fields);
    QFETCH(QVariant, values);
    QFETCH(int, options);
    QFETCH(int, row);
    Fixture fx;
    auto q = fx.items();
    q->open();
    // The query is placed on the last row so that the two checks below can see that findRow()
    // merely answers and does not move.
    q->last();
    const auto opts = Query::LocateOptions(options);
    QCOMPARE(q->findRow(fields, values, opts), row);
    QCOMPARE(q->recNo(), 2);
    // locate() starts from the first row: a successful search moves to the row found, and a failed
    // one has to leave the position at 0.
    q->first();
    QCOMPARE(q->locate(fields, values, opts), row >= 0);
    QCOMPARE(q->recNo(), row >= 0 ? row : 0);
    // lookup() takes no options, so it is compared only for searches that were made without any.
    if (row >= 0 && options == 0)
        QCOMPARE(q->lookup(fields, values, QStringLiteral("codigo")),
                 QVariant(QStringList{"A1", "B2", "C3"}.at(row)));
}

void TstQuery::bookmarksFollowTheirRow() {
    Fixture fx;
    auto q = fx.items();
    q->setCachedUpdates(true);
    q->open();
    q->next();
    const Bookmark b2 = q->bookmark();
    q->first();
    // The new row goes in front of A1 and moves B2 from index 1 to index 2. A bookmark that stored
    // the index would now lead to A1.
    q->insert();
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("N0"));
    q->post();
    q->last();
    q->deleteRecord(); // C3
    q->first();
    QVERIFY(q->bookmarkValid(b2));
    QVERIFY(q->gotoBookmark(b2));
    QCOMPARE(q->fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("B2"));
    QCOMPARE(q->recNo(), 2);
    q->deleteRecord();
    QVERIFY(!q->bookmarkValid(b2));
    q->first();
    // A bookmark of a deleted row is refused without an exception, and the query stays where it
    // was. The same goes for one that was never set.
    QVERIFY(!q->gotoBookmark(b2));
    QCOMPARE(q->recNo(), 0);
    QVERIFY(!q->gotoBookmark(Bookmark()));
    q->cancelUpdates(); // the deleted row is back: so is its bookmark
    QVERIFY(q->gotoBookmark(b2));
    QCOMPARE(q->fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("B2"));
}

void TstQuery::disabledControlsHearOneReset() {
    Fixture fx;
    auto q = fx.items();
    q->open();
    QSignalSpy resets(q.get(), &Query::rowsReset);
    QSignalSpy rows(q.get(), &Query::currentRowChanged);
    QSignalSpy states(q.get(), &Query::stateChanged);
    QSignalSpy inserted(q.get(), &Query::rowInserted);
    QSignalSpy fields(q.get(), &Query::fieldChanged);
    int scrolls = 0;
    q->afterScroll.connect([&scrolls](Query&) { ++scrolls; });

    // The calls are counted, so two of them need two calls of enableControls(). A procedure that
    // disables the controls can then safely call another that does the same.
    q->disableControls();
    q->disableControls();
    q->append();
    q->fieldByName(QStringLiteral("codigo")).setAsString(QStringLiteral("N1"));
    q->post();
    q->first();
    q->next();
    // The steps before lead to B2 at index 1. Once it is deleted C3 has that index, and this is
    // the row announced at the end.
    q->deleteRecord();
    q->enableControls();
    QVERIFY(q->controlsDisabled());
    // The first enableControls() leaves one call open, so not one signal may have come through
    // yet.
    QCOMPARE(resets.count() + rows.count() + states.count() + inserted.count() + fields.count(), 0);
    QVERIFY(scrolls >= 3); // events still run
    q->enableControls();
    QVERIFY(!q->controlsDisabled());
    // Whatever happened in between is summed up in one reset and one announcement of the current
    // row.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.first().at(0).toInt(), 1);
    q->enableControls(); // unbalanced: ignored
    QCOMPARE(resets.count(), 1);

    // with controls enabled every change is heard
    q->edit();
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("y"));
    QCOMPARE(fields.count(), 1);
    // Index 2 is nome in the order of the SELECT, and the one signal belongs to the one field set.
    QCOMPARE(fields.first().at(0).toInt(), 2);
    QCOMPARE(states.count(), 2); // the reset's and the edit's
}

void TstQuery::refreshKeepsThePosition() {
    Fixture fx;
    auto q = fx.items();
    q->open();
    // The pointer is kept through the refresh and the reopening on purpose: screens hold on to
    // field objects, so those must stay alive and keep their settings.
    Field* nome = q->findField(QStringLiteral("nome"));
    nome->setDisplayLabel(QStringLiteral("Nome"));
    q->setRecNo(1);
    // The change is made past the query, so the new name can show up only if refresh() reads the
    // rows again.
    fx.db().exec(QStringLiteral("UPDATE vorta.t_item SET nome = 'Porca M8' WHERE id = 2"));
    q->refresh();
    QCOMPARE(q->recNo(), 1);
    QCOMPARE(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Porca M8"));
    // the same field object with its settings, across refresh and reopen
    QCOMPARE(q->findField(QStringLiteral("nome")), nome);
    q->close();
    q->open();
    QCOMPARE(q->findField(QStringLiteral("NOME")), nome);
    QCOMPARE(nome->displayLabel(), QStringLiteral("Nome"));
}

namespace {
// N numbered rows (1..N) with a text beside each, from no table.
QString numbered(int n) {
    // The rows are counted up by the database itself, so thousands of them need no table. The
    // count stops when i reaches the limit: for 3 the rows are 1, 2 and 3 with the texts "ROW 1"
    // to "ROW 3".
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                          "i < %1) SELECT i, 'ROW ' || CAST(i AS VARCHAR(10)) AS label FROM n "
                          "ORDER BY i")
        .arg(n);
}

// Every row of Q in order: each value as the number it is and its text beside it.
bool rowsInOrder(Query& q, int n) {
    // recordCount() covers the rows read so far, so a query that is only partly read is checked
    // with that number. The rows are read by position, which does not move the query or make it
    // fetch more.
    if (q.recordCount() != n)
        return false;
    for (int row = 0; row < n; ++row) {
        if (q.valueAt(row, 0).toInt() != row + 1 ||
            q.valueAt(row, 1).toString() != QStringLiteral("ROW %1").arg(row + 1))
            return false;
    }
    return true;
}
} // namespace

void TstQuery::onDemandReadsTheRestWhenAsked_data() {
    // Each word picks one branch in the test, and each branch has to end with all 3000 rows read,
    // as the common checks at its end require.
    QTest::addColumn<QString>("how");
    QTest::newRow("last") << "last";
    QTest::newRow("next past the rows read") << "next";
    QTest::newRow("locate") << "locate";
    QTest::newRow("fetchPendingRows") << "fetch";
    QTest::newRow("fetchPendingRowsFor") << "fetch for";
    QTest::newRow("edit") << "edit";
}

// The first block is read on open; the rest comes when something asks for it, appended after
// the rows read, in order, each announced.
void TstQuery::onDemandReadsTheRestWhenAsked() {
    QFETCH(QString, how);
    Fixture f;
    Query q;
    q.setDatabase(f.db());
    q.setFetchOnDemand(true);
    q.setSqlText(numbered(3000));
    // The spies are connected before the opening, yet the chain checked at the end starts at the
    // first row after the block read then.
    QSignalSpy about(&q, &Query::rowsAboutToBeAppended);
    QSignalSpy appended(&q, &Query::rowsAppended);
    q.open();
    // The size of the first block is taken from the query and not assumed. The test merely needs
    // it to be smaller than the total, or there would be nothing left to ask for.
    const int first = q.recordCount();
    QVERIFY2(first > 0 && first < 3000, qPrintable(QString::number(first)));
    QVERIFY(q.hasPendingRows());
    QVERIFY(rowsInOrder(q, first));

    if (how == QLatin1String("last")) {
        q.last();
        QCOMPARE(q.recNo(), 2999);
        QVERIFY(q.isEof());
    } else if (how == QLatin1String("next")) {
        // From the last row read, next() has to fetch more instead of reporting the end. The row
        // it reaches has index first, and therefore the number first + 1. That need not bring in
        // everything, so the rest is fetched after it.
        q.setRecNo(first - 1);
        q.next();
        QCOMPARE(q.recNo(), first);
        QVERIFY(!q.isEof());
        QCOMPARE(q.fieldByName(QStringLiteral("i")).asInteger(), first + 1);
        q.fetchPendingRows();
    } else if (how == QLatin1String("locate")) {
        QVERIFY(q.locate(QStringLiteral("label"), QStringLiteral("ROW 2999")));
        // Row numbers start at 1 and indexes at 0, so "ROW 2999" is at 2998. The row lies far
        // beyond the first block, so the search cannot stop at the rows already read.
        QCOMPARE(q.recNo(), 2998);
    } else if (how == QLatin1String("fetch")) {
        // With a number given, exactly that many rows are added; without one the call reads to the
        // end.
        q.fetchPendingRows(10);
        QCOMPARE(q.recordCount(), first + 10);
        QVERIFY(q.hasPendingRows());
        q.fetchPendingRows();
    } else if (how == QLatin1String("fetch for")) {
        // Time up already: a short piece, but a piece; with time enough, the count decides.
        q.fetchPendingRowsFor(1000, 0);
        // With no time allowed there must still be some progress, or a caller that repeats the
        // call until nothing is pending would go on forever. The upper limit shows that the time
        // is looked at long before the 1000 rows are reached.
        const int piece = q.recordCount() - first;
        QVERIFY2(piece > 0 && piece < 100, qPrintable(QString::number(piece)));
        q.fetchPendingRowsFor(1000, 60000);
        QCOMPARE(q.recordCount(), first + piece + 1000);
        while (q.hasPendingRows())
            q.fetchPendingRowsFor(1000, 60000);
    } else {
        q.setReadOnly(false);
        // Starting an edit reads in what is left; the cancel ends it without any change.
        q.edit();
        q.cancel();
    }
    QVERIFY(!q.hasPendingRows());
    QVERIFY(rowsInOrder(q, 3000));
    QCOMPARE(about.size(), appended.size());
    // Each signal carries the first and last index of its piece. Starting from the first block,
    // every piece has to begin right after the one before, so a gap, an overlap or a missing
    // signal breaks the chain before it ends at 3000.
    int next = first;
    for (const QList<QVariant>& signal : std::as_const(appended)) {
        QCOMPARE(signal.at(0).toInt(), next);
        next = signal.at(1).toInt() + 1;
    }
    QCOMPARE(next, 3000);
}

void TstQuery::onDemandRowsAreReadBeforeAnotherStatement_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("a statement") << "statement";
    QTest::newRow("a transaction") << "transaction";
    QTest::newRow("another on-demand query") << "query";
}

// The connection runs one statement at a time (PostgreSQL keeps it until the last row is
// read): whatever else runs on it first reads the rest, and none of it is lost.
void TstQuery::onDemandRowsAreReadBeforeAnotherStatement() {
    QFETCH(QString, what);
    Fixture f;
    Query q;
    q.setDatabase(f.db());
    q.setFetchOnDemand(true);
    q.setSqlText(numbered(5000));
    q.open();
    // The case depends on unread rows, so this is checked first; if 5000 rows fitted into the
    // first block, the test would prove nothing.
    QVERIFY(q.hasPendingRows());

    Query other;
    if (what == QLatin1String("statement")) {
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM vorta.t_item")).toInt(), 3);
    } else if (what == QLatin1String("transaction")) {
        // The rest has to be read before the transaction starts. The rollback undoes the delete,
        // but the rows already held by the query must remain complete.
        f.db().startTransaction();
        f.db().exec(QStringLiteral("DELETE FROM vorta.t_item WHERE id = 1"));
        f.db().rollback();
    } else {
        other.setDatabase(f.db());
        other.setFetchOnDemand(true);
        other.setSqlText(numbered(2500));
        other.open();
        // The second query is left with unread rows of its own, so it now occupies the connection
        // while the first one is complete.
        QVERIFY(other.hasPendingRows());
    }
    QVERIFY(!q.hasPendingRows());
    QVERIFY(rowsInOrder(q, 5000));
    if (what == QLatin1String("query")) {
        // Reading the second query to its end shows that making room for it mixed up neither of
        // the two results.
        other.last();
        QVERIFY(rowsInOrder(other, 2500));
    }
}

// Closing gives the unread rows up: the connection is free at once and the next open starts
// over.
void TstQuery::onDemandRowsGivenUpOnClose() {
    Fixture f;
    Query q;
    q.setDatabase(f.db());
    q.setFetchOnDemand(true);
    q.setSqlText(numbered(4000));
    q.open();
    const int first = q.recordCount();
    QVERIFY(q.hasPendingRows());
    q.close();
    QVERIFY(!q.hasPendingRows());
    // The connection has to answer another statement straight after the close, with nothing of the
    // abandoned result in the way.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM vorta.t_item")).toInt(), 3);
    q.open();
    // The same first block as before shows that the query began again and did not continue where
    // it had stopped. Reading to the end must then give the full 4000 rows.
    QCOMPARE(q.recordCount(), first);
    q.last();
    QVERIFY(rowsInOrder(q, 4000));
}

// These tests show no window, so they run on a core application and need no display.
QTEST_GUILESS_MAIN(TstQuery)
#include "tst_query.moc"
