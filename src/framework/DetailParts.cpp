#include "DetailParts.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace vorta {

DetailParts DetailParts::create(QWidget* form, int buttonWidth, const QKeySequence& modifica) {
    DetailParts p;
    p.PopupMenu1 = new QMenu(form);
    p.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    p.Novo1 = addMenuItem(form, p.PopupMenu1, QStringLiteral("Novo1"));
    p.Novo1->setShortcut(QKeySequence(Qt::Key_Insert));
    p.Grava1 = addMenuItem(form, p.PopupMenu1, QStringLiteral("Grava1"));
    p.Grava1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    p.N1 = addMenuSeparator(form, p.PopupMenu1, QStringLiteral("N1"));
    p.Sair1 = addMenuItem(form, p.PopupMenu1, QStringLiteral("Sair1"));
    p.Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    setWindowContextMenu(form, p.PopupMenu1);

    // Not the window's: their shortcuts belong to the item grid the screen attaches them to.
    p.PopupMenu2 = new QMenu(form);
    p.PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const auto gridItem = [&](const QString& name, const QKeySequence& shortcut) {
        auto* item = new QAction(form);
        item->setObjectName(name);
        item->setShortcut(shortcut);
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        p.PopupMenu2->addAction(item);
        return item;
    };
    p.Adiciona1 = gridItem(QStringLiteral("Adiciona1"), QKeySequence(Qt::Key_Insert));
    p.Modifica1 = gridItem(QStringLiteral("Modifica1"), modifica);
    p.Exclui1 = gridItem(QStringLiteral("Exclui1"), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    p.toolbar = ToolbarFrame::create(form);
    p.B_Novo = p.toolbar.addButton(QStringLiteral("B_Novo"), buttonWidth);
    p.B_Grava = p.toolbar.addButton(QStringLiteral("B_Grava"), buttonWidth);
    p.B_Sair = p.toolbar.addButton(QStringLiteral("B_Sair"), buttonWidth);

    p.client = new QWidget(form);
    p.client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(p.toolbar.Panel_ToolBar);
    layout->addWidget(p.client, 1);
    return p;
}

bool canTakeFocus(const QWidget* w) {
    return w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

void runSaveTransaction(Database db, const std::function<void()>& work) {
    try {
        TransactionGuard transaction(db);
        work();
        transaction.commit();
        // A transaction the caller had open ends here too.
        if (db.inTransaction())
            db.commit();
    } catch (...) {
        // The guard rolled back its own transaction; one opened by the caller goes as well.
        if (db.inTransaction()) {
            try {
                db.rollback();
            } catch (...) {
                // The failure that brought us here is the one to report.
            }
        }
        throw;
    }
}

} // namespace vorta
