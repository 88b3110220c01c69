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
#include "Field.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "PdfFile.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_Erro.h"
#include "U_SolicitacaoCompraLote.h"
#include "U_SolicitacaoCompraLoteDetalhe.h"
#include "UiChecks.h"
#include "UiDriving.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::PdfFile;
using vorta::test::TestDatabase;
using vorta::test::typeAndLeave;

namespace {

// Returns SQL text, not a date value: dia(2) becomes "add_days(trunc_day(sysdate()), -2)", two
// days before the database's own today. The callers splice it into the statement with arg();
// passed as a bound value it would reach the database as a plain string instead of being
// evaluated.
QString dia(int daysAgo) {
    return QStringLiteral("add_days(trunc_day(sysdate()), %1)").arg(-daysAgo);
}

// One row for item(). The defaults give an item still waiting for approval: "P", no approval date,
// no process, order 0, not written off. Tests name just the members that differ, as in {.numero =
// 9002, .aprovado = S, .dataAprovacao = true}; designated initialisers must follow the order in
// which the members are declared.
struct Item {
    int numero;
    // 'P' waiting, 'S' approved and 'N' refused, as legendAndColours pairs them with their
    // colours. A QVariant, so that it can be bound to the statement as it is.
    QVariant aprovado = QStringLiteral("P");
    bool dataAprovacao = false;
    // An invalid QVariant is bound as NULL, so by default the item belongs to no purchasing
    // process. ordem below differs: its default is stored as the number 0, not as NULL.
    QVariant processo = {};
    int ordem = 0;
    bool baixada = false;
    // Fixed instead of taken from the clock, so that the report test can look for "2024/9001" in
    // any year.
    int ano = 2024;
};

// The list, with the mode it hands to the batch screen before an edit.
class Lista : public TF_SolicitacaoCompraLote {
public:
    // Read each time the list prepares a batch screen, so a test sets it after showList() and
    // before abreLote(); a change made while the batch is open has no effect on that screen.
    tModoOperacao modo = tmInsertUpdate;

protected:
    // The base class prepares the screen first and the mode is set afterwards, so the test's mode
    // is the last one set before the screen is shown. The cast gives null for a detail screen of
    // another type, which is then left as the base prepared it.
    void preparaDetalheLote(TF_DetailGrid5* detalhe) override {
        TF_SolicitacaoCompraLote::preparaDetalheLote(detalhe);
        if (auto* lote = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(detalhe))
            lote->setModoOperacao(modo);
    }
};

// The text of a stored report, as pdftotext reads it back.
bool textoDoPdf(const QByteArray& bytes, QString& text) {
    // The directory and the PDF in it are deleted when this object goes out of scope, so it has to
    // outlive the PdfFile below, which is given nothing but the path.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
    QFile file(path);
    // A short write counts as a failure too: a truncated PDF would otherwise be blamed on the
    // report. On each false return TEXT keeps what the caller had in it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // Closing flushes QFile's buffer. The PDF is read back through its path, and without this the
    // reader could find a file that is still incomplete.
    file.close();
    const PdfFile pdf(path);
    // The caller sees just a false inside QVERIFY, so the reason given by the reader is written to
    // the test log here.
    if (!pdf.isValid()) {
        qWarning("%s", qPrintable(pdf.error()));
        return false;
    }
    text = pdf.text();
    return true;
}

// Counts the times a window is shown.
class Exibicoes : public QObject {
public:
    // The filter belongs to this object and Qt drops it when the object is destroyed, so counting
    // covers the scope in which the object lives and shows before that are not counted. With a
    // null window no filter is installed and vezes stays 0.
    explicit Exibicoes(QWidget* window) {
        if (window)
            window->installEventFilter(this);
    }
    int vezes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Counting the event catches a window that was shown and closed again before the test
        // could look at it, which a check of isVisible() afterwards would miss.
        if (event->type() == QEvent::Show)
            ++vezes;
        // False lets the event travel on to the window; returning true would swallow it and change
        // the behaviour being measured.
        return false;
    }
};

} // namespace

// Lets QList<Item> travel through the data table of reopen(). The macro has to stand at global
// scope, after the type and before its first use as a column type.
Q_DECLARE_METATYPE(Item)

class TstSolicitacaoCompraLoteDetalhe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs init() and cleanup() around every test function and, where there is a data
    // table, around every row of it. Each row therefore starts with its own database and nothing a
    // row writes can reach the next one.
    void init();
    void cleanup();

    void newBatchFirstItemLocksDateAndType();
    void newItemDefaults();
    // A slot whose name ends in _data is not a test of its own: Qt Test calls it to fill the table
    // for the slot with the same name without the suffix, and then runs that slot once for each
    // row.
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
    void closeEmptyBatchRefused_data();
    void closeEmptyBatchRefused();
    void closeFailureWritesNothing();
    void closeAnsweredNo();
    void reopen_data();
    void reopen();
    void reopenRefusedWhenApprovedDuringTheQuestion();
    void reopenAnsweredNo();
    void closeStoppedByTheHeaderCheck_data();
    void closeStoppedByTheHeaderCheck();
    void closeTakesTheCodeBeingTyped_data();
    void closeTakesTheCodeBeingTyped();
    // The item's save check through the requisition screen (section at the end of the file).
    void itemSaveRefused_data();
    void itemSaveRefused();
    void itemSaveAccepted_data();
    void itemSaveAccepted();

private:
    // Usable just between init() and the reset in cleanup(); outside that span m_tdb is null and
    // the call would dereference it.
    Database& db() { return m_tdb->db(); }
    void lote(int id, bool fechado = false, int funcionario = 1);
    void item(int lote, const Item& i);
    ScreenPtr<Lista> showList();
    // Opens batch ID from the list and runs STEP on the batch screen; the screen is closed
    // afterwards with B_Sair when STEP left it open.
    void abreLote(Lista& lista, int id,
                  const std::function<void(TF_SolicitacaoCompraLoteDetalhe*)>& step);
    // Meant for statements that give one value. Many callers leave out the WHERE, which works
    // because init() empties the three tables and the test then stores a single batch or a single
    // item; with a second row the value read would depend on the order of the rows.
    QVariant valor(const QString& sql) { return db().scalar(sql); }
    void asOwner(const std::function<void()>& work);

    // Owns the database of the running test. The alias "Data_Base" is registered for it in init()
    // and removed in cleanup() before this pointer is reset.
    std::unique_ptr<TestDatabase> m_tdb;
    // Lives as long as the test object, across all tests, so init() clears it and cleanup() reads
    // it; what it reports then belongs to the test that has just run.
    vorta::test::ModalWatchdog m_watchdog;
};

void TstSolicitacaoCompraLoteDetalhe::initTestCase() {
    // The lookup dialog is created once for the whole run and shared by the tests that open it
    // (headerLookups, f3OpensTheLookup). No database exists yet at this point: the first one is
    // made by init().
    createF_PesquisaGlobal5();
}

void TstSolicitacaoCompraLoteDetalhe::cleanupTestCase() {
    destroyF_PesquisaGlobal5();
}

void TstSolicitacaoCompraLoteDetalhe::init() {
    // A new database for each test, filled with the demo data. The expected names and codes below,
    // such as warehouse 2 "Almoxarifado de Manutenção" or employee 3 "Márcia Helena Souza", come
    // from that seed.
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    // The seed's own requisitions are removed so that counts and queries without a WHERE see just
    // what the test stored. Attachments go first, then items, then batches, so that a row is not
    // deleted while another may still refer to it.
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra_anexos"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote"));
    // Company 1 is the one lote() and item() write. The refusal cases depend on it: warehouse 3,
    // employee 6 and service order 505 are expected to be turned down as belonging to another
    // company.
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    // Has to come after the database is made and before a test builds its first screen, since the
    // screens are given no connection by the tests.
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    // Last step, so that a window closed during the set-up above is not charged to the test.
    m_watchdog.clear();
}

void TstSolicitacaoCompraLoteDetalhe::cleanup() {
    // The handlers installed by the tests are lambdas that capture a local QStringList by
    // reference. A failed check returns from the test early, so the handler is removed here, where
    // it happens in either case; left in place, it would write to a list that no longer exists.
    Application::setExceptionHandler({});
    // closeEmptyBatchRefused switches the language and does not switch it back. The other tests
    // compare Portuguese texts, so the default is restored here.
    Language::setActive(Language::Portuguese);
    destroyErrorForm();
    // The name is withdrawn before the database behind it is destroyed by the reset on the next
    // line.
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
    // The checks come after all the releases: a failing QVERIFY returns at once, and placed higher
    // up it would leave the alias and the database behind for the next test. A null cursor means
    // that each setOverrideCursor() was matched by a restore.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // The watchdog closes modal windows that nobody answers. Such a test may have run to its end
    // all the same, so it is failed here, with the list of the windows that were closed.
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// Stores one batch header of company 1: requested two days ago, type 1, warehouse 1, priority 0,
// described as "LOTE 801" for id 801. A closed batch gets the current time and the user MSOUZA, an
// open one NULL in both. The stored report stays NULL even when the batch is closed; a test that
// needs one adds it.
void TstSolicitacaoCompraLoteDetalhe::lote(int id, bool fechado, int funcionario) {
    // Two kinds of placeholder: %1 and %2 receive SQL expressions that the database has to
    // evaluate, the question marks receive bound values. The values follow the order of the
    // question marks: id, description, requester, closing user.
    db().exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, "
                             "codigo_empresa, data_solicitacao, descricao, origem, tipo, "
                             "codigo_almoxarifado, codigo_funcionario, prioridade, "
                             "data_fechamento, usuario_fechamento) "
                             "VALUES (?, 1, %1, ?, 'L', 1, 1, ?, 0, %2, ?)")
                  .arg(dia(2), fechado ? QStringLiteral("sysdate()") : QStringLiteral("NULL")),
              {id, QStringLiteral("LOTE %1").arg(id), funcionario,
               fechado ? QVariant(QStringLiteral("MSOUZA")) : QVariant()});
}

