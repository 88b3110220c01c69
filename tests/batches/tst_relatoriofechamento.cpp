// The closing report of a batch: the rows of Q_Relatorio against figures worked out by hand
// (stock, consumption, pending quantities, prices of 10 000 and more, the order of the rows,
// requisitions without an active stock record left out), and the PDF as pdftotext reads it
// back: the items, the header on every page, the footer with the user, and the page layout.
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "Language.h"
#include "PdfFile.h"
#include "Query.h"
#include "RelatorioFechamento.h"
#include "ReportItems.h"
#include "TestDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vorta;
using vorta::test::PdfFile;
using vorta::test::TestDatabase;

namespace {

// Days relative to the server's today, as SQL.
QString dia(int daysAgo) {
    // The sign turns here: dia(2) gives add_days(trunc_day(sysdate()), -2), midnight two days ago.
    // The result is a piece of SQL, so it has to be put into the statement with arg(); bound to a
    // ? it would be stored as plain text.
    return QStringLiteral("add_days(trunc_day(sysdate()), %1)").arg(-daysAgo);
}
// The month dates are worked out by the server as well, so the figures hold on whatever day the
// tests run. First and last day of the previous month are the edges of the consumption window, and
// the date two months back lies outside both windows.
const QString kMesAtual = QStringLiteral("first_day(sysdate())");
const QString kInicioMesAnterior = QStringLiteral("first_day(add_months(sysdate(), -1))");
const QString kFimMesAnterior = QStringLiteral("last_day(add_months(sysdate(), -1))");
const QString kDoisMesesAtras = QStringLiteral("first_day(add_months(sysdate(), -2))");

// The tests look for this number in print as the literal "2025/700", so the two change together.
constexpr int kLote = 700;

// A point is 1/72 inch and an inch is 25.4 mm, so the 6.35 mm page margin comes to 18 points.
double mmToPt(double mm) {
    return mm * 72.0 / 25.4;
}

} // namespace

// Each test function, and each row of a _data function, starts with a database built by init().
// The tests fill it through the insert helpers below, make the report of batch 700 and then look
// at the query's rows, at the report object or at the PDF read back from disk. The helpers bind
// their values but take dates as SQL text, so the server works out the days.
class TstRelatorioFechamento : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void linhas_data();
    void linhas();
    void cabecalhoDasLinhas();
    void pdfTrazOsItensEORodape();
    void cabecalhoEmCadaPagina();
    void colunasNaPosicao_data();
    void colunasNaPosicao();
    void caixasDeMarcar_data();
    void caixasDeMarcar();
    void logotipo_data();
    void logotipo();
    void loteSemLinhas();
    void falhaDoBancoChegaAoChamador();
    void legendasNoIdioma_data();
    void legendasNoIdioma();

private:
    // Valid between init() and cleanup(); outside them m_tdb is null.
    Database& db() { return m_tdb->db(); }
    void lote(int id, int tipo = 1, int prioridade = 0);
    void material(int codigo, const QString& nome, const QVariant& almoxarifado,
                  const QVariant& minimo = {}, const QVariant& maximo = {},
                  const QString& xyz = QStringLiteral("X"));
    void estoque(int almoxarifado, int material, const QVariant& minimo, const QVariant& maximo,
                 int ativo = 1);
    void movimento(int material, int almoxarifado, int empresa, const QString& data,
                   const QString& tipo, double quantidade, const QVariant& valor = {});
    void ordem(int numero, int material, double valor, const QString& data,
               const QString& situacao = QStringLiteral("F"));
    // A null lote makes a loose requisition, one that belongs to no batch.
    void req(int numero, const QVariant& lote, int material, double quantidade,
             const QString& data = dia(2), int almoxarifado = 1, int tipo = 1, int prioridade = 0,
             const QString& observacao = {});
    void dadosDoLote();
    static std::unique_ptr<PdfFile> lePdf(const QByteArray& bytes, QTemporaryDir& dir);

    std::unique_ptr<TestDatabase> m_tdb;
    // Last movement id given out. movimento() increments before use, so the first id is 9001.
    int m_movimento = 9000;
};

// A failure in initTestCase keeps Qt Test from running the other functions, so a machine without
// the tools reports one clear failure instead of a broken PDF check in test after test.
void TstRelatorioFechamento::initTestCase() {
    if (!PdfFile::toolsAvailable())
        QFAIL("pdftotext and pdfinfo are needed (poppler-utils, installed by scripts/setup)");
}

