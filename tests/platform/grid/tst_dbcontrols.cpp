// The data-aware controls as a user drives them: typing puts the query into edit, leaving the
// control writes the text into the field and only then runs the exit handler; a conversion
// error keeps the focus and the field's value; controls follow scrolling and state changes.
#include "Application.h"
#include "DataSource.h"
#include "DatabaseError.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "Dialogs.h"
#include "ModalDriver.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UiDriving.h"
#include "UpdateSql.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace vorta;
using vorta::test::ErrorRecorder;
using vorta::test::TestDatabase;

namespace {

// Row 1 holds this date, and the refused rows of the date edit test expect it back, so one
// constant shows that a rejected date left the field untouched.
const QDateTime kJan(QDate(2024, 1, 10), QTime(0, 0));

// Two items and three groups:
//   1 Parafuso 1234.5 ativo 1 2024-01-10 tipo 1 grupo 10
//   2 Porca       2.25 ativo 0 (no date)  tipo 2 grupo 20
struct Fixture {
    // The order of these members matters: they are destroyed in reverse, so the source goes first,
    // then the two queries, and the database they work on goes last.
    TestDatabase tdb{TestDatabase::Seed::Empty};
    Query items;
    Query groups;
    DataSource source;

    Fixture() {
        db().exec(QStringLiteral(
            "CREATE TABLE vorta.t_item (id NUMERIC(6,0) NOT NULL PRIMARY KEY, nome VARCHAR(20), "
            "qtde NUMERIC(12,2), ativo VARCHAR(1), data TIMESTAMP(0), tipo NUMERIC(1,0), "
            "grupo NUMERIC(4,0), obs VARCHAR(200))"));
        db().exec(QStringLiteral("CREATE TABLE vorta.t_grupo (codigo NUMERIC(4,0) NOT NULL "
                                 "PRIMARY KEY, nome VARCHAR(30))"));
        // The insert names seven columns and leaves out obs, which stays null in both rows. The
        // memo and limit tests therefore type into an empty text.
        const QString insert = QStringLiteral("INSERT INTO vorta.t_item (id, nome, qtde, ativo, "
                                              "data, tipo, grupo) VALUES (?,?,?,?,?,?,?)");
        db().exec(insert, {1, "Parafuso", 1234.5, "1", kJan, 1, 10});
        db().exec(insert, {2, "Porca", 2.25, "0", QVariant(), 2, 20});
        db().exec(QStringLiteral("INSERT INTO vorta.t_grupo VALUES (10, 'Fixação'), "
                                 "(20, 'Elétrica'), (30, 'Hidráulica')"));

        items.setObjectName(QStringLiteral("MainTable"));
        items.setDatabase(db());
        // The fixed order by id ties record numbers to rows for the tests: recNo 0 is Parafuso and
        // recNo 1 is Porca.
        items.setSqlText(QStringLiteral(
            "SELECT id, nome, qtde, ativo, data, tipo, grupo, obs FROM vorta.t_item ORDER BY id"));
        // With cached updates a posted row stays pending in the query with the status Modified.
        // The tests that look into the table itself must send it there first with applyUpdates and
        // commitUpdates.
        items.setCachedUpdates(true);
        items.open();
        groups.setDatabase(db());
        groups.setSqlText(QStringLiteral("SELECT codigo, nome FROM vorta.t_grupo ORDER BY codigo"));
        groups.open();
        source.setObjectName(QStringLiteral("DS_MainTable"));
        source.setDataSet(&items);
    }

    Database& db() { return tdb.db(); }
    // Reads the query's current row, so the same call answers for another item after a scroll. The
    // name is taken as Latin-1, which is enough for the plain column names used here.
    QVariant value(const char* field) const {
        return items.fieldByName(QString::fromLatin1(field)).value();
    }
};

// A window holding the controls under test and a plain editor to move the focus to.
struct Form {
    QWidget window;
    QLineEdit* other = nullptr;

