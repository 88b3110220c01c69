#pragma once

#include "Database.h"
#include "DatabaseAliases.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vorta {

class GridLocalizer;
class Language;

// Database1: the one database of the module, known to every query as "Data_Base". It never
// owns a connection: it is attached to one that somebody else opened (the host's, in DBSync)
// and detaching or closing only forgets it, never closes it or logs out.
class SharedDatabase : public QObject {
    Q_OBJECT

public:
    // The name every query of the module gives as its database.
    static constexpr const char* AliasName = DatabaseAliases::DataBaseName;

    explicit SharedDatabase(QObject* parent = nullptr);
    ~SharedDatabase() override;

    // Attaches the connection Qt's registry knows under connectionName (the host's handle) and
    // registers it as "Data_Base". Throws vorta::Error when no such connection is open.
    void attach(const QString& connectionName);
    void attach(const Database& db) { attach(db.connectionName()); }
    // Forgets the connection (handle set to none); the connection itself stays open.
    void detach();
    bool isAttached() const { return !m_handle.isEmpty(); }
    // The attached connection's name; empty when detached.
    QString handle() const { return m_handle; }
    // The attached database; throws vorta::Error when detached.
    Database database() const;

    // Closes every open query of the module that runs on "Data_Base" (queries owned by windows
    // or by the data module), then detaches.
    void close();
    void closeDataSets();

    // The parameter list, one NAME=VALUE line each. It holds the design-time values until the
    // host's text replaces it. Changing it needs the database detached (vorta::Error otherwise).
    const QStringList& params() const { return m_params; }
    void setParams(const QStringList& lines);
    // The same from a text of lines ended by CR LF (what LerParametrosSessao gives).
    void setParamsText(const QString& text);
    // The value of the first line named so (names compare without regard to case); empty
    // when there is none.
    QString paramValue(const QString& name) const;
    bool hasParam(const QString& name) const;

    static QStringList designTimeParams();

private:
    QString m_handle;
    QStringList m_params;
};

// TDataModule_Library: what every screen shares: the database, the language dispatcher and the
// grid localizer. One instance, DataModule_Library, from load to LibExit.
class TDataModule_Library : public QObject {
    Q_OBJECT

public:
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    // The language dispatcher every translated screen follows (1 pt, 2 es, 3 en).
    Language* siLangDispatcher_Main;
    SharedDatabase* Database1;
    // The grid's own texts, from "traducaodevexpress.ini" beside the executable.
    GridLocalizer* cxLocalizer;

    // Runs at creation: loads the grid texts when the file exists; a missing file is normal.
    void DataModuleCreate(QObject* Sender);
    // For a start-up that opened the connection itself (never for the host's handle): takes the
    // module's role (PostgreSQL), sets the session formats and the company of the parameter
    // DEFAULT COMPANY (1 when missing or not a number). A failing statement raises; the ones
    // before it stay done.
    void Database1AfterConnect(QObject* Sender);
    // Makes codigo_empresa the current company of the database session.
    void SetEmpresa(double codigo_empresa);

    // Where Database1AfterConnect looks for the role (PostgreSQL): the parameter ROLE NAME, else
    // the environment variable VORTA_DB_ROLE; no role at all leaves the login role in place.
    static constexpr const char* RoleParam = "ROLE NAME";
    static constexpr const char* RoleEnvironment = "VORTA_DB_ROLE";
};

// The single instance; null before createDataModule and after destroyDataModule.
extern TDataModule_Library* DataModule_Library;
// Creates the instance once (later calls return it).
TDataModule_Library* createDataModule();
// Frees the instance: "Data_Base" is forgotten, the host's connection stays open.
void destroyDataModule();

// Reads the host's parameter rows of vorta.vorta_session (names starting with "*BDE*", in
// ascending n_value) as NAME=VALUE lines, each ended by CR LF, and deletes them. A failing
// read deletes nothing; the delete runs after every successful read.
void LerParametrosSessao(QString& Text);
QString LerParametrosSessao();

} // namespace vorta
