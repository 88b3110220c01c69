// Failures that come from outside the module, met through the screens as a user meets them:
// the database refusing a write from a trigger, the PostgreSQL session killed in the middle of a
// save, a SQLite database that is full, locked by another process or read-only. Each case checks
// what the user was shown and the rows the database holds afterwards, and that the screen is
// still usable once the cause is gone.
#include "AnexosSolicitacao.h"
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "DatabaseAliases.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbUrl.h"
#include "Dialogs.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "Query.h"
#include "SqliteSetup.h"
#include "TestDatabase.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_Erro.h"
#include "U_SolicitacaoCompraLote.h"
#include "U_SolicitacaoCompraLoteDetalhe.h"
#include "UiChecks.h"
#include "UiDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include <sys/stat.h>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;
using vorta::test::typeAndLeave;

namespace {

// What the refusing trigger raises, and the user's text the database gives for it.
const QString kRecusa = QStringLiteral("gravacao bloqueada pela auditoria");
// init() stores this text in vorta.erro_padrao with kRecusa between two percent signs as the
// pattern, so the tests can expect this exact wording even when the driver puts its own words
// around the raised message. createTrigger() pastes kRecusa into a quoted SQL literal, so it must
// not contain a single quote.
const QString kTextoRecusa = QStringLiteral("A auditoria interna bloqueou esta gravação.");
// What the user must read when the session is gone.
const QString kConexaoPerdida = QStringLiteral("conexão com o banco de dados foi perdida");

// The SQL checks in run() spell this id out as 801, so a change here has to be made in those
// strings too.
constexpr int kLote = 801;
// Half of a requisition's key. item(), anexo() and abaAnexos() must agree on it, or the
// attachments tab would be opened for a requisition that was not inserted.
constexpr int kAno = 2024;

// Returns SQL text and not a date, so it has to be spliced into a statement; bound as a parameter
// it would be stored as a string instead of being evaluated. Positive counts go back in time:
// dia(2) ends in -2, two days ago, and dia(-30) ends in 30, thirty days ahead.
QString dia(int daysAgo) {
    return QStringLiteral("add_days(trunc_day(sysdate()), %1)").arg(-daysAgo);
}

// The list, every status ticked so that closed and empty batches are listed too.
class Lista : public TF_SolicitacaoCompraLote {};

// Reads and closes every error form that shows, however many come.
class ErrorForms : public QObject {
public:
    struct Shown {
        QString text;
        // The database's side of the failure, from mensagemTecnica(). Tests look here for words
        // such as "full" or "locked", and in text for what the user reads.
        QString technical;
    };

    // F_Erro must exist by now. init() creates it before the test function builds this object, and
    // the object is gone again before cleanup() destroys the form.
    ErrorForms() { F_Erro->installEventFilter(this); }
    ~ErrorForms() override {
        if (F_Erro)
            F_Erro->removeEventFilter(this);
    }

    QList<Shown> shown;
    QString describe() const {
        QStringList lines;
        for (const Shown& s : shown)
            lines << s.text + QStringLiteral(" [") + s.technical + QLatin1Char(']');
        return lines.join(QLatin1Char('\n'));
    }

protected:
    // The Show event arrives while the form is still being put up, so reading and clicking are
    // left to a zero timer that fires from the event loop. With this object as the timer's
    // context, a pending call is dropped if the object dies first. Returning false lets the form
    // handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == F_Erro && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { read(); });
        return false;
    }

private:
    // The form may have been closed between the event and the timer, hence the second look. The
    // entry is stored before the click, so it is already counted when the code waiting on the form
    // goes on.
    void read() {
        if (!F_Erro || !F_Erro->isVisible())
            return;
        shown << Shown{F_Erro->Memo1->toPlainText(), F_Erro->mensagemTecnica()};
        QTest::mouseClick(F_Erro->SpeedButton1, Qt::LeftButton);
    }
};