void TstRelatorioFechamento::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    // The demo's companies, warehouses and employees stay; its requisitions make way for each
    // case's own.
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra_anexos"));
    // Children go before parents: attachments, then the requisitions, which carry the id of their
    // batch, then the batches. Turned round, a foreign key could refuse the delete.
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote"));
    // The helpers write batches, requisitions and orders for company 1, so the session is put in
    // that company too.
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    // The tests hand the report no connection; it has to find this one through the alias, so the
    // alias must be set before a report is created.
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    // Gives the number format the PDF tests look for, such as 12.345,68 with a point for thousands
    // and a comma for decimals.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_movimento = 9000;
}

// Qt Test calls this after a failed test as well, so the next one starts from the same state. The
// alias goes before the database, so that it is not left naming a connection that has been
// destroyed.
void TstRelatorioFechamento::cleanup() {
    QLocale::setDefault(QLocale::c());
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
}

// Writes the batch's head for company 1, warehouse 1 and employee 1, dated two days ago. Its
// description becomes "LOTE 700" for batch 700, and the internal-use text is the one the PDF test
// looks for. The requisitions are added separately with req().
void TstRelatorioFechamento::lote(int id, int tipo, int prioridade) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, "
                             "codigo_empresa, data_solicitacao, descricao, origem, tipo, "
                             "codigo_almoxarifado, codigo_funcionario, prioridade, uso_interno) "
                             "VALUES (?, 1, %1, ?, 'L', ?, 1, 1, ?, ?)")
                  .arg(dia(2)),
              {id, QStringLiteral("LOTE %1").arg(id), tipo, prioridade,
               QStringLiteral("Conferir as medidas antes de comprar")});
}

// A null almoxarifado leaves the material without a default warehouse, and null limits leave it
// without minimum and maximum. The unit is fixed to 'PC', which the report prints as "Peça".
void TstRelatorioFechamento::material(int codigo, const QString& nome, const QVariant& almoxarifado,
                                      const QVariant& minimo, const QVariant& maximo,
                                      const QString& xyz) {
    db().exec(
        QStringLiteral("INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, "
                       "codigo_grupo, codigo_almoxarifado, codigo_unidade_medida, "
                       "tipo_material, situacao, codigo_identificacao, estoque_minimo, "
                       "estoque_maximo, xyz) VALUES (?, ?, 20, 1, ?, 'PC', 'M', 'A', 1, ?, ?, ?)"),
        {codigo, nome, almoxarifado, minimo, maximo, xyz});
}

// Adds the material's stock record in one warehouse. With null limits the report falls back on the
// material's own, and ativo = 0 makes a record that must not bring the material into the report.
void TstRelatorioFechamento::estoque(int almoxarifado, int material, const QVariant& minimo,
                                     const QVariant& maximo, int ativo) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material, "
                             "estoque_minimo, estoque_maximo, ativo) VALUES (?, ?, ?, ?, ?)"),
              {almoxarifado, material, minimo, maximo, ativo});
}

// 'E' brings stock in and 'S' takes it out; quantidade is positive in both cases. Issues are
// written without a valor, which leaves the unit price null, so the average cost rests on the
// entries.
void TstRelatorioFechamento::movimento(int material, int almoxarifado, int empresa,
                                       const QString& data, const QString& tipo, double quantidade,
                                       const QVariant& valor) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, "
                             "codigo_material, codigo_almoxarifado, codigo_empresa, data, tipo, "
                             "quantidade, valor_unitario) VALUES (?, ?, ?, ?, %1, ?, ?, ?)")
                  .arg(data),
              {++m_movimento, material, almoxarifado, empresa, tipo, quantidade, valor});
}

// Writes an order and its single item, quantity 1. The same numero serves as order number and as
// item id, with the year fixed to 2025, so a test must use a number once. Situation "C" marks a
// cancelled order, whose price must not become the last purchase price.
void TstRelatorioFechamento::ordem(int numero, int material, double valor, const QString& data,
                                   const QString& situacao) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, "
                             "numero_ordem_compra, codigo_empresa, data, situacao) "
                             "VALUES (2025, ?, 1, %1, ?)")
                  .arg(data),
              {numero, situacao});
    db().exec(QStringLiteral("INSERT INTO vorta_mat.item_ordem_compra (id_item_ordem_compra, "
                             "ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade, "
                             "valor_unitario) VALUES (?, 2025, ?, ?, 1, ?)"),
              {numero, numero, material, valor});
}

