#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace vorta {

class SqliteSession;

// What the module needs on a SQLite connection to a database folder: the schema files beside
// the main file attached under their schema names, foreign keys and case-sensitive LIKE on,
// the portable vocabulary and the stored routines registered for the user. Serves our own
// connections and a plain QSQLITE connection a host opened on the folder's main.db alike.
class SqliteSetup {
public:
    // The connection's sqlite3 handle, or nullptr when the driver does not expose one.
    static sqlite3* handleOf(const QSqlDatabase& db);
    // The module's session on the connection (this copy of the module's), or nullptr.
    static SqliteSession* sessionOf(const QSqlDatabase& db);
    // The folder of the connection's main file. Throws ConnectionError when the main file is
    // one of the schema files: a schema file attached a second time under its name locks
    // against itself on the first write.
    static QString folderOf(const QSqlDatabase& db);

    // Attaches the schema files of folder that are not attached yet (their names go to
    // *attached), sets the pragmas and creates the session. A missing schema file is created
    // when createFiles says so, refused otherwise. Throws ConnectionError.
    static SqliteSession* prepare(const QSqlDatabase& db, const QString& folder,
                                  const QString& user, QStringList* attached = nullptr,
                                  bool createFiles = false);
    // Undoes prepare on a connection that outlives the module: the functions and the session
    // go, the schemas named are detached (a detach the connection refuses is left as it is).
    // On a connection closed meanwhile only the session object goes.
    static void release(const QSqlDatabase& db, const QStringList& attached);
};

} // namespace vorta
