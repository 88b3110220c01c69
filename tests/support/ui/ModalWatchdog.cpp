/*
 * Polls from a timer for the active popup or modal window and closes it once it has stayed the
 * same for the timeout. An application-wide event filter restarts the clock when the watched
 * window is shown again. Each closing is logged and kept for the test to check.
 */
#include "ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

namespace vorta::test {

namespace {
constexpr int kPollMs = 50;
}

ModalWatchdog::ModalWatchdog(int timeoutMs, QObject* parent)
    : QObject(parent), m_timeoutMs(timeoutMs) {
    // A reused dialog can be closed and shown again between two polls; its time starts anew
    // at every show.
    qApp->installEventFilter(this);
    schedule();
}

bool ModalWatchdog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == m_watched.data())
        m_since.restart();
    return QObject::eventFilter(watched, event);
}

QString ModalWatchdog::describe(const QWidget* window) {
    QString text = QString::fromLatin1(window->metaObject()->className());
    if (!window->objectName().isEmpty())
        text += QLatin1Char(' ') + window->objectName();
    text += QStringLiteral(" '") + window->windowTitle() + QLatin1Char('\'');
    if (const auto* box = qobject_cast<const QMessageBox*>(window))
        text += QStringLiteral(": ") + box->text();
    return text;
}

// Re-armed before acting: closing a window may open another modal loop right here.
void ModalWatchdog::schedule() {
    QTimer::singleShot(kPollMs, this, &ModalWatchdog::poll);
}

void ModalWatchdog::poll() {
    schedule();
    // A popup comes first, even over a modal window; once it goes, the modal is timed from zero.
    QWidget* open = QApplication::activePopupWidget();
    if (!open)
        open = QApplication::activeModalWidget();
    // A newly seen window only starts the clock. With a 5000 ms timeout, it is closed at the first
    // poll that finds at least 5000 ms elapsed.
    if (open != m_watched) {
        m_watched = open;
        m_since.start();
        return;
    }
    if (!open || m_since.elapsed() < m_timeoutMs)
        return;

    // Described before closing, which may destroy the window.
    const QString what = describe(open);
    m_closed.append(what);
    qWarning("ModalWatchdog: closed %s, left open for %d ms", qPrintable(what), m_timeoutMs);
    // Forgetting the window gives one that refuses to close another full timeout before the next
    // try.
    m_watched = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(open))
        dialog->reject();
    else
        open->close();
}

} // namespace vorta::test
