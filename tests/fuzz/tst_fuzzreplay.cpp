// The fuzz targets' properties on the backend under test, without clang: the seed corpus, the
// inputs that once broke a property, and a few thousand inputs from a fixed seed.
#include "FuzzProperties.h"
#include "TestDatabase.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vorta;
using namespace vorta::fuzz;

namespace {

Check checkNamed(const QString& name) {
    for (const NamedCheck& c : allChecks())
        if (name == QLatin1String(c.name))
            return c.check;
    return nullptr;
}

} // namespace

class TstFuzzReplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void corpus_data();
    void corpus();
    void generated_data();
    void generated();

private:
    void run(const QString& checkName, const QByteArray& input);

    QTemporaryDir m_folder;
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<FuzzContext> m_context;
};

void TstFuzzReplay::initTestCase() {
    QVERIFY(m_folder.isValid());
    m_db = std::make_unique<test::TestDatabase>(test::TestDatabase::Seed::Empty);
    m_context = std::make_unique<FuzzContext>(m_db->db(), m_folder.path());
}

void TstFuzzReplay::cleanupTestCase() {
    m_context.reset();
    m_db.reset();
}

void TstFuzzReplay::run(const QString& checkName, const QByteArray& input) {
    const Check check = checkNamed(checkName);
    QVERIFY2(check, qPrintable(checkName));
    try {
        check(input, *m_context);
    } catch (const PropertyFailure& failure) {
        QFAIL(qPrintable(QStringLiteral("%1 on input %2: %3")
                             .arg(checkName, QString::fromLatin1(input.toHex()),
                                  QString::fromUtf8(failure.what()))));
    }
}

// Every file of fuzz/corpus/<check>/: the seeds, the inputs libFuzzer kept and the ones that
// once broke a property (named after what they broke).
void TstFuzzReplay::corpus_data() {
    QTest::addColumn<QString>("check");
    QTest::addColumn<QByteArray>("input");
    int files = 0;
    for (const NamedCheck& c : allChecks()) {
        const QDir dir(QStringLiteral(VORTA_FUZZ_CORPUS "/") + QLatin1String(c.name));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::addRow("%s/%s", c.name, qPrintable(name))
                << QString::fromLatin1(c.name) << file.readAll();
            ++files;
        }
    }
    QVERIFY2(files > 0, "the seed corpus is missing");
}

void TstFuzzReplay::corpus() {
    QFETCH(QString, check);
    QFETCH(QByteArray, input);
    run(check, input);
}

void TstFuzzReplay::generated_data() {
    QTest::addColumn<QString>("check");
    for (const NamedCheck& c : allChecks())
        QTest::newRow(c.name) << QString::fromLatin1(c.name);
}

// Random bytes from a fixed seed: the same inputs on every run and on both backends.
void TstFuzzReplay::generated() {
    QFETCH(QString, check);
    QRandomGenerator random(20261215u + qHash(check));
    for (int i = 0; i < 400; ++i) {
        QByteArray input(random.bounded(0, 160), Qt::Uninitialized);
        for (char& b : input)
            b = char(random.bounded(256));
        run(check, input);
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TstFuzzReplay)
#include "tst_fuzzreplay.moc"
