/*
 * Builds the toolbar strip with its buttons, dividers and spaces, and gives the forms their menu
 * helpers. ToolbarFrame::create stacks a thin strip and a button row in a panel and lays a bevel
 * over the panel's bottom edge; the add methods then append to the row in call order. Widgets and
 * actions belong to their Qt parents, so a copied ToolbarFrame refers to the same widgets.
 */
#include "FormParts.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace vorta {

namespace {

const QColor kNavy(0, 0, 128);

void paintWhite(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    // Without this a child widget leaves its background to its parent and the white would not be
    // painted.
    w->setAutoFillBackground(true);
}

// Keeps the bevel on the bottom edge of its panel, over the toolbar's last pixel, as the
// bottom-aligned bevel of the original frame does.
class BottomEdge : public QObject {
public:
    // The panel is the parent, so the filter lives as long as the panel and nobody has to keep a
    // pointer to it.
    BottomEdge(QWidget* panel, QWidget* line) : QObject(panel), m_line(line) {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            auto* panel = static_cast<QWidget*>(watched);
            // With a panel 40 pixels high and a bevel of 3, the top lands at 37 and the bevel
            // covers rows 37 to 39.
            m_line->setGeometry(0, panel->height() - m_line->height(), panel->width(),
                                m_line->height());
            m_line->raise();
        }
        // The event is only observed; the panel still handles its own resize.
        return false;
    }

private:
    QWidget* m_line;
};

} // namespace

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A click leaves the focus in the edit being typed in, so that edit does not run its exit
    // check by itself; a save has to trigger it.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(65, 26);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, kNavy);
    pal.setColor(QPalette::WindowText, kNavy);
    setPalette(pal);
}

ToolbarFrame ToolbarFrame::create(QWidget* parent, int height) {
    ToolbarFrame f;
    f.Panel_ToolBar = new QFrame(parent);
    f.Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    f.Panel_ToolBar->setFrameShape(QFrame::NoFrame);
    f.Panel_ToolBar->setFixedHeight(height);
    paintWhite(f.Panel_ToolBar);

    f.Panel_TopToolBar = new QFrame(f.Panel_ToolBar);
    f.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    f.Panel_TopToolBar->setFixedHeight(5);
    paintWhite(f.Panel_TopToolBar);

    f.ToolBar1 = new QFrame(f.Panel_ToolBar);
    f.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    f.ToolBar1->setFixedHeight(30);
    paintWhite(f.ToolBar1);
    auto* bar = new QHBoxLayout(f.ToolBar1);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addStretch(1);

    auto* column = new QVBoxLayout(f.Panel_ToolBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(f.Panel_TopToolBar);
    column->addWidget(f.ToolBar1);
    // Takes the height beyond the 5 and 30 pixels of the two rows, which keeps them at the top.
    column->addStretch(1);

    // Stays out of the column layout, which would give it a row of its own. BottomEdge places it
    // whenever the panel is resized.
    f.Bevel_Panel = new QFrame(f.Panel_ToolBar);
    f.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    f.Bevel_Panel->setFrameShape(QFrame::HLine);
    f.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    f.Bevel_Panel->setFixedHeight(3);
    new BottomEdge(f.Panel_ToolBar, f.Bevel_Panel);
    return f;
}

void ToolbarFrame::append(QWidget* item) const {
    // The cast relies on create() having given ToolBar1 a QHBoxLayout. With two items and the
    // stretch, count() is 3 and the new item goes in at index 2.
    auto* bar = static_cast<QHBoxLayout*>(ToolBar1->layout());
    item->setParent(ToolBar1);
    // The stretch stays last, so the items keep to the left.
    bar->insertWidget(bar->count() - 1, item);
}

SpeedButton* ToolbarFrame::addButton(const QString& name, int width) const {
    auto* button = new SpeedButton(ToolBar1);
    button->setObjectName(name);
    // Overrides the constructor's width of 65; the height of 26 stays.
    button->setFixedWidth(width);
    append(button);
    return button;
}

QFrame* ToolbarFrame::addDivider(const QString& name) const {
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedWidth(8);
    append(divider);
    return divider;
}

QWidget* ToolbarFrame::addSpace(const QString& name, int width) const {
    auto* space = new QWidget(ToolBar1);
    space->setObjectName(name);
    space->setFixedWidth(width);
    append(space);
    return space;
}

QAction* addMenuItem(QWidget* owner, QMenu* menu, const QString& name) {
    auto* item = new QAction(owner);
    item->setObjectName(name);
    menu->addAction(item);
    // The owner gets the action too, so that its shortcut works in the window while the menu is
    // closed.
    owner->addAction(item);
    return item;
}

QAction* addMenuSeparator(QWidget* owner, QMenu* menu, const QString& name) {
    auto* item = new QAction(owner);
    item->setObjectName(name);
    item->setSeparator(true);
    // Goes into the menu alone: a separator has no shortcut for the owner to serve.
    menu->addAction(item);
    return item;
}

void setWindowContextMenu(QWidget* owner, QMenu* menu) {
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so destroying it ends the connection. The position
    // arrives in the owner's coordinates, while popup() expects global ones.
    QObject::connect(owner, &QWidget::customContextMenuRequested, menu,
                     [owner, menu](const QPoint& pos) { menu->popup(owner->mapToGlobal(pos)); });
}

} // namespace vorta
