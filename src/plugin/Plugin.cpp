// libsolicitacao.so: the three functions the host calls, and what the library does when it is
// loaded and unloaded. Nothing else of the library is visible from outside.
#include "Application.h"
#include "DatabaseError.h"
#include "ModuleContext.h"

#include <QApplication>
#include <QThread>

#define VORTA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using vorta::ModuleContext;

// Only the module's own: a host that brought no QApplication gets one from the module, which
// goes again at unload.
QApplication* g_ownApplication = nullptr;
int g_argc = 1;
char g_programName[] = "vorta";
char* g_argv[] = {g_programName, nullptr};

ModuleContext* g_context = nullptr;

// Every export runs on the GUI thread of a widget application, or not at all: windows and the
// module's objects belong to that thread.
bool onGuiThread() {
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread())
        return true;
    qWarning("libsolicitacao: chamada fora da thread da interface de uma QApplication ignorada");
    return false;
}

void destroyContext() noexcept {
    ModuleContext* context = g_context;
    g_context = nullptr;
    try {
        delete context;
    } catch (...) {
        qWarning("libsolicitacao: falha ao liberar o módulo");
    }
}

} // namespace

namespace vorta::plugin {

// The library's load: the module's objects, on a QApplication (the module's own when the host
// has none). Runs from the library's constructor each time the library is mapped.
void carrega() noexcept {
    try {
        if (!QCoreApplication::instance())
            g_ownApplication = new QApplication(g_argc, g_argv);
        if (!onGuiThread())
            return;
        destroyContext();
        g_context = new ModuleContext;
    } catch (...) {
        Application::handle(std::current_exception());
    }
}

// The library's unload: whatever the module still holds goes before its code does.
void descarrega() noexcept {
    destroyContext();
    if (g_ownApplication) {
        delete g_ownApplication;
        g_ownApplication = nullptr;
    }
}

} // namespace vorta::plugin

// databaseHandle: the NUL-terminated name of the host's open connection in Qt's registry.
VORTA_EXPORT void DBSync(void* /*unused*/, void* databaseHandle, void* /*unused*/) {
    if (!onGuiThread())
        return;
    vorta::guard([&] {
        // A library the system kept mapped ran no constructor when it was loaded again; to the
        // module that looks like a DBSync after LibExit, and it starts anew.
        if (!g_context || g_context->hasExited()) {
            destroyContext();
            g_context = new ModuleContext;
        }
        if (!databaseHandle)
            throw vorta::Error(QStringLiteral("DBSync recebeu uma conexão nula"));
        g_context->DBSync(QString::fromUtf8(static_cast<const char*>(databaseHandle)));
    });
}

VORTA_EXPORT void executa_solicitacao2(void* /*unused*/, unsigned char modal) {
    if (!onGuiThread())
        return;
    vorta::guard([&] {
        if (!g_context)
            throw vorta::Error(QStringLiteral("O módulo não foi carregado."));
        g_context->executa_solicitacao2(modal != 0);
    });
}

VORTA_EXPORT void LibExit() {
    if (!onGuiThread() || !g_context)
        return;
    vorta::guard([] { g_context->LibExit(); });
}
