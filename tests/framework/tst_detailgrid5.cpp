// The batch screens' detail base as a user meets it: a new record saved (and saved-and-new),
// a save the server refuses, an exit check that refuses, deletes with and without asking, the
// read-only edit of a user who may not update and the insert after it, closing with changes,
// the look-only use, Enter, and the texts per language.
#include "Application.h"
#include "C_DetailGrid5.h"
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
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;
using namespace vorta::test::detailgrid;

namespace {

// A screen's own kind of speed button: the read-only edit must lock it like the plain one.
class BotaoProprio : public SpeedButton {
    Q_OBJECT
public:
    using SpeedButton::SpeedButton;
};

// What was enabled and editable at the moment the window first showed.
class ShowSnapshot : public QObject {
public:
    // Runs inside the event filter, so before the watched window handles its own Show event. It
    // must be set before the filter is installed: calling an empty std::function throws.
    std::function<void()> take;
    // Latches after the first Show, so a screen shown again cannot overwrite the first picture.
    // Tests also read it to prove that the window was shown at all.
    bool taken = false;

protected:
    // Only looks: handing the event on to the base keeps it going to the window. Returning true
    // here would swallow the Show event and change the very thing being observed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !taken) {
            // Set before the callback runs, so a Show raised from inside it cannot start a second
            // snapshot.
            taken = true;
            take();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The item screen on the batch screens' base, with a speed button of the screen's own kind and
// sorting by the plain grid's titles.
class DetalheItem : public DetalheItemBase<TF_DetailGrid5> {
public:
    // The base class is built before this member, so clientArea() already exists here. It also
    // becomes the parent and thus the owner of the button.
    BotaoProprio* btnProprio = new BotaoProprio(clientArea());

