// The search condition with and without SQLite's search index of a column: the index only
// chooses the candidate rows, so both must find exactly the same rows, whatever the letters;
// and a host writing the table without the module's functions keeps the index right.
#include "Database.h"
#include "Field.h"
#include "PesquisaSql.h"
#include "Query.h"
#include "SearchIndexes.h"
#include "StatementMarkers.h"
#include "TestDatabase.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace vorta;
using vorta::test::TestDatabase;

namespace {

// Rows with a null name are left out here. The same text serves as the inner statement that
// found() wraps and as a direct argument to indexedColumn() when the plan is checked.
const QString kMaterials =
    QStringLiteral("SELECT codigo_material, nome FROM vorta_mat.material WHERE nome IS NOT NULL");

// Names whose letters change length, script or ASCII-ness when their case changes, beside
// plain Portuguese ones.
const QStringList kNames = {
    QStringLiteral("ROLAMENTO 6205 ZZ"),
    QStringLiteral("rolamento 6206"),
    QStringLiteral("ÓLEO HIDRÁULICO"),
    QStringLiteral("óleo fino ção"),
    QStringLiteral("Straße ﬁo"),
    QStringLiteral("ıSIK ſOLDA"),
    QStringLiteral("K-kelvin Åcento"),
    QStringLiteral("ΣΊΣΥΦΟΣ σίσυφος"),
    QStringLiteral("ŉ ǅ ǰx"),
    QStringLiteral("ანბანი Ꭰꭰ"),
    QStringLiteral("50% C:\\TEMP_X \"aspas\""),
    QStringLiteral("µm ÿ Ÿ"),
};

// The text becomes part of a test row's name, so it has to differ for each letter case; otherwise
// two rows such as "Contendo, upper" could not be told apart in the results.
const char* caseName(LetterCase c) {
    switch (c) {
    case LetterCase::Upper:
        return "upper";
    case LetterCase::Lower:
        return "lower";
    case LetterCase::AsTyped:
        return "as typed";
    }
    return "";
}

// What a user may type to find these names: pieces of each name in every case, one to five
// characters long, and a few that cross a case change of length.
QStringList typedTexts() {
    // These are written by hand because cutting the names gives no such pieces: "strasse" has one
    // letter more than "straße", and "FIO" is three letters where the ligature form has two. The
    // last one carries outer spaces.
    QStringList texts = {QStringLiteral("SS"),    QStringLiteral("strasse"),
                         QStringLiteral("FIO"),   QStringLiteral("ISIK"),
                         QStringLiteral("SOLDA"), QStringLiteral("ʼN"),
                         QStringLiteral("k-K"),   QStringLiteral("ΣΊΣΥΦΟΣ"),
                         QStringLiteral("ΜM"),    QStringLiteral("ᲐᲜᲑ"),
                         QStringLiteral("ꭰ"),   QStringLiteral("50%"),
                         QStringLiteral("_X"),    QStringLiteral("\"ASPAS\""),
                         QStringLiteral("p:\\"),  QStringLiteral("  rolamento 62  ")};
    for (const QString& name : kNames) {
        for (const QString& form : {name, name.toUpper(), name.toLower()}) {
            // The cut is made on code points rather than UTF-16 units, so no piece can end in half
            // of a surrogate pair.
            const QList<uint> points = form.toUcs4();
            for (int length : {1, 2, 3, 5}) {
                // Starting points are three apart to keep the number of searches down. For the 17
                // characters of "ROLAMENTO 6205 ZZ" and length 5 they are 0, 3, 6, 9 and 12, the
                // last giving "05 ZZ"; a name shorter than the length gives nothing.
                for (int at = 0; at + length <= points.size(); at += 3)
                    texts << QString::fromUcs4(
                        reinterpret_cast<const char32_t*>(points.constData()) + at, length);
            }
        }
    }
    // Digits, spaces and names already in one case give the same piece from several forms, and
    // each text left in the list costs two searches per test row.
    texts.removeDuplicates();
    return texts;
}

} // namespace

// The tests share found(), which runs one search with or without the index, and a database that
// init() makes anew before every data row. A test may therefore drop or empty the index tables
// without harm to the next one.
class TstPesquisaIndice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void indexFindsWhatTheScanFinds_data();
    void indexFindsWhatTheScanFinds();
    void searchReadsTheIndex_data();
    void searchReadsTheIndex();
    void hostWritesKeepTheIndex();
    void indexedColumnOnlyForStraightColumns_data();
    void indexedColumnOnlyForStraightColumns();

private:
    // The codes a search finds, with or without the index.
    QList<qlonglong> found(LetterCase letterCase, const QString& op, const QString& text,
                           bool useIndex, QString* sql = nullptr);
    void insertNames();
    std::unique_ptr<TestDatabase> m_db;
};

