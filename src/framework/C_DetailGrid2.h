#pragma once

#include "DetailGridBase.h"

namespace vorta {

class Query;

// The detail screen base of the requisition screen: the same uses as TF_DetailGrid2, with its
// own differences: New and Save are virtual and Save finishes the focused edit itself, a
// delete always asks, a look-only use enables the save buttons afterwards, fixed Portuguese
// messages, no title sort.
class TF_DetailGrid2 : public DetailGridBase {
    Q_OBJECT

public:
    explicit TF_DetailGrid2(QWidget* parent = nullptr);
    ~TF_DetailGrid2() override;

    QObject* siLang_F_DetailGrid2;

    // Inserts a new record into MTable and shows the window modally.
    void NovoRegistro(Query* MTable);
    // Asks, then deletes MTable's current record without showing the window.
    void ExcluiRegistro(Query* MTable);
    // Shows MTable's current record modally with saving disabled.
    void ConsultaRegistro(Query* MTable);

    virtual void Novo();
    // Finishes the focused edit first (ExecutaOnExit), then saves.
    virtual void Grava();
    // Makes the focused control hand its text to its field and run its exit validation, as if
    // the user had left it; a refusal passes on.
    void ExecutaOnExit();

    void B_NovoClick(QObject* Sender) override;
    void B_GravaClick(QObject* Sender) override;
    void FormCreate(QObject* Sender) override;
    void FormClose(QObject* Sender, CloseAction& Action) override;

protected:
    void retranslateUi() override;

private:
    QPointer<QWidget> CurrentComponent;
};

} // namespace vorta
