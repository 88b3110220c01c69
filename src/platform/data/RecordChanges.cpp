/*
 * Walks the current record's fields and stops at the first that counts as changed; in states other
 * than Edit and Insert only blobs are tested.
 */
#include "RecordChanges.h"

#include "Field.h"
#include "Query.h"

namespace vorta {

bool RegistroAlterado(const Query* query) {
    if (!query || !query->isActive() || query->isEmpty())
        return false;
    const Query::State state = query->state();
    for (int i = 0; i < query->fieldCount(); ++i) {
        const Field& f = query->field(i);
        if (f.kind() == FieldKind::Blob) {
            if (f.isModified())
                return true;
        } else if (state == Query::State::Edit) {
            // Texts are compared, so a difference that editText does not show counts as no change.
            if (Field::editText(f.value(), f.kind()) != Field::editText(f.oldValue(), f.kind()))
                return true;
        } else if (state == Query::State::Insert) {
            if (!f.isNull())
                return true;
        }
    }
    return false;
}

} // namespace vorta
