// The list screen base as a user meets it: buttons that follow the user's restrictions and the
// list's rows, the menu shortcuts, captions per language, sorting by column title (both grid
// kinds), the filter with its remembered criteria, the listing of the grid, and Enter.
#include "Application.h"
#include "C_EntryGrid5.h"
#include "C_FiltroGlobal2.h"
#include "DataGrid.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbEdit.h"
#include "Language.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "ReportContext.h"
#include "ReportItems.h"
#include "ScreenDriving.h"
#include "TestDatabase.h"
#include "TitleSort.h"
#include "U_Listagem5.h"
#include "UiChecks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace vorta;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;

namespace {

// The marker lines the title sort looks for and adds. They are compared as whole lines, so the
// spelling here has to match the one in the sort exactly.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// Without markers and without an ORDER BY: tests that need either add them, and the plain text
// shows what a sort adds by itself.
const QStringList kItensSql = {QStringLiteral("SELECT id, nome, qtde"),
                               QStringLiteral("  FROM vorta.t_item")};

// A list of items: a plain data grid, a grid suite's view sorting by its focused column, a
// second view for the banded listing, a search edit and another edit. It counts what its
// New, Edit, Delete, Filter and Print handlers were asked to do.
class ListaItens : public TF_EntryGrid5 {
public:
    // All controls are created as children of the client area, which the base has ready before
    // these members are built, and are deleted with it.
    DataGrid* DBGrid1 = new DataGrid(clientArea());
    DbGrid* cxGridItensDBTableView1 = new DbGrid(clientArea());
    DbGrid* cxGridBanded = new DbGrid(clientArea());
    QLineEdit* edtBusca = new QLineEdit(clientArea());
    QLineEdit* edtOutro = new QLineEdit(clientArea());
    // Keyed by a short handler name. A handler that was not called has no entry, and value() then
    // reads it as 0.
    QMap<QString, int> clicks;
    // Filter and Print only count, without their dialogs.
    bool countOnly = false;

    // Only sets the query text; the table is opened later, when the screen shows. Tests can
    // therefore still change rights, rows or properties between building and showing the screen.
    explicit ListaItens(const QStringList& sql = kItensSql) {
        setObjectName(QStringLiteral("F_ListaItens"));
        setWindowTitle(QStringLiteral("Itens"));
        MainTable->setSql(sql);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        cxGridItensDBTableView1->setObjectName(QStringLiteral("cxGridItensDBTableView1"));
        cxGridBanded->setObjectName(QStringLiteral("cxGridBanded"));
        edtBusca->setObjectName(QStringLiteral("edtBusca"));
        edtOutro->setObjectName(QStringLiteral("edtOutro"));
        // All three grids share one data source, so a sort through either titled grid reorders the
        // rows in all of them.
        DBGrid1->setDataSource(DS_MainTable);
        DBGrid1->addColumn(QStringLiteral("id"), QStringLiteral("Código"), 60);
        DBGrid1->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 120);
        cxGridItensDBTableView1->setDataSource(DS_MainTable);
        cxGridItensDBTableView1->addColumn(QStringLiteral("id"), QStringLiteral("Código"), 60);
        cxGridItensDBTableView1->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 120);
        cxGridItensDBTableView1->addColumn(QStringLiteral("qtde"), QStringLiteral("Qtde"), 60);
        cxGridBanded->setDataSource(DS_MainTable);
        cxGridBanded->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 120);
        auto* layout = new QVBoxLayout(clientArea());
        for (QWidget* w : std::initializer_list<QWidget*>{edtBusca, edtOutro, DBGrid1,
                                                          cxGridItensDBTableView1, cxGridBanded})
            layout->addWidget(w);
        resize(600, 700);

        // New is counted through its click signal, while the other commands are counted by
        // overriding the handler. The "novo" count therefore needs the button's signal to fire,
        // also when the menu item is used.
        connectGuarded(B_Novo, &QAbstractButton::clicked, this, [this] { ++clicks["novo"]; });
        connectGuarded(DBGrid1, &DbGrid::titleClicked, this,
                       [this](const QString&, int column) { CliqueTitulo(DBGrid1, column); });
        // The two grid kinds take different sorts: the plain grid's sort writes no direction, this
        // one switches between ascending and descending.
        connectGuarded(cxGridItensDBTableView1, &DbGrid::titleClicked, this,
                       [this](const QString&, int column) {
                           CliqueTituloCxGrid(cxGridItensDBTableView1, column);
                       });
    }

    // Counts after the base has done its part, so an exception from the base leaves the count at
    // 0.
    void B_AlteraClick(QObject* Sender) override {
        TF_EntryGrid5::B_AlteraClick(Sender);
        ++clicks["altera"];
    }
    void B_ExcluiClick(QObject* Sender) override {
        TF_EntryGrid5::B_ExcluiClick(Sender);
        ++clicks["exclui"];
    }
    // Counts first because the base handler runs the dialog and comes back only when it is closed.
    void B_FiltroClick(QObject* Sender) override {
        ++clicks["filtro"];
        if (!countOnly)
            TF_EntryGrid5::B_FiltroClick(Sender);
    }
    void B_PrintClick(QObject* Sender) override {
        ++clicks["print"];
        if (!countOnly)
            TF_EntryGrid5::B_PrintClick(Sender);
    }
    // Counted before the base closes the screen.
    void B_SairClick(QObject* Sender) override {
        ++clicks["sair"];
        TF_EntryGrid5::B_SairClick(Sender);
    }
};

