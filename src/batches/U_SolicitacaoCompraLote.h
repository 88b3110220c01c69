#pragma once

#include "C_EntryGrid5.h"

#include <QColor>
#include <QVariant>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;

namespace vorta {

class DbDateEdit;
class DbGrid;
class DbLookupCombo;
class TF_DetailGrid2;
class TF_DetailGrid5;

// The purchase requisitions of one company and period: the batches entered here and the loose
// requisitions entered elsewhere, side by side, filtered and coloured by status. From here the
// user creates, opens and deletes batches and opens or deletes loose requisitions; every action
// ends by running the list again, so counts and colours always come from the database.
class TF_SolicitacaoCompraLote : public TF_EntryGrid5 {
    Q_OBJECT

public:
    explicit TF_SolicitacaoCompraLote(QWidget* parent = nullptr);
    ~TF_SolicitacaoCompraLote() override;

    // Utiliza_Baixa_Solicit_Compra, read when the screen is shown (null without a
    // configuration row: then no requisition counts as written off nor as in any status).
    QVariant utiliza_baixa;

    QFrame* Panel_Filtro;
    QLabel* Label_Empresa;
    DbLookupCombo* DBComboBoxEmpresa;
    QLabel* Label_Periodo;
    DbDateEdit* edtDataInicial;
    QLabel* Label_PeriodoA;
    DbDateEdit* edtDataFinal;
    QCheckBox* chkAguardaAprovacao;
    QCheckBox* chkAprovadas;
    QCheckBox* chkNaoAprovadas;
    QCheckBox* chkEmCompras;
    QCheckBox* chkCompradas;
    QCheckBox* chkIncompletas;
    DbGrid* cxGridPrincipalDBBandedTableView1;
    QAction* N3;
    QAction* ExecutarConsulta1;
    Query* Q_Empresa;
    DataSource* DS_Empresa;
    Query* Q_SolicitacaoRelacionada;
    Query* Q_SolicitacaoCompraPadrao;
    UpdateSql* UPD_SolicitacaoCompraPadrao;
    DataSource* DS_SolicitacaoCompraPadrao;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void B_LocalizaClick(QObject* Sender) override;
    virtual void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;
    virtual void DBComboBoxEmpresaCloseUp(QObject* Sender);
    virtual void edtDataInicialExit(QObject* Sender);
    virtual void edtDataFinalExit(QObject* Sender);
    virtual void ExecutarConsulta1Click(QObject* Sender);
    // Ctrl+F still opens the filter dialog on the list, although its button is off.
    void Filtro1Click(QObject* Sender) override;
    void MainTableAfterOpen(Query& DataSet) override;
    virtual void MainTableAfterInsert(Query& DataSet);
    virtual void MainTableBeforePost(Query& DataSet);

    // The status colour of a row of the list (the font colour of all its cells).
    QColor corDaLinha(int row) const;

protected:
    void retranslateUi() override;

    // The screens this list opens. The batch detail screen is created on first use and kept
    // for the list's lifetime; the requisition screen is created for each edit or delete of a
    // loose requisition and released right after.
    virtual std::unique_ptr<TF_DetailGrid5> criaDetalheLote();
    virtual std::unique_ptr<TF_DetailGrid2> criaDetalheSolicitacao();
    // Hands the write-off setting to the batch detail screen before an edit.
    virtual void preparaDetalheLote(TF_DetailGrid5* detalhe);
    TF_DetailGrid5* detalheLote();

private:
    void buildFilterPanel();
    void buildGrid();
    void buildQueries();
    // The company the combo shows; null when the user may use none.
    QVariant empresaEscolhida() const;
    void mostraColunaBaixadas();
    void executaSolicitacaoPadrao(bool excluir);
    void propagaCabecalho(Query& DataSet);
    void invalidaCores();

    std::unique_ptr<TF_DetailGrid5> m_detalheLote;
    // Colours per row, filled as rows are first painted and dropped whenever the rows change.
    mutable std::vector<QColor> m_cores;
    int m_bandas[4] = {-1, -1, -1, -1};
};

} // namespace vorta
