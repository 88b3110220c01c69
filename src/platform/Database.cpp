#include "Database.h"

#include "ColumnTypes.h"
#include "DatabaseError.h"
#include "DbUrl.h"
#include "SqliteSession.h"
#include "SqliteSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <vector>

namespace vorta {

namespace {

// What the module knows of one connection's transactions, shared by every Database naming
// it. It lives as a child of the connection's driver, so it goes with the connection.
class ConnectionState : public QObject {
public:
    explicit ConnectionState(QObject* driver) : QObject(driver) {
        // The lookup in of() searches by this name; if the two differed, a fresh state would be
        // made on each call and the numbering lost.
        setObjectName(QStringLiteral("vortaConnectionState"));
    }
    // Raised before use, so the first transaction is 1 and 0 stays free to mean none.
    quint64 lastStarted = 0; // numbers the transactions the module starts
    quint64 open = 0;        // the module's open transaction, 0 when none
    quint64 lastCommitted = 0;
    quint64 lastRolledBack = 0;

    // Created on first use. Only direct children of the driver are searched.
    static ConnectionState* of(const QSqlDatabase& db) {
        QSqlDriver* driver = db.driver();
        auto* state = driver->findChild<ConnectionState*>(QStringLiteral("vortaConnectionState"),
                                                          Qt::FindDirectChildrenOnly);
        return state ? state : new ConnectionState(driver);
    }
};

// Per connection name, the result still being read in pieces and how to read the rest of it.
// Kept here, not on the driver: a driver may belong to the host and outlive this library.
struct PendingReader {
    const void* owner = nullptr;
    std::function<void()> finish;
};

QHash<QString, PendingReader>& pendingReaders() {
    static QHash<QString, PendingReader> readers;
    return readers;
}

QString firstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void openSqlite(const DbUrl& url, const QString& name, const ConnectOptions& options) {
    QDir dir(url.path);
    if (!dir.exists()) {
        if (!options.create)
            throw ConnectionError(
                QStringLiteral("Banco de dados não encontrado: a pasta %1 não existe")
                    .arg(url.path));
        if (!QDir().mkpath(url.path))
            throw ConnectionError(
                QStringLiteral("Não foi possível criar a pasta %1").arg(url.path));
    }
    if (!options.create && !QFileInfo::exists(dir.filePath(QStringLiteral("vorta.db"))))
        throw ConnectionError(
            QStringLiteral("A pasta %1 não contém um banco de dados (vorta.db ausente)")
                .arg(url.path));
    if (options.create && !QFileInfo(url.path).isWritable())
        throw ConnectionError(QStringLiteral("Sem permissão de escrita na pasta %1").arg(url.path));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dir.filePath(QStringLiteral("main.db")));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw ConnectionError(QStringLiteral("Não foi possível abrir %1: %2")
                                  .arg(url.path, firstLine(Database::errorText(db.lastError()))));
    SqliteSetup::prepare(db, dir.absolutePath(),
                         options.user.isEmpty()
                             ? qEnvironmentVariable("VORTA_DB_USER", QStringLiteral("DEMO"))
                             : options.user,
                         nullptr, true);
}

void openPostgres(const DbUrl& url, const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(url.host);
    if (url.port > 0)
        db.setPort(url.port);
    db.setUserName(url.user);
    db.setDatabaseName(url.database);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open())
        throw ConnectionError(
            QStringLiteral("Não foi possível conectar a %1: %2")
                .arg(url.toString(), firstLine(Database::errorText(db.lastError()))));
    // Nothing is set on the session: what every connection needs (search_path) is set on the
    // database by vorta-db init, and the time zone is the server's.
}

bool isPostgresConnection(const QString& name) {
    return QSqlDatabase::contains(name) &&
           QSqlDatabase::database(name, false).driverName() == QLatin1String("QPSQL");
}