// Stores one item of material 1001, quantity 2, requester 1 and warehouse 1 in the given batch.
// The batch is expected to exist already; the tests call lote() first.
void TstSolicitacaoCompraLoteDetalhe::item(int loteId, const Item& i) {
    // The three dates are SQL expressions spliced into the text: the request date is two days ago,
    // the approval and write-off dates are one day ago when their flag is set and NULL otherwise.
    // Everything that varies by value is bound, in the order year, number, batch, approval,
    // process, order.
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

// Shows the list and searches it with all statuses ticked. Batches a test inserts by SQL must be
// stored before this call, since abreLote() looks for them among the rows loaded here.
ScreenPtr<Lista> TstSolicitacaoCompraLoteDetalhe::showList() {
    auto screen = makeScreen<Lista>();
    screen->show();
    // A warning instead of a check, because QVERIFY leaves the function with a bare return and
    // cannot be used where a value is returned. If the window is not active, the later checks of
    // keyboard focus are the ones likely to fail, and this line in the log explains them.
    if (!QTest::qWaitForWindowActive(screen.get()))
        qWarning("the list did not become active");
    // Every status, so that empty and closed batches are listed too.
    for (QCheckBox* box :
         {screen->chkAguardaAprovacao, screen->chkAprovadas, screen->chkNaoAprovadas,
          screen->chkEmCompras, screen->chkCompradas, screen->chkIncompletas})
        box->setChecked(true);
    // The ticks above take effect with the search, so it runs last. The handler is called
    // directly; how the button reaches it is not the subject of these tests.
    screen->B_LocalizaClick(nullptr);
    return screen;
}

// Selects the batch, clicks "Altera" and runs STEP from inside the modal loop which that click
// starts. A failing QVERIFY in STEP returns from STEP alone, so the closing code below still runs;
// in the same way a failing check in this function returns to the test, which then carries on.
void TstSolicitacaoCompraLoteDetalhe::abreLote(
    Lista& lista, int id, const std::function<void(TF_SolicitacaoCompraLoteDetalhe*)>& step) {
    const Query& q = *lista.MainTable;
    // Looked up by its key, with the values in the order of the field names, since the position of
    // a batch depends on how the list is sorted. A negative result means that the batch is not
    // among the loaded rows.
    const int row = q.findRow(QStringLiteral("ORIGEM;ID_SOLICITACAO_LOTE"),
                              QVariantList{QStringLiteral("L"), id});
    QVERIFY2(row >= 0, "the batch is not listed");
    DbGrid* grid = lista.cxGridPrincipalDBBandedTableView1;
    grid->setFocus();
    // "Altera" acts on the current row. The row number found in the query is used as the row of
    // the grid's model.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    // The driver must know what to do before the click: mouseClick does not return until the batch
    // screen has been closed, so code placed after it could not operate the screen.
    ModalDriver driver;
    bool ficouAberta = false;
    driver.whenModal([&](QWidget* modal) {
        auto* detalhe = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        // If another window opened, the lambda ends here with that window still modal; the
        // watchdog is there to close it and let the run go on.
        QVERIFY(detalhe);
        step(detalhe);
        // Several tests close the screen themselves, to see whether a question is asked. The exit
        // is clicked only for those that did not.
        if (detalhe->isVisible()) {
            // Lives just for this block and answers "No" to any question, so leaving never saves.
            // What is asked here does not reach the recorder of the test, whose list of messages
            // therefore ends with STEP.
            MessageRecorder perguntas;
            perguntas.setDefaultAnswer(ModalResult::No);
            QTest::mouseClick(detalhe->B_Sair, Qt::LeftButton);
        }
        // A step that leaves a refused value behind keeps the screen open: fail, not hang.
        if (detalhe->isVisible()) {
            // hide() ends the modal loop so that the click on "Altera" can return. The flag
            // carries the finding out of the lambda, and the failure is reported at the end of
            // abreLote().
            ficouAberta = true;
            detalhe->hide();
        }
    });
    // Blocks until the batch screen is closed; STEP and the whole closing sequence above have run
    // by the time it returns.
    QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
    // False when no modal window came up at all. Without this check a batch that failed to open
    // would let the test pass, since none of the checks in STEP would have been made.
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(!ficouAberta, "the batch screen could not be closed");
}

// PostgreSQL: the test acts as DEMO; DDL belongs to the login role.
void TstSolicitacaoCompraLoteDetalhe::asOwner(const std::function<void()>& work) {
    // Just PostgreSQL needs the change of role. On the other database the work runs on the same
    // connection as it is, so callers can use this function for both.
    if (m_tdb->isPostgres())
        db().exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
    // Called whatever the database is; the callers decide inside WORK which dialect of the trigger
    // to create.
    work();
    if (m_tdb->isPostgres())
        db().exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
}

// ---- items through the requisition screen

void TstSolicitacaoCompraLoteDetalhe::newBatchFirstItemLocksDateAndType() {
    // The longest path in one test: new batch, first item, save, then the same batch opened again.
    // It shows when each field is locked: the date as soon as an item exists, the type when the
    // screen is opened the next time.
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
        // The batch already has its number while the row is still being inserted. It is kept
        // outside the lambda because the queries and the second opening further down need it.
        id = d->MainTable->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value();
        d->edtDescricao->setFocus();
        QTest::keyClicks(d->edtDescricao, QStringLiteral("rolamentos da prensa"));
        // Leaving the editor runs its check, as it would for a user; a value put straight into the
        // field would bypass that.
        QVERIFY(typeAndLeave(d->dbedtAlmoxarifado, QStringLiteral("1")));
        // The first item: the header is written first, then the requisition screen opens.
        ModalDriver item;
        // Filled while the requisition screen is open, which is the moment that matters: a count
        // taken after the save could not tell whether the header was written before the item or
        // together with it.
        QVariant loteNaTela;
        item.whenModal([&](QWidget* w) {
            auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
            QVERIFY(tela);
            QCOMPARE(tela->vOrigem, QStringLiteral("L"));
            loteNaTela = valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote "
                                              "WHERE id_solicitacao_lote = %1")
                                   .arg(id.toLongLong()));
            QVERIFY(typeAndLeave(tela->DBEdit2, QStringLiteral("1001")));
            QVERIFY(typeAndLeave(tela->edtQuantidade, QStringLiteral("5")));
            QTest::mouseClick(tela->B_Grava, Qt::LeftButton);
            // A successful save closes the requisition screen. If it was refused, the screen is
            // left with "No" so that the test can go on to the check of the messages, which prints
            // the refusal.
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
        // The header went from Insert to Edit: it was stored on the way to the item and is now
        // being edited like an existing batch.
        QCOMPARE(d->MainTable->state(), Query::State::Edit);
        // The date is locked by the item; the type stays open until the screen closes.
        QVERIFY(d->edtData->isReadOnly());
        QVERIFY(d->rdgTipoSolicitacao->isEnabled());
        // Saves and closes the batch screen, which ends the modal loop started by the click on
        // "Novo" below.
        QTest::mouseClick(d->B_Grava, Qt::LeftButton);
    });
    // Returns once the new batch has been saved and closed; the lambda above has run inside this
    // call.
    QTest::mouseClick(lista->B_Novo, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // Type, warehouse, company and the batch number were not typed into the item; they must have
    // come from the header. The second next() further down, which has to fail, proves that a
    // single item was stored.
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
    // Each value differs from what lote() stores (warehouse 1, requester 1, type 1, priority 0),
    // so a default that came from somewhere other than the header would show. No WHERE is needed,
    // as there is one batch.
    db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET codigo_almoxarifado = 2, "
                             "codigo_funcionario = 3, sequencial_ordem_servico = 501, "
                             "prioridade = 1, uso_interno = 'VER COM A MANUTENÇÃO', tipo = 2"));
    auto lista = showList();
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        ModalDriver item;
        // The values are copied out and compared after the requisition screen has been closed. A
        // QCOMPARE failing inside the inner lambda would return before the click on the exit and
        // leave that window open.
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
        // The year is that of today, not of the batch's date. On 1 January the batch made by
        // lote() is dated 30 December of the year before, and the item is still expected to carry
        // the new year.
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
        // The number is assigned when the item is started, before it is saved.
        QVERIFY(shown.value("NUMERO_SOLICITACAO").toLongLong() > 0);
        // Unlike the year, the date is taken over from the header, here two days ago.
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
    // SQL run after the batch screen has loaded its items and before "Modifica" is clicked, so it
    // stands for a change the loaded list does not show yet.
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
    // The chosen key is gone, so nothing may be opened in its place, and the list, read again,
    // shows the one item that is left.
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
        // Positions count from 0, so this is the second item, 9002. In the row where 9000 is added
        // the list read again is 9000, 9001, 9002: position 1 would then be 9001, while the key
        // still leads to 9002, now at position 2.
        d->Q_SolicitacaoCompra->setRecNo(1);
        if (!meanwhile.isEmpty())
            db().exec(meanwhile);
        // Stays 0 when no requisition screen opens, which is the value the table expects for the
        // deleted item.
        int numero = 0;
        ModalDriver item;
        // For the deleted item no handler is set, and finished() is expected to be true with
        // nothing to wait for. A window opened by mistake shows up in the comparison of the active
        // modal window below.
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
        // Read from the list after the item screen has closed: 3 instead of 2 when an item was
        // added meanwhile, 1 when one was deleted, so the click must have read the list again.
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
    // One answer is queued, for the one question expected. Its text is compared after the batch
    // screen has closed.
    messages.answer({ModalResult::Yes});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        // Position 1 is the second item, 9002; the query at the end expects 9001 to be the one
        // that remains, so a deletion that always took the first row would be noticed.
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
        // The text is compared exactly, including the space at its end.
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
        // The list is spelled out as QWidget pointers because the braces hold different widget
        // classes, from which no common type can be deduced. objectName() in the failure message
        // tells which of them was disabled.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 d->edtDescricao, d->dbedtAlmoxarifado, d->dbedtSolicitante, d->dbedtOrdemSErvico,
                 d->btnPesqAlmoxarifado, d->btnAdicionarSolicitacao, d->btnModificaSolicitacao,
                 d->btnExcluiSolicitacao, d->btnFecharReabrir})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 1);
        QCOMPARE(d->cxdblblNome_solicitante->text(), QStringLiteral("Mariana Duarte Conceição"));
        // An existing batch goes straight into Edit when it is shown by a user who may change it;
        // viewMode() expects Browse at the same point.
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
        // The check runs while the screen is being shown, before STEP starts, so its message is
        // already recorded here although nothing has been typed.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Funcionário não cadastrado!")});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->dbedtSolicitante));
        // The later steps ran.
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 1);
        QVERIFY(d->telaSolicitacao());
        QVERIFY(d->btnAdicionarSolicitacao->isEnabled());
        QVERIFY(!d->rdgTipoSolicitacao->isEnabled());
        QCOMPARE(d->height(), 660);
        // Leaving runs the check again: the user corrects the requester first.
        QVERIFY(typeAndLeave(d->dbedtSolicitante, QStringLiteral("3")));
        // Still the one message from the show: requester 3 belongs to the company and is accepted
        // silently. Without this correction the exit in abreLote() would meet the same refusal and
        // the screen could not be closed.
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
    // A refusal does not put the old code back: the field keeps the 3 that was typed, while the
    // label still shows "Almoxarifado Central", the name of warehouse 1 that lote() stored. Code
    // and name disagree until the user corrects the code.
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
    // The only warehouse row without a message where the name changes to nothing: an empty code is
    // accepted and must clear the label as well.
    QTest::newRow("warehouse emptied: no name") << "dbedtAlmoxarifado" << QString() << QString()
                                                << "CODIGO_ALMOXARIFADO" << QString() << QString();
    QTest::newRow("requester of the company") << "dbedtSolicitante"
                                              << "3" << QString() << "CODIGO_FUNCIONARIO"
                                              << "3"
                                              << "Márcia Helena Souza";
    // Same rule as for the warehouse: 6 stays in the field, and the name beside it is still that
    // of requester 1.
    QTest::newRow("requester of another company") << "dbedtSolicitante"
                                                  << "6"
                                                  << "Funcionário não cadastrado!"
                                                  << "CODIGO_FUNCIONARIO"
                                                  << "6"
                                                  << "Mariana Duarte Conceição";
    // 503 is accepted when typed although the lookup does not offer it: headerLookups_data expects
    // just the open orders 502 and 501 there.
    QTest::newRow("service order, also a closed one")
        << "dbedtOrdemSErvico"
        << "503" << QString() << "SEQUENCIAL_ORDEM_SERVICO"
        << "503" << QString();
    // Differs from the warehouse and the requester: a refused service order is removed from the
    // field instead of staying as typed.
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
        // The table names the editor by its object name, which lets one test body serve three
        // editors. A misspelt name gives null and is caught by the check on the next line.
        auto* edit = d->findChild<DbEdit*>(editor);
        QVERIFY(edit);
        QVERIFY(typeAndLeave(edit, typed));
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Retried instead of compared once, because the focus may come back to the editor only
        // after pending events have been handled.
        if (!message.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        QCOMPARE(d->MainTable->fieldByName(field).asString(), value);
        if (editor == QLatin1String("dbedtAlmoxarifado"))
            QCOMPARE(d->lblDescAlmoxarifado->text(), name);
        if (editor == QLatin1String("dbedtSolicitante"))
            QCOMPARE(d->cxdblblNome_solicitante->text(), name);
        // An empty code is always accepted: the way out after a refusal.
        if (!message.isEmpty()) {
            QVERIFY(typeAndLeave(edit, QString()));
            QCOMPARE(messages.count(), 1);
        }
    });
    // Leaving without saving writes nothing.
    QCOMPARE(
        valor(QStringLiteral("SELECT codigo_almoxarifado FROM vorta_mat.solicitacao_lote")).toInt(),
        1);
    // lote() stores no service order, so the column has to be NULL still, even in the row where
    // 503 was accepted on the screen.
    QVERIFY(valor(QStringLiteral("SELECT sequencial_ordem_servico FROM "
                                 "vorta_mat.solicitacao_lote"))
                .isNull());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::lettersInACodeEditor() {
    lote(801);
    item(801, {.numero = 9001});
    QStringList errors;
    // A code that is not a number is reported by an exception that reaches the application's
    // handler, not by a message box. That is why the test looks into two lists: one error here,
    // nothing in the recorder.
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QVERIFY(typeAndLeave(d->dbedtSolicitante, QStringLiteral("12a")));
        // Refused with a message, the focus back on the editor, the field as it was.
        QVERIFY(messages.isEmpty());
        QCOMPARE(errors, QStringList{QStringLiteral("'12a' não é um valor numérico válido")});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->dbedtSolicitante));
        // The text was turned down before it reached the field, so requester 1 is still there.
        // This differs from the codes that are unknown but numeric, which headerExits finds in the
        // field after the refusal.
        QCOMPARE(d->MainTable->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).asInteger(), 1);
        // A valid code has to be put back, or the editor would hold the focus and the exit in
        // abreLote() would fail.
        QVERIFY(typeAndLeave(d->dbedtSolicitante, QStringLiteral("1")));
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

    // Warehouse 3 is missing from the list because it belongs to another company. The row picked
    // counts from 0, so 1 stands for the second code offered, which is 2.
    QTest::newRow("warehouses of the batch's company")
        << "btnPesqAlmoxarifado"
        << "CODIGO_ALMOXARIFADO" << QList<qlonglong>{1, 2, 4} << 1 << "Almoxarifado de Manutenção";
    // Employee 6 is the one left out, the same one headerExits sees refused. Row 2 is the third
    // entry, employee 3.
    QTest::newRow("employees of the batch's company")
        << "btnPesquisaSolicitante"
        << "CODIGO_FUNCIONARIO" << QList<qlonglong>{1, 2, 3, 4, 5, 7, 8} << 2
        << "Márcia Helena Souza";
    // Open orders only, newest first.
    QTest::newRow("open service orders, newest first")
        << "btnPesquisaOrdemServico"
        << "SEQUENCIAL_ORDEM_SERVICO" << QList<qlonglong>{502, 501} << 1 << QString();
    // A pick of -1 stands for the cancel button. The field has to keep the 1 stored by lote(), and
    // the label its name.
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
            // The dialog's query is read, not the grid, to get the codes in the order of the rows;
            // the code is expected in the first column.
            const Query* q = dialog->Query;
            for (int row = 0; row < q->recordCount(); ++row)
                shown << q->valueAt(row, 0).toLongLong();
            // Leaves the lambda here; going on would select row -1 and press OK.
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
        // 1 is the code lote() stores for the warehouse, and the cancelled row of the table uses
        // that field. In the other rows the expected code is the one at the picked position of the
        // list offered.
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
        // Judged after the window has closed: a check that failed inside the handler would return
        // before Escape was sent.
        bool opened = false;
        lookup.whenModal([&](QWidget* modal) {
            opened = qobject_cast<TF_PesquisaGlobal5*>(modal) != nullptr;
            // Sent to whatever window came up, so that a wrong one is closed as well and reported
            // by the check of OPENED.
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        // The key goes to the editor of the service order, and the lookup is expected to open from
        // there without the button being used.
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
        // The one button that stays usable on a closed batch, now captioned for the way back.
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
        // The grid itself stays usable for reading, so disabling the buttons is not enough: each
        // other route to adding, changing or deleting is tried as well.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        // The actions of the popup menu are triggered directly, without opening the menu, so the
        // block has to hold in the action and not just in how the menu is shown.
        d->Adiciona1->trigger();
        d->Modifica1->trigger();
        d->Exclui1->trigger();
        // The double click is aimed at the centre of the first item. On the empty part of the grid
        // it would not touch an item and would prove nothing about editing one.
        const QModelIndex first = grid->model()->index(0, 0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        QVERIFY(QApplication::activeModalWidget() == d);
        // The Insert key would have started a new row in the list's query; Browse shows that it
        // did not.
        QCOMPARE(d->Q_SolicitacaoCompra->state(), Query::State::Browse);
    });
    QVERIFY(messages.isEmpty());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(), 1);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::noUpdateUserLocked() {
    lote(801);
    item(801, {.numero = 9001});
    // The restriction forbids updates alone; inserting and deleting are allowed to DEMO. Even so,
    // the buttons that add and delete items are expected to be disabled, because they change the
    // batch. It is stored before the list is built, so that it is in force when the screens check
    // the user.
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
        // A question left unanswered or a refused exit would keep the screen visible. The empty
        // recorder after this lambda proves that no question came.
        QVERIFY(!d->isVisible());
    });
    // Closed without a question; nothing written.
    QVERIFY(messages.isEmpty());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(), 1);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::readOnlyBatchClosesWithoutAQuestion_data() {
    QTest::addColumn<bool>("semAlteracao");
    // Carried as an int and cast back to tModoOperacao in the test, which spares registering the
    // enumeration as a metatype.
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
        // The two databases need different triggers. PostgreSQL wants a function of its own that
        // raises the exception; the other dialect raises the error in the body of the trigger.
        if (m_tdb->isPostgres()) {
            db().exec(QStringLiteral(
                "CREATE FUNCTION vorta_mat.t_recusa_lote() RETURNS trigger LANGUAGE plpgsql "
                "AS $$ BEGIN RAISE EXCEPTION 'lote gravado'; END $$"));
            db().exec(QStringLiteral("CREATE TRIGGER t_recusa_lote BEFORE UPDATE ON "
                                     "vorta_mat.solicitacao_lote FOR EACH ROW EXECUTE FUNCTION "
                                     "vorta_mat.t_recusa_lote()"));
        } else {
            // In this dialect the schema is written before the name of the trigger, and the table
            // after ON has to stay unqualified.
            db().exec(QStringLiteral("CREATE TRIGGER vorta_mat.t_recusa_lote BEFORE UPDATE ON "
                                     "solicitacao_lote BEGIN SELECT RAISE(ABORT, 'lote gravado'); "
                                     "END"));
        }
    });
    QStringList errors;
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    auto lista = showList();
    // Set before the batch is opened, since Lista hands the mode over while it prepares the
    // screen.
    lista->modo = tModoOperacao(modo);
    // Renamed after the list read the batch: a show that checks the requester on this row
    // changes the name the row holds.
    db().exec(QStringLiteral("UPDATE vorta_rh.funcionario SET nome = 'Mariana Duarte' WHERE "
                             "codigo_funcionario = 1"));
    MessageRecorder messages;
    // The answer is chosen to expose a mistake. Where no question is expected, a "Yes" to one that
    // came anyway would try to save and run into the trigger; in the control row "No" lets the
    // screen close without writing.
    messages.setDefaultAnswer(pergunta ? ModalResult::No : ModalResult::Yes);
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        // The name tells whether the show touched the row: the control has taken "Mariana Duarte"
        // from the employee table, while the two read-only cases still show the name as the list
        // read it.
        QCOMPARE(d->cxdblblNome_solicitante->text(),
                 pergunta ? QStringLiteral("Mariana Duarte")
                          : QStringLiteral("Mariana Duarte Conceição"));
        // Closed here, where a question reaches `messages` (abreLote closes under its own).
        QTest::mouseClick(d->B_Sair, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    // Exact comparison in both directions: one question in the control, none at all in the
    // read-only rows.
    QCOMPARE(messages.texts(),
             pergunta ? QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")}
                      : QStringList());
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
    // A save that was started and failed on the trigger could have left a transaction open even if
    // its error had gone unnoticed.
    QVERIFY(!db().inTransaction());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(), 1);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::newBatchWithoutDescriptionAddsNoItem() {
    auto lista = showList();
    MessageRecorder messages;
    // "No" for the question that may come when the new batch is left without saving; the warning
    // about the description is recorded too.
    messages.setDefaultAnswer(ModalResult::No);
    ModalDriver driver;
    // -1 means that the line which reads the counter was not reached. The final comparison with 0
    // therefore proves two things: the click was made, and the item screen was not shown by it.
    int telasAbertas = -1;
    driver.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(d);
        QCOMPARE(d->MainTable->state(), Query::State::Insert);
        QVERIFY(d->MainTable->fieldByName(QStringLiteral("DESCRICAO")).isNull());
        // The requisition screen already exists behind the batch screen, so looking for a new
        // window would not be enough; its show events are counted from here on.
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
        // The save of the header stopped at the missing description, and it must not leave a
        // transaction open behind it.
        QVERIFY(!db().inTransaction());
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(),
                 0);
        // Closed inside the lambda, with the recorder of the test answering. The count of batches
        // further down shows that leaving with "No" stored nothing.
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
    // Typed as a user would, day first.
    QTest::addColumn<QString>("typed");
    // The date taken; null: refused.
    QTest::addColumn<QDate>("taken");
    // February never has 31 days. The null QDate in the second column marks a date that must be
    // refused.
    QTest::newRow("31/02") << "31/02/2024" << QDate();
    // 2023 is not divisible by 4, so its February ends on the 28th; the last row uses 2024, a leap
    // year, where the same day is accepted.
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
    // Stays -1 when the date is accepted, because the attempt to add an item is made just in the
    // branch for refused dates.
    int telasAbertas = -1;
    driver.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(d);
        Field& data = d->MainTable->fieldByName(QStringLiteral("DATA_SOLICITACAO"));
        // The date the new batch was given by default. After a refusal the field has to hold it
        // still, so the wrong text is neither stored nor allowed to empty the field.
        const QDateTime antes = data.asDateTime();
        d->edtDescricao->setFocus();
        QTest::keyClicks(d->edtDescricao, QStringLiteral("rolamentos"));
        // The text goes to the line editor inside the date control; it is also the widget that
        // gets the focus back after a refusal.
        QLineEdit* edit = d->edtData->lineEdit();
        QVERIFY(typeAndLeave(edit, typed));
        if (taken.isValid()) {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
            // The time part is midnight: typing a date leaves no time of day from the default
            // value.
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
            // Two errors in all: one from leaving the editor, one from the click. A third would
            // mean that the same wrong date was reported twice for a single click.
            QCOMPARE(errors, (QStringList{erro, erro}));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
            QCOMPARE(d->MainTable->state(), Query::State::Insert);
            QCOMPARE(data.asDateTime(), antes);
            QVERIFY(!db().inTransaction());
            QCOMPARE(
                valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(),
                0);
            // Corrected, the date is taken.
            QVERIFY(typeAndLeave(edit, QStringLiteral("01/03/2024")));
            // The count is unchanged, so the corrected date was accepted without another error.
            QCOMPARE(errors.size(), 2);
            QCOMPARE(data.asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        }
        QTest::mouseClick(d->B_Sair, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(lista->B_Novo, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // -1 for the accepted date, where no item was tried, and 0 for the refused ones, where the
    // click must not have shown the item screen.
    QCOMPARE(telasAbertas, taken.isValid() ? -1 : 0);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(), 0);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::modifyOnAnEmptyBatchStartsANewItem_data() {
    // Names the way the user asks for a change; the test body maps it to a click, a menu action, a
    // key or a double click. All four have to end in the same new item.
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
        // State, origin and numbers are copied out of the item screen so that the comparisons run
        // after it has been closed; a failing one then cannot leave the window open.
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
        // Makes sure that the batch really is empty, so that the routes below have no item to
        // open.
        QCOMPARE(grid->model()->rowCount(), 0);
        if (route == QLatin1String("button")) {
            QTest::mouseClick(d->btnModificaSolicitacao, Qt::LeftButton);
        } else if (route == QLatin1String("menu")) {
            d->Modifica1->trigger();
        } else if (route == QLatin1String("enter")) {
            grid->setFocus();
            // The key press is handled by the widget with the focus, so the test waits until the
            // grid has it.
            QTRY_VERIFY(grid->hasFocus());
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            // There is no row to aim at, so a fixed point inside the viewport is used.
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        }
        QTRY_VERIFY(item.finished());
        // A new item of this batch, with its defaults, as "Adiciona" starts it.
        QCOMPARE(estado, int(Query::State::Insert));
        QCOMPARE(origem, QStringLiteral("L"));
        QCOMPARE(loteDoItem.toInt(), 801);
        QVERIFY(numero.toLongLong() > 0);
        // Leaving the item with "No" dropped the new row: the list is neither in insert nor
        // holding an unsaved item.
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
    // With nobody tied to the user the cost object has to stay empty, and the item must open all
    // the same.
    QTest::newRow("no employee of the user") << QList<QVariantList>{} << QVariant();
}

void TstSolicitacaoCompraLoteDetalhe::newItemEmployeeOfTheUser() {
    QFETCH(QList<QVariantList>, employees);
    QFETCH(QVariant, costObject);
    // Takes the user name away from the employee of the demo data, so that the rows inserted below
    // are the only ones tied to DEMO. UPPER catches the name however it is written.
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
    // Answers the question that may come when the unsaved item is left.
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
        // Compared separately because toLongLong() turns NULL into 0: without this line an item
        // with cost object 0 would pass for one without any.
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
    // Has to be set before the batch is opened. The other way to a read-only screen, the user's
    // restriction, is covered by noUpdateUserLocked().
    lista->modo = tmVisualizacao;
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QCOMPARE(d->modoOperacao(), tmVisualizacao);
        for (QWidget* w :
             std::initializer_list<QWidget*>{d->B_Novo, d->B_Grava, d->btnFecharReabrir})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Stays enabled in this mode because it is also the way to look at an item.
        QVERIFY(d->btnModificaSolicitacao->isEnabled());
        QCOMPARE(d->MainTable->state(), Query::State::Browse);
        // Ctrl+S is no way around the disabled button.
        QTest::keyClick(d, Qt::Key_S, Qt::ControlModifier);
        // A save that goes through closes the screen, as newBatchFirstItemLocksDateAndType()
        // relies on. Being still visible means that the shortcut did nothing.
        QVERIFY(d->isVisible());
        // The item opens read-only, in the same mode.
        ModalDriver item;
        bool somenteLeitura = false;
        item.whenModal([&](QWidget* modal) {
            auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(modal);
            QVERIFY(tela);
            // Read into a flag while the item screen is open and checked once it has closed.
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
    // The values are written in the order blue, green, red, as Windows stores colours: 0x0000FF is
    // red and 0xFF0000 is blue, the reverse of the usual web notation.
    const QColor roxo = windowsColor(0x800080), verde = windowsColor(0x008000),
                 vermelho = windowsColor(0x0000FF), azul = windowsColor(0xFF0000),
                 preto = windowsColor(0x000000), cinza = windowsColor(0x808080);
    // The list holds the expected colour by position: index 0 for item 9001, index 5 for item
    // 9006.
    QTest::newRow("write-off in use")
        << 1 << true << QList<QColor>{roxo, verde, vermelho, azul, preto, cinza};
    // The same written-off item 9006 is expected in green here: with the setting off its write-off
    // date is ignored and its approval decides. The legend must then not mention written-off items
    // either.
    QTest::newRow("write-off not in use")
        << 0 << false << QList<QColor>{roxo, verde, vermelho, azul, preto, verde};
}

void TstSolicitacaoCompraLoteDetalhe::legendAndColours() {
    QFETCH(int, ub);
    QFETCH(bool, baixadasShown);
    QFETCH(QList<QColor>, colours);
    // Stored before the list and the batch screen are built, so both find the setting in place.
    db().exec(QStringLiteral("UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = ?"),
              {ub});
    lote(801);
    const QVariant S = QStringLiteral("S");
    // From here on each item adds one fact to the ones before: an approval, a refusal, a process,
    // an order, a write-off. Item 9004 has process 7 but order 0 and counts as still in
    // purchasing; 9005 has order 3 as well and counts as bought.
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
        // The label of the legend has to use the colour of the rows it explains, so it is compared
        // with the first entry of the same list.
        QCOMPARE(d->lblLegendaAguardando->palette().color(QPalette::WindowText), colours.at(0));
        // Colours are taken from the model's foreground role and not from pixels. The rows are
        // expected in the order of the item numbers, which is what makes the comparison by
        // position valid.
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
    // A configuration without a value is treated like 0.
    QTest::newRow("no value") << QVariant() << "Empenho";
}

void TstSolicitacaoCompraLoteDetalhe::accountCaption() {
    QFETCH(QVariant, plano);
    QFETCH(QString, caption);
    // The null QVariant of the last row is bound as NULL, so the three cases share one statement.
    db().exec(QStringLiteral("UPDATE vorta.config_vorta SET plano_contas_unificado = ?"), {plano});
    lote(801);
    item(801, {.numero = 9001});
    auto lista = showList();
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        DbGrid* grid = d->cxGridSolicitacaoDBTableView1;
        // The column is found through its field name, so the check does not depend on where the
        // column stands in the grid.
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
        // One warning and no question: with nothing to delete, "Deseja excluir registro?" must not
        // be asked.
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("ATENÇÃO! Não existem solicitações para excluir.")});
    });
    lista->close();
}

