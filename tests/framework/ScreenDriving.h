#pragma once

// Small steps the list and form tests take as a user would (the shared ones of UiDriving.h),
// and the ids a list shows.
#include "Query.h"
#include "UiDriving.h"

namespace vorta::test::screens {

using test::clickTitle;
using test::ErrorRecorder;
using test::focus;
using test::showActive;

// The "id" column of every row, in the order the query holds them.
inline QList<qlonglong> ids(const Query& q) {
    QList<qlonglong> result;
    const int id = q.fieldByName(QStringLiteral("id")).index();
    for (int row = 0; row < q.recordCount(); ++row)
        result << q.valueAt(row, id).toLongLong();
    return result;
}

} // namespace vorta::test::screens
