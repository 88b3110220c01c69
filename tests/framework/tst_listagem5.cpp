// The listing report of the list screens: a grid turned into columns 10 pixels apart, portrait
// while they fit, landscape when not, columns too wide left out; the page frame with the logo,
// the title and the footer; read back from the PDF it prints.
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DbGrid.h"
#include "Language.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "PdfFile.h"
#include "Query.h"
#include "ReportItems.h"
#include "TestDatabase.h"
#include "U_Listagem5.h"
#include "U_VORTA.h"
#include "UiChecks.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace vorta;
using vorta::test::ModalDriver;
using vorta::test::PdfFile;
using vorta::test::PdfWord;
using vorta::test::TestDatabase;

namespace {

// The page's left margin (10 mm) in points, and design pixels in points.
constexpr double kMarginPt = 10 / 25.4 * 72;
// A design pixel is 1/96 inch and a PDF point 1/72 inch, so one pixel is 72 / 96 = 0.75 points.
constexpr double kPtPerPx = 0.75;
// 1.5 points are two design pixels: room for rounding, yet far less than the 10 pixel gap between
// columns (7.5 points), so a column placed without its gap still fails.
constexpr double kTolerancePt = 1.5;

const QDateTime kPrinted(QDate(2024, 3, 15), QTime(10, 20, 30));

enum class GridKind { DataGrid, TableView, BandedTableView };

// The argument's type alone picks the overload: the plain pointer, or the same pointer wrapped as
// a view. A new GridKind needs its own case here, otherwise the report stays without columns.
void build(TF_Listagem5& report, DbGrid* grid, GridKind kind) {
    switch (kind) {
    case GridKind::DataGrid:
        report.CriaRelatorio(grid);
        break;
    case GridKind::TableView:
        report.CriaRelatorio(GridTableView{grid});
        break;
    case GridKind::BandedTableView:
        report.CriaRelatorio(GridBandedTableView{grid});
        break;
    }
}

// Takes the first word of the page equal to the text, so the text has to be a single word with its
// punctuation ("Emissão:", not "Emissão") and, to be sure of the place, occur once on the page.
// Pages count from 0; no match gives nullopt, which callers test before reading the box.
std::optional<PdfWord> findWord(const PdfFile& pdf, int page, const QString& text) {
    for (const PdfWord& w : pdf.words(page))
        if (w.text == text)
            return w;
    return std::nullopt;
}

// Turns a distance from the left margin in design pixels into a place on the PDF page: pixel 91 is
// 28.35 + 91 * 0.75 = 96.6 points.
double xOfPx(double px) {
    return kMarginPt + px * kPtPerPx;
}

// One flat colour lets a single pixel of the printed page tell whether the logo was drawn; the 60
// by 20 size is compared again after the trip through the database.
QImage redLogo() {
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    return logo;
}

} // namespace

// QTest stores the grid kind in its data tables through the meta-type system. The macro
// specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(GridKind)

class TestListagem5 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void pageFrameAndRows();
    void alignment_data();
    void alignment();
    void viewTextPrintsFlushRight();
    void hiddenColumns_data();
    void hiddenColumns();
    void nothingToList();
    void logoLoadedOncePerReport_data();
    void logoLoadedOncePerReport();
    void companyLogoFromDatabase();
    void previewShowsTheReport();
    void captionsInTheActiveLanguage_data();
    void captionsInTheActiveLanguage();

private:
    QString pdfPath(const QString& name) const { return m_dir.filePath(name); }
    // A grid over the items with the given columns (field, caption, width).
    DbGrid* grid(const QList<GridColumn>& columns);
    std::unique_ptr<TF_Listagem5> newReport();

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Query> m_items;
    std::unique_ptr<DataSource> m_source;
    std::unique_ptr<DbGrid> m_grid;
    vorta::test::ModalWatchdog m_watchdog;
};

