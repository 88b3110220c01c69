// vorta-screenshot: opens the module's main screens over a database (the demo by default) and
// saves each one as a PNG, for review. Modal windows are pictured while their exec() runs: a
// timer waits for the window, fills it as a user would, grabs it and closes it.
#include "Application.h"
#include "C_DetailGrid5.h"
#include "C_EntryGrid5.h"
#include "C_FiltroGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "DataSource.h"
#include "Database.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "ErpHost.h"
#include "GridTypes.h"
#include "Language.h"
#include "Query.h"
#include "U_Erro.h"
#ifdef VORTA_HAVE_REQUISITIONS
#include "U_ProcessarContabilizacaoInconsistencia.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace vorta {

namespace {

// Takes the pictures in one pass: first the module's own screens through the library that ErpHost
// loads, then screens built in this program over the connection kConnection. run makes one
// Shooter, hands it to the steps and turns its failure count into the exit status. A plain window
// goes through shoot; a blocking one goes through shootModal, whose timer works inside the
// window's own exec(). Input is sent as Qt mouse and key events, and settle gives the event loop
// time to process what they cause before a grab.
const QString kConnection = QStringLiteral("vorta-screenshot");
const QString kDataBase = DatabaseAliases::dataBase();

// The batch list: every batch of the company, newest first. The marker lines are where the
// filter dialog writes its criteria and the title click its order.
const QStringList Q_LotesSql = {
    QStringLiteral("SELECT id_solicitacao_lote, data_solicitacao, descricao, codigo_almoxarifado,"),
    QStringLiteral("       usuario_criacao, data_fechamento, uso_interno /*prg# 9901*/"),
    QStringLiteral("  FROM vorta_mat.solicitacao_lote"),
    QStringLiteral(" WHERE codigo_empresa = pkg_vorta_get_empresa()"),
    QStringLiteral("/* Clausula WHERE */"),
    QStringLiteral("/* Clausula ORDER BY */"),
    QStringLiteral(" ORDER BY data_solicitacao DESC, id_solicitacao_lote DESC")};

// The materials for the lookups; the report lookup takes the selection column first and the
// active flag last.
const QString Q_MateriaisSql =
    QStringLiteral(R"(SELECT codigo_material AS "Código", nome AS "Nome", /*prg# 9902*/
       codigo_unidade_medida AS "Unidade"
  FROM vorta_mat.material
 ORDER BY nome)");
// SEL is a constant 0, so no row starts out selected. ATIVO becomes 1 for situacao 'A' and 0 for
// anything else, NULL included. run passes the name ATIVO to the lookup as nomeCampoAtivo, so the
// alias and that string must stay equal.
const QString Q_MateriaisReportSql =
    QStringLiteral(R"(SELECT 0 AS SEL, codigo_material AS "Código", nome AS "Nome", /*prg# 9903*/
       codigo_unidade_medida AS "Unidade",
       CASE situacao WHEN 'A' THEN 1 ELSE 0 END AS ATIVO
  FROM vorta_mat.material
 ORDER BY nome)");

// A batch that still has requisitions: the server refuses to delete it.
const QString Q_LoteComItensSql = QStringLiteral(R"(SELECT l.id_solicitacao_lote
  FROM vorta_mat.solicitacao_lote l
 WHERE EXISTS (SELECT 1 FROM vorta_mat.solicitacao_compra c
                WHERE c.id_solicitacao_lote = l.id_solicitacao_lote)
 ORDER BY l.id_solicitacao_lote)");
const QString Q_ExcluiLoteSql =
    QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote WHERE id_solicitacao_lote = ?");

// Built on the first call and shared by the callers, which end their lines with Qt::endl, so each
// line is flushed at once.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// Lets the event loop run for a while, so that layouts, grids and deferred work settle.
void settle(int ms = 150) {
    // This is a nested loop: pending timers and posted events of the whole program can fire inside
    // it, so a caller must expect widgets to have changed when it returns.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The point is in the target's own coordinates. For an item view the target must be its viewport,
// which is the widget that receives the mouse events. With doubleClick, the double-click event
// follows a complete press and release, the order in which Qt delivers a real one.
void sendMouseClick(QWidget* target, const QPoint& at, bool doubleClick = false) {
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The last button argument is the state after the event: the left button is held after the
    // press, and none is after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so events on the stack are fine here
    // and the handlers have run by the time it returns. postEvent would need them on the heap.
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    if (doubleClick) {
        QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &twice);
    }
}

// Goes straight to the target, whichever window the desktop has active. The text is what an edit
// inserts; a key such as Return is sent with the default empty text.
void sendKey(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// Sends one press and release for each character, so per-key handlers run as they do for typing.
// Qt's letter key codes are those of the capitals: 'r' goes out with key 0x52, the code of 'R',
// and the text "r". Other characters use their own code.
void typeInto(QWidget* target, const QString& text) {
    target->setFocus(Qt::OtherFocusReason);
    for (const QChar c : text)
        sendKey(target, c.isLetter() ? c.toUpper().unicode() : c.unicode(), QString(c));
}

// Where the shots go and what was written.
class Shooter {
public:
    explicit Shooter(const QString& folder) : m_dir(folder) {}

    // grab() renders the widget itself, so a window lying on top does not show in the picture. A
    // file that cannot be written is counted through fail and not thrown, so the run carries on
    // with the next shot.
    bool save(QWidget* w, const QString& name) {
        const QString file = m_dir.filePath(name + QStringLiteral(".png"));
        if (!w->grab().save(file)) {
            fail(name, QStringLiteral("não foi possível gravar %1").arg(file));
            return false;
        }
        m_written << file;
        out() << file << Qt::endl;
        return true;
    }

    // A top-level window shown without blocking.
    bool shoot(QWidget* w, const QString& name) {
        w->show();
        w->raise();
        w->activateWindow();
        // Showing and activating a window only queues part of the work; the wait lets the first
        // layout and paint happen before the grab. The window stays open afterwards and is the
        // caller's to close.
        settle(300);
        return save(w, name);
    }

    // OPEN blocks in a modal exec(). Once a modal window is up, PREPARE fills it, it is grabbed
    // and CLOSE takes it down; a window that never shows, or a failure on the way, is reported
    // and closes what is open so that OPEN returns.
    // WINDOW, when given, is the objectName of the modal window to wait for (another modal
    // window may already be up underneath it).
    bool shootModal(const QString& name, const std::function<void()>& open,
                    const std::function<void(QWidget*)>& prepare,
                    const std::function<void(QWidget*)>& close, const QString& window = {}) {
        // The timer's lambda holds the locals and the parameters by reference. That holds because
        // open() keeps this frame alive while the timer fires, and poll is destroyed with the
        // frame. done turns true only when the picture has been saved.
        bool done = false;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Qt reports the innermost modal window. In a nested shot that is still the outer
            // window until the new one shows, so without the name test the outer one would be
            // taken for the new one.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() ||
                (!window.isEmpty() && modal->objectName() != window)) {
                if (waited.elapsed() > 15000) {
                    poll.stop();
                    fail(name, QStringLiteral("a janela não apareceu"));
                }
                return;
            }
            // Must stop before anything else: settle runs an event loop, and a poll still active
            // would enter this handler again for the same window.
            poll.stop();
            try {
                settle(200);
                // prepare may be empty, for a window that is pictured as it opens. close is called
                // without such a test, so callers must always supply it.
                if (prepare)
                    prepare(modal);
                settle(300);
                done = save(modal, name);
            } catch (const std::exception& e) {
                fail(name, QString::fromUtf8(e.what()));
            }
            // A try of its own, so that close runs even after prepare has thrown; otherwise the
            // window would stay up and open() would not return. Catching here also keeps
            // exceptions from passing through Qt's event dispatch, which does not support them.
            try {
                close(modal);
            } catch (const std::exception& e) {
                fail(name, QString::fromUtf8(e.what()));
            }
            // Whatever else is still modal (a question on closing) goes too.
            QTimer::singleShot(500, [] {
                while (QWidget* left = QApplication::activeModalWidget())
                    left->close();
            });
        });
        // Started before open(), which does not come back until the window is gone. The ticks
        // arrive from the event loop that open() itself runs.
        poll.start();
        try {
            open();
        } catch (const std::exception& e) {
            fail(name, QString::fromUtf8(e.what()));
        }
        // The handler stops the poll once it has found its window; this covers an open() that
        // threw or came back earlier, and done is then still false.
        poll.stop();
        return done;
    }

    // Counts and prints without throwing. One shot can count more than once, for instance when
    // prepare and close both throw; what matters to run is whether the total is 0.
    void fail(const QString& name, const QString& why) {
        ++m_failures;
        err() << name << ": " << why << Qt::endl;
    }

    int failures() const { return m_failures; }

