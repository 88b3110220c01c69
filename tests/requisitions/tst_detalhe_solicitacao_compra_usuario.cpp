// The requisition screen as a user meets it: opened on a loose requisition or on a batch item,
// its layout by type, the locks (approved, in a purchase process, batch-owned fields, view
// mode), the header exits and lookups with their messages, "&Novo" on a loose requisition, the
// company refused at save, and the material and classification checks with the stock panel.
#include "AnexosSolicitacao.h"
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "Field.h"
#include "FormParts.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_SolicitacoesPendentes.h"
#include "UiDriving.h"
#include "UpdateSql.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace vorta;
using vorta::test::focus;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;
using vorta::test::typeInto;

namespace {

// The loose requisition as the batch list hands it over: the open requisitions' view with the
// names the screen shows, saved through an update set.
const char* const kSolicitacao = R"(SELECT v.*,
       e.razao_social,
       o.descricao AS desc_objeto_custo_orcamento,
       p.descricao AS descricao_empenho,
       f.nome AS nome_funcionario,
       a.nome AS nome_almoxarifado
  FROM vorta_mat.v_solicitacao_compra_usuario v
  LEFT JOIN vorta_fis.empresa e ON e.codigo_empresa = v.codigo_empresa
  LEFT JOIN vorta_ger.objeto_custo o ON o.codigo_objeto_custo = v.codigo_objeto_custo_orcamento
  LEFT JOIN vorta_ger.empenho p ON p.codigo_empenho = v.codigo_empenho
  LEFT JOIN vorta_rh.funcionario f ON f.codigo_funcionario = v.codigo_funcionario
  LEFT JOIN vorta_mat.almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado
 WHERE v.numero_solicitacao = :numero)";

// The screen saves an edited row through this statement. The row is found by the key as it was
// read (the OLD_ parameters). ORIGEM, DATA and APROVADO are not in the SET list, so an edit saved
// in these cases leaves them as stored. A case that edits another column and reads it back needs
// that column added here first.
const char* const kModify = R"(UPDATE VORTA_MAT.SOLICITACAO_COMPRA
   SET CODIGO_MATERIAL = :CODIGO_MATERIAL, QUANTIDADE = :QUANTIDADE, MARCA = :MARCA,
       TIPO = :TIPO, CODIGO_EMPRESA = :CODIGO_EMPRESA, CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,
       CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO, CODIGO_EMPENHO = :CODIGO_EMPENHO,
       CODIGO_OBJETO_CUSTO_ORCAMENTO = :CODIGO_OBJETO_CUSTO_ORCAMENTO,
       SEQUENCIAL_ORDEM_SERVICO = :SEQUENCIAL_ORDEM_SERVICO, PREVISAO_ENTREGA = :PREVISAO_ENTREGA
 WHERE ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO AND NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO)";

// A new requisition is stored with APROVADO fixed at 'P' instead of a bound value. The column list
// is shorter than the update's: the commitment, the cost object, the service order and the
// delivery date are not written, so a case that inserts through the screen cannot expect them in
// the table afterwards.
const char* const kInsert = R"(INSERT INTO VORTA_MAT.SOLICITACAO_COMPRA
  (ANO_SOLICITACAO, NUMERO_SOLICITACAO, ORIGEM, CODIGO_EMPRESA, DATA, TIPO, CODIGO_MATERIAL,
   QUANTIDADE, MARCA, CODIGO_ALMOXARIFADO, CODIGO_FUNCIONARIO, APROVADO)
VALUES (:ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :ORIGEM, :CODIGO_EMPRESA, :DATA, :TIPO,
   :CODIGO_MATERIAL, :QUANTIDADE, :MARCA, :CODIGO_ALMOXARIFADO, :CODIGO_FUNCIONARIO, 'P'))";

// One row for req() to insert, filled by designated initialisers such as {.numero = 701, .tipo =
// 1}. C++ requires the designators in declaration order, so reordering these members breaks the
// calls that name several of them. The defaults describe an ordinary editable requisition: direct
// application, waiting for approval, outside any purchase process.
struct Req {
    // It has no default because each case names its row. Left out, it would become 0, which is the
    // number the cases pass to solicitacao() when they want a query without rows.
    int numero;
    int tipo = 2;
    // The cases use "P" for a requisition that can still be edited and "S" for an approved one.
    QVariant aprovado = QStringLiteral("P");
    // A default-built QVariant is bound as NULL, which differs here from an explicit 0.
    // processLocksMaterial tries NULL, 0 and 55.
    QVariant processo = {};
    // As a plain int it cannot carry NULL. Cases that need a requisition without a material insert
    // the row first and then clear the column with an UPDATE.
    int material = 1001;
    int empresa = 1;
    QVariant almoxarifado = 1;
    QVariant funcionario = 1;
    QVariant ordemServico = {};
    QVariant empenho = {};
};

using Tela = TF_Detalhe_Solicitacao_Compra_Usuario;

} // namespace

// Qt Test calls the private slots. A slot ending in _data supplies rows for the slot of the same
// name, and init() and cleanup() run around every single row, so each row starts from a newly
// built database. Most cases follow one path: req() stores a row, solicitacao() opens it, abre()
// shows the screen and runs the step, and the table is read once the screen has closed.
class TstDetalheSolicitacaoCompraUsuario : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void namedComponents();
    void typeLayout_data();
    void typeLayout();
    void typeSwitchResizes();
    void directMaterialForcesDirectType();
    void approvedIsReadOnly();
    void viewMode();
    void readOnlyClosesWithoutAQuestion_data();
    void readOnlyClosesWithoutAQuestion();
    void stockTypeClearsServiceOrder_data();
    void stockTypeClearsServiceOrder();
    void badDeliveryDate_data();
    void badDeliveryDate();
    void processLocksMaterial_data();
    void processLocksMaterial();
    void batchItemFields();
    void showRefusalKeepsFocus();
    void headerExits_data();
    void headerExits();
    void serviceOrderLetsGo();
    void badInputInACode();
    void lookupWritesAndRunsExit();
    void lookupCancelledChangesNothing();
    void companyRefusedAtSave();
    void newLooseRequisition();
    void editSaves();
    void materialExit_data();
    void materialExit();
    void accountExit_data();
    void accountExit();
    void accountLookupNeedsMaterial();
    void ledgerFactsOfAccount_data();
    void ledgerFactsOfAccount();
    void costObjectExit_data();
    void costObjectExit();
    void leadTimeOnNewRequisition();
    void stockFigures();
    void accountEditPermission_data();
    void accountEditPermission();
    void captionsByLanguage_data();
    void captionsByLanguage();

private:
    // It dereferences m_tdb, which exists from init() until cleanup() resets it. It must not be
    // called from initTestCase() or cleanupTestCase().
    Database& db() { return m_tdb->db(); }
    void req(const Req& r);
    void config(const QString& column, int value);
    // The loose requisition NUMERO, open for the screen.
    std::unique_ptr<Query> solicitacao(int numero);
    // Opens the screen on Q with USE (edit or insert), runs STEP while it is shown, closes it
    // through "&Sair" unless the step did.
    void abre(Tela& tela, Query& q, const std::function<void(Tela&)>& step, bool inserir = false);
    // Focuses FROM, then moves the focus to TO (FROM's exit runs); false when FROM could not
    // take the focus.
    [[nodiscard]] static bool leave(QWidget* from, QWidget* to);
    // Types TEXT into EDIT (replacing what it held) and leaves it for the brand edit; false
    // when EDIT could not take the focus.
    [[nodiscard]] static bool digita(Tela& t, DbEdit* edit, const QString& text);

    // It is rebuilt in init() and released in cleanup(), so rows and configuration values changed
    // by one case do not reach the next.
    std::unique_ptr<TestDatabase> m_tdb;
    vorta::test::ModalWatchdog m_watchdog;
};

void TstDetalheSolicitacaoCompraUsuario::initTestCase() {
    // The global lookup dialog is created once for the whole run and shared by the cases, which
    // reach it through F_PesquisaGlobal5(). A case that opens it has to leave it closed.
    createF_PesquisaGlobal5();
}

void TstDetalheSolicitacaoCompraUsuario::cleanupTestCase() {
    destroyF_PesquisaGlobal5();
}

void TstDetalheSolicitacaoCompraUsuario::init() {
    // The demo seed supplies the companies, materials, warehouses and accounts that the expected
    // texts refer to. The requisition tables are then emptied, so a case knows exactly which rows
    // exist. This is why many checks below can read the table without a WHERE clause or expect a
    // count of 1.
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra_anexos"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote"));
    // The company passed here is the same as the default of Req::empresa, so a requisition stored
    // with defaults belongs to it.
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    // solicitacao() takes its database name from the alias, so the alias has to be registered
    // before any case opens a query.
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    m_watchdog.clear();
}

