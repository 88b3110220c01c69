/*
 * Runs a modal window that inserts, deletes or views a record of a query handed in by its caller.
 * Each of the three entry points calls ensureCreated first; a delete only asks for confirmation,
 * while the other two show the window. Saving goes through the virtual Grava, which finishes the
 * focused data-bound edit before the base saves, and the buttons and the question on closing use
 * that same path. MainTable is the shared state: without it, closing asks nothing.
 */
#include "C_DetailGrid2.h"

#include "DbEdit.h"
#include "Dialogs.h"
#include "Query.h"

#include <QAction>
#include <QScopeGuard>

namespace vorta {

TF_DetailGrid2::TF_DetailGrid2(QWidget* parent)
    : DetailGridBase(parent, {"F_DetailGrid2",
                              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint,
                              QSize(535, 245), 76, QKeySequence(Qt::ALT | Qt::Key_Return)}) {
    siLang_F_DetailGrid2 = new QObject(this);
    siLang_F_DetailGrid2->setObjectName(QStringLiteral("siLang_F_DetailGrid2"));

    TF_DetailGrid2::retranslateUi();
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::retranslateUi() {
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Grava e insere um novo registro"));
    B_Grava->setText(tr("&Grava"));
    B_Grava->setToolTip(tr("Grava e fecha a tela"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

// ---- uses

void TF_DetailGrid2::NovoRegistro(Query* MTable) {
    // Order matters: Novo takes no argument, so the table and the restrictions must already be in
    // place when it runs.
    ensureCreated();
    restoreSavedObjects();
    MainTable = MTable;
    readRestrictions();
    Novo();
    showModalAndCancel();
}

void TF_DetailGrid2::ExcluiRegistro(Query* MTable) {
    ensureCreated();
    // This base's messages are fixed Portuguese texts, whatever the language.
    const int answer = Dialogs::messageDlg(QStringLiteral("Deseja excluir registro?"),
                                           Dialogs::Kind::Confirmation, Dialogs::Buttons::YesNo);
    if (answer != ModalResult::Yes)
        return;
    deleteRecordOf(MTable);
}

void TF_DetailGrid2::ConsultaRegistro(Query* MTable) {
    ensureCreated();
    MainTable = MTable;
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    // Turns the four back on however exec ends, an exception included, so that a later use of the
    // same window can save again.
    const auto enable = qScopeGuard([this] {
        B_Grava->setEnabled(true);
        B_Novo->setEnabled(true);
        Grava1->setEnabled(true);
        Novo1->setEnabled(true);
    });
    exec();
}

// ---- record operations

void TF_DetailGrid2::Novo() {
    DetailGridBase::Novo();
}

void TF_DetailGrid2::Grava() {
    // The edit comes first so that text still in the control is in its field when the base saves;
    // if its validation throws, nothing is saved.
    ExecutaOnExit();
    DetailGridBase::Grava();
}

void TF_DetailGrid2::ExecutaOnExit() {
    // Only a data-bound edit is made to finish here.
    if (auto* edit = qobject_cast<DbEdit*>(focusWidget()))
        runExitOf(edit);
}

// ---- handlers

void TF_DetailGrid2::B_NovoClick(QObject* Sender) {
    Grava();
    Novo();
    // The screen prepares the new record as when the window opened.
    if (const auto handler = OnShow)
        handler(Sender);
}

void TF_DetailGrid2::B_GravaClick(QObject*) {
    // close is reached only when Grava returns; an exception leaves the window open.
    Grava();
    close();
}

void TF_DetailGrid2::FormCreate(QObject*) {
    // A handler the screen set before its first use stays.
    if (!OnCommit)
        OnCommit = [](bool) {};
    if (!OnCancel)
        OnCancel = [] {};
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormClose(QObject* Sender, CloseAction& Action) {
    ScreenForm::FormClose(Sender, Action);
    // With no table, or when the user may not update, the window closes without a question.
    if (!MainTable || NO_Update)
        return;
    askToSaveOnClose(Action, QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                     [this] { Grava(); });
}

} // namespace vorta
