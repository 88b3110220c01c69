#pragma once

#include "C_Global_Form5.h"
#include "FormKeys.h"

class QAction;
class QMenu;

namespace vorta {

// The single-record form: a close button, Escape closing through it, and Enter moving to the
// next field.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    SpeedButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    virtual void B_SairClick(QObject* Sender);
    // Clicks B_Sair, so a screen that binds its own handler to B_Sair gets Escape for free.
    virtual void Sair1Click(QObject* Sender);
    void FormCreate(QObject* Sender) override;
    // Enter-as-Tab: Enter moves to the next control, except in a memo and in the grid suite's
    // grid (their own Enter), and in a plain data grid, where it selects the next column.
    // Setting Key to 0 swallows the key.
    virtual void FormKeyPress(QObject* Sender, int& Key);
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;

protected:
    void retranslateUi() override;

private:
    KeyPreview* m_keyPreview;
};

} // namespace vorta