using namespace vorta::test::screens;

// ---- the filter dialog, driven as a user does

void pick(QComboBox* combo, const QString& text) {
    // The search ignores case. An unknown text gives -1, and the check below names it instead of
    // pressing keys without a goal.
    const int target = combo->findText(text, Qt::MatchFixedString);
    QVERIFY2(target >= 0, qPrintable(text));
    // Home is pressed only if nothing is selected or the current entry lies past the target; after
    // that Down is enough. From entry 3 to entry 1: Home goes to 0, one Down reaches 1.
    if (combo->currentIndex() < 0 || combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Home);
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    // Confirms the entry that ended up selected before the caller relies on it.
    QCOMPARE(combo->currentText(), combo->itemText(target));
}

// Adds one row to the filter dialog in the user's order: new row, field, operator, value. Keys and
// clicks are used instead of writing into the query, so the controls' own binding to the row is
// tested as well.
void addCriterion(QWidget* dlg, const QString& campo, const QString& operador,
                  const QString& valor) {
    QTest::mouseClick(dlg->findChild<QToolButton*>(QStringLiteral("DBNavigator1_Insert")),
                      Qt::LeftButton);
    pick(dlg->findChild<QComboBox*>(QStringLiteral("DBComboBox1")), campo);
    pick(dlg->findChild<QComboBox*>(QStringLiteral("DBComboBox2")), operador);
    auto* valor1 = dlg->findChild<DbEdit*>(QStringLiteral("DBEdit1"));
    // The click moves the focus out of the operator list before typing, as the value has to go
    // into this edit.
    QTest::mouseClick(valor1, Qt::LeftButton);
    QTest::keyClicks(valor1, valor);
}

