/*
 * Plays one user of a load run: it works the batch list, batch and requisition screens with clicks
 * and keys and journals the outcome of its actions. executa() connects, opens the list, waits for
 * the start signal and then takes turns, in which abreLote() opens a drawn batch and hands its
 * screen to an action method. The screens are modal, so their handlers run inside the click that
 * opened them. Errors and messages pile up during the run; an action notes their counts beforehand
 * and recusa() looks only at what came later.
 */
#include "Cliente.h"

#include "Carga.h"

#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "Query.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_SolicitacaoCompraLote.h"
#include "U_SolicitacaoCompraLoteDetalhe.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>
#include <random>

namespace vorta::carga {

namespace {

QString texto(const std::exception& e) {
    if (const auto* erro = dynamic_cast<const Error*>(&e))
        return erro->message();
    return QString::fromUtf8(e.what());
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Gives up silently after 200 rounds. Keyboard focus depends on the window being active, so
// callers wait here before typing.
void esperaAtivo(QWidget* w) {
    for (int i = 0; i < 200 && QApplication::activeWindow() != w->window(); ++i) {
        w->activateWindow();
        QCoreApplication::processEvents();
    }
}

// Types a code into an edit and leaves it with Tab, as a user does (its exit runs).
void digita(QWidget* janela, DbEdit* edit, const QString& valor) {
    esperaAtivo(janela);
    // Asks again while events are processed, at most 100 times, because focus may arrive only
    // after the window has become active.
    for (int i = 0; i < 100 && !edit->hasFocus(); ++i) {
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    // Selecting the old text makes the typed code replace it instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, valor);
    QTest::keyClick(edit, Qt::Key_Tab);
}

QVariant campo(const Query& q, const char* nome) {
    return q.fieldByName(QString::fromLatin1(nome)).value();
}

class Cliente {
public:
    // The client number shifts the seed, so clients of one run draw different sequences, while the
    // same seed and client repeat theirs: seed 1 and client 2 give 7921.
    explicit Cliente(const OpcoesCliente& o)
        : m_o(o), m_rng(std::uint32_t(o.semente * 7919 + o.cliente)) {}

    int executa();

private:
    // Draws from 0 to n - 1, both included; n must be at least 1.
    int sorteia(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    void registra(Registro r);
    // Refreshes the list and opens batch LOTE in the batch screen; PASSO runs on it, then the
    // screen is left with "Sair". False when the batch is not listed.
    bool abreLote(int lote, const std::function<void(TF_SolicitacaoCompraLoteDetalhe*)>& passo);
    bool fechado(const TF_SolicitacaoCompraLoteDetalhe* d) const;
    void inclui(TF_SolicitacaoCompraLoteDetalhe* d, int lote);
    void altera(TF_SolicitacaoCompraLoteDetalhe* d, int lote);
    void exclui(TF_SolicitacaoCompraLoteDetalhe* d, int lote);
    void fechaEReabre(TF_SolicitacaoCompraLoteDetalhe* d, int lote);
    // What refused the action that started when the counters were at ERROS and MENSAGENS: an
    // error that reached the handler or a message that is not a question. Empty: nothing did.
    QString recusa(qsizetype erros, qsizetype mensagens) const;
    // Saves the open requisition screen as the user does, timed; a refused save is left
    // without saving (the "save changes?" question answered no).
    void grava(TF_Detalhe_Solicitacao_Compra_Usuario* tela, Registro& r);
    // Marks each quantity with its writer: client 3 writes 300001, then 300002. Values of
    // different clients stay distinct as long as one client draws fewer than 100000.
    double novaQuantidade() { return double(m_o.cliente) * 100000.0 + double(++m_sequencia); }
    // A moment of the user's reading, so that saves of different users overlap.
    void pensa() { QThread::msleep(std::uint32_t(sorteia(15))); }

    OpcoesCliente m_o;
    std::mt19937 m_rng;
    QFile m_diario;
    ScreenPtr<TF_SolicitacaoCompraLote> m_lista;
    // Points at a recorder local to executa(), so it is valid only while that method runs.
    test::MessageRecorder* m_mensagens = nullptr;
    // Filled by the exception handler and never cleared during the run, which lets its size serve
    // as a mark.
    QStringList m_erros;
    // Counts attempts, refused ones included, and decides when the client has done its share.
    int m_gravacoes = 0;
    int m_sequencia = 0;
};

// Flushing after each line keeps the journal complete up to the last action if the process dies.
// "lista" lines report a batch or requisition that did not open as expected and do not count as
// saves.
void Cliente::registra(Registro r) {
    r.cliente = m_o.cliente;
    m_diario.write(QJsonDocument(r.toJson()).toJson(QJsonDocument::Compact) + '\n');
    m_diario.flush();
    if (r.op != QLatin1String("lista"))
        ++m_gravacoes;
}

// A new error wins over messages; otherwise the newest message after the mark is taken.
// Confirmations are passed over because a question such as the one before a deletion is no
// refusal.
QString Cliente::recusa(qsizetype erros, qsizetype mensagens) const {
    if (m_erros.size() > erros)
        return m_erros.last();
    const QList<MessageRecord>& todas = m_mensagens->messages();
    for (qsizetype i = todas.size() - 1; i >= mensagens; --i)
        if (todas.at(i).kind != Dialogs::Kind::Confirmation)
            return todas.at(i).text;
    return {};
}

// Either field alone marks the batch as closed. Both come from the screen's own dataset, so the
// answer is as fresh as what the screen last read.
bool Cliente::fechado(const TF_SolicitacaoCompraLoteDetalhe* d) const {
    return !campo(*d->MainTable, "DATA_FECHAMENTO").isNull() ||
           !campo(*d->MainTable, "USUARIO_FECHAMENTO").toString().trimmed().isEmpty();
}

bool Cliente::abreLote(int lote,
                       const std::function<void(TF_SolicitacaoCompraLoteDetalhe*)>& passo) {
    m_lista->B_LocalizaClick(nullptr);
    Query& q = *m_lista->MainTable;
    const int row = q.findRow(QStringLiteral("ORIGEM;ID_SOLICITACAO_LOTE"),
                              QVariantList{QStringLiteral("L"), lote});
    if (row < 0)
        return false;
    DbGrid* grid = m_lista->cxGridPrincipalDBBandedTableView1;
    // Both the grid's current row and the dataset's record are moved, so that neither points at
    // another batch when B_Altera is clicked.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    q.setRecNo(row);
    test::ModalDriver driver;
    // Must be set before the click below, which does not return until the modal screen has been
    // dealt with.
    driver.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        if (!d) {
            modal->close();
            return;
        }
        passo(d);
        // Questions asked while leaving are answered no, so nothing is saved by accident. Hiding
        // the screen is the last resort when "Sair" does not close it; otherwise the modal loop
        // would go on and the client would hang.
        m_mensagens->setDefaultAnswer(ModalResult::No);
        if (d->isVisible())
            d->B_Sair->click();
        if (d->isVisible())
            d->hide();
        m_mensagens->setDefaultAnswer(ModalResult::None);
    });
    m_lista->B_Altera->click();
    return driver.finished();
}

void Cliente::grava(TF_Detalhe_Solicitacao_Compra_Usuario* tela, Registro& r) {
    // Marks taken before the click, so that recusa() does not report an older error or message as
    // the reason for this refusal.
    const qsizetype erros = m_erros.size(), mensagens = m_mensagens->count();
    QElapsedTimer t;
    t.start();
    tela->B_Grava->click();
    r.ms = ms(t);
    // A save counts as committed when the screen has closed itself; one that is still visible was
    // refused.
    r.ok = !tela->isVisible();
    if (!r.ok) {
        // Read before "Sair" is clicked, because leaving may add messages that have nothing to do
        // with the refusal.
        r.mensagem = recusa(erros, mensagens);
        m_mensagens->setDefaultAnswer(ModalResult::No);
        tela->B_Sair->click();
        m_mensagens->setDefaultAnswer(ModalResult::None);
        if (tela->isVisible())
            tela->hide();
    }
}

void Cliente::inclui(TF_SolicitacaoCompraLoteDetalhe* d, int lote) {
    Registro r;
    r.op = QStringLiteral("inclui");
    r.lote = lote;
    r.material = 1 + sorteia(kMateriais);
    // Mostly a material of the first item's group, which the batch's rule accepts; now and
    // then any material, which it may refuse.
    const Query& itens = *d->Q_SolicitacaoCompra;
    // Two times in three, when the batch has items, the free draw above is replaced. The first
    // item is the one with the lowest ID_SOLICITACAO_COMPRA, whatever order the rows are shown in.
    if (!itens.isEmpty() && sorteia(3) != 0) {
        const int id = itens.fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).index();
        const int material = itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).index();
        int primeiro = 0;
        for (int i = 1; i < itens.recordCount(); ++i)
            if (itens.valueAt(i, id).toLongLong() < itens.valueAt(primeiro, id).toLongLong())
                primeiro = i;
        const int grupo = grupoDoMaterial(itens.valueAt(primeiro, material).toInt());
        // Steps of kGrupos stay within the group: for group 3 this draws one of 3, 7, 11 up to 39.
        r.material = grupo + kGrupos * sorteia(kMateriais / kGrupos);
    }
    r.quantidade = novaQuantidade();
    test::ModalDriver driver;
    bool aberta = false;
    driver.whenModal([&](QWidget* modal) {
        auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(modal);
        if (!tela) {
            modal->close();
            return;
        }
        aberta = true;
        Query& item = *tela->MainTable;
        // Taken before the save, so a refused inclusion is also journaled with the year and number
        // the screen showed.
        r.ano = campo(item, "ANO_SOLICITACAO").toLongLong();
        r.numero = campo(item, "NUMERO_SOLICITACAO").toLongLong();
        // The material is typed so that the edit's exit runs; quantity and delivery date are set
        // straight on the fields.
        digita(tela, tela->DBEdit2, QString::number(r.material));
        item.fieldByName(QStringLiteral("QUANTIDADE")).setValue(r.quantidade);
        item.fieldByName(QStringLiteral("PREVISAO_ENTREGA"))
            .setValue(QDateTime(QDate::currentDate().addDays(10), QTime(0, 0)));
        pensa();
        grava(tela, r);
    });
    d->btnAdicionarSolicitacao->click();
    // Without an opened screen nothing is journaled, and executa() counts the turn as idle.
    if (aberta)
        registra(r);
}

void Cliente::altera(TF_SolicitacaoCompraLoteDetalhe* d, int lote) {
    Query& itens = *d->Q_SolicitacaoCompra;
    // Nothing to change in an empty batch, so the turn becomes an inclusion; exclui() does the
    // same when it has no candidate.
    if (itens.isEmpty()) {
        inclui(d, lote);
        return;
    }
    const int id = itens.fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).index();
    qlonglong primeiro = -1;
    for (int i = 0; i < itens.recordCount(); ++i) {
        const qlonglong v = itens.valueAt(i, id).toLongLong();
        if (primeiro < 0 || v < primeiro)
            primeiro = v;
    }
    // The first few items are everybody's favourites: several users on one requisition.
    const int row = sorteia(std::min(4, itens.recordCount()));
    itens.setRecNo(row);
    const bool primeiroItem = itens.valueAt(row, id).toLongLong() == primeiro;
    Registro r;
    r.op = QStringLiteral("altera");
    r.lote = lote;
    r.ano = campo(itens, "ANO_SOLICITACAO").toLongLong();
    r.numero = campo(itens, "NUMERO_SOLICITACAO").toLongLong();
    r.quantidade = novaQuantidade();
    // The batch's first item keeps its material: the batch's rule is read from it.
    const int novoMaterial = !primeiroItem && sorteia(3) == 0 ? 1 + sorteia(kMateriais) : 0;
    test::ModalDriver driver;
    bool aberta = false;
    driver.whenModal([&](QWidget* modal) {
        auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(modal);
        if (!tela) {
            modal->close();
            return;
        }
        aberta = true;
        Query& item = *tela->MainTable;
        // The record shown must be the one picked in the list; if not, the line is journaled as
        // "lista" and does not count as a save.
        if (campo(item, "ANO_SOLICITACAO").toLongLong() != r.ano ||
            campo(item, "NUMERO_SOLICITACAO").toLongLong() != r.numero) {
            r.op = QStringLiteral("lista");
            r.mensagem = QStringLiteral("a tela abriu outra solicitação");
        }
        // Read from the opened screen rather than from the list, and before the pause, so it is
        // the value this client's change is based on even if another client saves meanwhile.
        r.quantidadeAnterior = campo(item, "QUANTIDADE").toDouble();
        pensa();
        if (novoMaterial > 0)
            digita(tela, tela->DBEdit2, QString::number(novoMaterial));
        item.fieldByName(QStringLiteral("QUANTIDADE")).setValue(r.quantidade);
        // Read back from the record after any typing, so the journal holds the material that is
        // about to be saved.
        r.material = campo(item, "CODIGO_MATERIAL").toInt();
        grava(tela, r);
    });
    d->btnModificaSolicitacao->click();
    // Not opened: the item was deleted by someone else meanwhile (nothing was saved).
    if (aberta)
        registra(r);
}

