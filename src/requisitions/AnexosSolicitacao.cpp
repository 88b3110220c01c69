/*
 * Lists the files attached to one purchase requisition, identified by year and number, in a grid
 * over a cached-updates query. Edits and deletions go through that query, and its after-post and
 * after-delete handlers store each one at once in a transaction of its own. Adding takes another
 * path: the file is inserted straight into the table, the list is read again and the new row is
 * opened for its description. Viewing reads the contents by key, writes a temporary copy and hands
 * it to an opener. Two separate read-only conditions, combined in one place, govern both the query
 * and the commands.
 */
#include "AnexosSolicitacao.h"

#include "ArquivoTemporario.h"

#include "Application.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbGrid.h"
#include "Dialogs.h"
#include "ItemGridMenu.h"
#include "Query.h"
#include "U_VORTA.h"
#include "UpdateSql.h"
#include "UserRestrictions.h"
#include "WaitCursor.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vorta {

namespace {

// Everything but the contents: a requisition with large files lists as fast as one without
// (the contents are read only to view one). By key, so the newest file comes last.
const char* const kLista = R"(SELECT a.id_solicitacao_compra_anexos,
       a.ano_solicitacao,
       a.numero_solicitacao,
       a.nome_arquivo,
       a.observacao,
       a.enviar_fornecedor,
       a.usuario,
       a.data
  FROM vorta_mat.solicitacao_compra_anexos a
 WHERE a.ano_solicitacao = :ano_solicitacao
   AND a.numero_solicitacao = :numero_solicitacao
 ORDER BY a.id_solicitacao_compra_anexos)";

// The placeholders are positional, so the value list in B_AdicionaAnexoClick must follow this
// column order. OBSERVACAO is absent: the description is typed after the insert and stored through
// kModifica.
const char* const kInsere = R"(insert into VORTA_MAT.SOLICITACAO_COMPRA_ANEXOS
  (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo, anexo,
   enviar_fornecedor, usuario, data)
values
  (?, ?, ?, ?, ?, ?, ?, ?))";

// Sets just the two columns the grid leaves editable. The row is matched by its key alone, so a
// change made meanwhile to its other columns does not stop the update.
const char* const kModifica = R"(UPDATE VORTA_MAT.SOLICITACAO_COMPRA_ANEXOS
   SET OBSERVACAO = :OBSERVACAO,
       ENVIAR_FORNECEDOR = :ENVIAR_FORNECEDOR
 WHERE ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS)";

const char* const kExclui = R"(DELETE FROM VORTA_MAT.SOLICITACAO_COMPRA_ANEXOS
 WHERE ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS)";

const char* const kConteudo = R"(SELECT a.anexo
  FROM vorta_mat.solicitacao_compra_anexos a
 WHERE a.id_solicitacao_compra_anexos = ?)";

// The key is drawn before the insert, so the add command already knows which row to look for once
// the list is read again.
const char* const kSequencia = "VORTA_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS";

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

// Without a focus policy a click leaves the focus in the grid, so a cell editor may still be open
// when a command runs. That is why adding calls gravaPendente first and deleting cancels the edit.
QToolButton* botao(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(28, 28);
    return button;
}

void mostraErro(const QString& texto) {
    Dialogs::messageDlg(texto, Dialogs::Kind::Error, Dialogs::Buttons::Ok);
}

} // namespace

// The build order matters: the grid is given DS_Anexos, the menu is attached to the grid, and
// retranslateUi and atualizaBotoes touch objects from all three build steps.
AnexosSolicitacao::AnexosSolicitacao(QWidget* parent) : Retranslatable<QWidget>(parent) {
    setObjectName(QStringLiteral("AnexosSolicitacao"));
    buildQueries();
    buildGrid();
    buildButtons();

    auto* botoes = new QVBoxLayout;
    botoes->setContentsMargins(2, 2, 2, 2);
    botoes->setSpacing(2);
    botoes->addWidget(B_AdicionaAnexo);
    botoes->addWidget(B_ExcluiAnexo);
    botoes->addWidget(B_VisualizaAnexo);
    botoes->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGridAnexos, 1);
    layout->addLayout(botoes);

    m_abre = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    AnexosSolicitacao::retranslateUi();
    atualizaBotoes();
}

