// The multi-select lookup of the report screens: the first search on show, the active/inactive
// filter, the ticks kept in the client cache, the list it gives back and its reset.
#include "C_PesquisaGlobal5Report.h"
#include "DatabaseAliases.h"
#include "Language.h"
#include "LookupTestSupport.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "PesquisaSearchBar.h"
#include "TestDatabase.h"
#include "UiChecks.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QToolButton>

#include <memory>

using namespace vorta;
using namespace vorta::test;

namespace {

// The three statements read the same table and differ in what the dialog can find in them: a flag
// column, a flag column behind a constant SEL, or no flag at all. SEL also shifts the field
// numbers, so codigo is field 0 in kSingle but field 1 in kMultiple, which is why ResultField 1
// gives back codes in the multiple selection tests.
const QString kSingle =
    QStringLiteral("SELECT codigo, nome, ativo FROM vorta.t_item /*prg# 9002*/ ORDER BY codigo");
const QString kMultiple = QStringLiteral(
    "SELECT 0 AS SEL, codigo, nome, ativo FROM vorta.t_item /*prg# 9002*/ ORDER BY codigo");
const QString kNoFlag =
    QStringLiteral("SELECT codigo, nome FROM vorta.t_item /*prg# 9002*/ ORDER BY codigo");

using Result = std::optional<QStringList>;

// Lowers whole lists so that field names compare equal whatever their case in the result set. The
// expected lists must therefore be written in lower case.
QStringList lowered(const QStringList& list) {
    QStringList out;
    for (const QString& s : list)
        out << s.toLower();
    return out;
}

// The first search, queued by the show, has run.
bool searched(const Query* query) {
    // A query that is not open has no search behind it yet, whatever its text holds.
    if (!query->isActive())
        return false;
    // Only a line that begins with WHERE counts as the dialog's own filter. A WHERE inside the
    // caller's statement does not: "SELECT ... WHERE codigo IN (3, 6) ..." is one line that starts
    // with SELECT, so the wait goes on until the search has added its line.
    for (const QString& line : query->sql()) {
        if (line.startsWith(QLatin1String("WHERE ")))
            return true;
    }
    return false;
}

// Reads the entries in their order in the box, so the comparisons also check the order of the
// offered columns.
QStringList comboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return lowered(items);
}

} // namespace

// Lets the optional list be a column of the test data tables, which carry their values by meta
// type. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Result)

class TstPesquisaGlobal5Report : public QObject {
    Q_OBJECT

private slots:
    // One dialog serves the whole run, created here and destroyed in cleanupTestCase, while init
    // and cleanup run around each data row. What a row leaves in the widgets is still there for
    // the next, so tests that depend on a widget set it before Open.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void firstSearchOnShow_data();
    void firstSearchOnShow();
    void searchColumnsAndGridPositions_data();
    void searchColumnsAndGridPositions();
    void situationBoxes();
    void multipleSelection_data();
    void multipleSelection();
    void inactiveRowsInRed();
    void parametersResetAfterEveryUse_data();
    void parametersResetAfterEveryUse();
    void failureInsideOpenIsSilent();
    void inativoWithoutAtivoColumn();
    void boundValuesKeptByEverySearch();
    void captionsFollowLanguage();

private:
    // The search text the last user left in the box.
    void leaveSearchText(const QString& text);

    // Built by init and handed by reference to endLookupWorld in cleanup, so each data row has its
    // own.
    std::unique_ptr<LookupWorld> m_world;
};

void TstPesquisaGlobal5Report::initTestCase() {
    QVERIFY(createF_PesquisaGlobal5Report());
}

// The accessor must give null after the destroy, which shows that no stale pointer to the dialog
// is kept.
void TstPesquisaGlobal5Report::cleanupTestCase() {
    destroyF_PesquisaGlobal5Report();
    QVERIFY(!F_PesquisaGlobal5Report());
}

void TstPesquisaGlobal5Report::init() {
    m_world = std::make_unique<LookupWorld>();
}

