// The batch detail screen as a user meets it from the batch list: the header's code fields,
// their lookups and messages, the show sequence, the states of a new, an existing, a closed and a
// view-only batch, the item list (colours, legend, caption, re-positioning by key), and closing
// and reopening with the stored report.
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "DatabaseAliases.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbLabel.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_Erro.h"
#include "U_SolicitacaoCompraLote.h"
#include "U_SolicitacaoCompraLoteDetalhe.h"
#include "UiChecks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;

namespace {

QString dia(int daysAgo) {
    return QStringLiteral("add_days(trunc_day(sysdate()), %1)").arg(-daysAgo);
}

struct Item {
    int numero;
    QVariant aprovado = QStringLiteral("P");
    bool dataAprovacao = false;
    QVariant processo = {};
    int ordem = 0;
    bool baixada = false;
    int ano = 2024;
};

// The list, with the mode it hands to the batch screen before an edit.
class Lista : public TF_SolicitacaoCompraLote {
public:
    tModoOperacao modo = tmInsertUpdate;

protected:
    void preparaDetalheLote(TF_DetailGrid5* detalhe) override {
        TF_SolicitacaoCompraLote::preparaDetalheLote(detalhe);
        if (auto* lote = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(detalhe))
            lote->setModoOperacao(modo);
    }
};

// Replaces the text of a code editor and leaves it, as a user does with Tab.
void digitaESai(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Counts the times a window is shown.
class Exibicoes : public QObject {
public:
    explicit Exibicoes(QWidget* window) {
        if (window)
            window->installEventFilter(this);
    }
    int vezes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++vezes;
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Item)

class TstSolicitacaoCompraLoteDetalhe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newBatchFirstItemLocksDateAndType();
    void newItemDefaults();
    void modifyFindsTheItemByItsKey_data();
    void modifyFindsTheItemByItsKey();
    void deleteItem();
    void existingBatchState();
    void showRefusedRequesterStillBuildsTheScreen();
    void headerExits_data();
    void headerExits();
    void lettersInACodeEditor();
    void headerLookups_data();
    void headerLookups();
    void f3OpensTheLookup();
    void closedBatchBlockedByEveryRoute();
    void noUpdateUserLocked();
    void readOnlyBatchClosesWithoutAQuestion_data();
    void readOnlyBatchClosesWithoutAQuestion();
    void newBatchWithoutDescriptionAddsNoItem();
    void badDateInANewBatch_data();
    void badDateInANewBatch();
    void modifyOnAnEmptyBatchStartsANewItem_data();
    void modifyOnAnEmptyBatchStartsANewItem();
    void newItemEmployeeOfTheUser_data();
    void newItemEmployeeOfTheUser();
    void viewMode();
    void legendAndColours_data();
    void legendAndColours();
    void accountCaption_data();
    void accountCaption();
    void deleteOnEmptyBatchWarns();
    void closeStoresReportAndStamps();
    void closeEmptyBatchRefused();
    void closeFailureWritesNothing();
    void closeAnsweredNo();
    void reopen_data();
    void reopen();
    void reopenRefusedWhenApprovedDuringTheQuestion();

private:
    Database& db() { return m_tdb->db(); }
    void lote(int id, bool fechado = false, int funcionario = 1);
    void item(int lote, const Item& i);
    ScreenPtr<Lista> showList();
    // Opens batch ID from the list and runs STEP on the batch screen; the screen is closed
    // afterwards with B_Sair when STEP left it open.
    void abreLote(Lista& lista, int id,
                  const std::function<void(TF_SolicitacaoCompraLoteDetalhe*)>& step);
    QVariant valor(const QString& sql) { return db().scalar(sql); }
    void asOwner(const std::function<void()>& work);

    std::unique_ptr<TestDatabase> m_tdb;
    vorta::test::ModalWatchdog m_watchdog;
};

void TstSolicitacaoCompraLoteDetalhe::initTestCase() {
    createF_PesquisaGlobal5();
}

void TstSolicitacaoCompraLoteDetalhe::cleanupTestCase() {
    destroyF_PesquisaGlobal5();
}

void TstSolicitacaoCompraLoteDetalhe::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra_anexos"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote"));
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    m_watchdog.clear();
}

void TstSolicitacaoCompraLoteDetalhe::cleanup() {
    Application::setExceptionHandler({});
    Language::setActive(Language::Portuguese);
    destroyErrorForm();
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

void TstSolicitacaoCompraLoteDetalhe::lote(int id, bool fechado, int funcionario) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, "
                             "codigo_empresa, data_solicitacao, descricao, origem, tipo, "
                             "codigo_almoxarifado, codigo_funcionario, prioridade, "
                             "data_fechamento, usuario_fechamento) "
                             "VALUES (?, 1, %1, ?, 'L', 1, 1, ?, 0, %2, ?)")
                  .arg(dia(2), fechado ? QStringLiteral("sysdate()") : QStringLiteral("NULL")),
              {id, QStringLiteral("LOTE %1").arg(id), funcionario,
               fechado ? QVariant(QStringLiteral("MSOUZA")) : QVariant()});
}

void TstSolicitacaoCompraLoteDetalhe::item(int loteId, const Item& i) {
    db().exec(
        QStringLiteral(
            "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
            "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, codigo_material, "
            "quantidade, codigo_almoxarifado, codigo_funcionario, prioridade, aprovado, "
            "data_aprovacao, numero_processo, ordem_compra, data_baixa) VALUES (?, ?, ?, 'L', "
            "1, %1, 1, 1, 1001, 2, 1, 1, 0, ?, %2, ?, ?, %3)")
            .arg(dia(2), i.dataAprovacao ? dia(1) : QStringLiteral("NULL"),
                 i.baixada ? dia(1) : QStringLiteral("NULL")),
        {i.ano, i.numero, loteId, i.aprovado, i.processo, i.ordem});
}

ScreenPtr<Lista> TstSolicitacaoCompraLoteDetalhe::showList() {
    auto screen = makeScreen<Lista>();
    screen->show();
    if (!QTest::qWaitForWindowActive(screen.get()))
        qWarning("the list did not become active");
    // Every status, so that empty and closed batches are listed too.
    for (QCheckBox* box :
         {screen->chkAguardaAprovacao, screen->chkAprovadas, screen->chkNaoAprovadas,
          screen->chkEmCompras, screen->chkCompradas, screen->chkIncompletas})
        box->setChecked(true);
    screen->B_LocalizaClick(nullptr);
    return screen;
}