PGconn* postgresHandle(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    // Qt registers the type under the struct's own name.
    if (!v.isValid() ||
        (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant stores the pointer, not the connection, so its data is read as a pointer to a
    // pointer.
    return *static_cast<PGconn* const*>(v.data());
}

// Whether the server has a transaction open on the connection, whoever opened it; empty when
// the driver cannot tell (a PostgreSQL result still being read).
std::optional<bool> serverInTransaction(const QSqlDatabase& db) {
    if (db.driverName() == QLatin1String("QPSQL")) {
        PGconn* conn = postgresHandle(db);
        if (!conn)
            return std::nullopt;
        // A transaction in error still counts as open: PostgreSQL refuses further statements until
        // it is rolled back. A running command or a broken connection gives no answer.
        switch (PQtransactionStatus(conn)) {
        case PQTRANS_IDLE:
            return false;
        case PQTRANS_INTRANS:
        case PQTRANS_INERROR:
            return true;
        default:
            return std::nullopt;
        }
    }
    // SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, so 0 means a
    // transaction is open.
    if (sqlite3* handle = SqliteSetup::handleOf(db))
        return sqlite3_get_autocommit(handle) == 0;
    return std::nullopt;
}

} // namespace

const QStringList& Database::schemaNames() {
    static const QStringList names{QStringLiteral("vorta"),     QStringLiteral("vorta_mat"),
                                   QStringLiteral("vorta_fis"), QStringLiteral("vorta_rh"),
                                   QStringLiteral("vorta_ger"), QStringLiteral("vorta_man")};
    return names;
}

Database::Database() : m_thread(QThread::currentThread()) {}

Database::Database(const QString& connectionName)
    : m_name(connectionName), m_thread(QThread::currentThread()) {}

Database Database::open(const QString& urlText, const QString& connectionName,
                        const ConnectOptions& options) {
    // Parsed outside the try block: a bad address throws before any connection has been
    // registered, so there is nothing to close.
    const DbUrl url = DbUrl::parse(urlText);
    try {
        if (url.kind == DbUrl::Kind::SQLite)
            openSqlite(url, connectionName, options);
        else
            openPostgres(url, connectionName);
    } catch (...) {
        // Drops the half-made connection so that the same name can be used for another attempt;
        // the original error then goes on to the caller.
        close(connectionName);
        throw;
    }
    return Database(connectionName);
}

void Database::close(const QString& connectionName) {
    pendingReaders().remove(connectionName);
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        // SQLite refuses to close while the session keeps statements prepared.
        if (SqliteSession* session = SqliteSession::of(db.driver()))
            session->finalizeStatements();
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool Database::isAttached() const {
    // The thread test comes before the connection is fetched, as Qt does not allow a connection to
    // be used from another thread.
    return !m_name.isEmpty() && isOwnThread() && QSqlDatabase::contains(m_name) &&
           QSqlDatabase::database(m_name, false).isOpen();
}

bool Database::isOwnThread() const {
    return QThread::currentThread() == m_thread;
}

QSqlDatabase Database::connection() const {
    // A Qt connection belongs to the thread that made it; a handle carried to another thread
    // is refused here instead of racing the owner.
    if (!isOwnThread())
        throw DatabaseError(QStringLiteral("Conexão %1 usada fora da sua thread").arg(m_name));
    if (!isAttached()) {
        if (connectionLost())
            throw DatabaseError(connectionLostMessage());
        throw DatabaseError(QStringLiteral("Banco de dados não conectado"));
    }
    return QSqlDatabase::database(m_name, false);
}

Backend Database::backend() const {
    return connection().driverName() == QLatin1String("QPSQL") ? Backend::PostgreSQL
                                                               : Backend::SQLite;
}

void Database::setPendingReader(const void* owner, std::function<void()> finish) const {
    finishPendingReader();
    connection(); // only an attached connection takes a reader
    pendingReaders().insert(m_name, {owner, std::move(finish)});
}

void Database::clearPendingReader(const void* owner) const {
    const auto it = pendingReaders().constFind(m_name);
    if (it != pendingReaders().constEnd() && it->owner == owner)
        pendingReaders().remove(m_name);
}

void Database::finishPendingReader() const {
    if (pendingReaders().isEmpty())
        return;
    // Taken first: the reader's own reading must not come back here.
    const std::function<void()> finish = pendingReaders().take(m_name).finish;
    if (finish)
        finish();
}

namespace {
Database::StatementObserver& statementObserver() {
    static Database::StatementObserver observer;
    return observer;
}
} // namespace

void Database::setStatementObserver(StatementObserver observer) {
    statementObserver() = std::move(observer);
}

void Database::observeStatement(const QString& sql, const QVariantList& args) {
    if (const StatementObserver& observer = statementObserver())
        observer(sql, args);
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& args) const {
    finishPendingReader();
    observeStatement(sql, args);
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (args.isEmpty()) {
        // PostgreSQL cannot PREPARE DDL, so a statement without arguments runs as it is.
        if (!q.exec(sql))
            throw DatabaseError(failureText(q.lastError()));
        return q;
    }
    if (!q.prepare(sql))
        throw DatabaseError(failureText(q.lastError()));
    for (const QVariant& a : args)
        q.addBindValue(bindable(a));
    if (!q.exec())
        throw DatabaseError(failureText(q.lastError()));
    return q;
}

// Without a row the result is an invalid QVariant, not an error. Further rows are ignored.
QVariant Database::scalar(const QString& sql, const QVariantList& args) const {
    QSqlQuery q = exec(sql, args);
    if (!q.next())
        return {};
    return fromDb(q.value(0));
}

namespace {

// The statement with its '?' marks numbered $1, $2... for libpq; marks inside quotes and
// comments are text, not arguments.
QByteArray numberedPlaceholders(const QString& sql, int* count) {
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('-') && sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('/') && sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end + 1;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    *count = n;
    return out.toUtf8();
}

// NULL as the drivers bind it: a null text or date counts as NULL too.
bool isNullArgument(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    default:
        return false;
    }
}

using PostgresResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Runs SQL on the connection's libpq handle with QByteArray arguments as binary bytea
// parameters; resultFormat 1 asks for binary columns.
PostgresResult execPostgres(const Database& owner, const QSqlDatabase& db, const QString& sql,
                            const QVariantList& args, int resultFormat) {
    PGconn* conn = postgresHandle(db);
    if (!conn)
        throw DatabaseError(QStringLiteral("O driver PostgreSQL não expõe sua conexão"));
    if (PQtransactionStatus(conn) == PQTRANS_ACTIVE) {
        // The driver still reads a result in pieces; any statement through it reads the rest.
        QSqlQuery drain(db);
        drain.exec(QStringLiteral("SELECT 1"));
    }
    int marks = 0;
    const QByteArray text = numberedPlaceholders(sql, &marks);
    if (marks != args.size())
        throw DatabaseError(QStringLiteral("A instrução tem %1 parâmetros e recebeu %2")
                                .arg(marks)
                                .arg(args.size()));
    constexpr Oid byteaOid = 17;
    QList<QByteArray> texts(args.size());
    std::vector<const char*> values(args.size(), nullptr);
    std::vector<int> lengths(args.size(), 0);
    std::vector<int> formats(args.size(), 0);
    std::vector<Oid> types(args.size(), 0);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QVariant& a = args.at(i);
        if (a.typeId() == QMetaType::QByteArray) {
            // Binary: libpq sends the bytes as they are; the array outlives the call. A null
            // array is NULL, as the drivers bind it.
            const QByteArray& bytes = *static_cast<const QByteArray*>(a.constData());
            if (bytes.isNull())
                continue;
            values[i] = bytes.isEmpty() ? "" : bytes.constData();
            lengths[i] = int(bytes.size());
            formats[i] = 1;
            types[i] = byteaOid;
            continue;
        }
        if (isNullArgument(a))
            continue;
        // All 17 digits: the server reads back the very double that was bound.
        texts[i] = Database::serverText(a, 17).toUtf8();
        values[i] = texts[i].constData();
    }
    Database::observeStatement(sql, args);
    PostgresResult result(PQexecParams(conn, text.constData(), int(args.size()), types.data(),
                                       values.data(), lengths.data(), formats.data(), resultFormat),
                          &PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // Told as the driver's failures are, so that a session the server ended reads alike.
        const QString message =
            QString::fromUtf8(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn))
                .trimmed();
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        throw DatabaseError(owner.failureText(QSqlError(message, message, QSqlError::StatementError,
                                                        QString::fromLatin1(state ? state : ""))));
    }
    return result;
}