// An empty text means the row ended well. Anything else fails the row, even when its own checks
// passed, and becomes the failure message.
void TstPesquisaGlobal5Report::cleanup() {
    const QString wrong = endLookupWorld(m_world);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Has to run before Open, because the search queued by the show already uses this text: "allen"
// leaves a single hit and closes the dialog, an empty text lets the list come up. The radio button
// is set as well, so that a row does not inherit the choice of an earlier one.
void TstPesquisaGlobal5Report::leaveSearchText(const QString& text) {
    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    f->Word_Search->setText(text);
    choose(f->RadioMaiuscula);
}

void TstPesquisaGlobal5Report::firstSearchOnShow_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("hideBoxes");
    QTest::addColumn<QString>("leftText");
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<QList<qlonglong>>("rows");
    QTest::addColumn<Result>("result"); // when the dialog closed by itself

    // An empty optional stands for a dialog that stays up and is left with Escape. It differs from
    // an optional holding an empty list, which is a confirmed choice of nothing.
    const Result open;
    // Items 3 and 6 are the inactive ones: the filter leaves 1, 2, 4, 5, 8, and the statement
    // without a flag column brings them back.
    QTest::newRow("ATIVO found: active rows only")
        << kSingle << false << "" << false << "" << true << QList<qlonglong>{1, 2, 4, 5, 8} << open;
    QTest::newRow("no flag column: every row with a name")
        << kNoFlag << false << "" << false << "" << false << QList<qlonglong>{1, 2, 3, 4, 5, 6, 8}
        << open;
    QTest::newRow("boxes hidden: the filter still applies")
        << kSingle << false << "" << true << "" << true << QList<qlonglong>{1, 2, 4, 5, 8} << open;
    QTest::newRow("flag named in lower case still filters")
        << kSingle << false << "ativo" << false << "" << true << QList<qlonglong>{1, 2, 4, 5, 8}
        << open;
    // A single hit gives back every field of the row as text, in the order of the SELECT, not just
    // the one named by ResultField. The rows column is empty because no step looks at the grid in
    // this case.
    QTest::newRow("single hit on show closes with the row")
        << kSingle << false << "" << false << "allen" << true << QList<qlonglong>{}
        << Result(QStringList{"2", "Parafuso allen M6", "1"});
    // The same hit gives four values here, with the constant 0 of SEL in front: the row comes back
    // although nobody ticked it.
    QTest::newRow("single hit in multiple selection: SEL first")
        << kMultiple << true << "" << false << "allen" << true << QList<qlonglong>{}
        << Result(QStringList{"0", "2", "Parafuso allen M6", "1"});
}

void TstPesquisaGlobal5Report::firstSearchOnShow() {
    QFETCH(QString, sql);
    QFETCH(bool, multiple);
    QFETCH(QString, flag);
    QFETCH(bool, hideBoxes);
    QFETCH(QString, leftText);
    QFETCH(bool, panelShown);
    QFETCH(QList<qlonglong>, rows);
    QFETCH(Result, result);

    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    leaveSearchText(leftText);
    // The boxes are left the wrong way round on purpose. Finding active ticked and inactive clear
    // afterwards proves that Open sets them itself and does not keep what the last use left.
    f->chkAtivos->setChecked(false);
    f->chkInativos->setChecked(true);
    f->parametrosPesquisa.Sql = sql;
    f->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    f->parametrosPesquisa.nomeCampoAtivo = flag;
    f->parametrosPesquisa.EscondeCheckAtivoInativo = hideBoxes;

    // The start values are the opposite of what a filtered dialog should show, so a step that
    // never ran cannot pass for a good result.
    bool panel = false, boxes = false, ativos = false, inativos = true;
    QList<qlonglong> shown;
    ModalDriver driver;
    // A step is queued only where the dialog stays up to be driven. In the single hit rows Open
    // returns by itself.
    if (!result) {
        // The step only gathers values, and they are compared after Open has returned. A failed
        // check inside the lambda leaves just the lambda, before the Escape that ends the modal
        // dialog.
        driver.whenModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            // The window can be active before the queued search has run, so the rows are read only
            // once the filter is in the query.
            QTRY_VERIFY(searched(f->Query));
            panel = f->pnlAtivo->isVisible();
            boxes = f->chkAtivos->isVisible() && f->chkInativos->isVisible();
            ativos = f->chkAtivos->isChecked();
            inativos = f->chkInativos->isChecked();
            shown = codes(f->Query);
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        });
    }
    const Result got = f->Open();
    QVERIFY(driver.finished());

    if (result) {
        QCOMPARE(got, result);
        return;
    }
    QVERIFY(!got);
    QCOMPARE(panel, panelShown);
    // The panel and its boxes are separate matters: with the boxes hidden the panel still shows
    // and the boxes keep their ticks, which the filter goes by.
    if (panelShown) {
        QCOMPARE(boxes, !hideBoxes);
        QVERIFY(ativos);
        QVERIFY(!inativos);
    }
    QCOMPARE(shown, rows);
}

