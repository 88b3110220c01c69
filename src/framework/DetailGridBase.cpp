#include "DetailGridBase.h"

#include "DataGrid.h"
#include "DbEdit.h"
#include "Dialogs.h"
#include "ItemGridMenu.h"
#include "Query.h"
#include "RecordChanges.h"
#include "UserRestrictions.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace vorta {

DetailGridBase::DetailGridBase(QWidget* parent, const Look& look) : ScreenForm(parent) {
    setObjectName(QString::fromLatin1(look.objectName));
    setWindowFlags(look.flags);
    resize(look.size);

    // DetailParts::create uses the second argument as the width of the three toolbar buttons and
    // the third as the shortcut of Modifica1.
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

void DetailGridBase::attachItemMenu(QWidget* grid) {
    new ItemGridMenu(grid, PopupMenu2);
}

QList<DbEdit*> DetailGridBase::unboundExits() const {
    QList<DbEdit*> unbound;
    const auto edits = findChildren<DbEdit*>();
    // A bound edit has one receiver of its own from bindExit, so it is listed from two receivers
    // on; an edit that is not bound is listed from one on.
    for (DbEdit* edit : edits)
        if (edit->exitReceivers() > (m_exits.isBound(edit) ? 1 : 0))
            unbound << edit;
    return unbound;
}

void DetailGridBase::warnOfUnboundExits() const {
    const QList<DbEdit*> unbound = unboundExits();
    for (const DbEdit* edit : unbound)
        qCritical("%s: the exit check of %s is connected directly; bind it with bindExit, or a "
                  "save skips it",
                  qPrintable(objectName()), qPrintable(edit->objectName()));
    Q_ASSERT_X(unbound.isEmpty(), "DetailGridBase", "exit check not bound with bindExit");
}

// ---- uses

void DetailGridBase::readRestrictions() {
    const UserRestrictions r = UserRestrictions::read();
    NO_Insert = r.noInsert;
    NO_Update = r.noUpdate;
    NO_Delete = r.noDelete;
}

void DetailGridBase::restoreSavedObjects() {
    // With nothing saved, OnShow must stay as it is. Zeroing the count afterwards keeps a second
    // call from restoring the same objects again.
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
    ensureCreated();
    MainTable = MTable;
    readRestrictions();
    // An earlier read-only edit is undone first, as an insert does, so that this edit saves
    // the real states and not the locked ones.
    restoreSavedObjects();
    // Only requests the lock. lockForReadOnlyEdit carries it out once Altera has put the query in
    // edit.
    SaveObjectsNow = NO_Update;
    Altera();
    // Locked before the window shows: nothing can be clicked in between, whether or not the
    // window ever becomes the active one.
    lockForReadOnlyEdit();
    showModalAndCancel();
}

// Works once per request: it clears SaveObjectsNow at the end, so a later activation of the window
// does not save the locked states over the real ones.
void DetailGridBase::lockForReadOnlyEdit() {
    if (!SaveObjectsNow)
        return;
    SavedObjectsCount = saveAndLock(this, SavedObjects, OnShow, B_Sair, Sair1);
    // This show still prepares the window; later ones do not.
    if (isVisible())
        OnShow = nullptr;
    else
        m_dropShowHandlerAfterShow = true;
    SaveObjectsNow = false;
}

void DetailGridBase::deleteRecordOf(Query* MTable) {
    ensureCreated();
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
    // Reached only after the transaction succeeded, since the catch block rethrows.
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
    // Unlike a failed delete, a failed save does not call Cancela, because that would throw away
    // what the user typed.
    try {
        runSaveTransaction(MainTable->database(), [this] {
            MainTable->post();
            MainTable->applyUpdates();
            OnCommit(false);
        });
    } catch (...) {
        // The record stays on screen, in edit, for the user to correct.
        if (!MainTable->isEditing()) {
            // post() can succeed and end the edit before applyUpdates or OnCommit fails, so the
            // record is opened again. If post() itself fails and the query is still editing, this
            // step is skipped.
            try {
                MainTable->edit();
            } catch (...) {
                // The save's own failure is the one the user must see.
            }
        }
        // Rethrows the save's exception, not one from edit(), which ended with the inner catch
        // block.
        throw;
    }
    MainTable->commitUpdates();
}

void DetailGridBase::Cancela() {
    MainTable->cancelUpdates();
}

void DetailGridBase::runExitOf(QWidget* focusedWidget) {
    // What the focused control shows goes to its field first, where a failure stops the action:
    // a text the field refuses (a date like 31/02) is told once, not on leaving the control and
    // again by the save that would follow.
    if (focusedWidget && MainTable && MainTable->isEditing())
        MainTable->updateRecord(*MainTable);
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
    // Closing goes on without a question when the query does not cache updates, or when nothing is
    // pending and the record is unchanged. Either kind of change alone is enough to ask.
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
        // Any answer other than Yes or No, Cancel included, keeps the window open with its
        // changes.
        Action = CloseAction::None;
    }
}

// ---- handlers

void DetailGridBase::B_SairClick(QObject*) {
    close();
}

void DetailGridBase::Novo1Click(QObject*) {
    // Going through the button means a disabled B_Novo also stops the menu item and its shortcut.
    // The two handlers below work the same way.
    B_Novo->click();
}

void DetailGridBase::Grava1Click(QObject*) {
    B_Grava->click();
}

void DetailGridBase::Sair1Click(QObject*) {
    B_Sair->click();
}

void DetailGridBase::showEvent(QShowEvent* event) {
    // The base handles this show before the handler is dropped; the other order would take OnShow
    // away from the show that still needs it.
    ScreenForm::showEvent(event);
    if (m_dropShowHandlerAfterShow) {
        OnShow = nullptr;
        m_dropShowHandlerAfterShow = false;
    }
}

void DetailGridBase::FormShow(QObject* Sender) {
    ScreenForm::FormShow(Sender);
    warnOfUnboundExits();
    // The control the screen focused while building itself, which it did after the base.
    if (m_captureFirstTabField) {
        // Cleared at once, so later shows do not capture whichever control has the focus by then.
        // A FirstTabField already set by the screen takes precedence.
        m_captureFirstTabField = false;
        if (!FirstTabField)
            FirstTabField = focusWidget();
    }
    // A field that cannot take the focus now is skipped, never an obstacle to showing.
    if (canTakeFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void DetailGridBase::FormActivate(QObject* Sender) {
    ScreenForm::FormActivate(Sender);
    // AlteraRegistro locks before showing and so leaves the flag false; its activation ends here.
    if (!SaveObjectsNow)
        return;
    if (!isVisible())
        show();
    lockForReadOnlyEdit();
}

void DetailGridBase::FormKeyPress(QObject*, int& Key) {
    enterAsTab(Key, MemoKeepsEnter);
}

} // namespace vorta