    // A layout created with the window as parent installs itself there and belongs to the window.
    // That is why the pointer can be dropped, and add() relies on the window having this layout.
    Form() { new QVBoxLayout(&window); }
    // Adding a control to the layout makes it a child of the window, which deletes it, so callers
    // must not delete the pointer they get back. Each test declares its Form after its Fixture, so
    // the controls are gone before the data source they point to.
    template <typename W> W* add(W* w) {
        window.layout()->addWidget(w);
        return w;
    }
    bool show() {
        // The plain editor is created here, after the controls under test, so it comes last in the
        // window. Until show() has run it is null, and leaveTo() without an argument must not be
        // called.
        other = add(new QLineEdit);
        other->setObjectName(QStringLiteral("other"));
        window.show();
        // Keyboard focus is only given inside an active window. The focus checks would fail at
        // random without waiting for it, so tests wrap show() in QVERIFY and stop early if
        // activation fails.
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Tab out of the control into the plain editor.
    void leaveTo(QWidget* next = nullptr) { (next ? next : other)->setFocus(Qt::TabFocusReason); }
};

// Replaces the whole content through key events instead of setting the text, so the control reacts
// as it does to a user. An empty text types nothing after Delete, which leaves the editor cleared.
// For a date edit the tests pass its inner line editor, because the keys go to exactly the widget
// given.
void typeInto(QWidget* w, const QString& text) {
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, text);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no members: each test builds its own Fixture and Form, so
// none depends on what another left behind.
class TstDbControls : public QObject {
    Q_OBJECT
private slots:
    void leavingWritesTheTextBeforeTheExitHandler_data();
    void leavingWritesTheTextBeforeTheExitHandler();
    void conversionErrorKeepsFocusAndValue_data();
    void conversionErrorKeepsFocusAndValue();
    void refusedExitKeepsTheFocusFromTheNextControl();
    void refusedExitWithAMessageBox();
    void typingIsConvertedAndLimited();
    void postWritesTextStillBeingTyped();
    void controlsFollowScrollStateAndSource();
    void checkBoxWritesItsValues_data();
    void checkBoxWritesItsValues();
    void dateEditAcceptsOnlyRealDates_data();
    void dateEditAcceptsOnlyRealDates();
    void dateEditPicksFromCalendarAndWorksUnbound();
    void radioGroupWritesTheItemValue();
    void lookupComboMovesTheListAndClosesUp();
    void memoKeepsEnterAndItsLimit();
    void editorsTakeTheirLimitFromTheField_data();
    void editorsTakeTheirLimitFromTheField();
    void clearedCodeAndDateAreSavedAsNull_data();
    void clearedCodeAndDateAreSavedAsNull();
};

void TstDbControls::leavingWritesTheTextBeforeTheExitHandler_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("text") << "nome"
                          << "Porca M8" << QVariant(QStringLiteral("Porca M8"));
    QTest::newRow("number") << "qtde"
                            << "12.5" << QVariant(12.5);
    // Dates are typed as day/month/year. With no time typed the field gets midnight, so the
    // expected value is a QDateTime and not a bare QDate.
    QTest::newRow("date") << "data"
                          << "31/12/2024" << QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    // Emptying the editor must store a null value, not an empty string, hence the default QVariant
    // as the expected result.
    QTest::newRow("emptied") << "nome"
                             << "" << QVariant();
}

void TstDbControls::leavingWritesTheTextBeforeTheExitHandler() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);
    Fixture f;
    ErrorRecorder errors;
    Form form;
    auto* edit = form.add(new DbEdit);
    edit->setObjectName(QStringLiteral("dbedtCampo"));
    edit->setDataSource(&f.source);
    edit->setDataField(field);
    // Collects the field's value at each run of the handler. Still empty before leaving, it shows
    // the handler did not run early; holding exactly one expected value afterwards, it shows one
    // run, after the write.
    QVariantList seenByHandler;
    connectGuarded(edit, &DbEdit::exited, edit,
                   [&] { seenByHandler << f.items.fieldByName(field).value(); });
    QVERIFY(form.show());

    edit->setFocus(Qt::TabFocusReason);
    // Focus alone must not start an edit, or merely tabbing through a screen would leave the row
    // in the Edit state.
    QCOMPARE(f.items.state(), Query::State::Browse);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(f.items.state(), Query::State::Edit); // the first key starts the edit
    // In the emptied row this types nothing, so there the Delete key alone has to start the edit
    // and cause the write.
    QTest::keyClicks(edit, typed);
    QVERIFY(seenByHandler.isEmpty());

    form.leaveTo();
    QVERIFY(form.other->hasFocus());
    QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join('\n')));
    QCOMPARE(f.items.fieldByName(field).value(), expected);
    QCOMPARE(seenByHandler, QVariantList{expected}); // the handler saw the written value
    QCOMPARE(f.items.recNo(), 0);
}

void TstDbControls::conversionErrorKeepsFocusAndValue_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("number") << "qtde"
                            << "12x"
                            << "'12x' não é um valor numérico válido"
                            << "7" << QVariant(7.0);
    // The rejected date has the right form but names a day February never has. The correction is
    // the nearest real one: 2024 is a leap year, so 29/02 is accepted.
    QTest::newRow("date") << "data"
                          << "31/02/2024"
                          << "'31/02/2024' não é uma data válida"
                          << "29/02/2024" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
}

