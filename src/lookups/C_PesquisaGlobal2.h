#pragma once

#include "PesquisaBarDialog.h"

#include <QVariant>

class QKeyEvent;

namespace vorta {

// The second generation of the lookup dialog: free choice of column, operator ("Contendo"
// first) and letter case, no initial sort, no ROWID handling and no automatic pick.
class TF_PesquisaGlobal2 : public PesquisaBarDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    // As TF_PesquisaGlobal5::Open without the sort column; DEFAULTOPERATOR 1 is "Contendo".
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QVariantMap& Values = {});

    QToolButton* B_Pesquisa;

    virtual void B_PesquisaClick();
    void DBGrid1KeyDown(QKeyEvent* event);
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    void FormShow() override;

protected:
    void searchClick() override { B_PesquisaClick(); }
    void retranslateUi() override;
};

TF_PesquisaGlobal2* F_PesquisaGlobal2();
TF_PesquisaGlobal2* createF_PesquisaGlobal2();
void destroyF_PesquisaGlobal2();

} // namespace vorta
