/*
 * Builds the common frame of a simple screen: a fixed-height toolbar strip above a client area.
 * ToolbarFrame creates the toolbar parts, and the public pointers are copies that refer to the
 * same widgets.
 */
#include "C_Global_Form5.h"

#include <QVBoxLayout>

namespace vorta {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : ScreenForm(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    m_toolbar = ToolbarFrame::create(this);
    Panel_ToolBar = m_toolbar.Panel_ToolBar;
    Panel_TopToolBar = m_toolbar.Panel_TopToolBar;
    ToolBar1 = m_toolbar.ToolBar1;
    Bevel_Panel = m_toolbar.Bevel_Panel;
    // One pixel wide and added first, so it stays to the left of the buttons that derived
    // constructors append later.
    Panel_Separator_1 = m_toolbar.addSpace(QStringLiteral("Panel_Separator_1"), 1);
    Panel_Separator_1->setAutoFillBackground(true);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    // Stretch 1 against the toolbar's 0 gives the client area the height the toolbar leaves.
    layout->addWidget(m_client, 1);

    TF_Global_Form5::retranslateUi();
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::retranslateUi() {
    setWindowTitle(tr("<Inserir um Título>"));
}

} // namespace vorta
