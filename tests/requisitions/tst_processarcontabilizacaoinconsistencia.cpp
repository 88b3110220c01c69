// The accounting-inconsistency report as the user meets it: the grid of what the on-line
// accounting could not post, the print-out on A4, the captions in three languages, and the
// error form opening it for a CTB_ONLINE error.
#include "Application.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbGrid.h"
#include "Language.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "PdfFile.h"
#include "Query.h"
#include "Report.h"
#include "TestDatabase.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "UiChecks.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vorta;
using vorta::test::ModalDriver;
using vorta::test::PdfFile;
using vorta::test::TestDatabase;

namespace {

// Drives the inconsistency form against an empty test database whose rows each test inserts
// itself. The form finds that database through a shared alias, so init() registers the alias
// before a test builds a form, and cleanup() removes it before the database goes. Most tests show
// the form and read the grid through its model, while the print test clicks the button and reads
// the resulting PDF. The last test starts from a thrown database error and meets the report as a
// modal window. Session company, active language and error form are shared state, set or reset
// around each test.
const QString kDataBase = QStringLiteral("Data_Base");

// An error text of LENGTH characters made of numbered words ("ação01 ação02 ..."), accented so
// that a cut counted in bytes instead of characters shows.
QString errorText(int length) {
    QString text;
    // A word with its blank takes 7 characters, so length 40 builds six words (42 characters) and
    // the cut leaves "ação0" at the end. From 100 on the number has three digits, because the
    // width of 2 is only a minimum.
    for (int i = 1; text.size() < length; ++i)
        text += QStringLiteral("ação%1 ").arg(i, 2, 10, QLatin1Char('0'));
    return text.left(length);
}

// One row of vorta_fis.inconsistencia_contabilizacao, its members in the order insert() binds
// them.
struct Row {
    int empresa;
    QDate data;
    qlonglong chave;
    QString especie;
    QString documento;
    QString erro;
};

// Reads the display role, so it returns the text as the grid presents it, cut included; the
// query's valueAt() gives the uncut value.
QString cell(const DbGrid* grid, int row, int column) {
    return grid->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QStringList captions(const DbGrid* grid) {
    QStringList list;
    for (int c = 0; c < grid->columnCount(); ++c)
        list << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return list;
}

// Object names of the toolbar's direct children from left to right. Call it on a shown form, since
// the positions come from the layout.
QStringList toolbarOrder(const TF_ProcessarContabilizacaoInconsistencia& form) {
    QList<QWidget*> items;
    // isHidden() tells whether the item itself was hidden, whatever the state of its parents.
    for (QWidget* w : form.ToolBar1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            items << w;
    // findChildren() returns the items in child order, which need not be their order on screen.
    std::sort(items.begin(), items.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    QStringList names;
    for (QWidget* w : items)
        names << w->objectName();
    return names;
}

} // namespace

class TstProcessarContabilizacaoInconsistencia : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row too, so no row sees what another one
    // inserted.
    void init();
    void cleanup();

    void looksAsDesigned();
    void gridShowsTheRows_data();
    void gridShowsTheRows();
    void headerNamesCompanyAndPeriod_data();
    void headerNamesCompanyAndPeriod();
    void printsTheReportOnA4_data();
    void printsTheReportOnA4();
    void captionsFollowTheLanguage_data();
    void captionsFollowTheLanguage();
    void errorFormOpensTheReport_data();
    void errorFormOpensTheReport();

private:
    // Valid only between init() and cleanup(); outside them m_tdb is null.
    Database& db() { return m_tdb->db(); }
    void insert(const QList<Row>& rows);
    void setCompany(const QVariant& company);
    QString serverDate();

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<vorta::test::ModalWatchdog> m_watchdog;
    // Lives as long as the test object, so the PDFs of all print rows share it and need different
    // names.
    QTemporaryDir m_dir;
};

void TstProcessarContabilizacaoInconsistencia::init() {
    // Seeded empty: the tests count rows and totals exactly, so whatever is in the tables must
    // come from the test itself.
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    DatabaseAliases::set(kDataBase, db());
    const QString empresa = QStringLiteral(
        "INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (?, ?)");
    db().exec(empresa, {7, QStringLiteral("Comércio de Peças Serra Ltda")});
    db().exec(empresa, {8, QStringLiteral("Oficina Central S.A.")});
    // Company 7 is the session's company unless a test sets another; the print test relies on its
    // name in the page header.
    setCompany(7);
    m_watchdog = std::make_unique<vorta::test::ModalWatchdog>();
}

void TstProcessarContabilizacaoInconsistencia::cleanup() {
    // Both answers are read before the watchdog is destroyed and checked only at the end: a
    // failing QVERIFY2 returns at once and would skip the rest of the teardown.
    const bool watchdogFired = m_watchdog->fired();
    const QStringList closed = m_watchdog->closed();
    m_watchdog.reset();
    // The report factory and the error form are global, so what errorFormOpensTheReport() sets up
    // would otherwise reach the next test.
    TF_Erro::setInconsistencyReportFactory({});
    destroyErrorForm();
    Language::setActive(Language::Portuguese);
    // The alias goes before the database it refers to.
    DatabaseAliases::remove(kDataBase);
    m_tdb.reset();
    QVERIFY2(!watchdogFired, qPrintable(closed.join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// Writes the rows in the order given and commits them together. An empty list is fine and leaves
// the table empty, as the print test's first case needs.
void TstProcessarContabilizacaoInconsistencia::insert(const QList<Row>& rows) {
    TransactionGuard transaction(db());
    for (const Row& r : rows)
        db().exec(
            QStringLiteral("INSERT INTO vorta_fis.inconsistencia_contabilizacao "
                           "(codigo_empresa, data, chave, especie, documento, "
                           "descricao_erro) VALUES (?, ?, ?, ?, ?, ?)"),
            {r.empresa, QDateTime(r.data, QTime(0, 0)), r.chave, r.especie, r.documento, r.erro});
    transaction.commit();
}

// A null QVariant is passed on as NULL and stands for a session without a company.
void TstProcessarContabilizacaoInconsistencia::setCompany(const QVariant& company) {
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {company});
}

// Today by the database's clock, in the form the report prints it. The period is compared with
// this date and not with the local one, as the two clocks may differ.
QString TstProcessarContabilizacaoInconsistencia::serverDate() {
    return Database::fromDb(db().scalar(QStringLiteral("SELECT sysdate()")))
        .toDateTime()
        .toString(QStringLiteral("dd/MM/yyyy"));
}

void TstProcessarContabilizacaoInconsistencia::looksAsDesigned() {
    TF_ProcessarContabilizacaoInconsistencia form;
    QCOMPARE(form.objectName(), QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    QCOMPARE(form.size(), QSize(885, 560));
    QVERIFY(!form.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes would pin the window even with the right flags.
    QVERIFY(form.minimumSize() != form.maximumSize());

    form.show();
    // Toolbar positions and the width of the stretched column are settled only once the window is
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(toolbarOrder(form),
             QStringList({"Panel_Separator_1", "B_Sair", "ToolButton1", "B_Imprime"}));
    QCOMPARE(form.B_Imprime->text(), QStringLiteral("&Imprime"));
    QCOMPARE(form.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    // The lookups by object name must lead to the same objects as the members, so a wrong name or
    // parent shows here.
    QCOMPARE(form.findChild<QWidget*>(QStringLiteral("B_Imprime")), form.B_Imprime);
    QCOMPARE(form.findChild<Query*>(QStringLiteral("Q_Inconsistencia")), form.Q_Inconsistencia);
    QCOMPARE(form.findChild<Report*>(QStringLiteral("Relatorio")), form.Relatorio);

    // Opened with the form, on the shared database.
    QVERIFY(form.Q_Inconsistencia->isActive());
    QCOMPARE(form.Q_Inconsistencia->databaseName(), kDataBase);

    const DbGrid* grid = form.cxGrid1DBTableView1;
    QCOMPARE(grid->dataSource()->dataSet(), form.Q_Inconsistencia);
    QCOMPARE(captions(grid),
             QStringList({"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    const QStringList fields{"CODIGO_EMPRESA", "DATA",      "CHAVE",
                             "ESPECIE",        "DOCUMENTO", "DESCRICAO"};
    const int widths[] = {76, 74, 69, 126, 146};
    int fixed = 0;
    for (int c = 0; c < fields.size(); ++c) {
        // Upper-cased, so the case in which the field names arrive does not matter. The last
        // column is bound to DESCRICAO, the shortened text, and not to DESCRICAO_ERRO.
        QCOMPARE(grid->fieldNameOf(c).toUpper(), fields[c]);
        const auto alignment =
            grid->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        // The mask drops the vertical bits, leaving only the horizontal alignment to compare.
        QCOMPARE(alignment & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
        // Only the first five columns have a fixed width, 491 pixels in all; the sixth depends on
        // the viewport and is checked after the loop.
        if (c < 5) {
            QCOMPARE(grid->horizontalHeader()->sectionSize(c), widths[c]);
            fixed += widths[c];
        }
    }
    // The description fills the rest of the grid's width.
    QCOMPARE(fixed + grid->horizontalHeader()->sectionSize(5), grid->viewport()->width());
    QVERIFY(grid->isFooterVisible());
    // The footer counts rows and shows a zero for the empty table rather than staying blank.
    QCOMPARE(grid->footerText(0), QStringLiteral("Total:0"));
    form.close();
}

void TstProcessarContabilizacaoInconsistencia::gridShowsTheRows_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("short text whole") << 40;
    // 250 and 251 sit on either side of the limit: the first must come through whole, the second
    // must lose exactly one character.
    QTest::newRow("exactly 250 characters") << 250;
    QTest::newRow("251 characters: cut") << 251;
    QTest::newRow("the column's 4000: cut") << 4000;
}

void TstProcessarContabilizacaoInconsistencia::gridShowsTheRows() {
    QFETCH(int, length);
    const QString erro = errorText(length);
    // Out of order on purpose: the grid sorts by date, then kind.
    insert({{8, QDate(2024, 5, 3), 900, "NF SAÍDA", "000.045.118", "Histórico 27 ausente."},
            {7, QDate(2024, 5, 2), 48217, "REQUISIÇÃO", "RM 0088", erro},
            {7, QDate(2024, 5, 2), 48213, "NF ENTRADA", "000.123.456", "Conta sem rateio."}});

    TF_ProcessarContabilizacaoInconsistencia form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const DbGrid* grid = form.cxGrid1DBTableView1;
    QCOMPARE(grid->model()->rowCount(), 3);
    // Key 48213 was inserted last but comes first: it shares 2 May with 48217, and "NF ENTRADA"
    // sorts before "REQUISIÇÃO".
    const QStringList first{"7",          "02/05/2024",  "48213",
                            "NF ENTRADA", "000.123.456", "Conta sem rateio."};
    for (int c = 0; c < first.size(); ++c)
        QCOMPARE(cell(grid, 0, c), first[c]);
    QCOMPARE(cell(grid, 1, 3), QStringLiteral("REQUISIÇÃO"));
    QCOMPARE(cell(grid, 2, 3), QStringLiteral("NF SAÍDA"));
    // A row of company 8 appears although the session is on company 7: the grid is not limited to
    // the session's company.
    QCOMPARE(cell(grid, 2, 0), QStringLiteral("8"));

    const QString shown = cell(grid, 1, 5);
    // 40 characters stay 40, while 251 and 4000 both come out as 250.
    QCOMPARE(shown.size(), std::min(length, 250));
    QCOMPARE(shown, erro.left(250));
    // The query still holds the whole text for the print-out.
    QCOMPARE(
        form.Q_Inconsistencia
            ->valueAt(1,
                      form.Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO_ERRO")).index())
            .toString(),
        erro);
    QCOMPARE(grid->footerText(0), QStringLiteral("Total:3"));
    form.close();
}

void TstProcessarContabilizacaoInconsistencia::headerNamesCompanyAndPeriod_data() {
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QString>("name");
    QTest::newRow("a to z upper-cased, accents kept")
        << QVariant(7) << QStringLiteral("COMéRCIO DE PEçAS SERRA LTDA");
    QTest::newRow("another company") << QVariant(8) << QStringLiteral("OFICINA CENTRAL S.A.");
    QTest::newRow("company 0: every company") << QVariant(0) << QStringLiteral("<Todas>");
    QTest::newRow("no company in the session") << QVariant() << QStringLiteral("<Todas>");
}

void TstProcessarContabilizacaoInconsistencia::headerNamesCompanyAndPeriod() {
    QFETCH(QVariant, company);
    QFETCH(QString, name);
    // Set before the screen is built, so that the header texts are made with this company.
    setCompany(company);
    const auto form = makeScreen<TF_ProcessarContabilizacaoInconsistencia>();
    QCOMPARE(form->sEmpresaContabil, name);
    const QString today = serverDate();
    // The period starts and ends on the server's current day, for example "10/06/2024 a
    // 10/06/2024".
    QCOMPARE(form->sPeriodoContabil, today + QStringLiteral(" a ") + today);
}

void TstProcessarContabilizacaoInconsistencia::printsTheReportOnA4_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("longRow"); // the row with an error text of 600 characters, or -1
    QTest::addColumn<int>("pages");
    QTest::newRow("no rows: one page of headers") << 0 << -1 << 1;
    QTest::newRow("three rows, one text long") << 3 << 1 << 1;
    // Row numbers count from 0: row 140 is dated 20/05/2024, has key 50140 and document DOC-0140.
    QTest::newRow("150 rows over three pages") << 150 << 140 << 3;
}

// Prints through the button as a user would, but into a file, then checks the frame of each page,
// the order of the rows and the wrapped long text.
void TstProcessarContabilizacaoInconsistencia::printsTheReportOnA4() {
    if (!PdfFile::toolsAvailable())
        QSKIP("poppler-utils are not installed");
    QFETCH(int, rows);
    QFETCH(int, longRow);
    QFETCH(int, pages);
    const QString longText = errorText(600);
    QList<Row> fixture;
    // Each row is one day later than the one before, so the query's sort by date keeps the
    // fixture's order and row i can be looked up by its number.
    for (int i = 0; i < rows; ++i)
        fixture.append({7, QDate(2024, 1, 1).addDays(i), 50000 + i, QStringLiteral("NF ENTRADA"),
                        QStringLiteral("DOC-%1").arg(i, 4, 10, QLatin1Char('0')),
                        i == longRow ? longText : QStringLiteral("Falha %1.").arg(i)});
    insert(fixture);

    TF_ProcessarContabilizacaoInconsistencia form;
    // The data tag makes the file name, so a row cannot be judged by the PDF of an earlier one.
    const QString path = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    // Must come before the click, which prints to the path set here.
    form.setOutputFile(path);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    form.close();

    const PdfFile pdf(path);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), pages);
    const QString today = serverDate();
    // The issue date is expected from the local clock, unlike the period, which follows the
    // server's.
    const QString printed = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int p = 0; p < pages; ++p) {
        // A4 portrait: 210 × 297 mm.
        QVERIFY(std::abs(pdf.pageSizePt(p).width() - 595.3) < 1);
        // In points of 1/72 inch, 297 mm / 25.4 × 72 is 841.9 and 210 mm gives 595.3; the
        // tolerance of one point absorbs rounding.
        QVERIFY(std::abs(pdf.pageSizePt(p).height() - 841.9) < 1);
        // The gaps between a page's texts depend on how they are extracted, so the patterns below
        // accept any run of white space between label and value.
        const QString page = pdf.page(p);
        QVERIFY2(page.contains(QStringLiteral("Relação Inconsistências Contabilização")),
                 qPrintable(page));
        QVERIFY(page.contains(
            QRegularExpression(QStringLiteral("Empresa:\\s+COMéRCIO DE PEçAS SERRA LTDA"))));
        // One arg() call fills both places, since it replaces every occurrence of %1.
        QVERIFY(page.contains(QRegularExpression(
            QStringLiteral("Período:\\s+%1 a %1").arg(QRegularExpression::escape(today)))));
        QVERIFY(page.contains(QRegularExpression(
            QStringLiteral("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição"))));
        QVERIFY(page.contains(QStringLiteral("Vorta - Sistemas Corporativos - RB")));
        QVERIFY(page.contains(QRegularExpression(
            QStringLiteral("Emissão:\\s+%1").arg(QRegularExpression::escape(printed)))));
        // The word boundary keeps page 1 from matching a number that merely starts with 1, such as
        // 10.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+%1\\b").arg(p + 1))),
                 qPrintable(page));
    }

    // Every row once, in the query's order, with its fields on one line.
    const QString text = pdf.text();
    // Starts below any valid position, so a match at offset 0 would still count as later.
    int previous = -1;
    for (int i = 0; i < rows; ++i) {
        // For row 0 this looks for 7, 01/01/2024, 50000, NF ENTRADA and DOC-0000, separated only
        // by white space.
        const QString line =
            QStringLiteral("7\\s+%1\\s+%2\\s+NF ENTRADA\\s+DOC-%3")
                .arg(QRegularExpression::escape(
                    QDate(2024, 1, 1).addDays(i).toString(QStringLiteral("dd/MM/yyyy"))))
                .arg(50000 + i)
                .arg(i, 4, 10, QLatin1Char('0'));
        const QRegularExpressionMatch match = QRegularExpression(line).match(text);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        // Each match must start after the previous one, which proves the order across page breaks
        // as well.
        QVERIFY(match.capturedStart() > previous);
        previous = match.capturedStart();
    }
    // The long text prints whole, wrapped: its last words lie well past the grid's 250.
    if (longRow >= 0) {
        // Wrapping puts line breaks and padding between the words; folding all white space into
        // single blanks makes the text searchable again.
        QString flat = text;
        flat.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        // The 600 characters give 86 words, the last one cut to "ação8". The middle word is
        // "ação44", which starts after character 301, and the last but one is "ação85", the last
        // that is complete.
        const QStringList words = longText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY(flat.contains(words.at(words.size() / 2)));
        QVERIFY2(flat.contains(words.at(words.size() - 2)), qPrintable(flat));
    }
}

void TstProcessarContabilizacaoInconsistencia::captionsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts"); // caption, button, hint, report title
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("Spanish") << int(Language::Spanish)
                             << QStringList{"Inconsistencias Contables", "&Imprimir",
                                            "Imprimir el informe",
                                            "Relación de Inconsistencias de Contabilización"}
                             << QStringList{"Empresa", "Fecha",     "Clave",
                                            "Especie", "Documento", "Descripción"};
    QTest::newRow("English") << int(Language::English)
                             << QStringList{"Accounting Inconsistencies", "&Print",
                                            "Print the report", "Accounting Inconsistencies Report"}
                             << QStringList{"Company", "Date",     "Key",
                                            "Type",    "Document", "Description"};
    QTest::newRow("back to Portuguese")
        << int(Language::Portuguese)
        << QStringList{"Inconsistências Contábeis", "&Imprime", "Imprimir o relatório",
                       "Relação Inconsistências Contabilização"}
        << QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
}

// Switches the language under an open form and expects window, button, hint, report title and
// column captions to follow without reopening it.
void TstProcessarContabilizacaoInconsistencia::captionsFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, columns);
    // Open in another language first, so that every row sees a switch while the form is open.
    Language::setActive(language == Language::English ? Language::Spanish : Language::English);
    TF_ProcessarContabilizacaoInconsistencia form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Makes sure the form starts with a different caption; otherwise the wait below could succeed
    // without any switch.
    QVERIFY(form.windowTitle() != texts[0]);
    Language::setActive(language);
    // Waits, since the new texts may arrive through the event loop; once the caption has changed,
    // the others are compared directly.
    QTRY_COMPARE(form.windowTitle(), texts[0]);
    QCOMPARE(form.B_Imprime->text(), texts[1]);
    QCOMPARE(form.B_Imprime->toolTip(), texts[2]);
    // The report's title must follow as well, although nothing is printed here.
    QCOMPARE(form.Relatorio->documentTitle(), texts[3]);
    QCOMPARE(captions(form.cxGrid1DBTableView1), columns);
    form.close();
}

void TstProcessarContabilizacaoInconsistencia::errorFormOpensTheReport_data() {
    QTest::addColumn<bool>("failedPostings");
    QTest::newRow("failed postings: the report shows them") << true;
    QTest::newRow("nothing failed: no window, reset all the same") << false;
}

// Goes the whole way from a thrown error to the report and back: pending postings in, modal
// report, then the flags and the emptied report table.
void TstProcessarContabilizacaoInconsistencia::errorFormOpensTheReport() {
    QFETCH(bool, failedPostings);
    const QString posting = QStringLiteral(
        "INSERT INTO vorta_fis.lancamento_pendente (id_lancamento_pendente, codigo_empresa, data, "
        "chave, especie, documento, mensagem_erro, processado) VALUES (?, 7, ?, ?, ?, ?, ?, ?)");
    const QDateTime day(QDate(2024, 6, 10), QTime(0, 0));
    // This posting has no error message, so it must neither appear in the report nor be marked as
    // processed.
    db().exec(posting, {3, day, 300, "NF ENTRADA", "300", QVariant(), 0}); // posted fine
    // Has a message but is already marked, so it must not be reported a second time.
    db().exec(posting, {4, day, 400, "NF ENTRADA", "400", "Já relatado", 1});
    if (failedPostings) {
        // Inserted before posting 2 but listed after it: both have the same day, and "NF ENTRADA"
        // sorts before "NF SAÍDA".
        db().exec(posting, {1, day, 100, "NF SAÍDA", "100", errorText(300), 0});
        db().exec(posting, {2, day, 200, "NF ENTRADA", "200", "Conta inativa", 0});
    }
    createErrorForm();
    installErrorHandler();
    registerInconsistencyReport();

    // What the user saw in the report before closing it.
    struct Seen {
        QString caption;
        QStringList kinds;
        QString description;
        QString footer;
        // No count can be -1, so the value shows that the step never got as far as the query.
        int processed = -1;
    } seen;
    ModalDriver driver;
    // The step runs inside guard() below, while the report's modal loop is active, so the captured
    // locals are still alive.
    driver.whenModal([&](QWidget* modal) {
        auto* form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal);
        if (!form)
            return;
        const DbGrid* grid = form->cxGrid1DBTableView1;
        seen.caption = form->windowTitle();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            seen.kinds << cell(grid, r, 3);
        // The second row is the NF SAÍDA posting with the 300-character message, so the grid's cut
        // shows here too.
        seen.description = cell(grid, 1, 5);
        seen.footer = grid->footerText(0);
        // Counted while the report is still open: only posting 4, marked from the start, may be
        // found.
        seen.processed =
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_fis.lancamento_pendente "
                                       "WHERE processado = 1"))
                .toInt();
        // Leaving through the exit button ends the modal loop and lets guard() return.
        QTest::mouseClick(form->B_Sair, Qt::LeftButton);
    });

    // guard() hands the exception to the installed handler instead of letting it reach the test;
    // the CTB_ONLINE in the text is what leads to the report.
    guard([] {
        throw DatabaseError(QStringLiteral("ORA-20100: CTB_ONLINE - lançamento não contabilizado"));
    });

    // One modal window was handled when postings had failed, none otherwise.
    QCOMPARE(driver.done(), failedPostings ? 1 : 0);
    // The report takes the place of the error form, which must not appear in either case.
    QVERIFY(!F_Erro->isVisible());
    QVERIFY(F_ProcessarContabilizacaoInconsistencia.isNull()); // released
    if (failedPostings) {
        QCOMPARE(seen.caption, QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(seen.kinds, QStringList({"NF ENTRADA", "NF SAÍDA"}));
        QCOMPARE(seen.description, errorText(300).left(250));
        QCOMPARE(seen.footer, QStringLiteral("Total:2"));
        QCOMPARE(seen.processed, 1); // reported only after the report closed
    }
    // The report's table is empty afterwards in both cases, so the next report does not start with
    // old rows.
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_fis.inconsistencia_contabilizacao"))
            .toInt(),
        0);
    QStringList processed;
    QSqlQuery q = db().exec(QStringLiteral("SELECT id_lancamento_pendente FROM "
                                           "vorta_fis.lancamento_pendente WHERE processado = 1 "
                                           "ORDER BY id_lancamento_pendente"));
    while (q.next())
        processed << QString::number(q.value(0).toLongLong());
    // Postings 1 and 2 were reported and are now marked, 4 was marked before, and 3 stays open
    // because it has no error.
    QCOMPARE(processed, failedPostings ? QStringList({"1", "2", "4"}) : QStringList({"4"}));
}

// The forms are widgets, so this test needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(TstProcessarContabilizacaoInconsistencia)
#include "tst_processarcontabilizacaoinconsistencia.moc"
