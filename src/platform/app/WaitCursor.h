#pragma once

#include <Qt>

namespace vorta {

// The hourglass for long work: the override cursor is set for the lifetime of the object and
// restored on every way out of the scope, exceptions included.
class WaitCursor {
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Gives the cursor back before the end of the scope (say, before a message box).
    void restore();

private:
    bool m_active = true;
};

// The cursor of a running statement: the application stays usable-looking while it waits on
// the server.
class SqlWaitCursor : public WaitCursor {
public:
    SqlWaitCursor() : WaitCursor(Qt::BusyCursor) {}
};

} // namespace vorta
