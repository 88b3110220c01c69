/*
 * Builds the search controls in one of two variants and maps what the user sees to the keys the
 * search works with. The constructor chosen decides which controls exist; those of the other
 * variant stay null, and the methods serving both variants test Label1 to tell them apart.
 * Operators and columns are read from combo item data rather than from captions, so a change of
 * language does not alter a search. Neither constructor sets the button texts, so retranslateUi
 * has to run before the bar is shown.
 */
#include "PesquisaSearchBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorta {

namespace {

// FIELDS on one row and BUTTONS in a row under them, left-aligned.
void stackRows(QFrame* bar, QLayout* fields, const QList<QWidget*>& buttons) {
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addLayout(fields);
    auto* row = new QHBoxLayout;
    for (QWidget* button : buttons)
        row->addWidget(button);
    // The stretch takes the spare width, which keeps the buttons packed at the left.
    row->addStretch(1);
    layout->addLayout(row);
}

} // namespace

PesquisaSearchBar::PesquisaSearchBar(const QStringList& operatorKeys, CaseButtons placement,
                                     QWidget* parent)
    : QFrame(parent), ComboBox1(new QComboBox(this)), ComboBox2(new QComboBox(this)),
      Word_Search(new QLineEdit(this)), RadioMaiuscula(new QRadioButton(this)),
      RadioMinuscula(new QRadioButton(this)), RadioIdentico(new QRadioButton(this)),
      m_operators(operatorKeys) {
    setObjectName(QStringLiteral("Panel1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // Radio buttons under one parent exclude each other, so one of the three stays checked and
    // letterCase has a definite answer from the start.
    RadioMaiuscula->setChecked(true);

    // The width follows the 12 characters set below instead of the longest field name, so a query
    // with long names does not widen the bar.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(12);
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The key travels as item data because the caption changes with the language; operatorKey and
    // retranslateUi both read it back.
    for (const QString& key : std::as_const(m_operators))
        ComboBox2->addItem(PesquisaSql::operatorCaption(key), key);

    auto* fields = new QHBoxLayout;
    fields->addWidget(ComboBox1, 2);
    fields->addWidget(ComboBox2, 1);
    fields->addWidget(Word_Search, 3);
    if (placement == CaseButtons::Right) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->addLayout(fields, 1);
        auto* radios = new QVBoxLayout;
        radios->setSpacing(0);
        radios->addWidget(RadioMaiuscula);
        radios->addWidget(RadioMinuscula);
        radios->addWidget(RadioIdentico);
        layout->addLayout(radios);
    } else {
        stackRows(this, fields, {RadioMaiuscula, RadioMinuscula, RadioIdentico});
    }
}

// The unnamed SearchModes argument carries no data; it only selects this overload. The combos and
// letter-case buttons stay null here.
PesquisaSearchBar::PesquisaSearchBar(SearchModes, QWidget* parent)
    : QFrame(parent), Word_Search(new QLineEdit(this)), Label1(new QLabel(this)),
      RadioConteudo(new QRadioButton(this)), RadioIniciado(new QRadioButton(this)),
      RadioFinalizado(new QRadioButton(this)) {
    setObjectName(QStringLiteral("Panel1"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    RadioConteudo->setChecked(true);
    auto* fields = new QHBoxLayout;
    fields->addWidget(Word_Search);
    stackRows(this, fields, {Label1, RadioConteudo, RadioIniciado, RadioFinalizado});
}

// Precondition: a bar built with the letter-case buttons, since the pointers are read without a
// null test.
LetterCase PesquisaSearchBar::letterCase() const {
    if (RadioMaiuscula->isChecked())
        return LetterCase::Upper;
    if (RadioMinuscula->isChecked())
        return LetterCase::Lower;
    return LetterCase::AsTyped;
}

// An empty combo gives an empty key, which PesquisaSql::comparisonOf rejects by throwing.
QString PesquisaSearchBar::operatorKey() const {
    return ComboBox2->currentData().toString();
}

QStringList PesquisaSearchBar::columnNames() const {
    QStringList names;
    for (int i = 0; i < ComboBox1->count(); ++i)
        names << ComboBox1->itemData(i).toString();
    return names;
}

// Precondition: a bar built with SearchModes. Contains is what remains when neither other button
// is checked, in line with the button checked at construction.
SqlCompare::Comparison PesquisaSearchBar::comparison() const {
    using C = SqlCompare::Comparison;
    if (RadioIniciado->isChecked())
        return C::StartsWith;
    if (RadioFinalizado->isChecked())
        return C::EndsWith;
    return C::Contains;
}

QList<QWidget*> PesquisaSearchBar::enterControls() const {
    if (!Label1)
        return {Word_Search};
    return {Word_Search, RadioConteudo, RadioIniciado, RadioFinalizado};
}

QWidget* PesquisaSearchBar::menuOwner() {
    return Label1 ? static_cast<QWidget*>(this) : Word_Search;
}

void PesquisaSearchBar::retranslateUi() {
    if (Label1) {
        Label1->setText(tr("Modo de Pesquisa:"));
        RadioConteudo->setText(tr("Conteúdo"));
        RadioConteudo->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
        RadioIniciado->setText(tr("Iniciado por"));
        RadioIniciado->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
        RadioFinalizado->setText(tr("Finalizado por"));
        RadioFinalizado->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
        return;
    }
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    // Only the display text is replaced, so each item's key and the current choice survive the
    // change of language.
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, PesquisaSql::operatorCaption(ComboBox2->itemData(i).toString()));
}

} // namespace vorta
