#pragma once

#include "PesquisaDialog.h"

#include <QVariant>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QRadioButton;

namespace vorta {

class PesquisaSearchBar;

// The second generation of the lookup dialog: free choice of column, operator ("Contendo"
// first) and letter case, no initial sort, no ROWID handling and no automatic pick.
class TF_PesquisaGlobal2 : public PesquisaDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    // As TF_PesquisaGlobal5::Open without the sort column; DEFAULTOPERATOR 1 is "Contendo".
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    Predicate Predicado(const QString& operador, const QString& valor) const;

    PesquisaSearchBar* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QToolButton* B_Pesquisa;
    QMenu* PopupMenu2;
    QAction* Localizar1;

    virtual void B_PesquisaClick();
    void Pesquisar1Click();
    void Localizar1Click();
    void Word_SearchKeyDown(QKeyEvent* event);
    void DBGrid1KeyDown(QKeyEvent* event);
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    virtual void FormShow();

protected:
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
};

TF_PesquisaGlobal2* F_PesquisaGlobal2();
TF_PesquisaGlobal2* createF_PesquisaGlobal2();
void destroyF_PesquisaGlobal2();

} // namespace vorta
