// The batch list as a user meets it: the status boxes, the period's last second, the counts of a
// batch, the order of equal numbers, the materials of a long batch, the company combo, saving a
// batch header (copied to its items inside the save), deleting a batch that still has items,
// opening a requisition that is gone, and F9.
#include "Application.h"
#include "C_DetailGrid5.h"
#include "C_FiltroGlobal2.h"
#include "DatabaseAliases.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbLabel.h"
#include "DbLookupCombo.h"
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
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>

#include <memory>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;

namespace {

// A day relative to the server's today, as SQL.
QString dia(int daysAgo) {
    // The arithmetic is left to the server, so test dates follow its clock and not the client's.
    // dia(2) gives add_days(trunc_day(sysdate()), -2), midnight two days ago. The result is an SQL
    // expression and has to be spliced into a statement, since a bound parameter would arrive as
    // plain text.
    return QStringLiteral("add_days(trunc_day(sysdate()), %1)").arg(-daysAgo);
}

// One row for solicitacao_compra, filled with designated initializers so that a test names just
// the columns it is about. Such initializers must follow the order of declaration, so moving a
// field here breaks the calls that name it before or after its new neighbours.
struct Req {
    int numero;
    QVariant lote = {}; // null: a loose requisition
    // Used for a loose requisition only: req() writes 'L' whenever lote is set, whatever stands
    // here.
    QString origem = QStringLiteral("P");
    QVariant aprovado = {};
    // A flag and not a date: true stamps the approval with yesterday's midnight, false leaves
    // data_aprovacao null.
    bool dataAprovacao = false;
    // Null and 0 both mean that no process holds the requisition; the list tests use each of them
    // for an approved one.
    QVariant processo = {};
    // 0 stands for not yet bought; any other number is the purchase order.
    int ordem = 0;
    // True writes yesterday's midnight into data_baixa, which marks the requisition as written
    // off.
    bool baixada = false;
    int material = 1001;
    int empresa = 1;
    QString data = {}; // SQL; the default is two days ago
    int ano = 2024;
    int almoxarifado = 1;
};

// The names come out in the order of the list passed in, not in the order of clicking, so whoever
// compares the result has to write the expected names in that same order.
QStringList flags(const QList<QCheckBox*>& boxes) {
    QStringList on;
    for (QCheckBox* b : boxes)
        if (b->isChecked())
            on << b->objectName();
    return on;
}

} // namespace

// Qt Test runs the private slots one by one, with init() and cleanup() around every data row, so
// each row starts from a fresh database. A test first writes its batches and requisitions with
// lote() and req(), then opens the list with showScreen(), acts on it by mouse and keyboard, and
// finally checks both the list and the tables. The order matters: rows written after the screen is
// shown appear when the list runs again.
class TstSolicitacaoCompraLote : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statusBoxes_data();
    void statusBoxes();
    void periodEndsAtTheLastSecond();
    void countsPerStatus_data();
    void countsPerStatus();
    void rowColours();
    void equalNumbersOrder();
    void materiaisOfALongBatch();
    void companyCombo_data();
    void companyCombo();
    void noPermittedCompany();
    void newBatchDefaults();
    void newBatchWithoutSequence();
    void headerSave_data();
    void headerSave();
    void headerWriteFailureUndoesItems();
    void closedMeanwhileKeepsItsStamps();
    void deleteBatchWithItemsRefused();
    void openRequisitionGone_data();
    void openRequisitionGone();
    void editLooseRequisition();
    void deleteLooseRequisition();
    void f9RunsTheList();
    void ctrlFOpensTheFilter();
    void captionsByLanguage_data();
    void captionsByLanguage();

private:
    // Valid between init() and cleanup() only, because m_tdb is empty outside them.
    Database& db() { return m_tdb->db(); }
    void lote(int id, const QString& data = dia(2), int empresa = 1, int almoxarifado = 1);
    void req(const Req& r);
    ScreenPtr<TF_SolicitacaoCompraLote> showScreen();
    // numero_solicitacao of every row, in list order.
    static QList<int> numeros(const TF_SolicitacaoCompraLote& s);
    // The origin is part of the key because a batch and a loose requisition may carry the same
    // number, as 750 does in equalNumbersOrder().
    static int rowOf(const TF_SolicitacaoCompraLote& s, const QString& origem, int numero);
    static void selectRow(TF_SolicitacaoCompraLote& s, int row);
    static void setBoxes(TF_SolicitacaoCompraLote& s, const QStringList& on);

    // Owns the database of the current case; made in init() and dropped in cleanup(), after the
    // alias that points to it is gone.
    std::unique_ptr<TestDatabase> m_tdb;
    // Lives as long as the test object, so its record spans cases unless init() clears it.
    vorta::test::ModalWatchdog m_watchdog;
};

// Builds the state each case relies on: the demo data without its requisitions and batches,
// company 1 as the session's company, and the database registered under the alias Data_Base. Tests
// that need another company call the procedure again before showing the screen.
void TstSolicitacaoCompraLote::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    // The demo's companies, users and materials stay; its requisitions make way for each
    // case's own.
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra_anexos"));
    // Requisitions go before batches: an item refers to its batch by a foreign key, so the reverse
    // order would be refused as soon as one batch had items.
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote"));
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    // Forgets what was recorded for the previous case, so that its failure is not reported again
    // for this one.
    m_watchdog.clear();
}

// Runs after failed cases too, so it restores the global state first and checks afterwards. A
// check that fails leaves the function at once; were the checks placed earlier, the language, the
// handler or the alias of one case would leak into the next.
void TstSolicitacaoCompraLote::cleanup() {
    // Several tests install a handler that captures their local variables by reference. Those
    // variables are gone by now, so the handler must not outlive the test.
    Application::setExceptionHandler({});
    Language::setActive(Language::Portuguese);
    destroyErrorForm();
    // The alias is removed while the database still exists, so that it does not point to a
    // destroyed connection in between.
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
    // An override cursor still set here means that some action changed the cursor and did not
    // restore it on its way out.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // A dialog that the watchdog had to close fails the case even if its other checks passed; the
    // text lists what was closed.
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    // The test function has returned by now and its ScreenPtr has released the screen, so a window
    // that still exists was left behind by the code under test.
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// Inserts a batch header without items. data goes into the statement as SQL text, so it is either
// dia(n) or a literal with its own quotes, such as '2024-03-10 00:00:00'; the other values are
// bound. The description becomes "LOTE 801" for id 801, which closedMeanwhileKeepsItsStamps()
// relies on to see that nothing was overwritten.
void TstSolicitacaoCompraLote::lote(int id, const QString& data, int empresa, int almoxarifado) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, "
                             "codigo_empresa, data_solicitacao, descricao, origem, tipo, "
                             "codigo_almoxarifado, codigo_funcionario, prioridade) "
                             "VALUES (?, ?, %1, ?, 'L', 1, ?, 1, 0)")
                  .arg(data),
              {id, empresa, QStringLiteral("LOTE %1").arg(id), almoxarifado});
}