void TstDetalheSolicitacaoCompraUsuario::cleanup() {
    // badInputInACode installs a handler whose lambda captures a local list by reference. Left in
    // place after that case returns, it would write into a destroyed object at the next error.
    // Clearing it here also covers a case that ended early on a failed check.
    Application::setExceptionHandler({});
    // captionsByLanguage ends with whichever language its row selected, while the other cases
    // compare Portuguese messages and captions.
    Language::setActive(Language::Portuguese);
    // The alias goes before the database it points to, so there is no moment in which a name leads
    // to a destroyed connection.
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
    // A wait cursor that was set and not restored fails the case that left it, instead of staying
    // on for the rest of the run.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Inserts one requisition directly, without the screen and its checks, so a case can also store
// combinations the screen would refuse or correct. The year is 2024, the origin P, the quantity 5
// and the date two days ago. MARCA is not in the list, which is what lets later checks use a null
// brand as proof that nothing was saved.
void TstDetalheSolicitacaoCompraUsuario::req(const Req& r) {
    db().exec(QStringLiteral(
                  "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
                  "origem, codigo_empresa, data, tipo, forma, codigo_material, quantidade, "
                  "codigo_almoxarifado, codigo_funcionario, prioridade, aprovado, numero_processo, "
                  "ordem_compra, sequencial_ordem_servico, codigo_empenho) VALUES (2024, ?, 'P', "
                  "?, add_days(trunc_day(sysdate()), -2), ?, 1, ?, 5, ?, ?, 0, ?, ?, 0, ?, ?)"),
              {r.numero, r.empresa, r.tipo, r.material, r.almoxarifado, r.funcionario, r.aprovado,
               r.processo, r.ordemServico, r.empenho});
}

// The UPDATE has no WHERE and changes every row of the configuration table. The column name is
// pasted into the statement because a name cannot be bound, while the value is bound. The cases
// call this before they open the screen, so that its show already finds the setting.
void TstDetalheSolicitacaoCompraUsuario::config(const QString& column, int value) {
    // Column names from this file only.
    db().exec(QStringLiteral("UPDATE vorta.config_vorta SET %1 = ?").arg(column), {value});
}

// Builds the query the screen works on, with the update set needed to save it, and returns it
// already open. The filter is the number alone. A number that was not stored, 0 in these cases,
// gives an open but empty query on which a new requisition can be started.
std::unique_ptr<Query> TstDetalheSolicitacaoCompraUsuario::solicitacao(int numero) {
    auto q = std::make_unique<Query>();
    q->setDatabaseName(DatabaseAliases::dataBase());
    // Edits stay in the query until they are applied. This lets a case look at a changed field
    // through the query and at the unchanged stored row through db() at the same time.
    q->setCachedUpdates(true);
    q->setSqlText(QString::fromUtf8(kSolicitacao));
    auto* upd = new UpdateSql(q.get());
    upd->setModifySql({QString::fromUtf8(kModify)});
    upd->setInsertSql({QString::fromUtf8(kInsert)});
    q->setUpdateObject(upd);
    // The parameter has to hold its value before open(), which runs the statement.
    q->paramByName(QStringLiteral("numero")).setValue(numero);
    q->open();
    return q;
}

// Runs a complete visit to the screen. NovoRegistro() and AlteraRegistro() do not return until the
// modal screen closes, so the step has to be handed to the driver beforehand and runs inside the
// modal loop. A failed check in the step returns from the step's lambda alone. Control comes back
// here, the exit button is clicked and the loop can end. The case then goes on with the statements
// after abre().
void TstDetalheSolicitacaoCompraUsuario::abre(Tela& tela, Query& q,
                                              const std::function<void(Tela&)>& step,
                                              bool inserir) {
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        // Qt gives keyboard focus to widgets of an active window, and most steps depend on focus
        // changes. Without this wait a step could start before the window can take any.
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        step(tela);
        // Some steps close the screen themselves, by saving or through "&Sair". Clicking again
        // would act on a hidden window.
        if (tela.isVisible())
            QTest::mouseClick(tela.B_Sair, Qt::LeftButton);
    });
    if (inserir)
        tela.NovoRegistro(&q);
    else
        tela.AlteraRegistro(&q);
    QVERIFY(driver.finished());
    // The next screen opened in the same case, as in stockFigures, must not meet a modal window
    // that is still going away.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// The exit checks run when an edit loses the focus, so FROM must really have it first. If it did
// not, moving to TO would run no exit, and a case that expects no message would pass without
// testing anything. For this reason the result has to be checked by the caller.
bool TstDetalheSolicitacaoCompraUsuario::leave(QWidget* from, QWidget* to) {
    if (!vorta::test::focus(from))
        return false;
    to->setFocus(Qt::TabFocusReason);
    return true;
}

// Selecting the whole text first makes the typed characters replace the old code instead of
// extending it. Because the focus goes to the brand edit at the end, this helper cannot be used on
// the brand edit itself: it would not lose the focus and no exit would run.
bool TstDetalheSolicitacaoCompraUsuario::digita(Tela& t, DbEdit* edit, const QString& text) {
    if (!vorta::test::focus(edit))
        return false;
    edit->selectAll();
    // keyClicks() with an empty string sends no key at all, so emptying the edit needs an explicit
    // Delete on the selection.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    t.edtMarca->setFocus(Qt::TabFocusReason);
    return true;
}

// ---- cases

void TstDetalheSolicitacaoCompraUsuario::namedComponents() {
    auto tela = makeScreen<Tela>();
    // These names are looked up at run time, as headerExits does with findChild(), so renaming one
    // in the screen breaks callers without a compile error.
    const char* const names[] = {"DBEdit1",
                                 "b_Empresa",
                                 "DBEdit13",
                                 "B_Almoxarifado",
                                 "DBEdit11",
                                 "b_usuario",
                                 "edtOrdemServico",
                                 "btnOrdemServico",
                                 "B_SolicitacoesPendentes",
                                 "DBEdit2",
                                 "SpeedButton6",
                                 "DBEdit14",
                                 "SpeedButton5",
                                 "DBEdit12",
                                 "SpeedButton4",
                                 "dsSolicitacaoCompra",
                                 "Q_ContaContabil",
                                 "B_Novo",
                                 "B_Grava",
                                 "B_Sair"};
    // The name is also passed as the failure text, so the report tells which component was not
    // found.
    for (const char* name : names)
        QVERIFY2(tela->findChild<QObject*>(QString::fromLatin1(name)), name);
    // The state of a screen nobody has configured. Cases that set neither vOrigem nor the mode
    // rely on it and run as a loose requisition open for changes.
    QCOMPARE(tela->vOrigem, QStringLiteral("P"));
    QCOMPARE(tela->modoOperacao(), tmInsertUpdate);
    QCOMPARE(tela->windowTitle(), QStringLiteral("Detalhe Solicitação de Compra"));
}

// The four rows cross the chart-of-accounts setting with the type. The consumption group
// disappears in one combination, unified with stock, and the window is then 79 pixels shorter: 685
// becomes 606. With commitments the height is 660 for both types and the group stays visible, but
// its label reads "Empenho".
void TstDetalheSolicitacaoCompraUsuario::typeLayout_data() {
    QTest::addColumn<int>("unificado");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("altura");
    QTest::addColumn<bool>("visivel");
    QTest::addColumn<QString>("rotulo");
    QTest::newRow("unified, direct") << 1 << 2 << 685 << true << "Conta Contábil";
    QTest::newRow("unified, stock") << 1 << 1 << 606 << false << "Conta Contábil";
    QTest::newRow("commitments, direct") << 0 << 2 << 660 << true << "Empenho";
    QTest::newRow("commitments, stock") << 0 << 1 << 660 << true << "Empenho";
}

void TstDetalheSolicitacaoCompraUsuario::typeLayout() {
    QFETCH(int, unificado);
    QFETCH(int, tipo);
    QFETCH(int, altura);
    QFETCH(bool, visivel);
    QFETCH(QString, rotulo);
    config(QStringLiteral("plano_contas_unificado"), unificado);
    req({.numero = 701, .tipo = tipo});
    // Here and in the cases below, the query is declared before the screen. Locals are destroyed
    // in reverse order, so the screen goes first, while the query it is bound to still exists.
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    abre(*tela, *q, [&](Tela& t) {
        QCOMPARE(t.height(), altura);
        QCOMPARE(t.gbClassificacaoConsumo->isVisible(), visivel);
        QCOMPARE(t.lblEmpenho->text(), rotulo);
        QCOMPARE(t.PageControl1->currentWidget(), t.tsGeral);
        // Editing an existing requisition: the type is fixed, year and number too.
        QVERIFY(!t.rgTipoSolicitacao->isEnabled());
        QVERIFY(t.edtAnoSolicitacao->isReadOnly() && t.edtNumeroSolicitacao->isReadOnly());
        // The service order only for direct application.
        QCOMPARE(t.edtOrdemServico->isEnabled(), tipo == 2);
    });
}

