// The pending requisitions of a material as the requisition screen shows them: which ones are
// listed with and without write-off, with what quantity, in which order, and the footer's sum.
#include "U_SolicitacoesPendentes.h"

#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbGrid.h"
#include "GridFooter.h"
#include "Language.h"
#include "ModalWatchdog.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UiChecks.h"

#include <QHeaderView>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace vorta;
using vorta::test::TestDatabase;

namespace {

// Name under which init() registers each test's database; cleanup() must remove the same one.
const QString kDataBase = QStringLiteral("Data_Base");
constexpr int kMaterial = 500;
// Has no row in estoque, unlike the other two materials. The data rows use it to show that the
// write-off mode drops such a material while the other mode still lists it.
constexpr int kSemEstoque = 501;
constexpr int kOutroMaterial = 502;

// Reference moment passed to nearly every atualiza_Grid() call. The time matters: requisition 104
// is written off the same day at 18:00, later than 15:45, yet is expected with quantity 0, so a
// write-off is compared by day and not by hour.
const QDateTime kBase(QDate(2026, 3, 10), QTime(15, 45));

// A moment in March 2026, the month of kBase, so dia(9) lies before the base date and dia(11)
// after it.
QDateTime dia(int d, int hour = 9) {
    return QDateTime(QDate(2026, 3, d), QTime(hour, 0));
}

// One row of solicitacao_compra. The fixtures fill it by position, so the field order here has to
// match the braces in init() and footerSumsWhatIsListed(). A default QVariant stands for a NULL
// column, as does a null aprovado.
struct Req {
    int ano;
    int numero;
    int empresa;
    int almoxarifado;
    int material;
    QDateTime data;
    double quantidade;
    QString aprovado;
    QVariant idItemCompra;
    QVariant dataBaixa;
    QVariant anoProcesso;
    QVariant numeroProcesso;
};

// Returns the text as the user sees it, after the display format and locale are applied, e.g.
// "1.000,00" rather than 1000.
QString cell(const DbGrid* grid, int row, int column) {
    return grid->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QStringList captions(const DbGrid* grid) {
    QStringList list;
    for (int c = 0; c < grid->columnCount(); ++c)
        list << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return list;
}

} // namespace

// Each test gets a fresh database filled by init(), picks the write-off setting where it matters,
// builds its own form and calls atualiza_Grid(), then compares the grid's displayed text with
// literals. Since the expected lists come straight from the rows in init(), adding or changing a
// row there can alter several tests at once.
class TstSolicitacoesPendentes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void looksAsDesigned();
    // Qt Test pairs this with the slot of the same name without the _data suffix and runs that
    // slot once per row.
    void listsThePendingRequisitions_data();
    void listsThePendingRequisitions();
    void footerSumsWhatIsListed();
    void captionsFollowTheLanguage();

private:
    // Usable only between init() and cleanup(), since it dereferences m_tdb.
    Database& db() { return m_tdb->db(); }
    void insert(const Req& r);
    void setConfig(const QVariant& utilizaBaixa);

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<vorta::test::ModalWatchdog> m_watchdog;
};

