#include "DbLabel.h"

#include "FieldDataLink.h"

namespace vorta {

DbLabel::DbLabel(QWidget* parent) : DataAwareControl(parent) {
    setTextFormat(Qt::PlainText);
    m_link->onDataChange = [this] {
        const Field* f = m_link->field();
        setText(f ? f->displayText() : QString());
    };
}

} // namespace vorta