// Works on a new requisition, because the type is locked on a stored one. Row 701 is in the table
// merely as a bystander: the final count of 1 shows that the abandoned new row was not added.
void TstDetalheSolicitacaoCompraUsuario::typeSwitchResizes() {
    config(QStringLiteral("plano_contas_unificado"), 1);
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(
        *tela, *q,
        [&](Tela& t) {
            // The show settles the first focus inside the type group. Waiting for that point keeps
            // a late focus change from interfering with the clicks that follow.
            QTRY_VERIFY(t.rgTipoSolicitacao->isAncestorOf(QApplication::focusWidget()));
            // Button positions start at 0 while the stored types start at 1: button 1 is type 2,
            // direct application, and button 0 is type 1, stock.
            QTest::mouseClick(t.rgTipoSolicitacao->button(1), Qt::LeftButton);
            QCOMPARE(t.height(), 685);
            QVERIFY(t.gbClassificacaoConsumo->isVisible());
            QVERIFY(t.edtOrdemServico->isEnabled());
            // The order is put straight into the field, without running the exit of the order
            // edit. The switch back to stock must therefore clear the field itself, however the
            // value got there.
            q->fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).setValue(501);
            QTest::mouseClick(t.rgTipoSolicitacao->button(0), Qt::LeftButton);
            QCOMPARE(t.height(), 606);
            QVERIFY(!t.gbClassificacaoConsumo->isVisible());
            // "Estoque" has no service order.
            QVERIFY(!t.edtOrdemServico->isEnabled());
            QVERIFY(q->fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).isNull());
            QTest::mouseClick(t.B_Sair, Qt::LeftButton);
        },
        true);
    // Leaving a new requisition asks whether to save it; "No" saves nothing.
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(),
        1);
}

void TstDetalheSolicitacaoCompraUsuario::directMaterialForcesDirectType() {
    // 1001 becomes a direct-application material.
    db().exec(QStringLiteral(
        "UPDATE vorta_mat.material SET aplicacao_direta = 1 WHERE codigo_material = 1001"));
    // No requisition has number 0, so the query is empty and the new row is the only one it holds.
    auto q = solicitacao(0);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    // The answers are taken in the order in which the dialogs appear: Ok for the warning about the
    // type, then No for the question about saving when the screen closes.
    messages.answer({ModalResult::Ok, ModalResult::No});
    abre(
        *tela, *q,
        [&](Tela& t) {
            // Written to the field, so the exit of the material edit does not run. The type group
            // has to find out by itself that the material is for direct application.
            q->fieldByName(QStringLiteral("CODIGO_MATERIAL")).setValue(1001);
            QTest::mouseClick(t.rgTipoSolicitacao->button(0), Qt::LeftButton);
            QCOMPARE(
                messages.texts().value(0),
                QStringLiteral("Para o material informado, o tipo de Aplicação deve ser Direta."));
            QCOMPARE(messages.messages().value(0).kind, Dialogs::Kind::Warning);
            // The refused click must be undone in both places. If the field returned to 2 and the
            // radio group did not, the user would see "Estoque" selected while direct application
            // is saved.
            QCOMPARE(q->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("2"));
            QCOMPARE(t.rgTipoSolicitacao->itemIndex(), 1);
        },
        true);
}

void TstDetalheSolicitacaoCompraUsuario::approvedIsReadOnly() {
    req({.numero = 701, .aprovado = QStringLiteral("S")});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    abre(*tela, *q, [&](Tela& t) {
        QVERIFY(!t.B_Grava->isEnabled());
        // An edit may be locked by being read-only or by being disabled. Either is accepted, since
        // what matters here is that the user cannot change the value.
        for (DbEdit* e : {t.DBEdit1, t.DBEdit13, t.DBEdit2, t.edtMarca, t.edtQuantidade, t.DBEdit11,
                          t.edtOrdemServico, t.DBEdit14, t.DBEdit12})
            QVERIFY2(e->isReadOnly() || !e->isEnabled(), qPrintable(e->objectName()));
        QVERIFY(!t.chkPrioridade->isEnabled() && !t.mmObservacao->isEnabled());
        QVERIFY(t.Anexos->somenteLeitura());
        // Consulting the pending requisitions changes nothing, so this button stays usable on an
        // approved requisition.
        QVERIFY(t.B_SolicitacoesPendentes->isEnabled());
        // The row was never put into edit, so there is nothing to ask about.
        QVERIFY(!q->isEditing());
        QVERIFY(t.B_Sair->isEnabled());
    });
    // No message at all is expected, not even the question about saving, although abre() leaves
    // through "&Sair" without having been given an answer for it.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(db().scalar(QStringLiteral("SELECT marca FROM vorta_mat.solicitacao_compra")).isNull(),
             true);
}

void TstDetalheSolicitacaoCompraUsuario::viewMode() {
    // The stored warehouse belongs to another company: any check would complain.
    req({.numero = 701, .almoxarifado = 5});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    // The mode has to be set before the screen opens, because the show decides from it what to
    // lock and whether to put the row into edit.
    tela->setModoOperacao(tmVisualizacao);
    MessageRecorder messages;
    abre(*tela, *q, [&](Tela& t) {
        QVERIFY(!t.B_Grava->isEnabled() && !t.B_Novo->isEnabled());
        QVERIFY(!q->isEditing());
        // No check runs when leaving an edit.
        for (QWidget* e :
             std::initializer_list<QWidget*>{t.DBEdit13, t.DBEdit2, t.DBEdit11, t.edtOrdemServico})
            QVERIFY2(leave(e, t.edtMarca), qPrintable(e->objectName()));
        // The Insert key must have no effect in this mode. The count read after the screen has
        // closed shows that no second requisition was stored.
        QTest::keyClick(&t, Qt::Key_Insert);
    });
    QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(),
        1);
    // The warehouse that does not fit the company is still stored: viewing must not correct data
    // either.
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT codigo_almoxarifado FROM vorta_mat.solicitacao_compra"))
            .toInt(),
        5);
}

void TstDetalheSolicitacaoCompraUsuario::readOnlyClosesWithoutAQuestion_data() {
    QTest::addColumn<bool>("semAlteracao");
    QTest::addColumn<QString>("aprovado");
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("pergunta");
    // The control: a screen that may write clears the stored order of a stock requisition at
    // its show, and its close has a change to ask about.
    QTest::newRow("user who may update") << false << "P" << int(tmInsertUpdate) << true;
    QTest::newRow("user who may not update") << true << "P" << int(tmInsertUpdate) << false;
    QTest::newRow("approved") << false << "S" << int(tmInsertUpdate) << false;
    QTest::newRow("view mode") << false << "P" << int(tmVisualizacao) << false;
}

// The stored row combines type 1 with service order 501, which the screen does not allow. A screen
// that may write removes the order when it opens. One that may not has to leave it, otherwise the
// user would be asked to save a change that cannot be saved. The pergunta column therefore stands
// for three things at once: save enabled, order cleared and question asked.
void TstDetalheSolicitacaoCompraUsuario::readOnlyClosesWithoutAQuestion() {
    QFETCH(bool, semAlteracao);
    QFETCH(QString, aprovado);
    QFETCH(int, modo);
    QFETCH(bool, pergunta);
    // The restriction denies updates and leaves inserts and deletes allowed. It must be stored
    // before the screen opens.
    if (semAlteracao)
        db().exec(QStringLiteral("INSERT INTO vorta.usuario_restricao (usuario, no_insert, "
                                 "no_update, no_delete) VALUES ('DEMO', 0, 1, 0)"));
    req({.numero = 701, .tipo = 1, .aprovado = aprovado, .ordemServico = 501});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    tela->setModoOperacao(tModoOperacao(modo));
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        QCOMPARE(t.B_Grava->isEnabled(), pergunta);
        QCOMPARE(q->fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).isNull(), pergunta);
        if (!pergunta) {
            for (DbEdit* e : {t.DBEdit1, t.DBEdit13, t.DBEdit2, t.edtMarca, t.edtQuantidade,
                              t.DBEdit11, t.edtOrdemServico, t.DBEdit14, t.DBEdit12})
                QVERIFY2(e->isReadOnly() || !e->isEnabled(), qPrintable(e->objectName()));
            // Typing reaches nothing.
            QTest::keyClicks(t.edtMarca, QStringLiteral("SKF"));
            QVERIFY(q->fieldByName(QStringLiteral("MARCA")).isNull());
        }
        QTest::mouseClick(t.B_Sair, Qt::LeftButton);
        QVERIFY(!t.isVisible());
    });
    QCOMPARE(messages.texts(),
             pergunta ? QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")}
                      : QStringList());
    // Order 501 survives in all four rows. In the writable one the clearing took place in the
    // query and was dropped by the answer No.
    QSqlQuery row = db().exec(
        QStringLiteral("SELECT sequencial_ordem_servico, marca FROM vorta_mat.solicitacao_compra"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 501);
    QVERIFY(row.value(1).isNull());
    // Closing without a save must not leave a transaction open on the connection.
    QVERIFY(!db().inTransaction());
}

void TstDetalheSolicitacaoCompraUsuario::stockTypeClearsServiceOrder_data() {
    QTest::addColumn<bool>("inserir");
    QTest::newRow("inserting: switched to Estoque") << true;
    // The type cannot change on a stored requisition: its show applies the rule.
    QTest::newRow("editing a stock requisition that holds an order") << false;
}

