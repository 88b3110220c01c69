// The global filter dialog as a user drives it: criteria typed into the row panel, OK or
// Cancela, and what the list's main query then holds and returns on the database.
#include "Application.h"
#include "C_FiltroGlobal2.h"
#include "DatabaseAliases.h"
#include "DbEdit.h"
#include "Dialogs.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UiChecks.h"
#include "UiDriving.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace vorta;
using vorta::test::ErrorRecorder;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;

namespace {

// Stored as the description of material 5 and also typed as a search value. The quote after the x
// would end a string literal if the text were spliced into a statement. Two other tests lean on
// its wording: it contains "t_m" for the underscore search, and its lower-case x sorts behind the
// names starting with P.
const QString kDropValue = QStringLiteral("x'; DROP TABLE vorta.t_material; --");

// Five materials:
//   1 Parafuso sextavado  1.50  05/01/2024        obs x
//   2 Porca               0.25  20/01/2024        (no obs)
//   3 Arruela lisa        0.10  10/02/2024        obs abc
//   4 Parafuso francês    2.00  31/01/2024 12:30  obs x
//   5 <the DROP text>     3.00  01/03/2024        obs y
const QStringList kBaseSql = {
    QStringLiteral("SELECT codigo, descricao, preco, cadastro, obs"),
    QStringLiteral("  FROM vorta.t_material"),
    QStringLiteral("/* Clausula WHERE */"),
    QStringLiteral("/* Clausula ORDER BY */"),
    QStringLiteral("ORDER BY codigo"),
};

// One criterion as the user enters it. An empty conector, valor1 or valor2 means that addCriterion
// leaves that control alone and the new row's own default stands. campo and operador have to be
// given, because pick fails on a value the combo does not hold.
struct Criterio {
    QString conector;
    QString campo;
    QString operador;
    QString valor1;
    QString valor2;
};

// Chooses the item holding VALUE (what the criterion keeps, whatever the caption the language
// shows) with the keyboard, as a user without a mouse does.
void pick(QComboBox* combo, const QString& text) {
    // findData gives -1 for a value that is not listed. QVERIFY2 then marks the test failed and
    // returns from pick alone, so addCriterion still goes on with its next step.
    const int target = combo->findData(text);
    QVERIFY2(target >= 0, qPrintable(text));
    // Home is pressed only when nothing is selected or the target lies above the current item.
    // From index 5 to target 2 that means Home and then two Downs; from 2 to 5 it is three Downs
    // without Home.
    if (combo->currentIndex() < 0 || combo->currentIndex() > target) {
        QTest::keyClick(combo, Qt::Key_Home);
        if (target == 0 && combo->currentIndex() == 0)
            return;
    }
    // The combo has to be enabled and accept the keys, since the loop ends only when the selection
    // reaches the target. Items in between become current on the way, so the dialog sees those
    // changes as well.
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    // The caption is compared with the target item's own caption, not with the text argument,
    // because in another language the two differ, as MAIOR IGUAL and GREATER OR EQUAL do.
    QCOMPARE(combo->currentText(), combo->itemText(target));
}

// The click comes first because it gives the edit the focus and makes the dialog decide whether
// the edit is read-only. Ctrl+A then selects the old content so that the typed text replaces it
// instead of being added to it.
void typeInto(DbEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Returns null, with a warning naming the window's class, when another window is the modal one.
// The callbacks stop on null before they touch any control.
TF_FiltroGlobal2* filterDialog(QWidget* modal) {
    auto* dlg = qobject_cast<TF_FiltroGlobal2*>(modal);
    if (!dlg)
        qWarning("the modal window is %s, not the filter dialog",
                 modal ? modal->metaObject()->className() : "none");
    return dlg;
}

// Adds one criterion through the navigator and the row panel's controls.
void addCriterion(TF_FiltroGlobal2* dlg, const Criterio& c) {
    // The insert button has to be clicked before anything is picked, as the controls edit the
    // current row of the criteria. Controls are found by object name, so renaming one in the
    // dialog breaks this lookup.
    auto* insert = dlg->findChild<QToolButton*>(QStringLiteral("DBNavigator1_Insert"));
    QVERIFY(insert);
    QTest::mouseClick(insert, Qt::LeftButton);
    auto* conector = dlg->findChild<QComboBox*>(QStringLiteral("DBComboBox3"));
    auto* campo = dlg->findChild<QComboBox*>(QStringLiteral("DBComboBox1"));
    auto* operador = dlg->findChild<QComboBox*>(QStringLiteral("DBComboBox2"));
    auto* valor1 = dlg->findChild<DbEdit*>(QStringLiteral("DBEdit1"));
    auto* valor2 = dlg->findChild<DbEdit*>(QStringLiteral("DBEdit2"));
    // All five lookups are checked at once; a null pointer passed on to pick or typeInto would
    // crash the whole test program instead of failing one test.
    QVERIFY(conector && campo && operador && valor1 && valor2);
    if (!c.conector.isEmpty())
        pick(conector, c.conector);
    pick(campo, c.campo);
    // The operator is picked before the values are typed. Leaving ENTRE clears the second value,
    // NULO clears both, and the second edit refuses typing under an operator such as IGUAL, so
    // values entered earlier could be lost.
    pick(operador, c.operador);
    // An empty value types nothing. The NULO case and the empty date case both rely on this to
    // leave the row without a value.
    if (!c.valor1.isEmpty())
        typeInto(valor1, c.valor1);
    if (!c.valor2.isEmpty())
        typeInto(valor2, c.valor2);
}

// The callbacks that confirm do so as their last step, after every check that needs the dialog
// open, because a confirmed dialog ends the modal loop that Filtro is waiting in.
void clickOk(TF_FiltroGlobal2* dlg) {
    QTest::mouseClick(dlg->findChild<QToolButton*>(QStringLiteral("B_OK")), Qt::LeftButton);
}

// Collects codigo by row number, without stepping the query's cursor. The list keeps the row
// order, so a comparison tests the sort along with the selection. A result without rows gives an
// empty list.
QList<qlonglong> codes(Query& q) {
    QList<qlonglong> result;
    for (int row = 0; row < q.recordCount(); ++row)
        result << q.valueAt(row, q.fieldByName(QStringLiteral("codigo")).index()).toLongLong();
    return result;
}

} // namespace

// QTest carries table columns and QFETCH values in QVariant, which needs the type registered. The
// macro specialises a Qt template, so it has to stand at global scope and not inside the anonymous
// namespace above.
Q_DECLARE_METATYPE(Criterio)
Q_DECLARE_METATYPE(QList<vorta::FiltroCriterio>)

class TestFiltroGlobal2 : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and around each row of those with
    // a _data table, so no row sees the filter or the data left by another.
    void init();
    void cleanup();

