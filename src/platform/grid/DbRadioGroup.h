#pragma once

#include "DataAwareControl.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

namespace vorta {

// A framed group of radio buttons bound to a field (VCL's DBRadioGroup): item i stands for
// values()[i], or for its own caption when no values are given. A click puts the query into
// edit, writes the item's value and emits clicked(); a value that matches no item shows none.
class DbRadioGroup : public DataAwareControl<QGroupBox> {
    Q_OBJECT

public:
    explicit DbRadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& captions);
    QStringList items() const { return m_items; }
    void setValues(const QStringList& values);
    QStringList values() const { return m_values; }
    // Items fill each column from top to bottom before the next.
    void setColumns(int columns);
    int columns() const { return m_columns; }

    // -1 when no item is selected. Setting it only changes what is shown.
    int itemIndex() const;
    void setItemIndex(int index);
    // The value of the selected item (empty when none).
    QString value() const;
    QRadioButton* button(int index) const { return m_buttons.value(index); }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

signals:
    // The user picked an item (after its value was written).
    void clicked();
    void exited();

private:
    void rebuild();
    void showField();
    void userClicked(int index);
    QString valueOf(int index) const;

    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    int m_index = -1;
    bool m_readOnly = false;
};

} // namespace vorta
