#pragma once

#include <QString>
#include <QStringList>

namespace vorta {

// Reads the SQL text files of db/: statements end with ';' at the end of a line, and
// "-- @pg" / "-- @sqlite" ... "-- @end" blocks hold statements for one backend only.
class SqlScript {
public:
    enum class Target { SQLite, PostgreSQL };

    struct Routine {
        QString name; // lower case
        bool procedure = false;
        QString signature; // "(a NUMERIC, b TIMESTAMP)"
        QStringList argTypes;
        QString returnType; // empty for procedures
        QString body;
    };

    // Keeps the lines meant for target and drops the others.
    static QString selectBackend(const QString& text, Target target);
    // Splits into statements; comment-only and blank statements are dropped.
    static QStringList split(const QString& text);
    // Rewrites one portable DDL statement for SQLite; empty when SQLite has no use for it.
    static QString rewriteForSqlite(const QString& statement);
    // The routines of a routine file ("-- @function" / "-- @procedure" headers).
    static QList<Routine> parseRoutines(const QString& text);
    // The PostgreSQL definition of a routine.
    static QString postgresDefinition(const Routine& routine);
};

} // namespace vorta
