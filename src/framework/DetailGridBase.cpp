#include "DetailGridBase.h"

#include "DataGrid.h"
#include "DbEdit.h"
#include "Dialogs.h"
#include "Query.h"
#include "U_VORTA.h"
#include "UserRestrictions.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace vorta {

DetailGridBase::DetailGridBase(QWidget* parent, const Look& look) : ScreenForm(parent) {
    setObjectName(QString::fromLatin1(look.objectName));
    setWindowFlags(look.flags);
    resize(look.size);

    m_parts = DetailParts::create(this, look.toolBarHeight, look.enterShortcut);
    PopupMenu1 = m_parts.PopupMenu1;
    Novo1 = m_parts.Novo1;
    Grava1 = m_parts.Grava1;
    N1 = m_parts.N1;
    Sair1 = m_parts.Sair1;
    PopupMenu2 = m_parts.PopupMenu2;
    Adiciona1 = m_parts.Adiciona1;
    Modifica1 = m_parts.Modifica1;
    Exclui1 = m_parts.Exclui1;
    Panel_ToolBar = m_parts.toolbar.Panel_ToolBar;
    Panel_TopToolBar = m_parts.toolbar.Panel_TopToolBar;
    ToolBar1 = m_parts.toolbar.ToolBar1;
    Bevel_Panel = m_parts.toolbar.Bevel_Panel;
    B_Novo = m_parts.B_Novo;
    B_Grava = m_parts.B_Grava;
    B_Sair = m_parts.B_Sair;

    connectGuarded(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(B_Novo); });
    connectGuarded(B_Grava, &QAbstractButton::clicked, this, [this] { B_GravaClick(B_Grava); });
    connectGuarded(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(B_Sair); });
    connectGuarded(Novo1, &QAction::triggered, this, [this] { Novo1Click(Novo1); });
    connectGuarded(Grava1, &QAction::triggered, this, [this] { Grava1Click(Grava1); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    m_keyPreview =
        new KeyPreview(this, [this](QObject* sender, int& key) { FormKeyPress(sender, key); });
}

DetailGridBase::~DetailGridBase() = default;

void DetailGridBase::bindExit(DbEdit* edit, ExitHandlers::Handler handler) {
    m_exits.bind(edit, this, std::move(handler));
}

// ---- uses

void DetailGridBase::readRestrictions() {
    const UserRestrictions r = UserRestrictions::read();
    NO_Insert = r.noInsert;
    NO_Update = r.noUpdate;
    NO_Delete = r.noDelete;
}

void DetailGridBase::restoreSavedObjects() {
    if (SavedObjectsCount > 0)
        OnShow = restoreSaved(SavedObjects, SavedObjectsCount);
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

void DetailGridBase::showModalAndCancel() {
    exec();
    // Whatever was not saved goes: the caller's query leaves every use in browse mode.
    if (MainTable && MainTable->isEditing())
        MainTable->cancel();
}

void DetailGridBase::AlteraRegistro(Query* MTable) {
    MainTable = MTable;
    readRestrictions();
    // An earlier read-only edit is undone first, as an insert does, so that this edit saves
    // the real states and not the locked ones.
    restoreSavedObjects();
    SaveObjectsNow = NO_Update;
    Altera();
    showModalAndCancel();
}

void DetailGridBase::deleteRecordOf(Query* MTable) {
    MainTable = MTable;
    try {
        runSaveTransaction(MainTable->database(), [this] {
            MainTable->deleteRecord();
            MainTable->applyUpdates();
            OnCommit(true);
        });
    } catch (...) {
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
}

// ---- record operations

void DetailGridBase::Novo() {
    MainTable->insert();
}

void DetailGridBase::Altera() {
    MainTable->edit();
}

void DetailGridBase::Grava() {
    try {
        runSaveTransaction(MainTable->database(), [this] {
            MainTable->post();
            MainTable->applyUpdates();
            OnCommit(false);
        });
    } catch (...) {
        // The record stays on screen, in edit, for the user to correct.
        if (!MainTable->isEditing()) {
            try {
                MainTable->edit();
            } catch (...) {
                // The save's own failure is the one the user must see.
            }
        }
        throw;
    }
    MainTable->commitUpdates();
}

void DetailGridBase::Cancela() {
    MainTable->cancelUpdates();
}

void DetailGridBase::runExitOf(QWidget* focusedWidget) {
    QPointer<QWidget> focused = focusedWidget;
    QPointer<DbEdit> edit = qobject_cast<DbEdit*>(focusedWidget);
    ExitHandlers::Handler kept;
    if (edit)
        kept = m_exits.take(edit);
    const auto restore = qScopeGuard([&] {
        if (edit)
            m_exits.give(edit, kept);
        if (canTakeFocus(focused))
            focused->setFocus(Qt::OtherFocusReason);
    });
    if (focused)
        focused->clearFocus();
    if (kept)
        kept(edit);
}

void DetailGridBase::askToSaveOnClose(CloseAction& Action, const QString& question,
                                      const std::function<void()>& save) {
    if (!MainTable->cachedUpdates() ||
        !(MainTable->updatesPending() || RegistroAlterado(MainTable)))
        return;
    const int answer =
        Dialogs::messageDlg(question, Dialogs::Kind::Confirmation, Dialogs::Buttons::YesNoCancel);
    if (answer == ModalResult::Yes) {
        save();
    } else if (answer == ModalResult::No) {
        Cancela();
    } else {
        Action = CloseAction::None;
    }
}

// ---- handlers

void DetailGridBase::B_SairClick(QObject*) {
    close();
}

void DetailGridBase::Novo1Click(QObject*) {
    B_Novo->click();
}

void DetailGridBase::Grava1Click(QObject*) {
    B_Grava->click();
}

void DetailGridBase::Sair1Click(QObject*) {
    B_Sair->click();
}

void DetailGridBase::FormShow(QObject* Sender) {
    ScreenForm::FormShow(Sender);
    // A field that cannot take the focus now is skipped, never an obstacle to showing.
    if (canTakeFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void DetailGridBase::FormActivate(QObject* Sender) {
    ScreenForm::FormActivate(Sender);
    if (!SaveObjectsNow)
        return;
    if (!isVisible())
        show();
    SavedObjectsCount = saveAndLock(this, SavedObjects, OnShow, B_Sair, Sair1);
    OnShow = nullptr;
    SaveObjectsNow = false;
}

void DetailGridBase::FormKeyPress(QObject*, int& Key) {
    if (!isEnterKey(Key))
        return;
    QWidget* focused = focusWidget();
    if (isMemo(focused))
        return;
    if (isDataGrid(focused)) {
        selectNextColumn(static_cast<DbGrid*>(focused));
        return;
    }
    Key = 0;
    selectNextControl();
}

} // namespace vorta
