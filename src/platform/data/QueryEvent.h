#pragma once

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace vorta {

// A list of handlers run in connection order. Unlike a Qt signal, an exception thrown by a
// handler propagates to whoever raised the event: a before-event handler refuses the
// operation by throwing.
//
// A handler on a query its screen does not own (a detail screen on its caller's MainTable) is
// connected with that screen as its context: once the context is destroyed the handler never
// runs again, so nothing it captured can dangle.
template <typename... Args> class EventList {
public:
    using Handler = std::function<void(Args...)>;
    // Identifies one connection for disconnect().
    using Handle = int;

    // For as long as the event's owner lives (the query's own screen).
    Handle connect(Handler handler) { return add(nullptr, false, std::move(handler)); }
    // For as long as CONTEXT lives too.
    Handle connect(const QObject* context, Handler handler) {
        return add(context, true, std::move(handler));
    }
    void disconnect(Handle handle) {
        std::erase_if(m_handlers, [handle](const Entry& e) { return e.handle == handle; });
    }
    void disconnectAll() { m_handlers.clear(); }
    bool isEmpty() const { return count() == 0; }
    // The handlers that would run.
    int count() const {
        return int(std::count_if(m_handlers.begin(), m_handlers.end(),
                                 [](const Entry& e) { return e.alive(); }));
    }

    // Runs every handler; a copy is walked, so a handler may connect or disconnect others, or
    // destroy the context of a later one (which then does not run).
    void operator()(Args... args) const {
        const auto handlers = m_handlers;
        for (const Entry& e : handlers)
            if (e.alive())
                e.handler(args...);
    }

private:
    struct Entry {
        Handle handle;
        Handler handler;
        QPointer<const QObject> context;
        bool hasContext;
        bool alive() const { return !hasContext || context; }
    };

    Handle add(const QObject* context, bool hasContext, Handler handler) {
        // The handlers of contexts gone are dropped here, so a long-lived query does not
        // collect them.
        std::erase_if(m_handlers, [](const Entry& e) { return !e.alive(); });
        const Handle h = ++m_lastHandle;
        m_handlers.push_back({h, std::move(handler), context, hasContext && context});
        return h;
    }

    std::vector<Entry> m_handlers;
    Handle m_lastHandle = 0;
};

} // namespace vorta
