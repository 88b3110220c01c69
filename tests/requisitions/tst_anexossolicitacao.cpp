// The "Anexos" tab as the user meets it: adding a file (the requisition stored first), typing
// its description, flagging it for the supplier, deleting it and viewing a copy of it, with the
// file's bytes the same all the way; names from outside reduced to a plain file name; the copy
// written only inside the temporary folder, never through a link; nothing changed on a
// read-only requisition or by a user who may not update.
#include "AnexosSolicitacao.h"
#include "ArquivoTemporario.h"

#include "Application.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "Dialogs.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_SolicitacaoCompraLote.h"
#include "UiChecks.h"
#include "UpdateSql.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::TestDatabase;

namespace {

// The alias init() registers for the test database and cleanup() removes. The case that needs the
// demo data drops it and registers it again for the database it puts in place of the first.
const QString kDataBase = QStringLiteral("Data_Base");
// The requisition used by the cases that call makeTab(). They store attachment rows only, with no
// requisition row behind them, and take kNumero + 1 when they need a second requisition.
constexpr int kAno = 2026;
constexpr int kNumero = 4711;

// The same size and seed give the same bytes again, so a failing comparison can be repeated.
// bounded(256) yields 0 to 255, zero bytes included, so contents cut at a zero or passed through a
// text conversion would no longer match. The array starts uninitialized because the loop writes
// each position.
QByteArray randomBytes(int size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

// Reads the headers through the model, in column order, as the view itself does. The result is the
// text on show at that moment, which lets the same helper check a change of language.
QStringList captions(const DbGrid* grid) {
    QStringList list;
    for (int c = 0; c < grid->columnCount(); ++c)
        list << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return list;
}

// Every entry under FOLDER, at any depth, relative to it ("anexo-x/doc.txt").
QStringList tree(const QString& folder) {
    QStringList found;
    const QDir root(folder);
    // Hidden is needed for names starting with a dot, and System for links whose target does not
    // exist, which Qt otherwise leaves out. Without them a stray entry could go unnoticed by the
    // cases that compare the whole tree.
    const auto entries =
        root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        found << e.fileName();
        // isDir() looks through a link, so a link to a folder has to be ruled out separately. It
        // is listed as one entry and not entered; otherwise the contents of its target would be
        // counted as if they were under this folder.
        if (e.isDir() && !e.isSymLink()) {
            const QStringList inner = tree(e.absoluteFilePath());
            for (const QString& i : inner)
                found << e.fileName() + QLatin1Char('/') + i;
        }
    }
    // Sorted so that comparisons do not depend on the order the file system returns. A folder
    // comes before its own contents, since "anexo-x" is a prefix of "anexo-x/doc.txt";
    // storedNamesAreReducedOnView() relies on that when it takes entry 0 as the folder and entry 1
    // as the copy.
    found.sort();
    return found;
}

} // namespace

// Drives the attachments tab through its buttons, actions, grid and query, then checks the result
// in the table and on disk rather than in the tab alone. init() gives each case, and each data
// row, its own database and folders, and cleanup() takes them down again. The file dialog and the
// desktop are replaced by functions that note their calls in m_dialogs and m_opened, so a case can
// tell that a step was not reached as well as that it was.
class TstAnexosSolicitacao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsDesigned();
    void captionsFollowTheLanguage();
    void addStoresTheFileAndEditsItsRow();
    void addSavesTheRequisitionFirst();
    void addOnANewRequisitionOfTheScreen_data();
    void addOnANewRequisitionOfTheScreen();
    void refusedSaveAbandonsTheAdd();
    void addThroughTheOpenFileDialog();
    void nothingPickedAddsNothing_data();
    void nothingPickedAddsNothing();
    void pickedNamesAreReduced_data();
    void pickedNamesAreReduced();
    void unreadableFileIsNotStored_data();
    void unreadableFileIsNotStored();
    void descriptionAndFlagAreStoredAtOnce();
    void pendingDescriptionIsStoredOnClose();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void viewWritesAPrivateCopy();
    void storedNamesAreReducedOnView_data();
    void storedNamesAreReducedOnView();
    void plantedLinkIsNeverFollowed();
    void copyThatCannotBeMadeSafelyIsAnError();
    void removingTheCopiesTouchesNothingElse();
    void readOnlyChangesNothing_data();
    void readOnlyChangesNothing();

private:
    // Valid between init() and cleanup(). It goes through m_tdb on each call, so after the demo
    // database has been put in place the other helpers follow it without change.
    Database& db() { return m_tdb->db(); }
    // A tab on the requisition kAno/kNumero, its dialog and desktop replaced.
    std::unique_ptr<AnexosSolicitacao> makeTab();
    qlonglong insertAttachment(qlonglong id, int ano, int numero, const QString& nome,
                               const QByteArray& bytes, int enviar = 1);
    QString writeFile(const QString& relative, const QByteArray& bytes);
    QVariant stored(qlonglong id, const QString& column);
    int attachmentCount();

    std::unique_ptr<TestDatabase> m_tdb;
    // Created last in init(). cleanup() asks it whether it fired and what it closed before
    // destroying it.
    std::unique_ptr<vorta::test::ModalWatchdog> m_watchdog;
    std::unique_ptr<QTemporaryDir> m_files;   // files the user picks
    std::unique_ptr<QTemporaryDir> m_tmpRoot; // holds the temporary folder and nothing else
    // A folder named "tmp" inside m_tmpRoot, not m_tmpRoot itself. The extra level makes an escape
    // visible: a copy written to "../x" would show up in the tree of m_tmpRoot, beside "tmp".
    QString m_tmp;
    // The answer of the replaced file dialog. It is read when the dialog is asked, so a case may
    // change it after makeTab(); an empty string stands for a cancelled dialog.
    QString m_picked;
    // How often the replaced dialog was asked for a file. Zero shows that an add stopped before
    // the user had to pick anything.
    int m_dialogs = 0;
    // The addresses handed to the replaced desktop, in order. No outside program is started, and
    // the cases find the written copies through these.
    QList<QUrl> m_opened;
};

// Qt Test runs this before each test function and again before each of its data rows. The alias is
// set only once the database exists, and the counters are cleared because the same object serves
// the whole run.
void TstAnexosSolicitacao::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    DatabaseAliases::set(kDataBase, db());
    m_files = std::make_unique<QTemporaryDir>();
    m_tmpRoot = std::make_unique<QTemporaryDir>();
    m_tmp = m_tmpRoot->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkdir(m_tmp));
    m_picked.clear();
    m_dialogs = 0;
    m_opened.clear();
    m_watchdog = std::make_unique<vorta::test::ModalWatchdog>();
}

