#pragma once

#include <QLibrary>
#include <QSqlDatabase>
#include <QString>

#include <stdexcept>

// What the ERP does around the module: its own plain Qt connection, the session's company and
// parameter rows, and the library with its three exports. Used by vorta-host and by the
// screenshot tool, which both play the ERP.
class ErpHost {
public:
    // A start that cannot go on: the exit code and one line for the user.
    class Failure : public std::runtime_error {
    public:
        Failure(int code, const QString& text)
            : std::runtime_error(text.toStdString()), m_code(code), m_text(text) {}
        int code() const { return m_code; }
        QString text() const { return m_text; }

    private:
        int m_code;
        QString m_text;
    };
    static constexpr int UnusableDatabase = 2;
    static constexpr int UnusablePlugin = 3;

    explicit ErpHost(const QString& connectionName);
    ~ErpHost();
    ErpHost(const ErpHost&) = delete;
    ErpHost& operator=(const ErpHost&) = delete;

    // SQLite: the folder's main.db, with the module's main schema attached for the session
    // table (the module attaches the others it needs); the user is a setting of the
    // connection. PostgreSQL: the database itself, the password from libpq's own sources.
    void open(const QString& url, const QString& user);
    QSqlDatabase connection() const;
    // PostgreSQL keeps the company in the server session; on SQLite the session state begins
    // with the module, which takes DEFAULT COMPANY from the parameter rows.
    void setCompany(double company);
    // The parameter rows DBSync reads and deletes: DEFAULT COMPANY and LANGUAGE.
    void writeSessionRows(const QString& language, const QString& company);

    // The library: the option, else $VORTA_PLUGIN, else libsolicitacao.so beside the program
    // (the build tree), else in the installed tree's library folder.
    static QString pluginPath(const QString& option);
    void load(const QString& path);
    void DBSync();
    void executa_solicitacao2(bool modal);
    void LibExit();
    void unload();

private:
    void exec(const QString& sql, const QVariantList& args = {});

    using DBSyncFn = void (*)(void*, void*, void*);
    using ExecutaFn = void (*)(void*, unsigned char);
    using LibExitFn = void (*)();

    QString m_name;
    QLibrary m_library;
    DBSyncFn m_dbSync = nullptr;
    ExecutaFn m_executa = nullptr;
    LibExitFn m_libExit = nullptr;
};
