// The second generation of the lookup dialog, through what sets it apart from the current one:
// the operator order, no automatic pick, no ROWID handling, a search button always enabled.
#include "C_PesquisaGlobal2.h"
#include "DatabaseAliases.h"
#include "LookupTestSupport.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "PesquisaSearchBar.h"
#include "TestDatabase.h"
#include "UiChecks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QToolButton>

#include <memory>

using namespace vorta;
using namespace vorta::test;

namespace {

// Operator positions of this generation.
enum Op2 { Contendo2, Iniciado2, Finalizado2, Igual2 };

} // namespace

// Each test drives the one shared dialog in the same way: a ModalDriver gets a lambda, Open()
// shows the dialog and returns when it closes, and the lambda meanwhile types, clicks and copies
// what it sees into locals. The checks on those locals mostly come after Open() returns, because a
// QVERIFY that fails inside a lambda leaves the lambda, not the test. Qt Test runs init() and
// cleanup() around every data row, so each row gets its own LookupWorld while the dialog widget
// lives on.
class TstPesquisaGlobal2 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void operatorOrder_data();
    void operatorOrder();
    void searchNeverPicksByItself_data();
    void searchNeverPicksByItself();
    void rowIdIsAnOrdinaryColumn();
    void searchButtonAlwaysEnabled();
    void pickingOnly();
    void titleSortKeepsSearch();
    void boundValuesKeptBySearchAndSort();
    void clientSize();

private:
    // Made by init() and handed to endLookupWorld() by cleanup(), so no row sees data left by
    // another.
    std::unique_ptr<LookupWorld> m_world;
};

void TstPesquisaGlobal2::initTestCase() {
    // One instance serves all the tests. If creation fails here, Qt Test does not run the test
    // functions, which use F_PesquisaGlobal2() without checking it for null.
    QVERIFY(createF_PesquisaGlobal2());
}

void TstPesquisaGlobal2::cleanupTestCase() {
    destroyF_PesquisaGlobal2();
    // The accessor must return null once the dialog is destroyed, not a dangling pointer.
    QVERIFY(!F_PesquisaGlobal2());
}

void TstPesquisaGlobal2::init() {
    m_world = std::make_unique<LookupWorld>();
}