void TstAnexosSolicitacao::cleanup() {
    // The watchdog's findings are copied first and checked last. A failing QVERIFY returns from
    // the function at once, so checking here would leave the alias, the database and the folders
    // behind for the next case.
    const bool watchdogFired = m_watchdog->fired();
    const QStringList closed = m_watchdog->closed();
    m_watchdog.reset();
    // captionsFollowTheLanguage() ends in English, or in Spanish if one of its checks fails early.
    // Restoring Portuguese here covers both, and the other cases compare Portuguese texts.
    Language::setActive(Language::Portuguese);
    // The alias goes before the database it refers to is destroyed.
    DatabaseAliases::remove(kDataBase);
    m_tdb.reset();
    m_tmpRoot.reset();
    m_files.reset();
    QVERIFY2(!watchdogFired, qPrintable(closed.join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// The replacements are in place before abreLista() reads the list, and rows a case wants to see at
// once must be inserted before this call. The functions capture the test object, not the tab, so a
// case can alter m_picked later or replace any of them on the returned tab. The caller owns the
// tab, which is destroyed when the test function returns, before cleanup() drops the database.
std::unique_ptr<AnexosSolicitacao> TstAnexosSolicitacao::makeTab() {
    auto tab = std::make_unique<AnexosSolicitacao>();
    tab->setEscolheArquivo([this] {
        ++m_dialogs;
        return m_picked;
    });
    tab->setAbreArquivo([this](const QUrl& url) {
        m_opened << url;
        return true;
    });
    tab->setPastaTemporaria(m_tmp);
    // A fixed key, as if the requisition were already saved. Cases about an unsaved requisition
    // replace it with a function whose answer changes.
    tab->setChaveSolicitacao([] { return AnexosSolicitacao::Chave{kAno, kNumero}; });
    tab->abreLista(kAno, kNumero);
    return tab;
}

// Writes the row straight into the table, around the tab, so a name is stored exactly as given,
// folders and control characters included. The description is derived from the key (900 gives
// "anexo 900") and the user is "OUTRO", not "DEMO", so a later check can tell an untouched row
// from one the tab wrote. Returns the key it was given.
qlonglong TstAnexosSolicitacao::insertAttachment(qlonglong id, int ano, int numero,
                                                 const QString& nome, const QByteArray& bytes,
                                                 int enviar) {
    db().exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_compra_anexos "
                             "(id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, "
                             "nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 'OUTRO', trunc_day(sysdate()))"),
              {id, ano, numero, nome, QStringLiteral("anexo %1").arg(id), bytes, enviar});
    return id;
}

// Creates the folders in RELATIVE as needed and returns the full path. On Unix a backslash is an
// ordinary character, so "x\.." makes one file with that name and no folder. A failure ends the
// run through qFatal(), because QVERIFY returns without a value and cannot be used in a function
// that returns one.
QString TstAnexosSolicitacao::writeFile(const QString& relative, const QByteArray& bytes) {
    const QString path = m_files->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Reads the table itself, so an edit still waiting in the tab's cached updates is not seen. The
// answer is null both for a NULL column and for a missing row; deleteAsksFirst() uses the second,
// asking for the file name to learn whether the row is gone.
QVariant TstAnexosSolicitacao::stored(qlonglong id, const QString& column) {
    // Column names are this test's own constants.
    return Database::fromDb(
        db().scalar(QStringLiteral("SELECT %1 FROM vorta_mat.solicitacao_compra_anexos "
                                   "WHERE id_solicitacao_compra_anexos = ?")
                        .arg(column),
                    {id}));
}

// Counts the attachments of all requisitions, so a file stored under a wrong key is noticed too.
int TstAnexosSolicitacao::attachmentCount() {
    return db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra_anexos"))
        .toInt();
}

// ---- look

void TstAnexosSolicitacao::looksAsDesigned() {
    insertAttachment(10, kAno, kNumero, QStringLiteral("a.txt"), "abc");
    auto tab = makeTab();
    // Looked up by object name and compared with the public member, so both ways of reaching the
    // component must lead to the same object.
    QCOMPARE(tab->findChild<Query*>(QStringLiteral("Q_Anexos")), tab->Q_Anexos);
    QCOMPARE(tab->findChild<UpdateSql*>(QStringLiteral("UPD_Anexos")), tab->UPD_Anexos);
    QCOMPARE(tab->findChild<DataSource*>(QStringLiteral("DS_Anexos")), tab->DS_Anexos);
    QCOMPARE(tab->findChild<QFileDialog*>(QStringLiteral("OD_Anexos")), tab->OD_Anexos);
    // Either no filter at all or one with a wildcard is accepted.
    QVERIFY(tab->OD_Anexos->nameFilters().join(QString()).contains(QLatin1Char('*')) ||
            tab->OD_Anexos->nameFilters().isEmpty());
    // With cached updates a posted change stays in the query until it is applied. The cases that
    // edit therefore check both the table and updatesPending().
    QVERIFY(tab->Q_Anexos->cachedUpdates());
    QCOMPARE(tab->Q_Anexos->updateObject(), tab->UPD_Anexos);

    // The list never carries the contents.
    QVERIFY(tab->Q_Anexos->isActive());
    QCOMPARE(tab->Q_Anexos->recordCount(), 1);
    QVERIFY(!tab->Q_Anexos->findField(QStringLiteral("ANEXO")));

    const DbGrid* grid = tab->cxGridAnexos;
    QCOMPARE(grid->dataSource(), tab->DS_Anexos);
    QCOMPARE(captions(grid),
             QStringList({"Descrição", "Nome Arquivo", "Envia p/ Fornecedor", "Usuário", "Data"}));
    const QStringList fields{"OBSERVACAO", "NOME_ARQUIVO", "ENVIAR_FORNECEDOR", "USUARIO", "DATA"};
    // Field names are checked in the same order as the captions above, which fixes the column
    // numbers used below: 0 is the description and 2 the supplier flag.
    for (int c = 0; c < fields.size(); ++c)
        QCOMPARE(grid->fieldNameOf(c).toUpper(), fields[c]);
    // Only the description and the flag can be changed, the flag as a check box.
    const QAbstractItemModel* model = grid->model();
    QVERIFY(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
    QVERIFY(model->flags(model->index(0, 2)).testFlag(Qt::ItemIsUserCheckable));
    for (int c : {1, 3, 4})
        QVERIFY(
            !(model->flags(model->index(0, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
    // insertAttachment() stores 1 in the flag unless told otherwise, which must show as a ticked
    // box.
    QCOMPARE(model->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The expected day comes from the database's clock, the one insertAttachment() used for the
    // row, and not from this machine's.
    QCOMPARE(model->index(0, 4).data().toString(),
             Database::fromDb(db().scalar(QStringLiteral("SELECT trunc_day(sysdate())")))
                 .toDateTime()
                 .toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(grid->tabKeyNavigation());

    QCOMPARE(tab->B_AdicionaAnexo->toolTip(), QStringLiteral("Adiciona Anexo"));
    QCOMPARE(tab->B_ExcluiAnexo->toolTip(), QStringLiteral("Exclui Anexo"));
    QCOMPARE(tab->B_VisualizaAnexo->toolTip(), QStringLiteral("Visualizar Anexo"));
    QCOMPARE(tab->AdicionaAnexo1->text(), QStringLiteral("&Adiciona"));
    QCOMPARE(tab->AdicionaAnexo1->shortcut(), QKeySequence(Qt::Key_Insert));
    QCOMPARE(tab->ExcluiAnexo1->text(), QStringLiteral("&Exclui"));
    QCOMPARE(tab->ExcluiAnexo1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QCOMPARE(tab->VisualizaAnexo1->text(), QStringLiteral("Visualiza Anexo"));
    // The action is hidden yet still belongs to the menu, so it counts in the order compared next.
    QVERIFY(!tab->ModificaAnexo1->isVisible());
    QCOMPARE(tab->PopupMenuAnexos->actions(),
             QList<QAction*>({tab->AdicionaAnexo1, tab->ModificaAnexo1, tab->ExcluiAnexo1,
                              tab->VisualizaAnexo1}));
    QVERIFY(tab->B_AdicionaAnexo->isEnabled());
    QVERIFY(tab->B_ExcluiAnexo->isEnabled());
    QVERIFY(tab->B_VisualizaAnexo->isEnabled());

    // Without attachments there is nothing to delete or view.
    tab->abreLista(kAno, kNumero + 1);
    // No case row exists for kNumero + 1, so the same tab goes from one file to none. The buttons
    // and the menu actions must both follow that change, while adding stays possible.
    QVERIFY(tab->Q_Anexos->isEmpty());
    QVERIFY(tab->B_AdicionaAnexo->isEnabled());
    QVERIFY(!tab->B_ExcluiAnexo->isEnabled());
    QVERIFY(!tab->B_VisualizaAnexo->isEnabled());
    QVERIFY(!tab->ExcluiAnexo1->isEnabled());
    QVERIFY(!tab->VisualizaAnexo1->isEnabled());
}

void TstAnexosSolicitacao::captionsFollowTheLanguage() {
    // The tab is built in Portuguese and kept, so the new language has to reach a tab that already
    // exists.
    auto tab = makeTab();
    Language::setActive(Language::Spanish);
    // QTRY_COMPARE runs the event loop until the captions match or the time is up, so the change
    // may arrive as an event after setActive() returns. The tool tip is compared directly
    // afterwards, once the captions show that the change has arrived.
    QTRY_COMPARE(captions(tab->cxGridAnexos),
                 QStringList({"Descripción", "Nombre del Archivo", "Enviar al Proveedor", "Usuario",
                              "Fecha"}));
    QCOMPARE(tab->B_AdicionaAnexo->toolTip(), QStringLiteral("Agrega Anexo"));
    Language::setActive(Language::English);
    QTRY_COMPARE(captions(tab->cxGridAnexos),
                 QStringList({"Description", "File Name", "Send to Supplier", "User", "Date"}));
    QCOMPARE(tab->B_VisualizaAnexo->toolTip(), QStringLiteral("View Attachment"));
}

// ---- add

void TstAnexosSolicitacao::addStoresTheFileAndEditsItsRow() {
    // One key below and one above the sequence's next value, so the new file sits between
    // them: neither the first nor the last row is the one to edit by chance.
    insertAttachment(900, kAno, kNumero, QStringLiteral("antes.txt"), "antes");
    insertAttachment(50000, kAno, kNumero, QStringLiteral("depois.txt"), "depois");
    insertAttachment(901, kAno, kNumero + 1, QStringLiteral("outra.txt"), "outra");
    // 301000 bytes, the last 1000 of them zero. A value trimmed at its end or cut at a zero byte
    // would differ in length.
    const QByteArray bytes = randomBytes(300000, 7) + QByteArray(1000, '\0');
    // The folders must not reach the stored name, while the space and the accented letter must
    // survive.
    m_picked = writeFile(QStringLiteral("pasta/sub/Orçamento fornecedor.pdf"), bytes);

    auto tab = makeTab();
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    MessageRecorder messages;
    tab->B_AdicionaAnexo->click();
    QVERIFY(messages.isEmpty());
    QCOMPARE(m_dialogs, 1);

    // The key comes from the sequence, so the row is found by the name it should have been stored
    // under. With no such row the result is 0, and the range check below fails.
    const qlonglong id =
        db().scalar(QStringLiteral("SELECT id_solicitacao_compra_anexos FROM "
                                   "vorta_mat.solicitacao_compra_anexos WHERE nome_arquivo = ?"),
                    {QStringLiteral("Orçamento fornecedor.pdf")})
            .toLongLong();
    QVERIFY(id > 901 && id < 50000);
    QCOMPARE(stored(id, QStringLiteral("anexo")).toByteArray(), bytes);
    QCOMPARE(stored(id, QStringLiteral("ano_solicitacao")).toInt(), kAno);
    QCOMPARE(stored(id, QStringLiteral("numero_solicitacao")).toInt(), kNumero);
    QCOMPARE(stored(id, QStringLiteral("enviar_fornecedor")).toInt(), 1);
    QVERIFY(stored(id, QStringLiteral("observacao")).isNull());
    QCOMPARE(stored(id, QStringLiteral("usuario")).toString(), QStringLiteral("DEMO"));
    QCOMPARE(
        stored(id, QStringLiteral("data")).toDateTime(),
        Database::fromDb(db().scalar(QStringLiteral("SELECT trunc_day(sysdate())"))).toDateTime());

    // Listed by key; the new row is the one in edit, its description cell the current one.
    Query* q = tab->Q_Anexos;
    QCOMPARE(q->recordCount(), 3);
    QCOMPARE(q->valueAt(0, 0).toLongLong(), 900);
    QCOMPARE(q->valueAt(1, 0).toLongLong(), id);
    QCOMPARE(q->valueAt(2, 0).toLongLong(), 50000);
    // Records are counted from 0: in the order 900, new key, 50000 the new row is number 1. The
    // grid's current cell has to agree with the query's record, or typing would go to another
    // file's description.
    QCOMPARE(q->recNo(), 1);
    QCOMPARE(q->state(), Query::State::Edit);
    QCOMPARE(tab->cxGridAnexos->currentIndex().row(), 1);
    QCOMPARE(tab->cxGridAnexos->currentIndex().column(), int(AnexosSolicitacao::ColDescricao));

    // Typed straight away and confirmed with Enter: stored at once.
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(tab->cxGridAnexos, 'C');
    // Focus leaving the grid shows that the first key opened an editor. The remaining keys go to
    // whatever has the focus, so without this check they could be sent to the grid itself.
    QVERIFY(QApplication::focusWidget() != tab->cxGridAnexos);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("otacao 1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(stored(id, QStringLiteral("observacao")).toString(), QStringLiteral("Cotacao 1"));
    QVERIFY(!q->updatesPending());
    // The neighbours keep their own descriptions, so the text went to the new row and to no other.
    QCOMPARE(stored(900, QStringLiteral("observacao")).toString(), QStringLiteral("anexo 900"));
    QCOMPARE(stored(50000, QStringLiteral("observacao")).toString(), QStringLiteral("anexo 50000"));
    tab->close();
}

void TstAnexosSolicitacao::addSavesTheRequisitionFirst() {
    m_picked = writeFile(QStringLiteral("nota.txt"), "conteúdo");
    auto tab = makeTab();
    // A requisition being inserted: no key until the screen saves it.
    tab->abreLista(QVariant(), QVariant());
    // A null key must give an open but empty list, not an error and not the rows listed a moment
    // before.
    QVERIFY(tab->Q_Anexos->isEmpty());
    QStringList order;
    int numero = 0;
    // The number is 0 until the save has run and 812 afterwards. A key asked for too early would
    // therefore store the file under 0, and the count for 812 below would be 0 instead of 1.
    tab->setGravaSolicitacao([&] {
        order << QStringLiteral("grava");
        numero = 812;
    });
    tab->setChaveSolicitacao([&] {
        order << QStringLiteral("chave");
        return AnexosSolicitacao::Chave{kAno, numero};
    });
    // Replaces the dialog from makeTab() so that its call is noted in the same list as the other
    // two. The save comes first, then the key it produced, then the question to the user.
    tab->setEscolheArquivo([&] {
        order << QStringLiteral("dialogo");
        return m_picked;
    });
    tab->B_AdicionaAnexo->click();
    QCOMPARE(order, QStringList({"grava", "chave", "dialogo"}));
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.solicitacao_compra_anexos "
                                        "WHERE ano_solicitacao = ? AND numero_solicitacao = ?"),
                         {kAno, 812})
                 .toInt(),
             1);
    // The list follows the requisition's new key.
    QCOMPARE(tab->Q_Anexos->recordCount(), 1);
    QCOMPARE(tab->Q_Anexos->fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(),
             QStringLiteral("nota.txt"));
}

void TstAnexosSolicitacao::addOnANewRequisitionOfTheScreen_data() {
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QString>("aviso"); // empty: the requisition is saved
    QTest::newRow("saved first") << 1 << QString();
    // Company 3 is not one of DEMO's: the screen's save refuses it.
    QTest::newRow("save refused")
        << 3 << QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!");
}

// A new loose requisition, as the user makes one: opened from the batch list, "&Novo" in the
// requisition screen, the file added on its "Anexos" tab before anything was saved. The file
// must hang from the year and number the screen's save gave the requisition.
void TstAnexosSolicitacao::addOnANewRequisitionOfTheScreen() {
    QFETCH(int, empresa);
    QFETCH(QString, aviso);
    // The demo's companies, materials and users.
    DatabaseAliases::remove(kDataBase);
    // Takes the place of the empty database from init(). The alias is removed before the old
    // database is destroyed and set again for the new one; cleanup() needs no special care, as it
    // works on the same alias and member.
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    DatabaseAliases::set(kDataBase, db());
    // Attachments first, then requisitions, then batches, so that rows go before the ones they
    // refer to. What remains is the demo's basic data, and the two requisitions of this case are
    // then easy to tell apart.
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra_anexos"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra"));
    db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_lote"));
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    db().exec(QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, origem, "
        "codigo_empresa, data, tipo, forma, codigo_material, quantidade, codigo_almoxarifado, "
        "codigo_funcionario, prioridade, aprovado) VALUES (2024, 701, 'P', 1, "
        "add_days(trunc_day(sysdate()), -2), 1, 1, 1001, 1, 1, 1, 0, 'P')"));
    // A file on the requisition the screen is opened on. If the add used the key of the
    // requisition shown before "&Novo", the new file would end up beside this one.
    insertAttachment(10, 2024, 701, QStringLiteral("da 701.txt"), "da 701");
    const QByteArray bytes = randomBytes(200000, 5);
    m_picked = writeFile(QStringLiteral("propostas/Proposta técnica.pdf"), bytes);
    // Foretells the value the next caller will get. Asking the sequence uses up a value, so the
    // one after it is next: if nextval returns 40, the screen's save receives 41. This holds as
    // long as nothing else draws from the sequence in between.
    const auto proximo = [&](const char* sequencia) {
        return db().scalar(QStringLiteral("SELECT nextval('%1')").arg(QLatin1String(sequencia)))
                   .toLongLong() +
               1;
    };
    const qlonglong numero = proximo("VORTA_MAT.SQ_SOLICITACAO_COMPRA");
    const qlonglong chave = proximo("VORTA_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS");

    auto lista = makeScreen<TF_SolicitacaoCompraLote>();
    lista->show();
    QVERIFY(QTest::qWaitForWindowActive(lista.get()));
    const int row = lista->MainTable->findRow(QStringLiteral("ORIGEM;NUMERO_SOLICITACAO"),
                                              QVariantList{QStringLiteral("P"), 701});
    QVERIFY2(row >= 0, "the requisition is not listed");
    // The screen opened by the alter button works on the current row, so the row just found is
    // made current before the click.
    lista->cxGridPrincipalDBBandedTableView1->setFocus();
    lista->cxGridPrincipalDBBandedTableView1->setCurrentIndex(
        lista->cxGridPrincipalDBBandedTableView1->model()->index(row, 0));
    MessageRecorder messages;
    vorta::test::ModalDriver driver;
    // The steps sit in a function of their own because a failing check returns from the function
    // it is in. Here that leads back to the modal handler, which still closes the screen.
    const auto passo = [&](TF_Detalhe_Solicitacao_Compra_Usuario* tela) {
        AnexosSolicitacao* anexos = tela->Anexos;
        // This tab belongs to the screen and was not built by makeTab(), so its dialog and desktop
        // are replaced here, before any button of the tab is pressed.
        anexos->setEscolheArquivo([this] {
            ++m_dialogs;
            return m_picked;
        });
        anexos->setAbreArquivo([this](const QUrl& url) {
            m_opened << url;
            return true;
        });
        // The one file of requisition 701 is listed when the screen opens. After "&Novo" the list
        // must be empty, though nothing has been saved yet.
        QCOMPARE(anexos->Q_Anexos->recordCount(), 1);
        QTest::mouseClick(tela->B_Novo, Qt::LeftButton);
        Query* q = tela->MainTable;
        QCOMPARE(q->state(), Query::State::Insert);
        QVERIFY(anexos->Q_Anexos->isEmpty());
        // What the save needs, as in any new requisition.
        QTest::mouseClick(tela->rgTipoSolicitacao->button(1), Qt::LeftButton);
        // These values go straight to the fields of the record being inserted. Only the company
        // differs between the data rows, so it alone decides whether the save is accepted.
        for (const auto& [column, value] : {std::pair{"CODIGO_EMPRESA", QVariant(empresa)},
                                            {"CODIGO_MATERIAL", QVariant(1004)},
                                            {"QUANTIDADE", QVariant(3)},
                                            {"CODIGO_ALMOXARIFADO", QVariant(1)},
                                            {"CODIGO_FUNCIONARIO", QVariant(1)}})
            q->fieldByName(QString::fromLatin1(column)).setValue(value);
        // The tab page is brought to the front because the next step is a real mouse click, which
        // needs the button on show.
        tela->PageControl1->setCurrentWidget(tela->tsAnexos);
        QVERIFY(messages.isEmpty());
        QTest::mouseClick(anexos->B_AdicionaAnexo, Qt::LeftButton);
        // A refused save gives its own message and nothing more: no file is asked for and the
        // record is still being inserted, so what the user filled in is not lost.
        if (!aviso.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{aviso});
            QCOMPARE(m_dialogs, 0);
            QCOMPARE(q->state(), Query::State::Insert);
            QVERIFY(anexos->Q_Anexos->isEmpty());
        } else {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            QCOMPARE(m_dialogs, 1);
            // Stored, and back in edit under its new key; the file's row ready for a
            // description.
            QCOMPARE(q->state(), Query::State::Edit);
            QCOMPARE(q->fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).value().toLongLong(),
                     numero);
            QCOMPARE(anexos->Q_Anexos->recordCount(), 1);
            QCOMPARE(anexos->Q_Anexos->fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(),
                     QStringLiteral("Proposta técnica.pdf"));
            QCOMPARE(anexos->Q_Anexos->state(), Query::State::Edit);
        }
    };
    bool ficouAberta = false;
    // Registered before the click that opens the screen, since that click does not return until
    // the modal screen is closed.
    driver.whenModal([&](QWidget* modal) {
        auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(modal);
        QVERIFY(tela);
        passo(tela);
        // Closed whatever the step left behind: a failed check must not hang the run.
        MessageRecorder perguntas;
        // Leaving may ask about unsaved changes, as after the refused save. The answer No leaves
        // without saving, and a recorder of its own keeps these questions out of the messages
        // checked above.
        perguntas.setDefaultAnswer(ModalResult::No);
        QTest::mouseClick(tela->B_Sair, Qt::LeftButton);
        // If the exit button did not close the screen, hiding it ends the modal loop so the run
        // can go on. The failure is only noted here and reported after the list has been closed.
        if (tela->isVisible()) {
            ficouAberta = true;
            tela->hide();
        }
    });
    QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
    QVERIFY(driver.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    lista->close();
    QVERIFY2(!ficouAberta, "the requisition screen could not be closed");

    // The other requisition's file stays where it was.
    QCOMPARE(stored(10, QStringLiteral("numero_solicitacao")).toInt(), 701);
    // Leaves out requisition 701, so what is found here can only have come from the screen: no row
    // after a refused save, exactly one after an accepted one.
    QSqlQuery requisicao = db().exec(
        QStringLiteral("SELECT ano_solicitacao, numero_solicitacao, origem, codigo_empresa, "
                       "codigo_material, quantidade, id_solicitacao_lote FROM "
                       "vorta_mat.solicitacao_compra WHERE numero_solicitacao <> 701"));
    if (!aviso.isEmpty()) {
        QVERIFY(!requisicao.next());
        QCOMPARE(attachmentCount(), 1);
        return;
    }
    QVERIFY(requisicao.next());
    const int ano = QDate::currentDate().year();
    QCOMPARE(requisicao.value(0).toInt(), ano);
    QCOMPARE(requisicao.value(1).toLongLong(), numero);
    QCOMPARE(requisicao.value(2).toString(), QStringLiteral("P"));
    QCOMPARE(requisicao.value(3).toInt(), 1);
    QCOMPARE(requisicao.value(4).toInt(), 1004);
    QCOMPARE(requisicao.value(5).toDouble(), 3.0);
    // No batch: the requisition is a loose one.
    QVERIFY(requisicao.value(6).isNull());
    QVERIFY(!requisicao.next());

    // The file of 701 and the new one. The new row is then read by the key foretold before the
    // screen was opened.
    QCOMPARE(attachmentCount(), 2);
    QCOMPARE(stored(chave, QStringLiteral("ano_solicitacao")).toInt(), ano);
    QCOMPARE(stored(chave, QStringLiteral("numero_solicitacao")).toLongLong(), numero);
    QCOMPARE(stored(chave, QStringLiteral("nome_arquivo")).toString(),
             QStringLiteral("Proposta técnica.pdf"));
    QVERIFY(stored(chave, QStringLiteral("observacao")).isNull());
    QCOMPARE(stored(chave, QStringLiteral("enviar_fornecedor")).toInt(), 1);
    QCOMPARE(stored(chave, QStringLiteral("usuario")).toString(), QStringLiteral("DEMO"));
    QCOMPARE(
        stored(chave, QStringLiteral("data")).toDateTime(),
        Database::fromDb(db().scalar(QStringLiteral("SELECT trunc_day(sysdate())"))).toDateTime());
    QCOMPARE(stored(chave, QStringLiteral("anexo")).toByteArray(), bytes);
}

void TstAnexosSolicitacao::refusedSaveAbandonsTheAdd() {
    m_picked = writeFile(QStringLiteral("nota.txt"), "x");
    auto tab = makeTab();
    // The save hook gives up by throwing Abort. The add must end there without a message, even
    // though a readable file stands ready in m_picked.
    tab->setGravaSolicitacao([] { throw Abort(); });
    MessageRecorder messages;
    tab->B_AdicionaAnexo->click();
    QCOMPARE(m_dialogs, 0);
    QCOMPARE(attachmentCount(), 0);
    QVERIFY(messages.isEmpty());
}

void TstAnexosSolicitacao::addThroughTheOpenFileDialog() {
    const QByteArray bytes = randomBytes(5000, 3);
    const QString path = writeFile(QStringLiteral("desenho.dwg"), bytes);
    auto tab = makeTab();
    // An empty function takes the replacement away, so the tab falls back on its own OD_Anexos
    // dialog.
    tab->setEscolheArquivo({});
    // Qt's own dialog is built of widgets, which the handler below needs in order to find the name
    // field. A native dialog would offer no such child.
    tab->OD_Anexos->setOption(QFileDialog::DontUseNativeDialog);
    vorta::test::ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog, tab->OD_Anexos);
        // The user types the file's path and presses Enter.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    tab->B_AdicionaAnexo->click();
    QVERIFY(driver.finished());
    QCOMPARE(tab->Q_Anexos->recordCount(), 1);
    // The key is read from the current record, which after an add is the new file's row.
    const QVariant id =
        tab->Q_Anexos->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS")).value();
    QCOMPARE(stored(id.toLongLong(), QStringLiteral("anexo")).toByteArray(), bytes);
}

void TstAnexosSolicitacao::nothingPickedAddsNothing_data() {
    QTest::addColumn<QString>("picked");
    QTest::newRow("cancelled") << QString();
    QTest::newRow("gone meanwhile") << QStringLiteral("sumiu.txt");
}

void TstAnexosSolicitacao::nothingPickedAddsNothing() {
    QFETCH(QString, picked);
    // The empty name must stay empty to mean "cancelled"; put through filePath() it would become
    // the folder's path. The other name gives a full path to a file that was never written.
    m_picked = picked.isEmpty() ? QString() : m_files->filePath(picked);
    auto tab = makeTab();
    MessageRecorder messages;
    tab->B_AdicionaAnexo->click();
    QCOMPARE(m_dialogs, 1);
    QVERIFY(messages.isEmpty());
    QCOMPARE(attachmentCount(), 0);
    QVERIFY(tab->Q_Anexos->isActive());
    QVERIFY(tab->Q_Anexos->isEmpty());
    // Neither case may leave a started insert or edit behind, and neither shows a message. A file
    // that exists but cannot be read is treated differently, see unreadableFileIsNotStored().
    QCOMPARE(tab->Q_Anexos->state(), Query::State::Browse);
}

void TstAnexosSolicitacao::pickedNamesAreReduced_data() {
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("plain") << "relatório final.pdf"
                           << "relatório final.pdf";
    // The name comes from a file on disk whose own name contains backslashes. The last part after
    // a backslash is kept, although the system running the test does not treat it as a separator.
    QTest::newRow("windows folders in the name") << "C:\\Users\\ana\\proposta.xlsx"
                                                 << "proposta.xlsx";
    // Two control characters, 0x01 and the escape 0x1b, become one underscore each. The printable
    // rest of the sequence, "[31m", stays.
    QTest::newRow("control characters")
        << QStringLiteral("linha\x01\x1b[31m.txt") << QStringLiteral("linha__[31m.txt");
    // U+202E makes the following text display from right to left, so this name would be shown as
    // "faturaexe.pdf" while it ends in ".exe". With an underscore in its place the real ending is
    // visible.
    QTest::newRow("direction override")
        << QStringLiteral("fatura\u202Efdp.exe") << QStringLiteral("fatura_fdp.exe");
    QTest::newRow("ends in a parent folder") << "x\\.."
                                             << "";
    // After the backslash only blanks and a dot remain. That is no usable file name, so the file
    // is refused like a name ending in "..".
    QTest::newRow("ends in a folder") << "x\\ . "
                                      << "";
    QTest::newRow("ends in a separator") << "x\\"
                                         << "";
}

void TstAnexosSolicitacao::pickedNamesAreReduced() {
    QFETCH(QString, onDisk);
    QFETCH(QString, stored);
    m_picked = writeFile(onDisk, "dados");
    auto tab = makeTab();
    MessageRecorder messages;
    tab->B_AdicionaAnexo->click();
    if (stored.isEmpty()) {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, Dialogs::Kind::Error);
        QCOMPARE(attachmentCount(), 0);
        QVERIFY(tab->Q_Anexos->isEmpty());
        return;
    }
    QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    // The local variable hides the member function stored(), so the name is read by a query of its
    // own. No condition is needed, as the table holds just the one row.
    QCOMPARE(db().scalar(QStringLiteral("SELECT nome_arquivo FROM "
                                        "vorta_mat.solicitacao_compra_anexos"))
                 .toString(),
             stored);
}

void TstAnexosSolicitacao::unreadableFileIsNotStored_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no permission") << "mode 000";
    QTest::newRow("read fails") << "proc";
    QTest::newRow("a folder") << "folder";
}

void TstAnexosSolicitacao::unreadableFileIsNotStored() {
    QFETCH(QString, kind);
    if (kind == QLatin1String("mode 000")) {
        // File permissions do not stop root, so under that account the file would be read and
        // stored.
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        m_picked = writeFile(QStringLiteral("secreto.txt"), "segredo");
        // Without any permission the open itself fails. The file can still be removed with its
        // folder later, because deleting depends on the folder's permissions.
        QVERIFY(::chmod(QFile::encodeName(m_picked).constData(), 0) == 0);
    } else if (kind == QLatin1String("proc")) {
        // Opens, but reading it fails (nothing mapped at address 0).
        m_picked = QStringLiteral("/proc/self/mem");
    } else {
        // A folder whose name looks like a file's, so the name alone gives no reason to refuse it.
        QVERIFY(QDir().mkpath(m_files->filePath(QStringLiteral("pasta.txt"))));
        m_picked = m_files->filePath(QStringLiteral("pasta.txt"));
    }
    auto tab = makeTab();
    MessageRecorder messages;
    tab->B_AdicionaAnexo->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, Dialogs::Kind::Error);
    QVERIFY2(messages.last().text.contains(QStringLiteral("Não foi possível ler o arquivo")),
             qPrintable(messages.last().text));
    QCOMPARE(attachmentCount(), 0);
}

