#pragma once

#include "DetailParts.h"
#include "ExitHandlers.h"
#include "FormKeys.h"
#include "SavedObjects.h"
#include "ScreenForm.h"

#include <QKeySequence>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace vorta {

class DbEdit;
class Query;

// What the two generations of the detail screen base share: the toolbar and menus, the
// restrictions, the read-only edit, the save and delete transactions, closing with changes and
// Enter. Each generation keeps its own uses, captions and messages.
class DetailGridBase : public ScreenForm {
    Q_OBJECT

public:
    using CommitHandler = std::function<void(bool Deleting)>;
    using CancelHandler = std::function<void()>;

    // The caller's query of the current use; never owned.
    Query* MainTable = nullptr;
    int ButtonResult = 0;
    // Gets the focus when the window is shown.
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Inside the save's transaction, after the changes went to the server, before the commit.
    CommitHandler OnCommit;
    CancelHandler OnCancel;

    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* N1;
    QAction* Sair1;
    // For the screen's item grid: attachItemMenu puts it there (the shortcuts then act in that
    // grid, ahead of the window's).
    QMenu* PopupMenu2;
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    SpeedButton* B_Novo;
    SpeedButton* B_Grava;
    SpeedButton* B_Sair;

    // Where the screen puts its controls, under the toolbar.
    QWidget* clientArea() const { return m_parts.client; }
    // Binds the exit handler of a data-bound edit, so that a save can finish the edit being
    // typed in and stop on its refusal (see ExitHandlers).
    void bindExit(DbEdit* edit, ExitHandlers::Handler handler);
    // PopupMenu2 becomes GRID's context menu, and its keys GRID's while it has the focus.
    void attachItemMenu(QWidget* grid);
    // Data-bound edits whose exit signal has a receiver of its own, not bound with bindExit:
    // a save would skip their check. Showing the window reports them (an assertion in debug
    // builds).
    QList<DbEdit*> unboundExits() const;

    // Edits MTable's current record, modally; read-only when the user may not update.
    void AlteraRegistro(Query* MTable);

    void Novo();
    void Altera();
    // Saves the record in a transaction; on failure it stays on screen, in edit.
    void Grava();
    void Cancela();

    virtual void B_NovoClick(QObject* Sender) = 0;
    virtual void B_GravaClick(QObject* Sender) = 0;
    virtual void B_SairClick(QObject* Sender);
    virtual void Novo1Click(QObject* Sender);
    virtual void Grava1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
    void FormShow(QObject* Sender) override;
    void FormActivate(QObject* Sender) override;
    virtual void FormKeyPress(QObject* Sender, int& Key);

protected:
    struct Look {
        const char* objectName;
        Qt::WindowFlags flags;
        QSize size;
        int toolBarHeight;
        QKeySequence enterShortcut;
    };
    DetailGridBase(QWidget* parent, const Look& look);
    ~DetailGridBase() override;

    void readRestrictions();
    void restoreSavedObjects();
    // The read-only edit's lock, when SaveObjectsNow asks for it.
    void lockForReadOnlyEdit();
    void showEvent(QShowEvent* event) override;
    void showModalAndCancel();
    // Deletes MTable's current record and saves at once; undoes the cached changes on failure.
    void deleteRecordOf(Query* MTable);
    // Makes FOCUSED hand its text to its field and run its exit validation, as if the user
    // had left it; the focus comes back afterwards.
    void runExitOf(QWidget* focused);
    // The end of closing with changes: asks QUESTION and saves through SAVE, drops the
    // changes, or keeps the window open.
    void askToSaveOnClose(CloseAction& Action, const QString& question,
                          const std::function<void()>& save);

    int SavedObjectsCount = 0;

private:
    DetailParts m_parts;
    ExitHandlers m_exits;
    KeyPreview* m_keyPreview;
    QString LogVorta;
    TSavedObjects SavedObjects;
    bool SaveObjectsNow = false;
    bool m_dropShowHandlerAfterShow = false;

protected:
    // TF_DetailGrid5 takes FirstTabField from the control focused while the screen was built,
    // which a derived screen does after the base: so at the first show.
    bool m_captureFirstTabField = false;

private:
    void warnOfUnboundExits() const;
};

} // namespace vorta
