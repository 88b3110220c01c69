#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class QThread;

namespace vorta {

enum class Backend { SQLite, PostgreSQL };

struct ConnectOptions {
    // SQLite has no logins: this is the user db_user() answers (upper-cased). Ignored on
    // PostgreSQL, where the login role is the user.
    QString user;
    // SQLite only: create the folder and the schema files when missing.
    bool create = false;
};

// The module's handle on one Qt connection (the BDE database stand-in). A cheap value: every
// copy naming the same connection shares its state (transaction, SQLite session map). It is
// used from the thread that made it only: from another, every call throws DatabaseError.
class Database {
public:
    Database();
    // Attaches to a connection already open in Qt's registry (the host's handle). Never opens,
    // closes or logs out of it.
    explicit Database(const QString& connectionName);

    // Opens URL as a new Qt connection and prepares it the way the module needs it: SQLite gets
    // its schema files attached and the portable vocabulary registered (after checking that the
    // Qt driver runs the SQLite library linked here); PostgreSQL needs nothing, the database
    // carries its settings. Throws ConnectionError with one clear line.
    static Database open(const QString& url, const QString& connectionName,
                         const ConnectOptions& options = {});
    // Closes and forgets a connection made by open().
    static void close(const QString& connectionName);
    // The schema files of a SQLite database folder, one per schema.
    static const QStringList& schemaNames();

    bool isAttached() const;
    QString connectionName() const { return m_name; }
    QSqlDatabase connection() const;
    Backend backend() const;
    bool isSQLite() const { return backend() == Backend::SQLite; }

    // Runs one statement with positional '?' arguments; throws DatabaseError with the driver's
    // text. The returned query is forward-only and positioned before the first row.
    QSqlQuery exec(const QString& sql, const QVariantList& args = {}) const;

    // Told of every statement just before it runs, on any connection, with its '?' arguments;
    // transactions come as "BEGIN" (SQLite "BEGIN IMMEDIATE"), "COMMIT" and "ROLLBACK". The
    // benchmarks use it to run what a screen ran again on the driver alone. Set it only while
    // one thread runs statements; none by default.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& args)>;
    static void setStatementObserver(StatementObserver observer);
    // For the few statements not run through exec() (a cached query's writes).
    static void observeStatement(const QString& sql, const QVariantList& args);

    // A result still being read in pieces (a query that reads its rows on demand). The
    // connection runs one statement at a time (PostgreSQL holds it until the last row), so
    // every other statement, transaction start or end first has FINISH read the rest. One
    // reader per connection: a new one finishes the previous first.
    void setPendingReader(const void* owner, std::function<void()> finish) const;
    // OWNER gave up its result (or read it all): nothing to finish any more.
    void clearPendingReader(const void* owner) const;
    // Has the pending reader, if any, read the rest of its result now.
    void finishPendingReader() const;
    // Statements carrying large binary values (files, stored reports): positional '?'
    // arguments as exec(), a QByteArray argument travelling as raw bytes. PostgreSQL gets them
    // as binary parameters and hands bytea back in binary (the driver's text form escapes
    // every byte, several times the file's size both ways and seconds per megabyte); SQLite
    // binds and reads blobs as they are. Both run inside the transaction open on the
    // connection, if any. writeBlob returns the number of rows the statement changed.
    int writeBlob(const QString& sql, const QVariantList& args) const;
    // The first column of the first row as bytes; nullopt when no row came back. A null value
    // gives a null QByteArray.
    std::optional<QByteArray> readBlob(const QString& sql, const QVariantList& args = {}) const;
    // PostgreSQL: the plan of SQL with ARGS bound ('?' marks), as EXPLAIN (FORMAT JSON) gives
    // it. Through libpq's own parameters: the driver prepares with SQL PREPARE, which takes no
    // EXPLAIN.
    QString postgresPlan(const QString& sql, const QVariantList& args = {}) const;
    // First column of the first row, or a null variant when no row came back.
    QVariant scalar(const QString& sql, const QVariantList& args = {}) const;
    // A server function by its portable name (pkg_vorta_get_empresa) and its result.
    QVariant callFunction(const QString& name, const QVariantList& args = {}) const;
    // A server procedure by its portable name (pkg_vorta_set_empresa).
    void callProcedure(const QString& name, const QVariantList& args = {}) const;

