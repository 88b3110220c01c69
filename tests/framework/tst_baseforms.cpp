// The simple screens' base forms as a user meets them: the toolbar and its captions, Escape
// closing through the exit button, Enter moving to the next field (memos and the grid suite's
// grids keep their own Enter, a plain data grid moves its column), Localizar finishing the edit
// in progress, and sorting by a column title with the marker lines.
#include "Application.h"
#include "C_Consult_Form5.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "Language.h"
#include "ModalWatchdog.h"
#include "Query.h"
#include "ScreenDriving.h"
#include "TestDatabase.h"
#include "TitleSort.h"
#include "UiChecks.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace vorta;
using vorta::test::TestDatabase;

namespace {

// The tests compare statements line by line against these marker texts, both where a statement
// already holds them and where the sort adds them, so they must match the sort's own text exactly.
// They are SQL comments, so the database ignores them.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// One list entry per line, because the sort works on whole lines: an expected statement is this
// list plus the lines added after it. It has no ORDER BY of its own, which leaves the end free for
// the sort.
const QStringList kItensSql = {QStringLiteral("SELECT id, nome, qtde, obs"),
                               QStringLiteral("  FROM vorta.t_item")};

// A consultation screen over the items: two edits, a memo, a plain data grid that sorts on a
// title click, a grid suite's grid, and a last edit.
class TelaConsulta : public TF_Consult_Form5 {
public:
    Query* Q_Itens = new Query(this);
    DataSource* DS_Itens = new DataSource(this);
    // Qt's default tab order is the order of creation, and these members are created in the order
    // they are declared. Enter is expected to go from edtNome to edtQtde to mmoObs and from
    // edtUltimo back to edtNome, so moving a declaration changes what those tests see.
    DbEdit* edtNome = new DbEdit(clientArea());
    DbEdit* edtQtde = new DbEdit(clientArea());
    DbMemo* mmoObs = new DbMemo(clientArea());
    DataGrid* DBGrid1 = new DataGrid(clientArea());
    DbGrid* cxGrid1 = new DbGrid(clientArea());
    DbEdit* edtUltimo = new DbEdit(clientArea());
    // Lets a test tell a close that went through the exit button's handler, and how often, from a
    // window that merely disappeared.
    int sairClicks = 0;
    // The quantity each time its exit handler ran, as the field held it then.
    QStringList qtdeExits;

    // The statement is a parameter so that the sorting tests can start from other texts. It has to
    // return nome, qtde and obs for the edits, except where a test only looks at the grid.
    explicit TelaConsulta(const QStringList& sql = kItensSql) {
        setObjectName(QStringLiteral("F_TelaConsulta"));
        Q_Itens->setObjectName(QStringLiteral("Q_Itens"));
        Q_Itens->setDatabaseName(QStringLiteral("Data_Base"));
        Q_Itens->setCachedUpdates(true);
        Q_Itens->setSql(sql);
        DS_Itens->setDataSet(Q_Itens);
        const QList<std::pair<DbEdit*, QString>> edits = {{edtNome, QStringLiteral("nome")},
                                                          {edtQtde, QStringLiteral("qtde")},
                                                          {edtUltimo, QStringLiteral("obs")}};
        for (const auto& [edit, field] : edits) {
            edit->setDataSource(DS_Itens);
            edit->setDataField(field);
        }
        edtNome->setObjectName(QStringLiteral("edtNome"));
        edtQtde->setObjectName(QStringLiteral("edtQtde"));
        edtUltimo->setObjectName(QStringLiteral("edtUltimo"));
        mmoObs->setObjectName(QStringLiteral("mmoObs"));
        mmoObs->setDataSource(DS_Itens);
        mmoObs->setDataField(QStringLiteral("obs"));
        // The cast gives both list elements the same type, without which the braced list would not
        // compile. The column order matters to the tests: id is 0, nome is 1 and qtde is 2, the
        // last one.
        for (DbGrid* grid : {static_cast<DbGrid*>(DBGrid1), cxGrid1}) {
            grid->setDataSource(DS_Itens);
            grid->addColumn(QStringLiteral("id"), QStringLiteral("Código"), 60);
            grid->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 120);
            grid->addColumn(QStringLiteral("qtde"), QStringLiteral("Qtde"), 60);
        }
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        cxGrid1->setObjectName(QStringLiteral("cxGrid1"));

        auto* layout = new QVBoxLayout(clientArea());
        for (QWidget* w :
             std::initializer_list<QWidget*>{edtNome, edtQtde, mmoObs, DBGrid1, cxGrid1, edtUltimo})
            layout->addWidget(w);
        resize(500, 600);