// Terminates the PostgreSQL session PID from a connection of its own, as an administrator
// would, once that session is inside the pause a trigger put in the middle of a write.
class Killer {
public:
    // Both arguments are captured by value because the thread goes on using them after the
    // constructor has returned.
    Killer(const QString& url, qlonglong pid) : m_thread([this, url, pid] { run(url, pid); }) {}
    // Raising the flag ends the polling early when the write failed before it reached the pause.
    // The join can still take a while, since a termination already under way waits up to ten
    // seconds for the session to go.
    ~Killer() {
        m_stop = true;
        m_thread.join();
    }
    bool killed() const { return m_killed; }
    QString failure() const { return m_failure; }

private:
    // The connection is opened, used and removed inside this thread because Qt allows a database
    // connection to be used just by the thread that created it. The fixed name means that one
    // Killer can run at a time.
    void run(const QString& url, qlonglong pid) {
        const QString name = QStringLiteral("faults-killer");
        {
            const DbUrl u = DbUrl::parse(url);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(u.host);
            if (u.port > 0)
                db.setPort(u.port);
            db.setUserName(u.user);
            db.setDatabaseName(u.database);
            if (!db.open()) {
                m_failure = db.lastError().text();
            } else {
                QElapsedTimer since;
                since.start();
                bool paused = false;
                // Looks about every 20 ms, for at most a minute, until the session is seen
                // sleeping or the destructor raises the flag. A failed query or a session with no
                // wait event counts as not paused yet.
                while (!m_stop && !paused && since.elapsed() < 60000) {
                    QSqlQuery q(db);
                    q.prepare(
                        QStringLiteral("SELECT wait_event FROM pg_stat_activity WHERE pid = ?"));
                    q.addBindValue(pid);
                    // PgSleep is the wait event PostgreSQL reports for a backend inside pg_sleep.
                    // Seeing it proves that the row was written and the transaction not yet
                    // committed, which is the moment the test needs; killing on a timer could hit
                    // before or after the write.
                    paused =
                        q.exec() && q.next() && q.value(0).toString() == QLatin1String("PgSleep");
                    if (!paused)
                        QThread::msleep(20);
                }
                if (paused) {
                    QSqlQuery q(db);
                    // The second argument makes PostgreSQL wait up to 10000 ms for the backend to
                    // end, so true means that the session is gone and not merely that the signal
                    // was sent.
                    q.prepare(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"));
                    q.addBindValue(pid);
                    m_killed = q.exec() && q.next() && q.value(0).toBool();
                    if (!m_killed)
                        m_failure = q.lastError().text();
                }
            }
            db.close();
        }
        // The block above has ended, so the QSqlDatabase and QSqlQuery objects that used this name
        // are destroyed. Qt warns and leaves queries unusable when a connection is removed while
        // they are still alive.
        QSqlDatabase::removeDatabase(name);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_killed{false};
    QString m_failure;
    // Declared last so that the flags and m_failure are constructed before the thread starts to
    // use them.
    std::thread m_thread;
};

// Child mode: holds an exclusive lock on a SQLite file until its input closes.
int holdLock(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
    db.setDatabaseName(qEnvironmentVariable("VORTA_FAULTS_LOCK"));
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first read or
    // write. If the file cannot be opened or locked, the child leaves with 2 and prints nothing,
    // so the parent's wait for the line fails.
    QSqlQuery q(db);
    if (!db.open() || !q.exec(QStringLiteral("BEGIN EXCLUSIVE")))
        return 2;
    QTextStream out(stdout);
    // Qt::endl also flushes. Standard output is a pipe here, and without the flush the parent
    // could wait for a line still sitting in the buffer.
    out << "LOCKED" << Qt::endl;
    QTextStream in(stdin);
    // Blocks until the parent closes its end of the pipe. The lock then goes with the process, and
    // the 0 returned below is what the parent checks.
    while (!in.atEnd())
        in.readLine();
    return 0;
}

// Leaves a screen without saving whatever it holds.
void sai(QWidget* tela, QAbstractButton* sair) {
    // A successful save has already closed the screen, and then there is nothing left to leave.
    if (!tela->isVisible())
        return;
    MessageRecorder perguntas;
    // run() has a recorder that answers Yes. Here the answer must be No, so that a question about
    // unsaved changes does not start another write while the test is leaving.
    perguntas.setDefaultAnswer(ModalResult::No);
    QTest::mouseClick(sair, Qt::LeftButton);
    // If the exit button did not close the screen, hiding it keeps it from staying up for the rest
    // of the test.
    if (tela->isVisible())
        tela->hide();
}

} // namespace

// The rows of a _data function name a write that run() knows how to drive, and the test function
// supplies the fault as callbacks. init() gives the case a fresh database, error form and
// watchdog, and cleanup() takes them down again. Rows are compared through sessions separate from
// the one the screens use, so a half-finished transaction cannot pass for a saved one.
class TstFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void triggerRefusesEachWrite_data();
    void triggerRefusesEachWrite();
    void sessionKilledInTheMiddle_data();
    void sessionKilledInTheMiddle();
    void databaseFull_data();
    void databaseFull();
    void databaseLockedByAnotherProcess_data();
    void databaseLockedByAnotherProcess();
    void readOnlyDatabase_data();
    void readOnlyDatabase();

private:
    // How one write of one screen is driven. PROVOKE does the write as the user does, with the
    // fault in place; the first check runs right after it failed (the screen still open), then
    // REMOVE takes the fault away and the write is done again through the same screen.
    // PREPARE puts the fault in place once the rows are there. When the fault cannot be taken
    // away (the session is gone), the second try must fail as cleanly as the first.
    using Check = std::function<void()>;
    void run(const QString& write, const Check& prepare, const Check& failed, const Check& remove,
             bool recovers = true);

    Database& db() { return m_tdb->db(); }
    void lote(int id, bool fechado = false);
    void item(int lote, int numero, const QString& origem = QStringLiteral("L"));
    qlonglong anexo(int numero);
    ScreenPtr<Lista> showList();
    void abreLote(Lista& lista, int id,
                  const std::function<void(TF_SolicitacaoCompraLoteDetalhe*)>& step);
    std::unique_ptr<AnexosSolicitacao> abaAnexos(int numero);
    // The three tables the screens write, as text (contents of files by their digest).
    QString snapshot(const Database& d);
    QString snapshotFresh();
    Database admin();
    void createTrigger(const QString& table, const QString& event, const QString& when);
    void createPause(const QString& table, const QString& event, const QString& when);
    void dropTrigger(const QString& table);
    QVariant valor(const QString& sql) { return db().scalar(sql); }
    QString arquivo(int size);

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<vorta::test::ModalWatchdog> m_watchdog;
    std::unique_ptr<QTemporaryDir> m_files;
    QString m_triggerTable;
    // Both the number of sessions snapshotFresh() has opened in this case and the suffix of the
    // next name. cleanup() relies on it to close them.
    int m_freshConnections = 0;
    // Runs right before the first try of a write (after the screen was opened and filled).
    Check m_beforeFirstTry;
};

void TstFaults::initTestCase() {
    createF_PesquisaGlobal5();
}

void TstFaults::cleanupTestCase() {
    destroyF_PesquisaGlobal5();
}

// The demo rows of the three tables go, attachments first and batches last, so that rows pointing
// at others leave before those they point at. run() then inserts its own known set.
void TstFaults::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra_anexos"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote"));
    db().exec(QStringLiteral("INSERT INTO vorta.erro_padrao (id_erro_padrao, padrao, mensagem, "
                             "prioridade) VALUES (900, ?, ?, 100)"),
              {QStringLiteral("%") + kRecusa + QStringLiteral("%"), kTextoRecusa});
    // Company 1 is the codigo_empresa that lote() and item() write. The setting is made through a
    // connection, so readOnlyDatabase() makes the same call on the one it opens.
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    // The screens are led to their database through this alias. readOnlyDatabase() depends on that
    // when it points the alias at another connection and later back at db().
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    createErrorForm();
    installErrorHandler();
    m_files = std::make_unique<QTemporaryDir>();
    m_triggerTable.clear();
    m_beforeFirstTry = nullptr;
    // A lock holds a statement for the busy timeout; the window open meanwhile is not stuck.
    m_watchdog = std::make_unique<vorta::test::ModalWatchdog>(30000);
}

