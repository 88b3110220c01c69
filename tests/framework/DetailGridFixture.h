#pragma once

// What the tests of both detail screen bases share: the caller's list of items, an error
// recorder and the ways a user types and moves the focus.

#include "Application.h"
#include "Query.h"
#include "UiDriving.h"
#include "UpdateSql.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QTest>

#include <exception>
#include <initializer_list>

namespace vorta::test::detailgrid {

using test::ErrorRecorder;
using test::focus;
using test::typeInto;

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