// Inserts one requisition, loose or as the item of a batch. The dates are SQL expressions put in
// by arg(), the rest is bound, so the value list must keep the order of the question marks:
// material and warehouse come after the company, and approval, process and order after those. The
// batch named by lote has to exist first.
void TstSolicitacaoCompraLote::req(const Req& r) {
    const QString data = r.data.isEmpty() ? dia(2) : r.data;
    db().exec(
        QStringLiteral(
            "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
            "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, codigo_material, "
            "quantidade, codigo_almoxarifado, codigo_funcionario, prioridade, aprovado, "
            "data_aprovacao, numero_processo, ordem_compra, data_baixa) VALUES (?, ?, ?, ?, ?, "
            "%1, 1, 1, ?, 1, ?, 1, 0, ?, %2, ?, ?, %3)")
            .arg(data, r.dataAprovacao ? dia(1) : QStringLiteral("NULL"),
                 r.baixada ? dia(1) : QStringLiteral("NULL")),
        {r.ano, r.numero, r.lote, r.lote.isNull() ? r.origem : QStringLiteral("L"), r.empresa,
         r.material, r.almoxarifado, r.aprovado, r.processo, r.ordem});
}

// Shows the list and hands it over to the caller, who owns it from then on. Keyboard focus needs
// an active window, hence the wait; if the window manager does not grant it, a warning is printed
// and the test goes on, which helps to explain a later failure in typed input.
ScreenPtr<TF_SolicitacaoCompraLote> TstSolicitacaoCompraLote::showScreen() {
    auto screen = makeScreen<TF_SolicitacaoCompraLote>();
    screen->show();
    if (!QTest::qWaitForWindowActive(screen.get()))
        qWarning("the list did not become active");
    return screen;
}

// Reads the rows by index, so the current record of the screen stays where it is. For a batch the
// field holds the batch id, which is why the expected lists mix numbers such as 801 and 701.
QList<int> TstSolicitacaoCompraLote::numeros(const TF_SolicitacaoCompraLote& s) {
    QList<int> result;
    const Query& q = *s.MainTable;
    const int f = q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).index();
    for (int row = 0; row < q.recordCount(); ++row)
        result << q.valueAt(row, f).toInt();
    return result;
}

// Gives the zero-based row of the first match, or -1 if the list does not show it. A row number is
// good only until the list runs again; tests look it up afresh after that.
int TstSolicitacaoCompraLote::rowOf(const TF_SolicitacaoCompraLote& s, const QString& origem,
                                    int numero) {
    const Query& q = *s.MainTable;
    const int fo = q.fieldByName(QStringLiteral("ORIGEM")).index();
    const int fn = q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).index();
    for (int row = 0; row < q.recordCount(); ++row)
        if (q.valueAt(row, fo).toString() == origem && q.valueAt(row, fn).toInt() == numero)
            return row;
    return -1;
}

// Selects through the grid, as a user would, and then checks that the query followed: grid row and
// recNo() are both counted from zero and have to agree, since the buttons act on the current
// record. The -1 of rowOf() is refused here, so a requisition that is not listed fails at this
// point and not at a later click.
void TstSolicitacaoCompraLote::selectRow(TF_SolicitacaoCompraLote& s, int row) {
    DbGrid* grid = s.cxGridPrincipalDBBandedTableView1;
    QVERIFY(row >= 0);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, 0));
    QCOMPARE(s.MainTable->recNo(), row);
}

// Ticks exactly the boxes named, as a user clicks them (each click runs the list).
void TstSolicitacaoCompraLote::setBoxes(TF_SolicitacaoCompraLote& s, const QStringList& on) {
    // This order is also the order in which the final comparison reads the boxes, so the names in
    // on must follow it, for example waiting, approved, in purchasing. The same names in another
    // order would fail although the right boxes are ticked.
    for (QCheckBox* box : {s.chkAguardaAprovacao, s.chkAprovadas, s.chkNaoAprovadas, s.chkEmCompras,
                           s.chkCompradas, s.chkIncompletas}) {
        // Only a box in the wrong state is clicked, since a click toggles it. The click lands 6
        // pixels from the left edge, on the tick mark, because the default position, the centre of
        // the widget, can lie beyond the text of a wide box, where a click has no effect.
        if (box->isChecked() != on.contains(box->objectName()))
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    }
    QCOMPARE(flags({s.chkAguardaAprovacao, s.chkAprovadas, s.chkNaoAprovadas, s.chkEmCompras,
                    s.chkCompradas, s.chkIncompletas}),
             on);
}

// ---- the list

void TstSolicitacaoCompraLote::statusBoxes_data() {
    // The box names have to stand in the order that setBoxes() uses, or its own check fails before
    // the list is compared.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<int>>("listed");

    const QString ag = QStringLiteral("chkAguardaAprovacao");
    const QString ap = QStringLiteral("chkAprovadas");
    const QString na = QStringLiteral("chkNaoAprovadas");
    const QString ec = QStringLiteral("chkEmCompras");
    const QString co = QStringLiteral("chkCompradas");
    const QString in = QStringLiteral("chkIncompletas");
    using L = QList<int>;
    QTest::newRow("none ticked: nothing") << QStringList{} << L{};
    QTest::newRow("as the screen opens")
        << QStringList{ag, ap, ec} << L{805, 803, 801, 707, 704, 702, 701};
    // 707 differs from 701 in its origin only; both are listed, so the origin plays no part in
    // this status.
    QTest::newRow("waiting") << QStringList{ag} << L{801, 707, 701};
    // 803 belongs here although its item has a process number: the number is 0, which counts as no
    // process.
    QTest::newRow("approved") << QStringList{ap} << L{803, 702};
    // 808's first item was refused, its second waits: the first decides.
    QTest::newRow("not approved") << QStringList{na} << L{808, 804, 703};
    QTest::newRow("in purchasing") << QStringList{ec} << L{805, 704};
    QTest::newRow("bought") << QStringList{co} << L{806, 705};
    // Never a loose requisition; a batch without items or whose first item has no state.
    QTest::newRow("incomplete") << QStringList{in} << L{810, 809, 802};
    // Fifteen of the seventeen numbers from 701 to 707 and 801 to 810 are listed. 706 is missing
    // because it is loose and has no state, 807 because its first item is written off, even though
    // its second one waits.
    QTest::newRow("all: the written-off representative stays out")
        << QStringList{ag, ap, na, ec, co, in}
        << L{810, 809, 808, 806, 805, 804, 803, 802, 801, 707, 705, 704, 703, 702, 701};
}