    void operators_data();
    void operators();
    void confirmedFilterRewritesAndReopens();
    void connectorsJoinInRowOrder();
    void cancelLeavesQueryAlone();
    void confirmingNoRowsRemovesEarlierFilter();
    void sortTailStaysAtTheEnd();
    void ownParametersAreKept();
    void unreadableDate_data();
    void unreadableDate();
    void quotesAndKeywordsOnlyAsParameters();
    void refusedCriteria_data();
    void refusedCriteria();
    void newRowDefaultsAndValueEdits();
    void rememberedCriteriaShowAndApply();
    void panelKeepsCurrentRowVisible();
    void captionsFollowLanguage();
    void numbersInBrazilianFormWhateverTheLocale_data();
    void numbersInBrazilianFormWhateverTheLocale();
    void testRunFetchesNoRows();
    void criteriaToSqlWithoutTheDialog_data();
    void criteriaToSqlWithoutTheDialog();

private:
    // Runs the dialog on MainTable with the given criteria, then OK.
    bool runFilter(const QList<Criterio>& criterios);

    // Declared before m_main so that it is destroyed after it should cleanup not get that far; the
    // query reads from this database.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Query> m_main;
    // One watchdog serves the whole run: init clears it and cleanup fails the test if it had to
    // close a modal window that was left waiting.
    vorta::test::ModalWatchdog m_watchdog;
};

void TestFiltroGlobal2::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    Database& db = m_tdb->db();
    // The column types decide how typed values are read: numbers for codigo and preco, dates for
    // cadastro, text for the others. preco keeps two decimals, so 0.1 is stored as 0.10. obs may
    // be null, which the NULO case needs.
    db.exec(QStringLiteral("CREATE TABLE vorta.t_material (codigo NUMERIC(6,0) NOT NULL PRIMARY "
                           "KEY, descricao VARCHAR(60), preco NUMERIC(12,2), cadastro "
                           "TIMESTAMP(0), obs VARCHAR(20))"));
    const QString insert = QStringLiteral("INSERT INTO vorta.t_material (codigo, descricao, preco, "
                                          "cadastro, obs) VALUES (?,?,?,?,?)");
    // Without a time the result is midnight. Material 4 alone gets one, 12:30, and so tells a
    // comparison with the whole day from a comparison with midnight.
    auto at = [](int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    };
    db.exec(insert, {1, QStringLiteral("Parafuso sextavado"), 1.5, at(2024, 1, 5), "x"});
    // An invalid QVariant is bound as NULL and not as an empty string, which makes this the one
    // row that NULO finds.
    db.exec(insert, {2, QStringLiteral("Porca"), 0.25, at(2024, 1, 20), QVariant()});
    db.exec(insert, {3, QStringLiteral("Arruela lisa"), 0.1, at(2024, 2, 10), "abc"});
    db.exec(insert, {4, QStringLiteral("Parafuso francês"), 2.0, at(2024, 1, 31, 12, 30), "x"});
    db.exec(insert, {5, kDropValue, 3.0, at(2024, 3, 1), "y"});
    // The alias has to exist before the query opens, because the query names its database by this
    // alias and not by a pointer.
    DatabaseAliases::set(QStringLiteral("Data_Base"), db);

    m_main = std::make_unique<Query>();
    m_main->setObjectName(QStringLiteral("MainTable"));
    m_main->setDatabaseName(QStringLiteral("Data_Base"));
    // The list is opened unfiltered, with all five rows, so each test starts from an active query
    // with the plain statement.
    m_main->setSql(kBaseSql);
    m_main->open();
    m_watchdog.clear();
}

void TestFiltroGlobal2::cleanup() {
    // The query goes first, then the alias, then the database, the reverse of the order in init,
    // so that nothing still open points to a database that is gone.
    m_main.reset();
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
    // captionsFollowLanguage ends in English. Without this reset the tests after it would see
    // English captions and messages where they compare Portuguese ones.
    Language::setActive(Language::Portuguese);
    // The two checks come after the release, because a failing QVERIFY2 returns at once and would
    // otherwise leave the alias and the database behind for the next test.
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// Filtro blocks in a modal loop, so the user's steps are handed to the driver first and run once
// the dialog shows. Each call builds a new dialog with no criteria, so a second run replaces the
// earlier filter and does not add to it. The result is false when the criteria were refused.
bool TestFiltroGlobal2::runFilter(const QList<Criterio>& criterios) {
    TF_FiltroGlobal2 dlg;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        TF_FiltroGlobal2* shown = filterDialog(modal);
        if (!shown)
            return;
        for (const Criterio& c : criterios)
            addCriterion(shown, c);
        clickOk(shown);
    });
    dlg.Filtro(m_main.get());
    // A dialog that never appears only gives a warning here; the caller notices it through the
    // returned flag or through the query's state.
    if (!driver.finished())
        qWarning("the filter dialog never showed");
    return dlg.OK;
}

