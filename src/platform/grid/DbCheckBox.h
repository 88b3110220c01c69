#pragma once

#include "DataAwareControl.h"

#include <QCheckBox>
#include <QStringList>

namespace vorta {

// A check box bound to a field holding one value for ticked and another for not ticked
// (VCL's DBCheckBox, e.g. "1"/"0"). A click puts the query into edit and writes the value at
// once. A value list "S;1" accepts any of its values and writes the first.
class DbCheckBox : public DataAwareControl<QCheckBox> {
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget* parent = nullptr);

    void setValueChecked(const QString& values);
    QString valueChecked() const { return m_checked.join(QLatin1Char(';')); }
    void setValueUnchecked(const QString& values);
    QString valueUnchecked() const { return m_unchecked.join(QLatin1Char(';')); }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

signals:
    void exited();

protected:
    void nextCheckState() override;

private:
    void showField();

    QStringList m_checked{QStringLiteral("1")};
    QStringList m_unchecked{QStringLiteral("0")};
    bool m_readOnly = false;
};

} // namespace vorta