// The database has to exist before it can be asked which engine it is, so the skip comes second.
// On PostgreSQL no test body runs.
void TstPesquisaIndice::init() {
    m_db = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    if (m_db->isPostgres())
        QSKIP("SQLite's search index");
}

void TstPesquisaIndice::cleanup() {
    m_db.reset();
}

// Codes count from 1 in the order of kNames, so "Straße ﬁo", fifth in the list, gets code 5. The
// expected rows further down rely on this: a name added anywhere but at the end shifts them.
void TstPesquisaIndice::insertNames() {
    for (int i = 0; i < kNames.size(); ++i)
        m_db->db().exec(
            QStringLiteral("INSERT INTO vorta_mat.material (codigo_material, nome) VALUES (?, ?)"),
            {i + 1, kNames.at(i)});
}

QList<qlonglong> TstPesquisaIndice::found(LetterCase letterCase, const QString& op,
                                          const QString& text, bool useIndex, QString* sql) {
    // The statement is wrapped as a derived table, given a condition on its column nome, and run;
    // the codes come back in the order the rows are read.
    Query q;
    q.setDatabase(m_db->db());
    q.setSql(PesquisaSql::derivedTable(kMaterials, QStringLiteral("codigo_material")));
    Field nome(&q, QStringLiteral("nome"), FieldKind::Text);
    // The column is looked up while the statement is still without its condition. Passing nullopt
    // on makes conditionLine() write the plain search, which is the reference the other is
    // compared with.
    const std::optional<IndexedColumn> indexed =
        useIndex ? PesquisaSql::indexedColumn(m_db->db(), q.sqlText(), QStringLiteral("nome"))
                 : std::nullopt;
    // Going on without an index would compare the scan with itself and pass. The program stops
    // instead, as QVERIFY cannot be used in a function that returns a value.
    if (useIndex && !indexed)
        qFatal("no search index for vorta_mat.material.nome");
    const SqlCompare::Condition condition =
        PesquisaSql::conditionLine(nome, letterCase, op, text, indexed);
    // The condition's text goes in before the binding, because the parameters to be filled are the
    // ones that text names.
    StatementMarkers::putCondition(q.sql(), condition.sql);
    SqlCompare::bindValues(q.params(), condition.values);
    if (sql)
        *sql = q.sqlText();
    q.open();
    QList<qlonglong> codes;
    // Callers compare whole lists, so rows in another order fail a test just as missing rows do.
    for (q.first(); !q.isEof(); q.next())
        codes << q.fieldByName(QStringLiteral("codigo_material")).asInteger();
    return codes;
}

void TstPesquisaIndice::indexFindsWhatTheScanFinds_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<LetterCase>("letterCase");
    // Three operators by three letter cases make nine rows, and each of them goes through the
    // whole of typedTexts().
    for (const char* op : {"Iniciado", "Contendo", "Finalizado"}) {
        for (LetterCase c : {LetterCase::Upper, LetterCase::Lower, LetterCase::AsTyped})
            QTest::addRow("%s, %s", op, caseName(c)) << QString::fromLatin1(op) << c;
    }
}

void TstPesquisaIndice::indexFindsWhatTheScanFinds() {
    QFETCH(QString, op);
    QFETCH(LetterCase, letterCase);
    insertNames();
    // Two searches that both find nothing agree as well. The sum over all texts shows that at
    // least some of them matched.
    int hits = 0;
    for (const QString& text : typedTexts()) {
        const QList<qlonglong> scan = found(letterCase, op, text, false);
        QString sql;
        const QList<qlonglong> indexed = found(letterCase, op, text, true, &sql);
        QVERIFY2(indexed == scan, qPrintable(QStringLiteral("%1: '%2'\n%3").arg(op, text, sql)));
        hits += scan.size();
    }
    QVERIFY(hits > 0);
}

