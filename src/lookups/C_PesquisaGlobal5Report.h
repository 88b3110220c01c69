#pragma once

#include "GridTypes.h"
#include "PesquisaBarDialog.h"

#include <QStringList>

#include <optional>

class QCheckBox;
class QFrame;

namespace vorta {

class UpdateSql;

// What a report screen asks the multi-select lookup for; back to these values after every use.
struct TParametrosPesquisa {
    // The caller's SELECT. In multiple selection its first column is SEL (0 or 1); an
    // active-flag column (1 active, 0 inactive) comes last; at most nine data columns.
    QString Sql;
    // Multiple selection: the 0-based field whose values come back for the ticked rows
    // (0 is SEL, so 1 is the first data column).
    int ResultField = 1;
    // 1-based position in the search column list (SEL and the active flag not counted).
    int DefaultField = 2;
    // 1 "Iniciado", 2 "Finalizado", 3 "Contendo", 4 "=" ... 9 "<>".
    int DefaultOperator = 3;
    // The active-flag column; empty for none, or found by itself when the statement says ATIVO.
    QString nomeCampoAtivo;
    // Carried for the callers; the dialog always shows the search bar.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    // Hides the two check boxes; the active filter still applies.
    bool EscondeCheckAtivoInativo = false;
    // Values of Sql's own parameters, by name (as TF_PesquisaGlobal5::Open takes them).
    QVariantMap Valores;
};

// The lookup for report parameters: the search bar of TF_PesquisaGlobal5, an optional filter on
// an active/inactive flag and an optional multiple selection with a check-box column whose
// ticks stay in the query's client cache.
//     F_PesquisaGlobal5Report()->parametrosPesquisa.Sql = sql;
//     F_PesquisaGlobal5Report()->parametrosPesquisa.utilizaMultiplasSelecao = true;
//     if (const auto codes = F_PesquisaGlobal5Report()->Open()) ...
class TF_PesquisaGlobal5Report : public PesquisaBarDialog {
    Q_OBJECT

public:
    // Grid positions: the check-box column, the nine data columns, the hidden active flag.
    static constexpr int SelectionColumn = 0;
    static constexpr int LastDataColumn = 9;
    static constexpr int ActiveColumn = 10;

    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog for parametrosPesquisa. Nothing when it closes with anything but OK or
    // when it fails (no message then; a failure while the list is built gives the part built).
    // On OK: single selection, every field of the current row; multiple selection, every field
    // of the row when the last search left exactly one, otherwise field ResultField of every
    // ticked row. Nulls become empty strings.
    std::optional<QStringList> Open();

    vorta::UpdateSql* UPD_Query;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QToolButton* B_Localiza;
    int Tag = 0;

    virtual void B_LocalizaClick();
    void Word_SearchChange();
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1CustomDrawCell(int row, int column, CellStyle& style) const;
    void FormCreate();
    void FormShow() override;
    void FormCloseQuery(int modalResult);

    void done(int result) override;

protected:
    void searchClick() override { B_LocalizaClick(); }
    void retranslateUi() override;

private:
    void openBaseStatement();
    // Sets SEL on every row the grid shows: VALUEOF gives the new value from the old one.
    void setSelection(int (*valueOf)(qlonglong));
    void bindColumn(int position, const QString& fieldName);
    bool activeFilterShown() const;

    // The statement and the active-flag column of the call in progress.
    QString m_sql;
    QVariantMap m_values;
    QString m_activeField;
};

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report();
TF_PesquisaGlobal5Report* createF_PesquisaGlobal5Report();
void destroyF_PesquisaGlobal5Report();

} // namespace vorta
