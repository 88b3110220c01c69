#pragma once

#include "Database.h"
#include "Field.h"
#include "Params.h"
#include "QueryEvent.h"

#include <QFlags>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace vorta {

class UpdateSql;
struct QueryPrivate;

// Identifies one row of a Query whatever rows are inserted or deleted around it.
class Bookmark {
public:
    Bookmark() = default;
    bool isNull() const { return m_id == 0; }
    bool operator==(const Bookmark&) const = default;

private:
    friend class Query;
    explicit Bookmark(quint64 id) : m_id(id) {}
    quint64 m_id = 0;
};

// The BDE query stand-in: SQL as lines with :name parameters, all rows fetched into memory on
// open, a current row, edit states, before/after events, and cached updates written back by an
// UpdateSql. objectName is the system's component name ("MainTable").
//
// Rows are numbered from 0 (recNo(), valueAt()). Before-events throw to refuse: the exception
// reaches the caller of insert()/post()/... and the query is left as it was. Qt signals are
// for the UI only and never throw.
class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)
    // A row's change waiting in the cache.
    enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
    Q_ENUM(UpdateStatus)
    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    // ---- connection
    void setDatabase(const Database& db);
    // An alias of DatabaseAliases, resolved each time the query runs.
    void setDatabaseName(const QString& alias);
    QString databaseName() const;
    // The database the query runs on (the alias resolved); throws vorta::Error when neither a
    // database nor a known alias was given.
    Database database() const;

    // ---- statement and parameters
    // The statement as editable lines (callers find marker lines by index). Parameters follow
    // the text the next time params(), open() or execSql() is called.
    QStringList& sql();
    const QStringList& sql() const;
    // Replacing the statement closes an open query.
    void setSql(const QStringList& lines);
    void setSqlText(const QString& text);
    QString sqlText() const;
    // The statement's parameters; values of names that stay survive an edit of the text.
    Params& params();
    Param& paramByName(const QString& name) { return params().byName(name); }

    // ---- running
    // Fetches every row (no-op when already open). Fields are created from the result.
    void open();
    void close();
    void setActive(bool active);
    bool isActive() const;
    // Rows read on demand: open() and refresh() read the first block of rows and leave the
    // rest with the driver, read in pieces by fetchPendingRows() (a view scrolling, a view's
    // background reading), by whatever needs every row (last(), a search by value, an edit,
    // applying updates) and before the connection runs any other statement. recordCount()
    // counts the rows read so far. Off by default: every row is read on open.
    void setFetchOnDemand(bool onDemand);
    bool fetchOnDemand() const;
    bool hasPendingRows() const;
    // Reads up to COUNT more rows (all when negative).
    void fetchPendingRows(int count = -1);
    // The same, stopping early once MILLISECONDS have gone by: a view reading in the background
    // between the user's keys takes small pieces, however slowly the server sends the rows.
    void fetchPendingRowsFor(int count, int milliseconds);
    // Runs a statement that returns no rows; the number of rows it affected.
    int execSql();
    // Reruns the statement and keeps the current row number where it still exists.
    void refresh();

    // ---- fields
    int fieldCount() const;
    Field& field(int index) const;
    // Case-insensitive; throws vorta::Error "Campo 'X' não encontrado" when missing.
    Field& fieldByName(const QString& name) const;
    Field* findField(const QString& name) const;
    QStringList fieldNames() const;
    // Declares a field before opening: for an in-memory table (createInMemory) or to fix the
    // kind and settings of a column of the statement. Only while inactive.
    Field& addField(const QString& name, FieldKind kind, int size = 0);
    // Opens an empty table of the declared fields, without any statement (criteria tables).
    void createInMemory();

    // ---- rows and navigation
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    // Index of the current row, -1 when there is none.
    int recNo() const;
    void setRecNo(int row);
    bool isBof() const;
    bool isEof() const;
    void first();
    void next();
    void prior();
    void last();
    // Random access for views, without moving the current row; null out of range. The current
    // row shows its edit in progress.
    QVariant valueAt(int row, int field) const;
    QString displayTextAt(int row, int field) const;
    UpdateStatus updateStatusAt(int row) const;
    UpdateStatus updateStatus() const;

    // FIELDS is "A;B"; VALUES a single value or a QVariantList of one per field. Moves to the
    // first match and returns true; false leaves the current row alone.
    bool locate(const QString& fields, const QVariant& values, LocateOptions options = {});
    // The first matching row, or -1, without moving.
    int findRow(const QString& fields, const QVariant& values, LocateOptions options = {}) const;
    // RESULTFIELD of the first row matching, or null.
    QVariant lookup(const QString& keyFields, const QVariant& keyValues,
                    const QString& resultField) const;

    Bookmark bookmark() const;
    // False when the row is gone (the current row stays).
    bool gotoBookmark(const Bookmark& bookmark);
    bool bookmarkValid(const Bookmark& bookmark) const;

    // Nesting counter: while above zero no UI signal is sent; the last enableControls sends
    // rowsReset, stateChanged and currentRowChanged once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // ---- editing
    State state() const;
    bool isEditing() const { return state() == State::Edit || state() == State::Insert; }
    // Refuses edit(), insert(), append() and deleteRecord() with vorta::Error.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // A new row before the current one.
    void insert();
    // A new row after the last.
    void append();
    // Edit the current row; on an empty query this inserts.
    void edit();
    // Ends the edit: the row goes to the cache (cached updates) or, with an update object,
    // straight to the database; an in-memory edit otherwise.
    void post();
    void cancel();
    void deleteRecord();
    // The current row changed since edit()/insert().
    bool isModified() const;

    // ---- cached updates
    void setCachedUpdates(bool cached);
    bool cachedUpdates() const;
    void setUpdateObject(UpdateSql* update);
    UpdateSql* updateObject() const;
    // Writes every cached change through the update object, in the order the rows were changed,
    // on database(). A failure throws DatabaseError and leaves the cache as it was, so the
    // caller rolls back and may apply again. Posts an edit in progress first.
    void applyUpdates();
    // The applied changes become the rows as read: the cache empties.
    void commitUpdates();
    // Every row back as it was at open or at the last commitUpdates.
    void cancelUpdates();
    // Only the current row back as read.
    void revertRecord();
    bool updatesPending() const;

    // ---- events (handlers throw to refuse; see EventList)
    using Event = EventList<Query&>;
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    // After the new row exists, before afterInsert: the place to fill default values (they do
    // not count as changes of the user).
    Event onNewRecord;
    // Before a post, explicit or implied by a move: data-aware controls write the text being
    // typed into their fields here (a conversion error stops the post).
    Event updateRecord;

signals:
    void stateChanged();
    void currentRowChanged(int row);
    // A value of the current row changed (edit in progress).
    void fieldChanged(int fieldIndex);
    void rowsAboutToBeReset();
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    // Rows FIRST to LAST read on demand, added after the others.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended(int first, int last);

private:
    friend class Field;
    friend struct QueryPrivate;
    std::unique_ptr<QueryPrivate> d;
};

} // namespace vorta

Q_DECLARE_OPERATORS_FOR_FLAGS(vorta::Query::LocateOptions)