private:
    QDir m_dir;
    QStringList m_written;
    int m_failures = 0;
};

// The list of purchase-requisition batches.
class TF_LotesSolicitacao : public TF_EntryGrid5 {
    Q_OBJECT

public:
    explicit TF_LotesSolicitacao(QWidget* parent = nullptr) : TF_EntryGrid5(parent) {
        setObjectName(QStringLiteral("F_LotesSolicitacao"));
        MainTable->setDatabaseName(kDataBase);
        MainTable->setSql(Q_LotesSql);
        cxGridLotes->setObjectName(QStringLiteral("cxGridLotes"));
        cxGridLotes->setDataSource(DS_MainTable);
        // The names must match columns selected by Q_LotesSql, and their order is the one
        // retranslateUi relies on for its captions. uso_interno is selected but gets no column:
        // the detail screen shows it from the same query.
        const QList<std::pair<QString, int>> columns = {{QStringLiteral("id_solicitacao_lote"), 60},
                                                        {QStringLiteral("data_solicitacao"), 90},
                                                        {QStringLiteral("descricao"), 380},
                                                        {QStringLiteral("codigo_almoxarifado"), 90},
                                                        {QStringLiteral("usuario_criacao"), 90},
                                                        {QStringLiteral("data_fechamento"), 150}};
        // The empty caption is a placeholder that retranslateUi fills in at the end of the
        // constructor.
        for (const auto& [field, width] : columns)
            cxGridLotes->addColumn(field, QString(), width);
        auto* layout = new QVBoxLayout(clientArea());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(cxGridLotes);
        cxGridTV = cxGridLotes;
        connectGuarded(
            cxGridLotes, &DbGrid::titleClicked, this,
            [this](const QString&, int column) { CliqueTituloCxGrid(cxGridLotes, column); });
        // A virtual call made while the base constructor runs cannot reach this class's override,
        // so the title and captions are set from here, once the columns exist.
        retranslateUi();
        resize(900, 520);
    }

