/*
 * Builds a template database per seed on first use and gives each TestDatabase its own copy, on
 * SQLite or PostgreSQL depending on VORTA_TEST_DB. The constructor gets the template from
 * templateFor, copies it under a unique name, opens its own connection and lets actAs take on the
 * user. On PostgreSQL, databases and roles are created and dropped over one shared admin
 * connection. That connection, the templates and the SQLite temporary folder belong to one
 * process-wide object.
 */
#include "TestDatabase.h"

#include "DatabaseError.h"
#include "DbUrl.h"
#include "SchemaInstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

namespace vorta::test {

namespace {

QString serverUrl() {
    return qEnvironmentVariable("VORTA_TEST_DB");
}

bool usePostgres() {
    return serverUrl().startsWith(QLatin1String("postgres"));
}

QString withDatabase(const QString& url, const QString& database) {
    DbUrl u = DbUrl::parse(url);
    u.database = database;
    return u.toString();
}

// Twelve hex digits without hyphens, so the result fits unquoted SQL names. Lower case matters on
// PostgreSQL, which folds unquoted names to lower case, while a connection URL gives the name as
// written.
QString uniqueSuffix() {
    return QUuid::createUuid().toString(QUuid::Id128).left(12).toLower();
}

struct Templates {
    std::unique_ptr<QTemporaryDir> root; // SQLite templates live here
    QHash<int, QString> ready;           // seed -> SQLite folder or PostgreSQL database name
    QString pgAdminConnection;