// Writes the same rows for each combination of boxes and compares the whole list, so a row that
// appears under the wrong status is caught as surely as one that is missing.
void TstSolicitacaoCompraLote::statusBoxes() {
    QFETCH(QStringList, boxes);
    QFETCH(QList<int>, listed);

    const QVariant P = QStringLiteral("P"), S = QStringLiteral("S"), N = QStringLiteral("N");
    // Loose requisitions, one per status; 706 has none; 707 comes from the console.
    req({.numero = 701, .aprovado = P});
    req({.numero = 702, .aprovado = S, .dataAprovacao = true});
    req({.numero = 703, .aprovado = N, .dataAprovacao = true});
    req({.numero = 704, .aprovado = S, .dataAprovacao = true, .processo = 5});
    req({.numero = 705, .aprovado = S, .dataAprovacao = true, .processo = 5, .ordem = 9});
    req({.numero = 706});
    req({.numero = 707, .origem = QStringLiteral("C"), .aprovado = P});
    // Another company and an older one: never listed.
    req({.numero = 720, .aprovado = P, .empresa = 2});
    // 31 days back lies before the period the screen opens with, while the default of two days
    // lies inside it. The state is one that would be listed, so the date alone keeps the row out.
    req({.numero = 721, .aprovado = P, .data = dia(31)});
    // Batches and their items.
    for (int id = 801; id <= 810; ++id)
        lote(id);
    // 830 and 831 repeat the two exclusions for batches: another company and an old date. Both get
    // a waiting item below, so they would show up under a ticked box if company or period were
    // ignored.
    lote(830, dia(2), 2);
    lote(831, dia(31));
    req({.numero = 9001, .lote = 801, .aprovado = P});
    req({.numero = 9002, .lote = 801, .aprovado = P});
    req({.numero = 9003, .lote = 803, .aprovado = S, .dataAprovacao = true, .processo = 0});
    req({.numero = 9004, .lote = 804, .aprovado = N, .dataAprovacao = true});
    req({.numero = 9005, .lote = 805, .aprovado = S, .dataAprovacao = true, .processo = 7});
    req({.numero = 9006,
         .lote = 806,
         .aprovado = S,
         .dataAprovacao = true,
         .processo = 7,
         .ordem = 3});
    // The lowest-numbered item stands for the whole batch. Being written off, it hides 807
    // altogether, and the waiting 9008 does not bring the batch back.
    req({.numero = 9007, .lote = 807, .aprovado = S, .dataAprovacao = true, .baixada = true});
    req({.numero = 9008, .lote = 807, .aprovado = P});
    req({.numero = 9009, .lote = 808, .aprovado = N, .dataAprovacao = true});
    req({.numero = 9010, .lote = 808, .aprovado = P});
    // An item without any state: 810 counts as incomplete, just like 802 and 809, which have no
    // items at all.
    req({.numero = 9011, .lote = 810});
    req({.numero = 9012, .lote = 830, .aprovado = P, .empresa = 2});
    req({.numero = 9013, .lote = 831, .aprovado = P});

    auto screen = showScreen();
    QVERIFY(screen->MainTable->isActive());
    // The list has already run once on show and runs again for each box clicked, so what is
    // compared below is the result of the last click.
    setBoxes(*screen, boxes);
    QCOMPARE(numeros(*screen), listed);
    screen->close();
}

// Places rows one second apart on both edges of the period 01/03/2024 to 10/03/2024. 701 at the
// first midnight and 702 at 23:59:59 of the last day are in; 704, one second before the start, and
// 703, at the midnight after the end, are out.
void TstSolicitacaoCompraLote::periodEndsAtTheLastSecond() {
    req({.numero = 701,
         .aprovado = QStringLiteral("P"),
         .data = QStringLiteral("'2024-03-01 00:00:00'")});
    req({.numero = 702,
         .aprovado = QStringLiteral("P"),
         .data = QStringLiteral("'2024-03-10 23:59:59'")});
    req({.numero = 703,
         .aprovado = QStringLiteral("P"),
         .data = QStringLiteral("'2024-03-11 00:00:00'")});
    req({.numero = 704,
         .aprovado = QStringLiteral("P"),
         .data = QStringLiteral("'2024-02-29 23:59:59'")});
    // A batch is placed by the date of its header. Its item keeps the default date of two days
    // ago, outside the typed period, and 801 is listed all the same.
    lote(801, QStringLiteral("'2024-03-10 00:00:00'"));
    lote(802, QStringLiteral("'2024-03-11 00:00:00'"));
    req({.numero = 9001, .lote = 801, .aprovado = QStringLiteral("P")});
    req({.numero = 9002, .lote = 802, .aprovado = QStringLiteral("P")});

    auto screen = showScreen();
    // The dates are typed and not set by code, so the editors parse them as they do for a user.
    // selectAll() makes the typing replace the date already there.
    for (auto [edit, text] : {std::pair{screen->edtDataInicial, "01/03/2024"},
                              std::pair{screen->edtDataFinal, "10/03/2024"}}) {
        edit->lineEdit()->setFocus();
        edit->lineEdit()->selectAll();
        QTest::keyClicks(edit->lineEdit(), QString::fromLatin1(text));
    }
    QTest::mouseClick(screen->B_Localiza, Qt::LeftButton);
    QCOMPARE(numeros(*screen), (QList<int>{801, 702, 701}));

    // A date left empty becomes the server's today.
    screen->edtDataFinal->lineEdit()->setFocus();
    screen->edtDataFinal->lineEdit()->selectAll();
    QTest::keyClick(screen->edtDataFinal->lineEdit(), Qt::Key_Backspace);
    // Moving the focus to the other editor is what makes the emptied one take its default; the
    // check below retries because the date need not be filled in at once.
    screen->edtDataInicial->lineEdit()->setFocus();
    QTRY_COMPARE(screen->edtDataFinal->date(),
                 db().scalar(QStringLiteral("SELECT sysdate()")).toDateTime().date());
    screen->close();
}

// The same seven items are counted under both settings of the write-off option. In each row the
// six status counts add up to the quantity: 1+1+2+1+1+1 and 1+2+2+1+1+0 are both 7. Without
// write-offs the written-off item 9007 moves to the approved ones.
void TstSolicitacaoCompraLote::countsPerStatus_data() {
    QTest::addColumn<int>("utilizaBaixa");
    // quantity, waiting, approved, refused, in purchasing, bought, written off
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("write-off in use") << 1 << QList<int>{7, 1, 1, 2, 1, 1, 1};
    QTest::newRow("write-off not in use") << 0 << QList<int>{7, 1, 2, 2, 1, 1, 0};
}

// Fills one batch with an item for each status, checks its count columns, then checks an empty
// batch and the visibility of the written-off column.
void TstSolicitacaoCompraLote::countsPerStatus() {
    QFETCH(int, utilizaBaixa);
    QFETCH(QList<int>, counts);
    // Has to be set before the screen is shown, as both the counts and the visible columns of the
    // open list are checked against it.
    db().exec(QStringLiteral("UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = ?"),
              {utilizaBaixa});
    const QVariant P = QStringLiteral("P"), S = QStringLiteral("S"), N = QStringLiteral("N");
    lote(801);
    lote(802);
    req({.numero = 9001, .lote = 801, .aprovado = P});
    req({.numero = 9002, .lote = 801, .aprovado = S, .dataAprovacao = true});
    req({.numero = 9003, .lote = 801, .aprovado = N, .dataAprovacao = true});
    // Refused although a process holds it: refused, never in purchasing.
    req({.numero = 9004, .lote = 801, .aprovado = N, .dataAprovacao = true, .processo = 4});
    req({.numero = 9005, .lote = 801, .aprovado = S, .dataAprovacao = true, .processo = 4});
    req({.numero = 9006,
         .lote = 801,
         .aprovado = S,
         .dataAprovacao = true,
         .processo = 4,
         .ordem = 8});
    // Approved and written off at once, so its place depends on the option: written off when it is
    // in use, approved when it is not.
    req({.numero = 9007, .lote = 801, .aprovado = S, .dataAprovacao = true, .baixada = true});
    // A material that no longer exists leaves the counts.
    req({.numero = 9008, .lote = 801, .aprovado = P, .material = 99999});

    auto screen = showScreen();
    // A reference to the screen's own query: it stays good when the boxes are clicked and then
    // shows the new rows.
    const Query& q = *screen->MainTable;
    const int row = rowOf(*screen, QStringLiteral("L"), 801);
    QVERIFY(row >= 0);
    // The names stand in the order of the expected counts, quantity first, because the two lists
    // are compared position by position.
    const char* const names[] = {"QUANTIDADE_SOLICITACAO",
                                 "AGUARDANDO_APROVACAO",
                                 "APROVADAS",
                                 "REPROVADAS",
                                 "EM_COMPRAS",
                                 "COMPRADAS",
                                 "BAIXADAS"};
    QList<int> shown;
    for (const char* name : names)
        shown << q.valueAt(row, q.fieldByName(QString::fromLatin1(name)).index()).toInt();
    QCOMPARE(shown, counts);

    // An empty batch counts 0 everywhere.
    setBoxes(*screen, {QStringLiteral("chkIncompletas")});
    // The row is looked up again because ticking another box has run the list and replaced its
    // rows.
    const int empty = rowOf(*screen, QStringLiteral("L"), 802);
    QVERIFY(empty >= 0);
    for (const char* name : names)
        QCOMPARE(q.valueAt(empty, q.fieldByName(QString::fromLatin1(name)).index()).toInt(), 0);

    DbGrid* grid = screen->cxGridPrincipalDBBandedTableView1;
    // The column is hidden, not just zero, when write-offs are not in use.
    QCOMPARE(grid->isColumnVisible(grid->columnOfField(QStringLiteral("BAIXADAS"))),
             utilizaBaixa == 1);
    screen->close();
}