void clickToolButton(QWidget* dlg, const char* name) {
    QTest::mouseClick(dlg->findChild<QToolButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// The criteria the dialog shows, "CAMPO OPERADOR VALOR1" per row.
QStringList shownCriteria(QWidget* modal) {
    QStringList rows;
    // The driver hands over whatever window is modal. If it is some other one, the text returned
    // below matches no expected list, so the comparison fails with a readable reason instead of a
    // crash.
    auto* dlg = qobject_cast<TF_FiltroGlobal2*>(modal);
    if (!dlg)
        return {QStringLiteral("not the filter dialog")};
    Query& q = *dlg->Q_Criterio;
    for (int row = 0; row < q.recordCount(); ++row) {
        // The columns are found by field name, so their order in the criteria query does not
        // matter.
        rows << QStringList{q.valueAt(row, q.fieldByName("CAMPO").index()).toString(),
                            q.valueAt(row, q.fieldByName("OPERADOR").index()).toString(),
                            q.valueAt(row, q.fieldByName("VALOR1").index()).toString()}
                    .join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

class TstEntryGrid5 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void restrictions_data();
    void restrictions();
    void buttonsFollowTheRows();
    void menuShortcuts_data();
    void menuShortcuts();
    void captionsByLanguage_data();
    void captionsByLanguage();
    void cliqueTitulo_data();
    void cliqueTitulo();
    void cliqueTituloCxGridToggles_data();
    void cliqueTituloCxGridToggles();
    void failingSortRestoresCursor();
    void sortDirectionIsAKeyword_data();
    void sortDirectionIsAKeyword();
    void filterCriteriaLiveWhileOpen();
    void printListsTheFirstGridSet_data();
    void printListsTheFirstGridSet();
    void printWithoutGridDoesNothing();
    void enterWithoutKeyPreview_data();
    void enterWithoutKeyPreview();

private:
    Database& db() { return m_tdb->db(); }

    // A new database for each data row, created in init(). Tests may delete rows or add
    // restrictions without putting them back.
    std::unique_ptr<TestDatabase> m_tdb;
    vorta::test::ModalWatchdog m_watchdog;
};

// The table must exist and the alias must point to the new database before a screen is shown, as
// its query is opened through that alias.
void TstEntryGrid5::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    db().exec(QStringLiteral("CREATE TABLE vorta.t_item (id NUMERIC(6,0) NOT NULL PRIMARY KEY, "
                             "nome VARCHAR(20), qtde NUMERIC(12,2))"));
    // Chosen so that each sort gives a different order: by id 1, 2, 3; by nome 2, 1, 3; by qtde 1,
    // 3, 2. A sort on the wrong column therefore cannot pass.
    db().exec(QStringLiteral("INSERT INTO vorta.t_item (id, nome, qtde) VALUES "
                             "(1, 'Parafuso', 10), (2, 'Arruela', 30), (3, 'Porca', 20)"));
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    m_watchdog.clear();
}

// The alias goes first, while the database it refers to still exists; the language is restored
// before the checks because a failing one returns at once.
void TstEntryGrid5::cleanup() {
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
    Language::setActive(Language::Portuguese);
    // A busy cursor left behind by one test would stay for the whole application, so each row has
    // to end without an override.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// The three bans are QVariants so that a row can hold SQL NULL as well as 0 or 1. Without
// restricted, no entry is written for the user at all, which is a different case from an entry
// full of nulls.
void TstEntryGrid5::restrictions_data() {
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<QVariant>("noInsert");
    QTest::addColumn<QVariant>("noUpdate");
    QTest::addColumn<QVariant>("noDelete");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("hidePrint");
    // New, Edit, Delete, Print.
    QTest::addColumn<QList<bool>>("enabled");

    using B = QList<bool>;
    const QVariant null;
    QTest::newRow("no restriction row")
        << false << null << null << null << true << false << B{true, true, true, true};
    QTest::newRow("nulls read as 0")
        << true << null << null << null << true << false << B{true, true, true, true};
    // Only New goes off: the ban is taken for its own button and does not touch the others.
    QTest::newRow("NO_Insert") << true << QVariant(1) << QVariant(0) << QVariant(0) << true << false
                               << B{false, true, true, true};
    // Edit stays enabled on the list, as a user without this right may still open the record to
    // read it.
    QTest::newRow("NO_Update is the detail screen's")
        << true << QVariant(0) << QVariant(1) << QVariant(0) << true << false
        << B{true, true, true, true};
    QTest::newRow("NO_Delete with rows") << true << QVariant(0) << QVariant(0) << QVariant(1)
                                         << true << false << B{true, true, false, true};
    // Without rows there is nothing to edit, delete or print, so only New is left, although no ban
    // applies.
    QTest::newRow("empty list") << true << QVariant(0) << QVariant(0) << QVariant(0) << false
                                << false << B{true, false, false, false};
    // Both reasons together: the empty list takes three buttons and the ban takes New, so all four
    // are off.
    QTest::newRow("empty list, NO_Insert")
        << true << QVariant(1) << null << null << false << false << B{false, false, false, false};
    // The screen hid Print and left it enabled: the base never touches it.
    QTest::newRow("hidden Print stays as set")
        << false << null << null << null << false << true << B{true, false, false, true};
}

void TstEntryGrid5::restrictions() {
    QFETCH(bool, restricted);
    QFETCH(QVariant, noInsert);
    QFETCH(QVariant, noUpdate);
    QFETCH(QVariant, noDelete);
    QFETCH(bool, rows);
    QFETCH(bool, hidePrint);
    QFETCH(QList<bool>, enabled);

    if (restricted) {
        // The user of the tests is DEMO. The values are bound as parameters, so a null QVariant
        // arrives as NULL and not as text.
        db().exec(QStringLiteral("INSERT INTO vorta.usuario_restricao (usuario, no_insert, "
                                 "no_update, no_delete) VALUES ('DEMO', ?, ?, ?)"),
                  {noInsert, noUpdate, noDelete});
    }
    // Another user's ban is not ours.
    db().exec(QStringLiteral("INSERT INTO vorta.usuario_restricao (usuario, no_insert, "
                             "no_update, no_delete) VALUES ('OUTRO', 1, 1, 1)"));
    if (!rows)
        db().exec(QStringLiteral("DELETE FROM vorta.t_item"));

    // Built after the restrictions and rows are in place, since the screen reads them when it
    // opens.
    ListaItens screen;
    // Hidden before the show, as a screen would do it in its own setup, so the base meets the
    // button already hidden.
    if (hidePrint)
        screen.B_Print->hide();
    QVERIFY(showActive(&screen));
    QVERIFY(screen.MainTable->isActive());
    QCOMPARE(screen.MainTable->recordCount(), rows ? 3 : 0);
    // In the same order as the enabled column of the data, New, Edit, Delete, Print; the loop
    // matches them by index.
    const QList<SpeedButton*> buttons = {screen.B_Novo, screen.B_Altera, screen.B_Exclui,
                                         screen.B_Print};
    const QList<QAction*> items = {screen.Novo1, screen.Altera1, screen.Exclui1, screen.Imprime1};
    for (int i = 0; i < buttons.size(); ++i) {
        // A button and its menu item must agree. If only the button were disabled, the shortcut
        // would still run the command. The object name in the message tells which of the eight
        // failed.
        QVERIFY2(buttons[i]->isEnabled() == enabled[i], qPrintable(buttons[i]->objectName()));
        QVERIFY2(items[i]->isEnabled() == enabled[i], qPrintable(items[i]->objectName()));
    }
    // Find, Filter and Exit are never the base's business.
    QVERIFY(screen.B_Localiza->isEnabled() && screen.B_Filtro->isEnabled() &&
            screen.B_Sair->isEnabled() && screen.Filtro1->isEnabled() && screen.Sair1->isEnabled());
    screen.close();
}

// Restrictions are set once, but rows come and go while the screen is open. Starting with a single
// row means that one delete empties the list and one insert fills it again.
void TstEntryGrid5::buttonsFollowTheRows() {
    db().exec(QStringLiteral("DELETE FROM vorta.t_item WHERE id > 1"));
    ListaItens screen;
    QVERIFY(showActive(&screen));
    QVERIFY(screen.B_Altera->isEnabled());
    screen.MainTable->deleteRecord();
    // Checked straight after the delete, without waiting: the buttons follow the change itself and
    // not a later event.
    QVERIFY(!screen.B_Altera->isEnabled());
    QVERIFY(!screen.Exclui1->isEnabled());
    QVERIFY(!screen.B_Print->isEnabled());
    // A complete append and post, so the checks below see a stored row and not one still being
    // entered.
    screen.MainTable->append();
    screen.MainTable->fieldByName(QStringLiteral("id")).setValue(9);
    screen.MainTable->post();
    QVERIFY(screen.B_Altera->isEnabled());
    QVERIFY(screen.Exclui1->isEnabled());
    // Closing and opening again is what a sort or a filter does to this table, so the states must
    // be right after it without the screen being shown anew.
    screen.MainTable->close();
    screen.MainTable->open();
    QVERIFY(screen.B_Altera->isEnabled());
    screen.close();
}

// handler is the key under which the list screen counts the command, and not the name of a method.
void TstEntryGrid5::menuShortcuts_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("handler");

    QTest::newRow("Insert: New") << "Novo1" << QKeySequence(Qt::Key_Insert) << "novo";
    QTest::newRow("Alt+Enter: Edit")
        << "Altera1" << QKeySequence(Qt::ALT | Qt::Key_Return) << "altera";
    QTest::newRow("Ctrl+Delete: Delete")
        << "Exclui1" << QKeySequence(Qt::CTRL | Qt::Key_Delete) << "exclui";
    QTest::newRow("Ctrl+F: Filter") << "Filtro1" << QKeySequence(Qt::CTRL | Qt::Key_F) << "filtro";
    QTest::newRow("Ctrl+P: Print") << "Imprime1" << QKeySequence(Qt::CTRL | Qt::Key_P) << "print";
    QTest::newRow("Alt+F4: Exit") << "Sair1" << QKeySequence(Qt::ALT | Qt::Key_F4) << "sair";
}

void TstEntryGrid5::menuShortcuts() {
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, handler);

    ListaItens screen;
    // Filter and Print would otherwise open modal dialogs and hold up the key press below until
    // someone closes them.
    screen.countOnly = true;
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.findChild<QAction*>(item)->shortcut(), keys);
    // The key is sent while a grid has the focus, the usual place in a list screen. A grid that
    // used the key for itself would leave the count at 0.
    QVERIFY(focus(screen.DBGrid1));
    QTest::keySequence(screen.DBGrid1, keys);
    QCOMPARE(screen.clicks.value(handler), 1);
    // One key, one handler.
    int total = 0;
    // The sum catches what the single count cannot: a key that runs its own handler and another
    // one too. as_const keeps the loop from detaching the map.
    for (int n : std::as_const(screen.clicks))
        total += n;
    QCOMPARE(total, 1);
    // Exit is the one command that may close the window.
    QCOMPARE(screen.isVisible(), handler != QLatin1String("sair"));
    screen.close();
}