void TstSolicitacaoCompraLoteDetalhe::abreLote(
    Lista& lista, int id, const std::function<void(TF_SolicitacaoCompraLoteDetalhe*)>& step) {
    const Query& q = *lista.MainTable;
    const int row = q.findRow(QStringLiteral("ORIGEM;ID_SOLICITACAO_LOTE"),
                              QVariantList{QStringLiteral("L"), id});
    QVERIFY2(row >= 0, "the batch is not listed");
    DbGrid* grid = lista.cxGridPrincipalDBBandedTableView1;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, 0));
    ModalDriver driver;
    bool ficouAberta = false;
    driver.whenModal([&](QWidget* modal) {
        auto* detalhe = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(detalhe);
        step(detalhe);
        if (detalhe->isVisible()) {
            MessageRecorder perguntas;
            perguntas.setDefaultAnswer(ModalResult::No);
            QTest::mouseClick(detalhe->B_Sair, Qt::LeftButton);
        }
        // A step that leaves a refused value behind keeps the screen open: fail, not hang.
        if (detalhe->isVisible()) {
            ficouAberta = true;
            detalhe->hide();
        }
    });
    QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(!ficouAberta, "the batch screen could not be closed");
}

// PostgreSQL: the test acts as DEMO; DDL belongs to the login role.
void TstSolicitacaoCompraLoteDetalhe::asOwner(const std::function<void()>& work) {
    if (m_tdb->isPostgres())
        db().exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
    work();
    if (m_tdb->isPostgres())
        db().exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
}

// ---- items through the requisition screen

void TstSolicitacaoCompraLoteDetalhe::newBatchFirstItemLocksDateAndType() {
    auto lista = showList();
    MessageRecorder messages;
    ModalDriver driver;
    QVariant id;
    driver.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(d);
        QCOMPARE(d->MainTable->state(), Query::State::Insert);
        QVERIFY(d->rdgTipoSolicitacao->isEnabled());
        QVERIFY(d->edtData->isEnabled() && !d->edtData->isReadOnly());
        id = d->MainTable->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value();
        d->edtDescricao->setFocus();
        QTest::keyClicks(d->edtDescricao, QStringLiteral("rolamentos da prensa"));
        digitaESai(d->dbedtAlmoxarifado, QStringLiteral("1"));
        // The first item: the header is written first, then the requisition screen opens.
        ModalDriver item;
        QVariant loteNaTela;
        item.whenModal([&](QWidget* w) {
            auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
            QVERIFY(tela);
            QCOMPARE(tela->vOrigem, QStringLiteral("L"));
            loteNaTela = valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote "
                                              "WHERE id_solicitacao_lote = %1")
                                   .arg(id.toLongLong()));
            digitaESai(tela->DBEdit2, QStringLiteral("1001"));
            digitaESai(tela->edtQuantidade, QStringLiteral("5"));
            QTest::mouseClick(tela->B_Grava, Qt::LeftButton);
            if (tela->isVisible()) {
                MessageRecorder perguntas;
                perguntas.setDefaultAnswer(ModalResult::No);
                QTest::mouseClick(tela->B_Sair, Qt::LeftButton);
            }
        });
        QTest::mouseClick(d->btnAdicionarSolicitacao, Qt::LeftButton);
        QTRY_VERIFY(item.finished());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(loteNaTela.toInt(), 1);
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 1);
        QCOMPARE(d->MainTable->state(), Query::State::Edit);
        // The date is locked by the item; the type stays open until the screen closes.
        QVERIFY(d->edtData->isReadOnly());
        QVERIFY(d->rdgTipoSolicitacao->isEnabled());
        QTest::mouseClick(d->B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(lista->B_Novo, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QSqlQuery row = db().exec(
        QStringLiteral("SELECT id_solicitacao_lote, origem, forma, tipo, codigo_almoxarifado, "
                       "codigo_empresa, codigo_material, quantidade FROM "
                       "vorta_mat.solicitacao_compra"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toLongLong(), id.toLongLong());
    QCOMPARE(row.value(1).toString(), QStringLiteral("L"));
    QCOMPARE(row.value(2).toInt(), 1);
    QCOMPARE(row.value(3).toInt(), 1);
    QCOMPARE(row.value(4).toInt(), 1);
    QCOMPARE(row.value(5).toInt(), 1);
    QCOMPARE(row.value(6).toInt(), 1001);
    QCOMPARE(row.value(7).toDouble(), 5.0);
    QVERIFY(!row.next());
    // Opened again, the type can no longer change.
    abreLote(*lista, id.toInt(), [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QVERIFY(!d->rdgTipoSolicitacao->isEnabled());
        QVERIFY(!d->edtData->isEnabled());
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 1);
    });
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::newItemDefaults() {
    lote(801);
    db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET codigo_almoxarifado = 2, "
                             "codigo_funcionario = 3, sequencial_ordem_servico = 501, "
                             "prioridade = 1, uso_interno = 'VER COM A MANUTENÇÃO', tipo = 2"));
    auto lista = showList();
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        ModalDriver item;
        QVariantMap shown;
        item.whenModal([&](QWidget* w) {
            auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
            QVERIFY(tela);
            for (const char* f :
                 {"ID_SOLICITACAO_LOTE", "CODIGO_EMPRESA", "ANO_SOLICITACAO", "FORMA", "ORIGEM",
                  "TIPO", "CODIGO_ALMOXARIFADO", "CODIGO_FUNCIONARIO", "SEQUENCIAL_ORDEM_SERVICO",
                  "PRIORIDADE", "USO_INTERNO", "CODIGO_OBJETO_CUSTO_ORCAMENTO",
                  "NUMERO_SOLICITACAO", "DATA"})
                shown[QString::fromLatin1(f)] =
                    tela->MainTable->fieldByName(QString::fromLatin1(f)).value();
            MessageRecorder perguntas;
            perguntas.setDefaultAnswer(ModalResult::No);
            QTest::mouseClick(tela->B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnAdicionarSolicitacao, Qt::LeftButton);
        QTRY_VERIFY(item.finished());
        QCOMPARE(shown.value("ID_SOLICITACAO_LOTE").toInt(), 801);
        QCOMPARE(shown.value("CODIGO_EMPRESA").toInt(), 1);
        QCOMPARE(shown.value("ANO_SOLICITACAO").toInt(), QDate::currentDate().year());
        QCOMPARE(shown.value("FORMA").toInt(), 1);
        QCOMPARE(shown.value("ORIGEM").toString(), QStringLiteral("L"));
        QCOMPARE(shown.value("TIPO").toInt(), 2);
        QCOMPARE(shown.value("CODIGO_ALMOXARIFADO").toInt(), 2);
        // The header's requester replaces the user's own; the cost object is the user's.
        QCOMPARE(shown.value("CODIGO_FUNCIONARIO").toInt(), 3);
        QCOMPARE(shown.value("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 1010);
        QCOMPARE(shown.value("SEQUENCIAL_ORDEM_SERVICO").toInt(), 501);
        QCOMPARE(shown.value("PRIORIDADE").toInt(), 1);
        QCOMPARE(shown.value("USO_INTERNO").toString(), QStringLiteral("VER COM A MANUTENÇÃO"));
        QVERIFY(shown.value("NUMERO_SOLICITACAO").toLongLong() > 0);
        QCOMPARE(
            shown.value("DATA").toDateTime(),
            d->MainTable->fieldByName(QStringLiteral("DATA_SOLICITACAO")).value().toDateTime());
        // Nothing was saved; the list is read again.
        QCOMPARE(d->Q_SolicitacaoCompra->state(), Query::State::Browse);
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 0);
    });
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(), 0);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::modifyFindsTheItemByItsKey_data() {
    QTest::addColumn<QString>("meanwhile");
    // The number the requisition screen opens; 0: none opens.
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("listed");
    QTest::newRow("nothing changed") << QString() << 9002 << 2;
    // A new item sorts before the chosen one: the same position would be another item.
    QTest::newRow("an item added before it")
        << "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
           "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, codigo_material, "
           "quantidade, codigo_almoxarifado, aprovado) VALUES (2023, 9000, 801, 'L', 1, "
           "sysdate(), 1, 1, 1001, 1, 1, 'P')"
        << 9002 << 3;
    QTest::newRow("the item deleted meanwhile")
        << "DELETE FROM vorta_mat.solicitacao_compra WHERE numero_solicitacao = 9002" << 0 << 1;
}

void TstSolicitacaoCompraLoteDetalhe::modifyFindsTheItemByItsKey() {
    QFETCH(QString, meanwhile);
    QFETCH(int, opened);
    QFETCH(int, listed);
    lote(801);
    item(801, {.numero = 9001});
    item(801, {.numero = 9002});
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        d->Q_SolicitacaoCompra->setRecNo(1);
        if (!meanwhile.isEmpty())
            db().exec(meanwhile);
        int numero = 0;
        ModalDriver item;
        if (opened != 0) {
            item.whenModal([&](QWidget* w) {
                auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
                QVERIFY(tela);
                numero =
                    tela->MainTable->fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
                MessageRecorder perguntas;
                perguntas.setDefaultAnswer(ModalResult::No);
                QTest::mouseClick(tela->B_Sair, Qt::LeftButton);
            });
        }
        QTest::mouseClick(d->btnModificaSolicitacao, Qt::LeftButton);
        QTRY_VERIFY(item.finished());
        // Nothing else opened: the batch screen is still the active window.
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(d));
        QCOMPARE(numero, opened);
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), listed);
        QCOMPARE(d->Q_SolicitacaoCompra->state(), Query::State::Browse);
    });
    QVERIFY(messages.isEmpty());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::deleteItem() {
    lote(801);
    item(801, {.numero = 9001});
    item(801, {.numero = 9002});
    auto lista = showList();
    MessageRecorder messages;
    messages.answer({ModalResult::Yes});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        d->Q_SolicitacaoCompra->setRecNo(1);
        QTest::mouseClick(d->btnExcluiSolicitacao, Qt::LeftButton);
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 1);
    });
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    QCOMPARE(valor(QStringLiteral("SELECT numero_solicitacao FROM vorta_mat.solicitacao_compra"))
                 .toInt(),
             9001);
    lista->close();
}