// Teardown comes first and the checks last, because a failing QVERIFY returns from the function at
// once and would leave the form, the alias and the connections to the next case. What the watchdog
// saw is copied out before it is destroyed.
void TstFaults::cleanup() {
    const bool fired = m_watchdog->fired();
    const QStringList closed = m_watchdog->closed();
    m_watchdog.reset();
    destroyErrorForm();
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    Database::close(QStringLiteral("faults-admin"));
    // The names run from faults-fresh-0 to one below the counter. They are closed before m_tdb is
    // reset, so that no extra session is still open on the database when it goes.
    for (int i = 0; i < m_freshConnections; ++i)
        Database::close(QStringLiteral("faults-fresh-%1").arg(i));
    m_freshConnections = 0;
    m_tdb.reset();
    Language::setActive(Language::Portuguese);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY2(!fired, qPrintable(closed.join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// A closed batch gets both the closing date and the user, an open one NULL in both. The origin 'L'
// is half of the key abreLote() uses to find the batch in the list.
void TstFaults::lote(int id, bool fechado) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, "
                             "codigo_empresa, data_solicitacao, descricao, origem, tipo, "
                             "codigo_almoxarifado, codigo_funcionario, prioridade, "
                             "data_fechamento, usuario_fechamento) "
                             "VALUES (?, 1, %1, ?, 'L', 1, 1, 1, 0, %2, ?)")
                  .arg(dia(2), fechado ? QStringLiteral("sysdate()") : QStringLiteral("NULL")),
              {id, QStringLiteral("LOTE %1").arg(id),
               fechado ? QVariant(QStringLiteral("MSOUZA")) : QVariant()});
}

// A loteId of 0 stands for a requisition outside a batch and is stored as NULL. The starting
// quantity 2 and warehouse 1 must differ from the 7 and 2 typed later, or the checks in run()
// would pass without a save.
void TstFaults::item(int loteId, int numero, const QString& origem) {
    db().exec(QStringLiteral(
                  "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
                  "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, "
                  "codigo_material, quantidade, codigo_almoxarifado, codigo_funcionario, "
                  "prioridade, aprovado, previsao_entrega) VALUES (?, ?, ?, ?, 1, %1, 1, 1, 1001, "
                  "2, 1, 1, 0, 'P', %2)")
                  .arg(dia(2), dia(-30)),
              {kAno, numero, loteId == 0 ? QVariant() : QVariant(loteId), origem});
}

// The id is fixed at 77, so this serves one attachment per database; run() calls it once, for
// requisition 9010.
qlonglong TstFaults::anexo(int numero) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_compra_anexos "
                             "(id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, "
                             "nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data) "
                             "VALUES (77, ?, ?, 'cotacao.txt', 'cotação', ?, 1, 'DEMO', "
                             "trunc_day(sysdate()))"),
              {kAno, numero, QByteArray("cotacao")});
    return 77;
}

// Fills the file with a repeatable pattern, so its digest is the same in each run: bytes 0, 1 and
// 2 are 0, 138 and 25, and the sequence starts over after 251 bytes. The product is an int, which
// holds for the 65536 bytes asked for here (65535 * 7919 is 518971665) but would overflow somewhat
// above 271000.
QString TstFaults::arquivo(int size) {
    const QString path = m_files->filePath(QStringLiteral("orcamento.pdf"));
    QFile file(path);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7919) % 251);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Returns the list already searched. The status boxes are ticked before the search is called,
// since they decide what it finds. A window that does not become active gives just a warning here,
// but typing and focus changes may then misbehave later in the case.
ScreenPtr<Lista> TstFaults::showList() {
    auto screen = makeScreen<Lista>();
    screen->show();
    if (!QTest::qWaitForWindowActive(screen.get()))
        qWarning("the list did not become active");
    for (QCheckBox* box :
         {screen->chkAguardaAprovacao, screen->chkAprovadas, screen->chkNaoAprovadas,
          screen->chkEmCompras, screen->chkCompradas, screen->chkIncompletas})
        box->setChecked(true);
    screen->B_LocalizaClick(nullptr);
    return screen;
}

// Opens a batch from the list and runs STEP inside its detail screen. The click on B_Altera does
// not return until that screen closes, so the driver has to be armed beforehand and STEP runs
// nested in the click. Whatever STEP leaves open is closed by sai() without saving.
void TstFaults::abreLote(Lista& lista, int id,
                         const std::function<void(TF_SolicitacaoCompraLoteDetalhe*)>& step) {
    // Origin and id are both needed because the list mixes batches, 'L', with loose requisitions,
    // 'P'.
    const int row = lista.MainTable->findRow(QStringLiteral("ORIGEM;ID_SOLICITACAO_LOTE"),
                                             QVariantList{QStringLiteral("L"), id});
    QVERIFY2(row >= 0, "the batch is not listed");
    DbGrid* grid = lista.cxGridPrincipalDBBandedTableView1;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, 0));
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        auto* detalhe = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
        // Inside the lambda a failing QVERIFY returns from the lambda alone. The failure is
        // recorded, but abreLote() and its caller carry on after it.
        QVERIFY(detalhe);
        step(detalhe);
        sai(detalhe, detalhe->B_Sair);
    });
    QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// The callbacks stand in for the file chooser and the external viewer, which a test could not
// operate. They run after this function has returned, so the number is captured by value. The tab
// also holds a pointer to this object, which outlives it because run() keeps the tab in a local
// variable.
std::unique_ptr<AnexosSolicitacao> TstFaults::abaAnexos(int numero) {
    auto tab = std::make_unique<AnexosSolicitacao>();
    tab->setEscolheArquivo([this] { return arquivo(64 * 1024); });
    tab->setAbreArquivo([](const QUrl&) { return true; });
    tab->setPastaTemporaria(m_files->path());
    tab->setChaveSolicitacao([numero] { return AnexosSolicitacao::Chave{kAno, numero}; });
    tab->abreLista(kAno, numero);
    return tab;
}

