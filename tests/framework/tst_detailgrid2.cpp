// The requisition screen's detail base as a user meets it, where it differs from the batch
// screens' one: a save finishes the edit being typed whoever starts it (the screen's own code
// too), New and Save are the screen's to extend, a delete always asks in Portuguese, a look-only
// use leaves the save buttons enabled, closing asks in Portuguese and only about what reached
// the record; and what both share: a refused save, the read-only edit, Enter.
#include "Application.h"
#include "C_DetailGrid2.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "DetailGridFixture.h"
#include "Dialogs.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UiChecks.h"
#include "UpdateSql.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;
using namespace vorta::test::detailgrid;

namespace {

// The item screen on the requisition screen's base: a speed button that saves the record and
// keeps editing (as the batch screen's item buttons do); New and Save extended, counting their
// calls.
class DetalheItem : public DetalheItemBase<TF_DetailGrid2> {
public:
    // Raised before the base runs, so both counters record calls, including a save that is then
    // refused. The base class's own calls land here too: NovoRegistro's first insert already makes
    // novoCalls 1.
    int novoCalls = 0;
    int gravaCalls = 0;

    // The extra button runs two steps in order, Grava and then Altera, so the record is put back
    // in edit right after it is saved. If Grava throws, Altera is not reached.
    explicit DetalheItem(Query* lista) : DetalheItemBase(lista) {
        connectGuarded(btnExtra, &QAbstractButton::clicked, this, [this] {
            Grava();
            Altera();
        });
        FormCreate(this);
        FirstTabField = edtNome;
    }

    void Novo() override {
        ++novoCalls;
        TF_DetailGrid2::Novo();
    }
    void Grava() override {
        ++gravaCalls;
        TF_DetailGrid2::Grava();
    }
};

} // namespace

// Qt Test runs init and cleanup around each test, and once per row where a _data slot supplies
// rows. Most tests share one pattern: register a ModalDriver callback, then call NovoRegistro or
// AlteraRegistro, which opens the screen. The callback plays the user and stores what it sees in
// locals, which are compared after the call returns. A failed QVERIFY inside the callback leaves
// only the callback, not the test, so the callback must reach the step that closes the screen.
class TstDetailGrid2 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveFinishesTheTypedEdit_data();
    void saveFinishesTheTypedEdit();
    void newAndSaveAreTheScreens();
    void refusedSaveStaysInEdit();
    void deleteAlwaysAsksInPortuguese_data();
    void deleteAlwaysAsksInPortuguese();
    void refusedDeleteBringsTheRowBack();
    void consultaRegistroEnablesSaving();
    void readOnlyEditThenInsert();
    void closeWithChanges_data();
    void closeWithChanges();
    void firstTabField_data();
    void firstTabField();
    void enterAsTab_data();
    void enterAsTab();
    void textsByLanguage_data();
    void textsByLanguage();

private:
    // These helpers go through m_items, so they are valid only between init and cleanup.
    Database& db() { return m_items->db(); }
    QString nomeOf(qlonglong id) { return m_items->nomeOf(id); }
    int itemCount() { return m_items->itemCount(); }
    void restrictUpdate(bool on) { m_items->restrictUpdate(on); }

    std::unique_ptr<ItemTables> m_items;
    // Lives as long as the test object, unlike m_items, so init has to clear it or one test's
    // closed windows would count against the next.
    vorta::test::ModalWatchdog m_watchdog;
};

void TstDetailGrid2::init() {
    // Fresh tables for each row. The tests count on two starting items, ids 1 and 2, with item 2
    // named "Arruela", and on inserted items getting id 10 and then 11.
    m_items = std::make_unique<ItemTables>(2);
    m_watchdog.clear();
}

