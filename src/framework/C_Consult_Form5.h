#pragma once

#include "C_Form5.h"

class QPrintDialog;

namespace vorta {

class DbGrid;

// The consultation form: the standard consultation buttons and sorting by a grid's column
// title.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame* ToolButton1;
    SpeedButton* b_detalhe;
    SpeedButton* b_grafico;
    SpeedButton* b_imprime;
    SpeedButton* B_Localiza;
    // The printer dialog for the screens' printing, made on first use (looking for printers
    // takes time that a screen which never prints should not spend).
    QPrintDialog* PrintDialog1();

    // Takes the focus away from every control, so the one being edited finishes its edit and
    // runs its exit handling; screens add their search.
    virtual void B_LocalizaClick(QObject* Sender);
    // Sorts the query behind GRID by the field of its column COLUMN, ascending; the current
    // record is lost. A failing reopen raises the database's error.
    void CliqueTitulo(DbGrid* grid, int column);

protected:
    void retranslateUi() override;

private:
    QPrintDialog* m_printDialog = nullptr;
};

} // namespace vorta
