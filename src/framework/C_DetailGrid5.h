#pragma once

#include "DetailGridBase.h"

namespace vorta {

class DbGrid;
class Query;

// The detail screen base of the batch screen: edits one record of its caller's query, modally.
// New, edit, delete and look-only uses; saving applies the query's cached changes inside a
// transaction. When the user may not update, an edit is read-only: buttons, menu items and
// plain data grids are locked and their states kept for the next insert.
class TF_DetailGrid5 : public DetailGridBase {
    Q_OBJECT

public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);
    ~TF_DetailGrid5() override;

    QObject* siLang_F_DetailGrid5;

    // Inserts a new record into MTable and shows the window modally.
    void NovoRegistro(Query* MTable);
    // Deletes MTable's current record without showing the window; asks first when Pergunta,
    // otherwise takes Retorno as the answer (6, Yes, deletes).
    void ExcluiRegistro(Query* MTable, bool Pergunta, int Retorno);
    // Shows MTable's current record modally with saving disabled.
    void ConsultaRegistro(Query* MTable);

    // Makes the focused control hand its text to its field and run its exit validation, as if
    // the user had left it; a refusal passes on.
    void ExecutaOnExit();
    // Sorts the query behind GRID by its column COLUMN (the consultation forms' sort).
    void CliqueTitulo(DbGrid* grid, int column);

    void B_NovoClick(QObject* Sender) override;
    void B_GravaClick(QObject* Sender) override;
    void FormCreate(QObject* Sender) override;
    void FormClose(QObject* Sender, CloseAction& Action) override;

protected:
    void retranslateUi() override;
};

} // namespace vorta
