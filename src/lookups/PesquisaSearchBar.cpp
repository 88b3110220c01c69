#include "PesquisaSearchBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorta {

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
    RadioMaiuscula->setChecked(true);

    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(12);
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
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
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->addLayout(fields);
        auto* radios = new QHBoxLayout;
        radios->addWidget(RadioMaiuscula);
        radios->addWidget(RadioMinuscula);
        radios->addWidget(RadioIdentico);
        radios->addStretch(1);
        layout->addLayout(radios);
    }
}

LetterCase PesquisaSearchBar::letterCase() const {
    if (RadioMaiuscula->isChecked())
        return LetterCase::Upper;
    if (RadioMinuscula->isChecked())
        return LetterCase::Lower;
    return LetterCase::AsTyped;
}

QString PesquisaSearchBar::operatorKey() const {
    return ComboBox2->currentData().toString();
}

QStringList PesquisaSearchBar::columnNames() const {
    QStringList names;
    for (int i = 0; i < ComboBox1->count(); ++i)
        names << ComboBox1->itemData(i).toString();
    return names;
}

void PesquisaSearchBar::retranslateUi() {
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, PesquisaSql::operatorCaption(ComboBox2->itemData(i).toString()));
}

} // namespace vorta
