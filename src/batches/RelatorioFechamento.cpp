/*
 * Prints one requisition batch as a PDF, with a page header holding the batch's data and one
 * detail block for each requisition. The constructor sets up the query and lays out the three
 * bands once; it opens nothing. abre() then binds the batch key and runs the query, and pdf()
 * renders whatever rows it holds, so that is the order of calls; geraPdf() does it all in one go
 * on a report of its own. Header titles and detail values take their positions from one column
 * table, which keeps them aligned. Items that no field can fill (logo, check boxes, user name) are
 * set by a callback just before printing.
 */
#include "RelatorioFechamento.h"

#include "DatabaseAliases.h"
#include "Query.h"
#include "QueryReportData.h"
#include "ReportItems.h"
#include "U_VORTA.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <iterator>
#include <memory>

namespace vorta {

namespace {

// The batch's requisitions (c_dados) with the stock and consumption figures of their material
// in their warehouse (c_estoque). Only requisitions whose material has an active stock record
// in the requisition's warehouse are printed. The material's default warehouse only gives the
// company whose issues are counted: a material without one still prints (issues of every
// company). Prices are rounded to cents before the cast, so both backends print the same
// figure; the cast is wide enough for any amount of a NUMERIC(15,4) column. The rows come in
// material order, a requisition's key deciding between requisitions of the same material.
// The server's clock is read once (agora), so every figure is of one moment and the months
// cannot shift between two rows.
const char* const kRelatorio = R"(WITH agora AS MATERIALIZED (
SELECT t.hoje,
       first_day(t.hoje) AS inicio_mes,
       first_day(add_months(t.hoje, -1)) AS inicio_mes_anterior,
       last_day(add_months(t.hoje, -1)) AS fim_mes_anterior
  FROM (SELECT sysdate() AS hoje) t
), c_dados AS (
SELECT s.id_solicitacao_lote AS chave_lote,
       CAST(s.ano_solicitacao AS VARCHAR(20)) || '/' || CAST(s.id_solicitacao_lote AS VARCHAR(20)) AS numero,
       emp.codigo_empresa,
       '(' || CAST(emp.codigo_empresa AS VARCHAR(20)) || ') ' || emp.razao_social AS empresa,
       trunc_day(s.data) AS data,
       s.descricao_ordem_servico AS descricao,
       s.tipo,
       alm.codigo_almoxarifado,
       CAST(alm.codigo_almoxarifado AS VARCHAR(20)) || ' - ' || alm.nome AS almoxarifado,
       CAST(func.codigo_funcionario AS VARCHAR(20)) || ' - ' || func.nome AS solicitante,
       s.sequencial_ordem_servico AS ordem_servico,
       s.prioridade AS prioridade_compra,
       s.uso_interno,
       s.id_solicitacao_compra AS chave_solicitacao,
       s.ano_solicitacao,
       s.numero_solicitacao,
       CAST(s.ano_solicitacao AS VARCHAR(20)) || '/' || CAST(s.numero_solicitacao AS VARCHAR(20)) AS solicitacao,
       s.codigo_material,
       s.material AS descricao_material,
       s.marca,
       s.quantidade,
       s.unidade_medida,
       s.observacao
  FROM vorta_mat.v_solicitacao_compra_usuario s
  LEFT JOIN vorta_fis.empresa emp ON emp.codigo_empresa = s.codigo_empresa
  LEFT JOIN vorta_rh.funcionario func ON func.codigo_funcionario = s.codigo_funcionario
  LEFT JOIN vorta_mat.almoxarifado alm ON alm.codigo_almoxarifado = s.codigo_almoxarifado
 WHERE s.id_solicitacao_lote = :id_solicitacao_lote
), c_estoque AS (
SELECT d.*,
       estoque_atual_almoxarifado(d.codigo_material, d.codigo_almoxarifado, g.hoje) AS estoque_atual,
       COALESCE(e.estoque_minimo, m.estoque_minimo) AS estoque_minimo,
       COALESCE(e.estoque_maximo, m.estoque_maximo) AS estoque_maximo,
       saidas(d.codigo_material, g.inicio_mes, g.hoje, a.codigo_empresa) AS consumo_mes_atual,
       saidas(d.codigo_material, g.inicio_mes_anterior, g.fim_mes_anterior,
              a.codigo_empresa) AS consumo_mes_anterior,
       COALESCE(pkg_solicitacao_compra_quantidade_solicitacao(d.codigo_material, d.codigo_almoxarifado,
                    d.codigo_empresa, d.data, d.ano_solicitacao, d.numero_solicitacao), 0) AS qtde_solicitacao_pendente,
       CAST(ROUND(COALESCE(pkg_solicitacao_compra_valor_ultima_compra(d.codigo_material, d.data,
                    d.codigo_empresa), 0), 2) AS NUMERIC(15,2)) AS preco_ultima_compra,
       CAST(ROUND(custo_medio(d.codigo_material, g.hoje, d.codigo_empresa), 2) AS NUMERIC(15,2)) AS custo_medio,
       m.xyz AS classificacao
  FROM c_dados d
 CROSS JOIN agora g
  JOIN vorta_mat.material m ON m.codigo_material = d.codigo_material
  JOIN vorta_mat.estoque e ON e.codigo_material = d.codigo_material
                          AND e.codigo_almoxarifado = d.codigo_almoxarifado
                          AND e.ativo = 1
  LEFT JOIN vorta_mat.almoxarifado a ON a.codigo_almoxarifado = m.codigo_almoxarifado
)
SELECT *
  FROM c_estoque
 ORDER BY codigo_material, chave_solicitacao)";