void TstDbControls::conversionErrorKeepsFocusAndValue() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, corrected);
    QFETCH(QVariant, expected);
    Fixture f;
    ErrorRecorder errors;
    Form form;
    auto* edit = form.add(new DbEdit);
    edit->setDataSource(&f.source);
    edit->setDataField(field);
    QSignalSpy exits(edit, &DbEdit::exited);
    QVERIFY(form.show());
    // Taken before any key is pressed: 1234.5 for the number row and 10 January for the date row.
    // The failed exit is measured against it.
    const QVariant before = f.items.fieldByName(field).value();

    typeInto(edit, typed);
    form.leaveTo();
    // Comparing the whole list also proves that the error is reported once. Taking the focus back
    // must not trigger a second conversion of the same text.
    QCOMPARE(errors.messages, QStringList{message});
    QVERIFY(edit->hasFocus());
    QVERIFY(!form.other->hasFocus());
    QCOMPARE(edit->text(), typed); // the user corrects what was typed
    QCOMPARE(f.items.fieldByName(field).value(), before);
    // The exit signal follows a successful write, so a screen's handler never runs on a value that
    // could not be converted.
    QCOMPARE(exits.count(), 0);

    typeInto(edit, corrected);
    form.leaveTo();
    QVERIFY(form.other->hasFocus());
    // The count stays at one from the failed attempt: leaving with the corrected text adds no
    // further message.
    QCOMPARE(errors.messages.size(), 1);
    QCOMPARE(f.items.fieldByName(field).value(), expected);
    QCOMPARE(exits.count(), 1);
}

void TstDbControls::refusedExitKeepsTheFocusFromTheNextControl() {
    // An exit handler that refuses focuses its editor and aborts: the next control must never
    // see the focus, so its own exit handler does not run.
    Fixture f;
    ErrorRecorder errors;
    Form form;
    auto* first = form.add(new DbEdit);
    first->setDataSource(&f.source);
    first->setDataField(QStringLiteral("nome"));
    auto* second = form.add(new DbEdit);
    second->setDataSource(&f.source);
    second->setDataField(QStringLiteral("obs"));
    bool refuse = true;
    // The handler throws, and Qt does not support exceptions leaving an ordinary slot, so it is
    // connected through connectGuarded. Clearing the refuse flag later lets the same handler give
    // way.
    connectGuarded(first, &DbEdit::exited, first, [&] {
        if (!refuse)
            return;
        first->setFocus();
        throw Abort();
    });
    QSignalSpy secondExits(second, &DbEdit::exited);
    QVERIFY(form.show());

    typeInto(first, QStringLiteral("X"));
    second->setFocus(Qt::TabFocusReason);
    QVERIFY(first->hasFocus());
    QCOMPARE(f.value("nome").toString(), QStringLiteral("X")); // written before the handler ran
    QVERIFY(errors.messages.isEmpty());                        // the abort is silent

    // A second attempt, now towards the plain editor and with nothing new typed, must be refused
    // too: the exit handler runs again. Had the second editor held the focus for a moment, its own
    // exit would be counted below.
    form.leaveTo();
    QVERIFY(first->hasFocus());
    QCOMPARE(secondExits.count(), 0);

    refuse = false;
    second->setFocus(Qt::TabFocusReason);
    QVERIFY(second->hasFocus());
    // The positive check: once the second editor really has had the focus, leaving it is counted,
    // so the zero above was not just a signal that never fires.
    form.leaveTo();
    QCOMPARE(secondExits.count(), 1);
}

void TstDbControls::refusedExitWithAMessageBox() {
    // The screens warn in a real message box, then focus the editor and abort: the window
    // loses and regains the focus meanwhile, and still the next control never had it.
    Fixture f;
    Form form;
    auto* code = form.add(new DbEdit);
    code->setObjectName(QStringLiteral("dbedtAlmoxarifado"));
    code->setDataSource(&f.source);
    code->setDataField(QStringLiteral("grupo"));
    auto* next = form.add(new DbEdit);
    next->setDataSource(&f.source);
    next->setDataField(QStringLiteral("nome"));
    connectGuarded(code, &DbEdit::exited, code, [&] {
        // The handler judges the field, not the editor's text, which works only because 99 was
        // written before it ran. The later 10 passes the same test and lets the focus go.
        if (f.value("grupo").toInt() == 99) {
            Dialogs::messageDlg(QStringLiteral("Almoxarifado não cadastrado!"),
                                Dialogs::Kind::Warning, Dialogs::Buttons::Ok);
            code->setFocus();
            throw Abort();
        }
    });
    QSignalSpy nextExits(next, &DbEdit::exited);
    QVERIFY(form.show());

    QString shown;
    test::ModalDriver driver;
    // The callback has to be registered before the focus moves, because messageDlg does not return
    // until the box is closed and the test could not act in between.
    driver.whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failing QVERIFY returns from this lambda only, not from the test. The text is
        // therefore kept in shown and compared again outside.
        QVERIFY(box);
        shown = box->text();
        box->accept();
        // As a window manager does: the form is active again before the handler goes on.
        form.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
    });
    typeInto(code, QStringLiteral("99"));
    next->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(driver.finished());
    QCOMPARE(shown, QStringLiteral("Almoxarifado não cadastrado!"));
    QVERIFY(form.window.isActiveWindow());
    QVERIFY(code->hasFocus());
    QCOMPARE(nextExits.count(), 0);

    typeInto(code, QStringLiteral("10"));
    // The focus goes straight to the plain editor and skips the next control, so that control's
    // exit count must still be zero at the end of the test.
    form.leaveTo();
    QVERIFY(form.other->hasFocus());
    QCOMPARE(f.value("grupo").toInt(), 10);
    QCOMPARE(nextExits.count(), 0);
}

