/*
 * Runs the frame shared by the lookup dialogs: a toolbar, an optional search bar and a grid, fed
 * through one data source by one query. The caller's statement is opened with its checked values,
 * grid columns and search list are built from its fields, and a search or a sort then rewrites
 * that same statement in place. Menu actions go through the same handlers as the buttons. A search
 * bar must be added before it can be shown or hidden, prepareSearch leaves the query closed for
 * its caller to reopen, and execThenClose reads the row only after OK, while the query is still
 * open.
 */
#include "PesquisaDialog.h"

#include "Application.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbGrid.h"
#include "Dialogs.h"
#include "PesquisaPalavras.h"
#include "PesquisaSearchBar.h"
#include "Query.h"
#include "WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorta {

namespace {

// The keypad's Enter arrives with KeypadModifier set, so only Ctrl, Alt and Shift are tested; a
// test for no modifiers at all would miss that key.
bool isPlainEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

// Enter in one control goes to that control's handler: the form's Enter shortcut is kept off
// while the control has the focus.
class EnterKeyFilter : public GuardedEventFilter {
public:
    EnterKeyFilter(std::function<void(QKeyEvent*)> handler, QObject* parent)
        : GuardedEventFilter(parent), m_handler(std::move(handler)) {}

protected:
    bool filterEvent(QObject*, QEvent* event) override {
        // Qt asks with ShortcutOverride before it fires a shortcut. Accepting it makes the key
        // come back as an ordinary KeyPress, which the branch below hands to the handler; without
        // this step Enter would trigger OK1 instead.
        if (event->type() == QEvent::ShortcutOverride) {
            if (isPlainEnter(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isPlainEnter(key)) {
                m_handler(key);
                // Returning true ends the event here, so the control does not also act on Enter in
                // its own way.
                return true;
            }
        }
        return false;
    }

private:
    std::function<void(QKeyEvent*)> m_handler;
};

constexpr int kToolbarHeight = 37;
constexpr int kWidestColumn = 40; // characters

} // namespace

PesquisaDialog::PesquisaDialog(const QString& gridName, QWidget* parent)
    : Retranslatable<QDialog>(parent), Query(new vorta::Query(this)),
      DataSource1(new DataSource(this)), DBGrid1(new DbGrid(this)), PopupMenu1(new QMenu(this)),
      m_layout(new QVBoxLayout(this)), m_toolbar(new QFrame(this)),
      m_toolbarLayout(new QHBoxLayout(m_toolbar)) {
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(DatabaseAliases::dataBase());
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
    DBGrid1->setObjectName(gridName);
    DBGrid1->setDataSource(DataSource1);
    QFont titleFont = DBGrid1->horizontalHeader()->font();
    titleFont.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titleFont);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    // The white toolbar with a bevel line under it; flat buttons with navy bold captions.
    m_toolbar->setObjectName(QStringLiteral("Panel2"));
    m_toolbar->setFixedHeight(kToolbarHeight);
    m_toolbar->setAutoFillBackground(true);
    QPalette white = m_toolbar->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_toolbar->setPalette(white);
    m_toolbarLayout->setContentsMargins(4, 2, 4, 2);
    m_toolbarLayout->setSpacing(2);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The order fixes the layout indexes: toolbar 0, bevel 1, grid 2. addBar relies on them, so a
    // widget added ahead of the grid means changing its index too.
    m_layout->addWidget(m_toolbar);
    m_layout->addWidget(bevel);
    m_layout->addWidget(DBGrid1, 1);

    B_OK = addToolButton(QStringLiteral("B_OK"));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"));
    connectGuarded(B_OK, &QToolButton::clicked, this, &PesquisaDialog::B_OKClick);
    connectGuarded(B_Cancela, &QToolButton::clicked, this, &PesquisaDialog::B_CancelaClick);

    Pesquisar1 = addFormAction(PopupMenu1, QStringLiteral("Pesquisar1"), QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = addFormAction(PopupMenu1, QStringLiteral("OK1"), QKeySequence(Qt::Key_Return));
    // Qt treats the main Return key and the keypad's Enter as different keys; this replaces the
    // single shortcut set above with both.
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = addFormAction(PopupMenu1, QStringLiteral("Cancela1"), QKeySequence(Qt::Key_Escape));
    connectGuarded(OK1, &QAction::triggered, this, &PesquisaDialog::OK1Click);
    connectGuarded(Cancela1, &QAction::triggered, this, &PesquisaDialog::Cancela1Click);

    // The form's popup menu is also the grid's.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(DBGrid1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { PopupMenu1->popup(w->mapToGlobal(pos)); });
    }
}

PesquisaDialog::~PesquisaDialog() = default;

