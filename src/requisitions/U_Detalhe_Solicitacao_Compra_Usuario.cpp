/*
 * Drives the entry screen for a single purchase requisition, editing the caller's row in
 * MainTable. FormShow reads the configuration, decides through m_somenteLeitura whether the row
 * may be changed, then runs many of the same exit handlers that typing triggers, so that names,
 * labels and enabled states match the row. Lookup buttons and F3 go through pesquisa, which writes
 * the pick and runs the field's exit. A refusal is a message followed by Abort, which passo
 * swallows during the show and which otherwise ends the action in progress. Grava finishes the
 * focused edit, checks the company and numbers a new loose requisition before handing over to the
 * base; vOrigem decides whether those checks apply.
 */
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"

#include "AnexosSolicitacao.h"
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "ConsultasClassificacao.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "Dialogs.h"
#include "FormParts.h"
#include "Query.h"
#include "U_SolicitacoesPendentes.h"
#include "U_VORTA.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vorta {

namespace {

// Gives one row when the company exists and the permission function returns 1 for it, so an
// unknown company and a forbidden one look the same to the caller, which tests only for emptiness.
const char* const kPermissaoEmpresa = R"(select 1 from vorta_fis.empresa e
 where permissao_empresa(e.codigo_empresa) = 1
   and e.codigo_empresa = :p_codigo_empresa)";

// Filters on the same permission function as kPermissaoEmpresa, so that a company offered by the
// lookup also passes the check its exit makes.
const char* const kPesquisaEmpresa =
    R"(select /*PRG #1598*/ codigo_empresa "Código", razao_social "Razão Social" from vorta_fis.empresa
 where permissao_empresa(empresa.codigo_empresa) = 1)";

// A warehouse with no row in ESTOQUE counts as nonexistent, even when it belongs to the company.
// The lookup below repeats both conditions; change them together, or it would offer warehouses
// that the exit then refuses.
const char* const kAlmoxarifado = R"(SELECT /*PRG #1598*/ A.CODIGO_ALMOXARIFADO, A.NOME
  FROM VORTA_MAT.V_ALMOXARIFADO A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO
   AND EXISTS (SELECT 1 FROM VORTA_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO ))";

const char* const kPesquisaAlmoxarifado =
    R"(SELECT /*PRG #1598*/ A.CODIGO_ALMOXARIFADO "Código", A.NOME "Descrição"
  FROM VORTA_MAT.V_ALMOXARIFADO A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND EXISTS (SELECT 1 FROM VORTA_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO ))";

const char* const kFuncionario =
    R"(SELECT /*PRG #1598*/ Codigo_Funcionario FROM VORTA_RH.Funcionario
WHERE Codigo_Funcionario = :funcionario)";

const char* const kPesquisaFuncionario =
    R"(Select /*PRG #1598*/ codigo_funcionario "Código", nome "Nome" from vorta_rh.funcionario )";

// An order that is closed, or only pre-closed, is not found. The lookup statement below carries
// the same two date conditions and has to stay in step with this one.
const char* const kOrdemServico =
    R"(select os.descricao_ordem_servico, os.sequencial_ordem_servico
  from vorta_man.ordem_servico os
 where os.data_pre_encerramento IS NULL
   and os.data_encerramento IS NULL
   and os.sequencial_ordem_servico = :sequencial_ordem_servico)";

const char* const kPesquisaOrdemServico =
    R"(Select /*PRG #1597*/os.sequencial_ordem_servico "Código", os.data_abertura "Data Abertura",  os.descricao_ordem_servico "Descrição" from vorta_man.ordem_servico os WHERE os.data_pre_encerramento IS NULL AND os.data_encerramento IS NULL order by os.data_abertura desc)";

const char* const kSequenciaSolicitacao = "VORTA_MAT.SQ_SOLICITACAO_COMPRA";

