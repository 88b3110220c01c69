// The data module: Database1 attached to a connection it never owns, the host's session
// parameters read and consumed, the self-connect set-up, the company and the grid texts.
#include "ChildRun.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "GridLocalizer.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "UiChecks.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace vorta;
using vorta::test::TestDatabase;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// One session row: "name|n_value|c_value"; "<null>" for a null value.
void insertSessionRow(Database& db, const QString& row) {
    // A row text needs both bars, as parts.at(2) must exist; nothing after the last bar is an
    // empty string, while "<null>" is a null value. "*BDE*A|3|1" becomes name "*BDE*A", n_value 3,
    // c_value "1".
    const QStringList parts = row.split(QLatin1Char('|'));
    const QVariant value = parts.at(2) == QLatin1String("<null>") ? QVariant() : parts.at(2);
    db.exec(
        QStringLiteral("INSERT INTO vorta.vorta_session (name, n_value, c_value) VALUES (?, ?, ?)"),
        {parts.at(0), parts.at(1).toInt(), value});
}

// Sorted, so the comparison does not depend on the order in which the server returns the rows. The
// expected lists have to be written in the same order, with "*" before the capital letters.
QStringList sessionNames(Database& db) {
    QStringList names;
    QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM vorta.vorta_session"));
    while (q.next())
        names << q.value(0).toString();
    names.sort();
    return names;
}

qlonglong sessionCompany(Database& db) {
    return db.callFunction(QStringLiteral("pkg_vorta_get_empresa")).toLongLong();
}

} // namespace

class TstDatamoduleLibrary : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsAndConsumesSessionParameters_data();
    void readsAndConsumesSessionParameters();
    void database1AttachesWithoutOwningTheConnection();
    void parameterListChangesOnlyWhileDetached();
    void closeShutsTheQueriesOnDataBase();
    void afterConnectSetsTheDefaultCompany_data();
    void afterConnectSetsTheDefaultCompany();
    void afterConnectTakesTheConfiguredRole_data();
    void afterConnectTakesTheConfiguredRole();
    void setEmpresa();
    void gridTextsBesideTheExecutable_data();
    void gridTextsBesideTheExecutable();

private:
    Database& db() { return m_tdb->db(); }
    TDataModule_Library* attachedModule();

    std::unique_ptr<TestDatabase> m_tdb;
};

// The test database plays the host: it owns the connection that the module borrows. The alias is
// set here, without the module, for tests that read the session before one exists.
void TstDatamoduleLibrary::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    DatabaseAliases::set(kDataBase, db());
}

// The module goes before the connection it is attached to. GridLocalizer is a single shared
// instance, which outlives the module, so its texts are cleared here or the next test would find
// them.
void TstDatamoduleLibrary::cleanup() {
    destroyDataModule();
    DatabaseAliases::remove(kDataBase);
    GridLocalizer::instance().clear();
    m_tdb.reset();
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

TDataModule_Library* TstDatamoduleLibrary::attachedModule() {
    TDataModule_Library* module = createDataModule();
    DatabaseAliases::remove(kDataBase);
    module->Database1->attach(m_tdb->connectionName());
    return module;
}

// The expected text has one "name=value" line per row with the prefix cut off, sorted by n_value
// and not by insertion, and with CR LF after the last line too. left lists the names that remain,
// in the order of sessionNames().
void TstDatamoduleLibrary::readsAndConsumesSessionParameters_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("two parameters, in n_value order")
        << QStringList{"*BDE*LANGUAGE|2|3", "*BDE*DEFAULT COMPANY|1|5"}
        << "DEFAULT COMPANY=5\r\nLANGUAGE=3\r\n"
        << QStringList{};
    // "*BDE*X*BDE*Y" loses the prefix in the middle as well as the one at the start and becomes
    // "XY".
    QTest::newRow("every prefix in the name is removed")
        << QStringList{"*BDE*X*BDE*Y|1|1"} << "XY=1\r\n"
        << QStringList{};
    QTest::newRow("prefix further on or in lower case: not read, not deleted")
        << QStringList{"X*BDE*LANGUAGE|1|2", "*bde*LANGUAGE|2|2", "*BDE*LANGUAGE|3|3", "OUTRO|4|x",
                       "BDE*LANGUAGE|5|2"}
        << "LANGUAGE=3\r\n"
        << QStringList{"*bde*LANGUAGE", "BDE*LANGUAGE", "OUTRO", "X*BDE*LANGUAGE"};
    // Ordered by n_value the rows are B (1), A (2) and A (3); the last one has the value 1, which
    // gives B=, A=2, A=1. Nothing merges the two A lines.
    QTest::newRow("duplicates stay, a null value is empty")
        << QStringList{"*BDE*A|3|1", "*BDE*B|1|<null>", "*BDE*A|2|2"} << "B=\r\nA=2\r\nA=1\r\n"
        << QStringList{};
    QTest::newRow("no parameter rows") << QStringList{"OUTRO|1|x"} << "" << QStringList{"OUTRO"};
}

