// The error form as the user meets it: the database's text for the error, the ways to close
// it, the technical information on the clipboard, and the on-line accounting branch that opens
// the inconsistency report instead.
#include "Application.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "Dialogs.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "TestDatabase.h"
#include "U_Erro.h"
#include "UiChecks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;

// What the user does with the error window while it is shown.
using Step = std::function<void(vorta::TF_Erro*)>;
// QTest stores table columns as QVariant, so the callback type must be a registered metatype
// before addColumn<Step> and QFETCH can carry it.
Q_DECLARE_METATYPE(Step)

namespace {

// Alias name that init points at the test database. One test redirects or removes it to make the
// text lookup fail.
const QString kDataBase = QStringLiteral("Data_Base");

// Counts the times a window is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    // Counts and passes the event on. The base implementation returns false, so the watched window
    // still receives its Show event and behaves as it would without the filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shows;
        return QObject::eventFilter(watched, event);
    }
};

// The event goes to the viewport because in a scroll-area widget that child receives the mouse,
// not Memo1 itself. A failed QTRY_VERIFY returns from this helper only, so the calling step
// carries on.
void openContextMenu(TF_Erro* form) {
    QWidget* viewport = form->Memo1->viewport();
    const QPoint at(20, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QTRY_VERIFY(form->PopupMenu1->isVisible());
}

// The menu must already be open: the click lands on the centre of the item's rectangle in the
// menu's own coordinates. The wait then confirms that choosing an item closed the menu.
void clickMenuItem(TF_Erro* form, QAction* item) {
    QTest::mouseClick(form->PopupMenu1, Qt::LeftButton, {},
                      form->PopupMenu1->actionGeometry(item).center());
    QTRY_VERIFY(!form->PopupMenu1->isVisible());
}

// What the fake report saw and did, standing in for the report screen of the requisitions.
struct ReportLog {
    // The counters start at 0, but the two observations start at -1, so a report that was not
    // shown can be told from one that saw zero rows.
    int created = 0;
    int shown = 0;
    int rowsSeen = -1;
    int processedWhileShown = -1;
    QString failAt; // "reopen", "show" or empty
};

// Expects reopen before showModal: the row count read by the first is what the second reports. The
// log lives in the test function, so its contents can still be checked after the report object is
// gone.
class FakeReport : public InconsistencyReport {
public:
    FakeReport(Database db, ReportLog& log) : m_db(db), m_log(log) {}
    bool reopen() override {
        if (m_log.failAt == QLatin1String("reopen"))
            throw Error(QStringLiteral("relatório indisponível"));
        // The count is taken at the moment of opening, so it tells whether the failed postings
        // were recorded beforehand. Two recorded rows give m_rows = 2 and true; an empty table
        // gives false, and the form is then expected not to call showModal.
        m_rows = m_db.scalar(QStringLiteral(
                                 "SELECT COUNT(*) FROM vorta_fis.inconsistencia_contabilizacao"))
                     .toInt();
        return m_rows > 0;
    }
    void showModal() override {
        ++m_log.shown;
        m_log.rowsSeen = m_rows;
        // Reads the flags while the report is still up. If the form marked the postings as
        // processed before showing the report, this number would already include them.
        m_log.processedWhileShown =
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_fis.lancamento_pendente "
                                       "WHERE processado = 1"))
                .toInt();
        // Thrown after the counter has been raised, so a failure at this stage still leaves shown
        // at 1, while a failure in reopen leaves it at 0.
        if (m_log.failAt == QLatin1String("show"))
            throw Error(QStringLiteral("relatório indisponível"));
    }

private:
    Database m_db;
    // Held by reference: the log must outlive each report made from it.
    ReportLog& m_log;
    int m_rows = 0;
};

} // namespace