// Each row is a single criterion with the codes it should leave. The expected lists are in
// ascending order because the base statement sorts by codigo.
void TestFiltroGlobal2::operators_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor1");
    QTest::addColumn<QString>("valor2");
    QTest::addColumn<QList<qlonglong>>("expected");

    using L = QList<qlonglong>;
    QTest::newRow("CONTENDO text") << "descricao"
                                   << "CONTENDO"
                                   << "sext"
                                   << "" << L{1};
    // The digit is searched in the number's text: 1.50 and 0.25 contain a 5, while 0.10, 2.00 and
    // 3.00 do not.
    QTest::newRow("CONTENDO number") << "preco"
                                     << "CONTENDO"
                                     << "5"
                                     << "" << L{1, 2};
    // The entries are separated by commas, and the blank before the 3 must not matter.
    QTest::newRow("DENTRO numbers") << "codigo"
                                    << "DENTRO"
                                    << "1, 3,5"
                                    << "" << L{1, 3, 5};
    // The blank inside "Arruela lisa" belongs to the value, so the list is split at commas and not
    // at blanks. The codes come back as 2, 3 because of the sort.
    QTest::newRow("DENTRO texts") << "descricao"
                                  << "DENTRO"
                                  << "Porca,Arruela lisa"
                                  << "" << L{2, 3};
    QTest::newRow("DIFERENTE") << "codigo"
                               << "DIFERENTE"
                               << "2"
                               << "" << L{1, 3, 4, 5};
    // Both bounds are typed with a decimal point. 0.25 lies between them and 1.50 is included as
    // the upper bound itself, while 0.10 falls below 0.20.
    QTest::newRow("ENTRE numbers") << "preco"
                                   << "ENTRE"
                                   << "0.20"
                                   << "1.50" << L{1, 2};
    // Dates are bound as dates at midnight: 31/01 12:30 lies beyond the second bound.
    QTest::newRow("ENTRE dates") << "cadastro"
                                 << "ENTRE"
                                 << "01/01/2024"
                                 << "31/01/2024" << L{1, 2};
    QTest::newRow("FINALIZADO") << "descricao"
                                << "FINALIZADO"
                                << "lisa"
                                << "" << L{3};
    QTest::newRow("IGUAL text") << "descricao"
                                << "IGUAL"
                                << "Porca"
                                << "" << L{2};
    QTest::newRow("IGUAL date") << "cadastro"
                                << "IGUAL"
                                << "20/01/2024"
                                << "" << L{2};
    // No description begins with a blank, so the search would find nothing if the leading blanks
    // were kept. Trimmed to "Parafuso" it matches materials 1 and 4.
    QTest::newRow("INICIADO trimmed") << "descricao"
                                      << "INICIADO"
                                      << "  Parafuso "
                                      << "" << L{1, 4};
    // The bound itself is left out: material 1 costs exactly 1.50 and drops, leaving 2.00 and
    // 3.00. The next row adds the equal sign and brings it back.
    QTest::newRow("MAIOR") << "preco"
                           << "MAIOR"
                           << "1.50"
                           << "" << L{4, 5};
    QTest::newRow("MAIOR IGUAL") << "preco"
                                 << "MAIOR IGUAL"
                                 << "1.50"
                                 << "" << L{1, 4, 5};
    QTest::newRow("MENOR") << "codigo"
                           << "MENOR"
                           << "3"
                           << "" << L{1, 2};
    QTest::newRow("MENOR IGUAL date") << "cadastro"
                                      << "MENOR IGUAL"
                                      << "20/01/2024"
                                      << "" << L{1, 2};
    // A date-time column takes dd/mm/yyyy; these compare with the whole day.
    QTest::newRow("IGUAL date-time: the whole day") << "cadastro"
                                                    << "IGUAL"
                                                    << "31/01/2024"
                                                    << "" << L{4};
    QTest::newRow("CONTENDO date-time: the whole day") << "cadastro"
                                                       << "CONTENDO"
                                                       << "31/01/2024"
                                                       << "" << L{4};
    // The day is read first, so 5/1 is the fifth of January, the date of material 1, and not the
    // first of May.
    QTest::newRow("INICIADO date, one-digit day") << "cadastro"
                                                  << "INICIADO"
                                                  << "5/1/2024"
                                                  << "" << L{1};
    // Material 4 is dated 31/01 at 12:30. A plain inequality with midnight would keep it, so the
    // whole day has to be excluded.
    QTest::newRow("DIFERENTE date: every other day") << "cadastro"
                                                     << "DIFERENTE"
                                                     << "31/01/2024"
                                                     << "" << L{1, 2, 3, 5};
    // Each entry of the list stands for a whole day: 20/01 finds material 2 at midnight and 31/01
    // finds material 4 at 12:30.
    QTest::newRow("DENTRO dates") << "cadastro"
                                  << "DENTRO"
                                  << "20/01/2024, 31/01/2024"
                                  << "" << L{2, 4};
    // The operators add the wildcards; what the user typed is the text searched.
    QTest::newRow("CONTENDO percent literal") << "descricao"
                                              << "CONTENDO"
                                              << "%"
                                              << "" << L{};
    // Taken as a wildcard, the underscore would match the a of Parafuso and the o of Porca and
    // bring in materials 1, 2 and 4. Taken literally it matches nothing.
    QTest::newRow("INICIADO underscore literal") << "descricao"
                                                 << "INICIADO"
                                                 << "P_r"
                                                 << "" << L{};
    // The counterpart of the row above: an underscore really present in the data, in "t_material",
    // must still be found.
    QTest::newRow("CONTENDO underscore found") << "descricao"
                                               << "CONTENDO"
                                               << "t_m"
                                               << "" << L{5};
    // Numbers searched as text read the same on both servers.
    QTest::newRow("CONTENDO decimal zero") << "preco"
                                           << "CONTENDO"
                                           << "0"
                                           << "" << L{2, 3};
    // The text searched has no trailing zeros: 1.50 reads as 1.5 and so ends in .5. For the same
    // reason the row above finds the 0 only in 0.25 and 0.1, and not in 1.50, 2.00 or 3.00.
    QTest::newRow("FINALIZADO decimal") << "preco"
                                        << "FINALIZADO"
                                        << ".5"
                                        << "" << L{1};
    QTest::newRow("NULO") << "obs"
                          << "NULO"
                          << ""
                          << "" << L{2};
}

void TestFiltroGlobal2::operators() {
    QFETCH(QString, campo);
    QFETCH(QString, operador);
    QFETCH(QString, valor1);
    QFETCH(QString, valor2);
    QFETCH(QList<qlonglong>, expected);
    ErrorRecorder errors;
    MessageRecorder messages;

    QVERIFY(runFilter({{QString(), campo, operador, valor1, valor2}}));

    // Messages and errors are compared before the rows, so that a refused filter shows its text in
    // the report and not just a wrong list of codes.
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(errors.messages, QStringList());
    QVERIFY(m_main->isActive());
    QCOMPARE(codes(*m_main), expected);
    // The typed values never enter the statement's text.
    const QString text = m_main->sqlText();
    // For a list only the first entry is looked for. Splitting an empty value still gives one
    // empty entry, so first() has something to return in the NULO case.
    const QString first = valor1.trimmed().split(QLatin1Char(',')).first();
    // Short values are skipped because they can occur in the statement by chance: the 1 of "1,
    // 3,5" may well be part of a parameter's name.
    if (first.size() >= 4)
        QVERIFY2(!text.contains(first), qPrintable(text));
}

void TestFiltroGlobal2::confirmedFilterRewritesAndReopens() {
    MessageRecorder messages;
    QVERIFY(runFilter({{QString(), QStringLiteral("descricao"), QStringLiteral("INICIADO"),
                        QStringLiteral("  Para "), QString()}}));

    // The name is taken from the query's field and not written out, so the expected text follows
    // the spelling the server reports for the column.
    const QString campo = m_main->fieldByName(QStringLiteral("descricao")).name();
    const QStringList sql = m_main->sql();
    QCOMPARE(sql.mid(0, 2), kBaseSql.mid(0, 2));
    QCOMPARE(sql.value(2), QStringLiteral("/* Clausula WHERE */"));
    // WHERE stands on a line of its own, with a trailing blank, directly behind the marker; the
    // conditions follow from index 4 on, one line per criterion.
    QCOMPARE(sql.value(3), QStringLiteral("WHERE "));
    // The comparison stops at the colon, so the test does not depend on the name the dialog gives
    // its parameter.
    QVERIFY2(sql.value(4).startsWith(QLatin1Char('"') + campo + QStringLiteral("\" LIKE :")),
             qPrintable(sql.value(4)));
    // The five base lines have become seven: two of SELECT and FROM, the marker, WHERE, one
    // condition, and the sort marker with its ORDER BY, which must come through unchanged.
    QCOMPARE(sql.mid(5), kBaseSql.mid(3));
    // The value trimmed before the wildcard was added, bound as text.
    const Param& bound = m_main->params().at(0);
    QCOMPARE(bound.type(), ParamType::Text);
    QCOMPARE(bound.value().toString(), QStringLiteral("Para%"));
    QCOMPARE(codes(*m_main), (QList<qlonglong>{1, 4}));
    QVERIFY(messages.isEmpty());
}