// Shows one requisition per status plus an empty batch and checks the text colour of each. The
// later step wins: 705 has a process and an order and is black, not blue, and 706 is approved but
// written off and is grey, not green.
void TstSolicitacaoCompraLote::rowColours() {
    const QVariant P = QStringLiteral("P"), S = QStringLiteral("S"), N = QStringLiteral("N");
    req({.numero = 701, .aprovado = P});
    req({.numero = 702, .aprovado = S, .dataAprovacao = true});
    req({.numero = 703, .aprovado = N, .dataAprovacao = true});
    req({.numero = 704, .aprovado = S, .dataAprovacao = true, .processo = 5});
    req({.numero = 705, .aprovado = S, .dataAprovacao = true, .processo = 5, .ordem = 9});
    req({.numero = 706, .aprovado = S, .dataAprovacao = true, .baixada = true});
    lote(801);

    auto screen = showScreen();
    // All six boxes are ticked so that every number in the map has a row; the written-off 706
    // comes in under the approved ones.
    setBoxes(*screen, {QStringLiteral("chkAguardaAprovacao"), QStringLiteral("chkAprovadas"),
                       QStringLiteral("chkNaoAprovadas"), QStringLiteral("chkEmCompras"),
                       QStringLiteral("chkCompradas"), QStringLiteral("chkIncompletas")});
    const QMap<int, QColor> expected = {{701, QColor(128, 0, 128)}, {702, QColor(0, 128, 0)},
                                        {703, QColor(255, 0, 0)},   {704, QColor(0, 0, 255)},
                                        {705, QColor(0, 0, 0)},     {706, QColor(128, 128, 128)},
                                        {801, QColor(0, 0, 0)}};
    DbGrid* grid = screen->cxGridPrincipalDBBandedTableView1;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // Numbers above 800 are batches with origin L here, the others loose requisitions with
        // origin P, which is what rowOf() needs to find them.
        const int row =
            rowOf(*screen, it.key() > 800 ? QStringLiteral("L") : QStringLiteral("P"), it.key());
        QVERIFY2(row >= 0, qPrintable(QString::number(it.key())));
        // Every cell of the row in the row's colour.
        for (int column : {0, 5, 8, 17}) {
            const QVariant fg = grid->model()->index(row, column).data(Qt::ForegroundRole);
            QCOMPARE(fg.value<QColor>(), it.value());
        }
    }
    screen->close();
}

// Pins down the full sort order: number descending, then origin ascending, then key descending.
// With 750 used by three loose requisitions and one batch, this gives 751 L, then 750 C, 750 L and
// the two 750 P with the larger key first, and 749 C last.
void TstSolicitacaoCompraLote::equalNumbersOrder() {
    const QVariant P = QStringLiteral("P");
    req({.numero = 750, .origem = QStringLiteral("P"), .aprovado = P, .ano = 2023});
    req({.numero = 750, .origem = QStringLiteral("C"), .aprovado = P, .ano = 2024});
    req({.numero = 750, .origem = QStringLiteral("P"), .aprovado = P, .ano = 2025});
    req({.numero = 749, .origem = QStringLiteral("C"), .aprovado = P});
    lote(750);
    lote(751);
    // The batches need a waiting item, since a batch without items is incomplete and would not be
    // listed under the boxes ticked on opening.
    req({.numero = 9001, .lote = 750, .aprovado = P});
    req({.numero = 9002, .lote = 751, .aprovado = P});

    // Fetches the key the database gave to a requisition numbered 750; the year tells the three
    // apart, as number and origin do not.
    const auto chave = [&](int ano) {
        return db()
            .scalar(QStringLiteral("SELECT id_solicitacao_compra FROM "
                                   "vorta_mat.solicitacao_compra WHERE ano_solicitacao = ? "
                                   "AND numero_solicitacao = 750"),
                    {ano})
            .toLongLong();
    };
    auto screen = showScreen();
    const Query& q = *screen->MainTable;
    QStringList shown;
    for (int row = 0; row < q.recordCount(); ++row)
        shown << QStringLiteral("%1 %2 %3")
                     .arg(q.valueAt(row, q.fieldByName("NUMERO_SOLICITACAO").index()).toInt())
                     .arg(q.valueAt(row, q.fieldByName("ORIGEM").index()).toString())
                     .arg(q.valueAt(row, q.fieldByName("CHAVE_SOLICITACAO").index()).toLongLong());
    // The expected order follows the keys as they really are. Taking the larger and the smaller of
    // the two avoids any assumption that the 2025 row got the larger one.
    const qlonglong later = std::max(chave(2023), chave(2025));
    const qlonglong earlier = std::min(chave(2023), chave(2025));
    // For a batch the key column repeats its id, hence "751 L 751"; for a loose requisition it is
    // the generated key.
    const QStringList expected = {
        QStringLiteral("751 L 751"), QStringLiteral("750 C %1").arg(chave(2024)),
        QStringLiteral("750 L 750"), QStringLiteral("750 P %1").arg(later),
        QStringLiteral("750 P %1").arg(earlier)};
    QCOMPARE(shown.mid(0, 5), expected);
    // The size is checked as well, since the comparison above looks at the first five rows and
    // would not notice an extra one further down.
    QCOMPARE(shown.size(), 6);
    QVERIFY(shown.value(5).startsWith(QStringLiteral("749 C ")));
    screen->close();
}

// Checks how the materials of a batch are joined into one text: code, hyphen, name, semicolon and
// line break for each item, cut at 2,000 characters. The comma inside the name shows that it is
// taken as it stands.
void TstSolicitacaoCompraLote::materiaisOfALongBatch() {
    lote(801);
    lote(802);
    // 80 items of materials with long names: far more than 2 000 characters together.
    db().exec(QStringLiteral("UPDATE vorta_mat.material SET nome = 'ROLAMENTO, RÍGIDO DE "
                             "ESFERAS 6205 ZZ C3 - VEDADO DOS DOIS LADOS' WHERE codigo_material "
                             "= 1001"));
    // Each entry takes 70 characters with its line break, so 80 of them make 5,600. The cut at
    // 2,000 therefore falls inside the 29th entry, after 28 whole ones with 1,960 characters.
    for (int i = 0; i < 80; ++i)
        req({.numero = 9000 + i, .lote = 801, .aprovado = QStringLiteral("P")});
    req({.numero = 9100, .lote = 802, .aprovado = QStringLiteral("P"), .material = 1001});
    req({.numero = 9101, .lote = 802, .aprovado = QStringLiteral("P"), .material = 1002});

    auto screen = showScreen();
    const Query& q = *screen->MainTable;
    const int f = q.fieldByName(QStringLiteral("MATERIAIS")).index();
    const QString longo = q.valueAt(rowOf(*screen, QStringLiteral("L"), 801), f).toString();
    QCOMPARE(longo.size(), 2000);
    const QString item =
        QStringLiteral("1001-ROLAMENTO, RÍGIDO DE ESFERAS 6205 ZZ C3 - VEDADO DOS DOIS LADOS;");
    // Two equal entries in a row show that repeated materials are kept and not merged into one.
    QVERIFY(longo.startsWith(item + QLatin1Char('\n') + item + QLatin1Char('\n')));

    const QString curto = q.valueAt(rowOf(*screen, QStringLiteral("L"), 802), f).toString();
    const QString nome1002 =
        db().scalar(QStringLiteral("SELECT nome FROM vorta_mat.material WHERE codigo_material = "
                                   "1002"))
            .toString();
    // The last entry has its semicolon and line break too, so a short text ends with a line break.
    QCOMPARE(curto,
             item + QLatin1Char('\n') + QStringLiteral("1002-") + nome1002 + QStringLiteral(";\n"));
    screen->close();
}

