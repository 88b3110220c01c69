#pragma once

#include "Database.h"
#include "SearchColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace vorta {

// SQLite's search indexes of the common lookups. An index on UPPER(column) would name a
// function the module registers, and the host keeps the connection after the module is gone;
// so nothing here calls a function of the module, and a host writing these tables keeps the
// indexes right by itself (triggers of SQLite's own vocabulary):
// - "<table>_<column>_busca", an FTS5 trigram index of the column (external content): its
//   Unicode case folding finds every row whose UPPER(column) or LOWER(column) contains the
//   typed text, as long as the row holds no character whose case the folding does not mirror;
// - "<table>_<column>_busca_extra", the keys of the rows that do hold such a character (ß, the
//   ligatures, the dotless i...), always read as candidates;
// - "ix_<table>_<column>_busca", the column under NOCASE, for prefixes and for reading the
//   candidates back.
// The lookup's own condition still decides on every candidate row.
class SearchIndexes {
public:
    using Column = SearchColumn;

    // The searched columns of the common lookups: materials, employees, cost objects, accounts.
    static const QList<Column>& columns();

    // The code points (as ranges, first and last) whose upper or lower case is not one
    // character the trigram folding treats alike, or holds an ASCII character. Computed from
    // the case mapping of Qt (the module's UPPER/LOWER) and the folding of the SQLite of db.
    static QList<std::pair<char32_t, char32_t>> exceptionRanges(const Database& db);
    // The GLOB that tells a text holding one of them.
    static QString exceptionGlob(const QList<std::pair<char32_t, char32_t>>& ranges);

    // Creates what is missing and fills it from the rows already there (SQLite only).
    static void create(const Database& db);
    // Every object above, "schema.name", with whether the database has it (SQLite only).
    static QList<std::pair<QString, bool>> present(const Database& db);
};

} // namespace vorta