void TstDetailGrid2::cleanup() {
    // The reset and the language come before the checks because a failing QVERIFY2 returns at
    // once; in the other order a failure would leave the next test in Spanish or English.
    m_items.reset();
    Language::setActive(Language::Portuguese);
    // The texts of the windows that were closed become the failure message, so an unexpected
    // dialog shows up by its content.
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// "how" is the object name of the button to click, except Grava1, which stands for pressing
// Ctrl+S. "closes" is whether a successful save ends the screen; btnExtra stays open because its
// handler calls Altera again.
void TstDetailGrid2::saveFinishesTheTypedEdit_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Grava") << "B_Grava" << true;
    QTest::newRow("Ctrl+S") << "Grava1" << true;
    // The screen's own code saves and goes on editing.
    QTest::newRow("the screen's Grava") << "btnExtra" << false;
}

void TstDetailGrid2::saveFinishesTheTypedEdit() {
    QFETCH(QString, how);
    QFETCH(bool, closes);

    MessageRecorder messages;
    Lista lista;
    DetalheItem screen(&lista.query);
    const auto save = [&] {
        // The shortcut goes to edtQtde, the field being typed in, so nothing but the save itself
        // can finish that edit.
        if (how == QLatin1String("Grava1"))
            QTest::keySequence(screen.edtQtde, QKeySequence(Qt::CTRL | Qt::Key_S));
        else
            QTest::mouseClick(screen.findChild<QWidget*>(how), Qt::LeftButton);
    };
    // Except for openAfterSave, these start at values the checks below reject, so a callback that
    // stops early cannot pass.
    bool stayedOpen = false;
    QWidget* focusAfterRefusal = nullptr;
    int itemsAfterRefusal = -1;
    int exitsAfterRefusal = -1;
    bool openAfterSave = true;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Rebite")));
        // The quantity is left typed and focused. The save has to run the field's exit check,
        // which refuses -1 with a message; without that the value would reach the save unchecked.
        QVERIFY(typeInto(screen.edtQtde, QStringLiteral("-1")));
        save();
        stayedOpen = screen.isVisible();
        focusAfterRefusal = QApplication::focusWidget();
        itemsAfterRefusal = itemCount();
        exitsAfterRefusal = screen.qtdeExits;
        QVERIFY(typeInto(screen.edtQtde, QStringLiteral("3")));
        save();
        openAfterSave = screen.isVisible();
        // Only the btnExtra row gets here: the screen has to be closed by hand for NovoRegistro to
        // return. No second message is expected, since the record was just saved.
        if (openAfterSave)
            QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Quantidade inválida!")});
    QVERIFY(stayedOpen);
    QCOMPARE(focusAfterRefusal, screen.edtQtde);
    QCOMPARE(itemsAfterRefusal, 2);
    QCOMPARE(exitsAfterRefusal, 1);
    // One exit for each save: the refused -1 gives 1 and the accepted 3 gives 2. Closing
    // afterwards must not add another.
    QCOMPARE(screen.qtdeExits, 2);
    QCOMPARE(openAfterSave, !closes);
    QCOMPARE(nomeOf(10), QStringLiteral("Rebite"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT qtde FROM vorta.t_item WHERE id = 10")).toInt(), 3);
    QCOMPARE(lista.query.state(), Query::State::Browse);
    QVERIFY(!db().inTransaction());
}

void TstDetailGrid2::newAndSaveAreTheScreens() {
    Lista lista;
    DetalheItem screen(&lista.query);
    QStringList commits;
    // Each entry is "deleting inTransaction" as digits, so "0 1" is a save whose handler ran while
    // the transaction was still open.
    screen.OnCommit = [&](bool deleting) {
        commits << QStringLiteral("%1 %2").arg(deleting).arg(db().inTransaction());
    };
    QList<int> afterNovo;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Rebite")));
        // Insert asks for a new record while "Rebite" is still in the edit, so that item has to be
        // saved before the second insert starts.
        QTest::keyClick(screen.edtNome, Qt::Key_Insert);
        afterNovo = {screen.gravaCalls, screen.novoCalls, screen.shows};
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Pino")));
        QTest::mouseClick(screen.B_Grava, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    // New (Insert key): the screen's Grava, its Novo, the show handler again.
    QCOMPARE(afterNovo, (QList<int>{1, 2, 2}));
    // One Grava from the Insert key and one from the button, matching the two commits and the two
    // new items, 10 and 11.
    QCOMPARE(screen.gravaCalls, 2);
    QCOMPARE(commits, (QStringList{"0 1", "0 1"}));
    QCOMPARE(nomeOf(10), QStringLiteral("Rebite"));
    QCOMPARE(nomeOf(11), QStringLiteral("Pino"));
}

// Item 2 is renamed to a name the database refuses, then to one it accepts, within a single
// opening of the screen.
void TstDetailGrid2::refusedSaveStaysInEdit() {
    ErrorRecorder errors;
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    bool stayedOpen = false;
    Query::State stateAfterRefusal = Query::State::Inactive;
    QString nomeAfterRefusal;
    // Starts true so that only a real reading taken after the refusal can satisfy the check that
    // no transaction stays open.
    bool transactionLeftOpen = true;
    QString dbNomeAfterRefusal;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Parafuso")));
        QTest::mouseClick(screen.B_Grava, Qt::LeftButton);
        stayedOpen = screen.isVisible();
        stateAfterRefusal = lista.query.state();
        // The record and the table are read separately: after the refusal the record must still
        // hold "Parafuso" for the user to correct, while the table still holds "Arruela".
        nomeAfterRefusal = lista.query.fieldByName(QStringLiteral("nome")).asString();
        transactionLeftOpen = db().inTransaction();
        dbNomeAfterRefusal = nomeOf(2);
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Arruela lisa")));
        QTest::mouseClick(screen.B_Grava, Qt::LeftButton);
    });
    screen.AlteraRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(errors.messages.size(), 1);
    QVERIFY(stayedOpen);
    QCOMPARE(stateAfterRefusal, Query::State::Edit);
    QCOMPARE(nomeAfterRefusal, QStringLiteral("Parafuso"));
    QVERIFY(!transactionLeftOpen);
    QCOMPARE(dbNomeAfterRefusal, QStringLiteral("Arruela"));
    QCOMPARE(nomeOf(2), QStringLiteral("Arruela lisa"));
    QVERIFY(!screen.isVisible());
}

void TstDetailGrid2::deleteAlwaysAsksInPortuguese_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Yes") << int(Language::Portuguese) << int(ModalResult::Yes) << true;
    QTest::newRow("No") << int(Language::Portuguese) << int(ModalResult::No) << false;
    // With English active the question must still be the Portuguese one, which tells a fixed text
    // from a translated one.
    QTest::newRow("English, Yes") << int(Language::English) << int(ModalResult::Yes) << true;
}