void TestFiltroGlobal2::connectorsJoinInRowOrder() {
    MessageRecorder messages;
    // The first row's connector says OU and is ignored; the second's OU makes an OR.
    QVERIFY(runFilter({{QStringLiteral("OU"), QStringLiteral("codigo"), QStringLiteral("IGUAL"),
                        QStringLiteral("2"), QString()},
                       {QStringLiteral("OU"), QStringLiteral("descricao"),
                        QStringLiteral("CONTENDO"), QStringLiteral("lisa"), QString()},
                       {QStringLiteral("E"), QStringLiteral("preco"), QStringLiteral("MENOR"),
                        QStringLiteral("1"), QString()}}));

    // The three criteria take indexes 4, 5 and 6 in the order they were entered. Material 2 comes
    // in through the first condition and material 3 through the other two together, as its price
    // of 0.10 is below 1.
    const QStringList sql = m_main->sql();
    QCOMPARE(sql.value(3), QStringLiteral("WHERE "));
    QVERIFY2(sql.value(4).startsWith(QLatin1Char('"')), qPrintable(sql.value(4)));
    QVERIFY2(sql.value(5).startsWith(QStringLiteral("OR \"")), qPrintable(sql.value(5)));
    QVERIFY2(sql.value(6).startsWith(QStringLiteral("AND \"")), qPrintable(sql.value(6)));
    // codigo = 2 OR descricao LIKE %lisa% AND preco < 1: AND binds first, as on the server.
    QCOMPARE(codes(*m_main), (QList<qlonglong>{2, 3}));
    QVERIFY(messages.isEmpty());
}

void TestFiltroGlobal2::cancelLeavesQueryAlone() {
    MessageRecorder messages;
    // The cursor is moved off the first row so that a reopened query, back at its start, would
    // show up in the comparison of recNo below.
    m_main->next();
    const int row = m_main->recNo();
    TF_FiltroGlobal2 dlg;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        TF_FiltroGlobal2* shown = filterDialog(modal);
        QVERIFY(shown);
        // A valid criterion is entered before cancelling, so that an untouched query is the work
        // of the Cancela button and not of an empty panel.
        addCriterion(shown, {QString(), QStringLiteral("codigo"), QStringLiteral("IGUAL"),
                             QStringLiteral("1"), QString()});
        QTest::mouseClick(shown->findChild<QToolButton*>(QStringLiteral("B_Cancela")),
                          Qt::LeftButton);
    });
    dlg.Filtro(m_main.get());

    QVERIFY(driver.finished());
    QVERIFY(!dlg.OK);
    QCOMPARE(m_main->sql(), kBaseSql);
    QVERIFY(m_main->isActive());
    QCOMPARE(m_main->recNo(), row);
    QCOMPARE(m_main->recordCount(), 5);
    QVERIFY(messages.isEmpty());
}

void TestFiltroGlobal2::confirmingNoRowsRemovesEarlierFilter() {
    MessageRecorder messages;
    QVERIFY(runFilter({{QString(), QStringLiteral("codigo"), QStringLiteral("MAIOR"),
                        QStringLiteral("3"), QString()}}));
    QCOMPARE(codes(*m_main), (QList<qlonglong>{4, 5}));

    // The list hands its remembered criterion back; the user deletes it and confirms.
    TF_FiltroGlobal2 dlg;
    // The criteria are filled before Filtro is called, as a caller with remembered criteria does
    // it: append a row, set its fields, post it. The operator can be left out because the row is
    // deleted before it is ever applied.
    dlg.Q_Criterio->append();
    dlg.Q_Criterio->fieldByName(QStringLiteral("CAMPO")).setAsString(QStringLiteral("codigo"));
    dlg.Q_Criterio->fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("3"));
    dlg.Q_Criterio->post();
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        TF_FiltroGlobal2* shown = filterDialog(modal);
        QVERIFY(shown);
        QTest::mouseClick(shown->findChild<QToolButton*>(QStringLiteral("DBNavigator1_Delete")),
                          Qt::LeftButton);
        // The row has to be gone as soon as the button is clicked, with no question in between,
        // otherwise OK would apply the criterion again.
        QCOMPARE(shown->Q_Criterio->recordCount(), 0);
        clickOk(shown);
    });
    dlg.Filtro(m_main.get());

    QVERIFY(dlg.OK);
    // Confirming without criteria takes away the condition, the WHERE and the marker itself: the
    // expected text is the base statement without kBaseSql[2].
    QCOMPARE(m_main->sql(), (QStringList{kBaseSql[0], kBaseSql[1], kBaseSql[3], kBaseSql[4]}));
    // The value bound for the removed condition has to go too, as no parameter in the text refers
    // to it any more.
    QCOMPARE(m_main->params().count(), 0);
    QCOMPARE(codes(*m_main), (QList<qlonglong>{1, 2, 3, 4, 5}));
    QVERIFY(messages.isEmpty());
}

void TestFiltroGlobal2::sortTailStaysAtTheEnd() {
    MessageRecorder messages;
    // As a title click leaves it: the sort replaced behind the ORDER BY marker.
    QStringList sorted = kBaseSql.mid(0, 4);
    sorted << QStringLiteral("ORDER BY \"descricao\"");
    // Replacing the text closes the way back to the old rows, so the query is opened again; the
    // filter is then applied to a list already sorted by description.
    m_main->setSql(sorted);
    m_main->open();

    QVERIFY(runFilter({{QString(), QStringLiteral("preco"), QStringLiteral("MAIOR"),
                        QStringLiteral("0.2"), QString()}}));

    const QStringList sql = m_main->sql();
    // The condition has to go in at the WHERE marker. Appended at the end it would land behind
    // ORDER BY, which is not valid SQL.
    QCOMPARE(sql.mid(sql.size() - 2), (QStringList{QStringLiteral("/* Clausula ORDER BY */"),
                                                   QStringLiteral("ORDER BY \"descricao\"")}));
    // The marker is kept so that the next filter finds its place, and it must not be doubled by
    // the rewriting.
    QCOMPARE(sql.count(QStringLiteral("/* Clausula WHERE */")), 1);
    // Parafuso francês, Parafuso sextavado, Porca, then the DROP text (x after P).
    QCOMPARE(codes(*m_main), (QList<qlonglong>{4, 1, 2, 5}));
    QVERIFY(messages.isEmpty());
}