    // SQLite: rereads the routines stored in the database (after an install). PostgreSQL keeps
    // its routines on the server, so there is nothing to do.
    void reloadRoutines() const;

    // SQLite starts with BEGIN IMMEDIATE. A failed commit throws and leaves no transaction
    // open (rolled back) on either backend.
    void startTransaction();
    void commit();
    void rollback();
    // Asks the server, so a transaction the host opened through QSqlDatabase counts too
    // (PostgreSQL: when the driver is not in the middle of a result).
    bool inTransaction() const;

    // The number of the open transaction the module started, 0 when none; and how a numbered
    // transaction ended. Unknown: ended outside the module (the host's own commit/rollback).
    enum class TransactionEnd { Open, Committed, RolledBack, Unknown };
    quint64 transactionId() const;
    TransactionEnd transactionEnd(quint64 id) const;

    // The connected user as db_user() answers it: upper case.
    QString currentUser() const;

    // Values as the module binds them: date-times become 'yyyy-MM-dd HH:mm:ss' text on both
    // backends, so neither driver shifts or reformats them.
    static QVariant toDb(const QVariant& value);
    // VALUE as text the server converts to the column's own type (a key or a parameter bound
    // as text): dates as toDb writes them, a bool as 1 or 0, floating point in C notation with
    // DIGITS significant digits (a whole number as an integer), anything else as its own text;
    // null for null.
    static QString serverText(const QVariant& value, int digits);
    // toDb for a value bound through the Qt driver of this connection: on SQLite a text that
    // starts with U+FEFF or U+FFFE gets a U+FEFF in front, because SQLite takes the first
    // character of a UTF-16 value for a byte-order mark when it is one (either order) and drops
    // it.
    QVariant bindable(const QVariant& value) const;
    // Values as the module reads them: SQLite hands date-times over as text; they become
    // QDateTime here, as they are on PostgreSQL.
    static QVariant fromDb(const QVariant& value);
    static QString dateTimeText(const QDateTime& dt);
    // The driver's own text of a failure (the raw message the error form shows).
    static QString errorText(const QSqlError& error);
    // The text a failure of a statement on this connection is raised with: the driver's own,
    // after a plain explanation when the connection itself is gone (the server ended the
    // session), since the database can then no longer give the user's text for it.
    QString failureText(const QSqlError& error) const;
    // True when the connection was made but can no longer be used: closed, or its session
    // ended by the server.
    bool connectionLost() const;
    static QString connectionLostMessage();
    // Accepts 'yyyy-MM-dd', 'yyyy-MM-dd HH:mm[:ss[.zzz]]' and the ISO 'T' form.
    static QDateTime parseDateTimeText(const QString& text, bool* ok = nullptr,
                                       Qt::TimeSpec timeSpec = Qt::LocalTime);

private:
    bool isOwnThread() const;

    QString m_name;
    QThread* m_thread = nullptr;
};

// Rolls back on scope exit unless commit() ran; starts a transaction only when none is open,
// so a caller's outer transaction is left to its owner. When code it calls ends the guard's
// transaction (a base committing its caller's work), the guard sees it: commit() is then a
// no-op (or throws when that code rolled back), and the scope exit touches nothing.
class TransactionGuard {
public:
    explicit TransactionGuard(Database db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void commit();
    bool ownsTransaction() const { return m_owns; }

private:
    Database m_db;
    quint64 m_id = 0;
    bool m_owns = false;
    bool m_done = false;
};

} // namespace vorta
