/*
 * Ties a check box to a field in both directions. A data change runs showField, which ticks the
 * box when the field's text is in the checked list; a click runs nextCheckState, which writes the
 * first entry of the list for the new state.
 */
#include "DbCheckBox.h"

#include "Application.h"
#include "FieldDataLink.h"

namespace vorta {

namespace {

bool listHas(const QStringList& values, const QString& value) {
    for (const QString& v : values) {
        if (v.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

DbCheckBox::DbCheckBox(QWidget* parent) : DataAwareControl(parent) {
    m_link->onDataChange = [this] { showField(); };
    m_link->onExit = [this] { emit exited(); };
    m_link->watchFocus(this);
}

void DbCheckBox::setValueChecked(const QString& values) {
    m_checked = values.split(QLatin1Char(';'));
    m_link->reload();
}

void DbCheckBox::setValueUnchecked(const QString& values) {
    m_unchecked = values.split(QLatin1Char(';'));
    m_link->reload();
}

void DbCheckBox::showField() {
    const Field* f = m_link->field();
    // A null field, or a value found in neither list, shows as not ticked.
    setChecked(f && !f->isNull() && listHas(m_checked, f->asString()));
}

void DbCheckBox::nextCheckState() {
    // Asked before the box flips, so a refused edit leaves the tick as it was.
    if (m_readOnly || !m_link->edit())
        return;
    QCheckBox::nextCheckState();
    Field* f = m_link->field();
    if (!f)
        return;
    const QString value = isChecked() ? m_checked.value(0) : m_unchecked.value(0);
    if (!guard([&] { f->setText(value); }))
        m_link->reload();
}

} // namespace vorta
