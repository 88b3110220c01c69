#pragma once

#include "Database.h"
#include "FormParts.h"

#include <QKeySequence>

#include <functional>

class QAction;
class QMenu;

namespace vorta {

// The components both detail screen bases share: the window's context menu, the item grid's
// context menu (its shortcuts act once a screen attaches it to its item grid), the toolbar
// with New, Save and Exit, and the client area for the screen's controls.
struct DetailParts {
    QMenu* PopupMenu1 = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Grava1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Sair1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Adiciona1 = nullptr;
    QAction* Modifica1 = nullptr;
    QAction* Exclui1 = nullptr;
    ToolbarFrame toolbar;
    SpeedButton* B_Novo = nullptr;
    SpeedButton* B_Grava = nullptr;
    SpeedButton* B_Sair = nullptr;
    QWidget* client = nullptr;

    static DetailParts create(QWidget* form, int buttonWidth, const QKeySequence& modifica);
};

// The control can take the focus now (VCL's CanFocus).
bool canTakeFocus(const QWidget* w);

// Runs WORK inside a transaction of DB, started unless one is open, and commits the open
// transaction whoever started it: a save ends the unit of work. On any failure the open
// transaction is rolled back and the failure passes on.
void runSaveTransaction(Database db, const std::function<void()>& work);

} // namespace vorta
