/*
 * Builds the module's database from the SQL texts compiled into the program, and reads an existing
 * one back for checking. install picks the backend from the URL: SQLite is built in a staging
 * folder and then moved file by file, while PostgreSQL is emptied and filled over one connection.
 * Both paths meet in installInto, whose order matters: bookkeeping tables or vocabulary, then
 * tables, search indexes, routines, views and finally demo rows. schemaVersion, tables and indexes
 * only query, and indexes parses the same schema.sql that the installation runs, so the check
 * follows the file without a second list.
 */
#include "SchemaInstaller.h"

#include "DatabaseError.h"
#include "DbUrl.h"
#include "SearchIndexes.h"
#include "SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

namespace vorta {

namespace {

// Qt keeps connections in a registry keyed by name, and adding a name twice replaces the first
// one. The random part keeps an installation from taking over a connection that is already open in
// the process.
QString uniqueConnectionName() {
    return QStringLiteral("vorta-install-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Closes a connection made for the installer on every exit path.
struct ScopedConnection {
    QString name;
    ~ScopedConnection() { Database::close(name); }
};

// Picks the backend's parts of the text first and splits afterwards, so the other backend's
// statements never reach the loop. Statements run one by one in file order, which lets an error
// name both the file and the statement.
void runStatements(const Database& db, const QString& fileName, const QString& text,
                   SqlScript::Target target) {
    const QStringList statements = SqlScript::split(SqlScript::selectBackend(text, target));
    for (const QString& statement : statements) {
        // Only SQLite statements are rewritten; PostgreSQL gets the text as it is written, apart
        // from the CREATE SCHEMA change below.
        QString sql = target == SqlScript::Target::SQLite ? SqlScript::rewriteForSqlite(statement)
                                                          : statement;
        // The vocabulary has already made the vorta schema on PostgreSQL.
        static const QRegularExpression createSchema(
            QStringLiteral(R"(^(\s*(?:--[^\n]*\n\s*)*)CREATE\s+SCHEMA\s+(?!IF\b))"),
            QRegularExpression::CaseInsensitiveOption);
        // Group 1 holds leading blanks and "--" comment lines and is put back by \1, so "CREATE
        // SCHEMA vorta" becomes "CREATE SCHEMA IF NOT EXISTS vorta" with its comments kept. The
        // pattern is anchored at the start of the statement, so the same words further inside are
        // not touched.
        if (target == SqlScript::Target::PostgreSQL)
            sql.replace(createSchema, QStringLiteral("\\1CREATE SCHEMA IF NOT EXISTS "));
        // Nothing but blanks may be left after the selection and rewriting, and there is nothing
        // to execute then.
        if (sql.trimmed().isEmpty())
            continue;
        try {
            db.exec(sql);
        } catch (const DatabaseError& e) {
            // The three values go into one arg call because it substitutes in a single pass: a
            // "%1" inside the SQL or the driver's message stays as text. The statement is cut to
            // 400 characters to keep the message readable.
            throw DatabaseError(
                QStringLiteral("%1: %2\n%3").arg(fileName, e.message(), sql.left(400)));
        }
    }
}

// On PostgreSQL this counts schemas, not tables, so a module schema without a single table already
// makes the database count as not empty.
bool hasModuleTables(const Database& db) {
    if (db.isSQLite())
        return db.scalar(QStringLiteral(
                             "SELECT count(*) FROM vorta.sqlite_master WHERE type = 'table'"))
                   .toLongLong() > 0;
    return db.scalar(QStringLiteral("SELECT count(*) FROM information_schema.schemata WHERE "
                                    "schema_name IN ('vorta', 'vorta_mat', 'vorta_fis', "
                                    "'vorta_rh', 'vorta_ger', 'vorta_man')"))
               .toLongLong() > 0;
}

// Every check on the target comes before the staging folder is made, so a refusal leaves no files
// behind. The target is a folder that holds one file per schema plus main.db.
void installSqlite(const DbUrl& url, const SchemaInstaller::Options& options) {
    const QFileInfo target(url.path);
    if (target.exists() && !target.isDir())
        throw ConnectionError(QStringLiteral("%1 não é uma pasta").arg(url.path));
    // vorta.db alone decides whether the folder already holds a database; other files in it do not
    // block the installation and are not removed unless they carry one of the names below.
    if (QFileInfo::exists(QDir(url.path).filePath(QStringLiteral("vorta.db"))) && !options.force)
        throw ConnectionError(
            QStringLiteral("O banco em %1 não está vazio: use --force para recriá-lo")
                .arg(url.path));
    // The parent must be writable as well as the target, because the staging folder is created
    // there. Being a sibling of the target, it normally shares its file system, so the final
    // renames need not copy data.
    const QString parent = target.absoluteDir().absolutePath();
    if (!QDir().mkpath(parent) || !QFileInfo(parent).isWritable() ||
        (target.exists() && !QFileInfo(target.absoluteFilePath()).isWritable()))
        throw ConnectionError(QStringLiteral("Sem permissão de escrita em %1").arg(url.path));

    // Built beside the target and moved in only when complete, so a failure leaves the old
    // database (or nothing) in place.
    QTemporaryDir staging(parent + QStringLiteral("/.vorta-db-XXXXXX"));
    // QTemporaryDir removes the folder and whatever is left in it when it goes out of scope, also
    // when an exception is thrown.
    if (!staging.isValid())
        throw ConnectionError(QStringLiteral("Sem permissão de escrita em %1").arg(parent));
    {
        // The inner block ends the connection before any file is moved. db is declared after conn
        // and is therefore destroyed first, so the handle is gone by the time conn closes the
        // connection by name.
        ScopedConnection conn{uniqueConnectionName()};
        ConnectOptions co;
        co.create = true;
        Database db = Database::open(QStringLiteral("sqlite:") + staging.path(), conn.name, co);
        SchemaInstaller::installInto(db, options.demo);
    }
    QDir().mkpath(url.path);
    QDir dir(url.path);
    QStringList files = Database::schemaNames();
    for (QString& f : files)
        f += QStringLiteral(".db");
    files << QStringLiteral("main.db");
    // The sequence counters of a database being replaced go with it (the new one starts its
    // own file on the first nextval).
    const QString sequences = QStringLiteral("sequences.db");
    // QFile::rename refuses to overwrite, so the old files have to go first. Their "-journal"
    // files go too: SQLite could take a leftover journal for the unfinished transaction of the new
    // file with the same name.
    for (const QString& f : files + QStringList{sequences}) {
        dir.remove(f);
        dir.remove(f + QStringLiteral("-journal"));
    }
    // sequences.db joins the list only if the installation itself created one; otherwise the
    // rename below would fail on a missing file.
    if (QFileInfo::exists(QDir(staging.path()).filePath(sequences)))
        files << sequences;
    for (const QString& f : files) {
        if (!QFile::rename(QDir(staging.path()).filePath(f), dir.filePath(f)))
            throw ConnectionError(
                QStringLiteral("Não foi possível gravar %1").arg(dir.filePath(f)));
    }
}

// Unlike the SQLite path this works in place, so the emptiness check has to come before the first
// DROP.
void installPostgres(const QString& urlText, const SchemaInstaller::Options& options) {
    ScopedConnection conn{uniqueConnectionName()};
    Database db = Database::open(urlText, conn.name);
    // The installer's own connection: the notices of DROP ... IF EXISTS are no news.
    db.exec(QStringLiteral("SET client_min_messages = warning"));
    if (hasModuleTables(db) && !options.force)
        throw ConnectionError(
            QStringLiteral("O banco %1 não está vazio: use --force para recriá-lo").arg(urlText));
    // PostgreSQL can roll back DDL, so the drops belong under the same guard as the installation.
    // commit is reached only when installInto has returned without throwing.
    TransactionGuard tx(db);
    for (const QString& schema : Database::schemaNames())
        db.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    SchemaInstaller::installInto(db, options.demo);
    tx.commit();
}

} // namespace

// Reads from Qt's resource system (the ":/" prefix), not from disk, so a failure here means the
// name was not built into the program rather than that a file was moved. The bytes are decoded as
// UTF-8.
QString SchemaInstaller::file(const QString& name) {
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Arquivo %1 ausente do programa").arg(name));
    return QString::fromUtf8(f.readAll());
}

// Expects a target without the module's tables: the CREATE TABLE statements below have no IF NOT
// EXISTS and fail on a second run.
void SchemaInstaller::installInto(Database db, bool demo) {
    TransactionGuard tx(db);
    const auto target = db.isSQLite() ? SqlScript::Target::SQLite : SqlScript::Target::PostgreSQL;
    if (target == SqlScript::Target::SQLite) {
        // SQLite has neither sequences nor stored routines, so two ordinary tables take their
        // place. They come first because the routine loop below inserts into vorta_routines.
        db.exec(QStringLiteral("CREATE TABLE vorta.vorta_sequences (name TEXT PRIMARY KEY, "
                               "value INTEGER NOT NULL, increment INTEGER NOT NULL)"));
        db.exec(QStringLiteral("CREATE TABLE vorta.vorta_routines (name TEXT PRIMARY KEY, kind "
                               "TEXT NOT NULL, nargs INTEGER NOT NULL, body TEXT NOT NULL)"));
    } else {
        // Every later connection gets these from the database; this one sets them itself.
        const QString database = db.scalar(QStringLiteral("SELECT current_database()")).toString();
        // ALTER DATABASE ... SET reaches only sessions that start later, which is why the same
        // list is applied again with a plain SET for the rest of this installation.
        applyDatabaseSettings(db, database);
        for (const auto& [name, value] : databaseSettings())
            db.exec(QStringLiteral("SET %1 = %2").arg(name, value));
        runStatements(db, QStringLiteral("vocabulary_pg.sql"),
                      file(QStringLiteral("vocabulary_pg.sql")), target);
    }
    runStatements(db, QStringLiteral("schema.sql"), file(QStringLiteral("schema.sql")), target);
    // Needs the tables of schema.sql. Running before demo.sql means the triggers are already in
    // place when the demo rows arrive and index them as they are inserted.
    SearchIndexes::create(db);

    const QString routinesText =
        SqlScript::selectBackend(file(QStringLiteral("routines.sql")), target);
    const QList<SqlScript::Routine> routines = SqlScript::parseRoutines(routinesText);
    // One source text serves both backends: SQLite stores each routine as a row with its kind,
    // argument count and body, while PostgreSQL gets a real definition built from the same parsed
    // routine.
    for (const SqlScript::Routine& r : routines) {
        try {
            if (target == SqlScript::Target::SQLite)
                db.exec(QStringLiteral("INSERT INTO vorta.vorta_routines (name, kind, nargs, body) "
                                       "VALUES (?, ?, ?, ?)"),
                        {r.name,
                         r.procedure ? QStringLiteral("procedure") : QStringLiteral("function"),
                         r.argTypes.size(), r.body});
            else
                db.exec(SqlScript::postgresDefinition(r));
        } catch (const DatabaseError& e) {
            // Adds the routine's name, since the driver's message alone would not tell which entry
            // of routines.sql failed.
            throw DatabaseError(QStringLiteral("routines.sql: %1: %2").arg(r.name, e.message()));
        }
    }
    // Placed after the last routine is stored and before views.sql and demo.sql, so the statements
    // of both run with the new routines loaded.
    db.reloadRoutines();
    runStatements(db, QStringLiteral("views.sql"), file(QStringLiteral("views.sql")), target);
    if (demo)
        runStatements(db, QStringLiteral("demo.sql"), file(QStringLiteral("demo.sql")), target);
    tx.commit();
}

// The values are spliced into SQL without quotes, so each must be written as valid SQL. That is
// what makes "vorta, public" a list of two schemas; in quotes it would be the name of a single
// one.
const QList<std::pair<QString, QString>>& SchemaInstaller::databaseSettings() {
    static const QList<std::pair<QString, QString>> settings{
        {QStringLiteral("search_path"), QStringLiteral("vorta, public")},
        {QStringLiteral("client_min_messages"), QStringLiteral("warning")},
    };
    return settings;
}

// The name is used as a quoted identifier, so inner quotes are doubled: a database called a"b is
// written "a""b". The settings take effect for sessions opened afterwards, not for the one behind
// db.
void SchemaInstaller::applyDatabaseSettings(const Database& db, const QString& database) {
    QString name = database;
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    for (const auto& [setting, value] : databaseSettings())
        db.exec(QStringLiteral("ALTER DATABASE \"%1\" SET %2 = %3").arg(name, setting, value));
}

// Two cases end in ConnectionError: the query fails, or it succeeds on an empty table, where max()
// still returns one row holding NULL. Without the second check NULL would be converted to version
// 0.
int SchemaInstaller::schemaVersion(const Database& db) {
    QVariant v;
    try {
        v = db.scalar(QStringLiteral("SELECT max(version) FROM vorta.schema_version"));
    } catch (const DatabaseError&) {
        throw ConnectionError(QStringLiteral("O banco não tem a tabela de versão do esquema"));
    }
    if (v.isNull())
        throw ConnectionError(QStringLiteral("O banco não tem versão de esquema registrada"));
    return v.toInt();
}

QStringList SchemaInstaller::tables(const Database& db) {
    QStringList result;
    if (db.isSQLite()) {
        for (const QString& schema : Database::schemaNames()) {
            // Each attached SQLite file has its own sqlite_master, so the schemas are asked one at
            // a time. The sqlite_ names left out are SQLite's internal tables.
            QSqlQuery q =
                db.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                       "'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")
                            .arg(schema));
            while (q.next()) {
                // The search indexes' tables (and FTS5's own) are indexes, not the module's data.
                const QString name = q.value(0).toString();
                const bool searchIndex =
                    std::any_of(SearchIndexes::columns().begin(), SearchIndexes::columns().end(),
                                [&](const SearchIndexes::Column& c) {
                                    // A prefix test covers the whole family: for material.nome,
                                    // "material_nome_busca" also matches the "_extra" table and
                                    // the ones FTS5 adds, such as "material_nome_busca_data".
                                    return c.schema == schema && name.startsWith(c.ftsTable());
                                });
                if (!searchIndex)
                    result << schema + QLatin1Char('.') + name;
            }
        }
    } else {
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT table_schema || '.' || table_name FROM information_schema.tables WHERE "
            "table_type = 'BASE TABLE' AND table_schema IN ('vorta', 'vorta_mat', 'vorta_fis', "
            "'vorta_rh', 'vorta_ger', 'vorta_man') ORDER BY table_schema, table_name"));
        while (q.next())
            result << q.value(0).toString();
    }
    // Sorted here by QString's own comparison because the server's ORDER BY depends on its
    // collation; both backends then list the tables in the same order.
    result.sort();
    return result;
}