// Both rows must end in the same state, so the checks after the if block are shared. The stored
// requisition 701 holds order 502 in both rows too. When inserting, the screen works on an empty
// query, and 701 serves to show that the table was not touched.
void TstDetalheSolicitacaoCompraUsuario::stockTypeClearsServiceOrder() {
    QFETCH(bool, inserir);
    req({.numero = 701, .tipo = 1, .ordemServico = 502});
    auto q = solicitacao(inserir ? 0 : 701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(
        *tela, *q,
        [&](Tela& t) {
            if (inserir) {
                QTest::mouseClick(t.rgTipoSolicitacao->button(1), Qt::LeftButton);
                QVERIFY(t.edtOrdemServico->isEnabled());
                QVERIFY(focus(t.edtOrdemServico));
                QTest::keyClicks(t.edtOrdemServico, QStringLiteral("502"));
                // Leaving the edit runs the exit that fetches the description. The label must be
                // filled at this point, or finding it empty after the switch would prove nothing.
                t.edtMarca->setFocus(Qt::TabFocusReason);
                QCOMPARE(t.lblDescricaoOrdemServico->text(),
                         QStringLiteral("Troca de rolamentos do redutor da ponte rolante"));
                QTest::mouseClick(t.rgTipoSolicitacao->button(0), Qt::LeftButton);
            }
            // The order has to vanish from the field, the label and the edit together. Text left
            // in a disabled edit would show an order the requisition no longer has.
            QCOMPARE(t.rgTipoSolicitacao->itemIndex(), 0);
            QVERIFY(q->fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).isNull());
            QVERIFY(t.lblDescricaoOrdemServico->text().isEmpty());
            QVERIFY(t.edtOrdemServico->text().isEmpty());
            QVERIFY(!t.edtOrdemServico->isEnabled() && !t.btnOrdemServico->isEnabled());
        },
        inserir);
    // Left without saving: the stored requisition keeps its order.
    QCOMPARE(db().scalar(QStringLiteral("SELECT sequencial_ordem_servico FROM "
                                        "vorta_mat.solicitacao_compra"))
                 .toInt(),
             502);
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(),
        1);
}

// The year decides between the last two rows. 2031 is not divisible by 4 and has no 29 February,
// while 2032 is 4 times 508 and has one. A check on day and month alone could not tell them apart.
void TstDetalheSolicitacaoCompraUsuario::badDeliveryDate_data() {
    QTest::addColumn<QString>("typed");
    // The date taken; null: refused.
    QTest::addColumn<QDate>("taken");
    QTest::newRow("31/02") << "31/02/2030" << QDate();
    QTest::newRow("29/02 of a common year") << "29/02/2031" << QDate();
    QTest::newRow("29/02 of a leap year") << "29/02/2032" << QDate(2032, 2, 29);
}

void TstDetalheSolicitacaoCompraUsuario::badDeliveryDate() {
    QFETCH(QString, typed);
    QFETCH(QDate, taken);
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    vorta::test::ErrorRecorder errors;
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        // The keyboard focus sits in the line edit inside the date control, so the focus checks
        // below compare with this inner widget and not with edtPrevisaoEntrega.
        QLineEdit* edit = t.edtPrevisaoEntrega->lineEdit();
        QVERIFY(typeInto(edit, typed));
        t.edtMarca->setFocus(Qt::TabFocusReason);
        Field& previsao = q->fieldByName(QStringLiteral("PREVISAO_ENTREGA"));
        // The valid row ends here. abre() then closes the screen and the answer No drops the date,
        // so the final check for a null stored date holds for all three rows.
        if (taken.isValid()) {
            QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join(QLatin1Char('|'))));
            QCOMPARE(previsao.asDateTime(), QDateTime(taken, QTime(0, 0)));
            return;
        }
        const QString erro = QStringLiteral("'%1' não é uma data válida").arg(typed);
        QCOMPARE(errors.messages, QStringList{erro});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        QVERIFY(previsao.isNull());
        // Saving with the date still typed: the same message, once; nothing is written.
        QTest::mouseClick(t.B_Grava, Qt::LeftButton);
        // One message came from leaving the edit and one from the click on save. A third would
        // mean that the save reported the same date twice.
        QCOMPARE(errors.messages, (QStringList{erro, erro}));
        QVERIFY(t.isVisible());
        QVERIFY(q->isEditing());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        // Corrected, the date is taken.
        QVERIFY(typeInto(edit, QStringLiteral("01/03/2030")));
        t.edtMarca->setFocus(Qt::TabFocusReason);
        // The count is still 2, so the corrected date was taken without another error.
        QCOMPARE(errors.messages.size(), 2);
        QCOMPARE(previsao.asDateTime().date(), QDate(2030, 3, 1));
    });
    QVERIFY(!db().inTransaction());
    QVERIFY(db().scalar(QStringLiteral("SELECT previsao_entrega FROM vorta_mat.solicitacao_compra"))
                .isNull());
}

// A process number of 0 counts as no process, just like NULL. Testing for NULL alone would lock
// the material of requisitions stored with 0.
void TstDetalheSolicitacaoCompraUsuario::processLocksMaterial_data() {
    QTest::addColumn<QVariant>("processo");
    QTest::addColumn<bool>("travado");
    QTest::newRow("no process") << QVariant() << false;
    QTest::newRow("process 0") << QVariant(0) << false;
    QTest::newRow("process 55") << QVariant(55) << true;
}

void TstDetalheSolicitacaoCompraUsuario::processLocksMaterial() {
    QFETCH(QVariant, processo);
    QFETCH(bool, travado);
    req({.numero = 701, .processo = processo});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    abre(*tela, *q, [&](Tela& t) {
        QCOMPARE(t.DBEdit2->isEnabled(), !travado);
        QCOMPARE(t.edtQuantidade->isEnabled(), !travado);
        QCOMPARE(t.SpeedButton6->isEnabled(), !travado);
    });
}

void TstDetalheSolicitacaoCompraUsuario::batchItemFields() {
    // A new item of a batch: the header values are the batch's.
    auto q = solicitacao(0);
    auto tela = makeScreen<Tela>();
    // Origin "L" is what makes the screen treat the row as an item of a batch. It is set before
    // the screen opens, since the locks checked below are already in place once it is shown.
    tela->vOrigem = QStringLiteral("L");
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    // The row is started and filled here because the header values must already be there when the
    // screen opens. For the same reason the case sets MainTable and calls exec() instead of going
    // through abre().
    q->insert();
    for (const auto& [column, value] : {std::pair{"CODIGO_EMPRESA", QVariant(1)},
                                        {"CODIGO_FUNCIONARIO", QVariant(3)},
                                        {"CODIGO_ALMOXARIFADO", QVariant(1)},
                                        {"TIPO", QVariant(1)}})
        q->fieldByName(QString::fromLatin1(column)).setValue(value);
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        Tela& t = *tela;
        // These controls show what the item takes from its batch. Changing one of them here would
        // make a single item disagree with its batch, so all of them must be disabled.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 t.DBEdit1, t.b_Empresa, t.DBEdit11, t.b_usuario, t.DBEdit13, t.B_Almoxarifado,
                 t.edtOrdemServico, t.btnOrdemServico, t.edtData, t.rgTipoSolicitacao,
                 t.chkPrioridade, t.mmUsoInterno})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // What belongs to the item itself stays open: material, quantity, brand and delivery date.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 t.DBEdit2, t.SpeedButton6, t.edtQuantidade, t.edtMarca, t.edtPrevisaoEntrega})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        // The new row was given codes and no names, so the joins of the query cannot have supplied
        // these texts. The screen has to look them up when it opens.
        QCOMPARE(t.lblRazaoSocial->text(), QStringLiteral("Metalúrgica Araucária Ltda"));
        QCOMPARE(t.lblNomeFuncionario->text(), QStringLiteral("Márcia Helena Souza"));
        QCOMPARE(t.lblNomeAlmoxarifado->text(), QStringLiteral("Almoxarifado Central"));
        QTest::mouseClick(t.B_Sair, Qt::LeftButton);
    });
    // The driver is armed above, before exec(), because exec() returns after the screen has
    // closed.
    tela->MainTable = q.get();
    tela->exec();
    QVERIFY(driver.finished());
}