// ---- showing

void TstSolicitacaoCompraLoteDetalhe::existingBatchState() {
    lote(801);
    item(801, {.numero = 9001});
    auto lista = showList();
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Detalhe Solicitação de Compra "));
        QCOMPARE(d->height(), 660);
        QCOMPARE(d->txtLote->text(), QStringLiteral("801"));
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Fechar"));
        QCOMPARE(d->btnFecharReabrir->toolTip(), QStringLiteral("Fechar/Reabrir Solicitação"));
        // Bold navy, as the toolbar's own buttons.
        QVERIFY(d->btnFecharReabrir->font().bold());
        QCOMPARE(d->btnFecharReabrir->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        // The type only when the batch is created; the date only while it has no items.
        QVERIFY(!d->rdgTipoSolicitacao->isEnabled());
        QVERIFY(!d->edtData->isEnabled());
        QVERIFY(d->edtData->isReadOnly());
        for (QWidget* w : std::initializer_list<QWidget*>{
                 d->edtDescricao, d->dbedtAlmoxarifado, d->dbedtSolicitante, d->dbedtOrdemSErvico,
                 d->btnPesqAlmoxarifado, d->btnAdicionarSolicitacao, d->btnModificaSolicitacao,
                 d->btnExcluiSolicitacao, d->btnFecharReabrir})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 1);
        QCOMPARE(d->cxdblblNome_solicitante->text(), QStringLiteral("Mariana Duarte Conceição"));
        QCOMPARE(d->MainTable->state(), Query::State::Edit);
        QVERIFY(d->telaSolicitacao());
    });
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::showRefusedRequesterStillBuildsTheScreen() {
    // Employee 6 works for company 2: the requester check of the show refuses him.
    lote(801, false, 6);
    item(801, {.numero = 9001});
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Funcionário não cadastrado!")});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->dbedtSolicitante));
        // The later steps ran.
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 1);
        QVERIFY(d->telaSolicitacao());
        QVERIFY(d->btnAdicionarSolicitacao->isEnabled());
        QVERIFY(!d->rdgTipoSolicitacao->isEnabled());
        QCOMPARE(d->height(), 660);
        // Leaving runs the check again: the user corrects the requester first.
        digitaESai(d->dbedtSolicitante, QStringLiteral("3"));
        QCOMPARE(messages.count(), 1);
    });
    lista->close();
}

// ---- header code fields