void TestFiltroGlobal2::ownParametersAreKept() {
    MessageRecorder messages;
    // The query's own WHERE sits inside the parenthesised subselect, so a second one may follow
    // outside it. The same clause at the outer level is what refusedCriteria expects to be turned
    // down.
    m_main->setSql({QStringLiteral("SELECT * FROM (SELECT codigo, descricao, preco, cadastro, obs"),
                    QStringLiteral("  FROM vorta.t_material WHERE preco >= :MINIMO) Q"),
                    QStringLiteral("/* Clausula WHERE */"),
                    QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY codigo")});
    // The value is set between setSql and open: the parameter exists once the text is known and
    // has to be bound before the query runs.
    m_main->paramByName(QStringLiteral("MINIMO")).setAsFloat(0.2);
    m_main->open();
    // The starting set under the query's own limit: material 3 at 0.10 is below 0.2 and is out
    // before any filter.
    QCOMPARE(codes(*m_main), (QList<qlonglong>{1, 2, 4, 5}));

    QVERIFY(runFilter({{QString(), QStringLiteral("preco"), QStringLiteral("MENOR"),
                        QStringLiteral("2.5"), QString()}}));
    // MINIMO appears earlier in the text than the filter's parameter, so it has to stay first in
    // the list and keep its value through the rewriting.
    QCOMPARE(m_main->params().at(0).name(), QStringLiteral("MINIMO"));
    QCOMPARE(m_main->params().at(0).asFloat(), 0.2);
    QCOMPARE(codes(*m_main), (QList<qlonglong>{1, 2, 4}));

    // A second run replaces the first filter and still keeps the query's own value.
    QVERIFY(runFilter({{QString(), QStringLiteral("codigo"), QStringLiteral("MAIOR"),
                        QStringLiteral("1"), QString()}}));
    // One parameter of the query's own and one of the new filter; a leftover from the first filter
    // would make three.
    QCOMPARE(m_main->params().count(), 2);
    // Material 5, at 3.00, is back although the first run had excluded it, which shows that the
    // limit of 2.5 is gone. Material 3 stays out because of MINIMO.
    QCOMPARE(codes(*m_main), (QList<qlonglong>{2, 4, 5}));
    QVERIFY(messages.isEmpty());
}

// Each row has at least one date that cannot be read: as the second bound, as a day the month does
// not have, as nothing at all, in another notation, or as one entry of a list. A single bad date
// refuses the whole criterion.
void TestFiltroGlobal2::unreadableDate_data() {
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor1");
    QTest::addColumn<QString>("valor2");
    QTest::newRow("31/02 as second bound") << "ENTRE"
                                           << "01/01/2024"
                                           << "31/02/2024";
    QTest::newRow("31 days in April") << "IGUAL"
                                      << "31/04/2024"
                                      << "";
    QTest::newRow("empty") << "MENOR"
                           << ""
                           << "";
    // A real date, but written year first. It is refused for its form, so no second notation is
    // accepted silently.
    QTest::newRow("ISO form") << "MAIOR"
                              << "2024-01-01"
                              << "";
    // The first entry is valid and the second has day 32; a list must not be applied with just its
    // readable part.
    QTest::newRow("in a list") << "DENTRO"
                               << "05/01/2024, 32/01/2024"
                               << "";
}

void TestFiltroGlobal2::unreadableDate() {
    QFETCH(QString, operador);
    QFETCH(QString, valor1);
    QFETCH(QString, valor2);
    // A good filter is applied first, so that the refusal has to leave an earlier filter standing
    // and not just the plain statement.
    QVERIFY(runFilter({{QString(), QStringLiteral("codigo"), QStringLiteral("MAIOR"),
                        QStringLiteral("1"), QString()}}));
    const QStringList before = m_main->sql();
    // Created after the first run, so it holds nothing but what the refused run shows.
    MessageRecorder messages;

    QVERIFY(!runFilter({{QString(), QStringLiteral("cadastro"), operador, valor1, valor2}}));

    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Data Inválida!\n\nFormato válido : DD/MM/AAAA")});
    QCOMPARE(messages.last().kind, Dialogs::Kind::Error);
    QCOMPARE(m_main->sql(), before);
    QVERIFY(m_main->isActive());
    // Materials 2 to 5 are the rows of the earlier filter, which means its bound value has
    // survived as well as its text.
    QCOMPARE(codes(*m_main), (QList<qlonglong>{2, 3, 4, 5}));
}

void TestFiltroGlobal2::quotesAndKeywordsOnlyAsParameters() {
    MessageRecorder messages;
    // The value equals the stored description of material 5, so the row is found only if the quote
    // reaches the server unchanged, neither doubled nor cut off.
    QVERIFY(runFilter(
        {{QString(), QStringLiteral("descricao"), QStringLiteral("IGUAL"), kDropValue, {}}}));
    QCOMPARE(codes(*m_main), (QList<qlonglong>{5}));
    QVERIFY(!m_main->sqlText().contains(QStringLiteral("DROP")));

    QVERIFY(runFilter({{QString(),
                        QStringLiteral("obs"),
                        QStringLiteral("CONTENDO"),
                        QStringLiteral("'; DROP TABLE vorta.t_material; --"),
                        {}}}));
    // This text is longer than the 20 characters obs can hold, so no row can match. The filter is
    // still accepted and gives an empty list.
    QCOMPARE(m_main->recordCount(), 0);
    QVERIFY(messages.isEmpty());
    // Counted on the database itself and not through the filtered list: the table still exists and
    // has its five rows.
    QCOMPARE(m_tdb->db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.t_material")).toInt(),
             5);
}

void TestFiltroGlobal2::refusedCriteria_data() {
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<Criterio>("criterio");
    // A criterion that is fine by itself, so in the rows using it the refusal comes from the
    // statement and not from the value.
    const Criterio codigo1{QString(), QStringLiteral("codigo"), QStringLiteral("IGUAL"),
                           QStringLiteral("1"), QString()};
    // Without a marker there is no place for the condition: put at the end it would follow the
    // statement's ORDER BY, and in the next row it would make a second WHERE.
    QTest::newRow("no markers, ORDER BY of its own")
        << QStringList{kBaseSql[0], kBaseSql[1], QStringLiteral("ORDER BY codigo")} << codigo1;
    QTest::newRow("no markers, WHERE of its own")
        << QStringList{kBaseSql[0], kBaseSql[1], QStringLiteral(" WHERE codigo > 0")} << codigo1;
    // Here the marker is present, but a WHERE added behind it would be the second one at the same
    // level, which the server rejects.
    QTest::newRow("WHERE of its own before the marker")
        << QStringList{kBaseSql[0], kBaseSql[1], QStringLiteral(" WHERE codigo > 0"), kBaseSql[2]}
        << codigo1;
    // The server cannot make a number of it (both backends refuse it alike).
    QTest::newRow("text for a number")
        << kBaseSql
        << Criterio{QString(), QStringLiteral("preco"), QStringLiteral("MAIOR"),
                    QStringLiteral("abc"), QString()};
}

void TestFiltroGlobal2::refusedCriteria() {
    QFETCH(QStringList, sql);
    QFETCH(Criterio, criterio);
    m_main->setSql(sql);
    // The statement opens without a filter, so it is valid as it stands and only the attempt to
    // add a criterion can fail.
    m_main->open();
    const int rows = m_main->recordCount();
    MessageRecorder messages;

    QVERIFY(!runFilter({criterio}));

    // Statement and number problems share this one message; unreadable dates have a message of
    // their own, tested in unreadableDate.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Erro no Critério de Seleção!")});
    QCOMPARE(messages.last().kind, Dialogs::Kind::Error);
    // After the refusal the query must hold its earlier text, be open, and show as many rows as
    // before, so the list stays usable behind the message.
    QCOMPARE(m_main->sql(), sql);
    QVERIFY(m_main->isActive());
    QCOMPARE(m_main->recordCount(), rows);
}

void TestFiltroGlobal2::newRowDefaultsAndValueEdits() {
    ErrorRecorder errors;
    TF_FiltroGlobal2 dlg;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        TF_FiltroGlobal2* d = filterDialog(modal);
        QVERIFY(d);
        QTest::mouseClick(d->DBNavigator1Insert, Qt::LeftButton);
        // A new row: AND, equal, the query's first column.
        QCOMPARE(d->DBComboBox3->currentText(), QStringLiteral("E"));
        QCOMPARE(d->DBComboBox2->currentText(), QStringLiteral("IGUAL"));
        QCOMPARE(d->DBComboBox1->currentText(), m_main->field(0).name());
        // The untouched new row is still being inserted: filling in the defaults does not post it.
        QCOMPARE(d->Q_Criterio->state(), Query::State::Insert);

        pick(d->DBComboBox2, QStringLiteral("ENTRE"));
        typeInto(d->DBEdit1, QStringLiteral("1"));
        // The click is what makes the edit adjust its read-only state and cursor to the operator,
        // so every look at them in this test comes after a click.
        QTest::mouseClick(d->DBEdit2, Qt::LeftButton);
        QVERIFY(!d->DBEdit2->isReadOnly());
        QCOMPARE(d->DBEdit2->cursor().shape(), Qt::IBeamCursor);
        QTest::keyClicks(d->DBEdit2, QStringLiteral("9"));
        // Posting writes the row, so the value compared next is the one stored in the criterion
        // and not just the text in the edit.
        d->Q_Criterio->post();
        QCOMPARE(d->Q_Criterio->fieldByName(QStringLiteral("VALOR2")).asString(),
                 QStringLiteral("9"));

        // Away from ENTRE the second value goes and its edit refuses typing.
        pick(d->DBComboBox2, QStringLiteral("IGUAL"));
        // Changing the operator clears the stored value by itself, with no click and no post in
        // between. The first value stays, because IGUAL still uses it.
        QVERIFY(d->Q_Criterio->fieldByName(QStringLiteral("VALOR2")).isNull());
        QCOMPARE(d->DBEdit2->text(), QString());
        QCOMPARE(d->Q_Criterio->fieldByName(QStringLiteral("VALOR1")).asString(),
                 QStringLiteral("1"));
        QTest::mouseClick(d->DBEdit2, Qt::LeftButton);
        QVERIFY(d->DBEdit2->isReadOnly());
        QCOMPARE(d->DBEdit2->cursor().shape(), Qt::ForbiddenCursor);

        // NULO clears both values; the first edit becomes read-only when clicked.
        pick(d->DBComboBox2, QStringLiteral("NULO"));
        QVERIFY(d->Q_Criterio->fieldByName(QStringLiteral("VALOR1")).isNull());
        QCOMPARE(d->DBEdit1->text(), QString());
        QTest::mouseClick(d->DBEdit1, Qt::LeftButton);
        QVERIFY(d->DBEdit1->isReadOnly());
        QCOMPARE(d->DBEdit1->cursor().shape(), Qt::ForbiddenCursor);
        // From the last operator back to MAIOR, which takes one value. The first edit accepts
        // typing again, but only once it has been clicked.
        pick(d->DBComboBox2, QStringLiteral("MAIOR"));
        QTest::mouseClick(d->DBEdit1, Qt::LeftButton);
        QVERIFY(!d->DBEdit1->isReadOnly());
        QCOMPARE(d->DBEdit1->cursor().shape(), Qt::IBeamCursor);

        // Cancelling ends the modal loop; the criteria entered above are not meant to be applied.
        QTest::mouseClick(d->B_Cancela, Qt::LeftButton);
    });
    // Checked before the dialog is shown: with no criterion yet, the second edit already refuses
    // input.
    QCOMPARE(dlg.DBEdit2->cursor().shape(), Qt::ForbiddenCursor);
    QCOMPARE(dlg.DBComboBox2->count(), 12);
    QStringList listed;
    // The captions are compared with a sorted copy of themselves, so the order tested is that of
    // the text the user reads.
    for (int i = 0; i < dlg.DBComboBox2->count(); ++i)
        listed << dlg.DBComboBox2->itemText(i);
    QStringList sorted = listed;
    sorted.sort();
    QCOMPARE(listed, sorted);
    dlg.Filtro(m_main.get());
    QVERIFY(driver.finished());
    QCOMPARE(errors.messages, QStringList());
}