void TstDetalheSolicitacaoCompraUsuario::showRefusalKeepsFocus() {
    // A new requisition whose requester does not exist: the show says so, keeps the focus on
    // the requester and still finishes its later steps (date lock, layout, service order).
    config(QStringLiteral("DATA_SOLICITACAO_COMPRA"), 0);
    config(QStringLiteral("plano_contas_unificado"), 1);
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    q->insert();
    q->fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(1);
    // The value does not match any employee, so the show itself runs into the refusal, before the
    // user has typed anything.
    q->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setValue(999);
    q->fieldByName(QStringLiteral("TIPO")).setValue(1);
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        Tela& t = *tela;
        QVERIFY(QTest::qWaitForWindowActive(&t));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Funcionário Inexistente !")});
        QCOMPARE(messages.messages().value(0).kind, Dialogs::Kind::Error);
        // The focus may arrive after the window becomes active, so this comparison is retried
        // instead of made once.
        QTRY_COMPARE(QApplication::focusWidget(), t.DBEdit11);
        QCOMPARE(t.lblRazaoSocial->text(), QStringLiteral("Metalúrgica Araucária Ltda"));
        // The following checks belong to steps that run after the refusal. If the refusal ended
        // the show early, the date would still be open and the height would not be the 606 of a
        // stock requisition with unified accounts.
        QVERIFY(t.edtData->isReadOnly());
        QCOMPARE(t.height(), 606);
        QVERIFY(!t.edtOrdemServico->isEnabled());
        QVERIFY(t.B_Grava->isEnabled());
        QTest::mouseClick(t.B_Sair, Qt::LeftButton);
    });
    tela->MainTable = q.get();
    tela->exec();
    QVERIFY(driver.finished());
}

// An empty mensagem means the value is accepted, and kind is then ignored, which is why it holds
// 0. An empty coluna skips the check of the name field. focoFica tells whether the edit keeps the
// focus after the attempt, which in these rows goes together with a message being shown.
void TstDetalheSolicitacaoCompraUsuario::headerExits_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("nome");
    QTest::addColumn<bool>("focoFica");

    const int warning = int(Dialogs::Kind::Warning);
    const int error = int(Dialogs::Kind::Error);
    QTest::newRow("warehouse of the company")
        << "DBEdit13"
        << "2"
        << "" << 0 << "NOME_ALMOXARIFADO" << QVariant("Almoxarifado de Manutenção") << false;
    QTest::newRow("warehouse of another company")
        << "DBEdit13"
        << "3"
        << "Almoxarifado inexistente ou não pertence a empresa selecionada!" << warning << ""
        << QVariant() << true;
    QTest::newRow("warehouse unknown")
        << "DBEdit13"
        << "77"
        << "Almoxarifado inexistente ou não pertence a empresa selecionada!" << warning << ""
        << QVariant() << true;
    // An empty warehouse code is accepted when leaving the edit. The name has to be cleared with
    // it, or the old warehouse would still be shown next to an empty code.
    QTest::newRow("warehouse emptied") << "DBEdit13"
                                       << ""
                                       << "" << 0 << "NOME_ALMOXARIFADO" << QVariant() << false;
    QTest::newRow("requester") << "DBEdit11"
                               << "6"
                               << "" << 0 << "NOME_FUNCIONARIO" << QVariant("Luiz Fernando Schmitt")
                               << false;
    QTest::newRow("requester unknown")
        << "DBEdit11"
        << "4242"
        << "Funcionário Inexistente !" << error << "NOME_FUNCIONARIO" << QVariant() << true;
    QTest::newRow("company allowed")
        << "DBEdit1"
        << "2"
        << "" << 0 << "RAZAO_SOCIAL" << QVariant("Metalúrgica Araucária Ltda - Filial Joinville")
        << false;
    QTest::newRow("company not allowed")
        << "DBEdit1"
        << "3"
        << "Usuário não tem Permissão para esta Empresa! - Verifique!" << warning << "RAZAO_SOCIAL"
        << QVariant() << true;
}

void TstDetalheSolicitacaoCompraUsuario::headerExits() {
    QFETCH(QString, edit);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QFETCH(int, kind);
    QFETCH(QString, coluna);
    QFETCH(QVariant, nome);
    QFETCH(bool, focoFica);
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        auto* e = t.findChild<DbEdit*>(edit);
        QVERIFY(e);
        // The exit runs once with the stored value and whatever it reports is discarded. The
        // messages compared below therefore come from the typed text alone.
        QVERIFY(leave(e, t.edtMarca));
        messages.clear();
        e->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), e);
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texto);
        t.edtMarca->setFocus(Qt::TabFocusReason);
        if (mensagem.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        } else {
            QCOMPARE(messages.texts(), QStringList{mensagem});
            QCOMPARE(int(messages.messages().value(0).kind), kind);
        }
        QCOMPARE(QApplication::focusWidget() == e, focoFica);
        if (!coluna.isEmpty())
            QCOMPARE(q->fieldByName(coluna).value().toString(), nome.toString());
        messages.clear();
    });
    // Nothing an exit did reached the database.
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT codigo_almoxarifado FROM vorta_mat.solicitacao_compra"))
            .toInt(),
        1);
}

void TstDetalheSolicitacaoCompraUsuario::serviceOrderLetsGo() {
    req({.numero = 701, .tipo = 2});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        // 503 is closed: the error, the number stays, the description goes, the user may leave.
        t.edtOrdemServico->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), t.edtOrdemServico);
        // The requisition has no order yet, so the digits land in an empty edit and need no
        // selection first.
        QTest::keyClicks(t.edtOrdemServico, QStringLiteral("503"));
        t.edtMarca->setFocus(Qt::TabFocusReason);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Ordem de Serviço Inexistente ou Encerrada!")});
        QCOMPARE(messages.messages().value(0).kind, Dialogs::Kind::Error);
        QCOMPARE(QApplication::focusWidget(), t.edtOrdemServico);
        QVERIFY(t.lblDescricaoOrdemServico->text().isEmpty());
        // Unlike a rejected requester code that cannot be read as a number, the closed order does
        // reach the field. The screen warns and leaves the number there for the user to replace.
        QCOMPARE(q->fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).asInteger(), 503);
        // An open order shows its description.
        t.edtOrdemServico->selectAll();
        QTest::keyClicks(t.edtOrdemServico, QStringLiteral("502"));
        t.edtMarca->setFocus(Qt::TabFocusReason);
        QCOMPARE(t.lblDescricaoOrdemServico->text(),
                 QStringLiteral("Troca de rolamentos do redutor da ponte rolante"));
        QCOMPARE(QApplication::focusWidget(), t.edtMarca);
    });
}

void TstDetalheSolicitacaoCompraUsuario::badInputInACode() {
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    QStringList errors;
    // Text that cannot be converted is reported through the application's exception handler and
    // not through a message dialog. Without this handler the case could not count those errors.
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        // Two ways of not being a valid code: letters, and a number that does not fit. The largest
        // signed 64-bit integer has 19 digits, and the run of nines is longer than that.
        for (const QString& typed :
             {QStringLiteral("abc"), QStringLiteral("99999999999999999999999")}) {
            t.DBEdit11->setFocus(Qt::OtherFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), t.DBEdit11);
            t.DBEdit11->selectAll();
            QTest::keyClicks(t.DBEdit11, typed);
            t.edtMarca->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), t.DBEdit11);
        }
        // Neither attempt changed the field: it still holds the requester stored by req().
        QCOMPARE(q->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).asInteger(), 1);
        // A valid code is typed again before abre() leaves the screen. Otherwise the rejected text
        // would still be in the edit and would raise a third error, while the check below expects
        // exactly two.
        t.DBEdit11->selectAll();
        QTest::keyClicks(t.DBEdit11, QStringLiteral("1"));
    });
    QCOMPARE(errors.size(), 2);
    QVERIFY(errors.value(0).contains(QStringLiteral("não é um valor numérico válido")));
}

void TstDetalheSolicitacaoCompraUsuario::lookupWritesAndRunsExit() {
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    QList<qlonglong> listed;
    abre(*tela, *q, [&](Tela& t) {
        ModalDriver lookup;
        // The lookup is a second modal loop inside the one of the screen. It needs its own driver,
        // armed before the key is pressed, because the key press returns after the lookup has
        // closed.
        lookup.whenModal([&](QWidget* modal) {
            TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
            QCOMPARE(modal, f);
            // The listed codes are collected in a variable outside the step, so they can be
            // compared after both windows are gone.
            for (int row = 0; row < f->Query->recordCount(); ++row)
                listed << f->Query->valueAt(row, 0).toLongLong();
            // The first column holds the warehouse code. The row with code 2 is made current, and
            // OK takes the current row.
            QVERIFY(f->Query->locate(f->Query->field(0).name(), 2));
            QTest::mouseClick(f->B_OK, Qt::LeftButton);
        });
        // F3 in the warehouse edit clicks its button.
        t.DBEdit13->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), t.DBEdit13);
        QTest::keyClick(t.DBEdit13, Qt::Key_F3);
        QVERIFY(lookup.finished());
        // The code and its name are both checked: the lookup writes the code, and the exit that
        // follows brings the name.
        QCOMPARE(q->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger(), 2);
        QCOMPARE(q->fieldByName(QStringLiteral("NOME_ALMOXARIFADO")).asString(),
                 QStringLiteral("Almoxarifado de Manutenção"));
    });
    // Only the company's warehouses with stock records (the company bound as a value).
    std::sort(listed.begin(), listed.end());
    // The expected list is computed from the seed instead of being written out. Both lists are in
    // ascending order, so the order in which the lookup shows its rows does not matter.
    QSqlQuery expected = db().exec(QStringLiteral(
        "SELECT a.codigo_almoxarifado FROM vorta_mat.almoxarifado a WHERE a.codigo_empresa = 1 "
        "AND EXISTS (SELECT 1 FROM vorta_mat.estoque e WHERE e.codigo_almoxarifado = "
        "a.codigo_almoxarifado) ORDER BY 1"));
    QList<qlonglong> esperado;
    while (expected.next())
        esperado << expected.value(0).toLongLong();
    QCOMPARE(listed, esperado);
}

