// The application guard: what happens to an exception on its way back to Qt's event loop.
#include "Application.h"
#include "DatabaseError.h"
#include "MessageRecorder.h"
#include "ModalWatchdog.h"
#include "UiChecks.h"
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace vorta;
using vorta::test::MessageRecorder;

// A caller's catch of database errors must never stop the silent abort.
static_assert(!std::is_base_of_v<vorta::Error, Abort>);
// Abort is still a std::exception, so a handler for std::exception placed ahead of one for Abort
// would treat it as an ordinary error.
static_assert(std::is_base_of_v<std::exception, Abort>);

using Thrower = std::function<void()>;
// Lets a Thrower travel through QVariant as a test data column; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Thrower)

namespace {

// Records what the installed handler got.
struct HandlerLog {
    QStringList messages;
    // The handler keeps a pointer to this log, so the log must stay alive and in place while
    // guarded code can still run. cleanup() clears the handler after the test.
    void install() {
        Application::setExceptionHandler(
            [this](const std::exception& e) { messages.append(QString::fromUtf8(e.what())); });
    }
};

// One signal carries nothing and the other two arguments, so slots can be connected that take
// fewer arguments than are sent.
class Emitter : public QObject {
    Q_OBJECT
signals:
    void fired();
    void valueChanged(int value, const QString& text);
};

// Slots that fail on request, the way a screen's handler fails halfway through.
class Handlers : public QObject {
    Q_OBJECT
public:
    QList<int> values;
    int firedCount = 0;

    // Counts before throwing, so the count shows the slot was entered although it never returns
    // normally.
    void onFired() {
        ++firedCount;
        throw std::runtime_error("falha no clique");
    }
    // Records the value first, then picks the outcome by sign: 5 returns normally, -1 aborts
    // silently, 0 raises a database error with a text.
    void onValue(int value) {
        values.append(value);
        if (value < 0)
            throw Abort();
        if (value == 0)
            throw vorta::DatabaseError(QStringLiteral("ORA-02292: restrição de integridade"));
    }
};

// Refuses F2 with an error and F3 silently; everything else passes.
class RefusingFilter : public GuardedEventFilter {
public:
    using GuardedEventFilter::GuardedEventFilter;

protected:
    // Key releases pass, so a click on F2 or F3, which is a press and a release, throws once and
    // not twice.
    bool filterEvent(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2)
            throw std::runtime_error("tecla recusada");
        if (key == Qt::Key_F3)
            throw Abort();
        // False tells Qt to go on and deliver the event to the watched widget.
        return false;
    }
};

} // namespace

class TstApplication : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void guardRoutesExceptions_data();
    void guardRoutesExceptions();
    void defaultHandlerShowsPlainErrorBox();
    void failingHandlerStillShowsTheOriginalError_data();
    void failingHandlerStillShowsTheOriginalError();
    void guardedSlotsNeverLetExceptionsOut_data();
    void guardedSlotsNeverLetExceptionsOut();
    void guardedConnectionEndsWithItsReceiver();
    void guardedEventFilterSwallowsTheFailedEvent();
    void waitCursorRestoredOnEveryExit_data();
    void waitCursorRestoredOnEveryExit();
    void waitCursorsNest();

private:
    // Lives as long as the test object; cleanup() asks it after each test or data row whether it
    // had to step in.
    vorta::test::ModalWatchdog m_watchdog;
};

// Resets come before the checks because a failed QVERIFY returns at once and would leave the
// handler or a cursor to the next test. The handler goes first, since it may refer to locals of a
// test that has already ended.
void TstApplication::cleanup() {
    Application::setExceptionHandler(nullptr);
    // Override cursors form a stack, so a test that failed with two of them set needs two
    // restores; overrideCursor() is null once the stack is empty.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(", ")));
}

// "completed" is the expected return value of guard(), and "handled" the texts the installed
// handler should receive, empty when it must not be called.
void TstApplication::guardRoutesExceptions_data() {
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("handled");

    // The lambda is wrapped because a row value must have exactly the column's declared type, and
    // a bare lambda is a type of its own.
    QTest::newRow("no exception") << Thrower([] {}) << true << QStringList{};
    QTest::newRow("abort is silent") << Thrower([] { throw Abort(); }) << false << QStringList{};
    QTest::newRow("std::exception") << Thrower([] { throw std::runtime_error("Falha ao gravar"); })
                                    << false << QStringList{"Falha ao gravar"};
    // The accented text leaves through what() and is read back as UTF-8 by HandlerLog, so this row
    // also covers the encoding.
    QTest::newRow("database error keeps the driver text")
        << Thrower([] { throw vorta::DatabaseError(QStringLiteral("ORA-00001: violação")); })
        << false << QStringList{QStringLiteral("ORA-00001: violação")};
    // An int has no what(), so the handler is expected to get a std::exception carrying a general
    // text instead.
    QTest::newRow("unknown exception")
        << Thrower([] { throw 42; }) << false << QStringList{QStringLiteral("Erro desconhecido.")};
}

