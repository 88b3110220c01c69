/*
 * Gives the menu first claim on its keys while the grid has the focus. A ShortcutOverride that
 * matches one of the menu's shortcuts is accepted, so the same key comes back as a KeyPress, and
 * that press triggers the action. Both steps use the same lookup, so they agree on which keys are
 * taken; other keys pass through untouched.
 */
#include "ItemGridMenu.h"

#include "FormParts.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace vorta {

ItemGridMenu::ItemGridMenu(QWidget* grid, QMenu* menu) : GuardedEventFilter(grid), m_menu(menu) {
    grid->addActions(menu->actions());
    setWindowContextMenu(grid, menu);
    grid->installEventFilter(this);
}

QAction* ItemGridMenu::actionFor(const QEvent* event) const {
    if (!m_menu)
        return nullptr;
    // The cast holds because filterEvent asks only about ShortcutOverride and KeyPress, which Qt
    // delivers as QKeyEvent.
    const auto* key = static_cast<const QKeyEvent*>(event);
    const QKeySequence typed(key->keyCombination());
    const auto actions = m_menu->actions();
    for (QAction* action : actions) {
        const auto shortcuts = action->shortcuts();
        for (const QKeySequence& shortcut : shortcuts)
            if (shortcut.matches(typed) == QKeySequence::ExactMatch)
                return action;
    }
    return nullptr;
}

bool ItemGridMenu::filterEvent(QObject*, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        if (!actionFor(event))
            return false;
        // Taken by the grid: the key arrives as a key press instead of a shortcut.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    QAction* action = actionFor(event);
    if (!action)
        return false;
    if (action->isEnabled())
        action->trigger();
    return true;
}

} // namespace vorta