// sessao is the company set for the session, shown the one the combo should start with. Company 3
// exists but is not permitted to DEMO, so the combo falls back to company 1.
void TstSolicitacaoCompraLote::companyCombo_data() {
    QTest::addColumn<int>("sessao");
    QTest::addColumn<int>("shown");
    QTest::newRow("the session's company") << 2 << 2;
    QTest::newRow("one the user may not use: the first permitted") << 3 << 1;
    QTest::newRow("a three-digit code keeps its digits") << 123 << 123;
}

// Checks three things that depend on each other: which companies the combo offers, which one it
// starts with, and that the list follows it. One requisition per company, numbered 700 plus the
// code, makes the company visible in the result: 702 for company 2, 823 for company 123.
void TstSolicitacaoCompraLote::companyCombo() {
    QFETCH(int, sessao);
    QFETCH(int, shown);
    db().exec(QStringLiteral("INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) "
                             "VALUES (123, 'Filial Cento e Vinte e Três')"));
    db().exec(QStringLiteral("INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES "
                             "('DEMO', 123)"));
    // Comes after the new company and its permission are written, so that 123 is already usable
    // when it becomes the session's company.
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {sessao});
    for (int empresa : {1, 2, 3, 123})
        req({.numero = 700 + empresa, .aprovado = QStringLiteral("P"), .empresa = empresa});

    auto screen = showScreen();
    DbLookupCombo* combo = screen->DBComboBoxEmpresa;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // Company 3 has a requisition but no entry, so the entries come from the user's permissions.
    // Codes are padded to at least two digits, as in (01), and longer ones are left whole.
    QCOMPARE(items, (QStringList{QStringLiteral("(01) Metalúrgica Araucária Ltda"),
                                 QStringLiteral("(02) Metalúrgica Araucária Ltda - Filial "
                                                "Joinville"),
                                 QStringLiteral("(123) Filial Cento e Vinte e Três")}));
    QCOMPARE(combo->keyValue().toInt(), shown);
    QVERIFY(combo->currentText().startsWith(
        QStringLiteral("(%1)").arg(shown, 2, 10, QLatin1Char('0'))));
    QCOMPARE(numeros(*screen), QList<int>{700 + shown});

    // Picking another company lists that one.
    const int other = shown == 2 ? 0 : 1;
    // Picks an entry other than the current one: index 0, company 1, when company 2 is shown,
    // otherwise index 1, company 2. Both have two-digit labels, so mid(1, 2) reads the code from
    // "(02) ..." as 2 and the expected number is 702.
    combo->pick(other);
    QCOMPARE(numeros(*screen), QList<int>{700 + combo->itemText(other).mid(1, 2).toInt()});
    screen->close();
}

// A user without any permitted company gets an open but empty list, not the rows of the session's
// company, which is still 1. The rows written for companies 1 to 3 and the batch 801 are there to
// show up if the filter were left off.
void TstSolicitacaoCompraLote::noPermittedCompany() {
    db().exec(QStringLiteral("DELETE FROM vorta.usuario_empresa WHERE usuario = 'DEMO'"));
    for (int empresa : {1, 2, 3})
        req({.numero = 700 + empresa, .aprovado = QStringLiteral("P"), .empresa = empresa});
    lote(801);
    req({.numero = 9001, .lote = 801, .aprovado = QStringLiteral("P")});

    auto screen = showScreen();
    QCOMPARE(screen->DBComboBoxEmpresa->count(), 0);
    QVERIFY(screen->DBComboBoxEmpresa->currentText().isEmpty());
    QVERIFY(screen->MainTable->isActive());
    QCOMPARE(screen->MainTable->recordCount(), 0);

    MessageRecorder messages;
    // A new batch would have no company to belong to, so the button answers with one message. The
    // query stays in browse state and 801 remains the single batch in the table.
    QTest::mouseClick(screen->B_Novo, Qt::LeftButton);
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.last().text.contains(QStringLiteral("nenhuma empresa")));
    QCOMPARE(screen->MainTable->state(), Query::State::Browse);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(),
             1);
    screen->close();
}

// ---- saving

void TstSolicitacaoCompraLote::newBatchDefaults() {
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {2});
    auto screen = showScreen();
    // With this box ticked the list starts empty and will show the new batch afterwards, because a
    // batch without items counts as incomplete.
    setBoxes(*screen, {QStringLiteral("chkIncompletas")});
    QCOMPARE(screen->MainTable->recordCount(), 0);

    ModalDriver driver;
    QString empresaShown;
    // DEMO's employee works for company 1: the requester check of the show refuses him here,
    // and the batch is still made.
    MessageRecorder messages;
    // Registered before the click: the click opens a modal window and returns only when that
    // window is closed, so everything done inside it has to be prepared beforehand. finished()
    // then tells that the callback did run.
    driver.whenModal([&](QWidget* modal) {
        auto* detalhe = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(detalhe);
        // Copied while the window is open, since the label must not be read after the window has
        // gone.
        empresaShown = detalhe->txtEmpresa->text();
        detalhe->edtDescricao->setFocus();
        QTest::keyClicks(detalhe->edtDescricao, QStringLiteral("parafusos da linha 4"));
        QTest::mouseClick(detalhe->B_Grava, Qt::LeftButton);
    });
    // Taken one second early, and one more second is allowed in the comparison below, because the
    // stored time may come from the server and may lack fractions of a second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(screen->B_Novo, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Funcionário não cadastrado!")});
    QCOMPARE(empresaShown, QStringLiteral("2 - Metalúrgica Araucária Ltda - Filial Joinville"));
    QSqlQuery row = db().exec(QStringLiteral(
        "SELECT id_solicitacao_lote, codigo_empresa, data_solicitacao, descricao, origem, tipo, "
        "prioridade, codigo_funcionario, usuario_criacao, data_criacao FROM "
        "vorta_mat.solicitacao_lote"));
    QVERIFY(row.next());
    const int id = row.value(0).toInt();
    // The id is not typed by anyone: it comes from the sequence, whose numbers start high enough
    // to stay clear of the ids used by lote().
    QVERIFY(id >= 1000);
    QCOMPARE(row.value(1).toInt(), 2);
    // The date of a new batch is stored without a time, at midnight, which is the form that the
    // period filter of the list compares.
    const QDateTime data = Database::fromDb(row.value(2)).toDateTime();
    QCOMPARE(data.time(), QTime(0, 0));
    QCOMPARE(data.date(), QDate::currentDate());
    // Typed in small letters, stored in capitals.
    QCOMPARE(row.value(3).toString(), QStringLiteral("PARAFUSOS DA LINHA 4"));
    QCOMPARE(row.value(4).toString(), QStringLiteral("L"));
    QCOMPARE(row.value(5).toInt(), 1);
    QCOMPARE(row.value(6).toInt(), 0);
    // The requester is DEMO's own employee, found by user name, even though the message above said
    // he does not belong to company 2.
    const QVariant demo = db().scalar(QStringLiteral(
        "SELECT codigo_funcionario FROM vorta_rh.funcionario WHERE UPPER(username) = 'DEMO'"));
    QCOMPARE(row.value(7).toLongLong(), demo.toLongLong());
    QCOMPARE(row.value(8).toString(), QStringLiteral("DEMO"));
    QVERIFY(Database::fromDb(row.value(9)).toDateTime() >= before.addSecs(-1));
    // Exactly one row was written, and reading to the end also finishes this result before the
    // next statement runs.
    QVERIFY(!row.next());
    // The list ran again: the new, still empty batch is there.
    QCOMPARE(numeros(*screen), QList<int>{id});
    QCOMPARE(screen->MainTable->state(), Query::State::Browse);
    screen->close();
}