// ---- closing and reopening

void TstSolicitacaoCompraLoteDetalhe::closeStoresReportAndStamps() {
    // A missing tool fails the test instead of skipping it, so the report cannot go unchecked
    // without anyone noticing.
    if (!PdfFile::toolsAvailable())
        QFAIL("pdftotext and pdfinfo are needed (poppler-utils, installed by scripts/setup)");
    lote(801);
    item(801, {.numero = 9001});
    item(801, {.numero = 9002});
    auto lista = showList();
    MessageRecorder messages;
    // The answer to the question whether to close the batch, the one question this test expects.
    messages.answer({ModalResult::Yes});
    QByteArray relatorio;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        // Taken from the database, whose clock is also the one the closing date is compared with;
        // the clock of the test process might differ.
        const QDateTime antes = db().scalar(QStringLiteral("SELECT sysdate()")).toDateTime();
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Reabrir"));
        QCOMPARE(d->txtSituacao->text(), QStringLiteral("FECHADA"));
        QVERIFY(!d->btnAdicionarSolicitacao->isEnabled());
        QVERIFY(!d->edtDescricao->isEnabled());
        QCOMPARE(d->MainTable->state(), Query::State::Edit);
        // Read while the batch screen is still open: the stamps and the report have to be stored
        // by the click itself, not by a later save on leaving.
        QSqlQuery row = db().exec(
            QStringLiteral("SELECT usuario_fechamento, data_fechamento, relatorio_aprovacao FROM "
                           "vorta_mat.solicitacao_lote WHERE id_solicitacao_lote = 801"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("DEMO"));
        const QDateTime data = Database::fromDb(row.value(1)).toDateTime();
        // Allows for rounding to whole seconds and for the time the report takes. If the clock
        // read 10:00:00 before the click, a date from 09:59:59 to 10:01:00 passes.
        QVERIFY(data >= antes.addSecs(-1) && data <= antes.addSecs(60));
        // Copied out because the PDF is examined after the screens have been closed.
        relatorio = row.value(2).toByteArray();
    });
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Deseja fechar a Solicitação de Compra?")});
    QVERIFY(!db().inTransaction());
    lista->close();

    // What was stored is this batch's closing report, as printed by the closing user.
    QVERIFY(relatorio.startsWith("%PDF"));
    QString text;
    QVERIFY(textoDoPdf(relatorio, text));
    // Fixed pieces of text are searched, not the layout. On a failure the whole text read from the
    // PDF is printed after the piece that was not found.
    for (const QString& esperado :
         {QStringLiteral("Solicitação de Compra"), QStringLiteral("2024/801"),
          QStringLiteral("2024/9001"), QStringLiteral("2024/9002"),
          QStringLiteral("LUMINTRA Software"), QStringLiteral("Usuário: DEMO")})
        QVERIFY2(text.contains(esperado), qPrintable(esperado + QStringLiteral(":\n") + text));
    // Both items are of material 1001, so its description has to be printed once for each.
    QCOMPARE(text.count(QStringLiteral("Cabo flexível")), 2);
    // Date and time are matched by shape, since they change with each run. The word boundary after
    // the 1 keeps "Pag. 10" from being accepted as the first page.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral(
                 "Emissão\\s+\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\\s+Pag\\.\\s+1\\b"))),
             qPrintable(text));
}

