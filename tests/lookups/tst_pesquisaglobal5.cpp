// The lookup dialog behind every search button, driven as a user drives it: type into the
// search box, press Enter, click a title, double-click a row, press Esc.
#include "C_PesquisaGlobal5.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "Language.h"
#include "LookupTestSupport.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "PesquisaPalavras.h"
#include "PesquisaSearchBar.h"
#include "TestDatabase.h"
#include "UiChecks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace vorta;
using namespace vorta::test;

namespace {

// Takes an int because the data rows store the letter case in int columns. AsTyped, and any number
// outside the enum, ends at RadioIdentico.
QRadioButton* caseButton(TF_PesquisaGlobal5* f, int mode) {
    // Every enumerator is listed and there is no default, so that a compiler can warn when
    // LetterCase grows and this mapping does not.
    switch (LetterCase(mode)) {
    case LetterCase::Upper:
        return f->RadioMaiuscula;
    case LetterCase::Lower:
        return f->RadioMinuscula;
    case LetterCase::AsTyped:
        break;
    }
    return f->RadioIdentico;
}

// Plain int copies of the enumerators: a value streamed into a Qt Test row must have exactly the
// type given to addColumn, and those columns are int.
constexpr int Upper = int(LetterCase::Upper);
constexpr int Lower = int(LetterCase::Lower);
constexpr int AsTyped = int(LetterCase::AsTyped);

// Chooses the column, the operator and the letter case, then types TEXT and presses Enter.
void search(TF_PesquisaGlobal5* f, const QString& column, int op, int mode, const QString& text) {
    // The match ignores case, since backends may report column names differently. A column that is
    // not listed gives -1, which clears the selection, so the name must be one the combo box
    // offers.
    f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(column, Qt::MatchFixedString));
    f->ComboBox2->setCurrentIndex(op);
    choose(caseButton(f, mode));
    // Typing comes last: Enter runs the search at once, with the column, operator and case chosen
    // by then. After this call the dialog may already be closed, because a single hit picks
    // itself.
    typeAndEnter(f->Word_Search, text);
}

} // namespace

// The tests share one dialog and one pattern: a lambda given to ModalDriver acts while Open()
// blocks, copies what it sees into locals, and leaves the dialog closed, by a pick or by Esc.
// Open() then returns the picked value or null, and the checks follow. Most searches go through
// search(). A lookup that finds one row closes at once, so a lambda has to look at isVisible()
// before it reads rows or sends keys whenever the data allows a single hit.
class TstPesquisaGlobal5 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void searchOutcome_data();
    void searchOutcome();
    void confirmingAndCancelling_data();
    void confirmingAndCancelling();
    void queryTextLayout();
    void rowIdColumn_data();
    void rowIdColumn();
    void quotedColumnNames_data();
    void quotedColumnNames();
    void defaults_data();
    void defaults();
    void secondLookupKeepsTextAndCase();
    void sortAndSearchCombine_data();
    void sortAndSearchCombine();
    void demoMaterials_data();
    void demoMaterials();
    void demoTitledColumnsByLanguage_data();
    void demoTitledColumnsByLanguage();
    void demoHostileTextOnlyAsParameter_data();
    void demoHostileTextOnlyAsParameter();
    void failingSearchIsReportedAndDialogStays();
    void hourglassWhileSearchingAndSorting();
    void searchButtonFollowsText();
    void invalidStatementRaisesBeforeShowing();
    void captionsFollowLanguage();
    void predicado_data();
    void predicado();
    void typedValueMeansTheSameOnEveryBackend_data();
    void typedValueMeansTheSameOnEveryBackend();
    void searchUsesTheLookupIndex_data();
    void searchUsesTheLookupIndex();
    void phraseLedByItsRarestWords();
    void wordsThatLeadAPhrase_data();
    void wordsThatLeadAPhrase();
    void unreadableDateIsRefused();
    void boundValuesRestrictSearchAndSort();
    void boundValuesRefused_data();
    void boundValuesRefused();

private:
    // One per test: the dialog is the same widget from one Open to the next, and a watchdog
    // that never saw it hidden would count its time from the first test on.
    std::unique_ptr<LookupWorld> m_world;
};

void TstPesquisaGlobal5::initTestCase() {
    QVERIFY(createF_PesquisaGlobal5());
    // A second call must hand back the same instance, because every caller shares the dialog
    // through F_PesquisaGlobal5().
    QCOMPARE(createF_PesquisaGlobal5(), F_PesquisaGlobal5());
}

void TstPesquisaGlobal5::cleanupTestCase() {
    destroyF_PesquisaGlobal5();
    // After destruction the accessor must be null again and not point at the deleted widget.
    QVERIFY(!F_PesquisaGlobal5());
}

void TstPesquisaGlobal5::init() {
    // The prefix of the function's name chooses the world: tests called "demo..." read the demo
    // rows, such as materials 1004 and 1005. Renaming a test can therefore change the data it runs
    // on. The name does not include the tag of the data row.
    const bool demo = QByteArray(QTest::currentTestFunction()).startsWith("demo");
    m_world = std::make_unique<LookupWorld>(demo);
}

void TstPesquisaGlobal5::cleanup() {
    // An empty text means the world ended without complaint; anything else is printed as the
    // reason of the failure. It runs after failed tests too.
    const QString wrong = endLookupWorld(m_world);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The rows are of two kinds. With a value in "picked" the dialog must have closed by itself and
// "rows" is not looked at; with a null "picked" it must have stayed open showing exactly "rows",
// in that order.
void TstPesquisaGlobal5::searchOutcome_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // One hit closes the dialog with that value; otherwise the rows it shows.
    QTest::addColumn<QVariant>("picked");
    QTest::addColumn<QList<qlonglong>>("rows");

    const QVariant none;
    // Fills the "rows" column where the dialog closes; the test does not compare it then.
    const QList<qlonglong> closed;
    QTest::newRow("one hit closes at once")
        << "nome" << int(Contendo) << Upper << "allen" << QVariant(2LL) << closed;
    QTest::newRow("two hits stay open")
        << "nome" << int(Iniciado) << Upper << "parafuso" << none << QList<qlonglong>{1, 2};
    QTest::newRow("no hit leaves an empty grid")
        << "nome" << int(Contendo) << Upper << "xyz" << none << QList<qlonglong>{};
    // "m8" becomes the pattern "%M8", which is compared with the upper-cased name, so rows 1 and 3
    // match though the text was typed in small letters.
    QTest::newRow("ends with, typed in lower case")
        << "nome" << int(Finalizado) << Upper << "m8" << none << QList<qlonglong>{1, 3};
    // The typed text is upper-cased for ASCII letters only, so "óleo" becomes "óLEO", while the
    // database turns the name into "ÓLEO". The two differ in the first letter and nothing is
    // found.
    QTest::newRow("upper case: accented letters stay as typed")
        << "nome" << int(Contendo) << Upper << "óleo" << none << QList<qlonglong>{};
    // Typed with the capital accent, the text already equals what the database makes of both
    // names, whichever case they are stored in: rows 4 and 5.
    QTest::newRow("upper case: the database upper-cases accents")
        << "nome" << int(Contendo) << Upper << "ÓLEO" << none << QList<qlonglong>{4, 5};
    // The mirror case: "ÓLEO" is lowered to "Óleo", which differs from the "óleo" the database
    // makes of the name.
    QTest::newRow("lower case: accented capitals stay as typed")
        << "nome" << int(Contendo) << Lower << "ÓLEO" << none << QList<qlonglong>{};
    QTest::newRow("lower case: the database lower-cases accents")
        << "nome" << int(Contendo) << Lower << "óleo" << none << QList<qlonglong>{4, 5};
    // Neither side is converted, so only the name stored with exactly this mix of cases matches,
    // and the single hit closes the dialog.
    QTest::newRow("as typed") << "nome" << int(Contendo) << AsTyped << "Óleo" << QVariant(4LL)
                              << closed;
    // What the user types is the text searched: LIKE's own characters are plain letters.
    QTest::newRow("underscore is a plain character")
        << "nome" << int(Finalizado) << Upper << "m_" << none << QList<qlonglong>{};
    QTest::newRow("percent is a plain character")
        << "nome" << int(Contendo) << Upper << "%" << none << QList<qlonglong>{};
    // An empty text makes the pattern "%%", which accepts any text but not null: row 7, which has
    // no name, is the one missing.
    QTest::newRow("empty text: every row with a value")
        << "nome" << int(Contendo) << Upper << "" << none << QList<qlonglong>{1, 2, 3, 4, 5, 6, 8};
    QTest::newRow("blanks around the text are dropped")
        << "nome" << int(Contendo) << Upper << "  allen  " << QVariant(2LL) << closed;
    QTest::newRow("number equal, as typed")
        << "codigo" << int(Igual) << AsTyped << "3" << QVariant(3LL) << closed;
    QTest::newRow("number equal, upper case")
        << "codigo" << int(Igual) << Upper << "3" << QVariant(3LL) << closed;
    // A contains search on a numeric column compares its digits as text. Among the codes 1 to 8
    // only 8 holds an "8".
    QTest::newRow("number contains")
        << "codigo" << int(Contendo) << Upper << "8" << QVariant(8LL) << closed;
    // Compared as a number: rows 4, 5 and 6 are above 20.
    QTest::newRow("number greater")
        << "valor" << int(Maior) << AsTyped << "20" << none << QList<qlonglong>{4, 5, 6};
    // Row 7 is found here, unlike in the searches by name, because its codigo is not null.
    QTest::newRow("number different") << "codigo" << int(Diferente) << AsTyped << "1" << none
                                      << QList<qlonglong>{2, 3, 4, 5, 6, 7, 8};
}

