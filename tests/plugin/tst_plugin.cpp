// libsolicitacao.so seen from its host: loaded with QLibrary, handed a plain connection of the
// host's own, driven through its three exports only.
#include "DbUrl.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "TestDatabase.h"
#include "UiChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <dlfcn.h>
#include <link.h>
#include <sqlite3.h>

#include <memory>

using vorta::test::ModalDriver;
using vorta::test::ModalWatchdog;
using vorta::test::TestDatabase;

namespace {

const QString kPluginPath = QStringLiteral(VORTA_PLUGIN_PATH);
const QString kClockWarning =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
const QString kScreen = QStringLiteral("F_SolicitacaoCompraLote");
constexpr qint64 kThreeHours = 3 * 60 * 60;

// The module's dialogs that exist from load on, hidden.
const QStringList kLoadDialogs{QStringLiteral("F_PesquisaGlobal"),
                               QStringLiteral("F_PesquisaGlobal2"),
                               QStringLiteral("F_PesquisaGlobal5"),
                               QStringLiteral("F_PesquisaGlobal5Report"), QStringLiteral("F_Erro")};

QList<QWidget*> windowsNamed(const QString& name) {
    QList<QWidget*> found;
    const QList<QWidget*> all = QApplication::topLevelWidgets();
    for (QWidget* w : all) {
        if (w->objectName() == name)
            found.append(w);
    }
    return found;
}

QWidget* visibleScreen() {
    for (QWidget* w : windowsNamed(kScreen)) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

QString buttonText(QWidget* screen, const char* name) {
    auto* button = screen->findChild<QAbstractButton*>(QString::fromLatin1(name));
    return button ? button->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// True while the library is mapped into the process.
bool libraryMapped() {
    void* handle = dlopen(QFile::encodeName(kPluginPath).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// The address ranges the plug-in occupies while it is loaded.
QList<QPair<quintptr, quintptr>> libraryRanges() {
    struct Search {
        QByteArray path;
        QList<QPair<quintptr, quintptr>> ranges;
    } search{QFile::encodeName(QFileInfo(kPluginPath).canonicalFilePath()), {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (!info->dlpi_name ||
                QFileInfo(QFile::decodeName(info->dlpi_name)).canonicalFilePath() !=
                    QFile::decodeName(s->path))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type == PT_LOAD)
                    s->ranges.append({quintptr(info->dlpi_addr + ph.p_vaddr),
                                      quintptr(info->dlpi_addr + ph.p_vaddr + ph.p_memsz)});
            }
            return 0;
        },
        &search);
    return search.ranges;
}

// The server clock of the SQLite tests: the host replaces sysdate() on its connection, as a
// PostgreSQL test replaces the server function.
qint64 g_sqliteClockOffset = 0;

void offsetSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    QDateTime now = QDateTime::currentDateTime().addSecs(g_sqliteClockOffset);
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const QByteArray text = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The module reads the server's clock, then its own, within milliseconds: starting at the top
// of a second keeps both reads in one second, so the difference it sees is the offset itself.
void waitForTopOfSecond() {
    const int msec = QTime::currentTime().msec();
    if (msec > 50)
        QThread::msleep(static_cast<unsigned long>(1000 - msec + 5));
}

// What a host does: its own plain Qt connection (SQLite: the folder's main.db with the main
// schema attached for the session table; PostgreSQL: the database, acting as the test user),
// the session rows, and the library.
class Host {
public:
    explicit Host(TestDatabase& database)
        : m_database(database),
          m_name(QStringLiteral("host-") + QUuid::createUuid().toString(QUuid::Id128).left(8)) {
        const vorta::DbUrl url = vorta::DbUrl::parse(database.url());
        m_sqlite = url.kind == vorta::DbUrl::Kind::SQLite;
        if (m_sqlite) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(QDir(url.path).filePath(QStringLiteral("main.db")));
            db.setUserName(QStringLiteral("DEMO"));
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            exec(QStringLiteral("ATTACH DATABASE ? AS vorta"),
                 {QDir(url.path).filePath(QStringLiteral("vorta.db"))});
            return;
        }
        // What vorta-db init gives a database (a copy made from a template does not carry
        // it), and a server clock the tests can move.
        openPostgres(url);
        exec(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET search_path = "
                            "vorta, public', current_database()); END $$"));
        exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION vorta.sysdate() RETURNS TIMESTAMP(0) LANGUAGE sql "
            "STABLE AS $$ SELECT CAST(date_trunc('second', LOCALTIMESTAMP) + make_interval(secs "
            "=> CAST(COALESCE(NULLIF(current_setting('vorta_test.clock_offset', true), ''), "
            "'0') AS INTEGER)) AS TIMESTAMP(0)) $$"));
        connection().close();
        QSqlDatabase::removeDatabase(m_name);
        openPostgres(url);
        exec(QStringLiteral("SET SESSION AUTHORIZATION demo"));
    }

    ~Host() {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    QString name() const { return m_name; }
    bool isSqlite() const { return m_sqlite; }
    QSqlDatabase connection() const { return QSqlDatabase::database(m_name, false); }

    QSqlQuery exec(const QString& sql, const QVariantList& args = {}) {
        QSqlQuery q(connection());
        // PostgreSQL prepares no DDL: a statement without arguments runs as it is.
        bool ok = false;
        if (args.isEmpty()) {
            ok = q.exec(sql);
        } else {
            q.prepare(sql);
            for (const QVariant& a : args)
                q.addBindValue(a);
            ok = q.exec();
        }
        if (!ok)
            qWarning("host statement failed: %s", qPrintable(q.lastError().text()));
        return q;
    }

    QVariant scalar(const QString& sql, const QVariantList& args = {}) {
        QSqlQuery q = exec(sql, args);
        return q.next() ? q.value(0) : QVariant();
    }

    // Rows named "*BDE*" + name, in the order given.
    void writeSessionRows(const QList<QPair<QString, QString>>& rows) {
        int order = 0;
        for (const auto& [name, value] : rows)
            exec(QStringLiteral("INSERT INTO vorta.vorta_session (name, n_value, c_value) "
                                "VALUES (?, ?, ?)"),
                 {QStringLiteral("*BDE*") + name, ++order, value});
    }

    int sessionRowCount() {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.vorta_session")).toInt();
    }

    // Moves the server's clock by offset seconds. SQLite: after DBSync, which registers the
    // module's own sysdate() on the connection.
    void setServerClockOffset(qint64 offset) {
        if (!m_sqlite) {
            exec(QStringLiteral("SELECT set_config('vorta_test.clock_offset', ?, false)"),
                 {QString::number(offset)});
            return;
        }
        g_sqliteClockOffset = offset;
        const QVariant v = connection().driver()->handle();
        sqlite3* handle = *static_cast<sqlite3* const*>(v.data());
        QCOMPARE(sqlite3_create_function_v2(handle, "sysdate", 0, SQLITE_UTF8, nullptr,
                                            offsetSysdate, nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }

private:
    void openPostgres(const vorta::DbUrl& url) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(url.host);
        if (url.port > 0)
            db.setPort(url.port);
        db.setUserName(url.user);
        db.setDatabaseName(url.database);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    }

    TestDatabase& m_database;
    QString m_name;
    bool m_sqlite = true;
};

// One load of the library and its three exports.
class Plugin {
public:
    using DBSyncFn = void (*)(void*, void*, void*);
    using ExecutaFn = void (*)(void*, unsigned char);
    using LibExitFn = void (*)();

    Plugin() : m_library(kPluginPath) {}
    ~Plugin() {
        if (m_library.isLoaded())
            m_library.unload();
    }

    bool load() {
        if (!m_library.load()) {
            qWarning("%s", qPrintable(m_library.errorString()));
            return false;
        }
        m_dbSync = reinterpret_cast<DBSyncFn>(m_library.resolve("DBSync"));
        m_executa = reinterpret_cast<ExecutaFn>(m_library.resolve("executa_solicitacao2"));
        m_libExit = reinterpret_cast<LibExitFn>(m_library.resolve("LibExit"));
        return m_dbSync && m_executa && m_libExit;
    }
    bool unload() { return m_library.unload(); }

    void DBSync(const QString& connection) {
        const QByteArray name = connection.toUtf8();
        m_dbSync(nullptr, const_cast<char*>(name.constData()), nullptr);
    }
    void DBSyncNull() { m_dbSync(nullptr, nullptr, nullptr); }
    void executa(bool modal) { m_executa(nullptr, modal ? 1 : 0); }
    // Any non-zero byte is true.
    void executaRaw(unsigned char modal) { m_executa(nullptr, modal); }
    void LibExit() { m_libExit(); }

private:
    QLibrary m_library;
    DBSyncFn m_dbSync = nullptr;
    ExecutaFn m_executa = nullptr;
    LibExitFn m_libExit = nullptr;
};

// What a modal step saw.
struct Seen {
    QString objectName;
    QString text;
    bool messageBox = false;
    QPointer<QWidget> window;
};

// Closes the next modal the way its user would, recording it.
ModalDriver::Step closeAndRecord(Seen& seen) {
    return [&seen](QWidget* modal) {
        seen.objectName = modal->objectName();
        seen.window = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.messageBox = true;
            seen.text = box->text();
            box->done(QMessageBox::Ok);
            return;
        }
        if (auto* memo = modal->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
            seen.text = memo->toPlainText();
        modal->close();
    };
}

} // namespace

