/*
 * Pushes an override cursor on construction and pops it once, in restore() or the destructor,
 * whichever comes first.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace vorta {

WaitCursor::WaitCursor(Qt::CursorShape shape) {
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

WaitCursor::~WaitCursor() {
    restore();
}

void WaitCursor::restore() {
    // Override cursors form a stack, so a second pop would remove one set by someone else.
    if (!m_active)
        return;
    m_active = false;
    QGuiApplication::restoreOverrideCursor();
}

} // namespace vorta
