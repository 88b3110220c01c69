#include "ModuleContext.h"

#include "Application.h"
#include "ArquivoTemporario.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "Catalogue.h"
#include "Database.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "Dialogs.h"
#include "GridLocalizer.h"
#include "Language.h"
#include "SqliteSetup.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_Relatorio_Default5.h"
#include "U_SolicitacaoCompraLote.h"
#include "U_VORTA.h"

#include <QApplication>
#include <QLocale>
#include <QSqlDatabase>

#include <memory>

namespace vorta {

QPointer<TF_SolicitacaoCompraLote> F_SolicitacaoCompraLote;

namespace {

ModuleContext* g_current = nullptr;

const char* const kRelogioDiferente =
    "Data/hora do servidor é muito diferente do computador local.";

// LANGUAGE as the host wrote it: surrounding blanks ignored; anything but 1, 2 or 3 is 1.
int idiomaDe(const QString& value) {
    bool ok = false;
    const int language = value.trimmed().toInt(&ok);
    return ok && language >= Language::Portuguese && language <= Language::English
               ? language
               : Language::Portuguese;
}

// DEFAULT COMPANY, written with the system's decimal separator; 1 when it is no number.
double empresaPadrao(const QString& value) {
    bool ok = false;
    const double company = QLocale().toDouble(value.trimmed(), &ok);
    return ok ? company : 1.0;
}

// A plain SQLite connection of a host gets what the module's SQL needs (schemas, vocabulary,
// routines); one that already has the module's session is left alone.
bool needsPreparation(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QSQLITE") && !SqliteSetup::sessionOf(db);
}

} // namespace

ModuleContext::ModuleContext() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Error(QStringLiteral("O módulo precisa de uma aplicação com janelas (QApplication)"));
    try {
        // 1. The registrations of the module's parts that touch neither database nor screen:
        //    the integration contracts (SOAP interfaces, data contracts, JSON field maps) and
        //    the company logo of the framework's reports (read when a report is made).
        integration::registerAll();
        installCompanyLogo();
        // 2. The grid suite needs no start-up of its own.
        // 3. The dialogs, hidden, in this order; the error form's report registers with it.
        createF_PesquisaGlobal();
        createF_PesquisaGlobal2();
        createF_PesquisaGlobal5();
        createF_PesquisaGlobal5Report();
        createErrorForm();
        registerInconsistencyReport();
        // 4. The data module (its creation handler loads the grid texts when there are some).
        createDataModule();
    } catch (...) {
        // Half a module is no module: what was made goes again.
        teardown();
        throw;
    }
    // 5. Dates: the platform writes and reads every date as dd/MM/yyyy; the host's locale is
    //    left as it is.
    g_current = this;
}

ModuleContext::~ModuleContext() {
    teardown();
}

void ModuleContext::teardown() noexcept {
    if (g_current == this)
        g_current = nullptr;
    // Widgets can only go while the application object lives; at process end, after it, they
    // are left to the operating system.
    const bool withWindows = QCoreApplication::instance() != nullptr;
    if (withWindows) {
        try {
            if (!m_exited)
                LibExit();
            destroyF_PesquisaGlobal5Report();
        } catch (...) {
            // Unloading goes on: what could not be freed stays with the process.
            qWarning("libsolicitacao: falha ao liberar as janelas do módulo");
        }
    }
    releaseHostConnection();
    TF_Erro::setInconsistencyReportFactory({});
    TF_Relatorio_Default5::setDefaultLogoSource(nullptr);
    integration::reset();
    Application::setExceptionHandler({});
    Dialogs::setResponder(nullptr);
    // The translators read the library's embedded files in place.
    Language::reset();
    GridLocalizer::instance().clear();
    DatabaseAliases::clear();
}

ModuleContext* ModuleContext::current() {
    return g_current;
}

