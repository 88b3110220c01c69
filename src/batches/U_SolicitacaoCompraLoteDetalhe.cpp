/*
 * Runs the edit screen of one requisition batch: the header lives in MainTable and its items in
 * Q_SolicitacaoCompra, whose changes are cached until applied. The caller sets the mode and the
 * write-off setting before showing; FormShow turns the mode and the user's rights into
 * m_somenteLeitura, connects the header, reads the items and sets the controls. Each item action
 * first stores a changed header, then hands the item query to the requisition screen in m_tela,
 * and finally reads the items again whatever happened. Closing and reopening both go through
 * gravaSituacao, which writes the stamps and the report in one transaction. Item posts, item
 * deletes and the closing itself check the stored batch row through travaLoteAberto, so a batch
 * closed elsewhere is noticed.
 */
#include "U_SolicitacaoCompraLoteDetalhe.h"

#include "SolicitacaoCompraUpdate.h"

#include "RelatorioFechamento.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "ValidacaoItemSolicitacao.h"

#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbLabel.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "DetailParts.h"
#include "Dialogs.h"
#include "Query.h"
#include "RecordChanges.h"
#include "U_VORTA.h"
#include "UpdateSql.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <iterator>

namespace vorta {

namespace {

// The batch's items with the names the grid and the requisition screen show, in key order.
const char* const kItens = R"(SELECT v.*,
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
 WHERE v.id_solicitacao_lote = :id_solicitacao_lote
 ORDER BY v.ano_solicitacao, v.numero_solicitacao)";

// The employee of the database user; several share a user name: the lowest code.
const char* const kFuncionarioUsuario =
    R"(SELECT /*PRG# 0000*/ codigo_objeto_custo, codigo_funcionario FROM VORTA_RH.Funcionario
 WHERE UPPER(username) = UPPER(:username) 
 ORDER BY codigo_funcionario)";

// pesquisa fills :empresa with the batch's company, the same condition dbedtAlmoxarifadoExit uses
// when it checks the chosen code.
const char* const kPesqAlmoxarifado =
    R"(SELECT CODIGO_ALMOXARIFADO AS "Código", NOME AS "Nome"
  FROM VORTA_MAT.ALMOXARIFADO
 WHERE CODIGO_EMPRESA = :empresa)";

// Limited to the batch's company like the check in dbedtSolicitanteExit; an employee of another
// company would be refused there.
const char* const kPesqSolicitante = R"(SELECT CODIGO_FUNCIONARIO AS "Código", NOME AS "Nome"
  FROM VORTA_RH.FUNCIONARIO
 WHERE CODIGO_EMPRESA = :empresa)";

// Only open orders are offered; the exit accepts any order of the company.
const char* const kPesqOrdemServico = R"(SELECT /*prg# 1597*/ sequencial_ordem_servico AS "Código",
       data_abertura AS "Data Abertura",
       descricao_ordem_servico AS "Descrição"
  FROM VORTA_MAN.ORDEM_SERVICO
 WHERE data_pre_encerramento IS NULL
   AND data_encerramento IS NULL
   AND codigo_empresa = :empresa
 ORDER BY data_abertura DESC, sequencial_ordem_servico)";

// The report is written by its own statement, apart from the header's cached update, and
// gravaRelatorio expects it to hit exactly one row.
const char* const kRelatorio = R"(UPDATE VORTA_MAT.SOLICITACAO_LOTE
   SET RELATORIO_APROVACAO = :RELATORIO_APROVACAO
 WHERE ID_SOLICITACAO_LOTE = :ID_SOLICITACAO_LOTE)";

// A literal NULL, so that removing the report needs no blob parameter.
const char* const kRelatorioNulo = R"(UPDATE VORTA_MAT.SOLICITACAO_LOTE
   SET RELATORIO_APROVACAO = NULL
 WHERE ID_SOLICITACAO_LOTE = :ID_SOLICITACAO_LOTE)";

// The batch's closing stamps as stored, read inside an item's save or the closing itself. On
// PostgreSQL the row stays locked until that transaction ends, so a closing and an item save
// of one batch run one after the other; on SQLite the save's write lock already does this.
const char* const kSituacaoLote = R"(SELECT data_fechamento, usuario_fechamento
  FROM vorta_mat.solicitacao_lote
 WHERE id_solicitacao_lote = :id_solicitacao_lote)";

// An item that has left "waiting for approval" keeps the batch closed.
const char* const kItemImpedeReabertura = R"(SELECT CASE WHEN EXISTS (
         SELECT 1 FROM vorta_mat.solicitacao_compra s
          WHERE s.id_solicitacao_lote = :id_solicitacao_lote
            AND (COALESCE(s.aprovado, '') <> 'P' OR s.data_aprovacao IS NOT NULL))
       THEN 1 ELSE 0 END AS impede)";

// The search texts carry accented column titles such as "Código", so they must be decoded as
// UTF-8; a Latin-1 conversion would garble them.
QString sql(const char* text) {
    return QString::fromUtf8(text);
}

// The status colours of every requisition grid (Windows colour values).
const QColor kRoxo = windowsColor(0x800080);
const QColor kVerde = windowsColor(0x008000);
// Windows colour values keep red in the low byte and blue in the high one: 0x0000FF is red here,
// and 0xFF0000 below is blue.
const QColor kVermelho = windowsColor(0x0000FF);
const QColor kAzul = windowsColor(0xFF0000);
const QColor kPreto = windowsColor(0x000000);
const QColor kCinza = windowsColor(0x808080);

// The header values a new item copies.
const char* const kCamposDoLote[] = {"CODIGO_ALMOXARIFADO", "CODIGO_FUNCIONARIO",       "ORIGEM",
                                     "PRIORIDADE",          "SEQUENCIAL_ORDEM_SERVICO", "TIPO",
                                     "USO_INTERNO"};

// One grid column as data. The caption is not part of it, because retranslateUi sets captions by
// position whenever the texts are built.
struct Coluna {
    const char* field;
    int width;
    bool visible;
};

// The order is tied to the titulos array in retranslateUi: the first eleven entries take their
// captions from there by index, and the four hidden ones stay last without a caption. Inserting or
// moving a column here needs the same change there.
const Coluna kColunas[] = {
    {"ID_SOLICITACAO_COMPRA", 55, true},
    {"ANO_SOLICITACAO", 40, true},
    {"NUMERO_SOLICITACAO", 80, true},
    {"CODIGO_MATERIAL", 60, true},
    {"MATERIAL", 230, true},
    {"QUANTIDADE", 60, true},
    {"CODIGO_UNIDADE_MEDIDA", 40, true},
    {"CODIGO_OBJETO_CUSTO_ORCAMENTO", 80, true},
    {"CODIGO_EMPENHO", 90, true},
    {"DATA_APROVACAO", 115, true},
    {"AUTORIZANTE", 100, true},
    {"APROVADO", 40, false},
    {"ORDEM_COMPRA", 40, false},
    {"NUMERO_PROCESSO", 40, false},
    {"DATA_BAIXA", 40, false},
};

// The parent owns the widget, so callers may keep plain pointers. The object name is the name of
// the member that holds it.
template <typename W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

template <typename W> void bind(W* w, DataSource* source, const char* field) {
    w->setDataSource(source);
    w->setDataField(QString::fromLatin1(field));
}