// The batch decides two more columns: with one, origem is 'L' and the internal-use text is filled;
// without one, origem is 'P' and that text is null. An empty observacao is stored as null. The key
// is not among the columns, so the tests rely on the order of insertion for it.
void TstRelatorioFechamento::req(int numero, const QVariant& lote, int material, double quantidade,
                                 const QString& data, int almoxarifado, int tipo, int prioridade,
                                 const QString& observacao) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, "
                             "numero_solicitacao, id_solicitacao_lote, origem, codigo_empresa, "
                             "data, tipo, forma, codigo_material, quantidade, "
                             "codigo_unidade_medida, marca, observacao, codigo_almoxarifado, "
                             "codigo_funcionario, prioridade, aprovado, uso_interno) "
                             "VALUES (2025, ?, ?, ?, 1, %1, ?, 1, ?, ?, 'PC', 'SKF', ?, ?, 1, ?, "
                             "'P', ?)")
                  .arg(data),
              {numero, lote, lote.isNull() ? QStringLiteral("P") : QStringLiteral("L"), tipo,
               material, quantidade, observacao.isEmpty() ? QVariant() : QVariant(observacao),
               almoxarifado, prioridade,
               lote.isNull() ? QVariant() : QVariant(QStringLiteral("Conferir as medidas"))});
}

// Batch 700 in warehouse 1 of company 1. Figures by hand:
// 9001: warehouse 1 holds 100 - 20 + 50 - 30 = 100; issues 30 this month, 20 last month;
//   average cost over company 1 (both warehouses) (100 x 12.3456 + 50 x 15 + 10 x 20) / 160
//   = 13.6535 -> 13.65; last price 11.50 (the newer order is cancelled). Its two requisitions
//   see each other and the loose one of 7 as pending: 7 + 3 and 7 + 4.
// 9002: 2 in stock at 12345.675 -> 12345.68; last price 15000.50; the stock record has no
//   limits, so the material's 1 and 3 print.
// 9006: no default warehouse: issues of every company count (4, made by company 2); stock
//   10 - 4 = 6; cost 2.00.
// 9003 (no stock record), 9004 (inactive record) and 9005 (a record in warehouse 2 only)
// are left out.
void TstRelatorioFechamento::dadosDoLote() {
    lote(kLote, 1, 1);
    // The material's limits are 5 and 50, while its stock record below says 8 and 80. The rows
    // expect 8 and 80, which shows that the stock record comes first.
    material(9001, QStringLiteral("Rolamento de teste 6205"), 1, 5, 50, QStringLiteral("X"));
    material(9002, QStringLiteral("Motor de teste 50 cv"), 2, 1, 3, QStringLiteral("Z"));
    material(9003, QStringLiteral("Material sem estoque"), 1);
    material(9004, QStringLiteral("Material inativo"), 1);
    material(9005, QStringLiteral("Material de outro almoxarifado"), 1);
    material(9006, QStringLiteral("Material sem almoxarifado padrao"), QVariant(), 2, 9,
             QStringLiteral("Y"));
    estoque(1, 9001, 8, 80);
    estoque(1, 9002, QVariant(), QVariant());
    estoque(1, 9004, 1, 2, 0);
    estoque(2, 9005, 1, 2);
    estoque(1, 9006, QVariant(), QVariant());

    // Goes into warehouse 2, so it must count in the average cost, taken over the company, but not
    // in the stock of warehouse 1. Its date keeps it out of both months' consumption.
    movimento(9001, 2, 1, kDoisMesesAtras, QStringLiteral("E"), 10, 20);
    // An entry on the first day of the previous month: it raises the stock, but the consumption of
    // that month must stay at the 20 issued.
    movimento(9001, 1, 1, kInicioMesAnterior, QStringLiteral("E"), 100, 12.3456);
    // Dated on the last day of the previous month, so a window that stopped a day early would
    // report 0 instead of 20.
    movimento(9001, 1, 1, kFimMesAnterior, QStringLiteral("S"), 20);
    movimento(9001, 1, 1, kMesAtual, QStringLiteral("E"), 50, 15);
    movimento(9001, 1, 1, kMesAtual, QStringLiteral("S"), 30);
    // The third decimal is a 5, so the expected 12345.68 also checks that a half is rounded up.
    // The size of the amount checks that prices of five digits before the comma are not cut.
    movimento(9002, 1, 1, kDoisMesesAtras, QStringLiteral("E"), 2, 12345.675);
    movimento(9006, 1, 1, kDoisMesesAtras, QStringLiteral("E"), 10, 2);
    movimento(9006, 1, 2, kMesAtual, QStringLiteral("S"), 4);
    ordem(9001, 9001, 11.5, dia(40));
    // Newer than the order at 11.50 by ten days, so taking the latest order without looking at its
    // situation would give 99.
    ordem(9002, 9001, 99, dia(30), QStringLiteral("C"));
    ordem(9003, 9002, 15000.5, dia(40));

    // Belongs to no batch, so it must not appear as a row, yet it adds its 7 to the pending
    // quantity of both requisitions of 9001.
    req(9100, QVariant(), 9001, 7, dia(5));
    // Inserted out of material order: the report sorts them.
    req(9202, kLote, 9002, 1);
    req(9206, kLote, 9005, 1);
    // Inserted before 9201 on purpose: the higher number gets the lower key, so sorting by
    // requisition number instead of by key would swap the first two rows.
    req(9203, kLote, 9001, 4, dia(2), 1, 1, 1, QStringLiteral("Com vedação dupla"));
    req(9204, kLote, 9003, 1);
    req(9201, kLote, 9001, 3);
    req(9205, kLote, 9004, 1);
    req(9207, kLote, 9006, 2);
}

