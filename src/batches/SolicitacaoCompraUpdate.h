#pragma once

namespace vorta {

class UpdateSql;

// The statements that write a purchase requisition row, the same wherever a screen edits one:
// the batch screen's items and the list's loose requisitions. A modify only goes through while
// the row is as it was read (checked columns): the columns it writes, another user's save
// meanwhile, and approval, process, order and write-off, which belong to other parts of the
// system. Otherwise it raises the stale-record error and writes nothing.
void preparaUpdateSolicitacaoCompra(UpdateSql& update);

} // namespace vorta