// Runs one search and checks either the picked value or the rows left on screen. The lambda
// returns early when the dialog has closed, since there are no rows to read and no window left to
// send Esc to.
void TstPesquisaGlobal5::searchOutcome() {
    QFETCH(QString, column);
    QFETCH(int, op);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QVariant, picked);
    QFETCH(QList<qlonglong>, rows);

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    bool stayed = false;
    QList<qlonglong> shown;
    int gridRows = -1;
    // -1 is a real answer of recNo(), the one for an empty grid, so the starting value is -2: a
    // lambda that stopped early cannot pass for an empty result.
    int current = -2;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QCOMPARE(modal, f);
        search(f, column, op, mode, text);
        stayed = f->isVisible();
        if (!stayed)
            return;
        shown = codes(f->Query);
        // The rows of the grid's model are counted apart from those of the query, so a grid that
        // was not refreshed after the search shows up.
        gridRows = f->DBGrid1->model()->rowCount();
        current = f->Query->recNo();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    // The numbers count from 1: the result comes from column 1, codigo; column 2, nome, is
    // preselected; operator 3 is Contendo. search() then overrides the last two.
    const QVariant result =
        f->Open(kItems + QStringLiteral(" ORDER BY codigo"), 1, 2, 3, pgWordSearch);
    QVERIFY(driver.finished());

    if (!picked.isNull()) {
        QVERIFY2(!stayed, "a single hit must close the dialog");
        // The result keeps the database's 64-bit type. This is checked apart from the value,
        // because a comparison through a conversion would hide a change of type.
        QCOMPARE(result.typeId(), QMetaType::LongLong);
        QCOMPARE(result, picked);
    } else {
        QVERIFY2(stayed, "the dialog must stay open");
        QVERIFY(result.isNull());
        QCOMPARE(shown, rows);
        QCOMPARE(gridRows, int(rows.size()));
        QCOMPARE(current, rows.isEmpty() ? -1 : 0);
    }
    // Open() must leave the query closed on both paths, after a pick and after Esc.
    QVERIFY(!f->Query->isActive());
}

// "parafuso" finds rows 1 and 2, so the dialog stays open and the gesture decides; "xyz" finds
// nothing, so there is no row to confirm. A null "expected" means cancelled or nothing to pick.
void TstPesquisaGlobal5::confirmingAndCancelling_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("OK button: the current row") << "parafuso"
                                                << "ok" << QVariant(1LL);
    QTest::newRow("double click on the second row") << "parafuso"
                                                    << "dblclick" << QVariant(2LL);
    QTest::newRow("Enter on the second row") << "parafuso"
                                             << "enter" << QVariant(2LL);
    QTest::newRow("popup menu OK") << "parafuso"
                                   << "menu" << QVariant(1LL);
    QTest::newRow("Esc") << "parafuso"
                         << "esc" << QVariant();
    QTest::newRow("Cancel button") << "parafuso"
                                   << "cancel" << QVariant();
    QTest::newRow("window closed") << "parafuso"
                                   << "close" << QVariant();
    // OK with no current row must return null and not fail on the missing record.
    QTest::newRow("OK on an empty grid") << "xyz"
                                         << "ok" << QVariant();
    QTest::newRow("double click on an empty grid") << "xyz"
                                                   << "dblclick" << QVariant();
    QTest::newRow("F3 searches, then OK") << "parafuso"
                                          << "f3" << QVariant(1LL);
}

// Searches first and then makes one gesture. The statement is ordered by codigo through the
// initial order given to Open(), so the first grid row is item 1 and the second is item 2.
void TstPesquisaGlobal5::confirmingAndCancelling() {
    QFETCH(QString, text);
    QFETCH(QString, gesture);
    QFETCH(QVariant, expected);

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        f->ComboBox2->setCurrentIndex(Iniciado);
        f->ComboBox1->setCurrentIndex(1);
        choose(f->RadioMaiuscula);
        // F3 is tried in the search box itself and the text is typed key by key, because
        // typeAndEnter() would already have searched with Enter and proved nothing about F3.
        if (gesture == QLatin1String("f3")) {
            f->Word_Search->selectAll();
            QTest::keyClicks(f->Word_Search, text);
            QTest::keyClick(f->Word_Search, Qt::Key_F3);
            // Checked before OK: if F3 had done nothing, OK would still pick item 1 from the
            // unfiltered rows.
            QCOMPARE(codes(f->Query), (QList<qlonglong>{1, 2}));
            QTest::mouseClick(f->B_OK, Qt::LeftButton);
            return;
        }
        typeAndEnter(f->Word_Search, text);
        // The gestures below need an open dialog, which is why the texts are chosen to give two
        // hits or none and not a single one.
        QVERIFY(f->isVisible());
        if (gesture == QLatin1String("ok"))
            QTest::mouseClick(f->B_OK, Qt::LeftButton);
        else if (gesture == QLatin1String("dblclick"))
            doubleClickRow(f->DBGrid1, f->Query->isEmpty() ? -1 : 1, 1);
        else if (gesture == QLatin1String("enter")) {
            // Row and column count from 0, so this makes the second row, item 2, current before
            // Enter confirms it.
            clickCell(f->DBGrid1, 1, 1);
            QTest::keyClick(f->DBGrid1, Qt::Key_Return);
        } else if (gesture == QLatin1String("menu"))
            f->OK1->trigger();
        else if (gesture == QLatin1String("esc"))
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        else if (gesture == QLatin1String("cancel"))
            QTest::mouseClick(f->B_Cancela, Qt::LeftButton);
        else
            f->close();
    });
    const QVariant result = f->Open(kItems, 1, 2, 1, pgWordSearch, QStringLiteral("codigo"));
    QVERIFY(driver.finished());
    // Compared as nullness first: a null result that carries a type would differ from the empty
    // QVariant of the data row.
    QCOMPARE(result.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(result, expected);
}

// Fixes the exact lines of the statement. The caller's SQL is wrapped as a derived table, and two
// marker lines tell where the condition and the sort go, so that a search or a sort can replace
// its own part without parsing the caller's text. A change in the number or order of these lines
// fails here first.
void TstPesquisaGlobal5::queryTextLayout() {
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    const QString where = PesquisaSql::whereMarker();
    const QString order = PesquisaSql::orderMarker();
    QStringList atOpen, afterSearch;
    QString bound;
    QList<qlonglong> found;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        atOpen = f->Query->sql();
        search(f, QStringLiteral("nome"), Contendo, Upper, QStringLiteral("sextavad"));
        afterSearch = f->Query->sql();
        // The searched text travels as a parameter, so it is read from the query's parameters and
        // not from the statement's lines.
        bound = f->Query->paramByName(PesquisaSql::valueParam()).asString();
        found = codes(f->Query);
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    // The initial order is given with blanks around it. It must arrive trimmed and quoted, as
    // ORDER BY "nome", since a quoted name with blanks would be another column.
    f->Open(kItems, 1, 2, 3, pgWordSearch, QStringLiteral(" nome "));
    QVERIFY(driver.finished());

    QCOMPARE(atOpen,
             (QStringList{"SELECT * FROM (", kItems, ") Q", where, order, "ORDER BY \"nome\""}));
    // The condition appears between the two markers and the sort line is unchanged. Only the
    // column is upper-cased in SQL; the value is upper-cased before it is bound.
    QCOMPARE(afterSearch, (QStringList{"SELECT * FROM (", kItems, ") Q", where,
                                       "WHERE UPPER(\"nome\") LIKE :PESQUISA_VALOR ESCAPE '\\'",
                                       order, "ORDER BY \"nome\""}));
    // "sextavad" is upper-cased and wrapped for Contendo, giving "%SEXTAVAD%".
    QCOMPARE(bound, QStringLiteral("%SEXTAVAD%"));
    // Sorted by name: "Parafuso ..." before "Porca ...".
    QCOMPARE(found, (QList<qlonglong>{1, 3}));
}

// Both statements hold a row id column, once in front and once at the end, and in either case of
// letters. It must stay out of the user's sight while the field numbers given to Open() still
// count it.
void TstPesquisaGlobal5::rowIdColumn_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("resultField");
    QTest::addColumn<int>("defaultField");
    QTest::addColumn<QString>("rowIdField");
    QTest::addColumn<QVariant>("picked");

    // DefaultField counts the ROWID column: 3 is "nome" when ROWID comes first.
    QTest::newRow("ROWID first") << "SELECT codigo AS rowid, codigo, nome FROM vorta.t_item" << 1
                                 << 3 << "rowid" << QVariant(2LL);
    // Result field 3 is the hidden column itself: item 2 has 2 * 10 = 20. With the row id last,
    // the default field 2 is nome without any shift.
    QTest::newRow("ROWID last, upper case")
        << "SELECT codigo, nome, codigo * 10 AS \"ROWID\" FROM vorta.t_item" << 3 << 2 << "ROWID"
        << QVariant(20LL);
}

