#include "SqliteSetup.h"

#include "Database.h"
#include "DatabaseError.h"
#include "SqliteSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace vorta {

namespace {

// Keeps an error to one line for the message: "no such table: x\nUnable to fetch row" gives "no
// such table: x". Text without a line break comes back whole, trimmed.
QString firstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void run(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& a : args)
        q.addBindValue(a);
    if (!q.exec())
        throw ConnectionError(QStringLiteral("Não foi possível preparar o banco: %1")
                                  .arg(firstLine(Database::errorText(q.lastError()))));
}

// Schema name -> file of the databases attached to the connection (main included).
QHash<QString, QString> attachedDatabases(const QSqlDatabase& db) {
    QHash<QString, QString> found;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA database_list")))
        throw ConnectionError(firstLine(Database::errorText(q.lastError())));
    // Column 1 is the schema name and column 2 its file, empty for an in-memory database. Names
    // are lower-cased, so lookups must use lower case.
    while (q.next())
        found.insert(q.value(1).toString().toLower(), q.value(2).toString());
    return found;
}

} // namespace

sqlite3* SqliteSetup::handleOf(const QSqlDatabase& db) {
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    // data() points at the variant's stored value, which is itself a pointer, hence the extra
    // dereference. The type name check above makes the cast valid.
    return *static_cast<sqlite3* const*>(v.data());
}

SqliteSession* SqliteSetup::sessionOf(const QSqlDatabase& db) {
    return SqliteSession::of(db.driver());
}

QString SqliteSetup::folderOf(const QSqlDatabase& db) {
    const QString mainFile = attachedDatabases(db).value(QStringLiteral("main"));
    if (mainFile.isEmpty())
        throw ConnectionError(
            QStringLiteral("A conexão SQLite não está aberta sobre um arquivo do banco"));
    const QFileInfo info(mainFile);
    const QString schema = info.completeBaseName().toLower();
    if (info.suffix() == QLatin1String("db") && Database::schemaNames().contains(schema))
        throw ConnectionError(QStringLiteral("A conexão SQLite deve abrir o arquivo main.db da "
                                             "pasta do banco, não o arquivo do esquema %1")
                                  .arg(info.fileName()));
    return info.absolutePath();
}

SqliteSession* SqliteSetup::prepare(const QSqlDatabase& db, const QString& folder,
                                    const QString& user, QStringList* attached, bool createFiles) {
    sqlite3* handle = handleOf(db);
    if (!handle)
        throw ConnectionError(QStringLiteral("O driver SQLite não expõe sua conexão"));
    // Our callbacks and the driver's statements must meet in one SQLite library.
    SqliteSession::checkLibrary(db);
    const QDir dir(folder);
    const QHash<QString, QString> present = attachedDatabases(db);
    for (const QString& schema : Database::schemaNames()) {
        if (present.contains(schema))
            continue;
        const QString file = dir.filePath(schema + QStringLiteral(".db"));
        // This has to come before ATTACH, which would itself create a missing file as an empty
        // database.
        if (!createFiles && !QFileInfo::exists(file))
            throw ConnectionError(
                QStringLiteral("A pasta %1 não contém o arquivo %2").arg(folder, file));
        run(db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema), {file});
        // Recorded right after the attach, so the caller can still detach this schema if a later
        // step throws.
        if (attached)
            attached->append(schema);
        // Rollback journals (not WAL) make a commit that touches several files atomic.
        run(db, QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(schema));
    }
    run(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    run(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));

    auto* session = new SqliteSession(handle, db.driver());
    session->user = user;
    try {
        session->registerVocabulary();
        session->loadRoutines();
    } catch (const Error& e) {
        // The callbacks go before the session is deleted, since the connection stays open after
        // this failure.
        session->unregisterFunctions();
        delete session;
        throw ConnectionError(QStringLiteral("Rotinas do banco ilegíveis: %1").arg(e.message()));
    }
    return session;
}

void SqliteSetup::release(const QSqlDatabase& db, const QStringList& attached) {
    SqliteSession* session = sessionOf(db);
    if (db.isOpen()) {
        if (session)
            session->unregisterFunctions();
        // Only the schemas named here are detached; those the host had attached before prepare are
        // not in the list it filled.
        for (const QString& schema : attached) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("DETACH DATABASE %1").arg(schema));
        }
    }
    // A closed connection keeps its driver, and the session with it.
    delete session;
}

} // namespace vorta
