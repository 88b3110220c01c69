#include "DataGrid.h"

#include <QKeyEvent>

namespace vorta {

DataGrid::DataGrid(QWidget* parent) : DbGrid(parent), m_editTriggers(editTriggers()) {}

void DataGrid::setReadOnly(bool readOnly) {
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (readOnly) {
        m_editTriggers = editTriggers();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        setEditTriggers(m_editTriggers);
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != QAbstractItemView::EditingState) {
        // Not DbGrid's move to the next cell: the form decides what Enter does here.
        QTableView::keyPressEvent(event);
        return;
    }
    DbGrid::keyPressEvent(event);
}

} // namespace vorta