void TestListagem5::initTestCase() {
    if (!PdfFile::toolsAvailable())
        QSKIP("poppler-utils (pdftotext) is not installed");
    QVERIFY(m_dir.isValid());
}

// Each test starts from a new database with two items and an open query over them. The alias has
// to exist before the query opens, because the query finds its database by that name.
void TestListagem5::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    Database& db = m_tdb->db();
    db.exec(QStringLiteral("CREATE TABLE vorta.t_item (codigo NUMERIC(6,0) NOT NULL PRIMARY KEY, "
                           "nome VARCHAR(40), unidade VARCHAR(4), qtde NUMERIC(12,2), "
                           "data TIMESTAMP(0), obs TEXT)"));
    const QString insert = QStringLiteral(
        "INSERT INTO vorta.t_item (codigo, nome, unidade, qtde, data, obs) VALUES (?,?,?,?,?,?)");
    db.exec(insert, {1, QStringLiteral("Parafuso"), QStringLiteral("PC"), 12.5,
                     QDateTime(QDate(2024, 1, 5), QTime(0, 0)), QStringLiteral("aço")});
    db.exec(insert, {2, QStringLiteral("Porca"), QStringLiteral("CX"), 3.0,
                     QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QVariant()});
    DatabaseAliases::set(QStringLiteral("Data_Base"), db);

    m_items = std::make_unique<Query>();
    m_items->setObjectName(QStringLiteral("MainTable"));
    m_items->setDatabaseName(QStringLiteral("Data_Base"));
    m_items->setSqlText(
        QStringLiteral("SELECT codigo, nome, unidade, qtde, data, obs FROM vorta.t_item "
                       "ORDER BY codigo"));
    m_items->open();
    m_source = std::make_unique<DataSource>();
    m_source->setDataSet(m_items.get());
    m_watchdog.clear();
}

// Releases from the user down to the used: the grid reads the source, the source the query, the
// query the database behind the alias. The checks come last because a failing QVERIFY leaves the
// function, and what follows it would stay alive into the next test.
void TestListagem5::cleanup() {
    m_grid.reset();
    m_source.reset();
    m_items.reset();
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
    // The active language is global, and captionsInTheActiveLanguage() changes it.
    Language::setActive(Language::Portuguese);
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(QLatin1Char('\n'))));
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// Making a new grid destroys the one before, so the pointer returned is good until the next call
// or cleanup(). Columns keep the order of the list; index 1 in setColumnVisible() is the second
// entry.
DbGrid* TestListagem5::grid(const QList<GridColumn>& columns) {
    m_grid = std::make_unique<DbGrid>();
    m_grid->setDataSource(m_source.get());
    for (const GridColumn& c : columns)
        m_grid->addColumn(c);
    return m_grid.get();
}

// Sets the title and the print time that the PDF checks look for; the logo source is left as the
// class default, which a test may replace.
std::unique_ptr<TF_Listagem5> TestListagem5::newReport() {
    auto report = std::make_unique<TF_Listagem5>();
    report->setPrintDateTime(kPrinted);
    report->QRLabel1->setText(QStringLiteral("Listagem Itens"));
    return report;
}

// A column starts at 1, and the next one at left + width + 10. The rows show the limits: portrait
// takes columns ending at 718, landscape 328 more, 1046. The orientation is settled with the
// widths of all given columns, so a page stays landscape even when the columns that are left would
// fit upright.
void TestListagem5::placement_data() {
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<bool>("landscape");
    // Left edge of each column in design pixels; -1 for a column left out.
    QTest::addColumn<QList<int>>("lefts");

    // 1 + 80 + 10 = 91 and 91 + 250 + 10 = 351; the last column ends at 451.
    QTest::newRow("fits in portrait")
        << QList<int>{80, 250, 100} << false << QList<int>{1, 91, 351};
    // The second column ends at 368 + 350 = 718, the last pixel that portrait takes. One pixel
    // more, in the next row, ends at 719 and turns the page.
    QTest::newRow("fills portrait exactly") << QList<int>{357, 350} << false << QList<int>{1, 368};
    QTest::newRow("one pixel too many") << QList<int>{357, 351} << true << QList<int>{1, 368};
    // At 311 the wide column would end at 1411, past 1046, so it is dropped without using up its
    // place: the third one starts at the same 311.
    QTest::newRow("too wide for landscape, next still prints")
        << QList<int>{300, 1100, 200} << true << QList<int>{1, -1, 311};
    QTest::newRow("first too wide") << QList<int>{1100, 100} << true << QList<int>{-1, 1};
    // 611 + 500 = 1111 is too far, 611 + 400 = 1011 fits. A dropped column does not end the
    // search.
    QTest::newRow("freed place taken by a narrower one")
        << QList<int>{600, 500, 400} << true << QList<int>{1, -1, 611};
}

