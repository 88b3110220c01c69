/*
 * Links the module to a database connection opened elsewhere and sets up the session on it.
 * Attaching registers the connection under one alias, and the queries and procedure calls here go
 * through that alias. The session rows are therefore read while the alias is registered, whereas
 * the parameter list can be changed only while detached. The start-up handler then takes the role
 * and the company from that list. Destroying the single data module withdraws the alias.
 */
#include "U_Datamodule_Library.h"

#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "GridLocalizer.h"
#include "Language.h"
#include "Query.h"

#include <QApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <memory>

namespace vorta {

namespace {

// The host's parameter rows: the five characters *BDE* are literal, % is the only wildcard, so
// only names that start with the prefix match (LIKE is case-sensitive on both backends).
const char* const kLerParametros =
    R"(select * from vorta.vorta_session where name like '*BDE*%' order by n_value)";

const char* const kApagaParametros = R"(DELETE FROM vorta.vorta_session WHERE name LIKE '*BDE*%')";

// PostgreSQL: the role the module works under, as SET ROLE would take it (the name bound, not
// spliced into the text).
const char* const kSetRole = R"(SELECT set_config('role', :role, false) AS papel)";

// Must stay the same as the literal part of both LIKE patterns above, because it is cut from the
// names they select.
const QString kPrefix = QStringLiteral("*BDE*");

QString alias() {
    return QString::fromLatin1(SharedDatabase::AliasName);
}

// Takes what stands before the first '=': " USER NAME =x" gives "USER NAME". A line without '='
// comes back whole, so callers test for the sign first.
QString lineName(const QString& line) {
    return line.section(QLatin1Char('='), 0, 0).trimmed();
}

// The role comes from a setting, so it is held to a plain identifier before it reaches the
// server.
bool isPlainIdentifier(const QString& name) {
    // An empty name fails too: "app_role1" passes, "1app" and "my-role" do not.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return ident.match(name).hasMatch();
}

// Owns the instance; the global DataModule_Library is a plain pointer to the same object, and the
// two must change together.
std::unique_ptr<TDataModule_Library>& instanceHolder() {
    static std::unique_ptr<TDataModule_Library> holder;
    return holder;
}

} // namespace

// ------------------------------------------------------------------------------ SharedDatabase

SharedDatabase::SharedDatabase(QObject* parent) : QObject(parent), m_params(designTimeParams()) {
    setObjectName(QStringLiteral("Database1"));
}

// Withdraws the alias but, unlike close(), leaves open queries as they are.
SharedDatabase::~SharedDatabase() {
    detach();
}

void SharedDatabase::attach(const QString& connectionName) {
    // Checked before anything is changed, so a failed attach keeps the earlier handle and
    // registration.
    if (!Database(connectionName).isAttached())
        throw Error(QStringLiteral("A conexão '%1' não está aberta").arg(connectionName));
    m_handle = connectionName;
    DatabaseAliases::set(alias(), Database(connectionName));
}

void SharedDatabase::detach() {
    if (m_handle.isEmpty())
        return;
    // Only our own registration goes: someone may have put another database there meanwhile.
    if (DatabaseAliases::contains(alias()) &&
        DatabaseAliases::get(alias()).connectionName() == m_handle)
        DatabaseAliases::remove(alias());
    // Cleared last, because the comparison above still needs the name.
    m_handle.clear();
}

Database SharedDatabase::database() const {
    if (m_handle.isEmpty())
        throw Error(QStringLiteral("Banco de dados Data_Base não conectado"));
    return Database(m_handle);
}

void SharedDatabase::close() {
    closeDataSets();
    detach();
}

// Finds queries through QObject ownership, at any depth below a window or this object's parent. A
// query without a parent is not reached.
void SharedDatabase::closeDataSets() {
    // A set, because a dialog owned by another window is itself a top-level widget, so its queries
    // can be found twice.
    QSet<Query*> queries;
    auto collect = [&](const QObject* owner) {
        const QList<Query*> found = owner->findChildren<Query*>();
        for (Query* q : found)
            queries.insert(q);
    };
    // Widgets exist only under a QApplication; with a plain QCoreApplication this step is skipped.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (const QWidget* w : windows)
            collect(w);
    }
    if (parent())
        collect(parent());
    for (Query* q : std::as_const(queries)) {
        if (q->isActive() && q->databaseName().compare(alias(), Qt::CaseInsensitive) == 0)
            q->close();
    }
}

void SharedDatabase::setParams(const QStringList& lines) {
    // As with the original driver, the list belongs to the connection being made.
    if (isAttached())
        throw Error(QStringLiteral(
            "Não é possível alterar os parâmetros de Data_Base enquanto estiver conectado"));
    m_params = lines;
}

void SharedDatabase::setParamsText(const QString& text) {
    // CR LF comes first in the pattern, so the pair counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // "A=1", CR LF, "B=2", CR LF splits into "A=1", "B=2" and an empty piece, which is dropped. An
    // empty text ends as an empty list.
    QStringList lines = text.split(lineBreak);
    // The break after the last line ends it; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setParams(lines);
}

