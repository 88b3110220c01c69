// Two users on one requisition, each in a session of their own: the second save over a row the
// first changed (or deleted) since the second read it fails with the stale-record error, writes
// nothing, and leaves the first user's save as it was.
#include "DatabaseError.h"
#include "DetailParts.h"
#include "Query.h"
#include "SolicitacaoCompraUpdate.h"
#include "TestDatabase.h"
#include "UpdateSql.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

using namespace vorta;
using vorta::test::TestDatabase;

namespace {

// The row as both screens read it: the view's columns.
const char* const kItem = R"(SELECT v.*
  FROM vorta_mat.v_solicitacao_compra_usuario v
 WHERE v.ano_solicitacao = :ano AND v.numero_solicitacao = :numero)";

// One user's session on the requisition: the cached query and its statements.
struct Usuario {
    // Opening comes last: by then the text, the two key parameters and the update statements are
    // in place, and the row is read as it stands at that moment. A later save is compared with
    // that reading, so a Usuario must be built before the change it is meant to miss.
    explicit Usuario(const Database& db) {
        query.setDatabase(db);
        query.setCachedUpdates(true);
        query.setSqlText(QString::fromUtf8(kItem));
        preparaUpdateSolicitacaoCompra(update);
        query.setUpdateObject(&update);
        query.paramByName(QStringLiteral("ano")).setValue(2026);
        query.paramByName(QStringLiteral("numero")).setValue(7001);
        query.open();
    }
    void define(const QString& field, const QVariant& value) {
        if (!query.isEditing())
            query.edit();
        query.fieldByName(field).setValue(value);
    }
    // The save of a detail screen: post and apply in one transaction, then the cache is done.
    void grava() {
        // An error from applyUpdates passes through here to the caller, so commitUpdates below is
        // skipped and the cache is settled only after a successful transaction.
        runSaveTransaction(query.database(), [this] {
            query.post();
            query.applyUpdates();
        });
        query.commitUpdates();
    }
    void exclui() {
        runSaveTransaction(query.database(), [this] {
            query.deleteRecord();
            query.applyUpdates();
        });
        query.commitUpdates();
    }

    Query query;
    UpdateSql update;
};

using Mudanca = std::function<void(Usuario&)>;

} // namespace

// Lets the std::function travel through QVariant as a test data column. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Mudanca)

class TstConcorrencia : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondSaveIsStale_data();
    void secondSaveIsStale();
    void savesInTurnGoThrough();

private:
    // Reads one column of row 7001 on the first session. The name is pasted into the text because
    // a column cannot be a bound value, so pass literals.
    QVariant valor(const char* name) {
        return m_tdb->db().scalar(QStringLiteral("SELECT %1 FROM vorta_mat.solicitacao_compra "
                                                 "WHERE ano_solicitacao = 2026 AND "
                                                 "numero_solicitacao = 7001")
                                      .arg(QLatin1String(name)));
    }

    std::unique_ptr<TestDatabase> m_tdb;
    Database m_segunda;
};

void TstConcorrencia::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    // Decimals, dates and empty columns: a modify must compare them all exactly as read.
    m_tdb->db().exec(QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
        "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, codigo_material, "
        "quantidade, codigo_unidade_medida, marca, observacao, previsao_entrega, "
        "codigo_almoxarifado, codigo_funcionario, prioridade, aprovado, ordem_compra) VALUES "
        "(2026, 7001, NULL, 'P', 1, trunc_day(sysdate()), 1, 1, 1001, 2.5, 'UN', 'SKF', NULL, "
        "add_days(trunc_day(sysdate()), 12), 1, 1, 0, 'P', 0)"));
    m_segunda = m_tdb->openSecond(QStringLiteral("segunda-sessao"));
}

void TstConcorrencia::cleanup() {
    m_segunda = Database();
    Database::close(QStringLiteral("segunda-sessao"));
    m_tdb.reset();
}

void TstConcorrencia::secondSaveIsStale_data() {
    QTest::addColumn<Mudanca>("primeiro");
    // The first user's save as it must stay: column and value (empty: the row is gone).
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("esperado");

    // The one case where both users change the same column: 2.5 becomes 0.75 here, and the second
    // user's 9 must not replace it.
    QTest::newRow("quantity") << Mudanca([](Usuario& u) {
        u.define(QStringLiteral("QUANTIDADE"), 0.75);
        u.grava();
    }) << "quantidade" << QVariant(0.75);
    QTest::newRow("brand") << Mudanca([](Usuario& u) {
        u.define(QStringLiteral("MARCA"), QStringLiteral("NSK"));
        u.grava();
    }) << "marca" << QVariant(QStringLiteral("NSK"));
    QTest::newRow("notes from empty") << Mudanca([](Usuario& u) {
        u.define(QStringLiteral("OBSERVACAO"), QStringLiteral("URGENTE"));
        u.grava();
    }) << "observacao" << QVariant(QStringLiteral("URGENTE"));
    QTest::newRow("material") << Mudanca([](Usuario& u) {
        u.define(QStringLiteral("CODIGO_MATERIAL"), 1002);
        u.grava();
    }) << "codigo_material" << QVariant(1002);
    QTest::newRow("delivery date") << Mudanca([](Usuario& u) {
        u.define(QStringLiteral("PREVISAO_ENTREGA"), QDateTime(QDate(2031, 3, 4), QTime(0, 0)));
        u.grava();
    }) << "previsao_entrega" << QVariant(QDateTime(QDate(2031, 3, 4), QTime(0, 0)));
    QTest::newRow("approved") << Mudanca([](Usuario& u) {
        u.define(QStringLiteral("APROVADO"), QStringLiteral("S"));
        u.grava();
    }) << "aprovado" << QVariant(QStringLiteral("S"));
    // The empty column name sends the test to the row count, as there is no value left to compare.
    QTest::newRow("deleted") << Mudanca([](Usuario& u) { u.exclui(); }) << QString() << QVariant();
}