void TestListagem5::placement() {
    QFETCH(QList<int>, widths);
    QFETCH(bool, landscape);
    QFETCH(QList<int>, lefts);
    // Text columns of a plain grid: all left-aligned, so captions start at their column's left.
    const QStringList fields = {QStringLiteral("nome"), QStringLiteral("unidade"),
                                QStringLiteral("obs")};
    const QStringList captions = {QStringLiteral("Nome"), QStringLiteral("Unidade"),
                                  QStringLiteral("Observação")};
    QList<GridColumn> columns;
    for (int i = 0; i < widths.size(); ++i)
        columns << GridColumn::make(fields[i], captions[i], widths[i]);
    auto report = newReport();
    report->CriaRelatorio(grid(columns));

    QCOMPARE(report->pageSetup().isLandscape(), landscape);
    QList<int> placed;
    for (const auto& c : report->colunas()) {
        placed << qRound(Report::pixelsFromMm(c.titulo->geometry().left()));
        QCOMPARE(c.campo->geometry().left(), c.titulo->geometry().left());
        QCOMPARE(c.campo->geometry().width(), c.titulo->geometry().width());
    }
    QList<int> expected;
    for (int left : lefts)
        if (left >= 0)
            expected << left;
    QCOMPARE(placed, expected);

    const QString file = pdfPath(QStringLiteral("placement.pdf"));
    report->PrintToPdf(file);
    const PdfFile pdf(file);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 1);
    QCOMPARE(pdf.isLandscape(0), landscape);
    // The loop runs over the given columns, not the placed ones, so i still names the right
    // caption after a drop.
    for (int i = 0; i < lefts.size(); ++i) {
        const std::optional<PdfWord> caption = findWord(pdf, 0, captions[i]);
        if (lefts[i] < 0) {
            QVERIFY2(!caption, qPrintable(captions[i]));
            continue;
        }
        QVERIFY2(caption, qPrintable(captions[i]));
        QVERIFY2(qAbs(caption->box.left() - xOfPx(lefts[i])) < kTolerancePt,
                 qPrintable(QStringLiteral("%1 at %2").arg(captions[i]).arg(caption->box.left())));
    }
    // The footer's texts move right by what the bands gained.
    const double shift = landscape ? 328 : 0;
    const std::optional<PdfWord> emissao = findWord(pdf, 0, QStringLiteral("Emissão:"));
    const std::optional<PdfWord> pagina = findWord(pdf, 0, QStringLiteral("Página:"));
    QVERIFY(emissao && pagina);
    QVERIFY2(qAbs(emissao->box.left() - xOfPx(393 + shift)) < kTolerancePt,
             qPrintable(QString::number(emissao->box.left())));
    QVERIFY2(qAbs(pagina->box.left() - xOfPx(624 + shift)) < kTolerancePt,
             qPrintable(QString::number(pagina->box.left())));
    // The page number stays flush with the band's right edge.
    const std::optional<PdfWord> number = findWord(pdf, 0, QStringLiteral("1"));
    // The columns here print names, units and notes, none of them a lone "1", so the word found is
    // the page number.
    QVERIFY(number);
    const double rightEdge = pdf.pageSizePt(0).width() - kMarginPt;
    QVERIFY2(qAbs(number->box.right() - rightEdge) < 3,
             qPrintable(QString::number(number->box.right())));
}