void TstPesquisaGlobal5Report::searchColumnsAndGridPositions_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QStringList>("offered");
    // Field bound to each grid position 0..3 and whether it shows.
    QTest::addColumn<QStringList>("bound");
    QTest::addColumn<QList<bool>>("visible");

    // Position 0 is reserved for the tick column. Without SEL it stays unbound and hidden, and
    // codigo still starts at position 1, so both modes share the same layout.
    QTest::newRow("single selection")
        << kSingle << false << "" << QStringList{"codigo", "nome"}
        << QStringList{"", "codigo", "nome", "ativo"} << QList<bool>{false, true, true, false};
    QTest::newRow("multiple selection")
        << kMultiple << true << "" << QStringList{"codigo", "nome"}
        << QStringList{"sel", "codigo", "nome", "ativo"} << QList<bool>{true, true, true, false};
    // The lower case name still filters, as the first search test shows, but here ativo is offered
    // for searching and stays visible at position 3, where the default flag name hides it.
    QTest::newRow("flag in lower case stays a search column")
        << kSingle << false << "ativo" << QStringList{"codigo", "nome", "ativo"}
        << QStringList{"", "codigo", "nome", "ativo"} << QList<bool>{false, true, true, true};
    QTest::newRow("no flag column")
        << kNoFlag << false << "" << QStringList{"codigo", "nome"}
        << QStringList{"", "codigo", "nome", ""} << QList<bool>{false, true, true, false};
}

void TstPesquisaGlobal5Report::searchColumnsAndGridPositions() {
    QFETCH(QString, sql);
    QFETCH(bool, multiple);
    QFETCH(QString, flag);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, bound);
    QFETCH(QList<bool>, visible);

    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    leaveSearchText(QString());
    f->parametrosPesquisa.Sql = sql;
    f->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    f->parametrosPesquisa.nomeCampoAtivo = flag;
    // DefaultField 1 must come out as codigo in every row, with or without SEL in front, so it
    // counts from one over the offered columns and not over the fields of the statement.
    f->parametrosPesquisa.DefaultField = 1;
    f->parametrosPesquisa.DefaultOperator = 4;

    QStringList items, fields, hiddenBeyond;
    QList<bool> shown;
    QString selCaption, column, op, activeBinding;
    bool selectionBar = false;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        items = comboItems(f->ComboBox1);
        column = f->ComboBox1->currentText().toLower();
        op = f->ComboBox2->currentData().toString();
        for (int i = 0; i <= 3; ++i) {
            fields << f->DBGrid1->fieldNameOf(i).toLower();
            shown << f->DBGrid1->isColumnVisible(i);
        }
        // Positions past 3, up to ActiveColumn, must stay hidden. Visible ones are collected by
        // number so that a failure names them.
        for (int i = 4; i <= TF_PesquisaGlobal5Report::ActiveColumn; ++i) {
            if (f->DBGrid1->isColumnVisible(i))
                hiddenBeyond << QString::number(i);
        }
        activeBinding = f->DBGrid1->fieldNameOf(TF_PesquisaGlobal5Report::ActiveColumn);
        selCaption = f->DBGrid1->column(0).caption;
        selectionBar = f->pnlMultiplasSelecao->isVisible();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(!f->Open());
    QVERIFY(driver.finished());

    QCOMPARE(items, offered);
    QCOMPARE(column, QStringLiteral("codigo"));
    QCOMPARE(op, QStringLiteral("="));
    QCOMPARE(fields, bound);
    QCOMPARE(shown, visible);
    QVERIFY2(hiddenBeyond.isEmpty(), qPrintable(hiddenBeyond.join(QLatin1Char(','))));
    QCOMPARE(selectionBar, multiple);
    // The tick column must carry no title, not even the field name SEL.
    if (multiple)
        QCOMPARE(selCaption, QString());
    // The flag is bound at ActiveColumn even where it is hidden from the user. Without a flag in
    // the statement that position has no field.
    QCOMPARE(activeBinding.toUpper(), sql == kNoFlag ? QString() : QStringLiteral("ATIVO"));
}

