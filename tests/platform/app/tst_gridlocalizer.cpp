// The grid localizer: which language of "traducaodevexpress.ini" the grid ends up speaking.
#include "ChildRun.h"
#include "GridLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vorta;

namespace {

// Section order fixes the indexes the tests use: 0 is Português, 1 is Español. GridGroupByBox is
// left out of the Spanish section on purpose: the fallback row needs an id that only the other
// language translates.
const QByteArray kTwoLanguages = "; grid texts\n"
                                 "[Português]\n"
                                 "GridNoDataInfoText=<Sem dados>\n"
                                 "GridGroupByBox=Arraste aqui\n"
                                 "[Español]\n"
                                 "GridNoDataInfoText=<Sin datos>\n";

// True only if every byte was accepted. Truncate lets a data row reuse the path of the row before
// it, and without the Text flag the "\r\n" and BOM bytes reach the disk as given. The QFile closes
// when the function returns, so the content is flushed before a localizer opens the path.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

} // namespace

// The tests share one temporary folder but use different file names in it, so none reads what
// another left there. Each test builds its own GridLocalizer and therefore starts with nothing
// loaded.
class TstGridLocalizer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void selectsTheLanguageOfTheFile_data();
    void selectsTheLanguageOfTheFile();
    void answersTheFallbackUntilActivated();
    void unreadableFileChangesNothing();
    void besideExecutable();

private:
    QTemporaryDir m_dir;
};

// Qt Test runs this once before the other slots and skips them all if it fails, so they can use
// m_dir without checking it again.
void TstGridLocalizer::initTestCase() {
    QVERIFY(m_dir.isValid());
}

void TstGridLocalizer::selectsTheLanguageOfTheFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("languages");

    // Names are expected in file order, with the brackets gone and the accents intact.
    const QStringList ptEs{QStringLiteral("Português"), QStringLiteral("Español")};
    QTest::newRow("two sections, index 1: the second") << kTwoLanguages << 1 << "GridNoDataInfoText"
                                                       << "<Sin datos>" << ptEs;
    QTest::newRow("two sections, index 0: the first") << kTwoLanguages << 0 << "GridNoDataInfoText"
                                                      << "<Sem dados>" << ptEs;
    // Español has no GridGroupByBox. The answer is the caller's fallback, not "Arraste aqui" from
    // the Portuguese section: a gap in one language is not filled from another.
    QTest::newRow("not translated in the selected section: fallback")
        << kTwoLanguages << 1 << "GridGroupByBox"
        << "fallback" << ptEs;
    QTest::newRow("ids without regard to case") << kTwoLanguages << 1 << "gridnodatainfotext"
                                                << "<Sin datos>" << ptEs;
    // Index 1 does not exist in a file with a single section, so the first section answers, as it
    // does for index 5 in the next row.
    QTest::newRow("one section serves index 1")
        << QByteArray("[English]\nGridNoDataInfoText=<No data>\n") << 1 << "GridNoDataInfoText"
        << "<No data>" << QStringList{"English"};
    QTest::newRow("an index the file lacks: the first")
        << kTwoLanguages << 5 << "GridNoDataInfoText"
        << "<Sem dados>" << ptEs;
    // The orphan line comes before any section and is dropped, as are the comment and the line
    // without "=". "[ A ]" is trimmed to "A", and the caption loses the blanks on both sides. Of
    // the two Caption lines in B the first one counts.
    QTest::newRow("BOM, CRLF, blanks, comments, stray lines")
        << QByteArray("\xEF\xBB\xBForphan=ignored\r\n\r\n[ A ]\r\n# note\r\nno equals sign\r\n"
                      "[B]\r\n  Caption =  Configuração da coluna  \r\nCaption=second wins not\r\n")
        << 1 << "Caption" << QStringLiteral("Configuração da coluna") << QStringList{"A", "B"};
    // Only the first "=" separates id and text: "Filter=a=b" gives the id Filter and the text
    // "a=b".
    QTest::newRow("text after the first =") << QByteArray("[x]\nFilter=a=b\n") << 0 << "Filter"
                                            << "a=b" << QStringList{"x"};
}

