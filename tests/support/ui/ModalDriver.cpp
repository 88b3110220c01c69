#include "ModalDriver.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace vorta::test {

namespace {
constexpr int kPollMs = 10;
}

ModalDriver::ModalDriver(QObject* parent) : QObject(parent) {}

ModalDriver::~ModalDriver() {
    if (!m_steps.empty())
        qWarning("ModalDriver: %d step(s) never ran: no modal window showed up", pending());
    if (m_handled)
        m_handled->removeEventFilter(this);
}

ModalDriver& ModalDriver::whenModal(Step step) {
    m_steps.push_back(std::move(step));
    schedule();
    return *this;
}

// A fresh single-shot timer per poll: a step that opens a nested modal loop must not keep the
// next poll from firing inside that loop.
void ModalDriver::schedule() {
    if (m_scheduled || m_steps.empty())
        return;
    m_scheduled = true;
    QTimer::singleShot(kPollMs, this, &ModalDriver::poll);
}

void ModalDriver::poll() {
    m_scheduled = false;
    if (m_steps.empty())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == m_handled) {
        schedule();
        return;
    }
    if (m_handled)
        m_handled->removeEventFilter(this);
    m_handled = modal;
    // A reused dialog shown again later counts as a new modal once it has been hidden.
    modal->installEventFilter(this);

    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    ++m_done;
    schedule();
    step(modal);
}

bool ModalDriver::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == m_handled) {
        m_handled->removeEventFilter(this);
        m_handled = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vorta::test
