#include "U_SolicitacaoCompraLote.h"

namespace vorta {

TF_SolicitacaoCompraLote::TF_SolicitacaoCompraLote(QWidget* parent) : TF_EntryGrid5(parent) {
    setObjectName(QStringLiteral("F_SolicitacaoCompraLote"));
    setWindowTitle(tr("Solicitação de Compra"));
    // The list base opens its main query when shown.
    MainTable->setSqlText(QStringLiteral(
        "SELECT * FROM vorta_mat.solicitacao_lote ORDER BY id_solicitacao_lote DESC"));
}

TF_SolicitacaoCompraLote::~TF_SolicitacaoCompraLote() = default;

} // namespace vorta