void TstDetalheSolicitacaoCompraUsuario::lookupCancelledChangesNothing() {
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        ModalDriver lookup;
        // Closing the dialog without OK stands for a user who gives up.
        lookup.whenModal([&](QWidget*) { F_PesquisaGlobal5()->close(); });
        QTest::mouseClick(t.b_usuario, Qt::LeftButton);
        QVERIFY(lookup.finished());
        QCOMPARE(q->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).asInteger(), 1);
        QCOMPARE(q->fieldByName(QStringLiteral("NOME_FUNCIONARIO")).asString(),
                 QStringLiteral("Mariana Duarte Conceição"));
        // After a cancelled lookup the focus returns to the edit that the button belongs to, so
        // the user can go on typing the code.
        QCOMPARE(t.focusWidget(), t.DBEdit11);
    });
}

void TstDetalheSolicitacaoCompraUsuario::companyRefusedAtSave() {
    // Company 3 is not one of DEMO's: the exit only warns, the save refuses.
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    const QString aviso =
        QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!");
    abre(*tela, *q, [&](Tela& t) {
        t.edtMarca->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), t.edtMarca);
        // A second change, valid by itself, is made before the company. It shows later that the
        // refused save neither loses the user's other edits nor writes part of them.
        QTest::keyClicks(t.edtMarca, QStringLiteral("SKF"));
        t.DBEdit1->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), t.DBEdit1);
        t.DBEdit1->selectAll();
        QTest::keyClicks(t.DBEdit1, QStringLiteral("3"));
        t.mmObservacao->setFocus(Qt::TabFocusReason);
        // Leaving warns and puts the focus back, but does not refuse.
        QCOMPARE(messages.texts(), QStringList{aviso});
        QCOMPARE(QApplication::focusWidget(), t.DBEdit1);
        QVERIFY(q->fieldByName(QStringLiteral("RAZAO_SOCIAL")).isNull());
        // The exit warns but the code 3 has already reached the field. That is why the save needs
        // a check of its own: without it, this value would be written.
        QCOMPARE(q->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 3);
        // Saving from elsewhere: the save itself refuses with the warning.
        messages.clear();
        t.mmObservacao->setFocus(Qt::TabFocusReason);
        // Each attempt to leave warns again, because the code in the edit is still not allowed.
        QCOMPARE(messages.texts(), QStringList{aviso});
        messages.clear();
        QTest::mouseClick(t.B_Grava, Qt::LeftButton);
        // One warning for the click. The exit of the edit and the check of the save must not both
        // report the same problem.
        QCOMPARE(messages.texts(), QStringList{aviso});
        QVERIFY(t.isVisible());
        QCOMPARE(t.focusWidget(), t.DBEdit1);
        QVERIFY(q->isEditing());
        QCOMPARE(q->fieldByName(QStringLiteral("MARCA")).asString(), QStringLiteral("SKF"));
    });
    // Company and brand are read together: the stored row has neither change, so the refusal came
    // before anything was written.
    QSqlQuery row =
        db().exec(QStringLiteral("SELECT codigo_empresa, marca FROM vorta_mat.solicitacao_compra"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 1);
    QVERIFY(row.value(1).isNull());
}

void TstDetalheSolicitacaoCompraUsuario::newLooseRequisition() {
    // "&Novo" on a loose requisition saves it and starts another: origin P, numbered from the
    // requisitions' sequence when the user leaves the number empty.
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    // Reading the sequence uses up a value, so the screen is expected to get the following one. If
    // this call returns 41, the new requisition must be 42. The sum holds as long as nothing else
    // draws from the sequence in between.
    const qlonglong proximo =
        db().scalar(QStringLiteral("SELECT nextval('VORTA_MAT.SQ_SOLICITACAO_COMPRA')"))
            .toLongLong() +
        1;
    abre(*tela, *q, [&](Tela& t) {
        QTest::mouseClick(t.B_Novo, Qt::LeftButton);
        // The click has to save the requisition on screen and then start another in the same
        // query, without closing the window.
        QCOMPARE(q->state(), Query::State::Insert);
        QCOMPARE(t.PageControl1->currentWidget(), t.tsGeral);
        QVERIFY(t.rgTipoSolicitacao->isEnabled());
        QVERIFY(!t.edtNumeroSolicitacao->isReadOnly());
        QTest::mouseClick(t.rgTipoSolicitacao->button(1), Qt::LeftButton);
        // The values go directly into the fields, so no exit check runs for them. The save that
        // follows has to accept the row on its own checks.
        for (const auto& [column, value] : {std::pair{"CODIGO_EMPRESA", QVariant(1)},
                                            {"CODIGO_MATERIAL", QVariant(1004)},
                                            {"QUANTIDADE", QVariant(3)},
                                            {"CODIGO_ALMOXARIFADO", QVariant(1)},
                                            {"CODIGO_FUNCIONARIO", QVariant(1)}})
            q->fieldByName(QString::fromLatin1(column)).setValue(value);
        QTest::mouseClick(t.B_Grava, Qt::LeftButton);
        // A successful save closes the screen. If it stays open, the recorded messages are printed
        // to tell why the save was refused.
        QVERIFY2(!t.isVisible(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    });
    QSqlQuery row = db().exec(QStringLiteral(
        "SELECT numero_solicitacao, origem, codigo_material FROM vorta_mat.solicitacao_compra "
        "WHERE numero_solicitacao <> 701"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toLongLong(), proximo);
    QCOMPARE(row.value(1).toString(), QStringLiteral("P"));
    QCOMPARE(row.value(2).toInt(), 1004);
}

void TstDetalheSolicitacaoCompraUsuario::editSaves() {
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    // No answer is prepared, because this path must not ask anything: after a save there is no
    // pending change left when the screen closes.
    MessageRecorder messages;
    abre(*tela, *q, [&](Tela& t) {
        t.edtMarca->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(t.edtMarca, QStringLiteral("SKF"));
        QTest::mouseClick(t.B_Grava, Qt::LeftButton);
    });
    QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT marca FROM vorta_mat.solicitacao_compra")).toString(),
        QStringLiteral("SKF"));
}

// ---- material and classification

void TstDetalheSolicitacaoCompraUsuario::materialExit_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("baixa");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QVariant>("empenho");

    const QString naoExiste = QStringLiteral("Material não Existente !");
    // For the refused rows an empty nome means that the name is not compared. The baixa column
    // switches utiliza_baixa_solicit_compra, which decides how a material missing from the
    // warehouse is reported.
    QTest::newRow("blocked") << 2 << 1 << "1006"
                             << "Não é possível realizar esta operação com um material bloqueado !"
                             << "" << QVariant();
    QTest::newRow("not in the warehouse, write-off")
        << 2 << 1 << "1014"
        << "Material não cadastrado para o almoxarifado informado ou não Existente !"
        << "" << QVariant();
    // The same material as in the row above, with the write-off setting turned off. The refusal
    // remains and the text changes to the one used for an unknown code.
    QTest::newRow("not in the warehouse") << 2 << 0 << "1014" << naoExiste << "" << QVariant();
    QTest::newRow("unknown") << 2 << 0 << "424242" << naoExiste << "" << QVariant();
    QTest::newRow("user may not request the group")
        << 2 << 1 << "1012"
        << "Usuário conectado não tem permissão para solicitar compra deste Material. Verificar "
           "permissão \"Solicitar Compra\" no cadastro de grupos de Família!"
        << "" << QVariant();
    // The one refusal here that also expects a name: the material was found and its name filled in
    // before it was turned down.
    QTest::newRow("identification not released")
        << 2 << 1 << "1019"
        << "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para "
           "compra ! "
        << "Lâmpada fluorescente tubular 40 W" << QVariant();
    // The group configures one code for the company: it is taken, checked and described.
    QTest::newRow("direct, one valid code")
        << 2 << 1 << "1001"
        << ""
        << "Cabo flexível 2,5 mm² preto 750 V" << QVariant(310102);
    QTest::newRow("stock item, first valid code")
        << 1 << 1 << "1004"
        << ""
        << "Rolamento rígido de esferas 6205-2RS" << QVariant(310101);
}

void TstDetalheSolicitacaoCompraUsuario::materialExit() {
    QFETCH(int, tipo);
    QFETCH(int, baixa);
    QFETCH(QString, material);
    QFETCH(QString, mensagem);
    QFETCH(QString, nome);
    QFETCH(QVariant, empenho);
    config(QStringLiteral("utiliza_baixa_solicit_compra"), baixa);
    // The requisition starts with a material that none of the rows types, so every row is a real
    // change and the stored 1009 can be recognised at the end.
    req({.numero = 701, .tipo = tipo, .material = 1009});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        // Messages shown while the screen opened belong to the stored material and would spoil the
        // exact comparison below.
        messages.clear();
        QVERIFY(digita(t, t.DBEdit2, material));
        if (mensagem.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            QCOMPARE(QApplication::focusWidget(), t.edtMarca);
        } else {
            QCOMPARE(messages.texts(), QStringList{mensagem});
            QCOMPARE(messages.messages().value(0).kind, Dialogs::Kind::Error);
            QCOMPARE(QApplication::focusWidget(), t.DBEdit2);
        }
        if (!nome.isEmpty())
            QCOMPARE(q->fieldByName(QStringLiteral("MATERIAL")).asString(), nome);
        if (!empenho.isNull()) {
            QCOMPARE(q->fieldByName(QStringLiteral("CODIGO_EMPENHO")).asInteger(),
                     empenho.toLongLong());
            // The code that was filled in must come with its description for direct application.
            // For a stock item the description may be missing.
            QVERIFY(!q->fieldByName(QStringLiteral("DESCRICAO_EMPENHO")).isNull() || tipo == 1);
        }
    });
    // An exit never writes: the stored requisition is as it was.
    QCOMPARE(db().scalar(QStringLiteral("SELECT codigo_material FROM vorta_mat.solicitacao_compra"))
                 .toInt(),
             1009);
}