// 3 gives "?, ?, ?" and 0 gives an empty text, so a routine without arguments is called as
// "name()".
QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// A routine name cannot be bound as a parameter and is pasted into the SQL, so only letters,
// digits and underscores pass. A name qualified with a schema is refused because of its dot.
void checkRoutineName(const QString& name) {
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(name).hasMatch())
        throw DatabaseError(QStringLiteral("Nome de rotina inválido: %1").arg(name));
}
} // namespace

int Database::writeBlob(const QString& sql, const QVariantList& args) const {
    finishPendingReader();
    const QSqlDatabase db = connection();
    if (backend() == Backend::SQLite)
        return exec(sql, args).numRowsAffected();
    const PostgresResult result = execPostgres(*this, db, sql, args, 0);
    return QByteArray(PQcmdTuples(result.get())).toInt();
}

std::optional<QByteArray> Database::readBlob(const QString& sql, const QVariantList& args) const {
    finishPendingReader();
    const QSqlDatabase db = connection();
    if (backend() == Backend::SQLite) {
        QSqlQuery q = exec(sql, args);
        if (!q.next())
            return std::nullopt;
        const QVariant v = q.value(0);
        if (v.isNull())
            return QByteArray();
        // The driver gives an empty blob as a null array; it is a value, not NULL.
        const QByteArray bytes = v.toByteArray();
        return bytes.isNull() ? QByteArray("", 0) : bytes;
    }
    const PostgresResult result = execPostgres(*this, db, sql, args, 1);
    if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0)
        return std::nullopt;
    if (PQgetisnull(result.get(), 0, 0))
        return QByteArray();
    return QByteArray(PQgetvalue(result.get(), 0, 0), PQgetlength(result.get(), 0, 0));
}