void TstDetailGrid2::deleteAlwaysAsksInPortuguese() {
    QFETCH(int, language);
    QFETCH(int, answer);
    QFETCH(bool, deleted);

    Language::setActive(language);
    // The answer is queued before the call, because the question is asked and answered inside
    // ExcluiRegistro.
    MessageRecorder messages({answer});
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    QStringList commits;
    screen.OnCommit = [&](bool deleting) {
        commits << QStringLiteral("%1 %2").arg(deleting).arg(db().inTransaction());
    };
    screen.ExcluiRegistro(&lista.query);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    QCOMPARE(messages.last().kind, Dialogs::Kind::Confirmation);
    QCOMPARE(messages.last().buttons, Dialogs::Buttons::YesNo);
    // The table and the open list are counted separately: a delete must leave 1 in both, a No must
    // leave 2 in both.
    QCOMPARE(itemCount(), deleted ? 1 : 2);
    QCOMPARE(lista.query.recordCount(), deleted ? 1 : 2);
    // A confirmed delete reports "1 1": deleting, with the transaction still open. After No the
    // handler must not run at all.
    QCOMPARE(commits, deleted ? QStringList{QStringLiteral("1 1")} : QStringList{});
    QVERIFY(!screen.isVisible());
    QVERIFY(!db().inTransaction());
}

