// Cached updates: the changes waiting for applyUpdates, and their way back.
#include "QueryPrivate.h"

#include "DatabaseError.h"

#include <QSqlError>

#include <algorithm>
#include <list>
#include <unordered_map>

namespace vorta {

// Collects a query's unsaved row changes, writes them to the database in the order they were made,
// and forgets or undoes them in memory. Edits and inserts hang on the rows themselves while
// deletions sit in a separate list; applyUpdates merges both by sequence number and runs them in
// one transaction, filling parameters by name from new or original values. It leaves the changes
// pending, so after a success commitUpdates has to drop them, or the next call would send them
// again. After a failure they are still there for another try or for cancelUpdates.
QVariant QueryPrivate::rowArgument(const QString& name, const QVariantList& newValues,
                                   const QVariantList& oldValues) const {
    int i = fieldIndex(name);
    if (i >= 0)
        return detail::readValue(newValues.value(i), fields[size_t(i)]->kind());
    if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
        i = fieldIndex(name.mid(4));
        if (i >= 0)
            return detail::readValue(oldValues.value(i), fields[size_t(i)]->kind());
    }
    return {};
}

QVariantList QueryPrivate::rowArguments(const QStringList& names, const QVariantList& newValues,
                                        const QVariantList& oldValues) const {
    QVariantList args;
    args.reserve(names.size());
    for (const QString& name : names)
        args << rowArgument(name, newValues, oldValues);
    return args;
}

void QueryPrivate::applyRow(const Database& target, UpdateSql::Kind kind,
                            const QVariantList& newValues, const QVariantList& oldValues) const {
    update->execute(kind, target,
                    [&](const QString& name) { return rowArgument(name, newValues, oldValues); });
}

// ---- cached updates

void Query::setCachedUpdates(bool cached) {
    if (d->cached == cached)
        return;
    // Switching the cache off discards what is pending rather than writing it.
    if (!cached && updatesPending())
        cancelUpdates();
    d->cached = cached;
}

bool Query::cachedUpdates() const {
    return d->cached;
}

void Query::setUpdateObject(UpdateSql* update) {
    if (d->update == update)
        return;
    // Detach the old object only if it still points here; another query may have taken it over
    // since.
    if (d->update && d->update->dataSet() == this)
        d->update->setDataSet(nullptr);
    d->update = update;
    if (update)
        update->setDataSet(this);
}

UpdateSql* Query::updateObject() const {
    return d->update.data();
}

void Query::applyUpdates() {
    d->checkActive();
    d->checkBrowseMode();
    d->readAll();
    if (!d->cached)
        return;
    struct Pending {
        quint64 seq;
        UpdateSql::Kind kind;
        // These point into d->rows and d->deleted, so neither container may change until the run
        // ends.
        const QVariantList* newValues;
        const QVariantList* oldValues;
    };
    // An insert has no earlier values: value(i) on this empty list yields an invalid QVariant,
    // which is what an :OLD_ parameter starts from.
    static const QVariantList none;
    std::vector<Pending> pending;
    for (const Row& r : d->rows) {
        if (!r.change)
            continue;
        if (r.change->status == UpdateStatus::Inserted)
            pending.push_back({r.change->seq, UpdateSql::Kind::Insert, &r.values, &none});
        else
            pending.push_back(
                {r.change->seq, UpdateSql::Kind::Modify, &r.values, &r.change->original});
    }
    // Both lists are the original values, so :FIELD and :OLD_FIELD bind the same thing in a
    // delete.
    for (const DeletedRow& del : d->deleted)
        pending.push_back({del.seq, UpdateSql::Kind::Delete, &del.original, &del.original});
    if (pending.empty())
        return;
    if (!d->update)
        throw Error(
            QStringLiteral("A consulta '%1' não tem comandos de atualização").arg(d->label()));
    // Deletions were collected last but must run in their turn: a delete with seq 3 goes before an
    // insert with seq 5 that reuses its key.
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.seq < b.seq; });
    // Statements of nothing but comments keep the changes in memory: no database needed.
    const bool writes = std::any_of(pending.begin(), pending.end(),
                                    [&](const Pending& p) { return !d->update->isEmpty(p.kind); });
    if (!writes)
        return;
    const Database target = d->resolveDb();
    // A throw below leaves before commit(), and the guard then rolls back the rows already written
    // along with the failing one.
    TransactionGuard guard(target);
    // Each statement is prepared once for the whole run, not once per row.
    struct Prepared {
        bool ready = false;
        bool empty = true;
        ParsedSql parsed;
        std::unique_ptr<QSqlQuery> query;
    };
    // Indexed by the numeric value of Kind (Modify 0, Insert 1, Delete 2); a new kind needs a
    // longer array.
    Prepared prepared[3];
    for (const Pending& p : pending) {
        Prepared& st = prepared[int(p.kind)];
        if (!st.ready) {
            const QString text = d->update->statement(p.kind);
            st.ready = true;
            st.empty = isEmptyStatement(text);
            if (!st.empty) {
                st.parsed = parseSql(text);
                target.finishPendingReader();
                st.query = std::make_unique<QSqlQuery>(target.connection());
                st.query->setForwardOnly(true);
                // Only a statement with parameters is prepared; one without is executed as plain
                // text below.
                if (!st.parsed.occurrences.isEmpty() && !st.query->prepare(st.parsed.text))
                    throw DatabaseError(target.failureText(st.query->lastError()));
            }
        }
        // Changes of a kind without a statement are passed over, while the other kinds are still
        // written.
        if (st.empty)
            continue;
        bool ok;
        if (st.parsed.occurrences.isEmpty()) {
            Database::observeStatement(st.parsed.text, {});
            ok = st.query->exec(st.parsed.text);
        } else {
            // Binding is by position, so the arguments must follow the order of occurrences.
            const QVariantList args =
                d->rowArguments(st.parsed.occurrences, *p.newValues, *p.oldValues);
            Database::observeStatement(st.parsed.text, args);
            for (int i = 0; i < args.size(); ++i)
                st.query->bindValue(i, target.bindable(args.at(i)));
            ok = st.query->exec();
        }
        if (!ok)
            throw DatabaseError(target.failureText(st.query->lastError()));
        d->update->checkRowsAffected(p.kind, st.query->numRowsAffected());
    }
    guard.commit();
}

