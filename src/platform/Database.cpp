#include "Database.h"

#include "DatabaseError.h"
#include "DbUrl.h"
#include "SqliteSession.h"
#include "SqliteSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimeZone>
#include <sqlite3.h>

namespace vorta {

namespace {

const char* kInTransaction = "vortaInTransaction";

QString driverText(const QSqlError& error) { return Database::errorText(error); }

QString firstLine(const QString& text) { return text.section(QLatin1Char('\n'), 0, 0).trimmed(); }

void openSqlite(const DbUrl& url, const QString& name, const ConnectOptions& options) {
    QDir dir(url.path);
    if (!dir.exists()) {
        if (!options.create)
            throw ConnectionError(
                QStringLiteral("Banco de dados não encontrado: a pasta %1 não existe").arg(url.path));
        if (!QDir().mkpath(url.path))
            throw ConnectionError(
                QStringLiteral("Não foi possível criar a pasta %1").arg(url.path));
    }
    if (!options.create && !QFileInfo::exists(dir.filePath(QStringLiteral("vorta.db"))))
        throw ConnectionError(
            QStringLiteral("A pasta %1 não contém um banco de dados (vorta.db ausente)").arg(url.path));
    if (options.create && !QFileInfo(url.path).isWritable())
        throw ConnectionError(QStringLiteral("Sem permissão de escrita na pasta %1").arg(url.path));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dir.filePath(QStringLiteral("main.db")));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw ConnectionError(QStringLiteral("Não foi possível abrir %1: %2")
                                  .arg(url.path, firstLine(driverText(db.lastError()))));
    SqliteSetup::prepare(db, dir.absolutePath(),
                         options.user.isEmpty()
                             ? qEnvironmentVariable("VORTA_DB_USER", QStringLiteral("DEMO"))
                             : options.user,
                         nullptr, true);
}

void openPostgres(const DbUrl& url, const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(url.host);
    if (url.port > 0)
        db.setPort(url.port);
    db.setUserName(url.user);
    db.setDatabaseName(url.database);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open())
        throw ConnectionError(QStringLiteral("Não foi possível conectar a %1: %2")
                                  .arg(url.toString(), firstLine(driverText(db.lastError()))));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET search_path = vorta, public")) ||
        !q.exec(QStringLiteral("SET client_min_messages = warning")))
        throw ConnectionError(firstLine(driverText(q.lastError())));
    // sysdate() answers in the workstation's zone, as the clock check and the stamps expect.
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (!zone.isEmpty()) {
        q.prepare(QStringLiteral("SELECT set_config('TimeZone', ?, false)"));
        q.addBindValue(zone);
        q.exec(); // an unknown zone keeps the server's own
    }
}

} // namespace

const QStringList& Database::schemaNames() {
    static const QStringList names{QStringLiteral("vorta"),     QStringLiteral("vorta_mat"),
                                   QStringLiteral("vorta_fis"), QStringLiteral("vorta_rh"),
                                   QStringLiteral("vorta_ger"), QStringLiteral("vorta_man")};
    return names;
}

Database::Database(const QString& connectionName) : m_name(connectionName) {}

Database Database::open(const QString& urlText, const QString& connectionName,
                        const ConnectOptions& options) {
    const DbUrl url = DbUrl::parse(urlText);
    try {
        if (url.kind == DbUrl::Kind::SQLite)
            openSqlite(url, connectionName, options);
        else
            openPostgres(url, connectionName);
    } catch (...) {
        close(connectionName);
        throw;
    }
    return Database(connectionName);
}

