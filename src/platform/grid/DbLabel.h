#pragma once

#include "DataSource.h"

#include <QLabel>

namespace vorta {

class FieldDataLink;

// Shows a field's display text (VCL's DBText).
class DbLabel : public QLabel {
    Q_OBJECT

public:
    explicit DbLabel(QWidget* parent = nullptr);
    ~DbLabel() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;

private:
    FieldDataLink* m_link;
};

} // namespace vorta