    explicit DetalheItem(Query* lista) : DetalheItemBase(lista) {
        btnProprio->setObjectName(QStringLiteral("btnProprio"));
        clientArea()->layout()->addWidget(btnProprio);
        // The plain grid's title click carries a text and a column number. Only the number is
        // passed on, because the sort finds the field through the grid's column.
        connectGuarded(DBGridPartes, &DbGrid::titleClicked, this,
                       [this](const QString&, int column) { CliqueTitulo(DBGridPartes, column); });
        // The design-time active control.
        edtNome->setFocus();
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each data row, so every row starts with fresh tables.
// Most tests follow one pattern: register what to do with the window, make the blocking call on
// the screen, then check values captured while it was open. Checks made after the call see only
// the final state, which is why states in between are copied into locals.
class TstDetailGrid5 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertSaves_data();
    void insertSaves();
    void saveAndNewPreparesTheNextRecord();
    void refusedSaveStaysInEdit_data();
    void refusedSaveStaysInEdit();
    void exitRefusalStopsTheSave();
    void excluiRegistro_data();
    void excluiRegistro();
    void refusedDeleteBringsTheRowBack();
    void readOnlyEditThenInsert();
    void secondReadOnlyEditKeepsTheRealStates();
    void closeWithChanges_data();
    void closeWithChanges();
    void consultaRegistroGivesStatesBack();
    void enterAsTab_data();
    void enterAsTab();
    void cliqueTituloSortsTheGrid();
    void firstTabFieldIsTheDesignTimeControl();
    void readOnlyEditLocksEveryKindBeforeShowing();
    void itemGridKeysWinWhileTheGridHasTheFocus();
    void directExitConnectionsAreReported();
    void textsByLanguage_data();
    void textsByLanguage();

private:
    Database& db() { return m_items->db(); }
    QString nomeOf(qlonglong id) { return m_items->nomeOf(id); }
    int itemCount() { return m_items->itemCount(); }
    void restrictUpdate(bool on) { m_items->restrictUpdate(on); }

    // Built anew by init() and dropped by cleanup(); the helpers above dereference it without a
    // check, so they are valid only between those two calls.
    std::unique_ptr<ItemTables> m_items;
    // Guards against a modal window that no test code closes. init() clears its record and
    // cleanup() fails the row with the list of what it had to close.
    vorta::test::ModalWatchdog m_watchdog;
};

// The watchdog is a member and outlives a row, so its record is cleared here; otherwise a window
// closed in one row would fail the next one as well.
void TstDetailGrid5::init() {
    m_items = std::make_unique<ItemTables>(3);
    m_watchdog.clear();
}

// The restoring steps come before the checks because a failing QVERIFY returns at once. With the
// order reversed, one failed check would leave the Spanish or English texts active for the
// following rows.
void TstDetailGrid5::cleanup() {
    m_items.reset();
    Language::setActive(Language::Portuguese);
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

void TstDetailGrid5::insertSaves_data() {
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("Grava") << false;
    QTest::newRow("Ctrl+S") << true;
}

// Saves a new record by button or by shortcut and expects the same result from both. The driver's
// handler must be registered before NovoRegistro, since that call returns only after the window
// has closed.
void TstDetailGrid5::insertSaves() {
    QFETCH(bool, byShortcut);
    Lista lista;
    DetalheItem screen(&lista.query);
    QStringList commits;
    // Written as "deleting inTransaction": "0 1" means a save, with the transaction still open
    // while the callback runs. A callback made after the commit would give "0 0".
    screen.OnCommit = [&](bool deleting) {
        commits << QStringLiteral("%1 %2").arg(deleting).arg(db().inTransaction());
    };
    QWidget* focusedAtShow = nullptr;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        // Focus can arrive later than the window itself, so it is polled for. Reading it at once
        // could store a null pointer and fail the comparison below.
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        focusedAtShow = QApplication::focusWidget();
        // A failing check in here leaves only this lambda, not the test function. That is why the
        // outer code asks driver.finished() before it looks at the captured values.
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Rebite")));
        QVERIFY(typeInto(screen.edtQtde, QStringLiteral("5")));
        if (byShortcut)
            QTest::keySequence(screen.edtQtde, QKeySequence(Qt::CTRL | Qt::Key_S));
        else
            QTest::mouseClick(screen.B_Grava, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(focusedAtShow, screen.edtNome);
    // The first record created in a test gets id 10 and a second one 11; the tables start with ids
    // 1 and 2.
    QCOMPARE(nomeOf(10), QStringLiteral("Rebite"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT qtde FROM vorta.t_item WHERE id = 10")).toInt(), 5);
    // Comparing the whole list checks two things: the callback ran inside the transaction, and it
    // ran exactly once.
    QCOMPARE(commits, QStringList{QStringLiteral("0 1")});
    // The quantity's exit check ran once. A save that ran it and then let the focus change run it
    // again would count 2 and could show the user the same message twice.
    QCOMPARE(screen.qtdeExits, 1);
    QVERIFY(!screen.isVisible());
    // The list is left as if it had never been edited: browsing, nothing cached and no transaction
    // held open on the server.
    QCOMPARE(lista.query.state(), Query::State::Browse);
    QVERIFY(!lista.query.updatesPending());
    QVERIFY(!db().inTransaction());
}

// One NovoRegistro call yields two records here: B_Novo saves the first and prepares the next in
// the same window, then B_Grava saves that one and closes. The handler therefore runs once for
// both.
void TstDetailGrid5::saveAndNewPreparesTheNextRecord() {
    Lista lista;
    DetalheItem screen(&lista.query);
    int showsAfterNovo = 0;
    // Starts at a value the test does not expect, so a handler that stops early cannot pass by
    // accident.
    Query::State stateAfterNovo = Query::State::Inactive;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Rebite")));
        QTest::mouseClick(screen.B_Novo, Qt::LeftButton);
        // Copied right after the click: the count and the state belong to the moment between the
        // two records and are gone once the window has closed.
        showsAfterNovo = screen.shows;
        stateAfterNovo = lista.query.state();
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Pino")));
        QTest::mouseClick(screen.B_Grava, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    // The show handler ran again to prepare the second record.
    QCOMPARE(showsAfterNovo, 2);
    // Insert, not Browse: the next record is already open when the click returns, so the user can
    // type at once.
    QCOMPARE(stateAfterNovo, Query::State::Insert);
    QCOMPARE(nomeOf(10), QStringLiteral("Rebite"));
    QCOMPARE(nomeOf(11), QStringLiteral("Pino"));
    // Two items to begin with plus the two saved here.
    QCOMPARE(itemCount(), 4);
}

void TstDetailGrid5::refusedSaveStaysInEdit_data() {
    QTest::addColumn<bool>("insert");
    QTest::newRow("edit") << false;
    QTest::newRow("insert") << true;
}

// Both ways of opening the screen go through the same steps: a name the server refuses, a look at
// what is left, then a corrected name saved from the same window. The record must survive the
// refusal, or the user would have to type everything again.
void TstDetailGrid5::refusedSaveStaysInEdit() {
    QFETCH(bool, insert);
    ErrorRecorder errors;
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    // The captured values start at the failing answer: false here, and true for the open
    // transaction below. If the handler never reaches the click, the checks fail instead of
    // passing on defaults.
    bool stayedOpen = false;
    Query::State stateAfterRefusal = Query::State::Inactive;
    QString nomeAfterRefusal;
    bool transactionLeftOpen = true;
    QString dbNomeAfterRefusal;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        // Parafuso exists: the unique key refuses it on the server.
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Parafuso")));
        // The refusal does not come out of the click as an exception; it reaches the error
        // recorder, and the lines below run with the window still open.
        QTest::mouseClick(screen.B_Grava, Qt::LeftButton);
        stayedOpen = screen.isVisible();
        stateAfterRefusal = lista.query.state();
        nomeAfterRefusal = lista.query.fieldByName(QStringLiteral("nome")).asString();
        transactionLeftOpen = db().inTransaction();
        // Reads the server while the refused record is still on screen. For the insert, id 10 must
        // not exist and reads as an empty name; for the edit, id 2 must still hold its old name.
        dbNomeAfterRefusal = nomeOf(insert ? 10 : 2);
        // Typing replaces the field's whole content, so no part of the refused name is left in it.
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Arruela lisa")));
        QTest::mouseClick(screen.B_Grava, Qt::LeftButton);
    });
    if (insert)
        screen.NovoRegistro(&lista.query);
    else
        screen.AlteraRegistro(&lista.query);
    QVERIFY(driver.finished());
    // One message for two save attempts: the second attempt must go through without a word.
    QCOMPARE(errors.messages.size(), 1);
    QVERIFY(stayedOpen);
    // Edit is expected for the insert row too. After a refusal the record is reopened for editing
    // rather than started again as a new one, and the typed name stays in it.
    QCOMPARE(stateAfterRefusal, Query::State::Edit);
    QCOMPARE(nomeAfterRefusal, QStringLiteral("Parafuso"));
    // The refused attempt must have ended its transaction. Leaving it open while the user thinks
    // about a new name would keep it hanging for as long as the window stays up.
    QVERIFY(!transactionLeftOpen);
    QCOMPARE(dbNomeAfterRefusal, insert ? QString() : QStringLiteral("Arruela"));
    // Corrected, the same record saves.
    QCOMPARE(nomeOf(insert ? 10 : 2), QStringLiteral("Arruela lisa"));
    // The edit changes an existing item, so the count stays 2; the insert adds one and gives 3,
    // also proving that the refused attempt left no row behind.
    QCOMPARE(itemCount(), insert ? 3 : 2);
    QVERIFY(!screen.isVisible());
}

// The check that refuses is the screen's own, run before anything goes to the server. The test
// makes sure that a refusal stops the save, keeps the window open and puts the user back on the
// field at fault.
void TstDetailGrid5::exitRefusalStopsTheSave() {
    MessageRecorder messages;
    Lista lista;
    DetalheItem screen(&lista.query);
    QStringList commits;
    screen.OnCommit = [&](bool deleting) { commits << QString::number(deleting); };
    bool stayedOpen = false;
    // Starts as null, and the two counters below start at -1, values that no real run can give; an
    // unfinished handler is thus told apart from a wrong result.
    QWidget* focusAfterRefusal = nullptr;
    int itemsAfterRefusal = -1;
    int exitsAfterRefusal = -1;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Rebite")));
        // A negative quantity is what the exit check refuses. The focus is still in this field
        // when the save is asked for, so the save has to run the check itself.
        QVERIFY(typeInto(screen.edtQtde, QStringLiteral("-1")));
        QTest::mouseClick(screen.B_Grava, Qt::LeftButton);
        stayedOpen = screen.isVisible();
        // Taken before the correction is typed, because typing moves the focus to the same field
        // and would hide a wrong answer.
        focusAfterRefusal = QApplication::focusWidget();
        itemsAfterRefusal = itemCount();
        exitsAfterRefusal = screen.qtdeExits;
        QVERIFY(typeInto(screen.edtQtde, QStringLiteral("3")));
        QTest::mouseClick(screen.B_Grava, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Quantidade inválida!")});
    QVERIFY(stayedOpen);
    QCOMPARE(focusAfterRefusal, screen.edtQtde);
    // Still the two starting items: the refusal came before the insert reached the table.
    QCOMPARE(itemsAfterRefusal, 2);
    // Run once by the save itself, not again by the focus leaving the edit.
    QCOMPARE(exitsAfterRefusal, 1);
    // One entry for two clicks: the commit callback is not called for the save that was stopped.
    QCOMPARE(commits, QStringList{QStringLiteral("0")});
    QCOMPARE(itemCount(), 3);
    QVERIFY(!db().inTransaction());
}

// retorno is the answer taken when no question is asked, answer is what the user replies when one
// is. In the Portuguese asked rows the two contradict each other, so a mix-up shows: "asked, Yes"
// passes No as retorno and must still delete.
void TstDetailGrid5::excluiRegistro_data() {
    QTest::addColumn<bool>("pergunta");
    QTest::addColumn<int>("retorno");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("deleted");

    // Held as int because a data column accepts only its exact type. The casts in the rows below
    // are there for the same reason.
    const int pt = Language::Portuguese;
    QTest::newRow("Retorno 6 deletes without asking")
        << false << int(ModalResult::Yes) << 0 << pt << QString() << true;
    QTest::newRow("Retorno 7 does nothing")
        << false << int(ModalResult::No) << 0 << pt << QString() << false;
    QTest::newRow("asked, Yes") << true << int(ModalResult::No) << int(ModalResult::Yes) << pt
                                << "Deseja excluir registro?" << true;
    QTest::newRow("asked, No") << true << int(ModalResult::Yes) << int(ModalResult::No) << pt
                               << "Deseja excluir registro?" << false;
    // These rows pass 0 as retorno, which is neither Yes nor No: the result can come only from the
    // answered question.
    QTest::newRow("asked in Spanish")
        << true << 0 << int(ModalResult::Yes) << int(Language::Spanish)
        << "Desea borrar el registro?" << true;
    QTest::newRow("asked in English") << true << 0 << int(ModalResult::No) << int(Language::English)
                                      << "Do you delete record?" << false;
}

void TstDetailGrid5::excluiRegistro() {
    QFETCH(bool, pergunta);
    QFETCH(int, retorno);
    QFETCH(int, answer);
    QFETCH(int, language);
    QFETCH(QString, question);
    QFETCH(bool, deleted);

    // Set before the question is put, so the text is taken in the row's language; cleanup() sets
    // Portuguese again.
    Language::setActive(language);
    MessageRecorder messages;
    // 0 stands for "no answer prepared". Those rows expect no question, and the message list is
    // checked to be empty afterwards.
    if (answer)
        messages.answer({answer});
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    QStringList commits;
    screen.OnCommit = [&](bool deleting) {
        commits << QStringLiteral("%1 %2").arg(deleting).arg(db().inTransaction());
    };
    // No modal driver is used: deleting does not open the detail window, and the question goes
    // through the message recorder.
    screen.ExcluiRegistro(&lista.query, pergunta, retorno);
    QVERIFY(!screen.isVisible());
    if (question.isEmpty()) {
        QVERIFY(messages.isEmpty());
    } else {
        QCOMPARE(messages.texts(), QStringList{question});
        // The text alone is not enough: the kind and the buttons fix that the user gets a plain
        // Yes or No, without the Cancel that the closing question offers.
        QCOMPARE(messages.last().kind, Dialogs::Kind::Confirmation);
        QCOMPARE(messages.last().buttons, Dialogs::Buttons::YesNo);
    }
    // Checked on both sides: the first count asks the server, the second the open list. A delete
    // that reached only one of them would leave the user looking at wrong rows.
    QCOMPARE(itemCount(), deleted ? 1 : 2);
    QCOMPARE(lista.query.recordCount(), deleted ? 1 : 2);
    // "1 1" reads as deleting, inside the transaction. When nothing is deleted the callback must
    // not run at all.
    QCOMPARE(commits, deleted ? QStringList{QStringLiteral("1 1")} : QStringList{});
    QVERIFY(!lista.query.updatesPending());
    QVERIFY(!db().inTransaction());
}

// The server refuses to delete item 1, while item 2 can be deleted as the test above shows. The
// list has then to undo its own removal of the row, or it would show one item fewer than the table
// holds.
void TstDetailGrid5::refusedDeleteBringsTheRowBack() {
    Lista lista;
    QVERIFY(lista.locate(1));
    DetalheItem screen(&lista.query);
    int commits = 0;
    screen.OnCommit = [&](bool) { ++commits; };
    bool refused = false;
    try {
        // Asks nothing and deletes at once. Unlike a refused save from the window, the error comes
        // out to the caller as an exception, so the test has to catch it.
        screen.ExcluiRegistro(&lista.query, false, ModalResult::Yes);
    } catch (const DatabaseError&) {
        refused = true;
    }
    QVERIFY(refused);
    // The callback belongs to a delete that the server accepted; here nothing was committed.
    QCOMPARE(commits, 0);
    QCOMPARE(lista.query.recordCount(), 2);
    // The row count could be right with a wrong row; finding id 1 again shows that the same record
    // is back.
    QVERIFY(lista.locate(1));
    QVERIFY(!lista.query.updatesPending());
    QCOMPARE(itemCount(), 2);
    QVERIFY(!db().inTransaction());
}

// One screen object serves both halves: an edit that locks it, then an insert that must find it as
// designed. With a second object the restoring of the states would not be tested.
void TstDetailGrid5::readOnlyEditThenInsert() {
    MessageRecorder messages;
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    // Taken from the freshly built screen before any window opens. It is the reference for both
    // halves: what gets locked and what must come back.
    const QMap<QString, bool> designed = lockStates(screen);
    // A precondition of the test itself. Some controls must start disabled, otherwise code that
    // simply enables everything afterwards would pass as a correct restore.
    QVERIFY(designed.value("B_Grava") && !designed.value("btnDesenho") &&
            !designed.value("Extra2") && !designed.value("DBGridPartes read-only"));

    // Set after the screen was built, so the right to update has to be looked up when the edit is
    // asked for, not in the constructor.
    restrictUpdate(true);
    QMap<QString, bool> locked;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        // Polls rather than reading once, so this test does not depend on when the lock is
        // applied. The stricter rule, locked before the window shows, has its own test further
        // down.
        QTRY_VERIFY(!screen.B_Grava->isEnabled());
        locked = lockStates(screen);
        // Edit controls stay editable; nothing can be saved.
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Mudado")));
        QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    });
    screen.AlteraRegistro(&lista.query);
    QVERIFY(driver.finished());
    // Built from the designed keys, so a control added to the snapshot is expected to be locked
    // without changing this test. Only the ways out stay enabled. The read-only entry reads the
    // other way round: true is its locked value.
    QMap<QString, bool> expectedLocked;
    for (auto it = designed.cbegin(); it != designed.cend(); ++it)
        expectedLocked[it.key()] = false;
    expectedLocked["B_Sair"] = true;
    expectedLocked["Sair1"] = true;
    expectedLocked["DBGridPartes read-only"] = true;
    QCOMPARE(locked, expectedLocked);
    // Leaving after typing "Mudado" asks nothing. A question whether to save would make no sense
    // to a user who may not.
    QVERIFY(messages.isEmpty());
    QCOMPARE(nomeOf(2), QStringLiteral("Arruela"));
    QCOMPARE(lista.query.state(), Query::State::Browse);
    // The typed text is dropped from the open list as well, not just kept away from the server.
    QCOMPARE(lista.query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Arruela"));
    QCOMPARE(screen.shows, 1);

    restrictUpdate(false);
    // A new record holds its defaults: leaving it asks, and No discards it.
    messages.answer({ModalResult::No});
    QMap<QString, bool> restored;
    driver.whenModal([&](QWidget*) {
        restored = lockStates(screen);
        QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    });
    // The same screen again, now with the right to update, so the states locked by the first call
    // must have been given back by the time this window opens.
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(restored, designed);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
    // The show handler is back: the insert was prepared as usual.
    QCOMPARE(screen.shows, 2);
    QCOMPARE(lista.query.state(), Query::State::Browse);
    // Answering No removes the new record from the list, which is back at its two rows.
    QCOMPARE(lista.query.recordCount(), 2);
}

// Guards the saved states against being overwritten. If the second edit stored what it found, it
// would store the locked states as the designed ones, and the insert would open with Save disabled
// for good.
void TstDetailGrid5::secondReadOnlyEditKeepsTheRealStates() {
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    const QMap<QString, bool> designed = lockStates(screen);
    restrictUpdate(true);
    QList<bool> lockedEachTime;
    ModalDriver driver;
    for (int i = 0; i < 2; ++i) {
        // Registered again in each round because a handler serves one window.
        driver.whenModal([&](QWidget*) {
            QTRY_VERIFY(!screen.B_Grava->isEnabled());
            lockedEachTime << !screen.B_Novo->isEnabled();
            QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
        });
        screen.AlteraRegistro(&lista.query);
        QVERIFY(driver.finished());
    }
    // Both rounds must have locked; two entries also prove that the window opened twice.
    QCOMPARE(lockedEachTime, (QList<bool>{true, true}));

    restrictUpdate(false);
    MessageRecorder messages({ModalResult::No});
    QMap<QString, bool> afterInsert;
    driver.whenModal([&](QWidget*) {
        afterInsert = lockStates(screen);
        QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    // Each edit undid the earlier one before locking again: the insert finds the real states.
    QCOMPARE(afterInsert, designed);
}

// answers holds one reply per attempt to close, in order. saved is the name of item 2 at the end,
// both on the server and in the list.
void TstDetailGrid5::closeWithChanges_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<int>("language");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("saved");

    const QString q = QStringLiteral("Dados alterados. Deseja gravar o registro?");
    const int pt = Language::Portuguese;
    using A = QList<int>;
    QTest::newRow("Cancel keeps it open, then No")
        << false << pt << A{ModalResult::Cancel, ModalResult::No} << q << "Arruela";
    QTest::newRow("No discards") << false << pt << A{ModalResult::No} << q << "Arruela";
    QTest::newRow("Yes saves") << false << pt << A{ModalResult::Yes} << q << "Arruela lisa";
    QTest::newRow("Escape asks too") << true << pt << A{ModalResult::Yes} << q << "Arruela lisa";
    QTest::newRow("asked in English")
        << true << int(Language::English) << A{ModalResult::No} << "Do you save record?"
        << "Arruela";
    // No answers and an empty question: the test then types nothing, so the record is unchanged
    // and the window closes without asking.
    QTest::newRow("no change, no question") << false << pt << A{} << QString() << "Arruela";
}

void TstDetailGrid5::closeWithChanges() {
    QFETCH(bool, byEscape);
    QFETCH(int, language);
    QFETCH(QList<int>, answers);
    QFETCH(QString, question);
    QFETCH(QString, saved);

    Language::setActive(language);
    MessageRecorder messages;
    // Queued one at a time, so that the first question takes the first answer and the next
    // question the second.
    for (int a : answers)
        messages.answer({a});
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    QList<bool> openAfterEachClose;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        // Only rows that expect a question change the record. Typing in the last row would make
        // the screen ask with no answer prepared.
        if (!question.isEmpty())
            QVERIFY(typeInto(screen.edtNome, QStringLiteral("Arruela lisa")));
        // Tries to close once per answer but at least once. Cancel then No gives two rounds, Yes
        // gives one, and an empty list still gives one through the maximum. The visibility test
        // stops the loop as soon as the window is gone, so no key or click goes to a closed one.
        for (int i = 0; i < std::max<qsizetype>(1, answers.size()) && screen.isVisible(); ++i) {
            if (byEscape)
                QTest::keyClick(screen.edtNome, Qt::Key_Escape);
            else
                QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
            openAfterEachClose << screen.isVisible();
        }
    });
    screen.AlteraRegistro(&lista.query);
    QVERIFY(driver.finished());
    QStringList expectedQuestions;
    for (qsizetype i = 0; i < answers.size(); ++i)
        expectedQuestions << question;
    // The same question must come back after a Cancel: two answers expect the same text twice.
    QCOMPARE(messages.texts(), expectedQuestions);
    // Guarded because last() needs a recorded message, and the unchanged record leaves none.
    if (!answers.isEmpty())
        QCOMPARE(messages.last().buttons, Dialogs::Buttons::YesNoCancel);
    // Only Cancel keeps the window open: Cancel then No expects true, false. Without answers the
    // single attempt closes at once, so one false is added below.
    QList<bool> expectedOpen;
    for (int a : answers)
        expectedOpen << (a == ModalResult::Cancel);
    if (answers.isEmpty())
        expectedOpen << false;
    QCOMPARE(openAfterEachClose, expectedOpen);
    QCOMPARE(nomeOf(2), saved);
    // The list has to agree with the server after each outcome: discarding brings "Arruela" back
    // into the row, saving leaves "Arruela lisa" in it.
    QCOMPARE(lista.query.fieldByName(QStringLiteral("nome")).asString(), saved);
    QCOMPARE(lista.query.state(), Query::State::Browse);
    QVERIFY(!lista.query.updatesPending());
}

// Looking at a record locks Save and New for the time the window is open and then gives each
// control its own earlier state back, not a common one.
void TstDetailGrid5::consultaRegistroGivesStatesBack() {
    Lista lista;
    DetalheItem screen(&lista.query);
    // Disabled beforehand on purpose: if the screen simply enabled everything on the way out, this
    // button would come back enabled and the check at the end would fail.
    screen.B_Novo->setEnabled(false);
    QList<bool> during;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        // Button and menu item are separate objects with the same command. Both must be locked, or
        // the shortcut would still save.
        during = {screen.B_Grava->isEnabled(), screen.B_Novo->isEnabled(),
                  screen.Grava1->isEnabled(), screen.Novo1->isEnabled()};
        QTest::keyClick(screen.edtNome, Qt::Key_Escape);
    });
    screen.ConsultaRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(during, (QList<bool>{false, false, false, false}));
    QVERIFY(screen.B_Grava->isEnabled());
    // The button returns disabled while its menu item returns enabled, so the two states are
    // remembered separately.
    QVERIFY(!screen.B_Novo->isEnabled());
    QVERIFY(screen.Grava1->isEnabled());
    QVERIFY(screen.Novo1->isEnabled());
}

// A column of -1 means that the row is not about a grid cell. The plain grid has two columns, so
// Enter in column 1 wraps to column 0.
void TstDetailGrid5::enterAsTab_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<QString>("expectedFocus");
    QTest::addColumn<int>("expectedColumn");

