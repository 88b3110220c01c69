/*
 * Relays one query's signals to the bound controls and passes the query's updateRecord event on to
 * their links. Attaching another query first drops the old connections, then announces the new
 * data set, state and row, so listeners refresh without knowing which query is behind. Links
 * register themselves through addLink and are held by guarded pointers.
 */
#include "DataSource.h"

#include "FieldDataLink.h"

namespace vorta {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource() {
    detach();
}

// The updateRecord handler is no Qt connection, so it is dropped separately through its handle;
// zero means none is registered.
void DataSource::detach() {
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_query && m_updateRecord)
        m_query->updateRecord.disconnect(m_updateRecord);
    m_updateRecord = 0;
}

void DataSource::setDataSet(Query* query) {
    if (m_query == query)
        return;
    detach();
    m_query = query;
    if (query) {
        m_connections << connect(query, &Query::stateChanged, this, &DataSource::stateChanged);
        m_connections << connect(query, &Query::currentRowChanged, this,
                                 [this] { emit currentRowChanged(); });
        m_connections << connect(query, &Query::rowsReset, this,
                                 [this] { emit currentRowChanged(); });
        m_connections << connect(query, &Query::fieldChanged, this, &DataSource::fieldChanged);
        // The guarded m_query is already null when destroyed arrives, so state() answers Inactive
        // to these signals. The handle is cleared because it belonged to the event that is gone.
        m_connections << connect(query, &QObject::destroyed, this, [this] {
            m_connections.clear();
            m_updateRecord = 0;
            emit dataSetChanged();
            emit stateChanged();
        });
        m_updateRecord = query->updateRecord.connect([this](Query&) { updateRecord(); });
    }
    emit dataSetChanged();
    emit stateChanged();
    emit currentRowChanged();
}

void DataSource::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit stateChanged();
}

Query::State DataSource::state() const {
    if (!m_enabled || !m_query)
        return Query::State::Inactive;
    return m_query->state();
}

Field* DataSource::findField(const QString& name) const {
    if (!m_query || name.isEmpty())
        return nullptr;
    return m_query->findField(name);
}

bool DataSource::edit() {
    if (state() == Query::State::Inactive)
        return false;
    if (!m_query->isEditing())
        m_query->edit();
    return m_query->isEditing();
}

void DataSource::updateRecord() {
    // Iterates over a copy, since writing a field can run code that adds or removes links; the
    // null test skips links deleted meanwhile.
    const auto links = m_links;
    for (const auto& link : links) {
        if (link)
            link->updateRecord();
    }
}

void DataSource::addLink(FieldDataLink* link) {
    if (!m_links.contains(link))
        m_links.append(link);
}

void DataSource::removeLink(FieldDataLink* link) {
    m_links.removeAll(link);
    m_links.removeAll(nullptr);
}

} // namespace vorta
