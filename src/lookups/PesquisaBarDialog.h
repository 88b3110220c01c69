#pragma once

#include "PesquisaDialog.h"
#include "PesquisaSearchBar.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vorta {

// The lookup dialogs with the column/operator search bar (the second generation, the fifth and
// its report variant) in the frame every search bar has. Each generation names its button and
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

protected:
    PesquisaBarDialog(const QString& gridName, const QStringList& operatorKeys,
                      PesquisaSearchBar::CaseButtons placement, const QString& searchButtonName,
                      QWidget* parent);

    // The search text ready to be typed over when the bar is offered, else the grid.
    void focusForTyping(bool searchBarShown);
    // After a search: a single hit is the pick; with more the user chooses, and the search
    // ends quietly.
    void pickSingleHit();

    // Captions of the dialog and of the bar; the generation adds its own.
    void retranslateUi() override;
};

} // namespace vorta
