/*
 * Turns Qt's show, activate, close and deferred-delete events into the form handlers and runs each
 * through guard. Two flags make the creation and destruction handlers run once. Closing goes from
 * closeEvent to FormClose and then to QDialog::closeEvent, which itself calls reject() on a
 * visible dialog; m_closing lets that inner call through instead of starting another close.
 */
#include "ScreenForm.h"

#include "Application.h"
#include "DbGrid.h"
#include "FormKeys.h"

#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QShowEvent>

namespace vorta {

ScreenForm::ScreenForm(QWidget* parent) : Retranslatable<QDialog>(parent) {
    OnShow = [this](QObject* sender) { FormShow(sender); };
}

ScreenForm::~ScreenForm() = default;

void ScreenForm::FormCreate(QObject*) {}

void ScreenForm::FormDestroy(QObject*) {}

void ScreenForm::ensureCreated() {
    if (m_created)
        return;
    // Set before the call, so a show caused by FormCreate itself does not run it a second time.
    m_created = true;
    FormCreate(this);
}

void ScreenForm::ensureDestroyed() {
    if (m_destroyed || !m_created)
        return;
    m_destroyed = true;
    FormDestroy(this);
}

void destroyScreen(ScreenForm* screen) {
    if (!screen)
        return;
    guard([screen] { screen->ensureDestroyed(); });
    delete screen;
}

void ScreenForm::FormShow(QObject*) {}

void ScreenForm::FormActivate(QObject*) {}

void ScreenForm::FormClose(QObject*, CloseAction&) {}

void ScreenForm::reject() {
    if (m_closing)
        QDialog::reject();
    else
        close();
}

void ScreenForm::showEvent(QShowEvent* event) {
    guard([this] { ensureCreated(); });
    QDialog::showEvent(event);
    // A window coming back from the task bar is not being shown again.
    if (event->spontaneous() || !OnShow)
        return;
    // A copy, because the handler may replace or clear OnShow while it is running.
    const auto handler = OnShow;
    guard([&] { handler(this); });
}

void ScreenForm::closeEvent(QCloseEvent* event) {
    CloseAction action = CloseAction::Hide;
    const bool handled = guard([&] { FormClose(this, action); });
    // A FormClose that did not complete counts as a refusal, so the window stays open.
    if (!handled || action == CloseAction::None) {
        event->ignore();
        return;
    }
    {
        const QScopedValueRollback closing(m_closing, true);
        QDialog::closeEvent(event);
    }
    if (event->isAccepted() && action == CloseAction::Free)
        deleteLater();
}

bool ScreenForm::event(QEvent* event) {
    // The base call deletes the object on this event, so FormDestroy has to run before it, and no
    // member may be touched afterwards.
    if (event->type() == QEvent::DeferredDelete)
        guard([this] { ensureDestroyed(); });
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        guard([this] { FormActivate(this); });
    return result;
}

void ScreenForm::selectNextControl() {
    focusNextChild();
}

void ScreenForm::enterAsTab(int& Key, int keepers) {
    if (!isEnterKey(Key))
        return;
    QWidget* focused = focusWidget();
    if (((keepers & MemoKeepsEnter) && isMemo(focused)) ||
        ((keepers & GridSuiteKeepsEnter) && isGridSuiteGrid(focused)))
        return;
    if (isDataGrid(focused)) {
        selectNextColumn(static_cast<DbGrid*>(focused));
        return;
    }
    Key = 0;
    selectNextControl();
}

} // namespace vorta