// Writes the bytes to a file in dir, because the PDF tools work on files. Gives null when the file
// cannot be written in full; QVERIFY cannot be used here, as it leaves the function with a bare
// return, so callers check the pointer. The caller owns dir and must keep it as long as the
// PdfFile is in use.
std::unique_ptr<PdfFile> TstRelatorioFechamento::lePdf(const QByteArray& bytes,
                                                       QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return nullptr;
    // Closed before reading, since bytes still in the buffer would be missing from the file.
    f.close();
    return std::make_unique<PdfFile>(path);
}

// ---- the rows

void TstRelatorioFechamento::linhas_data() {
    // Position of the row in the opened query, so the test checks the sorting along with the
    // figures.
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("solicitacao");
    QTest::addColumn<int>("material");
    QTest::addColumn<QString>("classificacao");
    QTest::addColumn<double>("quantidade");
    QTest::addColumn<double>("atual");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<double>("consumoAtual");
    QTest::addColumn<double>("consumoAnterior");
    QTest::addColumn<double>("pendente");
    QTest::addColumn<double>("custoMedio");
    QTest::addColumn<double>("ultimaCompra");

    // Pending leaves out the row's own quantity: 9203 asks for 4 and sees 7 + 3 = 10, while 9201
    // below asks for 3 and sees 7 + 4 = 11.
    QTest::newRow("9001, lower key first") << 0 << "2025/9203" << 9001 << "X" << 4.0 << 100.0 << 8.0
                                           << 80.0 << 30.0 << 20.0 << 10.0 << 13.65 << 11.5;
    QTest::newRow("9001, higher key") << 1 << "2025/9201" << 9001 << "X" << 3.0 << 100.0 << 8.0
                                      << 80.0 << 30.0 << 20.0 << 11.0 << 13.65 << 11.5;
    // The limits 1 and 3 come from the material, as its stock record has none. Nobody else asks
    // for it, so nothing is pending.
    QTest::newRow("9002, 10 000 and more") << 2 << "2025/9202" << 9002 << "Z" << 1.0 << 2.0 << 1.0
                                           << 3.0 << 0.0 << 0.0 << 0.0 << 12345.68 << 15000.5;
    // No order was placed for 9006, so the last price is expected to read as 0.
    QTest::newRow("9006, no default warehouse") << 3 << "2025/9207" << 9006 << "Y" << 2.0 << 6.0
                                                << 2.0 << 9.0 << 4.0 << 0.0 << 0.0 << 2.0 << 0.0;
}

// Runs once for each row of linhas_data, and init() rebuilds the database each time, so the batch
// is written again on every run.
void TstRelatorioFechamento::linhas() {
    QFETCH(int, linha);
    dadosDoLote();
    RelatorioFechamento r;
    r.abre(kLote);
    Query& q = *r.Q_Relatorio;
    // 9003, 9004 and 9005 have no active stock record in warehouse 1.
    QCOMPARE(q.recordCount(), 4);
    // Reads a field of the wanted row by row number, so the test does not have to step through the
    // query.
    auto v = [&](const char* campo) {
        return q.valueAt(linha, q.fieldByName(QString::fromLatin1(campo)).index());
    };
    QTEST(v("solicitacao").toString(), "solicitacao");
    QTEST(v("codigo_material").toInt(), "material");
    QTEST(v("classificacao").toString(), "classificacao");
    QTEST(v("quantidade").toDouble(), "quantidade");
    QTEST(v("estoque_atual").toDouble(), "atual");
    QTEST(v("estoque_minimo").toDouble(), "minimo");
    QTEST(v("estoque_maximo").toDouble(), "maximo");
    QTEST(v("consumo_mes_atual").toDouble(), "consumoAtual");
    QTEST(v("consumo_mes_anterior").toDouble(), "consumoAnterior");
    QTEST(v("qtde_solicitacao_pendente").toDouble(), "pendente");
    // Doubles are compared to about twelve digits, so the report must deliver the cost already
    // rounded: 13.6535 would not pass for 13.65.
    QTEST(v("custo_medio").toDouble(), "custoMedio");
    QTEST(v("preco_ultima_compra").toDouble(), "ultimaCompra");
    // Numbers whatever the backend hands over (SQLite gives a whole amount as an integer).
    QCOMPARE(v("preco_ultima_compra").typeId(), QMetaType::Double);
    QCOMPARE(v("estoque_atual").typeId(), QMetaType::Double);
}