// An invalid colour leaves the label in the normal text colour, which is how the "Compradas"
// caption is made.
QLabel* legenda(QWidget* parent, const char* name, const QColor& color) {
    auto* label = named<QLabel>(parent, name);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Runs ACTION, then AFTER however ACTION ended. When ACTION failed, a failure of AFTER (the
// connection may be what failed) is dropped: ACTION's is the one the user must read, and a
// second exception must never leave a scope that is already unwinding.
void eDepois(const std::function<void()>& action, const std::function<void()>& after) {
    try {
        action();
    } catch (...) {
        try {
            after();
        } catch (...) {
        }
        // The inner handler has ended by now, so this rethrows the exception of the action and not
        // the one that was dropped.
        throw;
    }
    // Stands outside the try block on purpose: after a successful action a failure here must reach
    // the caller, and inside the block it would run the step a second time.
    after();
}

// Text made of blanks counts as empty, just like null; zero does not, as its text is "0".
bool vazio(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// F3 in a code editor, as the editor's key-down handler sees it.
class TeclaF3 : public GuardedEventFilter {
public:
    TeclaF3(QObject* editor, std::function<void(QObject*, int&)> handler)
        : GuardedEventFilter(editor), m_handler(std::move(handler)) {
        editor->installEventFilter(this);
    }

protected:
    // The handler gets the key by reference and sets it to 0 when it has dealt with it. F3 is then
    // swallowed; if the handler leaves the key alone, because the search button is disabled, the
    // event goes on to the editor.
    bool filterEvent(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_F3)
            return false;
        m_handler(watched, key);
        return key == 0;
    }

private:
    std::function<void(QObject*, int&)> m_handler;
};

} // namespace

// ---- creation

TF_SolicitacaoCompraLoteDetalhe::TF_SolicitacaoCompraLoteDetalhe(QWidget* parent)
    : TF_DetailGrid5(parent) {
    setObjectName(QStringLiteral("F_SolicitacaoCompraLoteDetalhe"));
    resize(900, 660);

    // The queries come first because buildItems connects the grid to DS_SolicitacaoCompra. All
    // widgets must exist before the layouts below place them.
    buildQueries();
    buildHeader();
    buildItems();

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    auto* topo = new QHBoxLayout;
    auto* cabecalho = new QGridLayout;
    cabecalho->addWidget(lblLote, 0, 0);
    cabecalho->addWidget(txtLote, 0, 1);
    cabecalho->addWidget(lblEmpresa, 0, 2);
    cabecalho->addWidget(txtEmpresa, 0, 3, 1, 3);
    cabecalho->addWidget(lblData, 1, 0);
    cabecalho->addWidget(edtData, 1, 1);
    cabecalho->addWidget(lblDescricao, 1, 2);
    cabecalho->addWidget(edtDescricao, 1, 3, 1, 3);
    cabecalho->addWidget(rdgTipoSolicitacao, 2, 0, 1, 2);
    cabecalho->addWidget(dbchkPrioridadeCompra, 2, 2, 1, 2);
    cabecalho->addWidget(lblAlmoxarifado, 3, 0);
    cabecalho->addWidget(dbedtAlmoxarifado, 3, 1);
    cabecalho->addWidget(btnPesqAlmoxarifado, 3, 2);
    cabecalho->addWidget(lblDescAlmoxarifado, 3, 3, 1, 3);
    cabecalho->addWidget(lblSolicitante, 4, 0);
    cabecalho->addWidget(dbedtSolicitante, 4, 1);
    cabecalho->addWidget(btnPesquisaSolicitante, 4, 2);
    cabecalho->addWidget(cxdblblNome_solicitante, 4, 3, 1, 3);
    cabecalho->addWidget(lblOrdemServico, 5, 0);
    cabecalho->addWidget(dbedtOrdemSErvico, 5, 1);
    cabecalho->addWidget(btnPesquisaOrdemServico, 5, 2);
    cabecalho->addWidget(lblUsoInterno, 6, 0);
    cabecalho->addWidget(dbmmUsoInterno, 6, 1, 1, 5);
    // Column 5 alone takes the spare width, so the names and descriptions that span columns 3 to 5
    // grow while the code fields keep their size.
    cabecalho->setColumnStretch(5, 1);
    topo->addLayout(cabecalho, 1);
    topo->addWidget(grpSituacao, 0, Qt::AlignTop);
    layout->addLayout(topo);

    auto* itens = new QHBoxLayout;
    itens->addWidget(cxGridSolicitacaoDBTableView1, 1);
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(btnAdicionarSolicitacao);
    botoes->addWidget(btnModificaSolicitacao);
    botoes->addWidget(btnExcluiSolicitacao);
    botoes->addStretch(1);
    itens->addLayout(botoes);
    layout->addLayout(itens, 1);

    auto* legendas = new QHBoxLayout;
    for (QLabel* l : {lblLegendaAguardando, lblLegendaAprovadas, lblLegendaReprovadas,
                      lblLegendaEmCompra, lblLegendaCompradas, lblLegendaBaixadas})
        legendas->addWidget(l);
    legendas->addStretch(1);
    layout->addLayout(legendas);

    // The date is the first field a new batch fills.
    edtData->setFocus();

    // Must stay after the build methods, since it sets texts on the widgets they create. The
    // qualified name shows that, during construction, a further derived class's version would not
    // be called.
    TF_SolicitacaoCompraLoteDetalhe::retranslateUi();
}

// Defined here, where the requisition screen's full type is included, because destroying m_tela
// needs it.
TF_SolicitacaoCompraLoteDetalhe::~TF_SolicitacaoCompraLoteDetalhe() = default;

void TF_SolicitacaoCompraLoteDetalhe::buildQueries() {
    Q_SolicitacaoCompra = new Query(this);
    Q_SolicitacaoCompra->setObjectName(QStringLiteral("Q_SolicitacaoCompra"));
    Q_SolicitacaoCompra->setDatabaseName(DatabaseAliases::dataBase());
    // Item changes stay in memory until they are applied, which lets the item handlers discard
    // leftovers with cancelUpdates.
    Q_SolicitacaoCompra->setCachedUpdates(true);
    Q_SolicitacaoCompra->setSqlText(sql(kItens));
    UPD_SolicitacaoCompra = new UpdateSql(this);
    UPD_SolicitacaoCompra->setObjectName(QStringLiteral("UPD_SolicitacaoCompra"));
    // Has to run before the checked columns are read below: the list is read, extended by one
    // column and set back whole, so the columns already in it are kept.
    preparaUpdateSolicitacaoCompra(*UPD_SolicitacaoCompra);
    // An approval made meanwhile also shows in its date.
    QStringList conferidas = UPD_SolicitacaoCompra->checkedColumns();
    conferidas << QStringLiteral("DATA_APROVACAO");
    UPD_SolicitacaoCompra->setCheckedColumns(conferidas);
    Q_SolicitacaoCompra->setUpdateObject(UPD_SolicitacaoCompra);
    DS_SolicitacaoCompra = new DataSource(this);
    DS_SolicitacaoCompra->setObjectName(QStringLiteral("DS_SolicitacaoCompra"));
    DS_SolicitacaoCompra->setDataSet(Q_SolicitacaoCompra);

    // The events are tied to the query and not to a button, so they also run when the requisition
    // screen in m_tela opens, inserts or posts on this same query.
    Q_SolicitacaoCompra->afterOpen.connect([this](Query& q) { Q_SolicitacaoCompraAfterOpen(q); });
    Q_SolicitacaoCompra->afterInsert.connect(
        [this](Query& q) { Q_SolicitacaoCompraAfterInsert(q); });
    Q_SolicitacaoCompra->beforePost.connect([this](Query& q) { Q_SolicitacaoCompraBeforePost(q); });
    // A batch closed by another user since this screen read it takes no item changes.
    Q_SolicitacaoCompra->beforeDelete.connect([this](Query&) { travaLoteAberto(); });
}

void TF_SolicitacaoCompraLoteDetalhe::buildHeader() {
    QWidget* area = clientArea();
    // Left without a data set here; FormShow connects it to MainTable, and until then the bound
    // header widgets have no row to show.
    dsMainTable = new DataSource(this);
    dsMainTable->setObjectName(QStringLiteral("dsMainTable"));

    lblLote = named<QLabel>(area, "lblLote");
    txtLote = named<DbLabel>(area, "txtLote");
    lblEmpresa = named<QLabel>(area, "lblEmpresa");
    txtEmpresa = named<DbLabel>(area, "txtEmpresa");
    lblData = named<QLabel>(area, "lblData");
    edtData = named<DbDateEdit>(area, "edtData");
    lblDescricao = named<QLabel>(area, "lblDescricao");
    edtDescricao = named<DbEdit>(area, "edtDescricao");
    edtDescricao->setCharCase(DbEdit::CharCase::Upper);
    rdgTipoSolicitacao = named<DbRadioGroup>(area, "rdgTipoSolicitacao");
    // These stored values pair by position with the captions set in retranslateUi: "1" is Estoque
    // and "2" is Aplicação Direta. Changing the order of one list without the other would swap the
    // meaning of saved batches.
    rdgTipoSolicitacao->setValues({QStringLiteral("1"), QStringLiteral("2")});
    rdgTipoSolicitacao->setColumns(2);
    lblAlmoxarifado = named<QLabel>(area, "lblAlmoxarifado");
    dbedtAlmoxarifado = named<DbEdit>(area, "dbedtAlmoxarifado");
    btnPesqAlmoxarifado = named<SpeedButton>(area, "btnPesqAlmoxarifado");
    lblDescAlmoxarifado = named<DbLabel>(area, "lblDescAlmoxarifado");
    lblSolicitante = named<QLabel>(area, "lblSolicitante");
    dbedtSolicitante = named<DbEdit>(area, "dbedtSolicitante");
    btnPesquisaSolicitante = named<SpeedButton>(area, "btnPesquisaSolicitante");
    cxdblblNome_solicitante = named<DbLabel>(area, "cxdblblNome_solicitante");
    lblOrdemServico = named<QLabel>(area, "lblOrdemServico");
    dbedtOrdemSErvico = named<DbEdit>(area, "dbedtOrdemSErvico");
    btnPesquisaOrdemServico = named<SpeedButton>(area, "btnPesquisaOrdemServico");
    dbchkPrioridadeCompra = named<DbCheckBox>(area, "dbchkPrioridadeCompra");
    dbchkPrioridadeCompra->setValueChecked(QStringLiteral("1"));
    dbchkPrioridadeCompra->setValueUnchecked(QStringLiteral("0"));
    lblUsoInterno = named<QLabel>(area, "lblUsoInterno");
    dbmmUsoInterno = named<DbMemo>(area, "dbmmUsoInterno");
    dbmmUsoInterno->setMaximumHeight(60);

    grpSituacao = named<QGroupBox>(area, "grpSituacao");
    txtSituacao = named<DbLabel>(grpSituacao, "txtSituacao");
    QFont negrito = txtSituacao->font();
    negrito.setBold(true);
    txtSituacao->setFont(negrito);
    // The row keeps the Portuguese words the list writes; the screen captions them.
    txtSituacao->setShownAs([](const QString& situacao) {
        if (situacao == QLatin1String("FECHADA"))
            return tr("FECHADA");
        if (situacao == QLatin1String("ABERTA"))
            return tr("ABERTA");
        // A value other than the two known words is shown as it is stored.
        return situacao;
    });
    lblUsuarioFechamento = named<QLabel>(grpSituacao, "lblUsuarioFechamento");
    txtUsuarioFechamento = named<DbLabel>(grpSituacao, "txtUsuarioFechamento");
    lblDataFechamento = named<QLabel>(grpSituacao, "lblDataFechamento");
    txtDataFechamento = named<DbLabel>(grpSituacao, "txtDataFechamento");
    auto* situacao = new QGridLayout(grpSituacao);
    situacao->addWidget(txtSituacao, 0, 0, 1, 2);
    situacao->addWidget(lblUsuarioFechamento, 1, 0);
    situacao->addWidget(txtUsuarioFechamento, 1, 1);
    situacao->addWidget(lblDataFechamento, 2, 0);
    situacao->addWidget(txtDataFechamento, 2, 1);
    grpSituacao->setMinimumWidth(220);

    bind(txtLote, dsMainTable, "ID_SOLICITACAO_LOTE");
    bind(txtEmpresa, dsMainTable, "DESCRICAO_EMPRESA");
    bind(edtData, dsMainTable, "DATA_SOLICITACAO");
    bind(edtDescricao, dsMainTable, "DESCRICAO");
    bind(rdgTipoSolicitacao, dsMainTable, "TIPO");
    bind(dbedtAlmoxarifado, dsMainTable, "CODIGO_ALMOXARIFADO");
    bind(lblDescAlmoxarifado, dsMainTable, "DESCRICAO_ALMOXARIFADO");
    bind(dbedtSolicitante, dsMainTable, "CODIGO_FUNCIONARIO");
    bind(cxdblblNome_solicitante, dsMainTable, "NOME_FUNCIONARIO");
    bind(dbedtOrdemSErvico, dsMainTable, "SEQUENCIAL_ORDEM_SERVICO");
    bind(dbchkPrioridadeCompra, dsMainTable, "PRIORIDADE");
    bind(dbmmUsoInterno, dsMainTable, "USO_INTERNO");
    bind(txtSituacao, dsMainTable, "SITUACAO_FECHAMENTO");
    bind(txtUsuarioFechamento, dsMainTable, "USUARIO_FECHAMENTO");
    bind(txtDataFechamento, dsMainTable, "DATA_FECHAMENTO");

    btnFecharReabrir =
        ToolbarFrame{Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel}.addButton(
            QStringLiteral("btnFecharReabrir"));

    // Each code is checked when its editor is left. The same exit methods are also called directly
    // by pesquisa after a choice, so both ways of entering a code meet the same check.
    bindExit(dbedtAlmoxarifado, [this](QObject* s) { dbedtAlmoxarifadoExit(s); });
    bindExit(dbedtSolicitante, [this](QObject* s) { dbedtSolicitanteExit(s); });
    bindExit(dbedtOrdemSErvico, [this](QObject* s) { dbedtOrdemSErvicoExit(s); });
    // F3 presses the matching search button through the key-down methods, so keyboard and mouse
    // share one path.
    new TeclaF3(dbedtAlmoxarifado, [this](QObject* s, int& k) { dbedtAlmoxarifadoKeyDown(s, k); });
    new TeclaF3(dbedtSolicitante, [this](QObject* s, int& k) { dbedtSolicitanteKeyDown(s, k); });
    new TeclaF3(dbedtOrdemSErvico, [this](QObject* s, int& k) { dbedtOrdemSErvicoKeyDown(s, k); });

    connectGuarded(btnPesqAlmoxarifado, &QAbstractButton::clicked, this,
                   [this] { btnPesqAlmoxarifadoClick(btnPesqAlmoxarifado); });
    connectGuarded(btnPesquisaSolicitante, &QAbstractButton::clicked, this,
                   [this] { btnPesquisaSolicitanteClick(btnPesquisaSolicitante); });
    connectGuarded(btnPesquisaOrdemServico, &QAbstractButton::clicked, this,
                   [this] { btnPesquisaOrdemServicoClick(btnPesquisaOrdemServico); });
    connectGuarded(btnFecharReabrir, &QAbstractButton::clicked, this,
                   [this] { btnFecharReabrirClick(btnFecharReabrir); });
}

void TF_SolicitacaoCompraLoteDetalhe::buildItems() {
    QWidget* area = clientArea();
    auto* grid = named<DbGrid>(area, "cxGridSolicitacaoDBTableView1");
    cxGridSolicitacaoDBTableView1 = grid;
    // The style sheet Default: the colours of the batch list.
    grid->setEvenRowColor(windowsColor(15593713));
    grid->setHeaderColor(windowsColor(12377822));
    for (const Coluna& c : kColunas) {
        GridColumn column = GridColumn::make(QString::fromLatin1(c.field), QString(), c.width);
        column.visible = c.visible;
        // The index is kept because this caption depends on a setting: FormShow writes it, and
        // retranslateUi has to leave it alone.
        const int index = grid->addColumn(column);
        if (QLatin1String(c.field) == QLatin1String("CODIGO_EMPENHO"))
            m_colunaEmpenho = index;
    }
    // No cell can be edited in place; items change through the requisition screen, which works on
    // the same query.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setDataSource(DS_SolicitacaoCompra);
    // The colour depends on the row alone, so all cells of an item look the same. An invalid
    // colour keeps the grid's own.
    grid->setCellStyleHook([this](int row, int, CellStyle& style) {
        const QColor cor = corDoItem(row);
        if (cor.isValid())
            style.foreground = cor;
    });
    attachItemMenu(grid);

    btnAdicionarSolicitacao = named<SpeedButton>(area, "btnAdicionarSolicitacao");
    btnModificaSolicitacao = named<SpeedButton>(area, "btnModificaSolicitacao");
    btnExcluiSolicitacao = named<SpeedButton>(area, "btnExcluiSolicitacao");

    lblLegendaAguardando = legenda(area, "lblLegendaAguardando", kRoxo);
    lblLegendaAprovadas = legenda(area, "lblLegendaAprovadas", kVerde);
    lblLegendaReprovadas = legenda(area, "lblLegendaReprovadas", kVermelho);
    lblLegendaEmCompra = legenda(area, "lblLegendaEmCompra", kAzul);
    lblLegendaCompradas = legenda(area, "lblLegendaCompradas", QColor());
    lblLegendaBaixadas = legenda(area, "lblLegendaBaixadas", kCinza);
    // Hidden until FormShow knows from v_utiliza_baixa whether written-off items are told apart at
    // all.
    lblLegendaBaixadas->hide();

    connectGuarded(btnAdicionarSolicitacao, &QAbstractButton::clicked, this,
                   [this] { btnAdicionarSolicitacaoClick(btnAdicionarSolicitacao); });
    connectGuarded(btnModificaSolicitacao, &QAbstractButton::clicked, this,
                   [this] { btnModificaSolicitacaoClick(btnModificaSolicitacao); });
    connectGuarded(btnExcluiSolicitacao, &QAbstractButton::clicked, this,
                   [this] { btnExcluiSolicitacaoClick(btnExcluiSolicitacao); });
    // The menu actions and the double click below run the button handlers. Those test the button's
    // state through itemLiberado, so disabling a button also stops the other ways in.
    connectGuarded(Adiciona1, &QAction::triggered, this,
                   [this] { btnAdicionarSolicitacaoClick(Adiciona1); });
    connectGuarded(Modifica1, &QAction::triggered, this,
                   [this] { btnModificaSolicitacaoClick(Modifica1); });
    connectGuarded(Exclui1, &QAction::triggered, this,
                   [this] { btnExcluiSolicitacaoClick(Exclui1); });
    connectGuarded(grid, &DbGrid::cellDoubleClicked, this,
                   [this, grid] { btnModificaSolicitacaoClick(grid); });
}

void TF_SolicitacaoCompraLoteDetalhe::retranslateUi() {
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Detalhe Solicitação de Compra "));
    lblLote->setText(tr("Lote"));
    lblEmpresa->setText(tr("Empresa"));
    lblData->setText(tr("Data"));
    lblDescricao->setText(tr("Descrição"));
    rdgTipoSolicitacao->setTitle(tr("Tipo Solicitação"));
    rdgTipoSolicitacao->setItems({tr("Estoque"), tr("Aplicação Direta")});
    lblAlmoxarifado->setText(tr("Almoxarifado"));
    btnPesqAlmoxarifado->setText(QStringLiteral("..."));
    btnPesqAlmoxarifado->setToolTip(tr("Pesquisar Almoxarifado"));
    lblSolicitante->setText(tr("Solicitante"));
    btnPesquisaSolicitante->setText(QStringLiteral("..."));
    btnPesquisaSolicitante->setToolTip(tr("Pesquisar Solicitante"));
    lblOrdemServico->setText(tr("Ordem Serviço"));
    btnPesquisaOrdemServico->setText(QStringLiteral("..."));
    btnPesquisaOrdemServico->setToolTip(tr("Pesquisar Ordem Serviço"));
    dbchkPrioridadeCompra->setText(tr("Prioridade Compra"));
    lblUsoInterno->setText(tr("Uso Interno"));
    grpSituacao->setTitle(tr("Situação"));
    lblUsuarioFechamento->setText(tr("Usuário: "));
    lblDataFechamento->setText(tr("Data: "));
    btnFecharReabrir->setToolTip(tr("Fechar/Reabrir Solicitação"));
    // The constructor also comes through here, when there may be no header table or open row yet,
    // so both are tested before getSituacao reads the stamps.
    if (MainTable && MainTable->isActive() && getSituacao() == QLatin1String("F"))
        btnFecharReabrir->setText(tr("&Reabrir"));
    else
        btnFecharReabrir->setText(tr("&Fechar"));
    btnAdicionarSolicitacao->setText(tr("&Adiciona"));
    btnModificaSolicitacao->setText(tr("&Modifica"));
    btnExcluiSolicitacao->setText(tr("&Exclui"));
    lblLegendaAguardando->setText(tr("Aguardando Aprovação"));
    lblLegendaAprovadas->setText(tr("Aprovadas"));
    lblLegendaReprovadas->setText(tr("Reprovadas"));
    lblLegendaEmCompra->setText(tr("Em Compra"));
    lblLegendaCompradas->setText(tr("Compradas"));
    lblLegendaBaixadas->setText(tr("Baixadas"));

    DbGrid* grid = cxGridSolicitacaoDBTableView1;
    // In the order of kColunas. The empty entry holds the place of CODIGO_EMPENHO, index 8, so
    // that the two captions after it still land on the approval columns.
    const QString titulos[] = {tr("Chave"),
                               tr("Ano"),
                               tr("N° Solicitação"),
                               tr("Código"),
                               tr("Material"),
                               tr("Qtde"),
                               tr("Und"),
                               tr("Obj. de Custo"),
                               QString(),
                               tr("Data Aprovação"),
                               tr("Usuário Aprovação")};
    for (int i = 0; i < int(std::size(titulos)); ++i)
        if (i != m_colunaEmpenho)
            grid->setColumnCaption(i, titulos[i]);
    // Fills in the default only while no caption exists. Once FormShow has chosen between "Conta
    // Contábil" and "Empenho", a later call does not overwrite that choice.
    if (grid->column(m_colunaEmpenho).caption.isEmpty())
        grid->setColumnCaption(m_colunaEmpenho, tr("Empenho"));
}

// The mode starts as insert and update, so a caller that never calls setModoOperacao gets an
// editable screen, subject to the user's rights.
void TF_SolicitacaoCompraLoteDetalhe::FormCreate(QObject* Sender) {
    TF_DetailGrid5::FormCreate(Sender);
    _modoOperacao = tmInsertUpdate;
}

// ---- operations

void TF_SolicitacaoCompraLoteDetalhe::setUtilizaBaixa(int value) {
    // Set this before the screen is shown: FormShow reads it once for the legend, while corDoItem
    // reads it for every painted cell. With 1, items with a write-off date turn grey; with 0 the
    // date is ignored.
    v_utiliza_baixa = value;
}

void TF_SolicitacaoCompraLoteDetalhe::setModoOperacao(tModoOperacao pModo) {
    // Takes full effect at the next FormShow, which derives m_somenteLeitura from it. The exit
    // checks and the requisition screen use the mode directly.
    _modoOperacao = pModo;
}

// The answer comes back through vResultado. The code arrives as a double and loses any fraction
// before the shared rule is asked, so 12.7 is looked up as 12.
void TF_SolicitacaoCompraLoteDetalhe::Material_Bloqueado(double codigo_material, bool& vResultado) {
    vResultado = ValidacaoItemSolicitacao::Material_Bloqueado(qint64(codigo_material));
}

// FormShow calls this when m_tela is empty, and FormClose releases the result, so each showing
// that follows a real close gets a fresh screen.
std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario>
TF_SolicitacaoCompraLoteDetalhe::criaTelaSolicitacao() {
    return std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario>(
        createScreen<TF_Detalhe_Solicitacao_Compra_Usuario>(this));
}

// fechaLote calls this inside the closing's transaction, and the returned bytes are what
// gravaRelatorio stores with the batch.
QByteArray TF_SolicitacaoCompraLoteDetalhe::geraRelatorio(const QVariant& idSolicitacaoLote) {
    return RelatorioFechamento::geraPdf(idSolicitacaoLote);
}

// The situation comes from the two stamps, not from the SITUACAO_FECHAMENTO text. Either stamp is
// enough for "F"; a user name of blanks with a null date still gives "A". travaLoteAberto applies
// the same rule to the stored row.
QString TF_SolicitacaoCompraLoteDetalhe::getSituacao() const {
    const bool fechada =
        !vazio(MainTable->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).value()) ||
        !MainTable->fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull();
    return fechada ? QStringLiteral("F") : QStringLiteral("A");
}