void Database::close(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool Database::isAttached() const {
    return !m_name.isEmpty() && QSqlDatabase::contains(m_name) &&
           QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Database::connection() const {
    if (!isAttached())
        throw DatabaseError(QStringLiteral("Banco de dados não conectado"));
    return QSqlDatabase::database(m_name, false);
}

Backend Database::backend() const {
    return connection().driverName() == QLatin1String("QPSQL") ? Backend::PostgreSQL
                                                                : Backend::SQLite;
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& args) const {
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (args.isEmpty()) {
        // PostgreSQL cannot PREPARE DDL, so a statement without arguments runs as it is.
        if (!q.exec(sql))
            throw DatabaseError(driverText(q.lastError()));
        return q;
    }
    if (!q.prepare(sql))
        throw DatabaseError(driverText(q.lastError()));
    for (const QVariant& a : args)
        q.addBindValue(toDb(a));
    if (!q.exec())
        throw DatabaseError(driverText(q.lastError()));
    return q;
}

QVariant Database::scalar(const QString& sql, const QVariantList& args) const {
    QSqlQuery q = exec(sql, args);
    if (!q.next())
        return {};
    return fromDb(q.value(0));
}

namespace {
QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

void checkRoutineName(const QString& name) {
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(name).hasMatch())
        throw DatabaseError(QStringLiteral("Nome de rotina inválido: %1").arg(name));
}
} // namespace

QVariant Database::callFunction(const QString& name, const QVariantList& args) const {
    checkRoutineName(name);
    return scalar(QStringLiteral("SELECT %1(%2)").arg(name.toLower(), placeholders(args.size())),
                  args);
}

void Database::callProcedure(const QString& name, const QVariantList& args) const {
    checkRoutineName(name);
    const QSqlDatabase db = connection();
    if (backend() == Backend::PostgreSQL) {
        exec(QStringLiteral("SELECT %1(%2)").arg(name.toLower(), placeholders(args.size())), args);
        return;
    }
    SqliteSession* session = SqliteSession::of(db.driver());
    if (!session)
        throw DatabaseError(QStringLiteral("Conexão SQLite sem sessão do módulo"));
    session->runProcedure(name, args);
}

void Database::reloadRoutines() const {
    const QSqlDatabase db = connection();
    if (SqliteSession* session = SqliteSession::of(db.driver()))
        session->loadRoutines();
}

void Database::startTransaction() {
    QSqlDatabase db = connection();
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Transação já está ativa"));
    if (!db.transaction())
        throw DatabaseError(driverText(db.lastError()));
    db.driver()->setProperty(kInTransaction, true);
}

void Database::commit() {
    QSqlDatabase db = connection();
    if (!db.commit())
        throw DatabaseError(driverText(db.lastError()));
    db.driver()->setProperty(kInTransaction, false);
}

void Database::rollback() {
    QSqlDatabase db = connection();
    db.driver()->setProperty(kInTransaction, false);
    if (!db.rollback())
        throw DatabaseError(driverText(db.lastError()));
}

bool Database::inTransaction() const {
    return isAttached() && connection().driver()->property(kInTransaction).toBool();
}

QString Database::currentUser() const { return scalar(QStringLiteral("SELECT db_user()")).toString(); }

QString Database::errorText(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = error.text();
    return text.trimmed();
}

QString Database::dateTimeText(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime Database::parseDateTimeText(const QString& text, bool* ok, Qt::TimeSpec timeSpec) {
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,6}))?)?)?$)"));
    const auto m = re.match(text.trimmed());
    if (ok)
        *ok = false;
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                     m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    if (ok)
        *ok = true;
    return QDateTime(date, time, timeSpec);
}

QVariant Database::toDb(const QVariant& value) {
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return dateTimeText(QDateTime(value.toDate(), QTime(0, 0)));
    default:
        return value;
    }
}

QVariant Database::fromDb(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString s = value.toString();
    // Only the exact stored shapes count as date-times, so ordinary text is left alone.
    if ((s.size() == 19 && s.at(4) == QLatin1Char('-') && s.at(10) == QLatin1Char(' ') &&
         s.at(13) == QLatin1Char(':')) ||
        (s.size() == 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-'))) {
        bool ok = false;
        const QDateTime dt = parseDateTimeText(s, &ok);
        if (ok)
            return dt;
    }
    return value;
}

TransactionGuard::TransactionGuard(Database db) : m_db(std::move(db)) {
    if (!m_db.inTransaction()) {
        m_db.startTransaction();
        m_owns = true;
    }
}

TransactionGuard::~TransactionGuard() {
    if (m_owns && !m_done) {
        try {
            m_db.rollback();
        } catch (...) {
            // A failed rollback leaves nothing more to undo here; the error that brought us
            // here is the one the caller must see.
        }
    }
}

void TransactionGuard::commit() {
    if (m_owns && !m_done)
        m_db.commit();
    m_done = true;
}

} // namespace vorta
