#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace vorta::test {

// Closes a modal window (or popup menu) that stays open longer than the timeout, so a test
// whose script went wrong fails instead of hanging. It records what it closed; cleanup()
// checks that it never had to.
class ModalWatchdog : public QObject {
    Q_OBJECT

public:
    explicit ModalWatchdog(int timeoutMs = 5000, QObject* parent = nullptr);

    // Descriptions of the windows it closed ("QMessageBox 'Erro': text").
    QStringList closed() const { return m_closed; }
    bool fired() const { return !m_closed.isEmpty(); }
    void clear() { m_closed.clear(); }

    static QString describe(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void poll();

    int m_timeoutMs;
    QPointer<QWidget> m_watched;
    QElapsedTimer m_since;
    QStringList m_closed;
};

} // namespace vorta::test