void TstDbControls::typingIsConvertedAndLimited() {
    Fixture f;
    Form form;
    auto* edit = form.add(new DbEdit);
    edit->setDataSource(&f.source);
    edit->setDataField(QStringLiteral("nome"));
    edit->setCharCase(DbEdit::CharCase::Upper);
    QVERIFY(form.show());
    QCOMPARE(edit->maxLength(), 20); // VARCHAR(20)

    // The typed text has 26 characters. The first 20, up to the Z of the last word, fit the
    // column; the other six are dropped as they are typed, and the case is converted on the way.
    typeInto(edit, QStringLiteral("porca sextavada m6 zincada"));
    QCOMPARE(edit->text(), QStringLiteral("PORCA SEXTAVADA M6 Z"));
    form.leaveTo();
    QCOMPARE(f.value("nome").toString(), QStringLiteral("PORCA SEXTAVADA M6 Z"));

    // A read-only editor refuses keys without starting an edit; an upper-case editor shows
    // every text in upper case, the field keeps its own.
    f.items.cancel();
    edit->setReadOnly(true);
    typeInto(edit, QStringLiteral("abc"));
    // The row was cancelled back to Browse just before, so a key that got through the read-only
    // state would show up here as Edit.
    QCOMPARE(f.items.state(), Query::State::Browse);
    QCOMPARE(edit->text(), QStringLiteral("PARAFUSO"));
    QCOMPARE(f.value("nome").toString(), QStringLiteral("Parafuso"));
}

void TstDbControls::postWritesTextStillBeingTyped() {
    // A save started from a toolbar button leaves the focus where it is.
    Fixture f;
    ErrorRecorder errors;
    Form form;
    auto* name = form.add(new DbEdit);
    name->setDataSource(&f.source);
    name->setDataField(QStringLiteral("nome"));
    auto* qty = form.add(new DbEdit);
    qty->setDataSource(&f.source);
    qty->setDataField(QStringLiteral("qtde"));
    QVERIFY(form.show());

    typeInto(name, QStringLiteral("Arruela"));
    // The editor still has the focus, so its exit has not written anything yet. Posting must fetch
    // the pending text from the control first, or Arruela would be lost.
    f.items.post();
    QCOMPARE(f.items.state(), Query::State::Browse);
    QCOMPARE(f.value("nome").toString(), QStringLiteral("Arruela"));
    QCOMPARE(f.items.updateStatus(), Query::UpdateStatus::Modified);

    typeInto(qty, QStringLiteral("abc"));
    // Fetching the pending text can fail as well. The post then stops with an error before
    // anything is stored: the row stays in Edit, and the field still has 1234.5.
    QVERIFY_THROWS_EXCEPTION(Error, f.items.post());
    QCOMPARE(f.items.state(), Query::State::Edit);
    QCOMPARE(f.value("qtde").toDouble(), 1234.5);
}

void TstDbControls::controlsFollowScrollStateAndSource() {
    Fixture f;
    f.items.fieldByName(QStringLiteral("qtde")).setDisplayFormat(QStringLiteral("###,##0.00"));
    Form form;
    auto* qty = form.add(new DbEdit);
    qty->setDataSource(&f.source);
    qty->setDataField(QStringLiteral("qtde"));
    auto* label = form.add(new DbLabel);
    label->setDataSource(&f.source);
    label->setDataField(QStringLiteral("nome"));
    QVERIFY(form.show());
    // A bound editor could have received the focus when the window was activated, and it would
    // then show its edit text. Moving the focus away first gives the display text a known start.
    form.other->setFocus(Qt::TabFocusReason);

    // Display text unless focused, edit text while focused.
    QCOMPARE(qty->text(), QStringLiteral("1,234.50"));
    qty->setFocus(Qt::TabFocusReason);
    // The edit text drops the thousands separator and the fixed decimals of the display format:
    // 1,234.50 becomes 1234.5 for the user to change.
    QCOMPARE(qty->text(), QStringLiteral("1234.5"));
    form.leaveTo();
    QCOMPARE(qty->text(), QStringLiteral("1,234.50"));
    QCOMPARE(label->text(), QStringLiteral("Parafuso"));

    f.items.next();
    QCOMPARE(qty->text(), QStringLiteral("2.25"));
    QCOMPARE(label->text(), QStringLiteral("Porca"));

    // A change made in code shows at once; cancelling brings the stored value back.
    f.items.edit();
    f.items.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Rebite"));
    QCOMPARE(label->text(), QStringLiteral("Rebite"));
    f.items.cancel();
    QCOMPARE(label->text(), QStringLiteral("Porca"));

    // Disabled source or closed query: empty controls; another query: its row.
    f.source.setEnabled(false);
    QCOMPARE(label->text(), QString());
    QCOMPARE(f.source.state(), Query::State::Inactive);
    f.source.setEnabled(true);
    QCOMPARE(label->text(), QStringLiteral("Porca"));
    f.items.close();
    QCOMPARE(qty->text(), QString());
    // The closed items query is replaced by the groups query, which is still open on its first
    // row, code 10. It has a nome column too, so the label can be bound to the same field name.
    f.source.setDataSet(&f.groups);
    label->setDataField(QStringLiteral("nome"));
    QCOMPARE(label->text(), QStringLiteral("Fixação"));
}

