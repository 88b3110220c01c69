#pragma once

#include "DataAwareControl.h"

#include <QComboBox>
#include <QVariant>

namespace vorta {

class LookupComboModel;

// A drop-down list of the rows of a list query (VCL's DBLookupComboBox): shows the list
// field, stands for the key field. The key value is the combo's own, or the bound field's when
// a data source is given. Changing it (the user's pick or setKeyValue) moves the list query to
// the matching row, so screens read the choice from the list query's current row.
class DbLookupCombo : public DataAwareControl<QComboBox> {
    Q_OBJECT

public:
    explicit DbLookupCombo(QWidget* parent = nullptr);

    void setListSource(Query* list);
    Query* listSource() const;
    void setKeyField(const QString& name);
    QString keyField() const;
    void setListField(const QString& name);
    QString listField() const;
    LookupComboModel* lookupModel() const { return m_model; }

    QVariant keyValue() const { return m_keyValue; }
    void setKeyValue(const QVariant& key);
    // Picks the item at ROW as the user would (bound: writes the field), then closeUp().
    void pick(int row);

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

signals:
    // The user picked an item from the list.
    void closeUp();
    void exited();

private:
    void showKey();
    void locateList();

    LookupComboModel* m_model;
    QVariant m_keyValue;
    bool m_readOnly = false;
};

} // namespace vorta