// Fourteen components in three languages make 42 rows. The last entry has the same caption in all
// three, so it must not change with the language.
void TstEntryGrid5::captionsByLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("caption");

    struct Row {
        QStringList components;
        QString pt, es, en;
    };
    const QList<Row> table = {
        {{"B_Novo", "Novo1"}, "&Novo", "&Nuevo", "&New"},
        {{"B_Altera", "Altera1"}, "&Altera", "&Edita", "&Edit"},
        {{"B_Exclui", "Exclui1"}, "&Exclui", "&Borra", "&Delete"},
        {{"B_Localiza"}, "&Localiza", "En&contra", "&Find"},
        {{"B_Filtro", "Filtro1"}, "&Filtro", "&Filtro", "&Filter"},
        {{"B_Print", "Imprime1"}, "&Imprime", "&Imprime", "&Print"},
        {{"B_Sair", "Sair1"}, "&Sair", "&Salir", "E&xit"},
        {{"B_Pesquisa_Principal"}, "&Pesquisa", "&Pesquisa", "&Pesquisa"},
    };
    for (const Row& row : table) {
        for (const QString& component : row.components) {
            const std::pair<int, QString> byLanguage[] = {{Language::Portuguese, row.pt},
                                                          {Language::Spanish, row.es},
                                                          {Language::English, row.en}};
            for (const auto& [language, caption] : byLanguage) {
                QTest::addRow("%s %s", qPrintable(component), qPrintable(Language::code(language)))
                    << language << component << caption;
            }
        }
    }
}