// Reads what the dialog offers, then searches without choosing a column, so that the pick also
// proves which column was preselected. "allen" has one hit, which closes the dialog; no Esc is
// needed.
void TstPesquisaGlobal5::rowIdColumn() {
    QFETCH(QString, sql);
    QFETCH(int, resultField);
    QFETCH(int, defaultField);
    QFETCH(QString, rowIdField);
    QFETCH(QVariant, picked);

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QStringList offered;
    QString preselected;
    // Starts as true, the wrong answer, so the check cannot pass if the lambda never reached the
    // grid.
    bool rowIdVisible = true;
    int visibleColumns = 0;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        for (int i = 0; i < f->ComboBox1->count(); ++i)
            offered << f->ComboBox1->itemText(i).toLower();
        preselected = f->ComboBox1->currentText().toLower();
        const int column = f->DBGrid1->columnOfField(rowIdField);
        // Hidden counts both ways: the grid may lack the column, which gives a negative index, or
        // hold it invisible.
        rowIdVisible = column < 0 || f->DBGrid1->isColumnVisible(column);
        for (int i = 0; i < f->DBGrid1->columnCount(); ++i)
            visibleColumns += f->DBGrid1->isColumnVisible(i) ? 1 : 0;
        f->ComboBox2->setCurrentIndex(Contendo);
        choose(f->RadioMaiuscula);
        // The search goes to the preselected column.
        typeAndEnter(f->Word_Search, QStringLiteral("allen"));
    });
    const QVariant result = f->Open(sql, resultField, defaultField, 3, pgWordSearch);
    QVERIFY(driver.finished());

    // The combo box must skip the row id. Were it listed, preselecting field 3 or field 2 would
    // also have to be counted differently.
    QCOMPARE(offered, (QStringList{"codigo", "nome"}));
    QCOMPARE(preselected, QStringLiteral("nome"));
    QVERIFY(!rowIdVisible);
    QCOMPARE(visibleColumns, 2);
    // The hidden column can still be the result.
    QCOMPARE(result.toLongLong(), picked.toLongLong());
}

void TstPesquisaGlobal5::quotedColumnNames_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sortLine");

    QTest::newRow("accents and a blank") << "Código do item"
                                         << "ORDER BY \"Código do item\"";
    // A double quote inside an identifier is written twice in SQL, so Có"digo must be sorted by as
    // "Có""digo".
    QTest::newRow("embedded double quote") << "Có\"digo"
                                           << "ORDER BY \"Có\"\"digo\"";
}

// Uses column names that are valid only when quoted, and takes them through each place that needs
// them: the combo box, the grid titles, the sort by a title and the search.
void TstPesquisaGlobal5::quotedColumnNames() {
    QFETCH(QString, code);
    QFETCH(QString, sortLine);
    // Only the row with the embedded quote is skipped, and only on SQLite; the name with accents
    // and a blank runs on both backends.
    if (code.contains(QLatin1Char('"')) && !m_world->database.isPostgres())
        QSKIP("the SQLite driver drops double quotes from the column names it reports");

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    const QString name = QStringLiteral("Descrição");
    QStringList offered, titles;
    QString sorted;
    QList<qlonglong> order;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        for (int i = 0; i < f->ComboBox1->count(); ++i)
            offered << f->ComboBox1->itemText(i);
        for (int i = 0; i < f->DBGrid1->columnCount(); ++i)
            titles << f->DBGrid1->column(i).caption;
        QVERIFY(clickTitle(f->DBGrid1, f->DBGrid1->columnOfField(code)));
        // The sort is the last line of the statement, after the order marker.
        sorted = f->Query->sql().constLast();
        // codes() gets the column's name because this statement does not call it codigo.
        order = codes(f->Query, code);
        // One hit, so the search itself closes the dialog and Open() returns item 2.
        search(f, name, Contendo, Upper, QStringLiteral("allen"));
    });
    const QVariant result =
        f->Open(QStringLiteral("SELECT codigo AS %1, nome AS \"Descrição\" FROM vorta.t_item "
                               "ORDER BY nome DESC")
                    .arg(StatementMarkers::quoteIdentifier(code)),
                1, 2, 3, pgWordSearch);
    QVERIFY(driver.finished());

    QCOMPARE(offered, (QStringList{code, name}));
    QCOMPARE(titles, (QStringList{code, name}));
    QCOMPARE(sorted, sortLine);
    // Ascending codes show that the title replaced the caller's own ORDER BY nome DESC.
    QCOMPARE(order, (QList<qlonglong>{1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(result, QVariant(2LL));
}

// Field and operator count from 1, as screens pass them to Open(). Operator 1 is Iniciado, 3 is
// Contendo and 9 is the last one, "<>".
void TstPesquisaGlobal5::defaults_data() {
    QTest::addColumn<int>("defaultField");
    QTest::addColumn<int>("defaultOperator");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("op");

    QTest::newRow("batch screen: column 2, Iniciado") << 2 << 1 << int(pgWordSearch) << "nome"
                                                      << "Iniciado";
    QTest::newRow("requisition screen: column 2, Contendo") << 2 << 3 << int(pgWordSearch) << "nome"
                                                            << "Contendo";
    QTest::newRow("service order: column 3, last operator")
        << 3 << 9 << int(pgWordSearch) << "valor"
        << "<>";
    // Without a search bar there is no column or operator to compare, so both are left empty and
    // the test does not read them.
    QTest::newRow("picking only") << 2 << 3 << int(pgSingle) << ""
                                  << "";
}

// Checks the state of the dialog at opening for both styles. With the search bar the lambda ends
// with Esc; without it, it goes on to try F3 and then picks with Enter, so the two styles end in
// different results.
void TstPesquisaGlobal5::defaults() {
    QFETCH(int, defaultField);
    QFETCH(int, defaultOperator);
    QFETCH(int, style);
    QFETCH(QString, column);
    QFETCH(QString, op);

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    const bool wordSearch = style == pgWordSearch;
    int rowsBeforeF3 = -1;
    int rowsAfterF3 = -1;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QCOMPARE(f->Panel1->isVisible(), wordSearch);
        QCOMPARE(f->B_Localiza->isVisible(), wordSearch);
        QCOMPARE(f->Pesquisar1->isEnabled(), wordSearch);
        QCOMPARE(f->Tag, wordSearch ? 1 : 0);
        QCOMPARE(f->size(), QSize(540, 438));
        // The keyboard must start where the user needs it: in the search box, or in the grid when
        // there is only picking to do. The casts give both arms of the conditional the same
        // pointer type.
        QCOMPARE(QApplication::focusWidget(), wordSearch ? static_cast<QWidget*>(f->Word_Search)
                                                         : static_cast<QWidget*>(f->DBGrid1));
        if (wordSearch) {
            QCOMPARE(f->ComboBox1->currentText().toLower(), column);
            QCOMPARE(f->ComboBox2->currentData().toString(), op);
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
            return;
        }
        // F3 does nothing without the search bar; Enter picks the current row.
        rowsBeforeF3 = f->Query->recordCount();
        // The count is taken before and after, so a search started by the key would show as a
        // changed number of rows.
        QTest::keyClick(f->DBGrid1, Qt::Key_F3);
        rowsAfterF3 = f->Query->recordCount();
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    const QVariant result =
        f->Open(kItems, 1, defaultField, defaultOperator, pgStyle(style), QStringLiteral("codigo"));
    QVERIFY(driver.finished());
    if (wordSearch) {
        QVERIFY(result.isNull());
    } else {
        // All eight items are there both times, and -1 would mean that the lambda never got this
        // far. Enter then picks the first row, item 1.
        QCOMPARE(rowsBeforeF3, 8);
        QCOMPARE(rowsAfterF3, 8);
        QCOMPARE(result, QVariant(1LL));
    }
}

// Opens the dialog twice, on two statements, to separate what is remembered from what is renewed:
// the text and the letter case stay, while the condition of the first search must not reach the
// second statement.
void TstPesquisaGlobal5::secondLookupKeepsTextAndCase() {
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QList<qlonglong> first, shownAtSecond, second;
    QString textAtSecond, selectedAtSecond;
    QWidget* focusAtSecond = nullptr;
    bool lowerKept = false;
    ModalDriver driver;
    // Two steps are queued, one for each Open(), and run in that order. Both must have run for
    // finished() to hold.
    driver
        .whenModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            search(f, QStringLiteral("nome"), Contendo, Lower, QStringLiteral("sextavad"));
            first = codes(f->Query);
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        })
        .whenModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            // The text is read together with its selection and the focus, because the three serve
            // one purpose: the next key typed replaces the old text at once.
            textAtSecond = f->Word_Search->text();
            selectedAtSecond = f->Word_Search->selectedText();
            focusAtSecond = QApplication::focusWidget();
            lowerKept = f->RadioMinuscula->isChecked();
            shownAtSecond = codes(f->Query);
            // Typing replaces the selected text.
            typeText(f->Word_Search, QStringLiteral("óleo"));
            QTest::keyClick(f->Word_Search, Qt::Key_Return);
            // "óleo" finds rows 4 and 5 only in lower case, so these rows also confirm that the
            // kept letter case is really applied and not just shown as checked.
            second = codes(f->Query);
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        });
    QVERIFY(f->Open(kItems, 1, 2, 3, pgWordSearch, QStringLiteral("codigo")).isNull());
    // The second statement starts at codigo 3. Its rows differ from those of the first, so
    // left-over rows would be noticed.
    QVERIFY(f->Open(QStringLiteral("SELECT codigo, nome FROM vorta.t_item WHERE codigo > 2"), 1, 2,
                    3, pgWordSearch, QStringLiteral("codigo"))
                .isNull());
    QVERIFY(driver.finished());

    QCOMPARE(first, (QList<qlonglong>{1, 3}));
    QCOMPARE(textAtSecond, QStringLiteral("sextavad"));
    QCOMPARE(selectedAtSecond, QStringLiteral("sextavad"));
    QCOMPARE(focusAtSecond, f->Word_Search);
    QVERIFY(lowerKept);
    // The new statement's rows, all of them, until the user searches.
    QCOMPARE(shownAtSecond, (QList<qlonglong>{3, 4, 5, 6, 7, 8}));
    QCOMPARE(second, (QList<qlonglong>{4, 5}));
}