void TstSolicitacaoCompraLoteDetalhe::closeEmptyBatchRefused_data() {
    QTest::addColumn<int>("idioma");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Portuguese") << int(Language::Portuguese)
                                << QStringLiteral(
                                       "Náo há itens informados na Solicitação de Compra");
    QTest::newRow("Spanish") << int(Language::Spanish)
                             << QStringLiteral("No hay ítems informados en la Solicitud de Compra");
    QTest::newRow("English") << int(Language::English)
                             << QStringLiteral("There are no items in the Purchase Requisition");
}

void TstSolicitacaoCompraLoteDetalhe::closeEmptyBatchRefused() {
    QFETCH(int, idioma);
    QFETCH(QString, texto);
    lote(801);
    // Set before the list is built, so that the screens are created in this language. cleanup()
    // puts Portuguese back.
    Language::setActive(idioma);
    auto lista = showList();
    MessageRecorder messages;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        // A single message: the empty batch is refused before the question about closing is asked.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, texto);
        QCOMPARE(messages.last().kind, Dialogs::Kind::Information);
        // The caption is translated as well, so the expected text goes through the same
        // translation instead of being written in Portuguese.
        QCOMPARE(d->btnFecharReabrir->text(), TF_SolicitacaoCompraLoteDetalhe::tr("&Fechar"));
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
        // The trigger fires just when a report is being stored. An update of the batch without one
        // goes through, so the failure comes at the step that writes the report and not at an
        // earlier save.
        if (m_tdb->isPostgres()) {
            db().exec(QStringLiteral(
                "CREATE FUNCTION vorta_mat.t_recusa_relatorio() RETURNS trigger LANGUAGE plpgsql "
                "AS $$ BEGIN RAISE EXCEPTION 'relatorio recusado'; END $$"));
            db().exec(QStringLiteral(
                "CREATE TRIGGER t_recusa_relatorio BEFORE UPDATE OF relatorio_aprovacao ON "
                "vorta_mat.solicitacao_lote FOR EACH ROW WHEN (NEW.relatorio_aprovacao IS NOT "
                "NULL) EXECUTE FUNCTION vorta_mat.t_recusa_relatorio()"));
        } else {
            // The same condition in the other dialect, with RAISE(ABORT) in the body of the
            // trigger taking the place of the separate function.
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
    // "Yes" to the question, so that the closing really starts and fails later on.
    messages.answer({ModalResult::Yes});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        // Compared before the text is examined, since first() on an empty list is not allowed. One
        // entry also means that the failure is reported a single time.
        QCOMPARE(errors.size(), 1);
        // The driver may wrap the database's message in text of its own, so the test looks for the
        // part raised by the trigger.
        QVERIFY2(errors.first().contains(QStringLiteral("relatorio recusado")),
                 qPrintable(errors.first()));
        // Open again on screen, ready for another try.
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Fechar"));
        QCOMPARE(d->txtSituacao->text(), QStringLiteral("ABERTA"));
        QVERIFY(d->MainTable->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).isNull());
        QVERIFY(d->btnAdicionarSolicitacao->isEnabled());
        QCOMPARE(d->MainTable->state(), Query::State::Edit);
        // Had the stamps stayed pending in the row, the next save of the header would have stored
        // a closing that had failed.
        QVERIFY(!d->MainTable->updatesPending());
    });
    // User, date and report have to be missing together. A batch with a user and a date but no
    // report would count as closed without the document that belongs to it.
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
    // The question is answered "No", and the batch has to stay open on screen and in the table.
    messages.answer({ModalResult::No});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Fechar"));
    });
    // lote() leaves this column NULL for an open batch, so a value here could only come from the
    // click.
    QVERIFY(valor(QStringLiteral("SELECT usuario_fechamento FROM vorta_mat.solicitacao_lote"))
                .isNull());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::reopen_data() {
    QTest::addColumn<QList<Item>>("items");
    // Made in the database after the screen loaded the items.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("reopened");
    // Short names for the three approval states, to keep the rows of the table readable.
    const QVariant S = QStringLiteral("S"), N = QStringLiteral("N"), P = QStringLiteral("P");
    QTest::newRow("all waiting") << QList<Item>{{.numero = 9001}, {.numero = 9002}} << QString()
                                 << true;
    // One approved item out of two is enough to block the whole batch.
    QTest::newRow("one approved")
        << QList<Item>{{.numero = 9001}, {.numero = 9002, .aprovado = S, .dataAprovacao = true}}
        << QString() << false;
    QTest::newRow("one refused") << QList<Item>{{.numero = 9001,
                                                 .aprovado = N,
                                                 .dataAprovacao = true}}
                                 << QString() << false;
    // Still marked "P", but with an approval date. It has to be refused too, so the date counts by
    // itself and not just the state.
    QTest::newRow("waiting with an approval date")
        << QList<Item>{{.numero = 9001, .aprovado = P, .dataAprovacao = true}} << QString()
        << false;
    // Both items were waiting when the screen loaded them. A check made on the loaded rows would
    // allow the reopening; the expected refusal shows that the database is asked again at the
    // click.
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
    // lote() leaves the report empty even for a closed batch, so one is put in to make its removal
    // visible. The bytes are never opened as a PDF, and any content would do.
    db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET relatorio_aprovacao = ?"),
              {QByteArray("%PDF-1.4 stored")});
    for (const Item& i : items)
        item(801, i);
    auto lista = showList();
    MessageRecorder messages;
    // Agrees to the question when the reopening is allowed. When it is not, the one box expected
    // is the refusal, so the answer cannot force anything.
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
    // In the refused rows the refusal is the only text: the items are checked before the user is
    // asked, and the question does not appear.
    QCOMPARE(messages.texts(),
             reopened ? QStringList{QStringLiteral("Deseja reabrir a Solicitação de Compra?")}
                      : QStringList{recusa});
    QSqlQuery row =
        db().exec(QStringLiteral("SELECT usuario_fechamento, data_fechamento, "
                                 "relatorio_aprovacao FROM vorta_mat.solicitacao_lote"));
    QVERIFY(row.next());
    // One expression serves both outcomes: after a reopening all three columns are NULL, after a
    // refusal none of them is.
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
    // This test needs code to run while the question is open, which a list of prepared answers
    // cannot do, so it installs its own responder and keeps the previous one to put back.
    const Dialogs::Responder previous = Dialogs::responder();
    // Called in place of the box and before the screen gets its answer. The update made inside it
    // therefore falls exactly between the check made before the question and the writing after it.
    Dialogs::setResponder([&](const MessageRecord& m) {
        texts << m.text;
        // Someone approves the item while the question is open.
        if (m.text.startsWith(QStringLiteral("Deseja reabrir")))
            db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET aprovado = 'S', "
                                     "data_aprovacao = sysdate()"));
        // A box with just an OK button is answered with OK, a question with "Yes".
        return m.buttons == Dialogs::Buttons::Ok ? ModalResult::Ok : ModalResult::Yes;
    });
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Reabrir"));
        QCOMPARE(d->txtSituacao->text(), QStringLiteral("FECHADA"));
    });
    // Put back once the batch screen is closed: the lambda refers to local variables of this test
    // and must not be called after they are gone.
    Dialogs::setResponder(previous);
    // First the question, then the refusal. The screen asked because the item was still waiting,
    // and checked again after the answer.
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.at(1).startsWith(QStringLiteral("Só é possível reabrir")));
    // The closing stamps must have survived: what the reopening had begun was undone or not begun
    // at all.
    QCOMPARE(valor(QStringLiteral("SELECT usuario_fechamento FROM vorta_mat.solicitacao_lote"))
                 .toString(),
             QStringLiteral("MSOUZA"));
    QVERIFY(!db().inTransaction());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::reopenAnsweredNo() {
    lote(801, true);
    const QByteArray guardado("%PDF-1.4 stored");
    db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET relatorio_aprovacao = ?"),
              {guardado});
    item(801, {.numero = 9001});
    // Takes the closing columns as one list, so that before and after can be compared in a single
    // step. If there is no row the list is empty.
    const auto carimbos = [&] {
        QSqlQuery row =
            db().exec(QStringLiteral("SELECT usuario_fechamento, data_fechamento, "
                                     "relatorio_aprovacao FROM vorta_mat.solicitacao_lote"));
        return row.next() ? QVariantList{row.value(0), Database::fromDb(row.value(1)),
                                         row.value(2).toByteArray()}
                          : QVariantList{};
    };
    const QVariantList antes = carimbos();
    // Two empty lists would also be equal, so the snapshot is first shown to hold the real closing
    // user.
    QCOMPARE(antes.value(0).toString(), QStringLiteral("MSOUZA"));
    auto lista = showList();
    MessageRecorder messages;
    messages.answer({ModalResult::No});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        // The same idea for the screen: captions, enabled states and the state of the query in one
        // list, taken before and after the click.
        const auto controles = [d] {
            return QVariantList{d->btnFecharReabrir->text(),
                                d->txtSituacao->text(),
                                d->txtUsuarioFechamento->text(),
                                d->btnFecharReabrir->isEnabled(),
                                d->btnAdicionarSolicitacao->isEnabled(),
                                d->btnExcluiSolicitacao->isEnabled(),
                                d->edtDescricao->isEnabled(),
                                int(d->MainTable->state())};
        };
        const QVariantList mostrado = controles();
        QCOMPARE(mostrado.value(0).toString(), QStringLiteral("&Reabrir"));
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        QCOMPARE(controles(), mostrado);
        // The answer "No" must not leave changed fields in the row either, or leaving the screen
        // would offer to save them.
        QVERIFY(!d->MainTable->updatesPending());
    });
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Deseja reabrir a Solicitação de Compra?")});
    QCOMPARE(carimbos(), antes);
    QVERIFY(!db().inTransaction());
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::closeStoppedByTheHeaderCheck_data() {
    QTest::addColumn<bool>("apagadaNaTela");
    // The user empties the description and closes at once: the header's save refuses.
    QTest::newRow("description emptied on screen") << true;
    // Stored blank by another program: the header is unchanged, the closing's own save refuses.
    QTest::newRow("description stored blank") << false;
}

