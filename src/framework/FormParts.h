#pragma once

#include <QFrame>
#include <QString>
#include <QToolButton>

class QAction;
class QHBoxLayout;
class QMenu;

namespace vorta {

// The flat toolbar button of the screens (VCL's TSpeedButton): bold navy caption under its
// glyph, a fixed size, and it never takes the focus, so the control being edited keeps it while
// the button's handler runs.
class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit SpeedButton(QWidget* parent = nullptr);
};

// The white toolbar strip at the top of every screen: Panel_ToolBar holding Panel_TopToolBar,
// ToolBar1 (where the buttons go, left to right) and Bevel_Panel, the line under it.
struct ToolbarFrame {
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QFrame* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;

    // Built inside PARENT; the caller places Panel_ToolBar in its layout.
    static ToolbarFrame create(QWidget* parent, int height = 37);

    // Appends ITEM after the toolbar's last item.
    void append(QWidget* item) const;
    SpeedButton* addButton(const QString& name, int width = 65) const;
    // A dividing line between groups of buttons.
    QFrame* addDivider(const QString& name) const;
    // An empty gap of WIDTH pixels.
    QWidget* addSpace(const QString& name, int width) const;
};

// A menu item with its objectName, shown in MENU and reachable by its shortcut wherever the
// focus is in OWNER's window.
QAction* addMenuItem(QWidget* owner, QMenu* menu, const QString& name);
// A separator item (VCL's "-" item) with its objectName.
QAction* addMenuSeparator(QWidget* owner, QMenu* menu, const QString& name);
// Shows MENU as OWNER's context menu.
void setWindowContextMenu(QWidget* owner, QMenu* menu);

} // namespace vorta
