#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

namespace vorta {

// Per-connection state of a SQLite connection: what PostgreSQL keeps in its session (the
// user, set_config values) and the server routines read from the database. It lives as a
// child of the connection's driver object, so it goes away with the connection.
//
// Session values follow the transaction, as set_config does on PostgreSQL: a value set inside
// a transaction that rolls back returns to what it was when the transaction began.
//
// Sequence values live in sequences.db beside the schema files, drawn through a connection of
// their own in autocommit mode: a value once given is never given again, whatever becomes of
// the transaction that drew it (as on PostgreSQL), and the main connection's write lock does
// not hold up another connection's nextval().
class SqliteSession : public QObject {
    Q_OBJECT
public:
    struct Routine {
        QString name;
        bool procedure = false;
        int argCount = 0;
        QString body;
        QStringList statements; // procedures
    };
    // A C++ function callable from SQL. Whatever it throws becomes an error of the statement.
    using Function = std::function<QVariant(const QVariantList&)>;

    SqliteSession(sqlite3* handle, QObject* driver);
    ~SqliteSession() override;

    static SqliteSession* of(QObject* driver);
    // Throws ConnectionError unless the SQLite library linked here is the one the Qt driver of
    // db runs: the module calls into the driver's sqlite3 handle directly.
    static void checkLibrary(const QSqlDatabase& db);

    sqlite3* handle() const { return m_handle; }
    QString user;
    QHash<QString, QString> values; // session_get / session_set, names upper-cased
    QHash<QString, Routine> routines;

    // Registers the portable vocabulary (sysdate, db_user, nextval, dates, upper/lower...).
    void registerVocabulary();
    void registerFunction(const QString& name, int argCount, Function function);
    // Reads vorta.sqlite_routines (when present) and registers every function found there.
    void loadRoutines();
    void runProcedure(const QString& name, const QVariantList& args);
    // Removes every function registered above from the connection (SQLite's own upper/lower
    // come back). Before the code that implements them goes away: a library being unloaded
    // must leave no callback of its own on a connection that outlives it.
    void unregisterFunctions();

    QString sessionValue(const QString& name) const;
    void setSessionValue(const QString& name, const QString& value);
    qint64 nextSequenceValue(const QString& name);
    // The file sequences are drawn from, beside the schema files.
    QString sequencesFile() const;

    // Transaction bookkeeping for the session values (see the class comment). The commit and
    // rollback hooks do most of it; these cover what the hooks cannot see.
    void transactionStarting();
    void commitStarting();
    void commitFailed();

    // Runs SQL with $1..$n bound to ARGS through a statement kept prepared on the connection:
    // a routine runs once per row of the statement that calls it, and preparing its body
    // each time cost more than running it. ON_ROW sees each row until it returns false.
    void runPrepared(const QString& sql, const QVariantList& args,
                     const std::function<bool(sqlite3_stmt*)>& onRow);
    // Finalizes the kept statements. Due before the connection closes (SQLite refuses to
    // close a connection that still has statements) and before the code of the registered
    // functions goes away.
    void finalizeStatements();
    int preparedStatementCount() const { return int(m_statements.size()); }

private:
    void remember(const QByteArray& name, int argCount);

    sqlite3* m_handle;
    QList<QPair<QByteArray, int>> m_registered;
    friend struct SessionHooks;
    void committed();
    void rolledBack();

    struct KeptStatement {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false; // a routine calling itself gets a statement of its own
    };
    QHash<QString, KeptStatement> m_statements;
    friend class StatementLease;

    sqlite3* m_sequences = nullptr;
    // The values as they were when the open transaction began (taken on its first change).
    std::optional<QHash<QString, QString>> m_snapshot;
    // The snapshot of a commit under way, restored when that commit fails after all.
    std::optional<QHash<QString, QString>> m_committing;
};

} // namespace vorta
