#pragma once

#include <QString>

namespace vorta::test {

// For a test of what a program finds beside its own executable: the test runs a copy of its
// own executable from a folder of its choosing (so nothing is ever written beside the real
// one), with one test function (and data row), and the copy does the checks.
struct ChildRun {
    int exitCode = -1;
    QString output;
};

// True inside the copy.
bool isChildRun();
// Copies the running executable into FOLDER and runs FUNCTION (optionally its data row TAG)
// there, with the environment of this process.
ChildRun runCopyIn(const QString& folder, const QString& function, const QString& tag = {});

} // namespace vorta::test