void TstPesquisaGlobal5Report::situationBoxes() {
    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    leaveSearchText(QString());
    f->parametrosPesquisa.Sql = kSingle;
    MessageRecorder messages;
    QList<QList<qlonglong>> steps;
    QStringList texts;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QTRY_VERIFY(searched(f->Query));
        // The rows are read straight after each click, with no wait, so a click on a box must
        // finish its search before it returns.
        steps << codes(f->Query);
        QTest::mouseClick(f->chkInativos, Qt::LeftButton); // both
        steps << codes(f->Query);
        QTest::mouseClick(f->chkAtivos, Qt::LeftButton); // inactive only
        steps << codes(f->Query);
        QTest::mouseClick(f->chkInativos, Qt::LeftButton); // none: refused
        steps << codes(f->Query);
        // Taken while the dialog is still up, so the list holds what the clicks caused and nothing
        // that closing might add.
        texts = messages.texts();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(!f->Open());
    QVERIFY(driver.finished());

    // The last two lists are equal: refusing to clear both boxes leaves the inactive rows 3 and 6
    // on show.
    QCOMPARE(steps,
             (QList<QList<qlonglong>>{{1, 2, 4, 5, 8}, {1, 2, 3, 4, 5, 6, 8}, {3, 6}, {3, 6}}));
    QCOMPARE(texts,
             QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
    QCOMPARE(messages.last().kind, Dialogs::Kind::Information);
}

// Each row is a small script, played in order by multipleSelection. Row numbers count from 0 over
// the grid as it stands at that moment: "tick 3" on 1, 2, 4, 5, 8 ticks item 5.
void TstPesquisaGlobal5Report::multipleSelection_data() {
    QTest::addColumn<QStringList>("gestures");
    QTest::addColumn<int>("resultField");
    QTest::addColumn<Result>("result");

    // The active rows on show: 1, 2, 4, 5, 8.
    QTest::newRow("nothing ticked: an empty list")
        << QStringList{"ok"} << 1 << Result(QStringList{});
    QTest::newRow("one row ticked") << QStringList{"tick 1", "ok"} << 1 << Result(QStringList{"2"});
    QTest::newRow("ticked twice is unticked")
        << QStringList{"tick 1", "tick 1", "tick 3", "ok"} << 1 << Result(QStringList{"5"});
    QTest::newRow("select all after a search")
        << QStringList{"search parafuso", "all", "ok"} << 1 << Result(QStringList{"1", "2"});
    // The same two ticked rows as above, read from field 2, so nome comes back in place of codigo.
    QTest::newRow("another result column")
        << QStringList{"search parafuso", "all", "ok"} << 2
        << Result(QStringList{"Parafuso sextavado M8", "Parafuso allen M6"});
    // Row 0 is item 1. Inverting drops it and ticks the other four rows on show; the inactive
    // items 3 and 6 are not in the grid and stay out.
    QTest::newRow("invert") << QStringList{"tick 0", "invert", "ok"} << 1
                            << Result(QStringList{"2", "4", "5", "8"});
    QTest::newRow("deselect all") << QStringList{"all", "none", "ok"} << 1 << Result(QStringList{});
    // The ticks belong to the rows of one search. Items 1 and 2 are found again by the second
    // search, yet come back unticked, so OK gives an empty list.
    QTest::newRow("a new search clears the ticks")
        << QStringList{"all", "search parafuso", "ok"} << 1 << Result(QStringList{});
    // The double click on row 2 ticks item 4, adds it to item 1 and closes the dialog, so it has
    // to be the last gesture.
    QTest::newRow("double click ticks and confirms")
        << QStringList{"tick 0", "dblclick 2"} << 1 << Result(QStringList{"1", "4"});
    // Escape throws the ticks away and gives an empty optional, not an empty list.
    QTest::newRow("cancel") << QStringList{"all", "esc"} << 1 << Result();
}

void TstPesquisaGlobal5Report::multipleSelection() {
    QFETCH(QStringList, gestures);
    QFETCH(int, resultField);
    QFETCH(Result, result);

    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    leaveSearchText(QString());
    f->parametrosPesquisa.Sql = kMultiple;
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    f->parametrosPesquisa.ResultField = resultField;
    f->parametrosPesquisa.DefaultOperator = 1;

    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QTRY_VERIFY(searched(f->Query));
        for (const QString& gesture : gestures) {
            // Everything after the first space is the argument; a gesture of one word has an empty
            // one. The final branch takes whatever matched nothing before it, so a misspelt
            // gesture acts as "esc" and shows up as a cancelled result.
            const QString argument = gesture.section(QLatin1Char(' '), 1);
            if (gesture.startsWith(QLatin1String("tick ")))
                clickCell(f->DBGrid1, argument.toInt(), TF_PesquisaGlobal5Report::SelectionColumn);
            else if (gesture.startsWith(QLatin1String("search ")))
                typeAndEnter(f->Word_Search, argument);
            else if (gesture == QLatin1String("all"))
                QTest::mouseClick(f->b_SelecionarTodos, Qt::LeftButton);
            else if (gesture == QLatin1String("none"))
                QTest::mouseClick(f->b_DesmarcarTodos, Qt::LeftButton);
            else if (gesture == QLatin1String("invert"))
                QTest::mouseClick(f->b_InverterSelecao, Qt::LeftButton);
            else if (gesture.startsWith(QLatin1String("dblclick ")))
                doubleClickRow(f->DBGrid1, argument.toInt(), 2);
            else if (gesture == QLatin1String("ok"))
                QTest::mouseClick(f->B_OK, Qt::LeftButton);
            else
                QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        }
    });
    const Result got = f->Open();
    QVERIFY(driver.finished());
    QCOMPARE(got, result);
}

