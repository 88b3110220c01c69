#include "FormKeys.h"

#include "DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vorta {

bool isEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isMemo(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

bool isDataGrid(const QWidget* w) {
    return qobject_cast<const DataGrid*>(w) != nullptr;
}

bool isGridSuiteGrid(const QWidget* w) {
    // DataGrid derives from DbGrid, so the cast alone would accept both.
    return qobject_cast<const DbGrid*>(w) && !isDataGrid(w);
}

void selectNextColumn(DbGrid* grid) {
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return;
    const int columns = grid->columnCount();
    int next = current.column() + 1;
    while (next < columns && grid->isColumnHidden(next))
        ++next;
    // With columns 0 to 3, column 0 hidden and column 3 current, next starts at 4, wraps to 0 and
    // stops at 1. When the current column is the only visible one, the search comes back to it and
    // nothing moves.
    if (next >= columns) {
        next = 0;
        while (next < columns && grid->isColumnHidden(next))
            ++next;
    }
    if (next < columns && next != current.column())
        grid->setCurrentIndex(grid->model()->index(current.row(), next));
}

KeyPreview::KeyPreview(QWidget* form, Handler handler)
    : GuardedEventFilter(form), m_form(form), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    qApp->removeEventFilter(this);
}

bool KeyPreview::filterEvent(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_enabled || !m_form)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Once per key: when it reaches the focused control, not again while it travels up to the
    // control's parents.
    if (!target || target->window() != m_form || m_form->focusWidget() != target)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // A shortcut of the control's own menu (the item grid's Enter for "Modifica") comes
    // first, as a menu shortcut is taken on key down, before the key press the form previews.
    const QKeySequence typed(keyEvent->keyCombination());
    const auto actions = target->actions();
    for (const QAction* action : actions)
        for (const QKeySequence& shortcut : action->shortcuts())
            if (shortcut.matches(typed) == QKeySequence::ExactMatch)
                return false;
    int key = keyEvent->key();
    m_handler(m_form, key);
    return key == 0;
}

} // namespace vorta
