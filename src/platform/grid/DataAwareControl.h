#pragma once

#include "FieldDataLink.h"

#include <QString>
#include <QWidget>

namespace vorta {

class DataSource;
class Field;

// The binding every data-aware control offers on top of the Qt widget it extends: a data
// source and a field name, kept by the control's FieldDataLink. The control supplies the link's
// callbacks in its constructor.
template <class Control> class DataAwareControl : public Control {
public:
    explicit DataAwareControl(QWidget* parent) : Control(parent), m_link(new FieldDataLink(this)) {}
    // Before the widget goes: no callback may reach a half-destroyed control.
    ~DataAwareControl() override { m_link->release(); }

    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    QString dataField() const { return m_link->fieldName(); }
    // The bound field, or nullptr (no source, closed query, no such column).
    Field* field() const { return m_link->field(); }

protected:
    FieldDataLink* const m_link;
};

} // namespace vorta