void TstDatamoduleLibrary::readsAndConsumesSessionParameters() {
    QFETCH(QStringList, rows);
    QFETCH(QString, text);
    QFETCH(QStringList, left);
    for (const QString& row : rows)
        insertSessionRow(db(), row);

    // Filled with other text first, to show that the read replaces the string instead of adding to
    // it, also when there are no rows.
    QString read = QStringLiteral("lixo");
    LerParametrosSessao(read);
    QCOMPARE(read, text);
    QCOMPARE(sessionNames(db()), left);

    // The first read consumed them: the next one finds nothing and touches nothing else.
    QCOMPARE(LerParametrosSessao(), QString());
    QCOMPARE(sessionNames(db()), left);
}

// Follows one connection through attach() and three ways to let it go: detach(), close() and
// destroying the module. Each needs a fresh attach(), and after each the host's connection must
// still be there.
void TstDatamoduleLibrary::database1AttachesWithoutOwningTheConnection() {
    DatabaseAliases::remove(kDataBase);
    TDataModule_Library* module = createDataModule();
    QCOMPARE(module, DataModule_Library);
    QCOMPARE(createDataModule(), module);
    SharedDatabase* database1 = module->Database1;
    QCOMPARE(database1->objectName(), QStringLiteral("Database1"));
    QVERIFY(!database1->isAttached());
    QVERIFY(!DatabaseAliases::contains(kDataBase));
    QVERIFY_THROWS_EXCEPTION(Error, database1->database());
    QVERIFY_THROWS_EXCEPTION(Error, database1->attach(QStringLiteral("conexao-inexistente")));
    QVERIFY(!DatabaseAliases::contains(kDataBase));

    database1->attach(m_tdb->connectionName());
    QCOMPARE(database1->handle(), m_tdb->connectionName());
    QCOMPARE(DatabaseAliases::get(kDataBase).connectionName(), m_tdb->connectionName());
    insertSessionRow(db(), QStringLiteral("*BDE*LANGUAGE|1|2"));
    // The read has no connection argument: it goes through the alias that attach() has just set.
    QCOMPARE(LerParametrosSessao(), QStringLiteral("LANGUAGE=2\r\n"));

    // Detaching, closing and freeing the module leave the host's connection open and usable.
    database1->detach();
    QVERIFY(!DatabaseAliases::contains(kDataBase));
    QVERIFY(db().isAttached());
    database1->attach(m_tdb->connectionName());
    database1->close();
    QVERIFY(!database1->isAttached());
    QVERIFY(db().isAttached());
    database1->attach(m_tdb->connectionName());
    destroyDataModule();
    QVERIFY(DataModule_Library == nullptr);
    QVERIFY(!DatabaseAliases::contains(kDataBase));
    // Running a statement shows more than isAttached(): the connection still answers after the
    // module is gone.
    QCOMPARE(db().scalar(QStringLiteral("SELECT 40 + 2")).toInt(), 42);
}