// ---- edit and delete

void TstAnexosSolicitacao::descriptionAndFlagAreStoredAtOnce() {
    insertAttachment(1, kAno, kNumero, QStringLiteral("a.txt"), "a");
    insertAttachment(2, kAno, kNumero, QStringLiteral("b.txt"), "b");
    auto tab = makeTab();
    QAbstractItemModel* model = tab->cxGridAnexos->model();

    // Rows are listed by key, so row 1 is attachment 2. The change goes through the model, as the
    // grid's own editors do, and must be in the table as soon as setData() returns, without a save
    // step.
    QVERIFY(model->setData(model->index(1, AnexosSolicitacao::ColEnviaFornecedor), Qt::Unchecked,
                           Qt::CheckStateRole));
    QCOMPARE(stored(2, QStringLiteral("enviar_fornecedor")).toInt(), 0);
    QCOMPARE(stored(1, QStringLiteral("enviar_fornecedor")).toInt(), 1);
    QVERIFY(model->setData(model->index(0, AnexosSolicitacao::ColDescricao),
                           QStringLiteral("Desenho técnico"), Qt::EditRole));
    QCOMPARE(stored(1, QStringLiteral("observacao")).toString(), QStringLiteral("Desenho técnico"));
    QCOMPARE(stored(2, QStringLiteral("observacao")).toString(), QStringLiteral("anexo 2"));
    QVERIFY(!tab->Q_Anexos->updatesPending());

    // Opened again (the screen's next show): as stored.
    auto again = makeTab();
    // A second tab with its own query, so the values shown here were read from the table and not
    // left over in the first tab.
    QAbstractItemModel* shown = again->cxGridAnexos->model();
    QCOMPARE(
        shown->index(1, AnexosSolicitacao::ColEnviaFornecedor).data(Qt::CheckStateRole).toInt(),
        int(Qt::Unchecked));
    QCOMPARE(shown->index(0, AnexosSolicitacao::ColDescricao).data().toString(),
             QStringLiteral("Desenho técnico"));
    QVERIFY(shown->setData(shown->index(1, AnexosSolicitacao::ColEnviaFornecedor), Qt::Checked,
                           Qt::CheckStateRole));
    QCOMPARE(stored(2, QStringLiteral("enviar_fornecedor")).toInt(), 1);
}

