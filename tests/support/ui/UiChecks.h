#pragma once

#include <QStringList>

namespace vorta::test {

// The visible top-level windows (tool tips aside), described for a failure message.
QStringList openTopLevelWindows();

// For cleanup(): true when no window is left open. Otherwise reports them, closes them (so the
// next test starts clean) and answers false:
//     void cleanup() { QVERIFY(vorta::test::checkNoTopLevelWindowsLeft()); }
bool checkNoTopLevelWindowsLeft();

} // namespace vorta::test
