/*
 * Keeps a label equal to one field's display text: the link calls back on each data change, and
 * the label turns empty without a field.
 */
#include "DbLabel.h"

#include "FieldDataLink.h"

namespace vorta {

DbLabel::DbLabel(QWidget* parent) : QLabel(parent), m_link(new FieldDataLink(this)) {
    // Otherwise a value that looks like markup would be rendered as rich text.
    setTextFormat(Qt::PlainText);
    m_link->onDataChange = [this] {
        const Field* f = m_link->field();
        setText(f ? f->displayText() : QString());
    };
}

DbLabel::~DbLabel() {
    m_link->release();
}

void DbLabel::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

DataSource* DbLabel::dataSource() const {
    return m_link->dataSource();
}

void DbLabel::setDataField(const QString& name) {
    m_link->setFieldName(name);
}

QString DbLabel::dataField() const {
    return m_link->fieldName();
}

} // namespace vorta