void TstPesquisaIndice::searchReadsTheIndex_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("index"); // what the plan reads; empty: every row
    QTest::addColumn<QList<qlonglong>>("rows");
    // These are fragments of SQLite's plan text: the first names the trigram table, the second a
    // range read over the ordinary index on nome.
    const QString trigram = QStringLiteral("material_nome_busca VIRTUAL TABLE INDEX");
    const QString nocase = QStringLiteral("ix_material_nome_busca (nome>? AND nome<?)");
    QTest::newRow("prefix") << "Iniciado"
                            << "rolamento 620" << nocase << QList<qlonglong>{1, 2};
    // One letter is too short for a trigram, so the rows are scanned. None is expected although
    // two names start with this letter: a typed "ó" does not match the upper-cased "Ó".
    QTest::newRow("prefix of one accented letter") << "Iniciado"
                                                   << "ó" << QString() << QList<qlonglong>{};
    QTest::newRow("prefix starting accented") << "Iniciado"
                                              << "ÓLEO" << trigram << QList<qlonglong>{3, 4};
    QTest::newRow("contains") << "Contendo"
                              << "ÁULIC" << trigram << QList<qlonglong>{3};
    // Upper-casing "Straße" gives "STRASSE", which contains the typed text although the stored
    // name has no double s.
    QTest::newRow("contains, sharp s as typed") << "Contendo"
                                                << "TRASSE" << trigram << QList<qlonglong>{5};
    QTest::newRow("contains, ligature") << "Contendo"
                                        << "e fi" << trigram << QList<qlonglong>{5};
    // Two characters cannot make up a trigram, so the search has to find "ROLAMENTO 6205 ZZ" by
    // reading every row.
    QTest::newRow("contains, two letters") << "Contendo"
                                           << "zz" << QString() << QList<qlonglong>{1};
    // Unaccented letters match in either case, as "zz" above shows, but "ção" typed in lower case
    // does not match "ÇÃO". The index still chooses the candidates, and the condition then turns
    // them down; the next row finds code 4.
    QTest::newRow("ends") << "Finalizado"
                          << "fino ção" << trigram << QList<qlonglong>{};
    QTest::newRow("ends, accents typed upper") << "Finalizado"
                                               << "FINO ÇÃO" << trigram << QList<qlonglong>{4};
}

void TstPesquisaIndice::searchReadsTheIndex() {
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(QString, index);
    QFETCH(QList<qlonglong>, rows);
    insertNames();
    QString sql;
    // The rows are checked first; the same call hands out the statement it ran, so that the plan
    // examined below belongs to that very search.
    QCOMPARE(found(LetterCase::Upper, op, text, true, &sql), rows);

    // The plan, its values written in as literals.
    Query q;
    q.setDatabase(m_db->db());
    q.setSqlText(sql);
    const ParsedSql parsed = parseSql(sql);
    Field nome(&q, QStringLiteral("nome"), FieldKind::Text);
    const std::optional<IndexedColumn> indexed =
        PesquisaSql::indexedColumn(m_db->db(), kMaterials, QStringLiteral("nome"));
    // found() does not return its values, so the condition is built a second time from the same
    // arguments to get them by parameter name.
    const SqlCompare::Condition condition =
        PesquisaSql::conditionLine(nome, LetterCase::Upper, op, text, indexed);
    // A name that occurs twice in the statement needs its value twice, so the list follows the
    // occurrences and not the distinct names.
    QVariantList values;
    for (const QString& name : parsed.occurrences)
        values << condition.values.value(name);
    QSqlQuery plan = m_db->db().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + parsed.text, values);
    QStringList steps;
    // Column 3 of EXPLAIN QUERY PLAN is the readable description of a step.
    while (plan.next())
        steps << plan.value(3).toString();
    const QString joined = steps.join(QLatin1Char('\n'));
    // The list's contains() wants a whole step equal to this text, so a longer step that merely
    // begins the same way does not count as reading every row.
    const bool scans = steps.contains(QStringLiteral("SCAN vorta_mat.material"));
    QVERIFY2(scans == index.isEmpty() && joined.contains(index), qPrintable(joined));
}