void TstDatamoduleLibrary::parameterListChangesOnlyWhileDetached() {
    SharedDatabase* database1 = createDataModule()->Database1;
    QCOMPARE(database1->params(), SharedDatabase::designTimeParams());
    QCOMPARE(database1->paramValue(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    QCOMPARE(database1->paramValue(QStringLiteral("SQLPASSTHRU MODE")),
             QStringLiteral("SHARED AUTOCOMMIT"));
    for (const QString& line : database1->params())
        QVERIFY2(line.contains(QLatin1Char('=')), qPrintable(line));

    database1->attach(m_tdb->connectionName());
    QVERIFY_THROWS_EXCEPTION(Error, database1->setParams({QStringLiteral("LANGUAGE=2")}));
    QCOMPARE(database1->params(), SharedDatabase::designTimeParams());

    // DBSync's way: take the handle away, replace the list, give the handle back.
    database1->detach();
    database1->setParamsText(QStringLiteral("LANGUAGE=3\r\nlanguage=2\r\nX=a=b\r\n"));
    database1->attach(m_tdb->connectionName());
    // Both language lines stay in the list, in order, and the CR LF at the end adds no empty line.
    // A look-up ignores case and takes the first match, so "Language" gives 3, not 2. The name
    // ends at the first "=", so X has the value "a=b".
    QCOMPARE(database1->params(), (QStringList{"LANGUAGE=3", "language=2", "X=a=b"}));
    QCOMPARE(database1->paramValue(QStringLiteral("Language")), QStringLiteral("3"));
    QCOMPARE(database1->paramValue(QStringLiteral("X")), QStringLiteral("a=b"));
    // paramValue() gives an empty string for a missing name, so hasParam() is what tells a missing
    // line from an empty one.
    QVERIFY(!database1->hasParam(QStringLiteral("DEFAULT COMPANY")));
    QCOMPARE(database1->paramValue(QStringLiteral("DEFAULT COMPANY")), QString());

    // A second DBSync after the rows were consumed: an empty list.
    database1->detach();
    database1->setParamsText(QString());
    QVERIFY(database1->params().isEmpty());
    database1->setParamsText(QStringLiteral("A=1\nB=2"));
    QCOMPARE(database1->params(), (QStringList{"A=1", "B=2"}));
}

void TstDatamoduleLibrary::closeShutsTheQueriesOnDataBase() {
    TDataModule_Library* module = attachedModule();
    // Both aliases lead to the same connection, so what close() shuts is decided by the query's
    // alias, not by its connection.
    DatabaseAliases::set(QStringLiteral("Outra"), db());
    // The guard is made before the screen, so it runs after the screen and its queries are gone.
    auto guard = qScopeGuard([] { DatabaseAliases::remove(QStringLiteral("Outra")); });

    QWidget screen; // a screen that was never shown still holds its queries
    auto makeQuery = [](QObject* owner, const QString& alias) {
        auto* q = new Query(owner);
        q->setDatabaseName(alias);
        q->setSqlText(QStringLiteral("SELECT name FROM vorta.vorta_session"));
        q->open();
        return q;
    };
    Query* onScreen = makeQuery(&screen, QStringLiteral("data_base"));
    Query* elsewhere = makeQuery(&screen, QStringLiteral("Outra"));
    Query* onModule = makeQuery(module, kDataBase);

    module->Database1->close();
    QVERIFY(!onScreen->isActive());
    QVERIFY(!onModule->isActive());
    QVERIFY(elsewhere->isActive());
    QVERIFY(!module->Database1->isAttached());
}

// Blanks around the number are dropped; an absent, empty or non-numeric value falls back to
// company 1; of two lines the first counts.
void TstDatamoduleLibrary::afterConnectSetsTheDefaultCompany_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<qlonglong>("company");

    QTest::newRow("design-time list") << SharedDatabase::designTimeParams() << 1LL;
    QTest::newRow("absent") << QStringList{"LANGUAGE=2"} << 1LL;
    QTest::newRow("5") << QStringList{"DEFAULT COMPANY=5"} << 5LL;
    QTest::newRow("blanks around") << QStringList{"DEFAULT COMPANY= 7 "} << 7LL;
    QTest::newRow("abc") << QStringList{"DEFAULT COMPANY=abc"} << 1LL;
    QTest::newRow("empty") << QStringList{"DEFAULT COMPANY="} << 1LL;
    QTest::newRow("first line wins")
        << QStringList{"DEFAULT COMPANY=3", "DEFAULT COMPANY=4"} << 3LL;
}

void TstDatamoduleLibrary::afterConnectSetsTheDefaultCompany() {
    QFETCH(QStringList, params);
    QFETCH(qlonglong, company);
    TDataModule_Library* module = createDataModule();
    module->Database1->setParams(params);
    module->Database1->attach(m_tdb->connectionName());
    // Company 9 is in none of the rows, so a result of 1 must come from the step under test and
    // not from the state before. The empty date format serves the same end for the session
    // formats.
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {9});
    QVERIFY(
        db().scalar(QStringLiteral("SELECT session_get('NLS_DATE_FORMAT')")).toString().isEmpty());

    module->Database1AfterConnect(module->Database1);
    QCOMPARE(sessionCompany(db()), company);
    // The session formats were set too.
    QVERIFY(
        !db().scalar(QStringLiteral("SELECT session_get('NLS_DATE_FORMAT')")).toString().isEmpty());
}

