/*
 * Shows a bound field as text: the link's data-change callback and a new text function both redo
 * the label; without a field the function receives an empty string.
 */
#include "DbLabel.h"

#include "FieldDataLink.h"

#include <utility>

namespace vorta {

DbLabel::DbLabel(QWidget* parent) : DataAwareControl(parent) {
    setTextFormat(Qt::PlainText);
    m_link->onDataChange = [this] { showField(); };
}

void DbLabel::setShownAs(std::function<QString(const QString&)> shown) {
    m_shownAs = std::move(shown);
    showField();
}

void DbLabel::showField() {
    const Field* f = m_link->field();
    const QString text = f ? f->displayText() : QString();
    setText(m_shownAs ? m_shownAs(text) : text);
}

} // namespace vorta