// Each row is a sequence of steps run in one dialog. Ordered by valor, the two items holding
// "sextavad" come as 3, 1, the reverse of the initial order by codigo, so the result tells whether
// the sort was in force.
void TstPesquisaGlobal5::sortAndSearchCombine_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<qlonglong>>("rows");

    QTest::newRow("search, then sort keeps the filter")
        << QStringList{"search", "sort"} << QList<qlonglong>{3, 1};
    QTest::newRow("sort, then search keeps the sort")
        << QStringList{"sort", "search"} << QList<qlonglong>{3, 1};
    // These are all the items by rising valor. A second click on the same title must repeat this
    // order and not turn it round.
    QTest::newRow("the same title twice stays ascending")
        << QStringList{"sort", "sort"} << QList<qlonglong>{8, 3, 2, 1, 7, 4, 5, 6};
    QTest::newRow("two searches keep one condition")
        << QStringList{"sort", "search", "search"} << QList<qlonglong>{3, 1};
}

// Runs the steps and then looks at both the rows and the statement: the rows could be right by
// chance while conditions or sorts pile up in the text.
void TstPesquisaGlobal5::sortAndSearchCombine() {
    QFETCH(QStringList, steps);
    QFETCH(QList<qlonglong>, rows);

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QList<qlonglong> shown;
    QStringList sql;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        for (const QString& step : steps) {
            if (step == QLatin1String("sort"))
                QVERIFY(clickTitle(f->DBGrid1, f->DBGrid1->columnOfField(QStringLiteral("valor"))));
            else
                search(f, QStringLiteral("nome"), Contendo, Upper, QStringLiteral("sextavad"));
        }
        shown = codes(f->Query);
        sql = f->Query->sql();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    f->Open(kItems, 1, 2, 3, pgWordSearch, QStringLiteral("codigo"));
    QVERIFY(driver.finished());

    QCOMPARE(shown, rows);
    // The title's sort replaced the initial one.
    QCOMPARE(sql.filter(QStringLiteral("ORDER BY \"")), QStringList{"ORDER BY \"valor\""});
    // Counts the condition lines: one after any number of searches, none when only sorting. A
    // second WHERE line would mean that a search was added to the previous one and did not replace
    // it.
    int conditions = 0;
    for (const QString& line : std::as_const(sql))
        conditions += line.startsWith(QLatin1String("WHERE ")) ? 1 : 0;
    QCOMPARE(conditions, steps.contains(QStringLiteral("search")) ? 1 : 0);
}

void TstPesquisaGlobal5::demoMaterials_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qlonglong>>("rows"); // one row: the dialog closed with it

    // Only ASCII letters of the typed text are upper-cased: "hidráulico" becomes "HIDRáULICO" and
    // does not match the "HIDRÁULICO" the database produces.
    QTest::newRow("upper case, accent typed in lower case")
        << Upper << "hidráulico" << QList<qlonglong>{};
    // The same word with a capital Á matches, and the single hit, 1007, is picked.
    QTest::newRow("upper case, accent typed in upper case")
        << Upper << "HIDRÁULICO" << QList<qlonglong>{1007};
    QTest::newRow("lower case, capital accent of the database")
        << Lower << "óleo" << QList<qlonglong>{1007};
    QTest::newRow("two bearings") << Upper << "rolamento" << QList<qlonglong>{1004, 1005};
}

// The length of "rows" tells how the dialog must end: with one row it closes and returns it; with
// none or several it stays and the rows are compared.
void TstPesquisaGlobal5::demoMaterials() {
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QList<qlonglong>, rows);

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QList<qlonglong> shown;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        search(f, QStringLiteral("nome"), Contendo, mode, text);
        if (!f->isVisible())
            return;
        shown = codes(f->Query, QStringLiteral("codigo_material"));
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    // The statement carries an SQL comment before its ORDER BY, which must not disturb the
    // wrapping, the condition or the sort.
    const QVariant result =
        f->Open(QStringLiteral("SELECT codigo_material, nome FROM vorta_mat.material /*prg# 2073*/ "
                               "ORDER BY codigo_material"),
                1, 2, 3, pgWordSearch);
    QVERIFY(driver.finished());
    if (rows.size() == 1) {
        QCOMPARE(result, QVariant(rows.first()));
    } else {
        QVERIFY(result.isNull());
        QCOMPARE(shown, rows);
    }
}

// The statement itself uses the Portuguese titles; the other two languages show what the user must
// read in their place.
void TstPesquisaGlobal5::demoTitledColumnsByLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("pt") << int(Language::Portuguese) << QStringList{"Código", "Descrição"};
    QTest::newRow("es") << int(Language::Spanish) << QStringList{"Código", "Descripción"};
    QTest::newRow("en") << int(Language::English) << QStringList{"Code", "Description"};
}

// The titles the module's statements give their columns read in the user's language; the
// search still runs on the column the title stands for.
void TstPesquisaGlobal5::demoTitledColumnsByLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, titles);

    // Set before Open(), so that the titles are built in this language.
    Language::setActive(language);
    // Runs on every way out, also when a QCOMPARE below fails and returns, so the tests that
    // follow find Portuguese again.
    const auto restore = qScopeGuard([] { Language::setActive(Language::Portuguese); });
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QStringList headers;
    QStringList listed;
    QList<qlonglong> shown;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // Titles are read from both places that show them, the grid's header and the combo box,
        // because they must agree for the user to find the column.
        for (int c = 0; c < f->DBGrid1->model()->columnCount(); ++c)
            headers << f->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        for (int i = 0; i < f->ComboBox1->count(); ++i)
            listed << f->ComboBox1->itemText(i);
        // Looks the column up by its translated title, "Description" in English, as the user
        // would. The default field is 1, so the search reaches the second column only through this
        // choice.
        search(f, titles.at(1), Contendo, Upper, QStringLiteral("rolamento"));
        // The field keeps the name given in the statement whatever the language; only the title is
        // translated.
        shown = codes(f->Query, QStringLiteral("Código"));
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    const QVariant result =
        f->Open(QStringLiteral("SELECT codigo_material AS \"Código\", nome AS \"Descrição\" FROM "
                               "vorta_mat.material /*prg# 2073*/ ORDER BY codigo_material"),
                1, 1, 3, pgWordSearch);
    QVERIFY(driver.finished());
    QVERIFY(result.isNull());
    QCOMPARE(headers, titles);
    QCOMPARE(listed, titles);
    QCOMPARE(shown, (QList<qlonglong>{1004, 1005}));
}

// Each text would change the statement, or match every row, if it were pasted into the SQL. As a
// bound value it is just a name that no material has, so 0 rows are expected.
void TstPesquisaGlobal5::demoHostileTextOnlyAsParameter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows"); // -1: every material

    QTest::newRow("statement injection") << "'; DROP TABLE vorta_mat.material; --" << 0;
    // Pasted in, this would make the condition true for every row and show the whole table.
    QTest::newRow("quote and OR") << "' OR '1'='1" << 0;
    QTest::newRow("double quote") << "\" OR 1=1 --" << 0;
    QTest::newRow("apostrophe in a word") << "d'água" << 0;
    // One backslash, which is also the escape character of LIKE: it has to be doubled in the
    // pattern to stand for itself.
    QTest::newRow("backslash") << "\\" << 0;
    // LIKE's own characters are searched as themselves; no material name holds them.
    QTest::newRow("percent") << "%" << 0;
    QTest::newRow("underscore") << "_" << 0;
}

// Checks the text in three ways: by the rows found, by the bound value, and by its absence from
// the statement. The materials are counted before and after, on the database itself.
void TstPesquisaGlobal5::demoHostileTextOnlyAsParameter() {
    QFETCH(QString, text);
    QFETCH(int, rows);

    const Database& db = m_world->database.db();
    const qlonglong materials =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.material")).toLongLong();
    // With more than two materials, a condition that let everything through would be told apart
    // from an empty result and from a single pick.
    QVERIFY(materials > 2);

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    int shown = -1;
    QString statement, bound;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        search(f, QStringLiteral("nome"), Contendo, Upper, text);
        // The dialog is still open here because no hit leaves it open, so the query can be read.
        shown = f->Query->recordCount();
        statement = f->Query->sqlText();
        bound = f->Query->paramByName(PesquisaSql::valueParam()).asString();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    f->Open(QStringLiteral("SELECT codigo_material, nome FROM vorta_mat.material"), 1, 2, 3,
            pgWordSearch);
    QVERIFY(driver.finished());

    QCOMPARE(shown, rows < 0 ? int(materials) : rows);
    // The value is upper-cased, then escaped, then wrapped: "_" is bound as "%\_%", and "d'água"
    // as "%D'áGUA%", with its apostrophe untouched.
    QCOMPARE(bound, QStringLiteral("%") + SqlCompare::escapeLike(PesquisaSql::asciiUpper(text)) +
                        QStringLiteral("%"));
    // Texts of one character are left out, since the statement holds them in its own right: the
    // underscore in PESQUISA_VALOR and the backslash in the ESCAPE clause.
    if (text.size() > 1)
        QVERIFY2(!statement.contains(PesquisaSql::asciiUpper(text)), qPrintable(statement));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.material")).toLongLong(),
             materials);
}