// The two rows without a material use an account that is valid elsewhere in this table, so the
// missing material is the one reason for the refusal. Account 310101 appears twice for material
// 1001: with unified accounts it is refused, because the material's group does not list it, and
// with commitments it is accepted.
void TstDetalheSolicitacaoCompraUsuario::accountExit_data() {
    QTest::addColumn<int>("unificado");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("descricao");

    const int warning = int(Dialogs::Kind::Warning);
    const int error = int(Dialogs::Kind::Error);
    QTest::newRow("no material, unified")
        << 1 << ""
        << "310102"
        << "Material deve ser informado antes de selecionar  a Conta contábil !" << warning << "";
    QTest::newRow("no material, commitments")
        << 0 << ""
        << "310102"
        << "Material deve ser informado antes de selecionar o empenho !" << warning << "";
    QTest::newRow("unknown, unified") << 1 << "1001"
                                      << "999999999999"
                                      << "Conta contábil inexistente !" << error << "";
    QTest::newRow("unknown, commitments") << 0 << "1001"
                                          << "999999"
                                          << "Empenho Inexistente !" << error << "";
    QTest::newRow("inactive") << 1 << "1001"
                              << "310199"
                              << "Empenho Desativado!!" << warning << "";
    QTest::newRow("not configured for the group")
        << 1 << "1001"
        << "310101"
        << "Conta contábil inválida para o material informado (Material: Cabo flexível 2,5 mm² "
           "preto 750 V).\nSó serão permitidas o uso das contas contábeis configuradas na aba "
           "\"Consumo\" do cadastro do grupo deste material(Grupo: Cabos e Fios)."
        << warning << "";
    // The material edit holds a code the register no longer has: the focus stays on the code
    // edit being left, as for every refusal of this exit but an empty material.
    QTest::newRow("material no longer registered") << 1 << "424242"
                                                   << "310102"
                                                   << "Material não Existente !" << error << "";
    QTest::newRow("configured") << 1 << "1001"
                                << "310102"
                                << "" << 0 << "Material Elétrico";
    QTest::newRow("any code, commitments") << 0 << "1001"
                                           << "310101"
                                           << "" << 0 << "Material de Manutenção";
}

void TstDetalheSolicitacaoCompraUsuario::accountExit() {
    QFETCH(int, unificado);
    QFETCH(QString, material);
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    QFETCH(int, kind);
    QFETCH(QString, descricao);
    config(QStringLiteral("plano_contas_unificado"), unificado);
    req({.numero = 701, .tipo = 2});
    // The material is written by a separate UPDATE because Req::material is an int and cannot say
    // NULL. The table holds a single row, so no WHERE is needed.
    if (material.isEmpty())
        db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET codigo_material = NULL"));
    else
        db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET codigo_material = ?"),
                  {material.toLongLong()});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        messages.clear();
        QVERIFY(digita(t, t.DBEdit14, codigo));
        if (mensagem.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            QCOMPARE(q->fieldByName(QStringLiteral("DESCRICAO_EMPENHO")).asString(), descricao);
            return;
        }
        QCOMPARE(messages.texts(), QStringList{mensagem});
        QCOMPARE(int(messages.messages().value(0).kind), kind);
        // Without a material the user is sent to the material edit, since that has to be filled in
        // first. Every other refusal keeps the focus on the account being corrected.
        QCOMPARE(QApplication::focusWidget(),
                 material.isEmpty() ? static_cast<QWidget*>(t.DBEdit2) : t.DBEdit14);
        // An account typed before the material cannot be checked against anything, so it must not
        // stay in the field either.
        if (material.isEmpty())
            QVERIFY(q->fieldByName(QStringLiteral("CODIGO_EMPENHO")).isNull());
    });
    QVERIFY(db().scalar(QStringLiteral("SELECT codigo_empenho FROM vorta_mat.solicitacao_compra"))
                .isNull());
}

void TstDetalheSolicitacaoCompraUsuario::accountLookupNeedsMaterial() {
    req({.numero = 701, .tipo = 2});
    db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET codigo_material = NULL"));
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        messages.clear();
        // The button makes the same demand as the exit of the edit, but its text has no space
        // before the exclamation mark. The texts are compared exactly, so the two cannot share one
        // constant here.
        QTest::mouseClick(t.SpeedButton5, Qt::LeftButton);
        QCOMPARE(messages.texts(),
                 QStringList{
                     QStringLiteral("Material deve ser informado antes de selecionar o empenho!")});
        // The requisition screen is still the topmost modal window, which shows that the lookup
        // did not open behind the message.
        QCOMPARE(QApplication::activeModalWidget(), &t);
        QCOMPARE(t.focusWidget(), t.DBEdit2);
    });
}

void TstDetalheSolicitacaoCompraUsuario::ledgerFactsOfAccount_data() {
    QTest::addColumn<qlonglong>("codigo");
    QTest::addColumn<QVariant>("objeto");
    QTest::addColumn<bool>("livre");
    QTest::addColumn<int>("possuiObjetos");
    // Cost centre and one allowed cost object: fixed.
    QTest::newRow("one cost object") << 310103LL << QVariant(1010) << false << 1;
    // Cost centre and several: free to choose.
    QTest::newRow("several cost objects") << 310102LL << QVariant(1040) << true << 3;
    // No cost centre: none.
    QTest::newRow("no cost centre") << 310105LL << QVariant() << false << 0;
}

// Starts from a cost object that the stored account allows to be chosen and then applies another
// account. With 310103 the value 1040 is replaced by 1010 and locked, with 310102 it stays and can
// be changed, and with 310105 it is removed and locked.
void TstDetalheSolicitacaoCompraUsuario::ledgerFactsOfAccount() {
    QFETCH(qlonglong, codigo);
    QFETCH(QVariant, objeto);
    QFETCH(bool, livre);
    QFETCH(int, possuiObjetos);
    // The stored account lets the cost object be chosen: the show keeps 1040.
    req({.numero = 701, .tipo = 2, .empenho = 310102});
    db().exec(QStringLiteral(
        "UPDATE vorta_mat.solicitacao_compra SET codigo_objeto_custo_orcamento = 1040"));
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        QCOMPARE(q->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).asInteger(), 1040);
        // Called directly, without typing into the account edit. The method returns the facts of
        // the account and also changes the cost object field and its controls, so both the result
        // and the side effects are checked.
        const QSqlRecord conta = t.verifica_conta_contabil(QString::number(codigo));
        // toInt() gives 0 for a null value, so the row without a cost centre compares 0 with 0
        // when the field has been cleared.
        QCOMPARE(q->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).value().toInt(),
                 objeto.toInt());
        QCOMPARE(t.SpeedButton4->isEnabled(), livre);
        // The button and the edit must be locked and released together. Otherwise a fixed cost
        // object could still be changed through the other one.
        QCOMPARE(t.DBEdit12->isReadOnly(), !livre);
        QCOMPARE(conta.value(QStringLiteral("possui_objeto_custo")).toInt(), possuiObjetos);
        QCOMPARE(t.Q_ContaContabil->isActive(), true);
        if (possuiObjetos == 1)
            QCOMPARE(q->fieldByName(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO")).asString(),
                     QStringLiteral("Manutenção Industrial"));
    });
}

// An unknown code leaves the description empty, while an active one brings its own. Emptying the
// edit shows no message and does not move the description away from the one of the stored object
// 1040.
void TstDetalheSolicitacaoCompraUsuario::costObjectExit_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("unknown") << "9999"
                             << "Objeto de Custo Inexistente !" << int(Dialogs::Kind::Error) << "";
    QTest::newRow("inactive") << "1060"
                              << "Objeto de Custo não esta Ativo!!" << int(Dialogs::Kind::Warning)
                              << "Administração";
    QTest::newRow("active") << "1010"
                            << "" << 0 << "Manutenção Industrial";
    // A cleared edit keeps the previous description.
    QTest::newRow("cleared") << ""
                             << "" << 0 << "Administração";
}

