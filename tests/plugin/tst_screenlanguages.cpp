// Every screen of the module in the language the host's session asks for: the module is
// started as the host starts it (a LANGUAGE session row, DBSync), the screens are opened the
// way a user reaches them (the batch list, its filter, a batch, a lookup, an item, its
// attachments and the pending requisitions, the error form) and every caption, title, tool
// tip, column title, tab and menu entry they show is read, and the captions the list writes
// into its cells for the origin and type codes. A text that stays as it reads in
// Portuguese is a caption nobody translated, unless the catalogue of that language keeps it on
// purpose or it is data.
#include "DatabaseError.h"
#include "DbGrid.h"
#include "DbLabel.h"
#include "DbLookupCombo.h"
#include "FormParts.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "ModuleContext.h"
#include "Query.h"
#include "ScreenForm.h"
#include "TestDatabase.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_SolicitacaoCompraLote.h"
#include "U_SolicitacaoCompraLoteDetalhe.h"
#include "UiChecks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <memory>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::TestDatabase;

namespace {

// Where each text was shown ("screen/path#what") and the text.
using Texts = QMap<QString, QString>;

// The macro has to expand to a string literal, because it is joined with the folder name at
// compile time. keptOnPurpose reads the catalogues from here at run time.
const QString kTranslations = QStringLiteral(VORTA_SOURCE_DIR "/translations");

// The screens the walk must reach, by the prefix of their texts.
const QStringList kScreens{QStringLiteral("lista"),
                           QStringLiteral("filtro"),
                           QStringLiteral("lote"),
                           QStringLiteral("pesquisa"),
                           QStringLiteral("solicitacao"),
                           QStringLiteral("anexos"),
                           QStringLiteral("pesquisa-material"),
                           QStringLiteral("pendentes"),
                           QStringLiteral("erro"),
                           QStringLiteral("inconsistencias")};

// Texts that read the same in Spanish, English and Portuguese: the inconsistency grid's count.
const QSet<QString> kSameEverywhere{QStringLiteral("Total:0")};

// Places whose texts are names, not captions: the filter's column list holds the list query's
// field names, the identifiers its criteria are written with.
const QStringList kNamesAt{QStringLiteral("filtro/Panel1/DBCtrlGrid1/DBComboBox1#")};

// Objects whose text is data read from the database or typed by the user, whatever the
// language: names beside code fields, the company list, what the user typed.
bool isData(const QWidget* w) {
    // The batch's state is a word the screen captions, although a field holds it.
    if (w->objectName() == QLatin1String("txtSituacao"))
        return false;
    // QLineEdit also covers the editor inside an editable combo box. A widget that matches here
    // still has its tool tip and actions read, because walk asks isData only after those.
    if (qobject_cast<const DbLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const DbLookupCombo*>(w))
        return true;
    // These are matched by exact object name, so a label renamed on its screen would be read as a
    // caption from then on and has to be renamed here too.
    static const QStringList names{QStringLiteral("lblRazaoSocial"),
                                   QStringLiteral("lblNomeAlmoxarifado"),
                                   QStringLiteral("lblNomeMaterial"),
                                   QStringLiteral("lblNomeFamilia"),
                                   QStringLiteral("lblNomeGrupo"),
                                   QStringLiteral("lblNomeFuncionario"),
                                   QStringLiteral("lblDescricaoOrdemServico"),
                                   QStringLiteral("lblDescricaoEmpenho"),
                                   QStringLiteral("lblDescObjetoCusto")};
    return names.contains(w->objectName());
}

// Tells words from numbers, signs and blanks: "10:30", "..." and an empty text give false, while
// "Total:0" gives true because of its word, which is why that text needs its entry in
// kSameEverywhere.
bool hasLetter(const QString& text) {
    for (const QChar c : text) {
        if (c.isLetter())
            return true;
    }
    return false;
}

// The object's place under ROOT: object names, or class and position among its like.
QString pathOf(const QObject* o, const QObject* root) {
    // Climbs from the object to ROOT and puts each name in front, so the path reads from the
    // outside in. ROOT itself is left out, and for ROOT the path is empty. The result must be the
    // same in each language, since it becomes the key by which the runs are compared.
    QStringList parts;
    for (const QObject* p = o; p && p != root; p = p->parent()) {
        QString part = p->objectName();
        if (part.isEmpty()) {
            // An unnamed object is told apart by how many earlier siblings have its exact class:
            // the third unnamed QLabel of a parent becomes "QLabel[2]". Named siblings of that
            // class count too, so the index depends on the order in which the screen creates its
            // children.
            int index = 0;
            if (p->parent()) {
                for (const QObject* sibling : p->parent()->children()) {
                    if (sibling == p)
                        break;
                    if (sibling->metaObject() == p->metaObject())
                        ++index;
                }
            }
            part = QStringLiteral("%1[%2]")
                       .arg(QLatin1String(p->metaObject()->className()))
                       .arg(index);
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// Texts without a letter leave no entry, so a key can be absent although the place exists. A
// second text under the same key replaces the first.
void add(Texts& out, const QString& key, const QString& text) {
    if (hasLetter(text))
        out.insert(key, text);
}

void addActions(Texts& out, const QString& at, const QList<QAction*>& actions) {
    for (const QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        // The object name is preferred because it does not change with the language, whereas the
        // text does.
        const QString key =
            at + QLatin1Char('/') + (a->objectName().isEmpty() ? a->text() : a->objectName());
        add(out, key + QStringLiteral("#text"), a->text());
        // Qt makes a tool tip out of the text when none is set: "&Novo" yields "Novo". Taking the
        // ampersands out of a copy of the text recognises that case, so only a tool tip that says
        // something else gets an entry of its own.
        if (a->toolTip() != QString(a->text()).remove(QLatin1Char('&')))
            add(out, key + QStringLiteral("#tooltip"), a->toolTip());
    }
}

// Grid columns whose cells are captions the module writes for a code (the list's origin and
// type), with the column of that code: each caption is read once per code.
const QList<std::pair<QString, QString>> kCaptionCells{
    {QStringLiteral("DESC_ORIGEM"), QStringLiteral("ORIGEM")},
    {QStringLiteral("DESC_TIPO"), QStringLiteral("TIPO")}};

// Reads the captions from the grid but the codes from its query, using the same row number in
// both, so the two must list their rows in the same order. Without an open query there are no
// codes to read.
void addCaptionCells(Texts& out, const QString& at, const DbGrid* grid) {
    const Query* q = grid->query();
    if (!q || !q->isActive())
        return;
    for (const auto& [caption, code] : kCaptionCells) {
        const int column = grid->columnOfField(caption);
        const Field* codeField = q->findField(code);
        // A list that lacks the caption column or the code field, or hides the column, is passed
        // over without an error; initTestCase is what notices when captions are missing.
        if (column < 0 || !codeField || grid->isColumnHidden(column))
            continue;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            // The key names the code and not the row, for example "#cell DESC_ORIGEM for
            // ORIGEM=L", so it stays comparable between runs even if the rows come in another
            // order.
            const QString key =
                at + QStringLiteral("#cell %1 for %2=%3")
                         .arg(caption, code, q->valueAt(row, codeField->index()).toString());
            // The first row with a lettered caption for a code settles it, and later rows with the
            // same code are skipped.
            if (!out.contains(key))
                add(out, key, grid->model()->index(row, column).data(Qt::DisplayRole).toString());
        }
    }
}

// Works for any table view through its model; bands, footers and caption cells are read only when
// the view is a DbGrid. Keys carry the column number, so the columns must stand in the same order
// in each language.
void addGrid(Texts& out, const QString& at, const QTableView* view) {
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        add(out, at + QStringLiteral("#column%1").arg(c),
            model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    if (const auto* grid = qobject_cast<const DbGrid*>(view)) {
        addCaptionCells(out, at, grid);
        for (int b = 0; b < grid->bandCount(); ++b)
            add(out, at + QStringLiteral("#band%1").arg(b), grid->bandCaption(b));
        if (grid->isFooterVisible()) {
            for (int c = 0; c < grid->columnCount(); ++c)
                add(out, at + QStringLiteral("#footer%1").arg(c), grid->footerText(c));
        }
    }
}

// Every text ROOT shows inside WINDOW, under the name SCREEN.
void walk(const QString& screen, QWidget* root, Texts& out) {
    // ROOT may be a part of a screen, such as a tab page. Then no window title is read and only
    // the widgets below ROOT are visited, but their paths still start at the window.
    QWidget* window = root->window();
    if (root == window)
        add(out, screen + QStringLiteral("#title"), window->windowTitle());
    // findChildren returns descendants only, so ROOT is added by hand to have its own tool tip,
    // actions and text read.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // Widgets belonging to another top-level window are left out. isVisibleTo asks whether the
        // widget would show if the window did, so a page behind the current tab is skipped and has
        // to be made current before it is walked.
        if (w->window() != window || (w != window && !w->isVisibleTo(window)))
            continue;
        const QString at = screen + QLatin1Char('/') + pathOf(w, window);
        add(out, at + QStringLiteral("#tooltip"), w->toolTip());
        addActions(out, at, w->actions());
        // This comes after the tool tip and the actions on purpose: a field's content is data, but
        // its tool tip and menu entries are captions.
        if (isData(w))
            continue;
        // The first matching class decides how the text is read. QAbstractButton takes in push
        // buttons, tool buttons, check boxes and radio buttons alike.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            add(out, at + QStringLiteral("#text"), label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(out, at + QStringLiteral("#text"), button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            add(out, at + QStringLiteral("#title"), group->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // The tab bar holds the captions of all the pages, so they are read here even though
            // the pages behind the current one are not.
            for (int i = 0; i < tabs->count(); ++i) {
                add(out, at + QStringLiteral("#tab%1").arg(i), tabs->tabText(i));
                add(out, at + QStringLiteral("#tabtip%1").arg(i), tabs->tabToolTip(i));
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(out, at + QStringLiteral("#item%1").arg(i), combo->itemText(i));
        } else if (auto* view = qobject_cast<QTableView*>(w)) {
            addGrid(out, at, view);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            add(out, at + QStringLiteral("#placeholder"), edit->placeholderText());
    }
    // A menu is a window of its own and fails the window test above, so menus are collected
    // separately, whether or not they are open at the moment.
    for (QMenu* menu : root->findChildren<QMenu*>()) {
        const QString at = screen + QLatin1Char('/') + pathOf(menu, window);
        add(out, at + QStringLiteral("#title"), menu->title());
        addActions(out, at, menu->actions());
    }
}

// The texts a catalogue keeps as they are in Portuguese ("&Filtro" is Spanish too).
QSet<QString> keptOnPurpose(const QString& language) {
    // Collects texts, not places: a source text that a finished entry repeats unchanged counts as
    // intended wherever it is shown. All catalogues of the language are merged; for the code "es"
    // the name filter is "*_es.ts".
    QSet<QString> kept;
    const QDir folder(kTranslations);
    for (const QString& name :
         folder.entryList({QStringLiteral("*_") + language + QStringLiteral(".ts")})) {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&f);
        QString source;
        while (!xml.atEnd()) {
            // This returns false at each closing tag as well as at the end of the document, so
            // false only means going on; atEnd, which is also true after a parse error, ends the
            // loop.
            if (!xml.readNextStartElement())
                continue;
            if (xml.name() == QLatin1String("source")) {
                // In a message the source comes before its translation, so it is remembered until
                // the translation element is reached.
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == QLatin1String("translation")) {
                // The attribute must be read before readElementText, which moves the reader past
                // the start tag. A type such as "unfinished" marks an entry that is not settled,
                // and such an entry excuses nothing.
                const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                if (xml.readElementText(QXmlStreamReader::IncludeChildElements) == source &&
                    finished)
                    kept.insert(source);
            }
        }
    }
    return kept;
}

// The text of the object NAME on SCREEN, wherever it sits.
QString textOf(const Texts& texts, const QString& screen, const QString& name) {
    // The slash before NAME makes the whole object name match, not just its ending. The result is
    // an empty string when the object was not walked or its text has no letter, which fails the
    // comparisons made with it.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (it.key().startsWith(screen + QLatin1Char('/')) &&
            it.key().endsWith(QLatin1Char('/') + name + QStringLiteral("#text")))
            return it.value();
    }
    return QString();
}

// Runs CLICK, which opens a modal window, and STEP on that window.
void clickAndWalk(const char* what, const std::function<void()>& click,
                  const std::function<void(QWidget*)>& step) {
    // The step is registered before the click because a modal window holds up the click until it
    // is closed. STEP must therefore close the window itself. Calls may be nested: a step can open
    // the next window with its own driver.
    ModalDriver driver;
    driver.whenModal(step);
    click();
    QVERIFY2(driver.finished(), what);
}

// reject ends a dialog's modal loop with the rejected result; a window that is not a QDialog has
// no such call and is closed instead.
void closeModal(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace

// Compares the texts of a Portuguese walk with those of a walk in each other language. Qt Test
// runs initTestCase once before the rest, which fills the Portuguese texts and proves the walk
// complete; if it fails, the comparisons are not run. The comparison then runs once per row of its
// data function, with a fresh walk of the module each time.
class TstScreenLanguages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void noPortugueseCaption_data();
    void noPortugueseCaption();

private:
    Texts walkModule(int language);

    // The reference for the comparisons, filled once by initTestCase and only read afterwards.
    Texts m_portuguese;
    // Belongs to the test object and not to one walk, so it also covers the Portuguese walk in
    // initTestCase.
    vorta::test::ModalWatchdog m_watchdog{20000};
};

void TstScreenLanguages::initTestCase() {
    m_portuguese = walkModule(Language::Portuguese);
    for (const QString& screen : kScreens) {
        bool reached = false;
        // The slash matters: without it, texts of "pesquisa-material" would count for "pesquisa".
        // A window title alone, keyed "lista#title", does not count as reaching the screen.
        for (auto it = m_portuguese.cbegin(); it != m_portuguese.cend() && !reached; ++it)
            reached = it.key().startsWith(screen + QLatin1Char('/'));
        QVERIFY2(reached, qPrintable(QStringLiteral("the walk did not reach ") + screen));
    }
    // The walk reads what the screens show: the list's first toolbar button in Portuguese, and
    // every origin and type caption the list writes into its cells.
    QCOMPARE(textOf(m_portuguese, QStringLiteral("lista"), QStringLiteral("B_Novo")),
             QStringLiteral("&Novo"));
    // A set, because several codes or grids may show the same caption. The comparison is exact: a
    // caption missing from the demo data fails it, and so does an additional one.
    QSet<QString> cells;
    for (auto it = m_portuguese.cbegin(); it != m_portuguese.cend(); ++it)
        if (it.key().startsWith(QStringLiteral("lista/")) &&
            it.key().contains(QStringLiteral("#cell ")))
            cells.insert(it.value());
    QCOMPARE(cells, (QSet<QString>{QStringLiteral("Padrão"), QStringLiteral("Console"),
                                   QStringLiteral("Lote"), QStringLiteral("Estoque"),
                                   QStringLiteral("Aplicação Direta")}));
}

void TstScreenLanguages::cleanup() {
    // The message lists the windows the watchdog had to close, one per line.
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

Texts TstScreenLanguages::walkModule(int language) {
    Texts texts;
    // Declared before the context so that it outlives it: the module works on this connection
    // until it is shut down below.
    TestDatabase database;
    // The row has to be there before DBSync, where the module meets the session; the check on
    // Language::active() confirms that it took effect. The language number is stored as text.
    database.db().exec(QStringLiteral("INSERT INTO vorta.vorta_session (name, n_value, c_value) "
                                      "VALUES ('*BDE*LANGUAGE', 1, ?)"),
                       {QString::number(language)});
    auto context = std::make_unique<ModuleContext>();
    context->DBSync(database.connectionName());
    // The checks expand to a bare return, which a function returning Texts would not compile. In a
    // lambda they do, and a failed check leaves only the lambda, so the module is still shut down
    // afterwards.
    [&] {
        QCOMPARE(Language::active(), language);
        MessageRecorder messages;
        messages.setDefaultAnswer(ModalResult::No);

        context->executa_solicitacao2(false);
        TF_SolicitacaoCompraLote* lista = F_SolicitacaoCompraLote;
        QVERIFY(lista);
        QVERIFY(QTest::qWaitForWindowExposed(lista));
        // All the states are ticked before the search, so that the list holds as many batches as
        // it can and, with them, the origin and type captions initTestCase expects.
        for (QCheckBox* box :
             {lista->chkAguardaAprovacao, lista->chkAprovadas, lista->chkNaoAprovadas,
              lista->chkEmCompras, lista->chkCompradas, lista->chkIncompletas})
            box->setChecked(true);
        lista->B_LocalizaClick(nullptr);
        walk(QStringLiteral("lista"), lista, texts);

        clickAndWalk(
            "Filtro1", [&] { lista->Filtro1->trigger(); },
            [&](QWidget* filtro) {
                walk(QStringLiteral("filtro"), filtro, texts);
                closeModal(filtro);
            });

        // The values follow the order of the field names: origin "L", batch number 101. A negative
        // row means no match.
        const int row = lista->MainTable->findRow(QStringLiteral("ORIGEM;ID_SOLICITACAO_LOTE"),
                                                  QVariantList{QStringLiteral("L"), 101});
        QVERIFY2(row >= 0, "demo batch 101 is not listed");
        DbGrid* grid = lista->cxGridPrincipalDBBandedTableView1;
        grid->setFocus();
        // The current row is what tells the edit button which batch to open, so it is set before
        // the click.
        grid->setCurrentIndex(grid->model()->index(row, 0));
        clickAndWalk(
            "B_Altera", [&] { lista->B_Altera->click(); },
            [&](QWidget* modal) {
                auto* lote = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(modal);
                QVERIFY(lote);
                walk(QStringLiteral("lote"), lote, texts);
                clickAndWalk(
                    "btnPesqAlmoxarifado", [&] { lote->btnPesqAlmoxarifado->click(); },
                    [&](QWidget* pesquisa) {
                        walk(QStringLiteral("pesquisa"), pesquisa, texts);
                        closeModal(pesquisa);
                    });
                DbGrid* itens = lote->cxGridSolicitacaoDBTableView1;
                // Without an item there would be no row to make current, and the item screen could
                // not be opened.
                QVERIFY(itens->model()->rowCount() > 0);
                itens->setFocus();
                itens->setCurrentIndex(itens->model()->index(0, 0));
                clickAndWalk(
                    "btnModificaSolicitacao", [&] { lote->btnModificaSolicitacao->click(); },
                    [&](QWidget* modal2) {
                        auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(modal2);
                        QVERIFY(tela);
                        walk(QStringLiteral("solicitacao"), tela, texts);
                        clickAndWalk(
                            "SpeedButton6", [&] { tela->SpeedButton6Click(nullptr); },
                            [&](QWidget* pesquisa) {
                                walk(QStringLiteral("pesquisa-material"), pesquisa, texts);
                                closeModal(pesquisa);
                            });
                        clickAndWalk(
                            "B_SolicitacoesPendentes",
                            [&] { tela->B_SolicitacoesPendentesClick(nullptr); },
                            [&](QWidget* pendentes) {
                                walk(QStringLiteral("pendentes"), pendentes, texts);
                                closeModal(pendentes);
                            });
                        // The page has to be current before it is walked, since walk skips widgets
                        // hidden behind another tab. Passing the page as root keeps the texts of
                        // the rest of the screen out of "anexos".
                        tela->PageControl1->setCurrentWidget(tela->tsAnexos);
                        walk(QStringLiteral("anexos"), tela->tsAnexos, texts);
                        // Leaves by the exit button as a user would. If the screen is still open
                        // after that, it is closed directly, because the click that opened it
                        // returns only when it is gone.
                        tela->B_Sair->click();
                        if (tela->isVisible())
                            closeModal(tela);
                    });
                lote->B_Sair->click();
                if (lote->isVisible())
                    closeModal(lote);
            });

        clickAndWalk(
            "F_Erro",
            [&] {
                // The error form opens as a modal window from within this call, so the call takes
                // the place of the click.
                F_Erro->Translate(nullptr, DatabaseError(QStringLiteral(
                                               "ORA-00001: unique constraint violated")));
            },
            [&](QWidget* erro) {
                walk(QStringLiteral("erro"), erro, texts);
                closeModal(erro);
            });

        // Shown without a modal loop, so no driver is needed; the pointer owns the screen and
        // destroys it when the lambda ends, before LibExit.
        auto inconsistencias = makeScreen<TF_ProcessarContabilizacaoInconsistencia>();
        inconsistencias->show();
        QVERIFY(QTest::qWaitForWindowExposed(inconsistencias.get()));
        walk(QStringLiteral("inconsistencias"), inconsistencias.get(), texts);
        inconsistencias->close();
    }();
    // Runs after a failed check too. The context goes before the database it was connected to, and
    // the texts gathered so far are returned either way.
    context->LibExit();
    context.reset();
    return texts;
}

void TstScreenLanguages::noPortugueseCaption_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("novo"); // the list's first button as the list base's table says
    // The language is cast to int because QFETCH requires exactly the type the column was declared
    // with.
    QTest::newRow("es") << int(Language::Spanish) << QStringLiteral("&Nuevo");
    QTest::newRow("en") << int(Language::English) << QStringLiteral("&New");
}

void TstScreenLanguages::noPortugueseCaption() {
    QFETCH(int, language);
    QFETCH(QString, novo);

    const Texts texts = walkModule(language);
    // Shows that the language really took effect in the list before the texts are compared one by
    // one.
    QCOMPARE(textOf(texts, QStringLiteral("lista"), QStringLiteral("B_Novo")), novo);
    const QSet<QString> kept = keptOnPurpose(Language::code(language));
    QStringList untranslated;
    QStringList notShown;
    for (auto it = m_portuguese.cbegin(); it != m_portuguese.cend(); ++it) {
        // The Portuguese run decides which places are compared. A place missing here was not
        // shown, or its text has no letter in this language.
        if (!texts.contains(it.key())) {
            notShown << it.key();
            continue;
        }
        const QString shown = texts.value(it.key());
        const bool names = std::any_of(kNamesAt.cbegin(), kNamesAt.cend(),
                                       [&](const QString& at) { return it.key().startsWith(at); });
        // An unchanged text is reported unless one of the three exceptions covers it. In the
        // English run "&New" passes because it differs from "&Novo"; a button still reading
        // "&Novo" would be listed unless the English catalogue keeps that text.
        if (shown == it.value() && !kept.contains(shown) && !kSameEverywhere.contains(shown) &&
            !names)
            untranslated << QStringLiteral("%1: \"%2\"").arg(it.key(), shown);
    }
    // Both lists are printed in full before the final check, so one run shows all the places to
    // look at and not just the first.
    if (!untranslated.isEmpty())
        qWarning().noquote() << "Portuguese texts:\n  " + untranslated.join(QStringLiteral("\n  "));
    if (!notShown.isEmpty())
        qWarning().noquote() << "Shown in Portuguese, missing in this language:\n  " +
                                    notShown.join(QStringLiteral("\n  "));
    QVERIFY2(untranslated.isEmpty() && notShown.isEmpty(), "see the lists above");
}

// Creates the QApplication the screens need and runs the test class. The moc include after it is
// required because a class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstScreenLanguages)
#include "tst_screenlanguages.moc"
