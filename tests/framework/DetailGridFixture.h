#pragma once

// What the tests of both detail screen bases share: the items' tables, the caller's list of
// items, the detail screen of an item, an error recorder and the ways a user types and moves
// the focus.

#include "Application.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "Dialogs.h"
#include "FormParts.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UiDriving.h"
#include "UpdateSql.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>
#include <utility>

namespace vorta::test::detailgrid {

using test::ErrorRecorder;
using test::focus;
using test::typeInto;

// A fresh database with the items and their parts, as "Data_Base": items 1 Parafuso and
// 2 Arruela; item 1 has the first PARTS of Cabeça, Rosca and Ponta.
class ItemTables {
public:
    explicit ItemTables(int parts) : m_tdb(TestDatabase::Seed::Empty) {
        db().exec(QStringLiteral("CREATE TABLE vorta.t_item (id NUMERIC(6,0) NOT NULL PRIMARY "
                                 "KEY, nome VARCHAR(20) NOT NULL UNIQUE, qtde NUMERIC(12,2), "
                                 "obs VARCHAR(200))"));
        // SQLite takes no schema in REFERENCES: the parent is looked up in the child's schema.
        const QString parent =
            m_tdb.isPostgres() ? QStringLiteral("vorta.t_item") : QStringLiteral("t_item");
        db().exec(QStringLiteral("CREATE TABLE vorta.t_parte (id NUMERIC(6,0) NOT NULL PRIMARY "
                                 "KEY, item_id NUMERIC(6,0) REFERENCES %1 (id), "
                                 "descricao VARCHAR(20))")
                      .arg(parent));
        db().exec(QStringLiteral("INSERT INTO vorta.t_item (id, nome, qtde, obs) VALUES "
                                 "(1, 'Parafuso', 10, NULL), (2, 'Arruela', 30, 'lisa')"));
        const QStringList names = {QStringLiteral("Cabeça"), QStringLiteral("Rosca"),
                                   QStringLiteral("Ponta")};
        for (int i = 0; i < parts && i < names.size(); ++i) {
            db().exec(QStringLiteral("INSERT INTO vorta.t_parte (id, item_id, descricao) "
                                     "VALUES (?, 1, ?)"),
                      {i + 1, names[i]});
        }
        DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    }
    ~ItemTables() { DatabaseAliases::remove(QStringLiteral("Data_Base")); }
    ItemTables(const ItemTables&) = delete;
    ItemTables& operator=(const ItemTables&) = delete;

    Database& db() { return m_tdb.db(); }
    QString nomeOf(qlonglong id) {
        return db()
            .scalar(QStringLiteral("SELECT nome FROM vorta.t_item WHERE id = ?"), {id})
            .toString();
    }
    int itemCount() {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.t_item")).toInt();
    }
    // The user DEMO may or may not update.
    void restrictUpdate(bool on) {
        db().exec(QStringLiteral("DELETE FROM vorta.usuario_restricao"));
        if (on)
            db().exec(QStringLiteral("INSERT INTO vorta.usuario_restricao (usuario, no_insert, "
                                     "no_update, no_delete) VALUES ('DEMO', 0, 1, 0)"));
    }

private:
    TestDatabase m_tdb;
};

// The caller's list of items (items 1 Parafuso and 2 Arruela; item 1 has a part, so the
// server refuses to delete it), with its update statements.
struct Lista {
    Query query;
    UpdateSql update;
    qlonglong nextId = 10;

