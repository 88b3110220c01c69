#pragma once

#include "FormParts.h"
#include "ScreenForm.h"

class QVBoxLayout;

namespace vorta {

// The frame of the simple screens: the white toolbar strip on top, the screen's own controls
// below it.
class TF_Global_Form5 : public ScreenForm {
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QWidget* Panel_Separator_1;

    // Where a screen puts its controls, under the toolbar.
    QWidget* clientArea() const { return m_client; }

protected:
    void retranslateUi() override;
    const ToolbarFrame& toolbar() const { return m_toolbar; }

private:
    ToolbarFrame m_toolbar;
    QWidget* m_client;
};

} // namespace vorta
