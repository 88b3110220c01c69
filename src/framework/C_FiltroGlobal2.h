#pragma once

#include "DataSource.h"
#include "Language.h"
#include "Query.h"
#include "UpdateSql.h"

#include <QComboBox>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QFrame;
class QLabel;
class QScrollBar;
class QToolButton;

namespace vorta {

class DbEdit;
class FieldDataLink;

// The criteria of the global filter: five text columns (CONECTOR 2, CAMPO 30, OPERADOR 15,
// VALOR1 40, VALOR2 40), rows in memory only. Closes the query, declares the columns and opens
// it empty; calling it again empties it. The filter dialog and the list screens that remember
// criteria between runs use the same shape.
void createCriteriaTable(Query& query);

// A list-only drop-down bound to a text field (VCL's DBComboBox with csDropDownList): shows the
// field's value, and the user's pick goes straight into the field (the query goes into edit).
class FiltroComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit FiltroComboBox(QWidget* parent = nullptr);
    ~FiltroComboBox() override;

    void setDataSource(DataSource* source);
    void setDataField(const QString& name);
    Field* field() const;
    // Replaces the list, then shows the field's value again.
    void setItems(const QStringList& items);

signals:
    // The user picked an item and the field holds it (VCL's OnChange).
    void changed();

private:
    void showField();
    void picked(int index);

    FieldDataLink* m_link;
};

class TF_FiltroGlobal2;

// One criterion as the user left it in the dialog.
struct FiltroCriterio {
    QString conector; // "E" or "OU"; ignored on the first
    QString campo;
    QString operador; // one of TF_FiltroGlobal2::operadores()
    QString valor1;
    QString valor2;
};

// What the criteria make of a statement: the lines that follow "WHERE " (one per criterion,
// from the second on starting with AND or OR) and the values of the parameters they name.
struct FiltroCondicao {
    QStringList linhas;
    QVariantMap valores;
};

// A typed date that cannot be read (dd/mm/yyyy): the user is told and nothing is applied.
struct FiltroDataInvalida {};
// A criterion the statement cannot take (unknown column or operator, a number that is not
// one): it fails like any statement the server refuses.
struct FiltroCriterioInvalido {};

// The criteria as SQL on the fields of TABELA, without touching the database. Columns only from
// TABELA's field list, quoted; every typed value a parameter named VORTA_CRITERIO_n, skipping
// the names in NOMESOCUPADOS. Text for CONTENDO, INICIADO and FINALIZADO is taken literally
// (the operator adds the wildcards; there is no operator that lets the user type them); dates
// are dd/mm/yyyy and IGUAL, CONTENDO, INICIADO, FINALIZADO (and each item of DENTRO) take the
// whole day, DIFERENTE the rest; numbers are read in the Brazilian form ("1.500,25"), or with
// a decimal point when they are not in it ("1.5"), whatever the locale. Throws
// FiltroDataInvalida or FiltroCriterioInvalido.
FiltroCondicao condicaoDosCriterios(const QList<FiltroCriterio>& criterios, const Query& tabela,
                                    const QStringList& nomesOcupados);

// The repeating row panel (VCL's DBCtrlGrid): one panel per criterion row, a fixed number of
// them visible. The current row carries the live controls; the others show their values.
// Clicking a panel makes its row current.
class FiltroCtrlGrid : public QWidget {
    Q_OBJECT

public:
    explicit FiltroCtrlGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setRowCount(int rows) { m_rowCount = rows; }
    int rowCount() const { return m_rowCount; }
    void setPanelHeight(int height) { m_panelHeight = height; }
    int panelHeight() const { return m_panelHeight; }
    // A control of the current panel, its x position and width in the panel, and the field
    // whose value the other panels show at that place.
    void addPanelControl(QWidget* control, int left, int width, const QString& fieldName);
    // The first row shown.
    int topRow() const { return m_top; }
    // Where the panel of ROW is, in this widget's coordinates (null when not visible).
    QRect panelRect(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PanelControl {
        QWidget* control;
        int left;
        int width;
        QString fieldName;
    };
    int rowsInQuery() const;
    int currentPanelRow() const;
    void followQuery();
    void placeControls();
    void scrollTo(int top);
    QString shownText(int row, const QString& field) const;

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QScrollBar* m_scroll;
    QList<PanelControl> m_controls;
    int m_rowCount = 8;
    int m_panelHeight = 29;
    int m_top = 0;
};

// The global filter dialog: the user builds criteria (column, operator, value, AND/OR) and
// Filtro rewrites the list screen's main query with them behind its WHERE marker line.
class TF_FiltroGlobal2 : public Retranslatable<QDialog> {
    Q_OBJECT

public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // Shows the dialog modally on the criteria in Q_Criterio; on OK rebuilds MTable's WHERE
    // part from them, test-runs it and, when the server accepts it, replaces MTable's statement
    // and reopens it. OK tells whether that happened.
    void Filtro(Query* MTable);

    // The operators as the dialog lists them.
    static const QStringList& operadores();

    // Handlers.
    void B_OK1Click();
    void B_Cancela1Click();
    void Q_CriterioAfterInsert(Query& DataSet);
    void DBComboBox2Change();
    void DBEdit1Click();
    void DBEdit2Click();

    bool OK = false;

    DataSource* DS_Criterio;
    Query* Q_Criterio;
    UpdateSql* Upd_Criterio;
    QFrame* Panel1;
    FiltroCtrlGrid* DBCtrlGrid1;
    FiltroComboBox* DBComboBox1; // CAMPO
    FiltroComboBox* DBComboBox2; // OPERADOR
    DbEdit* DBEdit1;             // VALOR1
    DbEdit* DBEdit2;             // VALOR2
    FiltroComboBox* DBComboBox3; // CONECTOR
    QFrame* Panel2;
    QLabel* Label5;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QWidget* DBNavigator1;
    QToolButton* DBNavigator1Insert; // objectName "DBNavigator1_Insert"
    QToolButton* DBNavigator1Delete; // objectName "DBNavigator1_Delete"
    Query* QryTeste;
    QFrame* Panel_ToolBar;
    QFrame* Bevel_Panel;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;

protected:
    void retranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insertCriterion();
    void deleteCriterion();
    void updateNavigator();

    // The main query's own parameters as Filtro found them, in order; given back by name, so
    // that an earlier filter's parameters in between do not shift them.
    struct ParameterValue {
        QString name;
        QVariant value;
    };
    QList<ParameterValue> ParametersValues;
    QString CampoDefault;
};

} // namespace vorta
