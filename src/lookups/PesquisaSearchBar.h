#pragma once

#include "PesquisaSql.h"

#include <QFrame>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vorta {

// The search bar of the lookup dialogs (Panel1): the column, the operator, the text and the
// three letter-case buttons. The dialogs keep pointers to its controls under their own names.
class PesquisaSearchBar : public QFrame {
    Q_OBJECT

public:
    // Where the letter-case buttons go: in a column at the right of the fields, or in a row
    // under them.
    enum class CaseButtons { Right, Below };

    PesquisaSearchBar(const QStringList& operatorKeys, CaseButtons placement,
                      QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    LetterCase letterCase() const;
    // The operator chosen, as its key ("Contendo", "=", ...), whatever the language.
    QString operatorKey() const;
    // The field names offered for the search, in combo order.
    QStringList columnNames() const;

    void retranslateUi();

private:
    QStringList m_operators;
};

} // namespace vorta