void TstPesquisaGlobal5Report::inactiveRowsInRed() {
    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    leaveSearchText(QString());
    QList<QColor> withFlag, withoutFlag;
    QColor selectedBackground;
    ModalDriver driver;
    // Reads the text colour the model gives for column 2 of each record, so the list has one entry
    // per row in grid order. It waits for the search first, since an earlier read could find no
    // rows.
    const auto colours = [&](QList<QColor>& out) {
        QTRY_VERIFY(searched(f->Query));
        for (int row = 0; row < f->Query->recordCount(); ++row) {
            out << f->DBGrid1->model()
                       ->index(row, 2)
                       .data(Qt::ForegroundRole)
                       .value<QBrush>()
                       .color();
        }
    };
    driver
        .whenModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            // The click below adds the inactive rows to the first result, so that result has to be
            // there before it.
            QTRY_VERIFY(searched(f->Query));
            QTest::mouseClick(f->chkInativos, Qt::LeftButton);
            colours(withFlag);
            // The current row: white on dark blue whatever its flag.
            clickCell(f->DBGrid1, 2, 2);
            // Row 2 is item 3, an inactive one, so its model colour is red. The highlight is
            // painted and not taken from the text colour, so it is read from a grabbed picture,
            // two pixels inside the right edge of the cell at half its height.
            const QImage image = f->DBGrid1->viewport()->grab().toImage();
            const QRect cell = f->DBGrid1->visualRect(f->DBGrid1->model()->index(2, 2));
            selectedBackground = image.pixelColor(cell.right() - 2, cell.center().y());
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        })
        .whenModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            colours(withoutFlag);
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        });
    f->parametrosPesquisa.Sql = kSingle;
    QVERIFY(!f->Open());
    // The statement has to be set again because each Open clears the parameters. It picks the two
    // inactive items but leaves ativo out, so both rows must stay black: the colour follows the
    // flag in the result, not the item.
    f->parametrosPesquisa.Sql = QStringLiteral(
        "SELECT codigo, nome, valor FROM vorta.t_item WHERE codigo IN (3, 6) ORDER BY codigo");
    QVERIFY(!f->Open());
    QVERIFY(driver.finished());

    const QColor black(Qt::black), red(Qt::red);
    // Rows 1, 2, 3, 4, 5, 6, 8: items 3 and 6 are inactive.
    QCOMPARE(withFlag, (QList<QColor>{black, black, red, black, black, red, black}));
    QCOMPARE(withoutFlag, (QList<QColor>{black, black}));
    QCOMPARE(selectedBackground, QColor(10, 36, 106));
}