void TstEntryGrid5::captionsByLanguage() {
    QFETCH(int, language);
    QFETCH(QString, component);
    QFETCH(QString, caption);

    ListaItens screen;
    // Changed after the screen exists and without showing it, so the texts have to follow the
    // language on a hidden screen as well.
    Language::setActive(language);
    QObject* o = screen.findChild<QObject*>(component);
    QVERIFY(o);
    // Polled, as the change may reach the screen only through the event loop. The property is read
    // by name because buttons and menu items both have it.
    QTRY_COMPARE(o->property("text").toString(), caption);
    // The hints follow the language too.
    const QMap<int, QStringList> hints{
        {Language::Portuguese, {"Cria um novo registro", "Imprime relatório de conferência"}},
        {Language::Spanish, {"Crea un nuevo registro", "Imprime informe de conferencia"}},
        {Language::English, {"Creates a new record", "Prints a checking report"}}};
    // The first hint is waited for; once it has changed, the second one is compared directly.
    QTRY_COMPARE(screen.B_Novo->toolTip(), hints.value(language).value(0));
    QCOMPARE(screen.B_Print->toolTip(), hints.value(language).value(1));
}

// Each row gives the starting text, the titles clicked in order, and the complete text and row
// order that must result. The plain grid's sort writes no direction, so a second click on a title
// would not reverse it.
void TstEntryGrid5::cliqueTitulo_data() {
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("expectedSql");
    QTest::addColumn<QList<qlonglong>>("expectedIds");

    using L = QList<qlonglong>;
    const QString byId = QStringLiteral("ORDER BY \"id\"");
    const QString byNome = QStringLiteral("ORDER BY \"nome\"");
    QTest::newRow("no markers") << kItensSql << QStringList{"nome"}
                                << kItensSql + QStringList{kWhere, kOrderBy, byNome} << L{2, 1, 3};
    // The second click replaces the ORDER BY line of the first. The markers stay single and in
    // place, and only "id" counts: 1, 2, 3.
    QTest::newRow("two columns: the WHERE marker stays where it was")
        << kItensSql << QStringList{"nome", "id"} << kItensSql + QStringList{kWhere, kOrderBy, byId}
        << L{1, 2, 3};
    // Unlike the consultation forms: a WHERE marker anywhere is enough.
    QTest::newRow("a WHERE marker alone")
        << kItensSql + QStringList{kWhere} << QStringList{"nome"}
        << kItensSql + QStringList{kWhere, kOrderBy, byNome} << L{2, 1, 3};
    // An ORDER BY after the marker belongs to the part that a title click may replace, so the
    // screen's own sort disappears instead of being joined by a second one.
    QTest::newRow("the screen's own sort")
        << kItensSql + QStringList{kWhere, kOrderBy, "ORDER BY qtde"} << QStringList{"nome"}
        << kItensSql + QStringList{kWhere, kOrderBy, byNome} << L{2, 1, 3};
}

void TstEntryGrid5::cliqueTitulo() {
    QFETCH(QStringList, sql);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, expectedSql);
    QFETCH(QList<qlonglong>, expectedIds);

    ListaItens screen(sql);
    QVERIFY(showActive(&screen));
    // Looked up by field name because the grid's column numbers need not follow the fields of the
    // query.
    for (const QString& field : clicks)
        QVERIFY(clickTitle(screen.DBGrid1, screen.DBGrid1->columnOfField(field)));
    QCOMPARE(screen.MainTable->sql(), expectedSql);
    // The text could be right and the rows old; the ids show that the query was run again with it.
    QCOMPARE(ids(*screen.MainTable), expectedIds);
    screen.close();
}