// Rows are sorted by key so that equal contents give equal text, whatever order the database
// returns them in. SELECT * takes in columns the test does not name, so an unexpected change in
// one of them shows up too.
QString TstFaults::snapshot(const Database& d) {
    QStringList lines;
    const char* const tables[][2] = {
        {"vorta_mat.solicitacao_lote", "id_solicitacao_lote"},
        {"vorta_mat.solicitacao_compra", "ano_solicitacao, numero_solicitacao"},
        {"vorta_mat.solicitacao_compra_anexos", "id_solicitacao_compra_anexos"}};
    for (const auto& t : tables) {
        lines << QString::fromLatin1(t[0]);
        // Table and key names are this test's own constants.
        QSqlQuery q =
            d.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(t[0]), t[1]));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                // Values go through fromDb() before they are compared. File contents are reduced
                // to an MD5 digest to keep a failure message readable, and a null is written as
                // <null> so that it does not look like an empty string.
                const QVariant v = Database::fromDb(q.value(i));
                if (v.typeId() == QMetaType::QByteArray)
                    values << QString::fromLatin1(
                        QCryptographicHash::hash(v.toByteArray(), QCryptographicHash::Md5).toHex());
                else
                    values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            lines << values.join(QLatin1Char('|'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Read through a new session: what another user sees, whatever became of the screen's one.
QString TstFaults::snapshotFresh() {
    // The increment comes after the use: the first call of a case opens faults-fresh-0 and leaves
    // the counter at 1, the number of connections cleanup() has to close.
    const QString name = QStringLiteral("faults-fresh-%1").arg(m_freshConnections++);
    const Database fresh = m_tdb->openSecond(name);
    return snapshot(fresh);
}

// One connection serves the whole case: the first call opens it, later ones reuse it by name, and
// cleanup() closes it. Working apart from db() keeps the trigger statements out of the
// transactions of the screens.
Database TstFaults::admin() {
    const QString name = QStringLiteral("faults-admin");
    if (QSqlDatabase::contains(name))
        return Database(name);
    // PostgreSQL: the login role, who owns the tables; SQLite: just another connection.
    return m_tdb->openSecond(name, m_tdb->isPostgres() ? QString() : QStringLiteral("DEMO"));
}

// An empty WHEN refuses the event for whatever row it touches; otherwise the condition narrows it
// to one step of the write. The trigger fires BEFORE the event, so the refused row is not written,
// while earlier statements of the same transaction have been. It shares the name t_falha with
// createPause(), so a case uses one of the two.
void TstFaults::createTrigger(const QString& table, const QString& event, const QString& when) {
    m_triggerTable = table;
    // Table, event and condition come from this test's own table of cases.
    if (m_tdb->isPostgres()) {
        admin().exec(QStringLiteral("CREATE OR REPLACE FUNCTION vorta_mat.t_falha() RETURNS "
                                    "trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION '%1'; "
                                    "END $$")
                         .arg(kRecusa));
        // PostgreSQL keeps the body in a function and qualifies the table, while SQLite takes the
        // body inline and wants the schema on the trigger's name instead. Passing the values to
        // one arg() call replaces the markers in a single pass, so a percent sign inside a value
        // is not taken for another marker.
        admin().exec(QStringLiteral("CREATE TRIGGER t_falha BEFORE %1 ON vorta_mat.%2 FOR EACH "
                                    "ROW %3 EXECUTE FUNCTION vorta_mat.t_falha()")
                         .arg(event, table,
                              when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when)));
    } else {
        // ABORT undoes the failing statement but leaves the transaction open with its earlier
        // changes. The test's check that no transaction remains therefore depends on the module
        // rolling back.
        admin().exec(QStringLiteral("CREATE TRIGGER vorta_mat.t_falha BEFORE %1 ON %2 %3 BEGIN "
                                    "SELECT RAISE(ABORT, '%4'); END")
                         .arg(event, table,
                              when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when),
                              kRecusa));
    }
}

// PostgreSQL: a pause after the row was written, inside the write's transaction.
void TstFaults::createPause(const QString& table, const QString& event, const QString& when) {
    m_triggerTable = table;
    // The minute is an upper limit, since Killer ends the session as soon as it sees the sleep.
    // Returning NULL is harmless in an AFTER row trigger, whose result PostgreSQL ignores; in a
    // BEFORE trigger it would cancel the row.
    admin().exec(QStringLiteral("CREATE OR REPLACE FUNCTION vorta_mat.t_falha() RETURNS trigger "
                                "LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_sleep(60); RETURN NULL; "
                                "END $$"));
    admin().exec(
        QStringLiteral("CREATE TRIGGER t_falha AFTER %1 ON vorta_mat.%2 FOR EACH ROW %3 "
                       "EXECUTE FUNCTION vorta_mat.t_falha()")
            .arg(event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when)));
}

// PostgreSQL trigger names belong to a table, so the table has to be given; in SQLite they belong
// to the schema and the argument is not used.
void TstFaults::dropTrigger(const QString& table) {
    if (m_tdb->isPostgres())
        admin().exec(QStringLiteral("DROP TRIGGER t_falha ON vorta_mat.%1").arg(table));
    else
        admin().exec(QStringLiteral("DROP TRIGGER vorta_mat.t_falha"));
}

// ---- driving each write

