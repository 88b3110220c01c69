#include "Application.h"

#include "Dialogs.h"

#include <QtGlobal>

#include <stdexcept>

namespace vorta {

namespace {

Application::ExceptionHandler& installedHandler() {
    static Application::ExceptionHandler handler;
    return handler;
}

QString messageOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// The last resort: whatever happens here must not escape into the event loop.
void showErrorQuietly(const std::exception& error) noexcept {
    try {
        Application::showError(error);
    } catch (...) {
        qWarning("vorta: could not show an error: %s", error.what());
    }
}

void report(const std::exception& error) noexcept {
    // A copy, so that a handler that replaces itself while it runs stays alive until it returns.
    const Application::ExceptionHandler handler = installedHandler();
    if (!handler) {
        showErrorQuietly(error);
        return;
    }
    try {
        handler(error);
    } catch (const Abort&) {
        // The handler already told the user.
    } catch (...) {
        // The handler could not present the error (its own lookup failed): the user still has
        // to learn about the original one.
        showErrorQuietly(error);
    }
}

} // namespace

void Application::setExceptionHandler(ExceptionHandler handler) {
    installedHandler() = std::move(handler);
}

bool Application::hasExceptionHandler() {
    return static_cast<bool>(installedHandler());
}

void Application::handle(std::exception_ptr error) noexcept {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const Abort&) {
        // Silent by definition.
    } catch (const std::exception& e) {
        report(e);
    } catch (...) {
        try {
            const std::runtime_error unknown(tr("Erro desconhecido.").toStdString());
            report(unknown);
        } catch (...) {
            qWarning("vorta: an unknown exception was dropped");
        }
    }
}

void Application::showError(const std::exception& error) {
    Dialogs::messageDlg(messageOf(error), Dialogs::Kind::Error, Dialogs::Buttons::Ok);
}

bool GuardedEventFilter::eventFilter(QObject* watched, QEvent* event) {
    bool filtered = false;
    if (!guard([&] { filtered = filterEvent(watched, event); }))
        return true;
    return filtered;
}

} // namespace vorta