QString Database::postgresPlan(const QString& sql, const QVariantList& args) const {
    finishPendingReader();
    if (backend() != Backend::PostgreSQL)
        throw DatabaseError(QStringLiteral("EXPLAIN (FORMAT JSON) é do PostgreSQL"));
    const PostgresResult result =
        execPostgres(*this, connection(), QStringLiteral("EXPLAIN (FORMAT JSON) ") + sql, args, 0);
    if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0)
        return {};
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

QVariant Database::callFunction(const QString& name, const QVariantList& args) const {
    checkRoutineName(name);
    return scalar(QStringLiteral("SELECT %1(%2)").arg(name.toLower(), placeholders(args.size())),
                  args);
}

void Database::callProcedure(const QString& name, const QVariantList& args) const {
    checkRoutineName(name);
    finishPendingReader();
    const QSqlDatabase db = connection();
    if (backend() == Backend::PostgreSQL) {
        exec(QStringLiteral("SELECT %1(%2)").arg(name.toLower(), placeholders(args.size())), args);
        return;
    }
    SqliteSession* session = SqliteSession::of(db.driver());
    if (!session)
        throw DatabaseError(QStringLiteral("Conexão SQLite sem sessão do módulo"));
    session->runProcedure(name, args);
}

void Database::reloadRoutines() const {
    const QSqlDatabase db = connection();
    // A connection without a session has nothing to reload, and the call does nothing.
    if (SqliteSession* session = SqliteSession::of(db.driver()))
        session->loadRoutines();
}

void Database::startTransaction() {
    finishPendingReader();
    QSqlDatabase db = connection();
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Transação já está ativa"));
    ConnectionState* state = ConnectionState::of(db);
    if (SqliteSession* session = SqliteSession::of(db.driver()))
        session->transactionStarting();
    if (backend() == Backend::SQLite) {
        // Takes the write lock now: two deferred transactions that both read and then write
        // would each wait for the other's lock upgrade.
        observeStatement(QStringLiteral("BEGIN IMMEDIATE"), {});
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw DatabaseError(failureText(q.lastError()));
    } else {
        observeStatement(QStringLiteral("BEGIN"), {});
        if (!db.transaction())
            throw DatabaseError(failureText(db.lastError()));
    }
    state->open = ++state->lastStarted;
}

