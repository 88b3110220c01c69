#pragma once

#include "C_DetailGrid2.h"
#include "C_DetailGrid5.h"

class QLabel;

namespace vorta {

class DataSource;
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbLabel;
class DbMemo;
class DbRadioGroup;

// The batch header on the detail screen base: the fields of the list's current row, bound at
// every show to the query the base received. No items, lookups or closing: those belong to the
// full batch screen.
class DetalheLoteBasico : public TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit DetalheLoteBasico(QWidget* parent = nullptr);
    ~DetalheLoteBasico() override;

    DataSource* dsMainTable;
    DbLabel* txtLote;
    DbLabel* txtEmpresa;
    DbDateEdit* edtData;
    DbEdit* edtDescricao;
    DbRadioGroup* rdgTipoSolicitacao;
    DbEdit* dbedtAlmoxarifado;
    DbEdit* dbedtSolicitante;
    DbEdit* dbedtOrdemSErvico;
    DbCheckBox* dbchkPrioridadeCompra;
    DbMemo* dbmmUsoInterno;

    void FormShow(QObject* Sender) override;

protected:
    void retranslateUi() override;

private:
    QLabel* m_rotulos[8];
};

// One loose requisition on the requisition detail screen base: the fields a requester may
// change, bound at every show to the query the base received.
class DetalheSolicitacaoBasico : public TF_DetailGrid2 {
    Q_OBJECT

public:
    explicit DetalheSolicitacaoBasico(QWidget* parent = nullptr);
    ~DetalheSolicitacaoBasico() override;

    DataSource* dsSolicitacao;
    DbLabel* txtAno;
    DbLabel* txtNumero;
    DbLabel* txtMaterial;
    DbEdit* edtQuantidade;
    DbEdit* edtMarca;
    DbDateEdit* edtPrevisaoEntrega;
    DbMemo* mmObservacao;
    DbMemo* mmUsoInterno;

    void FormShow(QObject* Sender) override;

protected:
    void retranslateUi() override;

private:
    QLabel* m_rotulos[8];
};

} // namespace vorta