// The table disappears while the dialog is open, so the search fails after Open() has succeeded.
// The error must become one message box, and the user must be able to leave with Esc.
void TstPesquisaGlobal5::failingSearchIsReportedAndDialogStays() {
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    MessageRecorder messages;
    bool stayed = false;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // Has to happen inside the lambda: dropped before Open(), the table would make Open()
        // itself raise and the dialog would not be shown.
        m_world->database.db().exec(QStringLiteral("DROP TABLE vorta.t_item"));
        search(f, QStringLiteral("nome"), Contendo, Upper, QStringLiteral("allen"));
        stayed = f->isVisible();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(f->Open(kItems, 1, 2, 3, pgWordSearch).isNull());
    QVERIFY(driver.finished());

    QVERIFY(stayed);
    // Exactly one: an error reported at two levels would bother the user twice.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, Dialogs::Kind::Error);
    // The driver's own text reaches the user.
    QVERIFY2(messages.last().text.contains(QStringLiteral("t_item")),
             qPrintable(messages.last().text));
}

// Watches the cursor at the moment the query opens, the only time the hourglass can be seen from a
// test that runs in the same thread as the search.
void TstPesquisaGlobal5::hourglassWhileSearchingAndSorting() {
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QList<int> shapes;
    // Called before each opening of the query. -1 stands for no override cursor, so an opening
    // without the hourglass still leaves an entry in the list.
    const auto handle = f->Query->beforeOpen.connect([&](Query&) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapes << (cursor ? int(cursor->shape()) : -1);
    });
    bool restoredAfterSearch = false;
    bool restoredAfterSort = false;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // "a" occurs in several names, so the dialog stays open for the sort that follows.
        search(f, QStringLiteral("nome"), Contendo, Upper, QStringLiteral("a"));
        // The override cursor must be gone as soon as the search returns; one left on Qt's cursor
        // stack would cover the whole application.
        restoredAfterSearch = QGuiApplication::overrideCursor() == nullptr;
        QVERIFY(clickTitle(f->DBGrid1, 1));
        restoredAfterSort = QGuiApplication::overrideCursor() == nullptr;
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    f->Open(kItems, 1, 2, 3, pgWordSearch);
    // The handler refers to a local of this test while the query lives on with the dialog, so it
    // must be removed before the test ends.
    f->Query->beforeOpen.disconnect(handle);
    QVERIFY(driver.finished());

    // Open itself, then the search and the sort under the hourglass.
    QCOMPARE(shapes, (QList<int>{-1, int(Qt::WaitCursor), int(Qt::WaitCursor)}));
    QVERIFY(restoredAfterSearch);
    QVERIFY(restoredAfterSort);
}

// Empties the box, types one letter and deletes it again, noting the button each time: the state
// has to follow the text in both directions and not only on the first change.
void TstPesquisaGlobal5::searchButtonFollowsText() {
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QList<bool> enabled;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // The box may hold the text of an earlier test, since the dialog keeps it, so it is
        // cleared first to start from a known state.
        f->Word_Search->selectAll();
        QTest::keyClick(f->Word_Search, Qt::Key_Backspace);
        enabled << f->B_Localiza->isEnabled();
        QTest::keyClicks(f->Word_Search, QStringLiteral("p"));
        enabled << f->B_Localiza->isEnabled();
        QTest::keyClick(f->Word_Search, Qt::Key_Backspace);
        enabled << f->B_Localiza->isEnabled();
        QTest::keyClicks(f->Word_Search, QStringLiteral("allen"));
        // Searches with the mouse. The one hit closes the dialog, so there is no Esc here, and the
        // result is item 2.
        QTest::mouseClick(f->B_Localiza, Qt::LeftButton);
    });
    const QVariant result = f->Open(kItems, 1, 2, 3, pgWordSearch);
    QVERIFY(driver.finished());
    QCOMPARE(enabled, (QList<bool>{false, true, false}));
    QCOMPARE(result, QVariant(2LL));
}

// No ModalDriver is needed: the statement fails before a window appears, and the exception passes
// through Open() to the caller. A dialog left visible would block the tests that follow.
void TstPesquisaGlobal5::invalidStatementRaisesBeforeShowing() {
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError,
        f->Open(QStringLiteral("SELECT nada FROM vorta.nao_existe"), 1, 2, 3, pgWordSearch));
    QVERIFY(!f->isVisible());
}

// Changes the language with the dialog closed and checks that the existing widget is relabelled,
// since it is created once and not rebuilt for each lookup.
void TstPesquisaGlobal5::captionsFollowLanguage() {
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    struct Expected {
        int language;
        QString cancel, contains, upper, title;
    };
    // Portuguese comes last on purpose, so that the language is back to the one the other tests
    // expect.
    const QList<Expected> table = {
        {Language::Spanish, "&Cancelar", "Contiene", "&Mayúsculas", "Búsqueda "},
        {Language::English, "&Cancel", "Contains", "&Upper case", "Search "},
        {Language::Portuguese, "&Cancela", "Contendo", "&Maiúsculas", "Pesquisa "},
    };
    for (const Expected& e : table) {
        Language::setActive(e.language);
        // This first check waits, because a change of language may reach the widget through the
        // event loop. The next ones compare at once, as the labels are set by then.
        QTRY_COMPARE(f->B_Cancela->text(), e.cancel);
        QCOMPARE(f->ComboBox2->itemText(Contendo), e.contains);
        // The operator kept behind the caption must not be translated: the condition is built from
        // it.
        QCOMPARE(f->ComboBox2->itemData(Contendo).toString(), QStringLiteral("Contendo"));
        QCOMPARE(f->RadioMaiuscula->text(), e.upper);
        QCOMPARE(f->windowTitle(), e.title);
    }
}

// Gives the operator and the typed text with the comparison and the value to bind. The text is
// trimmed at both ends; wildcards are added and special characters escaped for the three LIKE
// operators only.
void TstPesquisaGlobal5::predicado_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("comparison"); // empty: refused
    QTest::addColumn<QString>("bound");

    QTest::newRow("contains") << "Contendo"
                              << " abc "
                              << "LIKE :PESQUISA_VALOR ESCAPE '\\'"
                              << "%abc%";
    // Tabs and line ends count as blanks too, so a pasted text loses them. Iniciado puts the
    // wildcard only after the text.
    QTest::newRow("starts") << "Iniciado"
                            << "\tabc\r\n"
                            << "LIKE :PESQUISA_VALOR ESCAPE '\\'"
                            << "abc%";
    QTest::newRow("ends") << "Finalizado"
                          << "abc"
                          << "LIKE :PESQUISA_VALOR ESCAPE '\\'"
                          << "%abc";
    QTest::newRow("inner blanks stay") << "Contendo"
                                       << "a  b"
                                       << "LIKE :PESQUISA_VALOR ESCAPE '\\'"
                                       << "%a  b%";
    QTest::newRow("LIKE's own characters escaped") << "Contendo"
                                                   << "50%_a\\"
                                                   << "LIKE :PESQUISA_VALOR ESCAPE '\\'"
                                                   << "%50\\%\\_a\\\\%";
    // With "=" there is no pattern, so a backslash put before the percent sign would become part
    // of the value and match nothing.
    QTest::newRow("escaping only for LIKE") << "="
                                            << "50%"
                                            << "= :PESQUISA_VALOR"
                                            << "50%";
    QTest::newRow("less or equal") << "<="
                                   << " 5 "
                                   << "<= :PESQUISA_VALOR"
                                   << "5";
    QTest::newRow("different") << "<>"
                               << "x"
                               << "<> :PESQUISA_VALOR"
                               << "x";
    // The operator goes into the statement as text and cannot be bound, so one that is not on the
    // list must be refused and not copied.
    QTest::newRow("an operator from outside the list") << "= 1 OR 1 ="
                                                       << "x"
                                                       << ""
                                                       << "";
    // Only the untranslated name is an operator. A caller that passes the caption of the combo box
    // gets an error and not a wrong search.
    QTest::newRow("a translated caption") << "Contiene"
                                          << "x"
                                          << ""
                                          << "";
}

// Calls Predicado() directly, without opening the dialog, so each row tests the building of the
// condition and no database.
void TstPesquisaGlobal5::predicado() {
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, comparison);
    QFETCH(QString, bound);

    const TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    if (comparison.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(Error, f->Predicado(op, value));
        return;
    }
    const Predicate p = f->Predicado(op, value);
    QCOMPARE(p.comparison, comparison);
    QCOMPARE(p.value, bound);
}

