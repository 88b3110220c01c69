#pragma once

namespace vorta {

// The operating mode of an editing screen: view only, or editable. The batch screen hands its
// own to the requisition screen, so a read-only batch opens its items read-only too.
enum tModoOperacao { tmVisualizacao = 0, tmInsertUpdate = 1 };

} // namespace vorta