    Lista() {
        query.setObjectName(QStringLiteral("MainTable"));
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSqlText(
            QStringLiteral("SELECT id, nome, qtde, obs FROM vorta.t_item ORDER BY id"));
        query.setCachedUpdates(true);
        update.setInsertSql({QStringLiteral("INSERT INTO vorta.t_item (id, nome, qtde, obs) "
                                            "VALUES (:id, :nome, :qtde, :obs)")});
        update.setModifySql({QStringLiteral("UPDATE vorta.t_item SET nome = :nome, qtde = :qtde, "
                                            "obs = :obs WHERE id = :OLD_id")});
        update.setDeleteSql({QStringLiteral("DELETE FROM vorta.t_item WHERE id = :OLD_id")});
        query.setUpdateObject(&update);
        query.onNewRecord.connect(
            [this](Query& q) { q.fieldByName(QStringLiteral("id")).setValue(nextId++); });
        query.open();
    }
    bool locate(qlonglong id) { return query.locate(QStringLiteral("id"), id); }
};

// A detail screen of an item on either detail base: name (the first field), quantity (its
// exit refuses a negative one), remarks, a plain data grid and a grid suite's grid of the
// item's parts, a last edit, speed buttons (one designed disabled) and a menu of its own (one
// item designed disabled). The suites add their own controls and handlers.
template <class Base> class DetalheItemBase : public Base {
public:
    DataSource* DS_Item = new DataSource(this);
    Query* Q_Partes = new Query(this);
    DataSource* DS_Partes = new DataSource(this);
    DbEdit* edtNome = new DbEdit(this->clientArea());
    DbEdit* edtQtde = new DbEdit(this->clientArea());
    DbMemo* mmoObs = new DbMemo(this->clientArea());
    DataGrid* DBGridPartes = new DataGrid(this->clientArea());
    DbGrid* cxGridPartes = new DbGrid(this->clientArea());
    DbEdit* edtUltimo = new DbEdit(this->clientArea());
    SpeedButton* btnExtra = new SpeedButton(this->clientArea());
    SpeedButton* btnDesenho = new SpeedButton(this->clientArea());
    QMenu* PopupMenu3 = new QMenu(this);
    QAction* Extra1 = new QAction(this);
    QAction* Extra2 = new QAction(this);
    int shows = 0;
    int qtdeExits = 0;

    explicit DetalheItemBase(Query* lista) {
        this->setObjectName(QStringLiteral("F_DetalheItem"));
        DS_Item->setDataSet(lista);
        const QList<std::pair<QWidget*, QString>> named = {{edtNome, "edtNome"},
                                                           {edtQtde, "edtQtde"},
                                                           {mmoObs, "mmoObs"},
                                                           {DBGridPartes, "DBGridPartes"},
                                                           {cxGridPartes, "cxGridPartes"},
                                                           {edtUltimo, "edtUltimo"},
                                                           {btnExtra, "btnExtra"},
                                                           {btnDesenho, "btnDesenho"}};
        for (const auto& [w, name] : named)
            w->setObjectName(name);
        edtNome->setDataSource(DS_Item);
        edtNome->setDataField(QStringLiteral("nome"));
        edtQtde->setDataSource(DS_Item);
        edtQtde->setDataField(QStringLiteral("qtde"));
        mmoObs->setDataSource(DS_Item);
        mmoObs->setDataField(QStringLiteral("obs"));
        edtUltimo->setDataSource(DS_Item);
        edtUltimo->setDataField(QStringLiteral("obs"));
        Q_Partes->setDatabaseName(QStringLiteral("Data_Base"));
        Q_Partes->setSqlText(QStringLiteral("SELECT id, item_id, descricao FROM vorta.t_parte"));
        DS_Partes->setDataSet(Q_Partes);
        for (DbGrid* grid : {static_cast<DbGrid*>(DBGridPartes), cxGridPartes}) {
            grid->setDataSource(DS_Partes);
            grid->addColumn(QStringLiteral("id"), QStringLiteral("Parte"), 50);
            grid->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 120);
        }
        // Designed disabled: the read-only edit must give these back disabled.
        btnDesenho->setEnabled(false);
        Extra1->setObjectName(QStringLiteral("Extra1"));
        Extra2->setObjectName(QStringLiteral("Extra2"));
        Extra2->setEnabled(false);
        PopupMenu3->addAction(Extra1);
        PopupMenu3->addAction(Extra2);

        auto* layout = new QVBoxLayout(this->clientArea());
        for (QWidget* w :
             std::initializer_list<QWidget*>{edtNome, edtQtde, mmoObs, DBGridPartes, cxGridPartes,
                                             edtUltimo, btnExtra, btnDesenho})
            layout->addWidget(w);
        this->resize(525, 600);

        this->bindExit(edtQtde, [this](QObject*) { edtQtdeExit(); });
        Q_Partes->open();
    }

    void FormShow(QObject* Sender) override {
        Base::FormShow(Sender);
        ++shows;
    }

    void edtQtdeExit() {
        ++qtdeExits;
        const Field* qtde = edtQtde->field();
        if (qtde && !qtde->isNull() && qtde->asFloat() < 0) {
            Dialogs::messageDlg(QStringLiteral("Quantidade inválida!"), Dialogs::Kind::Warning,
                                Dialogs::Buttons::Ok);
            edtQtde->setFocus();
            throw Abort();
        }
    }
};

// What the read-only edit touches: enabled states of the buttons and menu items, the plain
// grid's read-only flag.
template <class Screen> QMap<QString, bool> lockStates(Screen& s) {
    QMap<QString, bool> states;
    for (QObject* o : std::initializer_list<QObject*>{
             s.B_Novo, s.B_Grava, s.B_Sair, s.btnExtra, s.btnDesenho, s.Novo1, s.Grava1, s.Sair1,
             s.Adiciona1, s.Modifica1, s.Exclui1, s.Extra1, s.Extra2})
        states[o->objectName()] = o->property("enabled").toBool();
    states[QStringLiteral("DBGridPartes read-only")] = s.DBGridPartes->isReadOnly();
    return states;
}

} // namespace vorta::test::detailgrid