void TstFaults::run(const QString& write, const Check& prepare, const Check& failed,
                    const Check& remove, bool recovers) {
    // Every write finds: batch 801 open with items 9001 and 9002, batch 802 closed with item
    // 9003, loose requisition 9010 with one attachment.
    lote(kLote);
    item(kLote, 9001);
    item(kLote, 9002);
    lote(802, true);
    item(802, 9003);
    item(0, 9010, QStringLiteral("P"));
    anexo(9010);
    prepare();

    MessageRecorder messages;
    // Lets confirmation questions, such as one asked before a delete, go ahead without a user.
    messages.setDefaultAnswer(ModalResult::Yes);
    // Does the write, checks the failure, lifts the fault and repeats the same action on the same
    // screen. The second pass shows that the first left the screen and its data usable. ACT must
    // therefore be repeatable and set up whatever position it needs by itself.
    const auto tryTwice = [&](const std::function<void()>& act) {
        // Taken out before it runs: it is for the first try only.
        if (const Check once = std::exchange(m_beforeFirstTry, nullptr))
            once();
        act();
        failed();
        remove();
        act();
    };

    // The name picks the branch, and the strings in the _data functions must match these literals
    // exactly. An unknown name ends in the QFAIL at the bottom.
    if (write == QLatin1String("batch header insert")) {
        auto lista = showList();
        ModalDriver driver;
        bool saved = false;
        driver.whenModal([&](QWidget* modal) {
            auto* d = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
            QVERIFY(d);
            d->edtDescricao->setFocus();
            QTest::keyClicks(d->edtDescricao, QStringLiteral("rolamentos"));
            QVERIFY(typeAndLeave(d->dbedtAlmoxarifado, QStringLiteral("1")));
            tryTwice([&] { QTest::mouseClick(d->B_Grava, Qt::LeftButton); });
            // A save that works closes the screen, so its visibility tells how the second try
            // ended. It has to be read before sai(), which would hide the screen in either case.
            // If the lambda gives up early, saved stays false and a case that should recover
            // fails.
            saved = !d->isVisible();
            sai(d, d->B_Sair);
        });
        QTest::mouseClick(lista->B_Novo, Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(saved, recovers);
        // The typed text is expected back in capitals. A count of 1 also proves that the refused
        // first try left no row behind: two saved tries would give 2.
        if (recovers)
            QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_lote WHERE "
                                          "descricao = 'ROLAMENTOS'"))
                         .toInt(),
                     1);
        lista->close();
    } else if (write == QLatin1String("batch header update")) {
        auto lista = showList();
        bool saved = false;
        abreLote(*lista, kLote, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
            // The warehouse goes to the items too, in the same transaction.
            QVERIFY(typeAndLeave(d->dbedtAlmoxarifado, QStringLiteral("2")));
            tryTwice([&] { QTest::mouseClick(d->B_Grava, Qt::LeftButton); });
            saved = !d->isVisible();
        });
        QCOMPARE(saved, recovers);
        if (recovers) {
            QCOMPARE(valor(QStringLiteral("SELECT codigo_almoxarifado FROM "
                                          "vorta_mat.solicitacao_lote WHERE "
                                          "id_solicitacao_lote = 801"))
                         .toInt(),
                     2);
            // Items 9001 and 9002 both start in warehouse 1. A count of 2 shows that they followed
            // the header; a new warehouse on the batch with fewer items moved would mean that the
            // transaction had been split.
            QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra "
                                          "WHERE id_solicitacao_lote = 801 AND "
                                          "codigo_almoxarifado = 2"))
                         .toInt(),
                     2);
        }
        lista->close();
    } else if (write == QLatin1String("item insert") || write == QLatin1String("item update")) {
        const bool insert = write == QLatin1String("item insert");
        auto lista = showList();
        bool saved = false;
        abreLote(*lista, kLote, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
            // Record numbers start at 0, so this selects item 9001, the one the update checks
            // below look for.
            d->Q_SolicitacaoCompra->setRecNo(0);
            ModalDriver tela;
            tela.whenModal([&](QWidget* w) {
                auto* t = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
                QVERIFY(t);
                if (insert) {
                    QVERIFY(typeAndLeave(t->DBEdit2, QStringLiteral("1001")));
                    // Long notes: a row that needs pages of its own.
                    t->MainTable->fieldByName(QStringLiteral("OBSERVACAO"))
                        .setValue(QString(2000, QChar(0xE7)));
                    // U+00E7 takes two bytes in UTF-8, so the notes come to 4000 bytes and this
                    // field to 200. databaseFull() needs a row of that size, because a short one
                    // might fit in space left over in an existing page.
                    t->MainTable->fieldByName(QStringLiteral("MARCA"))
                        .setValue(QString(100, QChar(0xE7)));
                }
                QVERIFY(typeAndLeave(t->edtQuantidade, QStringLiteral("7")));
                tryTwice([&] { QTest::mouseClick(t->B_Grava, Qt::LeftButton); });
                saved = !t->isVisible();
                sai(t, t->B_Sair);
            });
            QTest::mouseClick(insert ? d->btnAdicionarSolicitacao : d->btnModificaSolicitacao,
                              Qt::LeftButton);
            QVERIFY(tela.finished());
            // Looks at the detail screen's own list, which must show the outcome without being
            // reopened: two items plus the new one make 3, while a changed item leaves 2.
            if (recovers)
                QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), insert ? 3 : 2);
        });
        QCOMPARE(saved, recovers);
        if (recovers)
            QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra WHERE "
                                          "id_solicitacao_lote = 801 AND quantidade = 7"))
                         .toInt(),
                     1);
        // The count above shows that one row has quantity 7; this shows that it is the selected
        // one, 9001, and not its neighbour.
        if (recovers && !insert)
            QCOMPARE(valor(QStringLiteral("SELECT quantidade FROM vorta_mat.solicitacao_compra "
                                          "WHERE numero_solicitacao = 9001"))
                         .toDouble(),
                     7.0);
        lista->close();
    } else if (write == QLatin1String("item delete")) {
        auto lista = showList();
        abreLote(*lista, kLote, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
            // The position is set again for each try, because the failed delete may have moved the
            // current record. Record 1 is item 9002, so 9001 must be the survivor.
            tryTwice([&] {
                d->Q_SolicitacaoCompra->setRecNo(1);
                QTest::mouseClick(d->btnExcluiSolicitacao, Qt::LeftButton);
            });
            if (recovers)
                QCOMPARE(d->Q_SolicitacaoCompra->recordCount(), 1);
        });
        if (recovers)
            QCOMPARE(valor(QStringLiteral("SELECT numero_solicitacao FROM "
                                          "vorta_mat.solicitacao_compra WHERE "
                                          "id_solicitacao_lote = 801"))
                         .toInt(),
                     9001);
        lista->close();
    } else if (write == QLatin1String("close") || write == QLatin1String("reopen")) {
        const bool close = write == QLatin1String("close");
        auto lista = showList();
        abreLote(*lista, close ? kLote : 802, [&](TF_SolicitacaoCompraLoteDetalhe* d) {
            tryTwice([&] { QTest::mouseClick(d->btnFecharReabrir, Qt::LeftButton); });
            // The button names the next possible action. A batch that ends closed offers &Reabrir,
            // which happens when a close succeeds (true == true) or a reopen fails (false ==
            // false). The two mixed cases leave the batch open and give &Fechar.
            QCOMPARE(d->btnFecharReabrir->text(),
                     close == recovers ? QStringLiteral("&Reabrir") : QStringLiteral("&Fechar"));
        });
        // With the session gone, db() cannot answer the queries below, so the branch ends here;
        // the caller compares the rows through a new session.
        if (!recovers) {
            lista->close();
            return;
        }
        QSqlQuery row = db().exec(QStringLiteral("SELECT data_fechamento, relatorio_aprovacao FROM "
                                                 "vorta_mat.solicitacao_lote WHERE "
                                                 "id_solicitacao_lote = ?"),
                                  {close ? kLote : 802});
        QVERIFY(row.next());
        // Closing must fill both the date and the approval report, and reopening must leave both
        // NULL. One without the other would be a half-done write.
        QCOMPARE(row.value(0).isNull(), !close);
        QCOMPARE(row.value(1).isNull(), !close);
        lista->close();
    } else if (write == QLatin1String("attachment add") ||
               write == QLatin1String("attachment delete")) {
        const bool add = write == QLatin1String("attachment add");
        // The tab is shown as a window of its own and not as a modal screen, so no ModalDriver is
        // needed and the clicks return directly.
        auto tab = abaAnexos(9010);
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
        tryTwice([&] {
            tab->Q_Anexos->first();
            (add ? tab->B_AdicionaAnexo : tab->B_ExcluiAnexo)->click();
        });
        // The tab must still list the one attachment run() inserted. A failed add that stayed in
        // the list would show 2.
        if (!recovers) {
            QCOMPARE(tab->Q_Anexos->recordCount(), 1);
            tab->close();
            return;
        }
        // Starting from one attachment, adding gives 2 and deleting gives 0. The tab's list and
        // the table are checked apart, since either could be wrong alone.
        QCOMPARE(tab->Q_Anexos->recordCount(), add ? 2 : 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra_anexos "
                                      "WHERE numero_solicitacao = 9010"))
                     .toInt(),
                 add ? 2 : 0);
        tab->close();
    } else if (write == QLatin1String("loose requisition save")) {
        auto lista = showList();
        const Query& q = *lista->MainTable;
        int row = -1;
        // Looks for origin 'P' together with number 9010 and stops at the first match. valueAt()
        // reads rows without moving the current record of the list.
        for (int r = 0; r < q.recordCount() && row < 0; ++r)
            if (q.valueAt(r, q.fieldByName(QStringLiteral("ORIGEM")).index()).toString() ==
                    QLatin1String("P") &&
                q.valueAt(r, q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).index()).toInt() ==
                    9010)
                row = r;
        QVERIFY2(row >= 0, "the loose requisition is not listed");
        DbGrid* grid = lista->cxGridPrincipalDBBandedTableView1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, 0));
        ModalDriver driver;
        bool saved = false;
        driver.whenModal([&](QWidget* w) {
            auto* t = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
            QVERIFY(t);
            QVERIFY(typeAndLeave(t->edtQuantidade, QStringLiteral("7")));
            tryTwice([&] { QTest::mouseClick(t->B_Grava, Qt::LeftButton); });
            saved = !t->isVisible();
            sai(t, t->B_Sair);
        });
        // The same button opens a batch in abreLote(). On a loose requisition it leads straight to
        // the item screen, which is the type the driver's cast expects.
        QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(saved, recovers);
        if (recovers)
            QCOMPARE(valor(QStringLiteral("SELECT quantidade FROM vorta_mat.solicitacao_compra "
                                          "WHERE numero_solicitacao = 9010"))
                         .toDouble(),
                     7.0);
        lista->close();
    } else {
        QFAIL(qPrintable(QStringLiteral("no such write: ") + write));
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // A transaction left open after a successful second try would keep locks and hide the write
    // from other sessions. A lost session is not asked, as it can no longer answer.
    if (recovers)
        QVERIFY(!db().inTransaction());
}