void TstSolicitacaoCompraLoteDetalhe::closeStoppedByTheHeaderCheck() {
    QFETCH(bool, apagadaNaTela);
    lote(801);
    // Spaces instead of NULL or an empty text: the check has to treat a description made of blanks
    // as missing.
    if (!apagadaNaTela)
        db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET descricao = '   '"));
    item(801, {.numero = 9001});
    auto lista = showList();
    MessageRecorder messages;
    // Meant for the question about closing. The refusal comes after it, so the user has already
    // agreed when the save stops.
    messages.answer({ModalResult::Yes});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        if (apagadaNaTela) {
            d->edtDescricao->setFocus();
            QTRY_VERIFY(d->edtDescricao->hasFocus());
            d->edtDescricao->selectAll();
            // The description is emptied without leaving the editor, so at the click the change is
            // still being typed.
            QTest::keyClick(d->edtDescricao, Qt::Key_Backspace);
        }
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        // The order matters: the question first, the warning second. The warning appears once,
        // although the header and the closing each have a save of their own.
        QCOMPARE(messages.texts(),
                 QStringList({QStringLiteral("Deseja fechar a Solicitação de Compra?"),
                              QStringLiteral("ATENÇÃO! Não foi informada a descrição da "
                                             "Solicitação.")}));
        QCOMPARE(messages.last().kind, Dialogs::Kind::Warning);
        // Still open, in edit, for the user to put a description in.
        QCOMPARE(d->btnFecharReabrir->text(), QStringLiteral("&Fechar"));
        QCOMPARE(d->txtSituacao->text(), QStringLiteral("ABERTA"));
        QVERIFY(d->MainTable->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).isNull());
        QVERIFY(d->MainTable->fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull());
        // The row has to accept typing still, or the user could not put in the description that
        // was asked for.
        QVERIFY(d->MainTable->isEditing());
        QVERIFY(d->btnAdicionarSolicitacao->isEnabled());
        QVERIFY(d->edtDescricao->isEnabled());
        QVERIFY(!db().inTransaction());
        messages.clear();
    });
    QSqlQuery row =
        db().exec(QStringLiteral("SELECT usuario_fechamento, data_fechamento, relatorio_aprovacao, "
                                 "descricao FROM vorta_mat.solicitacao_lote"));
    QVERIFY(row.next());
    QVERIFY(row.value(0).isNull());
    QVERIFY(row.value(1).isNull());
    QVERIFY(row.value(2).isNull());
    // The emptied description was not stored, so the text from lote() is still there. In the other
    // case the blanks are exactly what the test had put in.
    QCOMPARE(row.value(3).toString(),
             apagadaNaTela ? QStringLiteral("LOTE 801") : QStringLiteral("   "));
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::closeTakesTheCodeBeingTyped_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("aviso"); // empty: closed
    // Requester 3 belongs to the company: the code is accepted and the batch is closed.
    QTest::newRow("requester") << "dbedtSolicitante"
                               << "3" << QString();
    // 999 is not a warehouse, so the closing has to stop at the check of the editor.
    QTest::newRow("unknown warehouse") << "dbedtAlmoxarifado"
                                       << "999" << QStringLiteral("Almoxarifado não cadastrado!");
}

