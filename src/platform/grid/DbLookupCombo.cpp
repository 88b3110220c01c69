/*
 * Holds one key value and keeps three things in step with it: the item shown, the current row of
 * the list query and, when bound, the field. Data changes on the link bring the key in from the
 * field; a pick by the user carries it the other way, into the field first and then into the
 * combo. Setting the key from code moves the combo and the list but does not write the field.
 */
#include "DbLookupCombo.h"

#include "Application.h"
#include "FieldDataLink.h"
#include "LookupComboModel.h"

namespace vorta {

DbLookupCombo::DbLookupCombo(QWidget* parent)
    : DataAwareControl(parent), m_model(new LookupComboModel(this)) {
    setModel(m_model);
    setEditable(false);
    m_link->onDataChange = [this] {
        if (m_link->dataSource()) {
            const Field* f = m_link->field();
            m_keyValue = f ? f->value() : QVariant();
            showKey();
            locateList();
            return;
        }
        // Unbound, the key is the combo's own, so a reload only shows it again.
        showKey();
    };
    m_link->onExit = [this] { emit exited(); };
    m_link->watchFocus(this);
    // A reopened list keeps the chosen key when it still has it.
    connect(m_model, &QAbstractItemModel::modelReset, this, guarded([this] {
                showKey();
                locateList();
            }));
    // activated comes from the user's choice and not from setCurrentIndex, so showKey does not
    // start another pick.
    connect(this, &QComboBox::activated, this, guarded([this](int row) { pick(row); }));
}

void DbLookupCombo::setListSource(Query* list) {
    m_model->setQuery(list);
}

Query* DbLookupCombo::listSource() const {
    return m_model->query();
}

void DbLookupCombo::setKeyField(const QString& name) {
    m_model->setKeyField(name);
}

QString DbLookupCombo::keyField() const {
    return m_model->keyField();
}

void DbLookupCombo::setListField(const QString& name) {
    m_model->setListField(name);
}

QString DbLookupCombo::listField() const {
    return m_model->listField();
}

void DbLookupCombo::setKeyValue(const QVariant& key) {
    m_keyValue = key;
    showKey();
    locateList();
}

void DbLookupCombo::showKey() {
    const int row = m_model->rowOfKey(m_keyValue);
    if (currentIndex() != row)
        setCurrentIndex(row);
}

void DbLookupCombo::locateList() {
    Query* list = m_model->query();
    const int row = m_model->rowOfKey(m_keyValue);
    if (list && row >= 0 && list->recNo() != row)
        list->setRecNo(row);
}

void DbLookupCombo::pick(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (m_readOnly) {
        // The combo has already moved to the picked item; the unchanged key brings it back.
        showKey();
        return;
    }
    const QVariant key = m_model->keyAt(row);
    if (m_link->dataSource()) {
        Field* f = m_link->field();
        if (!f || !m_link->edit()) {
            m_link->reload();
            return;
        }
        if (!guard([&] { f->setValue(key); })) {
            m_link->reload();
            return;
        }
    }
    m_keyValue = key;
    showKey();
    locateList();
    emit closeUp();
}

} // namespace vorta