void TstAnexosSolicitacao::pendingDescriptionIsStoredOnClose() {
    insertAttachment(1, kAno, kNumero, QStringLiteral("a.txt"), "a");
    auto tab = makeTab();
    // The field is changed but not posted. The table still holds "anexo 1" until gravaPendente()
    // posts the record and applies it.
    tab->Q_Anexos->edit();
    tab->Q_Anexos->fieldByName(QStringLiteral("OBSERVACAO")).setAsString(QStringLiteral("Fotos"));
    QCOMPARE(stored(1, QStringLiteral("observacao")).toString(), QStringLiteral("anexo 1"));
    tab->gravaPendente();
    QCOMPARE(tab->Q_Anexos->state(), Query::State::Browse);
    QCOMPARE(stored(1, QStringLiteral("observacao")).toString(), QStringLiteral("Fotos"));
    // Nothing pending: nothing happens.
    tab->gravaPendente();
    QVERIFY(!tab->Q_Anexos->updatesPending());

    // Adding another file reads the list again: what was being typed is stored first.
    m_picked = writeFile(QStringLiteral("outro.txt"), "outro");
    // Leaves a new text unposted on purpose. The add reopens the list to show the new file, and
    // that would discard the text if it were not stored beforehand.
    tab->Q_Anexos->edit();
    tab->Q_Anexos->fieldByName(QStringLiteral("OBSERVACAO")).setAsString(QStringLiteral("Croqui"));
    tab->B_AdicionaAnexo->click();
    QCOMPARE(stored(1, QStringLiteral("observacao")).toString(), QStringLiteral("Croqui"));
    QCOMPARE(tab->Q_Anexos->recordCount(), 2);
    // The add leaves the new row in edit. This ends that edit before the next part moves to
    // another row.
    tab->gravaPendente();

    // Still in the cell's editor when the screen closes.
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    tab->cxGridAnexos->setFocus();
    tab->cxGridAnexos->setCurrentIndex(
        tab->cxGridAnexos->model()->index(0, AnexosSolicitacao::ColDescricao));
    // The first key opens the cell's editor and the others go to it. The text exists only in that
    // editor for now, which is why the table still says "Croqui"; gravaPendente() has to take it
    // from the editor into the field before posting.
    QTest::keyClick(tab->cxGridAnexos, 'N');
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ota 12"));
    QCOMPARE(stored(1, QStringLiteral("observacao")).toString(), QStringLiteral("Croqui"));
    tab->gravaPendente();
    QCOMPARE(stored(1, QStringLiteral("observacao")).toString(), QStringLiteral("Nota 12"));
    tab->close();
}