// Checks the fields that describe the batch and the texts of the first row. That row is
// requisition 9203, which is why the remark "Com vedação dupla" is expected.
void TstRelatorioFechamento::cabecalhoDasLinhas() {
    dadosDoLote();
    // Ties the batch's requisitions to service order 501 of the demo data, as req() leaves that
    // column out.
    db().exec(
        QStringLiteral("UPDATE vorta_mat.solicitacao_compra SET sequencial_ordem_servico = 501 "
                       "WHERE id_solicitacao_lote = ?"),
        {kLote});
    RelatorioFechamento r;
    r.abre(kLote);
    Query& q = *r.Q_Relatorio;
    QVERIFY(!q.isEmpty());
    auto f = [&](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).value(); };
    QCOMPARE(f("chave_lote").toInt(), kLote);
    QCOMPARE(f("numero").toString(), QStringLiteral("2025/700"));
    QCOMPARE(f("empresa").toString(), QStringLiteral("(1) Metalúrgica Araucária Ltda"));
    QCOMPARE(f("almoxarifado").toString(), QStringLiteral("1 - Almoxarifado Central"));
    QCOMPARE(f("solicitante").toString(), QStringLiteral("1 - Mariana Duarte Conceição"));
    QCOMPARE(f("ordem_servico").toInt(), 501);
    // This text comes with the demo data; the batch's own description, written by lote(), is "LOTE
    // 700".
    QCOMPARE(f("descricao").toString(),
             QStringLiteral("Manutenção preventiva da prensa hidráulica PH-02"));
    // The report must give the bare day. The expected one is asked of the server with the same
    // dia(2) that dated the batch, so the clock of the test machine plays no part.
    const QDateTime data = f("data").toDateTime();
    QCOMPARE(data.time(), QTime(0, 0));
    QCOMPARE(
        data.date(),
        Database::fromDb(db().scalar(QStringLiteral("SELECT %1").arg(dia(2)))).toDateTime().date());
    QCOMPARE(f("unidade_medida").toString(), QStringLiteral("Peça"));
    QCOMPARE(f("marca").toString(), QStringLiteral("SKF"));
    QCOMPARE(f("observacao").toString(), QStringLiteral("Com vedação dupla"));
    QCOMPARE(f("tipo").toInt(), 1);
    QCOMPARE(f("prioridade_compra").toInt(), 1);
}

// ---- the PDF

void TstRelatorioFechamento::pdfTrazOsItensEORodape() {
    dadosDoLote();
    // Taken before the report is made; together with the time after it, this brackets the printed
    // moment.
    const QDateTime antes = QDateTime::currentDateTime();
    const QByteArray bytes = RelatorioFechamento::geraPdf(kLote);
    QVERIFY(bytes.startsWith("%PDF-"));
    // Declared before pdf, so it is destroyed after it and the file outlasts its reader.
    QTemporaryDir dir;
    const auto pdf = lePdf(bytes, dir);
    QVERIFY(pdf);
    QVERIFY2(pdf->isValid(), qPrintable(pdf->error()));
    QCOMPARE(pdf->pageCount(), 1);
    // Letter, portrait.
    QCOMPARE(qRound(pdf->pageSizePt(0).width()), 612);
    // 11 inches of 72 points; the width of 612 is 8.5 inches.
    QCOMPARE(qRound(pdf->pageSizePt(0).height()), 792);

    const QString text = pdf->text();
    for (const char* esperado : {"Solicitação de Compra",
                                 "Chave:",
                                 "Número",
                                 "2025/700",
                                 "(1) Metalúrgica Araucária Ltda",
                                 "1 - Almoxarifado Central",
                                 "1 - Mariana Duarte Conceição",
                                 "Prioridade Compra?",
                                 "Conferir as medidas",
                                 "Rolamento de teste 6205",
                                 "Motor de teste 50 cv",
                                 "Material sem almoxarifado",
                                 "2025/9201",
                                 "2025/9202",
                                 "2025/9203",
                                 "2025/9207",
                                 "Com vedação dupla",
                                 "12.345,68",
                                 "15.000,50",
                                 "13,65",
                                 "11,50",
                                 "Solicitações Pendentes",
                                 "Mês Anterior",
                                 "LUMINTRA Software",
                                 "Usuário: DEMO",
                                 "Emissão",
                                 "Pag."})
        QVERIFY2(text.contains(QString::fromUtf8(esperado)), esperado);
    // The three materials without an active stock record in warehouse 1, by name and by
    // requisition number.
    for (const char* ausente :
         {"Material sem estoque", "Material inativo", "Material de outro almoxarifado", "2025/9204",
          "2025/9205", "2025/9206"})
        QVERIFY2(!text.contains(QString::fromUtf8(ausente)), ausente);

    // The print moment, to the minute.
    const QRegularExpression emissao(
        QStringLiteral("Emissão\\s+(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d)\\s+Pag\\.\\s+1\\b"));
    const QRegularExpressionMatch m = emissao.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text));
    const QDateTime impresso =
        QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy hh:mm"));
    QVERIFY(impresso.isValid());
    // The print shows minutes only, so the lower bound is moved back to the start of the minute.
    // Started at 14:05:37.250, the report prints 14:05; taking off 37 + 1 seconds gives
    // 14:04:59.250, which is not later. The extra second covers the milliseconds.
    QVERIFY(impresso >= antes.addSecs(-antes.time().second() - 1));
    QVERIFY(impresso <= QDateTime::currentDateTime());

    // Rows in material order, then by key.
    const qsizetype a = text.indexOf(QStringLiteral("2025/9203"));
    const qsizetype b = text.indexOf(QStringLiteral("2025/9201"));
    const qsizetype c = text.indexOf(QStringLiteral("2025/9202"));
    const qsizetype d = text.indexOf(QStringLiteral("2025/9207"));
    // The texts were all found above, so none of the positions is -1, which would slip through
    // this comparison.
    QVERIFY(a < b && b < c && c < d);
}

