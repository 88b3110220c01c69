#pragma once

#include "DataAwareControl.h"

#include <QComboBox>
#include <QStringList>

namespace vorta {

// A list-only drop-down bound to a text field (VCL's DBComboBox with csDropDownList): shows the
// field's value, and the user's pick goes straight into the field (the query goes into edit).
class DbComboBox : public DataAwareControl<QComboBox> {
    Q_OBJECT

public:
    explicit DbComboBox(QWidget* parent = nullptr);

    // Replaces the list of values the field may take, each shown by its caption (the value
    // itself when no caption is given), then shows the field's value again.
    void setItems(const QStringList& values, const QStringList& captions = {});
    // What the list shows for VALUE (the value itself when the list does not have it).
    QString captionOf(const QString& value) const;

signals:
    // The user picked an item and the field holds it (VCL's OnChange).
    void changed();

private:
    void showField();
    void picked(int index);
};

} // namespace vorta
