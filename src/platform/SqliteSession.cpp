#include "SqliteSession.h"

#include "Database.h"
#include "DatabaseError.h"
#include "SqlScript.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <memory>

namespace vorta {

namespace {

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
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)),
                                   sqlite3_value_bytes(v)));
    default:
        return {};
    }
}

void setResult(sqlite3_context* ctx, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_result_int64(ctx, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = Database::toDb(value).toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = Database::toDb(value).toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

QString errorText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Runs one statement with $1..$n bound to args; onRow sees each row until it returns false.
void runStatement(sqlite3* db, const QString& sql, const QVariantList& args,
                  const std::function<bool(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(errorText(db));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    for (int i = 0; i < args.size(); ++i) {
        const QByteArray name = "$" + QByteArray::number(i + 1);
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

template <typename F> void dateFunction(sqlite3_context* ctx, sqlite3_value** argv, F f) {
    QDateTime dt;
    if (!dateArg(ctx, argv[0], &dt)) {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
            sqlite3_result_null(ctx);
        return;
    }
    f(dt);
}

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
    SqliteSession* s = sessionOf(ctx);
    const QString name = argValue(argv[0]).toString().trimmed().toLower();
    try {
        QVariant value;
        runStatement(s->handle(),
                     QStringLiteral("UPDATE vorta.vorta_sequences SET value = value + "
                                    "increment WHERE name = $1 RETURNING value"),
                     {name}, [&](sqlite3_stmt* st) {
                         value = columnValue(st, 0);
                         return true;
                     });
        if (value.isNull()) {
            const QByteArray msg = QStringLiteral("sequence \"%1\" does not exist").arg(name).toUtf8();
            sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
            return;
        }
        sqlite3_result_int64(ctx, value.toLongLong());
    } catch (const Error& e) {
        const QByteArray msg = e.message().toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    }
}

void fnTruncDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateFunction(ctx, argv, [&](const QDateTime& dt) { resultDateTime(ctx, QDateTime(dt.date(), QTime(0, 0), Qt::UTC)); });
}

void fnAddDays(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double days = sqlite3_value_double(argv[1]);
    dateFunction(ctx, argv, [&](const QDateTime& dt) {
        // Wall-clock arithmetic: the dates carry no zone, so no daylight-saving jump applies.
        const double whole = std::trunc(days);
        const qint64 seconds = qRound64((days - whole) * 86400.0);
        resultDateTime(ctx, dt.addDays(qint64(whole)).addSecs(seconds));
    });
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int months = sqlite3_value_int(argv[1]);
    dateFunction(ctx, argv, [&](const QDateTime& dt) {
        resultDateTime(ctx, QDateTime(dt.date().addMonths(months), dt.time(), Qt::UTC));
    });
}

void fnFirstDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateFunction(ctx, argv, [&](const QDateTime& dt) {
        resultDateTime(ctx, QDateTime(QDate(dt.date().year(), dt.date().month(), 1), QTime(0, 0), Qt::UTC));
    });
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateFunction(ctx, argv, [&](const QDateTime& dt) {
        const QDate d = dt.date();
        resultDateTime(ctx, QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), QTime(0, 0), Qt::UTC));
    });
}

void fnYearOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateFunction(ctx, argv, [&](const QDateTime& dt) { sqlite3_result_int(ctx, dt.date().year()); });
}

void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = argValue(argv[0]).toString();
    const int n = qMax(0, sqlite3_value_int(argv[1]));
    const QString fill = argc > 2 ? argValue(argv[2]).toString() : QStringLiteral(" ");
    QString r;
    if (s.size() >= n || fill.isEmpty()) {
        r = s.left(n);
    } else {
        QString pad;
        while (pad.size() < n - s.size())
            pad += fill;
        r = pad.left(n - s.size()) + s;
    }
    const QByteArray t = r.toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void caseFunction(sqlite3_context* ctx, sqlite3_value** argv, bool upper) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = argValue(argv[0]).toString();
    const QByteArray t = (upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) { caseFunction(ctx, argv, true); }
void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) { caseFunction(ctx, argv, false); }