// Everything after the first '=' is returned untrimmed, so "X=a=b" gives "a=b". An empty result
// can also mean "X="; hasParam tells the two apart.
QString SharedDatabase::paramValue(const QString& name) const {
    for (const QString& line : m_params) {
        if (line.contains(QLatin1Char('=')) &&
            lineName(line).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return line.section(QLatin1Char('='), 1);
    }
    return {};
}

// A line with an empty value counts as present, as "SERVER NAME=" does in the design-time list.
bool SharedDatabase::hasParam(const QString& name) const {
    for (const QString& line : m_params) {
        if (line.contains(QLatin1Char('=')) &&
            lineName(line).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList SharedDatabase::designTimeParams() {
    // Server, user and passwords are settings of the installation, supplied at run time.
    return {QStringLiteral("SERVER NAME="),
            QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("OPEN MODE=READ/WRITE"),
            QStringLiteral("SCHEMA CACHE SIZE=8"),
            QStringLiteral("LANGDRIVER=BLLT1PT0"),
            QStringLiteral("SQLQRYMODE=SERVER"),
            QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
            QStringLiteral("SCHEMA CACHE TIME=-1"),
            QStringLiteral("MAX ROWS=-1"),
            QStringLiteral("BATCH COUNT=200"),
            QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
            QStringLiteral("SCHEMA CACHE DIR="),
            QStringLiteral("ENABLE BCD=FALSE"),
            QStringLiteral("ENABLE INTEGERS=FALSE"),
            QStringLiteral("LIST SYNONYMS=NONE"),
            QStringLiteral("ROWSET SIZE=20"),
            QStringLiteral("BLOBS TO CACHE=6144"),
            QStringLiteral("BLOB SIZE=8192"),
            QStringLiteral("USER NAME="),
            QStringLiteral("PASSWORD="),
            QStringLiteral("DEFAULT COMPANY=1")};
}

// ------------------------------------------------------------------------- TDataModule_Library

TDataModule_Library::TDataModule_Library(QObject* parent)
    : QObject(parent), siLangDispatcher_Main(Language::instance()),
      Database1(new SharedDatabase(this)), cxLocalizer(&GridLocalizer::instance()) {
    setObjectName(QStringLiteral("DataModule_Library"));
    DataModuleCreate(this);
}

// Database1 is a child object, so QObject deletes it here and its destructor detaches.
TDataModule_Library::~TDataModule_Library() = default;

void TDataModule_Library::DataModuleCreate(QObject* /*Sender*/) {
    if (!cxLocalizer->loadBesideExecutable())
        return;
    cxLocalizer->selectLanguage(1);
    cxLocalizer->activate();
}

// The alias must already be registered. The role comes first so that the procedures below run
// under it; SQLite skips only that step.
void TDataModule_Library::Database1AfterConnect(QObject* /*Sender*/) {
    const Database db = DatabaseAliases::get(alias());
    if (!db.isSQLite()) {
        QString role = Database1->paramValue(QString::fromLatin1(RoleParam)).trimmed();
        // Reached for a missing parameter as well as a blank one, since paramValue gives an empty
        // text for both.
        if (role.isEmpty())
            role = qEnvironmentVariable(RoleEnvironment).trimmed();
        if (!role.isEmpty()) {
            if (!isPlainIdentifier(role))
                throw Error(QStringLiteral("Papel do banco de dados inválido na configuração"));
            Query q;
            q.setDatabaseName(alias());
            q.setSqlText(QString::fromUtf8(kSetRole));
            // Unquoted names are folded to lower case, as SET ROLE NAME would do.
            q.params().at(0).setAsString(role.toLower());
            // The false in the statement keeps the role for the session, not just for the current
            // transaction.
            q.execSql();
        }
    }
    db.callProcedure(QStringLiteral("set_nls_parameters"));

    // The system's decimal separator, as the host writes the value; 1 when it is no number.
    bool ok = false;
    // With a comma as the locale's decimal separator, "2,5" reads as 2.5. A missing parameter
    // gives an empty text, which fails to parse.
    const double company =
        QLocale().toDouble(Database1->paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed(), &ok);
    SetEmpresa(ok ? company : 1.0);
}

// Works on whichever connection the alias names at the moment, without asking Database1.
void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    DatabaseAliases::get(alias()).callProcedure(QStringLiteral("pkg_vorta_set_empresa"),
                                                {codigo_empresa});
}

// ------------------------------------------------------------------------------ the instance

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library* createDataModule() {
    auto& holder = instanceHolder();
    if (!holder) {
        // If the constructor throws, holder and global pointer both stay null and a later call
        // tries again.
        holder = std::make_unique<TDataModule_Library>();
        DataModule_Library = holder.get();
    }
    return DataModule_Library;
}

void destroyDataModule() {
    // Cleared before the deletion, so code that runs during it sees null and not a half-destroyed
    // object.
    DataModule_Library = nullptr;
    instanceHolder().reset();
}

// ------------------------------------------------------------------------- session parameters

void LerParametrosSessao(QString& Text) {
    Query q;
    q.setDatabaseName(alias());
    q.setSqlText(QString::fromUtf8(kLerParametros));
    q.open();

    QStringList lines;
    // Both references are taken once and follow the cursor: each next() changes what value()
    // returns.
    const Field& name = q.fieldByName(QStringLiteral("name"));
    const Field& value = q.fieldByName(QStringLiteral("c_value"));
    for (q.first(); !q.isEof(); q.next()) {
        QString n = name.value().toString();
        // A row named "*BDE*USER NAME" with the value x becomes "USER NAME=x".
        n.remove(kPrefix, Qt::CaseSensitive);
        lines << n + QLatin1Char('=') + value.value().toString();
    }
    q.close();

    QString text;
    for (const QString& line : std::as_const(lines))
        text += line + QStringLiteral("\r\n");
    // Assigned after the read and before the delete: a failed read leaves the caller's text
    // untouched, and a failed delete still leaves it filled.
    Text = text;

    q.setSqlText(QString::fromUtf8(kApagaParametros));
    q.execSql();
}

// If the delete throws, the text read is lost here, whereas the overload above has already handed
// it over.
QString LerParametrosSessao() {
    QString text;
    LerParametrosSessao(text);
    return text;
}

} // namespace vorta
