// vorta-host: plays the ERP that hosts the module. It opens its own plain Qt connection, sets
// the session's company, leaves the session parameters in vorta.vorta_session, loads
// libsolicitacao.so with QLibrary and calls DBSync, executa_solicitacao2 and LibExit, then
// unloads the library.
#include "DatabaseError.h"
#include "DbUrl.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kUnusableDatabase = 2;
constexpr int kUnusablePlugin = 3;

const QString kConnection = QStringLiteral("vorta-host");

using DBSyncFn = void (*)(void*, void*, void*);
using ExecutaFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

// One line on stderr and the exit code: what a failed start shows.
class Failure {
public:
    Failure(int code, QString text) : m_code(code), m_text(std::move(text)) {}
    int report() const {
        QTextStream(stderr) << "vorta-host: " << m_text.simplified() << "\n";
        return m_code;
    }

private:
    int m_code;
    QString m_text;
};

QString driverText(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void exec(QSqlDatabase& db, const QString& sql, const QVariantList& args = {}) {
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw Failure(kUnusableDatabase, driverText(q.lastError()));
    for (const QVariant& a : args)
        q.addBindValue(a);
    if (!q.exec())
        throw Failure(kUnusableDatabase, driverText(q.lastError()));
}

// The host's own connection, as an ERP opens it: a plain Qt connection. On SQLite the folder's
// main.db, with the module's main schema attached for the session table (the module attaches
// the others it needs); on PostgreSQL the database itself, the password from libpq's sources.
QSqlDatabase openConnection(const QString& urlText, const QString& user) {
    vorta::DbUrl url;
    try {
        url = vorta::DbUrl::parse(urlText);
    } catch (const vorta::Error& e) {
        throw Failure(kUnusableDatabase, e.message());
    }
    if (url.kind == vorta::DbUrl::Kind::SQLite) {
        const QDir folder(url.path);
        if (!QFileInfo::exists(folder.filePath(QStringLiteral("vorta.db"))))
            throw Failure(
                kUnusableDatabase,
                QStringLiteral("a pasta %1 não contém um banco de dados (vorta.db ausente)")
                    .arg(url.path));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(folder.filePath(QStringLiteral("main.db")));
        db.setUserName(user);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            throw Failure(kUnusableDatabase, QStringLiteral("não foi possível abrir %1: %2")
                                                 .arg(url.path, driverText(db.lastError())));
        exec(db, QStringLiteral("ATTACH DATABASE ? AS vorta"),
             {folder.filePath(QStringLiteral("vorta.db"))});
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kConnection);
    db.setHostName(url.host);
    if (url.port > 0)
        db.setPort(url.port);
    db.setUserName(url.user);
    db.setDatabaseName(url.database);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open())
        throw Failure(kUnusableDatabase, QStringLiteral("não foi possível conectar a %1: %2")
                                             .arg(url.toString(), driverText(db.lastError())));
    return db;
}

// The parameter rows the module reads (and deletes) in DBSync.
void writeSessionRows(QSqlDatabase& db, const QString& language, const QString& company) {
    exec(db, QStringLiteral("DELETE FROM vorta.vorta_session WHERE name LIKE '*BDE*%'"));
    const QString insert =
        QStringLiteral("INSERT INTO vorta.vorta_session (name, n_value, c_value) VALUES (?, ?, ?)");
    exec(db, insert, {QStringLiteral("*BDE*DEFAULT COMPANY"), 1, company});
    exec(db, insert, {QStringLiteral("*BDE*LANGUAGE"), 2, language});
}

QString pluginPath(const QString& option) {
    if (!option.isEmpty())
        return option;
    const QString fromEnvironment = qEnvironmentVariable("VORTA_PLUGIN");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("libsolicitacao.so"));
}

int run(QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Carrega o módulo de solicitação de compra como o ERP o carrega."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Banco: sqlite:PASTA ou postgresql://..."),
                                      QStringLiteral("URL"), QStringLiteral("sqlite:data/demo"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("Usuário do banco (SQLite)."),
                                  QStringLiteral("NOME"), QStringLiteral("DEMO"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("Empresa da sessão."), QStringLiteral("N"),
                                     QStringLiteral("1"));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("Abre a tela sem modo e espera fechá-la."));
    const QCommandLineOption plugin(QStringLiteral("plugin"),
                                    QStringLiteral("A biblioteca do módulo (padrão: ao lado "
                                                   "do programa, ou $VORTA_PLUGIN)."),
                                    QStringLiteral("ARQUIVO"));
    parser.addOptions({database, user, language, company, modeless, plugin});
    parser.process(app);

    bool companyOk = false;
    const double companyCode = parser.value(company).toDouble(&companyOk);
    if (!companyOk)
        throw Failure(kUnusableDatabase,
                      QStringLiteral("empresa inválida: %1").arg(parser.value(company)));

    {
        QSqlDatabase db = openConnection(parser.value(database), parser.value(user));
        // PostgreSQL keeps the company in the server session; on SQLite the session state
        // begins with the module, which takes DEFAULT COMPANY from the parameters below.
        if (db.driverName() == QLatin1String("QPSQL"))
            exec(db, QStringLiteral("SELECT vorta.pkg_vorta_set_empresa(?)"), {companyCode});
        writeSessionRows(db, parser.value(language), parser.value(company));
    }

    QLibrary library(pluginPath(parser.value(plugin)));
    if (!library.load())
        throw Failure(kUnusablePlugin, library.errorString());
    const auto dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
    const auto executa = reinterpret_cast<ExecutaFn>(library.resolve("executa_solicitacao2"));
    const auto libExit = reinterpret_cast<LibExitFn>(library.resolve("LibExit"));
    if (!dbSync || !executa || !libExit)
        throw Failure(
            kUnusablePlugin,
            QStringLiteral("%1 não exporta as funções do módulo").arg(library.fileName()));

    const QByteArray handle = kConnection.toUtf8();
    dbSync(nullptr, const_cast<char*>(handle.constData()), nullptr);
    const bool modal = !parser.isSet(modeless);
    executa(nullptr, modal ? 1 : 0);
    if (!modal) {
        app.setQuitOnLastWindowClosed(true);
        bool anyVisible = false;
        for (const QWidget* w : QApplication::topLevelWidgets())
            anyVisible = anyVisible || w->isVisible();
        if (anyVisible)
            app.exec();
    }
    libExit();
    library.unload();

    QSqlDatabase::database(kConnection, false).close();
    QSqlDatabase::removeDatabase(kConnection);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorta-host"));
    try {
        return run(app);
    } catch (const Failure& failure) {
        return failure.report();
    }
}
