#pragma once

#include "Language.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAction;
class QFileDialog;
class QMenu;
class QToolButton;
class QUrl;

namespace vorta {

class DataSource;
class DbGrid;
class Query;
class UpdateSql;

// The "Anexos" tab of the requisition screen: the files attached to one requisition, each with
// a description and a send-to-supplier flag. Files are stored whole in the database; the list
// reads everything but their contents, which are fetched only to view one. Every change is a
// short write of its own, committed at once and apart from the requisition's own save.
//
// The screen owns the tab (its parent), opens the list at every show with abreLista, gives the
// two callbacks the add needs, switches it read-only for a requisition that cannot be changed,
// and calls gravaPendente when it closes.
class AnexosSolicitacao : public Retranslatable<QWidget> {
    Q_OBJECT

public:
    // The requisition's key as the screen's row holds it now.
    struct Chave {
        QVariant ano;
        QVariant numero;
    };
    // Step 1 of an add: when the requisition row is being inserted or edited, save it with the
    // screen's save (its checks included) and put it back into edit. A refusal throws (the
    // silent vorta::Abort after its message, or the database's error) and abandons the add.
    using GravaSolicitacao = std::function<void()>;
    // The row's year and number, read after that save (a new requisition gets them there).
    using ChaveSolicitacao = std::function<Chave()>;
    // The open-file dialog: the path picked, empty when cancelled.
    using EscolheArquivo = std::function<QString()>;
    // Opens a file with the desktop's program for its type; does not wait for it.
    using AbreArquivo = std::function<bool(const QUrl& url)>;

    explicit AnexosSolicitacao(QWidget* parent = nullptr);
    ~AnexosSolicitacao() override;

    // ---- what the requisition screen uses
    void setGravaSolicitacao(GravaSolicitacao grava);
    void setChaveSolicitacao(ChaveSolicitacao chave);
    // Closes the list and opens it on the attachments of that requisition (none for a null
    // key). Also reads whether the user may update (NO_Update).
    void abreLista(const QVariant& anoSolicitacao, const QVariant& numeroSolicitacao);
    // A requisition that cannot be changed: no add, delete, description or flag. Viewing stays.
    void setSomenteLeitura(bool somenteLeitura);
    bool somenteLeitura() const;
    // Stores a description being typed (the screen calls it when it closes).
    void gravaPendente();

    // ---- what the desktop provides; replaced in tests
    void setEscolheArquivo(EscolheArquivo escolhe);
    void setAbreArquivo(AbreArquivo abre);
    // Where viewed copies are written; QDir::tempPath() when empty.
    void setPastaTemporaria(const QString& pasta);

    // ---- components
    Query* Q_Anexos;
    UpdateSql* UPD_Anexos;
    DataSource* DS_Anexos;
    QFileDialog* OD_Anexos;
    DbGrid* cxGridAnexos;
    QToolButton* B_AdicionaAnexo;
    QToolButton* B_ExcluiAnexo;
    QToolButton* B_VisualizaAnexo;
    QMenu* PopupMenuAnexos;
    QAction* AdicionaAnexo1;
    QAction* ModificaAnexo1;
    QAction* ExcluiAnexo1;
    QAction* VisualizaAnexo1;

    // ---- handlers
    virtual void B_AdicionaAnexoClick(QObject* Sender);
    virtual void B_ExcluiAnexoClick(QObject* Sender);
    virtual void B_VisualizaAnexoClick(QObject* Sender);
    virtual void Q_AnexosAfterPost(Query& DataSet);
    virtual void Q_AnexosAfterDelete(Query& DataSet);

    // The grid's columns, in order.
    enum Coluna { ColDescricao, ColNomeArquivo, ColEnviaFornecedor, ColUsuario, ColData };

protected:
    void retranslateUi() override;

private:
    void buildQueries();
    void buildGrid();
    void buildButtons();
    void atualizaBotoes();
    void reabreLista();
    void editaLinha(const QVariant& id);
    void aplicaAlteracoes();
    QString escolheArquivoPadrao();

    GravaSolicitacao m_grava;
    ChaveSolicitacao m_chave;
    EscolheArquivo m_escolhe;
    AbreArquivo m_abre;
    QString m_pastaTemporaria;
    QVariant m_ano;
    QVariant m_numero;
    bool m_somenteLeitura = false;
    bool m_semAlteracao = false; // NO_Update of the connected user
};

} // namespace vorta
