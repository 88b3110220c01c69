/*
 * Adds the search bar to the common lookup dialog and sends F3, the text box's popup item and
 * Enter in the text box to the one virtual searchClick that a derived dialog supplies. The bar's
 * controls are also kept as members here, so both names reach the same widgets. A derived dialog
 * can finish its search with pickSingleHit, which either accepts the row or leaves the choice to
 * the user.
 */
#include "PesquisaBarDialog.h"

#include "Application.h"
#include "DbGrid.h"
#include "Query.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace vorta {

// Panel1 is declared ahead of the other pointers in the class, so it is built first and they can
// be copied out of it.
PesquisaBarDialog::PesquisaBarDialog(const QString& gridName, const QStringList& operatorKeys,
                                     PesquisaSearchBar::CaseButtons placement,
                                     const QString& searchButtonName, QWidget* parent)
    : PesquisaDialog(gridName, parent),
      Panel1(new PesquisaSearchBar(operatorKeys, placement, this)), ComboBox1(Panel1->ComboBox1),
      ComboBox2(Panel1->ComboBox2), Word_Search(Panel1->Word_Search),
      RadioMaiuscula(Panel1->RadioMaiuscula), RadioMinuscula(Panel1->RadioMinuscula),
      RadioIdentico(Panel1->RadioIdentico), PopupMenu2(new QMenu(this)) {
    addToolDivider();
    m_searchButton = addToolButton(searchButtonName);
    addBar(Panel1);

    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = new QAction(PopupMenu2);
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    // Shown in the menu; the key itself reaches Word_SearchKeyDown.
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    PopupMenu2->addAction(Localizar1);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu2->popup(Word_Search->mapToGlobal(pos)); });

    connectGuarded(Pesquisar1, &QAction::triggered, this, &PesquisaBarDialog::Pesquisar1Click);
    connectGuarded(Localizar1, &QAction::triggered, this, &PesquisaBarDialog::Localizar1Click);
    takeEnterKey(Word_Search, [this](QKeyEvent* event) { Word_SearchKeyDown(event); });
}

PesquisaBarDialog::~PesquisaBarDialog() = default;

Predicate PesquisaBarDialog::Predicado(const QString& operador, const QString& valor) const {
    return PesquisaSql::predicado(operador, valor);
}

void PesquisaBarDialog::Pesquisar1Click() {
    searchClick();
}

// An exception leaving searchClick, such as the Abort of pickSingleHit, skips the move to the
// grid.
void PesquisaBarDialog::Localizar1Click() {
    searchClick();
    DBGrid1->setFocus();
}

void PesquisaBarDialog::Word_SearchKeyDown(QKeyEvent* event) {
    // The search box's popup item owns Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Localizar1Click();
}

void PesquisaBarDialog::showSearchBar(bool shown) {
    m_searchButton->setVisible(shown);
    Panel1->setVisible(shown);
    // F3 has to go with the bar: its action belongs to the form and would still search while the
    // bar is hidden.
    Pesquisar1->setEnabled(shown);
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

// With no rows nothing happens and the caller goes on. With one, the OK button closes the dialog.
// With two or more, Abort unwinds the caller, so nothing placed after this call runs.
void PesquisaBarDialog::pickSingleHit() {
    if (Query->recordCount() == 1) {
        B_OK->click();
    } else if (Query->recordCount() >= 2) {
        Query->first();
        throw Abort();
    }
}

void PesquisaBarDialog::retranslateUi() {
    retranslateBase();
    Panel1->retranslateUi();
}

} // namespace vorta
