#pragma once

#include <QtGlobal>

#include <functional>

namespace vorta {

class ItemRequisicaoTela;
class Query;

// The save check of a batch item: what a requisition must pass to enter a batch, and the values
// it fills in on the way (unit, approval state, account and cost object of stock items). The
// batch detail screen runs it from its item query's before-post event.
class ValidacaoItemSolicitacao {
public:
    // Runs while ITEM (the batch's item query) posts its current row, insert or edit, inside
    // the save's transaction; LOTE is the batch header row. A refusal shows its message, puts
    // the focus on the offending editor through TELA and throws vorta::Abort, which leaves the
    // row in edit and lets the save roll back. Database errors propagate unchanged.
    static void Q_SolicitacaoCompraBeforePost(Query& item, Query& lote, ItemRequisicaoTela& tela);

    // True when the material's newest block-history entry, or without history its own
    // status, is "B". False for an unknown material. Codes are 64-bit.
    static bool Material_Bloqueado(qint64 codigo_material);

    // Called with each statement of the check, its parameters bound, just before it runs (the
    // benchmark times the same statements on the driver alone). Empty by default.
    using Observador = std::function<void(Query&)>;
    static void setObservador(Observador observador);
};

} // namespace vorta
