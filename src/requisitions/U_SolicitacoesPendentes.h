#pragma once

#include "C_Consult_Form5.h"

#include <QDateTime>

namespace vorta {

class DataSource;
class DbGrid;
class Query;

// The other requisitions of a material still waiting to be bought, for the user who is asking
// for more of it. Opened from the requisition screen, read-only and modal: filled with
// atualiza_Grid, shown, released when closed.
class TF_SolicitacoesPendentes : public TF_Consult_Form5 {
    Q_OBJECT

public:
    explicit TF_SolicitacoesPendentes(QWidget* parent = nullptr);
    ~TF_SolicitacoesPendentes() override;

    Query* Q_SolicitacoesPendentes;
    DataSource* DS_SolicitacoesPendentes;
    DbGrid* cxGridSolicitacoesPendentesDBTableView1;

    // Runs the list for the material, company and warehouse (0: any), the base date (its time
    // is cut off) and the requisition being edited. A database error passes on.
    void atualiza_Grid(double p_codigo_material, double p_codigo_empresa,
                       double p_codigo_almoxarifado, const QDateTime& p_data_base,
                       double p_ano_solicitacao, double p_numero_solicitacao);

    virtual void Q_SolicitacoesPendentesAfterOpen(Query& DataSet);

protected:
    void retranslateUi() override;
};

} // namespace vorta
