// vorta-carga, small: two clients on one database (both backends), and its check, which must
// name each kind of damage planted into a database after a clean run.
#include "Database.h"
#include "DbUrl.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace vorta;

namespace {

// Runs the vorta-carga program as a child process and judges it by its exit code and printed text.
// One test lets two clients save and expects no anomaly; the other makes a clean run, plants one
// kind of damage by SQL or by extra journal lines, and runs --check-only on the same database and
// journals. roda() returns code and text in a Saida, where -1 stands for a run without a normal
// end. novoBanco() gives each test row a database of its own and notes those made on a server,
// which cleanup() drops.
struct Saida {
    int codigo = -1;
    QString texto;
};

Saida roda(const QStringList& args) {
    QProcess p;
    // Error output joins the normal output, so the text shown when a check fails holds both in one
    // piece.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VORTA_CARGA), args);
    Saida s;
    // Ten minutes. It also returns false if the program could not be started. The code then stays
    // -1, which matches neither the 0 nor the 1 the tests expect.
    if (!p.waitForFinished(600000)) {
        p.kill();
        // Waits for the killed process to end, so that p is not destroyed while it is still
        // running.
        p.waitForFinished();
        s.texto = QStringLiteral("vorta-carga did not finish");
        return s;
    }
    s.texto = QString::fromUtf8(p.readAll());
    // The exit code means nothing after a crash, so -1 takes its place.
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return s;
}

} // namespace

class TstCarga : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void twoClientsLeaveNoAnomaly();
    void checkNamesPlantedDamage_data();
    void checkNamesPlantedDamage();

private:
    // A new empty database: a database of the server VORTA_TEST_DB names, or a folder.
    QString novoBanco();

    // Holds the folder databases and all journals, and deletes them with the test object.
    QTemporaryDir m_pasta;
    // Names of server databases still to be dropped; stays empty when the databases are folders.
    QStringList m_bancos;
    // Shared by the folder databases and the journal folders, so no name comes twice: with
    // folders, one row uses db1 and diarios-2, the next db3 and diarios-4.
    int m_numero = 0;
};

QString TstCarga::novoBanco() {
    const QString servidor = qEnvironmentVariable("VORTA_TEST_DB");
    if (!servidor.startsWith(QLatin1String("postgres")))
        return QStringLiteral("sqlite:") + m_pasta.filePath(QStringLiteral("db%1").arg(++m_numero));
    // Database names are shared by the whole server, so twelve random hex digits keep parallel
    // runs apart. Letters, digits and an underscore need no quoting in the CREATE DATABASE below.
    const QString nome =
        QStringLiteral("carga_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    {
        // The inner block ends the handle's life before its connection is closed by name.
        Database admin = Database::open(servidor, QStringLiteral("carga-admin"));
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(nome));
    }
    Database::close(QStringLiteral("carga-admin"));
    m_bancos << nome;
    // Keeps everything else in the server's address and replaces only the database.
    DbUrl url = DbUrl::parse(servidor);
    url.database = nome;
    return url.toString();
}

void TstCarga::cleanup() {
    if (m_bancos.isEmpty())
        return;
    {
        // Connects to the database the variable names, because PostgreSQL will not drop the one a
        // session is connected to. FORCE ends sessions that a killed run may have left in the
        // others.
        Database admin =
            Database::open(qEnvironmentVariable("VORTA_TEST_DB"), QStringLiteral("carga-admin"));
        for (const QString& nome : std::as_const(m_bancos))
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome));
    }
    Database::close(QStringLiteral("carga-admin"));
    m_bancos.clear();
}

void TstCarga::twoClientsLeaveNoAnomaly() {
    const QString diarios = m_pasta.filePath(QStringLiteral("diarios-dois"));
    const Saida s =
        roda({novoBanco(), QStringLiteral("--clients"), QStringLiteral("2"),
              QStringLiteral("--saves"), QStringLiteral("20"), QStringLiteral("--closers"),
              QStringLiteral("1"), QStringLiteral("--journals"), diarios});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QLatin1String("anomalias: 0\n")), qPrintable(s.texto));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("gravações: (\\d+) \\(confirmadas (\\d+)"))
            .match(s.texto);
    QVERIFY2(m.hasMatch(), qPrintable(s.texto));
    // Two clients with 20 saves each make at least 40.
    QVERIFY2(m.captured(1).toInt() >= 40, qPrintable(s.texto));
    // Without a confirmed save the check would have had nothing to find, and its zero anomalies
    // would prove nothing.
    QVERIFY2(m.captured(2).toInt() > 0, qPrintable(s.texto));
    // One journal for each client; the closer adds none under this pattern.
    QCOMPARE(QDir(diarios).entryList({QStringLiteral("diario-*.jsonl")}, QDir::Files).size(), 2);
}