        // Records the field's text and not the edit's, so a handler that ran before the typed text
        // was written would show the old quantity. Each run adds an entry, which also exposes a
        // second run.
        connectGuarded(edtQtde, &DbEdit::exited, this,
                       [this] { qtdeExits << edtQtde->field()->asString(); });
        // A title click only reports the column; this handler passes it on to the base form's
        // sort, which rewrites the statement of the grid's query and opens it again.
        connectGuarded(DBGrid1, &DbGrid::titleClicked, this,
                       [this](const QString&, int column) { CliqueTitulo(DBGrid1, column); });
        // Opened last, once the controls and handlers are attached. This first opening is over
        // before a test can connect its own handler to the query.
        Q_Itens->open();
    }

    // Counts first and then lets the base form do the closing, so the count is already right when
    // the window goes away.
    void B_SairClick(QObject* Sender) override {
        ++sairClicks;
        TF_Consult_Form5::B_SairClick(Sender);
    }
};

using namespace vorta::test::screens;

// Names come in layout order, and layout items without a widget, such as spacers, are skipped.
// Hidden buttons are still listed, which is why b_grafico appears in the expected order although
// it is hidden.
QStringList toolbarOrder(QWidget* toolbar) {
    QStringList names;
    QLayout* layout = toolbar->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* w = layout->itemAt(i)->widget())
            names << w->objectName();
    }
    return names;
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and for each row of a
// data-driven one, so every row starts with a fresh database and may change the data, the
// statement or the language freely.
class TstBaseForms : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void consultToolbar();
    void captionsFollowLanguage();
    void escapeClosesThroughSair_data();
    void escapeClosesThroughSair();
    void enterMovesOn_data();
    void enterMovesOn();
    void enterInEditWritesThenRunsExit();
    void localizaFinishesTheEdit();
    void cliqueTitulo_data();
    void cliqueTitulo();
    void failingSortRestoresCursor();
    void quotesInFieldNamesAreDoubled();

private:
    std::unique_ptr<TestDatabase> m_tdb;
    // Lives as long as the test object, so init clears what it recorded and cleanup checks it for
    // the row just run.
    vorta::test::ModalWatchdog m_watchdog;
};

void TstBaseForms::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    Database& db = m_tdb->db();
    db.exec(QStringLiteral("CREATE TABLE vorta.t_item (id NUMERIC(6,0) NOT NULL PRIMARY KEY, "
                           "nome VARCHAR(20), qtde NUMERIC(12,2), obs VARCHAR(200))"));
    // Each column gives a different order, so the ids tell which sort ran: by id 1, 2, 3; by nome
    // 2, 1, 3 (Arruela, Parafuso, Porca); by qtde 1, 3, 2 (10, 20, 30).
    db.exec(QStringLiteral("INSERT INTO vorta.t_item (id, nome, qtde, obs) VALUES "
                           "(1, 'Parafuso', 10, 'obs a'), (2, 'Arruela', 30, NULL), "
                           "(3, 'Porca', 20, 'x')"));
    DatabaseAliases::set(QStringLiteral("Data_Base"), db);
    m_watchdog.clear();
}

