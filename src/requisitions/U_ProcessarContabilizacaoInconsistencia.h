#pragma once

#include "C_Form5.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace vorta {

class DataSource;
class DbGrid;
class Query;
class Report;
class ReportLabel;

// The rows the on-line accounting could not post (VORTA_FIS.INCONSISTENCIA_CONTABILIZACAO),
// in a grid and on paper. No menu leads here: the error form opens it when a database error
// carries CTB_ONLINE (see registerInconsistencyReport).
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QFrame* ToolButton1;
    SpeedButton* B_Imprime;
    Query* Q_Inconsistencia;
    DataSource* DS_Inconsistencia;
    DbGrid* cxGrid1DBTableView1;
    // The print-out, fed from Q_Inconsistencia (the pipeline Q_Relatorio).
    Report* Relatorio;

    // The current company's name in upper case, or "<Todas>".
    QString sEmpresaContabil;
    // Today's server date twice: "dd/mm/yyyy a dd/mm/yyyy".
    QString sPeriodoContabil;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void RelatorioBeforePrint(QObject* Sender);

    // "&Imprime" prints on the default printer; with a file name set it writes that PDF instead
    // (archiving, machines without a printer, tests). Empty restores the printer.
    void setOutputFile(const QString& pdfPath) { m_outputFile = pdfPath; }
    QString outputFile() const { return m_outputFile; }

protected:
    void retranslateUi() override;

private:
    void buildGrid();
    void buildRelatorio();

    QString m_outputFile;
    // Report texts that follow the language.
    ReportLabel* m_titulo = nullptr;
    ReportLabel* m_rotuloEmpresa = nullptr;
    ReportLabel* m_rotuloPeriodo = nullptr;
    ReportLabel* m_rotuloEmissao = nullptr;
    ReportLabel* m_rotuloPagina = nullptr;
    QList<ReportLabel*> m_titulosColunas;
    // The labels that RelatorioBeforePrint fills.
    ReportLabel* QRLEmpresa = nullptr;
    ReportLabel* QRLPeriodo = nullptr;
};

// The form while the error form shows it; null otherwise.
extern QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

// Lets the error form open this report on a CTB_ONLINE error (called when the module loads).
void registerInconsistencyReport();

} // namespace vorta