void TstPesquisaGlobal2::cleanup() {
    // endLookupWorld() answers with a text that is empty when all went well. Qt Test calls
    // cleanup() after a failed test too, so the world is ended either way.
    const QString wrong = endLookupWorld(m_world);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The default operator passed to Open() counts from 1, the combo box from 0: 1 selects Contendo2,
// which is index 0, and 9 selects index 8, the last of the nine entries.
void TstPesquisaGlobal2::operatorOrder_data() {
    QTest::addColumn<int>("defaultOperator");
    QTest::addColumn<QString>("op");

    QTest::newRow("1 is Contendo") << 1 << "Contendo";
    QTest::newRow("2 is Iniciado") << 2 << "Iniciado";
    QTest::newRow("3 is Finalizado") << 3 << "Finalizado";
    QTest::newRow("4 is equal") << 4 << "=";
    QTest::newRow("9 is different") << 9 << "<>";
}

void TstPesquisaGlobal2::operatorOrder() {
    QFETCH(int, defaultOperator);
    QFETCH(QString, op);

    TF_PesquisaGlobal2* f = F_PesquisaGlobal2();
    QString chosen;
    QStringList all;
    ModalDriver driver;
    // The lambda has to be registered before Open(), which blocks until the dialog closes. It
    // captures by reference, so the locals above must outlive Open().
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // Reads the item data, which holds the operator itself, and not the caption shown to the
        // user.
        chosen = f->ComboBox2->currentData().toString();
        for (int i = 0; i < f->ComboBox2->count(); ++i)
            all << f->ComboBox2->itemData(i).toString();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(f->Open(kItems, 1, 2, defaultOperator, pgWordSearch).isNull());
    QVERIFY(driver.finished());
    QCOMPARE(chosen, op);
    QCOMPARE(all,
             (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
}

void TstPesquisaGlobal2::searchNeverPicksByItself_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qlonglong>>("rows");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QVariant>("picked");

    // "allen" matches row 2 alone. Here the dialog must stay open with that single hit until the
    // user confirms it.
    QTest::newRow("one hit stays; Enter in the grid picks it")
        << int(Contendo2) << true << "allen" << QList<qlonglong>{2} << "enter" << QVariant(2LL);
    QTest::newRow("one hit; double click picks it")
        << int(Contendo2) << true << "allen" << QList<qlonglong>{2} << "dblclick" << QVariant(2LL);
    QTest::newRow("accents upper-cased by the database")
        << int(Iniciado2) << true << "ÓLEO" << QList<qlonglong>{4, 5} << "esc" << QVariant();
    // With the case kept as typed, "M8" ends the names of rows 1 and 3. F3 in the grid, then OK,
    // picks the current row, the first one: 1.
    QTest::newRow("as typed") << int(Finalizado2) << false << "M8" << QList<qlonglong>{1, 3}
                              << "f3-ok" << QVariant(1LL);
    // Enter on an empty grid has no row to pick, so the result is null.
    QTest::newRow("no hit") << int(Contendo2) << true << "xyz" << QList<qlonglong>{} << "enter"
                            << QVariant();
}

// Runs one search, records whether the dialog stayed, which rows it shows and where the focus
// went, and only then makes the confirming gesture of the data row. Recording first matters: the
// gesture closes the dialog.
void TstPesquisaGlobal2::searchNeverPicksByItself() {
    QFETCH(int, op);
    QFETCH(bool, upper);
    QFETCH(QString, text);
    QFETCH(QList<qlonglong>, rows);
    QFETCH(QString, confirm);
    QFETCH(QVariant, picked);

    TF_PesquisaGlobal2* f = F_PesquisaGlobal2();
    bool stayed = false;
    QList<qlonglong> shown;
    QWidget* focus = nullptr;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        f->ComboBox1->setCurrentIndex(1);
        f->ComboBox2->setCurrentIndex(op);
        choose(upper ? f->RadioMaiuscula : f->RadioIdentico);
        typeAndEnter(f->Word_Search, text);
        stayed = f->isVisible();
        shown = codes(f->Query);
        // Enter in the search box searched and then moved to the grid.
        focus = QApplication::focusWidget();
        if (confirm == QLatin1String("enter")) {
            QTest::keyClick(f->DBGrid1, Qt::Key_Return);
        } else if (confirm == QLatin1String("dblclick")) {
            doubleClickRow(f->DBGrid1, 0, 1);
        } else if (confirm == QLatin1String("f3-ok")) {
            QTest::keyClick(f->DBGrid1, Qt::Key_F3);
            QTest::mouseClick(f->B_OK, Qt::LeftButton);
        } else {
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        }
    });
    const QVariant result =
        f->Open(kItems + QStringLiteral(" ORDER BY codigo"), 1, 2, 1, pgWordSearch);
    QVERIFY(driver.finished());

    QVERIFY(stayed);
    QCOMPARE(shown, rows);
    QCOMPARE(focus, f->DBGrid1);
    // Nullness is compared by itself because a null result may carry a type, and QVariant does not
    // treat a typed null as equal to an empty one.
    QCOMPARE(result.isNull(), picked.isNull());
    if (!picked.isNull())
        QCOMPARE(result, picked);
}

void TstPesquisaGlobal2::rowIdIsAnOrdinaryColumn() {
    TF_PesquisaGlobal2* f = F_PesquisaGlobal2();
    QStringList offered;
    bool rowIdVisible = false;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        for (int i = 0; i < f->ComboBox1->count(); ++i)
            offered << f->ComboBox1->itemText(i).toLower();
        // Looked up by field name, since the position of a grid column need not be known here. The
        // column must be visible, like any other.
        rowIdVisible =
            f->DBGrid1->isColumnVisible(f->DBGrid1->columnOfField(QStringLiteral("rowid")));
        // OK without touching the grid picks the current row, the first: codigo 1, whose rowid is
        // 1 * 10 = 10. Result field 1 is that column.
        QTest::mouseClick(f->B_OK, Qt::LeftButton);
    });
    const QVariant result =
        f->Open(QStringLiteral(
                    "SELECT codigo * 10 AS rowid, codigo, nome FROM vorta.t_item ORDER BY codigo"),
                1, 3, 1, pgWordSearch);
    QVERIFY(driver.finished());
    QCOMPARE(offered, (QStringList{"rowid", "codigo", "nome"}));
    QVERIFY(rowIdVisible);
    QCOMPARE(result.toLongLong(), 10LL);
}

void TstPesquisaGlobal2::searchButtonAlwaysEnabled() {
    TF_PesquisaGlobal2* f = F_PesquisaGlobal2();
    bool enabledWhenEmpty = false;
    QList<qlonglong> shown;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        f->Word_Search->selectAll();
        QTest::keyClick(f->Word_Search, Qt::Key_Backspace);
        // Read after Backspace has removed the selected text and before any search, so that it
        // tells the state of the button for an empty box.
        enabledWhenEmpty = f->B_Pesquisa->isEnabled();
        f->ComboBox1->setCurrentIndex(1);
        f->ComboBox2->setCurrentIndex(Contendo2);
        // An empty text with "Contendo": every row that has a name.
        QTest::mouseClick(f->B_Pesquisa, Qt::LeftButton);
        shown = codes(f->Query);
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    f->Open(kItems + QStringLiteral(" ORDER BY codigo"), 1, 2, 1, pgWordSearch);
    QVERIFY(driver.finished());
    QVERIFY(enabledWhenEmpty);
    // Code 7 is the one left out: LIKE is not true for a null name, even with a pattern that
    // accepts any text.
    QCOMPARE(shown, (QList<qlonglong>{1, 2, 3, 4, 5, 6, 8}));
}

