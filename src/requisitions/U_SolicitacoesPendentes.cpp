/*
 * Shows in a read-only grid what is still to be bought of one material, with a total under the
 * quantity. The constructor wires query, data source and grid together without opening anything;
 * atualiza_Grid then binds six values and opens the query, and may be called again for another
 * material. Opening fires the after-open handler, which formats the quantity. The selection and
 * the choice between two ways of counting are left to the SQL, so the SELECT list, the column
 * table and the captions have to agree.
 */
#include "U_SolicitacoesPendentes.h"

#include "Application.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DbGrid.h"
#include "Query.h"
#include "WaitCursor.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <iterator>

namespace vorta {

namespace {

// The requisitions of the material still waiting to be bought: approved or waiting for
// approval, no purchase item yet, of the company and warehouse asked for (0: any). The
// configuration row picks the part that applies: with write-off, what was requested by the
// base date less what was written off by then (a material without stock records lists
// nothing); without it, what has no purchase order yet, but the requisition being edited.
// Any other configuration lists nothing.
const char* const kPendentes =
    R"(SELECT p.codigo_empresa, p.numero_solicitacao, p.ano_solicitacao, p.data, p.quantidade
  FROM (SELECT b.codigo_empresa, b.numero_solicitacao, b.ano_solicitacao, b.data,
               SUM(COALESCE(b.solicitada, 0)) - SUM(COALESCE(b.baixada, 0)) AS quantidade
          FROM (SELECT DISTINCT s.codigo_empresa, s.numero_solicitacao, s.ano_solicitacao, s.data,
                       s.quantidade AS solicitada, CAST(0 AS NUMERIC(15,4)) AS baixada
                  FROM vorta_mat.solicitacao_compra s
                  JOIN vorta_mat.material m ON m.codigo_material = s.codigo_material
                  JOIN vorta_mat.estoque e ON e.codigo_material = m.codigo_material
                 WHERE s.codigo_material = :p_codigo_material
                   AND (s.codigo_empresa = :p_codigo_empresa OR :p_codigo_empresa = 0)
                   AND (s.codigo_almoxarifado = :p_codigo_almoxarifado OR :p_codigo_almoxarifado = 0)
                   AND s.aprovado IN ('S', 'P')
                   AND s.id_item_compra IS NULL
                   AND trunc_day(s.data) <= :p_data_base
                UNION ALL
                SELECT DISTINCT s.codigo_empresa, s.numero_solicitacao, s.ano_solicitacao, s.data,
                       CAST(0 AS NUMERIC(15,4)) AS solicitada, s.quantidade AS baixada
                  FROM vorta_mat.solicitacao_compra s
                  JOIN vorta_mat.material m ON m.codigo_material = s.codigo_material
                  JOIN vorta_mat.estoque e ON e.codigo_material = m.codigo_material
                 WHERE s.codigo_material = :p_codigo_material
                   AND (s.codigo_empresa = :p_codigo_empresa OR :p_codigo_empresa = 0)
                   AND (s.codigo_almoxarifado = :p_codigo_almoxarifado OR :p_codigo_almoxarifado = 0)
                   AND s.aprovado IN ('S', 'P')
                   AND s.id_item_compra IS NULL
                   AND s.data_baixa IS NOT NULL
                   AND trunc_day(s.data_baixa) <= :p_data_base) b
         WHERE EXISTS (SELECT 1 FROM vorta.config_vorta c WHERE c.utiliza_baixa_solicit_compra = 1)
         GROUP BY b.codigo_empresa, b.numero_solicitacao, b.ano_solicitacao, b.data
        UNION ALL
        SELECT DISTINCT s.codigo_empresa, s.numero_solicitacao, s.ano_solicitacao, s.data,
               s.quantidade
          FROM vorta_mat.solicitacao_compra s
         WHERE EXISTS (SELECT 1 FROM vorta.config_vorta c WHERE c.utiliza_baixa_solicit_compra = 0)
           AND s.codigo_material = :p_codigo_material
           AND (s.codigo_empresa = :p_codigo_empresa OR :p_codigo_empresa = 0)
           AND (s.codigo_almoxarifado = :p_codigo_almoxarifado OR :p_codigo_almoxarifado = 0)
           AND s.aprovado IN ('S', 'P')
           AND s.id_item_compra IS NULL
           AND trunc_day(s.data) <= :p_data_base
           AND NOT EXISTS (SELECT 1 FROM vorta_mat.ordem_compra o
                            WHERE o.ano_ordem_compra = s.ano_processo
                              AND o.numero_ordem_compra = s.numero_processo)
           AND NOT (s.ano_solicitacao = :p_ano_solicitacao
                    AND s.numero_solicitacao = :p_numero_solicitacao)) p
 ORDER BY p.codigo_empresa, p.data, p.numero_solicitacao, p.ano_solicitacao)";

struct Coluna {
    const char* field;
    int width;
};

// The order here is the order on screen, and retranslateUi matches its captions to it by position,
// so a column added or moved here needs the same change there. The widths add up to 653, a little
// under the form's 690.
const Coluna kColunas[] = {
    {"CODIGO_EMPRESA", 94},      {"DATA", 110},       {"ANO_SOLICITACAO", 143},
    {"NUMERO_SOLICITACAO", 145}, {"QUANTIDADE", 161},
};

} // namespace