// A code typed into the header and not left yet: the button takes no focus, so its check and
// the header's save must still come before the report.
void TstSolicitacaoCompraLoteDetalhe::closeTakesTheCodeBeingTyped() {
    QFETCH(QString, editor);
    QFETCH(QString, codigo);
    QFETCH(QString, aviso);
    if (!PdfFile::toolsAvailable())
        QFAIL("pdftotext and pdfinfo are needed (poppler-utils, installed by scripts/setup)");
    lote(801);
    item(801, {.numero = 9001});
    auto lista = showList();
    MessageRecorder messages;
    // The one answer needed, for the question about closing; the refusal of the warehouse comes
    // after it.
    messages.answer({ModalResult::Yes});
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        auto* edit = d->findChild<DbEdit*>(editor);
        QVERIFY(edit);
        edit->setFocus();
        // The keys go to the widget with the focus, so the test waits for it before typing.
        QTRY_VERIFY(edit->hasFocus());
        // Typing then replaces the stored code. Without the selection, 3 typed beside the stored 1
        // would make a number of two digits.
        edit->selectAll();
        QTest::keyClicks(edit, codigo);
        QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton);
        // The question comes first in both cases. Just then is the code being typed checked, which
        // adds the refusal for the unknown warehouse.
        QStringList esperadas{QStringLiteral("Deseja fechar a Solicitação de Compra?")};
        if (!aviso.isEmpty())
            esperadas << aviso;
        QCOMPARE(messages.texts(), esperadas);
        QCOMPARE(d->btnFecharReabrir->text(),
                 aviso.isEmpty() ? QStringLiteral("&Reabrir") : QStringLiteral("&Fechar"));
        if (!aviso.isEmpty()) {
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
            // An empty code is the way out.
            QVERIFY(typeAndLeave(edit, QString()));
        }
        // Cleared with the checks of this lambda done, before abreLote() leaves the screen.
        messages.clear();
    });
    // Joins the header to its single item, so that one row shows the codes of both: columns 2 and
    // 3 are the header's requester and warehouse, 4 and 5 the item's.
    QSqlQuery row = db().exec(
        QStringLiteral("SELECT l.usuario_fechamento, l.relatorio_aprovacao, l.codigo_funcionario, "
                       "l.codigo_almoxarifado, s.codigo_funcionario, s.codigo_almoxarifado FROM "
                       "vorta_mat.solicitacao_lote l JOIN vorta_mat.solicitacao_compra s ON "
                       "s.id_solicitacao_lote = l.id_solicitacao_lote"));
    QVERIFY(row.next());
    if (!aviso.isEmpty()) {
        QVERIFY(row.value(0).isNull());
        QVERIFY(row.value(1).isNull());
        // Neither the header nor the item took the refused 999; both still have the warehouse 1
        // they were stored with.
        QCOMPARE(row.value(3).toInt(), 1);
        QCOMPARE(row.value(5).toInt(), 1);
        lista->close();
        return;
    }
    // Saved with the batch and handed to its item before the report was printed.
    QCOMPARE(row.value(0).toString(), QStringLiteral("DEMO"));
    QCOMPARE(row.value(2).toInt(), 3);
    // The item was stored with requester 1. Finding 3 here means that the change of the header was
    // passed on to it.
    QCOMPARE(row.value(4).toInt(), 3);
    QString text;
    QVERIFY(textoDoPdf(row.value(1).toByteArray(), text));
    // The report is the evidence for the order of the steps: printed before the save, it would
    // still show the old requester.
    QVERIFY2(text.contains(QStringLiteral("3 - Márcia Helena Souza")), qPrintable(text));
    // Mariana is requester 1, the one replaced; her name anywhere in the text would mean that a
    // part of the report was made from old data.
    QVERIFY2(!text.contains(QStringLiteral("Mariana")), qPrintable(text));
    lista->close();
}

// ---- the item's save check, through the requisition screen