class TstUErro : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init and cleanup around each data row, not just around each test function, so
    // each row starts with a new database, form and watchdog.
    void init();
    void cleanup();

    void looksAsDesigned();
    // QTest pairs a slot with its table by the _data suffix; renaming one without the other leaves
    // the test without its rows.
    void showsTheDatabaseText_data();
    void showsTheDatabaseText();
    void showsTheRawMessageWhenTheLookupFails_data();
    void showsTheRawMessageWhenTheLookupFails();
    void closesAsTheUserChooses_data();
    void closesAsTheUserChooses();
    void copiesTheTechnicalInformation_data();
    void copiesTheTechnicalInformation();
    void aSecondErrorWhileShownGoesToAPlainBox();
    void accountingFailureOpensTheReport_data();
    void accountingFailureOpensTheReport();
    void captionsFollowTheLanguage_data();
    void captionsFollowTheLanguage();
    void handlerGoesWithTheForm();

private:
    Database& db() { return m_tdb->db(); }
    // Raises a database error the way a screen's handler does; the user acts on the window.
    void raiseAndAnswer(const QString& raw, const Step& step);

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<vorta::test::ModalWatchdog> m_watchdog;
};

// The database and its alias come first, then the form, then the handler that shows errors in it.
// The watchdog comes last, and cleanup releases it first.
void TstUErro::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    DatabaseAliases::set(kDataBase, db());
    const QString insert = QStringLiteral("INSERT INTO vorta.erro_padrao (id_erro_padrao, padrao, "
                                          "mensagem, prioridade) VALUES (?, ?, ?, ?)");
    // The seeded rows are patterns with % as the wildcard: "UNIQUE constraint failed:
    // solicitacao_compra.numero" contains UNIQUE and so yields the first text. The tests also rely
    // on matching without regard to case.
    db().exec(insert, {1, "%UNIQUE%", "Este registro já existe.", 10});
    // Stored with CR LF on purpose: the memo gives the break back as a plain line feed, while the
    // clipboard text is expected to hold CR LF.
    db().exec(insert, {2, "%DUAS LINHAS%", "Primeira linha\r\nSegunda linha", 10});
    db().exec(insert, {3, "%CTB_ONLINE%", "Falha na contabilização on-line.", 5});
    createErrorForm();
    installErrorHandler();
    m_watchdog = std::make_unique<vorta::test::ModalWatchdog>();
}