// Takes the expected indexes from the text of schema.sql and asks the database for each one, so a
// missing index appears with false instead of being left out.
QList<std::pair<QString, bool>> SchemaInstaller::indexes(const Database& db) {
    const auto target = db.isSQLite() ? SqlScript::Target::SQLite : SqlScript::Target::PostgreSQL;
    // Captures the index name and the schema of its table: "CREATE UNIQUE INDEX ix_a ON
    // vorta_mat.material (nome)" gives ix_a and vorta_mat, reported as "vorta_mat.ix_a". With the
    // multiline option ^ matches at each line start, so comment lines above the CREATE do not hide
    // it.
    static const QRegularExpression index(
        QStringLiteral(R"(^\s*CREATE\s+(?:UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\.)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QList<std::pair<QString, bool>> result;
    const QStringList statements =
        SqlScript::split(SqlScript::selectBackend(file(QStringLiteral("schema.sql")), target));
    for (const QString& statement : statements) {
        const QRegularExpressionMatch m = index.match(statement);
        if (!m.hasMatch())
            continue;
        // PostgreSQL stores unquoted names in lower case, and the lookup below compares exactly.
        const QString name = m.captured(1).toLower();
        const QString schema = m.captured(2).toLower();
        const QVariant found =
            db.isSQLite()
                ? db.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = "
                                           "'index' AND name = ?")
                                .arg(schema),
                            {name})
                : db.scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = ? "
                                           "AND indexname = ?"),
                            {schema, name});
        result.append({schema + QLatin1Char('.') + name, found.toLongLong() > 0});
    }
    return result + SearchIndexes::present(db);
}

void SchemaInstaller::install(const QString& urlText, const Options& options) {
    const DbUrl url = DbUrl::parse(urlText);
    if (url.kind == DbUrl::Kind::SQLite)
        installSqlite(url, options);
    else
        installPostgres(urlText, options);
}

} // namespace vorta