// Takes the sequence away before the screen opens and presses the button for a new batch. The
// error has to surface through the application's handler, and the insert that was begun has to be
// undone, leaving the list in browse state.
void TstSolicitacaoCompraLote::newBatchWithoutSequence() {
    lote(801);
    req({.numero = 9001, .lote = 801, .aprovado = QStringLiteral("P")});
    // On PostgreSQL the sequence is a real object that only its owner may drop, so the session
    // leaves the DEMO role and returns to it afterwards. On the other database sequences are rows
    // of a table, and deleting the row has the same effect.
    if (m_tdb->isPostgres()) {
        // The sequence belongs to the login role; the test acts as DEMO.
        db().exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
        db().exec(QStringLiteral("DROP SEQUENCE vorta_mat.sq_solicitacao_lote"));
        db().exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
    } else
        db().exec(QStringLiteral("DELETE FROM vorta.vorta_sequences WHERE name = "
                                 "'vorta_mat.sq_solicitacao_lote'"));
    auto screen = showScreen();
    QStringList errors;
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    QTest::mouseClick(screen->B_Novo, Qt::LeftButton);

    // The message of the sequence, no window, and the list as it was.
    QCOMPARE(errors,
             QStringList{QStringLiteral("Sequence VORTA_MAT.SQ_SOLICITACAO_LOTE não existe!")});
    QCOMPARE(screen->MainTable->state(), Query::State::Browse);
    QCOMPARE(numeros(*screen), QList<int>{801});
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(),
             1);
    screen->close();
}

// itemsRewritten says whether changing the field copies the header to its items. The description
// belongs to the header alone; the warehouse and the service order are inherited, and changing one
// of them copies the others along.
void TstSolicitacaoCompraLote::headerSave_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("itemsRewritten");
    QTest::newRow("description only: items untouched") << "edtDescricao"
                                                       << "REVISADO" << false;
    QTest::newRow("warehouse: every inherited column copied") << "dbedtAlmoxarifado"
                                                              << "2" << true;
    QTest::newRow("service order") << "dbedtOrdemSErvico"
                                   << "501" << true;
}

// Changes one header field in the detail window and checks what the save did to the items of the
// batch, to an item of another batch, and to the header itself.
void TstSolicitacaoCompraLote::headerSave() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, itemsRewritten);

    // The header gets warehouse 1, priority 1 and a note, while the items have warehouse 3,
    // priority 0 and no note. With these differences a copied column can be told from an untouched
    // one.
    lote(801, dia(2), 1, 1);
    db().exec(QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET uso_interno = 'VER COM A "
                             "MANUTENÇÃO', prioridade = 1 WHERE id_solicitacao_lote = 801"));
    // Items whose inherited columns differ from the header, in different states.
    req({.numero = 9001, .lote = 801, .aprovado = QStringLiteral("P"), .almoxarifado = 3});
    // Already bought, so the test also shows that the copying does not stop at items that have
    // moved on.
    req({.numero = 9002,
         .lote = 801,
         .aprovado = QStringLiteral("S"),
         .dataAprovacao = true,
         .processo = 4,
         .ordem = 2,
         .almoxarifado = 3});
    lote(802);
    // The control: it has the same odd warehouse 3 but belongs to 802, and must still have it
    // after 801 is saved.
    req({.numero = 9003, .lote = 802, .aprovado = QStringLiteral("P"), .almoxarifado = 3});

    auto screen = showScreen();
    selectRow(*screen, rowOf(*screen, QStringLiteral("L"), 801));
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        // field is the object name of an editor, which lets one test body serve editors of
        // different kinds as long as they derive from QLineEdit.
        auto* edit = modal->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::mouseClick(modal->findChild<QAbstractButton*>(QStringLiteral("B_Grava")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(screen->B_Altera, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // Read before the items: a second statement would cut a PostgreSQL row stream short.
    const QVariant header = db().scalar(QStringLiteral(
        "SELECT codigo_almoxarifado FROM vorta_mat.solicitacao_lote WHERE id_solicitacao_lote = "
        "801"));
    QSqlQuery items = db().exec(QStringLiteral(
        "SELECT codigo_almoxarifado, codigo_funcionario, prioridade, sequencial_ordem_servico, "
        "tipo, uso_interno, aprovado, ordem_compra FROM vorta_mat.solicitacao_compra WHERE "
        "id_solicitacao_lote = 801 ORDER BY numero_solicitacao"));
    // Counted so that an empty result cannot pass: without the final comparison with 2, the checks
    // inside the loop might not run at all.
    int n = 0;
    while (items.next()) {
        ++n;
        if (itemsRewritten) {
            // Compared with the stored header, because the expected warehouse differs by row: 2
            // when the warehouse was typed, 1 when the service order was.
            QCOMPARE(items.value(0).toInt(), header.toInt());
            QCOMPARE(items.value(1).toInt(), 1);
            QCOMPARE(items.value(2).toInt(), 1);
            QCOMPARE(items.value(4).toInt(), 1);
            QCOMPARE(items.value(5).toString(), QStringLiteral("VER COM A MANUTENÇÃO"));
            if (field == QLatin1String("dbedtOrdemSErvico"))
                QCOMPARE(items.value(3).toInt(), 501);
        } else {
            // The values that req() wrote are still there, including the empty note.
            QCOMPARE(items.value(0).toInt(), 3);
            QCOMPARE(items.value(2).toInt(), 0);
            QVERIFY(items.value(5).isNull());
        }
    }
    QCOMPARE(n, 2);
    // Whatever their status, and never another batch's items.
    QCOMPARE(db().scalar(QStringLiteral("SELECT codigo_almoxarifado FROM "
                                        "vorta_mat.solicitacao_compra WHERE numero_solicitacao = "
                                        "9003"))
                 .toInt(),
             3);
    if (field == QLatin1String("dbedtAlmoxarifado"))
        QCOMPARE(header.toInt(), 2);
    if (field == QLatin1String("edtDescricao")) {
        QCOMPARE(db().scalar(QStringLiteral("SELECT descricao FROM vorta_mat.solicitacao_lote "
                                            "WHERE id_solicitacao_lote = 801"))
                     .toString(),
                 QStringLiteral("REVISADO"));
    }
    QCOMPARE(screen->MainTable->state(), Query::State::Browse);
    screen->close();
}

// The save writes the items first and the header second. This test lets the first step succeed and
// the second fail, and requires that both tables look as before: the copy and the header write
// have to share one transaction.
void TstSolicitacaoCompraLote::headerWriteFailureUndoesItems() {
    lote(801);
    req({.numero = 9001, .lote = 801, .aprovado = QStringLiteral("P"), .almoxarifado = 3});

    auto screen = showScreen();
    selectRow(*screen, rowOf(*screen, QStringLiteral("L"), 801));
    QStringList errors;
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    MessageRecorder messages;
    // Answers the question asked on leaving with unsaved changes, so the window closes without a
    // second attempt to save.
    messages.answer({ModalResult::No});
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        auto* detalhe = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(detalhe);
        // The warehouse changes (copied to the items first), then the header itself cannot be
        // written: its date is required. The screen locks the date of a batch with items, so
        // the date goes the way no user can take.
        detalhe->MainTable->fieldByName(QStringLiteral("DATA_SOLICITACAO")).clear();
        detalhe->dbedtAlmoxarifado->setFocus();
        detalhe->dbedtAlmoxarifado->selectAll();
        QTest::keyClicks(detalhe->dbedtAlmoxarifado, QStringLiteral("2"));
        QTest::mouseClick(detalhe->B_Grava, Qt::LeftButton);
        // Still on screen after the failure; leaving drops the change.
        QVERIFY(detalhe->isVisible());
        QTest::mouseClick(detalhe->B_Sair, Qt::LeftButton);
    });
    QTest::mouseClick(screen->B_Altera, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // One failure reaches the handler once; leaving the window does not report it again.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT codigo_almoxarifado FROM "
                                        "vorta_mat.solicitacao_compra WHERE numero_solicitacao = "
                                        "9001"))
                 .toInt(),
             3);
    QCOMPARE(db().scalar(QStringLiteral("SELECT codigo_almoxarifado FROM "
                                        "vorta_mat.solicitacao_lote WHERE id_solicitacao_lote = "
                                        "801"))
                 .toInt(),
             1);
    // The failed save must end its transaction; if it stayed open, later statements on this
    // connection would join it.
    QVERIFY(!db().inTransaction());
    QCOMPARE(screen->MainTable->state(), Query::State::Browse);
    screen->close();
}

