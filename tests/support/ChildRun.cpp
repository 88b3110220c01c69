/*
 * Runs the current test executable again as a child process from another folder and returns its
 * merged output and exit code. An environment variable set just for the child marks it as the
 * copy, which is how isChildRun() tells the two processes apart.
 */
#include "ChildRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace vorta::test {

namespace {
const char* const kChildVariable = "VORTA_TEST_CHILD_RUN";
}

bool isChildRun() {
    return qEnvironmentVariableIsSet(kChildVariable);
}

ChildRun runCopyIn(const QString& folder, const QString& function, const QString& tag) {
    ChildRun run;
    const QString self = QCoreApplication::applicationFilePath();
    const QString copy = QDir(folder).filePath(QFileInfo(self).fileName());
    // QFile::copy refuses to overwrite, so a copy already in the folder is reused.
    if (!QFile::exists(copy) && !QFile::copy(self, copy)) {
        run.output = QStringLiteral("could not copy %1 to %2").arg(self, copy);
        return run;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(copy, {tag.isEmpty() ? function : function + QLatin1Char(':') + tag});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.output = QStringLiteral("the copy did not finish");
        return run;
    }
    run.output = QString::fromUtf8(process.readAll());
    // After a crash exitCode() means nothing, so -1 stands for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

} // namespace vorta::test