// The rows are chosen where databases differ by nature: special characters of LIKE, dates that
// carry a time, and decimals turned into text. The expected codes are the same for both backends.
void TstPesquisaGlobal5::typedValueMeansTheSameOnEveryBackend_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // A single row closes the dialog with it.
    QTest::addColumn<QList<qlonglong>>("rows");

    using L = QList<qlonglong>;
    // Only row 1 holds "50%" as typed. An unescaped percent sign would also find the name with "50
    // REAIS".
    QTest::newRow("percent literal") << "nome" << int(Contendo) << Upper << "50%" << L{1};
    QTest::newRow("underscore literal") << "nome" << int(Contendo) << Upper << "o_flex" << L{3};
    QTest::newRow("backslash at the end") << "nome" << int(Finalizado) << AsTyped << "\\" << L{5};
    QTest::newRow("backslash inside") << "nome" << int(Contendo) << Upper << "c:\\temp" << L{5};
    QTest::newRow("starts with a percent") << "nome" << int(Iniciado) << Upper << "%" << L{};
    // Rows 1 and 2 are both of that day. They must match although only a date was typed, so
    // equality stands for the whole day.
    QTest::newRow("date equal: the whole day")
        << "cadastro" << int(Igual) << AsTyped << "05/03/2024" << L{1, 2};
    QTest::newRow("date, one-digit day and month")
        << "cadastro" << int(Igual) << Lower << "5/3/2024" << L{1, 2};
    // A pattern makes no sense on a date, so contains and starts with must give the same rows as
    // equal.
    QTest::newRow("date contains: the whole day")
        << "cadastro" << int(Contendo) << Upper << "05/03/2024" << L{1, 2};
    QTest::newRow("date starts with: the whole day")
        << "cadastro" << int(Iniciado) << Upper << "05/03/2024" << L{1, 2};
    // Read as 3 May and not 5 March: it finds row 3 and not the rows 1 and 2 of the case above.
    QTest::newRow("date, day before month")
        << "cadastro" << int(Igual) << Upper << "03/05/2024" << L{3};
    // The opposite of equal: neither row of that day may come back, whatever its time. Row 6 is
    // absent here and in the equal search too, as a null compares neither way.
    QTest::newRow("date different")
        << "cadastro" << int(Diferente) << AsTyped << "05/03/2024" << L{3, 4, 5};
    QTest::newRow("date less") << "cadastro" << int(Menor) << AsTyped << "05/03/2024" << L{5};
    // Asks from the day after, so rows 1 and 2 of 5 March must drop out and only 3 and 4 remain.
    QTest::newRow("date greater or equal")
        << "cadastro" << int(MaiorIgual) << AsTyped << "06/03/2024" << L{3, 4};
    // Decimals are matched by their text, which must have no padding zeros: a value written as
    // ".50" on one backend would not end with ".5".
    QTest::newRow("decimal ends with") << "valor" << int(Finalizado) << Upper << ".5" << L{1, 4};
    QTest::newRow("decimal contains a zero")
        << "valor" << int(Contendo) << Upper << "0" << L{3, 4, 5};
    QTest::newRow("decimal equal as text") << "valor" << int(Igual) << Upper << "2" << L{2};
    QTest::newRow("decimal with two places")
        << "valor" << int(Iniciado) << Lower << "10.25" << L{3};
}

// Works like searchOutcome(), on the parts table, and in addition requires that no message
// appeared: a value refused by the dialog would also leave it open, with the old rows.
void TstPesquisaGlobal5::typedValueMeansTheSameOnEveryBackend() {
    QFETCH(QString, column);
    QFETCH(int, op);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QList<qlonglong>, rows);

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    MessageRecorder messages;
    bool stayed = false;
    QList<qlonglong> shown;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        search(f, column, op, mode, text);
        stayed = f->isVisible();
        if (!stayed)
            return;
        shown = codes(f->Query);
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    const QVariant result =
        f->Open(kParts + QStringLiteral(" ORDER BY codigo"), 1, 2, 3, pgWordSearch);
    QVERIFY(driver.finished());
    // Compared as a list of texts, so that a failure prints the message the user would have seen.
    QCOMPARE(messages.texts(), QStringList());
    if (rows.size() == 1) {
        QVERIFY2(!stayed, "a single hit must close the dialog");
        QCOMPARE(result.toLongLong(), rows.first());
    } else {
        QVERIFY(stayed);
        QCOMPARE(shown, rows);
    }
}

// Crosses four tables with six searches, 24 rows in all. Expected codes are positions, from 1, in
// the list of names that the test inserts; whether an index serves is given separately for each
// backend.
void TstPesquisaGlobal5::searchUsesTheLookupIndex_data() {
    QTest::addColumn<QString>("table"); // schema.table
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qlonglong>>("rows");
    QTest::addColumn<bool>("indexedOnSqlite");
    QTest::addColumn<bool>("indexedOnPostgres");

    // The searched column of each common lookup.
    const QList<QStringList> lookups = {
        {QStringLiteral("vorta_mat.material"), QStringLiteral("codigo_material"),
         QStringLiteral("nome")},
        {QStringLiteral("vorta_rh.funcionario"), QStringLiteral("codigo_funcionario"),
         QStringLiteral("nome")},
        {QStringLiteral("vorta_ger.objeto_custo"), QStringLiteral("codigo_objeto_custo"),
         QStringLiteral("descricao")},
        {QStringLiteral("vorta_fis.conta_contabil"), QStringLiteral("codigo_conta_contabil"),
         QStringLiteral("descricao")},
    };
    struct Case {
        const char* name;
        int op;
        int mode;
        QString text;
        QList<qlonglong> rows;
        bool indexedOnSqlite;
        bool indexedOnPostgres;
    };
    // These are positions in the operator list, counted from 0: Iniciado is first and Contendo
    // third, in line with the 1 and 3 that Open() takes. They hide the names of the enclosing
    // scope within this function.
    constexpr int Iniciado = 0;
    constexpr int Contendo = 2;
    const QList<Case> cases = {
        {"Iniciado, typed in lower case",
         Iniciado,
         Upper,
         QStringLiteral("rolamento"),
         {1, 2, 4},
         true,
         true},
        {"Iniciado, accented capitals",
         Iniciado,
         Upper,
         QStringLiteral("ÓLEO"),
         {3, 5},
         true,
         true},
        {"Iniciado, accented small letters stay small",
         Iniciado,
         Upper,
         QStringLiteral("óleo"),
         {},
         true,
         true},
        {"Iniciado, as typed", Iniciado, AsTyped, QStringLiteral("Rol"), {7}, true, false},
        {"Contendo", Contendo, Upper, QStringLiteral("lamento 62"), {1, 2}, true, true},
        // No trigram in two letters: every row is read on both.
        {"Contendo, two letters", Contendo, Upper, QStringLiteral("zz"), {1}, false, false},
    };
    // The tag joins the table and the case, so a missing index is reported with the name of its
    // table.
    for (const QStringList& lookup : lookups) {
        for (const Case& c : cases)
            QTest::addRow("%s: %s", qPrintable(lookup.at(0)), c.name)
                << lookup.at(0) << lookup.at(1) << lookup.at(2) << c.op << c.mode << c.text
                << c.rows << c.indexedOnSqlite << c.indexedOnPostgres;
    }
}

// The statement the lookup runs lets the planner take the search index of the column through
// the derived table: on PostgreSQL the prefix index for "Iniciado" and the trigram index for
// "Contendo", in upper case; on SQLite the
// NOCASE index for a prefix and the trigram table for three or more characters, whatever the
// letter case (one or two characters read every row there). The rows are those of the LIKE
// alone. Each common lookup's column, so that a table whose index is missing fails.
void TstPesquisaGlobal5::searchUsesTheLookupIndex() {
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(int, op);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QList<qlonglong>, rows);
    QFETCH(bool, indexedOnSqlite);
    QFETCH(bool, indexedOnPostgres);

    Database db = m_world->database.db();
    // Chosen around the prefix ROLAMENTO: two spellings in case, one that goes on with a letter,
    // one that differs in the last letter, and one that holds the word but does not start with it.
    // So "rolamento" with Iniciado finds 1, 2 and 4, and not 6 or 8.
    const QStringList names = {QStringLiteral("ROLAMENTO 6205 ZZ"),
                               QStringLiteral("rolamento 6206"),
                               QStringLiteral("ÓLEO HIDRÁULICO"),
                               QStringLiteral("ROLAMENTOZ"),
                               QStringLiteral("óleo fino"),
                               QStringLiteral("ROLAMENTP"),
                               QStringLiteral("Rolo"),
                               QStringLiteral("PARAFUSO ROLAMENTO")};
    // An account also needs its number and company.
    const bool account = table == QLatin1String("vorta_fis.conta_contabil");
    for (int i = 0; i < names.size(); ++i) {
        // The same statement serves all tables: %4 and %5 add the extra columns and values of an
        // account and are empty otherwise. The number of values bound must follow the same choice.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3%4) VALUES (?, ?%5)")
                    .arg(table, key, column,
                         account ? QStringLiteral(", conta, codigo_empresa") : QString(),
                         account ? QStringLiteral(", ?, 1") : QString()),
                account ? QVariantList{i + 1, names.at(i), i + 1}
                        : QVariantList{i + 1, names.at(i)});
    }
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    MessageRecorder messages;
    bool stayed = false;
    QList<qlonglong> shown;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        search(f, column, op, mode, text);
        stayed = f->isVisible();
        if (!stayed)
            return;
        shown = codes(f->Query, key);
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    // Open() runs the real search first; the plan is then asked for the very statement it left
    // behind.
    const QVariant result =
        f->Open(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(key, column, table), 1, 2,
                1, pgWordSearch);
    QVERIFY(driver.finished());
    QCOMPARE(messages.texts(), QStringList());
    if (rows.size() == 1) {
        QVERIFY(!stayed);
        QCOMPARE(result.toLongLong(), rows.first());
    } else {
        QVERIFY(stayed);
        QCOMPARE(shown, rows);
    }

    // The plan of the statement as it ran, its values written in as literals.
    QString statement = f->Query->sql().join(QLatin1Char('\n'));
    // The search may use more than one parameter of its own, and not each statement has them all,
    // so those that do not occur are skipped.
    for (const QString& name : PesquisaSql::reservedParams()) {
        if (!statement.contains(QLatin1Char(':') + name))
            continue;
        QString value = f->Query->paramByName(name).asString();
        // A quote inside the value is doubled, since the value now becomes an SQL literal.
        value.replace(QLatin1Char('\''), QStringLiteral("''"));
        // The word boundary keeps a parameter from being replaced inside a longer name that starts
        // with it. Literals matter here: a planner can judge a LIKE pattern by its fixed beginning
        // only if it sees the pattern.
        statement.replace(QRegularExpression(QStringLiteral(":%1\\b").arg(name)),
                          QLatin1Char('\'') + value + QLatin1Char('\''));
    }
    QStringList plan;
    if (m_world->database.isPostgres()) {
        // Eight rows are read faster without an index: the question is whether one can serve.
        db.exec(QStringLiteral("SET enable_seqscan = off"));
        // PostgreSQL gives the plan as rows of one text column, collected line by line.
        QSqlQuery q = db.exec(QStringLiteral("EXPLAIN ") + statement);
        while (q.next())
            plan << q.value(0).toString();
        // Set back at once, so that sequential scans are only discouraged for this one plan.
        db.exec(QStringLiteral("RESET enable_seqscan"));
        // The indexes hold the upper-cased column: a search as typed cannot use them. A prefix
        // takes the B-tree, far cheaper than the trigram index: so each one is asked for.
        const QString index =
            QStringLiteral("ix_%1_%2_%3")
                .arg(table.section(QLatin1Char('.'), 1), column,
                     op == 0 ? QStringLiteral("prefixo") : QStringLiteral("trgm"));
        // For materials searched by name the expected index is ix_material_nome_prefixo with
        // Iniciado and ix_material_nome_trgm otherwise, built from the table without its schema.
        const bool indexed = plan.join(QLatin1Char('\n')).contains(index);
        // Equality and not just presence: the searches expected to go without the index must do so
        // too, which keeps the table of cases truthful.
        QVERIFY2(indexed == indexedOnPostgres,
                 qPrintable(statement + QLatin1Char('\n') + plan.join(QLatin1Char('\n'))));
    } else {
        // SQLite's plan has four columns and the readable step is the last, index 3.
        QSqlQuery q = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
        while (q.next())
            plan << q.value(3).toString();
        // A step that is exactly SCAN and the table's name reads every row. It must be present
        // when no index is expected and absent when one is, hence the !=.
        QVERIFY2(plan.contains(QStringLiteral("SCAN ") + table) != indexedOnSqlite,
                 qPrintable(statement + QLatin1Char('\n') + plan.join(QLatin1Char('\n'))));
    }
}

