#pragma once

#include "Language.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <utility>

class QCloseEvent;
class QShowEvent;

namespace vorta {

// The form class of the screens (VCL's TForm as the bases use it): the form events as VCL
// raises them, each entered under vorta::guard. FormShow runs through OnShow on every show,
// FormActivate when the window becomes active, FormClose before every close (Escape and other
// rejects included), and it may keep the window open.
class ScreenForm : public Retranslatable<QDialog> {
    Q_OBJECT

public:
    // What happens to a window that is being closed (VCL's close actions).
    enum class CloseAction { None, Hide, Free };

    explicit ScreenForm(QWidget* parent = nullptr);
    ~ScreenForm() override;

    // The window's show handler: FormShow unless someone took it away (the detail screens'
    // read-only edit does). Empty: showing runs no handler.
    std::function<void(QObject* Sender)> OnShow;

    // Run once each: FormCreate after the whole screen (derived parts included) is built, by
    // createScreen or at the latest before the first show or use; FormDestroy before the
    // screen is deleted, by destroyScreen or a deferred delete. A constructor or destructor
    // cannot run a derived screen's override, so none of them calls these.
    virtual void FormCreate(QObject* Sender);
    virtual void FormDestroy(QObject* Sender);
    void ensureCreated();
    void ensureDestroyed();

    virtual void FormShow(QObject* Sender);
    virtual void FormActivate(QObject* Sender);
    // Action starts as Hide; None keeps the window open, Free also deletes it once hidden.
    virtual void FormClose(QObject* Sender, CloseAction& Action);

    // Goes through close(), so that FormClose sees Escape and every other way out.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

    // Moves the focus to the next control in tab order (VCL's SelectNext).
    void selectNextControl();

    // Which controls keep their Enter instead of moving on.
    enum EnterKeeper { MemoKeepsEnter = 1, GridSuiteKeepsEnter = 2 };
    // Enter-as-Tab, as the bases do it: in a plain data grid Enter moves the selected column
    // (the key still reaches the grid); in a control of KEEPERS it stays that control's;
    // anywhere else the focus moves to the next control and KEY becomes 0.
    void enterAsTab(int& Key, int keepers);

private:
    bool m_closing = false;
    bool m_created = false;
    bool m_destroyed = false;
};

// The one way to make a screen: built, then its FormCreate run once.
template <class Screen, class... Args> Screen* createScreen(Args&&... args) {
    auto* screen = new Screen(std::forward<Args>(args)...);
    screen->ensureCreated();
    return screen;
}

// The one way to drop one: FormDestroy first, while the whole screen still exists.
void destroyScreen(ScreenForm* screen);

struct ScreenDeleter {
    void operator()(ScreenForm* screen) const { destroyScreen(screen); }
};
template <class Screen> using ScreenPtr = std::unique_ptr<Screen, ScreenDeleter>;

template <class Screen, class... Args> ScreenPtr<Screen> makeScreen(Args&&... args) {
    return ScreenPtr<Screen>(createScreen<Screen>(std::forward<Args>(args)...));
}

} // namespace vorta