void TstDbControls::checkBoxWritesItsValues_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<QString>("written");
    // Record 1 is Porca, stored as 0, and record 0 is Parafuso, stored as 1. Each row starts from
    // the opposite of what the click must write.
    QTest::newRow("tick") << 1 << false << "1";
    QTest::newRow("untick") << 0 << true << "0";
}

void TstDbControls::checkBoxWritesItsValues() {
    QFETCH(int, row);
    QFETCH(bool, checkedBefore);
    QFETCH(QString, written);
    Fixture f;
    Form form;
    auto* box = form.add(new DbCheckBox);
    box->setText(QStringLiteral("Ativo"));
    box->setDataSource(&f.source);
    box->setDataField(QStringLiteral("ativo"));
    QVERIFY(form.show());
    // The scroll comes after the box was bound, so the next check also covers the box following
    // the current row.
    f.items.setRecNo(row);
    QCOMPARE(box->isChecked(), checkedBefore);

    // A point near the left edge at half height lies on the check indicator, not on the caption.
    const QPoint indicator(4, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
    QCOMPARE(f.items.state(), Query::State::Edit);
    QCOMPARE(f.value("ativo").toString(), written);
    QCOMPARE(box->isChecked(), !checkedBefore);

    // The row is still in Edit after the first click, so the state of the query cannot block the
    // second one; only the read-only setting keeps the value.
    box->setReadOnly(true);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
    QCOMPARE(f.value("ativo").toString(), written);
}

void TstDbControls::dateEditAcceptsOnlyRealDates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("refused");
    QTest::newRow("last day of the year")
        << "31/12/2024" << QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0))) << false;
    // Eight digits are split as day, month and year: 01032024 is 1 March, while reading the month
    // first would give 3 January.
    QTest::newRow("no separators")
        << "01032024" << QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 0))) << false;
    QTest::newRow("emptied") << "" << QVariant() << false;
    QTest::newRow("no such day") << "31/02/2024" << QVariant(kJan) << true;
    // A text with only month and year is refused rather than completed with a guessed day, and the
    // field keeps the date of row 1.
    QTest::newRow("half typed") << "12/2024" << QVariant(kJan) << true;
}

void TstDbControls::dateEditAcceptsOnlyRealDates() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(bool, refused);
    Fixture f;
    ErrorRecorder errors;
    Form form;
    auto* date = form.add(new DbDateEdit);
    date->setObjectName(QStringLiteral("edtData"));
    date->setDataSource(&f.source);
    date->setDataField(QStringLiteral("data"));
    QSignalSpy exits(date, &DbDateEdit::exited);
    QVERIFY(form.show());
    QCOMPARE(date->text(), QStringLiteral("10/01/2024"));

    typeInto(date->lineEdit(), typed);
    form.leaveTo();
    QCOMPARE(f.value("data"), stored);
    QCOMPARE(errors.messages.size(), refused ? 1 : 0);
    // The one flag decides three results together. A refused date gives one message, keeps the
    // focus in the inner editor and sends no exit; an accepted one gives no message, lets the
    // focus go and sends one exit.
    QCOMPARE(date->lineEdit()->hasFocus(), refused);
    QCOMPARE(exits.count(), refused ? 0 : 1);
    if (refused)
        QCOMPARE(errors.messages.first(), QStringLiteral("'%1' não é uma data válida").arg(typed));
}

