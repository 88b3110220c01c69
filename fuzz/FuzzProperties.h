#pragma once

#include "Database.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

namespace vorta {
class Query;
}

namespace vorta::fuzz {

// A property that one input broke: what was expected and what came.
class PropertyFailure : public std::runtime_error {
public:
    explicit PropertyFailure(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// What the checks work on: a database with the table the statements are built on, the query of
// its columns and a folder for files. Made once per process.
class FuzzContext {
public:
    // Over DB, whose connection stays with the caller.
    explicit FuzzContext(const Database& db, const QString& folder);
    ~FuzzContext();

    Database& db() { return m_db; }
    Query& table() { return *m_table; }
    const QString& folder() const { return m_folder; }
    // The descriptions stored in the table, by code.
    static QList<std::pair<int, QString>> descriptions();

private:
    Database m_db;
    QString m_folder;
    std::unique_ptr<Query> m_table;
};

// One input through one builder, checking its properties: no crash nor sanitizer report, the
// statement's text does not depend on the values typed (they go as bind parameters only) and
// the server accepts the statement. Each throws PropertyFailure.

// The named-parameter parser: parsing its own output finds nothing more and changes nothing; a
// generated statement's names come out in order, and the server returns every bound value and
// literal unchanged.
void checkParams(const QByteArray& input, FuzzContext& context);
// The filter dialog's criteria: the lines do not change when the typed values change; every
// parameter they name has a value; the server runs them; literal text operators find exactly
// the rows whose text holds the typed text.
void checkFiltro(const QByteArray& input, FuzzContext& context);
// The lookup's search condition: the same properties, and on SQLite the prefix range never
// changes which rows a prefix search finds.
void checkPesquisa(const QByteArray& input, FuzzContext& context);
// The session-parameter reader: the text holds the host's prefixed rows in order and nothing
// else, those rows are gone afterwards, the others stay, and the parameter list reads back the
// values written.
void checkSessao(const QByteArray& input, FuzzContext& context);
// The grid localizer's file reader: any bytes load; a generated file reads back the first text
// of every id of every section.
void checkGridLocalizer(const QByteArray& input, FuzzContext& context);

// The checks by name, for the replay test and the fuzz targets.
using Check = void (*)(const QByteArray&, FuzzContext&);
struct NamedCheck {
    const char* name;
    Check check;
};
const QList<NamedCheck>& allChecks();

} // namespace vorta::fuzz
