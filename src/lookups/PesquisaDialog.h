#pragma once

#include "Language.h"
#include "PesquisaSql.h"

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace vorta {

class DataSource;
class DbGrid;
class PesquisaSearchBar;
class Query;

// What the lookup dialogs have in common: the white toolbar with OK and Cancel, the query on
// "Data_Base" shown in a read-only grid, the form's popup menu with F3, Enter and Esc, the
// search condition, the title sort and the frame of the search bar (its button, its popup menu
// with Enter, F3). Each generation chooses its bar and keeps the system's handler names as its
// entry points.
class PesquisaDialog : public Retranslatable<QDialog> {
    Q_OBJECT

public:
    ~PesquisaDialog() override;

    vorta::Query* Query;
    DataSource* DataSource1;
    DbGrid* DBGrid1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    // F3: the generation's search.
    void Pesquisar1Click();
    // Runs each time the dialog is shown.
    virtual void FormShow();

protected:
    // GRIDNAME is the object name of the grid (the system named it per dialog).
    PesquisaDialog(const QString& gridName, QWidget* parent);

    QToolButton* addToolButton(const QString& name);
    void addToolDivider();
    // Puts a widget (the search bar) between the toolbar and the grid.
    void addBar(QWidget* bar);
    QVBoxLayout* mainLayout() const { return m_layout; }
    QFrame* toolbar() const { return m_toolbar; }

    // The parts addSearchBar makes.
    struct SearchBarParts {
        QToolButton* button;
        QMenu* menu;
        QAction* enter;
    };
    // BAR between the toolbar and the grid, as every generation has it: its button BUTTONNAME
    // on the toolbar after a divider (the generation connects it), and its popup menu
    // PopupMenu2 with one item ENTERNAME for Enter, opened on the bar's menu owner and run by
    // Enter in each of the bar's Enter controls. F3 runs searchClick; the item searches and
    // then goes to the grid.
    SearchBarParts addSearchBar(PesquisaSearchBar* bar, const QString& buttonName,
                                const QString& enterName);
    // The generation's search (its button's click).
    virtual void searchClick() {}
    // The bar's Enter item: the search, then the grid.
    void searchThenGrid();
    QToolButton* searchButton() const { return m_searchButton; }
    // The search bar, its button and F3 offered or not for this call.
    void showSearchBar(bool shown);

    // One grid column per field of the open query, captioned with the field name; kept as
    // they are while the fields stay the same (a search or a sort), so widths survive.
    void showFieldsInGrid();
    // The field names of the open query into the column list.
    void fillColumnList(QComboBox* combo) const;

    // The search of the family: the condition on the chosen column replaces the previous
    // one after the WHERE marker and the value is bound. The query is left closed.
    void prepareSearch(const PesquisaSearchBar& bar);
    // Replaces the statement by LINES (CALLERSQL wrapped), binds the caller's VALUES to the
    // parameters of CALLERSQL (vorta::Error when one lacks a value or a value names none) and
    // opens it.
    void openWithValues(const QStringList& lines, const QString& callerSql,
                        const QVariantMap& values);
    // Sorts by the field shown in grid column COLUMN, keeping the search; reopens the query.
    void sortByColumn(int column);

    // Enter in W runs HANDLER instead of the form's Enter shortcut (the control's own popup
    // item comes first, as it always did).
    void takeEnterKey(QWidget* w, std::function<void(QKeyEvent*)> handler);

    // Captions of the shared parts, the search bar's too.
    void retranslateBase();

    // Centred on the screen.
    void centreOnScreen();
    // Runs the dialog; on OK, READROW reads the confirmed row while the query is still open.
    // The query is closed on every way out.
    bool execThenClose(const std::function<void()>& readRow);

    void showEvent(QShowEvent* event) override;

    // A popup menu item, owned by MENU, also reachable by its shortcut on the whole form.
    QAction* addFormAction(QMenu* menu, const QString& name, const QKeySequence& shortcut);

private:
    QVBoxLayout* m_layout;
    QFrame* m_toolbar;
    QHBoxLayout* m_toolbarLayout;
    PesquisaSearchBar* m_searchBar = nullptr;
    QToolButton* m_searchButton = nullptr;
};

} // namespace vorta