void TstDbControls::dateEditPicksFromCalendarAndWorksUnbound() {
    Fixture f;
    ErrorRecorder errors;
    Form form;
    auto* bound = form.add(new DbDateEdit);
    bound->setDataSource(&f.source);
    bound->setDataField(QStringLiteral("data"));
    auto* unbound = form.add(new DbDateEdit);
    unbound->setObjectName(QStringLiteral("edtDataFinal"));
    QSignalSpy unboundExits(unbound, &DbDateEdit::exited);
    QVERIFY(form.show());

    bound->showPopup();
    QVERIFY(bound->calendar());
    QTRY_VERIFY(bound->calendar()->isVisible());
    // Selecting a date in the calendar does not choose it yet. The Return key below does, and that
    // closes the popup and writes the field.
    bound->calendar()->setSelectedDate(QDate(2024, 5, 20));
    // The day grid is a child view inside the calendar widget and is what handles the keys, so
    // Return is sent to it directly.
    auto* days = bound->calendar()->findChild<QAbstractItemView*>();
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_Return);
    QTRY_VERIFY(!bound->calendar()->isVisible());
    QCOMPARE(f.value("data"), QVariant(QDateTime(QDate(2024, 5, 20), QTime(0, 0))));
    QCOMPARE(bound->text(), QStringLiteral("20/05/2024"));

    // Unbound it keeps its own date; the exit runs after the typed date is taken.
    unbound->setDate(QDate(2024, 6, 30));
    QCOMPARE(unbound->text(), QStringLiteral("30/06/2024"));
    QDate seenByHandler;
    connect(unbound, &DbDateEdit::exited, unbound, [&] { seenByHandler = unbound->date(); });
    // Day and month may be typed with one digit. The handler already sees 1 July, and the text is
    // then shown again in the padded form 01/07/2024.
    typeInto(unbound->lineEdit(), QStringLiteral("1/7/2024"));
    form.leaveTo();
    QCOMPARE(seenByHandler, QDate(2024, 7, 1));
    QCOMPARE(unbound->text(), QStringLiteral("01/07/2024"));
    typeInto(unbound->lineEdit(), QString());
    form.leaveTo();
    QCOMPARE(unbound->date(), QDate());
    // One exit for the typed date and one for the emptied editor. Setting the date from code added
    // none.
    QCOMPARE(unboundExits.count(), 2);
    QVERIFY(errors.messages.isEmpty());
}

void TstDbControls::radioGroupWritesTheItemValue() {
    Fixture f;
    Form form;
    auto* group = form.add(new DbRadioGroup);
    group->setTitle(QStringLiteral("Tipo Solicitação"));
    group->setColumns(2);
    group->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")});
    // Values pair with items by position: the first item stands for 1 and the second for 2. The
    // caption is what the user sees, the value is what goes into the field.
    group->setValues({QStringLiteral("1"), QStringLiteral("2")});
    group->setDataSource(&f.source);
    group->setDataField(QStringLiteral("tipo"));
    QSignalSpy clicks(group, &DbRadioGroup::clicked);
    QVERIFY(form.show());
    QCOMPARE(group->itemIndex(), 0);
    // Two columns: both items on one line.
    QCOMPARE(group->button(0)->y(), group->button(1)->y());

    QTest::mouseClick(group->button(1), Qt::LeftButton);
    QCOMPARE(f.items.state(), Query::State::Edit);
    QCOMPARE(f.value("tipo").toInt(), 2);
    QCOMPARE(group->itemIndex(), 1);
    QCOMPARE(clicks.count(), 1);

    // Cancelling restores type 1 and scrolling reaches the row with type 2, and the buttons follow
    // both times. The click count checked at the end is still one, so following the data does not
    // count as a click.
    f.items.cancel();
    QCOMPARE(group->itemIndex(), 0);
    f.items.next();
    QCOMPARE(group->itemIndex(), 1);

    group->setReadOnly(true);
    // The current row has type 2, so this click would change the selection if the read-only
    // setting did not hold it back.
    QTest::mouseClick(group->button(0), Qt::LeftButton);
    QCOMPARE(group->itemIndex(), 1);
    QCOMPARE(f.items.state(), Query::State::Browse);
    QCOMPARE(clicks.count(), 1);
}