    QTest::newRow("edit to the next field") << "edtNome" << -1 << "edtQtde" << -1;
    QTest::newRow("plain grid: next column") << "DBGridPartes" << 0 << "DBGridPartes" << 1;
    QTest::newRow("plain grid: last column back to the first")
        << "DBGridPartes" << 1 << "DBGridPartes" << 0;
    // No exception for the grid suite here: Enter leaves it like any field.
    QTest::newRow("grid suite: next field") << "cxGridPartes" << 0 << "edtUltimo" << -1;
}

// The window is shown with show() and not as a modal one, so the test drives it directly and has
// to close it itself.
void TstDetailGrid5::enterAsTab() {
    QFETCH(QString, start);
    QFETCH(int, startColumn);
    QFETCH(QString, expectedFocus);
    QFETCH(int, expectedColumn);

    Lista lista;
    DetalheItem screen(&lista.query);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QWidget* w = screen.findChild<QWidget*>(start);
    auto* grid = qobject_cast<DbGrid*>(w);
    // Null when the start is not such a grid. It is used again below only for rows with an
    // expected column, which all start in the plain grid.
    if (grid)
        grid->setCurrentIndex(grid->model()->index(0, startColumn));
    QVERIFY(focus(w));
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    if (expectedColumn >= 0) {
        QCOMPARE(grid->currentIndex().column(), expectedColumn);
        // Wrapping stays in the same row: Enter in the last column goes back to the first column
        // and not down to the next record.
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    // A memo keeps its Enter.
    QVERIFY(focus(screen.mmoObs));
    QTest::keyClicks(screen.mmoObs, QStringLiteral("a"));
    QTest::keyClick(screen.mmoObs, Qt::Key_Return);
    QTest::keyClicks(screen.mmoObs, QStringLiteral("b"));
    QCOMPARE(QApplication::focusWidget(), screen.mmoObs);
    // Compares only the end, as the memo may already hold text. The line break between the letters
    // proves that Enter was typed into it and did not move the focus.
    QVERIFY(screen.mmoObs->toPlainText().endsWith(QLatin1String("a\nb")));
    screen.close();
}

void TstDetailGrid5::cliqueTituloSortsTheGrid() {
    Lista lista;
    DetalheItem screen(&lista.query);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QHeaderView* header = screen.DBGridPartes->horizontalHeader();
    // A point in the header just inside the second section: 5 pixels right of its left edge and 5
    // above the bottom, so the click counts for column 1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() - 5));
    QCOMPARE(
        screen.Q_Partes->sql().mid(1),
        (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"descricao\""}));
    QList<qlonglong> order;
    for (int row = 0; row < screen.Q_Partes->recordCount(); ++row)
        order << screen.Q_Partes->valueAt(row, 0).toLongLong();
    // Read from the reopened query, so the order is what the server returned and not only what the
    // text asks for.
    QCOMPARE(order, (QList<qlonglong>{1, 3, 2}));
    screen.close();
}

// Nine components in three languages give 27 rows, each named like "B_Novo" plus the language
// code. A button and the menu item with the same caption share one table entry, so their texts
// cannot drift apart here.
void TstDetailGrid5::textsByLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("caption");

