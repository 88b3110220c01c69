#pragma once

#include "DataSource.h"
#include "DbComboBox.h"
#include "DbCtrlGrid.h"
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
class QToolButton;

namespace vorta {

class DbEdit;

// The criteria of the global filter: five text columns (CONECTOR 2, CAMPO 30, OPERADOR 15,
// VALOR1 40, VALOR2 40), rows in memory only. Closes the query, declares the columns and opens
// it empty; calling it again empties it. The filter dialog and the list screens that remember
// criteria between runs use the same shape.
void createCriteriaTable(Query& query);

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
    DbCtrlGrid* DBCtrlGrid1;
    DbComboBox* DBComboBox1; // CAMPO
    DbComboBox* DBComboBox2; // OPERADOR
    DbEdit* DBEdit1;         // VALOR1
    DbEdit* DBEdit2;         // VALOR2
    DbComboBox* DBComboBox3; // CONECTOR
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
