#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace vorta {

// Per-connection state of a SQLite connection: what PostgreSQL keeps in its session (the
// user, set_config values) and the server routines read from the database. It lives as a
// child of the connection's driver object, so it goes away with the connection.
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

    SqliteSession(sqlite3* handle, QObject* driver);

    static SqliteSession* of(QObject* driver);

    sqlite3* handle() const { return m_handle; }
    QString user;
    QHash<QString, QString> values; // session_get / session_set, names upper-cased
    QHash<QString, Routine> routines;

    // Registers the portable vocabulary (sysdate, db_user, nextval, dates, upper/lower...).
    void registerVocabulary();
    // Reads vorta.sqlite_routines (when present) and registers every function found there.
    void loadRoutines();
    void runProcedure(const QString& name, const QVariantList& args);
    // Removes every function registered above from the connection (SQLite's own upper/lower
    // come back). Before the code that implements them goes away: a library being unloaded
    // must leave no callback of its own on a connection that outlives it.
    void unregisterFunctions();

private:
    void remember(const QByteArray& name, int argCount);

    sqlite3* m_handle;
    QList<QPair<QByteArray, int>> m_registered;
};

} // namespace vorta