void TstGridLocalizer::selectsTheLanguageOfTheFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, index);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    QFETCH(QStringList, languages);

    const QString path = m_dir.filePath(QStringLiteral("localizer.ini"));
    QVERIFY(writeFile(path, content));
    GridLocalizer localizer;
    QVERIFY(localizer.loadFromFile(path));
    // The file is loaded first, then the language is chosen, and activate() comes last because
    // text() answers the fallback until then.
    localizer.selectLanguage(index);
    localizer.activate();
    QCOMPARE(localizer.languageNames(), languages);
    QCOMPARE(localizer.text(id, QStringLiteral("fallback")), expected);
}

// Loading and selecting are not enough to change a text. The same call is made before activate(),
// after it and after deactivate(), and only the middle one may answer in Spanish.
void TstGridLocalizer::answersTheFallbackUntilActivated() {
    const QString path = m_dir.filePath(QStringLiteral("inactive.ini"));
    QVERIFY(writeFile(path, kTwoLanguages));
    GridLocalizer localizer;
    // Attached before the load, so it sees all four calls that follow: load, select, activate and
    // deactivate. The total of 4 checked at the end would shift if one of them fell silent or an
    // extra signal appeared.
    QSignalSpy changed(&localizer, &GridLocalizer::changed);
    QVERIFY(localizer.loadFromFile(path));
    localizer.selectLanguage(1);
    QCOMPARE(localizer.text("GridNoDataInfoText", "<No data>"), QStringLiteral("<No data>"));
    localizer.activate();
    QCOMPARE(localizer.text("GridNoDataInfoText", "<No data>"), QStringLiteral("<Sin datos>"));
    localizer.deactivate();
    QCOMPARE(localizer.text("GridNoDataInfoText", "<No data>"), QStringLiteral("<No data>"));
    // The grid repaints its captions on each of these.
    QCOMPARE(changed.count(), 4);
}

// A good file is loaded and activated first; the failed loads after it must leave the selection,
// the active state and the Spanish texts as they were.
void TstGridLocalizer::unreadableFileChangesNothing() {
    const QString path = m_dir.filePath(QStringLiteral("kept.ini"));
    QVERIFY(writeFile(path, kTwoLanguages));
    GridLocalizer localizer;
    QVERIFY(localizer.loadFromFile(path));
    localizer.selectLanguage(1);
    localizer.activate();

    QVERIFY(!localizer.loadFromFile(m_dir.filePath(QStringLiteral("missing.ini"))));
    QVERIFY(!localizer.loadFromFile(m_dir.path())); // a folder
    QCOMPARE(localizer.selectedLanguage(), 1);
    QVERIFY(localizer.isActive());
    QCOMPARE(localizer.text("GridNoDataInfoText"), QStringLiteral("<Sin datos>"));
}

// Runs in two processes. The parent checks the case without a file, writes one into m_dir and
// starts a copy of the program there; the copy enters this same function and takes the
// isChildRun() branch.
void TstGridLocalizer::besideExecutable() {
    const QString path = GridLocalizer::besideExecutablePath();
    QCOMPARE(QFileInfo(path).dir(), QDir(QCoreApplication::applicationDirPath()));
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("traducaodevexpress.ini"));
    GridLocalizer localizer;
    // The child has to return inside this branch: the check below demands that no file lies beside
    // the program, which is untrue for the copy.
    if (vorta::test::isChildRun()) {
        // A copy of this program, run from a folder where the file was put beside it.
        QVERIFY(localizer.loadBesideExecutable());
        localizer.selectLanguage(1);
        localizer.activate();
        QCOMPARE(localizer.text("GridNoDataInfoText"), QStringLiteral("<Sin datos>"));
        return;
    }
    QVERIFY2(!QFile::exists(path), "a file beside the test program");

    // Missing: silent, nothing changes, the grid keeps its own texts.
    QSignalSpy changed(&localizer, &GridLocalizer::changed);
    // The pattern matches any text, so a single warning from the load of the missing file fails
    // the test. That is how "silent" is checked.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY(!localizer.loadBesideExecutable());
    QCOMPARE(localizer.languageCount(), 0);
    QCOMPARE(changed.count(), 0);

    // Present: read by a copy of this program beside which the file was written.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("traducaodevexpress.ini")), kTwoLanguages));
    // The name passed is that of this test function. A Qt Test program exits with 0 only when
    // nothing failed, so the exit code carries the child's verdict and its output becomes the
    // failure message here.
    const vorta::test::ChildRun run = vorta::test::runCopyIn(m_dir.path(), "besideExecutable");
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
}

QTEST_MAIN(TstGridLocalizer)
#include "tst_gridlocalizer.moc"
