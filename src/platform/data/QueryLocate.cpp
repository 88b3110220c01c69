// Finding rows by value, and bookmarks.
#include "QueryPrivate.h"

#include "DatabaseError.h"

namespace vorta {

// Turns the names and values into typed keys once, then compares every row with them through
// valueAt(). A closed query answers -1 before its arguments are checked, so mismatched names and
// values throw only while it is active.
int Query::findRow(const QString& fields, const QVariant& values, LocateOptions options) const {
    if (!d->active)
        return -1;
    // recordCount() counts only the rows read so far, so without this a search on demand would
    // miss matches still with the driver.
    d->readAll();
    QStringList names;
    for (const QString& n : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << n.trimmed();
    QVariantList wanted;
    // One field takes a bare value or a list of one: "ID" with [5] searches for 5. Several fields
    // need a list, as a scalar becomes an empty one and fails the size check below.
    if (names.size() == 1)
        wanted << (values.typeId() == QMetaType::QVariantList && values.toList().size() == 1
                       ? values.toList().at(0)
                       : values);
    else
        wanted = values.toList();
    if (names.isEmpty() || wanted.size() != names.size())
        throw Error(QStringLiteral("Campos e valores de busca não correspondem: '%1'").arg(fields));

    const bool ci = options.testFlag(CaseInsensitive);
    const bool partial = options.testFlag(PartialKey);
    struct Key {
        int index;
        FieldKind kind;
        QVariant value;
        QString text;
    };
    std::vector<Key> keys;
    for (int i = 0; i < names.size(); ++i) {
        const Field& f = fieldByName(names.at(i));
        Key k{f.index(), f.kind(), {}, {}};
        // A null wanted value leaves the key null, which the scan matches only against null
        // fields.
        if (!wanted.at(i).isNull()) {
            if (f.isText()) {
                k.value = wanted.at(i).toString();
                k.text = wanted.at(i).toString();
            } else {
                try {
                    k.value = detail::toFieldValue(wanted.at(i), f.kind(), f.size());
                } catch (const Error&) {
                    return -1; // a value the field cannot hold matches no row
                }
            }
        }
        keys.push_back(k);
    }

    const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int count = recordCount();
    for (int row = 0; row < count; ++row) {
        bool match = true;
        for (const Key& k : keys) {
            const QVariant v = valueAt(row, k.index);
            // Null equals null and nothing else, whatever the options; the typed comparison below
            // sees two real values.
            if (k.value.isNull() || v.isNull()) {
                match = k.value.isNull() && v.isNull();
            } else {
                switch (k.kind) {
                case FieldKind::Text:
                case FieldKind::Memo: {
                    const QString s = v.toString();
                    // Case and partial matching apply to text and memo fields only: "Sil" with
                    // PartialKey finds "Silva", while 12 never finds 123 in an integer field.
                    match = partial ? s.startsWith(k.text, cs) : s.compare(k.text, cs) == 0;
                    break;
                }
                case FieldKind::Integer:
                    match = v.toLongLong() == k.value.toLongLong();
                    break;
                case FieldKind::Float:
                    match = v.toDouble() == k.value.toDouble();
                    break;
                case FieldKind::DateTime:
                    match = v.toDateTime() == k.value.toDateTime();
                    break;
                case FieldKind::Blob:
                    match = v.toByteArray() == k.value.toByteArray();
                    break;
                }
            }
            if (!match)
                break;
        }
        if (match)
            return row;
    }
    return -1;
}

bool Query::locate(const QString& fields, const QVariant& values, LocateOptions options) {
    d->checkActive();
    // This can end an edit and take a new row away, so it runs before the search; a row number
    // found earlier could be out of date.
    d->checkBrowseMode();
    const int row = findRow(fields, values, options);
    if (row < 0)
        return false;
    // A handler that throws here stops the move while the current row is still the old one.
    beforeScroll(*this);
    d->moveTo(row, false, false);
    afterScroll(*this);
    return true;
}

// Uses the default options, so text must match whole and in case. No scroll event runs. A null
// result means either no matching row or a null in the field found.
QVariant Query::lookup(const QString& keyFields, const QVariant& keyValues,
                       const QString& resultField) const {
    const int row = findRow(keyFields, keyValues);
    if (row < 0)
        return {};
    return valueAt(row, fieldByName(resultField).index());
}

Bookmark Query::bookmark() const {
    if (!d->active || d->current < 0)
        return {};
    // The bookmark keeps the row's id, not its position. Ids start at 1, which leaves 0 for the
    // null bookmark, and fetch() gives out new ones, so a bookmark does not outlive a refresh.
    return Bookmark(d->rows[size_t(d->current)].id);
}

bool Query::bookmarkValid(const Bookmark& bookmark) const {
    return d->active && !bookmark.isNull() && d->rowOf(bookmark.m_id) >= 0;
}

bool Query::gotoBookmark(const Bookmark& bookmark) {
    d->checkActive();
    if (!bookmarkValid(bookmark))
        return false;
    d->checkBrowseMode();
    // Looked up again after checkBrowseMode(), which may have shifted or removed rows since
    // bookmarkValid() found it.
    const int row = d->rowOf(bookmark.m_id);
    if (row < 0)
        return false; // it was the new row the implied cancel took away
    beforeScroll(*this);
    d->moveTo(row, false, false);
    afterScroll(*this);
    return true;
}

} // namespace vorta