class TstPlugin : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportsOnlyTheThreeEntryPoints();
    void loadCreatesTheDialogsHidden();
    void dbSyncConsumesTheSessionRowsEachTime();
    void languageParameter_data();
    void languageParameter();
    void modalClockTolerance_data();
    void modalClockTolerance();
    void modelessIgnoresTheClock();
    void modelessScreensGoWhenClosed();
    void noTypeRegistrationPointsIntoTheLibrary();
    void unloadWithAModelessScreenOpen();
    void secondLoadStartsClean();
    void libraryKeptMappedStartsCleanAtDBSync();
    void sessionCompany_data();
    void sessionCompany();
    void sqliteHostOnASchemaFileIsRefused();
    void executaBeforeDBSyncShowsAnError();
    void failuresStopAtTheBoundary();
    void exportsAfterLibExitDoNothing();

private:
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<ModalWatchdog> m_watchdog;
};

void TstPlugin::init() {
    m_database = std::make_unique<TestDatabase>();
    m_host = std::make_unique<Host>(*m_database);
    m_watchdog = std::make_unique<ModalWatchdog>();
    QVERIFY(!libraryMapped());
}

void TstPlugin::cleanup() {
    const QStringList closed = m_watchdog->closed();
    m_watchdog.reset();
    m_host.reset();
    m_database.reset();
    QVERIFY2(closed.isEmpty(), qPrintable(closed.join(QStringLiteral("; "))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

void TstPlugin::exportsOnlyTheThreeEntryPoints() {
    Plugin plugin;
    QVERIFY(plugin.load());
    void* handle = dlopen(QFile::encodeName(kPluginPath).constData(), RTLD_LAZY | RTLD_NOLOAD);
    QVERIFY(handle);
    for (const char* entry : {"DBSync", "executa_solicitacao2", "LibExit"})
        QVERIFY2(dlsym(handle, entry), entry);
    // Symbols of the static libraries inside stay local: a host never binds to them.
    for (const char* inside : {"_ZN5vorta11Application6handleENSt15__exception_ptr13exception_ptrE",
                               "_ZN5vorta8Database4openERK7QStringS3_RKNS_14ConnectOptionsE"})
        QVERIFY2(!dlsym(handle, inside), inside);
    dlclose(handle);
    plugin.LibExit();
    QVERIFY(plugin.unload());
    QVERIFY(!libraryMapped());
}

void TstPlugin::loadCreatesTheDialogsHidden() {
    Plugin plugin;
    QVERIFY(plugin.load());
    for (const QString& name : kLoadDialogs) {
        const QList<QWidget*> found = windowsNamed(name);
        QCOMPARE(found.size(), 1);
        QVERIFY2(!found.first()->isVisible(), qPrintable(name));
    }
    // Load touches no database: the host's rows are still there.
    m_host->writeSessionRows({{QStringLiteral("LANGUAGE"), QStringLiteral("2")}});
    QCOMPARE(m_host->sessionRowCount(), 1);

    plugin.LibExit();
    // LibExit frees all but the multi-select lookup, which goes at unload.
    for (const QString& name : kLoadDialogs) {
        const int expected = name == QLatin1String("F_PesquisaGlobal5Report") ? 1 : 0;
        QCOMPARE(windowsNamed(name).size(), expected);
    }
    QVERIFY(plugin.unload());
    QVERIFY(windowsNamed(QStringLiteral("F_PesquisaGlobal5Report")).isEmpty());
    QVERIFY(!libraryMapped());
}

void TstPlugin::dbSyncConsumesTheSessionRowsEachTime() {
    Plugin plugin;
    QVERIFY(plugin.load());
    m_host->writeSessionRows({{QStringLiteral("LANGUAGE"), QStringLiteral("2")},
                              {QStringLiteral("USER NAME"), QStringLiteral("DEMO")}});
    // A row of the host's own stays.
    m_host->exec(QStringLiteral(
        "INSERT INTO vorta.vorta_session (name, n_value, c_value) VALUES ('HOST', 9, 'x')"));
    plugin.DBSync(m_host->name());
    QCOMPARE(m_host->sessionRowCount(), 1);

    plugin.executa(false);
    QPointer<QWidget> screen = visibleScreen();
    QVERIFY(screen);
    QCOMPARE(buttonText(screen, "B_Novo"), QStringLiteral("&Nuevo"));

    // The second DBSync finds no rows: an empty parameter list, Portuguese again, also on the
    // screen already open.
    plugin.DBSync(m_host->name());
    QCOMPARE(m_host->sessionRowCount(), 1);
    QTRY_COMPARE(buttonText(screen, "B_Novo"), QStringLiteral("&Novo"));
    plugin.executa(false);
    QList<QWidget*> screens = windowsNamed(kScreen);
    QCOMPARE(screens.size(), 2);
    for (QWidget* w : screens)
        QCOMPARE(buttonText(w, "B_Novo"), QStringLiteral("&Novo"));

    plugin.LibExit();
    QVERIFY(!screen);
    QVERIFY(windowsNamed(kScreen).isEmpty());
    QVERIFY(plugin.unload());
}

void TstPlugin::languageParameter_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<QString>("sair");

    QTest::newRow("1 Portuguese") << "1"
                                  << "&Novo"
                                  << "&Sair";
    QTest::newRow("2 Spanish") << "2"
                               << "&Nuevo"
                               << "&Salir";
    QTest::newRow("3 English") << "3"
                               << "&New"
                               << "E&xit";
    QTest::newRow("blanks around 2") << " 2 "
                                     << "&Nuevo"
                                     << "&Salir";
    QTest::newRow("abc") << "abc"
                         << "&Novo"
                         << "&Sair";
    QTest::newRow("0") << "0"
                       << "&Novo"
                       << "&Sair";
    QTest::newRow("4") << "4"
                       << "&Novo"
                       << "&Sair";
    QTest::newRow("2.5") << "2.5"
                         << "&Novo"
                         << "&Sair";
    QTest::newRow("missing") << QString() << "&Novo"
                             << "&Sair";
}

void TstPlugin::languageParameter() {
    QFETCH(QString, language);
    QFETCH(QString, novo);
    QFETCH(QString, sair);

    Plugin plugin;
    QVERIFY(plugin.load());
    if (!language.isNull())
        m_host->writeSessionRows({{QStringLiteral("LANGUAGE"), language}});
    plugin.DBSync(m_host->name());
    plugin.executa(false);
    QWidget* screen = visibleScreen();
    QVERIFY(screen);
    QCOMPARE(buttonText(screen, "B_Novo"), novo);
    QCOMPARE(buttonText(screen, "B_Sair"), sair);
    plugin.LibExit();
    QVERIFY(plugin.unload());
}

void TstPlugin::modalClockTolerance_data() {
    QTest::addColumn<qint64>("serverOffset");
    QTest::addColumn<bool>("opens");

    QTest::newRow("same clock") << qint64(0) << true;
    QTest::newRow("local exactly 3 h ahead") << -kThreeHours << true;
    QTest::newRow("local exactly 3 h behind") << kThreeHours << true;
    QTest::newRow("local 3 h 1 s ahead") << -(kThreeHours + 1) << false;
    QTest::newRow("local 3 h 1 s behind") << kThreeHours + 1 << false;
    QTest::newRow("a day apart") << qint64(24 * 60 * 60) << false;
}

void TstPlugin::modalClockTolerance() {
    QFETCH(qint64, serverOffset);
    QFETCH(bool, opens);

    Plugin plugin;
    QVERIFY(plugin.load());
    plugin.DBSync(m_host->name());
    m_host->setServerClockOffset(serverOffset);

    Seen seen;
    ModalDriver driver;
    driver.whenModal(closeAndRecord(seen));
    waitForTopOfSecond();
    // Any non-zero byte means modal.
    plugin.executaRaw(opens ? 1 : 0x80);
    QVERIFY(driver.finished());
    if (opens) {
        QCOMPARE(seen.objectName, kScreen);
        QVERIFY(!seen.messageBox);
    } else {
        QVERIFY(seen.messageBox);
        QCOMPARE(seen.text, kClockWarning);
    }
    // Shown or not, a modal screen is freed before the call returns.
    QVERIFY(windowsNamed(kScreen).isEmpty());

    plugin.LibExit();
    QVERIFY(plugin.unload());
}

void TstPlugin::modelessIgnoresTheClock() {
    Plugin plugin;
    QVERIFY(plugin.load());
    plugin.DBSync(m_host->name());
    m_host->setServerClockOffset(24 * 60 * 60);
    plugin.executa(false);
    QVERIFY(visibleScreen());
    QVERIFY(!QApplication::activeModalWidget());
    plugin.LibExit();
    QVERIFY(plugin.unload());
}

void TstPlugin::modelessScreensGoWhenClosed() {
    Plugin plugin;
    QVERIFY(plugin.load());
    plugin.DBSync(m_host->name());
    plugin.executa(false);
    QPointer<QWidget> first = visibleScreen();
    QVERIFY(first);
    plugin.executa(false);
    QCOMPARE(windowsNamed(kScreen).size(), 2);

    first->close();
    QTRY_VERIFY(!first);
    QCOMPARE(windowsNamed(kScreen).size(), 1);

    plugin.LibExit();
    QVERIFY(plugin.unload());
}

// Qt's type registry outlives the library: a type registered from inside it would leave the
// registry pointing into unmapped memory after the unload, and the next load would crash on it.
void TstPlugin::noTypeRegistrationPointsIntoTheLibrary() {
    Plugin plugin;
    QVERIFY(plugin.load());
    plugin.DBSync(m_host->name());
    plugin.executa(false);
    QWidget* screen = visibleScreen();
    QVERIFY(screen);
    screen->grab(); // paints the grid: the model answers every role it knows
    const auto ranges = libraryRanges();
    QVERIFY(!ranges.isEmpty());
    for (int id = QMetaType::User; id < QMetaType::User + 4096; ++id) {
        const QMetaType type(id);
        if (!type.isValid())
            continue;
        const auto address = quintptr(type.iface());
        for (const auto& range : ranges)
            QVERIFY2(address < range.first || address >= range.second, type.name());
    }
    plugin.LibExit();
    QVERIFY(plugin.unload());
}

void TstPlugin::unloadWithAModelessScreenOpen() {
    {
        Plugin plugin;
        QVERIFY(plugin.load());
        plugin.DBSync(m_host->name());
        plugin.executa(false);
        QPointer<QWidget> screen = visibleScreen();
        QVERIFY(screen);

        plugin.LibExit();
        QVERIFY(!screen);
        QVERIFY(plugin.unload());
        QVERIFY(!libraryMapped());
    }
    // The host's connection outlives the module, without any of its code: on SQLite the
    // functions the module registered are gone again (SQLite cannot bring back a built-in it
    // overrode, so upper() and lower() answer an error rather than call into freed code) and
    // the schemas it attached are detached; the host's own schema stays.
    QCOMPARE(m_host->scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.vorta_session")).toInt(), 0);
    if (m_host->isSqlite()) {
        for (const char* sql : {"SELECT sysdate()", "SELECT db_user()", "SELECT upper('a')",
                                "SELECT pkg_vorta_get_empresa()",
                                "SELECT COUNT(*) FROM vorta_mat.solicitacao_lote"}) {
            QSqlQuery q(m_host->connection());
            QVERIFY2(!q.exec(QString::fromLatin1(sql)), sql);
        }
        QCOMPARE(m_host->scalar(QStringLiteral("SELECT length('ação')")).toInt(), 4);
    }
}

void TstPlugin::secondLoadStartsClean() {
    {
        Plugin plugin;
        QVERIFY(plugin.load());
        m_host->writeSessionRows({{QStringLiteral("LANGUAGE"), QStringLiteral("2")}});
        plugin.DBSync(m_host->name());
        plugin.executa(false);
        QCOMPARE(buttonText(visibleScreen(), "B_Novo"), QStringLiteral("&Nuevo"));
        plugin.LibExit();
        QVERIFY(plugin.unload());
    }
    QVERIFY(!libraryMapped());

    Plugin again;
    QVERIFY(again.load());
    for (const QString& name : kLoadDialogs)
        QCOMPARE(windowsNamed(name).size(), 1);
    // No LANGUAGE this time: nothing of the first load's Spanish is left.
    again.DBSync(m_host->name());
    Seen seen;
    ModalDriver driver;
    driver.whenModal([&seen](QWidget* modal) {
        seen.objectName = modal->objectName();
        seen.text = buttonText(modal, "B_Novo");
        modal->close();
    });
    again.executa(true);
    QVERIFY(driver.finished());
    QCOMPARE(seen.objectName, kScreen);
    QCOMPARE(seen.text, QStringLiteral("&Novo"));
    again.LibExit();
    QVERIFY(again.unload());
}

// A library the system keeps mapped (another handle holds it, as g++'s unique symbols would)
// runs no constructor when loaded again: DBSync starts the module anew.
void TstPlugin::libraryKeptMappedStartsCleanAtDBSync() {
    void* keeper = dlopen(QFile::encodeName(kPluginPath).constData(), RTLD_LAZY);
    QVERIFY(keeper);
    {
        Plugin plugin;
        QVERIFY(plugin.load());
        m_host->writeSessionRows({{QStringLiteral("LANGUAGE"), QStringLiteral("3")}});
        plugin.DBSync(m_host->name());
        plugin.executa(false);
        QCOMPARE(buttonText(visibleScreen(), "B_Novo"), QStringLiteral("&New"));
        plugin.LibExit();
        plugin.unload();
    }
    QVERIFY(libraryMapped());
    {
        Plugin again;
        QVERIFY(again.load());
        again.DBSync(m_host->name());
        for (const QString& name : kLoadDialogs)
            QCOMPARE(windowsNamed(name).size(), 1);
        again.executa(false);
        QWidget* screen = visibleScreen();
        QVERIFY(screen);
        QCOMPARE(buttonText(screen, "B_Novo"), QStringLiteral("&Novo"));
        again.LibExit();
        QVERIFY(windowsNamed(kScreen).isEmpty());
        again.unload();
    }
    dlclose(keeper);
    // The last handle gone, the library goes, and with it what its last life left.
    QVERIFY(!libraryMapped());
    QVERIFY(windowsNamed(QStringLiteral("F_PesquisaGlobal5Report")).isEmpty());
}

void TstPlugin::sessionCompany_data() {
    QTest::addColumn<QString>("defaultCompany");
    QTest::addColumn<int>("sqliteCompany");

    QTest::newRow("DEFAULT COMPANY 2") << "2" << 2;
    QTest::newRow("missing") << QString() << 1;
    QTest::newRow("not a number") << "x" << 1;
}

// A SQLite session begins with the module, which takes DEFAULT COMPANY as its company; a
// server session keeps the company its host set.
void TstPlugin::sessionCompany() {
    QFETCH(QString, defaultCompany);
    QFETCH(int, sqliteCompany);

    if (!m_host->isSqlite())
        m_host->exec(QStringLiteral("SELECT vorta.pkg_vorta_set_empresa(?)"), {7});
    if (!defaultCompany.isNull())
        m_host->writeSessionRows({{QStringLiteral("DEFAULT COMPANY"), defaultCompany}});
    Plugin plugin;
    QVERIFY(plugin.load());
    plugin.DBSync(m_host->name());
    const QVariant company = m_host->scalar(QStringLiteral("SELECT pkg_vorta_get_empresa()"));
    QCOMPARE(company.toInt(), m_host->isSqlite() ? sqliteCompany : 7);
    // A second DBSync starts no new session.
    m_host->writeSessionRows({{QStringLiteral("DEFAULT COMPANY"), QStringLiteral("9")}});
    plugin.DBSync(m_host->name());
    QCOMPARE(m_host->scalar(QStringLiteral("SELECT pkg_vorta_get_empresa()")).toInt(),
             company.toInt());
    plugin.LibExit();
    QVERIFY(plugin.unload());
}

// A schema file opened as the main database cannot also be attached under its schema's name
// (the two would lock each other on the first write): DBSync says so in the error form.
void TstPlugin::sqliteHostOnASchemaFileIsRefused() {
    if (!m_host->isSqlite())
        QSKIP("SQLite only");
    const QString folder = vorta::DbUrl::parse(m_database->url()).path;
    const QString name = QStringLiteral("host-on-vorta-db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("vorta.db")));
        QVERIFY(db.open());
    }
    Plugin plugin;
    QVERIFY(plugin.load());
    Seen seen;
    ModalDriver driver;
    driver.whenModal(closeAndRecord(seen));
    plugin.DBSync(name);
    QVERIFY(driver.finished());
    QCOMPARE(seen.objectName, QStringLiteral("F_Erro"));
    QVERIFY2(seen.text.contains(QLatin1String("main.db")), qPrintable(seen.text));
    plugin.LibExit();
    QVERIFY(plugin.unload());
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

void TstPlugin::executaBeforeDBSyncShowsAnError() {
    Plugin plugin;
    QVERIFY(plugin.load());
    Seen seen;
    ModalDriver driver;
    driver.whenModal(closeAndRecord(seen));
    plugin.executa(true);
    QVERIFY(driver.finished());
    QVERIFY(seen.messageBox);
    QVERIFY2(seen.text.contains(QLatin1String("DBSync")), qPrintable(seen.text));
    QVERIFY(windowsNamed(kScreen).isEmpty());

    // The module still works once the host does it right.
    plugin.DBSync(m_host->name());
    plugin.executa(false);
    QVERIFY(visibleScreen());
    plugin.LibExit();
    QVERIFY(plugin.unload());
}

// Nothing crosses into the host: before the error form is installed a plain message box shows
// the failure, after it the error form; what was done stays done.
void TstPlugin::failuresStopAtTheBoundary() {
    Plugin plugin;
    QVERIFY(plugin.load());
    {
        Seen seen;
        ModalDriver driver;
        driver.whenModal(closeAndRecord(seen));
        plugin.DBSyncNull();
        QVERIFY(driver.finished());
        QVERIFY(seen.messageBox);
    }
    m_host->writeSessionRows({{QStringLiteral("LANGUAGE"), QStringLiteral("2")}});
    {
        Seen seen;
        ModalDriver driver;
        driver.whenModal(closeAndRecord(seen));
        plugin.DBSync(QStringLiteral("no-such-connection"));
        QVERIFY(driver.finished());
        QCOMPARE(seen.objectName, QStringLiteral("F_Erro"));
        QVERIFY2(seen.text.contains(QLatin1String("no-such-connection")), qPrintable(seen.text));
    }
    // The failed DBSync read nothing.
    QCOMPARE(m_host->sessionRowCount(), 1);
    plugin.DBSync(m_host->name());
    QCOMPARE(m_host->sessionRowCount(), 0);
    plugin.LibExit();
    QVERIFY(plugin.unload());
}

void TstPlugin::exportsAfterLibExitDoNothing() {
    Plugin plugin;
    QVERIFY(plugin.load());
    plugin.DBSync(m_host->name());
    plugin.LibExit();
    plugin.executa(false);
    plugin.executa(true);
    plugin.LibExit();
    QVERIFY(windowsNamed(kScreen).isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(plugin.unload());
}

QTEST_MAIN(TstPlugin)
#include "tst_plugin.moc"
