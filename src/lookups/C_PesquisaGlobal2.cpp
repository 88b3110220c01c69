/*
 * Runs a lookup dialog over a statement passed to Open, which wraps it as a derived table, opens
 * it, sets up the search bar and then shows the dialog. A search rebuilds the condition from the
 * bar and reopens the query, while a title click goes to the base class's sort. Enter in the grid
 * and a double click both end in a click on B_OK, so there is one way to confirm.
 */
#include "C_PesquisaGlobal2.h"

#include "Application.h"
#include "DbGrid.h"
#include "Query.h"
#include "SingleForm.h"
#include "WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace vorta {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : PesquisaBarDialog(QStringLiteral("DBGrid1"), PesquisaSql::operators2(),
                        PesquisaSearchBar::CaseButtons::Below, QStringLiteral("B_Pesquisa"),
                        parent),
      B_Pesquisa(searchButton()) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    // A lookup over a large table paints its first rows at once; the rest follows.
    Query->setFetchOnDemand(true);

    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal2::B_PesquisaClick);
    takeEnterKey(DBGrid1, [this](QKeyEvent* event) { DBGrid1KeyDown(event); });
    connectGuarded(DBGrid1, &DbGrid::cellDoubleClicked, this, &TF_PesquisaGlobal2::DBGrid1DblClick);
    connectGuarded(DBGrid1, &DbGrid::titleClicked, this,
                   [this](const QString&, int column) { DBGrid1TitleClick(column); });
    // Connected in the constructor, so the opening done inside Open already finds the grid layout
    // handler in place.
    Query->afterOpen.connect([this](vorta::Query&) { QueryAfterOpen(); });

    resize(705, 440);
    retranslateUi();
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QVariantMap& Values) {
    // Opened before the bar is filled and the dialog shown, so a statement that fails raises to
    // the caller with nothing on screen.
    openWithValues(PesquisaSql::derivedTable(SQL), SQL, Values);

    showSearchBar(Style == pgWordSearch);
    if (Style == pgWordSearch) {
        fillColumnList(ComboBox1);
        // Both defaults count from 1 and the lists from 0: DefaultField 2 selects item 1, and 0
        // would leave nothing selected.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    centreOnScreen();

    QVariant result;
    execThenClose([&] { result = Query->field(ResultField - 1).value(); });
    return result;
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    const WaitCursor hourglass;
    prepareSearch(*Panel1);
    Query->open();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QKeyEvent* event) {
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        B_OK->click();
}

void TF_PesquisaGlobal2::DBGrid1DblClick() {
    B_OK->click();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column) {
    sortByColumn(column);
}

void TF_PesquisaGlobal2::QueryAfterOpen() {
    showFieldsInGrid();
}

void TF_PesquisaGlobal2::FormShow() {
    // Without pgWordSearch, Open has hidden the bar, and the focus is then left alone.
    if (Word_Search->isVisible() && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::retranslateUi() {
    PesquisaBarDialog::retranslateUi();
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    Localizar1->setText(tr("&Localizar"));
}

TF_PesquisaGlobal2* F_PesquisaGlobal2() {
    return SingleForm<TF_PesquisaGlobal2>::get();
}

TF_PesquisaGlobal2* createF_PesquisaGlobal2() {
    return SingleForm<TF_PesquisaGlobal2>::create();
}

void destroyF_PesquisaGlobal2() {
    SingleForm<TF_PesquisaGlobal2>::destroy();
}

} // namespace vorta
