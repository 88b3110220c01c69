#pragma once

namespace vorta {

class Query;

// True when the current record of an open query holds a change not yet saved: a blob marked
// modified, in an edit a field whose text differs from its old text, in an insert a field that
// is not null.
bool RegistroAlterado(const Query* query);

} // namespace vorta