// The checks stand at the end because a failing QVERIFY returns at once; placed earlier, it would
// skip the teardown and leak the form, alias or language into the next row. The watchdog's results
// are copied out before it is destroyed.
void TstUErro::cleanup() {
    const bool watchdogFired = m_watchdog->fired();
    const QStringList closed = m_watchdog->closed();
    m_watchdog.reset();
    // The registered factories capture locals of the test function by reference, so they must be
    // dropped before another test can trigger them.
    TF_Erro::setInconsistencyReportFactory({});
    destroyErrorForm();
    DatabaseAliases::remove(kDataBase);
    m_tdb.reset();
    // The active language is global, and the caption test leaves it on its last choice; the other
    // tests compare Portuguese captions.
    Language::setActive(Language::Portuguese);
    QVERIFY2(!watchdogFired, qPrintable(closed.join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// The driver has to be armed before the error is raised, because guard does not return until the
// modal window is closed. The step therefore runs inside that nested event loop and must itself
// close the window.
void TstUErro::raiseAndAnswer(const QString& raw, const Step& step) {
    ModalDriver driver;
    driver.whenModal([step](QWidget* modal) {
        QCOMPARE(modal, static_cast<QWidget*>(F_Erro));
        // Keys reach a window once it is the active one, as for a user.
        QVERIFY(QTest::qWaitForWindowActive(modal));
        step(F_Erro);
    });
    guard([&] { throw DatabaseError(raw); });
    // Guards against a silent pass: had no window appeared, the step would not have run and its
    // checks would have been skipped.
    QVERIFY(driver.finished());
    QVERIFY(!F_Erro->isVisible());
}

void TstUErro::looksAsDesigned() {
    TF_Erro* form = F_Erro;
    QVERIFY(form);
    // Creating the form again must hand back the existing one, since the tests and the handler
    // share the single F_Erro pointer.
    QCOMPARE(createErrorForm(), form);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->objectName(), QStringLiteral("F_Erro"));
    QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form->size(), QSize(479, 208));
    QCOMPARE(form->Image1->geometry(), QRect(0, 0, 479, 208));
    QVERIFY(!form->Image1->pixmap().isNull());
    QVERIFY(!form->Image2->pixmap().isNull());

    QVERIFY(form->Memo1->isReadOnly());
    QCOMPARE(form->Memo1->size(), QSize(305, 90));
    QCOMPARE(form->Memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
    QCOMPARE(form->Memo1->contextMenuPolicy(), Qt::CustomContextMenu);

    QCOMPARE(form->SpeedButton1->text(), QStringLiteral("&OK"));
    QCOMPARE(form->SpeedButton1->size(), QSize(100, 25));
    QVERIFY(form->SpeedButton1->font().bold());
    QCOMPARE(form->SpeedButton1->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    QCOMPARE(form->SpeedButton1->cursor().shape(), Qt::PointingHandCursor);
    // Inside the window, at the bottom right.
    QVERIFY(form->rect().contains(form->SpeedButton1->geometry()));
    // With a 479 by 208 window the integer halves are 239 and 104, so the button's top left corner
    // must lie beyond both.
    QVERIFY(form->SpeedButton1->x() > form->width() / 2);
    QVERIFY(form->SpeedButton1->y() > form->height() / 2);

    QCOMPARE(form->PopupMenu1->actions(),
             (QList<QAction*>{form->Copiarinformaestcnicas1, form->Fechar1}));
    QCOMPARE(form->Copiarinformaestcnicas1->text(), QStringLiteral("Copiar informações técnicas"));
    QCOMPARE(form->Fechar1->text(), QStringLiteral("Fechar"));
    QVERIFY(form->Fechar1->shortcuts().contains(QKeySequence(Qt::Key_Return)));
    // findChild searches the whole tree under the form, so this proves both that the object names
    // are set and that each object is owned by the form. The name is passed as the failure
    // message.
    for (const char* name : {"Image1", "Image2", "Memo1", "SpeedButton1", "PopupMenu1",
                             "Copiarinformaestcnicas1", "Fechar1"})
        QVERIFY2(form->findChild<QObject*>(QString::fromLatin1(name)), name);
}

void TstUErro::showsTheDatabaseText_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a known error") << "UNIQUE constraint failed: solicitacao_compra.numero"
                                   << "Este registro já existe.";
    QTest::newRow("a text of two lines") << "erro em duas linhas"
                                         << "Primeira linha\nSegunda linha";
    // The text lookup ignores case, so this still finds the CTB_ONLINE row, but the accounting
    // branch reacts to the upper-case marker only. The error must therefore appear in the ordinary
    // window.
    QTest::newRow("lower-case ctb_online is an ordinary error")
        << "ORA-20001: ctb_online falhou"
        << "Falha na contabilização on-line.";
    // The lookup works here but finds no pattern, which gives an empty memo. A lookup that fails
    // is a different case and shows the raw message.
    QTest::newRow("no text for it: empty, still shown") << "algo inesperado"
                                                        << "";
}

void TstUErro::showsTheDatabaseText() {
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    ReportLog log;
    TF_Erro::setInconsistencyReportFactory([&] { return std::make_unique<FakeReport>(db(), log); });
    // A witness row: the accounting branch would mark a posting with an error text as processed,
    // so finding it still at 0 proves that the branch did not run.
    db().exec(QStringLiteral("INSERT INTO vorta_fis.lancamento_pendente (id_lancamento_pendente, "
                             "mensagem_erro) VALUES (1, 'Conta inativa')"));

    QString memo;
    bool visible = false;
    // The step only copies values out and clicks OK; comparing happens after the window has
    // closed. A failing QCOMPARE inside the lambda would return before the click and leave the
    // modal window open.
    raiseAndAnswer(raw, [&](TF_Erro* form) {
        visible = form->isVisible();
        memo = form->Memo1->toPlainText();
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    });
    QVERIFY(visible);
    QCOMPARE(memo, shown);
    // The form is hidden, not destroyed, on closing, so its result and technical message can still
    // be read here.
    QCOMPARE(F_Erro->result(), ModalResult::Ok);
    QCOMPARE(F_Erro->mensagemTecnica(), raw);
    // The accounting branch stayed out of it.
    QCOMPARE(log.created + log.shown, 0);
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT processado FROM vorta_fis.lancamento_pendente")).toInt(),
        0);
}

void TstUErro::showsTheRawMessageWhenTheLookupFails_data() {
    QTest::addColumn<bool>("alias");
    QTest::newRow("the connection is gone") << true;
    QTest::newRow("no Data_Base at all") << false;
}

// Covers both ways to lose the lookup: an alias that resolves to a connection this test does not
// open, and no alias at all. In either case the user must see the raw text, not an empty window or
// a second error.
void TstUErro::showsTheRawMessageWhenTheLookupFails() {
    QFETCH(bool, alias);
    if (alias)
        DatabaseAliases::set(kDataBase, Database(QStringLiteral("conexao-perdida")));
    else
        DatabaseAliases::remove(kDataBase);
    const QString raw = QStringLiteral("server closed the connection unexpectedly");

    QString memo;
    raiseAndAnswer(raw, [&](TF_Erro* form) {
        memo = form->Memo1->toPlainText();
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    });
    QCOMPARE(memo, raw);
    QCOMPARE(F_Erro->mensagemTecnica(), raw);
}

void TstUErro::closesAsTheUserChooses_data() {
    QTest::addColumn<Step>("close");

    QTest::newRow("OK") << Step(
        [](TF_Erro* form) { QTest::mouseClick(form->SpeedButton1, Qt::LeftButton); });
    // Focus is put in the text first, because a key press there belongs to the editor before
    // anything else; Return must close the window all the same.
    QTest::newRow("Enter on the text") << Step([](TF_Erro* form) {
        form->Memo1->setFocus();
        QTest::keyClick(form->Memo1, Qt::Key_Return);
    });
    // While the menu is open the key goes to the menu, not to the form, and the step highlights no
    // item beforehand. Enter must still close the menu and the window together.
    QTest::newRow("context menu, Enter") << Step([](TF_Erro* form) {
        openContextMenu(form);
        QTest::keyClick(form->PopupMenu1, Qt::Key_Return);
        QTRY_VERIFY(!form->PopupMenu1->isVisible());
    });
    // Qt reports the keypad key as Key_Enter, a different code from Key_Return, so handling one
    // does not cover the other.
    QTest::newRow("context menu, keypad Enter") << Step([](TF_Erro* form) {
        openContextMenu(form);
        QTest::keyClick(form->PopupMenu1, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(!form->PopupMenu1->isVisible());
    });
    QTest::newRow("context menu, Fechar clicked") << Step([](TF_Erro* form) {
        openContextMenu(form);
        clickMenuItem(form, form->Fechar1);
    });
}

void TstUErro::closesAsTheUserChooses() {
    QFETCH(Step, close);
    raiseAndAnswer(QStringLiteral("UNIQUE constraint failed"), close);
    // Choosing Fechar gives the same result as the OK button, so callers cannot tell the ways of
    // closing apart.
    QCOMPARE(F_Erro->result(), ModalResult::Ok);
    QVERIFY(!F_Erro->PopupMenu1->isVisible());
}

void TstUErro::copiesTheTechnicalInformation_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("a text of two lines")
        << "ORA-00001: duas linhas"
        << "****** Mensagem Exibida ******\r\nPrimeira linha\r\nSegunda linha\r\n\r\n"
           "****** Mensagem Técnica ******\r\nORA-00001: duas linhas\r\n";
    // With an empty text the three line breaks are the end of the heading, the end of the empty
    // text and the blank line between the sections. The layout stays the same whether or not a
    // text was found.
    QTest::newRow("no text for it") << "algo inesperado"
                                    << "****** Mensagem Exibida ******\r\n\r\n\r\n"
                                       "****** Mensagem Técnica ******\r\nalgo inesperado\r\n";
}

void TstUErro::copiesTheTechnicalInformation() {
    QFETCH(QString, raw);
    QFETCH(QString, clipboard);
    // A known value is planted so that a copy that does nothing fails the comparison instead of
    // passing on text left by an earlier row.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));

    bool stillShown = false;
    raiseAndAnswer(raw, [&](TF_Erro* form) {
        openContextMenu(form);
        clickMenuItem(form, form->Copiarinformaestcnicas1);
        // Taken between the copy and the click on OK, to show that copying by itself leaves the
        // window open.
        stillShown = form->isVisible();
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    });
    QVERIFY(stillShown);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

// The second guard runs inside the modal loop of the first, so the form is already busy. The new
// error must go to the message box, leaving the text and technical message of the first error
// untouched. The recorder is created beforehand so that it catches that box.
void TstUErro::aSecondErrorWhileShownGoesToAPlainBox() {
    MessageRecorder messages;
    QString memoAfter;
    raiseAndAnswer(QStringLiteral("UNIQUE constraint failed"), [&](TF_Erro* form) {
        guard([] { throw Error(QStringLiteral("segundo erro")); });
        memoAfter = form->Memo1->toPlainText();
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    });
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("segundo erro")});
    QCOMPARE(memoAfter, QStringLiteral("Este registro já existe."));
    QCOMPARE(F_Erro->mensagemTecnica(), QStringLiteral("UNIQUE constraint failed"));
}

