#pragma once

#include "PesquisaSql.h"

#include <QFrame>
#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vorta {

// The search bar of the lookup dialogs (Panel1). The later generations' bar holds the column,
// the operator, the text and the three letter-case buttons; the first generation's holds the
// text and, under it, the three buttons of how the text is matched. The controls of the other
// variant are null. The dialogs keep pointers to its controls under their own names.
class PesquisaSearchBar : public QFrame {
    Q_OBJECT

public:
    // Where the letter-case buttons go: in a column at the right of the fields, or in a row
    // under them.
    enum class CaseButtons { Right, Below };
    // The first generation's bar.
    struct SearchModes {};

    PesquisaSearchBar(const QStringList& operatorKeys, CaseButtons placement,
                      QWidget* parent = nullptr);
    explicit PesquisaSearchBar(SearchModes, QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioConteudo = nullptr;
    QRadioButton* RadioIniciado = nullptr;
    QRadioButton* RadioFinalizado = nullptr;

    LetterCase letterCase() const;
    // The operator chosen, as its key ("Contendo", "=", ...), whatever the language.
    QString operatorKey() const;
    // The field names offered for the search, in combo order.
    QStringList columnNames() const;
    // The first generation's match: the text contained, at the start or at the end.
    SqlCompare::Comparison comparison() const;

    // Where Enter searches: the text; on the first generation's bar its buttons too.
    QList<QWidget*> enterControls() const;
    // Where the bar's popup menu opens: on the text, or on the first generation's bar around
    // its controls (its text keeps the editor's own menu).
    QWidget* menuOwner();

    void retranslateUi();

private:
    QStringList m_operators;
};

} // namespace vorta
