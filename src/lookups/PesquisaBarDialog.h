#pragma once

#include "PesquisaDialog.h"
#include "PesquisaSearchBar.h"

#include <QStringList>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QRadioButton;

namespace vorta {

// The lookup dialogs with the column/operator search bar (the second generation, the fifth and
// its report variant): the bar, its popup menu with Enter, the search button on the toolbar and
// the handlers that only run the generation's search. Each generation names its button and
// writes its own search, sort and captions.
class PesquisaBarDialog : public PesquisaDialog {
    Q_OBJECT

public:
    ~PesquisaBarDialog() override;

    // The right-hand side of a search condition for an operator caption and the value to bind.
    Predicate Predicado(const QString& operador, const QString& valor) const;

    PesquisaSearchBar* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QMenu* PopupMenu2;
    QAction* Localizar1;

    void Pesquisar1Click();
    void Localizar1Click();
    void Word_SearchKeyDown(QKeyEvent* event);

protected:
    PesquisaBarDialog(const QString& gridName, const QStringList& operatorKeys,
                      PesquisaSearchBar::CaseButtons placement, const QString& searchButtonName,
                      QWidget* parent);

    // The generation's search handler (its button's click).
    virtual void searchClick() = 0;
    QToolButton* searchButton() const { return m_searchButton; }

    // The search bar, its button and F3 offered or not for this call.
    void showSearchBar(bool shown);
    // The search text ready to be typed over when the bar is offered, else the grid.
    void focusForTyping(bool searchBarShown);
    // After a search: a single hit is the pick; with more the user chooses, and the search
    // ends quietly.
    void pickSingleHit();

    // Captions of the dialog and of the bar; the generation adds its own.
    void retranslateUi() override;

private:
    QToolButton* m_searchButton;
};

} // namespace vorta