void TstSolicitacaoCompraLoteDetalhe::headerExits_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    // What the field holds afterwards (text), and the name shown beside it.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");

    QTest::newRow("warehouse of the company") << "dbedtAlmoxarifado"
                                              << "2" << QString() << "CODIGO_ALMOXARIFADO"
                                              << "2"
                                              << "Almoxarifado de Manutenção";
    QTest::newRow("warehouse of another company") << "dbedtAlmoxarifado"
                                                  << "3"
                                                  << "Almoxarifado não cadastrado!"
                                                  << "CODIGO_ALMOXARIFADO"
                                                  << "3"
                                                  << "Almoxarifado Central";
    QTest::newRow("warehouse that does not exist") << "dbedtAlmoxarifado"
                                                   << "99"
                                                   << "Almoxarifado não cadastrado!"
                                                   << "CODIGO_ALMOXARIFADO"
                                                   << "99"
                                                   << "Almoxarifado Central";
    // More digits than the column holds: no such warehouse, refused before any save.
    QTest::newRow("warehouse with too many digits") << "dbedtAlmoxarifado"
                                                    << "12345678901"
                                                    << "Almoxarifado não cadastrado!"
                                                    << "CODIGO_ALMOXARIFADO"
                                                    << "12345678901"
                                                    << "Almoxarifado Central";
    QTest::newRow("warehouse emptied: no name") << "dbedtAlmoxarifado" << QString() << QString()
                                                << "CODIGO_ALMOXARIFADO" << QString() << QString();
    QTest::newRow("requester of the company") << "dbedtSolicitante"
                                              << "3" << QString() << "CODIGO_FUNCIONARIO"
                                              << "3"
                                              << "Márcia Helena Souza";
    QTest::newRow("requester of another company") << "dbedtSolicitante"
                                                  << "6"
                                                  << "Funcionário não cadastrado!"
                                                  << "CODIGO_FUNCIONARIO"
                                                  << "6"
                                                  << "Mariana Duarte Conceição";
    QTest::newRow("service order, also a closed one")
        << "dbedtOrdemSErvico"
        << "503" << QString() << "SEQUENCIAL_ORDEM_SERVICO"
        << "503" << QString();
    QTest::newRow("service order of another company: emptied")
        << "dbedtOrdemSErvico"
        << "505"
        << "Ordem Serviço não cadastrada!"
        << "SEQUENCIAL_ORDEM_SERVICO" << QString() << QString();
}

void TstSolicitacaoCompraLoteDetalhe::headerExits() {
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, name);

    lote(801);
    item(801, {.numero = 9001});
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        auto* edit = d->findChild<DbEdit*>(editor);
        QVERIFY(edit);
        digitaESai(edit, typed);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        QCOMPARE(d->MainTable->fieldByName(field).asString(), value);
        if (editor == QLatin1String("dbedtAlmoxarifado"))
            QCOMPARE(d->lblDescAlmoxarifado->text(), name);
        if (editor == QLatin1String("dbedtSolicitante"))
            QCOMPARE(d->cxdblblNome_solicitante->text(), name);
        // An empty code is always accepted: the way out after a refusal.
        if (!message.isEmpty()) {
            digitaESai(edit, QString());
            QCOMPARE(messages.count(), 1);
        }
    });
    // Leaving without saving writes nothing.
    QCOMPARE(
        valor(QStringLiteral("SELECT codigo_almoxarifado FROM vorta_mat.solicitacao_lote")).toInt(),
        1);
    QVERIFY(valor(QStringLiteral("SELECT sequencial_ordem_servico FROM "
                                 "vorta_mat.solicitacao_lote"))
                .isNull());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::lettersInACodeEditor() {
    lote(801);
    item(801, {.numero = 9001});
    QStringList errors;
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        digitaESai(d->dbedtSolicitante, QStringLiteral("12a"));
        // Refused with a message, the focus back on the editor, the field as it was.
        QVERIFY(messages.isEmpty());
        QCOMPARE(errors, QStringList{QStringLiteral("'12a' não é um valor numérico válido")});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->dbedtSolicitante));
        QCOMPARE(d->MainTable->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).asInteger(), 1);
        digitaESai(d->dbedtSolicitante, QStringLiteral("1"));
    });
    QCOMPARE(
        valor(QStringLiteral("SELECT codigo_funcionario FROM vorta_mat.solicitacao_lote")).toInt(),
        1);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::headerLookups_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    // The codes offered, in the dialog's order, and the one picked (its row).
    QTest::addColumn<QList<qlonglong>>("offered");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("shownName");

    QTest::newRow("warehouses of the batch's company")
        << "btnPesqAlmoxarifado"
        << "CODIGO_ALMOXARIFADO" << QList<qlonglong>{1, 2, 4} << 1 << "Almoxarifado de Manutenção";
    QTest::newRow("employees of the batch's company")
        << "btnPesquisaSolicitante"
        << "CODIGO_FUNCIONARIO" << QList<qlonglong>{1, 2, 3, 4, 5, 7, 8} << 2
        << "Márcia Helena Souza";
    // Open orders only, newest first.
    QTest::newRow("open service orders, newest first")
        << "btnPesquisaOrdemServico"
        << "SEQUENCIAL_ORDEM_SERVICO" << QList<qlonglong>{502, 501} << 1 << QString();
    QTest::newRow("cancelled: nothing changes")
        << "btnPesqAlmoxarifado"
        << "CODIGO_ALMOXARIFADO" << QList<qlonglong>{1, 2, 4} << -1 << "Almoxarifado Central";
}

void TstSolicitacaoCompraLoteDetalhe::headerLookups() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QList<qlonglong>, offered);
    QFETCH(int, pick);
    QFETCH(QString, shownName);

    lote(801);
    item(801, {.numero = 9001});
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        ModalDriver lookup;
        QList<qlonglong> shown;
        lookup.whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TF_PesquisaGlobal5*>(modal);
            QVERIFY(dialog);
            const Query* q = dialog->Query;
            for (int row = 0; row < q->recordCount(); ++row)
                shown << q->valueAt(row, 0).toLongLong();
            if (pick < 0) {
                QTest::mouseClick(dialog->B_Cancela, Qt::LeftButton);
                return;
            }
            dialog->DBGrid1->setCurrentIndex(dialog->DBGrid1->model()->index(pick, 0));
            QTest::mouseClick(dialog->B_OK, Qt::LeftButton);
        });
        QTest::mouseClick(d->findChild<QAbstractButton*>(button), Qt::LeftButton);
        QTRY_VERIFY(lookup.finished());
        QCOMPARE(shown, offered);
        const QVariant expected = pick < 0 ? QVariant(1) : QVariant(offered.at(pick));
        QCOMPARE(d->MainTable->fieldByName(field).value().toLongLong(), expected.toLongLong());
        if (button == QLatin1String("btnPesqAlmoxarifado"))
            QCOMPARE(d->lblDescAlmoxarifado->text(), shownName);
        if (button == QLatin1String("btnPesquisaSolicitante"))
            QCOMPARE(d->cxdblblNome_solicitante->text(), shownName);
    });
    QVERIFY(messages.isEmpty());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::f3OpensTheLookup() {
    lote(801);
    item(801, {.numero = 9001});
    auto lista = showList();
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        ModalDriver lookup;
        bool opened = false;
        lookup.whenModal([&](QWidget* modal) {
            opened = qobject_cast<TF_PesquisaGlobal5*>(modal) != nullptr;
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        d->dbedtOrdemSErvico->setFocus();
        QTest::keyClick(d->dbedtOrdemSErvico, Qt::Key_F3);
        QTRY_VERIFY(lookup.finished());
        QVERIFY(opened);
    });
    lista->close();
}