// The three ways out of the dialog; each must leave the parameters as if it had never been used.
void TstPesquisaGlobal5Report::parametersResetAfterEveryUse_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("window closed") << "close";
}

void TstPesquisaGlobal5Report::parametersResetAfterEveryUse() {
    QFETCH(QString, ending);

    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    leaveSearchText(QString());
    // A reference, so the checks after Open look at the dialog's own parameters and not at a copy
    // taken before the reset.
    TParametrosPesquisa& p = f->parametrosPesquisa;
    // The copy is needed because replace changes the string in place. The added condition gives
    // the bound value x something to do: with 1 it leaves out item 1 and keeps several rows, so
    // the dialog stays up to be closed.
    p.Sql = QString(kMultiple).replace(QStringLiteral(" ORDER BY"),
                                       QStringLiteral(" WHERE codigo > :x ORDER BY"));
    p.ResultField = 2;
    p.DefaultField = 1;
    p.DefaultOperator = 4;
    p.nomeCampoAtivo = QStringLiteral("ATIVO");
    p.Style = pgSingle;
    p.utilizaMultiplasSelecao = true;
    p.EscondeCheckAtivoInativo = true;
    p.Valores = {{QStringLiteral("x"), 1}};
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QTRY_VERIFY(searched(f->Query));
        if (ending == QLatin1String("ok"))
            QTest::mouseClick(f->B_OK, Qt::LeftButton);
        else if (ending == QLatin1String("esc"))
            QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
        else
            f->close();
    });
    const Result got = f->Open();
    QVERIFY(driver.finished());
    // OK with nothing ticked still gives a list, an empty one, so the optional is set. The other
    // two endings give none.
    QCOMPARE(bool(got), ending == QLatin1String("ok"));

    // The defaults each use starts from. Fields whose default matters to a test, such as
    // ResultField 1, can be left alone only because of this reset.
    QCOMPARE(p.Sql, QString());
    QCOMPARE(p.ResultField, 1);
    QCOMPARE(p.DefaultField, 2);
    QCOMPARE(p.DefaultOperator, 3);
    QCOMPARE(p.nomeCampoAtivo, QString());
    QCOMPARE(p.Style, pgWordSearch);
    QVERIFY(!p.utilizaMultiplasSelecao);
    QVERIFY(!p.EscondeCheckAtivoInativo);
    QVERIFY(p.Valores.isEmpty());
}

// No driver step is queued, since Open has to come back without a modal dialog. A statement that
// cannot be opened counts as a cancel: no result, no message, nothing visible, and the parameters
// are still reset.
void TstPesquisaGlobal5Report::failureInsideOpenIsSilent() {
    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    MessageRecorder messages;
    f->parametrosPesquisa.Sql = QStringLiteral("SELECT nada FROM vorta.nao_existe");
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QVERIFY(!f->Open());
    QVERIFY(messages.isEmpty());
    QVERIFY(!f->isVisible());
    QCOMPARE(f->parametrosPesquisa.Sql, QString());
    QVERIFY(!f->parametrosPesquisa.utilizaMultiplasSelecao);
}

