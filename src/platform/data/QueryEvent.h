#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vorta {

// A list of handlers run in connection order. Unlike a Qt signal, an exception thrown by a
// handler propagates to whoever raised the event: a before-event handler refuses the
// operation by throwing.
template <typename... Args> class EventList {
public:
    using Handler = std::function<void(Args...)>;
    // Identifies one connection for disconnect().
    using Handle = int;

    Handle connect(Handler handler) {
        const Handle h = ++m_lastHandle;
        m_handlers.push_back({h, std::move(handler)});
        return h;
    }
    void disconnect(Handle handle) {
        for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
            if (it->first == handle) {
                m_handlers.erase(it);
                return;
            }
        }
    }
    void disconnectAll() { m_handlers.clear(); }
    bool isEmpty() const { return m_handlers.empty(); }
    int count() const { return int(m_handlers.size()); }

    // Runs every handler; a copy is walked, so a handler may connect or disconnect others.
    void operator()(Args... args) const {
        const auto handlers = m_handlers;
        for (const auto& [handle, handler] : handlers)
            handler(args...);
    }

private:
    std::vector<std::pair<Handle, Handler>> m_handlers;
    Handle m_lastHandle = 0;
};

} // namespace vorta
