#pragma once

#include "Language.h"

#include <QDialog>

#include <functional>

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

private:
    bool m_closing = false;
};

} // namespace vorta