// Holds the answer FormShow worked out for this showing; it does not follow later changes of mode
// or record state.
bool TF_SolicitacaoCompraLoteDetalhe::podeAlterar() const {
    return !m_somenteLeitura;
}

// Lookups are limited to the company of the batch, which need not be the one a user last worked
// with elsewhere.
QVariant TF_SolicitacaoCompraLoteDetalhe::empresaDoLote() const {
    return MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
}

// ---- showing and closing

void TF_SolicitacaoCompraLoteDetalhe::FormShow(QObject* Sender) {
    // A user who may not update sees an existing batch as it is: nothing on this screen may
    // write, nor change the row.
    m_somenteLeitura = _modoOperacao == tmVisualizacao ||
                       (NO_Update && MainTable->state() != Query::State::Insert);

    TF_DetailGrid5::FormShow(Sender);
    dsMainTable->setDataSet(MainTable);

    if (!m_somenteLeitura &&
        !MainTable->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).isNull()) {
        // A refused requester keeps its message and the focus; the screen is still built.
        try {
            // Puts the name next to a requester code the header already carries. It does so only
            // while MainTable is being edited or inserted; otherwise the method returns at once.
            dbedtSolicitanteExit(dbedtSolicitante);
        } catch (const Abort&) {
        }
    }

    // A missing setting counts as a separate plan: the caption is "Conta Contábil" for the value 1
    // and "Empenho" for null or anything else.
    const QVariant plano = ValorConfig(QStringLiteral("plano_contas_unificado"));
    cxGridSolicitacaoDBTableView1->setColumnCaption(
        m_colunaEmpenho,
        !plano.isNull() && plano.toInt() == 1 ? tr("Conta Contábil") : tr("Empenho"));
    lblLegendaBaixadas->setVisible(v_utiliza_baixa == 1);

    // Opening the items also fires Q_SolicitacaoCompraAfterOpen, which decides whether the batch's
    // date may still be typed.
    reabreItens();
    if (!m_tela)
        m_tela = criaTelaSolicitacao();
    // Buttons and menu actions have no common base with setEnabled, so the Qt property "enabled",
    // which both have, is set by name.
    if (!m_somenteLeitura) {
        // A view-mode showing before this one switched them off.
        for (QObject* o : std::initializer_list<QObject*>{B_Novo, B_Grava, Novo1, Grava1})
            o->setProperty("enabled", true);
    }
    atualizaBotoes();
    resize(width(), 660);

    if (_modoOperacao == tmVisualizacao) {
        for (QObject* o :
             std::initializer_list<QObject*>{B_Novo, B_Grava, Novo1, Grava1, btnFecharReabrir})
            o->setProperty("enabled", false);
        // atualizaBotoes has just switched this off along with the other item buttons, so the
        // order of the two matters. It is turned on again so that an item can still be opened, and
        // btnModificaSolicitacaoClick passes the view mode on to the requisition screen.
        btnModificaSolicitacao->setEnabled(true);
        Modifica1->setEnabled(true);
        // Leaves the header in browse state. The exit checks then do nothing, and
        // gravaCabecalhoAntes returns without saving when an item is opened.
        if (MainTable->isEditing())
            MainTable->cancel();
    }
}

