#include "Query.h"

#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "QueryPrivate.h"

#include <QRegularExpression>

#include <algorithm>

namespace vorta {

namespace {

using State = Query::State;
using Status = Query::UpdateStatus;

} // namespace

// ---------------------------------------------------------------- QueryPrivate

QString QueryPrivate::label() const {
    return q->objectName().isEmpty() ? QStringLiteral("(sem nome)") : q->objectName();
}

// sql() hands out the line list for direct changes, so nothing announces a new text; comparing the
// joined lines with the text last parsed detects it. parsedOnce makes the first call parse even
// when the text is still empty. Parameters whose names remain keep their values.
void QueryPrivate::syncParams() {
    const QString text = sqlLines.join(QLatin1Char('\n'));
    if (parsedOnce && text == parsedFrom)
        return;
    parsed = parseSql(text);
    params.rebuild(parsed.names);
    parsedFrom = text;
    parsedOnce = true;
}

// A database set directly wins; an alias is looked up anew on each call.
Database QueryPrivate::resolveDb() const {
    if (hasDb)
        return db;
    if (!alias.isEmpty())
        return DatabaseAliases::get(alias);
    throw Error(QStringLiteral("A consulta '%1' não tem banco de dados").arg(label()));
}

int QueryPrivate::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (QueryPrivate::sameName(fields[i]->name(), name))
            return int(i);
    return -1;
}

void QueryPrivate::checkActive() const {
    if (!active)
        throw Error(QStringLiteral("A consulta '%1' não está aberta").arg(label()));
}

void QueryPrivate::checkEditing() const {
    checkActive();
    if (state != State::Edit && state != State::Insert)
        throw Error(
            QStringLiteral("A consulta '%1' não está em modo de edição ou inserção").arg(label()));
}

// The row being edited is read from the buffer, so a grid shows values not yet posted. Indexes out
// of range give an invalid variant instead of an exception.
QVariant QueryPrivate::storedValue(int row, int field) const {
    if (!active || row < 0 || row >= int(rows.size()) || field < 0 || field >= int(fields.size()))
        return {};
    if (row == current && (state == State::Edit || state == State::Insert))
        return buffer.value(field);
    return cell(rows[size_t(row)], field);
}

QVariant QueryPrivate::currentValue(int field) const {
    return storedValue(current, field);
}

void QueryPrivate::setCurrentValue(int field, const QVariant& value) {
    checkEditing();
    Field& f = *fields[size_t(field)];
    if (f.isReadOnly())
        throw Error(QStringLiteral("O campo '%1' não pode ser modificado").arg(f.name()));
    // Conversion comes before the assignment: if it throws, the buffer and the modified flag stay
    // as they were. The flag is set even when the new value equals the old one.
    buffer[field] = detail::toFieldValue(value, f.kind(), f.size());
    modified[size_t(field)] = 1;
    if (ui()) {
        emit q->fieldChanged(field);
        emit q->rowChanged(current);
    }
}

// A cached change is looked at first, as it holds the row from before its first post. With cached
// updates, a price read as 10, posted as 12 and now being edited to 15 gives 10. Without a change
// record the stored row answers, since an edit touches just the buffer until it is posted.
QVariant QueryPrivate::oldValue(int field) const {
    if (!active || current < 0 || field < 0 || field >= int(fields.size()))
        return {};
    const Row& r = rows[size_t(current)];
    const FieldKind kind = fields[size_t(field)]->kind();
    if (r.change) {
        if (r.change->status == Status::Inserted)
            return {};
        return detail::readValue(r.change->original.value(field), kind);
    }
    if (state == State::Insert)
        return {};
    return detail::readValue(cell(r, field), kind);
}

bool QueryPrivate::fieldModified(int field) const {
    if (state != State::Edit && state != State::Insert)
        return false;
    return field >= 0 && size_t(field) < modified.size() && modified[size_t(field)];
}

void QueryPrivate::setState(State s) {
    if (state == s)
        return;
    // Assigned before the signal, so that slots asking for state() see the new one.
    state = s;
    if (ui())
        emit q->stateChanged();
}

