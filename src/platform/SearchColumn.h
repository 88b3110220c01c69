#pragma once

#include <QString>
#include <QStringList>

namespace vorta {

// A column that carries SQLite's search index of the common lookups, and the names of the
// objects the index is made of: the schema installer creates them, the lookups read them.
struct SearchColumn {
    QString schema;
    QString table;
    QString column;

    // The FTS5 trigram index of the column.
    QString ftsTable() const {
        return table + QLatin1Char('_') + column + QStringLiteral("_busca");
    }
    // The keys of the rows the trigram folding cannot find alone.
    QString extraTable() const { return ftsTable() + QStringLiteral("_extra"); }
    // The column under NOCASE, for prefixes and for reading candidates back.
    QString nocaseIndex() const {
        return QStringLiteral("ix_") + table + QLatin1Char('_') + column + QStringLiteral("_busca");
    }
    // The triggers that keep the two tables right on insert, delete and update.
    QStringList triggers() const {
        const QString base = QStringLiteral("tr_") + ftsTable();
        return {base + QStringLiteral("_ins"), base + QStringLiteral("_del"),
                base + QStringLiteral("_upd")};
    }
};

} // namespace vorta