// Only the last ORDER BY line is given here. With qtde 10, 30 and 20 for ids 1, 2 and 3, ascending
// is 1, 3, 2 and descending is 2, 3, 1.
void TstEntryGrid5::cliqueTituloCxGridToggles_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QList<qlonglong>>("expectedIds");

    using L = QList<qlonglong>;
    QTest::newRow("no sort yet: ascending")
        << QStringList{"qtde"} << "ORDER BY \"qtde\" ASC" << L{1, 3, 2};
    QTest::newRow("sorted ascending: descending")
        << QStringList{"qtde", "qtde"} << "ORDER BY \"qtde\" DESC" << L{2, 3, 1};
    QTest::newRow("sorted descending: ascending again")
        << QStringList{"qtde", "qtde", "qtde"} << "ORDER BY \"qtde\" ASC" << L{1, 3, 2};
    // The direction belongs to the column: qtde was ascending, yet nome does not continue with
    // descending.
    QTest::newRow("another column starts ascending")
        << QStringList{"qtde", "nome"} << "ORDER BY \"nome\" ASC" << L{2, 1, 3};
}

void TstEntryGrid5::cliqueTituloCxGridToggles() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, lastLine);
    QFETCH(QList<qlonglong>, expectedIds);

    ListaItens screen;
    QVERIFY(showActive(&screen));
    DbGrid* view = screen.cxGridItensDBTableView1;
    for (const QString& field : clicks)
        QVERIFY(clickTitle(view, view->columnOfField(field)));
    const QStringList sql = screen.MainTable->sql();
    QCOMPARE(sql.constLast(), lastLine);
    // Each marker must be there once even after three clicks. Added again on every click, they
    // would leave the later sort with several places to choose from.
    QCOMPARE(sql.count(kWhere), 1);
    QCOMPARE(sql.count(kOrderBy), 1);
    QCOMPARE(ids(*screen.MainTable), expectedIds);
    const int sorted = view->columnOfField(clicks.constLast());
    // The mark in the title has to tell the same story as the SQL, because the next click takes
    // its direction from the current state of the column.
    QCOMPARE(view->columnSortOrder(sorted), lastLine.endsWith(QLatin1String("ASC"))
                                                ? DbGrid::SortOrder::Ascending
                                                : DbGrid::SortOrder::Descending);
    screen.close();
}

// The direction ends up as plain text in the SQL statement and cannot be bound as a parameter, so
// only the two keywords or nothing may pass. An empty orderBy marks the rows that must be refused.
void TstEntryGrid5::sortDirectionIsAKeyword_data() {
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("orderBy"); // empty: refused

    QTest::newRow("none") << ""
                          << "ORDER BY \"nome\"";
    QTest::newRow("ascending") << "ASC"
                               << "ORDER BY \"nome\" ASC";
    // Blanks around the word are dropped and it is written in capitals: " desc " becomes DESC.
    QTest::newRow("descending, any case and blanks") << " desc "
                                                     << "ORDER BY \"nome\" DESC";
    QTest::newRow("a second statement") << "DESC; DELETE FROM vorta.t_item"
                                        << "";
    QTest::newRow("another column") << "ASC, 1"
                                    << "";
    QTest::newRow("a comment") << "DESC --"
                               << "";
}

void TstEntryGrid5::sortDirectionIsAKeyword() {
    QFETCH(QString, direction);
    QFETCH(QString, orderBy);
    // Calls the sort function directly on a query without a screen, because title clicks can only
    // ever ask for ASC, DESC or no direction.
    Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    // Starts with a sort by id after the marker, so an accepted direction visibly replaces it and
    // a refused one visibly leaves it.
    const QStringList sql =
        kItensSql + QStringList{kWhere, kOrderBy, QStringLiteral("ORDER BY id")};
    query.setSql(sql);
    query.open();

    if (orderBy.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(Error,
                                 sortQueryByField(query, QStringLiteral("nome"),
                                                  WhereMarkerRule::UnlessPresent, direction));
        // The refusal must come before the query is touched: the text is the same and the query
        // still open, so a caller that catches the error goes on with its old list.
        QCOMPARE(query.sql(), sql);
        QVERIFY(query.isActive());
    } else {
        sortQueryByField(query, QStringLiteral("nome"), WhereMarkerRule::UnlessPresent, direction);
        QCOMPARE(query.sql().constLast(), orderBy);
        QVERIFY(query.isActive());
    }
    // All three items are still there, including in the row whose direction carries a DELETE.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.t_item")).toInt(), 3);
}

void TstEntryGrid5::failingSortRestoresCursor() {
    ErrorRecorder errors;
    // The ORDER BY here stands before any marker, so the sort does not see it as replaceable. It
    // adds its markers and a second ORDER BY after it, and the server refuses a statement with
    // two.
    ListaItens screen(kItensSql + QStringList{"ORDER BY id"});
    Qt::CursorShape during = Qt::ArrowCursor;
    // Runs just before each open, also the first one at showing. It records a shape only when an
    // override cursor is set, which makes it possible to see the cursor during the sort.
    screen.MainTable->beforeOpen.connect([&](Query&) {
        if (const QCursor* c = QApplication::overrideCursor())
            during = c->shape();
    });
    QVERIFY(showActive(&screen));
    DbGrid* view = screen.cxGridItensDBTableView1;
    QVERIFY(clickTitle(view, view->columnOfField(QStringLiteral("nome"))));
    // The failure is reported once and does not come out of the click as an exception.
    QCOMPARE(errors.messages.size(), 1);
    QCOMPARE(during, Qt::BusyCursor);
    // The busy cursor has to be taken back on the error path too; otherwise the user would be left
    // with it after the message.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // After a failed sort the table is closed and keeps the text that failed, so the list stays
    // empty until something sets a valid text and opens it.
    QVERIFY(!screen.MainTable->isActive());
    QCOMPARE(screen.MainTable->sql().constLast(), QStringLiteral("ORDER BY \"nome\" ASC"));
    // The sort mark follows only a sort that worked.
    QCOMPARE(view->columnSortOrder(1), DbGrid::SortOrder::None);
    screen.close();
}

