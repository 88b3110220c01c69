#include "C_PesquisaGlobal2.h"

#include "Application.h"
#include "DbGrid.h"
#include "Dialogs.h"
#include "PesquisaSearchBar.h"
#include "Query.h"
#include "WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>

#include <memory>

namespace vorta {

namespace {

std::unique_ptr<TF_PesquisaGlobal2>& instance() {
    static std::unique_ptr<TF_PesquisaGlobal2> form;
    return form;
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : PesquisaDialog(QStringLiteral("DBGrid1"), parent),
      Panel1(new PesquisaSearchBar(PesquisaSql::operators2(), PesquisaSearchBar::CaseButtons::Below,
                                   this)),
      ComboBox1(Panel1->ComboBox1), ComboBox2(Panel1->ComboBox2), Word_Search(Panel1->Word_Search),
      RadioMaiuscula(Panel1->RadioMaiuscula), RadioMinuscula(Panel1->RadioMinuscula),
      RadioIdentico(Panel1->RadioIdentico), PopupMenu2(new QMenu(this)) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    addToolDivider();
    B_Pesquisa = addToolButton(QStringLiteral("B_Pesquisa"));
    addBar(Panel1);

    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = new QAction(PopupMenu2);
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    PopupMenu2->addAction(Localizar1);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu2->popup(Word_Search->mapToGlobal(pos)); });

    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal2::B_PesquisaClick);
    connectGuarded(Pesquisar1, &QAction::triggered, this, &TF_PesquisaGlobal2::Pesquisar1Click);
    connectGuarded(Localizar1, &QAction::triggered, this, &TF_PesquisaGlobal2::Localizar1Click);
    takeEnterKey(Word_Search, [this](QKeyEvent* event) { Word_SearchKeyDown(event); });
    takeEnterKey(DBGrid1, [this](QKeyEvent* event) { DBGrid1KeyDown(event); });
    connectGuarded(DBGrid1, &DbGrid::cellDoubleClicked, this, &TF_PesquisaGlobal2::DBGrid1DblClick);
    connectGuarded(DBGrid1, &DbGrid::titleClicked, this,
                   [this](const QString&, int column) { DBGrid1TitleClick(column); });
    Query->afterOpen.connect([this](vorta::Query&) { QueryAfterOpen(); });

    resize(705, 440);
    retranslateUi();
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    Query->close();
    Query->setSql(PesquisaSql::derivedTable(SQL));
    Query->open();

    if (Style == pgWordSearch) {
        B_Pesquisa->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        fillColumnList(ComboBox1);
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    } else {
        B_Pesquisa->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
    }

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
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

Predicate TF_PesquisaGlobal2::Predicado(const QString& operador, const QString& valor) const {
    return PesquisaSql::predicado(operador, valor);
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    const WaitCursor hourglass;
    prepareSearch(*Panel1);
    Query->open();
}

void TF_PesquisaGlobal2::Pesquisar1Click() {
    B_PesquisaClick();
}

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::Word_SearchKeyDown(QKeyEvent* event) {
    // The search box's popup item owns Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Localizar1Click();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QKeyEvent* event) {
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
    if (Word_Search->isVisible() && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event) {
    PesquisaDialog::showEvent(event);
    guard([this] { FormShow(); });
}

void TF_PesquisaGlobal2::retranslateUi() {
    retranslateBase();
    Panel1->retranslateUi();
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    Localizar1->setText(tr("&Localizar"));
}

TF_PesquisaGlobal2* F_PesquisaGlobal2() {
    return instance().get();
}

TF_PesquisaGlobal2* createF_PesquisaGlobal2() {
    if (!instance())
        instance() = std::make_unique<TF_PesquisaGlobal2>();
    return instance().get();
}

void destroyF_PesquisaGlobal2() {
    std::unique_ptr<TF_PesquisaGlobal2> form = std::move(instance());
    form.reset();
}

} // namespace vorta