// Prints enough items to spread over several pages and reads each page on its own.
void TstRelatorioFechamento::cabecalhoEmCadaPagina() {
    lote(kLote);
    material(9001, QStringLiteral("Rolamento de teste 6205"), 1);
    estoque(1, 9001, 1, 2);
    constexpr int itens = 20;
    // The numbers run from 2025/9300 to 2025/9319, a range the pattern below recognises without
    // catching the batch number 2025/700 in the header.
    for (int i = 0; i < itens; ++i)
        req(9300 + i, kLote, 9001, 1 + i);
    const QByteArray bytes = RelatorioFechamento::geraPdf(kLote);
    QTemporaryDir dir;
    const auto pdf = lePdf(bytes, dir);
    QVERIFY(pdf && pdf->isValid());
    // With three pages at least one is neither first nor last, so the header and footer are also
    // checked on a middle page.
    QVERIFY2(pdf->pageCount() >= 3, qPrintable(QString::number(pdf->pageCount())));

    int impressas = 0;
    for (int p = 0; p < pdf->pageCount(); ++p) {
        const QString page = pdf->page(p);
        for (const char* esperado :
             {"Solicitação de Compra", "Chave:", "2025/700", "1 - Almoxarifado Central",
              "Solicitação", "Código", "Material", "Custo Médio", "Ult Compra", "Observação",
              "LUMINTRA Software", "Usuário: DEMO"})
            QVERIFY2(page.contains(QString::fromUtf8(esperado)),
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(esperado)));
        // The \b ends the number, so "Pag. 1" is not found in "Pag. 10".
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Pag\\.\\s+%1\\b").arg(p + 1))),
                 qPrintable(page));
        impressas += int(page.count(QRegularExpression(QStringLiteral("\\b2025/93\\d\\d\\b"))));
    }
    // Every item once: none lost nor repeated at a page break.
    QCOMPARE(impressas, itens);
}

// Column titles at their distance from the left margin; the footer's texts on its line.
void TstRelatorioFechamento::colunasNaPosicao_data() {
    QTest::addColumn<QString>("titulo");
    // Measured from the margin, not from the edge of the paper; the test adds the 6.35 mm.
    QTest::addColumn<double>("esquerdaMm");
    QTest::newRow("Chave") << "Chave" << 0.8;
    QTest::newRow("Solicitação") << "Solicitação" << 12.4;
    QTest::newRow("Código") << "Código" << 31.7;
    QTest::newRow("Classif.") << "Classif." << 84.1;
    QTest::newRow("Marca") << "Marca" << 96.3;
    QTest::newRow("Qtde") << "Qtde" << 108.5;
    QTest::newRow("Und") << "Und" << 123.3;
    QTest::newRow("Custo") << "Custo" << 129.9;
    QTest::newRow("Ult") << "Ult" << 149.5;
    QTest::newRow("Observação") << "Observação" << 166.9;
}