void TstCarga::checkNamesPlantedDamage_data() {
    // Statements run on the database after a clean run, a journal line appended, and a text
    // the check must report.
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("diario");
    QTest::addColumn<QString>("anomalia");

    // The markers are filled in order with the item number, the batch and the material:
    // arg(999999).arg(3).arg(4) gives 2026/999999 in batch 3 for material 4.
    const QString item =
        QStringLiteral("INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, "
                       "numero_solicitacao, id_solicitacao_lote, origem, codigo_empresa, data, "
                       "tipo, forma, codigo_material, quantidade, codigo_unidade_medida, "
                       "codigo_almoxarifado, aprovado, ordem_compra, "
                       "codigo_objeto_custo_orcamento, codigo_empenho) VALUES (2026, %1, %2, "
                       "'L', 1, sysdate(), 1, 1, %3, 1, 'UN', 1, 'P', 0, 30, 110401)");
    QTest::newRow("row lost") << QStringList{QStringLiteral(
                                     "DELETE FROM vorta_mat.solicitacao_compra WHERE "
                                     "ano_solicitacao = 2000 AND numero_solicitacao = 3")}
                              << QString() << "2000/3 confirmada e perdida";
    QTest::newRow("row nobody wrote") << QStringList{item.arg(999999).arg(3).arg(4)} << QString()
                                      << "2026/999999 no banco sem inclusão confirmada";
    // No journal records a quantity of 123 for this item, so the value in the row has no known
    // writer.
    QTest::newRow("value nobody wrote")
        << QStringList{QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET quantidade = 123 "
                                      "WHERE ano_solicitacao = 2000 AND numero_solicitacao = 1")}
        << QString() << "2000/1 gravada como quantidade 123";
    QTest::newRow("derived column missing")
        << QStringList{QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET "
                                      "codigo_unidade_medida = NULL WHERE ano_solicitacao = 2000 "
                                      "AND numero_solicitacao = 3")}
        << QString() << "2000/3 meio gravada";
    // Batch 2 starts with a group whose rule has one level; material 1's has two.
    QTest::newRow("authority rule")
        << QStringList{item.arg(999998).arg(2).arg(1)} << QString()
        << "lote 2: 2026/999998 (material 1) fora da regra de alçada do primeiro item 2000/2";
    // Sets the closing date without the closing user. The next row sets both, so there the batch
    // counts as properly closed and the item changed afterwards is the damage.
    QTest::newRow("half closed") << QStringList{QStringLiteral(
                                        "UPDATE vorta_mat.solicitacao_lote SET data_fechamento = "
                                        "sysdate() WHERE id_solicitacao_lote = 2")}
                                 << QString() << "lote 2 meio fechado";
    QTest::newRow("item written in a closed batch")
        << QStringList{QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET data_fechamento = "
                                      "sysdate(), usuario_fechamento = 'OUTRO' WHERE "
                                      "id_solicitacao_lote = 1"),
                       QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET observacao = 'X' "
                                      "WHERE ano_solicitacao = 2000 AND numero_solicitacao = 1")}
        << QString() << "lote 1 fechado e mesmo assim 2000/1 gravada (altera)";
    // The journal says the insert of 2000/1 failed, yet that item is in the database.
    QTest::newRow("refused save left its row")
        << QStringList{}
        << R"({"op":"inclui","cliente":9,"lote":1,"ano":2000,"numero":1,"ok":false})"
        << "inclusão recusada de 2000/1 (cliente 9) deixou a linha no banco";
    // One line is enough, because 2000/2 already counts as included.
    QTest::newRow("number drawn twice")
        << QStringList{}
        << R"({"op":"inclui","cliente":9,"lote":1,"ano":2000,"numero":2,"ok":true,"quantidade":7,"material":3})"
        << "2000/2 incluída duas vezes";
    // Both changes start from 7, one going to 5 and the other to 6. The second should have found
    // 5, so one of the two updates was overwritten unseen.
    QTest::newRow("lost update")
        << QStringList{}
        << R"({"op":"altera","cliente":9,"lote":3,"ano":2000,"numero":3,"anterior":7,"quantidade":5,"material":4,"ok":true})"
           "\n"
           R"({"op":"altera","cliente":9,"lote":3,"ano":2000,"numero":3,"anterior":7,"quantidade":6,"material":4,"ok":true})"
        << "atualização perdida em 2000/3";
}

void TstCarga::checkNamesPlantedDamage() {
    QFETCH(QStringList, sql);
    QFETCH(QString, diario);
    QFETCH(QString, anomalia);

    // One client whose only saves are modifies of its batches' first items keeps the seed
    // items in place for the planting; nothing is added or deleted when --saves is 0.
    const QString url = novoBanco();
    const QString diarios = m_pasta.filePath(QStringLiteral("diarios-%1").arg(++m_numero));
    const Saida limpa =
        roda({url, QStringLiteral("--clients"), QStringLiteral("1"), QStringLiteral("--saves"),
              QStringLiteral("0"), QStringLiteral("--journals"), diarios});
    // The database must be clean before the planting, or an anomaly found later could not be put
    // down to the planted damage.
    QVERIFY2(limpa.codigo == 0, qPrintable(limpa.texto));

    {
        ConnectOptions options;
        options.user = QStringLiteral("CARGA");
        Database db = Database::open(url, QStringLiteral("carga-planta"), options);
        for (const QString& s : sql)
            db.exec(s);
    }
    // The planting connection is closed before the checking process opens the same database.
    Database::close(QStringLiteral("carga-planta"));
    if (!diario.isEmpty()) {
        // A file of its own leaves the clean run's journal as it was. The block closes it, which
        // flushes the lines before the check reads them.
        QFile f(QDir(diarios).filePath(QStringLiteral("diario-9.jsonl")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(diario.toUtf8() + '\n');
    }
    const Saida s = roda({url, QStringLiteral("--check-only"), diarios});
    // Exactly 1 is required, so a crash or timeout, which gives -1, does not pass for damage
    // found.
    QVERIFY2(s.codigo == 1, qPrintable(s.texto));
    // The prefix is joined directly to the expected text, so the text must open the report line
    // and not merely appear somewhere in it.
    QVERIFY2(s.texto.contains(QStringLiteral("ANOMALIA: ") + anomalia), qPrintable(s.texto));
}

QTEST_MAIN(TstCarga)
#include "tst_carga.moc"
