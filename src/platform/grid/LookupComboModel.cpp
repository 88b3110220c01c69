/*
 * Presents a list query to a combo box by caching just the row count and the positions of the key
 * and list fields; texts and keys are read from the query when asked for. Changing the query or a
 * field name, and signals that rows came, went or were reset, lead to reset(), which works the
 * cache out again between the model's begin and end reset calls. keyAt() and rowOfKey() translate
 * between rows and key values.
 */
#include "LookupComboModel.h"

#include "ColumnTypes.h"

namespace vorta {

LookupComboModel::LookupComboModel(QObject* parent) : QAbstractListModel(parent) {}

void LookupComboModel::setQuery(Query* query) {
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_query = query;
    if (query) {
        const auto resetAll = [this] { reset(); };
        m_connections << connect(query, &Query::rowsReset, this, resetAll);
        m_connections << connect(query, &Query::rowInserted, this, resetAll);
        m_connections << connect(query, &Query::rowRemoved, this, resetAll);
        // m_active holds the state seen by the last reset(), so a state change that leaves the
        // query open does not rebuild the list.
        m_connections << connect(query, &Query::stateChanged, this, [this] {
            if (m_query && m_query->isActive() != m_active)
                reset();
        });
        m_connections << connect(query, &Query::rowChanged, this, [this](int row) {
            if (row >= 0 && row < m_rows)
                emit dataChanged(index(row), index(row));
        });
        // The QPointer is already null when destroyed() arrives, so this reset empties the list.
        m_connections << connect(query, &QObject::destroyed, this, resetAll);
    }
    reset();
}

void LookupComboModel::setKeyField(const QString& name) {
    m_keyField = name;
    reset();
}

void LookupComboModel::setListField(const QString& name) {
    m_listField = name;
    reset();
}

int LookupComboModel::fieldIndex(const QString& name) const {
    if (!m_query || !m_query->isActive() || name.isEmpty())
        return -1;
    const Field* f = m_query->findField(name);
    return f ? f->index() : -1;
}

void LookupComboModel::reset() {
    beginResetModel();
    m_active = m_query && m_query->isActive();
    m_keyIndex = fieldIndex(m_keyField);
    // An empty list field falls back to the key field. A name the query does not have gives -1,
    // and the rows then show empty text.
    m_listIndex = fieldIndex(m_listField.isEmpty() ? m_keyField : m_listField);
    // Without a key field found in an open query the list has no rows at all.
    m_rows = m_query && m_query->isActive() && m_keyIndex >= 0 ? m_query->recordCount() : 0;
    endResetModel();
}

int LookupComboModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant LookupComboModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_query || index.row() >= m_rows)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_listIndex >= 0 ? m_query->displayTextAt(index.row(), m_listIndex) : QString();
    case KeyRole:
        return keyAt(index.row());
    default:
        return {};
    }
}

QVariant LookupComboModel::keyAt(int row) const {
    if (!m_query || row < 0 || row >= m_rows || m_keyIndex < 0)
        return {};
    return m_query->valueAt(row, m_keyIndex);
}

bool LookupComboModel::sameKey(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const auto numeric = [](const QVariant& v) {
        const FieldKind kind = kindOfType(v.typeId());
        return kind == FieldKind::Integer || kind == FieldKind::Float;
    };
    // One numeric side is enough to compare by value: integer 7 matches the string "7.0", while
    // the strings "7" and "7.0" differ. If either side does not convert, the texts decide.
    if (numeric(a) || numeric(b)) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    return a.toString() == b.toString();
}

int LookupComboModel::rowOfKey(const QVariant& key) const {
    // sameKey() holds two nulls equal, yet a null key finds no row here, even if a row's key is
    // null.
    if (key.isNull())
        return -1;
    for (int row = 0; row < m_rows; ++row) {
        if (sameKey(keyAt(row), key))
            return row;
    }
    return -1;
}

} // namespace vorta