void TestListagem5::pageFrameAndRows() {
    // Enough rows for three pages.
    for (int code = 3; code <= 120; ++code)
        m_tdb->db().exec(QStringLiteral("INSERT INTO vorta.t_item (codigo, nome) VALUES (?, ?)"),
                         {code, QStringLiteral("Item%1").arg(code)});
    // The query was opened in init(), before these rows were inserted, so it is opened again to
    // read them.
    m_items->close();
    m_items->open();
    auto report = newReport();
    report->setLogoSource([] { return QImage(); });
    report->CriaRelatorio(
        grid({GridColumn::make(QStringLiteral("codigo"), QStringLiteral("Código"), 60),
              GridColumn::make(QStringLiteral("nome"), QStringLiteral("Nome"), 200)}));
    const QString file = pdfPath(QStringLiteral("frame.pdf"));
    report->PrintToPdf(file);

    const PdfFile pdf(file);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QVERIFY2(pdf.pageCount() >= 2, qPrintable(QString::number(pdf.pageCount())));
    QCOMPARE(pdf.info(QStringLiteral("Title")), QStringLiteral("Visualização"));
    // The gaps between the texts come back from the PDF as a varying amount of white space, hence
    // \s+. The group catches the page number, which starts at 1 while the page index starts at 0.
    const QRegularExpression footer(
        QStringLiteral("VORTA - Sistemas Corporativos\\s+Emissão:\\s+15/03/2024 10:20:30\\s+"
                       "Página:\\s+(\\d+)"));
    QStringList all;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QString text = pdf.page(page);
        all << text;
        QVERIFY2(text.contains(QStringLiteral("Listagem Itens")), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Código\\s+Nome"))),
                 qPrintable(text));
        const auto m = footer.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QCOMPARE(m.captured(1).toInt(), page + 1);
        QVERIFY(!pdf.isLandscape(page));
    }
    // Every record once, in the query's order, with the numbers on the right of their column.
    const QString joined = all.join(QLatin1Char('\n'));
    QVERIFY(joined.contains(QRegularExpression(QStringLiteral("1\\s+Parafuso\\n"))));
    QVERIFY(joined.contains(QRegularExpression(QStringLiteral("120\\s+Item120\\n"))));
    // Codes 3 to 120 make 118 names. "Parafuso", "Porca" and the title's "Itens" do not match, so
    // a lost or repeated record changes the count.
    QCOMPARE(joined.count(QRegularExpression(QStringLiteral("\\bItem\\d+\\b"))), 118);
    // The line end keeps "Item9" from matching "Item90". Sorting as text would put Item10 first,
    // so this order shows the query's numeric one.
    QVERIFY(joined.indexOf(QStringLiteral("Item9\n")) < joined.indexOf(QStringLiteral("Item10\n")));
    const std::optional<PdfWord> one = findWord(pdf, 0, QStringLiteral("Parafuso"));
    QVERIFY(one);
}

// In a plain grid the numbers go right and the rest left; in the two views everything tested but
// the memo goes right.
void TestListagem5::alignment_data() {
    QTest::addColumn<GridKind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("right");

    QTest::newRow("grid, integer") << GridKind::DataGrid << "codigo" << true;
    QTest::newRow("grid, float") << GridKind::DataGrid << "qtde" << true;
    QTest::newRow("grid, text") << GridKind::DataGrid << "nome" << false;
    QTest::newRow("grid, date") << GridKind::DataGrid << "data" << false;
    QTest::newRow("grid, memo") << GridKind::DataGrid << "obs" << false;
    QTest::newRow("view, integer") << GridKind::TableView << "codigo" << true;
    QTest::newRow("view, text") << GridKind::TableView << "nome" << true;
    QTest::newRow("view, date") << GridKind::TableView << "data" << true;
    QTest::newRow("view, memo") << GridKind::TableView << "obs" << false;
    QTest::newRow("banded, text") << GridKind::BandedTableView << "nome" << true;
    QTest::newRow("banded, date") << GridKind::BandedTableView << "data" << true;
    QTest::newRow("banded, memo") << GridKind::BandedTableView << "obs" << false;
}

