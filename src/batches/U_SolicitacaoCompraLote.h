#pragma once

#include "C_EntryGrid5.h"

namespace vorta {

// The batch list screen: the requisition batches and loose requisitions of one company and
// period.
class TF_SolicitacaoCompraLote : public TF_EntryGrid5 {
    Q_OBJECT

public:
    explicit TF_SolicitacaoCompraLote(QWidget* parent = nullptr);
    ~TF_SolicitacaoCompraLote() override;
};

} // namespace vorta