// ---- a trigger refuses the write

void TstFaults::triggerRefusesEachWrite_data() {
    // The first column chooses the branch of run(); the others go to createTrigger() as they
    // stand. The table must be one that the write touches with that event, or the trigger would
    // not fire and the first try would succeed.
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("when");
    QTest::newRow("batch header insert") << "batch header insert"
                                         << "solicitacao_lote"
                                         << "INSERT" << QString();
    QTest::newRow("batch header update") << "batch header update"
                                         << "solicitacao_lote"
                                         << "UPDATE" << QString();
    QTest::newRow("item insert") << "item insert"
                                 << "solicitacao_compra"
                                 << "INSERT" << QString();
    QTest::newRow("item update") << "item update"
                                 << "solicitacao_compra"
                                 << "UPDATE" << QString();
    QTest::newRow("item delete") << "item delete"
                                 << "solicitacao_compra"
                                 << "DELETE" << QString();
    // Only the stamps' change is refused, after the batch's other writes went through.
    QTest::newRow("close") << "close"
                           << "solicitacao_lote"
                           << "UPDATE"
                           << "NEW.data_fechamento IS NOT NULL AND OLD.data_fechamento IS NULL";
    // The mirror of the close row: batch 802 goes from a date to NULL and is refused. An update
    // that leaves data_fechamento as it was does not match and goes through.
    QTest::newRow("reopen") << "reopen"
                            << "solicitacao_lote"
                            << "UPDATE"
                            << "NEW.data_fechamento IS NULL AND OLD.data_fechamento IS NOT NULL";
    QTest::newRow("attachment add") << "attachment add"
                                    << "solicitacao_compra_anexos"
                                    << "INSERT" << QString();
    QTest::newRow("attachment delete") << "attachment delete"
                                       << "solicitacao_compra_anexos"
                                       << "DELETE" << QString();
    QTest::newRow("loose requisition save") << "loose requisition save"
                                            << "solicitacao_compra"
                                            << "UPDATE" << QString();
}