QToolButton* PesquisaDialog::addToolButton(const QString& name) {
    auto* button = new QToolButton(m_toolbar);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A click leaves the keyboard focus where it was, in the search text or in the grid.
    button->setFocusPolicy(Qt::NoFocus);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    QPalette navy = button->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(navy);
    button->setMinimumWidth(70);
    // The divider and the stretch stay last.
    m_toolbarLayout->addWidget(button);
    return button;
}

void PesquisaDialog::addToolDivider() {
    auto* divider = new QFrame(m_toolbar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    m_toolbarLayout->addWidget(divider);
}

// With several bars the last one added ends up on top, since each goes in at the same index and
// pushes the earlier ones down.
void PesquisaDialog::addBar(QWidget* bar) {
    // Under the toolbar and its bevel, above the grid.
    m_layout->insertWidget(2, bar);
}

// Wires F3, the menu entry and Enter in the bar's controls to the search, but not the click of the
// new button. F3 only searches, while the other two also move on to the grid. The button and bar
// are remembered for showSearchBar, which uses them without a null check, so this call has to come
// first.
PesquisaDialog::SearchBarParts PesquisaDialog::addSearchBar(PesquisaSearchBar* bar,
                                                            const QString& buttonName,
                                                            const QString& enterName) {
    addToolDivider();
    m_searchButton = addToolButton(buttonName);
    m_searchBar = bar;
    addBar(bar);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu2"));
    auto* enter = new QAction(menu);
    enter->setObjectName(enterName);
    // Shown in the menu; the key itself is taken in the Enter controls below.
    enter->setShortcut(QKeySequence(Qt::Key_Return));
    menu->addAction(enter);
    QWidget* owner = bar->menuOwner();
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(owner, &QWidget::customContextMenuRequested, this,
            [menu, owner](const QPoint& pos) { menu->popup(owner->mapToGlobal(pos)); });

    connectGuarded(Pesquisar1, &QAction::triggered, this, &PesquisaDialog::Pesquisar1Click);
    connectGuarded(enter, &QAction::triggered, this, &PesquisaDialog::searchThenGrid);
    for (QWidget* w : bar->enterControls())
        takeEnterKey(w, [this](QKeyEvent*) { searchThenGrid(); });
    return {m_searchButton, menu, enter};
}

void PesquisaDialog::searchThenGrid() {
    // When the search throws, the next line is skipped and the focus stays where the user was
    // typing.
    searchClick();
    DBGrid1->setFocus();
}

void PesquisaDialog::showSearchBar(bool shown) {
    m_searchButton->setVisible(shown);
    m_searchBar->setVisible(shown);
    // Hiding the widgets does not stop a shortcut that belongs to the form, so F3 is switched off
    // along with them.
    Pesquisar1->setEnabled(shown);
}

QAction* PesquisaDialog::addFormAction(QMenu* menu, const QString& name,
                                       const QKeySequence& shortcut) {
    auto* action = new QAction(menu);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(action);
    // The action is added to the form as well as the menu: that is what lets its shortcut work
    // while the popup is closed.
    addAction(action);
    return action;
}

void PesquisaDialog::B_OKClick() {
    done(ModalResult::Ok);
}

void PesquisaDialog::B_CancelaClick() {
    done(ModalResult::Cancel);
}

void PesquisaDialog::OK1Click() {
    // Going through the button keeps one path for mouse and keyboard: whatever is connected to its
    // click also runs for Enter, and a disabled button blocks both.
    B_OK->click();
}

void PesquisaDialog::Cancela1Click() {
    B_Cancela->click();
}

void PesquisaDialog::Pesquisar1Click() {
    searchClick();
}

void PesquisaDialog::FormShow() {}

void PesquisaDialog::showEvent(QShowEvent* event) {
    Retranslatable<QDialog>::showEvent(event);
    // The handler runs inside guard because an exception must not travel out through Qt's event
    // delivery.
    guard([this] { FormShow(); });
}

void PesquisaDialog::centreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame includes the title bar and borders, and the available area leaves out the
        // taskbar. An 800 by 600 frame on an available area of 1920 by 1040 starting at 0,0 lands
        // at 560,220. With no primary screen the dialog stays where it is.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool PesquisaDialog::execThenClose(const std::function<void()>& readRow) {
    // The destructor closes the query on each way out: OK, cancel, or an exception from readRow.
    // Because of that, readRow must copy out what the caller needs; the rows are gone once this
    // method returns.
    struct CloseQuery {
        vorta::Query* query;
        ~CloseQuery() { query->close(); }
    } closeQuery{Query};
    if (exec() != ModalResult::Ok)
        return false;
    readRow();
    return true;
}

