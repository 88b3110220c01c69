#pragma once

#include "DataAwareControl.h"

#include <QLabel>

#include <functional>

namespace vorta {

// Shows a field's display text (VCL's DBText).
class DbLabel : public DataAwareControl<QLabel> {
    Q_OBJECT

public:
    explicit DbLabel(QWidget* parent = nullptr);

    // Shows what SHOWN makes of the field's text instead of the text itself: a state stored as
    // a word the screen captions in the user's language. Asked at every change of the field.
    void setShownAs(std::function<QString(const QString&)> shown);

private:
    void showField();

    std::function<QString(const QString&)> m_shownAs;
};

} // namespace vorta
