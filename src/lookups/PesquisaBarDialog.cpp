/*
 * Puts the column, operator and text search bar into the common lookup frame and gives derived
 * dialogs the steps around a search: turning an operator into a condition, placing the focus and
 * settling a single hit. The search itself stays with the derived class.
 */
#include "PesquisaBarDialog.h"

#include "Application.h"
#include "DbGrid.h"
#include "Query.h"

#include <QLineEdit>
#include <QToolButton>

namespace vorta {

// The control pointers are copies of the bar's own, so Panel1 must stay declared ahead of them in
// the class: members are initialised in declaration order.
PesquisaBarDialog::PesquisaBarDialog(const QString& gridName, const QStringList& operatorKeys,
                                     PesquisaSearchBar::CaseButtons placement,
                                     const QString& searchButtonName, QWidget* parent)
    : PesquisaDialog(gridName, parent),
      Panel1(new PesquisaSearchBar(operatorKeys, placement, this)), ComboBox1(Panel1->ComboBox1),
      ComboBox2(Panel1->ComboBox2), Word_Search(Panel1->Word_Search),
      RadioMaiuscula(Panel1->RadioMaiuscula), RadioMinuscula(Panel1->RadioMinuscula),
      RadioIdentico(Panel1->RadioIdentico) {
    const SearchBarParts bar = addSearchBar(Panel1, searchButtonName, QStringLiteral("Localizar1"));
    PopupMenu2 = bar.menu;
    Localizar1 = bar.enter;
}

PesquisaBarDialog::~PesquisaBarDialog() = default;

Predicate PesquisaBarDialog::Predicado(const QString& operador, const QString& valor) const {
    return PesquisaSql::predicado(operador, valor);
}

void PesquisaBarDialog::focusForTyping(bool searchBarShown) {
    if (searchBarShown) {
        // Typing replaces the text of the last lookup.
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void PesquisaBarDialog::pickSingleHit() {
    // No rows returns normally, so the caller's next statement still runs; two or more leave by
    // exception.
    if (Query->recordCount() == 1) {
        B_OK->click();
    } else if (Query->recordCount() >= 2) {
        Query->first();
        throw Abort();
    }
}

void PesquisaBarDialog::retranslateUi() {
    retranslateBase();
}

} // namespace vorta