void TstPesquisaIndice::hostWritesKeepTheIndex() {
    // The host's own connection: plain SQLite, none of the module's functions.
    const QString folder = m_db->url().mid(int(qstrlen("sqlite:")));
    {
        // The connection and its query live in a block of their own: removeDatabase() below must
        // not run while an object still uses the connection.
        QSqlDatabase host =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("host-plain"));
        host.setDatabaseName(QDir(folder).filePath(QStringLiteral("main.db")));
        QVERIFY(host.open());
        QSqlQuery q(host);
        QVERIFY(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS vorta_mat")
                           .arg(QDir(folder).filePath(QStringLiteral("vorta_mat.db")))));
        // One statement for each way a row can change under the index: added, renamed, given
        // another code, deleted. What remains is code 1 as "VÁLVULA GAVETA" and code 4 as
        // "mangueira".
        for (const QString& sql :
             {QStringLiteral("INSERT INTO vorta_mat.material (codigo_material, nome) VALUES "
                             "(1, 'válvula esfera'), (2, 'straße'), (3, 'mangueira')"),
              QStringLiteral("UPDATE vorta_mat.material SET nome = 'VÁLVULA GAVETA' WHERE "
                             "codigo_material = 1"),
              QStringLiteral("UPDATE vorta_mat.material SET codigo_material = 4 WHERE "
                             "codigo_material = 3"),
              QStringLiteral("DELETE FROM vorta_mat.material WHERE codigo_material = 2")})
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        // FTS5 takes a value written to the column named after the table as a command, so no row
        // is stored here. The statement fails if the check finds the index inconsistent.
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO vorta_mat.material_nome_busca "
                                       "(material_nome_busca) VALUES ('integrity-check')")),
                 qPrintable(q.lastError().text()));
        q.finish();
        host.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("host-plain"));

    struct Case {
        QString op, text;
        QList<qlonglong> rows;
    };
    // The cases look for what must be gone as well as what must be there: the old name of code 1,
    // the deleted "straße", and "mangueira" under its new code 4 instead of 3.
    const QList<Case> cases = {
        {QStringLiteral("Contendo"), QStringLiteral("válvula"), {}},
        {QStringLiteral("Contendo"), QStringLiteral("VÁLVULA GAV"), {1}},
        {QStringLiteral("Contendo"), QStringLiteral("esfera"), {}},
        {QStringLiteral("Contendo"), QStringLiteral("strasse"), {}},
        {QStringLiteral("Iniciado"), QStringLiteral("mangue"), {4}},
        {QStringLiteral("Contendo"), QStringLiteral("gueira"), {4}},
    };
    for (const Case& c : cases) {
        // Running both ways tells a stale index apart from a wrong condition: if the second line
        // fails too, the index is not to blame.
        QCOMPARE(found(LetterCase::Upper, c.op, c.text, true), c.rows);
        QCOMPARE(found(LetterCase::Upper, c.op, c.text, false), c.rows);
    }

    // Emptied and made again over the rows already there (a database from before the index),
    // the index finds the same.
    m_db->db().exec(QStringLiteral("INSERT INTO vorta_mat.material_nome_busca "
                                   "(material_nome_busca) VALUES ('delete-all')"));
    m_db->db().exec(QStringLiteral("DELETE FROM vorta_mat.material_nome_busca_extra"));
    // Finding nothing here proves that the index was really emptied and that the search depends on
    // it. Without this step the checks after create() could pass on the old entries.
    QCOMPARE(found(LetterCase::Upper, QStringLiteral("Contendo"), QStringLiteral("gueira"), true),
             QList<qlonglong>{});
    SearchIndexes::create(m_db->db());
    for (const Case& c : cases)
        QCOMPARE(found(LetterCase::Upper, c.op, c.text, true), c.rows);
}

void TstPesquisaIndice::indexedColumnOnlyForStraightColumns_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("table"); // empty: none
    QTest::newRow("column") << kMaterials << "nome"
                            << "material";
    // The output name is followed back through its alias and the table's alias to the column it
    // stands for.
    QTest::newRow("renamed") << "SELECT m.nome AS descricao FROM vorta_mat.material m"
                             << "descricao"
                             << "material";
    // Both tables have a column nome. The output called nome belongs to funcionario, while the
    // other one is even named like a table.
    QTest::newRow("joined")
        << "SELECT f.nome, m.nome AS material FROM vorta_rh.funcionario f "
           "JOIN vorta_mat.material m ON m.codigo_material = f.codigo_funcionario"
        << "nome"
        << "funcionario";
    // The output keeps the column's name but is computed, so an index on the stored value says
    // nothing certain about it.
    QTest::newRow("expression") << "SELECT nome || '' AS nome FROM vorta_mat.material"
                                << "nome"
                                << "";
    QTest::newRow("unindexed column") << "SELECT codigo_unidade_medida FROM vorta_mat.material"
                                      << "codigo_unidade_medida"
                                      << "";
    // No value is given for the parameter: the lookup has to work on a statement that is not ready
    // to run.
    QTest::newRow("statement with values")
        << "SELECT nome FROM vorta_mat.material WHERE codigo_familia = :FAMILIA"
        << "nome"
        << "material";
}

void TstPesquisaIndice::indexedColumnOnlyForStraightColumns() {
    QFETCH(QString, sql);
    QFETCH(QString, field);
    QFETCH(QString, table);
    const std::optional<IndexedColumn> indexed = PesquisaSql::indexedColumn(m_db->db(), sql, field);
    // No result is compared as a null QString, which equals an empty one.
    QCOMPARE(indexed ? indexed->table : QString(), table);

    // Without its trigram table the column is searched as any other.
    if (!table.isEmpty()) {
        // The same question is asked again on the same connection after the drop, so an answer
        // remembered from the first call would fail the test.
        m_db->db().exec(
            QStringLiteral("DROP TABLE %1.%2").arg(indexed->schema, indexed->ftsTable()));
        QVERIFY(!PesquisaSql::indexedColumn(m_db->db(), sql, field));
    }
}

QTEST_MAIN(TstPesquisaIndice)
#include "tst_pesquisaindice.moc"