void TstApplication::guardRoutesExceptions() {
    QFETCH(Thrower, thrower);
    QFETCH(bool, completed);
    QFETCH(QStringList, handled);

    HandlerLog log;
    log.install();
    MessageRecorder boxes;
    QCOMPARE(guard(thrower), completed);
    QCOMPARE(log.messages, handled);
    // An installed handler replaces the plain box entirely.
    QVERIFY(boxes.isEmpty());
}

void TstApplication::defaultHandlerShowsPlainErrorBox() {
    // Relies on cleanup() having removed the handler of the test before; with one installed, no
    // box would be recorded.
    QVERIFY(!Application::hasExceptionHandler());
    MessageRecorder boxes;
    guard([] { throw Abort(); });
    QVERIFY(boxes.isEmpty());

    // The lone \r in the text must reach the box as \n. The count of 1 below also confirms that
    // the Abort above added nothing.
    guard([] { throw vorta::Error(QStringLiteral("Lote já fechado.\rNada a fazer.")); });
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("Lote já fechado.\nNada a fazer."));
    QCOMPARE(boxes.last().kind, Dialogs::Kind::Error);
    QCOMPARE(boxes.last().buttons, Dialogs::Buttons::Ok);
}

// Each row gives what the handler itself throws and which boxes should then appear. The handler's
// own text, "sem conexão", is not expected in any of them.
void TstApplication::failingHandlerStillShowsTheOriginalError_data() {
    QTest::addColumn<Thrower>("handlerFailure");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("handler fails") << Thrower([] { throw std::runtime_error("sem conexão"); })
                                   << QStringList{"registro bloqueado"};
    QTest::newRow("handler fails oddly")
        << Thrower([] { throw 1; }) << QStringList{"registro bloqueado"};
    // An Abort from the handler silences the original error too, so no box is expected.
    QTest::newRow("handler aborts") << Thrower([] { throw Abort(); }) << QStringList{};
}

void TstApplication::failingHandlerStillShowsTheOriginalError() {
    QFETCH(Thrower, handlerFailure);
    QFETCH(QStringList, shown);

    int calls = 0;
    Application::setExceptionHandler([&](const std::exception&) {
        ++calls;
        handlerFailure();
    });
    MessageRecorder boxes;
    QVERIFY(!guard([] { throw std::runtime_error("registro bloqueado"); }));
    // A single call means the handler's own failure is not passed back to the handler, which would
    // fail again.
    QCOMPARE(calls, 1);
    QCOMPARE(boxes.texts(), shown);
}

// A direct slot runs inside the emit, so an escaping exception would hit the emitter; a queued one
// runs from the event loop, where it would unwind through Qt.
void TstApplication::guardedSlotsNeverLetExceptionsOut_data() {
    QTest::addColumn<Qt::ConnectionType>("type");
    QTest::newRow("direct") << Qt::DirectConnection;
    QTest::newRow("queued through the event loop") << Qt::QueuedConnection;
}

void TstApplication::guardedSlotsNeverLetExceptionsOut() {
    QFETCH(Qt::ConnectionType, type);

    HandlerLog log;
    log.install();
    Emitter emitter;
    Handlers handlers;
    QStringList lambdaTexts;
    int lambdaCalls = 0;

    // A member slot without arguments, one that takes only the first of the signal's
    // arguments, and lambdas with and without arguments.
    connectGuarded(&emitter, &Emitter::fired, &handlers, &Handlers::onFired, type);
    connectGuarded(&emitter, &Emitter::valueChanged, &handlers, &Handlers::onValue, type);
    connectGuarded(
        &emitter, &Emitter::valueChanged, &handlers,
        [&](int value, const QString& text) {
            lambdaTexts.append(QString::number(value) + text);
            if (value == 2)
                throw std::logic_error("lambda falhou");
        },
        type);
    // Connected after onFired, which throws on each call, so this counter shows that the next slot
    // on the same signal still runs.
    connectGuarded(
        &emitter, &Emitter::fired, &handlers, [&] { ++lambdaCalls; }, type);

    // Five slot calls fail here: onFired twice, onValue for -1 and 0, and the first lambda for 2.
    emit emitter.fired();
    emit emitter.fired();
    emit emitter.valueChanged(5, QStringLiteral("a"));
    emit emitter.valueChanged(-1, QStringLiteral("b"));
    emit emitter.valueChanged(0, QStringLiteral("c"));
    emit emitter.valueChanged(2, QStringLiteral("d"));
    // Queued calls have not run yet, so the event loop must spin. The text lambda is connected
    // after onValue and valueChanged is emitted last, so its fourth text means the calls queued
    // before it have been delivered.
    if (type == Qt::QueuedConnection)
        QTRY_COMPARE(lambdaTexts.size(), 4);

    // Every slot ran each time: one failure does not cut the connection or the next slot.
    QCOMPARE(handlers.firedCount, 2);
    QCOMPARE(lambdaCalls, 2);
    QCOMPARE(handlers.values, (QList<int>{5, -1, 0, 2}));
    QCOMPARE(lambdaTexts, (QStringList{"5a", "-1b", "0c", "2d"}));
    // Four messages for five failures: the Abort for -1 leaves no trace. The order follows the
    // emits.
    QCOMPARE(log.messages,
             (QStringList{"falha no clique", "falha no clique",
                          QStringLiteral("ORA-02292: restrição de integridade"), "lambda falhou"}));
}