void TF_SolicitacaoCompraLoteDetalhe::FormClose(QObject* Sender, CloseAction& Action) {
    // The base class may refuse the close by setting None. The screen then stays in use, so the
    // requisition screen and the items must not be released.
    TF_DetailGrid5::FormClose(Sender, Action);
    if (Action == CloseAction::None)
        return;
    // The requisition screen has been handed Q_SolicitacaoCompra, so it goes before the query is
    // closed.
    m_tela.reset();
    Q_SolicitacaoCompra->close();
}

// When only the missing update right makes the screen read-only, FormShow does not touch the
// button, so this test is what stops a new batch. B_GravaClick does the same for saving.
void TF_SolicitacaoCompraLoteDetalhe::B_NovoClick(QObject* Sender) {
    if (m_somenteLeitura)
        return;
    TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_SolicitacaoCompraLoteDetalhe::B_GravaClick(QObject* Sender) {
    if (m_somenteLeitura)
        return;
    TF_DetailGrid5::B_GravaClick(Sender);
}

// ---- the situation and the controls

void TF_SolicitacaoCompraLoteDetalhe::atualizaBotoes() {
    // Taken from the stamps in the current row, so this method must run again after each closing,
    // reopening or failed attempt.
    const bool fechado = getSituacao() == QLatin1String("F");
    btnFecharReabrir->setText(fechado ? tr("&Reabrir") : tr("&Fechar"));
    btnFecharReabrir->setEnabled(podeAlterar());

    // The item buttons are in this list too, which is how a closed batch also locks its items.
    QWidget* const editaveis[] = {edtDescricao,
                                  dbedtAlmoxarifado,
                                  dbedtSolicitante,
                                  dbedtOrdemSErvico,
                                  dbchkPrioridadeCompra,
                                  dbmmUsoInterno,
                                  btnPesqAlmoxarifado,
                                  btnPesquisaSolicitante,
                                  btnPesquisaOrdemServico,
                                  btnAdicionarSolicitacao,
                                  btnModificaSolicitacao,
                                  btnExcluiSolicitacao};
    const Query::State estado = MainTable->state();
    // Closed or read-only switches everything off. An existing batch in edit keeps its date and
    // type fixed and opens the rest; a new one opens everything. In any other state only the type
    // is switched off and the remaining controls stay as they were.
    const auto aplica = [&](bool dataEditavel, bool tipo, bool demais) {
        edtData->setEnabled(dataEditavel);
        rdgTipoSolicitacao->setEnabled(tipo);
        for (QWidget* w : editaveis)
            w->setEnabled(demais);
    };
    if (fechado || !podeAlterar())
        aplica(false, false, false);
    else if (estado == Query::State::Edit)
        aplica(false, false, true);
    else if (estado == Query::State::Insert)
        aplica(true, true, true);
    else
        rdgTipoSolicitacao->setEnabled(false);
    // The grid's menu follows the buttons.
    Adiciona1->setEnabled(btnAdicionarSolicitacao->isEnabled());
    Modifica1->setEnabled(btnModificaSolicitacao->isEnabled());
    Exclui1->setEnabled(btnExcluiSolicitacao->isEnabled());
}

// The menu and the double click can call a handler without the button being pressed, so the
// handlers ask here whether the screen is showing and the button is enabled.
bool TF_SolicitacaoCompraLoteDetalhe::itemLiberado(const QWidget* botao) const {
    return isVisible() && botao->isEnabled();
}

// The rules are tried in order and the first match wins, so moving one changes colours. With
// v_utiliza_baixa 0: "P" is purple; "S" without a process is green; "S" with process 12 and no
// order is blue; with process 12 and order 7 it is black.
QColor TF_SolicitacaoCompraLoteDetalhe::corDoItem(int row) const {
    const Query& q = *Q_SolicitacaoCompra;
    // An item being edited is painted as any other cell.
    if (q.isEditing() || row < 0 || row >= q.recordCount())
        return {};
    // Reads the given row directly, so painting does not move the query's current record.
    const auto valor = [&](const char* name) {
        return q.valueAt(row, q.fieldByName(QString::fromLatin1(name)).index());
    };
    const QString a = valor("APROVADO").toString();
    // A null number becomes 0, so 0 stands for "no process" here and for "no order" below.
    const double p = valor("NUMERO_PROCESSO").toDouble();
    const double o = valor("ORDEM_COMPRA").toDouble();
    const bool baixada = !valor("DATA_BAIXA").isNull();
    const int ub = v_utiliza_baixa;
    // True when the status colours apply: always for 0, and for 1 only without a write-off date. A
    // written-off item under 1 fails every test that needs this and reaches the grey one. Any
    // other setting fails them all and ends at the last line.
    const bool w = (ub == 1 && !baixada) || ub == 0;

    if (a == QLatin1String("P") && w)
        return kRoxo;
    if (a == QLatin1String("S") && p == 0 && w)
        return kVerde;
    if (a == QLatin1String("N") && w)
        return kVermelho;
    if (p != 0 && o == 0 && a != QLatin1String("N") && w)
        return kAzul;
    if (o > 0 && w)
        return kPreto;
    if (ub == 1 && baixada)
        return kCinza;
    // Whatever matched nothing looks like a waiting item, for example one with an empty APROVADO
    // and neither process nor order.
    return kRoxo;
}

// ---- items

void TF_SolicitacaoCompraLoteDetalhe::reabreItens() {
    Query& q = *Q_SolicitacaoCompra;
    // The query is closed so that the new batch key takes effect: opening runs the SELECT again
    // and brings in other users' changes.
    q.close();
    q.paramByName(QStringLiteral("id_solicitacao_lote"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value());
    q.open();
}

void TF_SolicitacaoCompraLoteDetalhe::Q_SolicitacaoCompraAfterOpen(Query& DataSet) {
    // A batch's date cannot change once it has items.
    const bool temItens = !DataSet.isEmpty();
    edtData->setReadOnly(temItens);
    // The grey background marks the locked date. The normal colour is taken from the application's
    // palette, because the editor's own may still hold the grey from an earlier opening.
    QPalette palette = edtData->palette();
    palette.setColor(QPalette::Base, temItens ? palette.color(QPalette::Button)
                                              : QApplication::palette().color(QPalette::Base));
    edtData->setPalette(palette);
}

// Items carry the batch's key and copy its header values, so the header has to be stored before an
// item is touched. In view mode it is not being edited and nothing happens.
void TF_SolicitacaoCompraLoteDetalhe::gravaCabecalhoAntes() {
    if (!MainTable->isEditing())
        return;
    // The item buttons do not take the focus, so a code still being typed has not been checked
    // yet. A refused code throws here, and the item action never starts.
    ExecutaOnExit();
    // An unchanged stored header has nothing to write: no transaction for it.
    if (MainTable->state() == Query::State::Edit && !RegistroAlterado(MainTable))
        return;
    // A new batch always gets here, changed or not, since it has no stored row yet. Saving ends
    // the editing, so edit is called again to keep the header open for typing.
    Grava();
    MainTable->edit();
}

// The header is saved outside eDepois: if that fails, the item list is left as it is. Once the
// requisition screen is involved, the list is always read again.
void TF_SolicitacaoCompraLoteDetalhe::btnAdicionarSolicitacaoClick(QObject*) {
    if (!itemLiberado(btnAdicionarSolicitacao))
        return;
    gravaCabecalhoAntes();
    Q_SolicitacaoCompra->cancelUpdates();
    eDepois(
        [this] {
            m_tela->vOrigem = QStringLiteral("L");
            m_tela->setModoOperacao(_modoOperacao);
            // The requisition screen inserts into this same query, so
            // Q_SolicitacaoCompraAfterInsert supplies the new item's starting values.
            m_tela->NovoRegistro(Q_SolicitacaoCompra);
        },
        [this] { cancelaEReabreItens(); });
}

void TF_SolicitacaoCompraLoteDetalhe::btnModificaSolicitacaoClick(QObject*) {
    if (!itemLiberado(btnModificaSolicitacao))
        return;
    gravaCabecalhoAntes();
    Query& q = *Q_SolicitacaoCompra;
    q.cancelUpdates();
    eDepois(
        [this, &q] {
            // The item is found again by its key after the list is read anew (a position or a
            // bookmark would point at another item when rows came or went meanwhile).
            const bool tinhaItem = !q.isEmpty() && q.recNo() >= 0;
            QVariantList chave;
            // The key is copied before the list is read again, because reopening the query loses
            // the current row. Year and number together identify the item.
            if (tinhaItem)
                chave = {q.fieldByName(QStringLiteral("ANO_SOLICITACAO")).value(),
                         q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).value()};
            q.disableControls();
            {
                // Keeps the grid from following the close, reopen and search. The guard switches
                // it on again on the early return and on an exception as well; without it the grid
                // could stay frozen.
                const auto libera = qScopeGuard([&q] { q.enableControls(); });
                reabreItens();
                // The return leaves just this lambda; eDepois still runs the cancel and the
                // reopening.
                if (tinhaItem && !q.locate(QStringLiteral("ANO_SOLICITACAO;NUMERO_SOLICITACAO"),
                                           QVariant(chave)))
                    return; // gone meanwhile: the list shows what is left
            }
            m_tela->vOrigem = QStringLiteral("L");
            m_tela->setModoOperacao(_modoOperacao);
            // On an empty list this starts a new item, as editing an empty data set does.
            m_tela->AlteraRegistro(&q);
        },
        [this] { cancelaEReabreItens(); });
}

// The rights check and the saving of the header come first, as for the other item actions. The
// delete itself passes through the query's beforeDelete event, which refuses it when the batch has
// been closed meanwhile.
void TF_SolicitacaoCompraLoteDetalhe::btnExcluiSolicitacaoClick(QObject*) {
    if (!itemLiberado(btnExcluiSolicitacao))
        return;
    gravaCabecalhoAntes();
    eDepois(
        [this] {
            if (Q_SolicitacaoCompra->isEmpty()) {
                Dialogs::messageDlg(tr("ATENÇÃO! Não existem solicitações para excluir."),
                                    Dialogs::Kind::Warning, Dialogs::Buttons::Ok);
                return;
            }
            m_tela->ExcluiRegistro(Q_SolicitacaoCompra);
        },
        [this] { reabreItens(); });
}

// An insert or edit the requisition screen left open is cancelled first, so that the reopened list
// holds stored items and nothing half entered.
void TF_SolicitacaoCompraLoteDetalhe::cancelaEReabreItens() {
    if (Q_SolicitacaoCompra->isEditing())
        Q_SolicitacaoCompra->cancel();
    reabreItens();
}

// The values are set in layers, and the order decides. The user's employee and cost object go in
// first, then the header's fields overwrite the employee: with user employee 15 and header
// requester 40 the item gets 40, and with an empty header requester it ends up empty. The user's
// cost object stays.
void TF_SolicitacaoCompraLoteDetalhe::Q_SolicitacaoCompraAfterInsert(Query& DataSet) {
    Query funcionario;
    funcionario.setDatabaseName(DatabaseAliases::dataBase());
    funcionario.setSqlText(sql(kFuncionarioUsuario));
    funcionario.paramByName(QStringLiteral("username")).setValue(UsuarioBanco());
    funcionario.open();
    // A database user without an employee record is accepted; the cost object is then simply left
    // unset.
    if (!funcionario.isEmpty()) {
        DataSet.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))
            .setValue(funcionario.fieldByName(QStringLiteral("codigo_objeto_custo")).value());
        DataSet.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"))
            .setValue(funcionario.fieldByName(QStringLiteral("codigo_funcionario")).value());
    }
    funcionario.close();

    const auto doLote = [this](const char* name) {
        return MainTable->fieldByName(QString::fromLatin1(name)).value();
    };
    DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(doLote("CODIGO_EMPRESA"));
    DataSet.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE"))
        .setValue(doLote("ID_SOLICITACAO_LOTE"));
    // The number is drawn as soon as the item is started, not when it is saved, so it is already
    // there while the user fills in the rest.
    DataSet.fieldByName(QStringLiteral("NUMERO_SOLICITACAO"))
        .setValue(qlonglong(ProximoSequencial(QStringLiteral("VORTA_MAT.SQ_SOLICITACAO_COMPRA"))));
    // The year is that of the day of entry by this computer's clock, whereas DATA takes the
    // batch's own date.
    DataSet.fieldByName(QStringLiteral("ANO_SOLICITACAO")).setValue(QDate::currentDate().year());
    DataSet.fieldByName(QStringLiteral("FORMA")).setValue(1);
    DataSet.fieldByName(QStringLiteral("DATA")).setValue(doLote("DATA_SOLICITACAO"));
    // Copied as the header holds them: an empty header value leaves the item's empty.
    for (const char* name : kCamposDoLote) {
        const QVariant v = doLote(name);
        // Blanks are turned into null here, and other values are passed on as text for the field
        // to convert.
        DataSet.fieldByName(QString::fromLatin1(name))
            .setValue(vazio(v) ? QVariant() : QVariant(v.toString()));
    }
}

