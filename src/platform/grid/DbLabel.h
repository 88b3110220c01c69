#pragma once

#include "DataAwareControl.h"

#include <QLabel>

namespace vorta {

// Shows a field's display text (VCL's DBText).
class DbLabel : public DataAwareControl<QLabel> {
    Q_OBJECT

public:
    explicit DbLabel(QWidget* parent = nullptr);

private:
};

} // namespace vorta