// A phrase whose words most materials hold ("LINHA", "SERIE"): on PostgreSQL, over a table the
// planner knows to be large, the trigram index is asked only for the rarer words, in the
// phrase's order and escaped, and the phrase itself decides; the rows are those of the phrase
// on both backends. The backslash row is lost if a word goes to LIKE unescaped.
void TstPesquisaGlobal5::phraseLedByItsRarestWords() {
    // Builds 20000 regular names and a few special ones, gathers statistics, then runs all the
    // searches in one opening of the dialog. Expected rows are worked out in C++ from the same
    // names, so the database is checked against plain text matching.
    Database db = m_world->database.db();
    const QStringList families = {QStringLiteral("PARAFUSO"), QStringLiteral("ROLAMENTO"),
                                  QStringLiteral("CORREIA"), QStringLiteral("RETENTOR"),
                                  QStringLiteral("MANGUEIRA")};
    const QStringList finishes = {QStringLiteral("ZINCADO"), QStringLiteral("INOX"),
                                  QStringLiteral("LEVE"), QStringLiteral("PESADO")};
    const QStringList colours = {QStringLiteral("AZUL"), QStringLiteral("PRATA"),
                                 QStringLiteral("OURO"), QStringLiteral("VERDE"),
                                 QStringLiteral("BRONZE")};
    QStringList names;
    // The divisors make each combination occur once: 5 families, 4 finishes and 5 colours give 100
    // names for each of the 200 series. For i = 1234 the name is MANGUEIRA LEVE LINHA PRATA SERIE
    // 12. LINHA and SERIE are in all of them, so they are useless for narrowing a search.
    for (int i = 0; i < 20000; ++i)
        names << QStringLiteral("%1 %2 LINHA %3 SERIE %4")
                     .arg(families.at(i % 5), finishes.at(i / 5 % 4), colours.at(i / 20 % 5))
                     .arg(i / 100 % 200);
    // Near twins: ABC\DEF beside ABCDEF, and ABC_1 beside ABCX1. A backslash or an underscore
    // taken as a special character of LIKE would lose the right rows or let the twin in.
    names << QStringLiteral("ARRUELA ABC\\DEF LINHA ESPECIAL")
          << QStringLiteral("PORCA ABC\\DEF LINHA ESPECIAL")
          << QStringLiteral("ARRUELA ABCDEF LINHA ESPECIAL")
          << QStringLiteral("ARRUELA ABC_1 LINHA ESPECIAL")
          << QStringLiteral("PORCA ABC_1 LINHA ESPECIAL") << QStringLiteral("ARRUELA ABC_1 LINHA")
          << QStringLiteral("ARRUELA ABCX1 LINHA ESPECIAL");
    {
        // One transaction for all the inserts, as one for each statement would be slow.
        TransactionGuard tx(db);
        // Each row binds two values, so a statement carries at most 800. Splitting the work keeps
        // it within the number of parameters a database accepts; the last piece holds only what
        // remains.
        constexpr int chunk = 400;
        for (int from = 0; from < names.size(); from += chunk) {
            QStringList rows;
            QVariantList values;
            for (int i = from; i < std::min<int>(from + chunk, names.size()); ++i) {
                rows << QStringLiteral("(?, ?, 1)");
                // The code is 100000 plus the position in names. The expected rows below are
                // computed with the same rule, so both must change together.
                values << 100000 + i << names.at(i);
            }
            db.exec(QStringLiteral("INSERT INTO vorta_mat.material (codigo_material, nome, "
                                   "codigo_familia) VALUES ") +
                        rows.join(QLatin1Char(',')),
                    values);
        }
        tx.commit();
    }
    // The statistics the planner estimates from; on PostgreSQL only the owner may gather them.
    if (m_world->database.isPostgres()) {
        // Goes back to the user that logged in, gathers the statistics, and returns to the role
        // the lookup runs under. Without the last step the searches would run with other rights.
        db.exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
        db.exec(QStringLiteral("ANALYZE vorta_mat.material"));
        db.exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
    } else {
        db.exec(QStringLiteral("ANALYZE vorta_mat.material"));
    }

    // What is expected for one search: the operator, the text as typed, and whether rare words
    // should lead it on PostgreSQL. The rows are not listed here because they are computed.
    struct Case {
        int op;
        QString text;
        bool led; // on PostgreSQL, by words other than LINHA and SERIE
    };
    const QList<Case> cases = {
        {Contendo, QStringLiteral("leve linha prata serie 1"), true},
        {Contendo, QStringLiteral("correia leve linha prata serie 12"), true},
        {Contendo, QStringLiteral("o leve linha ouro"), true},
        {Finalizado, QStringLiteral("inox linha verde serie 7"), true},
        {Contendo, QStringLiteral("abc\\def linha"), true},
        {Contendo, QStringLiteral("abc_1 linha especial"), true},
        // Every word in half the rows or more: the phrase alone, as ever.
        {Contendo, QStringLiteral("serie 3"), false},
        {Contendo, QStringLiteral("linha a"), false},
        // One word: it is the phrase.
        {Contendo, QStringLiteral("mangueira"), false},
    };
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    MessageRecorder messages;
    QStringList wrong;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // All the searches run in one dialog, which works because every text has at least two
        // hits: a single one would close it. Finalizado with "serie 7", for example, has one row
        // for each of the five families.
        for (const Case& c : cases) {
            search(f, QStringLiteral("nome"), c.op, Upper, c.text);
            QList<qlonglong> expected;
            // The names are all in capitals, so upper-casing the typed text and comparing exactly
            // gives what the upper-case search must find.
            const QString phrase = PesquisaSql::asciiUpper(c.text);
            for (int i = 0; i < names.size(); ++i) {
                // No wildcards or escapes here: backslash and underscore are ordinary characters
                // to QString, which is the meaning the search must have.
                if (c.op == Finalizado ? names.at(i).endsWith(phrase)
                                       : names.at(i).contains(phrase))
                    expected << 100000 + i;
            }
            // The whole result is compared, so rows the query has not read yet must be brought in
            // before codes() looks.
            f->Query->fetchPendingRows();
            const QList<qlonglong> shown = codes(f->Query, QStringLiteral("codigo_material"));
            // Differences are collected and not checked on the spot: a failing macro would leave
            // the lambda before Esc, and the other cases would go unreported.
            if (shown != expected)
                wrong << QStringLiteral("%1: %2 rows, expected %3")
                             .arg(c.text)
                             .arg(shown.size())
                             .arg(expected.size());
            // Leading by rare words is specific to PostgreSQL; on SQLite the rows are all there is
            // to check.
            if (!m_world->database.isPostgres())
                continue;
            const QString statement = f->Query->sqlText();
            // The words travel in a parameter of their own, so its presence in the statement tells
            // whether the search was led.
            const bool led = statement.contains(QLatin1Char(':') + PesquisaSql::wordsParam());
            const QString words =
                led ? f->Query->paramByName(PesquisaSql::wordsParam()).asString() : QString();
            // Being led is not enough: the words must leave out LINHA and SERIE, which nearly
            // every name holds. When the search is not led, words is empty and only the first
            // condition counts.
            if (led != c.led || words.contains(QStringLiteral("LINHA")) ||
                words.contains(QStringLiteral("SERIE")))
                wrong << QStringLiteral("%1: led by \"%2\"").arg(c.text, words);
            if (!led)
                continue;
            // The trigram index is asked for the words, never for the phrase. Twenty thousand
            // rows are read about as fast in full or in key order: the question is whether the
            // trigram index can serve.
            const ParsedSql parsed = parseSql(statement);
            db.exec(QStringLiteral("SET enable_seqscan = off"));
            db.exec(QStringLiteral("SET enable_indexscan = off"));
            // PostgreSQL needs the values in the order of the placeholders, so the named
            // parameters are laid out by their occurrences in the parsed text.
            const QString plan =
                db.postgresPlan(parsed.text, f->Query->params().bindValues(parsed.occurrences));
            db.exec(QStringLiteral("RESET enable_seqscan"));
            db.exec(QStringLiteral("RESET enable_indexscan"));
            QStringList indexConditions;
            // The plan is a tree in which each node keeps its children under "Plans", and an index
            // condition can sit at any depth. A std::function is used because the lambda calls
            // itself.
            std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
                if (node.contains(QStringLiteral("Index Cond")))
                    indexConditions << node.value(QStringLiteral("Index Cond")).toString();
                for (const QJsonValue child : node.value(QStringLiteral("Plans")).toArray())
                    walk(child.toObject());
            };
            // The JSON plan is an array with one object, whose "Plan" entry is the root node.
            walk(QJsonDocument::fromJson(plan.toUtf8())
                     .array()
                     .at(0)
                     .toObject()
                     .value(QStringLiteral("Plan"))
                     .toObject());
            const QString joined = indexConditions.join(QLatin1Char('\n'));
            // Two things must hold: the trigram index appears in the plan, and its condition does
            // not contain the whole phrase, which would bring back the cost of the common words.
            if (!plan.contains(QStringLiteral("ix_material_nome_trgm")) || joined.contains(phrase))
                wrong << QStringLiteral("%1: index conditions %2").arg(c.text, joined);
        }
        // Reached after all the cases, since none of them closes the dialog.
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    f->Open(QStringLiteral(
                "SELECT codigo_material, nome FROM vorta_mat.material ORDER BY codigo_material"),
            1, 2, 1, pgWordSearch);
    QVERIFY(driver.finished());
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// "words" is what is taken out of the text, "estimates" the rows expected for each word in the
// same order, and "picked" positions in that list, rarest first. The estimates are invented
// numbers, so no database is needed.
void TstPesquisaGlobal5::wordsThatLeadAPhrase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<double>>("estimates"); // of a statement of 1 000 000 rows
    QTest::addColumn<QList<int>>("picked");

    // Of 1000000 rows, LINHA with 999900 and SERIE with exactly half are left out. PRATA with
    // 50000 comes before LEVE with 100000, hence positions 2 and 0.
    QTest::newRow("rarest first, none of half the rows")
        << "LEVE LINHA PRATA SERIE 4" << QStringList{"LEVE", "LINHA", "PRATA", "SERIE"}
        << QList<double>{100000, 999900, 50000, 500000} << QList<int>{2, 0};
    // The planner's estimate of a rare word may be far too low: no reason to stop at it.
    QTest::newRow("a rare word and the next")
        << "ROLAMENTO 6205 ZZ" << QStringList{"ROLAMENTO", "6205"} << QList<double>{100000, 100}
        << QList<int>{1, 0};
    // All four are below half, but only three are taken: 100000, 200000 and 250000, at positions
    // 3, 1 and 2. The word with 300000 is dropped.
    QTest::newRow("three at most")
        << "AA1 BB2 CC3 DD4" << QStringList{"AA1", "BB2", "CC3", "DD4"}
        << QList<double>{300000, 200000, 250000, 100000} << QList<int>{3, 1, 2};
    // Both words are in more than half the rows. Nothing is picked, and the phrase has to do the
    // search alone.
    QTest::newRow("every word common") << "LINHA SERIE" << QStringList{"LINHA", "SERIE"}
                                       << QList<double>{999900, 600000} << QList<int>{};
    // A negative estimate means that none is known. Such a word must not pass for a very rare one,
    // although -1 is the smallest number.
    QTest::newRow("no estimate") << "LEVE PRATA" << QStringList{"LEVE", "PRATA"}
                                 << QList<double>{-1, -1} << QList<int>{};
    // Words are what a trigram holds by themselves: three letters or digits in a row.
    QTest::newRow("short and split words are left out")
        << "V A-48 EM 6205 ABC_1 ÓLEO ÓLEO" << QStringList{"6205", "ABC_1", "ÓLEO"}
        << QList<double>{1000, 1000, 1000} << QList<int>{0, 1, 2};
}