// ---- closed, read-only and view-only batches

void TstSolicitacaoCompraLoteDetalhe::closedBatchBlockedByEveryRoute() {
    lote(801, true);
    item(801, {.numero = 9001});
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Reabrir"));
        QVERIFY(d->btnFecharReabrir->isEnabled());
        QCOMPARE(d->txtSituacao->text(), QStringLiteral("FECHADA"));
        QCOMPARE(d->txtUsuarioFechamento->text(), QStringLiteral("MSOUZA"));
        for (QWidget* w : std::initializer_list<QWidget*>{
                 d->edtData, d->edtDescricao, d->rdgTipoSolicitacao, d->dbedtAlmoxarifado,
                 d->dbedtSolicitante, d->dbedtOrdemSErvico, d->btnPesqAlmoxarifado,
                 d->btnPesquisaSolicitante, d->btnPesquisaOrdemServico, d->dbmmUsoInterno,
                 d->btnAdicionarSolicitacao, d->btnModificaSolicitacao, d->btnExcluiSolicitacao})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Insert and Ctrl+Delete in the grid, its menu, a double click: no window, no change.
        DbGrid* grid = d->cxGridSolicitacaoDBTableView1;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        d->Adiciona1->trigger();
        d->Modifica1->trigger();
        d->Exclui1->trigger();
        const QModelIndex first = grid->model()->index(0, 0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        QVERIFY(QApplication::activeModalWidget() == d);
        QCOMPARE(d->Q_SolicitacaoCompra->state(), Query::State::Browse);
    });
    QVERIFY(messages.isEmpty());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(), 1);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::noUpdateUserLocked() {
    lote(801);
    item(801, {.numero = 9001});
    db().exec(QStringLiteral("INSERT INTO vorta.usuario_restricao (usuario, no_insert, "
                             "no_update, no_delete) VALUES ('DEMO', 0, 1, 0)"));
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 d->btnFecharReabrir, d->btnAdicionarSolicitacao, d->btnModificaSolicitacao,
                 d->btnExcluiSolicitacao, d->btnPesqAlmoxarifado, d->B_Grava, d->edtDescricao})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        d->Adiciona1->trigger();
        QVERIFY(QApplication::activeModalWidget() == d);
        // The requester check of the show does not touch the row.
        QVERIFY(!d->MainTable->isModified());
        // Closed here, where a question would reach `messages` (abreLote closes under its own).
        QTest::mouseClick(d->B_Sair, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    // Closed without a question; nothing written.
    QVERIFY(messages.isEmpty());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(), 1);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::readOnlyBatchClosesWithoutAQuestion_data() {
    QTest::addColumn<bool>("semAlteracao");
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("pergunta");
    // The control: a screen that may write takes the requester's new name into the row, and
    // its close has a change to ask about.
    QTest::newRow("user who may update") << false << int(tmInsertUpdate) << true;
    QTest::newRow("user who may not update") << true << int(tmInsertUpdate) << false;
    QTest::newRow("view mode") << false << int(tmVisualizacao) << false;
}

void TstSolicitacaoCompraLoteDetalhe::readOnlyBatchClosesWithoutAQuestion() {
    QFETCH(bool, semAlteracao);
    QFETCH(int, modo);
    QFETCH(bool, pergunta);
    lote(801);
    item(801, {.numero = 9001});
    if (semAlteracao)
        db().exec(QStringLiteral("INSERT INTO vorta.usuario_restricao (usuario, no_insert, "
                                 "no_update, no_delete) VALUES ('DEMO', 0, 1, 0)"));
    // Any write of the batch fails: a question answered "Yes" would show as an error.
    asOwner([&] {
        if (m_tdb->isPostgres()) {
            db().exec(QStringLiteral(
                "CREATE FUNCTION vorta_mat.t_recusa_lote() RETURNS trigger LANGUAGE plpgsql "
                "AS $$ BEGIN RAISE EXCEPTION 'lote gravado'; END $$"));
            db().exec(QStringLiteral("CREATE TRIGGER t_recusa_lote BEFORE UPDATE ON "
                                     "vorta_mat.solicitacao_lote FOR EACH ROW EXECUTE FUNCTION "
                                     "vorta_mat.t_recusa_lote()"));
        } else {
            db().exec(QStringLiteral("CREATE TRIGGER vorta_mat.t_recusa_lote BEFORE UPDATE ON "
                                     "solicitacao_lote BEGIN SELECT RAISE(ABORT, 'lote gravado'); "
                                     "END"));
        }
    });
    QStringList errors;
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    auto lista = showList();
    lista->modo = tModoOperacao(modo);
    // Renamed after the list read the batch: a show that checks the requester on this row
    // changes the name the row holds.
    db().exec(QStringLiteral("UPDATE vorta_rh.funcionario SET nome = 'Mariana Duarte' WHERE "
                             "codigo_funcionario = 1"));
    MessageRecorder messages;
    messages.setDefaultAnswer(pergunta ? ModalResult::No : ModalResult::Yes);
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QCOMPARE(d->cxdblblNome_solicitante->text(),
                 pergunta ? QStringLiteral("Mariana Duarte")
                          : QStringLiteral("Mariana Duarte Conceição"));
        // Closed here, where a question reaches `messages` (abreLote closes under its own).
        QTest::mouseClick(d->B_Sair, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(messages.texts(),
             pergunta ? QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")}
                      : QStringList());
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
    QVERIFY(!db().inTransaction());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(), 1);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::newBatchWithoutDescriptionAddsNoItem() {
    auto lista = showList();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    ModalDriver driver;
    int telasAbertas = -1;
    driver.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(d);
        QCOMPARE(d->MainTable->state(), Query::State::Insert);
        QVERIFY(d->MainTable->fieldByName(QStringLiteral("DESCRICAO")).isNull());
        Exibicoes telas(d->telaSolicitacao());
        QTest::mouseClick(d->btnAdicionarSolicitacao, Qt::LeftButton);
        telasAbertas = telas.vezes;
        QCOMPARE(messages.texts(), QStringList{QStringLiteral(
                                       "ATENÇÃO! Não foi informada a descrição da Solicitação.")});
        QCOMPARE(messages.last().kind, Dialogs::Kind::Warning);
        // The header stays as typed, still to be inserted; the action stopped before the item.
        QCOMPARE(d->MainTable->state(), Query::State::Insert);
        QCOMPARE(d->Q_SolicitacaoCompra->state(), Query::State::Browse);
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 0);
        QVERIFY(!db().inTransaction());
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(),
                 0);
        QTest::mouseClick(d->B_Sair, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(lista->B_Novo, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(telasAbertas, 0);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(), 0);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(), 0);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::badDateInANewBatch_data() {
    QTest::addColumn<QString>("typed");
    // The date taken; null: refused.
    QTest::addColumn<QDate>("taken");
    QTest::newRow("31/02") << "31/02/2024" << QDate();
    QTest::newRow("29/02 of a common year") << "29/02/2023" << QDate();
    QTest::newRow("month 13") << "15/13/2024" << QDate();
    QTest::newRow("29/02 of a leap year") << "29/02/2024" << QDate(2024, 2, 29);
}

