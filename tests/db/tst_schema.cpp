// vorta-db as a user runs it: creating, refusing, checking and querying a database.
#include "Database.h"
#include "DatabaseError.h"
#include "DbUrl.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace vorta;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run vortaDb(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VORTA_DB_BIN), args);
    p.waitForFinished(240000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

bool postgres() {
    return qEnvironmentVariable("VORTA_TEST_DB").startsWith(QLatin1String("postgres"));
}

// A fresh empty database on the backend under test, dropped at the end.
class Target {
public:
    Target() {
        if (postgres()) {
            m_name =
                QStringLiteral("vorta_cli_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
            Database admin =
                Database::open(qEnvironmentVariable("VORTA_TEST_DB"), QStringLiteral("admin"));
            admin.exec(QStringLiteral("CREATE DATABASE %1").arg(m_name));
            DbUrl u = DbUrl::parse(qEnvironmentVariable("VORTA_TEST_DB"));
            u.database = m_name;
            url = u.toString();
        } else {
            url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("demo"));
        }
    }
    ~Target() {
        if (!m_name.isEmpty()) {
            Database(QStringLiteral("admin"))
                .exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
            Database::close(QStringLiteral("admin"));
        }
    }
    QString url;

private:
    QTemporaryDir m_dir;
    QString m_name;
};

} // namespace

class TstSchema : public QObject {
    Q_OBJECT
private slots:
    void initCheckAndRefuseWithoutForce();
    void checkReportsTheSearchIndexes_data();
    void checkReportsTheSearchIndexes();
    void sqlPrintsRowsDatesAndNulls();
    void sqlReportsTheDriverErrorWithExitOne();
    void unusableTargetsGiveOneLineAndExitTwo_data();
    void unusableTargetsGiveOneLineAndExitTwo();
    void demoHasTheSameRowCountsOnBothBackends();
    void deletingABatchWithRequisitionsIsRefused();
    void requisitionIdsAreNeverGivenTwice();
};

void TstSchema::initCheckAndRefuseWithoutForce() {
    Target t;
    Run r = vortaDb({QStringLiteral("init"), t.url, QStringLiteral("--demo")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = vortaDb({QStringLiteral("check"), t.url});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("versão do esquema\t1\n")));
    QVERIFY2(r.out.contains(
                 QRegularExpression(QStringLiteral("vorta_mat\\.solicitacao_compra\\t[1-9]"))),
             qPrintable(r.out));

    // A second init must not touch the data.
    vortaDb({QStringLiteral("sql"), t.url, QStringLiteral("DELETE FROM vorta.vorta_session")});
    r = vortaDb({QStringLiteral("init"), t.url});
    QCOMPARE(r.code, 2);
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QVERIFY(r.err.contains(QStringLiteral("--force")));
    r = vortaDb({QStringLiteral("sql"), t.url,
                 QStringLiteral("SELECT count(*) AS n FROM vorta_mat.solicitacao_compra")});
    QVERIFY(r.out.split(QLatin1Char('\n')).value(1).toInt() > 0);

    r = vortaDb({QStringLiteral("init"), t.url, QStringLiteral("--force")});
    QCOMPARE(r.code, 0);
    r = vortaDb({QStringLiteral("sql"), t.url,
                 QStringLiteral("SELECT count(*) AS n FROM vorta_mat.solicitacao_compra")});
    QCOMPARE(r.out, QStringLiteral("n\n0\n"));
}

void TstSchema::checkReportsTheSearchIndexes_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("drop");
    if (postgres()) {
        QTest::newRow("trigram index") << "vorta_mat.ix_material_nome_trgm"
                                       << "DROP INDEX vorta_mat.ix_material_nome_trgm";
        return;
    }
    QTest::newRow("index") << "vorta_mat.ix_material_grupo"
                           << "DROP INDEX vorta_mat.ix_material_grupo";
    QTest::newRow("trigram table") << "vorta_mat.material_nome_busca"
                                   << "DROP TABLE vorta_mat.material_nome_busca";
    QTest::newRow("extra rows") << "vorta_fis.conta_contabil_descricao_busca_extra"
                                << "DROP TABLE vorta_fis.conta_contabil_descricao_busca_extra";
    QTest::newRow("prefix index") << "vorta_ger.ix_objeto_custo_descricao_busca"
                                  << "DROP INDEX vorta_ger.ix_objeto_custo_descricao_busca";
    QTest::newRow("trigger") << "vorta_rh.tr_funcionario_nome_busca_upd"
                             << "DROP TRIGGER vorta_rh.tr_funcionario_nome_busca_upd";
}

void TstSchema::checkReportsTheSearchIndexes() {
    QFETCH(QString, object);
    QFETCH(QString, drop);
    Target t;
    Run r = vortaDb({QStringLiteral("init"), t.url});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = vortaDb({QStringLiteral("check"), t.url});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("índice %1\tpresente\n").arg(object)),
             qPrintable(r.out));
    QVERIFY(r.out.contains(
        QStringLiteral("índice vorta_mat.ix_solicitacao_compra_material\tpresente")));

    // A database that lost one still opens, but the check says which and fails.
    r = vortaDb({QStringLiteral("sql"), t.url, drop});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = vortaDb({QStringLiteral("check"), t.url});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(QStringLiteral("índice %1\tausente\n").arg(object)), qPrintable(r.out));
    QVERIFY2(r.err.contains(object), qPrintable(r.err));
}

