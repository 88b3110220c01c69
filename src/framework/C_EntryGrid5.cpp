/*
 * Provides the common part of a list screen: one main query with its toolbar, context menu, filter
 * and printing. The constructor builds the queries and widgets and wires the clicks to virtual
 * handlers, so a screen changes behaviour by overriding them. Showing the window reads the user's
 * restrictions, opens the query and sets the buttons; later opens, posts and deletes set them
 * again. The filter passes its criteria to the dialog and takes the confirmed ones back into a
 * table in memory, which lasts until the window closes. Menu items act by clicking their buttons,
 * so both take the same path.
 */
#include "C_EntryGrid5.h"

#include "C_FiltroGlobal2.h"
#include "DataGrid.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "FormKeys.h"
#include "ReportItems.h"
#include "TitleSort.h"
#include "U_Listagem5.h"
#include "UserRestrictions.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace vorta {

namespace {

// The statements that make the criteria table editable in memory; they never run.
const char* const kCriterioModify = R"(/* inserido para permitir alterar */)";
const char* const kCriterioInsert = R"(/* inserido para permitir inserir */)";
const char* const kCriterioDelete = R"(/* inserido para permitir excluir */)";

// Appends every row of FROM to TO, field by field in column order.
void copyRows(Query& from, Query& to) {
    // Fields are paired by position, not by name. That holds because both criteria tables are
    // built by createCriteriaTable; the smaller field count only bounds the loop. FROM is left at
    // its end, and the rows already in TO stay.
    from.first();
    while (!from.isEof()) {
        to.append();
        const int fields = std::min(from.fieldCount(), to.fieldCount());
        for (int i = 0; i < fields; ++i)
            to.field(i).setValue(from.field(i).value());
        to.post();
        from.next();
    }
}

} // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent) : ScreenForm(parent) {
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = addMenuItem(this, PopupMenu1, QStringLiteral("Novo1"));
    Novo1->setShortcut(QKeySequence(Qt::Key_Insert));
    Altera1 = addMenuItem(this, PopupMenu1, QStringLiteral("Altera1"));
    Altera1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = addMenuItem(this, PopupMenu1, QStringLiteral("Exclui1"));
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N1 = addMenuSeparator(this, PopupMenu1, QStringLiteral("N1"));
    Filtro1 = addMenuItem(this, PopupMenu1, QStringLiteral("Filtro1"));
    Filtro1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = addMenuItem(this, PopupMenu1, QStringLiteral("Imprime1"));
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = addMenuSeparator(this, PopupMenu1, QStringLiteral("N2"));
    Sair1 = addMenuItem(this, PopupMenu1, QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    setWindowContextMenu(this, PopupMenu1);

    MainTable = new Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setDatabaseName(DatabaseAliases::dataBase());
    MainTable->setCachedUpdates(true);
    // A large list paints its first rows at once; its grid reads the rest in the background.
    MainTable->setFetchOnDemand(true);
    UPD_MainTable = new UpdateSql(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable->setUpdateObject(UPD_MainTable);
    DS_MainTable = new DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(MainTable);
    // Each of these events can change whether there is a record to act on, so all three handlers
    // end in Ativa_Desativa_Botoes.
    MainTable->afterOpen.connect([this](Query& q) { MainTableAfterOpen(q); });
    MainTable->afterPost.connect([this](Query& q) { MainTableAfterPost(q); });
    MainTable->afterDelete.connect([this](Query& q) { MainTableAfterDelete(q); });

    Q_Criterio_Filtro2 = new Query(this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setCachedUpdates(true);
    Upd_Criterio = new UpdateSql(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    Upd_Criterio->setModifySql({QString::fromUtf8(kCriterioModify)});
    Upd_Criterio->setInsertSql({QString::fromUtf8(kCriterioInsert)});
    Upd_Criterio->setDeleteSql({QString::fromUtf8(kCriterioDelete)});
    Q_Criterio_Filtro2->setUpdateObject(Upd_Criterio);

    // The 41-pixel template panel holding the 37-pixel white bar.
    Template_Panel1 = new QFrame(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    Template_Panel1->setFixedHeight(41);
    const ToolbarFrame bar = ToolbarFrame::create(Template_Panel1);
    auto* templateLayout = new QVBoxLayout(Template_Panel1);
    templateLayout->setContentsMargins(0, 0, 0, 0);
    templateLayout->addWidget(bar.Panel_ToolBar);
    templateLayout->addStretch(1);
    Panel_ToolBar = bar.Panel_ToolBar;
    Panel_TopToolBar = bar.Panel_TopToolBar;
    ToolBar1 = bar.ToolBar1;
    Bevel_Panel = bar.Bevel_Panel;
    Template_Separator1 = bar.addSpace(QStringLiteral("Template_Separator1"), 5);
    B_Novo = bar.addButton(QStringLiteral("B_Novo"));
    B_Altera = bar.addButton(QStringLiteral("B_Altera"));
    B_Exclui = bar.addButton(QStringLiteral("B_Exclui"));
    Template_Separator2 = bar.addDivider(QStringLiteral("Template_Separator2"));
    B_Localiza = bar.addButton(QStringLiteral("B_Localiza"));
    B_Pesquisa_Principal = bar.addButton(QStringLiteral("B_Pesquisa_Principal"));
    // Starts hidden and gets no click handler here; a screen that shows it has to connect it too.
    B_Pesquisa_Principal->hide();
    B_Filtro = bar.addButton(QStringLiteral("B_Filtro"));
    B_Print = bar.addButton(QStringLiteral("B_Print"));
    Template_Separator3 = bar.addDivider(QStringLiteral("Template_Separator3"));
    B_Sair = bar.addButton(QStringLiteral("B_Sair"));
    siLang_F_EntryGrid5 = new QObject(this);
    siLang_F_EntryGrid5->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Template_Panel1);
    layout->addWidget(m_client, 1);

    // The lambdas call virtual methods, so a screen's override is found at click time although the
    // connection is made in this constructor.
    connectGuarded(B_Altera, &QAbstractButton::clicked, this, [this] { B_AlteraClick(B_Altera); });
    connectGuarded(B_Exclui, &QAbstractButton::clicked, this, [this] { B_ExcluiClick(B_Exclui); });
    connectGuarded(B_Localiza, &QAbstractButton::clicked, this,
                   [this] { B_LocalizaClick(B_Localiza); });
    connectGuarded(B_Filtro, &QAbstractButton::clicked, this, [this] { B_FiltroClick(B_Filtro); });
    connectGuarded(B_Print, &QAbstractButton::clicked, this, [this] { B_PrintClick(B_Print); });
    connectGuarded(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(B_Sair); });
    connectGuarded(Novo1, &QAction::triggered, this, [this] { Novo1Click(Novo1); });
    connectGuarded(Altera1, &QAction::triggered, this, [this] { Altera1Click(Altera1); });
    connectGuarded(Exclui1, &QAction::triggered, this, [this] { Exclui1Click(Exclui1); });
    connectGuarded(Filtro1, &QAction::triggered, this, [this] { Filtro1Click(Filtro1); });
    connectGuarded(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(Imprime1); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });

    // Must follow the creation of every button and menu item, since it uses them all. The class
    // name spells out that no override runs here: during construction the derived part does not
    // exist yet.
    TF_EntryGrid5::retranslateUi();
}

TF_EntryGrid5::~TF_EntryGrid5() = default;

void TF_EntryGrid5::retranslateUi() {
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Cria um novo registro"));
    B_Altera->setText(tr("&Altera"));
    B_Altera->setToolTip(tr("Altera o registro corrente"));
    B_Exclui->setText(tr("&Exclui"));
    B_Exclui->setToolTip(tr("Exclui o registro corrente"));
    B_Localiza->setText(tr("&Localiza"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Pesquisa_Principal->setText(tr("&Pesquisa"));
    B_Pesquisa_Principal->setToolTip(tr("Localiza um registro"));
    B_Filtro->setText(tr("&Filtro"));
    B_Filtro->setToolTip(tr("Filtra os dados"));
    B_Print->setText(tr("&Imprime"));
    B_Print->setToolTip(tr("Imprime relatório de conferência"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Altera1->setText(tr("&Altera"));
    Exclui1->setText(tr("&Exclui"));
    Filtro1->setText(tr("&Filtro"));
    Imprime1->setText(tr("&Imprime"));
    Sair1->setText(tr("&Sair"));
}

// ---- window

void TF_EntryGrid5::FormCreate(QObject*) {}

void TF_EntryGrid5::FormShow(QObject* Sender) {
    ScreenForm::FormShow(Sender);
    // Gives every showing an empty criteria table, so B_FiltroClick can copy from it before any
    // filter was confirmed.
    createCriteriaTable(*Q_Criterio_Filtro2);
    // Pending window work first (posted events only: no timer may act on a half-shown form).
    QCoreApplication::sendPostedEvents();
    // The restrictions come before the open: the after-open handler already sets the buttons from
    // these flags and would otherwise use the values of the previous showing.
    readRestrictions();
    MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject* Sender, CloseAction& Action) {
    ScreenForm::FormClose(Sender, Action);
    // The remembered criteria go with the window.
    Q_Criterio_Filtro2->close();
}

// FormClose leaves the main query open; its rows go only here.
void TF_EntryGrid5::FormDestroy(QObject*) {
    MainTable->close();
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    // A list screen does not close on Escape: it has no Escape item.
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // FormKeyPress gets a copy of the key. Setting it to 0 means the key is used up; any other
    // change is lost, because the event passed on below still carries the original key.
    const bool handled = guard([&] { FormKeyPress(this, key); });
    if (!handled || key == 0) {
        event->accept();
        return;
    }
    ScreenForm::keyPressEvent(event);
}

void TF_EntryGrid5::FormKeyPress(QObject*, int& Key) {
    enterAsTab(Key, 0);
}

// The flags are copies taken at each showing, so a restriction changed while the window is open
// takes effect the next time it is shown.
void TF_EntryGrid5::readRestrictions() {
    const UserRestrictions r = UserRestrictions::read();
    NO_Insert = r.noInsert;
    NO_Update = r.noUpdate;
    NO_Delete = r.noDelete;
}

// ---- buttons and menu items

void TF_EntryGrid5::B_AlteraClick(QObject*) {}

void TF_EntryGrid5::B_ExcluiClick(QObject*) {}

void TF_EntryGrid5::B_LocalizaClick(QObject*) {
    // Losing the focus makes the edited control finish its edit, so a search added by an override
    // starts from settled values.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick(QObject*) {
    auto dialog = std::make_unique<TF_FiltroGlobal2>(this);
    F_FiltroGlobal2 = dialog.get();
    // Declared after the dialog, so it runs before the dialog is destroyed and the member never
    // points at a deleted window, even when an exception leaves this method.
    const auto release = qScopeGuard([this] { F_FiltroGlobal2 = nullptr; });

    createCriteriaTable(*dialog->Q_Criterio);
    copyRows(*Q_Criterio_Filtro2, *dialog->Q_Criterio);
    // Runs the dialog modally and, when confirmed and valid, rewrites and reopens MainTable. OK
    // tells whether that went through; after a cancel or an error the remembered criteria stay as
    // they were.
    dialog->Filtro(MainTable);
    if (!dialog->OK)
        return;
    // The next filter starts from what was confirmed now.
    createCriteriaTable(*Q_Criterio_Filtro2);
    // The table was emptied just before because copyRows appends: with two remembered criteria and
    // one added in the dialog, the three confirmed rows would otherwise end up as five.
    copyRows(*dialog->Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick(QObject*) {
    // A screen that set no grid has nothing to list, so the click does nothing.
    if (!Grid && !cxGridTV && !cxGridBandTV)
        return;
    // All three grid members are DbGrid pointers; the wrappers below are what picks the matching
    // CriaRelatorio overload for the two kinds of view.
    auto report = std::make_unique<TF_Listagem5>(QCoreApplication::instance());
    if (Grid)
        report->CriaRelatorio(Grid);
    else if (cxGridTV)
        report->CriaRelatorio(GridTableView{cxGridTV});
    else
        report->CriaRelatorio(GridBandedTableView{cxGridBandTV});
    report->QRLabel1->setText(tr("Listagem ") + windowTitle());
    report->Preview(this);
}

void TF_EntryGrid5::B_SairClick(QObject*) {
    close();
}

// This and the other menu handlers go through the button's click, which Qt ignores on a disabled
// button. An item therefore cannot get round a button that Ativa_Desativa_Botoes switched off.
void TF_EntryGrid5::Novo1Click(QObject*) {
    B_Novo->click();
}

void TF_EntryGrid5::Altera1Click(QObject*) {
    B_Altera->click();
}

void TF_EntryGrid5::Exclui1Click(QObject*) {
    B_Exclui->click();
}

void TF_EntryGrid5::Filtro1Click(QObject*) {
    B_Filtro->click();
}

void TF_EntryGrid5::Imprime1Click(QObject*) {
    B_Print->click();
}

void TF_EntryGrid5::Sair1Click(QObject*) {
    B_Sair->click();
}

// ---- main query

void TF_EntryGrid5::MainTableAfterOpen(Query&) {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost(Query&) {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete(Query&) {
    Ativa_Desativa_Botoes();
}

// Works out the buttons first and then copies their state to the menu items. With an empty main
// query and no restrictions, for example, only B_Novo of the four buttons set here is enabled.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!NO_Insert);
    // isActive is tested first, so a closed query counts as having no record. The tests below use
    // isHidden rather than isVisible, which would also be false while the window itself is not yet
    // on screen.
    const bool hasRecord = MainTable->isActive() && !MainTable->isEmpty();
    // A button the screen hid stays as the screen set it.
    if (!B_Altera->isHidden())
        B_Altera->setEnabled(hasRecord);
    // Deleting needs both a record and the permission; either one missing disables it.
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(hasRecord && !NO_Delete);
    if (!B_Print->isHidden())
        B_Print->setEnabled(hasRecord);
    // Copied even when the button is hidden: the item then follows whatever enabled state the
    // screen gave that button.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

// A column title can be clicked on a grid without a query, hence the error in place of a null
// access.
void TF_EntryGrid5::CliqueTitulo(DbGrid* grid, int column) {
    Query* query = grid->query();
    if (!query)
        throw Error(tr("A grade não tem consulta."));
    sortQueryByField(*query, grid->fieldNameOf(column), WhereMarkerRule::UnlessPresent);
}

void TF_EntryGrid5::CliqueTituloCxGrid(DbGrid* pGrid, int Column) {
    SqlWaitCursor cursor;
    // The local column and the parameter Column differ only in case. The focused column wins; the
    // parameter is the fallback when no column has the focus (a negative index).
    int column = pGrid->focusedColumn();
    if (column < 0)
        column = Column;
    // Read before sorting, since it decides both the new order and the new mark. A column marked
    // ascending is sorted DESC; one marked descending or not marked at all is sorted ASC.
    const bool ascending = pGrid->columnSortOrder(column) == DbGrid::SortOrder::Ascending;
    // The view is this window's component of that name.
    auto* view = pGrid->objectName().isEmpty() ? pGrid : findChild<DbGrid*>(pGrid->objectName());
    // The lookup by name gives null when the grid is not a child of this window, and that ends in
    // the same error as a grid without a query.
    Query* query = view ? view->query() : nullptr;
    if (!query)
        throw Error(tr("A grade não tem consulta."));
    sortQueryByField(*query, pGrid->fieldNameOf(column), WhereMarkerRule::UnlessPresent,
                     ascending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // The mark changes only after the sort succeeded. If the sort throws, the old mark stays and
    // the next click tries the same direction again.
    pGrid->setColumnSortOrder(column, ascending ? DbGrid::SortOrder::Descending
                                                : DbGrid::SortOrder::Ascending);
}

} // namespace vorta
