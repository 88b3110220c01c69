#pragma once

#include "C_DetailGrid5.h"
#include "ModoOperacao.h"

#include <QByteArray>
#include <QColor>
#include <QVariant>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;

namespace vorta {

class DataSource;
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLabel;
class DbMemo;
class DbRadioGroup;
class TF_Detalhe_Solicitacao_Compra_Usuario;
class UpdateSql;

// One batch: its header, which is the batch list's current row, and its items, requisitions
// edited one by one in the requisition screen. Closing freezes the batch and stores its closing
// report with it; reopening undoes that while no item has been approved or refused.
class TF_SolicitacaoCompraLoteDetalhe : public TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_SolicitacaoCompraLoteDetalhe(QWidget* parent = nullptr);
    ~TF_SolicitacaoCompraLoteDetalhe() override;

    DataSource* dsMainTable;
    QLabel* lblLote;
    DbLabel* txtLote;
    QLabel* lblEmpresa;
    DbLabel* txtEmpresa;
    QLabel* lblData;
    DbDateEdit* edtData;
    QLabel* lblDescricao;
    DbEdit* edtDescricao;
    DbRadioGroup* rdgTipoSolicitacao;
    QLabel* lblAlmoxarifado;
    DbEdit* dbedtAlmoxarifado;
    SpeedButton* btnPesqAlmoxarifado;
    DbLabel* lblDescAlmoxarifado;
    QLabel* lblSolicitante;
    DbEdit* dbedtSolicitante;
    SpeedButton* btnPesquisaSolicitante;
    DbLabel* cxdblblNome_solicitante;
    QLabel* lblOrdemServico;
    DbEdit* dbedtOrdemSErvico;
    SpeedButton* btnPesquisaOrdemServico;
    DbCheckBox* dbchkPrioridadeCompra;
    QLabel* lblUsoInterno;
    DbMemo* dbmmUsoInterno;
    QGroupBox* grpSituacao;
    DbLabel* txtSituacao;
    QLabel* lblUsuarioFechamento;
    DbLabel* txtUsuarioFechamento;
    QLabel* lblDataFechamento;
    DbLabel* txtDataFechamento;
    SpeedButton* btnFecharReabrir;

    Query* Q_SolicitacaoCompra;
    UpdateSql* UPD_SolicitacaoCompra;
    DataSource* DS_SolicitacaoCompra;
    DbGrid* cxGridSolicitacaoDBTableView1;
    SpeedButton* btnAdicionarSolicitacao;
    SpeedButton* btnModificaSolicitacao;
    SpeedButton* btnExcluiSolicitacao;
    // The status legend under the items.
    QLabel* lblLegendaAguardando;
    QLabel* lblLegendaAprovadas;
    QLabel* lblLegendaReprovadas;
    QLabel* lblLegendaEmCompra;
    QLabel* lblLegendaCompradas;
    QLabel* lblLegendaBaixadas;

    void setUtilizaBaixa(int value);
    void setModoOperacao(tModoOperacao pModo);
    tModoOperacao modoOperacao() const { return _modoOperacao; }
    // The block status of a material (the rule of MaterialEstaBloqueado).
    void Material_Bloqueado(double codigo_material, bool& vResultado);
    // The requisition screen of the items; exists while this screen is shown.
    TF_Detalhe_Solicitacao_Compra_Usuario* telaSolicitacao() const { return m_tela.get(); }
    // The status colour of an item row.
    QColor corDoItem(int row) const;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, CloseAction& Action) override;
    void B_NovoClick(QObject* Sender) override;
    void B_GravaClick(QObject* Sender) override;

    virtual void btnAdicionarSolicitacaoClick(QObject* Sender);
    virtual void btnModificaSolicitacaoClick(QObject* Sender);
    virtual void btnExcluiSolicitacaoClick(QObject* Sender);
    virtual void btnPesqAlmoxarifadoClick(QObject* Sender);
    virtual void btnPesquisaSolicitanteClick(QObject* Sender);
    virtual void btnPesquisaOrdemServicoClick(QObject* Sender);
    virtual void dbedtAlmoxarifadoExit(QObject* Sender);
    virtual void dbedtSolicitanteExit(QObject* Sender);
    virtual void dbedtOrdemSErvicoExit(QObject* Sender);
    virtual void dbedtAlmoxarifadoKeyDown(QObject* Sender, int& Key);
    virtual void dbedtSolicitanteKeyDown(QObject* Sender, int& Key);
    virtual void dbedtOrdemSErvicoKeyDown(QObject* Sender, int& Key);
    virtual void Q_SolicitacaoCompraAfterOpen(Query& DataSet);
    virtual void Q_SolicitacaoCompraAfterInsert(Query& DataSet);
    virtual void Q_SolicitacaoCompraBeforePost(Query& DataSet);
    virtual void btnFecharReabrirClick(QObject* Sender);

protected:
    void retranslateUi() override;
    // The requisition screen this one opens its items in (made at every show).
    virtual std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario> criaTelaSolicitacao();
    // The closing report of the batch, as PDF.
    virtual QByteArray geraRelatorio(const QVariant& idSolicitacaoLote);

private:
    void buildHeader();
    void buildItems();
    void buildQueries();
    QString getSituacao() const;
    void atualizaBotoes();
    // False while nothing may be written from this screen: view mode, or a user who may not
    // update editing an existing batch.
    bool podeAlterar() const;
    // The item actions run only while their button could be clicked, whichever way they come.
    bool itemLiberado(const QWidget* botao) const;
    void gravaCabecalhoAntes();
    void reabreItens();
    // Drops an item row left in edit, then reads the items again.
    void cancelaEReabreItens();
    QVariant empresaDoLote() const;
    void pesquisa(DbEdit* editor, const QString& campo, const char* sql);
    void fechaLote();
    // False when refused (the controls are then left as they are).
    bool reabreLote();
    // Inside a save: locks the batch header (PostgreSQL) and raises the stale-record error when
    // the stored batch is closed or gone.
    void travaLoteAberto() const;
    // The first item of the batch, read now from the database, that keeps it from reopening.
    bool itemImpedeReabertura() const;
    void gravaRelatorio(const QVariant& relatorio);
    void gravaSituacao(const QVariant& usuario, const QVariant& data, const QString& situacao,
                       const QVariant& relatorio, const std::function<void()>& antes);

    tModoOperacao _modoOperacao = tmInsertUpdate;
    int v_utiliza_baixa = 0;
    std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario> m_tela;
    int m_colunaEmpenho = -1;
    // Decided at each show: view mode, or a user who may not update an existing batch.
    bool m_somenteLeitura = false;
};

} // namespace vorta