void TstDbControls::lookupComboMovesTheListAndClosesUp() {
    Fixture f;
    Form form;
    // Unbound: the company filter of a list screen.
    auto* filter = form.add(new DbLookupCombo);
    filter->setObjectName(QStringLiteral("DBComboBoxEmpresa"));
    filter->setListSource(&f.groups);
    filter->setKeyField(QStringLiteral("codigo"));
    filter->setListField(QStringLiteral("nome"));
    // Bound: the item's group, over a list of its own (a lookup moves its list).
    Query groups;
    // The same statement runs in a second query, so choosing in one combo cannot move the list of
    // the other. The record numbers of both are checked separately.
    groups.setDatabase(f.db());
    groups.setSqlText(f.groups.sqlText());
    groups.open();
    auto* bound = form.add(new DbLookupCombo);
    bound->setListSource(&groups);
    bound->setKeyField(QStringLiteral("codigo"));
    bound->setListField(QStringLiteral("nome"));
    bound->setDataSource(&f.source);
    bound->setDataField(QStringLiteral("grupo"));
    QSignalSpy closeUps(filter, &DbLookupCombo::closeUp);
    QVERIFY(form.show());

    QCOMPARE(filter->count(), 3);
    QCOMPARE(bound->currentText(), QStringLiteral("Fixação"));
    // Setting the key from code selects the entry and moves the list query to its third row, recNo
    // 2. The signal count of one further down shows that this alone sends no closeUp.
    filter->setKeyValue(30);
    QCOMPARE(filter->currentText(), QStringLiteral("Hidráulica"));
    QCOMPARE(f.groups.recNo(), 2);

    filter->setFocus(Qt::TabFocusReason);
    // One step up goes from code 30 to code 20. The list was never dropped down, yet a choice made
    // by key still has to send closeUp, since a filter reacts to that signal.
    QTest::keyClick(filter, Qt::Key_Up);
    QCOMPARE(closeUps.count(), 1);
    QCOMPARE(filter->keyValue().toInt(), 20);
    QCOMPARE(f.groups.recNo(), 1);

    // A reopened list keeps the chosen key.
    f.groups.close();
    // The combo has to look up code 20 again in the reopened list and move it to recNo 1 instead
    // of staying on the first row.
    f.groups.open();
    QCOMPARE(filter->currentText(), QStringLiteral("Elétrica"));
    QCOMPARE(f.groups.recNo(), 1);

    bound->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bound, Qt::Key_Down);
    QCOMPARE(f.items.state(), Query::State::Edit);
    QCOMPARE(f.value("grupo").toInt(), 20);
    QCOMPARE(groups.recNo(), 1);
    f.items.post();
    // Scrolling away and back makes the combo load its text from the posted row instead of keeping
    // what the key press left on screen.
    f.items.next();
    f.items.first();
    QCOMPARE(bound->currentText(), QStringLiteral("Elétrica"));
}

void TstDbControls::memoKeepsEnterAndItsLimit() {
    Fixture f;
    Form form;
    auto* memo = form.add(new DbMemo);
    memo->setDataSource(&f.source);
    memo->setDataField(QStringLiteral("obs"));
    memo->setMaxLength(10);
    QSignalSpy exits(memo, &DbMemo::exited);
    QVERIFY(form.show());

    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    QTest::keyClick(memo, Qt::Key_Return);
    // The line break counts as one character: two letters, the break and seven more letters make
    // ten, so the last three typed, j, k and l, are dropped.
    QTest::keyClicks(memo, QStringLiteral("cdefghijkl"));
    QVERIFY(memo->hasFocus()); // Enter is a new line, not the next control
    QCOMPARE(memo->toPlainText(), QStringLiteral("ab\ncdefghi"));
    form.leaveTo();
    QCOMPARE(f.value("obs").toString(), QStringLiteral("ab\ncdefghi"));
    QCOMPARE(exits.count(), 1);
}

void TstDbControls::editorsTakeTheirLimitFromTheField_data() {
    QTest::addColumn<bool>("memo");
    QTest::addColumn<QString>("firstField"); // bound first, then replaced by "field"
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("screenLimit"); // 0: the screen gives none
    QTest::addColumn<int>("limit");

    // nome is VARCHAR(20), obs VARCHAR(200)
    QTest::newRow("edit, no limit given") << false << ""
                                          << "obs" << 0 << 200;
    // The limit has to grow from 20 to 200 when the field changes. One that kept the first field's
    // length would cut off the longer text.
    QTest::newRow("edit, moved to a longer field") << false << "nome"
                                                   << "obs" << 0 << 200;
    QTest::newRow("edit, the screen's smaller limit") << false << ""
                                                      << "nome" << 5 << 5;
    // The smaller of the two limits wins: 30 from the screen against a column of 20 gives 20, just
    // as 5 against 20 gives 5 in the row above.
    QTest::newRow("edit, the screen's larger limit") << false << ""
                                                     << "nome" << 30 << 20;
    QTest::newRow("memo, no limit given") << true << ""
                                          << "nome" << 0 << 20;
    QTest::newRow("memo, a longer field") << true << "nome"
                                          << "obs" << 0 << 200;
    QTest::newRow("memo, the screen's smaller limit") << true << ""
                                                      << "obs" << 10 << 10;
}