void TstAnexosSolicitacao::deleteAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << ModalResult::Yes << true;
    QTest::newRow("no") << ModalResult::No << false;
}

void TstAnexosSolicitacao::deleteAsksFirst() {
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    insertAttachment(1, kAno, kNumero, QStringLiteral("a.txt"), "a");
    insertAttachment(2, kAno, kNumero, QStringLiteral("b.txt"), "b");
    auto tab = makeTab();
    // Record 1 is the second row, attachment 2. Moving off the first record shows that the delete
    // follows the current one.
    tab->Q_Anexos->setRecNo(1);
    MessageRecorder messages({answer});
    tab->B_ExcluiAnexo->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("Deseja excluir o arquivo?"));
    QCOMPARE(messages.last().kind, Dialogs::Kind::Confirmation);
    QCOMPARE(messages.last().buttons, Dialogs::Buttons::YesNo);
    // The name reads as null once the row is gone, so this one comparison covers both answers:
    // null after Yes, still there after No.
    QCOMPARE(stored(2, QStringLiteral("nome_arquivo")).isNull(), deleted);
    QCOMPARE(stored(1, QStringLiteral("nome_arquivo")).toString(), QStringLiteral("a.txt"));
    QCOMPARE(tab->Q_Anexos->recordCount(), deleted ? 1 : 2);
    QVERIFY(!tab->Q_Anexos->updatesPending());

    // Through the grid's key, on the remaining row.
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    tab->cxGridAnexos->setFocus();
    // After Yes only attachment 1 is left; after No both are. Going to the first record makes
    // attachment 1 the target in both data rows.
    tab->Q_Anexos->first();
    messages.answer({ModalResult::Yes});
    QTest::keyClick(tab->cxGridAnexos, Qt::Key_Delete, Qt::ControlModifier);
    // The recorder keeps counting, so 2 means that the shortcut asked exactly one question of its
    // own.
    QCOMPARE(messages.count(), 2);
    QVERIFY(stored(1, QStringLiteral("nome_arquivo")).isNull());
    tab->close();
}

