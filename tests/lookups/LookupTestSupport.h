#pragma once

// What the lookup suites share: a small table of items and the gestures of a user on a lookup
// dialog (typing into the search box, clicking a title, double-clicking a row).
#include "Database.h"
#include "DatabaseAliases.h"
#include "DbGrid.h"
#include "ModalWatchdog.h"
#include "PesquisaSql.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UiChecks.h"
#include "UiDriving.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QList>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace vorta::test {

// Items with accented Portuguese names, a null name and codes whose order differs from the
// order of their values.
inline void createItems(const Database& db) {
    db.exec(QStringLiteral("CREATE TABLE vorta.t_item (codigo NUMERIC(10,0) NOT NULL PRIMARY KEY, "
                           "nome VARCHAR(60), valor NUMERIC(15,4), ativo NUMERIC(1,0))"));
    const QList<QVariantList> rows = {
        {1, QStringLiteral("Parafuso sextavado M8"), 1.5, 1},
        {2, QStringLiteral("Parafuso allen M6"), 0.8, 1},
        {3, QStringLiteral("Porca sextavada M8"), 0.3, 0},
        {4, QStringLiteral("Óleo hidráulico 68"), 25.0, 1},
        {5, QStringLiteral("ÓLEO LUBRIFICANTE SAE 40"), 30.0, 1},
        {6, QStringLiteral("Válvula de esfera 1/2"), 40.0, 0},
        {7, QVariant(), 5.0, 1},
        {8, QStringLiteral("Arruela lisa 5/16"), 0.1, 1},
    };
    for (const QVariantList& row : rows) {
        db.exec(QStringLiteral("INSERT INTO vorta.t_item (codigo, nome, valor, ativo) "
                               "VALUES (?, ?, ?, ?)"),
                row);
    }
}

// Parts of two companies whose names hold LIKE's own characters and whose dates have times
// of day: what a search must read literally, by day and alike on every backend.
inline void createParts(const Database& db) {
    db.exec(QStringLiteral("CREATE TABLE vorta.t_peca (codigo NUMERIC(10,0) NOT NULL PRIMARY KEY, "
                           "empresa NUMERIC(4,0), nome VARCHAR(60), valor NUMERIC(15,4), "
                           "cadastro TIMESTAMP(0))"));
    auto at = [](int y, int m, int d, int h = 0, int min = 0) {
        return QVariant(QDateTime(QDate(y, m, d), QTime(h, min)));
    };
    const QList<QVariantList> rows = {
        {1, 1, QStringLiteral("DESCONTO 50% A VISTA"), 1.5, at(2024, 3, 5)},
        {2, 1, QStringLiteral("DESCONTO 50 REAIS"), 2.0, at(2024, 3, 5, 14, 30)},
        {3, 1, QStringLiteral("CABO_FLEX 2,5"), 10.25, at(2024, 5, 3, 9)},
        {4, 2, QStringLiteral("CABOXFLEX 4"), 0.5, at(2024, 3, 6)},
        {5, 2, QStringLiteral("PASTA C:\\TEMP\\"), 20.0, at(2023, 12, 31, 23, 59)},
        {6, 2, QStringLiteral("O'BRIEN"), QVariant(), QVariant()},
    };
    for (const QVariantList& row : rows) {
        db.exec(QStringLiteral("INSERT INTO vorta.t_peca (codigo, empresa, nome, valor, cadastro) "
                               "VALUES (?, ?, ?, ?, ?)"),
                row);
    }
}

// One lookup test's database, as "Data_Base" (the items and the parts, or the demo rows), and
// the watchdog over its modal windows.
struct LookupWorld {
    TestDatabase database;
    ModalWatchdog watchdog;

    explicit LookupWorld(bool demo = false)
        : database(demo ? TestDatabase::Seed::Demo : TestDatabase::Seed::Empty) {
        if (!demo) {
            createItems(database.db());
            createParts(database.db());
        }
        DatabaseAliases::set(QStringLiteral("Data_Base"), database.db());
    }
    ~LookupWorld() { DatabaseAliases::remove(QStringLiteral("Data_Base")); }
    LookupWorld(const LookupWorld&) = delete;
    LookupWorld& operator=(const LookupWorld&) = delete;
};

// Ends a lookup test's world: no window left open, none that the watchdog had to close, no
// cursor left overridden. Empty when all is well, else what was wrong.
[[nodiscard]] inline QString endLookupWorld(std::unique_ptr<LookupWorld>& world) {
    QStringList wrong;
    if (!checkNoTopLevelWindowsLeft())
        wrong << QStringLiteral("windows were left open");
    const QStringList closed = world ? world->watchdog.closed() : QStringList();
    world.reset();
    if (!closed.isEmpty())
        wrong << QStringLiteral("closed by the watchdog: ") + closed.join(QStringLiteral(", "));
    if (QGuiApplication::overrideCursor() != nullptr)
        wrong << QStringLiteral("a cursor was left overridden");
    return wrong.join(QStringLiteral("; "));
}

inline const QString kParts =
    QStringLiteral("SELECT codigo, nome, valor, cadastro FROM vorta.t_peca /*prg# 9003*/");

inline const QString kItems =
    QStringLiteral("SELECT codigo, nome, valor FROM vorta.t_item /*prg# 9001*/");

// Operator positions in the current generation's list (0-based).
enum Op { Iniciado, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };

// The values of FIELD in the rows the query holds, in their order.
inline QList<qlonglong> codes(const Query* query, const QString& field = QStringLiteral("codigo")) {
    QList<qlonglong> out;
    const Field* f = query->findField(field);
    if (!f || !query->isActive())
        return out;
    for (int row = 0; row < query->recordCount(); ++row)
        out << query->valueAt(row, f->index()).toLongLong();
    return out;
}

// Key by key; letters beyond ASCII arrive as the text of a key the keyboard map does not name,
// as an input method delivers them.
inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the text of the search box as a user does: select all, type, then Enter.
inline void typeAndEnter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        typeText(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A row below 0 double-clicks the empty area of the grid.
inline void doubleClickRow(DbGrid* grid, int row, int column = 0) {
    QPoint at = grid->viewport()->rect().center();
    if (row >= 0) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        at = grid->visualRect(index).center();
    }
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

inline void clickCell(DbGrid* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

inline void choose(QAbstractButton* radio) {
    QTest::mouseClick(radio, Qt::LeftButton);
}

} // namespace vorta::test