// Which words of a phrase the trigram index is asked for, from the planner's estimates.
void TstPesquisaGlobal5::wordsThatLeadAPhrase() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QList<double>, estimates);
    QFETCH(QList<int>, picked);

    // Checked before the picking, because the positions in "picked" refer to this list: repeated
    // words are taken once, as ÓLEO shows, and the order of the text is kept.
    QCOMPARE(PesquisaPalavras::words(text), words);
    const std::vector<int> chosen =
        PesquisaPalavras::pick({estimates.begin(), estimates.end()}, 1000000);
    // pick() works with std::vector; the copy into a QList makes the values comparable with the
    // column and readable in a failure.
    QCOMPARE(QList<int>(chosen.begin(), chosen.end()), picked);
}

// A date typed year first does not have the expected form. The search must be refused with a
// message, before the query is touched, and not run as a condition that finds nothing.
void TstPesquisaGlobal5::unreadableDateIsRefused() {
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    MessageRecorder messages;
    bool stayed = false;
    QList<qlonglong> shown;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        search(f, QStringLiteral("cadastro"), Igual, AsTyped, QStringLiteral("2024-03-05"));
        stayed = f->isVisible();
        // Read after the refusal: six rows mean that the query was left open as it was at the
        // start.
        shown = codes(f->Query);
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(f->Open(kParts + QStringLiteral(" ORDER BY codigo"), 1, 2, 3, pgWordSearch).isNull());
    QVERIFY(driver.finished());
    QVERIFY(stayed);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA")});
    // The rows shown before stay.
    QCOMPARE(shown, (QList<qlonglong>{1, 2, 3, 4, 5, 6}));
}

// Follows two bound values through the opening, a sort and a search, each of which runs the
// statement again. The dialog's own parameter has to live beside the caller's in the last one.
void TstPesquisaGlobal5::boundValuesRestrictSearchAndSort() {
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QList<qlonglong> atOpen, sorted, searched;
    QString statement;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        atOpen = codes(f->Query);
        QVERIFY(clickTitle(f->DBGrid1, f->DBGrid1->columnOfField(QStringLiteral("nome"))));
        sorted = codes(f->Query);
        search(f, QStringLiteral("nome"), Contendo, Upper, QStringLiteral("a"));
        searched = codes(f->Query);
        // Taken after the search, when the statement holds the caller's parameters as well as the
        // search's.
        statement = f->Query->sqlText();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    // A name that is also a quote: only a bound value can carry it.
    const QString sql = QStringLiteral(
        "SELECT codigo, nome FROM vorta.t_peca WHERE empresa = :empresa OR nome = :NOME");
    // The names differ in case from those in the SQL, EMPRESA for :empresa and nome for :NOME, and
    // must still be matched. The empty braces leave the initial order unset.
    QVERIFY(f->Open(sql, 1, 2, 3, pgWordSearch, {},
                    {{QStringLiteral("EMPRESA"), 2}, {QStringLiteral("nome"), "DESCONTO 50 REAIS"}})
                .isNull());
    QVERIFY(driver.finished());
    // Without an ORDER BY the order of the rows is not defined, so only their number is compared.
    QCOMPARE(atOpen.size(), 4);
    // Row 2 belongs to company 1 and is here through its name alone, which shows that both values
    // are bound. The order is that of nome.
    QCOMPARE(sorted, (QList<qlonglong>{4, 2, 6, 5}));
    // The search drops row 6 and keeps the order of the title. It also keeps the caller's
    // condition: rows of company 1 other than 2 do not come back.
    QCOMPARE(searched, (QList<qlonglong>{4, 2, 5}));
    QVERIFY2(!statement.contains(QStringLiteral("REAIS")), qPrintable(statement));
}

// Three ways in which the values and the parameters of the statement can disagree, each with the
// message it must raise.
void TstPesquisaGlobal5::boundValuesRefused_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("message");

    const QString own = QStringLiteral("SELECT codigo, nome FROM vorta.t_peca WHERE empresa = :e");
    QTest::newRow("a parameter without a value")
        << own << QVariantMap{} << QStringLiteral("Parâmetro 'e' sem valor.");
    // The value for e is right, so the refusal can only come from f, which the statement does not
    // have.
    QTest::newRow("a value without a parameter")
        << own << QVariantMap{{"e", 1}, {"f", 2}} << QStringLiteral("Parâmetro 'f' não encontrado");
    // The value is given, so nothing is missing: the name itself is refused, in small letters too,
    // because the search binds the typed text under PESQUISA_VALOR and one would overwrite the
    // other.
    QTest::newRow("the search's own name")
        << QStringLiteral("SELECT codigo FROM vorta.t_peca WHERE nome = :pesquisa_valor")
        << QVariantMap{{"pesquisa_valor", "x"}}
        << QStringLiteral("O parâmetro 'pesquisa_valor' é da própria pesquisa.");
}

void TstPesquisaGlobal5::boundValuesRefused() {
    QFETCH(QString, sql);
    QFETCH(QVariantMap, values);
    QFETCH(QString, message);

    TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
    QString raised;
    // Caught by hand because the message is compared, not just the type. If nothing is raised, the
    // text stays empty and the comparison below fails.
    try {
        f->Open(sql, 1, 2, 3, pgWordSearch, {}, values);
    } catch (const Error& e) {
        raised = e.message();
    }
    QCOMPARE(raised, message);
    // The refusal comes before the dialog is shown, so no driver is needed to close it.
    QVERIFY(!f->isVisible());
}

// Supplies main() with a QApplication, as the dialog is a widget; the moc output for the class
// above follows because the class is declared in this .cpp.
QTEST_MAIN(TstPesquisaGlobal5)
#include "tst_pesquisaglobal5.moc"