// Finds the title row first and then compares the left edge of the wanted word, in points, with
// the distance from the data row.
void TstRelatorioFechamento::colunasNaPosicao() {
    QFETCH(QString, titulo);
    QFETCH(double, esquerdaMm);
    dadosDoLote();
    QTemporaryDir dir;
    const auto pdf = lePdf(RelatorioFechamento::geraPdf(kLote), dir);
    QVERIFY(pdf && pdf->isValid());
    // The titles' line: the one holding "Classif.".
    const QList<vorta::test::PdfWord> words = pdf->words(0);
    double linha = -1;
    for (const auto& w : words)
        if (w.text == QStringLiteral("Classif."))
            linha = w.box.top();
    QVERIFY(linha > 0);
    bool achou = false;
    for (const auto& w : words) {
        // The same word can stand elsewhere on the page, as "Solicitação" does in the report's
        // title, so words more than a point above or below the title row are passed over.
        if (w.text != titulo || qAbs(w.box.top() - linha) > 1)
            continue;
        achou = true;
        // For "Qtde", 6.35 + 108.5 = 114.85 mm is about 325.6 points. The tolerance of one point
        // is roughly 0.35 mm.
        QVERIFY2(qAbs(w.box.left() - mmToPt(6.35 + esquerdaMm)) < 1.0,
                 qPrintable(QString::number(w.box.left())));
    }
    // Without this a missing title would pass, since the loop would have compared nothing.
    QVERIFY(achou);
}

// The two rows are opposites, so each of the three boxes is expected once ticked and once empty.
void TstRelatorioFechamento::caixasDeMarcar_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("prioridade");
    QTest::addColumn<bool>("estoque");
    QTest::addColumn<bool>("aplicacao");
    QTest::newRow("stock, normal") << 1 << 0 << true << false;
    QTest::newRow("direct, priority") << 2 << 1 << false << true;
}

void TstRelatorioFechamento::caixasDeMarcar() {
    QFETCH(int, tipo);
    QFETCH(int, prioridade);
    // Type and priority go into the batch and into its requisition alike, so the test does not
    // settle which of the two the report reads.
    lote(kLote, tipo, prioridade);
    material(9001, QStringLiteral("Rolamento de teste 6205"), 1);
    estoque(1, 9001, 1, 2);
    req(9201, kLote, 9001, 1, dia(2), 1, tipo, prioridade);
    RelatorioFechamento r;
    // A report printed before for another batch leaves nothing ticked behind.
    r.chkEstoque->setChecked(true);
    r.chkAplicacaoDireta->setChecked(true);
    r.chkPrioridadeCompra->setChecked(true);
    r.abre(kLote);
    // The boxes are looked at after printing, so the test sees them as they went to paper.
    QVERIFY(r.pdf().startsWith("%PDF-"));
    const ReportContext c;
    QTEST(r.chkEstoque->isChecked(c), "estoque");
    QTEST(r.chkAplicacaoDireta->isChecked(c), "aplicacao");
    QCOMPARE(r.chkPrioridadeCompra->isChecked(c), prioridade != 0);
    QCOMPARE(r.lblUsuario->text(c), QStringLiteral("Usuário: DEMO"));
}

void TstRelatorioFechamento::logotipo_data() {
    QTest::addColumn<bool>("valido");
    QTest::newRow("a PNG") << true;
    QTest::newRow("bytes that are no picture") << false;
}

// A picture that cannot be read must not stop the report: both rows expect a PDF, and only the
// image differs.
void TstRelatorioFechamento::logotipo() {
    QFETCH(bool, valido);
    dadosDoLote();
    QByteArray bytes("not a picture at all");
    if (valido) {
        QImage logo(96, 32, QImage::Format_RGB32);
        // One flat colour, so scaling the logo to its box leaves the pixels inside it unchanged
        // and the exact comparison below can hold.
        logo.fill(Qt::darkBlue);
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(logo.save(&buffer, "PNG"));
    }
    // Company 1 is the one the batch belongs to.
    db().exec(QStringLiteral("UPDATE vorta_fis.empresa SET logotipo = ? WHERE codigo_empresa = 1"),
              {bytes});
    RelatorioFechamento r;
    r.abre(kLote);
    const QByteArray pdf = r.pdf();
    QVERIFY(pdf.startsWith("%PDF-"));
    // Expected to be 1 for both rows, so the tag does not tell whether the picture could be read;
    // the image on the next line does.
    QCOMPARE(r.imgLogotipoTag, 1);
    QCOMPARE(!r.imgLogotipo->image().isNull(), valido);
    if (valido) {
        // The logo's dark blue at the top left of the page, inside the 47.9 x 16.1 mm box.
        const QImage page = r.renderPage(0, 96);
        // 3 mm inside the margin in both directions, 9.35 mm from the paper's edges, so a small
        // shift of the logo does not matter.
        const QPoint inside(qRound(Report::pixelsFromMm(6.35 + 3)),
                            qRound(Report::pixelsFromMm(6.35 + 3)));
        QCOMPARE(page.pixelColor(inside), QColor(Qt::darkBlue));
    }
}

