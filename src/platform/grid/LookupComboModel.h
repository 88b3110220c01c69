#pragma once

#include "Query.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

namespace vorta {

// The rows of a list query as combo-box items: the display field's text, and the key field's
// value under KeyRole. Follows the query when it is reopened or its rows change.
class LookupComboModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { KeyRole = Qt::UserRole + 1 };

    explicit LookupComboModel(QObject* parent = nullptr);

    void setQuery(Query* query);
    Query* query() const { return m_query; }
    void setKeyField(const QString& name);
    QString keyField() const { return m_keyField; }
    void setListField(const QString& name);
    QString listField() const { return m_listField; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QVariant keyAt(int row) const;
    // The first row whose key equals KEY (numbers compare by value), or -1.
    int rowOfKey(const QVariant& key) const;

    static bool sameKey(const QVariant& a, const QVariant& b);

private:
    void reset();
    int fieldIndex(const QString& name) const;

    QPointer<Query> m_query;
    QList<QMetaObject::Connection> m_connections;
    QString m_keyField;
    QString m_listField;
    int m_rows = 0;
    bool m_active = false;
    int m_keyIndex = -1;
    int m_listIndex = -1;
};

} // namespace vorta
