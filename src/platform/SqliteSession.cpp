/*
 * Equips one SQLite connection with the functions, stored routines, sequences and session values
 * that the portable SQL relies on. A call from SQL enters through a guarded C callback, finds its
 * session through the user data pointer, converts arguments with argValue and hands back a result
 * or an SQL error. Routine bodies and procedure statements go through runPrepared, whose leases
 * keep compiled statements for reuse and allow nested runs. Session values follow the transaction:
 * the first change inside one takes a snapshot, which the commit and rollback hooks drop or
 * restore. Sequence counters live in a separate file on their own handle, outside the caller's
 * transaction.
 */
#include "SqliteSession.h"

#include "ColumnTypes.h"
#include "Database.h"
#include "DatabaseError.h"
#include "SqlScript.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace vorta {

namespace {

// Null comes out as an invalid QVariant, which setResult and bindValue turn back into null, so a
// null argument crosses a routine unchanged.
QVariant argValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return {};
    }
}

// Text and blobs are passed as SQLITE_TRANSIENT because the byte arrays die when this returns;
// SQLite has to take its own copy. Date-times go through Database::toDb and so leave as text.
void setResult(sqlite3_context* ctx, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (kindOfType(value.typeId())) {
    case FieldKind::Integer:
        sqlite3_result_int64(ctx, value.toLongLong());
        return;
    case FieldKind::Float:
        sqlite3_result_double(ctx, value.toDouble());
        return;
    case FieldKind::Blob: {
        const QByteArray b = value.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldKind::Text:
    case FieldKind::Memo:
    case FieldKind::DateTime: {
        const QByteArray t = Database::toDb(value).toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// The binding twin of setResult. The converted bytes are local here too, while the statement reads
// them later during sqlite3_step, hence SQLITE_TRANSIENT.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (kindOfType(value.typeId())) {
    case FieldKind::Integer:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case FieldKind::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case FieldKind::Blob: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldKind::Text:
    case FieldKind::Memo:
    case FieldKind::DateTime: {
        const QByteArray t = Database::toDb(value).toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

QString errorText(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Building the UTF-8 message allocates and may itself throw, so that case falls back to SQLite's
// ready-made out-of-memory error, which needs no text from us.
void reportError(sqlite3_context* ctx, const QString& message) noexcept {
    try {
        const QByteArray msg = message.toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
}

// Every function SQLite calls back runs through here: an exception must never unwind through
// SQLite's C frames, whatever its type.
template <void (*F)(sqlite3_context*, int, sqlite3_value**)>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept {
    try {
        F(ctx, argc, argv);
    } catch (const Error& e) {
        // Caught ahead of std::exception, its base, so that the QString message is used as it is:
        // what() holds the same text as UTF-8, which the next handler would decode with the local
        // 8-bit encoding.
        reportError(ctx, e.message());
    } catch (const std::exception& e) {
        reportError(ctx, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportError(ctx, QStringLiteral("falha não identificada em função SQL"));
    }
}

// Runs one statement with $1..$n bound to args; onRow sees each row until it returns false.
void runStatement(sqlite3* db, const QString& sql, const QVariantList& args,
                  const std::function<bool(sqlite3_stmt*)>& onRow) {
    // Compiles the statement anew on each run and finalizes it at the end, on whatever handle is
    // given. It therefore serves the sequences file and the one-off catalogue reads, while
    // runPrepared keeps its statements on the main handle.
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(errorText(db));
    // Owns the statement from here on, so an exception from binding, stepping or onRow still
    // finalizes it.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    for (int i = 0; i < args.size(); ++i) {
        const QByteArray name = "$" + QByteArray::number(i + 1);
        // The index is 0 when the text does not mention this $n. That argument is skipped, so a
        // statement may use just some of the arguments it is given.
        const int index = sqlite3_bind_parameter_index(raw, name.constData());
        if (index > 0)
            bindValue(raw, index, args.at(i));
    }
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            throw DatabaseError(errorText(db));
        if (!onRow(raw))
            return;
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int col) {
    return argValue(sqlite3_column_value(stmt, col));
}

SqliteSession* sessionOf(sqlite3_context* ctx) {
    return static_cast<SqliteSession*>(sqlite3_user_data(ctx));
}

// Returns false in two different cases: a null leaves the result unset for the caller to decide,
// while text that does not parse has already set an SQL error. Parsing as UTC keeps the wall-clock
// time as written, even an hour that a local daylight-saving change skips.
bool dateArg(sqlite3_context* ctx, sqlite3_value* v, QDateTime* out) {
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    bool ok = false;
    *out = Database::parseDateTimeText(argValue(v).toString(), &ok, Qt::UTC);
    if (!ok) {
        sqlite3_result_error(ctx, "invalid date-time value", -1);
        return false;
    }
    return true;
}

void resultDateTime(sqlite3_context* ctx, const QDateTime& dt) {
    const QByteArray t = Database::dateTimeText(dt).toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// Shared frame of the date functions: a null date gives null, and f runs only with a date that
// parsed.
template <typename F> void dateFunction(sqlite3_context* ctx, sqlite3_value** argv, F f) {
    QDateTime dt;
    if (!dateArg(ctx, argv[0], &dt)) {
        // When the argument is not null, dateArg has already set the error, and that must stay the
        // result.
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
            sqlite3_result_null(ctx);
        return;
    }
    f(dt);
}

// Reads the local clock and cuts it to whole seconds: 10:20:30.987 becomes 10:20:30.
void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    resultDateTime(ctx, now);
}

void fnDbUser(sqlite3_context* ctx, int, sqlite3_value**) {
    const QByteArray u = sessionOf(ctx)->user.toUpper().toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int64(ctx, sessionOf(ctx)->nextSequenceValue(argValue(argv[0]).toString()));
}

// Takes the time off: 2024-03-15 17:45:00 becomes 2024-03-15 00:00:00.
void fnTruncDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateFunction(ctx, argv, [&](const QDateTime& dt) {
        resultDateTime(ctx, QDateTime(dt.date(), QTime(0, 0), Qt::UTC));
    });
}

void fnAddDays(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Checked before the date is parsed, so a null day count gives null even next to a date text
    // that would otherwise raise an error.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double days = sqlite3_value_double(argv[1]);
    dateFunction(ctx, argv, [&](const QDateTime& dt) {
        // Wall-clock arithmetic: the dates carry no zone, so no daylight-saving jump applies.
        const double whole = std::trunc(days);
        // Truncation goes toward zero, so the fraction keeps the sign of the count: 1.5 is one day
        // plus 43200 seconds, and -0.25 is zero days minus 21600 seconds. Rounding absorbs binary
        // fractions, so 1.0/24 gives exactly 3600 seconds.
        const qint64 seconds = qRound64((days - whole) * 86400.0);
        resultDateTime(ctx, dt.addDays(qint64(whole)).addSecs(seconds));
    });
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A fractional count loses its fraction here: 1.9 adds one month.
    const int months = sqlite3_value_int(argv[1]);
    dateFunction(ctx, argv, [&](const QDateTime& dt) {
        resultDateTime(ctx, QDateTime(dt.date().addMonths(months), dt.time(), Qt::UTC));
    });
}

void fnFirstDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateFunction(ctx, argv, [&](const QDateTime& dt) {
        resultDateTime(
            ctx, QDateTime(QDate(dt.date().year(), dt.date().month(), 1), QTime(0, 0), Qt::UTC));
    });
}

// The result is midnight at the start of the last day, so 2024-02-10 15:30:00 gives 2024-02-29
// 00:00:00; a range ending there with <= leaves out the rest of that day.
void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateFunction(ctx, argv, [&](const QDateTime& dt) {
        const QDate d = dt.date();
        resultDateTime(
            ctx, QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), QTime(0, 0), Qt::UTC));
    });
}

void fnYearOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateFunction(ctx, argv,
                 [&](const QDateTime& dt) { sqlite3_result_int(ctx, dt.date().year()); });
}

// Pads on the left to n characters, or cuts to the first n when the text is longer: lpad('7', 3,
// '0') gives '007' and lpad('abcd', 2, '0') gives 'ab'. A null text or length gives null, and a
// negative length counts as 0 and gives empty text.
void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = argValue(argv[0]).toString();
    const int n = qMax(0, sqlite3_value_int(argv[1]));
    const QString fill = argc > 2 ? argValue(argv[2]).toString() : QStringLiteral(" ");
    QString r;
    // A null or empty fill ends up here too and leaves the text unpadded; without this test the
    // loop below would never end.
    if (s.size() >= n || fill.isEmpty()) {
        r = s.left(n);
    } else {
        QString pad;
        while (pad.size() < n - s.size())
            pad += fill;
        // A fill of several characters is repeated past the gap and then cut: for lpad('7', 6,
        // 'ab') the gap is 5, pad grows to 'ababab', is cut to 'ababa', and the result is
        // 'ababa7'.
        r = pad.left(n - s.size()) + s;
    }
    const QByteArray t = r.toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// The case of text in the Latin-1 range, byte by byte on the UTF-8 as SQLite holds it: every
// row of a search or of an index on UPPER(...) goes through here, so the common case costs no
// conversion to UTF-16 and back. False when the text holds anything else (or is not valid
// UTF-8): then Qt's full Unicode mapping decides, as for any text.
bool latin1Case(const unsigned char* in, int n, bool upper, unsigned char* out, bool* changed) {
    // Each character handled here maps to one of the same byte length, so out needs exactly n
    // bytes. When the function returns false, out may be half written and changed may already be
    // set; the caller must ignore both.
    for (int i = 0; i < n; ++i) {
        const unsigned char b = in[i];
        if (b < 0x80) {
            unsigned char c = b;
            if (upper ? (b >= 'a' && b <= 'z') : (b >= 'A' && b <= 'Z'))
                c = upper ? b - 32 : b + 32;
            *changed |= c != b;
            out[i] = c;
            continue;
        }
        // A lead byte with no continuation byte after it, or at the very end of the text, is not
        // valid UTF-8 and goes to Qt.
        if (i + 1 >= n || (in[i + 1] & 0xC0) != 0x80)
            return false;
        const unsigned char b2 = in[i + 1];
        if (b == 0xC2) {
            // U+0080..U+00BF: only the micro sign has another case, outside Latin-1.
            if (b2 == 0xB5)
                return false;
            out[i] = b;
            out[i + 1] = b2;
        } else if (b == 0xC3) {
            // U+00C0..U+00FF: the letters of each case are 0x20 apart but for the two signs
            // and the sharp s and y diaeresis, which map outside the range.
            unsigned char c = b2;
            if (b2 == 0x9F || b2 == 0xBF)
                return false;
            // Example: é is C3 A9, and A9 - 20 = 89 gives C3 89, which is É. The excluded B7 and
            // 97 are the division and multiplication signs, which sit among the letters but have
            // no case.
            if (upper && b2 >= 0xA0 && b2 != 0xB7)
                c = b2 - 0x20;
            else if (!upper && b2 <= 0x9E && b2 != 0x97)
                c = b2 + 0x20;
            *changed |= c != b2;
            out[i] = b;
            out[i + 1] = c;
        } else {
            return false;
        }
        // Steps over the continuation byte; the loop's own increment then moves past the lead
        // byte.
        ++i;
    }
    return true;
}

// Text takes the byte-wise path first and the Qt conversion when latin1Case declines. Other types,
// such as numbers, go straight to Qt and come back as text. The Qt path may change the length:
// upper('straße') gives 'STRASSE'.
void caseFunction(sqlite3_context* ctx, sqlite3_value** argv, bool upper) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (type == SQLITE_TEXT) {
        const auto* in = sqlite3_value_text(argv[0]);
        const int n = sqlite3_value_bytes(argv[0]);
        // Names and descriptions fit on the stack; longer text takes a buffer SQLite keeps.
        unsigned char local[256];
        const bool onStack = n < int(sizeof local);
        auto* out =
            onStack ? local : static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(n) + 1));
        if (!out) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        bool changed = false;
        if (latin1Case(in, n, upper, out, &changed)) {
            if (changed) {
                // With sqlite3_free as destructor the heap buffer now belongs to SQLite and must
                // not be freed here; the stack buffer is copied instead.
                sqlite3_result_text(ctx, reinterpret_cast<const char*>(out), n,
                                    onStack ? SQLITE_TRANSIENT : sqlite3_free);
                return;
            }
            if (!onStack)
                sqlite3_free(out);
            // Nothing changed case, so the argument itself is the result and no new text has to be
            // built from the buffer.
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        // The buffer goes before the Qt conversion starts, because that conversion may throw and
        // nothing would free it afterwards.
        if (!onStack)
            sqlite3_free(out);
    }
    const QString s = argValue(argv[0]).toString();
    const QByteArray t = (upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    caseFunction(ctx, argv, true);
}
void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    caseFunction(ctx, argv, false);
}

