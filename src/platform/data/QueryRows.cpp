// The rows of a query: fetching them, where each one is, and their place as rows come and go.
#include "QueryPrivate.h"

#include "DatabaseError.h"

#include <QSqlError>

#include <algorithm>

namespace vorta {

namespace {
// The value is already in the type the field's kind reads.
bool inFieldForm(const QVariant& v, FieldKind kind) {
    // Only the exact type counts: a 32-bit int in an Integer field is not in field form, so cell()
    // has it converted to a 64-bit one.
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return v.typeId() == QMetaType::QString;
    case FieldKind::Integer:
        return v.typeId() == QMetaType::LongLong;
    case FieldKind::Float:
        return v.typeId() == QMetaType::Double;
    case FieldKind::DateTime:
        return v.typeId() == QMetaType::QDateTime;
    case FieldKind::Blob:
        return v.typeId() == QMetaType::QByteArray;
    }
    return false;
}
} // namespace

// Reads from the row's own values once base is negative, otherwise from the shared blocks. The
// reference points into that storage, so it must not be kept across a change of the row or a new
// fetch.
const QVariant& QueryPrivate::cell(const Row& r, int field) const {
    static const QVariant null;
    if (r.base < 0)
        return field < r.values.size() ? r.values.at(field) : null;
    // Slots of neighbouring rows are adjacent, so an index past the width would read the next
    // row's values.
    if (field >= width)
        return null;
    // A value as read is converted on its first read and kept so: open stays the driver's own
    // loop, and painting a row again converts nothing (SQLite hands dates over as text).
    QVariant& v = fetched[size_t(r.base / kBlockRows)][(r.base % kBlockRows) * width + field];
    // With width 3, field 1 of base 2500 is slot 452 * 3 + 1 = 1357 of block 2. Nulls stay as they
    // are, and a value that cannot be converted is tried again at each read.
    if (!v.isNull()) {
        const FieldKind kind = fields[size_t(field)]->kind();
        if (!inFieldForm(v, kind))
            v = detail::readValue(v, kind);
    }
    return v;
}

QVariantList QueryPrivate::rowValues(const Row& r) const {
    if (r.base < 0)
        return r.values;
    QVariantList values;
    values.reserve(width);
    for (int f = 0; f < width; ++f)
        values << cell(r, f);
    return values;
}

void QueryPrivate::setRowValues(Row& r, const QVariantList& values) {
    r.values = values;
    // The negative base is what makes cell() use the new values; with the old one it would go on
    // showing the values as read.
    r.base = -1;
}

// Trusts an index entry only below indexedUpTo and when the row there still has the id, because
// entries of erased rows stay in the map. With 5 rows indexed, an insert at 2 lowers indexedUpTo
// to 2, and the next lookup of a moved row indexes positions 2 to 5 again.
int QueryPrivate::rowOf(quint64 id) const {
    const int count = int(rows.size());
    auto it = rowIndex.find(id);
    if (it != rowIndex.end() && it->second < indexedUpTo && it->second < count &&
        rows[size_t(it->second)].id == id)
        return it->second;
    if (indexedUpTo >= count)
        return -1; // the whole index is right: the row is gone
    // Rows from the first insert or removal on moved: index them again.
    for (int i = std::max(indexedUpTo, 0); i < count; ++i)
        rowIndex[rows[size_t(i)].id] = i;
    indexedUpTo = count;
    it = rowIndex.find(id);
    return it != rowIndex.end() && it->second < count && rows[size_t(it->second)].id == id
               ? it->second
               : -1;
}

void QueryPrivate::insertRow(int pos, Row&& row) {
    if (ui())
        emit q->rowAboutToBeInserted(pos);
    // Counted before the move below empties the row's change pointer.
    if (row.change)
        ++changedRows;
    rows.insert(rows.begin() + pos, std::move(row));
    // Rows before pos kept their place, so only the entries from pos on need indexing again.
    indexedUpTo = std::min(indexedUpTo, pos);
    if (ui())
        emit q->rowInserted(pos);
}

void QueryPrivate::eraseRow(int pos) {
    if (ui())
        emit q->rowAboutToBeRemoved(pos);
    if (rows[size_t(pos)].change)
        --changedRows;
    rows.erase(rows.begin() + pos);
    indexedUpTo = std::min(indexedUpTo, pos);
    if (ui())
        emit q->rowRemoved(pos);
}