AnexosSolicitacao::~AnexosSolicitacao() = default;

void AnexosSolicitacao::buildQueries() {
    Q_Anexos = new Query(this);
    Q_Anexos->setObjectName(QStringLiteral("Q_Anexos"));
    Q_Anexos->setDatabaseName(DatabaseAliases::dataBase());
    // With cached updates a post or delete stays in the query's cache until aplicaAlteracoes sends
    // it, so the two handlers connected below are what makes a change reach the database.
    Q_Anexos->setCachedUpdates(true);
    Q_Anexos->setSqlText(sql(kLista));
    // Gets no insert statement, because rows never enter through the query; the add command writes
    // them with kInsere.
    UPD_Anexos = new UpdateSql(this);
    UPD_Anexos->setObjectName(QStringLiteral("UPD_Anexos"));
    UPD_Anexos->setModifySql({sql(kModifica)});
    UPD_Anexos->setDeleteSql({sql(kExclui)});
    Q_Anexos->setUpdateObject(UPD_Anexos);
    DS_Anexos = new DataSource(this);
    DS_Anexos->setObjectName(QStringLiteral("DS_Anexos"));
    DS_Anexos->setDataSet(Q_Anexos);

    // A file enters only through the add command, never as a row typed into the grid.
    Q_Anexos->beforeInsert.connect([](Query&) { throw Abort(); });
    Q_Anexos->afterPost.connect([this](Query& q) { Q_AnexosAfterPost(q); });
    Q_Anexos->afterDelete.connect([this](Query& q) { Q_AnexosAfterDelete(q); });
    // Both signals are needed: whether a file can be deleted or viewed depends on the current row,
    // which changes when the list is reloaded as well as when the user moves through it.
    connect(Q_Anexos, &Query::rowsReset, this, [this] { atualizaBotoes(); });
    connect(Q_Anexos, &Query::currentRowChanged, this, [this] { atualizaBotoes(); });

    OD_Anexos = new QFileDialog(this);
    OD_Anexos->setObjectName(QStringLiteral("OD_Anexos"));
    OD_Anexos->setFileMode(QFileDialog::ExistingFile);
    OD_Anexos->setAcceptMode(QFileDialog::AcceptOpen);
}

// The order of the columns is relied on elsewhere: retranslateUi sets the captions by position,
// which is why they are empty here, and editaLinha goes to the description through ColDescricao. A
// column added or moved needs those changed too.
void AnexosSolicitacao::buildGrid() {
    auto* grid = new DbGrid(this);
    cxGridAnexos = grid;
    grid->setObjectName(QStringLiteral("cxGridAnexos"));
    GridColumn descricao = GridColumn::make(QStringLiteral("OBSERVACAO"), QString(), 250);
    descricao.readOnly = false;
    grid->addColumn(descricao);
    grid->addColumn(GridColumn::make(QStringLiteral("NOME_ARQUIVO"), QString(), 200));
    GridColumn envia = GridColumn::make(QStringLiteral("ENVIAR_FORNECEDOR"), QString(), 110);
    envia.kind = GridColumn::Kind::CheckBox;
    envia.readOnly = false;
    // These are the values stored in ENVIAR_FORNECEDOR. The add command inserts 1, so a new file
    // starts out checked.
    envia.checkedValue = QStringLiteral("1");
    envia.uncheckedValue = QStringLiteral("0");
    grid->addColumn(envia);
    grid->addColumn(GridColumn::make(QStringLiteral("USUARIO"), QString(), 90));
    GridColumn dataColumn = GridColumn::make(QStringLiteral("DATA"), QString(), 80);
    dataColumn.displayFormat = QStringLiteral("dd/mm/yyyy");
    grid->addColumn(dataColumn);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->setTabKeyNavigation(true);
    grid->setDataSource(DS_Anexos);
}