void TstDatamoduleLibrary::afterConnectTakesTheConfiguredRole_data() {
    QTest::addColumn<QString>("paramRole");
    QTest::addColumn<QString>("environmentRole");
    QTest::addColumn<QString>("expectedRole"); // empty: refused before any statement ran

    QTest::newRow("from the parameter list") << "VORTA_PAPEL_TESTE"
                                             << ""
                                             << "vorta_papel_teste";
    QTest::newRow("from the environment") << ""
                                          << "vorta_papel_teste"
                                          << "vorta_papel_teste";
    QTest::newRow("the list wins") << "vorta_papel_teste"
                                   << "outro_papel"
                                   << "vorta_papel_teste";
    // Blanks and a semicolon make this more than a single name, so it is refused whole and no part
    // of it runs.
    QTest::newRow("not an identifier") << "demo; RESET ROLE"
                                       << ""
                                       << "";
}

void TstDatamoduleLibrary::afterConnectTakesTheConfiguredRole() {
    QFETCH(QString, paramRole);
    QFETCH(QString, environmentRole);
    QFETCH(QString, expectedRole);

    // The order matters: the reset returns to the login user, who creates the role and grants it,
    // and then the session becomes demo again. Roles belong to the server and not to one database,
    // so the role may exist from an earlier run, which the exception block accepts.
    if (m_tdb->isPostgres()) {
        // The module's role exists on the server and the login user may take it.
        db().exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
        db().exec(QStringLiteral("DO $$ BEGIN CREATE ROLE vorta_papel_teste; EXCEPTION WHEN "
                                 "duplicate_object THEN NULL; END $$"));
        db().exec(QStringLiteral("GRANT vorta_papel_teste TO demo"));
        db().exec(QStringLiteral("SET SESSION AUTHORIZATION demo"));
    }
    const QByteArray before = qgetenv(TDataModule_Library::RoleEnvironment);
    auto restore = qScopeGuard([&] { qputenv(TDataModule_Library::RoleEnvironment, before); });
    // An empty role is written too, so a value in the surrounding environment cannot decide the
    // row. The guard above puts the old value back on both ways out.
    qputenv(TDataModule_Library::RoleEnvironment, environmentRole.toUtf8());

    TDataModule_Library* module = createDataModule();
    QStringList params{QStringLiteral("DEFAULT COMPANY=4")};
    if (!paramRole.isEmpty())
        params.prepend(QStringLiteral("ROLE NAME=") + paramRole);
    module->Database1->setParams(params);
    module->Database1->attach(m_tdb->connectionName());
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {9});

    // The role step comes first: when it throws, the company is still 9 and the user still demo.
    // This holds on PostgreSQL; SQLite, without roles, goes on below even with a name that is no
    // identifier.
    if (expectedRole.isEmpty() && m_tdb->isPostgres()) {
        QVERIFY_THROWS_EXCEPTION(Error, module->Database1AfterConnect(module));
        QCOMPARE(sessionCompany(db()), 9LL);
        QCOMPARE(db().scalar(QStringLiteral("SELECT current_user")).toString(),
                 QStringLiteral("demo"));
        return;
    }
    module->Database1AfterConnect(module);
    // SQLite has no roles: the other two steps still run.
    QCOMPARE(sessionCompany(db()), 4LL);
    if (m_tdb->isPostgres())
        QCOMPARE(db().scalar(QStringLiteral("SELECT current_user")).toString(), expectedRole);
}