// ---- view

void TstAnexosSolicitacao::viewWritesAPrivateCopy() {
    // 2097152 bytes of mixed values, so contents cut short along the way would not match.
    const QByteArray bytes = randomBytes(2 * 1024 * 1024, 11);
    insertAttachment(1, kAno, kNumero, QStringLiteral("planilha.xlsx"), bytes);
    insertAttachment(2, kAno, kNumero, QStringLiteral("planilha.xlsx"), "outra planilha");
    auto tab = makeTab();
    MessageRecorder messages;
    tab->B_VisualizaAnexo->click();
    QVERIFY(messages.isEmpty());
    QCOMPARE(m_opened.size(), 1);
    const QString first = m_opened[0].toLocalFile();
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("planilha.xlsx"));
    // In a folder of its own, directly inside the temporary folder.
    QCOMPARE(QFileInfo(QFileInfo(first).absolutePath()).absolutePath(), QDir(m_tmp).absolutePath());
    QFile copy(first);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(first).constData(), &info), 0);
    // The mask 07777 takes in the special bits along with the permissions, so the mode must be
    // exactly this. 0600 lets only the owner read and write the copy, and 0700 on its folder keeps
    // others from entering it.
    QCOMPARE(int(info.st_mode & 07777), 0600);
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(first).absolutePath()).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), 0700);

    // The other file of the same name: a copy of its own, the first one left as it was.
    tab->Q_Anexos->setRecNo(1);
    tab->VisualizaAnexo1->trigger();
    QCOMPARE(m_opened.size(), 2);
    const QString second = m_opened[1].toLocalFile();
    QVERIFY(second != first);
    QFile other(second);
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("outra planilha"));
    // Two private folders with one file each. Equal names do not collide, because each copy has a
    // folder of its own.
    QCOMPARE(tree(m_tmp).size(), 4);
    // Reads the first copy again from its start, after the second was written, to see that its
    // contents were not changed.
    copy.seek(0);
    QCOMPARE(copy.readAll(), bytes);

    // Nothing listed: nothing to view.
    tab->abreLista(kAno, kNumero + 1);
    // The handler is called directly because the button is disabled for an empty list, and a click
    // on it would do nothing.
    tab->B_VisualizaAnexoClick(tab->B_VisualizaAnexo);
    QCOMPARE(m_opened.size(), 2);
}

