// vorta-host's start-up: a database it cannot use is one line on stderr and exit code 2.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Starts the vorta-host executable as a child process once per data row, each time with a database
// URL it cannot use, and checks how it ends and what it prints.
class TstVortaHost : public QObject {
    Q_OBJECT

private slots:
    void unusableDatabase_data();
    void unusableDatabase();
};

void TstVortaHost::unusableDatabase_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("says");

    QTest::newRow("missing folder") << "sqlite:/nonexistent/vorta"
                                    << "vorta.db";
    QTest::newRow("empty folder") << "sqlite:EMPTY"
                                  << "vorta.db";
    QTest::newRow("unknown scheme") << "mysql://erp@db/erp"
                                    << "";
    QTest::newRow("no server") << "postgresql://erp@/nonexistent/socket:5432/erp"
                               << "erp";
}

void TstVortaHost::unusableDatabase() {
    QFETCH(QString, url);
    QFETCH(QString, says);

    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // Only the "empty folder" row contains the marker; it gets the path of a folder that exists
    // but holds no files.
    url.replace(QLatin1String("EMPTY"), empty.path());
    // Qt's own start-up notes are not what is tested here.
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A private runtime folder keeps Qt from warning about a missing one; an extra line on stderr
    // would break the one-line check below.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(VORTA_HOST_PATH), {QStringLiteral("--database"), url});
    // False on a timeout and also when the program could not be started, so the exit status below
    // belongs to a finished run.
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 2);
    const QString err = QString::fromUtf8(host.readAllStandardError());
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("vorta-host: ")), qPrintable(err));
    QVERIFY2(lines.first().contains(says), qPrintable(err));
    QVERIFY(host.readAllStandardOutput().isEmpty());
}

// The test itself opens no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstVortaHost)
#include "tst_vortahost.moc"