// A batch without requisitions still gives a readable page with its footer, not an empty result or
// an exception.
void TstRelatorioFechamento::loteSemLinhas() {
    lote(kLote);
    const QByteArray bytes = RelatorioFechamento::geraPdf(kLote);
    QTemporaryDir dir;
    const auto pdf = lePdf(bytes, dir);
    QVERIFY(pdf && pdf->isValid());
    QCOMPARE(pdf->pageCount(), 1);
    QVERIFY(pdf->text().contains(QStringLiteral("LUMINTRA Software")));
}

// The close action writes nothing when the report cannot be made: the failure must reach it.
void TstRelatorioFechamento::falhaDoBancoChegaAoChamador() {
    // Filled before the table is renamed, because estoque() inserts into it.
    dadosDoLote();
    // The tables belong to the login role; the session acts as DEMO on PostgreSQL.
    if (m_tdb->isPostgres())
        db().exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
    // The report's query needs this table, so opening it must now fail. The name is not put back,
    // as the next test gets a new TestDatabase.
    db().exec(QStringLiteral("ALTER TABLE vorta_mat.estoque RENAME TO estoque_fora"));
    // Back to the application's user before the report runs, so it works under the same role as in
    // the other tests.
    if (m_tdb->isPostgres())
        db().exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
    // Passes only when a DatabaseError comes out of geraPdf; an empty result or an exception of an
    // unrelated type fails the test.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, RelatorioFechamento::geraPdf(kLote));
}

void TstRelatorioFechamento::legendasNoIdioma_data() {
    QTest::addColumn<int>("idioma");
    QTest::addColumn<QStringList>("esperadas");
    QTest::newRow("espanhol") << int(Language::Spanish)
                              << QStringList{"Solicitud de Compra",
                                             "Clave:",
                                             "Descripción:",
                                             "Tipo de Solicitud",
                                             "Orden de Servicio",
                                             "¿Prioridad de Compra?",
                                             "Costo Medio",
                                             "Últ. Compra",
                                             "Observación",
                                             "Solicitudes Pendientes",
                                             "Mes Anterior",
                                             "Usuario: DEMO",
                                             "Emisión",
                                             "Pág."};
    QTest::newRow("inglês") << int(Language::English)
                            << QStringList{"Purchase Requisition",
                                           "Key:",
                                           "Description:",
                                           "Requisition Type",
                                           "Service Order",
                                           "Purchase Priority?",
                                           "Average Cost",
                                           "Last Purchase",
                                           "Notes",
                                           "Pending Requisitions",
                                           "Last Month",
                                           "User: DEMO",
                                           "Issued",
                                           "Page"};
}

// The captions follow the language; the figures and the rows stay what they are.
void TstRelatorioFechamento::legendasNoIdioma() {
    QFETCH(int, idioma);
    QFETCH(QStringList, esperadas);
    dadosDoLote();
    // The language is shared by the whole program, so it has to go back to Portuguese whichever
    // way this test ends.
    Language::setActive(idioma);
    QByteArray bytes;
    try {
        bytes = RelatorioFechamento::geraPdf(kLote);
    } catch (...) {
        // Restored here as well, or a report that throws would leave the following tests in the
        // other language.
        Language::setActive(Language::Portuguese);
        throw;
    }
    // Done before the first QVERIFY, because a failed check returns from the function at once.
    Language::setActive(Language::Portuguese);
    QTemporaryDir dir;
    const auto pdf = lePdf(bytes, dir);
    QVERIFY(pdf);
    QVERIFY2(pdf->isValid(), qPrintable(pdf->error()));
    const QString text = pdf->text();
    for (const QString& esperada : esperadas)
        QVERIFY2(text.contains(esperada),
                 qPrintable(esperada + QStringLiteral(" falta em:\n") + text));
    // Captions whose wording differs in both other languages, so finding one means it was left
    // untranslated.
    for (const char* portugues :
         {"Solicitação de Compra", "Custo Médio", "Solicitações Pendentes", "Emissão"})
        QVERIFY2(!text.contains(QString::fromUtf8(portugues)), portugues);
    QVERIFY(text.contains(QStringLiteral("Rolamento de teste 6205")));
    // The number format comes from the locale set in init(), so it stays Brazilian even under
    // English captions.
    QVERIFY(text.contains(QStringLiteral("12.345,68")));
}

// The test class is declared in this .cpp with Q_OBJECT, so the code moc generates for it has to
// be included below the class.
QTEST_MAIN(TstRelatorioFechamento)
#include "tst_relatoriofechamento.moc"
