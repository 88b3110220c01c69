#pragma once

#include "Query.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace vorta {

class FieldDataLink;

// Links one Query to the data-aware controls and grids of a form (objectName "DS_x"). Controls
// listen here instead of on the query, so a screen can re-attach its source to another query
// (the detail screens attach theirs at every show) without touching the controls.
class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(Query* query);
    Query* dataSet() const { return m_query; }

    // A disabled source shows its controls empty and read-only.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The query's state as the controls see it: Inactive without a query, with a closed one or
    // while the source is disabled.
    Query::State state() const;
    bool isActive() const { return state() != Query::State::Inactive; }
    Field* findField(const QString& name) const;

    // Puts the query into edit (insert on an empty query) unless it is editing already. False
    // when there is nothing to edit; throws what Query::edit throws.
    bool edit();

    // Makes every control bound here write the text the user typed into its field. Runs from
    // the query's updateRecord event before every post, so a save started from a toolbar
    // button (which takes no focus) still sees what was typed. Throws the first conversion
    // error.
    void updateRecord();

signals:
    void dataSetChanged();
    // The query opened, closed or changed between browse, edit and insert; or the source was
    // enabled or disabled.
    void stateChanged();
    // Another row became current, or the rows were read again.
    void currentRowChanged();
    // A value of the current row changed; -1 for the whole row.
    void fieldChanged(int fieldIndex);

private:
    friend class FieldDataLink;
    void addLink(FieldDataLink* link);
    void removeLink(FieldDataLink* link);
    void detach();

    QPointer<Query> m_query;
    QList<QMetaObject::Connection> m_connections;
    Query::Event::Handle m_updateRecord = 0;
    QList<QPointer<FieldDataLink>> m_links;
    bool m_enabled = true;
};

} // namespace vorta