// Each command can be given by a button or by a menu action, and both run the same handler.
// atualizaBotoes must therefore enable and disable them in pairs.
void AnexosSolicitacao::buildButtons() {
    B_AdicionaAnexo = botao(this, "B_AdicionaAnexo");
    B_AdicionaAnexo->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    B_ExcluiAnexo = botao(this, "B_ExcluiAnexo");
    B_ExcluiAnexo->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    B_VisualizaAnexo = botao(this, "B_VisualizaAnexo");
    B_VisualizaAnexo->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    // The tab's own menu: its keys are the grid's only, never the screen's (Insert is the
    // screen's New everywhere else).
    PopupMenuAnexos = new QMenu(this);
    PopupMenuAnexos->setObjectName(QStringLiteral("PopupMenuAnexos"));
    const auto item = [this](const char* name, const QKeySequence& shortcut) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        PopupMenuAnexos->addAction(action);
        return action;
    };
    AdicionaAnexo1 = item("AdicionaAnexo1", QKeySequence(Qt::Key_Insert));
    ModificaAnexo1 = item("ModificaAnexo1", QKeySequence());
    ModificaAnexo1->setVisible(false);
    ModificaAnexo1->setEnabled(false);
    ExcluiAnexo1 = item("ExcluiAnexo1", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    VisualizaAnexo1 = item("VisualizaAnexo1", QKeySequence());
    // The grid's keys are its own while it has the focus, ahead of the screen's menu.
    new ItemGridMenu(cxGridAnexos, PopupMenuAnexos);

    connectGuarded(B_AdicionaAnexo, &QAbstractButton::clicked, this,
                   [this] { B_AdicionaAnexoClick(B_AdicionaAnexo); });
    connectGuarded(B_ExcluiAnexo, &QAbstractButton::clicked, this,
                   [this] { B_ExcluiAnexoClick(B_ExcluiAnexo); });
    connectGuarded(B_VisualizaAnexo, &QAbstractButton::clicked, this,
                   [this] { B_VisualizaAnexoClick(B_VisualizaAnexo); });
    connectGuarded(AdicionaAnexo1, &QAction::triggered, this,
                   [this] { B_AdicionaAnexoClick(AdicionaAnexo1); });
    connectGuarded(ExcluiAnexo1, &QAction::triggered, this,
                   [this] { B_ExcluiAnexoClick(ExcluiAnexo1); });
    connectGuarded(VisualizaAnexo1, &QAction::triggered, this,
                   [this] { B_VisualizaAnexoClick(VisualizaAnexo1); });
}

void AnexosSolicitacao::retranslateUi() {
    B_AdicionaAnexo->setToolTip(tr("Adiciona Anexo"));
    B_ExcluiAnexo->setToolTip(tr("Exclui Anexo"));
    B_VisualizaAnexo->setToolTip(tr("Visualizar Anexo"));
    AdicionaAnexo1->setText(tr("&Adiciona"));
    ModificaAnexo1->setText(tr("&Modifica"));
    ExcluiAnexo1->setText(tr("&Exclui"));
    VisualizaAnexo1->setText(tr("Visualiza Anexo"));
    OD_Anexos->setWindowTitle(tr("Abrir"));
    // Follows the order of the addColumn calls in buildGrid: index 0 is OBSERVACAO, index 4 is
    // DATA. The loop bound below has to match the number of titles.
    const QString titulos[] = {tr("Descrição"), tr("Nome Arquivo"), tr("Envia p/ Fornecedor"),
                               tr("Usuário"), tr("Data")};
    for (int i = 0; i < 5; ++i)
        cxGridAnexos->setColumnCaption(i, titulos[i]);
}

// ---- what the screen sets

void AnexosSolicitacao::setGravaSolicitacao(GravaSolicitacao grava) {
    // The function is called at the start of every add, before a file is chosen. It may be left
    // empty, and then nothing is saved first.
    m_grava = std::move(grava);
}

// Asked for the key after the save, so a year and number assigned by that save are the ones the
// file is stored under. Without it, the key given to abreLista stays in use.
void AnexosSolicitacao::setChaveSolicitacao(ChaveSolicitacao chave) {
    m_chave = std::move(chave);
}

