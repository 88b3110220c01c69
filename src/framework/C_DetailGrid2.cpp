#include "C_DetailGrid2.h"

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

TF_DetailGrid2::TF_DetailGrid2(QWidget* parent) : ScreenForm(parent) {
    setObjectName(QStringLiteral("F_DetailGrid2"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    resize(535, 245);

    m_parts = DetailParts::create(this, 76, QKeySequence(Qt::ALT | Qt::Key_Return));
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
    siLang_F_DetailGrid2 = new QObject(this);
    siLang_F_DetailGrid2->setObjectName(QStringLiteral("siLang_F_DetailGrid2"));

    connectGuarded(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(B_Novo); });
    connectGuarded(B_Grava, &QAbstractButton::clicked, this, [this] { B_GravaClick(B_Grava); });
    connectGuarded(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(B_Sair); });
    connectGuarded(Novo1, &QAction::triggered, this, [this] { Novo1Click(Novo1); });
    connectGuarded(Grava1, &QAction::triggered, this, [this] { Grava1Click(Grava1); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    m_keyPreview =
        new KeyPreview(this, [this](QObject* sender, int& key) { FormKeyPress(sender, key); });

    TF_DetailGrid2::retranslateUi();
    TF_DetailGrid2::FormCreate(this);
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::retranslateUi() {
    // The toolbar keeps its Portuguese captions in every language; the menus follow it.
    B_Novo->setText(tr("&Novo", "B_Novo"));
    B_Novo->setToolTip(tr("Grava e insere um novo registro"));
    B_Grava->setText(tr("&Grava"));
    B_Grava->setToolTip(tr("Grava e fecha a tela"));
    B_Sair->setText(tr("&Sair", "B_Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

void TF_DetailGrid2::bindExit(DbEdit* edit, ExitHandlers::Handler handler) {
    m_exits.bind(edit, this, std::move(handler));
}

// ---- uses

void TF_DetailGrid2::readRestrictions() {
    const UserRestrictions r = UserRestrictions::read();
    NO_Insert = r.noInsert;
    NO_Update = r.noUpdate;
    NO_Delete = r.noDelete;
}

void TF_DetailGrid2::restoreSavedObjects() {
    if (SavedObjectsCount > 0)
        OnShow = restoreSaved(SavedObjects, SavedObjectsCount);
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

void TF_DetailGrid2::showModalAndCancel() {
    exec();
    // Whatever was not saved goes: the caller's query leaves every use in browse mode.
    if (MainTable && MainTable->isEditing())
        MainTable->cancel();
}

void TF_DetailGrid2::NovoRegistro(Query* MTable) {
    restoreSavedObjects();
    MainTable = MTable;
    readRestrictions();
    Novo();
    showModalAndCancel();
}

void TF_DetailGrid2::AlteraRegistro(Query* MTable) {
    MainTable = MTable;
    readRestrictions();
    // An earlier read-only edit is undone first, as an insert does, so that this edit saves
    // the real states and not the locked ones.
    restoreSavedObjects();
    SaveObjectsNow = NO_Update;
    Altera();
    showModalAndCancel();
}

void TF_DetailGrid2::ExcluiRegistro(Query* MTable) {
    // This base's messages are fixed Portuguese texts, whatever the language.
    const int answer = Dialogs::messageDlg(QStringLiteral("Deseja excluir registro?"),
                                           Dialogs::Kind::Confirmation, Dialogs::Buttons::YesNo);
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

void TF_DetailGrid2::ConsultaRegistro(Query* MTable) {
    MainTable = MTable;
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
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
    MainTable->insert();
}

void TF_DetailGrid2::Altera() {
    MainTable->edit();
}

void TF_DetailGrid2::Grava() {
    ExecutaOnExit();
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

void TF_DetailGrid2::Cancela() {
    MainTable->cancelUpdates();
}

void TF_DetailGrid2::ExecutaOnExit() {
    // Only a data-bound edit is made to finish here.
    QPointer<DbEdit> edit = qobject_cast<DbEdit*>(focusWidget());
    if (!edit)
        return;
    ExitHandlers::Handler kept = m_exits.take(edit);
    const auto restore = qScopeGuard([&] {
        if (edit) {
            m_exits.give(edit, kept);
            if (canTakeFocus(edit))
                edit->setFocus(Qt::OtherFocusReason);
        }
    });
    edit->clearFocus();
    if (kept)
        kept(edit);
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
    Grava();
    close();
}

void TF_DetailGrid2::B_SairClick(QObject*) {
    close();
}

void TF_DetailGrid2::Novo1Click(QObject*) {
    B_Novo->click();
}

void TF_DetailGrid2::Grava1Click(QObject*) {
    B_Grava->click();
}

void TF_DetailGrid2::Sair1Click(QObject*) {
    B_Sair->click();
}

void TF_DetailGrid2::FormCreate(QObject*) {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormShow(QObject* Sender) {
    ScreenForm::FormShow(Sender);
    // A field that cannot take the focus now is skipped, never an obstacle to showing.
    if (FirstTabField && FirstTabField->isEnabled() && canTakeFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid2::FormActivate(QObject* Sender) {
    ScreenForm::FormActivate(Sender);
    if (!SaveObjectsNow)
        return;
    if (!isVisible())
        show();
    SavedObjectsCount = saveAndLock(this, SavedObjects, OnShow, B_Sair, Sair1);
    OnShow = nullptr;
    SaveObjectsNow = false;
}

void TF_DetailGrid2::FormClose(QObject* Sender, CloseAction& Action) {
    ScreenForm::FormClose(Sender, Action);
    if (!MainTable || NO_Update)
        return;
    if (!MainTable->cachedUpdates() ||
        !(MainTable->updatesPending() || RegistroAlterado(MainTable)))
        return;
    const int answer =
        Dialogs::messageDlg(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                            Dialogs::Kind::Confirmation, Dialogs::Buttons::YesNoCancel);
    if (answer == ModalResult::Yes) {
        Grava();
    } else if (answer == ModalResult::No) {
        Cancela();
    } else {
        Action = CloseAction::None;
    }
}

void TF_DetailGrid2::FormKeyPress(QObject*, int& Key) {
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