void Database::commit() {
    finishPendingReader();
    QSqlDatabase db = connection();
    ConnectionState* state = ConnectionState::of(db);
    const quint64 id = state->open;
    SqliteSession* session = SqliteSession::of(db.driver());
    if (session)
        session->commitStarting();
    observeStatement(QStringLiteral("COMMIT"), {});
    if (db.commit()) {
        state->open = 0;
        state->lastCommitted = id;
        return;
    }
    const QString text = failureText(db.lastError());
    // A commit that fails ends the transaction on both backends: PostgreSQL has already
    // rolled it back; SQLite keeps it open (a deferred key, a busy reader), so it goes here.
    if (serverInTransaction(db).value_or(false))
        db.rollback();
    if (session)
        session->commitFailed();
    state->open = 0;
    state->lastRolledBack = id;
    throw DatabaseError(text);
}

void Database::rollback() {
    try {
        finishPendingReader();
    } catch (...) {
        // The rollback must happen whatever the reader met.
    }
    QSqlDatabase db = connection();
    ConnectionState* state = ConnectionState::of(db);
    state->lastRolledBack = state->open;
    state->open = 0;
    observeStatement(QStringLiteral("ROLLBACK"), {});
    if (!db.rollback())
        throw DatabaseError(failureText(db.lastError()));
}

// The server's answer wins over the module's own record, which serves only when the driver cannot
// tell. Although const, the call may correct the shared record.
bool Database::inTransaction() const {
    if (!isAttached())
        return false;
    const QSqlDatabase db = connection();
    ConnectionState* state = ConnectionState::of(db);
    const std::optional<bool> server = serverInTransaction(db);
    if (!server)
        return state->open != 0;
    if (!*server)
        state->open = 0; // ended behind the module's back (the host's own commit)
    return *server;
}

quint64 Database::transactionId() const {
    // A transaction begun outside the module has no number, so the result is 0 even though
    // inTransaction is true.
    return inTransaction() ? ConnectionState::of(connection())->open : 0;
}

// Only the latest commit and the latest rollback are remembered: after transactions 1 and 2 were
// both committed, asking about 1 gives Unknown.
Database::TransactionEnd Database::transactionEnd(quint64 id) const {
    if (id == 0)
        return TransactionEnd::Unknown;
    if (transactionId() == id)
        return TransactionEnd::Open;
    const ConnectionState* state = ConnectionState::of(connection());
    if (state->lastCommitted == id)
        return TransactionEnd::Committed;
    if (state->lastRolledBack == id)
        return TransactionEnd::RolledBack;
    return TransactionEnd::Unknown;
}

QString Database::currentUser() const {
    return scalar(QStringLiteral("SELECT db_user()")).toString();
}

QString Database::errorText(const QSqlError& error) {
    // The server's own words come first, then the driver's, and Qt's combined text only when both
    // are empty.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = error.text();
    return text.trimmed();
}

QString Database::failureText(const QSqlError& error) const {
    const QString text = errorText(error);
    // PostgreSQL names a session the server ends (administrator, shutdown, lost link) by its
    // SQLSTATE before the driver notices the connection is gone.
    const QString state = error.nativeErrorCode();
    const bool ended = state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
                       state == QLatin1String("57P02") || state == QLatin1String("57P03");
    if (!(ended && isPostgresConnection(m_name)) && !connectionLost())
        return text;
    return connectionLostMessage() + QLatin1Char('\n') + text;
}

bool Database::connectionLost() const {
    if (m_name.isEmpty() || !isOwnThread() || !QSqlDatabase::contains(m_name))
        return false;
    const QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isOpen())
        return true;
    if (db.driverName() != QLatin1String("QPSQL"))
        return false;
    PGconn* conn = postgresHandle(db);
    return conn && PQstatus(conn) == CONNECTION_BAD;
}

QString Database::connectionLostMessage() {
    return QStringLiteral("A conexão com o banco de dados foi perdida. Feche o sistema e entre "
                          "novamente; se o problema continuar, procure o suporte.");
}

