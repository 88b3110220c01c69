#pragma once

#include "Application.h"

#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace vorta {

// Makes MENU the context menu of a detail screen's item grid and gives its shortcuts to the
// grid while the grid has the focus. The window's own menu binds some of the same keys
// (Insert is New there and Add here); Qt would find the key ambiguous and run neither, so the
// grid claims its keys before the shortcut map sees them. A disabled item swallows its key:
// the window's action must not run in its place.
class ItemGridMenu : public GuardedEventFilter {
    Q_OBJECT

public:
    ItemGridMenu(QWidget* grid, QMenu* menu);

protected:
    bool filterEvent(QObject* watched, QEvent* event) override;

private:
    QAction* actionFor(const QEvent* event) const;

    QPointer<QMenu> m_menu;
};

} // namespace vorta