// Another user closes the batch while it is open in the detail window. The save must then change
// nothing at all: the closing stamps stay, and the new description is not written either.
void TstSolicitacaoCompraLote::closedMeanwhileKeepsItsStamps() {
    lote(801);
    req({.numero = 9001, .lote = 801, .aprovado = QStringLiteral("P")});

    auto screen = showScreen();
    selectRow(*screen, rowOf(*screen, QStringLiteral("L"), 801));
    QStringList errors;
    Application::setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    MessageRecorder messages;
    // A default answer, not a queue of answers, because the test does not fix how many questions
    // are asked on the way out.
    messages.setDefaultAnswer(ModalResult::No);
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        auto* detalhe = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        QVERIFY(detalhe);
        detalhe->edtDescricao->setFocus();
        detalhe->edtDescricao->selectAll();
        QTest::keyClicks(detalhe->edtDescricao, QStringLiteral("OUTRA"));
        // Someone closes the batch meanwhile.
        {
            // A second connection plays the other user. Its object lives in a block of its own so
            // that it is gone before the connection is closed by name.
            Database other = m_tdb->openSecond(QStringLiteral("second"));
            other.exec(QStringLiteral("UPDATE vorta_mat.solicitacao_lote SET data_fechamento = "
                                      "sysdate(), usuario_fechamento = 'MSOUZA' WHERE "
                                      "id_solicitacao_lote = 801"));
        }
        Database::close(QStringLiteral("second"));
        QTest::mouseClick(detalhe->B_Grava, Qt::LeftButton);
        // The test leaves open whether the save closes the window; if it does not, it has to be
        // left here or the click on B_Altera would not return.
        if (detalhe->isVisible())
            QTest::mouseClick(detalhe->B_Sair, Qt::LeftButton);
    });
    QTest::mouseClick(screen->B_Altera, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // The header read as open never overwrites the closing stamps.
    QSqlQuery row = db().exec(QStringLiteral(
        "SELECT usuario_fechamento, data_fechamento, descricao FROM vorta_mat.solicitacao_lote"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("MSOUZA"));
    QVERIFY(!row.value(1).isNull());
    // The text that lote() wrote: the refused save did not go through in part.
    QCOMPARE(row.value(2).toString(), QStringLiteral("LOTE 801"));
    QVERIFY(!db().inTransaction());
    screen->close();
}

// ---- deleting and opening

void TstSolicitacaoCompraLote::deleteBatchWithItemsRefused() {
    lote(801);
    req({.numero = 9001, .lote = 801, .aprovado = QStringLiteral("P")});
    // The error window is needed here because the handler below passes the exception to it;
    // cleanup() destroys it again.
    createErrorForm();
    Application::setExceptionHandler(
        [](const std::exception& e) { F_Erro->Translate(nullptr, e); });

    auto screen = showScreen();
    selectRow(*screen, rowOf(*screen, QStringLiteral("L"), 801));
    MessageRecorder messages;
    messages.answer({ModalResult::Yes});
    ModalDriver driver;
    QString shown;
    driver.whenModal([&](QWidget* modal) {
        auto* form = qobject_cast<TF_Erro*>(modal);
        QVERIFY(form);
        // The text is read before the button closes the window; later it is only checked not to be
        // empty, as the wording is not the subject here.
        shown = form->Memo1->toPlainText();
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    });
    QTest::mouseClick(screen->B_Exclui, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    // The technical message keeps the database's own words, which shows that the foreign key
    // refused the deletion and not some other error.
    QVERIFY2(F_Erro->mensagemTecnica().contains(QStringLiteral("foreign key"), Qt::CaseInsensitive),
             qPrintable(F_Erro->mensagemTecnica()));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote")).toInt(),
             1);
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(),
        1);
    // The batch is still listed, and the list is usable.
    QVERIFY(rowOf(*screen, QStringLiteral("L"), 801) >= 0);
    QCOMPARE(screen->MainTable->state(), Query::State::Browse);
    // A deletion still waiting in the query would be sent again with the next save, so the refused
    // one has to be withdrawn.
    QVERIFY(!screen->MainTable->updatesPending());
    screen->close();
}

// Each row gives a change made behind the screen's back, the button pressed afterwards, and what
// the list should then show of requisition 701. The statements carry no WHERE, since the test
// appends one for 701; a new row must end where that can follow.
void TstSolicitacaoCompraLote::openRequisitionGone_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("button");
    // What the list shows of 701 afterwards (it still counts as approved when bought or written
    // off: the loose approved test looks at the process only).
    QTest::addColumn<QString>("shown");
    QTest::newRow("bought, edit") << "UPDATE vorta_mat.solicitacao_compra SET ordem_compra = 5"
                                  << "B_Altera"
                                  << "ORDEM_COMPRA=5";
    QTest::newRow("written off, delete")
        << "UPDATE vorta_mat.solicitacao_compra SET data_baixa = sysdate()"
        << "B_Exclui"
        << "DATA_BAIXA filled";
    QTest::newRow("deleted, edit") << "DELETE FROM vorta_mat.solicitacao_compra"
                                   << "B_Altera"
                                   << "gone";
}