// The caption and the field must share one side, or a heading would stand apart from its values.
// The list size is compared first, as first() needs an entry.
void TestListagem5::alignment() {
    QFETCH(GridKind, kind);
    QFETCH(QString, field);
    QFETCH(bool, right);
    auto report = newReport();
    build(*report, grid({GridColumn::make(field, QStringLiteral("Coluna"), 120)}), kind);

    QCOMPARE(report->colunas().size(), 1);
    const auto column = report->colunas().first();
    const Qt::Alignment side = right ? Qt::AlignRight : Qt::AlignLeft;
    QCOMPARE(column.titulo->alignment() & Qt::AlignHorizontal_Mask, side);
    QCOMPARE(column.campo->alignment() & Qt::AlignHorizontal_Mask, side);
    QVERIFY(column.titulo->font(ReportContext{}).bold());
    QCOMPARE(column.campo->field(), field);
}

// alignment() looks at the report's items, this test at the paper. The column spans pixels 1 to
// 301, much wider than "Parafuso", so the word cannot lie at both edges within the tolerance.
void TestListagem5::viewTextPrintsFlushRight() {
    const GridColumn nome = GridColumn::make(QStringLiteral("nome"), QStringLiteral("Nome"), 300);
    for (GridKind kind : {GridKind::DataGrid, GridKind::TableView}) {
        auto report = newReport();
        build(*report, grid({nome}), kind);
        const QString file = pdfPath(QStringLiteral("flush.pdf"));
        report->PrintToPdf(file);
        const PdfFile pdf(file);
        const std::optional<PdfWord> word = findWord(pdf, 0, QStringLiteral("Parafuso"));
        QVERIFY(word);
        if (kind == GridKind::DataGrid)
            QVERIFY2(qAbs(word->box.left() - xOfPx(1)) < kTolerancePt,
                     qPrintable(QString::number(word->box.left())));
        else
            QVERIFY2(qAbs(word->box.right() - xOfPx(301)) < kTolerancePt,
                     qPrintable(QString::number(word->box.right())));
    }
}

void TestListagem5::hiddenColumns_data() {
    QTest::addColumn<GridKind>("kind");
    QTest::addColumn<QStringList>("printed");
    const QStringList all = {QStringLiteral("Nome"), QStringLiteral("Unidade"),
                             QStringLiteral("Quantidade")};
    QTest::newRow("data grid: every column") << GridKind::DataGrid << all;
    QTest::newRow("table view: hidden ones too") << GridKind::TableView << all;
    QTest::newRow("banded view: visible ones")
        << GridKind::BandedTableView
        << QStringList{QStringLiteral("Nome"), QStringLiteral("Quantidade")};
}

void TestListagem5::hiddenColumns() {
    QFETCH(GridKind, kind);
    QFETCH(QStringList, printed);
    DbGrid* g = grid({GridColumn::make(QStringLiteral("nome"), QStringLiteral("Nome"), 120),
                      GridColumn::make(QStringLiteral("unidade"), QStringLiteral("Unidade"), 80),
                      GridColumn::make(QStringLiteral("qtde"), QStringLiteral("Quantidade"), 90)});
    g->setColumnVisible(1, false);
    auto report = newReport();
    build(*report, g, kind);

    QStringList captions;
    for (const auto& c : report->colunas())
        captions << c.titulo->text(ReportContext{});
    QCOMPARE(captions, printed);
    const QString file = pdfPath(QStringLiteral("hidden.pdf"));
    report->PrintToPdf(file);
    const PdfFile pdf(file);
    QCOMPARE(pdf.text().contains(QStringLiteral("Unidade")), printed.contains("Unidade"));
    // "CX" is the unit of the second item and stands nowhere else in the data, so it tells whether
    // the cells left together with their caption.
    QCOMPARE(pdf.text().contains(QStringLiteral("CX")), printed.contains("Unidade"));
}