void Cliente::exclui(TF_SolicitacaoCompraLoteDetalhe* d, int lote) {
    Query& itens = *d->Q_SolicitacaoCompra;
    const int id = itens.fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).index();
    qlonglong primeiro = -1;
    for (int i = 0; i < itens.recordCount(); ++i) {
        const qlonglong v = itens.valueAt(i, id).toLongLong();
        if (primeiro < 0 || v < primeiro)
            primeiro = v;
    }
    // The item with the lowest id is left out, which protects the seed item and the one the
    // batch's rule is read from. With ids 10, 11 and 12 in rows 0 to 2, the candidates are rows 1
    // and 2.
    QList<int> candidatos;
    for (int i = 0; i < itens.recordCount(); ++i)
        if (itens.valueAt(i, id).toLongLong() != primeiro)
            candidatos << i;
    if (candidatos.isEmpty()) {
        inclui(d, lote);
        return;
    }
    // Limited to the first five candidates, so that several clients often aim at the same item.
    const int row = candidatos.at(sorteia(std::min(int(candidatos.size()), 5)));
    itens.setRecNo(row);
    Registro r;
    r.op = QStringLiteral("exclui");
    r.lote = lote;
    r.ano = campo(itens, "ANO_SOLICITACAO").toLongLong();
    r.numero = campo(itens, "NUMERO_SOLICITACAO").toLongLong();
    r.quantidadeAnterior = campo(itens, "QUANTIDADE").toDouble();
    pensa();
    // Answers the deletion's question with yes; the default is put back right after the click so
    // that later questions are not accepted too.
    m_mensagens->setDefaultAnswer(ModalResult::Yes);
    const qsizetype erros = m_erros.size(), mensagens = m_mensagens->count();
    QElapsedTimer t;
    t.start();
    d->btnExcluiSolicitacao->click();
    r.ms = ms(t);
    m_mensagens->setDefaultAnswer(ModalResult::None);
    r.mensagem = recusa(erros, mensagens);
    // No screen closes here to show success, so the deletion counts as done when neither an error
    // nor a message other than a question appeared.
    r.ok = r.mensagem.isEmpty();
    registra(r);
}

