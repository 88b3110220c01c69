// The first generation of the lookup dialog: the caller's statement compares a column with
// :WordSearch, the dialog only supplies the pattern; the title sort rewrites the statement.
#include "C_PesquisaGlobal.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "LookupTestSupport.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "TestDatabase.h"
#include "UiChecks.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include <memory>

using namespace vorta;
using namespace vorta::test;

namespace {

// A null name does not match LIKE, so item 7 stays out even for %%, and ORDER BY codigo fixes the
// order the tests compare.
const QString kSearched = QStringLiteral(
    "SELECT codigo, nome, valor FROM vorta.t_item WHERE UPPER(nome) LIKE :WordSearch "
    "ORDER BY codigo");

} // namespace

// One dialog serves the whole suite while each test gets a new LookupWorld, so what a test leaves
// in the dialog is still there for the next. Lookups go through open(), which sets the text and
// both fields again.
class TstPesquisaGlobal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showStartsWithAnEmptyPattern();
    void searchModes_data();
    void searchModes();
    void resultsOfTheConfirmedRow();
    void withoutWordSearch();
    void titleSortAlternates();
    void titleSortFailureRestoresStatement();
    void boundValuesAndLiteralText();

private:
    // Sets the statement on each call, because the searches and title sorts of an earlier lookup
    // may have rewritten it. resultField counts from 1. The call blocks until the dialog closes,
    // so the ModalDriver steps have to be queued before it; a cancelled lookup returns null.
    QVariant open(const QString& sql, int resultField, bool wordSearch,
                  const QVariantMap& values = {});

    std::unique_ptr<LookupWorld> m_world;
};

void TstPesquisaGlobal::initTestCase() {
    QVERIFY(createF_PesquisaGlobal());
}

void TstPesquisaGlobal::cleanupTestCase() {
    destroyF_PesquisaGlobal();
    QVERIFY(!F_PesquisaGlobal());
}

void TstPesquisaGlobal::init() {
    m_world = std::make_unique<LookupWorld>();
}

void TstPesquisaGlobal::cleanup() {
    const QString wrong = endLookupWorld(m_world);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// As a caller of this generation does it: the statement into the query, then the two fields.
QVariant TstPesquisaGlobal::open(const QString& sql, int resultField, bool wordSearch,
                                 const QVariantMap& values) {
    TF_PesquisaGlobal* f = F_PesquisaGlobal();
    f->Query->close();
    f->Query->setSqlText(sql);
    f->ResultField = resultField;
    f->WordSearch = wordSearch;
    return f->Open(values);
}

// Opens the dialog twice. The first visit types "porca" and leaves with Escape, and the second
// must show neither the text nor a pattern made from it.
void TstPesquisaGlobal::showStartsWithAnEmptyPattern() {
    TF_PesquisaGlobal* f = F_PesquisaGlobal();
    QString text;
    QString pattern;
    QList<qlonglong> shown;
    QWidget* focus = nullptr;
    ModalDriver driver;
    driver
        .whenModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            typeText(f->Word_Search, QStringLiteral("porca"));
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        })
        .whenModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            // Read while the dialog is up, since the query is closed once it ends, and compared
            // afterwards: a failing check in here would return from the lambda alone, before the
            // Escape that closes the dialog.
            text = f->Word_Search->text();
            pattern = f->Query->paramByName(QStringLiteral("WordSearch")).asString();
            shown = codes(f->Query);
            focus = QApplication::focusWidget();
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        });
    QVERIFY(open(kSearched, 1, true).isNull());
    QVERIFY(open(kSearched, 1, true).isNull());
    QVERIFY(driver.finished());
    QCOMPARE(text, QString());
    // An empty text in content mode leaves just the two wildcards, which match the seven items
    // that have a name.
    QCOMPARE(pattern, QStringLiteral("%%"));
    QCOMPARE(shown, (QList<qlonglong>{1, 2, 3, 4, 5, 6, 8}));
    QCOMPARE(focus, f->Word_Search);
    QVERIFY(!f->Query->isActive());
}