void TstDetalheSolicitacaoCompraUsuario::costObjectExit() {
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    QFETCH(int, kind);
    QFETCH(QString, descricao);
    // Commitments: the cost object is free to type.
    config(QStringLiteral("plano_contas_unificado"), 0);
    req({.numero = 701, .tipo = 2});
    db().exec(QStringLiteral(
        "UPDATE vorta_mat.solicitacao_compra SET codigo_objeto_custo_orcamento = 1040"));
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        messages.clear();
        QVERIFY(digita(t, t.DBEdit12, codigo));
        if (mensagem.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        } else {
            QCOMPARE(messages.texts(), QStringList{mensagem});
            QCOMPARE(int(messages.messages().value(0).kind), kind);
            QCOMPARE(QApplication::focusWidget(), t.DBEdit12);
        }
        QCOMPARE(q->fieldByName(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO")).asString(),
                 descricao);
    });
}

void TstDetalheSolicitacaoCompraUsuario::leadTimeOnNewRequisition() {
    // The demo uses lead times: 1001 takes 7 days.
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    q->insert();
    q->fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(1);
    q->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setValue(1);
    q->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(1);
    q->fieldByName(QStringLiteral("TIPO")).setValue(2);
    // A fixed date instead of today makes the expected delivery date a constant: 1 March 2024 plus
    // 7 days is 8 March 2024.
    q->fieldByName(QStringLiteral("DATA")).setValue(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        Tela& t = *tela;
        QVERIFY(QTest::qWaitForWindowActive(&t));
        QVERIFY(digita(t, t.DBEdit2, QStringLiteral("1001")));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(q->fieldByName(QStringLiteral("PREVISAO_ENTREGA")).asDateTime().date(),
                 QDate(2024, 3, 8));
        QCOMPARE(t.edtPrevisaoEntrega->text(), QStringLiteral("08/03/2024"));
        // A delivery date worked out from the lead time is not open to typing, unlike in
        // badDeliveryDate, where a stored requisition is edited.
        QVERIFY(!t.edtPrevisaoEntrega->isEnabled());
        QTest::mouseClick(t.B_Sair, Qt::LeftButton);
    });
    tela->MainTable = q.get();
    tela->exec();
    QVERIFY(driver.finished());
}

// Three requisitions play different parts: 701 is the one on screen, 702 waits for the same
// material and must be listed, and 703 loses its material by UPDATE and must not be listed. The
// second half opens 703 itself to see the panel without a material.
void TstDetalheSolicitacaoCompraUsuario::stockFigures() {
    // Another requisition of 1001 waits for approval in the same warehouse.
    req({.numero = 701, .material = 1001});
    req({.numero = 702, .material = 1001});
    req({.numero = 703, .material = 1009});
    db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET codigo_material = NULL WHERE "
                             "numero_solicitacao = 703"));
    // Formats the expected numbers with the program's own function and mask, so the comparison
    // does not depend on how the separators are written.
    const auto figura = [](double v) {
        return Field::formatValue(v, FieldKind::Float, QStringLiteral("###,##0.00"));
    };
    // The current stock is computed by the database at run time, because it results from the
    // seeded movements up to now and would be brittle as a constant.
    const QString atual = Field::formatValue(
        db().scalar(QStringLiteral("SELECT estoque_atual_almoxarifado(1001, 1, sysdate())"))
            .toDouble(),
        FieldKind::Float, QStringLiteral("###,##0.00"));
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    {
        // Each half has its own block, so the first screen and its query are destroyed before the
        // second pair is built.
        auto q = solicitacao(701);
        auto tela = makeScreen<Tela>();
        abre(*tela, *q, [&](Tela& t) {
            const QStringList figuras = t.figurasEstoque();
            QCOMPARE(figuras.size(), 9);
            QCOMPARE(figuras.value(0), atual);
            QCOMPARE(figuras.value(1), figura(200));
            QCOMPARE(figuras.value(2), figura(1000));
            // The check asks for a value other than zero and does not fix the amount, since the
            // figure depends on everything that is pending for the material.
            QVERIFY(figuras.value(6) != figura(0));
            QVERIFY(t.B_SolicitacoesPendentes->isVisible());
            // The button lists the pending requisitions of the material.
            ModalDriver pendentes;
            QList<int> listadas;
            pendentes.whenModal([&](QWidget* modal) {
                auto* p = qobject_cast<TF_SolicitacoesPendentes*>(modal);
                QVERIFY(p);
                const Query& l = *p->Q_SolicitacoesPendentes;
                // valueAt() takes a column position, so the position is found once by name before
                // the loop.
                const int numero = l.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).index();
                for (int row = 0; row < l.recordCount(); ++row)
                    listadas << l.valueAt(row, numero).toInt();
                // The list is modal. Until it closes, the click on the button below does not
                // return and the step cannot continue.
                p->close();
            });
            QTest::mouseClick(t.B_SolicitacoesPendentes, Qt::LeftButton);
            QVERIFY(pendentes.finished());
            QVERIFY2(listadas.contains(702), qPrintable(QString::number(listadas.size())));
            QVERIFY(!listadas.contains(703));
        });
    }
    {
        auto q = solicitacao(703);
        auto tela = makeScreen<Tela>();
        abre(*tela, *q, [&](Tela& t) {
            // Without a material the panel still has its nine places, each showing a formatted
            // zero instead of being blank.
            QCOMPARE(t.figurasEstoque(), QStringList(9, figura(0)));
            QVERIFY(!t.B_SolicitacoesPendentes->isVisible());
        });
    }
}

void TstDetalheSolicitacaoCompraUsuario::accountEditPermission_data() {
    QTest::addColumn<QVariant>("permissao");
    QTest::addColumn<bool>("habilitado");
    QTest::newRow("allowed") << QVariant(1) << true;
    QTest::newRow("not allowed") << QVariant(0) << false;
    // A permission that was never filled in counts as a refusal, the same as 0.
    QTest::newRow("null") << QVariant() << false;
}

void TstDetalheSolicitacaoCompraUsuario::accountEditPermission() {
    QFETCH(QVariant, permissao);
    QFETCH(bool, habilitado);
    // The permission belongs to the employee linked to the connected user. The name is compared in
    // upper case so that the way it was stored does not matter.
    db().exec(QStringLiteral("UPDATE vorta_rh.funcionario SET alterar_empenho_solicit_compra = ? "
                             "WHERE UPPER(username) = 'DEMO'"),
              {permissao});
    req({.numero = 701, .tipo = 2});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        // The lookup button has to follow the edit. If it stayed enabled, a user without the
        // permission could still change the account through the lookup.
        QCOMPARE(t.DBEdit14->isEnabled(), habilitado);
        QCOMPARE(t.SpeedButton5->isEnabled(), habilitado);
    });
}

void TstDetalheSolicitacaoCompraUsuario::captionsByLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("pt") << int(Language::Portuguese)
                        << QStringList{"Detalhe Solicitação de Compra", "Almoxarifado", "Anexos",
                                       "Conta Contábil", "Solicitações e Compras Pendentes"};
    QTest::newRow("es") << int(Language::Spanish)
                        << QStringList{"Detalle Solicitud de Compra", "Almacén", "Anexos",
                                       "Cuenta Contable", "Solicitudes y Compras Pendientes"};
    QTest::newRow("en") << int(Language::English)
                        << QStringList{"Purchase Requisition Detail", "Warehouse", "Attachments",
                                       "Ledger Account", "Pending Requisitions and Purchases"};
}

void TstDetalheSolicitacaoCompraUsuario::captionsByLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    // The fourth caption depends on this setting: with commitments the same label would read
    // "Empenho", as typeLayout shows.
    config(QStringLiteral("plano_contas_unificado"), 1);
    req({.numero = 701});
    auto q = solicitacao(701);
    auto tela = makeScreen<Tela>();
    MessageRecorder messages;
    messages.setDefaultAnswer(ModalResult::No);
    abre(*tela, *q, [&](Tela& t) {
        // Switched while the screen is open, as the dispatcher does.
        Language::setActive(language);
        // Collects the captions anew on every call. QTRY_COMPARE evaluates its expression again
        // until it matches or time runs out, so captions that change after the call to setActive()
        // are still picked up. A list built once beforehand would stay at the old texts.
        const auto shown = [&] {
            return QStringList{t.windowTitle(), t.lblAlmoxarifado->text(),
                               t.PageControl1->tabText(1), t.lblEmpenho->text(),
                               t.gbPendentes->title()};
        };
        QTRY_COMPARE(shown(), captions);
    });
}

// Supplies main() with a QApplication and runs the class. The moc output is included after it
// because the class with Q_OBJECT is declared in a .cpp file, so its generated code has to be
// compiled as part of this one.
QTEST_MAIN(TstDetalheSolicitacaoCompraUsuario)
#include "tst_detalhe_solicitacao_compra_usuario.moc"