void TstSchema::sqlPrintsRowsDatesAndNulls() {
    Target t;
    QCOMPARE(vortaDb({QStringLiteral("init"), t.url}).code, 0);
    Run r =
        vortaDb({QStringLiteral("sql"), t.url, QStringLiteral("--user"), QStringLiteral("maria"),
                 QStringLiteral("SELECT 'a' AS \"Texto\", NULL AS \"Nada\", add_days('2024-03-05 "
                                "07:08:09', 0) AS \"Quando\"")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(r.out, QStringLiteral("Texto\tNada\tQuando\na\t\t05/03/2024 07:08:09\n"));
    if (!postgres()) {
        r = vortaDb({QStringLiteral("sql"), t.url, QStringLiteral("--user"),
                     QStringLiteral("maria"), QStringLiteral("SELECT db_user() AS u")});
        QCOMPARE(r.out, QStringLiteral("u\nMARIA\n"));
    }
    r = vortaDb(
        {QStringLiteral("sql"), t.url,
         QStringLiteral(
             "INSERT INTO vorta.vorta_session (name, n_value, c_value) VALUES ('x', 1, 'y')")});
    QCOMPARE(r.out, QStringLiteral("1\n"));
}

void TstSchema::sqlReportsTheDriverErrorWithExitOne() {
    Target t;
    QCOMPARE(vortaDb({QStringLiteral("init"), t.url}).code, 0);
    const Run r =
        vortaDb({QStringLiteral("sql"), t.url, QStringLiteral("SELECT * FROM vorta.nao_existe")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("nao_existe")), qPrintable(r.err));
}

void TstSchema::unusableTargetsGiveOneLineAndExitTwo_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("bad url") << QStringList{QStringLiteral("init"), QStringLiteral("mysql://x/y")};
    QTest::newRow("unwritable folder")
        << QStringList{QStringLiteral("init"), QStringLiteral("sqlite:/proc/vorta/demo")};
    QTest::newRow("missing folder")
        << QStringList{QStringLiteral("check"), QStringLiteral("sqlite:/nonexistent/vorta")};
    QTest::newRow("unreachable server")
        << QStringList{QStringLiteral("check"),
                       QStringLiteral("postgresql://postgres@/nonexistent-socket-dir:5999/x")};
    QTest::newRow("password in url") << QStringList{
        QStringLiteral("check"), QStringLiteral("postgresql://postgres:secret@localhost:5432/x")};
}

void TstSchema::unusableTargetsGiveOneLineAndExitTwo() {
    QFETCH(QStringList, args);
    const Run r = vortaDb(args);
    QCOMPARE(r.code, 2);
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QVERIFY(!r.err.contains(QStringLiteral("secret")));
}

void TstSchema::demoHasTheSameRowCountsOnBothBackends() {
    if (!postgres())
        QSKIP("compares against PostgreSQL; runs in the PostgreSQL pass");
    QTemporaryDir dir;
    const QString lite = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("demo"));
    Target pg;
    QCOMPARE(vortaDb({QStringLiteral("init"), lite, QStringLiteral("--demo")}).code, 0);
    QCOMPARE(vortaDb({QStringLiteral("init"), pg.url, QStringLiteral("--demo")}).code, 0);
    auto counts = [](const QString& url) {
        QStringList lines = vortaDb({QStringLiteral("check"), url})
                                .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Our own bookkeeping tables differ by backend, and so do the indexes (each backend's
        // search indexes); the module's tables must not.
        lines.removeIf([](const QString& l) {
            return l.startsWith(QStringLiteral("índice ")) ||
                   l.startsWith(QLatin1String("vorta.vorta_sequences")) ||
                   l.startsWith(QLatin1String("vorta.vorta_routines")) ||
                   l.startsWith(QLatin1String("vorta.vorta_session"));
        });
        return lines;
    };
    QCOMPARE(counts(lite), counts(pg.url));
}

void TstSchema::deletingABatchWithRequisitionsIsRefused() {
    vorta::test::TestDatabase t;
    Database& db = t.db();
    const QVariant batch = db.scalar(
        QStringLiteral("SELECT min(id_solicitacao_lote) FROM vorta_mat.solicitacao_compra WHERE "
                       "id_solicitacao_lote IS NOT NULL"));
    QVERIFY(!batch.isNull());
    QVERIFY_THROWS_EXCEPTION(
        vorta::DatabaseError,
        db.exec(
            QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote WHERE id_solicitacao_lote = ?"),
            {batch}));
    QCOMPARE(
        db.scalar(
              QStringLiteral(
                  "SELECT count(*) FROM vorta_mat.solicitacao_lote WHERE id_solicitacao_lote = ?"),
              {batch})
            .toInt(),
        1);
}

// The screens and the attachments refer to a requisition by its id: a deleted one's id must
// not come back for another.
void TstSchema::requisitionIdsAreNeverGivenTwice() {
    vorta::test::TestDatabase t(vorta::test::TestDatabase::Seed::Empty);
    Database& db = t.db();
    auto insert = [&](int number) {
        db.exec(
            QStringLiteral(
                "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
                "codigo_empresa) VALUES (2024, ?, 1)"),
            {number});
        return db
            .scalar(QStringLiteral("SELECT id_solicitacao_compra FROM vorta_mat.solicitacao_compra "
                                   "WHERE ano_solicitacao = 2024 AND numero_solicitacao = ?"),
                    {number})
            .toLongLong();
    };
    insert(1);
    const qlonglong highest = insert(2);
    db.exec(
        QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra WHERE id_solicitacao_compra = ?"),
        {highest});
    const qlonglong next = insert(3);
    QVERIFY2(next > highest,
             qPrintable(QStringLiteral("%1 after %2 was deleted").arg(next).arg(highest)));
}

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