// Item 1 is one the database will not delete, unlike item 2 in the test above. The row must return
// to the list and the error must reach the caller.
void TstDetailGrid2::refusedDeleteBringsTheRowBack() {
    MessageRecorder messages({ModalResult::Yes});
    Lista lista;
    QVERIFY(lista.locate(1));
    DetalheItem screen(&lista.query);
    bool refused = false;
    try {
        // Called directly and not from a button, so the DatabaseError comes out here and has to be
        // caught by the test.
        screen.ExcluiRegistro(&lista.query);
    } catch (const DatabaseError&) {
        refused = true;
    }
    QVERIFY(refused);
    QCOMPARE(lista.query.recordCount(), 2);
    QVERIFY(lista.locate(1));
    // A delete still pending in the list would be left over for a later save, even though the row
    // is visible again.
    QVERIFY(!lista.query.updatesPending());
    QCOMPARE(itemCount(), 2);
    QVERIFY(!db().inTransaction());
}

void TstDetailGrid2::consultaRegistroEnablesSaving() {
    Lista lista;
    DetalheItem screen(&lista.query);
    // Two of the four are switched off beforehand, so the final check can tell enabling them all
    // from restoring their earlier state.
    screen.B_Novo->setEnabled(false);
    screen.Grava1->setEnabled(false);
    QList<bool> during;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        // Read while the screen is open for looking only, when all four ways to save or insert
        // must be off.
        during = {screen.B_Grava->isEnabled(), screen.B_Novo->isEnabled(),
                  screen.Grava1->isEnabled(), screen.Novo1->isEnabled()};
        QTest::keyClick(screen.edtNome, Qt::Key_Escape);
    });
    screen.ConsultaRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(during, (QList<bool>{false, false, false, false}));
    // Unlike the batch screens' base: all four enabled, whatever they were before.
    QCOMPARE((QList<bool>{screen.B_Grava->isEnabled(), screen.B_Novo->isEnabled(),
                          screen.Grava1->isEnabled(), screen.Novo1->isEnabled()}),
             (QList<bool>{true, true, true, true}));
}

