/*
 * Runs a lookup dialog over a statement passed to Open, with an optional first sort and special
 * care for a ROWID column. Open runs the statement, prepares the search bar and records in Tag
 * whether the bar is offered, which FormShow reads to place the focus. A search reopens the query
 * with the bar's condition and then lets a single hit be picked at once. ROWID is kept from the
 * user but stays a field of the query.
 */
#include "C_PesquisaGlobal5.h"

#include "Application.h"
#include "DbGrid.h"
#include "Query.h"
#include "SingleForm.h"
#include "WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace vorta {

namespace {

bool isRowId(const QString& name) {
    return name.toUpper() == QLatin1String("ROWID");
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : PesquisaBarDialog(QStringLiteral("DBGrid1"), PesquisaSql::operators(),
                        PesquisaSearchBar::CaseButtons::Right, QStringLiteral("B_Localiza"),
                        parent),
      B_Localiza(searchButton()) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    // A lookup over a large table paints its first rows at once; the rest follows.
    Query->setFetchOnDemand(true);
    // The box starts empty and textChanged reports changes only, so the button has to be disabled
    // by hand to agree with Word_SearchChange.
    B_Localiza->setEnabled(false);

    connectGuarded(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_LocalizaClick);
    connectGuarded(Word_Search, &QLineEdit::textChanged, this,
                   &TF_PesquisaGlobal5::Word_SearchChange);
    connectGuarded(DBGrid1, &DbGrid::cellDoubleClicked, this, &TF_PesquisaGlobal5::DBGrid1DblClick);
    connectGuarded(DBGrid1, &DbGrid::titleClicked, this,
                   [this](const QString&, int column) { DBGrid1TitleClick(column); });
    Query->afterOpen.connect([this](vorta::Query&) { QueryAfterOpen(); });

    resize(540, 438);
    retranslateUi();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField,
                                  const QVariantMap& Values) {
    openWithValues(PesquisaSql::derivedTable(SQL, OrderField), SQL, Values);

    showSearchBar(Style == pgWordSearch);
    if (Style == pgWordSearch) {
        fillColumnList(ComboBox1);
        int rowId = -1;
        for (int i = 0; i < ComboBox1->count(); ++i) {
            if (isRowId(ComboBox1->itemData(i).toString()))
                rowId = i;
        }
        // The preselection counts the ROWID column, so it is made before the column goes.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // With ROWID, CODE, NAME and DefaultField 2, item 1 (CODE) is selected first; removing
        // item 0 leaves CODE selected, now as item 0.
        if (rowId >= 0)
            ComboBox1->removeItem(rowId);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        // Set before the dialog runs, because FormShow reads it.
        Tag = 1;
    } else {
        Tag = 0;
    }

    QVariant result;
    // ResultField counts the query's fields from 1, hidden ones included, so a caller can ask for
    // the ROWID itself.
    execThenClose([&] { result = Query->field(ResultField - 1).value(); });
    return result;
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    const WaitCursor hourglass;
    prepareSearch(*Panel1);
    // The query must be open again before pickSingleHit, which acts on the new rows.
    Query->open();
    pickSingleHit();
}

void TF_PesquisaGlobal5::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::DBGrid1DblClick() {
    B_OK->click();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column) {
    sortByColumn(column);
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    // The columns are laid out first and hidden afterwards; this repeats after a search or a sort,
    // since each of them opens the query again.
    showFieldsInGrid();
    // A caller may select a ROWID for its own use: the user neither sees it nor searches it.
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        if (isRowId(DBGrid1->fieldNameOf(i)))
            DBGrid1->setColumnVisible(i, false);
    }
}

void TF_PesquisaGlobal5::FormShow() {
    focusForTyping(Tag == 1);
}

void TF_PesquisaGlobal5::retranslateUi() {
    PesquisaBarDialog::retranslateUi();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
}

TF_PesquisaGlobal5* F_PesquisaGlobal5() {
    return SingleForm<TF_PesquisaGlobal5>::get();
}

TF_PesquisaGlobal5* createF_PesquisaGlobal5() {
    return SingleForm<TF_PesquisaGlobal5>::create();
}

void destroyF_PesquisaGlobal5() {
    SingleForm<TF_PesquisaGlobal5>::destroy();
}

} // namespace vorta
