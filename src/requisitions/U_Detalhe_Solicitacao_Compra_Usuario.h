#pragma once

#include "C_DetailGrid2.h"
#include "Dialogs.h"
#include "ItemRequisicaoTela.h"
#include "ModoOperacao.h"

#include <QColor>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace vorta {

class AnexosSolicitacao;
class DataSource;
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbLabel;
class DbMemo;
class DbRadioGroup;
class Query;
class SpeedButton;

// One purchase requisition: one material in one quantity for one company and warehouse, with
// its requester, service order, forecast, brand, notes and consumption classification. The
// screen edits the caller's row in place (a batch's item query, or the batch list's loose
// requisition) and saves through the base; it never opens or numbers a requisition by itself,
// but for "&Novo" on a loose requisition.
class TF_Detalhe_Solicitacao_Compra_Usuario : public TF_DetailGrid2, public ItemRequisicaoTela {
    Q_OBJECT

public:
    explicit TF_Detalhe_Solicitacao_Compra_Usuario(QWidget* parent = nullptr);
    ~TF_Detalhe_Solicitacao_Compra_Usuario() override;

    // "P" a loose requisition, "L" an item of a batch (the batch decides its header values).
    // Kept between shows: callers set it before every opening.
    QString vOrigem;
    // Read at every show.
    int plano_contas_unificado = 0;
    int Utiliza_Baixa_Solicit_Compra = 0;

    void setModoOperacao(tModoOperacao modo) { _modoOperacao = modo; }
    tModoOperacao modoOperacao() const { return _modoOperacao; }

    // ---- components
    DataSource* dsSolicitacaoCompra;
    QFrame* Panel_Cabecalho;
    DbRadioGroup* rgTipoSolicitacao;
    QLabel* lblEmpresa;
    DbEdit* DBEdit1;
    SpeedButton* b_Empresa;
    DbLabel* lblRazaoSocial;
    QLabel* lblSolicitacao;
    DbEdit* edtAnoSolicitacao;
    DbEdit* edtNumeroSolicitacao;
    QLabel* lblData;
    DbDateEdit* edtData;
    QTabWidget* PageControl1;
    QWidget* tsGeral;
    QWidget* tsAnexos;
    // The attachments of the requisition (the whole "Anexos" tab).
    AnexosSolicitacao* Anexos;
    QLabel* lblAlmoxarifado;
    DbEdit* DBEdit13;
    SpeedButton* B_Almoxarifado;
    DbLabel* lblNomeAlmoxarifado;
    QLabel* lblMaterial;
    DbEdit* DBEdit2;
    SpeedButton* SpeedButton6;
    DbLabel* lblNomeMaterial;
    QLabel* lblFamilia;
    DbLabel* lblNomeFamilia;
    QLabel* lblGrupo;
    DbLabel* lblNomeGrupo;
    QLabel* lblMarca;
    DbEdit* edtMarca;
    QLabel* lblQtde;
    DbEdit* edtQuantidade;
    DbLabel* lblUnidadeMedida;
    QLabel* lblPrevisaoEntrega;
    DbDateEdit* edtPrevisaoEntrega;
    QLabel* lblSolicitante;
    DbEdit* DBEdit11;
    SpeedButton* b_usuario;
    DbLabel* lblNomeFuncionario;
    QLabel* lblOrdemServico;
    DbEdit* edtOrdemServico;
    SpeedButton* btnOrdemServico;
    QLabel* lblDescricaoOrdemServico;
    DbCheckBox* chkPrioridade;
    QLabel* lblObservacao;
    DbMemo* mmObservacao;
    QLabel* lblUsoInterno;
    DbMemo* mmUsoInterno;
    QGroupBox* gbClassificacaoConsumo;
    QLabel* lblEmpenho;
    DbEdit* DBEdit14;
    SpeedButton* SpeedButton5;
    DbLabel* lblDescricaoEmpenho;
    QLabel* lblObjetoCusto;
    DbEdit* DBEdit12;
    SpeedButton* SpeedButton4;
    DbLabel* lblDescObjetoCusto;
    // The stock panel: figures are labels, so that enabling the editors never opens them.
    QFrame* Panel_Estoque;
    QGroupBox* gbEstoque;
    QGroupBox* gbConsumo;
    QGroupBox* gbPendentes;
    QLabel* lblEstoqueAtual;
    QLabel* lblEstoqueMinimo;
    QLabel* lblEstoqueMaximo;
    QLabel* lblConsumoMesAtual;
    QLabel* lblConsumoMesAnterior;
    QLabel* lblConsumoMedio;
    QLabel* lblSolicitacoesPendentes;
    QLabel* lblOrdensPendentes;
    QLabel* lblPrecoUltimaCompra;
    QLabel* txtEstoqueAtual;
    QLabel* txtEstoqueMinimo;
    QLabel* txtEstoqueMaximo;
    QLabel* txtConsumoMesAtual;
    QLabel* txtConsumoMesAnterior;
    QLabel* txtConsumoMedio;
    QLabel* txtSolicitacoesPendentes;
    QLabel* txtOrdensPendentes;
    QLabel* txtPrecoUltimaCompra;
    SpeedButton* B_SolicitacoesPendentes;
    // The ledger facts of the account code last checked; the batch screen's save check reads it.
    Query* Q_ContaContabil;