    // Initialised after the base constructor and before this one's body, so clientArea() can
    // already be called and the body can use the grid. The client area, as parent, owns it.
    DbGrid* cxGridLotes = new DbGrid(clientArea());

protected:
    void retranslateUi() override {
        TF_EntryGrid5::retranslateUi();
        setWindowTitle(tr("Lotes de Solicitação"));
        const QStringList captions = {tr("Lote"),         tr("Data"),       tr("Descrição"),
                                      tr("Almoxarifado"), tr("Criado por"), tr("Fechamento")};
        // Captions go by position: index 2, "Descrição", lands on the third column, descricao. The
        // double bound keeps the loop within both the caption list and the grid's columns.
        for (int column = 0; column < captions.size() && column < cxGridLotes->columnCount();
             ++column)
            cxGridLotes->setColumnCaption(column, captions.at(column));
    }
};

// One batch of the list, edited in place.
class TF_LoteSolicitacao : public TF_DetailGrid5 {
    Q_OBJECT

public:
    // lista is the list's own query, borrowed and not copied: DS_Lote gives its dataset to the
    // controls below, so the query must outlive this screen.
    explicit TF_LoteSolicitacao(Query* lista, QWidget* parent = nullptr) : TF_DetailGrid5(parent) {
        setObjectName(QStringLiteral("F_LoteSolicitacao"));
        DS_Lote->setDataSet(lista);
        const QList<std::pair<QWidget*, QString>> named = {
            {dbedtLote, QStringLiteral("dbedtLote")},
            {dbdtSolicitacao, QStringLiteral("dbdtSolicitacao")},
            {dbedtDescricao, QStringLiteral("dbedtDescricao")},
            {dbedtAlmoxarifado, QStringLiteral("dbedtAlmoxarifado")},
            {dbmmoUsoInterno, QStringLiteral("dbmmoUsoInterno")}};
        for (const auto& [w, name] : named)
            w->setObjectName(name);
        dbedtLote->setDataSource(DS_Lote);
        dbedtLote->setDataField(QStringLiteral("id_solicitacao_lote"));
        dbedtLote->setReadOnly(true);
        dbdtSolicitacao->setDataSource(DS_Lote);
        dbdtSolicitacao->setDataField(QStringLiteral("data_solicitacao"));
        dbedtDescricao->setDataSource(DS_Lote);
        dbedtDescricao->setDataField(QStringLiteral("descricao"));
        dbedtAlmoxarifado->setDataSource(DS_Lote);
        dbedtAlmoxarifado->setDataField(QStringLiteral("codigo_almoxarifado"));
        dbmmoUsoInterno->setDataSource(DS_Lote);
        dbmmoUsoInterno->setDataField(QStringLiteral("uso_interno"));
        FirstTabField = dbedtDescricao;

        auto* form = new QFormLayout(clientArea());
        form->addRow(lblLote, dbedtLote);
        form->addRow(lblData, dbdtSolicitacao);
        form->addRow(lblDescricao, dbedtDescricao);
        form->addRow(lblAlmoxarifado, dbedtAlmoxarifado);
        form->addRow(lblUsoInterno, dbmmoUsoInterno);
        // The labels are created without text, so this call gives them their first captions, in
        // the language active at that moment.
        retranslateUi();
        resize(560, 360);
    }

