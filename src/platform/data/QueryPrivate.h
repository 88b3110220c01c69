#pragma once

// Internals shared by Query and Field; not for screens.

#include "Query.h"
#include "UpdateSql.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QSqlQuery>

#include <memory>
#include <unordered_map>
#include <vector>

namespace vorta {

// A change waiting in the cache: the row as it was read (or last committed).
struct CachedChange {
    Query::UpdateStatus status = Query::UpdateStatus::Modified;
    QVariantList original; // empty for an inserted row
    quint64 seq = 0;       // order of the first change, the order applyUpdates follows
};

struct Row {
    quint64 id = 0;
    // The row's place in QueryPrivate::fetched while it holds the values as read; -1 once the
    // row holds its own values (new or posted rows).
    qsizetype base = -1;
    QVariantList values;
    std::unique_ptr<CachedChange> change;
};

// A row deleted under cached updates: gone from view, kept for applyUpdates/cancelUpdates.
struct DeletedRow {
    quint64 id = 0;
    QVariantList original;
    quint64 seq = 0;
    quint64 nextId = 0; // the row that followed it, to put it back in place
};

struct QueryPrivate {
    explicit QueryPrivate(Query* query) : q(query) {}

    Query* q;

    // connection
    Database db;
    bool hasDb = false;
    QString alias;

    // statement
    QStringList sqlLines;
    QString parsedFrom;
    bool parsedOnce = false;
    ParsedSql parsed;
    Params params;

    std::vector<std::unique_ptr<Field>> fields;

    // data
    bool active = false;
    bool inMemory = false;
    Query::State state = Query::State::Inactive;
    // Change rows only through insertRow/eraseRow/replaceRows and their change only through
    // setChange/dropChange: they keep the id index and the count of changed rows.
    std::vector<Row> rows;
    int changedRows = 0;
    // id -> position; the entries of positions below indexedUpTo are known to be right.
    mutable std::unordered_map<quint64, int> rowIndex;
    mutable int indexedUpTo = 0;
    // The values of the rows as read, in blocks of kBlockRows rows (one allocation per block
    // instead of one per row keeps open() close to the driver's own loop).
    static constexpr qsizetype kBlockRows = 1024;
    // What an open reads before it returns when reading on demand: a grid's first screens. A
    // search of a thousand rows is painted before a whole block would have been read.
    static constexpr qsizetype kFirstRows = 128;
    std::vector<std::unique_ptr<QVariant[]>> fetched;
    qsizetype fetchedCount = 0; // rows held in fetched
    int width = 0;

    // Reading on demand: the rest of the result, read in pieces as a view asks for them,
    // when something needs every row, or before the connection runs anything else.
    bool onDemand = false;
    std::unique_ptr<QSqlQuery> pending;
    Database pendingDb;
    // Reads up to LIMIT more rows (every row when negative) and appends them.
    // Up to LIMIT rows (all when negative), fewer when DEADLINE passes first.
    void readPending(qsizetype limit, const QDeadlineTimer* deadline = nullptr);
    // Gives the rest of the result up unread.
    void dropPending();
    // Every row read: what needs all of them (the last row, a search, an edit) calls this.
    void readAll() { readPending(-1); }
    int current = -1;
    bool bof = true;
    bool eof = true;
    quint64 nextId = 1;
    quint64 nextSeq = 1;

    // the edit in progress
    QVariantList buffer;
    std::vector<char> modified;

    int disabled = 0;
    bool readOnly = false;
    bool cached = false;
    QPointer<UpdateSql> update;
    std::vector<DeletedRow> deleted;

    // helpers
    static bool sameName(const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
    bool ui() const { return disabled == 0; }
    void syncParams();
    Database resolveDb() const;
    int fieldIndex(const QString& name) const;
    void checkActive() const;
    void checkEditing() const;
    QVariant currentValue(int field) const;
    QVariant storedValue(int row, int field) const;
    void setCurrentValue(int field, const QVariant& value);
    QVariant oldValue(int field) const;
    bool fieldModified(int field) const;
    // The position of the row with ID, -1 when it is gone; no scan once the index is built.
    int rowOf(quint64 id) const;
    // A row in or out at POS, with the signals the views follow.
    void insertRow(int pos, Row&& row);
    void eraseRow(int pos);
    void replaceRows(std::vector<Row>&& newRows);
    void setChange(Row& r, std::unique_ptr<CachedChange> change);
    void dropChange(Row& r);
    // The value of a field of R as the field reads it (a fetched value is converted in place on
    // its first read).
    const QVariant& cell(const Row& r, int field) const;
    QVariantList rowValues(const Row& r) const;
    static void setRowValues(Row& r, const QVariantList& values);
    void setState(Query::State s);
    void setCurrent(int row);
    void checkBrowseMode();
    // The post itself, after updateRecord ran.
    void postEdit();
    void moveTo(int row, bool bof, bool eof);
    // Runs the statement and takes its rows and fields; KEEPROW is the row to make current.
    void fetch(const QString& text, const QVariantList& args, int keepRow);
    // The value of one update-statement parameter: FIELD the new value, OLD_FIELD the old one,
    // anything else null.
    QVariant rowArgument(const QString& name, const QVariantList& newValues,
                         const QVariantList& oldValues) const;
    QVariantList rowArguments(const QStringList& names, const QVariantList& newValues,
                              const QVariantList& oldValues) const;
    void applyRow(const Database& target, UpdateSql::Kind kind, const QVariantList& newValues,
                  const QVariantList& oldValues) const;
    void dropEdit();
    QString label() const;
};

namespace detail {
// A stored value as the field's kind reads it (SQLite date text becomes QDateTime, numbers
// take the field's type). Never fails: what does not convert is handed back as stored. Rows
// keep their values so converted (cell() on first read, toFieldValue on a change).
QVariant readValue(const QVariant& stored, FieldKind kind);
// A value converted for storage in a field of KIND; throws vorta::Error when it cannot be.
QVariant toFieldValue(const QVariant& value, FieldKind kind, int size);
} // namespace detail

} // namespace vorta