void TstAnexosSolicitacao::storedNamesAreReducedOnView_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written"); // empty: refused
    QTest::newRow("plain") << "laudo.pdf"
                           << "laudo.pdf";
    // From a private folder inside "tmp" these two steps up would lead to m_tmpRoot, where the
    // tree comparison would show the stray file.
    QTest::newRow("parent folders") << "../../fora.txt"
                                    << "fora.txt";
    QTest::newRow("windows parent folders") << "..\\..\\fora.txt"
                                            << "fora.txt";
    QTest::newRow("absolute") << "/etc/cron.d/tarefa"
                              << "tarefa";
    QTest::newRow("drive") << "C:\\Windows\\System32\\x.dll"
                           << "x.dll";
    // Both separators count, in any mix; what follows the last of them is the name:
    // "a/b\c/d\e.txt" gives "e.txt".
    QTest::newRow("mixed") << "a/b\\c/d\\e.txt"
                           << "e.txt";
    QTest::newRow("line break") << "nota\nfiscal.txt"
                                << "nota_fiscal.txt";
    // The escape and the bell character at the two ends of the sequence are replaced, and the
    // printable part between them is kept.
    QTest::newRow("escape sequence") << QStringLiteral("\x1b]0;x\x07.txt") << "_]0;x_.txt";
    QTest::newRow("direction override") << QStringLiteral("foto\u202Egpj.sh") << "foto_gpj.sh";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks") << "   "
                            << "";
    QTest::newRow("dot") << "."
                         << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("ends in dot dot") << "pasta/.."
                                     << "";
    QTest::newRow("ends in windows dot dot") << "pasta\\.."
                                             << "";
    QTest::newRow("ends in a separator") << "pasta/"
                                         << "";
}

void TstAnexosSolicitacao::storedNamesAreReducedOnView() {
    QFETCH(QString, name);
    QFETCH(QString, written);
    insertAttachment(1, kAno, kNumero, name, "conteúdo");
    auto tab = makeTab();
    MessageRecorder messages;
    tab->B_VisualizaAnexo->click();
    // Nothing ever outside the temporary folder.
    QCOMPARE(tree(m_tmpRoot->path()).first(), QStringLiteral("tmp"));
    // A refused name must leave not even an empty private folder. An accepted one leaves two
    // entries, the folder and the copy in it.
    const QStringList inside = tree(m_tmp);
    if (written.isEmpty()) {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, Dialogs::Kind::Error);
        QVERIFY(inside.isEmpty());
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(tree(m_tmpRoot->path()), QStringList({"tmp"}));
        return;
    }
    QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(inside.size(), 2);
    QCOMPARE(inside[1], inside[0] + QLatin1Char('/') + written);
    // Seen from one level higher there are three entries: "tmp", the private folder and the copy.
    QCOMPARE(tree(m_tmpRoot->path()).size(), 3);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened[0].toLocalFile(), m_tmp + QLatin1Char('/') + inside[1]);
}

void TstAnexosSolicitacao::plantedLinkIsNeverFollowed() {
    // A file outside the temporary folder, and links to it planted where a copy could go.
    const QString victim = m_tmpRoot->filePath(QStringLiteral("vitima.txt"));
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("intacto");
    }
    // Each link bears the very name of a stored file, so a copy written directly into the
    // temporary folder would go through it: the first would overwrite the victim, the second would
    // create "nao-existe".
    QVERIFY(QFile::link(victim, m_tmp + QStringLiteral("/laudo.pdf")));
    QVERIFY(QFile::link(m_tmpRoot->filePath(QStringLiteral("nao-existe")),
                        m_tmp + QStringLiteral("/orfao.pdf")));
    insertAttachment(1, kAno, kNumero, QStringLiteral("laudo.pdf"), "novo conteúdo");
    insertAttachment(2, kAno, kNumero, QStringLiteral("orfao.pdf"), "novo conteúdo");
    auto tab = makeTab();
    MessageRecorder messages;
    tab->B_VisualizaAnexo->click();
    tab->Q_Anexos->setRecNo(1);
    tab->B_VisualizaAnexo->click();
    QVERIFY(messages.isEmpty());
    QCOMPARE(m_opened.size(), 2);
    for (const QUrl& url : std::as_const(m_opened)) {
        const QFileInfo copy(url.toLocalFile());
        QVERIFY(!copy.isSymLink());
        // The copy lies one level deeper than the links, in its own folder, and so never meets
        // them.
        QVERIFY(copy.absolutePath() != QDir(m_tmp).absolutePath());
    }
    // Opened anew on each call, so it reports what is on disk at that moment. A file that cannot
    // be opened gives a text that differs from the expected one, and the comparison fails.
    const auto victimBytes = [&] {
        QFile f(victim);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    };
    QCOMPARE(victimBytes(), QByteArray("intacto"));
    QVERIFY(!QFileInfo::exists(m_tmpRoot->filePath(QStringLiteral("nao-existe"))));
    QCOMPARE(QFileInfo(m_tmp + QStringLiteral("/laudo.pdf")).symLinkTarget(), victim);

    // The exclusive create itself refuses a link in its place, dangling or not.
    QString erro;
    QVERIFY(!ArquivoTemporario::criaExclusivo(m_tmp + QStringLiteral("/laudo.pdf"), "x", erro));
    QVERIFY(!erro.isEmpty());
    // exists() answers false for a link without a target, so a check of that kind before writing
    // would miss this one. The create itself must fail on the link, which the absence of
    // "nao-existe" confirms.
    QVERIFY(!ArquivoTemporario::criaExclusivo(m_tmp + QStringLiteral("/orfao.pdf"), "x", erro));
    QVERIFY(!QFileInfo::exists(m_tmpRoot->filePath(QStringLiteral("nao-existe"))));
    QCOMPARE(victimBytes(), QByteArray("intacto"));
}

void TstAnexosSolicitacao::copyThatCannotBeMadeSafelyIsAnError() {
    insertAttachment(1, kAno, kNumero, QStringLiteral("laudo.pdf"), "conteúdo");
    auto tab = makeTab();
    // A temporary folder that is not a folder: no private folder can be made in it.
    const QString notAFolder = m_tmpRoot->filePath(QStringLiteral("arquivo"));
    {
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Set after makeTab(), so the folder in force when the button is pressed is the one that
    // counts.
    tab->setPastaTemporaria(notAFolder);
    MessageRecorder messages;
    tab->B_VisualizaAnexo->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, Dialogs::Kind::Error);
    // Only the beginning is compared; a further explanation may follow the file's name.
    QVERIFY2(messages.last().text.startsWith(QStringLiteral(
                 "Não foi possível criar a cópia temporária do arquivo \"laudo.pdf\"")),
             qPrintable(messages.last().text));
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(tree(m_tmpRoot->path()), QStringList({"arquivo", "tmp"}));
}