// Replaces the file dialog as the source of the path. An empty path returned by it counts as a
// cancelled choice.
void AnexosSolicitacao::setEscolheArquivo(EscolheArquivo escolhe) {
    m_escolhe = std::move(escolhe);
}

// An empty function brings back the desktop's opener, so m_abre can be called without a check.
void AnexosSolicitacao::setAbreArquivo(AbreArquivo abre) {
    m_abre = abre ? std::move(abre)
                  : AbreArquivo([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

void AnexosSolicitacao::setPastaTemporaria(const QString& pasta) {
    m_pastaTemporaria = pasta;
}

// Either condition is enough: m_somenteLeitura comes from setSomenteLeitura, m_semAlteracao from
// the user's restrictions read in abreLista. Everything that asks about read-only should ask here
// and not test one flag alone.
bool AnexosSolicitacao::somenteLeitura() const {
    return m_somenteLeitura || m_semAlteracao;
}

void AnexosSolicitacao::setSomenteLeitura(bool somenteLeitura) {
    m_somenteLeitura = somenteLeitura;
    // An edit in progress is dropped, not stored, when the list becomes read-only.
    if (somenteLeitura && Q_Anexos->isEditing())
        Q_Anexos->cancel();
    // Passes the combined state, not the parameter: with m_semAlteracao true,
    // setSomenteLeitura(false) still leaves the query read-only.
    Q_Anexos->setReadOnly(this->somenteLeitura());
    atualizaBotoes();
}

void AnexosSolicitacao::atualizaBotoes() {
    const bool leitura = somenteLeitura();
    // The row position starts at 0, so a negative one means there is no current row. The field is
    // read below only when this holds.
    const bool temLinha = Q_Anexos->isActive() && Q_Anexos->recNo() >= 0;
    const bool temChave =
        temLinha && !Q_Anexos->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS")).isNull();
    B_AdicionaAnexo->setEnabled(!leitura);
    AdicionaAnexo1->setEnabled(!leitura);
    B_ExcluiAnexo->setEnabled(!leitura && temChave);
    ExcluiAnexo1->setEnabled(!leitura && temChave);
    // Viewing changes nothing, so it needs a stored row but stays available in read-only mode.
    B_VisualizaAnexo->setEnabled(temChave);
    VisualizaAnexo1->setEnabled(temChave);
    // The check boxes and the description cells follow the query's read-only state.
    cxGridAnexos->viewport()->update();
}

// ---- the list

void AnexosSolicitacao::abreLista(const QVariant& anoSolicitacao,
                                  const QVariant& numeroSolicitacao) {
    // The key is remembered so that reabreLista can run again without arguments. The restriction
    // is read anew at each opening, before the reload that applies it to the query.
    m_ano = anoSolicitacao;
    m_numero = numeroSolicitacao;
    m_semAlteracao = UserRestrictions::read().noUpdate;
    reabreLista();
}

// Discards an edit that was not posted, so a caller that wants to keep it must call gravaPendente
// first. The row position is not restored either; editaLinha does that for a new file.
void AnexosSolicitacao::reabreLista() {
    if (Q_Anexos->isEditing())
        Q_Anexos->cancel();
    Q_Anexos->close();
    // Read-only is lifted only while the query is reopened; the state in force is put back right
    // after open.
    Q_Anexos->setReadOnly(false);
    Q_Anexos->paramByName(QStringLiteral("ano_solicitacao")).setValue(m_ano);
    Q_Anexos->paramByName(QStringLiteral("numero_solicitacao")).setValue(m_numero);
    Q_Anexos->open();
    Q_Anexos->setReadOnly(somenteLeitura());
    atualizaBotoes();
}

// Expects a freshly read list. When the key is not in it, nothing is put into edit mode and the
// focus stays where it was.
void AnexosSolicitacao::editaLinha(const QVariant& id) {
    if (!Q_Anexos->locate(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS"), id))
        return;
    Q_Anexos->edit();
    const QModelIndex celula = cxGridAnexos->model()->index(Q_Anexos->recNo(), ColDescricao);
    cxGridAnexos->setCurrentIndex(celula);
    cxGridAnexos->setFocus(Qt::OtherFocusReason);
}

void AnexosSolicitacao::gravaPendente() {
    // A description still in the cell's editor goes to its row first.
    const auto editores =
        cxGridAnexos->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* editor : editores) {
        // An editor the view has already closed is hidden first and deleted later, so it can still
        // be among the children; its old text must not be written to the row again.
        if (editor->isHidden())
            continue;
        // commitData and closeEditor are protected slots of the view, hence the calls by name. The
        // direct connection makes each finish before the next step, so the text is in the row when
        // post runs.
        QMetaObject::invokeMethod(cxGridAnexos, "commitData", Qt::DirectConnection,
                                  Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(
            cxGridAnexos, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    if (Q_Anexos->isActive() && Q_Anexos->isEditing())
        Q_Anexos->post();
}

// Each change is stored by itself, at once, apart from the requisition's save.
void AnexosSolicitacao::aplicaAlteracoes() {
    try {
        // The guard lives inside the try block, so on a failure it is destroyed before the handler
        // below cancels the cached changes.
        TransactionGuard transacao(Q_Anexos->database());
        Q_Anexos->applyUpdates();
        transacao.commit();
    } catch (...) {
        // The rows show what is stored; the failure tells the user why.
        Q_Anexos->cancelUpdates();
        // Thrown on so the failure is not mistaken for a stored change by whoever posted or
        // deleted.
        throw;
    }
    // The cache is marked as stored only after the database commit has succeeded; in the other
    // order a failed commit would leave rows on screen that were never saved.
    Q_Anexos->commitUpdates();
}

void AnexosSolicitacao::Q_AnexosAfterPost(Query&) {
    aplicaAlteracoes();
}

void AnexosSolicitacao::Q_AnexosAfterDelete(Query&) {
    aplicaAlteracoes();
}

// ---- commands

QString AnexosSolicitacao::escolheArquivoPadrao() {
    // The same dialog object serves every add, so the file chosen last time is cleared first.
    OD_Anexos->selectFile(QString());
    if (OD_Anexos->exec() != QDialog::Accepted)
        return {};
    const QStringList escolhidos = OD_Anexos->selectedFiles();
    return escolhidos.isEmpty() ? QString() : escolhidos.first();
}

// Runs in a fixed order: keep the pending edit, save the requisition, take its key, choose and
// store the file, read the list again. An exception from any step leaves the rest undone,
// including the reload.
void AnexosSolicitacao::B_AdicionaAnexoClick(QObject*) {
    if (somenteLeitura())
        return;
    // A description being typed is kept: the list is read again below.
    gravaPendente();
    // A new requisition is stored first: the file hangs from its year and number.
    if (m_grava)
        m_grava();
    if (m_chave) {
        const Chave chave = m_chave();
        m_ano = chave.ano;
        m_numero = chave.numero;
    }

    // Stays null unless the insert was committed, and so decides at the end whether a row is
    // opened for editing.
    QVariant novo;
    const QString caminho = m_escolhe ? m_escolhe() : escolheArquivoPadrao();
    const QFileInfo info(caminho);
    // A cancelled choice gives an empty path and falls through to the reload, as does a file that
    // no longer exists.
    if (!caminho.isEmpty() && !info.fileName().trimmed().isEmpty() && info.exists()) {
        if (m_ano.isNull() || m_numero.isNull())
            throw Error(tr("A solicitação não tem ano e número: o arquivo não pode ser anexado."));
        bool nomeValido = false;
        // Only the file name is kept, without its folder; the name returned here is the one
        // stored.
        const QString nome = ArquivoTemporario::nomeSeguro(info.fileName(), &nomeValido);
        if (!nomeValido) {
            mostraErro(tr("O nome do arquivo \"%1\" não é válido.").arg(info.fileName()));
        } else {
            QByteArray conteudo;
            QString erro;
            // The whole file is read before a key is drawn or a transaction opened, so an
            // unreadable file uses up neither.
            if (!ArquivoTemporario::le(caminho, conteudo, erro)) {
                mostraErro(tr("Não foi possível ler o arquivo \"%1\":\r%2").arg(caminho, erro));
            } else {
                WaitCursor ampulheta;
                // A double holds whole numbers exactly up to 2 to the 53rd, so within that range
                // the conversion to qint64 for the insert loses nothing.
                const double id = ProximoSequencial(QString::fromLatin1(kSequencia));
                const QString usuario = UsuarioBanco();
                // The server's date at midnight: a file added at 14:35 is stored with 00:00 of the
                // same day.
                const QDateTime hoje = DataHoraServidor().date().startOfDay();
                // The file's bytes go as they are (binary on PostgreSQL, not escaped text).
                const Database db = DatabaseAliases::get(DatabaseAliases::dataBase());
                TransactionGuard transacao(db);
                db.writeBlob(sql(kInsere),
                             {qint64(id), m_ano, m_numero, nome, conteudo, 1, usuario, hoje});
                transacao.commit();
                novo = id;
            }
        }
    }
    // Needed even when no file was added, because the save above may have given the requisition a
    // new year and number.
    reabreLista();
    // The file just added is the row whose description the user types next.
    if (!novo.isNull())
        editaLinha(novo);
}

void AnexosSolicitacao::B_ExcluiAnexoClick(QObject*) {
    // Repeats the conditions under which atualizaBotoes enables the command, so the handler does
    // not depend on the button's state being up to date.
    if (somenteLeitura() || !Q_Anexos->isActive() || Q_Anexos->recNo() < 0 ||
        Q_Anexos->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS")).isNull())
        return;
    if (Dialogs::messageDlg(tr("Deseja excluir o arquivo?"), Dialogs::Kind::Confirmation,
                            Dialogs::Buttons::YesNo) != ModalResult::Yes)
        return;
    // A description being typed goes with its row.
    if (Q_Anexos->isEditing())
        Q_Anexos->cancel();
    // Triggers Q_AnexosAfterDelete, so the row leaves the database now and not with the
    // requisition's save.
    Q_Anexos->deleteRecord();
}

void AnexosSolicitacao::B_VisualizaAnexoClick(QObject*) {
    if (!Q_Anexos->isActive() || Q_Anexos->recNo() < 0)
        return;
    const QVariant id =
        Q_Anexos->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS")).value();
    if (id.isNull())
        return;
    bool nomeValido = false;
    const QString original = Q_Anexos->fieldByName(QStringLiteral("NOME_ARQUIVO")).asString();
    // The stored name becomes part of a path on this computer, so it passes the same check as when
    // a file is added.
    const QString nome = ArquivoTemporario::nomeSeguro(original, &nomeValido);
    if (!nomeValido) {
        mostraErro(tr("O nome do arquivo \"%1\" não é válido.").arg(original));
        return;
    }

    WaitCursor ampulheta;
    QByteArray conteudo;
    {
        std::optional<QByteArray> lido = Q_Anexos->database().readBlob(sql(kConteudo), {id});
        // No value is reported as a stale record, for instance when the row was deleted after the
        // list was read. A file of zero bytes is a different case and goes on.
        if (!lido) {
            // The normal cursor comes back before the message, so the user does not answer it
            // under the wait cursor.
            ampulheta.restore();
            mostraErro(UpdateSql::staleRecordMessage());
            return;
        }
        conteudo = std::move(*lido);
    }
    const QString pasta = m_pastaTemporaria.isEmpty() ? QDir::tempPath() : m_pastaTemporaria;
    QString erro;
    // An empty path means the copy could not be written, with the reason in erro. A written copy
    // is not removed here, since the program opened on it may still be reading; LibExit removes
    // the copies.
    const QString caminho = ArquivoTemporario::gravaCopia(pasta, nome, conteudo, erro);
    conteudo.clear();
    ampulheta.restore();
    if (caminho.isEmpty()) {
        mostraErro(
            tr("Não foi possível criar a cópia temporária do arquivo \"%1\":\r%2").arg(nome, erro));
        return;
    }
    // The program runs on its own; whether it could start is its business.
    m_abre(QUrl::fromLocalFile(caminho));
}

} // namespace vorta