void TstConcorrencia::secondSaveIsStale() {
    QFETCH(Mudanca, primeiro);
    QFETCH(QString, coluna);
    QFETCH(QVariant, esperado);

    // Both sessions read the row before the first one saves. Built after primeiro(a), b would hold
    // the new values and its save would be valid.
    Usuario a(m_tdb->db());
    Usuario b(m_segunda);
    QCOMPARE(b.query.recordCount(), 1);
    primeiro(a);

    // None of the cases touches USO_INTERNO. With "brand", for example, the two users change
    // different columns and the second save must still fail: the conflict is on the row, not on
    // the column.
    b.define(QStringLiteral("USO_INTERNO"), QStringLiteral("DO SEGUNDO USUARIO"));
    b.define(QStringLiteral("QUANTIDADE"), 9);
    try {
        b.grava();
        QFAIL("the second save went through");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().startsWith(UpdateSql::staleRecordMessage()), qPrintable(e.message()));
    }
    // grava left by exception, so the transaction must have been ended on that way out; nothing
    // later in the test would end it.
    QVERIFY(!m_segunda.inTransaction());
    const QString onde =
        QStringLiteral(" FROM vorta_mat.solicitacao_compra WHERE ano_solicitacao = 2026 AND "
                       "numero_solicitacao = 7001");
    if (coluna.isEmpty()) {
        QCOMPARE(m_tdb->db().scalar(QStringLiteral("SELECT COUNT(*)") + onde).toInt(), 0);
        return;
    }
    QVERIFY(valor("uso_interno").isNull());
    const QVariant gravado = m_tdb->db().scalar(QStringLiteral("SELECT ") + coluna + onde);
    // Numbers are compared as doubles, so the type the driver returns for a numeric column does
    // not matter: 1002 given as an int equals 1002.0 read back.
    if (esperado.typeId() == QMetaType::QDateTime)
        QCOMPARE(gravado.toDateTime(), esperado.toDateTime());
    else if (esperado.typeId() == QMetaType::Double || esperado.typeId() == QMetaType::Int)
        QCOMPARE(gravado.toDouble(), esperado.toDouble());
    else
        QCOMPARE(gravado.toString(), esperado.toString());
    if (coluna != QLatin1String("quantidade"))
        QCOMPARE(valor("quantidade").toDouble(), 2.5);
}

// Saves that follow each other, each session reading the row anew, all go through: every
// column compares equal to the row as read after the other's write (decimals, dates, empty).
void TstConcorrencia::savesInTurnGoThrough() {
    // QUANTIDADE comes twice, so its second write has to match a stored 0.1, a fraction that
    // binary floating point cannot hold exactly. MARCA is cleared to null, and the steps after it
    // must then match that null.
    const struct {
        const char* campo;
        QVariant valor;
    } passos[] = {
        {"QUANTIDADE", 0.1},
        {"PREVISAO_ENTREGA", QDateTime(QDate(2030, 1, 31), QTime(0, 0))},
        {"OBSERVACAO", QStringLiteral("ÇÃO ÀS 10h")},
        {"MARCA", QVariant()},
        {"QUANTIDADE", 1234.5678},
        {"USO_INTERNO", QStringLiteral("FIM")},
    };
    int vez = 0;
    for (const auto& passo : passos) {
        // Turns 0, 2 and 4 go to the first session and 1, 3 and 5 to the second. A new Usuario
        // each turn reads the row after the previous write; one kept across turns would be stale
        // by its second save.
        Usuario u(vez++ % 2 == 0 ? m_tdb->db() : m_segunda);
        u.define(QString::fromLatin1(passo.campo), passo.valor);
        try {
            u.grava();
        } catch (const DatabaseError& e) {
            QFAIL(
                qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(passo.campo), e.message())));
        }
    }
    QCOMPARE(valor("quantidade").toDouble(), 1234.5678);
    QCOMPARE(valor("previsao_entrega").toDateTime(), QDateTime(QDate(2030, 1, 31), QTime(0, 0)));
    QCOMPARE(valor("observacao").toString(), QStringLiteral("ÇÃO ÀS 10h"));
    QVERIFY(valor("marca").isNull());
    QCOMPARE(valor("uso_interno").toString(), QStringLiteral("FIM"));
}

QTEST_MAIN(TstConcorrencia)
#include "tst_concorrencia.moc"
