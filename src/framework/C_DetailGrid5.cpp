#include "C_DetailGrid5.h"

#include "DataGrid.h"
#include "DatabaseError.h"
#include "DbEdit.h"
#include "Dialogs.h"
#include "Query.h"
#include "TitleSort.h"
#include "U_VORTA.h"
#include "UserRestrictions.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace vorta {

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent) : ScreenForm(parent) {
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    resize(525, 347);

    m_parts = DetailParts::create(this, 65, QKeySequence(Qt::Key_Return));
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
    siLang_F_DetailGrid5 = new QObject(this);
    siLang_F_DetailGrid5->setObjectName(QStringLiteral("siLang_F_DetailGrid5"));

    connectGuarded(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(B_Novo); });
    connectGuarded(B_Grava, &QAbstractButton::clicked, this, [this] { B_GravaClick(B_Grava); });
    connectGuarded(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(B_Sair); });
    connectGuarded(Novo1, &QAction::triggered, this, [this] { Novo1Click(Novo1); });
    connectGuarded(Grava1, &QAction::triggered, this, [this] { Grava1Click(Grava1); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    m_keyPreview =
        new KeyPreview(this, [this](QObject* sender, int& key) { FormKeyPress(sender, key); });

    TF_DetailGrid5::retranslateUi();
    TF_DetailGrid5::FormCreate(this);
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

void TF_DetailGrid5::bindExit(DbEdit* edit, ExitHandlers::Handler handler) {
    m_exits.bind(edit, this, std::move(handler));
}

// ---- uses

void TF_DetailGrid5::readRestrictions() {
    const UserRestrictions r = UserRestrictions::read();
    NO_Insert = r.noInsert;
    NO_Update = r.noUpdate;
    NO_Delete = r.noDelete;
}

void TF_DetailGrid5::restoreSavedObjects() {
    if (SavedObjectsCount > 0)
        OnShow = restoreSaved(SavedObjects, SavedObjectsCount);
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

void TF_DetailGrid5::showModalAndCancel() {
    exec();
    // Whatever was not saved goes: the caller's query leaves every use in browse mode.
    if (MainTable && MainTable->isEditing())
        MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(Query* MTable) {
    MainTable = MTable;
    readRestrictions();
    restoreSavedObjects();
    Novo();
    showModalAndCancel();
}

void TF_DetailGrid5::AlteraRegistro(Query* MTable) {
    MainTable = MTable;
    readRestrictions();
    // An earlier read-only edit is undone first, as an insert does, so that this edit saves
    // the real states and not the locked ones.
    restoreSavedObjects();
    SaveObjectsNow = NO_Update;
    Altera();
    showModalAndCancel();
}

void TF_DetailGrid5::ExcluiRegistro(Query* MTable, bool Pergunta, int Retorno) {
    const int answer =
        Pergunta ? Dialogs::messageDlg(tr("Deseja excluir registro?"), Dialogs::Kind::Confirmation,
                                       Dialogs::Buttons::YesNo)
                 : Retorno;
    if (answer != ModalResult::Yes)
        return;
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

void TF_DetailGrid5::ConsultaRegistro(Query* MTable) {
    MainTable = MTable;
    QObject* const locked[] = {B_Grava, B_Novo, Grava1, Novo1};
    bool enabled[4];
    for (int i = 0; i < 4; ++i)
        enabled[i] = locked[i]->property("enabled").toBool();
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 4; ++i)
            locked[i]->setProperty("enabled", enabled[i]);
    });
    for (QObject* o : locked)
        o->setProperty("enabled", false);
    exec();
}

// ---- record operations

void TF_DetailGrid5::Novo() {
    MainTable->insert();
}

void TF_DetailGrid5::Altera() {
    MainTable->edit();
}

void TF_DetailGrid5::Grava() {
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

void TF_DetailGrid5::Cancela() {
    MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit() {
    QPointer<QWidget> focused = focusWidget();
    QPointer<DbEdit> edit = qobject_cast<DbEdit*>(focused.data());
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

void TF_DetailGrid5::CliqueTitulo(DbGrid* grid, int column) {
    Query* query = grid->query();
    if (!query)
        throw Error(tr("A grade não tem consulta."));
    sortQueryByField(*query, grid->fieldNameOf(column), WhereMarkerRule::UnlessSortReplaced);
}

// ---- handlers

void TF_DetailGrid5::B_NovoClick(QObject* Sender) {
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

void TF_DetailGrid5::B_SairClick(QObject*) {
    close();
}

void TF_DetailGrid5::Novo1Click(QObject*) {
    B_Novo->click();
}

void TF_DetailGrid5::Grava1Click(QObject*) {
    B_Grava->click();
}

void TF_DetailGrid5::Sair1Click(QObject*) {
    B_Sair->click();
}

void TF_DetailGrid5::FormCreate(QObject*) {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // The control the screen focused while building itself.
    FirstTabField = focusWidget();
}

void TF_DetailGrid5::FormShow(QObject* Sender) {
    ScreenForm::FormShow(Sender);
    if (canTakeFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::FormActivate(QObject* Sender) {
    ScreenForm::FormActivate(Sender);
    if (!SaveObjectsNow)
        return;
    if (!isVisible())
        show();
    SavedObjectsCount = saveAndLock(this, SavedObjects, OnShow, B_Sair, Sair1);
    OnShow = nullptr;
    SaveObjectsNow = false;
}

void TF_DetailGrid5::FormClose(QObject* Sender, CloseAction& Action) {
    ScreenForm::FormClose(Sender, Action);
    if (!MainTable || NO_Update)
        return;
    if (MainTable->isEditing())
        ExecutaOnExit();
    if (!MainTable->cachedUpdates() ||
        !(MainTable->updatesPending() || RegistroAlterado(MainTable)))
        return;
    const int answer =
        Dialogs::messageDlg(tr("Dados alterados. Deseja gravar o registro?"),
                            Dialogs::Kind::Confirmation, Dialogs::Buttons::YesNoCancel);
    if (answer == ModalResult::Yes) {
        Grava();
    } else if (answer == ModalResult::No) {
        Cancela();
    } else {
        Action = CloseAction::None;
    }
}

void TF_DetailGrid5::FormKeyPress(QObject*, int& Key) {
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