    ~Templates() {
        if (!pgAdminConnection.isEmpty()) {
            // Nothing may escape a destructor, so a failed DROP ends the clean-up quietly. The
            // admin handle is gone before its connection is closed.
            try {
                Database admin(pgAdminConnection);
                for (const QString& name : std::as_const(ready))
                    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
            } catch (...) {
            }
            Database::close(pgAdminConnection);
        }
    }
};

Templates*& templatesSlot() {
    static Templates* t = nullptr;
    return t;
}

// The templates go with the application object: Qt's SQL plugins are gone by the time static
// destructors run.
Templates& templates() {
    Templates*& t = templatesSlot();
    if (!t) {
        t = new Templates;
        // qAddPostRoutine takes a plain function pointer, so the lambda can't capture t and goes
        // through templatesSlot() instead.
        qAddPostRoutine([] {
            delete templatesSlot();
            templatesSlot() = nullptr;
        });
    }
    return *t;
}

// Opened on first use and then found again by name. It stays on the database named in the URL,
// since PostgreSQL can't drop the database a session is connected to.
Database pgAdmin() {
    Templates& t = templates();
    if (t.pgAdminConnection.isEmpty()) {
        t.pgAdminConnection = QStringLiteral("vorta-test-admin");
        Database::open(serverUrl(), t.pgAdminConnection);
    }
    return Database(t.pgAdminConnection);
}

// Answers a database name on PostgreSQL and a folder on SQLite. A seed enters ready only after its
// template is installed and the connection closed, so a throw halfway never leaves a half-built
// template marked as ready.
QString templateFor(TestDatabase::Seed seed) {
    Templates& t = templates();
    const int key = int(seed);
    if (t.ready.contains(key))
        return t.ready.value(key);
    const bool demo = seed == TestDatabase::Seed::Demo;
    const QString conn = QStringLiteral("vorta-test-template");
    if (usePostgres()) {
        // The process id keeps parallel test processes apart: process 4711 with Seed::Demo (0)
        // uses vorta_tpl_4711_0. A killed process can leave that name behind and ids get reused,
        // hence the DROP before the CREATE.
        const QString name =
            QStringLiteral("vorta_tpl_%1_%2").arg(QCoreApplication::applicationPid()).arg(key);
        Database admin = pgAdmin();
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        {
            Database db = Database::open(withDatabase(serverUrl(), name), conn);
            SchemaInstaller::installInto(db, demo);
            // Test users act through SET SESSION AUTHORIZATION, so they need the rights a
            // real deployment's DBA would grant them.
            for (const QString& schema : Database::schemaNames()) {
                // PUBLIC, because the roles are made later, by actAs, and aren't known here. These
                // grants are stored inside the database, so the copies carry them.
                db.exec(QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO PUBLIC").arg(schema));
                db.exec(
                    QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA %1 TO PUBLIC").arg(schema));
                db.exec(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA %1 TO PUBLIC")
                            .arg(schema));
            }
        }
        // PostgreSQL refuses to copy a template that still has sessions, so this connection must
        // be closed before the first copy.
        Database::close(conn);
        t.ready.insert(key, name);
        return name;
    }
    if (!t.root) {
        t.root = std::make_unique<QTemporaryDir>();
        t.root->setAutoRemove(true);
    }
    const QString folder = t.root->filePath(QStringLiteral("template%1").arg(key));
    {
        ConnectOptions options;
        options.create = true;
        Database db = Database::open(QStringLiteral("sqlite:") + folder, conn, options);
        SchemaInstaller::installInto(db, demo);
    }
    Database::close(conn);
    t.ready.insert(key, folder);
    return folder;
}

} // namespace

static void actAs(Database& db, const QString& user);

TestDatabase::TestDatabase(Seed seed, const QString& user) {
    const QString source = templateFor(seed);
    m_connection = QStringLiteral("vorta-test-") + uniqueSuffix();
    ConnectOptions options;
    options.user = user;
    if (usePostgres()) {
        m_pgDatabase = QStringLiteral("vorta_t_") + uniqueSuffix();
        pgAdmin().exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgDatabase, source));
        // A copy does not inherit the template's settings; a deployment gets them from init.
        SchemaInstaller::applyDatabaseSettings(pgAdmin(), m_pgDatabase);
        m_url = withDatabase(serverUrl(), m_pgDatabase);
    } else {
        // root is set by now: templateFor created it when it built the SQLite template.
        m_sqliteFolder = templates().root->filePath(QStringLiteral("db-") + uniqueSuffix());
        QDir().mkpath(m_sqliteFolder);
        const QStringList files = QDir(source).entryList({QStringLiteral("*.db")}, QDir::Files);
        for (const QString& f : files) {
            if (!QFile::copy(QDir(source).filePath(f), QDir(m_sqliteFolder).filePath(f)))
                throw Error(
                    QStringLiteral("Não foi possível copiar %1 para %2").arg(f, m_sqliteFolder));
        }
        m_url = QStringLiteral("sqlite:") + m_sqliteFolder;
    }
    m_db = Database::open(m_url, m_connection, options);
    actAs(m_db, user);
}

TestDatabase::~TestDatabase() {
    Database::close(m_connection);
    if (!m_pgDatabase.isEmpty()) {
        try {
            // FORCE ends sessions still open on the copy, such as one from openSecond, which would
            // otherwise make the DROP fail.
            pgAdmin().exec(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
        } catch (...) {
        }
    }
    if (!m_sqliteFolder.isEmpty())
        QDir(m_sqliteFolder).removeRecursively();
}

bool TestDatabase::isPostgres() const {
    return !m_pgDatabase.isEmpty();
}

// On PostgreSQL the user is the login role: the test connects as the server's superuser and
// becomes the named role, which db_user() then reports.
static void actAs(Database& db, const QString& user) {
    if (db.isSQLite() || user.isEmpty())
        return;
    // The role is used as a quoted name, which keeps its case and needs inner quotes doubled: DEMO
    // becomes demo, and a"b becomes a""b.
    const QString role = user.toLower().replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // Test processes run in parallel: a concurrent CREATE ROLE of the same name raises
    // unique_violation rather than duplicate_object.
    pgAdmin().exec(QStringLiteral("DO $$ BEGIN CREATE ROLE \"%1\"; EXCEPTION WHEN duplicate_object "
                                  "OR unique_violation THEN NULL; END $$")
                       .arg(role));
    db.exec(QStringLiteral("SET SESSION AUTHORIZATION \"%1\"").arg(role));
}

// The destructor closes only the connection opened in the constructor; the one opened here under
// connectionName is left to the caller.
Database TestDatabase::openSecond(const QString& connectionName, const QString& user) const {
    ConnectOptions options;
    options.user = user;
    Database db = Database::open(m_url, connectionName, options);
    actAs(db, user);
    return db;
}

QString TestDatabase::backendName() {
    return usePostgres() ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

// Rows come in the order the statement gives them, so a reliable comparison needs an ORDER BY. A
// NULL turns into an empty text: (1, NULL, x) gives "1||x".
QStringList rowsAsText(const Database& db, const QString& sql) {
    QStringList rows;
    QSqlQuery q = db.exec(sql);
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << q.value(i).toString();
        rows << cols.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace vorta::test