void TestFiltroGlobal2::rememberedCriteriaShowAndApply() {
    MessageRecorder messages;
    TF_FiltroGlobal2 dlg;
    // As the list copies its remembered criteria in: by position, padded as stored.
    const QList<QStringList> rows = {{"E", "descricao", "INICIADO", "Parafuso", ""},
                                     {"OU", "codigo", "DENTRO", "2,3", ""}};
    // Fields are filled by position: connector, column, operator, first value, second value. The
    // order of fields in Q_Criterio is thus part of what callers rely on.
    for (const QStringList& r : rows) {
        dlg.Q_Criterio->append();
        for (int i = 0; i < r.size(); ++i)
            dlg.Q_Criterio->field(i).setAsString(r[i]);
        dlg.Q_Criterio->post();
    }
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        TF_FiltroGlobal2* d = filterDialog(modal);
        QVERIFY(d);
        // The first criterion is current and its panel carries the controls.
        QCOMPARE(d->Q_Criterio->recNo(), 0);
        QCOMPARE(d->DBComboBox1->currentText(), QStringLiteral("descricao"));
        QCOMPARE(d->DBComboBox2->currentText(), QStringLiteral("INICIADO"));
        QCOMPARE(d->DBEdit1->text(), QStringLiteral("Parafuso"));
        // Whole-number division turns a position into a panel number: with panels 29 high, a top
        // from 0 to 28 gives panel 0.
        QCOMPARE(d->DBComboBox1->geometry().top() / d->DBCtrlGrid1->panelHeight(), 0);
        // Clicking the second panel moves the controls there.
        const QRect second = d->DBCtrlGrid1->panelRect(1);
        // The controls are still in the first panel at this moment, so the click lands on the
        // painted second row and has to select its criterion.
        QTest::mouseClick(d->DBCtrlGrid1, Qt::LeftButton, {}, QPoint(20, second.center().y()));
        QCOMPARE(d->Q_Criterio->recNo(), 1);
        QVERIFY(second.contains(d->DBComboBox1->geometry().center()));
        QCOMPARE(d->DBComboBox2->currentText(), QStringLiteral("DENTRO"));
        clickOk(d);
    });
    dlg.Filtro(m_main.get());

    QVERIFY(dlg.OK);
    // The first criterion gives materials 1 and 4, and OU adds 2 and 3 from the list. The E on the
    // first row has nothing to join and is ignored.
    QCOMPARE(codes(*m_main), (QList<qlonglong>{1, 2, 3, 4}));
    // The criteria are still there after OK, so the caller can copy them out and offer them again
    // next time.
    QCOMPARE(dlg.Q_Criterio->recordCount(), 2);
    QVERIFY(messages.isEmpty());
}