// Quantities and amounts, read as numbers whatever the backend hands over (SQLite gives a
// whole amount as an integer).
const char* const kCamposNumericos[] = {
    "quantidade",
    "estoque_atual",
    "estoque_minimo",
    "estoque_maximo",
    "consumo_mes_atual",
    "consumo_mes_anterior",
    "qtde_solicitacao_pendente",
    "preco_ultima_compra",
    "custo_medio",
};

// Two sections, positive and negative: both group thousands and show two decimals, matching the
// cents the SQL rounds to.
const QString kFormatoValor = QStringLiteral("#,0.00;-#,0.00");

// The light gray of the key bar (a Windows colour value, blue in the high byte).
const QColor kCinzaClaro =
    QColor::fromRgb(15329769 & 0xFF, (15329769 >> 8) & 0xFF, (15329769 >> 16) & 0xFF);

// Every font set in this report comes from here, so a change of typeface is made in one place.
QFont arial(int points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Letter paper, portrait, a quarter inch all round.
constexpr double kMargem = 6.35;
// The lower rule of the column titles lies at 87 mm, so this leaves 1.6 mm between it and the
// first detail row. Move both together.
constexpr double kAlturaCabecalho = 88.6;
// One line of 8-point text. The header rows are placed 4.5 mm apart, which leaves half a
// millimetre between them.
constexpr double kAlturaLinha = 4.0;

// Columns: the title's left edge from the margin (mm), the title, the field and whether it is a
// number (right-aligned). The value under each title starts where the title does and ends
// where the next title starts.
struct Coluna {
    // Must grow from one entry to the next, since a column's width is the distance to the
    // following one; an entry out of order would give a negative width.
    double left;
    // The untranslated source text. It is only marked for translation here and goes through tr()
    // when the header is built.
    const char* titulo;
    const char* campo;
    // Also widens the gap kept at the right of the value, from 1.0 to 1.5 mm, so that
    // right-aligned figures do not touch the next column.
    bool numero;
};
// Example: the first column starts at 0.8 and the second at 12.4, so the title gets 12.4 - 0.8 -
// 0.3 = 11.3 mm and the value 12.4 - 0.8 - 1.0 = 10.6 mm. The last entry runs to the printable
// edge and is the one allowed to grow in height, so the remarks must stay last.
const Coluna kColunas[] = {
    {0.8, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Chave"), "CHAVE_SOLICITACAO", false},
    {12.4, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Solicitação"), "SOLICITACAO", false},
    {31.7, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Código"), "CODIGO_MATERIAL", false},
    {42.8, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Material"), "DESCRICAO_MATERIAL",
     false},
    {84.1, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Classif."), "CLASSIFICACAO", false},
    {96.3, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Marca"), "MARCA", false},
    {108.5, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Qtde"), "QUANTIDADE", true},
    {123.3, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Und"), "UNIDADE_MEDIDA", false},
    {129.9, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Custo Médio"), "CUSTO_MEDIO", true},
    {149.5, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Ult Compra"), "PRECO_ULTIMA_COMPRA",
     true},
    {166.9, QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Observação"), "OBSERVACAO", false},
};
// Taken from the table, so adding a column needs no second edit.
constexpr int kNumColunas = int(std::size(kColunas));

} // namespace

// The page setup comes before the bands because their widths are computed from the printable
// width. The query's fields are declared before their formats are set, as the query is not open
// yet and has no fields of its own to look up.
RelatorioFechamento::RelatorioFechamento(QObject* parent) : Report(parent) {
    setObjectName(QStringLiteral("RelatorioFechamento"));
    // Letter is 215.9 mm wide, so two margins of 6.35 leave 203.2 mm. The fixed column positions
    // are chosen for that width; a narrower paper would squeeze the remarks column first.
    setPageSetup(PageSetup(PageSetup::Paper::Letter, QPageLayout::Portrait,
                           QMarginsF(kMargem, kMargem, kMargem, kMargem)));
    // Items that are given no font of their own print in this one.
    setDefaultFont(arial(8));
    setDocumentTitle(tr("Solicitação de Compra"));
    setCreator(QStringLiteral("LUMINTRA Software"));
    setPageHeaderOnFirstPage(true);
    setPageFooterOnLastPage(true);

    // The report is the parent and owns the query; the data adapter below receives only the
    // pointer.
    Q_Relatorio = new Query(this);
    Q_Relatorio->setObjectName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio->setDatabaseName(DatabaseAliases::dataBase());
    // Decoded as UTF-8, like the source text.
    Q_Relatorio->setSqlText(QString::fromUtf8(kRelatorio));
    Q_Relatorio->addField(QStringLiteral("data"), FieldKind::DateTime);
    for (const char* campo : kCamposNumericos)
        Q_Relatorio->addField(QString::fromLatin1(campo), FieldKind::Float);
    // These two get the money format; the other numeric fields keep the default display.
    Q_Relatorio->fieldByName(QStringLiteral("custo_medio")).setDisplayFormat(kFormatoValor);
    Q_Relatorio->fieldByName(QStringLiteral("preco_ultima_compra")).setDisplayFormat(kFormatoValor);
    setData(std::make_unique<QueryReportData>(Q_Relatorio));

    montaCabecalho();
    montaDetalhe();
    montaRodape();

    // The callback captures this and is stored in the same report, so it does not outlive the
    // object it uses.
    setBeforePrint([this](Report&) { RelatorioFechamentoBeforePrint(); });
}

RelatorioFechamento::~RelatorioFechamento() = default;

// Places everything at fixed millimetre positions from the top: logo and title, key bar, label and
// value rows, then the column titles between two rules. Nothing here reads data; fields are bound
// by name and read when printing.
void RelatorioFechamento::montaCabecalho() {
    ReportBand& band = pageHeader();
    band.setHeight(kAlturaCabecalho);
    const double largura = printableWidthMm();

    // Stays empty here; the picture is loaded before the first print.
    imgLogotipo = band.add<ReportImage>(QRectF(0, 0, 47.9, 16.1));
    imgLogotipo->setName(QStringLiteral("imgLogotipo"));

    // Leaves 50 mm free on both sides, so the title is centred on the page and clears the 47.9 mm
    // logo.
    lblTitulo = band.add<ReportLabel>(QRectF(50, 3, largura - 100, 8), tr("Solicitação de Compra"));
    lblTitulo->setName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(arial(14, true));
    lblTitulo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* barra = band.add<ReportShape>(QRectF(0, 18, largura, 6), ReportShape::Kind::Rectangle);
    barra->setName(QStringLiteral("shpChave"));
    // Fill and line share one colour, so the bar shows no border.
    barra->setFill(kCinzaClaro);
    barra->setColor(kCinzaClaro);
    auto* lblChave = band.add<ReportLabel>(QRectF(1, 18.8, 12, 4.5), tr("Chave:"));
    lblChave->setFont(arial(9));
    // The query filters on this key, so every row carries the same value and the header can read
    // it from any row.
    auto* fldChave = band.add<ReportField>(QRectF(13, 18.8, 40, 4.5), QStringLiteral("CHAVE_LOTE"));
    fldChave->setName(QStringLiteral("fldChaveLote"));
    fldChave->setFont(arial(9, true));
    auto* lblNumero = band.add<ReportLabel>(QRectF(60, 18.8, 15, 4.5), tr("Número"));
    lblNumero->setFont(arial(9));
    auto* fldNumero = band.add<ReportField>(QRectF(75, 18.8, 50, 4.5), QStringLiteral("NUMERO"));
    fldNumero->setName(QStringLiteral("fldNumero"));
    fldNumero->setFont(arial(9, true));

    // Label and value rows, Arial 8 (the report's font).
    constexpr double rotulo = 1;
    // Labels get 27 - 1 - 1 = 25 mm; values start at 27 and take the remaining 176.2 mm.
    constexpr double valor = 27;
    const double larguraValor = largura - valor;
    // Adds one header row. A null field name gives the label alone, for a row whose value is drawn
    // by other items.
    auto linha = [&](double top, const QString& texto, const char* campo) {
        band.add<ReportLabel>(QRectF(rotulo, top, valor - rotulo - 1, kAlturaLinha), texto);
        if (campo) {
            auto* f = band.add<ReportField>(QRectF(valor, top, larguraValor, kAlturaLinha),
                                            QString::fromLatin1(campo));
            // The name is the prefix plus the field, for example fldEMPRESA.
            f->setName(QStringLiteral("fld") + QString::fromLatin1(campo));
        }
    };
    linha(26, tr("Empresa:"), "EMPRESA");
    linha(30.5, tr("Data:"), "DATA");
    linha(35, tr("Descrição:"), "DESCRICAO");
    // No field here: the type shows as the two check boxes placed on the same line.
    linha(39.5, tr("Tipo Solicitação"), nullptr);
    chkEstoque = band.add<ReportCheckBox>(QRectF(valor, 39.5, 25, kAlturaLinha), tr("Estoque"));
    chkEstoque->setName(QStringLiteral("chkEstoque"));
    chkEstoque->setBoxSize(3);
    // Starts 27 mm after the first box, which is 25 mm wide, so the two do not overlap.
    chkAplicacaoDireta = band.add<ReportCheckBox>(QRectF(valor + 27, 39.5, 40, kAlturaLinha),
                                                  tr("Aplicação Direta"));
    chkAplicacaoDireta->setName(QStringLiteral("chkAplicacaoDireta"));
    chkAplicacaoDireta->setBoxSize(3);
    linha(44, tr("Almoxarifado"), "ALMOXARIFADO");
    linha(48.5, tr("Solicitante"), "SOLICITANTE");
    linha(53, tr("Ordem Serviço"), "ORDEM_SERVICO");
    // Starts in the label column because the box carries its own caption.
    chkPrioridadeCompra =
        band.add<ReportCheckBox>(QRectF(rotulo, 57.5, 60, kAlturaLinha), tr("Prioridade Compra?"));
    chkPrioridadeCompra->setName(QStringLiteral("chkPrioridadeCompra"));
    chkPrioridadeCompra->setBoxSize(3);
    band.add<ReportLabel>(QRectF(rotulo, 62, valor - rotulo - 1, kAlturaLinha), tr("Uso Interno"));
    // The note keeps to its box: the page header never grows.
    auto* usoInterno =
        band.add<ReportField>(QRectF(valor, 62, larguraValor, 16), QStringLiteral("USO_INTERNO"));
    usoInterno->setName(QStringLiteral("fldUSO_INTERNO"));
    // The box runs from 62 to 78 mm, above the rule at 80.5; longer text wraps inside it.
    usoInterno->setWordWrap(true);

    band.add<ReportShape>(QRectF(0, 80.5, largura, 0), ReportShape::Kind::HorizontalLine);
    for (int i = 0; i < kNumColunas; ++i) {
        const double left = kColunas[i].left;
        // The last column has no following title and ends at the printable edge: 166.9 to 203.2.
        const double right = i + 1 < kNumColunas ? kColunas[i + 1].left : largura;
        // The stored text is translated here. Its context in the table must be this class's name,
        // or tr() would not find the translation.
        auto* titulo = band.add<ReportLabel>(QRectF(left, 81.8, right - left - 0.3, kAlturaLinha),
                                             tr(kColunas[i].titulo));
        titulo->setFont(arial(8, true));
    }
    band.add<ReportShape>(QRectF(0, 87, largura, 0), ReportShape::Kind::HorizontalLine);
}

// Builds one block per requisition: a line of values at 1 mm, and below it the stock box. Remarks
// that wrap push the whole box down, which is why each item of the box is collected and tied to
// the remarks field at the end.
void RelatorioFechamento::montaDetalhe() {
    ReportBand& band = detail();
    // The box ends at 5.3 + 14.2 = 19.5 mm, which leaves 1 mm before the next requisition.
    band.setHeight(20.5);
    const double largura = printableWidthMm();

    // Set by the loop on the last column and needed after it, when the box items are tied to this
    // field.
    const ReportItem* observacao = nullptr;
    for (int i = 0; i < kNumColunas; ++i) {
        const Coluna& c = kColunas[i];
        const double right = i + 1 < kNumColunas ? kColunas[i + 1].left : largura;
        // A value ends a little before the next title; a number further off.
        const double width = right - c.left - (c.numero ? 1.5 : 1.0);
        // Example: the quantity starts at 108.5 and the next column at 123.3, so its width is 14.8
        // - 1.5 = 13.3 mm and the figures end at 121.8.
        auto* f = band.add<ReportField>(QRectF(c.left, 1, width, kAlturaLinha),
                                        QString::fromLatin1(c.campo));
        f->setName(QStringLiteral("fld") + QString::fromLatin1(c.campo));
        if (c.numero)
            f->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Chosen by position, not by field name: a column added after the remarks would take over
        // both the stretching and the role of anchor for the box.
        if (i == kNumColunas - 1) {
            f->setStretch(true);
            observacao = f;
        }
    }

    // The stock box sits under the row and moves down when the remarks take more lines: its
    // title on the left, then the two underlined columns, each a block of three labels beside
    // a block of three right-aligned figures (one printable per block keeps a long batch quick
    // to print).
    constexpr double topo = 5.3;
    auto* caixa =
        band.add<ReportShape>(QRectF(12.4, topo, 99.6, 14.2), ReportShape::Kind::Rectangle);
    caixa->setName(QStringLiteral("shpEstoque"));
    // Every item drawn in the box has to be added here; one left out would stay in place while the
    // rest moves down.
    std::vector<ReportItem*> itensCaixa{caixa};
    auto* tituloCaixa =
        band.add<ReportLabel>(QRectF(14, topo + 0.5, 16, kAlturaLinha), tr("Estoque"));
    tituloCaixa->setName(QStringLiteral("lblCaixaEstoque"));
    tituloCaixa->setFont(arial(8, true));
    itensCaixa.push_back(tituloCaixa);

    QFont sublinhado = arial(8);
    sublinhado.setUnderline(true);
    struct Valor {
        const char* rotulo;
        const char* campo;
    };
    // Adds an underlined title, a label block and a figure block. The parameter is a reference to
    // an array of exactly three, so a list of another length does not compile.
    auto coluna = [&](double left, double larguraRotulo, const QString& titulo,
                      const Valor(&valores)[3]) {
        auto* t = band.add<ReportLabel>(QRectF(left, topo + 0.5, 40, kAlturaLinha), titulo);
        t->setFont(sublinhado);
        itensCaixa.push_back(t);
        QStringList rotulos;
        QStringList campos;
        // Both lists are filled in the same pass, so line n of the labels always belongs to line n
        // of the figures.
        for (const Valor& v : valores) {
            rotulos << tr(v.rotulo);
            campos << QString::fromLatin1(v.campo);
        }
        // The blocks run from 9.1 to 19.3 mm, just inside the box's lower edge at 19.5.
        constexpr double alturaBloco = 10.2;
        itensCaixa.push_back(band.add<ReportLabel>(
            QRectF(left, topo + 3.8, larguraRotulo, alturaBloco), rotulos.join(QLatin1Char('\n'))));
        // The field names are captured by value because the function runs at print time, long
        // after this list is gone.
        auto* numeros =
            band.add<ReportExpression>(QRectF(left + larguraRotulo, topo + 3.8, 16, alturaBloco),
                                       [campos](const ReportContext& c) {
                                           QStringList linhas;
                                           // An empty value still adds its line, so the figures
                                           // below it stay beside their labels.
                                           for (const QString& campo : campos)
                                               linhas << c.displayText(campo);
                                           return linhas.join(QLatin1Char('\n'));
                                       });
        numeros->setName(QStringLiteral("fld") + campos.join(QLatin1Char('_')));
        numeros->setAlignment(Qt::AlignRight | Qt::AlignTop);
        itensCaixa.push_back(numeros);
    };
    const Valor estoque[3] = {
        {QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Atual"), "ESTOQUE_ATUAL"},
        {QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Mínimo"), "ESTOQUE_MINIMO"},
        {QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Máximo"), "ESTOQUE_MAXIMO"}};
    const Valor consumo[3] = {
        {QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Mês Atual"), "CONSUMO_MES_ATUAL"},
        {QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Mês Anterior"), "CONSUMO_MES_ANTERIOR"},
        {QT_TRANSLATE_NOOP("vorta::RelatorioFechamento", "Solicitações Pendentes"),
         "QTDE_SOLICITACAO_PENDENTE"}};
    // Figures are 16 mm wide after the labels: the first column covers 30 to 59 mm and the second
    // 63 to 110, within the box's right edge at 112.
    coluna(30, 13, tr("Estoque"), estoque);
    coluna(63, 31, tr("Consumo"), consumo);
    // Runs after the column loop, which is what sets the anchor.
    for (ReportItem* item : itensCaixa)
        item->setShiftRelativeTo(observacao);
}

// One line of fixed items under a rule. The user name is completed before printing, and the page
// number takes what is left from 185 mm to the right margin.
void RelatorioFechamento::montaRodape() {
    ReportBand& band = pageFooter();
    band.setHeight(7);
    const double largura = printableWidthMm();
    band.add<ReportShape>(QRectF(0, 0.5, largura, 0), ReportShape::Kind::HorizontalLine);
    lblSoftware = band.add<ReportLabel>(QRectF(0, 1.5, 50, kAlturaLinha),
                                        QStringLiteral("LUMINTRA Software"));
    lblSoftware->setName(QStringLiteral("lblSoftware"));
    // Only the caption for now; the whole text is set again before each print.
    lblUsuario = band.add<ReportLabel>(QRectF(55, 1.5, 60, kAlturaLinha), tr("Usuário: "));
    lblUsuario->setName(QStringLiteral("lblUsuario"));
    band.add<ReportLabel>(QRectF(120, 1.5, 13, kAlturaLinha), tr("Emissão"));
    sdEmissao = band.add<ReportSystemDate>(QRectF(133, 1.5, 30, kAlturaLinha),
                                           QStringLiteral("dd/MM/yyyy hh:mm"));
    sdEmissao->setName(QStringLiteral("sdEmissao"));
    band.add<ReportLabel>(QRectF(176, 1.5, 9, kAlturaLinha), tr("Pag."));
    sdPagina = band.add<ReportPageNumber>(QRectF(185, 1.5, largura - 185, kAlturaLinha));
    sdPagina->setName(QStringLiteral("sdPagina"));
    sdPagina->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

// Uses a report of its own for each call, so no open query or loaded logo is shared with another.
// The bytes are returned by value and outlive it.
QByteArray RelatorioFechamento::geraPdf(const QVariant& idSolicitacaoLote) {
    RelatorioFechamento relatorio;
    relatorio.abre(idSolicitacaoLote);
    return relatorio.pdf();
}

// Can be called again for another batch: the query is closed first, then bound and run anew.
void RelatorioFechamento::abre(const QVariant& idSolicitacaoLote) {
    Q_Relatorio->close();
    // A null key is bound as null. The SQL comparison with null matches no row, so the report
    // opens empty instead of looking for batch 0, which toLongLong() would give.
    if (idSolicitacaoLote.isNull())
        Q_Relatorio->paramByName(QStringLiteral("id_solicitacao_lote")).setValue(QVariant());
    else
        Q_Relatorio->paramByName(QStringLiteral("id_solicitacao_lote"))
            .setAsInteger(idSolicitacaoLote.toLongLong());
    Q_Relatorio->open();
    // The before-print callback reads the type and priority from the current row, so the query is
    // left on the first one.
    Q_Relatorio->first();
}

// Expects abre() to have been called; it does not open the query itself.
QByteArray RelatorioFechamento::pdf() {
    return toPdf();
}

// Fills the items that are not bound to a field. The check boxes and user name are set anew at
// each print, while the logo is loaded once per report.
void RelatorioFechamento::RelatorioFechamentoBeforePrint() {
    if (imgLogotipo->isEnabled() && imgLogotipoTag == 0) {
        // Marked before the attempt, so a logo that failed to load is not tried again at the next
        // print.
        imgLogotipoTag = 1;
        // A logo that cannot be read leaves the box empty; the report prints anyway.
        try {
            // A null result means no logo and gives an empty image, the same as a failed read.
            const std::unique_ptr<QImage> logo = LogotipoEmpresa();
            imgLogotipo->setImage(logo ? *logo : QImage());
        } catch (...) {
            imgLogotipo->setImage(QImage());
        }
    }

    // With a closed or empty query no field is read and the three boxes stay clear.
    const bool temLinha = Q_Relatorio->isActive() && !Q_Relatorio->isEmpty();
    // Cleared first, so a report reopened on another batch does not keep the previous ticks.
    chkEstoque->setChecked(false);
    chkAplicacaoDireta->setChecked(false);
    chkPrioridadeCompra->setChecked(false);
    if (temLinha) {
        const Field& tipo = Q_Relatorio->fieldByName(QStringLiteral("TIPO"));
        // 1 ticks the first box and 2 the second; null or any other value leaves both clear.
        if (!tipo.isNull()) {
            chkEstoque->setChecked(tipo.value().toLongLong() == 1);
            chkAplicacaoDireta->setChecked(tipo.value().toLongLong() == 2);
        }
        const Field& prioridade = Q_Relatorio->fieldByName(QStringLiteral("PRIORIDADE_COMPRA"));
        // Any number other than zero counts as priority; null does not.
        chkPrioridadeCompra->setChecked(!prioridade.isNull() && prioridade.value().toDouble() != 0);
    }

    // Caption and name replace the whole text, so printing twice does not append the name twice.
    lblUsuario->setText(tr("Usuário: ") + UsuarioBanco());
}

} // namespace vorta