void QueryPrivate::moveTo(int row, bool atBof, bool atEof) {
    const int old = current;
    current = row;
    bof = atBof;
    eof = atEof;
    // Tells listeners about a changed index, not a changed row; a caller that puts another row
    // under the same index has to emit the signal itself, as deleteRecord does.
    if (old != row && ui())
        emit q->currentRowChanged(row);
}

// Run before the cursor leaves a row. updateRecord comes first so that values it writes to fields
// count in isModified. A changed row is then posted and an untouched one cancelled, which removes
// a new row nobody filled in. An exception from posting reaches the caller before the cursor has
// moved.
void QueryPrivate::checkBrowseMode() {
    if (state != State::Edit && state != State::Insert)
        return;
    q->updateRecord(*q);
    if (q->isModified())
        postEdit();
    else
        q->cancel();
}

void QueryPrivate::dropEdit() {
    buffer.clear();
    modified.clear();
}

// ---------------------------------------------------------------- Query

Query::Query(QObject* parent) : QObject(parent), d(std::make_unique<QueryPrivate>(this)) {}

Query::~Query() {
    try {
        d->dropPending();
    } catch (...) {
        // The connection may be gone already; nothing is left to give up then.
    }
    if (d->update)
        d->update->setDataSet(nullptr);
}

void Query::setDatabase(const Database& db) {
    d->db = db;
    d->hasDb = true;
    d->alias.clear();
}

void Query::setDatabaseName(const QString& alias) {
    d->alias = alias;
    // The Database object stays in d->db but is ignored from here on, because resolveDb and
    // databaseName test hasDb first.
    d->hasDb = false;
}

QString Query::databaseName() const {
    return d->hasDb ? d->db.connectionName() : d->alias;
}

Database Query::database() const {
    return d->resolveDb();
}

// Changes made through this reference neither close the query nor parse anything; they take effect
// at the next params(), open, execSql or refresh.
QStringList& Query::sql() {
    return d->sqlLines;
}

const QStringList& Query::sql() const {
    return d->sqlLines;
}

void Query::setSql(const QStringList& lines) {
    // Closes first, so that rows of the old statement are not shown beside the new one.
    close();
    d->sqlLines = lines;
    d->syncParams();
}

void Query::setSqlText(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    setSql(text.split(lineBreak));
}

QString Query::sqlText() const {
    return d->sqlLines.join(QLatin1Char('\n'));
}

Params& Query::params() {
    d->syncParams();
    return d->params;
}

void Query::open() {
    if (d->active)
        return;
    // Comes before syncParams and bindValues, so SQL text and parameter values set by this hook
    // take part in the fetch.
    beforeOpen(*this);
    d->syncParams();
    d->fetch(d->parsed.text, d->params.bindValues(d->parsed.occurrences), 0);
    // Set only after fetch has returned: an exception there skips the change to Browse and both
    // after hooks.
    d->active = true;
    d->inMemory = false;
    d->setState(State::Browse);
    afterOpen(*this);
    afterScroll(*this);
}

void Query::close() {
    if (!d->active)
        return;
    beforeClose(*this);
    d->dropPending();
    if (d->ui())
        emit rowsAboutToBeReset();
    d->dropEdit();
    d->active = false;
    d->inMemory = false;
    d->replaceRows({});
    d->fetched.clear();
    d->deleted.clear();
    d->current = -1;
    d->bof = d->eof = true;
    d->setState(State::Inactive);
    if (d->ui()) {
        emit rowsReset();
        emit currentRowChanged(-1);
    }
    afterClose(*this);
}

void Query::setActive(bool active) {
    if (active)
        open();
    else
        close();
}

bool Query::isActive() const {
    return d->active;
}

void Query::setFetchOnDemand(bool onDemand) {
    d->onDemand = onDemand;
    if (!onDemand)
        d->readAll();
}

bool Query::fetchOnDemand() const {
    return d->onDemand;
}

bool Query::hasPendingRows() const {
    return d->pending != nullptr;
}

void Query::fetchPendingRows(int count) {
    d->readPending(count);
}

void Query::fetchPendingRowsFor(int count, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    d->readPending(count, &deadline);
}

// Runs the statement without touching the rows, cursor or state, so it works on an open or closed
// query. The result is -1 when the driver cannot tell the number of rows.
int Query::execSql() {
    const Database target = d->resolveDb();
    d->syncParams();
    QSqlQuery q = target.exec(d->parsed.text, d->params.bindValues(d->parsed.occurrences));
    return q.numRowsAffected();
}