// Three ways to have nothing to print: no grid, a grid without a source, a grid with records but
// no columns. Each still gives one portrait page with title and footer, and the bands stay without
// items.
void TestListagem5::nothingToList() {
    DbGrid noSource;
    DbGrid noColumns;
    noColumns.setDataSource(m_source.get());
    // The cast gives the list one element type; a bare nullptr would have a type of its own and
    // the loop would not compile.
    for (DbGrid* g : {static_cast<DbGrid*>(nullptr), &noSource, &noColumns}) {
        auto report = newReport();
        report->CriaRelatorio(g);
        QVERIFY(report->colunas().isEmpty());
        QVERIFY(report->ColumnHeaderBand1.items().isEmpty());
        QVERIFY(report->DetailBand1.items().isEmpty());
        const QString file = pdfPath(QStringLiteral("empty.pdf"));
        report->PrintToPdf(file);
        const PdfFile pdf(file);
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY(!pdf.isLandscape(0));
        QVERIFY(pdf.text().contains(QStringLiteral("Listagem Itens")));
        QVERIFY(pdf.text().contains(QStringLiteral("Página:")));
        QVERIFY(!pdf.text().contains(QStringLiteral("Parafuso")));
    }
}

// calls is how often the source is asked over several prints. A missing or unreadable logo counts
// as loaded, so it is not tried again; a disabled box never asks.
void TestListagem5::logoLoadedOncePerReport_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("calls");
    QTest::addColumn<bool>("hasLogo");
    QTest::newRow("a logo") << "logo" << true << 1 << true;
    QTest::newRow("no logo") << "none" << true << 1 << false;
    QTest::newRow("unreadable logo") << "throws" << true << 1 << false;
    QTest::newRow("logo box disabled") << "logo" << false << 0 << false;
}

void TestListagem5::logoLoadedOncePerReport() {
    QFETCH(QString, source);
    QFETCH(bool, enabled);
    QFETCH(int, calls);
    QFETCH(bool, hasLogo);
    auto report = newReport();
    int asked = 0;
    report->setLogoSource([&]() -> QImage {
        ++asked;
        if (source == QLatin1String("throws"))
            throw std::runtime_error("unreadable picture");
        return source == QLatin1String("logo") ? redLogo() : QImage();
    });
    report->QRImage1->setEnabled(enabled);
    report->CriaRelatorio(
        grid({GridColumn::make(QStringLiteral("nome"), QStringLiteral("Nome"), 100)}));

    // Counting the pages and printing twice gives the report three chances to load; the first has
    // to be enough.
    QCOMPARE(report->pageCount(), 1);
    report->PrintToPdf(pdfPath(QStringLiteral("logo1.pdf")));
    report->PrintToPdf(pdfPath(QStringLiteral("logo2.pdf")));

    QCOMPARE(asked, calls);
    QCOMPARE(report->QRImage1Tag, calls);
    QCOMPARE(!report->QRImage1->image().isNull(), hasLogo);
    // The stretched logo fills its box at the page's top-left corner.
    const QImage page = report->renderPage(0, 96);
    // At 96 dots per inch a rendered pixel is a design pixel. The margin is 37.8, so the point is
    // (112, 70), about 74 by 32 pixels from the margin's corner. A 60 by 20 logo drawn from that
    // corner at its own size would not reach it; a stretched one does.
    const QPoint inBox(qRound(Report::pixelsFromMm(10) + 4 + 70),
                       qRound(Report::pixelsFromMm(10) + 2 + 30));
    QCOMPARE(page.pixelColor(inBox) == QColor(Qt::red), hasLogo);
    QVERIFY(
        PdfFile(pdfPath(QStringLiteral("logo2.pdf"))).text().contains(QStringLiteral("Parafuso")));
}

