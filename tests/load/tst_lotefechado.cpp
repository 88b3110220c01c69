// A batch closed by another user while this one has it open: adding, changing or deleting an
// item is refused with the stale-record error and writes nothing; with the batch still open the
// same actions go through.
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_SolicitacaoCompraLote.h"
#include "U_SolicitacaoCompraLoteDetalhe.h"
#include "UpdateSql.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <functional>
#include <memory>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;

class TstLoteFechado : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { createF_PesquisaGlobal5(); }
    void cleanupTestCase() { destroyF_PesquisaGlobal5(); }
    void init();
    void cleanup();
    void itemActions_data();
    void itemActions();

private:
    Database& db() { return m_tdb->db(); }
    // The requisition screen the next click opens: QUANTIDADE set (and the material typed
    // when given), then "Grava"; left with "Sair" when the save was refused.
    void gravaNaTela(ModalDriver& driver, int material, double quantidade);

    std::unique_ptr<TestDatabase> m_tdb;
    // Messages of the exceptions that reach the application's handler during a click; itemActions
    // expects one or none.
    QStringList m_erros;
};

// Empties the demo's requisitions and batches, dependents first, then leaves one batch, 801,
// without a closing date and holding one item, 9001, of quantity 2. The alias is set so the
// screens work on this database.
void TstLoteFechado::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra_anexos"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote"));
    db().exec(QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, "
        "data_solicitacao, descricao, origem, tipo, codigo_almoxarifado, codigo_funcionario, "
        "prioridade) VALUES (801, 1, trunc_day(sysdate()), 'LOTE 801', 'L', 1, 1, 1, 0)"));
    db().exec(QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
        "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, codigo_material, "
        "quantidade, codigo_almoxarifado, codigo_funcionario, prioridade, aprovado, "
        "ordem_compra, previsao_entrega) VALUES (2026, 9001, 801, 'L', 1, trunc_day(sysdate()), "
        "1, 1, 1001, 2, 1, 1, 0, 'P', 0, add_days(trunc_day(sysdate()), 10))"));
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    m_erros.clear();
    // Error carries its text as a QString; other exceptions give what(), read as UTF-8. The
    // handler captures this, so cleanup has to take it away before the test object goes.
    Application::setExceptionHandler([this](const std::exception& e) {
        const auto* erro = dynamic_cast<const Error*>(&e);
        m_erros << (erro ? erro->message() : QString::fromUtf8(e.what()));
    });
}

// The handler and the alias are withdrawn and the second connection is closed before the database
// they refer to is destroyed.
void TstLoteFechado::cleanup() {
    Application::setExceptionHandler({});
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    Database::close(QStringLiteral("outro-usuario"));
    m_tdb.reset();
}

// Queues what to do and returns; the screen opens with the caller's next click. The lambda
// therefore takes its values by copy, as the arguments are gone when it runs. A material of 0
// keeps the one in the record.
void TstLoteFechado::gravaNaTela(ModalDriver& driver, int material, double quantidade) {
    driver.whenModal([material, quantidade](QWidget* w) {
        auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
        QVERIFY(tela);
        if (material > 0) {
            // Typed key by key and left with Tab so the edit goes through its own entry and exit
            // handling, which setting the field would bypass. Focus arrives through the event
            // loop, hence the wait.
            tela->DBEdit2->setFocus();
            QTRY_VERIFY(tela->DBEdit2->hasFocus());
            tela->DBEdit2->selectAll();
            QTest::keyClicks(tela->DBEdit2, QString::number(material));
            QTest::keyClick(tela->DBEdit2, Qt::Key_Tab);
        }
        Query& item = *tela->MainTable;
        item.fieldByName(QStringLiteral("QUANTIDADE")).setValue(quantidade);
        item.fieldByName(QStringLiteral("PREVISAO_ENTREGA"))
            .setValue(QDateTime(QDate::currentDate().addDays(20), QTime(0, 0)));
        QTest::mouseClick(tela->B_Grava, Qt::LeftButton);
        // A refused save leaves the screen open. It has to be closed here, with No to whatever it
        // asks, or the click that opened it would not return.
        if (tela->isVisible()) {
            MessageRecorder perguntas;
            perguntas.setDefaultAnswer(ModalResult::No);
            QTest::mouseClick(tela->B_Sair, Qt::LeftButton);
        }
    });
}