// Runs once, before the first init(). The expected strings depend on it: 1029.5 has to come out as
// "1.029,50".
void TstSolicitacoesPendentes::initTestCase() {
    // The footer and display formats group with the locale's separators.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Runs before every test and every data row, so rows or settings changed by one test, such as
// requisition 140, never reach the next.
void TstSolicitacoesPendentes::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    DatabaseAliases::set(kDataBase, db());
    const QString material =
        QStringLiteral("INSERT INTO vorta_mat.material (codigo_material, nome) VALUES (?, ?)");
    db().exec(material, {kMaterial, QStringLiteral("Rolamento 6205")});
    db().exec(material, {kSemEstoque, QStringLiteral("Broca 8 mm")});
    db().exec(material, {kOutroMaterial, QStringLiteral("Correia A42")});
    // Two stock records of the material: a requisition must still be listed once.
    const QString estoque = QStringLiteral(
        "INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material) VALUES (?, ?)");
    db().exec(estoque, {10, kMaterial});
    db().exec(estoque, {20, kMaterial});
    db().exec(estoque, {10, kOutroMaterial});
    // Order 2026/77 is the one that the process of requisition 106 points to. Requisition 900
    // points to 2026/88, which has no order, so it stays listed in both modes.
    db().exec(QStringLiteral("INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, "
                             "numero_ordem_compra, codigo_empresa, data) VALUES (2026, 77, 1, ?)"),
              {Database::toDb(dia(2))});

    // Pending (both configurations) unless said otherwise.
    const QList<Req> rows = {
        {2026, 103, 1, 10, kMaterial, dia(5), 4, "S", {}, {}, {}, {}},
        {2026, 101, 1, 20, kMaterial, dia(5, 8), 2.5, "P", {}, {}, {}, {}},
        {2025, 900, 1, 10, kMaterial, dia(1), 1000, "S", {}, {}, 2026, 88},
        {2026, 102, 2, 10, kMaterial, dia(3), 7, "S", {}, {}, {}, {}},
        // The requisition being edited.
        {2026, 110, 1, 10, kMaterial, dia(9), 3, "P", {}, {}, {}, {}},
        // Written off on the base date: with write-off, listed with 0.
        {2026, 104, 1, 10, kMaterial, dia(4), 6, "S", {}, dia(10, 18), {}, {}},
        // Written off after the base date: still fully pending then.
        {2026, 105, 1, 10, kMaterial, dia(4), 8, "S", {}, dia(11), {}, {}},
        // Its process already has a purchase order: without write-off, not listed.
        {2026, 106, 1, 10, kMaterial, dia(6), 5, "S", {}, {}, 2026, 77},
        // Never listed: after the base date, refused, already bought, another material.
        {2026, 120, 1, 10, kMaterial, dia(11), 9, "S", {}, {}, {}, {}},
        {2026, 121, 1, 10, kMaterial, dia(2), 9, "N", {}, {}, {}, {}},
        {2026, 122, 1, 10, kMaterial, dia(2), 9, "S", 5, {}, {}, {}},
        {2026, 123, 1, 10, kOutroMaterial, dia(2), 9, "S", {}, {}, {}, {}},
        {2026, 124, 1, 10, kMaterial, dia(2), 9, QString(), {}, {}, {}, {}},
        // A material without stock records.
        {2026, 130, 1, 10, kSemEstoque, dia(2), 9, "S", {}, {}, {}, {}},
    };
    // The rows are deliberately not in display order: 103 goes in before 101, and 900 third. A
    // grid that merely kept insertion order would fail.
    for (const Req& r : rows)
        insert(r);
    m_watchdog = std::make_unique<vorta::test::ModalWatchdog>();
}

// The watchdog's results are read before it is destroyed, and the alias is removed before the
// database it refers to. The checks come last because a failing QVERIFY returns at once and would
// skip the rest of the teardown, leaking state into the next test.
void TstSolicitacoesPendentes::cleanup() {
    const bool watchdogFired = m_watchdog->fired();
    const QStringList closed = m_watchdog->closed();
    m_watchdog.reset();
    // captionsFollowTheLanguage() leaves English active, while the other tests expect Portuguese
    // captions.
    Language::setActive(Language::Portuguese);
    DatabaseAliases::remove(kDataBase);
    m_tdb.reset();
    QVERIFY2(!watchdogFired, qPrintable(closed.join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// Binds the values by position, so the argument list must follow the column list. origem is the
// same for every row.
void TstSolicitacoesPendentes::insert(const Req& r) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, "
                             "numero_solicitacao, codigo_empresa, codigo_almoxarifado, "
                             "codigo_material, data, quantidade, aprovado, id_item_compra, "
                             "data_baixa, ano_processo, numero_processo, origem) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'C')"),
              {r.ano, r.numero, r.empresa, r.almoxarifado, r.material, Database::toDb(r.data),
               r.quantidade, r.aprovado.isNull() ? QVariant() : QVariant(r.aprovado),
               r.idItemCompra, Database::toDb(r.dataBaixa), r.anoProcesso, r.numeroProcesso});
}

// Has no WHERE clause, so it sets every configuration row. 1 selects the write-off rules and 0 the
// others; a null QVariant stores NULL.
void TstSolicitacoesPendentes::setConfig(const QVariant& utilizaBaixa) {
    db().exec(QStringLiteral("UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = ?"),
              {utilizaBaixa});
}