void TstSolicitacaoCompraLoteDetalhe::badDateInANewBatch() {
    QFETCH(QString, typed);
    QFETCH(QDate, taken);
    QStringList errors;
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    auto lista = showList();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    ModalDriver driver;
    int telasAbertas = -1;
    driver.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(d);
        Field& data = d->MainTable->fieldByName(QStringLiteral("DATA_SOLICITACAO"));
        const QDateTime antes = data.asDateTime();
        d->edtDescricao->setFocus();
        QTest::keyClicks(d->edtDescricao, QStringLiteral("rolamentos"));
        QLineEdit* edit = d->edtData->lineEdit();
        digitaESai(edit, typed);
        if (taken.isValid()) {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
            QCOMPARE(data.asDateTime(), QDateTime(taken, QTime(0, 0)));
        } else {
            const QString erro = QStringLiteral("'%1' não é uma data válida").arg(typed);
            QCOMPARE(errors, QStringList{erro});
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
            QCOMPARE(data.asDateTime(), antes);
            // The first item would write the header: refused the same way, told once, before
            // anything is written.
            Exibicoes telas(d->telaSolicitacao());
            QTest::mouseClick(d->btnAdicionarSolicitacao, Qt::LeftButton);
            telasAbertas = telas.vezes;
            QCOMPARE(errors, (QStringList{erro, erro}));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
            QCOMPARE(d->MainTable->state(), Query::State::Insert);
            QCOMPARE(data.asDateTime(), antes);
            QVERIFY(!db().inTransaction());
            QCOMPARE(
                valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(),
                0);
            // Corrected, the date is taken.
            digitaESai(edit, QStringLiteral("01/03/2024"));
            QCOMPARE(errors.size(), 2);
            QCOMPARE(data.asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        }
        QTest::mouseClick(d->B_Sair, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(lista->B_Novo, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(telasAbertas, taken.isValid() ? -1 : 0);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(), 0);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::modifyOnAnEmptyBatchStartsANewItem_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("Modifica button") << "button";
    QTest::newRow("popup Modifica") << "menu";
    QTest::newRow("Enter in the grid") << "enter";
    QTest::newRow("double click on the empty grid") << "double click";
}

void TstSolicitacaoCompraLoteDetalhe::modifyOnAnEmptyBatchStartsANewItem() {
    QFETCH(QString, route);
    lote(801);
    auto lista = showList();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        ModalDriver item;
        int estado = -1;
        QVariant loteDoItem, numero;
        QString origem;
        item.whenModal([&](QWidget* w) {
            auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
            QVERIFY(tela);
            estado = int(tela->MainTable->state());
            origem = tela->vOrigem;
            loteDoItem =
                tela->MainTable->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value();
            numero = tela->MainTable->fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).value();
            QTest::mouseClick(tela->B_Sair, Qt::LeftButton);
        });
        DbGrid* grid = d->cxGridSolicitacaoDBTableView1;
        QCOMPARE(grid->model()->rowCount(), 0);
        if (route == QLatin1String("button")) {
            QTest::mouseClick(d->btnModificaSolicitacao, Qt::LeftButton);
        } else if (route == QLatin1String("menu")) {
            d->Modifica1->trigger();
        } else if (route == QLatin1String("enter")) {
            grid->setFocus();
            QTRY_VERIFY(grid->hasFocus());
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        }
        QTRY_VERIFY(item.finished());
        // A new item of this batch, with its defaults, as "Adiciona" starts it.
        QCOMPARE(estado, int(Query::State::Insert));
        QCOMPARE(origem, QStringLiteral("L"));
        QCOMPARE(loteDoItem.toInt(), 801);
        QVERIFY(numero.toLongLong() > 0);
        QCOMPARE(d->Q_SolicitacaoCompra->state(), Query::State::Browse);
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 0);
    });
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(), 0);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::newItemEmployeeOfTheUser_data() {
    // The employees tied to the user (code, user name, cost object), in the order stored.
    QTest::addColumn<QList<QVariantList>>("employees");
    QTest::addColumn<QVariant>("costObject");
    // The higher code stored first: the lowest code wins however the rows come (PostgreSQL
    // reads them as stored).
    QTest::newRow("two share the user name: the lowest code")
        << QList<QVariantList>{{95, QStringLiteral("DEMO"), 1050},
                               {12, QStringLiteral("demo"), 1020}}
        << QVariant(1020);
    QTest::newRow("no employee of the user") << QList<QVariantList>{} << QVariant();
}