// The list shows 701 as it was when the list ran. When a button is pressed the requisition is
// looked up again, and if it was bought, written off or deleted meanwhile, the list is refreshed
// in place of opening or deleting it.
void TstSolicitacaoCompraLote::openRequisitionGone() {
    QFETCH(QString, change);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    req({.numero = 701, .aprovado = QStringLiteral("S"), .dataAprovacao = true});
    req({.numero = 702, .aprovado = QStringLiteral("S"), .dataAprovacao = true});

    auto screen = showScreen();
    selectRow(*screen, rowOf(*screen, QStringLiteral("P"), 701));
    db().exec(change + QStringLiteral(" WHERE numero_solicitacao = 701"));
    // Counted after the change, so in the deleted case it is 1, and the check below asks only that
    // the button itself neither adds nor removes a row.
    const int before =
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt();
    MessageRecorder messages;
    QTest::mouseClick(screen->findChild<QAbstractButton*>(button), Qt::LeftButton);

    // No window, no question, no new row: the list shows what is left.
    QVERIFY(messages.isEmpty());
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra")).toInt(),
        before);
    const Query& q = *screen->MainTable;
    const int row = rowOf(*screen, QStringLiteral("P"), 701);
    QString now = QStringLiteral("gone");
    // Turns the row into a short text for comparison. The order is looked at first; a null order
    // reads as 0 and falls through to the write-off date. "unchanged" would mean that the list was
    // not run again.
    if (row >= 0) {
        const QVariant ordem = q.valueAt(row, q.fieldByName("ORDEM_COMPRA").index());
        now = ordem.toInt() != 0 ? QStringLiteral("ORDEM_COMPRA=%1").arg(ordem.toInt())
              : q.valueAt(row, q.fieldByName("DATA_BAIXA").index()).isNull()
                  ? QStringLiteral("unchanged")
                  : QStringLiteral("DATA_BAIXA filled");
    }
    QCOMPARE(now, shown);
    QVERIFY(rowOf(*screen, QStringLiteral("P"), 702) >= 0);
    QCOMPARE(screen->MainTable->state(), Query::State::Browse);
    // The query for a single requisition must not be left open after the attempt, even though no
    // window was shown.
    QCOMPARE(screen->Q_SolicitacaoCompraPadrao->isActive(), false);
    screen->close();
}

// Opens the middle one of three, so that opening the first or the last row by mistake would show
// in the number, and saving too widely would show in the brands of the other two.
void TstSolicitacaoCompraLote::editLooseRequisition() {
    req({.numero = 701, .aprovado = QStringLiteral("P")});
    req({.numero = 702, .aprovado = QStringLiteral("P")});
    req({.numero = 703, .aprovado = QStringLiteral("P")});

    auto screen = showScreen();
    selectRow(*screen, rowOf(*screen, QStringLiteral("P"), 702));
    ModalDriver driver;
    QString numero;
    driver.whenModal([&](QWidget* modal) {
        auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(modal);
        QVERIFY(tela);
        numero = tela->edtNumeroSolicitacao->text();
        tela->edtMarca->setFocus();
        QTest::keyClicks(tela->edtMarca, QStringLiteral("SKF"));
        QTest::mouseClick(tela->B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(screen->B_Altera, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(numero, QStringLiteral("702"));
    // Reads the brand of all three rows; one without a brand gives an empty text after the colon,
    // as in "701:".
    QSqlQuery marcas = db().exec(QStringLiteral(
        "SELECT numero_solicitacao, marca FROM vorta_mat.solicitacao_compra ORDER BY 1"));
    QStringList shown;
    while (marcas.next())
        shown << marcas.value(0).toString() + QLatin1Char(':') + marcas.value(1).toString();
    QCOMPARE(shown, (QStringList{QStringLiteral("701:"), QStringLiteral("702:SKF"),
                                 QStringLiteral("703:")}));
    screen->close();
}

// The counterpart of the refused batch: a loose requisition goes after one question, and the list
// drops it without being asked to run.
void TstSolicitacaoCompraLote::deleteLooseRequisition() {
    req({.numero = 701, .aprovado = QStringLiteral("P")});
    req({.numero = 702, .aprovado = QStringLiteral("P")});
    auto screen = showScreen();
    selectRow(*screen, rowOf(*screen, QStringLiteral("P"), 702));
    MessageRecorder messages;
    messages.answer({ModalResult::Yes});
    QTest::mouseClick(screen->B_Exclui, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    // Reads a single value without a condition, which is enough because 701 is the one row that
    // should be left.
    QCOMPARE(db().scalar(QStringLiteral("SELECT numero_solicitacao FROM "
                                        "vorta_mat.solicitacao_compra"))
                 .toInt(),
             701);
    QCOMPARE(numeros(*screen), QList<int>{701});
    screen->close();
}

void TstSolicitacaoCompraLote::ctrlFOpensTheFilter() {
    req({.numero = 701, .aprovado = QStringLiteral("P")});
    auto screen = showScreen();
    // The filter button is disabled and hidden on this screen, so the shortcut is the way in and
    // must not depend on the button being enabled.
    QVERIFY(!screen->B_Filtro->isEnabled() && screen->B_Filtro->isHidden());
    ModalDriver driver;
    bool filtro = false;
    driver.whenModal([&](QWidget* modal) {
        filtro = qobject_cast<TF_FiltroGlobal2*>(modal) != nullptr;
        // Escape is sent whatever window appeared, so a wrong one is closed as well and the test
        // fails at the check of filtro instead of hanging.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(screen->cxGridPrincipalDBBandedTableView1, Qt::Key_F, Qt::ControlModifier);
    // Retried, since the window may open after the key press has been handled and not within it.
    QTRY_VERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(filtro);
    // Cancelled: the list is as it was.
    QCOMPARE(numeros(*screen), QList<int>{701});
    screen->close();
}

// The requisition is written after the screen has opened with an empty list, so it can appear only
// if the key on the grid really runs the query again.
void TstSolicitacaoCompraLote::f9RunsTheList() {
    auto screen = showScreen();
    QCOMPARE(screen->MainTable->recordCount(), 0);
    req({.numero = 701, .aprovado = QStringLiteral("P")});
    QTest::keyClick(screen->cxGridPrincipalDBBandedTableView1, Qt::Key_F9);
    QCOMPARE(numeros(*screen), QList<int>{701});
    screen->close();
}

// The captions stand in the order in which the test reads them from the screen; a new caption has
// to be added at the same position in both places.
void TstSolicitacaoCompraLote::captionsByLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    // Title, a status box, a band, a column, the F9 item.
    QTest::newRow("pt") << int(Language::Portuguese)
                        << QStringList{"Solicitação de Compra", "Não Aprovadas", "Fechamento",
                                       "Nº Solicitação", "Executar Consulta"};
    QTest::newRow("es") << int(Language::Spanish)
                        << QStringList{"Solicitud de Compra", "No Aprobadas", "Cierre",
                                       "Nº Solicitud", "Ejecutar Consulta"};
    QTest::newRow("en") << int(Language::English)
                        << QStringList{"Purchase Requisition", "Not Approved", "Closing",
                                       "Requisition No.", "Run Query"};
}

// The screen opens in Portuguese and is switched afterwards, so this checks that existing captions
// are replaced, not just that new windows get the right ones. cleanup() sets Portuguese again for
// the next case.
void TstSolicitacaoCompraLote::captionsByLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    auto screen = showScreen();
    // Switched while the screen is open, as the dispatcher does.
    Language::setActive(language);
    DbGrid* grid = screen->cxGridPrincipalDBBandedTableView1;
    // A function and not a stored list, because the comparison below retries and has to read the
    // live captions anew each time.
    const auto shown = [&] {
        return QStringList{
            screen->windowTitle(), screen->chkNaoAprovadas->text(), grid->bandCaption(1),
            grid->column(grid->columnOfField(QStringLiteral("NUMERO_SOLICITACAO"))).caption,
            screen->ExecutarConsulta1->text()};
    };
    QTRY_COMPARE(shown(), captions);
    screen->close();
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// generated meta-object code, required here because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_MAIN(TstSolicitacaoCompraLote)
#include "tst_solicitacaocompralote.moc"