// The batch is checked before the item's own rules, so a batch closed meanwhile ends the post with
// the stale-record error before any validation runs.
void TF_SolicitacaoCompraLoteDetalhe::Q_SolicitacaoCompraBeforePost(Query& DataSet) {
    travaLoteAberto();
    ValidacaoItemSolicitacao::Q_SolicitacaoCompraBeforePost(DataSet, *MainTable, *m_tela);
}

// ---- header code fields

void TF_SolicitacaoCompraLoteDetalhe::pesquisa(DbEdit* editor, const QString& campo,
                                               const char* texto) {
    // Shared by the three search buttons. The chosen code goes into the header field as if typed
    // and then through the same exit check.
    TF_PesquisaGlobal5* dialogo = F_PesquisaGlobal5();
    if (!dialogo)
        throw Error(tr("A pesquisa não está disponível."));
    const QVariant valor = dialogo->Open(sql(texto), 1, 2, 1, pgWordSearch, QString(),
                                         {{QStringLiteral("empresa"), empresaDoLote()}});
    // Null means nothing was chosen; the header is left untouched and is not even put into edit.
    if (valor.isNull())
        return;
    if (!MainTable->isEditing())
        MainTable->edit();
    MainTable->fieldByName(campo).setValue(valor);
    // Setting the field does not leave the editor, so its exit method is called by hand to check
    // the code and fill in the name beside it. The last branch serves the work order, so a fourth
    // searched field would need its own case.
    if (editor == dbedtAlmoxarifado)
        dbedtAlmoxarifadoExit(editor);
    else if (editor == dbedtSolicitante)
        dbedtSolicitanteExit(editor);
    else
        dbedtOrdemSErvicoExit(editor);
}