    // Members are initialised in the order of declaration and all before the constructor body,
    // which can therefore bind any control to DS_Lote. The QObject parents delete them.
    DataSource* DS_Lote = new DataSource(this);
    DbEdit* dbedtLote = new DbEdit(clientArea());
    DbDateEdit* dbdtSolicitacao = new DbDateEdit(clientArea());
    DbEdit* dbedtDescricao = new DbEdit(clientArea());
    DbEdit* dbedtAlmoxarifado = new DbEdit(clientArea());
    DbMemo* dbmmoUsoInterno = new DbMemo(clientArea());
    QLabel* lblLote = new QLabel(clientArea());
    QLabel* lblData = new QLabel(clientArea());
    QLabel* lblDescricao = new QLabel(clientArea());
    QLabel* lblAlmoxarifado = new QLabel(clientArea());
    QLabel* lblUsoInterno = new QLabel(clientArea());

protected:
    void retranslateUi() override {
        TF_DetailGrid5::retranslateUi();
        setWindowTitle(tr("Lote de Solicitação"));
        lblLote->setText(tr("Lote"));
        lblData->setText(tr("Data"));
        lblDescricao->setText(tr("Descrição"));
        lblAlmoxarifado->setText(tr("Almoxarifado"));
        lblUsoInterno->setText(tr("Uso interno"));
    }
};

// findText and findData return -1 for an entry that does not exist, and that ends here as an
// Error. Thrown inside a prepare step, it is caught by shootModal and reported under the name of
// the shot.
void pickItem(QComboBox* combo, int index) {
    if (!combo)
        throw Error(QStringLiteral("lista não encontrada"));
    if (index < 0 || index >= combo->count())
        throw Error(QStringLiteral("item não encontrado na lista %1").arg(combo->objectName()));
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. It is
    // emitted by hand so that handlers connected to it run as well.
    emit combo->activated(index);
}

// Searches by objectName through all levels below parent, so passing the screen is enough. click()
// runs the connected handlers before it returns; for a button that opens a modal window it returns
// only after that window closes, which makes it fit to be the open step of shootModal.
void clickNamed(QWidget* parent, const char* name) {
    auto* button = parent->findChild<QAbstractButton*>(QLatin1String(name));
    if (!button)
        throw Error(QStringLiteral("botão %1 não encontrado").arg(QLatin1String(name)));
    button->click();
}

// Closes a screen with its "&Sair"; a question on the way ("Dados alterados...") is answered No.
void leave(QWidget* screen) {
    // Armed before the click, because the click does not return while a question is on screen. If
    // the modal window 300 ms later is not a QMessageBox, or there is none, nothing is done.
    QTimer::singleShot(300, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // A box that offers no No button is dismissed with reject() instead, so that the
            // screen's closing does not hang on it.
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->reject();
        }
    });
    clickNamed(screen, "B_Sair");
}