void TstPesquisaGlobal::searchModes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<qlonglong>>("rows");

    // "sextavad" is put in capitals between wildcards, and UPPER(nome) holds it in "Parafuso
    // sextavado M8" (1) and "Porca sextavada M8" (3).
    QTest::newRow("content") << "RadioConteudo"
                             << "sextavad"
                             << "%SEXTAVAD%" << QList<qlonglong>{1, 3};
    QTest::newRow("starts with") << "RadioIniciado"
                                 << "parafuso"
                                 << "PARAFUSO%" << QList<qlonglong>{1, 2};
    // The blanks around the text are dropped; kept, they would give "% M8 ", which no name ends
    // with.
    QTest::newRow("ends with") << "RadioFinalizado"
                               << " m8 "
                               << "%M8" << QList<qlonglong>{1, 3};
    QTest::newRow("one hit does not close") << "RadioConteudo"
                                            << "allen"
                                            << "%ALLEN%" << QList<qlonglong>{2};
    // The dialog turns "leo" into capitals but not the ó, while UPPER(nome) gives "ÓLEO", so
    // nothing matches. The next data row types the capital accent and finds 4 and 5.
    QTest::newRow("accents stay as typed") << "RadioConteudo"
                                           << "óleo"
                                           << "%óLEO%" << QList<qlonglong>{};
    QTest::newRow("capital accents match") << "RadioConteudo"
                                           << "ÓLEO"
                                           << "%ÓLEO%" << QList<qlonglong>{4, 5};
}

void TstPesquisaGlobal::searchModes() {
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QList<qlonglong>, rows);

    TF_PesquisaGlobal* f = F_PesquisaGlobal();
    QString bound;
    QList<qlonglong> shown;
    QWidget* focus = nullptr;
    bool stayed = false;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        auto* radio = f->findChild<QRadioButton*>(mode);
        QVERIFY(radio);
        choose(radio);
        // Enter anywhere in the search bar searches, then goes to the grid.
        typeText(f->Word_Search, text);
        radio->setFocus();
        QTest::keyClick(radio, Qt::Key_Return);
        // Even a single hit, as with "allen", must leave the dialog open for the user to confirm.
        stayed = f->isVisible();
        bound = f->Query->paramByName(QStringLiteral("WordSearch")).asString();
        shown = codes(f->Query);
        focus = QApplication::focusWidget();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(open(kSearched, 1, true).isNull());
    QVERIFY(driver.finished());
    QVERIFY(stayed);
    QCOMPARE(bound, pattern);
    QCOMPARE(shown, rows);
    QCOMPARE(focus, f->DBGrid1);
}

void TstPesquisaGlobal::resultsOfTheConfirmedRow() {
    TF_PesquisaGlobal* f = F_PesquisaGlobal();
    ModalDriver driver;
    driver
        .whenModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            // Rows count from 0 and result fields from 1: a double click on row 1 picks codigo 2,
            // and with resultField 2 the lookup returns its name.
            doubleClickRow(f->DBGrid1, 1, 1);
        })
        .whenModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        });

    const QVariant picked = open(kSearched, 2, true);
    QCOMPARE(picked, QVariant(QStringLiteral("Parafuso allen M6")));
    QCOMPARE(f->GetResults(1).toLongLong(), 2LL);
    QCOMPARE(f->GetResults(2), QVariant(QStringLiteral("Parafuso allen M6")));
    QCOMPARE(f->GetResults(3).toDouble(), 0.8);

    // A cancelled lookup leaves the last confirmed row's values in place.
    QVERIFY(open(kSearched, 2, true).isNull());
    QVERIFY(driver.finished());
    QCOMPARE(f->GetResults(1).toLongLong(), 2LL);
    // The statement has three columns, so a fourth result is null rather than an error.
    QVERIFY(f->GetResults(4).isNull());
}

void TstPesquisaGlobal::withoutWordSearch() {
    TF_PesquisaGlobal* f = F_PesquisaGlobal();
    // These start values are the opposite of the expected ones, so the checks fail if the modal
    // step did not run.
    bool barShown = true;
    bool f3Enabled = true;
    int rows = -1;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        barShown = f->Panel1->isVisible();
        f3Enabled = f->Pesquisar1->isEnabled();
        rows = f->Query->recordCount();
        // Row 3 in codigo order is item 4. All eight items are listed here, the nameless one
        // included, as there is no LIKE to drop it.
        clickCell(f->DBGrid1, 3, 0);
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    const QVariant picked =
        open(QStringLiteral("SELECT codigo, nome FROM vorta.t_item ORDER BY codigo"), 1, false);
    QVERIFY(driver.finished());
    QVERIFY(!barShown);
    QVERIFY(!f3Enabled);
    QCOMPARE(rows, 8);
    QCOMPARE(picked, QVariant(4LL));
}