void TF_SolicitacaoCompraLoteDetalhe::btnPesqAlmoxarifadoClick(QObject*) {
    pesquisa(dbedtAlmoxarifado, QStringLiteral("CODIGO_ALMOXARIFADO"), kPesqAlmoxarifado);
}

void TF_SolicitacaoCompraLoteDetalhe::btnPesquisaSolicitanteClick(QObject*) {
    pesquisa(dbedtSolicitante, QStringLiteral("CODIGO_FUNCIONARIO"), kPesqSolicitante);
}

void TF_SolicitacaoCompraLoteDetalhe::btnPesquisaOrdemServicoClick(QObject*) {
    pesquisa(dbedtOrdemSErvico, QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"), kPesqOrdemServico);
}

// Setting Key to 0 tells TeclaF3 that F3 was used up. With the search button disabled, as on a
// closed batch, the key stays as it is and no search opens.
void TF_SolicitacaoCompraLoteDetalhe::dbedtAlmoxarifadoKeyDown(QObject*, int& Key) {
    if (Key == Qt::Key_F3 && btnPesqAlmoxarifado->isEnabled()) {
        Key = 0;
        btnPesqAlmoxarifado->click();
    }
}

void TF_SolicitacaoCompraLoteDetalhe::dbedtSolicitanteKeyDown(QObject*, int& Key) {
    if (Key == Qt::Key_F3 && btnPesquisaSolicitante->isEnabled()) {
        Key = 0;
        btnPesquisaSolicitante->click();
    }
}

void TF_SolicitacaoCompraLoteDetalhe::dbedtOrdemSErvicoKeyDown(QObject*, int& Key) {
    if (Key == Qt::Key_F3 && btnPesquisaOrdemServico->isEnabled()) {
        Key = 0;
        btnPesquisaOrdemServico->click();
    }
}

void TF_SolicitacaoCompraLoteDetalhe::dbedtAlmoxarifadoExit(QObject*) {
    // View mode has no exit actions.
    if (_modoOperacao == tmVisualizacao || !MainTable->isEditing())
        return;
    Field& codigo = MainTable->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"));
    Field& nome = MainTable->fieldByName(QStringLiteral("DESCRICAO_ALMOXARIFADO"));
    // Without a code the name must go too, or the old warehouse name would remain beside an empty
    // field.
    if (codigo.isNull()) {
        nome.clear();
        return;
    }
    // A code of 0 is not looked up: it raises no message and leaves the name as it is.
    if (codigo.value().toDouble() == 0)
        return;
    // The company is part of the condition, so a code that exists only in another company counts
    // as not registered.
    const QVariant achado = BuscaValor(
        QStringLiteral("VORTA_MAT.ALMOXARIFADO"), QStringLiteral("NOME"),
        QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("CODIGO_EMPRESA = :empresa"),
        codigo.value(), {{QStringLiteral("empresa"), empresaDoLote()}});
    if (achado.isNull()) {
        Dialogs::messageDlg(tr("Almoxarifado não cadastrado!"), Dialogs::Kind::Warning,
                            Dialogs::Buttons::Ok);
        // The focus returns to the faulty code and Abort stops whatever caused the check, such as
        // a save or an item action that went through ExecutaOnExit. The code stays in the field
        // for correction.
        dbedtAlmoxarifado->setFocus();
        throw Abort();
    }
    nome.setValue(achado);
}

// Follows the warehouse check step by step, with the employee table. FormShow also calls it while
// building the screen and catches the Abort, so that a refused requester does not stop the
// showing.
void TF_SolicitacaoCompraLoteDetalhe::dbedtSolicitanteExit(QObject*) {
    if (_modoOperacao == tmVisualizacao || !MainTable->isEditing())
        return;
    Field& codigo = MainTable->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    Field& nome = MainTable->fieldByName(QStringLiteral("NOME_FUNCIONARIO"));
    if (codigo.isNull()) {
        nome.clear();
        return;
    }
    if (codigo.value().toDouble() == 0)
        return;
    const QVariant achado = BuscaValor(QStringLiteral("VORTA_RH.FUNCIONARIO"),
                                       QStringLiteral("NOME"), QStringLiteral("CODIGO_FUNCIONARIO"),
                                       QStringLiteral("CODIGO_EMPRESA = :empresa"), codigo.value(),
                                       {{QStringLiteral("empresa"), empresaDoLote()}});
    if (achado.isNull()) {
        Dialogs::messageDlg(tr("Funcionário não cadastrado!"), Dialogs::Kind::Warning,
                            Dialogs::Buttons::Ok);
        dbedtSolicitante->setFocus();
        throw Abort();
    }
    nome.setValue(achado);
}

void TF_SolicitacaoCompraLoteDetalhe::dbedtOrdemSErvicoExit(QObject*) {
    if (_modoOperacao == tmVisualizacao || !MainTable->isEditing())
        return;
    Field& codigo = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    if (codigo.isNull() || codigo.value().toDouble() == 0)
        return;
    // The search returns the very column it searches by: the header has no name field for a work
    // order, so only its existence matters. Closed orders pass as well, because the condition
    // names nothing but the company.
    const QVariant achado = BuscaValor(
        QStringLiteral("VORTA_MAN.ORDEM_SERVICO"), QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"),
        QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"), QStringLiteral("CODIGO_EMPRESA = :empresa"),
        codigo.value(), {{QStringLiteral("empresa"), empresaDoLote()}});
    if (achado.isNull()) {
        // Unlike the other two codes, an unknown order is cleared before the message, so the field
        // is already empty when the user returns to it.
        codigo.clear();
        Dialogs::messageDlg(tr("Ordem Serviço não cadastrada!"), Dialogs::Kind::Warning,
                            Dialogs::Buttons::Ok);
        dbedtOrdemSErvico->setFocus();
        throw Abort();
    }
    codigo.setValue(achado);
}

// ---- closing and reopening

void TF_SolicitacaoCompraLoteDetalhe::btnFecharReabrirClick(QObject*) {
    if (!podeAlterar() || !btnFecharReabrir->isEnabled())
        return;
    // An empty batch can be neither closed nor reopened, whatever its situation.
    if (Q_SolicitacaoCompra->isEmpty()) {
        // The text as the users know it, "Náo" included.
        Dialogs::messageDlg(tr("Náo há itens informados na Solicitação de Compra"),
                            Dialogs::Kind::Information, Dialogs::Buttons::Ok);
        return;
    }
    // A batch is in one of two situations, so anything but "A" is a reopening. reabreLote returns
    // false when an item forbids it, and the controls then need no refresh.
    if (getSituacao() == QLatin1String("A")) {
        fechaLote();
    } else if (!reabreLote()) {
        return;
    }
    atualizaBotoes();
}

// Must run inside the caller's transaction, so that the report and the stamps are stored or
// dropped together. A null value removes the stored report.
void TF_SolicitacaoCompraLoteDetalhe::gravaRelatorio(const QVariant& relatorio) {
    Query update;
    update.setDatabaseName(DatabaseAliases::dataBase());
    update.setSqlText(sql(relatorio.isNull() ? kRelatorioNulo : kRelatorio));
    if (!relatorio.isNull())
        update.paramByName(QStringLiteral("RELATORIO_APROVACAO"))
            .setAsBlob(relatorio.toByteArray());
    update.paramByName(QStringLiteral("ID_SOLICITACAO_LOTE"))
        .setAsInteger(
            MainTable->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value().toLongLong());
    // Any count but one, such as 0 after the batch was deleted elsewhere, is an error. The
    // exception makes the surrounding save fail, and the stamps are not kept either.
    if (update.execSql() != 1)
        throw Error(tr("O registro foi alterado ou excluído por outro usuário."));
}

// Writes the header's new stamps and the report (or its removal) in one transaction. On any
// failure nothing is written and the header is back as it was read, in edit.
void TF_SolicitacaoCompraLoteDetalhe::gravaSituacao(const QVariant& usuario, const QVariant& quando,
                                                    const QString& situacao,
                                                    const QVariant& relatorio,
                                                    const std::function<void()>& antes) {
    if (!MainTable->isEditing())
        MainTable->edit();
    // From here the row in memory already looks closed or reopened although nothing is stored. The
    // checks run through antes are not misled, because they query the database and not MainTable.
    MainTable->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(usuario);
    MainTable->fieldByName(QStringLiteral("DATA_FECHAMENTO")).setValue(quando);
    MainTable->fieldByName(QStringLiteral("SITUACAO_FECHAMENTO")).setValue(situacao);
    try {
        // The caller's step runs first, so a check that fails there ends the save before the
        // header is written. The report comes last, once the header update has gone through.
        runSaveTransaction(MainTable->database(), [&] {
            if (antes)
                antes();
            MainTable->post();
            MainTable->applyUpdates();
            OnCommit(false);
            // relatorio is a reference and is read only now. fechaLote relies on this: its
            // variable is still null when the method is called and is filled with the PDF by
            // antes.
            gravaRelatorio(relatorio);
        });
    } catch (...) {
        // Two undo steps for two points of failure: cancel drops an edit not yet posted, and
        // cancelUpdates drops one that was posted to the cache but not kept in the database.
        if (MainTable->isEditing())
            MainTable->cancel();
        MainTable->cancelUpdates();
        try {
            MainTable->edit();
        } catch (...) {
            // The failure of the save is the one to show.
        }
        throw;
    }
    // Done after the transaction has succeeded. Clearing the cached changes sooner would leave
    // nothing for cancelUpdates to undo if the report failed.
    MainTable->commitUpdates();
    // The header goes back into edit, the state in which atualizaBotoes opens its fields when the
    // batch is open.
    MainTable->edit();
}

void TF_SolicitacaoCompraLoteDetalhe::fechaLote() {
    if (Dialogs::messageDlg(tr("Deseja fechar a Solicitação de Compra?"),
                            Dialogs::Kind::Confirmation,
                            Dialogs::Buttons::YesNo) != ModalResult::Yes)
        return;
    // Pending header changes are saved first, so that the report shows the batch as stored.
    // The button takes no focus: a code still being typed is checked and taken in here, or the
    // header would be written unchecked by the closing's own save, after the report.
    if (MainTable->isEditing())
        ExecutaOnExit();
    // A new batch is saved in any case, because the closing needs a stored row to lock and stamp.
    // An existing one is saved only when something changed.
    if (MainTable->state() == Query::State::Insert ||
        (MainTable->isEditing() && RegistroAlterado(MainTable))) {
        Grava();
        MainTable->edit();
    }
    // Read after the save above, so it is the key of the row that is now stored.
    const QVariant id = MainTable->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value();
    // Rendered inside the closing's transaction, after the header is locked: no item can come,
    // go or change between the report and the stamps.
    QVariant pdf;
    try {
        // The user and the server time are fetched before the transaction starts, and pdf is
        // passed while still null. The lambda fills it, and gravaSituacao hands it to
        // gravaRelatorio at the end.
        gravaSituacao(UsuarioBanco(), DataHoraServidor(), QStringLiteral("FECHADA"), pdf, [&] {
            // Comes before the report is rendered: the lock keeps item saves out, and a batch
            // someone else has just closed ends here without a report being made for nothing.
            travaLoteAberto();
            WaitCursor cursor;
            pdf = QVariant(geraRelatorio(id));
        });
    } catch (...) {
        // gravaSituacao has put the old stamps back, so the button and the fields are set again to
        // match the open batch.
        atualizaBotoes();
        throw;
    }
}

// Looks at the stored row, not at MainTable, which may be out of date or already carry the new
// stamps. The lock lasts as long as the caller's transaction, so the call belongs inside the save
// it protects.
void TF_SolicitacaoCompraLoteDetalhe::travaLoteAberto() const {
    Query lote;
    lote.setDatabaseName(DatabaseAliases::dataBase());
    QString texto = sql(kSituacaoLote);
    // FOR UPDATE is PostgreSQL syntax that SQLite does not accept, so it is added for that backend
    // alone.
    if (lote.database().backend() == Backend::PostgreSQL)
        texto += QStringLiteral("\n   FOR UPDATE");
    lote.setSqlText(texto);
    lote.paramByName(QStringLiteral("id_solicitacao_lote"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value());
    lote.open();
    // The fields follow the SELECT: 0 is the closing date, 1 the user. A missing row, a date or a
    // non-blank user each raise the stale-record error, so a deleted batch is handled like a
    // closed one.
    if (lote.isEmpty() || !lote.field(0).isNull() || !vazio(lote.field(1).value()))
        throw DatabaseError(UpdateSql::staleRecordMessage());
}

// An item with "P" and no approval date lets the batch reopen. One with "S" blocks it, and so does
// an empty status, which COALESCE turns into '' and which therefore differs from "P".
bool TF_SolicitacaoCompraLoteDetalhe::itemImpedeReabertura() const {
    Query guarda;
    guarda.setDatabaseName(DatabaseAliases::dataBase());
    guarda.setSqlText(sql(kItemImpedeReabertura));
    guarda.paramByName(QStringLiteral("id_solicitacao_lote"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value());
    guarda.open();
    // The outer SELECT has no FROM, so it yields one row even for a batch without items, and the
    // field can be read without testing for an empty result.
    return guarda.field(0).value().toInt() != 0;
}

// False means that an item forbids the reopening. Answering No returns true although nothing
// changed; the caller then just refreshes the controls.
bool TF_SolicitacaoCompraLoteDetalhe::reabreLote() {
    const auto recusa = [] {
        Dialogs::messageDlg(tr("Só é possível reabrir Solicitações de Compra que estejam na "
                               "situação \"Aguardando Aprovação\"."),
                            Dialogs::Kind::Warning, Dialogs::Buttons::Ok);
    };
    // This first check spares the user a question that could only end in a refusal.
    if (itemImpedeReabertura()) {
        recusa();
        return false;
    }
    if (Dialogs::messageDlg(tr("Deseja reabrir a Solicitação de Compra?"),
                            Dialogs::Kind::Confirmation,
                            Dialogs::Buttons::YesNo) != ModalResult::Yes)
        return true;
    // Asked again inside the transaction: an item approved while the question was open
    // keeps the batch closed.
    bool recusado = false;
    try {
        // Null stamps mark the batch as open again, and the null report makes gravaRelatorio
        // remove the one stored at the closing.
        gravaSituacao(QVariant(), QVariant(), QStringLiteral("ABERTA"), QVariant(), [&] {
            if (itemImpedeReabertura()) {
                // Set before the throw so that the handler below can tell this Abort from one
                // raised elsewhere in the save.
                recusado = true;
                throw Abort();
            }
        });
    } catch (const Abort&) {
        // An Abort from another source is passed on unchanged. For the check's own, gravaSituacao
        // has already restored the closed header, so only the message remains to be shown.
        if (!recusado)
            throw;
        recusa();
        return false;
    }
    return true;
}

} // namespace vorta
