#pragma once

#include "PesquisaBarDialog.h"

#include <QVariant>

namespace vorta {

// The lookup dialog behind every search button: a statement's rows in a grid, narrowed by a
// condition on one column and sorted by a title click; OK gives back one column of the row.
//     const QVariant code = F_PesquisaGlobal5()->Open(sql, 1, 2, 3, pgWordSearch, {});
//     if (!code.isNull()) ...
class TF_PesquisaGlobal5 : public PesquisaBarDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the rows of SQL (a single SELECT without a trailing semicolon) and returns the
    // value of its column RESULTFIELD (1-based) in the row confirmed, with the column's type,
    // or a null variant. DEFAULTFIELD (1-based, a ROWID column counted) and DEFAULTOPERATOR
    // (1 "Iniciado" ... 9 "<>") preselect the search; ORDERFIELD names an output column for
    // the first sort. VALUES are bound to SQL's own parameters by name ("WHERE empresa =
    // :empresa" takes {{"empresa", 1}}); the search and the title sort keep them. Every
    // parameter needs a value and PESQUISA_VALOR/PESQUISA_VALOR_FIM are the search's own. A
    // statement the database refuses raises here, before anything is shown.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField = {}, const QVariantMap& Values = {});

    QToolButton* B_Localiza;
    // 1 while the current call offers the search bar.
    int Tag = 0;

    virtual void B_LocalizaClick();
    void Word_SearchChange();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    void FormShow() override;

protected:
    void searchClick() override { B_LocalizaClick(); }
    void retranslateUi() override;
};

// The single instance, created at load and freed at unload; nullptr outside that span.
TF_PesquisaGlobal5* F_PesquisaGlobal5();
TF_PesquisaGlobal5* createF_PesquisaGlobal5();
void destroyF_PesquisaGlobal5();

} // namespace vorta