void TstSolicitacaoCompraLoteDetalhe::newItemEmployeeOfTheUser() {
    QFETCH(QList<QVariantList>, employees);
    QFETCH(QVariant, costObject);
    db().exec(QStringLiteral(
        "UPDATE vorta_rh.funcionario SET username = NULL WHERE UPPER(username) = 'DEMO'"));
    for (const QVariantList& e : employees)
        db().exec(QStringLiteral("INSERT INTO vorta_rh.funcionario (codigo_funcionario, nome, "
                                 "username, codigo_empresa, codigo_objeto_custo) VALUES (?, "
                                 "'Homônimo', ?, 1, ?)"),
                  e);
    lote(801);
    auto lista = showList();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        ModalDriver item;
        QVariant objeto, funcionario;
        item.whenModal([&](QWidget* w) {
            auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
            QVERIFY(tela);
            objeto = tela->MainTable->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))
                         .value();
            funcionario =
                tela->MainTable->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).value();
            QTest::mouseClick(tela->B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnAdicionarSolicitacao, Qt::LeftButton);
        QTRY_VERIFY(item.finished());
        QCOMPARE(objeto.isNull(), costObject.isNull());
        QCOMPARE(objeto.toLongLong(), costObject.toLongLong());
        // The requester is the batch's whoever the user is.
        QCOMPARE(funcionario.toInt(), 1);
    });
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::viewMode() {
    lote(801);
    item(801, {.numero = 9001});
    auto lista = showList();
    lista->modo = tmVisualizacao;
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QCOMPARE(d->modoOperacao(), tmVisualizacao);
        for (QWidget* w :
             std::initializer_list<QWidget*>{d->B_Novo, d->B_Grava, d->btnFecharReabrir})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(d->btnModificaSolicitacao->isEnabled());
        QCOMPARE(d->MainTable->state(), Query::State::Browse);
        // Ctrl+S is no way around the disabled button.
        QTest::keyClick(d, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(d->isVisible());
        // The item opens read-only, in the same mode.
        ModalDriver item;
        bool somenteLeitura = false;
        item.whenModal([&](QWidget* modal) {
            auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(modal);
            QVERIFY(tela);
            somenteLeitura = !tela->B_Grava->isEnabled();
            QTest::mouseClick(tela->B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnModificaSolicitacao, Qt::LeftButton);
        QTRY_VERIFY(item.finished());
        QVERIFY(somenteLeitura);
    });
    QVERIFY(messages.isEmpty());
    lista->close();
}

// ---- items

void TstSolicitacaoCompraLoteDetalhe::legendAndColours_data() {
    QTest::addColumn<int>("ub");
    QTest::addColumn<bool>("baixadasShown");
    // The colour of items 9001..9006: waiting, approved, refused, in purchasing, bought,
    // written off (approved before).
    QTest::addColumn<QList<QColor>>("colours");
    const QColor roxo = windowsColor(0x800080), verde = windowsColor(0x008000),
                 vermelho = windowsColor(0x0000FF), azul = windowsColor(0xFF0000),
                 preto = windowsColor(0x000000), cinza = windowsColor(0x808080);
    QTest::newRow("write-off in use")
        << 1 << true << QList<QColor>{roxo, verde, vermelho, azul, preto, cinza};
    QTest::newRow("write-off not in use")
        << 0 << false << QList<QColor>{roxo, verde, vermelho, azul, preto, verde};
}

void TstSolicitacaoCompraLoteDetalhe::legendAndColours() {
    QFETCH(int, ub);
    QFETCH(bool, baixadasShown);
    QFETCH(QList<QColor>, colours);
    db().exec(QStringLiteral("UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = ?"),
              {ub});
    lote(801);
    const QVariant S = QStringLiteral("S");
    item(801, {.numero = 9001});
    item(801, {.numero = 9002, .aprovado = S, .dataAprovacao = true});
    item(801, {.numero = 9003, .aprovado = QStringLiteral("N"), .dataAprovacao = true});
    item(801, {.numero = 9004, .aprovado = S, .dataAprovacao = true, .processo = 7});
    item(801, {.numero = 9005, .aprovado = S, .dataAprovacao = true, .processo = 7, .ordem = 3});
    item(801, {.numero = 9006, .aprovado = S, .dataAprovacao = true, .baixada = true});
    auto lista = showList();
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QCOMPARE(d->lblLegendaBaixadas->isVisible(), baixadasShown);
        for (QLabel* l : {d->lblLegendaAguardando, d->lblLegendaAprovadas, d->lblLegendaReprovadas,
                          d->lblLegendaEmCompra, d->lblLegendaCompradas})
            QVERIFY(l->isVisible());
        QCOMPARE(d->lblLegendaAguardando->text(), QStringLiteral("Aguardando Aprovação"));
        QCOMPARE(d->lblLegendaAguardando->palette().color(QPalette::WindowText), colours.at(0));
        QList<QColor> painted;
        QAbstractItemModel* model = d->cxGridSolicitacaoDBTableView1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            painted << model->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
        QCOMPARE(painted, colours);
    });
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::accountCaption_data() {
    QTest::addColumn<QVariant>("plano");
    QTest::addColumn<QString>("caption");
    QTest::newRow("unified chart") << QVariant(1) << "Conta Contábil";
    QTest::newRow("commitments") << QVariant(0) << "Empenho";
    QTest::newRow("no value") << QVariant() << "Empenho";
}

void TstSolicitacaoCompraLoteDetalhe::accountCaption() {
    QFETCH(QVariant, plano);
    QFETCH(QString, caption);
    db().exec(QStringLiteral("UPDATE vorta.config_vorta SET plano_contas_unificado = ?"), {plano});
    lote(801);
    item(801, {.numero = 9001});
    auto lista = showList();
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        DbGrid* grid = d->cxGridSolicitacaoDBTableView1;
        QCOMPARE(grid->column(grid->columnOfField(QStringLiteral("CODIGO_EMPENHO"))).caption,
                 caption);
    });
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::deleteOnEmptyBatchWarns() {
    lote(801);
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QVERIFY(d->edtData->isEnabled() || !d->edtData->isReadOnly());
        QTest::mouseClick(d->btnExcluiSolicitacao, Qt::LeftButton);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("ATENÇÃO! Não existem solicitações para excluir.")});
    });
    lista->close();
}

// ---- closing and reopening

