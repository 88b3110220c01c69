#pragma once

#include "DataSource.h"
#include "FormParts.h"
#include "Query.h"
#include "ScreenForm.h"
#include "UpdateSql.h"

#include <QPointer>
#include <QStringList>

class QAction;
class QMenu;

namespace vorta {

class DbGrid;
class TF_FiltroGlobal2;
class TF_Listagem5;

// The base of the list screens: the rows of one main query in a grid, and New, Edit, Delete,
// Find, Filter, Print and Exit from the toolbar and the context menu. Showing opens the main
// query, reads the user's restrictions and sets the buttons; the filter dialog's criteria are
// remembered while the screen is open; Print lists the grid the screen set.
//
// What New, Edit and Delete do is the screen's: it connects B_Novo's click itself and
// overrides B_AlteraClick and B_ExcluiClick (the menu items click the buttons).
class TF_EntryGrid5 : public ScreenForm {
    Q_OBJECT

public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* N1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* N2;
    QAction* Sair1;
    Query* MainTable;
    DataSource* DS_MainTable;
    UpdateSql* UPD_MainTable;
    // The remembered filter criteria: rows in memory while the screen is open.
    Query* Q_Criterio_Filtro2;
    UpdateSql* Upd_Criterio;
    QFrame* Template_Panel1;
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QWidget* Template_Separator1;
    SpeedButton* B_Novo;
    SpeedButton* B_Altera;
    SpeedButton* B_Exclui;
    QFrame* Template_Separator2;
    SpeedButton* B_Localiza;
    SpeedButton* B_Pesquisa_Principal;
    SpeedButton* B_Filtro;
    SpeedButton* B_Print;
    QFrame* Template_Separator3;
    SpeedButton* B_Sair;
    QObject* siLang_F_EntryGrid5;

    // For the screens; the base does not use them.
    TF_Listagem5* Report = nullptr;
    QStringList ReportFields;
    QString Log_Vorta;
    // The grid Print lists, set by the screen: a plain data grid, or one of the grid suite's
    // views (a table view, or a banded one). The first one set wins.
    DbGrid* Grid = nullptr;
    DbGrid* cxGridTV = nullptr;
    DbGrid* cxGridBandTV = nullptr;

    // Where the screen puts its grid and controls, under the toolbar.
    QWidget* clientArea() const { return m_client; }

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, CloseAction& Action) override;
    void FormDestroy(QObject* Sender) override;
    // Enter moves to the next control, or to the next column in a plain data grid. Only keys
    // that no control took reach it (no key preview here).
    virtual void FormKeyPress(QObject* Sender, int& Key);
    virtual void B_AlteraClick(QObject* Sender);
    virtual void B_ExcluiClick(QObject* Sender);
    virtual void B_LocalizaClick(QObject* Sender);
    virtual void B_FiltroClick(QObject* Sender);
    virtual void B_PrintClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Novo1Click(QObject* Sender);
    virtual void Altera1Click(QObject* Sender);
    virtual void Exclui1Click(QObject* Sender);
    virtual void Filtro1Click(QObject* Sender);
    virtual void Imprime1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
    virtual void MainTableAfterOpen(Query& DataSet);
    virtual void MainTableAfterPost(Query& DataSet);
    virtual void MainTableAfterDelete(Query& DataSet);

    // Enables the buttons and their menu items for the main query's rows and the user's
    // restrictions. Hidden buttons are left as the screen set them.
    void Ativa_Desativa_Botoes();
    // Sorts the main query of GRID by its column COLUMN, ascending.
    void CliqueTitulo(DbGrid* grid, int column);
    // Sorts by pGrid's focused column, the other way round from its current sort mark
    // (ascending unless it is sorted ascending now).
    void CliqueTituloCxGrid(DbGrid* pGrid, int Column);

protected:
    void retranslateUi() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readRestrictions();

    QWidget* m_client;
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

} // namespace vorta