// Sends no signals itself; fetch() wraps it in the reset signals. The index starts empty and is
// built by the first rowOf().
void QueryPrivate::replaceRows(std::vector<Row>&& newRows) {
    rows = std::move(newRows);
    changedRows = int(
        std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.change != nullptr; }));
    rowIndex.clear();
    indexedUpTo = 0;
}

// The count moves only when a change appears or goes away; replacing one change with another
// leaves it alone.
void QueryPrivate::setChange(Row& r, std::unique_ptr<CachedChange> change) {
    if (!r.change && change)
        ++changedRows;
    else if (r.change && !change)
        --changedRows;
    r.change = std::move(change);
}

void QueryPrivate::dropChange(Row& r) {
    setChange(r, nullptr);
}

void QueryPrivate::dropPending() {
    if (!pending)
        return;
    // The reader registered by fetch() goes together with the result it reads. pendingDb itself
    // stays set, since readPending() still uses it to word an error.
    pendingDb.clearPendingReader(q);
    pending.reset();
}

// Collects the rows apart and appends them in one go, so views get a single pair of signals per
// call.
void QueryPrivate::readPending(qsizetype limit, const QDeadlineTimer* deadline) {
    if (!pending)
        return;
    const int first = int(rows.size());
    std::vector<Row> more;
    bool exhausted = false;
    // With a deadline the first look at the clock comes after 31 rows, so even an expired one lets
    // a small piece through and reading always advances.
    while (limit < 0 || qsizetype(more.size()) < limit) {
        // The clock is read every few rows only: it costs more than a row of a local server.
        if (deadline && more.size() % 32 == 31 && deadline->hasExpired())
            break;
        if (!pending->next()) {
            exhausted = true;
            break;
        }
        // Continues the block fetch() left partly filled: after a first read of 128 rows the next
        // goes to slot 128 * width of block 0, and a new block starts at row 1024.
        if (fetchedCount % kBlockRows == 0)
            fetched.push_back(
                std::make_unique<QVariant[]>(size_t(kBlockRows * std::max(width, 1))));
        QVariant* slot = fetched.back().get() + (fetchedCount % kBlockRows) * width;
        for (int i = 0; i < width; ++i)
            slot[i] = pending->value(i);
        Row r;
        r.id = nextId++;
        r.base = fetchedCount++;
        more.push_back(std::move(r));
    }
    if (exhausted) {
        // next() returns false both at the end and on failure. The error is taken before
        // dropPending() destroys the query that holds it.
        const QSqlError error = pending->lastError();
        dropPending();
        if (error.isValid())
            throw DatabaseError(pendingDb.failureText(error));
    }
    if (more.empty())
        return;
    const int last = first + int(more.size()) - 1;
    if (ui())
        emit q->rowsAboutToBeAppended(first, last);
    // Rows added at the end move no others, so indexedUpTo stays right and rowOf() indexes the new
    // ones when needed.
    rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
    if (ui())
        emit q->rowsAppended(first, last);
}