void TstSolicitacoesPendentes::looksAsDesigned() {
    TF_SolicitacoesPendentes form;
    QCOMPARE(form.objectName(), QStringLiteral("F_SolicitacoesPendentes"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Solicitações Pendentes"));
    QCOMPARE(form.size(), QSize(690, 402));
    QCOMPARE(form.findChild<Query*>(QStringLiteral("Q_SolicitacoesPendentes")),
             form.Q_SolicitacoesPendentes);
    // The arguments are material, company, warehouse, base date, then year and number of the
    // requisition being edited. A 0 for company or warehouse means any.
    form.atualiza_Grid(kMaterial, 1, 0, kBase, 2026, 110);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Only the way out.
    QVERIFY(form.B_Sair->isVisible());
    QCOMPARE(form.B_Sair->text(), QStringLiteral("&Sair"));
    // This check only means something after show(), because isVisible() is false for every child
    // of a window that is not shown.
    for (QWidget* hidden :
         {static_cast<QWidget*>(form.B_Localiza), static_cast<QWidget*>(form.b_detalhe),
          static_cast<QWidget*>(form.b_imprime), static_cast<QWidget*>(form.b_grafico)})
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));

    const DbGrid* grid = form.cxGridSolicitacoesPendentesDBTableView1;
    QCOMPARE(grid->dataSource()->dataSet(), form.Q_SolicitacoesPendentes);
    QCOMPARE(captions(grid), QStringList({"Empresa", "Data", "Ano", "Número", "Quantidade"}));
    const QStringList fields{"CODIGO_EMPRESA", "DATA", "ANO_SOLICITACAO", "NUMERO_SOLICITACAO",
                             "QUANTIDADE"};
    const int widths[] = {94, 110, 143, 145, 161};
    for (int c = 0; c < fields.size(); ++c) {
        QCOMPARE(grid->fieldNameOf(c).toUpper(), fields[c]);
        QCOMPARE(grid->horizontalHeader()->sectionSize(c), widths[c]);
        const int alignment =
            grid->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        // The role's value also carries vertical alignment bits; the mask leaves only the
        // horizontal ones to compare.
        QCOMPARE(alignment & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, c)) &
                  (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
    }
    QVERIFY(grid->isFooterVisible());
    QCOMPARE(
        form.Q_SolicitacoesPendentes->fieldByName(QStringLiteral("QUANTIDADE")).displayFormat(),
        QStringLiteral("###,##0.00"));
    // The list is read-only at the query too, not just through the grid's item flags.
    QVERIFY_THROWS_EXCEPTION(vorta::Error, form.Q_SolicitacoesPendentes->edit());
    // Escape closes it.
    QTest::keyClick(&form, Qt::Key_Escape);
    QTRY_VERIFY(!form.isVisible());
}

void TstSolicitacoesPendentes::listsThePendingRequisitions_data() {
    QTest::addColumn<QVariant>("utilizaBaixa");
    QTest::addColumn<int>("material");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<int>("almoxarifado");
    // "company/year/number quantity", in the order shown.
    QTest::addColumn<QStringList>("expected");

    // Rows are sorted by company, then date: 102 is from 3 March but comes last because it belongs
    // to company 2. 104 and 105 share the same date and follow their numbers. 106 and the edited
    // requisition 110 are both listed in this mode.
    QTest::newRow("write-off, any company and warehouse")
        << QVariant(1) << kMaterial << 0 << 0
        << QStringList({"1/2025/900 1.000,00", "1/2026/104 0,00", "1/2026/105 8,00",
                        "1/2026/101 2,50", "1/2026/103 4,00", "1/2026/106 5,00", "1/2026/110 3,00",
                        "2/2026/102 7,00"});
    // The filter uses the requisition's own warehouse. The material has stock records in both 10
    // and 20, yet only 101, which was requested for 20, remains.
    QTest::newRow("write-off, company 1, warehouse 20")
        << QVariant(1) << kMaterial << 1 << 20 << QStringList({"1/2026/101 2,50"});
    QTest::newRow("write-off, company 2")
        << QVariant(1) << kMaterial << 2 << 0 << QStringList({"2/2026/102 7,00"});
    QTest::newRow("write-off, material without stock records")
        << QVariant(1) << kSemEstoque << 0 << 0 << QStringList();
    // Compared with the write-off mode, 104 keeps its full 6,00 because the write-off date is
    // ignored, 106 drops out because its process has an order, and 110 drops out as the
    // requisition being edited.
    QTest::newRow("no write-off, any company and warehouse")
        << QVariant(0) << kMaterial << 0 << 0
        << QStringList({"1/2025/900 1.000,00", "1/2026/104 6,00", "1/2026/105 8,00",
                        "1/2026/101 2,50", "1/2026/103 4,00", "2/2026/102 7,00"});
    // Of the six rows above, 101 falls to the warehouse filter and 102 to the company filter.
    QTest::newRow("no write-off, company 1, warehouse 10")
        << QVariant(0) << kMaterial << 1 << 10
        << QStringList(
               {"1/2025/900 1.000,00", "1/2026/104 6,00", "1/2026/105 8,00", "1/2026/103 4,00"});
    QTest::newRow("no write-off, material without stock records")
        << QVariant(0) << kSemEstoque << 0 << 0 << QStringList({"1/2026/130 9,00"});
    // Any setting other than 0 or 1 tried here, NULL included, gives an empty list rather than
    // falling back to one of the two modes.
    QTest::newRow("configuration 2") << QVariant(2) << kMaterial << 0 << 0 << QStringList();
    QTest::newRow("configuration null") << QVariant() << kMaterial << 0 << 0 << QStringList();
}