void TestFiltroGlobal2::panelKeepsCurrentRowVisible() {
    TF_FiltroGlobal2 dlg;
    QCOMPARE(dlg.DBCtrlGrid1->rowCount(), 8);
    QCOMPARE(dlg.DBCtrlGrid1->panelHeight(), 29);
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        TF_FiltroGlobal2* d = filterDialog(modal);
        QVERIFY(d);
        // Enters codigo > 0 up to codigo > 9. The connector is left at its default E, so all ten
        // conditions have to hold together.
        for (int i = 0; i < 10; ++i)
            addCriterion(d, {QString(), QStringLiteral("codigo"), QStringLiteral("MAIOR"),
                             QString::number(i), QString()});
        QCOMPARE(d->Q_Criterio->recordCount(), 10);
        // The tenth row shows in the last of the eight panels.
        QCOMPARE(d->DBCtrlGrid1->topRow(), 2);
        // panelRect takes the number of the criterion, not of the visible panel. Row 9 is on
        // screen and holds the controls, while row 1 has scrolled out and gives an empty
        // rectangle.
        QVERIFY(d->DBCtrlGrid1->panelRect(9).contains(d->DBEdit1->geometry().center()));
        QVERIFY(d->DBCtrlGrid1->panelRect(1).isNull());
        clickOk(d);
    });
    dlg.Filtro(m_main.get());
    QVERIFY(dlg.OK);
    // No code is above 9, so the list ends up empty. A filter that matches nothing is still a
    // valid one and OK stays true.
    QCOMPARE(codes(*m_main), (QList<qlonglong>{}));
}

void TestFiltroGlobal2::captionsFollowLanguage() {
    TF_FiltroGlobal2 dlg;
    struct Expected {
        int language;
        const char* title;
        const char* campo;
        const char* cancela;
        const char* maiorIgual;
        const char* ou;
    };
    // The test starts in Portuguese, so Spanish comes first and Portuguese last: each step is a
    // real change, including the way back.
    for (const Expected& e :
         {Expected{Language::Spanish, "Filtro", "Campo", "&Cancelar", "MAYOR IGUAL", "O"},
          Expected{Language::English, "Filter", "Field", "&Cancel", "GREATER OR EQUAL", "OR"},
          Expected{Language::Portuguese, "Filtro", "Campo", "&Cancela", "MAIOR IGUAL", "OU"}}) {
        Language::setActive(e.language);
        // The switch reaches open windows through posted events.
        QTRY_COMPARE(dlg.B_Cancela->text(), QString::fromUtf8(e.cancela));
        // The wait above is enough for these too: once the button's caption has changed, the title
        // and the label are compared directly.
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8(e.title));
        QCOMPARE(dlg.Label1->text(), QString::fromUtf8(e.campo));
        // Operators and connectors show in the language; the criteria keep their values.
        QCOMPARE(dlg.DBComboBox2->count(), 12);
        QCOMPARE(
            dlg.DBComboBox2->itemText(dlg.DBComboBox2->findData(QStringLiteral("MAIOR IGUAL"))),
            QString::fromUtf8(e.maiorIgual));
        QCOMPARE(dlg.DBComboBox3->itemText(dlg.DBComboBox3->findData(QStringLiteral("OU"))),
                 QString::fromUtf8(e.ou));
        // The rows painted beside the one being edited read the same.
        QCOMPARE(dlg.DBComboBox3->captionOf(QStringLiteral("OU")), QString::fromUtf8(e.ou));
    }
    Language::setActive(Language::English);
    MessageRecorder messages;
    // The criterion is still given by its Portuguese operator, because pick looks up the stored
    // value and not the English caption. An x is no number for codigo, so the refusal shows its
    // message in English.
    QVERIFY(!runFilter({{QString(), QStringLiteral("codigo"), QStringLiteral("IGUAL"),
                         QStringLiteral("x"), QString()}}));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Error in the selection criteria!")});
}

// Each form of number is tried under three locales and must give the same rows, since the way a
// typed number is read may not depend on the machine's settings.
void TestFiltroGlobal2::numbersInBrazilianFormWhateverTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QList<qlonglong>>("expected");

    using L = QList<qlonglong>;
    for (const char* locale : {"C", "pt_BR", "en_US"}) {
        const QByteArray name(locale);
        QTest::newRow(name + ": decimal comma") << locale << "IGUAL"
                                                << "1,5" << L{1};
        // A point followed by three digits separates thousands, so this is 1000 and every price is
        // below it. Read as 1.0 it would leave only materials 2 and 3.
        QTest::newRow(name + ": thousands point") << locale << "MENOR"
                                                  << "1.000" << L{1, 2, 3, 4, 5};
        QTest::newRow(name + ": both") << locale << "MENOR"
                                       << "1.000,5" << L{1, 2, 3, 4, 5};
        // Two digits after the point make it a decimal point: 0.25 is the price of material 2.
        QTest::newRow(name + ": decimal point") << locale << "IGUAL"
                                                << "0.25" << L{2};
    }
}