void TstPesquisaGlobal::titleSortAlternates() {
    TF_PesquisaGlobal* f = F_PesquisaGlobal();
    QList<QList<qlonglong>> orders;
    QStringList statements;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        typeAndEnter(f->Word_Search, QStringLiteral("a"));
        const int valor = f->DBGrid1->columnOfField(QStringLiteral("valor"));
        for (int click = 0; click < 3; ++click) {
            QVERIFY(clickTitle(f->DBGrid1, valor));
            orders << codes(f->Query);
            statements << f->Query->sqlText();
        }
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(open(kSearched, 1, true).isNull());
    QVERIFY(driver.finished());

    // Names with a plain "A" (not 4, whose only one is accented; not 7, without a name),
    // by value; the search survives every click.
    const QList<qlonglong> ascending{8, 3, 2, 1, 5, 6};
    // The exact reverse: 6 has value 40, 5 has 30, then come 1.5, 0.8, 0.3 and 0.1.
    const QList<qlonglong> descending{6, 5, 1, 2, 3, 8};
    QCOMPARE(orders, (QList<QList<qlonglong>>{ascending, descending, ascending}));
    // The sort cuts the statement at its where, drops the caller's ORDER BY codigo and adds its
    // own, with the direction repeated in a trailing comment. The ESCAPE clause is the dialog's
    // addition too. The comparison is exact, down to the two blanks before "where".
    QCOMPARE(statements.at(0),
             QStringLiteral("SELECT codigo, nome, valor FROM vorta.t_item  where UPPER(nome) LIKE "
                            ":WordSearch ESCAPE '\\' order by \"valor\" ASC /* ORDER ASC */"));
    QVERIFY(statements.at(1).endsWith(QLatin1String(" order by \"valor\" DESC /* ORDER DESC */")));
    QCOMPARE(f->Query->paramByName(QStringLiteral("WordSearch")).asString(), QStringLiteral("%A%"));
}

void TstPesquisaGlobal::titleSortFailureRestoresStatement() {
    // A "where" inside a literal cuts the statement in the wrong place: the sorted text is
    // broken, the previous one comes back.
    const QString sql = QStringLiteral(
        "SELECT codigo, nome, 'somewhere' AS onde FROM vorta.t_item WHERE UPPER(nome) LIKE "
        ":WordSearch ORDER BY codigo");
    TF_PesquisaGlobal* f = F_PesquisaGlobal();
    MessageRecorder messages;
    QString after;
    QList<qlonglong> shown;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        typeAndEnter(f->Word_Search, QStringLiteral("sextavad"));
        QVERIFY(clickTitle(f->DBGrid1, 1));
        after = f->Query->sqlText();
        shown = codes(f->Query);
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(open(sql, 1, true).isNull());
    QVERIFY(driver.finished());

    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Erro no filtro!")});
    QCOMPARE(messages.last().kind, Dialogs::Kind::Error);
    // What comes back is not the caller's text to the letter but the one in use before the click,
    // with the dialog's ESCAPE clause in it.
    QCOMPARE(after, QString(sql).replace(QStringLiteral(":WordSearch"),
                                         QStringLiteral(":WordSearch ESCAPE '\\'")));
    // Still the result of the "sextavad" search: the pattern survives the failed sort as well as
    // the text does.
    QCOMPARE(shown, (QList<qlonglong>{1, 3}));
}

// The last check gives wordsearch in small letters, so the reserved name is matched without regard
// to case. No modal step is queued for it, as the error must come before the dialog shows.
void TstPesquisaGlobal::boundValuesAndLiteralText() {
    TF_PesquisaGlobal* f = F_PesquisaGlobal();
    QList<qlonglong> atOpen, searched, sorted;
    QString pattern;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        atOpen = codes(f->Query);
        typeAndEnter(f->Word_Search, QStringLiteral("c:\\"));
        searched = codes(f->Query);
        // The rewritten statement must keep the caller's :empresa value as well as the pattern;
        // with the pattern lost, for example, 4 and 6 would come back.
        QVERIFY(clickTitle(f->DBGrid1, f->DBGrid1->columnOfField(QStringLiteral("valor"))));
        sorted = codes(f->Query);
        pattern = f->Query->paramByName(QStringLiteral("WordSearch")).asString();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(open(QStringLiteral("SELECT codigo, nome, valor FROM vorta.t_peca WHERE empresa = "
                                ":empresa AND UPPER(nome) LIKE :WordSearch ORDER BY codigo"),
                 1, true, {{QStringLiteral("empresa"), 2}})
                .isNull());
    QVERIFY(driver.finished());
    QCOMPARE(atOpen, (QList<qlonglong>{4, 5, 6}));
    QCOMPARE(searched, (QList<qlonglong>{5}));
    QCOMPARE(sorted, (QList<qlonglong>{5}));
    QCOMPARE(pattern, QStringLiteral("%C:\\\\%"));

    // The dialog's own parameter is not the caller's to give.
    QVERIFY_THROWS_EXCEPTION(Error,
                             open(kSearched, 1, true, {{QStringLiteral("wordsearch"), "x"}}));
}

QTEST_MAIN(TstPesquisaGlobal)
#include "tst_pesquisaglobal.moc"