// shown is the number of showModal calls expected, and error is the technical text the error
// window must end up with; an empty error means that window must not appear at all.
void TstUErro::accountingFailureOpensTheReport_data() {
    QTest::addColumn<bool>("failedPostings");
    QTest::addColumn<bool>("factory");
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("error");

    QTest::newRow("rows: the report shows them once") << true << true << "" << 1 << "";
    // The report is still created once here; it is reopen returning false that keeps it from being
    // shown.
    QTest::newRow("no rows: nothing shown") << false << true << "" << 0 << "";
    QTest::newRow("no report registered: recorded and reset") << true << false << "" << 0 << "";
    QTest::newRow("the report cannot open")
        << true << true << "reopen" << 0 << "relatório indisponível";
    QTest::newRow("the report fails while shown")
        << true << true << "show" << 1 << "relatório indisponível";
}

void TstUErro::accountingFailureOpensTheReport() {
    QFETCH(bool, failedPostings);
    QFETCH(bool, factory);
    QFETCH(QString, failAt);
    QFETCH(int, shown);
    QFETCH(QString, error);

    const QString insert = QStringLiteral(
        "INSERT INTO vorta_fis.lancamento_pendente (id_lancamento_pendente, codigo_empresa, chave, "
        "especie, documento, mensagem_erro, processado) VALUES (?, 1, ?, 'NF', ?, ?, ?)");
    // The null error text keeps this posting out of the report and unmarked, although its flag is
    // 0. The next row has an error but was processed earlier, so it must not be reported again.
    // With both failed postings added, the report should see 2 rows, not 3 or 4.
    db().exec(insert, {3, 300, "300", QVariant(), 0}); // posted fine
    db().exec(insert, {4, 400, "400", "Já relatado", 1});
    if (failedPostings) {
        db().exec(insert, {1, 100, "100", "Conta sem centro de custo", 0});
        db().exec(insert, {2, 200, "200", "Conta inativa", 0});
    }
    ReportLog log;
    log.failAt = failAt;
    if (factory)
        TF_Erro::setInconsistencyReportFactory([&] {
            ++log.created;
            return std::make_unique<FakeReport>(db(), log);
        });
    ShowCounter errorWindow;
    // The filter counts real Show events, so even a window that opened and closed again during the
    // call would be noticed.
    F_Erro->installEventFilter(&errorWindow);
    // A failure of the report is shown by this window, like any other error.
    QString memo;
    ModalDriver driver;
    // A step is registered only when a window is expected. With none registered, finished() is
    // still required to hold below.
    if (!error.isEmpty())
        driver.whenModal([&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(F_Erro));
            memo = F_Erro->Memo1->toPlainText();
            QTest::mouseClick(F_Erro->SpeedButton1, Qt::LeftButton);
        });

    bool raised = false;
    // Translate is called directly, not through guard, because guard would catch an escaping
    // exception and hide it. A failing report must be dealt with inside the call.
    try {
        F_Erro->Translate(nullptr, DatabaseError(QStringLiteral(
                                       "ORA-20100: CTB_ONLINE - lançamento não contabilizado")));
    } catch (...) {
        raised = true;
    }
    QVERIFY(!raised);
    QVERIFY(driver.finished());
    // The report's failure is the technical text; the raw accounting text is not shown.
    QVERIFY(!memo.contains(QStringLiteral("CTB_ONLINE")));
    // None of the seeded patterns matches the report's error, so the memo has no text for it and
    // the technical message is where the failure can be recognised.
    if (!error.isEmpty())
        QCOMPARE(F_Erro->mensagemTecnica(), error);
    QCOMPARE(errorWindow.shows, error.isEmpty() ? 0 : 1);
    QCOMPARE(log.created, factory ? 1 : 0);
    QCOMPARE(log.shown, shown);
    // While the report was up only posting 4 was marked, hence 1; postings 1 and 2 are the rows it
    // listed.
    if (shown > 0) {
        QCOMPARE(log.rowsSeen, 2);
        QCOMPARE(log.processedWhileShown, 1); // the reset came after the report
    }
    // Reset whatever happened: the table empty, what was recorded counts as reported.
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_fis.inconsistencia_contabilizacao"))
            .toInt(),
        0);
    QStringList processed;
    QSqlQuery q = db().exec(QStringLiteral("SELECT id_lancamento_pendente FROM "
                                           "vorta_fis.lancamento_pendente WHERE processado = 1 "
                                           "ORDER BY id_lancamento_pendente"));
    while (q.next())
        processed << q.value(0).toString();
    // Posting 3 is missing from both lists: the reset marks the postings that were recorded as
    // failures, not everything still pending. The query's ordering makes the list comparison
    // stable.
    QCOMPARE(processed, failedPostings ? QStringList({"1", "2", "4"}) : QStringList({"4"}));
}