void TstApplication::guardedConnectionEndsWithItsReceiver() {
    Emitter emitter;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    // The context object, not the lambda, decides how long the connection lasts; once it is
    // destroyed the second emit finds no receiver and calls stays at 1.
    connectGuarded(&emitter, &Emitter::fired, context.get(), [&] { ++calls; });
    emit emitter.fired();
    context.reset();
    emit emitter.fired();
    QCOMPARE(calls, 1);
}

void TstApplication::guardedEventFilterSwallowsTheFailedEvent() {
    HandlerLog log;
    log.install();
    QLineEdit edit;
    RefusingFilter filter;
    edit.installEventFilter(&filter);

    // A and B surround the two refused keys, so "ab" shows that typing still works after the
    // filter has thrown. F3 adds no message because it aborts.
    QTest::keyClick(&edit, Qt::Key_A);
    QTest::keyClick(&edit, Qt::Key_F2);
    QTest::keyClick(&edit, Qt::Key_F3);
    QTest::keyClick(&edit, Qt::Key_B);
    QCOMPARE(edit.text(), QStringLiteral("ab"));
    QCOMPARE(log.messages, QStringList{"tecla recusada"});
}

// "shape" is the cursor expected while the work runs: WaitCursor for the plain class, BusyCursor
// for the SQL one.
void TstApplication::waitCursorRestoredOnEveryExit_data() {
    QTest::addColumn<bool>("sqlWait");
    QTest::addColumn<Qt::CursorShape>("shape");
    QTest::addColumn<Thrower>("work");

    const Thrower fails([] { throw std::runtime_error("consulta falhou"); });
    const Thrower aborts([] { throw Abort(); });
    const Thrower succeeds([] {});
    QTest::newRow("hourglass, failure") << false << Qt::WaitCursor << fails;
    QTest::newRow("hourglass, abort") << false << Qt::WaitCursor << aborts;
    QTest::newRow("hourglass, success") << false << Qt::WaitCursor << succeeds;
    QTest::newRow("sql wait, failure") << true << Qt::BusyCursor << fails;
    QTest::newRow("sql wait, success") << true << Qt::BusyCursor << succeeds;
}

void TstApplication::waitCursorRestoredOnEveryExit() {
    QFETCH(bool, sqlWait);
    QFETCH(Qt::CursorShape, shape);
    QFETCH(Thrower, work);

    HandlerLog log;
    log.install();
    // No row expects the arrow, so a body that stops before reading the shape fails the comparison
    // below.
    Qt::CursorShape during = Qt::ArrowCursor;
    guard([&] {
        // Owned inside the guarded body, so stack unwinding destroys it before the guard's catch
        // block runs, and a message would not appear under a wait cursor.
        std::unique_ptr<WaitCursor> cursor =
            sqlWait ? std::make_unique<SqlWaitCursor>() : std::make_unique<WaitCursor>();
        // Inside the lambda a failed QVERIFY leaves the lambda alone, not the test function.
        QVERIFY(QGuiApplication::overrideCursor());
        during = QGuiApplication::overrideCursor()->shape();
        work();
    });
    QCOMPARE(during, shape);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TstApplication::waitCursorsNest() {
    WaitCursor outer;
    {
        SqlWaitCursor inner;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        // Takes just the inner cursor off the stack, which brings the outer WaitCursor back while
        // inner still exists.
        inner.restore();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // An early restore is not undone a second time by the destructor.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Restored by hand so that the empty stack can be checked before outer goes out of scope.
    outer.restore();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// The Q_OBJECT classes are defined in this .cpp, so the generated .moc has to be included after
// them.
QTEST_MAIN(TstApplication)
#include "tst_application.moc"