void TstSolicitacoesPendentes::listsThePendingRequisitions() {
    QFETCH(QVariant, utilizaBaixa);
    QFETCH(int, material);
    QFETCH(int, empresa);
    QFETCH(int, almoxarifado);
    QFETCH(QStringList, expected);
    setConfig(utilizaBaixa);
    TF_SolicitacoesPendentes form;
    form.atualiza_Grid(material, empresa, almoxarifado, kBase, 2026, 110);
    const DbGrid* grid = form.cxGridSolicitacoesPendentesDBTableView1;
    QStringList shown;
    // Column 1, the date, is left out of the text and checked separately below.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown << QStringLiteral("%1/%2/%3 %4")
                     .arg(cell(grid, row, 0), cell(grid, row, 2), cell(grid, row, 3),
                          cell(grid, row, 4));
    QCOMPARE(shown, expected);
    // Each date is the requisition's own.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        QVERIFY(form.Q_SolicitacoesPendentes->valueAt(row, grid->queryModel()->fieldIndexOf(1))
                    .toDateTime()
                    .date() <= kBase.date());
}

void TstSolicitacoesPendentes::footerSumsWhatIsListed() {
    setConfig(1);
    TF_SolicitacoesPendentes form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const DbGrid* grid = form.cxGridSolicitacoesPendentesDBTableView1;
    form.atualiza_Grid(kMaterial, 0, 0, kBase, 2026, 110);
    // 1000 + 0 + 8 + 2,5 + 4 + 5 + 3 + 7 = 1029,5. The leading space takes the place of the minus
    // sign that a negative sum shows.
    QCOMPARE(grid->footerText(4), QStringLiteral(" 1.029,50"));
    QCOMPARE(grid->footerText(0), QString());
    // Run again for another requisition of the form's life: the footer follows.
    form.atualiza_Grid(kMaterial, 2, 0, kBase, 2026, 110);
    QCOMPARE(grid->footerText(4), QStringLiteral(" 7,00"));
    // Nothing pending: an empty grid with a sum of zero.
    form.atualiza_Grid(kOutroMaterial, 0, 0, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 2026, 110);
    QCOMPARE(grid->model()->rowCount(), 0);
    QCOMPARE(grid->footerText(4), QStringLiteral(" 0,00"));
    // A negative balance (written off before its own date) shows its sign.
    insert({2026, 140, 3, 10, kMaterial, dia(20), 12, "S", {}, dia(8), {}, {}});
    form.atualiza_Grid(kMaterial, 3, 0, kBase, 2026, 110);
    QCOMPARE(grid->footerText(4), QStringLiteral("- 12,00"));
    form.close();
}

// The form exists before the language changes, so this covers retranslating an open form, not just
// building one in another language. The title is polled because the change may need the event
// loop; the captions are read once it has arrived.
void TstSolicitacoesPendentes::captionsFollowTheLanguage() {
    TF_SolicitacoesPendentes form;
    Language::setActive(Language::Spanish);
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("Solicitudes Pendientes"));
    QCOMPARE(captions(form.cxGridSolicitacoesPendentesDBTableView1),
             QStringList({"Empresa", "Fecha", "Año", "Número", "Cantidad"}));
    Language::setActive(Language::English);
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("Pending Requisitions"));
    QCOMPARE(captions(form.cxGridSolicitacoesPendentesDBTableView1),
             QStringList({"Company", "Date", "Year", "Number", "Quantity"}));
}

QTEST_MAIN(TstSolicitacoesPendentes)
#include "tst_solicitacoespendentes.moc"