// (0b, 0c) Batch 101 of the demo in the batch screen, and its first item in the requisition
// screen, opened from the list as a user opens them.
void shootBatchScreens(Shooter& shooter, QWidget* lista) {
    // The boxes are ticked before B_Localiza is clicked, so that the search starts with them set.
    // One that is not found is passed over; a batch missing from the result is reported further
    // down.
    for (const char* box : {"chkAguardaAprovacao", "chkAprovadas", "chkNaoAprovadas",
                            "chkEmCompras", "chkCompradas", "chkIncompletas"}) {
        if (auto* b = lista->findChild<QAbstractButton*>(QLatin1String(box)))
            b->setChecked(true);
    }
    clickNamed(lista, "B_Localiza");
    settle(300);
    // Found by object name and used only through QAbstractItemView and its model, so this code
    // does not depend on the grid's own class.
    auto* grid =
        lista->findChild<QAbstractItemView*>(QStringLiteral("cxGridPrincipalDBBandedTableView1"));
    if (!grid || !grid->model()) {
        shooter.fail(QStringLiteral("00b-detalhe-lote"), QStringLiteral("lista não encontrada"));
        return;
    }
    // Columns 1 and 6 of the list: the key and the origin, whose caption the list shows in the
    // user's language.
    const QString batch = QCoreApplication::translate("vorta::TF_SolicitacaoCompraLote", "Lote");
    int row = -1;
    for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r) {
        const QAbstractItemModel* m = grid->model();
        // The key alone is not enough: a row of another origin could carry the number 101 too.
        // Column 1 is compared by its field value, column 6 by the text on display, which is why
        // the expected caption is translated first. The loop ends at the first match, and row
        // stays -1 without one.
        if (m->index(r, 1).data(FieldValueRole).toInt() == 101 &&
            m->index(r, 6).data(Qt::DisplayRole).toString() == batch)
            row = r;
    }
    if (row < 0) {
        shooter.fail(QStringLiteral("00b-detalhe-lote"), QStringLiteral("lote 101 não listado"));
        return;
    }
    grid->setFocus(Qt::OtherFocusReason);
    // clickNamed passes no key to the screen, so the row has to be current before B_Altera is
    // clicked.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    // The second shot runs as the prepare step of the first. Window 00b opens, 00c is opened from
    // it, saved and left, and only then is 00b itself grabbed, so the file of 00c is written
    // first.
    shooter.shootModal(
        QStringLiteral("00b-detalhe-lote"), [&] { clickNamed(lista, "B_Altera"); },
        [&](QWidget* lote) {
            shooter.shootModal(
                QStringLiteral("00c-detalhe-solicitacao"),
                [&] { clickNamed(lote, "btnModificaSolicitacao"); }, {}, leave,
                QStringLiteral("F_Detalhe_Solicitacao_Compra_Usuario"));
        },
        leave, QStringLiteral("F_SolicitacaoCompraLoteDetalhe"));
}

// (0) The batch list as the ERP opens it: libsolicitacao.so loaded on a plain connection of
// the host's own, the screen opened modeless and grabbed once shown.
void shootThroughPlugin(Shooter& shooter, const QString& url, int language, const QString& plugin) {
    const QString name = QStringLiteral("00-solicitacao-compra-lote");
    try {
        // run has already opened kConnection. QSqlDatabase tells connections apart by name, so the
        // host needs a different one to live beside it.
        ErpHost host(QStringLiteral("vorta-screenshot-erp"));
        host.open(url, QStringLiteral("DEMO"));
        host.setCompany(1);
        host.writeSessionRows(QString::number(language), QStringLiteral("1"));
        host.load(ErpHost::pluginPath(plugin));
        host.DBSync();
        // false opens the screen modeless, so the call returns while the screen is up and the code
        // below can drive it.
        host.executa_solicitacao2(false);
        QWidget* screen = nullptr;
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        // The export returns no pointer to its screen, so the screen is looked for among the
        // top-level windows by object name. A hidden window of that name does not count.
        for (QWidget* w : windows) {
            if (w->objectName() == QLatin1String("F_SolicitacaoCompraLote") && w->isVisible())
                screen = w;
        }
        if (screen) {
            screen->resize(1200, 700);
            shooter.shoot(screen, name);
            shootBatchScreens(shooter, screen);
        } else {
            shooter.fail(name, QStringLiteral("a tela não apareceu"));
        }
        host.LibExit();
        host.unload();
    } catch (const ErpHost::Failure& failure) {
        // A Failure counts against this shot and the later ones still run. Other standard
        // exceptions go on to main, which ends the program with status 1.
        shooter.fail(name, failure.text());
    }
}

