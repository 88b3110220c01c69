/*
 * Stores one replaceable handler per edit behind a single signal connection that looks it up at
 * each exit, so take and give switch it off and on without reconnecting.
 */
#include "ExitHandlers.h"

#include "Application.h"
#include "DbEdit.h"

#include <utility>

namespace vorta {

void ExitHandlers::bind(DbEdit* edit, QObject* context, Handler handler) {
    const auto it = m_handlers.constFind(edit);
    const bool connected = it != m_handlers.cend() && it->edit;
    m_handlers.insert(edit, Binding{edit, std::move(handler)});
    // A second connection would run the new handler twice per exit.
    if (connected)
        return;
    connectGuarded(edit, &DbEdit::exited, context, [this, edit] {
        // The handler bound now, not the one of the first binding.
        const Handler current = m_handlers.value(edit).handler;
        if (current)
            current(edit);
    });
}

ExitHandlers::Handler ExitHandlers::take(DbEdit* edit) {
    const auto it = m_handlers.find(edit);
    if (it == m_handlers.end())
        return {};
    // The entry stays, emptied, because give fills only an existing one.
    return std::exchange(it->handler, Handler{});
}

void ExitHandlers::give(DbEdit* edit, Handler handler) {
    const auto it = m_handlers.find(edit);
    if (it != m_handlers.end())
        it->handler = std::move(handler);
}

bool ExitHandlers::isBound(const DbEdit* edit) const {
    const auto it = m_handlers.constFind(edit);
    // An entry left behind by a destroyed edit counts as unbound.
    return it != m_handlers.cend() && it->edit;
}

} // namespace vorta
