#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>

namespace vorta::test {

// Scripts the modal windows a test is about to open: each step runs once, in order, on the
// next modal window that shows up (QApplication::activeModalWidget, polled from a timer), and
// acts on it as a user would (fill a field, click a button). A step may open a further modal
// window; the next step gets it.
//     ModalDriver driver;
//     driver.whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
//     screen.B_Exclui->click();
//     QVERIFY(driver.finished());
class ModalDriver : public QObject {
    Q_OBJECT

public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalDriver(QObject* parent = nullptr);
    ~ModalDriver() override;

    ModalDriver& whenModal(Step step);

    int pending() const { return static_cast<int>(m_steps.size()); }
    bool finished() const { return m_steps.empty(); }
    // Steps run so far.
    int done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void poll();

    std::deque<Step> m_steps;
    QPointer<QWidget> m_handled; // the modal the last step acted on, until it hides
    bool m_scheduled = false;
    int m_done = 0;
};

} // namespace vorta::test
