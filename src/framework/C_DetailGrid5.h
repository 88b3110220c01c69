#pragma once

#include "DetailParts.h"
#include "ExitHandlers.h"
#include "FormKeys.h"
#include "SavedObjects.h"
#include "ScreenForm.h"

#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace vorta {

class DbEdit;
class DbGrid;
class Query;

// The detail screen base of the batch screen: edits one record of its caller's query, modally.
// New, edit, delete and look-only uses; saving applies the query's cached changes inside a
// transaction. When the user may not update, an edit is read-only: buttons, menu items and
// plain data grids are locked and their states kept for the next insert.
class TF_DetailGrid5 : public ScreenForm {
    Q_OBJECT

public:
    using CommitHandler = std::function<void(bool Deleting)>;
    using CancelHandler = std::function<void()>;

    explicit TF_DetailGrid5(QWidget* parent = nullptr);
    ~TF_DetailGrid5() override;

    // The caller's query of the current use; never owned.
    Query* MainTable = nullptr;
    int ButtonResult = 0;
    // Gets the focus when the window is shown.
    QPointer<QWidget> FirstTabField;
    // Inside the save's transaction, after the changes went to the server, before the commit.
    CommitHandler OnCommit;
    CancelHandler OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* N1;
    QAction* Sair1;
    // For the screen's item grid: attach it there (the shortcuts then act in that grid).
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
    QObject* siLang_F_DetailGrid5;

    // Where the screen puts its controls, under the toolbar.
    QWidget* clientArea() const { return m_parts.client; }
    // Binds the exit handler of a data-bound edit, so that a save can finish the edit being
    // typed in and stop on its refusal (see ExitHandlers).
    void bindExit(DbEdit* edit, ExitHandlers::Handler handler);

    // Inserts a new record into MTable and shows the window modally.
    void NovoRegistro(Query* MTable);
    // Edits MTable's current record, modally; read-only when the user may not update.
    void AlteraRegistro(Query* MTable);
    // Deletes MTable's current record without showing the window; asks first when Pergunta,
    // otherwise takes Retorno as the answer (6, Yes, deletes).
    void ExcluiRegistro(Query* MTable, bool Pergunta, int Retorno);
    // Shows MTable's current record modally with saving disabled.
    void ConsultaRegistro(Query* MTable);

    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    // Makes the focused control hand its text to its field and run its exit validation, as if
    // the user had left it; a refusal passes on.
    void ExecutaOnExit();
    // Sorts the query behind GRID by its column COLUMN (the consultation forms' sort).
    void CliqueTitulo(DbGrid* grid, int column);

    virtual void B_NovoClick(QObject* Sender);
    virtual void B_GravaClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Novo1Click(QObject* Sender);
    virtual void Grava1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
    virtual void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender) override;
    void FormActivate(QObject* Sender) override;
    void FormClose(QObject* Sender, CloseAction& Action) override;
    virtual void FormKeyPress(QObject* Sender, int& Key);

protected:
    void retranslateUi() override;

private:
    void readRestrictions();
    void restoreSavedObjects();
    void showModalAndCancel();

    DetailParts m_parts;
    ExitHandlers m_exits;
    KeyPreview* m_keyPreview;
    QString LogVorta;
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
};

} // namespace vorta