// One screen object is opened twice: first locked for an edit without update permission, then for
// an insert. The second opening must undo everything the first one locked.
void TstDetailGrid2::readOnlyEditThenInsert() {
    MessageRecorder messages;
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    // Taken before the first opening, this is both the list of controls to check and the state the
    // insert must restore.
    const QMap<QString, bool> designed = lockStates(screen);

    restrictUpdate(true);
    QMap<QString, bool> locked;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        // Waits for the lock, which may not be in place yet when the callback starts.
        QTRY_VERIFY(!screen.B_Grava->isEnabled());
        locked = lockStates(screen);
        // Typing into the locked fields must change nothing, so the close that follows has nothing
        // to ask about.
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Mudado")));
        QVERIFY(typeInto(screen.edtQtde, QStringLiteral("1")));
        QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    });
    screen.AlteraRegistro(&lista.query);
    QVERIFY(driver.finished());
    // Built from the designed keys, so a control added to lockStates is expected to be locked
    // without touching this test. The exceptions are the two ways out, which stay enabled, and the
    // grid's read-only flag, where true is the locked state.
    QMap<QString, bool> expectedLocked;
    for (auto it = designed.cbegin(); it != designed.cend(); ++it)
        expectedLocked[it.key()] = false;
    expectedLocked["B_Sair"] = true;
    expectedLocked["Sair1"] = true;
    expectedLocked["DBGridPartes read-only"] = true;
    QCOMPARE(locked, expectedLocked);
    QVERIFY(messages.isEmpty());
    QCOMPARE(nomeOf(2), QStringLiteral("Arruela"));
    QCOMPARE(lista.query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Arruela"));

    restrictUpdate(false);
    // Answers the question about keeping the new record, should closing ask it; the list must end
    // with its original 2 rows.
    messages.answer({ModalResult::No});
    QMap<QString, bool> restored;
    driver.whenModal([&](QWidget*) {
        restored = lockStates(screen);
        QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(restored, designed);
    QCOMPARE(screen.shows, 2);
    QCOMPARE(lista.query.recordCount(), 2);
}

void TstDetailGrid2::closeWithChanges_data() {
    // "leaveField" moves the focus away before closing, "answers" holds one reply per expected
    // question, and "saved" is the name item 2 must end up with.
    QTest::addColumn<bool>("leaveField");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("saved");

    using A = QList<int>;
    QTest::newRow("Cancel keeps it open, then No")
        << true << A{ModalResult::Cancel, ModalResult::No} << "Arruela";
    QTest::newRow("No discards") << true << A{ModalResult::No} << "Arruela";
    QTest::newRow("Yes saves") << true << A{ModalResult::Yes} << "Arruela lisa";
    // Closing does not finish the edit being typed here: the record holds no change yet.
    QTest::newRow("still in the edit: no question") << false << A{} << "Arruela";
}

void TstDetailGrid2::closeWithChanges() {
    QFETCH(bool, leaveField);
    QFETCH(QList<int>, answers);
    QFETCH(QString, saved);

    // The question is a fixed Portuguese text, whatever the language.
    Language::setActive(Language::Spanish);
    MessageRecorder messages;
    for (int a : answers)
        messages.answer({a});
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    QList<bool> openAfterEachClose;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Arruela lisa")));
        // Leaving the edit is what carries the typed name into the record; without it the close
        // finds no change to ask about.
        if (leaveField)
            QVERIFY(focus(screen.mmoObs));
        // One click per answer, but at least one, since the row without answers still has to close
        // the screen. For Cancel then No, the first click leaves it open and the second closes it,
        // giving {true, false}. The explicit type is needed because 1 and size() differ in type.
        for (int i = 0; i < std::max<qsizetype>(1, answers.size()) && screen.isVisible(); ++i) {
            QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
            openAfterEachClose << screen.isVisible();
        }
    });
    screen.AlteraRegistro(&lista.query);
    QVERIFY(driver.finished());
    QStringList expectedQuestions;
    QList<bool> expectedOpen;
    for (int a : answers) {
        expectedQuestions << QStringLiteral("Dados alterados. Deseja gravar o registro?");
        expectedOpen << (a == ModalResult::Cancel);
    }
    // No question is expected here, but the single click still records one entry, a closed screen.
    if (answers.isEmpty())
        expectedOpen << false;
    QCOMPARE(messages.texts(), expectedQuestions);
    QCOMPARE(openAfterEachClose, expectedOpen);
    QCOMPARE(nomeOf(2), saved);
    // The list must agree with the table: after No the typed name has to be gone from the record
    // as well.
    QCOMPARE(lista.query.fieldByName(QStringLiteral("nome")).asString(), saved);
    QCOMPARE(lista.query.state(), Query::State::Browse);
}

void TstDetailGrid2::firstTabField_data() {
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled: focused") << true;
    QTest::newRow("disabled: skipped") << false;
}

void TstDetailGrid2::firstTabField() {
    QFETCH(bool, enabled);
    MessageRecorder messages({ModalResult::No});
    Lista lista;
    DetalheItem screen(&lista.query);
    // Replaces the edtNome set in the constructor, so focus on edtQtde can only come from this
    // setting.
    screen.FirstTabField = screen.edtQtde;
    screen.edtQtde->setEnabled(enabled);
    QWidget* focusedAtShow = nullptr;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        // Focus can arrive after the window appears, so wait for some widget to have it before
        // reading which one.
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        focusedAtShow = QApplication::focusWidget();
        QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    // For the disabled row this proves only that edtQtde was passed over, not which widget got the
    // focus instead.
    QCOMPARE(focusedAtShow == screen.edtQtde, enabled);
}

void TstDetailGrid2::enterAsTab_data() {
    // A column of -1 means that no column applies: startColumn is used only when the start widget
    // is a DbGrid, and a negative expectedColumn is not checked.
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<QString>("expectedFocus");
    QTest::addColumn<int>("expectedColumn");

    QTest::newRow("edit to the next field") << "edtNome" << -1 << "edtQtde" << -1;
    // Enter on column 1 wraps to column 0 and the focus stays in the grid, whereas the grid suite
    // row expects the focus to move on.
    QTest::newRow("plain grid: last column back to the first")
        << "DBGridPartes" << 1 << "DBGridPartes" << 0;
    QTest::newRow("grid suite: next field") << "cxGridPartes" << 0 << "edtUltimo" << -1;
}

