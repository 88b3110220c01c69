#include "DbComboBox.h"

#include "Application.h"

namespace vorta {

DbComboBox::DbComboBox(QWidget* parent) : DataAwareControl(parent) {
    setEditable(false);
    m_link->onDataChange = [this] { showField(); };
    m_link->watchFocus(this);
    connect(this, &QComboBox::activated, this, guarded([this](int index) { picked(index); }));
}

void DbComboBox::setItems(const QStringList& items) {
    clear();
    addItems(items);
    showField();
}

void DbComboBox::showField() {
    const Field* f = m_link->field();
    setCurrentIndex(f ? findText(f->asString().trimmed()) : -1);
}

void DbComboBox::picked(int index) {
    const QString chosen = itemText(index);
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