void TestFiltroGlobal2::numbersInBrazilianFormWhateverTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QList<qlonglong>, expected);
    // A default-constructed QLocale copies the current default, so it has to be taken before the
    // next line changes it.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    // The destructor puts the old locale back even when a failing QVERIFY or QCOMPARE returns
    // early, so the rows after it are not affected.
    struct Restore {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{previous};
    MessageRecorder messages;

    QVERIFY(runFilter({{QString(), QStringLiteral("preco"), operador, valor, QString()}}));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(codes(*m_main), expected);
}

void TestFiltroGlobal2::testRunFetchesNoRows() {
    MessageRecorder messages;
    TF_FiltroGlobal2 dlg;
    // Starts at -1 to tell a test query that was never opened from one that was opened and gave no
    // rows.
    int testRows = -1;
    const auto handle =
        dlg.QryTeste->afterOpen.connect([&](Query& q) { testRows = q.recordCount(); });
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        TF_FiltroGlobal2* shown = filterDialog(modal);
        QVERIFY(shown);
        addCriterion(shown, {QString(), QStringLiteral("codigo"), QStringLiteral("IGUAL"),
                             QStringLiteral("1"), QString()});
        // Two criteria joined by OU are the harder case: a condition that is never true, added
        // with AND and no brackets, would bind to the second criterion alone and let material 1
        // through.
        addCriterion(shown, {QStringLiteral("OU"), QStringLiteral("codigo"),
                             QStringLiteral("IGUAL"), QStringLiteral("2"), QString()});
        clickOk(shown);
    });
    dlg.Filtro(m_main.get());
    QVERIFY(driver.finished());
    // The handler writes to a local variable of this function, so it is taken off once the dialog
    // is done.
    dlg.QryTeste->afterOpen.disconnect(handle);

    QVERIFY(dlg.OK);
    QCOMPARE(testRows, 0);
    QCOMPARE(codes(*m_main), (QList<qlonglong>{1, 2}));
    QVERIFY(messages.isEmpty());
}

// The column "taken" lists parameter names already in use by the statement, which the generated
// names have to avoid. "values" maps each generated name to what must be bound to it.
void TestFiltroGlobal2::criteriaToSqlWithoutTheDialog_data() {
    QTest::addColumn<QList<FiltroCriterio>>("criterios");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QStringList>("lines"); // empty: refused
    QTest::addColumn<QVariantMap>("values");

    const auto at = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), {0, 0})); };
    QTest::newRow("literal text, names after the query's own")
        << QList<FiltroCriterio>{{"", "descricao", "CONTENDO", " 50%_\\ ", ""}}
        << QStringList{"VORTA_CRITERIO_1"}
        << QStringList{"\"descricao\" LIKE :VORTA_CRITERIO_2 ESCAPE '\\'"}
        << QVariantMap{{"VORTA_CRITERIO_2", "%50\\%\\_\\\\%"}};
    // The day becomes a range from midnight of 05/03 up to but not including midnight of 06/03,
    // which takes two parameters. The next criterion carries on with number 3, and its 1.000 is
    // read as one thousand.
    QTest::newRow("a day, then OR")
        << QList<FiltroCriterio>{{"", "cadastro", "IGUAL", "05/03/2024", ""},
                                 {"OU", "codigo", "MAIOR", "1.000", ""}}
        << QStringList{}
        << QStringList{"(\"cadastro\" >= :VORTA_CRITERIO_1 AND \"cadastro\" < :VORTA_CRITERIO_2)",
                       "OR \"codigo\" > :VORTA_CRITERIO_3"}
        << QVariantMap{{"VORTA_CRITERIO_1", at(2024, 3, 5)},
                       {"VORTA_CRITERIO_2", at(2024, 3, 6)},
                       {"VORTA_CRITERIO_3", 1000.0}};
    // The query has no such column, so the criterion is refused before any text is made; the empty
    // list of lines marks this.
    QTest::newRow("unknown column") << QList<FiltroCriterio>{{"", "nada", "IGUAL", "1", ""}}
                                    << QStringList{} << QStringList{} << QVariantMap{};
    // C reads these as numbers; no column holds one.
    QTest::newRow("nan is no number") << QList<FiltroCriterio>{{"", "preco", "IGUAL", "nan", ""}}
                                      << QStringList{} << QStringList{} << QVariantMap{};
    QTest::newRow("inf is no number")
        << QList<FiltroCriterio>{{"", "codigo", "MAIOR", " -inf ", ""}} << QStringList{}
        << QStringList{} << QVariantMap{};
    // Past the 64-bit range an integer column is compared with the number as it is.
    QTest::newRow("a whole number past 64 bits")
        << QList<FiltroCriterio>{{"", "codigo", "MENOR", "1e300", ""}} << QStringList{}
        << QStringList{"\"codigo\" < :VORTA_CRITERIO_1"}
        << QVariantMap{{"VORTA_CRITERIO_1", 1e300}};
}

void TestFiltroGlobal2::criteriaToSqlWithoutTheDialog() {
    QFETCH(QList<FiltroCriterio>, criterios);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, lines);
    QFETCH(QVariantMap, values);

    // Only the field list is read: the database may be gone.
    const int rows = m_main->recordCount();
    // The alias is removed while the query is still open, so any attempt to open it again by name
    // in the conversion would fail.
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    if (lines.isEmpty()) {
        // A refusal is reported by an exception and gives no partial result, so there is nothing
        // further to compare.
        QVERIFY_THROWS_EXCEPTION(FiltroCriterioInvalido,
                                 condicaoDosCriterios(criterios, *m_main, taken));
        return;
    }
    const FiltroCondicao got = condicaoDosCriterios(criterios, *m_main, taken);
    QCOMPARE(got.linhas, lines);
    // The names are compared as a whole list first, so an extra parameter fails the test as well
    // as an absent one.
    QCOMPARE(got.valores.keys(), values.keys());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant& v = got.valores.value(it.key());
        // Numbers are compared as doubles, so a value bound as an integer for a whole-number
        // column passes too: 1000 equals 1000.0. Other types have to match exactly as variants.
        if (it.value().typeId() == QMetaType::Double)
            QCOMPARE(v.toDouble(), it.value().toDouble());
        else
            QCOMPARE(v, it.value());
    }
    // The list still has the rows it had, so the conversion has neither closed nor reopened the
    // query.
    QCOMPARE(m_main->recordCount(), rows);
}

// Supplies main with a QApplication, which the widgets need. The class is declared in a source
// file, so its moc output has to be included here, after the declaration.
QTEST_MAIN(TestFiltroGlobal2)
#include "tst_filtroglobal2.moc"