void TstPesquisaGlobal5Report::inativoWithoutAtivoColumn() {
    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    leaveSearchText(QString());
    MessageRecorder messages;
    // The word ativo stands in the statement, but the result names that column inativo.
    f->parametrosPesquisa.Sql =
        QStringLiteral("SELECT codigo, nome, ativo AS inativo FROM vorta.t_item ORDER BY codigo");
    bool panel = false;
    QStringList items;
    QList<qlonglong> shown;
    bool stayed = false;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // The wait is on the message instead of on searched(), because this search fails and the
        // message is the sign that it has run.
        QTRY_COMPARE(messages.count(), 1);
        stayed = f->isVisible();
        panel = f->pnlAtivo->isVisible();
        items = comboItems(f->ComboBox1);
        shown = codes(f->Query);
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(!f->Open());
    QVERIFY(driver.finished());

    // The statement speaks of ATIVO, so the filter is on; the search fails on the missing
    // column, the error reaches the user and the dialog stays, its grid empty.
    QVERIFY(stayed);
    QVERIFY(panel);
    // The alias is not the flag name, so it is offered like any other column.
    QCOMPARE(items, (QStringList{"codigo", "nome", "inativo"}));
    QVERIFY2(messages.last().text.contains(QStringLiteral("ATIVO")),
             qPrintable(messages.last().text));
    QCOMPARE(messages.last().kind, Dialogs::Kind::Error);
    QCOMPARE(shown, QList<qlonglong>{});
}

void TstPesquisaGlobal5Report::captionsFollowLanguage() {
    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    struct Expected {
        int language;
        QString active, inactive, invert, find;
    };
    // Portuguese comes last, which leaves the dialog in the language that the message text in
    // situationBoxes is written in.
    const QList<Expected> table = {
        {Language::Spanish, "Activos", "Inactivos", "Invertir selección", "&Localizar"},
        {Language::English, "Active", "Inactive", "Invert selection", "&Find"},
        {Language::Portuguese, "Ativos", "Inativos", "Inverter Seleção", "&Localizar"},
    };
    for (const Expected& e : table) {
        Language::setActive(e.language);
        // The captions may change some time after the language does, so the first one is waited
        // for. The rest are then compared at once, and so must have changed with it. The dialog is
        // not opened for this.
        QTRY_COMPARE(f->chkAtivos->text(), e.active);
        QCOMPARE(f->chkInativos->text(), e.inactive);
        QCOMPARE(f->b_InverterSelecao->toolTip(), e.invert);
        QCOMPARE(f->B_Localiza->text(), e.find);
    }
    // Longer captions, such as the Spanish ones, must not have changed the size of the dialog.
    QCOMPARE(f->size(), QSize(526, 380));
}

void TstPesquisaGlobal5Report::boundValuesKeptByEverySearch() {
    TF_PesquisaGlobal5Report* f = F_PesquisaGlobal5Report();
    leaveSearchText(QString());
    TParametrosPesquisa& p = f->parametrosPesquisa;
    p.Sql = QStringLiteral("SELECT 0 AS SEL, codigo, nome FROM vorta.t_peca "
                           "WHERE empresa = :empresa ORDER BY codigo");
    // The name is given in upper case while the statement has :empresa, so parameter names must
    // match whatever their case.
    p.Valores = {{QStringLiteral("EMPRESA"), 1}};
    p.utilizaMultiplasSelecao = true;
    p.ResultField = 1;
    QList<qlonglong> atShow, found;
    ModalDriver driver;
    driver.whenModal([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QTRY_VERIFY(searched(f->Query));
        atShow = codes(f->Query);
        // MatchFixedString ignores case, so the entry is found whether the field is listed as nome
        // or NOME.
        f->ComboBox1->setCurrentIndex(
            f->ComboBox1->findText(QStringLiteral("nome"), Qt::MatchFixedString));
        f->ComboBox2->setCurrentIndex(Contendo);
        // The second search runs a new statement in the same dialog, and :empresa needs its value
        // again there. Had it been bound for the first search only, this one could not find its
        // rows.
        typeAndEnter(f->Word_Search, QStringLiteral("desconto"));
        found = codes(f->Query);
        // Select all covers just the rows of the last search: items 1 and 2 are ticked, while item
        // 3, on show at first, is not in the result.
        QTest::mouseClick(f->b_SelecionarTodos, Qt::LeftButton);
        QTest::mouseClick(f->B_OK, Qt::LeftButton);
    });
    const Result got = f->Open();
    QVERIFY(driver.finished());
    QCOMPARE(atShow, (QList<qlonglong>{1, 2, 3}));
    QCOMPARE(found, (QList<qlonglong>{1, 2}));
    QCOMPARE(got, Result(QStringList{"1", "2"}));
}

// The widgets need an application object, which this main function creates. The moc output is
// included below it because the class with its Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TstPesquisaGlobal5Report)
#include "tst_pesquisaglobal5report.moc"