void TestListagem5::companyLogoFromDatabase() {
    // What the module does at start: the reports take the logo of the session's company.
    installCompanyLogo();
    // The default source is static and would serve the reports of later tests too. The guard
    // stands before the first QVERIFY, so it also runs when a check leaves the function early.
    const auto noDefault =
        qScopeGuard([] { TF_Relatorio_Default5::setDefaultLogoSource(nullptr); });
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(redLogo().save(&buffer, "PNG"));
    Database& db = m_tdb->db();
    const QString insert = QStringLiteral(
        "INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (?,?,?)");
    db.exec(insert, {1, QStringLiteral("Com logo"), png});
    db.exec(insert, {2, QStringLiteral("Sem logo"), QVariant(QMetaType(QMetaType::QByteArray))});

    struct Case {
        QVariant company;
        bool hasLogo;
    };
    // The third case has no company in the session at all. Each round makes its own report,
    // because a report loads its logo once and would keep the picture of the company before.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{QVariant(), false}}) {
        db.callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {c.company});
        auto report = newReport();
        report->CriaRelatorio(
            grid({GridColumn::make(QStringLiteral("nome"), QStringLiteral("Nome"), 100)}));
        report->PrintToPdf(pdfPath(QStringLiteral("company.pdf")));
        QCOMPARE(report->QRImage1->image().isNull(), !c.hasLogo);
        if (c.hasLogo)
            QCOMPARE(report->QRImage1->image().size(), QSize(60, 20));
        QVERIFY(PdfFile(pdfPath(QStringLiteral("company.pdf"))).text().contains("Parafuso"));
    }
}

void TestListagem5::previewShowsTheReport() {
    auto report = newReport();
    report->setLogoSource([] { return redLogo(); });
    report->CriaRelatorio(
        grid({GridColumn::make(QStringLiteral("nome"), QStringLiteral("Nome"), 100)}));
    ModalDriver driver;
    bool maximized = false;
    QString title;
    // The handler is set before Preview(), which does not return until the dialog closes. It
    // copies what it needs, since the dialog may be gone afterwards, and reject() ends the modal
    // loop.
    driver.whenModal([&](QWidget* modal) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
        QVERIFY(preview);
        maximized = preview->isMaximized();
        title = preview->windowTitle();
        preview->reject();
    });
    report->Preview();
    QVERIFY(driver.finished());
    QVERIFY(maximized);
    QCOMPARE(title, QStringLiteral("Visualização"));
    // The preview printed the report, so the logo was loaded.
    QCOMPARE(report->QRImage1Tag, 1);
}

void TestListagem5::captionsInTheActiveLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("pt") << int(Language::Portuguese)
                        << QStringList{"Visualização", "Título do Relatório",
                                       " VORTA - Sistemas Corporativos", "Emissão:", "Página:"};
    QTest::newRow("es") << int(Language::Spanish)
                        << QStringList{"Visualización", "Título del Informe",
                                       " VORTA - Sistemas Corporativos", "Emisión:", "Página:"};
    QTest::newRow("en") << int(Language::English)
                        << QStringList{"Preview", "Report Title", " VORTA - Corporate Systems",
                                       "Issued:", "Page:"};
}

void TestListagem5::captionsInTheActiveLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    Language::setActive(language);
    // A report lives for one print: it takes the language active when it is made.
    TF_Listagem5 report;
    // The report is made without newReport(), which would put its own title over the QRLabel1
    // caption checked here. An empty context is enough to read these fixed texts.
    const ReportContext context;
    QCOMPARE((QStringList{report.documentTitle(), report.QRLabel1->text(context),
                          report.QRLabel4->text(context), report.QRLabel5->text(context),
                          report.QRLabel6->text(context)}),
             captions);
}

QTEST_MAIN(TestListagem5)
#include "tst_listagem5.moc"