void TstPesquisaGlobal2::pickingOnly() {
    TF_PesquisaGlobal2* f = F_PesquisaGlobal2();
    bool barShown = true;
    bool f3Enabled = true;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // Either part still on screen makes this true, so the single check after Open() covers
        // both the panel and the button.
        barShown = f->Panel1->isVisible() || f->B_Pesquisa->isVisible();
        f3Enabled = f->Pesquisar1->isEnabled();
        // Row and column count from 0: this is the third row, codigo 3 in the statement's order.
        // Result field 2 makes Open() return its name and not its code.
        clickCell(f->DBGrid1, 2, 1);
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    const QVariant result = f->Open(kItems + QStringLiteral(" ORDER BY codigo"), 2, 2, 1, pgSingle);
    QVERIFY(driver.finished());
    QVERIFY(!barShown);
    QVERIFY(!f3Enabled);
    QCOMPARE(result, QVariant(QStringLiteral("Porca sextavada M8")));
}

void TstPesquisaGlobal2::titleSortKeepsSearch() {
    TF_PesquisaGlobal2* f = F_PesquisaGlobal2();
    QList<qlonglong> shown;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        f->ComboBox1->setCurrentIndex(1);
        f->ComboBox2->setCurrentIndex(Contendo2);
        choose(f->RadioMaiuscula);
        typeAndEnter(f->Word_Search, QStringLiteral("sextavad"));
        // The statement orders by codigo, which would give 1, 3. Getting 3, 1 shows that the title
        // sort took over while the condition of the search stayed.
        QVERIFY(clickTitle(f->DBGrid1, f->DBGrid1->columnOfField(QStringLiteral("valor"))));
        shown = codes(f->Query);
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    f->Open(kItems + QStringLiteral(" ORDER BY codigo"), 1, 2, 1, pgWordSearch);
    QVERIFY(driver.finished());
    QCOMPARE(shown, (QList<qlonglong>{3, 1}));
}

void TstPesquisaGlobal2::clientSize() {
    TF_PesquisaGlobal2* f = F_PesquisaGlobal2();
    QSize size;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // Measured while the dialog is open and active, at the size the user gets.
        size = f->size();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    f->Open(kItems, 1, 2, 1, pgWordSearch);
    QVERIFY(driver.finished());
    QCOMPARE(size, QSize(705, 440));
}

void TstPesquisaGlobal2::boundValuesKeptBySearchAndSort() {
    TF_PesquisaGlobal2* f = F_PesquisaGlobal2();
    QList<qlonglong> atOpen, searched, sorted;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        atOpen = codes(f->Query);
        // MatchFixedString ignores case, so the column is found whichever way the database reports
        // its name.
        f->ComboBox1->setCurrentIndex(
            f->ComboBox1->findText(QStringLiteral("nome"), Qt::MatchFixedString));
        f->ComboBox2->setCurrentIndex(Contendo2);
        typeAndEnter(f->Word_Search, QStringLiteral("50%"));
        searched = codes(f->Query);
        // Searching and sorting each run the statement again, so :empresa must be bound anew each
        // time; without its value the query could not open.
        QVERIFY(clickTitle(f->DBGrid1, f->DBGrid1->columnOfField(QStringLiteral("valor"))));
        sorted = codes(f->Query);
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    // empresa 1 limits the lookup to rows 1 to 3 from the start. Esc then gives a null result.
    QVERIFY(f->Open(QStringLiteral("SELECT codigo, nome, valor FROM vorta.t_peca "
                                   "WHERE empresa = :empresa ORDER BY codigo"),
                    1, 2, 1, pgWordSearch, {{QStringLiteral("empresa"), 1}})
                .isNull());
    QVERIFY(driver.finished());
    QCOMPARE(atOpen, (QList<qlonglong>{1, 2, 3}));
    // "50%" is the text searched, not a pattern: "50 REAIS" does not hold it.
    QCOMPARE(searched, (QList<qlonglong>{1}));
    QCOMPARE(sorted, (QList<qlonglong>{1}));
}

// Supplies main(), which creates the QApplication the widgets need. The moc output is included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstPesquisaGlobal2)
#include "tst_pesquisaglobal2.moc"