void TstFaults::triggerRefusesEachWrite() {
    QFETCH(QString, write);
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(QString, when);
    // Built before run() so that the filter is in place when the first write fails, and kept until
    // the end so that a form shown by the second try is counted too.
    ErrorForms errors;
    QString before;
    run(
        write,
        [&] {
            createTrigger(table, event, when);
            before = snapshotFresh();
        },
        [&] {
            // One failure must give one form. The text is compared whole, which shows that the
            // erro_padrao row was found, while the technical part may carry the driver's words
            // around kRecusa.
            QCOMPARE(errors.shown.size(), 1);
            QCOMPARE(errors.shown.first().text, kTextoRecusa);
            QVERIFY2(errors.shown.first().technical.contains(kRecusa),
                     qPrintable(errors.describe()));
            QVERIFY(!db().inTransaction());
            QCOMPARE(snapshotFresh(), before);
        },
        [&] { dropTrigger(table); });
    // The count is still 1 after the second try, so the retry raised no error. The changed
    // snapshot then shows that it really wrote something, rather than failing in silence.
    QVERIFY2(errors.shown.size() == 1, qPrintable(errors.describe()));
    QVERIFY(snapshotFresh() != before);
}

// ---- the PostgreSQL session is terminated in the middle of a write

void TstFaults::sessionKilledInTheMiddle_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("when");
    QTest::newRow("item save") << "item insert"
                               << "solicitacao_compra"
                               << "INSERT" << QString();
    // The stamps are written first; the session dies while the report goes in.
    QTest::newRow("close") << "close"
                           << "solicitacao_lote"
                           << "UPDATE"
                           << "NEW.relatorio_aprovacao IS NOT NULL";
    QTest::newRow("attachment add") << "attachment add"
                                    << "solicitacao_compra_anexos"
                                    << "INSERT" << QString();
    QTest::newRow("loose requisition save") << "loose requisition save"
                                            << "solicitacao_compra"
                                            << "UPDATE" << QString();
}

