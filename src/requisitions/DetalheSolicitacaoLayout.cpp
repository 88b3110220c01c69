// The requisition screen's controls: building them, binding them to the requisition row and
// their captions in the active language.
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"

#include "DataSource.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FormParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <iterator>

namespace vorta {

namespace {

// The parent owns the widget and deletes it, so callers keep plain pointers. The object name lets
// findChild and style sheets reach the control.
template <typename W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The fixed size keeps the search buttons equal from row to row. The dots need no translation, so
// they are set here and not in retranslateUi.
SpeedButton* botaoPesquisa(QWidget* parent, const char* name) {
    auto* b = named<SpeedButton>(parent, name);
    b->setText(QStringLiteral("..."));
    b->setFixedSize(24, 22);
    return b;
}

// A template, so it fits edits, labels, memos and the other bound controls alike; a type needs
// only setDataSource and setDataField.
template <typename W> void liga(W* w, DataSource* source, const char* field) {
    w->setDataSource(source);
    w->setDataField(QString::fromLatin1(field));
}

} // namespace

// ---- building

void TF_Detalhe_Solicitacao_Compra_Usuario::buildHeader(QWidget* area) {
    // The controls are created as children of the panel and then arranged in its grid. Captions
    // stay empty until retranslateUi runs, which lets the language change without rebuilding
    // anything.
    Panel_Cabecalho = named<QFrame>(area, "Panel_Cabecalho");
    QWidget* p = Panel_Cabecalho;
    rgTipoSolicitacao = named<DbRadioGroup>(p, "rgTipoSolicitacao");
    rgTipoSolicitacao->setColumns(2);
    // Values are matched to options by position: the first option stands for "1" and the second
    // for "2" in TIPO. The captions in retranslateUi and the indexes tested in tipoEscolhido use
    // the same order.
    rgTipoSolicitacao->setValues({QStringLiteral("1"), QStringLiteral("2")});
    lblEmpresa = named<QLabel>(p, "lblEmpresa");
    DBEdit1 = named<DbEdit>(p, "DBEdit1");
    DBEdit1->setFixedWidth(60);
    b_Empresa = botaoPesquisa(p, "b_Empresa");
    lblRazaoSocial = named<DbLabel>(p, "lblRazaoSocial");
    lblSolicitacao = named<QLabel>(p, "lblSolicitacao");
    edtAnoSolicitacao = named<DbEdit>(p, "edtAnoSolicitacao");
    edtAnoSolicitacao->setFixedWidth(45);
    edtNumeroSolicitacao = named<DbEdit>(p, "edtNumeroSolicitacao");
    edtNumeroSolicitacao->setFixedWidth(90);
    lblData = named<QLabel>(p, "lblData");
    edtData = named<DbDateEdit>(p, "edtData");

    auto* g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    // Spans both header rows, so the company line and the number line sit to its right.
    g->addWidget(rgTipoSolicitacao, 0, 0, 2, 1);
    g->addWidget(lblEmpresa, 0, 1);
    auto* empresa = new QHBoxLayout;
    empresa->addWidget(DBEdit1);
    empresa->addWidget(b_Empresa);
    empresa->addWidget(lblRazaoSocial, 1);
    // The company line covers columns 2 to 4, the same width that the number, the date caption and
    // the date share in the row below.
    g->addLayout(empresa, 0, 2, 1, 3);
    g->addWidget(lblSolicitacao, 1, 1);
    auto* numero = new QHBoxLayout;
    numero->addWidget(edtAnoSolicitacao);
    numero->addWidget(edtNumeroSolicitacao);
    numero->addStretch();
    g->addLayout(numero, 1, 2);
    g->addWidget(lblData, 1, 3);
    g->addWidget(edtData, 1, 4);
    // Column 2 takes the spare width, which pushes the date to the right edge while the number
    // edits keep their fixed size.
    g->setColumnStretch(2, 1);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::buildPages(QWidget* area) {
    PageControl1 = named<QTabWidget>(area, "PageControl1");
    tsGeral = named<QWidget>(PageControl1, "tsGeral");
    tsAnexos = named<QWidget>(PageControl1, "tsAnexos");
    // The order of these two calls fixes the tab indexes, 0 for the general page and 1 for the
    // attachments, which retranslateUi uses to set the titles.
    PageControl1->addTab(tsGeral, QString());
    PageControl1->addTab(tsAnexos, QString());
}

// Needs buildPages to have run, since the controls are children of tsGeral. It creates the
// controls first, then fills the consumption group, stacks the rows in the left grid, sets the
// stock panel beside them and finally chains the tab order.
void TF_Detalhe_Solicitacao_Compra_Usuario::buildGeral() {
    QWidget* t = tsGeral;
    lblAlmoxarifado = named<QLabel>(t, "lblAlmoxarifado");
    DBEdit13 = named<DbEdit>(t, "DBEdit13");
    B_Almoxarifado = botaoPesquisa(t, "B_Almoxarifado");
    lblNomeAlmoxarifado = named<DbLabel>(t, "lblNomeAlmoxarifado");
    lblMaterial = named<QLabel>(t, "lblMaterial");
    DBEdit2 = named<DbEdit>(t, "DBEdit2");
    SpeedButton6 = botaoPesquisa(t, "SpeedButton6");
    lblNomeMaterial = named<DbLabel>(t, "lblNomeMaterial");
    lblFamilia = named<QLabel>(t, "lblFamilia");
    lblNomeFamilia = named<DbLabel>(t, "lblNomeFamilia");
    lblGrupo = named<QLabel>(t, "lblGrupo");
    lblNomeGrupo = named<DbLabel>(t, "lblNomeGrupo");
    lblMarca = named<QLabel>(t, "lblMarca");
    edtMarca = named<DbEdit>(t, "edtMarca");
    lblQtde = named<QLabel>(t, "lblQtde");
    edtQuantidade = named<DbEdit>(t, "edtQuantidade");
    lblUnidadeMedida = named<DbLabel>(t, "lblUnidadeMedida");
    lblPrevisaoEntrega = named<QLabel>(t, "lblPrevisaoEntrega");
    edtPrevisaoEntrega = named<DbDateEdit>(t, "edtPrevisaoEntrega");
    lblSolicitante = named<QLabel>(t, "lblSolicitante");
    DBEdit11 = named<DbEdit>(t, "DBEdit11");
    b_usuario = botaoPesquisa(t, "b_usuario");
    lblNomeFuncionario = named<DbLabel>(t, "lblNomeFuncionario");
    lblOrdemServico = named<QLabel>(t, "lblOrdemServico");
    edtOrdemServico = named<DbEdit>(t, "edtOrdemServico");
    btnOrdemServico = botaoPesquisa(t, "btnOrdemServico");
    lblDescricaoOrdemServico = named<QLabel>(t, "lblDescricaoOrdemServico");
    chkPrioridade = named<DbCheckBox>(t, "chkPrioridade");
    // These are the values exchanged with PRIORIDADE for the ticked and the unticked box.
    chkPrioridade->setValueChecked(QStringLiteral("1"));
    chkPrioridade->setValueUnchecked(QStringLiteral("0"));
    lblObservacao = named<QLabel>(t, "lblObservacao");
    mmObservacao = named<DbMemo>(t, "mmObservacao");
    // Limits the text at entry to 1024 characters; the internal-use memo below stops at 250.
    mmObservacao->setMaxLength(1024);
    lblUsoInterno = named<QLabel>(t, "lblUsoInterno");
    mmUsoInterno = named<DbMemo>(t, "mmUsoInterno");
    mmUsoInterno->setMaxLength(250);

    gbClassificacaoConsumo = named<QGroupBox>(t, "gbClassificacaoConsumo");
    // The height is fixed, so the group keeps its size while the memos above it take the spare
    // height. Its two rows have to fit, which is why the margins and spacing below are small.
    gbClassificacaoConsumo->setFixedHeight(kAlturaClassificacao);
    // The account and cost-object controls are children of the group box, so hiding the box hides
    // all of them with it.
    QWidget* c = gbClassificacaoConsumo;
    lblEmpenho = named<QLabel>(c, "lblEmpenho");
    DBEdit14 = named<DbEdit>(c, "DBEdit14");
    SpeedButton5 = botaoPesquisa(c, "SpeedButton5");
    lblDescricaoEmpenho = named<DbLabel>(c, "lblDescricaoEmpenho");
    lblObjetoCusto = named<QLabel>(c, "lblObjetoCusto");
    DBEdit12 = named<DbEdit>(c, "DBEdit12");
    SpeedButton4 = botaoPesquisa(c, "SpeedButton4");
    lblDescObjetoCusto = named<DbLabel>(c, "lblDescObjetoCusto");
    auto* cg = new QGridLayout(c);
    cg->setContentsMargins(6, 2, 6, 2);
    cg->setVerticalSpacing(2);
    cg->addWidget(lblEmpenho, 0, 0);
    cg->addWidget(DBEdit14, 0, 1);
    cg->addWidget(SpeedButton5, 0, 2);
    cg->addWidget(lblDescricaoEmpenho, 0, 3);
    cg->addWidget(lblObjetoCusto, 1, 0);
    cg->addWidget(DBEdit12, 1, 1);
    cg->addWidget(SpeedButton4, 1, 2);
    cg->addWidget(lblDescObjetoCusto, 1, 3);
    // Only the description column grows, so the edits and buttons of both rows stay aligned.
    cg->setColumnStretch(3, 1);

    // One width for the code edits puts the search buttons beside them in line down the page.
    for (DbEdit* e : {DBEdit13, DBEdit2, DBEdit11, edtOrdemServico, DBEdit14, DBEdit12})
        e->setFixedWidth(80);
    edtQuantidade->setFixedWidth(100);

    auto* left = new QGridLayout;
    left->setVerticalSpacing(3);
    int row = 0;
    // Adds one line made of caption, edit, search button and name. The row number is captured by
    // reference and moves on only when the second cell is added, so the caption and its fields
    // share a row: the warehouse gets row 0 and the material row 1. The name is taken as a QLabel
    // because the service order uses a plain label where the others use a bound one.
    auto codigo = [&](QLabel* caption, DbEdit* edit, SpeedButton* button, QLabel* name) {
        left->addWidget(caption, row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(edit);
        h->addWidget(button);
        h->addWidget(name, 1);
        left->addLayout(h, row++, 1);
    };
    codigo(lblAlmoxarifado, DBEdit13, B_Almoxarifado, lblNomeAlmoxarifado);
    codigo(lblMaterial, DBEdit2, SpeedButton6, lblNomeMaterial);
    {
        // Family and group share one row, placed in the second column only, so they line up under
        // the material they belong to.
        auto* h = new QHBoxLayout;
        h->setSpacing(6);
        h->addWidget(lblFamilia);
        h->addWidget(lblNomeFamilia, 1);
        h->addSpacing(12);
        h->addWidget(lblGrupo);
        h->addWidget(lblNomeGrupo, 1);
        left->addLayout(h, row++, 1);
    }
    left->addWidget(lblMarca, row, 0);
    left->addWidget(edtMarca, row++, 1);
    {
        // The row number isn't advanced here; the line that adds the fields does it, which keeps
        // the caption beside them.
        left->addWidget(lblQtde, row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(edtQuantidade);
        h->addWidget(lblUnidadeMedida);
        h->addStretch();
        h->addWidget(lblPrevisaoEntrega);
        h->addWidget(edtPrevisaoEntrega);
        left->addLayout(h, row++, 1);
    }
    codigo(lblSolicitante, DBEdit11, b_usuario, lblNomeFuncionario);
    codigo(lblOrdemServico, edtOrdemServico, btnOrdemServico, lblDescricaoOrdemServico);
    left->addWidget(chkPrioridade, row++, 1);
    left->addWidget(lblObservacao, row, 0, Qt::AlignTop);
    left->addWidget(mmObservacao, row++, 1);
    left->addWidget(lblUsoInterno, row, 0, Qt::AlignTop);
    left->addWidget(mmUsoInterno, row++, 1);
    // Spans both columns, so the group uses the full width of the left side.
    left->addWidget(gbClassificacaoConsumo, row++, 0, 1, 2);
    left->setColumnStretch(1, 1);
    // Both rows are counted back from the end. After the group in row 10 the counter stands at 11,
    // so row 8, the observation, gets two parts of the spare height and row 9, the internal-use
    // memo, gets one. A row added after the memos shifts these offsets.
    left->setRowStretch(row - 3, 2);
    left->setRowStretch(row - 2, 1);

    // Must come before Panel_Estoque is added to the layout below, because this call creates it.
    buildEstoque(t);
    auto* h = new QHBoxLayout(t);
    h->setContentsMargins(6, 6, 6, 6);
    // The left side takes the spare width, as the stock panel has a fixed one.
    h->addLayout(left, 1);
    h->addWidget(Panel_Estoque);

    // Tab order as the user fills the form.
    QWidget* const ordem[] = {
        DBEdit13,        B_Almoxarifado,     DBEdit2,      SpeedButton6, edtMarca,
        edtQuantidade,   edtPrevisaoEntrega, DBEdit11,     b_usuario,    edtOrdemServico,
        btnOrdemServico, chkPrioridade,      mmObservacao, mmUsoInterno, DBEdit14,
        SpeedButton5,    DBEdit12,           SpeedButton4};
    // Each call links one control to the next, so the calls have to run in list order. Starting at
    // 1 gives 17 links for the 18 controls.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// Builds the three boxes of figures in a fixed-width column. The value labels are plain labels
// without a field binding; preencheEstoque writes their texts.
void TF_Detalhe_Solicitacao_Compra_Usuario::buildEstoque(QWidget* parent) {
    Panel_Estoque = named<QFrame>(parent, "Panel_Estoque");
    Panel_Estoque->setFixedWidth(250);
    auto* v = new QVBoxLayout(Panel_Estoque);
    v->setContentsMargins(0, 0, 0, 0);
    // The lists carry the addresses of the member pointers, because the labels don't exist yet and
    // the lambda stores each new one in its member. Caption and value are paired only by their
    // position in the two lists.
    auto grupo = [&](const char* name,
                     std::initializer_list<std::pair<QLabel**, const char*>> rotulos,
                     std::initializer_list<std::pair<QLabel**, const char*>> valores) {
        auto* box = named<QGroupBox>(Panel_Estoque, name);
        auto* g = new QGridLayout(box);
        g->setContentsMargins(6, 2, 6, 2);
        g->setVerticalSpacing(2);
        int row = 0;
        for (const auto& [label, labelName] : rotulos)
            *label = named<QLabel>(box, labelName), g->addWidget(*label, row++, 0);
        // Starts again at the top, so the first value lands beside the first caption, the second
        // beside the second, and so on.
        row = 0;
        for (const auto& [value, valueName] : valores) {
            *value = named<QLabel>(box, valueName);
            (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            (*value)->setFrameShape(QFrame::StyledPanel);
            (*value)->setMinimumWidth(80);
            g->addWidget(*value, row++, 1);
        }
        v->addWidget(box);
        return box;
    };
    gbEstoque = grupo("gbEstoque",
                      {{&lblEstoqueAtual, "lblEstoqueAtual"},
                       {&lblEstoqueMinimo, "lblEstoqueMinimo"},
                       {&lblEstoqueMaximo, "lblEstoqueMaximo"}},
                      {{&txtEstoqueAtual, "txtEstoqueAtual"},
                       {&txtEstoqueMinimo, "txtEstoqueMinimo"},
                       {&txtEstoqueMaximo, "txtEstoqueMaximo"}});
    gbConsumo = grupo("gbConsumo",
                      {{&lblConsumoMesAtual, "lblConsumoMesAtual"},
                       {&lblConsumoMesAnterior, "lblConsumoMesAnterior"},
                       {&lblConsumoMedio, "lblConsumoMedio"}},
                      {{&txtConsumoMesAtual, "txtConsumoMesAtual"},
                       {&txtConsumoMesAnterior, "txtConsumoMesAnterior"},
                       {&txtConsumoMedio, "txtConsumoMedio"}});
    gbPendentes = grupo("gbPendentes",
                        {{&lblSolicitacoesPendentes, "lblSolicitacoesPendentes"},
                         {&lblOrdensPendentes, "lblOrdensPendentes"},
                         {&lblPrecoUltimaCompra, "lblPrecoUltimaCompra"}},
                        {{&txtSolicitacoesPendentes, "txtSolicitacoesPendentes"},
                         {&txtOrdensPendentes, "txtOrdensPendentes"},
                         {&txtPrecoUltimaCompra, "txtPrecoUltimaCompra"}});
    // Starts hidden; preencheEstoque shows it once the pending requisitions figure isn't zero.
    B_SolicitacoesPendentes = named<SpeedButton>(gbPendentes, "B_SolicitacoesPendentes");
    B_SolicitacoesPendentes->setFixedSize(190, 24);
    B_SolicitacoesPendentes->setVisible(false);
    // The cast holds because the lambda gave this box a QGridLayout. The three figures use rows 0
    // to 2, so the button takes row 3 across both columns.
    static_cast<QGridLayout*>(gbPendentes->layout())
        ->addWidget(B_SolicitacoesPendentes, 3, 0, 1, 2);
    // The stretch takes the spare height and keeps the boxes together at the top.
    v->addStretch();
    // Gives the panel a zero display until a material's figures are loaded.
    for (QLabel* l : {txtEstoqueAtual, txtEstoqueMinimo, txtEstoqueMaximo, txtConsumoMesAtual,
                      txtConsumoMesAnterior, txtConsumoMedio, txtSolicitacoesPendentes,
                      txtOrdensPendentes, txtPrecoUltimaCompra})
        l->setText(QStringLiteral("0,00"));
}

// Needs all the controls built. The names are those used by the exit handlers, so a value they
// write to the row appears in the bound control: DBEdit14Exit writes DESCRICAO_EMPENHO, and
// lblDescricaoEmpenho shows it. The service order's description has no field here, as its label is
// a plain one.
void TF_Detalhe_Solicitacao_Compra_Usuario::bindAll() {
    DataSource* ds = dsSolicitacaoCompra;
    liga(rgTipoSolicitacao, ds, "TIPO");
    liga(DBEdit1, ds, "CODIGO_EMPRESA");
    liga(lblRazaoSocial, ds, "RAZAO_SOCIAL");
    liga(edtAnoSolicitacao, ds, "ANO_SOLICITACAO");
    liga(edtNumeroSolicitacao, ds, "NUMERO_SOLICITACAO");
    liga(edtData, ds, "DATA");
    liga(DBEdit13, ds, "CODIGO_ALMOXARIFADO");
    liga(lblNomeAlmoxarifado, ds, "NOME_ALMOXARIFADO");
    liga(DBEdit2, ds, "CODIGO_MATERIAL");
    liga(lblNomeMaterial, ds, "MATERIAL");
    liga(lblNomeFamilia, ds, "FAMILIA");
    liga(lblNomeGrupo, ds, "GRUPO");
    liga(lblUnidadeMedida, ds, "UNIDADE_MEDIDA");
    liga(edtMarca, ds, "MARCA");
    liga(edtQuantidade, ds, "QUANTIDADE");
    liga(edtPrevisaoEntrega, ds, "PREVISAO_ENTREGA");
    liga(DBEdit11, ds, "CODIGO_FUNCIONARIO");
    liga(lblNomeFuncionario, ds, "NOME_FUNCIONARIO");
    liga(edtOrdemServico, ds, "SEQUENCIAL_ORDEM_SERVICO");
    liga(chkPrioridade, ds, "PRIORIDADE");
    liga(mmObservacao, ds, "OBSERVACAO");
    liga(mmUsoInterno, ds, "USO_INTERNO");
    liga(DBEdit14, ds, "CODIGO_EMPENHO");
    liga(lblDescricaoEmpenho, ds, "DESCRICAO_EMPENHO");
    liga(DBEdit12, ds, "CODIGO_OBJETO_CUSTO_ORCAMENTO");
    liga(lblDescObjetoCusto, ds, "DESC_OBJETO_CUSTO_ORCAMENTO");
}

// Only sets texts, so it can run again whenever the language changes. It dereferences the
// controls, so the build methods must have run before the first call.
void TF_Detalhe_Solicitacao_Compra_Usuario::retranslateUi() {
    TF_DetailGrid2::retranslateUi();
    setWindowTitle(tr("Detalhe Solicitação de Compra"));
    rgTipoSolicitacao->setTitle(tr("Tipo Solicitação"));
    // Keep this order when translating or editing: position 0 is stock and position 1 is direct
    // application, both for the stored values and for the checks by index.
    rgTipoSolicitacao->setItems({tr("Estoque"), tr("Aplicação Direta")});
    lblEmpresa->setText(tr("Empresa"));
    lblSolicitacao->setText(tr("Solicitação"));
    lblData->setText(tr("Data"));
    // The indexes come from the order of the addTab calls in buildPages.
    PageControl1->setTabText(0, tr("Geral"));
    PageControl1->setTabText(1, tr("Anexos"));
    lblAlmoxarifado->setText(tr("Almoxarifado"));
    lblMaterial->setText(tr("Material"));
    lblFamilia->setText(tr("Família"));
    lblGrupo->setText(tr("Grupo"));
    lblMarca->setText(tr("Marca"));
    lblQtde->setText(tr("Qtde"));
    lblPrevisaoEntrega->setText(tr("Prev. Entrega"));
    lblSolicitante->setText(tr("Solicitante"));
    lblOrdemServico->setText(tr("Ordem Serviço"));
    chkPrioridade->setText(tr("Prioridade Compra?"));
    lblObservacao->setText(tr("Observação"));
    lblUsoInterno->setText(tr("Uso Interno"));
    gbClassificacaoConsumo->setTitle(tr("Classificação Consumo"));
    // The caption depends on the plan setting as well as the language, so it is right only for the
    // value held at the time of the call; a later change of the setting needs another call.
    lblEmpenho->setText(plano_contas_unificado == 1 ? tr("Conta Contábil") : tr("Empenho"));
    lblObjetoCusto->setText(tr("Objeto Custo"));
    gbEstoque->setTitle(tr("Estoque"));
    lblEstoqueAtual->setText(tr("Atual"));
    lblEstoqueMinimo->setText(tr("Mínimo"));
    lblEstoqueMaximo->setText(tr("Máximo"));
    gbConsumo->setTitle(tr("Consumo"));
    lblConsumoMesAtual->setText(tr("Mês atual"));
    lblConsumoMesAnterior->setText(tr("Mês anterior"));
    lblConsumoMedio->setText(tr("Consumo Médio"));
    gbPendentes->setTitle(tr("Solicitações e Compras Pendentes"));
    lblSolicitacoesPendentes->setText(tr("Solicitações Pendentes"));
    lblOrdensPendentes->setText(tr("Ordens Pendentes"));
    lblPrecoUltimaCompra->setText(tr("Preço da última compra"));
    B_SolicitacoesPendentes->setText(tr("Solicitações Pendentes"));
}

} // namespace vorta
