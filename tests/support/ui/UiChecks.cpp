/*
 * Finds the visible top-level windows, leaving out tool tips and the desktop, and either describes
 * them or closes them. Both public functions share one filter, so the listing and the check agree
 * on what counts as open.
 */
#include "UiChecks.h"

#include "ModalWatchdog.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vorta::test {

namespace {

QList<QWidget*> openWindows() {
    QList<QWidget*> open;
    const QList<QWidget*> all = QApplication::topLevelWidgets();
    for (QWidget* window : all) {
        if (window->isVisible() && window->windowType() != Qt::ToolTip &&
            window->windowType() != Qt::Desktop)
            open.append(window);
    }
    return open;
}

} // namespace

QStringList openTopLevelWindows() {
    QStringList names;
    for (const QWidget* window : openWindows())
        names.append(ModalWatchdog::describe(window));
    return names;
}

bool checkNoTopLevelWindowsLeft() {
    const QList<QWidget*> open = openWindows();
    if (open.isEmpty())
        return true;
    for (QWidget* window : open) {
        qWarning("left open: %s", qPrintable(ModalWatchdog::describe(window)));
        // Closing may delete the window, which nulls the guard; a window that survives, perhaps by
        // ignoring the close event, is hidden instead.
        QPointer<QWidget> guard(window);
        window->close();
        if (guard)
            guard->hide();
    }
    return false;
}

} // namespace vorta::test
