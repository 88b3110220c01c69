#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace vorta {

// Creates the module's database (schemas, tables, routines, views and, on request, the demo
// data) from the SQL files of db/, built into the program. All or nothing: a failure leaves
// the target as it was.
class SchemaInstaller {
public:
    static constexpr int kSchemaVersion = 1;

    struct Options {
        bool demo = false;
        bool force = false;
    };

    // Throws ConnectionError for a target that cannot be used (bad URL, unreachable, not
    // empty without force, unwritable) and DatabaseError when a statement fails.
    static void install(const QString& url, const Options& options);
    // Installs into an open, empty connection inside one transaction (the test fixture's way).
    static void installInto(Database db, bool demo);
    // PostgreSQL: the settings every connection of the module needs (search_path...), set on
    // the database so that no connection has to change its session; and setting them on a
    // database (a copy made from a template does not inherit them).
    static const QList<std::pair<QString, QString>>& databaseSettings();
    static void applyDatabaseSettings(const Database& db, const QString& database);
    // The schema version of an open database; throws ConnectionError when it has none.
    static int schemaVersion(const Database& db);
    // Every table of the module's schemas, "schema.table", sorted.
    static QStringList tables(const Database& db);
    // Every index schema.sql declares for the database's backend, "schema.index", with whether
    // the database has it (the lookups' search indexes among them), and on SQLite the tables,
    // index and triggers of the lookups' search indexes (SearchIndexes).
    static QList<std::pair<QString, bool>> indexes(const Database& db);
    // The text of one built-in file of db/ (schema.sql, routines.sql...).
    static QString file(const QString& name);
};

} // namespace vorta
