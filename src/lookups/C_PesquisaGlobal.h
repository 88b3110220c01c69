#pragma once

#include "PesquisaDialog.h"
#include "PesquisaSearchBar.h"

#include <QVariant>
#include <QVariantList>

namespace vorta {

// The first generation of the lookup dialog. The caller writes the statement into Query
// itself (with the parameter :WordSearch when WordSearch is set, compared however the
// statement likes), sets ResultField and WordSearch, and calls Open; every column of the
// confirmed row can be read afterwards with GetResults. The typed text is bound as a LIKE
// pattern with '%', '_' and '\\' escaped; a "LIKE :WordSearch" without its ESCAPE clause gets
// ESCAPE '\\' added, so the pattern reads alike on every backend.
class TF_PesquisaGlobal : public PesquisaDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // 1-based column returned by Open.
    int ResultField = 1;
    // Offer the search bar; the statement then holds :WordSearch.
    bool WordSearch = false;

    // Shows the dialog; the value of column ResultField of the confirmed row, or null. VALUES
    // are bound by name to the statement's own parameters (vorta::Error for a name it does not
    // hold, or for WordSearch); the search and the title sort keep them.
    QVariant Open(const QVariantMap& Values = {});
    // Column INDEX (1-based) of the last confirmed row; null when there is none.
    QVariant GetResults(int index) const;

    PesquisaSearchBar* Panel1;
    QLineEdit* Word_Search;
    QLabel* Label1;
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;
    QToolButton* B_Pesquisa;
    QMenu* PopupMenu2;
    QAction* Pesquisar2;

    virtual void B_PesquisaClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    void FormShow() override;

protected:
    void searchClick() override { B_PesquisaClick(); }
    void retranslateUi() override;

private:
    // The pattern bound to :WordSearch for the text typed and the search mode.
    QString searchPattern() const;

    QVariantList Results;
};

TF_PesquisaGlobal* F_PesquisaGlobal();
TF_PesquisaGlobal* createF_PesquisaGlobal();
void destroyF_PesquisaGlobal();

} // namespace vorta
