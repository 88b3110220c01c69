#pragma once

// Small steps the list and form tests take as a user would: show and activate a window,
// focus a control, click a column title, read the ids a list shows.
#include "DbGrid.h"
#include "Query.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace vorta::test::screens {

inline void showActive(QWidget* w) {
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

inline void focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

inline void clickTitle(DbGrid* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() - 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The "id" column of every row, in the order the query holds them.
inline QList<qlonglong> ids(const Query& q) {
    QList<qlonglong> result;
    const int id = q.fieldByName(QStringLiteral("id")).index();
    for (int row = 0; row < q.recordCount(); ++row)
        result << q.valueAt(row, id).toLongLong();
    return result;
}

} // namespace vorta::test::screens
