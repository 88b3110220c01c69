/*
 * Runs one record of a caller's query through a modal window, for inserting, deleting or looking.
 * The insert and look-only uses point MainTable at that query before showing the window, and the
 * handlers then act on it. Saving first runs the focused control's exit, because text still being
 * typed reaches its field only there. Closing goes through the same step and then offers to save.
 */
#include "C_DetailGrid5.h"

#include "DataGrid.h"
#include "DatabaseError.h"
#include "Dialogs.h"
#include "Query.h"
#include "TitleSort.h"

#include <QAction>
#include <QScopeGuard>

namespace vorta {

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent)
    : DetailGridBase(parent, {"F_DetailGrid5",
                              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                  Qt::MSWindowsFixedSizeDialogHint,
                              QSize(525, 347), 65, QKeySequence(Qt::Key_Return)}) {
    siLang_F_DetailGrid5 = new QObject(this);
    siLang_F_DetailGrid5->setObjectName(QStringLiteral("siLang_F_DetailGrid5"));

    // Virtual calls in a constructor stop at this class, so a derived screen has to set its own
    // texts itself.
    TF_DetailGrid5::retranslateUi();
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

void TF_DetailGrid5::retranslateUi() {
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Gravar e inserir um registro"));
    B_Grava->setText(tr("&Grava"));
    B_Grava->setToolTip(tr("Gravar e fechar a tela"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

// ---- uses

void TF_DetailGrid5::NovoRegistro(Query* MTable) {
    ensureCreated();
    MainTable = MTable;
    readRestrictions();
    restoreSavedObjects();
    Novo();
    showModalAndCancel();
}

void TF_DetailGrid5::ExcluiRegistro(Query* MTable, bool Pergunta, int Retorno) {
    ensureCreated();
    // Without the question, Retorno is compared as if the user had answered: 6 deletes, while 7 or
    // 0 leaves the record alone.
    const int answer =
        Pergunta ? Dialogs::messageDlg(tr("Deseja excluir registro?"), Dialogs::Kind::Confirmation,
                                       Dialogs::Buttons::YesNo)
                 : Retorno;
    if (answer != ModalResult::Yes)
        return;
    deleteRecordOf(MTable);
}

void TF_DetailGrid5::ConsultaRegistro(Query* MTable) {
    ensureCreated();
    MainTable = MTable;
    QObject* const locked[] = {B_Grava, B_Novo, Grava1, Novo1};
    bool enabled[4];
    for (int i = 0; i < 4; ++i)
        enabled[i] = locked[i]->property("enabled").toBool();
    // The states are read before anything is locked and put back even if exec throws, so a button
    // that was already disabled stays disabled afterwards.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 4; ++i)
            locked[i]->setProperty("enabled", enabled[i]);
    });
    for (QObject* o : locked)
        o->setProperty("enabled", false);
    exec();
}

// ---- record operations

void TF_DetailGrid5::ExecutaOnExit() {
    runExitOf(focusWidget());
}

void TF_DetailGrid5::CliqueTitulo(DbGrid* grid, int column) {
    Query* query = grid->query();
    if (!query)
        throw Error(tr("A grade não tem consulta."));
    sortQueryByField(*query, grid->fieldNameOf(column), WhereMarkerRule::UnlessSortReplaced);
}

// ---- handlers

void TF_DetailGrid5::B_NovoClick(QObject* Sender) {
    // The order matters: a refusal thrown by the exit validation skips both the save and the new
    // record, and the user stays on the faulty value.
    ExecutaOnExit();
    Grava();
    Novo();
    // The screen prepares the new record as when the window opened.
    if (const auto handler = OnShow)
        handler(Sender);
}

void TF_DetailGrid5::B_GravaClick(QObject*) {
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::FormCreate(QObject*) {
    // A handler the screen set before its first use stays.
    if (!OnCommit)
        OnCommit = [](bool) {};
    if (!OnCancel)
        OnCancel = [] {};
    // The control the screen focuses while building itself: known at the first show, since a
    // derived screen builds its controls after this runs.
    FirstTabField = focusWidget();
    m_captureFirstTabField = true;
}

void TF_DetailGrid5::FormClose(QObject* Sender, CloseAction& Action) {
    ScreenForm::FormClose(Sender, Action);
    if (!MainTable || NO_Update)
        return;
    // Runs before the question, so that the last typed text is already in its field when the user
    // chooses to save. Outside an edit there is nothing to hand over.
    if (MainTable->isEditing())
        ExecutaOnExit();
    askToSaveOnClose(Action, tr("Dados alterados. Deseja gravar o registro?"), [this] { Grava(); });
}

} // namespace vorta
