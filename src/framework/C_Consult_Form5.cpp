/*
 * Builds the consultation toolbar on top of the single form and offers two services to derived
 * screens: a print dialog and sorting by column title. Only B_Localiza is connected here; the
 * constructor creates the other buttons without a click handler. The buttons must exist before the
 * texts are set, because retranslateUi dereferences them.
 */
#include "C_Consult_Form5.h"

#include "DatabaseError.h"
#include "DbGrid.h"
#include "TitleSort.h"

#include <QPrintDialog>

namespace vorta {

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    ToolButton1 = toolbar().addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = toolbar().addButton(QStringLiteral("B_Localiza"));
    b_detalhe = toolbar().addButton(QStringLiteral("b_detalhe"));
    b_imprime = toolbar().addButton(QStringLiteral("b_imprime"));
    b_grafico = toolbar().addButton(QStringLiteral("b_grafico"));
    b_grafico->hide();

    // The click goes through the virtual B_LocalizaClick, so a screen's override runs without a
    // connection of its own.
    connectGuarded(B_Localiza, &QAbstractButton::clicked, this,
                   [this] { B_LocalizaClick(B_Localiza); });

    // The qualified name limits this call to the texts of this class and its bases; a derived
    // constructor sets its own.
    TF_Consult_Form5::retranslateUi();
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::retranslateUi() {
    TF_Single_Form5::retranslateUi();
    B_Sair->setToolTip(tr("Fechar a janela"));
    b_detalhe->setText(tr("&Detalhes"));
    b_detalhe->setToolTip(tr("Exibir detalhes do item selecionado"));
    b_grafico->setText(tr("&Gráfico"));
    b_grafico->setToolTip(tr("Exibir o gráfico da consulta"));
    b_imprime->setText(tr("&Imprime"));
    b_imprime->setToolTip(tr("Imprimir os dados da consulta"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

QPrintDialog* TF_Consult_Form5::PrintDialog1() {
    if (!m_printDialog) {
        // The form is the dialog's Qt parent and deletes it, so the destructor has nothing to
        // release.
        m_printDialog = new QPrintDialog(this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

void TF_Consult_Form5::CliqueTitulo(DbGrid* grid, int column) {
    Query* query = grid->query();
    if (!query)
        throw Error(tr("A grade não tem consulta."));
    sortQueryByField(*query, grid->fieldNameOf(column), WhereMarkerRule::UnlessSortReplaced);
}

} // namespace vorta