void Cliente::fechaEReabre(TF_SolicitacaoCompraLoteDetalhe* d, int lote) {
    if (d->Q_SolicitacaoCompra->isEmpty())
        return;
    m_mensagens->setDefaultAnswer(ModalResult::Yes);
    // At most two clicks, with the action read from the batch's state before each one. An open
    // batch is closed and, one time in four, reopened at once; a batch found closed is reopened
    // and the turn ends.
    for (int vez = 0; vez < 2; ++vez) {
        Registro r;
        r.op = fechado(d) ? QStringLiteral("reabre") : QStringLiteral("fecha");
        r.lote = lote;
        const qsizetype erros = m_erros.size(), mensagens = m_mensagens->count();
        QElapsedTimer t;
        t.start();
        d->btnFecharReabrir->click();
        r.ms = ms(t);
        r.mensagem = recusa(erros, mensagens);
        r.ok = r.mensagem.isEmpty();
        registra(r);
        // A refused closing (someone closed or reopened meanwhile) ends the turn; half the
        // closed batches mostly stay closed until a closer comes back to them.
        if (!r.ok || r.op == QLatin1String("reabre") || sorteia(4) != 0)
            break;
        pensa();
    }
    m_mensagens->setDefaultAnswer(ModalResult::None);
}

// Returns 0 when the requested number of saves was attempted, and 2 when the journal cannot be
// written or the quota was not reached.
int Cliente::executa() {
    m_diario.setFileName(m_o.diario);
    if (!m_diario.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream(stderr) << "diário não pode ser escrito: " << m_o.diario << "\n";
        return 2;
    }
    const QString conexao = QStringLiteral("vorta-carga-%1").arg(m_o.cliente);
    {
        ConnectOptions options;
        options.user = QStringLiteral("CARGA");
        Database db = Database::open(m_o.url, conexao, options);
        // Sets company 1 for this session. This and the alias below come before any screen is
        // created, so the screens find a ready connection.
        db.callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
        DatabaseAliases::set(QStringLiteral("Data_Base"), db);
    }
    createF_PesquisaGlobal5();
    test::MessageRecorder mensagens;
    m_mensagens = &mensagens;
    // Errors that reach the application's handler are collected instead of shown; the handler
    // holds this object, so it is removed again before executa() ends.
    Application::setExceptionHandler([this](const std::exception& e) { m_erros << texto(e); });

    m_lista = makeScreen<TF_SolicitacaoCompraLote>();
    m_lista->show();
    esperaAtivo(m_lista.get());
    // Every status: empty and closed batches are listed too.
    for (QCheckBox* box :
         {m_lista->chkAguardaAprovacao, m_lista->chkAprovadas, m_lista->chkNaoAprovadas,
          m_lista->chkEmCompras, m_lista->chkCompradas, m_lista->chkIncompletas})
        box->setChecked(true);
    m_lista->B_LocalizaClick(nullptr);

    const QDir pasta = QFileInfo(m_o.diario).absoluteDir();
    // The empty file reports that this client has its list loaded. It then polls, without a time
    // limit, until "inicia" appears in the same folder, so that clients start together and startup
    // stays out of the load.
    QFile pronto(pasta.filePath(QStringLiteral("pronto-%1").arg(m_o.cliente)));
    pronto.open(QIODevice::WriteOnly);
    pronto.close();
    while (!pasta.exists(QStringLiteral("inicia")))
        QThread::msleep(5);

    int tentativas = 0;
    // Ends at the quota or after 2000 turns without a save in total, not in a row, so a client
    // that finds nothing to do cannot run forever.
    for (int volta = 0; m_gravacoes < m_o.gravacoes && tentativas < 2000; ++volta) {
        // Turns 2, 5, 8 and so on of a closing client are kept for closing or reopening.
        const bool fecha = m_o.fechador && volta % 3 == 2;
        const int sorteio = sorteia(10);
        const int lote = 1 + sorteia(m_o.lotes);
        const int antes = m_gravacoes;
        // In an open batch on an ordinary turn, draws 0 to 4 include, 5 to 7 change and 8 or 9
        // delete. A closing client that meets a closed batch reopens it whatever the draw.
        const bool listado = abreLote(lote, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
            if (fecha || (m_o.fechador && fechado(d)))
                fechaEReabre(d, lote);
            else if (fechado(d))
                return; // closed by another user: nothing can change here now
            else if (sorteio < 5)
                inclui(d, lote);
            else if (sorteio < 8)
                altera(d, lote);
            else
                exclui(d, lote);
        });
        if (!listado) {
            Registro r;
            r.op = QStringLiteral("lista");
            r.lote = lote;
            r.mensagem = QStringLiteral("o lote não está na lista");
            registra(r);
        }
        // A short wait gives other clients time to change what made this turn idle.
        if (m_gravacoes == antes) {
            ++tentativas;
            QThread::msleep(10);
        }
    }

    // Torn down in reverse: the list goes first, while the handler, alias and connection it may
    // use still exist.
    m_lista->close();
    m_lista.reset();
    Application::setExceptionHandler({});
    destroyF_PesquisaGlobal5();
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    Database::close(conexao);
    m_mensagens = nullptr;
    if (m_gravacoes < m_o.gravacoes) {
        QTextStream(stderr) << "cliente " << m_o.cliente << ": só " << m_gravacoes << " de "
                            << m_o.gravacoes << " gravações puderam ser tentadas\n";
        return 2;
    }
    return 0;
}

} // namespace

int executaCliente(const OpcoesCliente& opcoes) {
    Cliente cliente(opcoes);
    return cliente.executa();
}

} // namespace vorta::carga