// The screen remembers confirmed criteria for as long as it is open. The dialog is opened four
// times: to add one, twice to see it again and cancel, and once after closing the screen, when it
// has to be gone.
void TstEntryGrid5::filterCriteriaLiveWhileOpen() {
    ListaItens screen;
    QVERIFY(showActive(&screen));
    const QStringList unfiltered = screen.MainTable->sql();
    QStringList seen;

    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        // Read before anything is added, so it shows what the dialog was opened with.
        seen = shownCriteria(modal);
        addCriterion(modal, QStringLiteral("nome"), QStringLiteral("INICIADO"),
                     QStringLiteral("P"));
        clickToolButton(modal, "B_OK");
    });
    // Returns only when the dialog has closed, so the handler must already be registered.
    QTest::mouseClick(screen.B_Filtro, Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(seen, QStringList{});
    // INICIADO with P keeps the names beginning with P: Parafuso (1) and Porca (3), but not
    // Arruela (2).
    QCOMPARE(ids(*screen.MainTable), (QList<qlonglong>{1, 3}));
    const QStringList filtered = screen.MainTable->sql();
    // The filter works by changing the query text and not by hiding rows; the text is kept to
    // compare with after a cancel.
    QVERIFY(filtered != unfiltered);

    // Reopened: the confirmed criteria are there; cancelling changes nothing.
    driver.whenModal([&](QWidget* modal) {
        seen = shownCriteria(modal);
        clickToolButton(modal, "B_Cancela");
    });
    QTest::mouseClick(screen.B_Filtro, Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(seen, QStringList{QStringLiteral("nome INICIADO P")});
    // The text must be identical, not just give the same rows: a cancel that built the filter
    // again could add the condition twice.
    QCOMPARE(screen.MainTable->sql(), filtered);
    QVERIFY(screen.MainTable->isActive());
    QCOMPARE(ids(*screen.MainTable), (QList<qlonglong>{1, 3}));

    // A cancelled run does not forget them either.
    driver.whenModal([&](QWidget* modal) {
        seen = shownCriteria(modal);
        clickToolButton(modal, "B_Cancela");
    });
    // The offscreen platform gives the activation back to no one when a dialog closes.
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    // The third time by shortcut instead of the button, which must lead to the same remembered
    // criteria.
    QTest::keySequence(&screen, QKeySequence(Qt::CTRL | Qt::Key_F));
    QVERIFY(driver.finished());
    QCOMPARE(seen, QStringList{QStringLiteral("nome INICIADO P")});

    // Closed and shown again: the criteria went with the window.
    screen.close();
    QVERIFY(showActive(&screen));
    driver.whenModal([&](QWidget* modal) {
        seen = shownCriteria(modal);
        clickToolButton(modal, "B_Cancela");
    });
    QTest::mouseClick(screen.B_Filtro, Qt::LeftButton);
    QVERIFY(driver.finished());
    // seen still held the old criterion before this run, so an empty list can only come from the
    // dialog just opened.
    QCOMPARE(seen, QStringList{});
    screen.close();
}

// set names the grids given to the screen. If several are given, one is listed: the plain grid
// before the table view, and that before the banded view. The differing column counts tell which
// one it was.
void TstEntryGrid5::printListsTheFirstGridSet_data() {
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("title");

    // Plain grid: 2 columns; table view: 3; banded view: 1.
    QTest::newRow("plain grid first") << QStringList{"Grid", "cxGridTV", "cxGridBandTV"}
                                      << int(Language::Portuguese) << 2 << "Listagem Itens";
    QTest::newRow("table view before banded")
        << QStringList{"cxGridTV", "cxGridBandTV"} << int(Language::Spanish) << 3 << "ListadoItens";
    QTest::newRow("banded view") << QStringList{"cxGridBandTV"} << int(Language::English) << 1
                                 << "ReportItens";
}

void TstEntryGrid5::printListsTheFirstGridSet() {
    QFETCH(QStringList, set);
    QFETCH(int, language);
    QFETCH(int, columns);
    QFETCH(QString, title);

    ListaItens screen;
    // The screen class assigns none of the three itself, so only the grids of this row are
    // candidates.
    if (set.contains(QLatin1String("Grid")))
        screen.Grid = screen.DBGrid1;
    if (set.contains(QLatin1String("cxGridTV")))
        screen.cxGridTV = screen.cxGridItensDBTableView1;
    if (set.contains(QLatin1String("cxGridBandTV")))
        screen.cxGridBandTV = screen.cxGridBanded;
    // Set before printing, as the title's first word is chosen by language; the rest is the
    // screen's window title.
    Language::setActive(language);
    QVERIFY(showActive(&screen));

    QString shownTitle;
    // -1 and an empty title remain if no report is found, and both comparisons then fail.
    int shownColumns = -1;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        // The modal window is the preview. The report belongs to the application object, so it is
        // searched for there and not below the screen.
        if (auto* report = qApp->findChild<TF_Listagem5*>()) {
            shownTitle = report->QRLabel1->text(ReportContext{});
            shownColumns = int(report->colunas().size());
        }
        // Outside the if, so the preview is closed even when no report was found; otherwise the
        // click below would not return.
        modal->close();
    });
    QTest::mouseClick(screen.B_Print, Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownColumns, columns);
    // Freed once the preview closed.
    QCOMPARE(qApp->findChild<TF_Listagem5*>(), nullptr);
    screen.close();
}