// A whole number and 3.0 are taken alike. The result is read through the host's connection, which
// works after detach() too, so the last check can show that the failed call left company 3 in
// place.
void TstDatamoduleLibrary::setEmpresa() {
    TDataModule_Library* module = attachedModule();
    module->SetEmpresa(2);
    QCOMPARE(sessionCompany(db()), 2LL);
    module->SetEmpresa(3.0);
    QCOMPARE(sessionCompany(db()), 3LL);

    // Every query of the module runs on Data_Base: without it there is nothing to set.
    module->Database1->detach();
    QVERIFY_THROWS_EXCEPTION(Error, module->SetEmpresa(1));
    QCOMPARE(sessionCompany(db()), 3LL);
}

// selected is the zero-based section of the file. With three sections index 1 is in use, with a
// single one index 0, so the text comes from a section that exists.
void TstDatamoduleLibrary::gridTextsBesideTheExecutable_data() {
    QTest::addColumn<QString>("file"); // empty: no file at all
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("noData");

    // The same text is given to text() below as its default, so finding it means that no file text
    // was used.
    const QString fallback = QStringLiteral("<fallback>");
    QTest::newRow("no file") << QString() << false << 0 << fallback;
    QTest::newRow("the second language of the file")
        << QStringLiteral("[Português]\nGridNoDataInfoText=<Sem dados>\n"
                          "[Español]\nGridNoDataInfoText=<Sin datos>\n"
                          "[English]\nGridNoDataInfoText=<No data>\n")
        << true << 1 << QStringLiteral("<Sin datos>");
    QTest::newRow("one language serves every index")
        << QStringLiteral("[Português]\nGridNoDataInfoText=<Sem dados>\n") << true << 0
        << QStringLiteral("<Sem dados>");
}

// Runs in two processes. The parent writes the file, starts a copy of the program in that folder
// for this one test row and judges it by its exit code; the copy skips that branch and does the
// checks at the end.
void TstDatamoduleLibrary::gridTextsBesideTheExecutable() {
    QFETCH(QString, file);
    QFETCH(bool, active);
    QFETCH(int, selected);
    QFETCH(QString, noData);

    if (!vorta::test::isChildRun()) {
        // The file goes beside a copy of this program, which does the checks; nothing is
        // written beside the program itself.
        QVERIFY2(!QFile::exists(GridLocalizer::besideExecutablePath()),
                 "a file beside the test program");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (!file.isEmpty()) {
            QFile out(folder.filePath(QString::fromLatin1(GridLocalizer::FileName)));
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The QFile closes at the end of this block, so the text is on disk before the copy
            // starts.
            out.write(file.toUtf8());
        }
        const vorta::test::ChildRun run =
            vorta::test::runCopyIn(folder.path(), "gridTextsBesideTheExecutable",
                                   QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        return;
    }

    TDataModule_Library* module = createDataModule();
    QCOMPARE(module->cxLocalizer, &GridLocalizer::instance());
    QCOMPARE(module->cxLocalizer->isActive(), active);
    QCOMPARE(module->cxLocalizer->selectedLanguage(), selected);
    QCOMPARE(module->cxLocalizer->text(QStringLiteral("GridNoDataInfoText"),
                                       QStringLiteral("<fallback>")),
             noData);
}

QTEST_MAIN(TstDatamoduleLibrary)
#include "tst_datamodule_library.moc"