void TstDbControls::editorsTakeTheirLimitFromTheField() {
    QFETCH(bool, memo);
    QFETCH(QString, firstField);
    QFETCH(QString, field);
    QFETCH(int, screenLimit);
    QFETCH(int, limit);
    Fixture f;
    Form form;
    QWidget* editor = nullptr;
    if (memo) {
        auto* m = form.add(new DbMemo);
        // The screen's limit is set before the field is known, so binding the field has to combine
        // the two and not simply overwrite the earlier value.
        m->setMaxLength(screenLimit);
        m->setDataSource(&f.source);
        if (!firstField.isEmpty())
            m->setDataField(firstField);
        m->setDataField(field);
        QCOMPARE(m->maxLength(), limit);
        editor = m;
    } else {
        auto* e = form.add(new DbEdit);
        e->setMaxLength(screenLimit);
        e->setDataSource(&f.source);
        if (!firstField.isEmpty())
            e->setDataField(firstField);
        e->setDataField(field);
        QCOMPARE(e->maxLength(), limit);
        editor = e;
    }
    QVERIFY(form.show());

    // What the user can type is what the column holds, on both servers.
    typeInto(editor, QString(limit + 5, QLatin1Char('x')));
    const QString typed =
        memo ? static_cast<DbMemo*>(editor)->toPlainText() : static_cast<DbEdit*>(editor)->text();
    // Five characters more than allowed were typed, so an exact match shows both that the surplus
    // was dropped and that nothing was cut too early.
    QCOMPARE(typed.size(), limit);
    form.leaveTo();
    QCOMPARE(f.items.fieldByName(field).asString(), typed);
    auto upd = std::make_unique<UpdateSql>();
    // Both markers take the same column name, so for obs the text becomes OBS = :OBS. The row is
    // found by its old id, which this test does not change.
    upd->setModifySql({QStringLiteral("UPDATE vorta.t_item SET %1 = :%1 WHERE id = :OLD_ID")
                           .arg(field.toUpper())});
    f.items.setUpdateObject(upd.get());
    // The order matters: post puts the edit into the cache, applyUpdates sends it through the
    // update object, and commitUpdates closes the batch. Only then can the table be asked for the
    // stored text.
    f.items.post();
    f.items.applyUpdates();
    f.items.commitUpdates();
    QCOMPARE(f.db()
                 .scalar(QStringLiteral("SELECT %1 FROM vorta.t_item WHERE id = 1").arg(field))
                 .toString(),
             typed);
    // The query was given a plain pointer, so it is detached before the update object is destroyed
    // at the end of the function.
    f.items.setUpdateObject(nullptr);
}

void TstDbControls::clearedCodeAndDateAreSavedAsNull_data() {
    QTest::addColumn<bool>("throughUpdateSet");
    QTest::newRow("the query's update set") << true;
    QTest::newRow("a statement bound from the editors' text") << false;
}

void TstDbControls::clearedCodeAndDateAreSavedAsNull() {
    QFETCH(bool, throughUpdateSet);
    Fixture f;
    Form form;
    auto* group = form.add(new DbEdit);
    group->setDataSource(&f.source);
    group->setDataField(QStringLiteral("grupo"));
    auto* date = form.add(new DbEdit);
    date->setDataSource(&f.source);
    date->setDataField(QStringLiteral("data"));
    QVERIFY(form.show());

    typeInto(group, QString());
    // Moving on to the date editor is what writes the cleared group; the date itself is written by
    // the exit that follows.
    typeInto(date, QString());
    form.leaveTo();
    QVERIFY(f.items.fieldByName(QStringLiteral("grupo")).isNull());
    QVERIFY(f.items.fieldByName(QStringLiteral("data")).isNull());
    f.items.post();

    if (throughUpdateSet) {
        UpdateSql upd;
        upd.setModifySql({QStringLiteral(
            "UPDATE vorta.t_item SET grupo = :GRUPO, data = :DATA WHERE id = :OLD_ID")});
        f.items.setUpdateObject(&upd);
        f.items.applyUpdates();
        f.items.commitUpdates();
        // The update object lives only in this block, so the query must let go of it before the
        // block ends.
        f.items.setUpdateObject(nullptr);
    } else {
        Query save;
        save.setDatabase(f.db());
        save.setSqlText(
            QStringLiteral("UPDATE vorta.t_item SET grupo = :GRUPO, data = :DATA WHERE id = :ID"));
        // As a screen binds what its editors show.
        save.paramByName(QStringLiteral("GRUPO")).setAsString(group->text());
        // Both editors are empty here, so empty strings are handed to a number and a date
        // parameter. They have to reach the table as null.
        save.paramByName(QStringLiteral("DATA")).setAsString(date->text());
        save.paramByName(QStringLiteral("ID"))
            .setAsString(f.items.fieldByName(QStringLiteral("id")).asString());
        // One affected row proves that the id matched; otherwise an update that touched nothing
        // could pass unnoticed until the count below.
        QCOMPARE(save.execSql(), 1);
    }
    // NULL, neither '' nor a number (SQLite would keep '' in a numeric column).
    QCOMPARE(f.db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.t_item WHERE id = 1 AND "
                                        "grupo IS NULL AND data IS NULL"))
                 .toInt(),
             1);
}

// Creates the application object the widgets need and runs the slots. The class is declared in a
// source file, so the generated moc code has to be included after it.
QTEST_MAIN(TstDbControls)
#include "tst_dbcontrols.moc"
