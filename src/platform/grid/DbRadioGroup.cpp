/*
 * Maps a field's text to one of a set of radio buttons and back. The selected index is the group's
 * state and the buttons are checked from it; a reload of a bound group sets it from the field, and
 * an accepted click sets it and writes the item's value. Changing captions or columns builds the
 * buttons anew and then reloads. Unbound, the index survives reloads.
 */
#include "DbRadioGroup.h"

#include "Application.h"
#include "FieldDataLink.h"

#include <QGridLayout>

namespace vorta {

namespace {

// "1" matches 1, 1.0 and "1": integer and float fields render their values differently.
bool sameValue(const QString& a, const QString& b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    return okA && okB && x == y;
}

} // namespace

DbRadioGroup::DbRadioGroup(QWidget* parent)
    : DataAwareControl(parent), m_group(new QButtonGroup(this)) {
    m_group->setExclusive(false); // so that "no item" can be shown
    new QGridLayout(this);
    m_link->onDataChange = [this] { showField(); };
    m_link->onExit = [this] { emit exited(); };
    // idClicked is not emitted by setChecked, so showing a selection does not count as a click.
    connect(m_group, &QButtonGroup::idClicked, this,
            guarded([this](int index) { userClicked(index); }));
}

void DbRadioGroup::setItems(const QStringList& captions) {
    m_items = captions;
    rebuild();
}

void DbRadioGroup::setValues(const QStringList& values) {
    m_values = values;
    m_link->reload();
}

void DbRadioGroup::setColumns(int columns) {
    m_columns = std::max(1, columns);
    rebuild();
}

void DbRadioGroup::rebuild() {
    const int current = m_index;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto* grid = static_cast<QGridLayout*>(layout());
    const int count = int(m_items.size());
    // Rounds up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows, so item 4 lands in row 1,
    // column 1.
    const int rows = std::max(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i) {
        auto* radio = new QRadioButton(m_items[i], this);
        radio->setObjectName(QStringLiteral("item%1").arg(i));
        radio->setAutoExclusive(false);
        m_group->addButton(radio, i);
        m_link->watchFocus(radio);
        grid->addWidget(radio, i % rows, i / rows);
        m_buttons.append(radio);
    }
    if (!m_buttons.isEmpty())
        m_link->setFocusTarget(m_buttons.first());
    // An unbound group keeps its selection this way, or gets none if the index no longer exists; a
    // bound one is then set from its field.
    setItemIndex(current);
    m_link->reload();
}

int DbRadioGroup::itemIndex() const {
    return m_index;
}

void DbRadioGroup::setItemIndex(int index) {
    m_index = index >= 0 && index < m_buttons.size() ? index : -1;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
    if (index >= 0 && index < m_buttons.size())
        m_link->setFocusTarget(m_buttons[index]);
}

QString DbRadioGroup::valueOf(int index) const {
    if (index < 0 || index >= m_items.size())
        return {};
    // Items past the end of a shorter value list stand for their captions.
    return index < m_values.size() ? m_values[index] : m_items[index];
}

QString DbRadioGroup::value() const {
    return valueOf(itemIndex());
}

void DbRadioGroup::showField() {
    if (!m_link->dataSource())
        return; // unbound: the selection is the control's own
    const Field* f = m_link->field();
    int index = -1;
    // A null field selects nothing, even if an item's value is empty; among items with equal
    // values the first one wins.
    if (f && !f->isNull()) {
        const QString text = f->asString();
        for (int i = 0; i < m_items.size() && index < 0; ++i) {
            if (sameValue(valueOf(i), text))
                index = i;
        }
    }
    setItemIndex(index);
}

void DbRadioGroup::userClicked(int index) {
    if (m_readOnly) {
        // The click has already toggled the button, as the group is not exclusive; this restores
        // the marks.
        setItemIndex(m_index);
        return;
    }
    if (!m_link->dataSource()) {
        setItemIndex(index);
        emit clicked();
        return;
    }
    if (!m_link->edit()) {
        m_link->reload();
        return;
    }
    Field* f = m_link->field();
    if (!f)
        return;
    setItemIndex(index);
    const bool written = guard([&] { f->setText(valueOf(index)); });
    // Shows what the field holds now, also after a refused write.
    m_link->reload();
    if (written)
        emit clicked();
}

} // namespace vorta