// Always 19 characters for four-digit years, the length fromDb looks for; milliseconds are
// dropped. Year first and zero-padded, such texts sort in time order.
QString Database::dateTimeText(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime Database::parseDateTimeText(const QString& text, bool* ok, Qt::TimeSpec timeSpec) {
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,6}))?)?)?$)"));
    const auto m = re.match(text.trimmed());
    if (ok)
        *ok = false;
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Missing parts are captured as empty and convert to 0, so a date alone means midnight. The
    // fraction is cut or padded to three digits: ".25" gives 250 ms and ".123456" gives 123 ms.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                     m.captured(7).isEmpty()
                         ? 0
                         : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt());
    // The pattern checks digits only; "2024-02-30" matches it and is refused here, with ok left
    // false.
    if (!date.isValid() || !time.isValid())
        return {};
    if (ok)
        *ok = true;
    return QDateTime(date, time, timeSpec);
}

QVariant Database::toDb(const QVariant& value) {
    // A null passes through unchanged; formatting a null date would bind a text instead.
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QDate:
        // A plain date is stored with midnight, so both date types share one text form and compare
        // correctly with each other.
        return dateTimeText(QDateTime(value.toDate(), QTime(0, 0)));
    default:
        return value;
    }
}

QString Database::serverText(const QVariant& value, int digits) {
    if (value.isNull())
        return {};
    switch (kindOfType(value.typeId())) {
    case FieldKind::Float:
        return QString::number(value.toDouble(), 'g', digits);
    case FieldKind::DateTime:
        return toDb(value).toString();
    case FieldKind::Integer:
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return value.toString();
    default:
        return value.toString();
    }
}

QVariant Database::bindable(const QVariant& value) const {
    QVariant v = toDb(value);
    if (v.typeId() != QMetaType::QString || !isSQLite())
        return v;
    // U+FFFE first reads as the other byte order's mark: the rest would come out byte-swapped.
    const QString text = v.toString();
    if (text.startsWith(QChar(0xFEFF)) || text.startsWith(QChar(0xFFFE)))
        v = QString(QChar(0xFEFF)) + text;
    return v;
}

QVariant Database::fromDb(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString s = value.toString();
    // Only the exact stored shapes count as date-times, so ordinary text is left alone.
    if ((s.size() == 19 && s.at(4) == QLatin1Char('-') && s.at(10) == QLatin1Char(' ') &&
         s.at(13) == QLatin1Char(':')) ||
        (s.size() == 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-'))) {
        // The shape test is only a quick filter, and the parser has the last word: "2024-99-99"
        // passes the filter but comes back as text.
        bool ok = false;
        const QDateTime dt = parseDateTimeText(s, &ok);
        if (ok)
            return dt;
    }
    return value;
}

TransactionGuard::TransactionGuard(Database db) : m_db(std::move(db)) {
    // Inside a transaction that is already open the guard owns nothing: its commit and destructor
    // leave the outcome to whoever began it.
    if (!m_db.inTransaction()) {
        m_db.startTransaction();
        m_id = m_db.transactionId();
        m_owns = true;
    }
}

TransactionGuard::~TransactionGuard() {
    // Only the guard's own transaction is rolled back: one that a callee already ended (and
    // any begun after it) is not the guard's to touch.
    if (m_owns && !m_done) {
        try {
            if (m_db.transactionEnd(m_id) == Database::TransactionEnd::Open)
                m_db.rollback();
        } catch (...) {
            // A failed rollback leaves nothing more to undo here; the error that brought us
            // here is the one the caller must see.
        }
    }
}

void TransactionGuard::commit() {
    if (m_owns && !m_done) {
        switch (m_db.transactionEnd(m_id)) {
        case Database::TransactionEnd::Open:
            // If this throws, m_done is still false, but the transaction is already recorded as
            // rolled back, so the destructor finds it no longer open and leaves it alone.
            m_db.commit();
            break;
        case Database::TransactionEnd::RolledBack:
            // Set before the throw, so the destructor has nothing left to do.
            m_done = true;
            throw DatabaseError(QStringLiteral("A transação já foi desfeita"));
        case Database::TransactionEnd::Committed:
        case Database::TransactionEnd::Unknown:
            break; // committed by whoever ended it
        }
    }
    m_done = true;
}

} // namespace vorta