void fnSessionGet(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString key = argValue(argv[0]).toString().toUpper();
    const auto& values = sessionOf(ctx)->values;
    const auto it = values.constFind(key);
    // An empty value reads as null, as PostgreSQL's unset setting does.
    if (it == values.constEnd() || it->isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray t = it->toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void fnSessionSet(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString key = argValue(argv[0]).toString().toUpper();
    const QVariant value = argValue(argv[1]);
    QString text = value.isNull() ? QString() : value.toString();
    sessionOf(ctx)->values.insert(key, text);
    const QByteArray t = text.toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void fnRaiseError(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QByteArray msg = argValue(argv[0]).toString().toUtf8();
    sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
}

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
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    Agg* a = *slot;
    if (a->any)
        a->text += argValue(argv[1]).toString();
    a->text += argValue(argv[0]).toString();
    a->any = true;
}

void aggFinal(sqlite3_context* ctx) {
    auto** slot = static_cast<Agg**>(sqlite3_aggregate_context(ctx, 0));
    if (!slot || !*slot || !(*slot)->any) {
        sqlite3_result_null(ctx);
    } else {
        const QByteArray t = (*slot)->text.toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    if (slot)
        delete *slot;
}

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
    try {
        QVariant result;
        runStatement(call->session->handle(), it->body, args, [&](sqlite3_stmt* st) {
            result = columnValue(st, 0);
            return false;
        });
        setResult(ctx, result);
    } catch (const Error& e) {
        const QByteArray msg = e.message().toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    }
}

void destroyRoutineCall(void* p) { delete static_cast<RoutineCall*>(p); }

} // namespace

SqliteSession::SqliteSession(sqlite3* handle, QObject* driver) : QObject(driver), m_handle(handle) {
    setObjectName(QStringLiteral("vortaSqliteSession"));
}

SqliteSession* SqliteSession::of(QObject* driver) {
    return driver ? driver->findChild<SqliteSession*>(QStringLiteral("vortaSqliteSession"),
                                                      Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void SqliteSession::registerVocabulary() {
    struct Def {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    static const Def defs[] = {
        {"sysdate", 0, fnSysdate, false},        {"db_user", 0, fnDbUser, false},
        {"nextval", 1, fnNextval, false},        {"trunc_day", 1, fnTruncDay, true},
        {"add_days", 2, fnAddDays, true},        {"add_months", 2, fnAddMonths, true},
        {"first_day", 1, fnFirstDay, true},      {"last_day", 1, fnLastDay, true},
        {"year_of", 1, fnYearOf, true},          {"lpad", 2, fnLpad, true},
        {"lpad", 3, fnLpad, true},               {"upper", 1, fnUpper, true},
        {"lower", 1, fnLower, true},             {"session_get", 1, fnSessionGet, false},
        {"session_set", 2, fnSessionSet, false}, {"raise_error", 1, fnRaiseError, false},
    };
    for (const Def& d : defs) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(m_handle, d.name, d.args, flags, this, d.fn, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throw ConnectionError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        remember(d.name, d.args);
    }
    if (sqlite3_create_function_v2(m_handle, "string_agg", 2, SQLITE_UTF8, this, nullptr, aggStep,
                                   aggFinal, nullptr) != SQLITE_OK)
        throw ConnectionError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    remember("string_agg", 2);
}

void SqliteSession::remember(const QByteArray& name, int argCount) {
    const QPair<QByteArray, int> entry(name, argCount);
    if (!m_registered.contains(entry))
        m_registered.append(entry);
}

void SqliteSession::unregisterFunctions() {
    for (const auto& [name, argCount] : std::as_const(m_registered))
        sqlite3_create_function_v2(m_handle, name.constData(), argCount, SQLITE_UTF8, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
    m_registered.clear();
}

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
    QList<Routine> loaded;
    runStatement(m_handle, QStringLiteral("SELECT name, kind, nargs, body FROM vorta.vorta_routines"),
                 {}, [&](sqlite3_stmt* st) {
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
        routines.insert(r.name, r);
        if (r.procedure)
            continue;
        auto* call = new RoutineCall{this, r.name};
        const QByteArray name = r.name.toUtf8();
        if (sqlite3_create_function_v2(m_handle, name.constData(), r.argCount, SQLITE_UTF8, call,
                                       fnRoutine, nullptr, nullptr,
                                       destroyRoutineCall) != SQLITE_OK)
            throw ConnectionError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        remember(name, r.argCount);
    }
}

void SqliteSession::runProcedure(const QString& name, const QVariantList& args) {
    const auto it = routines.constFind(name.toLower());
    if (it == routines.constEnd() || !it->procedure)
        throw DatabaseError(QStringLiteral("procedure %1 does not exist").arg(name));
    if (args.size() != it->argCount)
        throw DatabaseError(QStringLiteral("procedure %1 takes %2 arguments, %3 given")
                                .arg(name)
                                .arg(it->argCount)
                                .arg(args.size()));
    const QStringList statements = it->statements;
    for (const QString& statement : statements)
        runStatement(m_handle, statement, args, [](sqlite3_stmt*) { return true; });
}

} // namespace vorta