void Query::refresh() {
    d->checkActive();
    d->checkBrowseMode();
    // An in-memory set has no result to read again; a pending edit has been settled by this point
    // all the same.
    if (d->inMemory)
        return;
    d->syncParams();
    d->fetch(d->parsed.text, d->params.bindValues(d->parsed.occurrences), d->current);
    afterScroll(*this);
}

// ---- fields

int Query::fieldCount() const {
    return int(d->fields.size());
}

Field& Query::field(int index) const {
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Índice de campo fora dos limites: %1").arg(index));
    return *d->fields[size_t(index)];
}

Field& Query::fieldByName(const QString& name) const {
    if (Field* f = findField(name))
        return *f;
    throw Error(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

Field* Query::findField(const QString& name) const {
    const int i = d->fieldIndex(name);
    return i < 0 ? nullptr : d->fields[size_t(i)].get();
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const auto& f : d->fields)
        names << f->name();
    return names;
}

Field& Query::addField(const QString& name, FieldKind kind, int size) {
    if (d->active)
        throw Error(QStringLiteral("A consulta '%1' está aberta: não é possível definir campos")
                        .arg(d->label()));
    // Declaring an existing name again changes the same object, so pointers to it, its position
    // and its display settings stay valid. m_defined marks the kind as declared by the caller.
    if (Field* f = findField(name)) {
        f->m_kind = kind;
        f->m_size = size;
        f->m_defined = true;
        return *f;
    }
    auto f = std::make_unique<Field>(this, name, kind, size);
    // Taken before the push, so the count is the index of the new field: the third one gets 2.
    f->m_index = fieldCount();
    f->m_defined = true;
    d->fields.push_back(std::move(f));
    return *d->fields.back();
}

// Opens an empty set over the fields already present, without needing a database or a statement.
// It goes through the same open hooks and the same reset signals as a real result, so listeners
// need no special case.
void Query::createInMemory() {
    close();
    beforeOpen(*this);
    if (d->ui())
        emit rowsAboutToBeReset();
    d->replaceRows({});
    d->fetched.clear();
    d->deleted.clear();
    d->dropEdit();
    d->current = -1;
    d->bof = d->eof = true;
    d->active = true;
    d->inMemory = true;
    d->setState(State::Browse);
    if (d->ui()) {
        emit rowsReset();
        emit currentRowChanged(-1);
    }
    afterOpen(*this);
    afterScroll(*this);
}

// ---- rows and navigation

int Query::recordCount() const {
    return d->active ? int(d->rows.size()) : 0;
}

int Query::recNo() const {
    return d->current;
}

void Query::setRecNo(int row) {
    d->checkActive();
    d->checkBrowseMode();
    if (d->rows.empty())
        return;
    // Clamped after checkBrowseMode, which may have removed an untouched new row and so changed
    // the count. With 10 rows, 99 becomes 9 and -5 becomes 0. Asking for the row already current
    // leaves the bof and eof flags alone.
    row = std::clamp(row, 0, recordCount() - 1);
    if (row == d->current)
        return;
    beforeScroll(*this);
    d->moveTo(row, false, false);
    afterScroll(*this);
}

bool Query::isBof() const {
    return d->bof;
}

bool Query::isEof() const {
    return d->eof;
}

void Query::first() {
    d->checkActive();
    d->checkBrowseMode();
    beforeScroll(*this);
    const bool empty = d->rows.empty();
    // bof is set even when the cursor was already on row 0; eof is set as well only for an empty
    // set.
    d->moveTo(empty ? -1 : 0, true, empty);
    afterScroll(*this);
}

void Query::last() {
    d->checkActive();
    d->checkBrowseMode();
    d->readAll();
    beforeScroll(*this);
    const bool empty = d->rows.empty();
    d->moveTo(recordCount() - 1, empty, true);
    afterScroll(*this);
}

void Query::next() {
    d->checkActive();
    d->checkBrowseMode();
    if (d->current >= recordCount() - 1)
        d->readPending(QueryPrivate::kBlockRows);
    if (d->current >= recordCount() - 1) {
        d->eof = true;
        return;
    }
    beforeScroll(*this);
    d->moveTo(d->current + 1, false, false);
    afterScroll(*this);
}

void Query::prior() {
    d->checkActive();
    d->checkBrowseMode();
    // Mirrors next(): stays on row 0 and raises bof. The test also covers -1 in an empty set.
    if (d->current <= 0) {
        d->bof = true;
        return;
    }
    beforeScroll(*this);
    d->moveTo(d->current - 1, false, false);
    afterScroll(*this);
}

QVariant Query::valueAt(int row, int field) const {
    return d->storedValue(row, field);
}

QString Query::displayTextAt(int row, int field) const {
    if (field < 0 || field >= fieldCount())
        return {};
    const Field& f = *d->fields[size_t(field)];
    return Field::formatValue(valueAt(row, field), f.kind(), f.displayFormat());
}

Query::UpdateStatus Query::updateStatusAt(int row) const {
    if (!d->active || row < 0 || row >= recordCount())
        return UpdateStatus::Unmodified;
    const Row& r = d->rows[size_t(row)];
    return r.change ? r.change->status : UpdateStatus::Unmodified;
}

Query::UpdateStatus Query::updateStatus() const {
    return updateStatusAt(d->current);
}

void Query::disableControls() {
    ++d->disabled;
}

void Query::enableControls() {
    // Calls nest: after two disableControls the first enable goes from 2 to 1 and returns, the
    // second reaches 0 and emits. A call without a matching disable is ignored. The full set of
    // signals follows because the individual ones were not tracked in between.
    if (d->disabled == 0 || --d->disabled > 0)
        return;
    emit rowsAboutToBeReset();
    emit rowsReset();
    emit stateChanged();
    emit currentRowChanged(d->current);
}

bool Query::controlsDisabled() const {
    return d->disabled > 0;
}

// ---- editing

Query::State Query::state() const {
    return d->state;
}

void Query::setReadOnly(bool readOnly) {
    d->readOnly = readOnly;
}

bool Query::isReadOnly() const {
    return d->readOnly;
}

namespace {
void checkCanModify(const QueryPrivate& d) {
    if (d.readOnly)
        throw Error(QStringLiteral("A consulta '%1' é somente para leitura").arg(d.label()));
}
} // namespace

static void beginNewRow(Query& q, QueryPrivate& d, bool atEnd) {
    d.checkActive();
    d.readAll();
    checkCanModify(d);
    d.checkBrowseMode();
    q.beforeInsert(q);
    q.beforeScroll(q);

    const int oldCurrent = d.current;
    const int pos = atEnd || d.current < 0 ? int(d.rows.size()) : d.current;
    const int n = int(d.fields.size());
    Row row;
    row.id = d.nextId++;
    row.values = QVariantList(n);
    d.buffer = row.values;
    d.modified.assign(size_t(n), 0);
    d.insertRow(pos, std::move(row));
    d.moveTo(pos, false, false);
    d.setState(State::Insert);
    try {
        q.onNewRecord(q);
    } catch (...) {
        // The new row never existed for anyone: take it away and rethrow.
        d.dropEdit();
        d.eraseRow(pos);
        d.state = State::Browse;
        if (d.ui())
            emit q.stateChanged();
        const int back = d.rows.empty() ? -1 : std::clamp(oldCurrent, 0, int(d.rows.size()) - 1);
        d.moveTo(back, d.rows.empty(), d.rows.empty());
        throw;
    }
    // Defaults filled by onNewRecord are not the user's changes.
    std::fill(d.modified.begin(), d.modified.end(), 0);
    q.afterInsert(q);
    q.afterScroll(q);
}

void Query::insert() {
    beginNewRow(*this, *d, false);
}

void Query::append() {
    beginNewRow(*this, *d, true);
}

void Query::edit() {
    d->checkActive();
    if (isEditing())
        return;
    d->readAll();
    if (d->rows.empty()) {
        insert();
        return;
    }
    checkCanModify(*d);
    beforeEdit(*this);
    d->buffer = d->rowValues(d->rows[size_t(d->current)]);
    d->modified.assign(d->fields.size(), 0);
    d->setState(State::Edit);
    afterEdit(*this);
}

void Query::post() {
    if (!d->active || !isEditing())
        return;
    // checkBrowseMode calls updateRecord itself and then goes straight to postEdit, so it is run
    // once on either path.
    updateRecord(*this);
    d->postEdit();
}

void QueryPrivate::postEdit() {
    // Runs while the buffer is still open: it can change fields, or throw to refuse the post and
    // leave the edit pending.
    q->beforePost(*q);
    Row& r = rows[size_t(current)];
    const bool inserting = state == State::Insert;
    // The database is written before memory, so an exception from applyRow leaves the buffer and
    // the state as they were and the user can correct the row. With neither cached updates nor an
    // update object, only the rows in memory change.
    if (!cached && update) {
        const Database target = resolveDb();
        if (inserting)
            applyRow(target, UpdateSql::Kind::Insert, buffer, QVariantList());
        else
            applyRow(target, UpdateSql::Kind::Modify, buffer, rowValues(r));
    } else if (cached && !r.change) {
        // Recorded just for the first post of a row. Posting 10 to 12 stores original 10; a later
        // post of 15 finds the record and keeps both original and status, so an inserted row
        // remains Inserted however often it is edited.
        auto change = std::make_unique<CachedChange>();
        change->status = inserting ? Status::Inserted : Status::Modified;
        if (!inserting)
            change->original = rowValues(r);
        change->seq = nextSeq++;
        setChange(r, std::move(change));
    }
    // The row has to hold the new values before the state returns to Browse, as from then on
    // storedValue reads the row and not the buffer.
    setRowValues(r, buffer);
    dropEdit();
    setState(State::Browse);
    if (ui())
        emit q->rowChanged(current);
    q->afterPost(*q);
}

void Query::cancel() {
    if (!d->active || !isEditing())
        return;
    beforeCancel(*this);
    const int row = d->current;
    d->dropEdit();
    if (d->state == State::Insert) {
        d->eraseRow(row);
        d->setState(State::Browse);
        const int count = recordCount();
        // The cursor lands on the row that followed the cancelled one, or on the new last row.
        // With 5 rows, a cancelled append at index 5 ends on 4, wherever the cursor stood before.
        d->moveTo(count == 0 ? -1 : std::min(row, count - 1), count == 0, count == 0);
    } else {
        d->setState(State::Browse);
        if (d->ui())
            emit rowChanged(row);
    }
    afterCancel(*this);
}

void Query::deleteRecord() {
    d->readAll();
    d->checkActive();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->rows.empty())
        throw Error(QStringLiteral("Não é possível executar esta operação em um conjunto de "
                                   "dados vazio ('%1')")
                        .arg(d->label()));
    checkCanModify(*d);
    beforeDelete(*this);
    beforeScroll(*this);
    const int row = d->current;
    Row& r = d->rows[size_t(row)];
    if (!d->cached && d->update) {
        const QVariantList old = d->rowValues(r);
        d->applyRow(d->resolveDb(), UpdateSql::Kind::Delete, old, old);
    } else if (d->cached && !(r.change && r.change->status == UpdateStatus::Inserted)) {
        // A row inserted in the cache never reached the database: it just goes away.
        DeletedRow del;
        del.id = r.id;
        del.original = r.change ? r.change->original : d->rowValues(r);
        del.seq = r.change ? r.change->seq : d->nextSeq++;
        del.nextId = size_t(row) + 1 < d->rows.size() ? d->rows[size_t(row) + 1].id : 0;
        d->deleted.push_back(std::move(del));
    }
    d->dropEdit();
    d->eraseRow(row);
    d->setState(State::Browse);
    const int count = recordCount();
    const bool wasLast = row >= count;
    d->moveTo(count == 0 ? -1 : std::min(row, count - 1), count == 0, count == 0 || wasLast);
    // the row index may be the same while the row is another one
    if (!wasLast && count > 0 && d->ui())
        emit currentRowChanged(d->current);
    afterDelete(*this);
    afterScroll(*this);
}

bool Query::isModified() const {
    if (!isEditing())
        return false;
    // Any field assigned during this edit counts, even with an equal value; defaults set in
    // onNewRecord do not, as beginNewRow resets their flags.
    return std::any_of(d->modified.begin(), d->modified.end(), [](char m) { return m != 0; });
}

} // namespace vorta