namespace {

// A new item typed into the requisition screen of batch 801 and saved with "&Grava".
struct ItemDigitado {
    // The material of an item the batch already holds; 0: the batch is empty.
    int guardado = 0;
    // Run before the list opens.
    QStringList preparo;
    // Editor name and text, in order; the save finishes the last one.
    QList<std::pair<QString, QString>> digitado;
    // Run while the screen is open, just before the save: another user's change.
    QStringList enquanto;
};

// Refusals: the message (as the box shows it), its kind, the editor left with the focus, and
// fields of the row still on the screen.
struct RecusaNaTela {
    // What is set up and typed; the rest of the struct is what has to be seen afterwards.
    ItemDigitado item;
    QString mensagem;
    // Kept as an int for a simple comparison. Error is the default, and the rows that expect a
    // warning say so.
    int kind = int(Dialogs::Kind::Error);
    // Object name of the editor. The focus may also be on a child of it, as with the line editor
    // inside a date control.
    QString foco;
    // Expected values by field name, compared as numbers; a null QVariant means that the field has
    // to be empty.
    QVariantMap campos;
};

// What the accepted item stored.
struct AceitoNaTela {
    ItemDigitado item;
    // The approval state as stored: "S" for an item approved by its own save, "P" for one that has
    // to wait.
    QString aprovado;
    bool aprovadoAgora = false; // approver and date filled by the save
    // Account and cost object expected in the stored row. Each row of the table sets them, since 0
    // would match an empty column too.
    qlonglong empenho = 0;
    qlonglong objetoCusto = 0;
};

// Sends the expected text through the conversion that Dialogs applies for display, so a text with
// a "\r" in it is compared in the form in which the recorder holds it.
QString naCaixa(const char* text) {
    return Dialogs::displayText(QString::fromUtf8(text));
}

// Uses the clock of the test process, while dia() uses the database's. The row that expects dates
// in a message needs both to agree on the day: dia(2) and dataTexto(-2) have to be the same date.
QString dataTexto(int daysFromToday) {
    return QDate::currentDate().addDays(daysFromToday).toString(QStringLiteral("dd/MM/yyyy"));
}

// Closes the requisition screen when a step left it open (a failed check returns early), so
// that the failure is reported instead of the test hanging on the modal window.
void fechaSeAberta(TF_Detalhe_Solicitacao_Compra_Usuario* tela) {
    // Null is accepted because the scope guards below are set up before the cast to the screen has
    // been checked.
    if (!tela || !tela->isVisible())
        return;
    // Answers "No" so that what was typed is dropped, and keeps that question out of the messages
    // the test is comparing.
    MessageRecorder perguntas;
    perguntas.setDefaultAnswer(ModalResult::No);
    QTest::mouseClick(tela->B_Sair, Qt::LeftButton);
    // An exit that was refused would leave the modal loop running; hiding the window ends it.
    if (tela->isVisible())
        tela->hide();
}

// Types TEXT into the editor (a code edit or the date edit) as a user does: focus, select all,
// type. Moving the focus there leaves the previous editor, which runs its exit.
void digitaNoEditor(TF_Detalhe_Solicitacao_Compra_Usuario* tela, const QString& nome,
                    const QString& text) {
    // A failed check in here returns from this helper and not from the test, which goes on typing;
    // the failure is recorded all the same.
    QWidget* w = tela->findChild<QWidget*>(nome);
    QVERIFY2(w, qPrintable(nome));
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    // A date control is not a line editor, so the first cast gives null for it and the editor
    // inside it is taken instead. Any other kind of widget leaves EDIT null and fails the next
    // check.
    if (auto* data = qobject_cast<DbDateEdit*>(w))
        edit = data->lineEdit();
    QVERIFY2(edit, qPrintable(nome));
    edit->setFocus();
    QTRY_VERIFY2(edit->hasFocus(), qPrintable(nome));
    // Replaces what the editor holds. The helper does not leave the editor afterwards, so the last
    // one typed into is still being edited when the save is clicked.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Rows as text in a fixed order, so that two snapshots can be compared as lists. Year and number
// together make the order unambiguous between two readings.
QStringList solicitacoesGuardadas(Database& db) {
    return vorta::test::rowsAsText(
        db, QStringLiteral(
                "SELECT ano_solicitacao, numero_solicitacao, id_solicitacao_lote, codigo_material, "
                "quantidade, codigo_empenho, codigo_objeto_custo_orcamento, aprovado FROM "
                "vorta_mat.solicitacao_compra ORDER BY ano_solicitacao, numero_solicitacao"));
}

// Account 310102 (ledger account 5) of the group of material 1001 allows 1010, 1020 and 2020;
// another user leaves it a single cost object meanwhile.
QStringList contaFicaComUmObjeto(int objeto) {
    // Two statements that have to run in this order: the first empties the account's list, the
    // second puts in the single cost object. With 1060 the one left is inactive and the save is
    // refused; with 2020 it is accepted.
    return {QStringLiteral("DELETE FROM vorta_fis.conta_contabil_objeto_custo "
                           "WHERE codigo_conta_contabil = 5"),
            QStringLiteral("INSERT INTO vorta_fis.conta_contabil_objeto_custo "
                           "(codigo_conta_contabil, codigo_objeto_custo) VALUES (5, %1)")
                .arg(objeto)};
}

// Turns the batch made by lote() into type 2. The items started from it take the type over, which
// is what lets the account and the cost object matter in the rows that use it.
const QString kLoteAplicacaoDireta = QStringLiteral(
    "UPDATE vorta_mat.solicitacao_lote SET tipo = 2 WHERE id_solicitacao_lote = 801");

} // namespace

// These types are declared in the unnamed namespace above, and the macro has to follow at global
// scope before the data functions use them as columns.
Q_DECLARE_METATYPE(RecusaNaTela)
Q_DECLARE_METATYPE(AceitoNaTela)

void TstSolicitacaoCompraLoteDetalhe::itemSaveRefused_data() {
    QTest::addColumn<RecusaNaTela>("caso");
    const int warning = int(Dialogs::Kind::Warning);

    RecusaNaTela zero;
    // The quantity is typed first and left again without a complaint, so the refusal comes from
    // the save. The focus has to go back from the brand to the quantity.
    zero.item.digitado = {{QStringLiteral("edtQuantidade"), QStringLiteral("0")},
                          {QStringLiteral("DBEdit2"), QStringLiteral("1001")},
                          {QStringLiteral("edtMarca"), QStringLiteral("Pirelli")}};
    zero.mensagem = naCaixa("A quantidade deve ser maior ZERO !");
    zero.foco = QStringLiteral("edtQuantidade");
    zero.campos = {{QStringLiteral("CODIGO_MATERIAL"), 1001}, {QStringLiteral("QUANTIDADE"), 0}};
    QTest::newRow("quantity zero") << zero;

    // The warehouse editor, where the check sends the focus, is the batch's (disabled): the
    // focus stays where the user was.
    RecusaNaTela naoLiberado;
    naoLiberado.item.preparo = {
        QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET codigo_almoxarifado = 2 "
                       "WHERE id_solicitacao_lote = 801")};
    naoLiberado.item.digitado = {{QStringLiteral("DBEdit2"), QStringLiteral("1018")},
                                 {QStringLiteral("edtQuantidade"), QStringLiteral("1")}};
    // The text has a carriage return inside, which is why the expected messages go through the
    // display conversion.
    naoLiberado.mensagem = naCaixa("ATENÇÃO: Este material não está liberado para compra.\rPor "
                                   "favor entre em contato com o Departamento de Compras.");
    naoLiberado.foco = QStringLiteral("edtQuantidade");
    naoLiberado.campos = {{QStringLiteral("CODIGO_MATERIAL"), 1018},
                          {QStringLiteral("QUANTIDADE"), 1}};
    QTest::newRow("material not released for purchase") << naoLiberado;

    // Without lead time the forecast is typed; the batch asked two days ago.
    RecusaNaTela previsao;
    previsao.item.preparo = {QStringLiteral("UPDATE vorta.config_vorta SET utiliza_lead_time = 0")};
    // The quantity comes last, so the focus has to move back to the forecast. Were today the 10th,
    // the request would be dated the 8th and the forecast typed as the 7th, one day too early.
    previsao.item.digitado = {{QStringLiteral("DBEdit2"), QStringLiteral("1001")},
                              {QStringLiteral("edtPrevisaoEntrega"), dataTexto(-3)},
                              {QStringLiteral("edtQuantidade"), QStringLiteral("5")}};
    previsao.mensagem = Dialogs::displayText(
        QString::fromUtf8("A data de solicitação (%1)\rnão pode ser maior do que a\rdata prevista "
                          "para entrega (%2).")
            .arg(dataTexto(-2), dataTexto(-3)));
    previsao.kind = warning;
    previsao.foco = QStringLiteral("edtPrevisaoEntrega");
    previsao.campos = {{QStringLiteral("CODIGO_MATERIAL"), 1001},
                       {QStringLiteral("QUANTIDADE"), 5}};
    QTest::newRow("forecast the day before the request") << previsao;

    // The batch started with a seal (group 20/3, the lower value band only); a bearing's rule
    // (20/1) has the upper band too. The refusal names no editor.
    RecusaNaTela alcada;
    alcada.item.guardado = 1022;
    alcada.item.digitado = {{QStringLiteral("DBEdit2"), QStringLiteral("1004")},
                            {QStringLiteral("edtQuantidade"), QStringLiteral("2")}};
    alcada.mensagem = naCaixa(
        "Este item não pode ser incluído na solicitação de compras porque a Regra de Alçada (POR "
        "VALOR) para a Família 20 - Rolamentos e Transmissão e Grupo 1 - Rolamentos diverge da "
        "regra dos ítens já incluídos!");
    alcada.kind = warning;
    // With no editor to point at, the focus stays where the last text was typed.
    alcada.foco = QStringLiteral("edtQuantidade");
    alcada.campos = {{QStringLiteral("CODIGO_MATERIAL"), 1004}, {QStringLiteral("QUANTIDADE"), 2}};
    QTest::newRow("value bands the batch's first item lacks") << alcada;