void fnSessionGet(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString value = sessionOf(ctx)->sessionValue(argValue(argv[0]).toString());
    // An empty value reads as null, as PostgreSQL's unset setting does.
    if (value.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray t = value.toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// Returns the text it stored, so it can be called from a SELECT. A null is stored as an empty
// string, which session_get later answers as null.
void fnSessionSet(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QVariant value = argValue(argv[1]);
    const QString text = value.isNull() ? QString() : value.toString();
    sessionOf(ctx)->setSessionValue(argValue(argv[0]).toString(), text);
    const QByteArray t = text.toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// Makes the calling statement fail with the given text. SQLite copies the message, and the code
// that runs the statement reads it back as the error text.
void fnRaiseError(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QByteArray msg = argValue(argv[0]).toString().toUtf8();
    sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
}

// The state of one string_agg group. SQLite's aggregate memory is raw, zeroed bytes released
// without a destructor, which a QString cannot live in, so that memory holds just a pointer to
// this object.
struct Agg {
    QString text;
    bool any = false;
};

void aggStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto** slot = static_cast<Agg**>(sqlite3_aggregate_context(ctx, sizeof(Agg*)));
    if (!slot)
        return;
    if (!*slot)
        *slot = new Agg;
    // Nulls add neither text nor separator: 'a', null, 'b' joined with ',' give 'a,b'. The flag
    // any, rather than an empty text, marks the first value, so a leading empty string still gets
    // its separator after it.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    Agg* a = *slot;
    if (a->any)
        a->text += argValue(argv[1]).toString();
    a->text += argValue(argv[0]).toString();
    a->any = true;
}

void aggFinal(sqlite3_context* ctx, int, sqlite3_value**) {
    // Asking for 0 bytes allocates nothing, so a group with no rows yields a null slot and a null
    // result. The unique_ptr then frees the state even if the conversion to UTF-8 throws.
    auto** slot = static_cast<Agg**>(sqlite3_aggregate_context(ctx, 0));
    const std::unique_ptr<Agg> agg(slot ? *slot : nullptr);
    if (!agg || !agg->any) {
        sqlite3_result_null(ctx);
    } else {
        const QByteArray t = agg->text.toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

// SQLite's final callback takes the context alone, so this adapts it to guarded's signature;
// aggFinal must not touch its argument array, which is null.
void guardedAggFinal(sqlite3_context* ctx) noexcept {
    guarded<aggFinal>(ctx, 0, nullptr);
}

// Holds the routine's name and not a pointer to the routine, because loadRoutines may replace
// entries in the session's map while the SQL function stays registered. SQLite owns this object
// and releases it through destroyRoutineCall.
struct RoutineCall {
    SqliteSession* session;
    QString name;
};

void fnRoutine(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* call = static_cast<RoutineCall*>(sqlite3_user_data(ctx));
    const auto it = call->session->routines.constFind(call->name);
    if (it == call->session->routines.constEnd()) {
        sqlite3_result_error(ctx, "routine is gone", -1);
        return;
    }
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args << argValue(argv[i]);
    QVariant result;
    // The arguments bind to $1..$n of the body. The first column of the first row is the result
    // and reading stops there; a body that returns no row gives null. A body may call other
    // routines, which nests another runPrepared inside this one.
    call->session->runPrepared(it->body, args, [&](sqlite3_stmt* st) {
        result = columnValue(st, 0);
        return false;
    });
    setResult(ctx, result);
}

void destroyRoutineCall(void* p) {
    delete static_cast<RoutineCall*>(p);
}

// Keeps the C++ callable alive for as long as SQLite has the function registered;
// destroyFunctionCall is its end.
struct FunctionCall {
    SqliteSession::Function function;
};

void fnCallable(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* call = static_cast<FunctionCall*>(sqlite3_user_data(ctx));
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args << argValue(argv[i]);
    setResult(ctx, call->function(args));
}

void destroyFunctionCall(void* p) {
    delete static_cast<FunctionCall*>(p);
}

} // namespace

// Static adapters from SQLite's C hooks to the session. Exceptions are swallowed because they must
// not pass through SQLite's frames, and a hook has no way to report them.
struct SessionHooks {
    static int commit(void* session) noexcept {
        try {
            static_cast<SqliteSession*>(session)->committed();
        } catch (...) {
        }
        return 0; // never turns the commit into a rollback
    }
    static void rollback(void* session) noexcept {
        try {
            static_cast<SqliteSession*>(session)->rolledBack();
        } catch (...) {
        }
    }
};

// The driver becomes the QObject parent and so owns the session, and the object name is what of()
// searches for. A connection has one commit hook and one rollback hook, so these replace whatever
// was set before.
SqliteSession::SqliteSession(sqlite3* handle, QObject* driver) : QObject(driver), m_handle(handle) {
    setObjectName(QStringLiteral("vortaSqliteSession"));
    sqlite3_commit_hook(m_handle, &SessionHooks::commit, this);
    sqlite3_rollback_hook(m_handle, &SessionHooks::rollback, this);
}

SqliteSession::~SqliteSession() {
    // The main handle is closed by the driver before its children go (a close rolls back
    // without calling the hook), so it is not touched here; unless statements kept here made
    // that close fail (a connection closed without Database::close): the handle is still
    // open then, and nothing else will ever close it.
    if (!m_statements.isEmpty()) {
        finalizeStatements();
        sqlite3_close_v2(m_handle);
    }
    if (m_sequences)
        sqlite3_close_v2(m_sequences);
}

SqliteSession* SqliteSession::of(QObject* driver) {
    return driver ? driver->findChild<SqliteSession*>(QStringLiteral("vortaSqliteSession"),
                                                      Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// A handle created by one copy of SQLite must not be passed to functions of another, since its
// internal layout is private to each build. Hence this check has to pass before the driver's
// handle is used through the C interface. The source id is compared, not the version number,
// because two different builds can carry the same version.
void SqliteSession::checkLibrary(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT sqlite_source_id(), sqlite_version()")) || !q.next())
        throw ConnectionError(QStringLiteral("Não foi possível ler a versão do SQLite do driver"));
    const QString driverSource = q.value(0).toString();
    if (driverSource != QString::fromUtf8(sqlite3_sourceid()))
        throw ConnectionError(
            QStringLiteral("O módulo usa o SQLite %1 e o driver Qt o SQLite %2: as bibliotecas "
                           "precisam ser a mesma")
                .arg(QString::fromUtf8(sqlite3_libversion()), q.value(1).toString()));
}

void SqliteSession::registerVocabulary() {
    struct Def {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    // SQLite tells functions apart by name and argument count, so lpad appears once for each form.
    // upper and lower take the place of the built-in ones, which fold ASCII letters alone.
    // Functions that depend on the clock, the session or a sequence are not marked deterministic,
    // so SQLite may not reuse an earlier result for them.
    static const Def defs[] = {
        {"sysdate", 0, guarded<fnSysdate>, false},
        {"db_user", 0, guarded<fnDbUser>, false},
        {"nextval", 1, guarded<fnNextval>, false},
        {"trunc_day", 1, guarded<fnTruncDay>, true},
        {"add_days", 2, guarded<fnAddDays>, true},
        {"add_months", 2, guarded<fnAddMonths>, true},
        {"first_day", 1, guarded<fnFirstDay>, true},
        {"last_day", 1, guarded<fnLastDay>, true},
        {"year_of", 1, guarded<fnYearOf>, true},
        {"lpad", 2, guarded<fnLpad>, true},
        {"lpad", 3, guarded<fnLpad>, true},
        {"upper", 1, guarded<fnUpper>, true},
        {"lower", 1, guarded<fnLower>, true},
        {"session_get", 1, guarded<fnSessionGet>, false},
        {"session_set", 2, guarded<fnSessionSet>, false},
        {"raise_error", 1, guarded<fnRaiseError>, false},
    };
    for (const Def& d : defs) {
        // Deterministic and innocuous functions may serve in indexes on expressions.
        const int flags =
            SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
        // The session travels as user data, which is what sessionOf casts back; a different
        // pointer here would break the functions that call it.
        if (sqlite3_create_function_v2(m_handle, d.name, d.args, flags, this, d.fn, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throw ConnectionError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        remember(d.name, d.args);
    }
    if (sqlite3_create_function_v2(m_handle, "string_agg", 2, SQLITE_UTF8, this, nullptr,
                                   guarded<aggStep>, guardedAggFinal, nullptr) != SQLITE_OK)
        throw ConnectionError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    remember("string_agg", 2);
}

// Records what unregisterFunctions has to remove. Loading the routines again registers the same
// pairs again, so a pair already listed is not added twice.
void SqliteSession::remember(const QByteArray& name, int argCount) {
    const QPair<QByteArray, int> entry(name, argCount);
    if (!m_registered.contains(entry))
        m_registered.append(entry);
}

void SqliteSession::unregisterFunctions() {
    // Kept statements go first: left alive, they would make the driver's close of the handle fail,
    // the case the destructor has to handle.
    finalizeStatements();
    // The hooks point into this object, which goes with the module.
    sqlite3_commit_hook(m_handle, nullptr, nullptr);
    sqlite3_rollback_hook(m_handle, nullptr, nullptr);
    // Registering a name and argument count with no callbacks removes that function, and SQLite
    // then calls the destructor given at registration, which frees the RoutineCall or
    // FunctionCall.
    for (const auto& [name, argCount] : std::as_const(m_registered))
        sqlite3_create_function_v2(m_handle, name.constData(), argCount, SQLITE_UTF8, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
    m_registered.clear();
}

// Registering the same name and argument count again replaces the earlier function and frees its
// callable. An exception thrown by the callable becomes an SQL error through guarded.
void SqliteSession::registerFunction(const QString& name, int argCount, Function function) {
    auto* call = new FunctionCall{std::move(function)};
    const QByteArray n = name.toUtf8();
    // SQLite calls the destructor itself when registration fails.
    if (sqlite3_create_function_v2(m_handle, n.constData(), argCount, SQLITE_UTF8, call,
                                   guarded<fnCallable>, nullptr, nullptr,
                                   destroyFunctionCall) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    remember(n, argCount);
}

// Names are stored in upper case, so lookups ignore case. A name that was never set gives an empty
// string.
QString SqliteSession::sessionValue(const QString& name) const {
    return values.value(name.toUpper());
}

void SqliteSession::setSessionValue(const QString& name, const QString& value) {
    // The values are copied once per transaction, before its first change. With X = 1 before
    // BEGIN, setting 2 and then 3 keeps the copy with 1, and a rollback brings 1 back. Outside a
    // transaction no copy is taken, and the change stays.
    if (!sqlite3_get_autocommit(m_handle) && !m_snapshot)
        m_snapshot = values;
    values.insert(name.toUpper(), value);
}

void SqliteSession::transactionStarting() {
    m_snapshot.reset();
    m_committing.reset();
}

void SqliteSession::commitStarting() {
    // The copy left by an earlier successful commit must go: if this commit failed before its hook
    // ran, commitFailed would otherwise restore those older values.
    m_committing.reset();
}

void SqliteSession::commitFailed() {
    // The rollback that followed restored a snapshot the commit hook had not taken yet;
    // one it had taken comes back here.
    if (m_committing)
        values = *std::exchange(m_committing, std::nullopt);
    m_snapshot.reset();
}

// The commit hook runs before the commit is final, so the snapshot is moved aside and not dropped;
// commitFailed can still get it back. A commit in which no session value changed finds no snapshot
// and does nothing.
void SqliteSession::committed() {
    if (m_snapshot)
        m_committing = std::exchange(m_snapshot, std::nullopt);
}

// Without a snapshot no session value changed in this transaction, so the current values stand.
void SqliteSession::rolledBack() {
    if (m_snapshot)
        values = *std::exchange(m_snapshot, std::nullopt);
}

// The counter file sits in the folder of the attached vorta schema, or of the main database when
// vorta has no file. The result is empty when neither has one, as with an in-memory database.
QString SqliteSession::sequencesFile() const {
    const char* file = sqlite3_db_filename(m_handle, "vorta");
    if (!file || !*file)
        file = sqlite3_db_filename(m_handle, "main");
    if (!file || !*file)
        return {};
    return QFileInfo(QString::fromUtf8(file))
        .absoluteDir()
        .filePath(QStringLiteral("sequences.db"));
}

// The vorta_sequences row supplies the starting value and the increment, while the live counter is
// kept in the sequences file. As that file has its own handle, a number handed out is not taken
// back when the caller's transaction rolls back, so gaps can occur.
qint64 SqliteSession::nextSequenceValue(const QString& rawName) {
    const QString name = rawName.trimmed().toLower();
    QVariant last;
    qint64 step = 1;
    runPrepared(
        QStringLiteral("SELECT value, increment FROM vorta.vorta_sequences WHERE name = $1"),
        {name}, [&](sqlite3_stmt* st) {
            last = columnValue(st, 0);
            step = columnValue(st, 1).toLongLong();
            return false;
        });
    // Covers both a name with no row and a row whose value is null.
    if (last.isNull())
        throw DatabaseError(QStringLiteral("sequence \"%1\" does not exist").arg(name));
    if (!m_sequences) {
        const QString file = sequencesFile();
        if (file.isEmpty())
            throw DatabaseError(QStringLiteral("Conexão SQLite sem arquivo: sem sequências"));
        sqlite3* handle = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const QString reason =
                handle ? errorText(handle) : QString::fromUtf8(sqlite3_errstr(rc));
            // sqlite3_open_v2 can return a handle even when it fails, and that handle still has to
            // be closed; closing a null one does nothing. The error text is read first because it
            // belongs to the handle.
            sqlite3_close_v2(handle);
            throw DatabaseError(QStringLiteral("%1: %2").arg(file, reason));
        }
        // Another connection may be writing the same file; a statement waits up to 5000 ms for its
        // lock before failing.
        sqlite3_busy_timeout(handle, 5000);
        try {
            runStatement(handle,
                         QStringLiteral("CREATE TABLE IF NOT EXISTS sequence_value "
                                        "(name TEXT PRIMARY KEY, value INTEGER NOT NULL)"),
                         {}, [](sqlite3_stmt*) { return true; });
        } catch (...) {
            sqlite3_close_v2(handle);
            throw;
        }
        // Stored only once the table exists, so a failure on the way leaves the member empty and
        // the next call starts over.
        m_sequences = handle;
    }
    // One autocommit statement: the value is on disk before the caller sees it.
    qint64 value = 0;
    // With a starting value of 100 and an increment of 5, the first call inserts 105 and the next
    // updates it to 110. Once the row exists the starting value no longer counts, but the
    // increment is still read on each call. Increment and read are one statement, so two
    // connections cannot get the same number.
    runStatement(
        m_sequences,
        QStringLiteral("INSERT INTO sequence_value (name, value) VALUES ($1, $2) "
                       "ON CONFLICT (name) DO UPDATE SET value = value + $3 RETURNING value"),
        {name, last.toLongLong() + step, step}, [&](sqlite3_stmt* st) {
            value = columnValue(st, 0).toLongLong();
            // Going on to SQLITE_DONE completes the autocommit, so a commit that fails there
            // throws instead of handing out a number that was not saved.
            return true;
        });
    return value;
}

// A database without the routine table is accepted and simply has no routines. Functions become
// callable from SQL, while procedures stay in the map for runProcedure.
void SqliteSession::loadRoutines() {
    bool present = false;
    runStatement(m_handle,
                 QStringLiteral("SELECT 1 FROM vorta.sqlite_master WHERE type = 'table' AND name = "
                                "'vorta_routines'"),
                 {}, [&](sqlite3_stmt*) {
                     present = true;
                     return false;
                 });
    if (!present)
        return;
    // All rows are read before anything is registered: SQLite refuses to replace an existing
    // function while a statement is running, so registering from inside the read would fail on a
    // reload.
    QList<Routine> loaded;
    runStatement(m_handle,
                 QStringLiteral("SELECT name, kind, nargs, body FROM vorta.vorta_routines"), {},
                 [&](sqlite3_stmt* st) {
                     Routine r;
                     r.name = columnValue(st, 0).toString().toLower();
                     r.procedure = columnValue(st, 1).toString() == QLatin1String("procedure");
                     r.argCount = columnValue(st, 2).toInt();
                     r.body = columnValue(st, 3).toString();
                     if (r.procedure)
                         r.statements = SqlScript::split(r.body);
                     loaded << r;
                     return true;
                 });
    for (const Routine& r : loaded) {
        // Functions and procedures share one map keyed by the lower-case name alone, so a later
        // row with the same name replaces the earlier one.
        routines.insert(r.name, r);
        if (r.procedure)
            continue;
        auto* call = new RoutineCall{this, r.name};
        const QByteArray name = r.name.toUtf8();
        if (sqlite3_create_function_v2(m_handle, name.constData(), r.argCount, SQLITE_UTF8, call,
                                       guarded<fnRoutine>, nullptr, nullptr,
                                       destroyRoutineCall) != SQLITE_OK)
            throw ConnectionError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        remember(name, r.argCount);
    }
}

// Runs the statements in order, giving each the full argument list. No transaction is opened here:
// when a statement fails, the earlier ones are undone only if the caller has a transaction and
// rolls it back. Calling a function's name this way is reported as a missing procedure.
void SqliteSession::runProcedure(const QString& name, const QVariantList& args) {
    const auto it = routines.constFind(name.toLower());
    if (it == routines.constEnd() || !it->procedure)
        throw DatabaseError(QStringLiteral("procedure %1 does not exist").arg(name));
    if (args.size() != it->argCount)
        throw DatabaseError(QStringLiteral("procedure %1 takes %2 arguments, %3 given")
                                .arg(name)
                                .arg(it->argCount)
                                .arg(args.size()));
    // A local copy, so the loop stays valid if one of the statements leads to the routine map
    // being changed.
    const QStringList statements = it->statements;
    for (const QString& statement : statements)
        runPrepared(statement, args, [](sqlite3_stmt*) { return true; });
}

// ---- statements kept prepared

namespace {
// Routine bodies and procedure statements are few; anything past this runs unkept.
constexpr qsizetype kMaxKeptStatements = 256;
} // namespace

// One run of a statement: the kept one when it is free, else one prepared for this run only.
// Whatever happens during the run, the statement goes back reset and unbound (or finalized
// when it is not kept).
class StatementLease {
public:
    // A recursive routine asks for the same text while the kept statement is still stepping;
    // restarting that one would destroy the outer run, so the inner run compiles its own.
    StatementLease(SqliteSession& session, const QString& sql) : m_session(session), m_sql(sql) {
        auto it = session.m_statements.find(sql);
        if (it != session.m_statements.end() && !it->inUse) {
            it->inUse = true;
            m_statement = it->statement;
            return;
        }
        const QByteArray text = sql.toUtf8();
        // A text already in the table but in use is not kept again, because inserting it would
        // overwrite the entry the outer run relies on.
        const bool keep =
            it == session.m_statements.end() && session.m_statements.size() < kMaxKeptStatements;
        if (sqlite3_prepare_v3(session.handle(), text.constData(), int(text.size()),
                               keep ? SQLITE_PREPARE_PERSISTENT : 0, &m_statement,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            throw DatabaseError(errorText(session.handle()));
        }
        if (keep)
            session.m_statements.insert(sql, {m_statement, true});
    }
    ~StatementLease() {
        // Looked up again: a nested run may have changed the table meanwhile.
        const auto it = m_session.m_statements.find(m_sql);
        // The pointer is compared as well as the text: a one-off statement can share its SQL with
        // a kept one and must be finalized without touching that entry.
        if (it != m_session.m_statements.end() && it->statement == m_statement) {
            // The reset ends the run, so a statement left after its first row stops holding its
            // read lock; clearing the bindings releases the copied arguments and keeps them out of
            // the next run.
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
            it->inUse = false;
        } else {
            sqlite3_finalize(m_statement);
        }
    }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    sqlite3_stmt* statement() const { return m_statement; }

private:
    SqliteSession& m_session;
    // A copy of its own, since the destructor needs the key again and the caller's string, such as
    // a routine body in the map, may be gone by then.
    const QString m_sql;
    sqlite3_stmt* m_statement = nullptr;
};

// Runs one statement through a lease, with the same $n binding and onRow contract as runStatement.
// On failure the error text is read while the exception is being built, before the lease resets
// the statement.
void SqliteSession::runPrepared(const QString& sql, const QVariantList& args,
                                const std::function<bool(sqlite3_stmt*)>& onRow) {
    const StatementLease lease(*this, sql);
    sqlite3_stmt* stmt = lease.statement();
    for (int i = 0; i < args.size(); ++i) {
        const QByteArray name = "$" + QByteArray::number(i + 1);
        const int index = sqlite3_bind_parameter_index(stmt, name.constData());
        if (index > 0)
            bindValue(stmt, index, args.at(i));
    }
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            throw DatabaseError(errorText(m_handle));
        if (!onRow(stmt))
            return;
    }
}

void SqliteSession::finalizeStatements() {
    // A statement in use is left to its run, which finalizes it once it no longer finds it.
    for (const KeptStatement& kept : std::as_const(m_statements))
        if (!kept.inUse)
            sqlite3_finalize(kept.statement);
    // Clearing the table also drops the entries in use, which is how their leases learn that they
    // must finalize.
    m_statements.clear();
}

} // namespace vorta