void TstDetailGrid2::enterAsTab() {
    QFETCH(QString, start);
    QFETCH(int, startColumn);
    QFETCH(QString, expectedFocus);
    QFETCH(int, expectedColumn);

    Lista lista;
    DetalheItem screen(&lista.query);
    // Shown without a modal loop, so the test sends keys directly and needs no driver; the window
    // must be active before focus can be checked.
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QWidget* w = screen.findChild<QWidget*>(start);
    auto* grid = qobject_cast<DbGrid*>(w);
    if (grid)
        grid->setCurrentIndex(grid->model()->index(0, startColumn));
    QVERIFY(focus(w));
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    // A row that expects a column must start on a DbGrid, because grid is null otherwise.
    if (expectedColumn >= 0)
        QCOMPARE(grid->currentIndex().column(), expectedColumn);
    // The memo is the exception to Enter moving on: it keeps the focus and takes the key as a line
    // break, so "a" and Enter end the text with "a\n".
    QVERIFY(focus(screen.mmoObs));
    QTest::keyClicks(screen.mmoObs, QStringLiteral("a"));
    QTest::keyClick(screen.mmoObs, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.mmoObs);
    QVERIFY(screen.mmoObs->toPlainText().endsWith(QLatin1String("a\n")));
    screen.close();
}

void TstDetailGrid2::textsByLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("caption");

    // Components on one line share the same three captions.
    struct Row {
        QStringList components;
        QString pt, es, en;
    };
    const QList<Row> table = {
        {{"Novo1"}, "&Novo", "&Nuevo", "&New"},
        {{"Sair1"}, "&Sair", "&Salir", "E&xit"},
        {{"Adiciona1"}, "&Adiciona", "&Añade", "&Adds"},
        {{"Exclui1"}, "&Exclui", "&Borra", "&Delete"},
        // The toolbar as the menu items.
        {{"B_Novo"}, "&Novo", "&Nuevo", "&New"},
        {{"B_Sair"}, "&Sair", "&Salir", "E&xit"},
        {{"B_Grava", "Grava1"}, "&Grava", "&Graba", "&Save"},
        {{"Modifica1"}, "&Modifica", "&Modifica", "&Modify"},
    };
    for (const Row& row : table) {
        for (const QString& component : row.components) {
            const std::pair<int, QString> byLanguage[] = {{Language::Portuguese, row.pt},
                                                          {Language::Spanish, row.es},
                                                          {Language::English, row.en}};
            // Each component gets one row per language: 9 components in 3 languages make 27 rows,
            // named by component and language code so a failure points to the exact caption.
            for (const auto& [language, caption] : byLanguage) {
                QTest::addRow("%s %s", qPrintable(component), qPrintable(Language::code(language)))
                    << language << component << caption;
            }
        }
    }
}

void TstDetailGrid2::textsByLanguage() {
    QFETCH(int, language);
    QFETCH(QString, component);
    QFETCH(QString, caption);

    Lista lista;
    DetalheItem screen(&lista.query);
    // Changed after the screen is built, so the test covers an existing screen switching its
    // texts, not just one created in that language.
    Language::setActive(language);
    QObject* o = screen.findChild<QObject*>(component);
    QVERIFY(o);
    // Reading "text" as a property works for menu actions and buttons alike, and the retry allows
    // for captions that change only once events are processed.
    QTRY_COMPARE(o->property("text").toString(), caption);
    // The shortcut and the button width must be the same in all three languages; only the captions
    // vary.
    QCOMPARE(screen.Modifica1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    QCOMPARE(screen.B_Novo->width(), 76);
    if (language == Language::Portuguese)
        QCOMPARE(screen.B_Novo->toolTip(), QStringLiteral("Grava e insere um novo registro"));
}

// Supplies main with a QApplication, which the widgets need. The moc include has to follow because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TstDetailGrid2)
#include "tst_detailgrid2.moc"