void TstFaults::sessionKilledInTheMiddle() {
    if (!m_tdb->isPostgres())
        QSKIP("a PostgreSQL session is what gets terminated");
    QFETCH(QString, write);
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(QString, when);
    ErrorForms errors;
    QString before;
    std::unique_ptr<Killer> killer;
    run(
        write,
        [&] {
            // The pause is installed and the rows are recorded before the Killer starts. The
            // process id is read through db(), because the session to terminate is the one the
            // screens write through, not the administrator's or the Killer's own.
            createPause(table, event, when);
            before = snapshotFresh();
            killer = std::make_unique<Killer>(
                m_tdb->url(), valor(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
        },
        [&] {
            // Destroying the Killer joins its thread, so its work is over before the rows are
            // compared. They are read through a new session, since the screens' own is dead, and
            // must match what was there before: PostgreSQL rolls back the transaction of a
            // terminated session.
            killer.reset();
            QVERIFY(!errors.shown.isEmpty());
            QCOMPARE(snapshotFresh(), before);
        },
        [] {}, false);
    // Nothing brings the session back, so run() is told not to expect recovery. Both tries must
    // then report, which makes at least two forms; a write may show more than one.
    QVERIFY2(errors.shown.size() >= 2, qPrintable(errors.describe()));
    // Every failure, the first and those of whatever the user did next (a sequence read
    // among them), says the connection is gone and nothing else.
    for (const ErrorForms::Shown& shown : std::as_const(errors.shown))
        QVERIFY2(shown.text.contains(kConexaoPerdida), qPrintable(errors.describe()));
    QCOMPARE(snapshotFresh(), before);
}

// ---- SQLite: no room left

void TstFaults::databaseFull_data() {
    QTest::addColumn<QString>("write");
    QTest::newRow("close") << "close";
    QTest::newRow("attachment add") << "attachment add";
    QTest::newRow("item insert") << "item insert";
}

void TstFaults::databaseFull() {
    if (m_tdb->isPostgres())
        QSKIP("the page limit is SQLite's");
    QFETCH(QString, write);
    ErrorForms errors;
    QString before;
    run(
        write,
        [&] {
            // No free page left in the file the writes go to, and no new one allowed.
            db().exec(QStringLiteral("VACUUM vorta_mat"));
            // SQLite does not set this limit below the present size of the file, so asking for 1
            // freezes the file at the size VACUUM left it. The limit belongs to the connection,
            // which is why it is set through db(), the one the screens write with. Raising it
            // again on that connection lets the second try grow the file.
            db().exec(QStringLiteral("PRAGMA vorta_mat.max_page_count = 1"));
            before = snapshotFresh();
        },
        [&] {
            // A single form has to carry both sides: SQLite's word "full" in the technical part
            // and a mention of space in the text for the user.
            QCOMPARE(errors.shown.size(), 1);
            QVERIFY2(errors.shown.first().technical.contains(QStringLiteral("full")),
                     qPrintable(errors.describe()));
            QVERIFY2(errors.shown.first().text.contains(QStringLiteral("espaço")),
                     qPrintable(errors.describe()));
            QCOMPARE(snapshotFresh(), before);
        },
        [&] { db().exec(QStringLiteral("PRAGMA vorta_mat.max_page_count = 1073741823")); });
    QVERIFY2(errors.shown.size() == 1, qPrintable(errors.describe()));
}

// ---- SQLite: another process holds the database

void TstFaults::databaseLockedByAnotherProcess_data() {
    QTest::addColumn<QString>("write");
    QTest::newRow("item insert") << "item insert";
    QTest::newRow("close") << "close";
}

void TstFaults::databaseLockedByAnotherProcess() {
    if (m_tdb->isPostgres())
        QSKIP("file locks are SQLite's");
    QFETCH(QString, write);
    // The URL's path is a folder, and vorta_mat.db in it holds the tables being written, so this
    // is the file the child has to lock.
    const QString file =
        QDir(DbUrl::parse(m_tdb->url()).path).filePath(QStringLiteral("vorta_mat.db"));
    ErrorForms errors;
    QString before;
    QProcess holder;
    QElapsedTimer waited;
    // The lock is taken after the screen has been opened and filled, not in PREPARE, because the
    // reads needed to open it could block on the lock as well. The snapshot comes before it for
    // the same reason.
    m_beforeFirstTry = [&] {
        before = snapshotFresh();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VORTA_FAULTS_LOCK"), file);
        holder.setProcessEnvironment(env);
        // Starts this same executable again. With the variable set, main() goes to holdLock()
        // instead of running the tests.
        holder.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        // The child prints this line after it has the lock, so the write cannot start too early.
        // The clock starts here, leaving the child's start-up out of the measured wait.
        QCOMPARE(holder.readLine().trimmed(), QByteArray("LOCKED"));
        waited.start();
    };
    run(
        write, [] {},
        [&] {
            // The time is taken before the child is released, so that its shutdown is not counted.
            // Closing its input lets it end, and waiting for that frees the file for the snapshot
            // and the second try, which is why REMOVE is empty here. The lower limit shows that
            // the write waited for the lock instead of giving up at once.
            const qint64 ms = waited.elapsed();
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
            QCOMPARE(holder.exitCode(), 0);
            // The busy timeout ran out; nothing hung.
            QVERIFY2(ms >= 4500 && ms < 30000, qPrintable(QString::number(ms)));
            QCOMPARE(errors.shown.size(), 1);
            QVERIFY2(errors.shown.first().technical.contains(QStringLiteral("locked")),
                     qPrintable(errors.describe()));
            QVERIFY2(errors.shown.first().text.contains(QStringLiteral("outro")),
                     qPrintable(errors.describe()));
            QCOMPARE(snapshotFresh(), before);
        },
        [] {});
    QVERIFY2(errors.shown.size() == 1, qPrintable(errors.describe()));
}

// ---- SQLite: a database that cannot be written

void TstFaults::readOnlyDatabase_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("write");
    QTest::newRow("read-only folder") << true << "item insert";
    QTest::newRow("read-only open, item") << false << "item insert";
    QTest::newRow("read-only open, close") << false << "close";
}

void TstFaults::readOnlyDatabase() {
    if (m_tdb->isPostgres())
        QSKIP("a SQLite folder");
    QFETCH(bool, folder);
    QFETCH(QString, write);
    const QString path = DbUrl::parse(m_tdb->url()).path;
    const auto writable = [&path](bool on) {
        ::chmod(QFile::encodeName(path).constData(), on ? 0755 : 0555);
    };
    // Root ignores the permission bits, so a file is created as a probe to learn whether the
    // folder really refuses writes. Write permission is given back on both ways out: before QSKIP,
    // which leaves the function, and before run(), which still has rows to insert.
    if (folder) {
        writable(false);
        QFile probe(QDir(path).filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            writable(true);
            QSKIP("the folder stays writable for this user (root): the read-only open rows "
                  "cover the refused write");
        }
        writable(true);
    }
    const QString ro = QStringLiteral("faults-ro");
    ErrorForms errors;
    QString before;
    run(
        write,
        [&] {
            before = snapshotFresh();
            // The database files themselves keep their permissions. What the folder refuses is new
            // entries, such as the journal SQLite creates beside a database when it writes.
            if (folder) {
                writable(false);
                return;
            }
            // What a host gets when it opens the database read-only.
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ro);
            c.setDatabaseName(QDir(path).filePath(QStringLiteral("main.db")));
            c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            QVERIFY(c.open());
            // The new connection needs the same preparation and company as the usual one before
            // the alias is pointed at it. db() stays open and writable, and the row checks in
            // run() go on using it.
            SqliteSetup::prepare(c, path, QStringLiteral("DEMO"));
            Database(ro).callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
            DatabaseAliases::set(QStringLiteral("Data_Base"), Database(ro));
        },
        [&] {
            QCOMPARE(errors.shown.size(), 1);
            // The wording depends on the row: a read-only connection reports a write to a readonly
            // database, while in a read-only folder SQLite may say that it is unable to open a
            // file. The user's text must speak of reading in both.
            QVERIFY2(errors.shown.first().technical.contains(QStringLiteral("readonly")) ||
                         errors.shown.first().technical.contains(QStringLiteral("open")),
                     qPrintable(errors.describe()));
            QVERIFY2(errors.shown.first().text.contains(QStringLiteral("leitura")),
                     qPrintable(errors.describe()));
            QCOMPARE(snapshotFresh(), before);
        },
        [&] {
            // Gives the folder its permission back, or points the alias at the writable connection
            // again. The screen stays open meanwhile, so the second try has to pick up the
            // restored database without being reopened.
            if (folder)
                writable(true);
            else
                DatabaseAliases::set(QStringLiteral("Data_Base"), db());
        });
    QVERIFY2(errors.shown.size() == 1, qPrintable(errors.describe()));
    Database::close(ro);
}

// The variable is checked before QApplication is created, because the child makes a
// QCoreApplication of its own and a process can have one application object at a time. It also
// needs no display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("VORTA_FAULTS_LOCK"))
        return holdLock(argc, argv);
    QApplication app(argc, argv);
    TstFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