TF_SolicitacoesPendentes::TF_SolicitacoesPendentes(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_SolicitacoesPendentes"));
    resize(690, 402);

    // Nothing here to find, detail or print.
    B_Localiza->hide();
    b_detalhe->hide();
    b_imprime->hide();

    Q_SolicitacoesPendentes = new Query(this);
    Q_SolicitacoesPendentes->setObjectName(QStringLiteral("Q_SolicitacoesPendentes"));
    Q_SolicitacoesPendentes->setDatabaseName(DatabaseAliases::dataBase());
    Q_SolicitacoesPendentes->setSqlText(QString::fromUtf8(kPendentes));
    Q_SolicitacoesPendentes->setReadOnly(true);
    // Connected before anything can open the query, so the first opening is formatted too. The
    // call goes through the virtual method, so a derived form can override it.
    Q_SolicitacoesPendentes->afterOpen.connect(
        [this](Query& q) { Q_SolicitacoesPendentesAfterOpen(q); });
    DS_SolicitacoesPendentes = new DataSource(this);
    DS_SolicitacoesPendentes->setObjectName(QStringLiteral("DS_SolicitacoesPendentes"));
    DS_SolicitacoesPendentes->setDataSet(Q_SolicitacoesPendentes);

    auto* grid = new DbGrid(clientArea());
    cxGridSolicitacoesPendentesDBTableView1 = grid;
    grid->setObjectName(QStringLiteral("cxGridSolicitacoesPendentesDBTableView1"));
    for (const Coluna& c : kColunas) {
        GridColumn column = GridColumn::make(QString::fromLatin1(c.field), QString(), c.width);
        // Quantity is the one column with a footer total. The part of the format after the
        // semicolon applies to negative sums.
        if (column.fieldName == QLatin1String("QUANTIDADE")) {
            column.summary = GridColumn::Summary::Sum;
            column.summaryFormat = QStringLiteral(" ,0.00;- ,0.00");
        }
        grid->addColumn(column);
    }
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The rows come out of a grouped union, so an edited cell would have no single table row to go
    // back to.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFooterVisible(true);
    grid->setDataSource(DS_SolicitacoesPendentes);
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);

    // Comes last because it sets captions by column index, so the columns must exist. The
    // qualified name shows which version runs: during construction a virtual call would not reach
    // a derived form's override anyway.
    TF_SolicitacoesPendentes::retranslateUi();
}

// Nothing is deleted by hand: the query and the data source have the form as parent, the grid has
// the client area.
TF_SolicitacoesPendentes::~TF_SolicitacoesPendentes() = default;

void TF_SolicitacoesPendentes::retranslateUi() {
    TF_Consult_Form5::retranslateUi();
    setWindowTitle(tr("Solicitações Pendentes"));
    const QString titulos[] = {tr("Empresa"), tr("Data"), tr("Ano"), tr("Número"),
                               tr("Quantidade")};
    for (int i = 0; i < int(std::size(titulos)); ++i)
        cxGridSolicitacoesPendentesDBTableView1->setColumnCaption(i, titulos[i]);
}

// Runs the list afresh. With write-off configured, a requisition of 12 written off by the base
// date stays listed with 12 - 12 = 0, as the SQL does not drop zero balances; without write-off
// the requested quantity is shown as it stands.
void TF_SolicitacoesPendentes::atualiza_Grid(double p_codigo_material, double p_codigo_empresa,
                                             double p_codigo_almoxarifado,
                                             const QDateTime& p_data_base, double p_ano_solicitacao,
                                             double p_numero_solicitacao) {
    WaitCursor ampulheta;
    Query* q = Q_SolicitacoesPendentes;
    // Closed before the parameters change, so that open() runs the SQL again instead of leaving
    // the former rows.
    q->close();
    q->paramByName(QStringLiteral("p_codigo_material")).setAsFloat(p_codigo_material);
    q->paramByName(QStringLiteral("p_codigo_empresa")).setAsFloat(p_codigo_empresa);
    q->paramByName(QStringLiteral("p_codigo_almoxarifado")).setAsFloat(p_codigo_almoxarifado);
    // The SQL compares trunc_day(s.data) with this value, so midnight makes the base date
    // inclusive: a requisition made at 16:30 that day still counts.
    q->paramByName(QStringLiteral("p_data_base")).setAsDateTime(p_data_base.date().startOfDay());
    // These two values matter only in the branch without write-off; the other branch does not
    // leave out the requisition being edited.
    q->paramByName(QStringLiteral("p_ano_solicitacao")).setAsFloat(p_ano_solicitacao);
    q->paramByName(QStringLiteral("p_numero_solicitacao")).setAsFloat(p_numero_solicitacao);
    q->open();
}

// The field is looked up by the name the SELECT gives it, so renaming quantidade in the SQL means
// changing it here and in kColunas.
void TF_SolicitacoesPendentes::Q_SolicitacoesPendentesAfterOpen(Query& DataSet) {
    DataSet.fieldByName(QStringLiteral("QUANTIDADE"))
        .setDisplayFormat(QStringLiteral("###,##0.00"));
}

} // namespace vorta
