#pragma once

#include "Report.h"

#include <QByteArray>
#include <QVariant>

namespace vorta {

class Query;
class ReportCheckBox;
class ReportField;
class ReportImage;
class ReportLabel;
class ReportPageNumber;
class ReportShape;
class ReportSystemDate;

// The closing report of a batch ("Solicitação de Compra"): one detail per requisition of the
// batch with its stock and consumption figures, on Letter paper. Closing a batch stores the
// PDF of this report with the batch row.
class RelatorioFechamento : public Report {
    Q_OBJECT

public:
    explicit RelatorioFechamento(QObject* parent = nullptr);
    ~RelatorioFechamento() override;

    // The closing report of batch idSolicitacaoLote rendered to PDF in memory (no file).
    // Throws vorta::Error (vorta::DatabaseError when the database refuses the statement).
    static QByteArray geraPdf(const QVariant& idSolicitacaoLote);

    // Runs Q_Relatorio for the batch; the report prints its rows.
    void abre(const QVariant& idSolicitacaoLote);
    // The report of the rows read by abre() as PDF bytes.
    QByteArray pdf();

    // Before printing: the logo (once; a logo that cannot be read leaves the box empty), the
    // type and priority check boxes from the current row and the user label.
    void RelatorioFechamentoBeforePrint();

    // Rows of the report: one per requisition of the batch that has an active stock record in
    // its warehouse, in material order.
    Query* Q_Relatorio;

    // Header band.
    ReportImage* imgLogotipo;
    // The logo image's tag: 1 once the logo was loaded.
    int imgLogotipoTag = 0;
    ReportLabel* lblTitulo;
    ReportCheckBox* chkEstoque;
    ReportCheckBox* chkAplicacaoDireta;
    ReportCheckBox* chkPrioridadeCompra;
    // Footer band.
    ReportLabel* lblSoftware;
    ReportLabel* lblUsuario;
    ReportSystemDate* sdEmissao;
    ReportPageNumber* sdPagina;

private:
    void montaCabecalho();
    void montaDetalhe();
    void montaRodape();
};

} // namespace vorta