    // The save applies the account's ledger facts through the screen: the one cost object
    // left puts itself in the row, and it is inactive.
    RecusaNaTela umObjeto;
    umObjeto.item.preparo = {kLoteAplicacaoDireta};
    umObjeto.item.digitado = {{QStringLiteral("DBEdit2"), QStringLiteral("1001")},
                              {QStringLiteral("edtQuantidade"), QStringLiteral("3")}};
    // Run with the screen open, after the material has already brought in its account under the
    // old list of cost objects. The refusal therefore depends on the save reading that list again.
    umObjeto.item.enquanto = contaFicaComUmObjeto(1060);
    umObjeto.mensagem = naCaixa(
        "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    umObjeto.foco = QStringLiteral("DBEdit12");
    // The last value, 1060, was never typed: it shows that the save put in the one object left
    // before refusing it.
    umObjeto.campos = {{QStringLiteral("CODIGO_MATERIAL"), 1001},
                       {QStringLiteral("QUANTIDADE"), 3},
                       {QStringLiteral("CODIGO_EMPENHO"), 310102},
                       {QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"), 1060}};
    QTest::newRow("account left with one cost object, inactive") << umObjeto;

    // The grant is stored in another case than the connected user: the material's exit (run
    // by the save for the edit being left) refuses it, as the save's own check would.
    RecusaNaTela minusculas;
    minusculas.item.preparo = {
        QStringLiteral("UPDATE vorta_mat.grupo_usuario SET usuario = 'demo' WHERE usuario = 'DEMO' "
                       "AND codigo_familia = 10 AND codigo_grupo = 1")};
    // The material is typed last on purpose. Its exit has not run when the save is clicked, so the
    // save has to run it, and the refusal arrives once and not twice.
    minusculas.item.digitado = {{QStringLiteral("edtQuantidade"), QStringLiteral("5")},
                                {QStringLiteral("DBEdit2"), QStringLiteral("1001")}};
    minusculas.mensagem = naCaixa(
        "Usuário conectado não tem permissão para solicitar compra deste Material. Verificar "
        "permissão \"Solicitar Compra\" no cadastro de grupos de Família!");
    minusculas.foco = QStringLiteral("DBEdit2");
    minusculas.campos = {{QStringLiteral("CODIGO_MATERIAL"), 1001},
                         {QStringLiteral("QUANTIDADE"), 5}};
    QTest::newRow("group granted to the user name in lower case") << minusculas;

    // Under commitments, without per-company group accounts: the group's own account is empty,
    // so the stock item's code is emptied and the account is asked for.
    RecusaNaTela semConta;
    semConta.item.preparo = {
        QStringLiteral("UPDATE vorta.config_vorta SET plano_contas_unificado = 0, "
                       "utiliza_grupo_contas = 0"),
        QStringLiteral("UPDATE vorta_mat.grupo SET conta_contabil = NULL "
                       "WHERE codigo_familia = 10 AND codigo_grupo = 1")};
    semConta.item.digitado = {{QStringLiteral("DBEdit2"), QStringLiteral("1001")},
                              {QStringLiteral("edtQuantidade"), QStringLiteral("5")}};
    semConta.mensagem = naCaixa("É necessário informar o Empenho !");
    semConta.foco = QStringLiteral("DBEdit14");
    // The null value demands an empty account. The material and the quantity stay, so the user has
    // just the account to fill in.
    semConta.campos = {{QStringLiteral("CODIGO_MATERIAL"), 1001},
                       {QStringLiteral("QUANTIDADE"), 5},
                       {QStringLiteral("CODIGO_EMPENHO"), QVariant()}};
    QTest::newRow("stock item of a group without an account") << semConta;
}

void TstSolicitacaoCompraLoteDetalhe::itemSaveRefused() {
    QFETCH(RecusaNaTela, caso);
    lote(801);
    // The item is stored through item() with material 1001 and then given the material of the
    // case. The update has no WHERE, as this is the only item.
    if (caso.item.guardado != 0) {
        item(801, {.numero = 9001});
        db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET codigo_material = ?"),
                  {caso.item.guardado});
    }
    // Runs after the batch exists, since several of these statements change the batch, and before
    // the list opens, so that the screens find the settings in place.
    for (const QString& sql : caso.item.preparo)
        db().exec(sql);
    // Taken after the preparation and compared at the end: a refused save must leave the table
    // exactly as it was, including the item already there.
    const QStringList antes = solicitacoesGuardadas(db());
    auto lista = showList();
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        // One for the case that starts with a stored item, none otherwise; after the refusal the
        // list has to show the same number.
        const int itens = d->Q_SolicitacaoCompra->recordCount();
        MessageRecorder mensagens;
        ModalDriver item;
        item.whenModal([&](QWidget* w) {
            auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
            // Set before the first check, so the screen is closed on each way out of the lambda, a
            // failed check included. Otherwise the modal window would stay open and the click
            // below would not return.
            const auto fecha = qScopeGuard([&] { fechaSeAberta(tela); });
            QVERIFY(tela);
            for (const auto& [editor, texto] : caso.item.digitado)
                digitaNoEditor(tela, editor, texto);
            // Typing must be accepted silently. A message that came already here would be mistaken
            // for the refusal of the save.
            QVERIFY2(mensagens.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
            for (const QString& sql : caso.item.enquanto)
                db().exec(sql);
            QTest::mouseClick(tela->B_Grava, Qt::LeftButton);
            // One message exactly: a save that went on checking after the first refusal would show
            // more.
            QCOMPARE(mensagens.texts(), QStringList{caso.mensagem});
            QCOMPARE(int(mensagens.last().kind), caso.kind);
            // Still open, in insert, with what was typed, the focus on the editor named.
            QVERIFY(tela->isVisible());
            QCOMPARE(tela->MainTable->state(), Query::State::Insert);
            auto* foco = tela->findChild<QWidget*>(caso.foco);
            QVERIFY(foco);
            // Accepts the named editor or a widget inside it. Retried because the focus may arrive
            // after the box has closed, and on a failure the name of the widget that has it is
            // printed.
            QTRY_VERIFY2(QApplication::focusWidget() == foco ||
                             foco->isAncestorOf(QApplication::focusWidget()),
                         qPrintable(QApplication::focusWidget()
                                        ? QApplication::focusWidget()->objectName()
                                        : QStringLiteral("no focus")));
            for (auto it = caso.campos.cbegin(); it != caso.campos.cend(); ++it) {
                const Field& f = tela->MainTable->fieldByName(it.key());
                // Checked apart, because the comparison as numbers turns an empty field into 0 and
                // could not tell it from a real zero.
                if (it.value().isNull())
                    QVERIFY2(f.isNull(), qPrintable(it.key()));
                else
                    QCOMPARE(f.value().toDouble(), it.value().toDouble());
            }
            QVERIFY(!db().inTransaction());
        });
        QTest::mouseClick(d->btnAdicionarSolicitacao, Qt::LeftButton);
        QTRY_VERIFY(item.finished());
        // The refused item, dropped when the guard closed the screen, must not be left in the list
        // of the batch either.
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), itens);
    });
    QCOMPARE(solicitacoesGuardadas(db()), antes);
    lista->close();
}

void TstSolicitacaoCompraLoteDetalhe::itemSaveAccepted_data() {
    QTest::addColumn<AceitoNaTela>("caso");

    // The group's stock account (ledger account 15 of company 1) and the warehouse's cost
    // object replace what the material's exit and the batch filled in.
    AceitoNaTela estoque;
    // Material and quantity are all the user types; the account and the cost object expected below
    // are filled in by the screen and the save.
    estoque.item.digitado = {{QStringLiteral("DBEdit2"), QStringLiteral("1001")},
                             {QStringLiteral("edtQuantidade"), QStringLiteral("5")}};
    estoque.aprovado = QStringLiteral("S");
    estoque.aprovadoAgora = true;
    estoque.empenho = 110401;
    estoque.objetoCusto = 1030;
    QTest::newRow("stock item, approved at once") << estoque;

    // Starts as a copy of the case above, so the cost object 1030 is still expected; the material,
    // the approval and the account change.
    AceitoNaTela confirma = estoque;
    confirma.item.digitado = {{QStringLiteral("DBEdit2"), QStringLiteral("1002")},
                              {QStringLiteral("edtQuantidade"), QStringLiteral("1")}};
    confirma.aprovado = QStringLiteral("P");
    // Waiting for approval also means that approver and date have to be empty, which the test
    // checks as NULL.
    confirma.aprovadoAgora = false;
    confirma.empenho = 110402;
    QTest::newRow("identification that needs approval") << confirma;

    // The typed cost object is the user's; the account, left with one cost object meanwhile,
    // puts that one in at the save.
    AceitoNaTela umObjeto;
    umObjeto.item.preparo = {kLoteAplicacaoDireta};
    // 1020 is typed by the user and accepted at that moment. 2020 has to be in the stored row, so
    // the save overrides even a value the user chose.
    umObjeto.item.digitado = {{QStringLiteral("DBEdit2"), QStringLiteral("1001")},
                              {QStringLiteral("DBEdit12"), QStringLiteral("1020")},
                              {QStringLiteral("edtQuantidade"), QStringLiteral("3")}};
    umObjeto.item.enquanto = contaFicaComUmObjeto(2020);
    umObjeto.aprovado = QStringLiteral("S");
    umObjeto.aprovadoAgora = true;
    umObjeto.empenho = 310102;
    umObjeto.objetoCusto = 2020;
    QTest::newRow("direct item, the account's one cost object") << umObjeto;
}

void TstSolicitacaoCompraLoteDetalhe::itemSaveAccepted() {
    QFETCH(AceitoNaTela, caso);
    lote(801);
    for (const QString& sql : caso.item.preparo)
        db().exec(sql);
    auto lista = showList();
    // Start of the interval in which the approval date has to fall, taken from the database's
    // clock before anything is typed.
    const QDateTime antes = db().scalar(QStringLiteral("SELECT sysdate()")).toDateTime();
    // Declared outside the step, because it has to be empty at the very end and also supplies the
    // explanation when the save does not go through.
    MessageRecorder mensagens;
    abreLote(*lista, 801, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
        ModalDriver item;
        // The guard closes the screen in any case, so whether the save itself closed it has to be
        // noted before the lambda ends.
        bool fechou = false;
        item.whenModal([&](QWidget* w) {
            auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
            const auto fecha = qScopeGuard([&] { fechaSeAberta(tela); });
            QVERIFY(tela);
            for (const auto& [editor, texto] : caso.item.digitado)
                digitaNoEditor(tela, editor, texto);
            for (const QString& sql : caso.item.enquanto)
                db().exec(sql);
            QTest::mouseClick(tela->B_Grava, Qt::LeftButton);
            fechou = !tela->isVisible();
        });
        QTest::mouseClick(d->btnAdicionarSolicitacao, Qt::LeftButton);
        QTRY_VERIFY(item.finished());
        // If the screen was still open after the save, the messages recorded are printed, as they
        // are the likely reason.
        QVERIFY2(fechou, qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 1);
    });
    QVERIFY2(mensagens.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
    const QDateTime depois = db().scalar(QStringLiteral("SELECT sysdate()")).toDateTime();
    QSqlQuery row = db().exec(
        QStringLiteral("SELECT aprovado, autorizante, data_aprovacao, codigo_empenho, "
                       "codigo_objeto_custo_orcamento, codigo_material, id_solicitacao_lote "
                       "FROM vorta_mat.solicitacao_compra"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), caso.aprovado);
    if (caso.aprovadoAgora) {
        QCOMPARE(row.value(1).toString(), QStringLiteral("DEMO"));
        const QDateTime data = Database::fromDb(row.value(2)).toDateTime();
        // No tolerance is needed here: both limits and the stored date come from the database, and
        // the save happened between the two readings.
        QVERIFY2(data >= antes && data <= depois, qPrintable(data.toString(Qt::ISODate)));
    } else {
        // An item that waits for approval must carry neither an approver nor a date.
        QVERIFY(row.value(1).isNull());
        QVERIFY(row.value(2).isNull());
    }
    QCOMPARE(row.value(3).toLongLong(), caso.empenho);
    QCOMPARE(row.value(4).toLongLong(), caso.objetoCusto);
    QCOMPARE(row.value(6).toInt(), 801);
    // The batch started empty, so a second row would mean that the one save had stored the item
    // twice.
    QVERIFY(!row.next());
    lista->close();
}

// Supplies main() with an application object and runs the slots above. The .moc file has to be
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TstSolicitacaoCompraLoteDetalhe)
#include "tst_solicitacaocompralotedetalhe.moc"
