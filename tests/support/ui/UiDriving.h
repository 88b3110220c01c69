#pragma once

// The small steps screen tests take as a user would, and what the application guard shows.
// Each step answers whether it could be done, for the caller to check:
//     QVERIFY(focus(screen.edtNome));
// (a QVERIFY inside a helper only leaves the helper; the test would go on with its next step).
#include "Application.h"
#include "DbGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <exception>

namespace vorta::test {

// Every error that reaches the application guard, instead of a message box.
struct ErrorRecorder {
    QStringList messages;
    ErrorRecorder() {
        Application::setExceptionHandler(
            [this](const std::exception& e) { messages << QString::fromUtf8(e.what()); });
    }
    ~ErrorRecorder() { Application::setExceptionHandler({}); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;
};

// Shows W and waits until it is the active window.
[[nodiscard]] inline bool showActive(QWidget* w) {
    w->show();
    return QTest::qWaitForWindowActive(w);
}

// Gives W the focus and waits until it has it (a refusing exit handler keeps it elsewhere).
[[nodiscard]] inline bool focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; });
}

// Focuses EDIT and types TEXT over what it shows.
[[nodiscard]] inline bool typeInto(QWidget* edit, const QString& text) {
    if (!focus(edit))
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    QTest::keyClicks(edit, text);
    return true;
}

// Types TEXT over what EDIT shows (an empty TEXT erases it) and leaves it with Tab, running
// its exit; false when EDIT could not take the focus.
[[nodiscard]] inline bool typeAndLeave(QWidget* edit, const QString& text) {
    if (!typeInto(edit, text))
        return false;
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Tab);
    return true;
}

// Clicks the title of COLUMN in its lowest header row (the column titles under any bands).
// False when the column has no visible title to click.
[[nodiscard]] inline bool clickTitle(DbGrid* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return false;
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() - 5);
    if (!header->viewport()->rect().contains(at))
        return false;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

} // namespace vorta::test
