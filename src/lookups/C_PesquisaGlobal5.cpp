#include "C_PesquisaGlobal5.h"

#include "Application.h"
#include "DbGrid.h"
#include "Dialogs.h"
#include "PesquisaSearchBar.h"
#include "Query.h"
#include "WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include <memory>

namespace vorta {

namespace {

std::unique_ptr<TF_PesquisaGlobal5>& instance() {
    static std::unique_ptr<TF_PesquisaGlobal5> form;
    return form;
}

bool isRowId(const QString& name) {
    return name.toUpper() == QLatin1String("ROWID");
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : PesquisaDialog(QStringLiteral("DBGrid1"), parent),
      Panel1(new PesquisaSearchBar(PesquisaSql::operators(), PesquisaSearchBar::CaseButtons::Right,
                                   this)),
      ComboBox1(Panel1->ComboBox1), ComboBox2(Panel1->ComboBox2), Word_Search(Panel1->Word_Search),
      RadioMaiuscula(Panel1->RadioMaiuscula), RadioMinuscula(Panel1->RadioMinuscula),
      RadioIdentico(Panel1->RadioIdentico), PopupMenu2(new QMenu(this)) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    addToolDivider();
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"));
    B_Localiza->setEnabled(false);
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

    connectGuarded(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_LocalizaClick);
    connectGuarded(Pesquisar1, &QAction::triggered, this, &TF_PesquisaGlobal5::Pesquisar1Click);
    connectGuarded(Localizar1, &QAction::triggered, this, &TF_PesquisaGlobal5::Localizar1Click);
    connectGuarded(Word_Search, &QLineEdit::textChanged, this,
                   &TF_PesquisaGlobal5::Word_SearchChange);
    takeEnterKey(Word_Search, [this](QKeyEvent* event) { Word_SearchKeyDown(event); });
    connectGuarded(DBGrid1, &DbGrid::cellDoubleClicked, this, &TF_PesquisaGlobal5::DBGrid1DblClick);
    connectGuarded(DBGrid1, &DbGrid::titleClicked, this,
                   [this](const QString&, int column) { DBGrid1TitleClick(column); });
    Query->afterOpen.connect([this](vorta::Query&) { QueryAfterOpen(); });

    resize(540, 438);
    retranslateUi();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    Query->close();
    Query->setSql(PesquisaSql::derivedTable(SQL, OrderField));
    Query->open();

    if (Style == pgWordSearch) {
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        fillColumnList(ComboBox1);
        int rowId = -1;
        for (int i = 0; i < ComboBox1->count(); ++i) {
            if (isRowId(ComboBox1->itemText(i)))
                rowId = i;
        }
        // The preselection counts the ROWID column, so it is made before the column goes.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (rowId >= 0)
            ComboBox1->removeItem(rowId);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        Tag = 1;
    } else {
        B_Localiza->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    struct CloseQuery {
        vorta::Query* query;
        ~CloseQuery() { query->close(); }
    } closeQuery{Query};
    QVariant result;
    if (exec() == ModalResult::Ok)
        result = Query->field(ResultField - 1).value();
    return result;
}

Predicate TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor) const {
    return PesquisaSql::predicado(operador, valor);
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    const WaitCursor hourglass;
    prepareSearch(*Panel1);
    Query->open();
    // A single hit is the pick; with more the user chooses, and the search ends quietly.
    if (Query->recordCount() == 1) {
        B_OK->click();
    } else if (Query->recordCount() >= 2) {
        Query->first();
        throw Abort();
    }
}

void TF_PesquisaGlobal5::Localizar1Click() {
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Pesquisar1Click() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5::Word_SearchKeyDown(QKeyEvent* event) {
    // The search box's popup item owns Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Localizar1Click();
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
    showFieldsInGrid();
    // A caller may select a ROWID for its own use: the user neither sees it nor searches it.
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        if (isRowId(DBGrid1->fieldNameOf(i)))
            DBGrid1->setColumnVisible(i, false);
    }
}

void TF_PesquisaGlobal5::FormShow() {
    if (Tag == 1) {
        // Typing replaces the text of the last lookup.
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event) {
    PesquisaDialog::showEvent(event);
    guard([this] { FormShow(); });
}

void TF_PesquisaGlobal5::retranslateUi() {
    retranslateBase();
    Panel1->retranslateUi();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
}

TF_PesquisaGlobal5* F_PesquisaGlobal5() {
    return instance().get();
}

TF_PesquisaGlobal5* createF_PesquisaGlobal5() {
    if (!instance())
        instance() = std::make_unique<TF_PesquisaGlobal5>();
    return instance().get();
}

void destroyF_PesquisaGlobal5() {
    // The variable is none before the form goes.
    std::unique_ptr<TF_PesquisaGlobal5> form = std::move(instance());
    form.reset();
}

} // namespace vorta