// The button only follows the rows and is enabled even if no grid was assigned. Pressing it then
// has to end quietly, without a preview and without a report left behind.
void TstEntryGrid5::printWithoutGridDoesNothing() {
    ListaItens screen;
    QVERIFY(showActive(&screen));
    QVERIFY(screen.B_Print->isEnabled());
    QTest::mouseClick(screen.B_Print, Qt::LeftButton);
    // Shows that the click did reach the handler; without it, a click that went nowhere would pass
    // the checks for "nothing happened".
    QCOMPARE(screen.clicks.value(QStringLiteral("print")), 1);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(qApp->findChild<TF_Listagem5*>(), nullptr);
    screen.close();
}

// -1 means that no cell is expected. Both Enter keys are used: Key_Return is the main one and
// Key_Enter the one on the keypad.
void TstEntryGrid5::enterWithoutKeyPreview_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expectedFocus");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("expectedColumn");

    QTest::newRow("edit: next control")
        << "edtBusca" << -1 << int(Qt::Key_Return) << "edtOutro" << -1 << -1;
    QTest::newRow("plain grid: next column")
        << "DBGrid1" << 0 << int(Qt::Key_Enter) << "DBGrid1" << 0 << 1;
    // In the plain grid Enter stays in the record: from its last column, 1, back to column 0 of
    // row 0. In the grid suite below it moves on to the next record, from column 2 of row 0 to
    // column 0 of row 1.
    QTest::newRow("plain grid: last column back to the first")
        << "DBGrid1" << 1 << int(Qt::Key_Return) << "DBGrid1" << 0 << 0;
    // The view takes the key itself: the window never sees it.
    QTest::newRow("grid suite: its own Enter")
        << "cxGridItensDBTableView1" << 2 << int(Qt::Key_Return) << "cxGridItensDBTableView1" << 1
        << 0;
    // A list screen has no Escape item.
    QTest::newRow("Escape keeps the list open")
        << "edtBusca" << -1 << int(Qt::Key_Escape) << "edtBusca" << -1 << -1;
}

void TstEntryGrid5::enterWithoutKeyPreview() {
    QFETCH(QString, start);
    QFETCH(int, startColumn);
    QFETCH(int, key);
    QFETCH(QString, expectedFocus);
    QFETCH(int, expectedRow);
    QFETCH(int, expectedColumn);

    ListaItens screen;
    QVERIFY(showActive(&screen));
    QWidget* w = screen.findChild<QWidget*>(start);
    // The edits start without a cell. For grids the cell is set before the focus, so the key acts
    // on a known position.
    if (auto* grid = qobject_cast<DbGrid*>(w))
        grid->setCurrentIndex(grid->model()->index(0, startColumn));
    QVERIFY(focus(w));
    QTest::keyClick(w, Qt::Key(key));
    // Polled because the focus may move only after the key has been handled.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    // Matters most for Escape, which closes a detail window but must leave a list open.
    QVERIFY(screen.isVisible());
    // Edits have no cell to compare; their two expected numbers are not used.
    if (auto* grid = qobject_cast<DbGrid*>(w)) {
        QCOMPARE(grid->currentIndex().row(), expectedRow);
        QCOMPARE(grid->currentIndex().column(), expectedColumn);
    }
    screen.close();
}

// Supplies main() with the QApplication that the widgets need. The .moc include after it brings in
// the generated code for the test class, which is declared in this source file.
QTEST_MAIN(TstEntryGrid5)
#include "tst_entrygrid5.moc"
