#pragma once

namespace vorta {

class UpdateSql;

// The statements that write a purchase requisition row, the same wherever a screen edits one:
// the batch screen's items and the list's loose requisitions. Approval, process, order and
// write-off belong to other parts of the system: a modify only goes through while they are as
// they were read (checked columns).
void preparaUpdateSolicitacaoCompra(UpdateSql& update);

} // namespace vorta