void QueryPrivate::fetch(const QString& text, const QVariantList& args, int keepRow) {
    // The old result is given up first; otherwise the connection would read all of it before
    // running the new statement.
    dropPending();
    const Database target = resolveDb();
    QSqlQuery sq = target.exec(text, args);
    std::vector<ColumnType> cols = columnTypes(sq);
    const int n = int(cols.size());

    std::vector<Row> newRows;
    std::vector<std::unique_ptr<QVariant[]>> blocks;
    // A driver that cannot tell the size reports -1, and the vector then simply grows.
    if (sq.size() > 0)
        newRows.reserve(size_t(sq.size()));
    quint64 id = nextId;
    qsizetype fetchedRows = 0;
    QVariant* slot = nullptr;
    // On demand, a few screens of rows are enough to paint; the rest stays with the driver.
    const qsizetype limit = onDemand ? kFirstRows : -1;
    // The limit is tested before next(), so stopping does not step onto a row that readPending()
    // would then skip.
    while ((limit < 0 || fetchedRows < limit) && sq.next()) {
        if (fetchedRows % kBlockRows == 0) {
            blocks.push_back(std::make_unique<QVariant[]>(size_t(kBlockRows * std::max(n, 1))));
            slot = blocks.back().get();
        }
        Row r;
        r.id = id++;
        r.base = fetchedRows++;
        for (int i = 0; i < n; ++i)
            *slot++ = sq.value(i);
        newRows.push_back(std::move(r));
    }
    nextId = id;
    // Reads the raw values from the local blocks, as cell() depends on members that are replaced
    // only further down.
    auto valueOf = [&](const Row& r, int i) -> const QVariant& {
        return blocks[size_t(r.base / kBlockRows)][(r.base % kBlockRows) * n + i];
    };

    for (int i = 0; i < n; ++i) {
        ColumnType& c = cols[size_t(i)];
        if (c.known)
            continue;
        // A column without a known type takes the kind of its first non-null value among the rows
        // just read, or Text when there is none.
        c.kind = FieldKind::Text;
        for (const Row& r : newRows) {
            const QVariant& v = valueOf(r, i);
            if (!v.isNull()) {
                c.kind = kindOfValue(v);
                break;
            }
        }
    }

    // A column name repeated in the result gets a suffix, so every field has its own name.
    for (int i = 0; i < n; ++i) {
        QString name = cols[size_t(i)].name;
        // Three columns named ID become ID, ID_1 and ID_2: the third clashes as ID, then as ID_1,
        // and is free as ID_2.
        for (int k = 1;; ++k) {
            bool clash = false;
            for (int j = 0; j < i && !clash; ++j)
                clash = QueryPrivate::sameName(cols[size_t(j)].name, name);
            if (!clash)
                break;
            name = cols[size_t(i)].name + QLatin1Char('_') + QString::number(k);
        }
        cols[size_t(i)].name = name;
    }

    // Declared fields must be in the result; the others come and go with it.
    for (const auto& f : fields) {
        // Checked while fields and rows are still the old ones, so this error does not leave them
        // half replaced.
        if (!f->m_defined)
            continue;
        const bool found = std::any_of(cols.begin(), cols.end(), [&](const ColumnType& c) {
            return QueryPrivate::sameName(c.name, f->name());
        });
        if (!found)
            throw Error(QStringLiteral("Campo '%1' não encontrado").arg(f->name()));
    }

    std::vector<std::unique_ptr<Field>> newFields;
    newFields.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const ColumnType& c = cols[size_t(i)];
        std::unique_ptr<Field> f;
        // A field whose name is still in the result keeps its object, so references to it stay
        // good across a refresh. Entries already moved out are null and skipped.
        for (auto& old : fields) {
            if (old && QueryPrivate::sameName(old->name(), c.name)) {
                f = std::move(old);
                break;
            }
        }
        if (!f) {
            // A declared field keeps its own kind and size; only undeclared ones follow the
            // result.
            f = std::make_unique<Field>(q, c.name, c.kind, c.size);
        } else if (!f->m_defined) {
            f->m_kind = c.kind;
            f->m_size = c.size;
        }
        f->m_index = i;
        newFields.push_back(std::move(f));
    }

    // Fields, rows, blocks and width change together between the two reset signals, because cell()
    // needs all four to agree.
    if (ui())
        emit q->rowsAboutToBeReset();
    fields = std::move(newFields);
    replaceRows(std::move(newRows));
    fetched = std::move(blocks);
    fetchedCount = fetchedRows;
    width = n;
    // Exactly 128 rows means more may follow, even if none do; the next readPending() finds out.
    // Fewer means the result was read to its end.
    if (limit >= 0 && fetchedRows == limit) {
        pending = std::make_unique<QSqlQuery>(std::move(sq));
        pendingDb = target;
        target.setPendingReader(q, [this] { readAll(); });
    }
    // The new rows carry no cached changes, so the deleted rows and the edit in progress of the
    // old set go too.
    deleted.clear();
    dropEdit();
    const int count = int(rows.size());
    // Keeps the row number within the new rows: row 10 of a result that now has 4 becomes row 3,
    // and an empty result gives -1.
    current = count == 0 ? -1 : std::clamp(keepRow, 0, count - 1);
    bof = keepRow <= 0 || count == 0;
    eof = count == 0;
    if (ui()) {
        emit q->rowsReset();
        emit q->currentRowChanged(current);
    }
}

} // namespace vorta