void TstUErro::captionsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions"); // OK, Copiar, Fechar

    QTest::newRow("Portuguese") << int(Language::Portuguese)
                                << QStringList{"&OK", "Copiar informações técnicas", "Fechar"};
    QTest::newRow("Spanish") << int(Language::Spanish)
                             << QStringList{"&Aceptar", "Copiar información técnica", "Cerrar"};
    QTest::newRow("English") << int(Language::English)
                             << QStringList{"&OK", "Copy technical information", "Close"};
}

void TstUErro::captionsFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    // The form exists before the switch, as it does from load on.
    Language::setActive(language);
    // Compared as one list and retried for a while, so captions that are updated through the event
    // loop have time to arrive, and a mismatch in one of them fails the row.
    QTRY_COMPARE((QStringList{F_Erro->SpeedButton1->text(), F_Erro->Copiarinformaestcnicas1->text(),
                              F_Erro->Fechar1->text()}),
                 captions);
}

void TstUErro::handlerGoesWithTheForm() {
    // Cleanup destroys the form again after this test, so the call must accept a form that is
    // already gone.
    destroyErrorForm();
    QVERIFY(F_Erro == nullptr);
    // The plain box takes over: nothing may call into a form that is gone.
    MessageRecorder messages;
    guard([] { throw DatabaseError(QStringLiteral("depois do LibExit")); });
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("depois do LibExit")});

    // Installed without a form, the handler still shows the error somewhere.
    installErrorHandler();
    guard([] { throw DatabaseError(QStringLiteral("sem formulário")); });
    // The recorder keeps counting across the test: one message from before the handler was
    // reinstalled and one from after. The abort below must leave the total at 2.
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().text, QStringLiteral("sem formulário"));
    // The silent abort never reaches anybody.
    guard([] { throw Abort(); });
    QCOMPARE(messages.count(), 2);
}

// Supplies a main with a QApplication, which the widgets need. The moc output is included
// afterwards because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TstUErro)
#include "tst_u_erro.moc"