// Everything shared is put back before the checks, because a failing QVERIFY returns at once and
// would leave the alias or the language to the next test. The alias goes before the database it
// names.
void TstBaseForms::cleanup() {
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
    Language::setActive(Language::Portuguese);
    // A busy cursor left behind by a sort would stay for the whole application, so every test is
    // checked for it.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

void TstBaseForms::consultToolbar() {
    TelaConsulta consult;
    TF_Single_Form5 single;
    QCOMPARE(toolbarOrder(single.ToolBar1), (QStringList{"Panel_Separator_1", "B_Sair"}));
    QCOMPARE(toolbarOrder(consult.ToolBar1),
             (QStringList{"Panel_Separator_1", "B_Sair", "ToolButton1", "B_Localiza", "b_detalhe",
                          "b_imprime", "b_grafico"}));
    QCOMPARE(single.windowTitle(), QStringLiteral("<Inserir um Título>"));
    QCOMPARE(single.B_Sair->text(), QStringLiteral("&Sair"));
    QCOMPARE(single.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    QCOMPARE(single.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(consult.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    QCOMPARE(consult.B_Localiza->text(), QStringLiteral("&Localizar"));
    QCOMPARE(consult.B_Localiza->toolTip(), QStringLiteral("Localiza um registro"));
    QCOMPARE(consult.b_detalhe->text(), QStringLiteral("&Detalhes"));
    QCOMPARE(consult.b_imprime->text(), QStringLiteral("&Imprime"));
    QCOMPARE(consult.b_grafico->text(), QStringLiteral("&Gráfico"));
    // The window is never shown in this test, so isVisible would be false for every button;
    // isHidden tells whether the button itself was hidden.
    QVERIFY(consult.b_grafico->isHidden());
    QVERIFY(!consult.b_detalhe->isHidden());
    QVERIFY(consult.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(single.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(consult.findChild<QWidget*>(QStringLiteral("Panel_ToolBar"))->height(), 37);
}

void TstBaseForms::captionsFollowLanguage() {
    TelaConsulta consult;
    consult.show();
    Language::setActive(Language::Spanish);
    // Waits on the exit button because its text differs in all three languages; Localizar and
    // Imprime read the same in Portuguese and Spanish. Once it has changed, the other captions are
    // expected to have changed too, without a further wait.
    QTRY_COMPARE(consult.B_Sair->text(), QStringLiteral("&Salir"));
    QCOMPARE(consult.B_Localiza->text(), QStringLiteral("&Localizar"));
    QCOMPARE(consult.b_imprime->text(), QStringLiteral("&Imprime"));
    QCOMPARE(consult.B_Sair->toolTip(), QStringLiteral("Cerrar la ventana"));
    Language::setActive(Language::English);
    QTRY_COMPARE(consult.B_Sair->text(), QStringLiteral("E&xit"));
    QCOMPARE(consult.B_Localiza->text(), QStringLiteral("&Find"));
    QCOMPARE(consult.b_detalhe->text(), QStringLiteral("&Details"));
    QCOMPARE(consult.Sair1->text(), QStringLiteral("E&xit"));
    Language::setActive(Language::Portuguese);
    QTRY_COMPARE(consult.B_Sair->text(), QStringLiteral("&Sair"));
    consult.close();
}

// One row for each kind of control that might handle Escape itself before the form's shortcut sees
// it. The names are object names, looked up with findChild.
void TstBaseForms::escapeClosesThroughSair_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("edit") << "edtNome";
    QTest::newRow("memo") << "mmoObs";
    QTest::newRow("data grid") << "DBGrid1";
    QTest::newRow("grid suite") << "cxGrid1";
}

void TstBaseForms::escapeClosesThroughSair() {
    QFETCH(QString, focused);
    TelaConsulta screen;
    QVERIFY(showActive(&screen));
    QWidget* w = screen.findChild<QWidget*>(focused);
    QVERIFY(focus(w));
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!screen.isVisible());
    // Exactly one: zero would mean the window closed without the exit button's handler, two that
    // one key press ran it twice.
    QCOMPARE(screen.sairClicks, 1);
}

void TstBaseForms::enterMovesOn_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<QString>("expectedFocus");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("expectedColumn");

    // Grids start on row 0; -1: not a grid.
    QTest::newRow("edit to the next field") << "edtNome" << -1 << "edtQtde" << -1 << -1;
    // The wrap goes to the first field of the form, not to a toolbar button.
    QTest::newRow("last edit wraps to the first") << "edtUltimo" << -1 << "edtNome" << -1 << -1;
    QTest::newRow("data grid: next column") << "DBGrid1" << 0 << "DBGrid1" << 0 << 1;
    // From row 0, column 2 the plain data grid goes to row 0, column 0. The row stays, unlike in
    // the grid suite's grid, which goes from the same cell to row 1, column 0.
    QTest::newRow("data grid: last column back to the first")
        << "DBGrid1" << 2 << "DBGrid1" << 0 << 0;
    // The grid suite's own Enter: the next cell, on to the next row.
    QTest::newRow("grid suite keeps its Enter") << "cxGrid1" << 2 << "cxGrid1" << 1 << 0;
}

void TstBaseForms::enterMovesOn() {
    QFETCH(QString, start);
    QFETCH(int, startColumn);
    QFETCH(QString, expectedFocus);
    QFETCH(int, expectedRow);
    QFETCH(int, expectedColumn);

    TelaConsulta screen;
    QVERIFY(showActive(&screen));
    QWidget* w = screen.findChild<QWidget*>(start);
    // The cast succeeds for both grids, since the plain data grid is a DbGrid too; for an edit it
    // gives null and the start column is not used.
    if (auto* grid = qobject_cast<DbGrid*>(w))
        grid->setCurrentIndex(grid->model()->index(0, startColumn));
    QVERIFY(focus(w));
    QTest::keyClick(w, Qt::Key_Return);
    // In the grid rows the focus is expected to stay where it was, so this already holds before
    // the key, and the cell checks below carry the test.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    if (auto* grid = qobject_cast<DbGrid*>(screen.findChild<QWidget*>(expectedFocus))) {
        QCOMPARE(grid->currentIndex().row(), expectedRow);
        QCOMPARE(grid->currentIndex().column(), expectedColumn);
    }
    screen.close();
}

void TstBaseForms::enterInEditWritesThenRunsExit() {
    TelaConsulta screen;
    QVERIFY(showActive(&screen));
    QVERIFY(focus(screen.mmoObs));
    // Selects the text of item 1, 'obs a', so that the typing replaces it.
    QTest::keyClick(screen.mmoObs, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(screen.mmoObs, QStringLiteral("linha 1"));
    QTest::keyClick(screen.mmoObs, Qt::Key_Return);
    QTest::keyClicks(screen.mmoObs, QStringLiteral("linha 2"));
    // Enter in a memo is a line break: the focus stays.
    QCOMPARE(QApplication::focusWidget(), screen.mmoObs);
    QCOMPARE(screen.mmoObs->toPlainText(), QStringLiteral("linha 1\nlinha 2"));

    // Leaving the memo is what writes its two lines into the obs field, checked at the end.
    // Entering edtQtde must not run its exit handler; only the Enter below does.
    QVERIFY(focus(screen.edtQtde));
    screen.edtQtde->selectAll();
    QTest::keyClicks(screen.edtQtde, QStringLiteral("42"));
    QTest::keyClick(screen.edtQtde, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), screen.mmoObs);
    // The exit handler ran once, after the text went into the field.
    QCOMPARE(screen.qtdeExits, QStringList{QStringLiteral("42")});
    QCOMPARE(screen.Q_Itens->fieldByName(QStringLiteral("obs")).asString(),
             QStringLiteral("linha 1\nlinha 2"));
    screen.close();
}

// Typing alone must not run the exit handler; the click on Localizar must. The checks after the
// click do not wait, so the write, the exit handler and the loss of focus all have to happen
// within the click itself.
void TstBaseForms::localizaFinishesTheEdit() {
    TelaConsulta screen;
    QVERIFY(showActive(&screen));
    QVERIFY(focus(screen.edtQtde));
    screen.edtQtde->selectAll();
    QTest::keyClicks(screen.edtQtde, QStringLiteral("7"));
    QVERIFY(screen.qtdeExits.isEmpty());
    QTest::mouseClick(screen.B_Localiza, Qt::LeftButton);
    QCOMPARE(screen.qtdeExits, QStringList{QStringLiteral("7")});
    QCOMPARE(screen.Q_Itens->fieldByName(QStringLiteral("qtde")).asInteger(), 7);
    // Null means the form dropped the focus instead of passing it to another control.
    QCOMPARE(screen.focusWidget(), nullptr);
    screen.close();
}

// Each row gives a starting statement, the titles clicked in turn, and the statement and row order
// expected after the last click.
void TstBaseForms::cliqueTitulo_data() {
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("expectedSql");
    QTest::addColumn<QList<qlonglong>>("expectedIds");

    using L = QList<qlonglong>;
    const QString byNome = QStringLiteral("ORDER BY \"nome\"");
    const QString byQtde = QStringLiteral("ORDER BY \"qtde\"");
    // The two lines of the statement become five: the WHERE marker, the ORDER BY marker and the
    // sort are appended.
    QTest::newRow("no markers") << kItensSql << QStringList{"nome"}
                                << kItensSql + QStringList{kWhere, kOrderBy, byNome} << L{2, 1, 3};
    // The first click leaves both markers and the sort by nome. The second finds the ORDER BY
    // marker and replaces what follows it, so the markers are not added again.
    QTest::newRow("another column replaces only the sort")
        << kItensSql << QStringList{"nome", "qtde"}
        << kItensSql + QStringList{kWhere, kOrderBy, byQtde} << L{1, 3, 2};
    // A second click does not turn the order round.
    QTest::newRow("same column twice stays ascending")
        << kItensSql << QStringList{"qtde", "qtde"}
        << kItensSql + QStringList{kWhere, kOrderBy, byQtde} << L{1, 3, 2};
    QTest::newRow("the screen's own markers")
        << kItensSql + QStringList{kWhere, kOrderBy, "ORDER BY id DESC"} << QStringList{"nome"}
        << kItensSql + QStringList{kWhere, kOrderBy, byNome} << L{2, 1, 3};
    // Without an ORDER BY marker to replace, these forms always add a WHERE marker line.
    QTest::newRow("a WHERE marker alone")
        << kItensSql + QStringList{kWhere} << QStringList{"nome"}
        << kItensSql + QStringList{kWhere, kWhere, kOrderBy, byNome} << L{2, 1, 3};
    // The marker inside the first line stays as a harmless comment in the SELECT, and a new pair
    // is appended. Cutting there would have removed the SELECT itself.
    QTest::newRow("ORDER BY marker on the first line is no place to cut")
        << QStringList{"SELECT id, nome, qtde, obs " + kOrderBy, "  FROM vorta.t_item"}
        << QStringList{"nome"}
        << QStringList{"SELECT id, nome, qtde, obs " + kOrderBy, "  FROM vorta.t_item", kWhere,
                       kOrderBy, byNome}
        << L{2, 1, 3};
    // An alias with a space and capitals only works in ORDER BY when quoted.
    QTest::newRow("field name quoted")
        << QStringList{"SELECT id, nome AS \"Nome Item\", qtde", "  FROM vorta.t_item"}
        << QStringList{"Nome Item"}
        << QStringList{"SELECT id, nome AS \"Nome Item\", qtde", "  FROM vorta.t_item", kWhere,
                       kOrderBy, "ORDER BY \"Nome Item\""}
        << L{2, 1, 3};
}

void TstBaseForms::cliqueTitulo() {
    QFETCH(QStringList, sql);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, expectedSql);
    QFETCH(QList<qlonglong>, expectedIds);

    TelaConsulta screen(sql);
    // The columns are rebuilt from the query's own fields, because the fixed ones do not fit every
    // statement: one row renames nome to "Nome Item".
    screen.DBGrid1->clearColumns();
    for (const QString& field : screen.Q_Itens->fieldNames())
        screen.DBGrid1->addColumn(field, field);
    QVERIFY(showActive(&screen));
    for (const QString& field : clicks) {
        const int column = screen.DBGrid1->columnOfField(field);
        // Stops before clicking column -1 when the field is missing, and lists the fields the
        // query does have.
        QVERIFY2(column >= 0, qPrintable(field + QLatin1String(" not in ") +
                                         screen.Q_Itens->fieldNames().join(QLatin1Char('|'))));
        QVERIFY(clickTitle(screen.DBGrid1, column));
    }
    QCOMPARE(screen.Q_Itens->sql(), expectedSql);
    QVERIFY(screen.Q_Itens->isActive());
    QCOMPARE(ids(*screen.Q_Itens), expectedIds);
    screen.close();
}

void TstBaseForms::failingSortRestoresCursor() {
    // A statement that ends in its own ORDER BY without the marker: the appended sort breaks it.
    const QStringList sql = kItensSql + QStringList{"ORDER BY id"};
    // Declared before the screen, so it is still there while the screen is being destroyed.
    ErrorRecorder errors;
    TelaConsulta screen(sql);
    // Starts as a shape other than the expected one, so the check below also fails if the query
    // was never reopened or no override cursor was set.
    Qt::CursorShape during = Qt::ArrowCursor;
    // The busy cursor exists only while the sort runs, so it has to be read from inside, just
    // before the query opens. The opening in the constructor came earlier and is not seen here.
    screen.Q_Itens->beforeOpen.connect([&](Query&) {
        if (const QCursor* c = QApplication::overrideCursor())
            during = c->shape();
    });
    QVERIFY(showActive(&screen));
    QVERIFY(clickTitle(screen.DBGrid1, 1));
    QCOMPARE(errors.messages.size(), 1);
    QCOMPARE(during, Qt::BusyCursor);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // After the failure the query stays closed and keeps the new statement; the sort does not go
    // back to the old one.
    QVERIFY(!screen.Q_Itens->isActive());
    QCOMPARE(screen.Q_Itens->sql().constLast(), QStringLiteral("ORDER BY \"nome\""));
    screen.close();
}

// (QSQLITE drops the quotes from a result column's name, so this one is checked on the text.)
void TstBaseForms::quotesInFieldNamesAreDoubled() {
    // Calls the sort's text function directly, without a screen or a database. The field a"b must
    // come out as "a""b": the inner quote is doubled and the whole name is then quoted.
    const QStringList sorted =
        sortedStatement({QStringLiteral("SELECT 1 AS \"a\"\"b\"")}, QStringLiteral("a\"b"),
                        WhereMarkerRule::UnlessSortReplaced);
    QCOMPARE(sorted.constLast(), QStringLiteral("ORDER BY \"a\"\"b\""));
}

QTEST_MAIN(TstBaseForms)
#include "tst_baseforms.moc"