// The statements hold accented column captions such as "Código" in UTF-8; reading them as Latin-1
// would garble those captions.
QString sql(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

TF_Detalhe_Solicitacao_Compra_Usuario::TF_Detalhe_Solicitacao_Compra_Usuario(QWidget* parent)
    : TF_DetailGrid2(parent) {
    setObjectName(QStringLiteral("F_Detalhe_Solicitacao_Compra_Usuario"));
    dsSolicitacaoCompra = new DataSource(this);
    dsSolicitacaoCompra->setObjectName(QStringLiteral("dsSolicitacaoCompra"));
    Q_ContaContabil = new Query(this);
    Q_ContaContabil->setObjectName(QStringLiteral("Q_ContaContabil"));
    Q_ContaContabil->setDatabaseName(DatabaseAliases::dataBase());
    Q_ContaContabil->setSqlText(ConsultasClassificacao::sqlContaContabil());

    QWidget* area = clientArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // Each builder has to run before the addWidget that follows it, because Panel_Cabecalho and
    // PageControl1 have no value before that. The same holds for tsAnexos, which Anexos takes as
    // its parent.
    buildHeader(area);
    layout->addWidget(Panel_Cabecalho);
    buildPages(area);
    layout->addWidget(PageControl1, 1);
    buildGeral();
    Anexos = new AnexosSolicitacao(tsAnexos);
    auto* anexos = new QVBoxLayout(tsAnexos);
    anexos->setContentsMargins(4, 4, 4, 4);
    anexos->addWidget(Anexos);
    // Adding a file to a requisition not yet stored stores it first, with this screen's checks.
    Anexos->setGravaSolicitacao([this] {
        // Outside insert and edit there is no pending row to store, so the callback does nothing.
        if (!MainTable || !MainTable->isEditing())
            return;
        // A refusal inside Grava throws Abort and leaves the row as it was, so edit() is reached
        // only after a save that went through. It reopens the row, letting the user go on changing
        // the requisition after adding a file.
        Grava();
        MainTable->edit();
    });
    // A callback rather than two fixed values, because a new requisition may get its year and
    // number only inside Grava, after the attachments panel was built.
    Anexos->setChaveSolicitacao([this] {
        return AnexosSolicitacao::Chave{valor("ANO_SOLICITACAO"), valor("NUMERO_SOLICITACAO")};
    });
    bindAll();

    // The window's height follows the type (685, 606 or 660): the contents never hold it up.
    if (QLayout* top = this->layout())
        top->setSizeConstraint(QLayout::SetNoConstraint);
    resize(760, kAlturaSemUnificado);

    // Several of these handlers can end in Abort through recusa, and Qt does not support
    // exceptions that leave a slot, so do not replace these with a plain connect.
    connectGuarded(rgTipoSolicitacao, &DbRadioGroup::clicked, this,
                   [this] { rgTipoSolicitacaoClick(rgTipoSolicitacao); });
    connectGuarded(b_Empresa, &QAbstractButton::clicked, this,
                   [this] { b_EmpresaClick(b_Empresa); });
    connectGuarded(B_Almoxarifado, &QAbstractButton::clicked, this,
                   [this] { B_AlmoxarifadoClick(B_Almoxarifado); });
    connectGuarded(b_usuario, &QAbstractButton::clicked, this,
                   [this] { b_usuarioClick(b_usuario); });
    connectGuarded(btnOrdemServico, &QAbstractButton::clicked, this,
                   [this] { btnOrdemServicoClick(btnOrdemServico); });
    connectGuarded(B_SolicitacoesPendentes, &QAbstractButton::clicked, this,
                   [this] { B_SolicitacoesPendentesClick(B_SolicitacoesPendentes); });
    connectGuarded(SpeedButton6, &QAbstractButton::clicked, this,
                   [this] { SpeedButton6Click(SpeedButton6); });
    connectGuarded(SpeedButton5, &QAbstractButton::clicked, this,
                   [this] { SpeedButton5Click(SpeedButton5); });
    connectGuarded(SpeedButton4, &QAbstractButton::clicked, this,
                   [this] { SpeedButton4Click(SpeedButton4); });
    // The exit handlers are virtual and are called by name from the lambdas, so an override in a
    // derived screen is the one that runs.
    bindExit(DBEdit1, [this](QObject* s) { DBEdit1Exit(s); });
    bindExit(DBEdit13, [this](QObject* s) { DBEdit13Exit(s); });
    bindExit(DBEdit11, [this](QObject* s) { DBEdit11Exit(s); });
    bindExit(edtOrdemServico, [this](QObject* s) { edtOrdemServicoExit(s); });
    bindExit(DBEdit2, [this](QObject* s) { DBEdit2Exit(s); });
    bindExit(DBEdit14, [this](QObject* s) { DBEdit14Exit(s); });
    bindExit(DBEdit12, [this](QObject* s) { DBEdit12Exit(s); });

    // The class is named in the call because virtual dispatch does not reach a derived override
    // while this constructor runs.
    TF_Detalhe_Solicitacao_Compra_Usuario::retranslateUi();
}

TF_Detalhe_Solicitacao_Compra_Usuario::~TF_Detalhe_Solicitacao_Compra_Usuario() = default;

// ---- small helpers

bool TF_Detalhe_Solicitacao_Compra_Usuario::inserindo() const {
    return MainTable && MainTable->state() == Query::State::Insert;
}

bool TF_Detalhe_Solicitacao_Compra_Usuario::editando() const {
    return MainTable && MainTable->state() == Query::State::Edit;
}

bool TF_Detalhe_Solicitacao_Compra_Usuario::podeEscrever() const {
    return !m_somenteLeitura && MainTable && MainTable->isEditing();
}

QVariant TF_Detalhe_Solicitacao_Compra_Usuario::valor(const char* column) const {
    if (!MainTable)
        return {};
    Field* f = MainTable->findField(QString::fromLatin1(column));
    return f ? f->value() : QVariant();
}

// Does nothing, without any message, when the row may not be changed or the dataset lacks the
// column. Handlers can therefore call it without checks of their own, but must not assume
// afterwards that the value was stored.
void TF_Detalhe_Solicitacao_Compra_Usuario::grava(const char* column, const QVariant& value) {
    if (!podeEscrever())
        return;
    if (Field* f = MainTable->findField(QString::fromLatin1(column)))
        f->setValue(value);
}

// Only Abort is swallowed; any other exception, such as a database error, still ends the show.
// When several steps refuse, the last one wins the focus, because each refusal overwrites
// m_focoRecusado.
template <typename F> void TF_Detalhe_Solicitacao_Compra_Usuario::passo(F&& f) {
    try {
        f();
    } catch (const Abort&) {
        // The refusal told the user already; its edit keeps the focus once the window shows.
        m_focoRecusado = m_ultimoRecusado;
    }
}

// The order matters: the message box takes the focus while it is open, so the edit gets it only
// afterwards, and m_ultimoRecusado must be set before the throw because passo reads it in its
// catch. Nothing after a call to this method runs, so a caller has to write its corrections to the
// row first.
void TF_Detalhe_Solicitacao_Compra_Usuario::recusa(QWidget* foco, const QString& mensagem,
                                                   Dialogs::Kind kind) {
    Dialogs::messageDlg(mensagem, kind, Dialogs::Buttons::Ok);
    m_ultimoRecusado = foco;
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    throw Abort();
}

// Changes only the Base role on a copy of the edit's own palette, so its text and selection
// colours stay as they were.
void TF_Detalhe_Solicitacao_Compra_Usuario::pinta(QWidget* edit, const QColor& color) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

// This and the three colours below are fixed values, so the marking of locked edits does not
// follow the system theme.
QColor TF_Detalhe_Solicitacao_Compra_Usuario::corJanela() {
    return QColor(Qt::white);
}

QColor TF_Detalhe_Solicitacao_Compra_Usuario::corMenu() {
    return QColor(0xF0, 0xF0, 0xF0);
}

QColor TF_Detalhe_Solicitacao_Compra_Usuario::corBotao() {
    return QColor(0xF0, 0xF0, 0xF0);
}

QColor TF_Detalhe_Solicitacao_Compra_Usuario::corPrata() {
    return QColor(0xC0, 0xC0, 0xC0);
}

// A null column, a missing column and a stored 0 all give 0, which is why callers compare with 0
// to mean "none". A double is rounded to the nearest whole number: 41.9999999 gives 42.
qlonglong TF_Detalhe_Solicitacao_Compra_Usuario::inteiro(const char* column) const {
    const QVariant v = valor(column);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    return v.toLongLong();
}

// F3 is consumed even when the button is disabled or hidden. Setting Key to 0 tells FormKeyPress
// to stop, so the base does not handle the key as well.
void TF_Detalhe_Solicitacao_Compra_Usuario::clicaSeHabilitado(SpeedButton* button, int& Key) {
    if (Key != Qt::Key_F3)
        return;
    if (button->isEnabled() && button->isVisible())
        button->click();
    Key = 0;
}

// The exit runs after the pick is written, so a value from the dialog goes through the same checks
// and fills the same names as a typed one. The call through the member pointer still dispatches
// virtually. The edit takes the focus even on a read-only screen, but the dialog then does not
// open.
void TF_Detalhe_Solicitacao_Compra_Usuario::pesquisa(
    DbEdit* edit, const char* column, const QString& statement, int defaultField,
    const QVariantMap& values, void (TF_Detalhe_Solicitacao_Compra_Usuario::*exit)(QObject*),
    const QString& orderField) {
    edit->setFocus(Qt::OtherFocusReason);
    TF_PesquisaGlobal5* dialogo = F_PesquisaGlobal5();
    if (!dialogo || !MainTable || m_somenteLeitura)
        return;
    const QVariant escolhido =
        dialogo->Open(statement, 1, defaultField, 3, pgWordSearch, orderField, values);
    // A null result means nothing was picked: the row is not put into edit and the exit does not
    // run.
    if (escolhido.isNull())
        return;
    // The row may be in browse state here, and setting a field needs it in edit or insert first.
    if (!MainTable->isEditing())
        MainTable->edit();
    MainTable->fieldByName(QString::fromLatin1(column)).setValue(escolhido);
    (this->*exit)(edit);
}

// Numeric columns can arrive as doubles. 12.0 rounds to 12, which equals the original, and becomes
// "12"; 2.5 rounds to 3, which differs, and so falls through to the ordinary conversion, "2.5".
QString TF_Detalhe_Solicitacao_Compra_Usuario::texto(const char* column) const {
    const QVariant v = valor(column);
    if (v.typeId() == QMetaType::Double && v.toDouble() == double(qRound64(v.toDouble())))
        return QString::number(qRound64(v.toDouble()));
    return v.toString();
}

// ---- creation, show and close

void TF_Detalhe_Solicitacao_Compra_Usuario::FormCreate(QObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    // These defaults describe a loose requisition open for change. They overwrite whatever was set
    // before, so a caller that wants a batch item or view mode has to set it after creation.
    vOrigem = QStringLiteral("P");
    _modoOperacao = tmInsertUpdate;
}

// The steps depend on their order. The configuration comes first because the layout and the
// account check use it; then everything is enabled, and later steps only take away. Batch rules
// run after the general ones and decide over them, and the read-only lock comes last so that no
// earlier step can re-enable a control.
void TF_Detalhe_Solicitacao_Compra_Usuario::FormShow(QObject* Sender) {
    // Forgets a refusal from an earlier show, which would otherwise pull the focus to an edit that
    // is fine this time.
    m_focoRecusado = nullptr;
    // 1
    dsSolicitacaoCompra->setDataSet(MainTable);
    PageControl1->setCurrentWidget(tsGeral);
    // 2
    plano_contas_unificado = ValorConfig(QStringLiteral("plano_contas_unificado")).toInt();
    // toInt gives 0 for an empty or non-numeric setting, so an option that is not configured
    // counts as switched off.
    Utiliza_Baixa_Solicit_Compra =
        ValorConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt();

    // A read-only screen (view mode, an approved requisition, a user who may not update)
    // never writes: its pending edit goes at once, before any step could change a field.
    const bool novo = inserindo();
    // Both states are taken before the cancel below, which ends the edit. Asked again later,
    // editando() would be false for an approved requisition and its year and number would not be
    // locked.
    const bool alterando = editando();
    const bool aprovado = valor("APROVADO").toString() == QLatin1String("S");
    // Approval and NO_Update count only for a row in edit; a row being inserted is read-only only
    // in view mode.
    m_somenteLeitura = _modoOperacao == tmVisualizacao || (alterando && (aprovado || NO_Update));
    if (m_somenteLeitura && MainTable && MainTable->isEditing())
        MainTable->cancel();
    // Enabling starts from scratch because the same screen can be shown again: an approved
    // requisition shown earlier may have left the save buttons and both panels disabled, and edits
    // greyed.
    B_Novo->setEnabled(true);
    Novo1->setEnabled(true);
    B_Grava->setEnabled(true);
    Grava1->setEnabled(true);

    // 3
    HabilitaControles(Panel_Cabecalho, true);
    HabilitaControles(PageControl1, true);
    SpeedButton6->setEnabled(true);
    DBEdit1->setEnabled(true);
    DBEdit1->setReadOnly(false);
    b_Empresa->setEnabled(true);
    DBEdit2->setEnabled(true);
    DBEdit2->setReadOnly(false);
    edtQuantidade->setEnabled(true);
    edtQuantidade->setReadOnly(false);
    pinta(DBEdit1, corJanela());
    pinta(DBEdit2, corJanela());
    pinta(edtQuantidade, corJanela());
    gbClassificacaoConsumo->setVisible(true);
    // 4, 5
    passo([this] { permissaoContaContabil(); });
    passo([this] { preencheEstoque(inteiro("CODIGO_MATERIAL")); });
    // 6
    lblDescricaoOrdemServico->setText(inteiro("SEQUENCIAL_ORDEM_SERVICO") != 0
                                          ? valor("DESCRICAO_ORDEM_SERVICO").toString()
                                          : QString());
    // 7, 8
    if (novo) {
        // The group itself takes no focus: its chosen button does.
        FirstTabField = rgTipoSolicitacao->button(qMax(0, rgTipoSolicitacao->itemIndex()));
        // A new row can arrive with company and requester already filled in. Running their exits
        // fetches the names and makes the usual checks; each has its own passo, so a refusal is
        // reported without stopping the rest of the show.
        passo([this] { DBEdit1Exit(DBEdit1); });
        passo([this] { DBEdit11Exit(DBEdit11); });
    } else {
        // CODIGO_EMPENHO holds a ledger account only under the unified chart. Otherwise it holds a
        // commitment, for which no ledger facts are applied here.
        if (plano_contas_unificado == 1)
            passo([this] { verifica_conta_contabil(valor("CODIGO_EMPENHO")); });
        // The type can be chosen only while the requisition is new; for an existing row it is
        // fixed.
        rgTipoSolicitacao->setEnabled(false);
        FirstTabField = edtData;
        if (alterando) {
            // Year and number together identify the requisition, and its attachments are found by
            // them, so an existing row keeps both.
            edtAnoSolicitacao->setReadOnly(true);
            edtNumeroSolicitacao->setReadOnly(true);
            // Once the requisition has a process number, its material and quantity are locked,
            // along with the material lookup that could change the material.
            if (inteiro("NUMERO_PROCESSO") != 0) {
                DBEdit2->setEnabled(false);
                edtQuantidade->setEnabled(false);
                SpeedButton6->setEnabled(false);
                pinta(DBEdit2, corMenu());
                pinta(edtQuantidade, corMenu());
            }
            // With data replication switched on, an existing requisition cannot be moved to
            // another company.
            if (ValorConfig(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1) {
                DBEdit1->setEnabled(false);
                b_Empresa->setEnabled(false);
                pinta(DBEdit1, corMenu());
            }
        }
    }
    // 9
    if (ValorConfig(QStringLiteral("DATA_SOLICITACAO_COMPRA")).toInt() == 0) {
        // A setting of 0, which is also what an unset one yields, fixes the request date; the
        // silver background shows the user that it cannot be typed over.
        edtData->setReadOnly(true);
        pinta(edtData, corPrata());
    } else {
        edtData->setReadOnly(false);
        pinta(edtData, corJanela());
    }
    // 10, 11
    aplicaLayoutTipo(true);
    passo([this] { ordemServicoPorTipo(); });
    // 12
    Anexos->setSomenteLeitura(m_somenteLeitura);
    Anexos->abreLista(valor("ANO_SOLICITACAO"), valor("NUMERO_SOLICITACAO"));
    // 13
    if (vOrigem == QLatin1String("L")) {
        // Coming after the general rules, this overrides them for a batch item: quantity and brand
        // are open, while the fields listed below are disabled.
        edtQuantidade->setEnabled(true);
        edtMarca->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 DBEdit1, b_Empresa, DBEdit11, b_usuario, DBEdit13, B_Almoxarifado, edtOrdemServico,
                 btnOrdemServico, edtData, rgTipoSolicitacao, chkPrioridade, mmUsoInterno})
            w->setEnabled(false);
        // Material and delivery forecast can be chosen only when the item is being added; on an
        // existing item they stay as stored.
        DBEdit2->setEnabled(novo);
        SpeedButton6->setEnabled(novo);
        edtPrevisaoEntrega->setEnabled(novo);
        if (!m_somenteLeitura) {
            using Exit = void (TF_Detalhe_Solicitacao_Compra_Usuario::*)(QObject*);
            const std::pair<const char*, std::pair<Exit, DbEdit*>> saidas[] = {
                {"CODIGO_FUNCIONARIO",
                 {&TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit11Exit, DBEdit11}},
                {"CODIGO_MATERIAL", {&TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2Exit, DBEdit2}},
                {"CODIGO_ALMOXARIFADO",
                 {&TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13Exit, DBEdit13}},
                {"CODIGO_EMPRESA", {&TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1Exit, DBEdit1}},
                {"CODIGO_EMPENHO",
                 {&TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14Exit, DBEdit14}},
                {"CODIGO_OBJETO_CUSTO_ORCAMENTO",
                 {&TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12Exit, DBEdit12}}};
            // Only filled columns have their exit run, so an item without a cost object does not
            // go through DBEdit12Exit. Each runs in its own passo, so one refusal does not keep
            // the others from filling their names. The init-capture is needed because a lambda
            // cannot capture a structured binding directly before C++20.
            for (const auto& [column, saida] : saidas)
                if (!valor(column).isNull())
                    passo([this, s = saida] { (this->*s.first)(s.second); });
        }
    }
    // 15 (before the base's show, so that the focus lands on a control still usable)
    if (m_somenteLeitura)
        somenteLeitura();
    // 14
    TF_DetailGrid2::FormShow(Sender);
    // Comes after the base's show, so that the refused edit gets the focus last. canTakeFocus
    // leaves out an edit that the batch or read-only rules have disabled, and the QPointer turns
    // null if the widget is gone.
    if (m_focoRecusado && canTakeFocus(m_focoRecusado))
        m_focoRecusado->setFocus(Qt::OtherFocusReason);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::somenteLeitura() {
    HabilitaControles(Panel_Cabecalho, false);
    HabilitaControles(PageControl1, false);
    // The stock figures stay readable and the pending requisitions can still be listed.
    B_SolicitacoesPendentes->setEnabled(true);
    B_Grava->setEnabled(false);
    Grava1->setEnabled(false);
    // On an approved requisition the user can still start a new one; only view mode blocks that
    // too, and B_NovoClick tests the mode again.
    if (_modoOperacao == tmVisualizacao) {
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
    }
}

// Under the unified chart only the direct type, index 1, shows the classification group, at height
// 685. Any other choice, including none (-1), hides it and gives 685 - 79 = 606. Without the
// unified chart the group is visible for every type and the height is 660. Callers that ask
// classificacaoConsumoVisivel must do so after this has run.
void TF_Detalhe_Solicitacao_Compra_Usuario::aplicaLayoutTipo(bool comRotulo) {
    const int item = rgTipoSolicitacao->itemIndex();
    int altura = kAlturaSemUnificado;
    if (plano_contas_unificado == 1) {
        const bool direta = item == 1;
        gbClassificacaoConsumo->setVisible(direta);
        altura = direta ? kAlturaComClassificacao : kAlturaComClassificacao - kAlturaClassificacao;
    } else {
        gbClassificacaoConsumo->setVisible(true);
    }
    // The setting is read once per show, so the caption cannot change on a type click and is set
    // only when the screen opens.
    if (comRotulo)
        lblEmpenho->setText(plano_contas_unificado == 1 ? tr("Conta Contábil") : tr("Empenho"));
    resize(width(), altura);
}

// Index 0 locks the service order and index 1 opens it; with no type chosen the field stays as it
// is.
void TF_Detalhe_Solicitacao_Compra_Usuario::ordemServicoPorTipo() {
    if (rgTipoSolicitacao->itemIndex() == 0) {
        edtOrdemServico->setEnabled(false);
        btnOrdemServico->setEnabled(false);
        pinta(edtOrdemServico, corBotao());
        // For the first type the link is removed from the row itself, so opening an existing row
        // of that type in edit also clears a service order it holds. On a read-only screen the
        // number and its description stay on view.
        if (podeEscrever()) {
            grava("SEQUENCIAL_ORDEM_SERVICO", QVariant());
            lblDescricaoOrdemServico->clear();
        }
    } else if (rgTipoSolicitacao->itemIndex() == 1) {
        edtOrdemServico->setEnabled(true);
        btnOrdemServico->setEnabled(true);
        pinta(edtOrdemServico, corJanela());
    }
}

void TF_Detalhe_Solicitacao_Compra_Usuario::FormClose(QObject* Sender, CloseAction& Action) {
    // A read-only screen has nothing to save and asks nothing.
    if (m_somenteLeitura)
        ScreenForm::FormClose(Sender, Action);
    else
        TF_DetailGrid2::FormClose(Sender, Action);
    // Runs after the base because the base receives Action by reference and can set it to None to
    // keep the window open. Pending attachments are written only when the window really closes.
    if (Action != CloseAction::None)
        Anexos->gravaPendente();
}

// Sends F3 to the lookup belonging to the focused edit. On any other control, and for every other
// key, the base decides.
void TF_Detalhe_Solicitacao_Compra_Usuario::FormKeyPress(QObject* Sender, int& Key) {
    QWidget* w = focusWidget();
    if (Key == Qt::Key_F3) {
        if (w == DBEdit1)
            DBEdit1KeyDown(w, Key);
        else if (w == DBEdit13)
            DBEdit13KeyDown(w, Key);
        else if (w == DBEdit11)
            DBEdit11KeyDown(w, Key);
        else if (w == edtOrdemServico)
            edtOrdemServicoKeyDown(w, Key);
        else if (w == DBEdit2)
            DBEdit2KeyDown(w, Key);
        else if (w == DBEdit14)
            DBEdit14KeyDown(w, Key);
        else if (w == DBEdit12)
            DBEdit12KeyDown(w, Key);
        if (Key == 0)
            return;
    }
    TF_DetailGrid2::FormKeyPress(Sender, Key);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1KeyDown(QObject*, int& Key) {
    clicaSeHabilitado(b_Empresa, Key);
}
void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13KeyDown(QObject*, int& Key) {
    clicaSeHabilitado(B_Almoxarifado, Key);
}
void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit11KeyDown(QObject*, int& Key) {
    clicaSeHabilitado(b_usuario, Key);
}
void TF_Detalhe_Solicitacao_Compra_Usuario::edtOrdemServicoKeyDown(QObject*, int& Key) {
    clicaSeHabilitado(btnOrdemServico, Key);
}
void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2KeyDown(QObject*, int& Key) {
    clicaSeHabilitado(SpeedButton6, Key);
}
void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14KeyDown(QObject*, int& Key) {
    clicaSeHabilitado(SpeedButton5, Key);
}
void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12KeyDown(QObject*, int& Key) {
    clicaSeHabilitado(SpeedButton4, Key);
}

// ---- New and Save

void TF_Detalhe_Solicitacao_Compra_Usuario::B_NovoClick(QObject* Sender) {
    if (_modoOperacao == tmVisualizacao)
        return;
    // The base has to run first: preparaNovaSolicitacaoAvulsa acts only when MainTable is in
    // insert state, and would do nothing before.
    TF_DetailGrid2::B_NovoClick(Sender);
    preparaNovaSolicitacaoAvulsa();
    PageControl1->setCurrentWidget(tsGeral);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::preparaNovaSolicitacaoAvulsa() {
    // A batch's item query fills its own defaults; a loose requisition is one of the list's
    // standard requisitions, so that it is listed once approved.
    if (vOrigem != QLatin1String("P") || !inserindo())
        return;
    if (valor("ORIGEM").isNull())
        grava("ORIGEM", QStringLiteral("P"));
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_GravaClick(QObject* Sender) {
    if (m_somenteLeitura)
        return;
    TF_DetailGrid2::B_GravaClick(Sender);
}

// The flag is cleared just before ExecutaOnExit so that it speaks only for this save.
// ExecutaOnExit runs the exit of the edit still holding the focus, since a value typed just before
// the click has not been checked yet; if that exit refuses, its Abort ends the save here.
void TF_Detalhe_Solicitacao_Compra_Usuario::Grava() {
    if (m_somenteLeitura || !MainTable || !MainTable->isEditing())
        return;
    m_empresaAvisada = false;
    ExecutaOnExit();
    // A batch item skips the company check and the numbering and goes straight to the base's save.
    if (vOrigem == QLatin1String("P")) {
        // The company's exit only warns; a loose requisition is not saved under a company the
        // user may not use. A warning the exit has just given is not repeated.
        const QVariant empresa = valor("CODIGO_EMPRESA");
        // An empty company is not judged here; only one that is filled in and not permitted stops
        // the save.
        if (!empresa.isNull() && !empresaPermitida(empresa)) {
            // When the focused edit was the company, its exit has just shown this very warning, so
            // the save stops silently. When another edit had the focus, the user has seen nothing
            // in this save and recusa shows the message.
            if (m_empresaAvisada) {
                DBEdit1->setFocus(Qt::OtherFocusReason);
                throw Abort();
            }
            recusa(DBEdit1,
                   QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!"),
                   Dialogs::Kind::Warning);
        }
        if (inserindo()) {
            // A number left empty comes from the requisitions' sequence, as a batch item's does,
            // so the two never collide.
            if (valor("ANO_SOLICITACAO").isNull())
                grava("ANO_SOLICITACAO", QDate::currentDate().year());
            // A number typed by the user is kept. The sequence is asked only after the company has
            // passed, so a save refused for its company uses up no number.
            if (valor("NUMERO_SOLICITACAO").isNull())
                grava("NUMERO_SOLICITACAO",
                      qlonglong(ProximoSequencial(QString::fromLatin1(kSequenciaSolicitacao))));
        }
    }
    DetailGridBase::Grava();
}

// ---- type

void TF_Detalhe_Solicitacao_Compra_Usuario::rgTipoSolicitacaoClick(QObject*) {
    if (m_somenteLeitura)
        return;
    // 1
    const std::optional<ConsultasClassificacao::TipoMaterial> material =
        ConsultasClassificacao::tipoMaterial(inteiro("CODIGO_MATERIAL"));
    // A material that is not found gives an empty optional, and then there is nothing to check.
    // The refusal needs all three conditions: a material type other than "S", the direct
    // application flag at 1, and the first type chosen.
    if (material && material->tipoMaterial != QLatin1String("S") &&
        material->aplicacaoDireta == 1 && rgTipoSolicitacao->itemIndex() == 0) {
        // The type is put back to direct before recusa, because recusa throws and nothing after it
        // would run.
        grava("TIPO", QStringLiteral("2"));
        recusa(rgTipoSolicitacao,
               QStringLiteral("Para o material informado, o tipo de Aplicação deve ser Direta."),
               Dialogs::Kind::Warning);
    }
    // 2 to 6
    aplicaLayoutTipo(false);
    // Visibility was settled by aplicaLayoutTipo just above, so the account is checked only when
    // the user can see it. A refusal in either exit ends the click here, and the service order is
    // then not adjusted.
    if (classificacaoConsumoVisivel())
        DBEdit14Exit(DBEdit14);
    DBEdit2Exit(DBEdit2);
    // The account is read again at this point because the exits just run may have changed it. With
    // no account left, the cost object is cleared as well.
    if (valor("CODIGO_EMPENHO").isNull() && classificacaoConsumoVisivel())
        grava("CODIGO_OBJETO_CUSTO_ORCAMENTO", QVariant());
    ordemServicoPorTipo();
}

// ---- company

bool TF_Detalhe_Solicitacao_Compra_Usuario::empresaPermitida(const QVariant& codigoEmpresa) const {
    // Asks the database at every call and keeps no answer. A null code matches no row, so it
    // counts as not permitted.
    Query q;
    q.setDatabaseName(DatabaseAliases::dataBase());
    q.setSqlText(sql(kPermissaoEmpresa));
    q.paramByName(QStringLiteral("p_codigo_empresa")).setValue(codigoEmpresa);
    q.open();
    return !q.isEmpty();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1Exit(QObject*) {
    if (m_somenteLeitura || DBEdit1->text().trimmed().isEmpty())
        return;
    const QVariant empresa = valor("CODIGO_EMPRESA");
    // Permission is tested before the name is read, so the name of a company the user may not use
    // is not shown.
    if (empresaPermitida(empresa)) {
        grava("RAZAO_SOCIAL",
              BuscaValor(QStringLiteral("VORTA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                         QStringLiteral("CODIGO_EMPRESA"), QString(), empresa));
        return;
    }
    // A warning, not a refusal: the save refuses the company.
    m_empresaAvisada = true;
    Dialogs::messageDlg(QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!"),
                        Dialogs::Kind::Warning, Dialogs::Buttons::Ok);
    // The refused code stays in the row for the user to correct, but the name goes, so that the
    // previous company's name does not stand beside it.
    grava("RAZAO_SOCIAL", QVariant());
    // No Abort is thrown, so the caller carries on after the warning; Grava relies on this to
    // reach its own company check.
    DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::b_EmpresaClick(QObject*) {
    pesquisa(DBEdit1, "CODIGO_EMPRESA", sql(kPesquisaEmpresa), 2, {},
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1Exit);
}

// ---- warehouse

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13Exit(QObject*) {
    if (m_somenteLeitura)
        return;
    if (DBEdit13->text().trimmed().isEmpty()) {
        grava("NOME_ALMOXARIFADO", QVariant());
        return;
    }
    Query q;
    q.setDatabaseName(DatabaseAliases::dataBase());
    q.setSqlText(sql(kAlmoxarifado));
    // The warehouse is searched within the row's company. While that is null the comparison
    // matches nothing and any warehouse is refused, so the company has to be filled in first.
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(valor("CODIGO_EMPRESA"));
    q.paramByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(valor("CODIGO_ALMOXARIFADO"));
    q.open();
    if (q.isEmpty())
        recusa(DBEdit13,
               QStringLiteral("Almoxarifado inexistente ou não pertence a empresa selecionada!"),
               Dialogs::Kind::Warning);
    grava("NOME_ALMOXARIFADO", q.fieldByName(QStringLiteral("NOME")).value());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_AlmoxarifadoClick(QObject*) {
    // Binding the row's company limits the list to its warehouses; without a company the list
    // comes up empty.
    pesquisa(DBEdit13, "CODIGO_ALMOXARIFADO", sql(kPesquisaAlmoxarifado), 2,
             {{QStringLiteral("CODIGO_EMPRESA"), valor("CODIGO_EMPRESA")}},
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13Exit);
}

// ---- requester

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit11Exit(QObject*) {
    if (m_somenteLeitura)
        return;
    if (DBEdit11->text().trimmed().isEmpty()) {
        grava("NOME_FUNCIONARIO", QVariant());
        return;
    }
    const QVariant codigo = valor("CODIGO_FUNCIONARIO");
    Query q;
    q.setDatabaseName(DatabaseAliases::dataBase());
    q.setSqlText(sql(kFuncionario));
    q.paramByName(QStringLiteral("funcionario")).setValue(codigo);
    q.open();
    if (q.isEmpty()) {
        // The old name is cleared before the refusal, since recusa throws; the unknown code would
        // otherwise keep the previous requester's name beside it.
        grava("NOME_FUNCIONARIO", QVariant());
        recusa(DBEdit11, QStringLiteral("Funcionário Inexistente !"), Dialogs::Kind::Error);
    }
    grava("NOME_FUNCIONARIO",
          BuscaValor(QStringLiteral("VORTA_RH.FUNCIONARIO"), QStringLiteral("NOME"),
                     QStringLiteral("CODIGO_FUNCIONARIO"), QString(), codigo));
}

void TF_Detalhe_Solicitacao_Compra_Usuario::b_usuarioClick(QObject*) {
    pesquisa(DBEdit11, "CODIGO_FUNCIONARIO", sql(kPesquisaFuncionario), 2, {},
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit11Exit);
}

// ---- service order

void TF_Detalhe_Solicitacao_Compra_Usuario::edtOrdemServicoExit(QObject*) {
    if (m_somenteLeitura)
        return;
    if (edtOrdemServico->text().trimmed().isEmpty()) {
        lblDescricaoOrdemServico->clear();
        return;
    }
    Query q;
    q.setDatabaseName(DatabaseAliases::dataBase());
    q.setSqlText(sql(kOrdemServico));
    q.paramByName(QStringLiteral("sequencial_ordem_servico"))
        .setValue(valor("SEQUENCIAL_ORDEM_SERVICO"));
    q.open();
    if (!q.isEmpty()) {
        // The description goes only to the label, not into the row; at the next show the label is
        // filled from the row's DESCRICAO_ORDEM_SERVICO instead.
        lblDescricaoOrdemServico->setText(
            q.fieldByName(QStringLiteral("descricao_ordem_servico")).asString());
        return;
    }
    // Not a refusal: the number stays and the user may go on.
    lblDescricaoOrdemServico->clear();
    Dialogs::messageDlg(QStringLiteral("Ordem de Serviço Inexistente ou Encerrada!"),
                        Dialogs::Kind::Error, Dialogs::Buttons::Ok);
    edtOrdemServico->setFocus(Qt::OtherFocusReason);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::btnOrdemServicoClick(QObject*) {
    pesquisa(edtOrdemServico, "SEQUENCIAL_ORDEM_SERVICO", sql(kPesquisaOrdemServico), 3, {},
             &TF_Detalhe_Solicitacao_Compra_Usuario::edtOrdemServicoExit);
}

// ---- pending requisitions

void TF_Detalhe_Solicitacao_Compra_Usuario::B_SolicitacoesPendentesClick(QObject*) {
    const QVariant requested = valor("DATA");
    auto pendentes = makeScreen<TF_SolicitacoesPendentes>(this);
    // Codes missing from the row are passed as 0, and an empty DATA as an invalid QDateTime rather
    // than today's date. Nothing here changes the requisition, which is why the button can stay
    // enabled on a read-only screen.
    pendentes->atualiza_Grid(double(inteiro("CODIGO_MATERIAL")), double(inteiro("CODIGO_EMPRESA")),
                             double(inteiro("CODIGO_ALMOXARIFADO")),
                             requested.isNull() ? QDateTime() : requested.toDateTime(),
                             double(inteiro("ANO_SOLICITACAO")),
                             double(inteiro("NUMERO_SOLICITACAO")));
    pendentes->exec();
}

// ---- what the batch item's save check uses

bool TF_Detalhe_Solicitacao_Compra_Usuario::classificacaoConsumoVisivel() const {
    // isHidden reports only an explicit hide. isVisible would also be false while the window is
    // not yet shown or another tab is in front, and the classification would then be skipped
    // although it applies.
    return !gbClassificacaoConsumo->isHidden();
}

QString TF_Detalhe_Solicitacao_Compra_Usuario::textoContaContabil() const {
    return DBEdit14->text();
}

QString TF_Detalhe_Solicitacao_Compra_Usuario::textoSolicitante() const {
    return DBEdit11->text();
}

QDate TF_Detalhe_Solicitacao_Compra_Usuario::dataPrevisaoEntrega() const {
    return edtPrevisaoEntrega->date();
}

QString TF_Detalhe_Solicitacao_Compra_Usuario::textoPrevisaoEntrega() const {
    return edtPrevisaoEntrega->text();
}

QWidget* TF_Detalhe_Solicitacao_Compra_Usuario::campo(Campo c) const {
    switch (c) {
    case Campo::Almoxarifado:
        return DBEdit13;
    case Campo::Solicitante:
        return DBEdit11;
    case Campo::Quantidade:
        return edtQuantidade;
    case Campo::PrevisaoEntrega:
        return edtPrevisaoEntrega;
    case Campo::ContaContabil:
        return DBEdit14;
    case Campo::ObjetoCusto:
        return DBEdit12;
    }
    // Reached only for a value outside the cases above. podeFocar and focaCampo both test for
    // null, so such a field simply cannot take the focus.
    return nullptr;
}

// The direct parent is tested as well, because hiding a group box does not make isHidden true for
// the edits inside it. Ancestors further up are not looked at.
bool TF_Detalhe_Solicitacao_Compra_Usuario::podeFocar(Campo c) const {
    QWidget* w = campo(c);
    return w && w->isEnabled() && !w->isHidden() &&
           (!w->parentWidget() || !w->parentWidget()->isHidden());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::focaCampo(Campo c) {
    if (QWidget* w = campo(c))
        w->setFocus(Qt::OtherFocusReason);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::executaSaidaContaContabil() {
    DBEdit14Exit(DBEdit14);
}

} // namespace vorta
