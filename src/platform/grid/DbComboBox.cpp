/*
 * Keeps each item as a caption with the field value as its item data, so the list shows one and
 * the field stores the other. showField finds the item for the field's text, and picked carries
 * the user's choice back.
 */
#include "DbComboBox.h"

#include "Application.h"

namespace vorta {

DbComboBox::DbComboBox(QWidget* parent) : DataAwareControl(parent) {
    setEditable(false);
    m_link->onDataChange = [this] { showField(); };
    m_link->watchFocus(this);
    connect(this, &QComboBox::activated, this, guarded([this](int index) { picked(index); }));
}

void DbComboBox::setItems(const QStringList& values, const QStringList& captions) {
    clear();
    for (int i = 0; i < values.size(); ++i)
        addItem(captions.value(i, values.at(i)), values.at(i));
    showField();
}

QString DbComboBox::captionOf(const QString& value) const {
    const int index = findData(value);
    return index >= 0 ? itemText(index) : value;
}

void DbComboBox::showField() {
    const Field* f = m_link->field();
    setCurrentIndex(f ? findData(f->asString().trimmed()) : -1);
}

void DbComboBox::picked(int index) {
    // Read before edit(): a reload during that call would run showField and move the current
    // index.
    const QString chosen = itemData(index).toString();
    if (!m_link->edit()) {
        m_link->reload();
        return;
    }
    Field* f = m_link->field();
    if (!f)
        return;
    f->setAsString(chosen);
    if (currentIndex() != index)
        setCurrentIndex(index);
    emit changed();
}

} // namespace vorta
