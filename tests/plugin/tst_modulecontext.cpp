// The module context in-process: what load, DBSync, LibExit and unload leave behind, and the
// clock tolerance in whole seconds.
#include "Application.h"
#include "ArquivoTemporario.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "DatabaseAliases.h"
#include "Dialogs.h"
#include "Language.h"
#include "ModuleContext.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "UiChecks.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vorta;
using vorta::test::TestDatabase;

// Drives ModuleContext directly in the test process, without loading the plug-in. The clock check
// is a static function fed from a table of local and server times. The life cycle test walks
// construction, DBSync, LibExit and destruction twice in one process, checking the module's
// globals after each stage, so state left by the first life would show in the second.
class TstModuleContext : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void relogioConfere_data();
    void relogioConfere();
    void lifecycleLeavesNothingBehind();
    void libExitRemovesTheViewedCopies();
};

// Qt Test runs this after every test and data row, so a leaked window is reported against the one
// that left it.
void TstModuleContext::cleanup() {
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

void TstModuleContext::relogioConfere_data() {
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<QDateTime>("server");
    QTest::addColumn<bool>("confere");

    const QDateTime server(QDate(2026, 3, 10), QTime(12, 0, 0));
    QTest::newRow("same second") << server << server << true;
    // 10800 s is 3 * 3600: the limit itself still passes, and one second more fails.
    QTest::newRow("exactly 3 h ahead") << server.addSecs(10800) << server << true;
    QTest::newRow("exactly 3 h behind") << server.addSecs(-10800) << server << true;
    QTest::newRow("3 h 1 s ahead") << server.addSecs(10801) << server << false;
    QTest::newRow("3 h 1 s behind") << server.addSecs(-10801) << server << false;
    // Whole seconds: the local clock's milliseconds do not count.
    QTest::newRow("3 h and 999 ms ahead") << server.addMSecs(10800999) << server << true;
    // This is 09:00:00.999 against 12:00:00; cut to 09:00:00 it is exactly 3 h away.
    QTest::newRow("3 h behind and 999 ms") << server.addMSecs(-10799001) << server << true;
    // One millisecond past the limit is 08:59:59.999, which cuts to 08:59:59 and so counts as
    // 10801 s.
    QTest::newRow("3 h 1 ms behind") << server.addMSecs(-10800001) << server << false;
    // Dates take part: the times of day alone are 21 h apart here, and equal in the next row.
    QTest::newRow("across midnight") << QDateTime(QDate(2026, 3, 11), QTime(1, 30))
                                     << QDateTime(QDate(2026, 3, 10), QTime(22, 30)) << true;
    QTest::newRow("a day apart") << server.addDays(1) << server << false;
}

void TstModuleContext::relogioConfere() {
    QFETCH(QDateTime, local);
    QFETCH(QDateTime, server);
    QFETCH(bool, confere);
    QCOMPARE(ModuleContext::relogioConfere(local, server), confere);
}

void TstModuleContext::lifecycleLeavesNothingBehind() {
    TestDatabase database;
    // One row serves both lives: the first DBSync consumes it, so the second finds no parameters
    // and stays in Portuguese.
    database.db().exec(QStringLiteral("INSERT INTO vorta.vorta_session (name, n_value, c_value) "
                                      "VALUES ('*BDE*LANGUAGE', 1, '2')"));
    for (int life = 1; life <= 2; ++life) {
        auto context = std::make_unique<ModuleContext>();
        QCOMPARE(ModuleContext::current(), context.get());
        QVERIFY(F_PesquisaGlobal() && F_PesquisaGlobal2() && F_PesquisaGlobal5());
        QVERIFY(F_PesquisaGlobal5Report() && F_Erro && DataModule_Library);
        // Construction creates the forms but installs no exception handler; DBSync does that.
        QVERIFY(!Application::hasExceptionHandler());
        // Each life starts in Portuguese, whatever the last one chose.
        QCOMPARE(Language::active(), int(Language::Portuguese));

        context->DBSync(database.connectionName());
        QVERIFY(Application::hasExceptionHandler());
        QVERIFY(DatabaseAliases::contains(QStringLiteral("Data_Base")));
        QCOMPARE(Language::active(),
                 life == 1 ? int(Language::Spanish) : int(Language::Portuguese));
        QCOMPARE(DataModule_Library->Database1->params().isEmpty(), life == 2);

        context->LibExit();
        QVERIFY(!F_PesquisaGlobal() && !F_PesquisaGlobal2() && !F_PesquisaGlobal5());
        QVERIFY(!F_Erro && !DataModule_Library);
        // This form outlives LibExit and goes only with the context.
        QVERIFY(F_PesquisaGlobal5Report());
        QVERIFY(!DatabaseAliases::contains(QStringLiteral("Data_Base")));

        // Set after LibExit so that destroying the context has a responder to clear.
        Dialogs::setResponder([](const MessageRecord&) { return ModalResult::Ok; });
        context.reset();
        QVERIFY(!ModuleContext::current());
        QVERIFY(!F_PesquisaGlobal5Report());
        QVERIFY(!Dialogs::responder());
        QCOMPARE(Language::active(), int(Language::Portuguese));
    }
    // The host's connection is still the host's.
    QCOMPARE(
        database.db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.vorta_session")).toInt(),
        0);
}

void TstModuleContext::libExitRemovesTheViewedCopies() {
    QTemporaryDir tmp;
    auto context = std::make_unique<ModuleContext>();
    QString erro;
    const QString copia =
        ArquivoTemporario::gravaCopia(tmp.path(), QStringLiteral("laudo.pdf"), "%PDF-1.4", erro);
    // An empty path means the copy failed, with the reason in erro.
    QVERIFY2(!copia.isEmpty(), qPrintable(erro));
    QVERIFY(QFileInfo::exists(copia));
    // No DBSync came before: LibExit has to clean up without one.
    context->LibExit();
    // The copy's own folder goes too, while the directory handed to gravaCopia stays.
    QVERIFY(!QFileInfo::exists(QFileInfo(copia).absolutePath()));
    QVERIFY(QFileInfo(tmp.path()).isDir());
    context.reset();
}

QTEST_MAIN(TstModuleContext)
#include "tst_modulecontext.moc"