void PesquisaDialog::showFieldsInGrid() {
    const QStringList names = Query->fieldNames();
    QStringList shown;
    bool sameTitles = true;
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        shown << DBGrid1->fieldNameOf(i);
        // The language may have changed since the columns were made.
        sameTitles =
            sameTitles && DBGrid1->column(i).caption == PesquisaSql::columnCaption(shown.last());
    }
    // The same fields in the same order under the same titles keep the existing columns, so
    // reopening after a search or a sort does not rebuild the grid.
    if (names == shown && sameTitles)
        return;
    DBGrid1->clearColumns();
    const QFontMetrics metrics(DBGrid1->font());
    for (int i = 0; i < Query->fieldCount(); ++i) {
        const Field& field = Query->field(i);
        // The width is the larger of the field's display width and its name length, held between 4
        // and 40 characters. With an average character of 7 pixels, a display width of 60 gives 40
        // * 7 + 12 = 292 pixels, and a two-letter field of width 2 gives 4 * 7 + 12 = 40.
        const int chars =
            std::clamp(std::max(field.displayWidth(), int(field.name().size())), 4, kWidestColumn);
        DBGrid1->addColumn(GridColumn::make(field.name(), PesquisaSql::columnCaption(field.name()),
                                            chars * metrics.averageCharWidth() + 12));
    }
}

void PesquisaDialog::fillColumnList(QComboBox* combo) const {
    combo->clear();
    // Shown by title; the field's name rides along and is what the search uses.
    for (const QString& name : Query->fieldNames())
        combo->addItem(PesquisaSql::columnCaption(name), name);
}

// Turns the bar's input into the statement's search condition and binds its values. It does not
// run the statement: on return the query is closed, and the caller opens it.
void PesquisaDialog::prepareSearch(const PesquisaSearchBar& bar) {
    // The column comes from the list of the query's own fields, never from typed text.
    const Field* field = Query->findField(bar.ComboBox1->currentData().toString());
    // An empty list has index -1 and no field name. The refusal comes before the query or its text
    // is touched.
    if (!field || bar.ComboBox1->currentIndex() < 0)
        throw Error(PesquisaSql::tr("Escolha a coluna da pesquisa."));
    // A value the search refuses leaves the rows shown as they were.
    SqlCompare::Condition condition = PesquisaSql::conditionLine(
        *field, bar.letterCase(), bar.operatorKey(), bar.Word_Search->text());
    Query->close();
    // The plain condition built above is the fallback. An indexed column found for the field takes
    // precedence and the condition is built again on it; failing that, PesquisaPalavras may supply
    // its own, and when it has none the plain one stands.
    if (const auto indexed =
            PesquisaSql::indexedColumn(Query->database(), Query->sqlText(), field->name()))
        condition = PesquisaSql::conditionLine(*field, bar.letterCase(), bar.operatorKey(),
                                               bar.Word_Search->text(), indexed);
    else if (auto led = PesquisaPalavras::condition(*Query, *field, bar.letterCase(),
                                                    bar.operatorKey(), bar.Word_Search->text()))
        condition = std::move(*led);
    // The text goes in ahead of the values, which belong to the parameters that this text names.
    StatementMarkers::putCondition(Query->sql(), condition.sql);
    // The caller's own values stay bound: their names are still in the statement.
    SqlCompare::bindValues(Query->params(), condition.values);
}

void PesquisaDialog::openWithValues(const QStringList& lines, const QString& callerSql,
                                    const QVariantMap& values) {
    // Only the parameter names are taken from callerSql; the statement that runs is the one in
    // lines. A name that differs from a reserved one just in case is refused too. Both checks come
    // before the close, so a refusal leaves the previous query and its rows alone.
    const QStringList own = parseSql(callerSql).names;
    for (const QString& name : own) {
        if (PesquisaSql::reservedParams().contains(name, Qt::CaseInsensitive))
            throw Error(PesquisaSql::tr("O parâmetro '%1' é da própria pesquisa.").arg(name));
    }
    SqlCompare::checkOwnValues(own, values);
    Query->close();
    Query->setSql(lines);
    // Values left from an earlier call are dropped first, so that none of them carries over into
    // this statement.
    Query->params().clearValues();
    SqlCompare::bindValues(Query->params(), values);
    Query->open();
}

// Sorting is done by the database: the order is written into the statement, which is then run
// again. A grid column with no matching field leaves everything as it is.
void PesquisaDialog::sortByColumn(int column) {
    const WaitCursor hourglass;
    const Field* field = Query->findField(DBGrid1->fieldNameOf(column));
    if (!field)
        return;
    const QString name = field->name();
    Query->close();
    PesquisaSql::putSort(Query->sql(), name);
    Query->open();
}

void PesquisaDialog::takeEnterKey(QWidget* w, std::function<void(QKeyEvent*)> handler) {
    // The filter is a child of the control it watches, so it is freed with that control and needs
    // no removal.
    w->installEventFilter(new EnterKeyFilter(std::move(handler), w));
}

// Callable again after a change of language. The search action, the search button and the bar's
// menu entry get no caption here; those are left to the derived dialog.
void PesquisaDialog::retranslateBase() {
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    // A dialog that never called addSearchBar has no bar to translate.
    if (m_searchBar)
        m_searchBar->retranslateUi();
}

} // namespace vorta
