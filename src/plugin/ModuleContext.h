#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vorta {

class TF_SolicitacaoCompraLote;

// Everything the module keeps for the whole process, created and destroyed as one object: the
// lookup dialogs, the error form with its inconsistency report, the data module (Database1 as
// "Data_Base", the language dispatcher, the grid texts), the screens the host opened, and the
// application object's state (the handler of unhandled exceptions, the message responder, the
// active language, the grid texts, the database names). The library's load creates it and its
// unload destroys it, so a library loaded again starts from nothing, whether or not the system
// really unmapped it in between.
//
// The lifecycle the host drives: load (the constructor), DBSync, executa_solicitacao2 as often
// as the user opens the screen, LibExit, unload (the destructor). All on the GUI thread.
class ModuleContext {
public:
    // The load steps: the dialogs F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
    // F_PesquisaGlobal5Report and F_Erro, hidden, then DataModule_Library; the inconsistency
    // report registers with the error form. Touches no database. Needs a QApplication.
    ModuleContext();
    // The unload: whatever LibExit left (or everything, when it was not called), then the
    // multi-select lookup and the application object's state.
    ~ModuleContext();
    ModuleContext(const ModuleContext&) = delete;
    ModuleContext& operator=(const ModuleContext&) = delete;

    // The living context; nullptr before the first load and after the unload.
    static ModuleContext* current();

    // DBSync: the error form becomes the handler of unhandled exceptions; Database1 closes its
    // queries and attaches to the host's connection (Qt's registry name), which is made ready
    // first when it is a plain SQLite connection; the session parameters are read (and
    // consumed) into Database1's parameter list; the language comes from LANGUAGE (trimmed; 1
    // unless an integer from 1 to 3). Steps done before a failure stay done.
    void DBSync(const QString& connectionName);
    bool isSynchronised() const { return m_synchronised; }

    // executa_solicitacao2: a new batch list screen. Modal: only when the workstation clock is
    // within the tolerance of the server's (the warning otherwise), and freed at the end of
    // the call. Modeless: shown, and freed when the user closes it (or at LibExit).
    void executa_solicitacao2(bool Modal);

    // LibExit: every screen of the module closed and freed, then F_PesquisaGlobal,
    // F_PesquisaGlobal2, F_PesquisaGlobal5, F_Erro and DataModule_Library, each variable set to
    // none before its object goes; what DBSync did to a host's SQLite connection is undone.
    // F_PesquisaGlobal5Report and the application object's state stay until the unload.
    void LibExit();
    bool hasExited() const { return m_exited; }

    // The screens the host opened that are still alive.
    QList<QWidget*> screens() const;

    // The most the workstation clock may differ from the server's: 3 hours, in whole seconds.
    static constexpr qint64 ToleranciaRelogio = 3 * 60 * 60;
    // True when local and server, compared in whole seconds, are at most the tolerance apart
    // (both bounds included).
    static bool relogioConfere(const QDateTime& local, const QDateTime& server);

private:
    void teardown() noexcept;
    void closeScreens();
    void releaseHostConnection();

    QList<QPointer<QWidget>> m_screens;
    // The host's SQLite connection DBSync made ready, and the schemas it attached to it.
    QString m_preparedConnection;
    QStringList m_attachedSchemas;
    bool m_synchronised = false;
    bool m_exited = false;
};

// The screen the last executa_solicitacao2 created; nothing else reads it.
extern QPointer<TF_SolicitacaoCompraLote> F_SolicitacaoCompraLote;

} // namespace vorta
