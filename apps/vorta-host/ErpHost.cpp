/*
 * Plays the part of a host program around the module's shared library: it owns a named Qt SQL
 * connection, loads the library and calls its three exported functions. The two sides share the
 * connection by name only, so open should have registered it before DBSync passes that name on.
 * load must succeed before DBSync, executa_solicitacao2 or LibExit, which call through the
 * pointers it resolves, and unload clears them again. Database and library problems are thrown as
 * Failure with different codes.
 */
#include "ErpHost.h"

#include "DatabaseError.h"
#include "DbUrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Prefers the database's own message and falls back to Qt's combined text when there is none. Only
// the first line is kept, so it fits inside a one-line error.
QString driverText(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

ErpHost::ErpHost(const QString& connectionName) : m_name(connectionName) {}

// The library goes first, so the connection is still registered while its unloading code runs.
// removeDatabase wants no QSqlDatabase copies alive; the temporary on the close line is gone by
// the end of that statement.
ErpHost::~ErpHost() {
    if (m_library.isLoaded())
        m_library.unload();
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
}

QSqlDatabase ErpHost::connection() const {
    // The false keeps Qt from opening a closed connection as a side effect of looking it up.
    return QSqlDatabase::database(m_name, false);
}

// Runs a statement for its effect only: values are bound by position, in list order, and any
// result row is dropped.
void ErpHost::exec(const QString& sql, const QVariantList& args) {
    QSqlQuery q(connection());
    if (!q.prepare(sql))
        throw Failure(UnusableDatabase, driverText(q.lastError()));
    for (const QVariant& a : args)
        q.addBindValue(a);
    if (!q.exec())
        throw Failure(UnusableDatabase, driverText(q.lastError()));
}

void ErpHost::open(const QString& urlText, const QString& user) {
    vorta::DbUrl url;
    try {
        url = vorta::DbUrl::parse(urlText);
    } catch (const vorta::Error& e) {
        throw Failure(UnusableDatabase, e.message());
    }
    if (url.kind == vorta::DbUrl::Kind::SQLite) {
        const QDir folder(url.path);
        // Tested beforehand because SQLite creates a missing file when it opens or attaches one; a
        // wrong folder would otherwise end up with an empty new database.
        if (!QFileInfo::exists(folder.filePath(QStringLiteral("vorta.db"))))
            throw Failure(
                UnusableDatabase,
                QStringLiteral("a pasta %1 não contém um banco de dados (vorta.db ausente)")
                    .arg(url.path));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(folder.filePath(QStringLiteral("main.db")));
        // SQLite has no users and opens the file without this; the name simply stays readable on
        // the connection object.
        db.setUserName(user);
        // Waits up to 5000 ms for a lock held by another connection before reporting the database
        // as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            throw Failure(UnusableDatabase, QStringLiteral("não foi possível abrir %1: %2")
                                                .arg(url.path, driverText(db.lastError())));
        // ATTACH works only on an open connection, and it makes names such as vorta.vorta_session
        // resolve. The path is bound, so a quote in a folder name does no harm to the statement.
        exec(QStringLiteral("ATTACH DATABASE ? AS vorta"),
             {folder.filePath(QStringLiteral("vorta.db"))});
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(url.host);
    // Without a port in the URL the driver's default applies.
    if (url.port > 0)
        db.setPort(url.port);
    // Here the user comes from the URL and the user argument plays no part. No password is set
    // either, so libpq looks in its own places, such as PGPASSWORD or the password file.
    db.setUserName(url.user);
    db.setDatabaseName(url.database);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open())
        throw Failure(UnusableDatabase, QStringLiteral("não foi possível conectar a %1: %2")
                                            .arg(url.toString(), driverText(db.lastError())));
}

// Does nothing on SQLite; only the PostgreSQL connection calls the function.
void ErpHost::setCompany(double company) {
    if (connection().driverName() == QLatin1String("QPSQL"))
        exec(QStringLiteral("SELECT vorta.pkg_vorta_set_empresa(?)"), {company});
}

void ErpHost::writeSessionRows(const QString& language, const QString& company) {
    // Clears earlier rows so that repeated calls do not pile up. In LIKE the asterisks are
    // ordinary characters, so this removes the names that begin with "*BDE*" and leaves other
    // session rows alone.
    exec(QStringLiteral("DELETE FROM vorta.vorta_session WHERE name LIKE '*BDE*%'"));
    const QString insert =
        QStringLiteral("INSERT INTO vorta.vorta_session (name, n_value, c_value) VALUES (?, ?, ?)");
    exec(insert, {QStringLiteral("*BDE*DEFAULT COMPANY"), 1, company});
    exec(insert, {QStringLiteral("*BDE*LANGUAGE"), 2, language});
}

// The first hit wins: the option, then VORTA_PLUGIN, then the program's folder. The first two are
// returned without checking that the file exists, so a wrong path shows up as an error in load
// instead of silently choosing another library.
QString ErpHost::pluginPath(const QString& option) {
    if (!option.isEmpty())
        return option;
    const QString fromEnvironment = qEnvironmentVariable("VORTA_PLUGIN");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(QStringLiteral("libsolicitacao.so"));
#ifdef VORTA_INSTALLED_PLUGIN_DIR
    // An installed host keeps the library in a private folder of the library tree, found
    // relative to the program so the whole tree may move (a package unpacked elsewhere).
    if (!QFileInfo::exists(beside)) {
        const QString installed = QDir::cleanPath(programFolder.filePath(
            QStringLiteral(VORTA_INSTALLED_PLUGIN_DIR "/libsolicitacao.so")));
        if (QFileInfo::exists(installed))
            return installed;
    }
#endif
    // Returned even if the file is missing, so that load's error names the usual place.
    return beside;
}

void ErpHost::load(const QString& path) {
    m_library.setFileName(path);
    if (!m_library.load())
        throw Failure(UnusablePlugin, m_library.errorString());
    // resolve finds a symbol by name alone and gives null if it is absent. The casts are
    // unchecked, so the function types must match the library's real signatures.
    m_dbSync = reinterpret_cast<DBSyncFn>(m_library.resolve("DBSync"));
    m_executa = reinterpret_cast<ExecutaFn>(m_library.resolve("executa_solicitacao2"));
    m_libExit = reinterpret_cast<LibExitFn>(m_library.resolve("LibExit"));
    if (!m_dbSync || !m_executa || !m_libExit)
        throw Failure(UnusablePlugin,
                      QStringLiteral("%1 não exporta as funções do módulo").arg(path));
}

void ErpHost::DBSync() {
    // The bytes live only until this function returns, so the pointer is valid just for the
    // duration of the call.
    const QByteArray handle = m_name.toUtf8();
    m_dbSync(nullptr, const_cast<char*>(handle.constData()), nullptr);
}

void ErpHost::executa_solicitacao2(bool modal) {
    m_executa(nullptr, modal ? 1 : 0);
}

void ErpHost::LibExit() {
    m_libExit();
}

void ErpHost::unload() {
    // The pointers are cleared right after, since they refer to code that may no longer be mapped;
    // load has to run again before the next call.
    m_library.unload();
    m_dbSync = nullptr;
    m_executa = nullptr;
    m_libExit = nullptr;
}