void TstSolicitacaoCompraLoteDetalhe::closeStoresReportAndStamps() {
    lote(801);
    item(801, {.numero = 9001});
    item(801, {.numero = 9002});
    auto lista = showList();
    MessageRecorder messages;
    messages.answer({ModalResult::Yes});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        const QDateTime antes = db().scalar(QStringLiteral("SELECT sysdate()")).toDateTime();
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Reabrir"));
        QCOMPARE(d->txtSituacao->text(), QStringLiteral("FECHADA"));
        QVERIFY(!d->btnAdicionarSolicitacao->isEnabled());
        QVERIFY(!d->edtDescricao->isEnabled());
        QCOMPARE(d->MainTable->state(), Query::State::Edit);
        QSqlQuery row = db().exec(
            QStringLiteral("SELECT usuario_fechamento, data_fechamento, relatorio_aprovacao FROM "
                           "vorta_mat.solicitacao_lote WHERE id_solicitacao_lote = 801"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("DEMO"));
        const QDateTime data = Database::fromDb(row.value(1)).toDateTime();
        QVERIFY(data >= antes.addSecs(-1) && data <= antes.addSecs(60));
        QVERIFY(row.value(2).toByteArray().startsWith("%PDF"));
    });
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Deseja fechar a Solicitação de Compra?")});
    QVERIFY(!db().inTransaction());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::closeEmptyBatchRefused() {
    lote(801);
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text,
                 QStringLiteral("Náo há itens informados na Solicitação de Compra"));
        QCOMPARE(messages.last().kind, Dialogs::Kind::Information);
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Fechar"));
    });
    QVERIFY(
        valor(QStringLiteral("SELECT data_fechamento FROM vorta_mat.solicitacao_lote")).isNull());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::closeFailureWritesNothing() {
    lote(801);
    item(801, {.numero = 9001});
    // The report cannot be written: the database refuses it.
    asOwner([&] {
        if (m_tdb->isPostgres()) {
            db().exec(QStringLiteral(
                "CREATE FUNCTION vorta_mat.t_recusa_relatorio() RETURNS trigger LANGUAGE plpgsql "
                "AS $$ BEGIN RAISE EXCEPTION 'relatorio recusado'; END $$"));
            db().exec(QStringLiteral(
                "CREATE TRIGGER t_recusa_relatorio BEFORE UPDATE OF relatorio_aprovacao ON "
                "vorta_mat.solicitacao_lote FOR EACH ROW WHEN (NEW.relatorio_aprovacao IS NOT "
                "NULL) EXECUTE FUNCTION vorta_mat.t_recusa_relatorio()"));
        } else {
            db().exec(QStringLiteral(
                "CREATE TRIGGER vorta_mat.t_recusa_relatorio BEFORE UPDATE OF relatorio_aprovacao "
                "ON solicitacao_lote WHEN NEW.relatorio_aprovacao IS NOT NULL BEGIN SELECT "
                "RAISE(ABORT, 'relatorio recusado'); END"));
        }
    });
    QStringList errors;
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    auto lista = showList();
    MessageRecorder messages;
    messages.answer({ModalResult::Yes});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("relatorio recusado")),
                 qPrintable(errors.first()));
        // Open again on screen, ready for another try.
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Fechar"));
        QCOMPARE(d->txtSituacao->text(), QStringLiteral("ABERTA"));
        QVERIFY(d->MainTable->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).isNull());
        QVERIFY(d->btnAdicionarSolicitacao->isEnabled());
        QCOMPARE(d->MainTable->state(), Query::State::Edit);
        QVERIFY(!d->MainTable->updatesPending());
    });
    QSqlQuery row =
        db().exec(QStringLiteral("SELECT usuario_fechamento, data_fechamento, "
                                 "relatorio_aprovacao FROM vorta_mat.solicitacao_lote"));
    QVERIFY(row.next());
    QVERIFY(row.value(0).isNull());
    QVERIFY(row.value(1).isNull());
    QVERIFY(row.value(2).isNull());
    QVERIFY(!db().inTransaction());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::closeAnsweredNo() {
    lote(801);
    item(801, {.numero = 9001});
    auto lista = showList();
    MessageRecorder messages;
    messages.answer({ModalResult::No});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Fechar"));
    });
    QVERIFY(valor(QStringLiteral("SELECT usuario_fechamento FROM vorta_mat.solicitacao_lote"))
                .isNull());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::reopen_data() {
    QTest::addColumn<QList<Item>>("items");
    // Made in the database after the screen loaded the items.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("reopened");
    const QVariant S = QStringLiteral("S"), N = QStringLiteral("N"), P = QStringLiteral("P");
    QTest::newRow("all waiting") << QList<Item>{{.numero = 9001}, {.numero = 9002}} << QString()
                                 << true;
    QTest::newRow("one approved")
        << QList<Item>{{.numero = 9001}, {.numero = 9002, .aprovado = S, .dataAprovacao = true}}
        << QString() << false;
    QTest::newRow("one refused") << QList<Item>{{.numero = 9001,
                                                 .aprovado = N,
                                                 .dataAprovacao = true}}
                                 << QString() << false;
    QTest::newRow("waiting with an approval date")
        << QList<Item>{{.numero = 9001, .aprovado = P, .dataAprovacao = true}} << QString()
        << false;
    QTest::newRow("approved meanwhile")
        << QList<Item>{{.numero = 9001}, {.numero = 9002}}
        << "UPDATE vorta_mat.solicitacao_compra SET aprovado = 'S', data_aprovacao = sysdate() "
           "WHERE numero_solicitacao = 9002"
        << false;
}

void TstSolicitacaoCompraLoteDetalhe::reopen() {
    QFETCH(QList<Item>, items);
    QFETCH(QString, meanwhile);
    QFETCH(bool, reopened);
    lote(801, true);
    db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET relatorio_aprovacao = ?"),
              {QByteArray("%PDF-1.4 stored")});
    for (const Item& i : items)
        item(801, i);
    auto lista = showList();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::Yes);
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        if (!meanwhile.isEmpty())
            db().exec(meanwhile);
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(d->btnFecharReabrir->text(),
                 reopened ? QStringLiteral("&Fechar") : QStringLiteral("&Reabrir"));
        QCOMPARE(d->btnAdicionarSolicitacao->isEnabled(), reopened);
    });
    const QString recusa = QStringLiteral("Só é possível reabrir Solicitações de Compra que "
                                          "estejam na situação \"Aguardando Aprovação\".");
    QCOMPARE(messages.texts(),
             reopened ? QStringList{QStringLiteral("Deseja reabrir a Solicitação de Compra?")}
                      : QStringList{recusa});
    QSqlQuery row =
        db().exec(QStringLiteral("SELECT usuario_fechamento, data_fechamento, "
                                 "relatorio_aprovacao FROM vorta_mat.solicitacao_lote"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).isNull(), reopened);
    QCOMPARE(row.value(1).isNull(), reopened);
    QCOMPARE(row.value(2).isNull(), reopened);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::reopenRefusedWhenApprovedDuringTheQuestion() {
    lote(801, true);
    item(801, {.numero = 9001});
    auto lista = showList();
    QStringList texts;
    const Dialogs::Responder previous = Dialogs::responder();
    Dialogs::setResponder([&](const MessageRecord& m) {
        texts << m.text;
        // Someone approves the item while the question is open.
        if (m.text.startsWith(QStringLiteral("Deseja reabrir")))
            db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET aprovado = 'S', "
                                     "data_aprovacao = sysdate()"));
        return m.buttons == Dialogs::Buttons::Ok ? ModalResult::Ok : ModalResult::Yes;
    });
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Reabrir"));
        QCOMPARE(d->txtSituacao->text(), QStringLiteral("FECHADA"));
    });
    Dialogs::setResponder(previous);
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.at(1).startsWith(QStringLiteral("Só é possível reabrir")));
    QCOMPARE(valor(QStringLiteral("SELECT usuario_fechamento FROM vorta_mat.solicitacao_lote"))
                 .toString(),
             QStringLiteral("MSOUZA"));
    QVERIFY(!db().inTransaction());
    lista->close();
}

QTEST_MAIN(TstSolicitacaoCompraLoteDetalhe)
#include "tst_solicitacaocompralotedetalhe.moc"