void ModuleContext::DBSync(const QString& connectionName) {
    if (m_exited)
        throw Error(QStringLiteral("O módulo já foi finalizado (LibExit)"));
    // 1. The application object's window: the host's QApplication serves.
    // 2. From here on every unhandled exception is shown by the error form.
    installErrorHandler();
    m_synchronised = true;
    SharedDatabase* Database1 = DataModule_Library->Database1;
    // 3. Open queries of the module are closed; the old handle is forgotten.
    Database1->close();
    // 4. The host's connection, made ready for the module's SQL when it is a plain one.
    if (!QSqlDatabase::contains(connectionName) ||
        !QSqlDatabase::database(connectionName, false).isOpen())
        throw Error(QStringLiteral("A conexão '%1' do programa hospedeiro não está aberta")
                        .arg(connectionName));
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const bool prepares = needsPreparation(db);
    if (prepares) {
        releaseHostConnection();
        const QString user = !db.userName().isEmpty()
                                 ? db.userName()
                                 : qEnvironmentVariable("VORTA_DB_USER", QStringLiteral("DEMO"));
        QStringList attached;
        SqliteSetup::prepare(db, SqliteSetup::folderOf(db), user, &attached);
        m_preparedConnection = connectionName;
        m_attachedSchemas = attached;
    }
    Database1->attach(connectionName);
    // 5. The host's parameter rows, consumed.
    QString text;
    LerParametrosSessao(text);
    // 6. The parameter list can only change while detached.
    Database1->detach();
    Database1->setParamsText(text);
    Database1->attach(connectionName);
    // 7. The language.
    Language::setActive(idiomaDe(Database1->paramValue(QStringLiteral("LANGUAGE"))));
    // A SQLite session begins here, with the module's state on the connection: it takes its
    // company from DEFAULT COMPANY, as a session the module opens by itself does (1 when
    // missing or not a number). A server session keeps the company its host set.
    if (prepares)
        DataModule_Library->SetEmpresa(
            empresaPadrao(Database1->paramValue(QStringLiteral("DEFAULT COMPANY"))));
}

bool ModuleContext::relogioConfere(const QDateTime& local, const QDateTime& server) {
    const qint64 localSeconds = local.toSecsSinceEpoch();
    const qint64 serverSeconds = server.toSecsSinceEpoch();
    const qint64 difference = localSeconds - serverSeconds;
    return difference >= -ToleranciaRelogio && difference <= ToleranciaRelogio;
}

void ModuleContext::executa_solicitacao2(bool Modal) {
    if (m_exited)
        return;
    if (!m_synchronised)
        throw Error(QStringLiteral(
            "O módulo ainda não recebeu a conexão do programa hospedeiro (DBSync)."));

    auto screen = makeScreen<TF_SolicitacaoCompraLote>();
    F_SolicitacaoCompraLote = screen.get();
    m_screens.append(QPointer<QWidget>(screen.get()));

    if (Modal) {
        // The server first, then the local clock, so the call itself never counts against
        // the tolerance.
        const QDateTime server = DataHoraServidor();
        const QDateTime local = QDateTime::currentDateTime();
        if (relogioConfere(local, server))
            screen->exec();
        else
            Dialogs::messageDlg(QString::fromUtf8(kRelogioDiferente), Dialogs::Kind::Warning,
                                Dialogs::Buttons::Ok);
        return; // the screen goes here, shown or not
    }
    // Closed by the user, the screen goes at once (each call creates another).
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    screen.release();
}

QList<QWidget*> ModuleContext::screens() const {
    QList<QWidget*> alive;
    for (const QPointer<QWidget>& screen : m_screens) {
        if (screen)
            alive.append(screen.data());
    }
    return alive;
}

void ModuleContext::closeScreens() {
    const QList<QWidget*> alive = screens();
    m_screens.clear();
    for (QWidget* screen : alive) {
        QPointer<QWidget> guardScreen(screen);
        // The screen's own closing runs (its handlers may still want the database); a screen
        // that refuses to close goes all the same: nothing of the module may stay behind.
        screen->close();
        if (auto* form = qobject_cast<ScreenForm*>(guardScreen.data()))
            destroyScreen(form);
        else
            delete guardScreen.data();
    }
}

void ModuleContext::LibExit() {
    if (m_exited)
        return;
    m_exited = true;
    closeScreens();
    // The copies the attachments' views left: the screens that showed them are gone.
    ArquivoTemporario::removeCopias();
    if (DataModule_Library)
        DataModule_Library->Database1->close();
    destroyF_PesquisaGlobal();
    destroyF_PesquisaGlobal2();
    destroyF_PesquisaGlobal5();
    destroyErrorForm();
    destroyDataModule();
    // Nothing of the module runs on the host's connection after this.
    releaseHostConnection();
}

void ModuleContext::releaseHostConnection() {
    if (m_preparedConnection.isEmpty())
        return;
    if (QSqlDatabase::contains(m_preparedConnection))
        SqliteSetup::release(QSqlDatabase::database(m_preparedConnection, false),
                             m_attachedSchemas);
    m_preparedConnection.clear();
    m_attachedSchemas.clear();
}

} // namespace vorta