    struct Row {
        QStringList components;
        QString pt, es, en;
    };
    const QList<Row> table = {
        {{"Novo1", "B_Novo"}, "&Novo", "&Nuevo", "&New"},
        {{"Sair1", "B_Sair"}, "&Sair", "&Salir", "E&xit"},
        {{"Adiciona1"}, "&Adiciona", "&Añade", "&Adds"},
        {{"Exclui1"}, "&Exclui", "&Borra", "&Delete"},
        {{"B_Grava", "Grava1"}, "&Grava", "&Graba", "&Save"},
        {{"Modifica1"}, "&Modifica", "&Modifica", "&Modify"},
    };
    for (const Row& row : table) {
        for (const QString& component : row.components) {
            const std::pair<int, QString> byLanguage[] = {{Language::Portuguese, row.pt},
                                                          {Language::Spanish, row.es},
                                                          {Language::English, row.en}};
            // The caption lists are paired with their language explicitly, so the order of pt, es
            // and en in the table does not depend on the numbers behind the languages.
            for (const auto& [language, caption] : byLanguage) {
                QTest::addRow("%s %s", qPrintable(component), qPrintable(Language::code(language)))
                    << language << component << caption;
            }
        }
    }
}

void TstDetailGrid5::textsByLanguage() {
    QFETCH(int, language);
    QFETCH(QString, component);
    QFETCH(QString, caption);

    Lista lista;
    DetalheItem screen(&lista.query);
    // Changed after the screen was built: an existing screen has to take on the new texts, not
    // just one created later.
    Language::setActive(language);
    QObject* o = screen.findChild<QObject*>(component);
    QVERIFY(o);
    // Menu items and buttons share no useful base class but both have a "text" property, so one
    // check serves both. It polls because the change may need the event loop.
    QTRY_COMPARE(o->property("text").toString(), caption);
    // The keys must be the same in every language. Insert appears twice, for the window's New and
    // the grid's Add; which of them runs depends on the focus and is tested separately below.
    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {screen.Novo1, QKeySequence(Qt::Key_Insert)},
        {screen.Grava1, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {screen.Sair1, QKeySequence(Qt::Key_Escape)},
        {screen.Adiciona1, QKeySequence(Qt::Key_Insert)},
        {screen.Modifica1, QKeySequence(Qt::Key_Return)},
        {screen.Exclui1, QKeySequence(Qt::CTRL | Qt::Key_Delete)}};
    for (const auto& [item, keys] : shortcuts)
        QCOMPARE(item->shortcut(), keys);
}

// The control that had the focus when the screen was built must get it on every show, whatever the
// user left focused the time before.
void TstDetailGrid5::firstTabFieldIsTheDesignTimeControl() {
    MessageRecorder messages({ModalResult::No, ModalResult::No});
    // Leaving each new record asks once, so exactly two answers are prepared for the two windows.
    messages.setStrict();
    Lista lista;
    DetalheItem screen(&lista.query);
    QList<QWidget*> focusedAtShow;
    ModalDriver driver;
    // Both handlers are queued before the first window opens; each NovoRegistro call then uses up
    // one of them.
    for (int i = 0; i < 2; ++i)
        driver.whenModal([&](QWidget*) {
            QTRY_VERIFY(QApplication::focusWidget() != nullptr);
            focusedAtShow << QApplication::focusWidget();
            // Left elsewhere: the next show must not start there.
            QVERIFY(focus(screen.mmoObs));
            QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
        });
    screen.NovoRegistro(&lista.query);
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    // Cast to QWidget because the comparison needs the same pointer type on both sides.
    QCOMPARE(screen.FirstTabField.data(), static_cast<QWidget*>(screen.edtNome));
    QCOMPARE(focusedAtShow, (QList<QWidget*>{screen.edtNome, screen.edtNome}));
}

// Looks at the states at the very moment of the first Show. A lock applied later would leave a
// short time in which the user could still press Save.
void TstDetailGrid5::readOnlyEditLocksEveryKindBeforeShowing() {
    Lista lista;
    QVERIFY(lista.locate(2));
    DetalheItem screen(&lista.query);
    const auto designedTriggers = screen.cxGridPartes->editTriggers();
    // A precondition: if the grid were not editable by design, the check that the edit locks it
    // would prove nothing.
    QVERIFY(designedTriggers != QAbstractItemView::NoEditTriggers);
    // All entries are worded so that true means usable, also for the grids whose own property is
    // the opposite. The expected locked map is then false everywhere except for the way out.
    const auto states = [&] {
        return QMap<QString, bool>{{"B_Grava", screen.B_Grava->isEnabled()},
                                   {"btnProprio", screen.btnProprio->isEnabled()},
                                   {"Grava1", screen.Grava1->isEnabled()},
                                   {"DBGridPartes editable", !screen.DBGridPartes->isReadOnly()},
                                   {"cxGridPartes editable", screen.cxGridPartes->editTriggers() !=
                                                                 QAbstractItemView::NoEditTriggers},
                                   {"B_Sair", screen.B_Sair->isEnabled()}};
    };
    const QMap<QString, bool> designed = states();
    restrictUpdate(true);
    QMap<QString, bool> atShow;
    // Declared after the screen and so destroyed before it; Qt removes an event filter when the
    // filter object goes away.
    ShowSnapshot snapshot;
    snapshot.take = [&] { atShow = states(); };
    // Must come before the edit is opened, as the first Show happens inside that call.
    screen.installEventFilter(&snapshot);
    ModalDriver driver;
    driver.whenModal([&](QWidget*) { QTest::mouseClick(screen.B_Sair, Qt::LeftButton); });
    screen.AlteraRegistro(&lista.query);
    QVERIFY(driver.finished());
    QVERIFY(snapshot.taken);
    QMap<QString, bool> locked;
    for (auto it = designed.cbegin(); it != designed.cend(); ++it)
        locked[it.key()] = false;
    locked["B_Sair"] = true;
    QCOMPARE(atShow, locked);
    QCOMPARE(screen.shows, 1);

    restrictUpdate(false);
    MessageRecorder messages({ModalResult::No});
    QMap<QString, bool> restored;
    driver.whenModal([&](QWidget*) {
        restored = states();
        QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(restored, designed);
    // The flag in the map says only that some editing is possible. This compares the full set of
    // triggers, so a restore to a different set is caught.
    QCOMPARE(screen.cxGridPartes->editTriggers(), designedTriggers);
}

// The window's New and the grid's Add share the Insert key. The grid's item menu must win while
// the grid has the focus, and the window's item everywhere else, with no key press left undecided
// between them.
void TstDetailGrid5::itemGridKeysWinWhileTheGridHasTheFocus() {
    MessageRecorder messages({ModalResult::No});
    messages.setStrict();
    Lista lista;
    DetalheItem screen(&lista.query);
    screen.attachItemMenu(screen.DBGridPartes);
    int added = 0;
    int deleted = 0;
    int created = 0;
    // Counted on the actions themselves, so the numbers say which action a key reached, whatever
    // the screen then does with it.
    connect(screen.Adiciona1, &QAction::triggered, &screen, [&] { ++added; });
    connect(screen.Exclui1, &QAction::triggered, &screen, [&] { ++deleted; });
    connect(screen.Novo1, &QAction::triggered, &screen, [&] { ++created; });
    QList<int> counts;
    ModalDriver driver;
    driver.whenModal([&](QWidget*) {
        QVERIFY(focus(screen.DBGridPartes));
        QTest::keyClick(screen.DBGridPartes, Qt::Key_Insert);
        QTest::keyClick(screen.DBGridPartes, Qt::Key_Delete, Qt::ControlModifier);
        // First three numbers, 1 1 0: added once, deleted once, and no new record although Insert
        // was pressed.
        counts << added << deleted << created;
        // A locked grid action swallows its key: the window's New must not run instead.
        screen.Adiciona1->setEnabled(false);
        QTest::keyClick(screen.DBGridPartes, Qt::Key_Insert);
        // Next two, 1 0: with the grid action disabled neither count moves.
        counts << added << created;
        // Elsewhere in the window Insert is the window's New (save and start another).
        QVERIFY(typeInto(screen.edtNome, QStringLiteral("Rebite")));
        QTest::keyClick(screen.edtNome, Qt::Key_Insert);
        // Last two, 1 1: from the edit the same key runs the window's New, which saves "Rebite"
        // and opens another record. Leaving that second record is what the single prepared No
        // answers.
        counts << added << created;
        QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
    QCOMPARE(counts, (QList<int>{1, 1, 0, 1, 0, 1, 1}));
    QCOMPARE(nomeOf(10), QStringLiteral("Rebite"));
}

// A save runs the exit checks it knows about and can stop on their refusal. A handler connected
// straight to the signal is outside that list, so the screen must be able to name the edits wired
// that way.
void TstDetailGrid5::directExitConnectionsAreReported() {
    Lista lista;
    DetalheItem screen(&lista.query);
    // The screen as built has no such connection, so whatever is found below comes from the one
    // added here.
    QVERIFY(screen.unboundExits().isEmpty());
    // Wired past bindExit: a save could not stop on its refusal.
    connect(screen.edtUltimo, &DbEdit::exited, &screen, [] {});
    QCOMPARE(screen.unboundExits(), QList<DbEdit*>{screen.edtUltimo});
#ifdef QT_NO_DEBUG
    // Release builds say so when the window shows (debug builds stop there).
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("edtUltimo.*bindExit")));
    // The release part really opens the window, because the report is made on showing. The message
    // announced above must appear, or Qt Test fails the row; the new record is then left with No.
    MessageRecorder messages({ModalResult::No});
    ModalDriver driver;
    driver.whenModal([&](QWidget*) { QTest::mouseClick(screen.B_Sair, Qt::LeftButton); });
    screen.NovoRegistro(&lista.query);
    QVERIFY(driver.finished());
#endif
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the classes with Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(TstDetailGrid5)
#include "tst_detailgrid5.moc"