void Query::commitUpdates() {
    if (d->changedRows > 0)
        for (Row& r : d->rows)
            d->dropChange(r);
    d->deleted.clear();
}

void Query::cancelUpdates() {
    if (!d->active)
        return;
    if (isEditing())
        cancel();
    if (!updatesPending())
        return;
    // Positions shift in the rebuild, so the current row is remembered by id, with 0 for none.
    // This has to happen before the rows are moved out.
    const quint64 currentId = d->current >= 0 ? d->rows[size_t(d->current)].id : 0;
    if (d->ui())
        emit rowsAboutToBeReset();
    // Deleted rows back in place, the last deleted first, so each finds the row that followed it
    // (which may be one deleted before it, or a new row about to go).
    std::list<Row> order;
    // List iterators survive insertions, so the map can keep pointing at rows while others are put
    // in between.
    std::unordered_map<quint64, std::list<Row>::iterator> where;
    for (Row& r : d->rows) {
        order.push_back(std::move(r));
        where[order.back().id] = std::prev(order.end());
    }
    // Take rows A B C with A deleted first (next is B), then B (next is C). Backwards, B goes
    // before C and A before B, giving A B C; forwards, A would not find B and would land at the
    // end.
    for (auto it = d->deleted.rbegin(); it != d->deleted.rend(); ++it) {
        Row r;
        r.id = it->id;
        QueryPrivate::setRowValues(r, it->original);
        const auto next = it->nextId ? where.find(it->nextId) : where.end();
        const auto at =
            order.insert(next == where.end() ? order.end() : next->second, std::move(r));
        where[at->id] = at;
    }
    d->deleted.clear();
    std::vector<Row> restored;
    restored.reserve(order.size());
    for (Row& r : order) {
        // New rows are left out only now, because a deleted row may have needed one as its anchor
        // above.
        if (r.change && r.change->status == UpdateStatus::Inserted)
            continue;
        if (r.change) {
            // Copy first, reset after: the original values live inside the change.
            QueryPrivate::setRowValues(r, r.change->original);
            r.change.reset();
        }
        restored.push_back(std::move(r));
    }
    d->replaceRows(std::move(restored));
    const int count = recordCount();
    int row = currentId ? d->rowOf(currentId) : -1;
    // The current row was a discarded insert, or there was none. The position is clamped into the
    // new range: 4 among 3 rows becomes 2, and -1 becomes 0.
    if (row < 0)
        row = count == 0 ? -1 : std::clamp(d->current, 0, count - 1);
    d->current = row;
    d->bof = d->eof = count == 0;
    if (d->ui()) {
        // Emitted last, so that slots see rows, position and flags that already agree.
        emit rowsReset();
        emit currentRowChanged(row);
    }
}

void Query::revertRecord() {
    d->checkActive();
    // The position and the row reference are taken only after this, to match the state cancel()
    // leaves.
    if (isEditing())
        cancel();
    if (d->current < 0)
        return;
    const int row = d->current;
    Row& r = d->rows[size_t(row)];
    if (!r.change)
        return;
    if (r.change->status == UpdateStatus::Inserted) {
        // From here r refers to an erased row and must not be used. The position stays, now on the
        // following row, or steps back to the new last one: erasing row 4 of 0 to 4 moves to 3.
        d->eraseRow(row);
        const int count = recordCount();
        d->moveTo(count == 0 ? -1 : std::min(row, count - 1), count == 0, count == 0);
        return;
    }
    QueryPrivate::setRowValues(r, r.change->original);
    d->dropChange(r);
    if (d->ui())
        emit rowChanged(row);
}

bool Query::updatesPending() const {
    return !d->deleted.empty() || d->changedRows > 0;
}

} // namespace vorta