void TstLoteFechado::itemActions_data() {
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("fechadoPorOutro");
    // The batch's items afterwards: how many, and the quantity of 9001 (0: gone).
    QTest::addColumn<int>("itens");
    QTest::addColumn<double>("quantidade");

    // The new item has quantity 5, but the quantity column follows 9001 alone: the count goes from
    // 1 to 2 and the quantity stays 2.0.
    QTest::newRow("add, open") << "adiciona" << false << 2 << 2.0;
    QTest::newRow("add, closed meanwhile") << "adiciona" << true << 1 << 2.0;
    QTest::newRow("modify, open") << "modifica" << false << 1 << 8.0;
    QTest::newRow("modify, closed meanwhile") << "modifica" << true << 1 << 2.0;
    QTest::newRow("delete, open") << "exclui" << false << 0 << 0.0;
    QTest::newRow("delete, closed meanwhile") << "exclui" << true << 1 << 2.0;
}

void TstLoteFechado::itemActions() {
    QFETCH(QString, acao);
    QFETCH(bool, fechadoPorOutro);
    QFETCH(int, itens);
    QFETCH(double, quantidade);

    auto lista = makeScreen<TF_SolicitacaoCompraLote>();
    lista->show();
    QVERIFY(QTest::qWaitForWindowActive(lista.get()));
    // Ticks the state filters so the batch is listed whatever state the list gives it.
    for (QCheckBox* box : {lista->chkAguardaAprovacao, lista->chkAprovadas, lista->chkNaoAprovadas,
                           lista->chkEmCompras, lista->chkCompradas, lista->chkIncompletas})
        box->setChecked(true);
    lista->B_LocalizaClick(nullptr);
    const int row = lista->MainTable->findRow(QStringLiteral("ORIGEM;ID_SOLICITACAO_LOTE"),
                                              QVariantList{QStringLiteral("L"), 801});
    QVERIFY(row >= 0);
    lista->cxGridPrincipalDBBandedTableView1->setCurrentIndex(
        lista->cxGridPrincipalDBBandedTableView1->model()->index(row, 0));

    MessageRecorder messages;
    ModalDriver driver;
    // Queued before the click on B_Altera below, because that click does not return until the
    // modal screen has closed.
    driver.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(d);
        // Still enabled, as the screen read the batch while it was open. The close that follows
        // comes too late for the screen to know, so the refusal has to come from the action
        // itself.
        QVERIFY(d->btnAdicionarSolicitacao->isEnabled());
        if (fechadoPorOutro) {
            Database outro = m_tdb->openSecond(QStringLiteral("outro-usuario"));
            outro.exec(QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET data_fechamento = "
                                      "sysdate(), usuario_fechamento = 'OUTRO' WHERE "
                                      "id_solicitacao_lote = 801"));
        }
        d->Q_SolicitacaoCompra->setRecNo(0);
        // A driver of its own for the screen that opens on top of this one. On a delete nothing is
        // queued in it, and finished() is expected to hold all the same.
        ModalDriver tela;
        if (acao == QLatin1String("adiciona")) {
            gravaNaTela(tela, 1001, 5);
            QTest::mouseClick(d->btnAdicionarSolicitacao, Qt::LeftButton);
        } else if (acao == QLatin1String("modifica")) {
            gravaNaTela(tela, 0, 8);
            QTest::mouseClick(d->btnModificaSolicitacao, Qt::LeftButton);
        } else {
            messages.answer({ModalResult::Yes});
            QTest::mouseClick(d->btnExcluiSolicitacao, Qt::LeftButton);
        }
        QTRY_VERIFY(tela.finished());
        MessageRecorder perguntas;
        perguntas.setDefaultAnswer(ModalResult::No);
        QTest::mouseClick(d->B_Sair, Qt::LeftButton);
        // Hidden by force if Sair did not close it, so that the modal loop ends and the test can
        // fail on its checks instead of hanging.
        if (d->isVisible())
            d->hide();
    });
    QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    lista->close();

    if (fechadoPorOutro) {
        // Exactly one: the refusal reaches the handler once, with no second error from leaving the
        // screens.
        QCOMPARE(m_erros.size(), 1);
        QVERIFY2(m_erros.first().startsWith(UpdateSql::staleRecordMessage()),
                 qPrintable(m_erros.first()));
    } else {
        QVERIFY2(m_erros.isEmpty(), qPrintable(m_erros.join(QLatin1Char('|'))));
    }
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra WHERE "
                                        "id_solicitacao_lote = 801"))
                 .toInt(),
             itens);
    // After a delete the sum over no rows is NULL; COALESCE turns it into the 0.0 of the data row.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COALESCE(SUM(quantidade), 0) FROM "
                                        "vorta_mat.solicitacao_compra WHERE numero_solicitacao = "
                                        "9001"))
                 .toDouble(),
             quantidade);
}

QTEST_MAIN(TstLoteFechado)
#include "tst_lotefechado.moc"