void TstAnexosSolicitacao::removingTheCopiesTouchesNothingElse() {
    // Copies of the earlier cases are in folders already gone.
    QVERIFY(ArquivoTemporario::removeCopias());
    // The call above also empties the record of copies kept for the whole process, so from here on
    // it holds only those made in this case.
    insertAttachment(1, kAno, kNumero, QStringLiteral("laudo.pdf"), "laudo");
    insertAttachment(2, kAno, kNumero, QStringLiteral("foto.jpg"), "foto");
    auto tab = makeTab();
    tab->B_VisualizaAnexo->click();
    tab->Q_Anexos->setRecNo(1);
    tab->B_VisualizaAnexo->click();
    QCOMPARE(m_opened.size(), 2);
    // The private folders are taken from the addresses that were opened, since their names are not
    // known beforehand.
    const QString primeira = QFileInfo(m_opened[0].toLocalFile()).absolutePath();
    const QString segunda = QFileInfo(m_opened[1].toLocalFile()).absolutePath();

    // Outside the copies: a file and a folder of the user's.
    const QString vitima = m_tmpRoot->filePath(QStringLiteral("vitima.txt"));
    const QString pastaVitima = m_tmpRoot->filePath(QStringLiteral("pasta-vitima"));
    QVERIFY(QDir().mkpath(pastaVitima));
    for (const QString& path : {vitima, pastaVitima + QStringLiteral("/dentro.txt")}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("intacto");
    }
    // What a program may leave beside its copy: a lock file in a folder, links out.
    QVERIFY(QDir(primeira).mkpath(QStringLiteral(".trava/sub")));
    // The file is created by opening it and closed again at once, when the temporary object ends.
    // It makes the folder one that cannot be removed by deleting the copy alone.
    QVERIFY(QFile(primeira + QStringLiteral("/.trava/sub/lock")).open(QIODevice::WriteOnly));
    // Removing the folder must delete these links themselves. Following them would empty or delete
    // the user's file and folder they point to.
    QVERIFY(QFile::link(vitima, primeira + QStringLiteral("/atalho.txt")));
    QVERIFY(QFile::link(pastaVitima, primeira + QStringLiteral("/.trava/pasta")));
    // The second copy's folder moved away and a link to the user's folder put in its place.
    const QString movida = m_tmp + QStringLiteral("/movida");
    QVERIFY(QDir().rename(segunda, movida));
    // The path noted for the second copy now leads to the user's folder. The removal has to leave
    // the link alone, and the folder moved away as well.
    QVERIFY(QFile::link(pastaVitima, segunda));
    // A folder of the same kind this process did not make.
    const QString alheia = m_tmp + QStringLiteral("/anexo-alheio");
    QVERIFY(QDir().mkpath(alheia));
    QVERIFY(QFile(alheia + QStringLiteral("/x.pdf")).open(QIODevice::WriteOnly));

    QVERIFY(ArquivoTemporario::removeCopias());
    QVERIFY(!QFileInfo::exists(primeira));
    QCOMPARE(QFileInfo(segunda).symLinkTarget(), pastaVitima);
    QCOMPARE(tree(movida), QStringList({"foto.jpg"}));
    QCOMPARE(tree(alheia), QStringList({"x.pdf"}));
    QCOMPARE(tree(pastaVitima), QStringList({"dentro.txt"}));
    QFile f(vitima);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("intacto"));
    // Nothing is left to remove; a new view makes a copy again.
    QVERIFY(ArquivoTemporario::removeCopias());
    // The moved folder is still left alone on a second call, which has nothing more to do and
    // still reports success.
    QCOMPARE(tree(movida), QStringList({"foto.jpg"}));
    // The current record is still the second one, so this makes a fresh copy of "foto.jpg" in a
    // new folder, and the last call below must remove that one too.
    tab->B_VisualizaAnexo->click();
    QCOMPARE(m_opened.size(), 3);
    QVERIFY(QFileInfo::exists(m_opened[2].toLocalFile()));
    QVERIFY(ArquivoTemporario::removeCopias());
    QVERIFY(!QFileInfo::exists(QFileInfo(m_opened[2].toLocalFile()).absolutePath()));
}

// ---- read-only

void TstAnexosSolicitacao::readOnlyChangesNothing_data() {
    QTest::addColumn<bool>("noUpdate");
    QTest::newRow("read-only requisition") << false;
    QTest::newRow("user may not update") << true;
}

void TstAnexosSolicitacao::readOnlyChangesNothing() {
    QFETCH(bool, noUpdate);
    insertAttachment(1, kAno, kNumero, QStringLiteral("a.txt"), "a");
    m_picked = writeFile(QStringLiteral("novo.txt"), "novo");
    // Stored before makeTab(), because the tab takes the user's rights into account when it opens
    // the list. The other data row sets the tab to read-only by hand instead; both must end in the
    // same state.
    if (noUpdate)
        db().exec(QStringLiteral("INSERT INTO vorta.usuario_restricao (usuario, no_insert, "
                                 "no_update, no_delete) VALUES ('DEMO', 0, 1, 0)"));
    auto tab = makeTab();
    if (!noUpdate)
        tab->setSomenteLeitura(true);
    QVERIFY(tab->somenteLeitura());
    int saves = 0;
    tab->setGravaSolicitacao([&] { ++saves; });
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));

    QVERIFY(!tab->B_AdicionaAnexo->isEnabled());
    QVERIFY(!tab->B_ExcluiAnexo->isEnabled());
    QVERIFY(!tab->AdicionaAnexo1->isEnabled());
    QVERIFY(!tab->ExcluiAnexo1->isEnabled());
    QVERIFY(tab->B_VisualizaAnexo->isEnabled());

    // Two Yes answers stand ready, so a question that did come up would be accepted and the delete
    // would go through, to be seen in the count below.
    MessageRecorder messages({ModalResult::Yes, ModalResult::Yes});
    // Disabled buttons ignore clicks, so the handlers are called directly: they have to refuse on
    // their own. The shortcuts are tried after that as a third way in.
    tab->B_AdicionaAnexoClick(tab->B_AdicionaAnexo);
    tab->B_ExcluiAnexoClick(tab->B_ExcluiAnexo);
    tab->cxGridAnexos->setFocus();
    QTest::keyClick(tab->cxGridAnexos, Qt::Key_Insert);
    QTest::keyClick(tab->cxGridAnexos, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(saves, 0);
    QCOMPARE(m_dialogs, 0);
    QVERIFY(messages.isEmpty());

    QAbstractItemModel* model = tab->cxGridAnexos->model();
    QVERIFY(!model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
    QVERIFY(!model->flags(model->index(0, 2)).testFlag(Qt::ItemIsUserCheckable));
    QVERIFY(!model->setData(model->index(0, 2), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("x"), Qt::EditRole));
    // A click on the check box, as the user would.
    const QRect box = tab->cxGridAnexos->visualRect(model->index(0, 2));
    // Clicks the middle of the flag's cell. The stored flag is compared further down and must
    // still be 1.
    QTest::mouseClick(tab->cxGridAnexos->viewport(), Qt::LeftButton, {}, box.center());
    // The query itself refuses to enter edit, so the protection does not rest on the grid's flags
    // alone.
    QVERIFY_THROWS_EXCEPTION(vorta::Error, tab->Q_Anexos->edit());
    tab->gravaPendente();

    QCOMPARE(attachmentCount(), 1);
    QCOMPARE(stored(1, QStringLiteral("enviar_fornecedor")).toInt(), 1);
    QCOMPARE(stored(1, QStringLiteral("observacao")).toString(), QStringLiteral("anexo 1"));

    // Viewing is not a change.
    tab->B_VisualizaAnexo->click();
    QCOMPARE(m_opened.size(), 1);
    tab->close();

    // Switched back (an editable requisition, a user who may update): changes go through.
    if (noUpdate) {
        db().exec(QStringLiteral("DELETE FROM vorta.usuario_restricao"));
        // Reopening the list reads the user's rights again; deleting the restriction alone does
        // not reach a tab that is already open.
        tab->abreLista(kAno, kNumero);
    } else {
        tab->setSomenteLeitura(false);
    }
    QVERIFY(tab->B_AdicionaAnexo->isEnabled());
    // The model obtained while the tab was read-only is used again, so its cells must become
    // editable in place, without a new tab.
    QVERIFY(model->setData(model->index(0, 2), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(stored(1, QStringLiteral("enviar_fornecedor")).toInt(), 0);
}

// Creates the application object and runs the slots declared above, each between init() and
// cleanup(). The include below is needed because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(TstAnexosSolicitacao)
#include "tst_anexossolicitacao.moc"