    // ---- handlers
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, CloseAction& Action) override;
    void FormKeyPress(QObject* Sender, int& Key) override;
    void B_NovoClick(QObject* Sender) override;
    void B_GravaClick(QObject* Sender) override;
    void Grava() override;
    virtual void rgTipoSolicitacaoClick(QObject* Sender);
    virtual void DBEdit1Exit(QObject* Sender);
    virtual void DBEdit1KeyDown(QObject* Sender, int& Key);
    virtual void b_EmpresaClick(QObject* Sender);
    virtual void DBEdit13Exit(QObject* Sender);
    virtual void DBEdit13KeyDown(QObject* Sender, int& Key);
    virtual void B_AlmoxarifadoClick(QObject* Sender);
    virtual void DBEdit11Exit(QObject* Sender);
    virtual void DBEdit11KeyDown(QObject* Sender, int& Key);
    virtual void b_usuarioClick(QObject* Sender);
    virtual void edtOrdemServicoExit(QObject* Sender);
    virtual void edtOrdemServicoKeyDown(QObject* Sender, int& Key);
    virtual void btnOrdemServicoClick(QObject* Sender);
    virtual void B_SolicitacoesPendentesClick(QObject* Sender);
    // Material and consumption classification.
    virtual void DBEdit2Exit(QObject* Sender);
    virtual void DBEdit2KeyDown(QObject* Sender, int& Key);
    virtual void SpeedButton6Click(QObject* Sender);
    virtual void DBEdit14Exit(QObject* Sender);
    virtual void DBEdit14KeyDown(QObject* Sender, int& Key);
    virtual void SpeedButton5Click(QObject* Sender);
    virtual void DBEdit12Exit(QObject* Sender);
    virtual void DBEdit12KeyDown(QObject* Sender, int& Key);
    virtual void SpeedButton4Click(QObject* Sender);
    // Applies the ledger facts of CODIGO_EMPENHO (null: none) to the cost-object field; leaves
    // them in Q_ContaContabil.
    void verifica_conta_contabil(const QVariant& codigo_empenho);

    // ---- what the batch item's save check uses
    int planoContasUnificado() const override { return plano_contas_unificado; }
    int utilizaBaixaSolicitCompra() const override { return Utiliza_Baixa_Solicit_Compra; }
    bool classificacaoConsumoVisivel() const override;
    QString textoContaContabil() const override;
    QString textoSolicitante() const override;
    QDate dataPrevisaoEntrega() const override;
    QString textoPrevisaoEntrega() const override;
    bool podeFocar(Campo campo) const override;
    void focaCampo(Campo campo) override;
    QSqlRecord verifica_conta_contabil(const QString& codigoEmpenho) override;
    void executaSaidaContaContabil() override;

    // The nine figures as shown, in panel order (Atual ... Preço da última compra).
    QStringList figurasEstoque() const;

    // Window heights of the type layout: with the consumption classification under the unified
    // chart, without it (less the group's height), and under commitments.
    static constexpr int kAlturaComClassificacao = 685;
    static constexpr int kAlturaClassificacao = 79;
    static constexpr int kAlturaSemUnificado = 660;

protected:
    void retranslateUi() override;

private:
    void buildHeader(QWidget* area);
    void buildPages(QWidget* area);
    void buildGeral();
    void buildEstoque(QWidget* parent);
    void bindAll();

    // True while the row may be changed here: in insert or edit, and the screen not read-only.
    bool podeEscrever() const;
    // The row's column; null when the dataset has no such column.
    QVariant valor(const char* column) const;
    // Writes the column when the row may be changed and the dataset has it.
    void grava(const char* column, const QVariant& value);
    // The column as a whole number; 0 when null.
    qlonglong inteiro(const char* column) const;
    bool inserindo() const;
    bool editando() const;
    // Shows MENSAGEM, puts the focus on FOCO and stops the action in progress silently.
    [[noreturn]] void recusa(QWidget* foco, const QString& mensagem, Dialogs::Kind kind);
    QWidget* campo(Campo c) const;
    // The column as text, whole numbers without decimals.
    QString texto(const char* column) const;
    // The type as the TIPO column stores it (0 when none is chosen).
    int tipoEscolhido() const;
    // The warehouse typed in its edit; none when the edit is empty.
    std::optional<qlonglong> almoxarifadoDigitado() const;
    // Runs one step of the show sequence: a refusal keeps its message and focus, and the
    // sequence goes on.
    template <typename F> void passo(F&& f);
    // A lookup: focus EDIT, open the dialog, write the pick into COLUMN, run EXIT.
    void pesquisa(DbEdit* edit, const char* column, const QString& sql, int defaultField,
                  const QVariantMap& values,
                  void (TF_Detalhe_Solicitacao_Compra_Usuario::*exit)(QObject*),
                  const QString& orderField = {});
    void clicaSeHabilitado(SpeedButton* button, int& Key);
    // Type layout rule: the account caption (only at show), the group's visibility, the height.
    void aplicaLayoutTipo(bool comRotulo);
    // The service-order field by type (show step 11, type click step 6).
    void ordemServicoPorTipo();
    void somenteLeitura();
    // Paints an edit's background.
    static void pinta(QWidget* edit, const QColor& color);
    static QColor corJanela();
    static QColor corMenu();
    static QColor corBotao();
    static QColor corPrata();
    // Account-edit permission of the connected user.
    void permissaoContaContabil();
    // The stock panel for a material (0 or less: zeros).
    void preencheEstoque(qlonglong codigoMaterial);
    // Whether the company may be used by the user (for the exit's warning and the save).
    bool empresaPermitida(const QVariant& codigoEmpresa) const;
    // Sets a loose requisition's defaults after "&Novo".
    void preparaNovaSolicitacaoAvulsa();

    tModoOperacao _modoOperacao = tmInsertUpdate;
    // Set by the show sequence for view mode and approved requisitions: handlers change no field.
    bool m_somenteLeitura = false;
    // The edit a refusal inside the show sequence left the focus on.
    QPointer<QWidget> m_focoRecusado;
    QPointer<QWidget> m_ultimoRecusado;
    // The company exit warned during the save's finishing of the focused edit.
    bool m_empresaAvisada = false;
};

} // namespace vorta