int run(const QString& url, const QString& folder, int language, const QString& plugin) {
    // mkpath also succeeds for a folder that already exists. It is tried first, so an unusable
    // folder ends the run with 2 before any database is opened.
    if (!QDir().mkpath(folder)) {
        err() << "não foi possível criar a pasta " << folder << Qt::endl;
        return 2;
    }
    ConnectOptions options;
    options.user = QStringLiteral("DEMO");
    Database db = Database::open(url, kConnection, options);
    // The alias and the company must be set before the first list is built: its query names the
    // alias kDataBase and filters by pkg_vorta_get_empresa().
    DatabaseAliases::set(kDataBase, db);
    db.callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    // Comes before any screen is created, since the screens of this program take their captions in
    // their constructors.
    Language::setActive(language);
    // Nothing may stop the run for a question nobody answers: failures are printed.
    Application::setExceptionHandler([](const std::exception& e) {
        err() << "erro: " << QString::fromUtf8(e.what()) << Qt::endl;
    });

    Shooter shooter(folder);
    shootThroughPlugin(shooter, url, language, plugin);

    // (1) The list.
    auto lista = std::make_unique<TF_LotesSolicitacao>();
    shooter.shoot(lista.get(), QStringLiteral("01-lista-lotes"));

    // (2) The detail of the list's current row: the oldest open batch, which has remarks.
    lista->MainTable->locate(QStringLiteral("id_solicitacao_lote"), 101);
    {
        // Has the list as parent and yet lives on the stack. The inner block destroys it first,
        // and its destructor takes it off the parent's child list, so the list does not delete it
        // again.
        TF_LoteSolicitacao detalhe(lista->MainTable, lista.get());
        shooter.shootModal(
            QStringLiteral("02-detalhe-lote"), [&] { detalhe.AlteraRegistro(lista->MainTable); },
            {}, [&](QWidget*) { detalhe.B_Sair->click(); });
    }

    // (3) The filter dialog on the list, with one criterion: description contains "ROLAMENTO".
    shooter.shootModal(
        QStringLiteral("03-filtro"), [&] { lista->B_Filtro->click(); },
        [](QWidget* modal) {
            // The modal window that came up could be another dialog, such as an error. The throw
            // reports that under 03-filtro, and the close step still rejects whatever dialog it
            // is.
            auto* filtro = qobject_cast<TF_FiltroGlobal2*>(modal);
            if (!filtro)
                throw Error(QStringLiteral("o diálogo aberto não é o filtro"));
            filtro->DBNavigator1Insert->click();
            // MatchFixedString compares the whole text without regard to case, so an entry shown
            // as DESCRICAO is found as well.
            pickItem(filtro->DBComboBox1, filtro->DBComboBox1->findText(QStringLiteral("descricao"),
                                                                        Qt::MatchFixedString));
            // The operator by its value: its caption is in the user's language.
            pickItem(filtro->DBComboBox2,
                     filtro->DBComboBox2->findData(QStringLiteral("CONTENDO")));
            filtro->DBEdit1->setFocus(Qt::OtherFocusReason);
            typeInto(filtro->DBEdit1, QStringLiteral("ROLAMENTO"));
        },
        [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });

    // (4) The material lookup, narrowed by a search.
    createF_PesquisaGlobal5();
    // The form is created before the shot and taken down at the end of run. Both steps fetch it
    // through F_PesquisaGlobal5(), so the lambdas need no capture.
    shooter.shootModal(
        QStringLiteral("04-pesquisa"),
        [] { F_PesquisaGlobal5()->Open(Q_MateriaisSql, 1, 2, 3, pgWordSearch); },
        [](QWidget*) {
            TF_PesquisaGlobal5* f = F_PesquisaGlobal5();
            f->Word_Search->setFocus(Qt::OtherFocusReason);
            // Selects whatever the field already holds, so the first typed character replaces it
            // and the search text is exactly RO.
            f->Word_Search->selectAll();
            typeInto(f->Word_Search, QStringLiteral("RO"));
            sendKey(f->Word_Search, Qt::Key_Return);
        },
        [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });

    // (5) The report lookup, multiple selection, two rows ticked.
    createF_PesquisaGlobal5Report();
    shooter.shootModal(
        QStringLiteral("05-pesquisa-relatorio"),
        [] {
            // Open() takes no arguments here, so the parameters have to be filled in on the form
            // before it is called.
            TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
            f->parametrosPesquisa.Sql = Q_MateriaisReportSql;
            f->parametrosPesquisa.utilizaMultiplasSelecao = true;
            f->parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
            f->Open();
        },
        [](QWidget*) {
            TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
            // Rows count from 0, so the second and fourth lines are ticked. visualRect gives
            // coordinates of the viewport, which is therefore the target of the click.
            for (const int row : {1, 3}) {
                const QModelIndex cell =
                    f->DBGrid1->model()->index(row, TF_PesquisaGlobal5Report::SelectionColumn);
                sendMouseClick(f->DBGrid1->viewport(), f->DBGrid1->visualRect(cell).center());
                // Lets the grid finish with the first tick before the position of the next cell is
                // worked out.
                settle(50);
            }
        },
        [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });

    // (6) The error form with the database's refusal to delete a batch that has requisitions.
    createErrorForm();
    // The query is ordered by key, so this first value is the lowest batch that still has
    // requisitions.
    const QVariant lote = db.scalar(Q_LoteComItensSql);
    shooter.shootModal(
        QStringLiteral("06-erro"),
        [&] {
            try {
                // The guard is never committed. When the refusal is thrown, the guard is destroyed
                // before the catch body runs, so the transaction is already over while the error
                // form waits for the user.
                TransactionGuard transaction(db);
                db.exec(Q_ExcluiLoteSql, {lote});
                // Reached only if the delete went through. The exception leaves open(), shootModal
                // counts it as a failure of this shot, and the guard goes out of scope without a
                // commit.
                throw Error(
                    QStringLiteral("o banco aceitou excluir o lote %1").arg(lote.toString()));
            } catch (const DatabaseError& e) {
                F_Erro->Translate(nullptr, e);
            }
        },
        {}, [](QWidget* modal) { modal->close(); });

#ifdef VORTA_HAVE_REQUISITIONS
    // (7) The accounting inconsistencies: the failed postings of the demo copied into the
    // report's table inside a transaction that is rolled back afterwards.
    {
        // Declared before the screen and therefore destroyed after it: the screen is gone before
        // the copied rows are rolled back.
        TransactionGuard transaction(db);
        db.callProcedure(QStringLiteral("pkg_inconsistencia_contabil_grava_inconsistencia"));
        TF_ProcessarContabilizacaoInconsistencia inconsistencias;
        inconsistencias.resize(1000, 480);
        shooter.shoot(&inconsistencias, QStringLiteral("07-inconsistencias-contabilizacao"));
        inconsistencias.hide();
    }
#else
    // A build without VORTA_HAVE_REQUISITIONS always counts this shot as failed, so its exit
    // status is 1 even when the others succeed.
    shooter.fail(QStringLiteral("07-inconsistencias-contabilizacao"),
                 QStringLiteral("a área das solicitações não foi compilada"));
#endif

    // The screens and shared forms go first, then the alias, and the connection last, so that
    // nothing still using the database is left when it closes.
    lista->close();
    lista.reset();
    destroyF_PesquisaGlobal5Report();
    destroyF_PesquisaGlobal5();
    destroyErrorForm();
    DatabaseAliases::clear();
    Database::close(kConnection);
    return shooter.failures() == 0 ? 0 : 1;
}

} // namespace

} // namespace vorta

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorta-screenshot"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Grava em PNG as telas principais do módulo, para revisão."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("URL do banco (sqlite:PASTA ou "
                                                     "postgresql://usuario@host:porta/banco)."),
                                      QStringLiteral("URL"), QStringLiteral("sqlite:data/demo"));
    const QCommandLineOption outDir(QStringLiteral("out"),
                                    QStringLiteral("Pasta onde gravar as imagens."),
                                    QStringLiteral("PASTA"), QStringLiteral("out/screenshots"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    parser.addOption(database);
    parser.addOption(outDir);
    const QCommandLineOption plugin(QStringLiteral("library"),
                                    QStringLiteral("A biblioteca do módulo (padrão: "
                                                   "$VORTA_PLUGIN, ou ao lado do programa)."),
                                    QStringLiteral("ARQUIVO"));
    parser.addOption(language);
    parser.addOption(plugin);
    parser.process(app);

    bool ok = false;
    const int lang = parser.value(language).toInt(&ok);
    // Two kinds of bad input are caught: "abc" leaves ok false, while "4" parses but lies outside
    // 1 to 3. The check comes before run, so no folder or connection has been touched.
    if (!ok || lang < 1 || lang > 3) {
        vorta::err() << "--language: 1, 2 ou 3" << Qt::endl;
        return 2;
    }
    try {
        return vorta::run(parser.value(database), parser.value(outDir), lang, parser.value(plugin));
    } catch (const std::exception& e) {
        // Gets what no step of the run has caught, such as a database that does not open. Pictures
        // saved before that stay in the folder.
        vorta::err() << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}

#include "main.moc"
