// The report engine end to end: reports printed to PDF and read back with the poppler tools.
#include "DatabaseError.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "PdfFile.h"
#include "Report.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <cmath>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;
using vorta::test::ModalWatchdog;
using vorta::test::PdfFile;
using vorta::test::PdfWord;

namespace {

// Builds reports from in-memory rows, prints them to PDF files in a temporary folder and checks
// the words, positions, fonts and page counts read back from those files. Most tests take their
// bands from buildListing and their rows from row, then work out with rowsPerPage how many rows a
// page must hold, so these three heights have to be the ones the bands really get. Later tests
// reach the same engine through a QPrinter, the preview dialog and its save action. The last ones
// make printing fail and check the error that comes out.
constexpr double headerMm = 15;
constexpr double columnHeaderMm = 7;
constexpr double footerMm = 10;
// A fixed time makes the footer predictable: the pattern dd/MM/yyyy hh:mm turns it into 07/03/2024
// 14:05, and the seconds drop out.
const QDateTime printedAt(QDate(2024, 3, 7), QTime(14, 5, 9));

double pt(double mm) {
    return mm * 72.0 / 25.4;
}

// Pads to three digits, so row 7 is R007. codesIn looks for exactly three digits, so it would miss
// the codes from row 1000 on.
QString code(int row) {
    return QStringLiteral("R%1").arg(row, 3, 10, QLatin1Char('0'));
}

// A plain listing: title at the right of the header, silver column titles, one line per row
// (code, description as a memo, quantity right-aligned), footer with date and page.
void buildListing(Report& report, double detailMm) {
    // The title is used again outside the pages: tests expect it as the Title entry of the PDF and
    // as the window title of the preview.
    report.setDocumentTitle(QStringLiteral("Solicitação de Compra"));
    report.setCreator(QStringLiteral("vorta tests"));
    report.setPrintDateTime(printedAt);
    // The width is read once, here. Rectangles computed from it keep their size if the page setup
    // changes after this call, so set the page first when the right-hand edge matters.
    const double width = report.printableWidthMm();

    ReportBand& header = report.pageHeader();
    header.setHeight(headerMm);
    auto* title =
        header.add<ReportLabel>(QRectF(0, 3, width, 8), QStringLiteral("Solicitação de Compra"));
    title->setFont(QFont(QStringLiteral("Arial"), 14));
    title->setAlignment(Qt::AlignRight);

    ReportBand& columns = report.columnHeader();
    columns.setHeight(columnHeaderMm);
    // The background belongs to the band, so the labels added below need no colour of their own.
    columns.setBackground(QColor(192, 192, 192));
    QFont bold(QStringLiteral("Arial"), 10);
    bold.setBold(true);
    columns.add<ReportLabel>(QRectF(1, 1, 25, 5), QStringLiteral("Código"))->setFont(bold);
    columns.add<ReportLabel>(QRectF(30, 1, 80, 5), QStringLiteral("Descrição"))->setFont(bold);
    auto* qty = columns.add<ReportLabel>(QRectF(115, 1, 35, 5), QStringLiteral("Quantidade"));
    qty->setFont(bold);
    qty->setAlignment(Qt::AlignRight);

    ReportBand& detail = report.detail();
    detail.setHeight(detailMm);
    // The field names here are lower case, while row writes the keys CODIGO and Descricao. The
    // listing therefore prints its values only if the lookup ignores case.
    detail.add<ReportField>(QRectF(1, 1, 25, 4.5), QStringLiteral("codigo"));
    // Stretching lets a long description grow past its 4.5 mm and take the band with it. The memo
    // tests depend on this, and the 80 mm width decides where their text wraps.
    detail.add<ReportField>(QRectF(30, 1, 80, 4.5), QStringLiteral("descricao"))->setStretch(true);
    auto* amount = detail.add<ReportField>(QRectF(115, 1, 35, 4.5), QStringLiteral("quantidade"));
    amount->setAlignment(Qt::AlignRight);
    // QString::number ignores the locale, so 37.5 prints as 37.50 with a point. The listing test
    // builds its expected quantity in the same way.
    amount->setFormatter([](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); });

    ReportBand& footer = report.pageFooter();
    footer.setHeight(footerMm);
    // Only the top edge is drawn, as a rule between the rows and the footer.
    footer.setFrame(Qt::TopEdge);
    footer.add<ReportLabel>(QRectF(0, 3, 70, 5), QStringLiteral(" VORTA - Sistemas Corporativos"));
    footer.add<ReportLabel>(QRectF(95, 3, 18, 5), QStringLiteral("Emissão:"));
    footer.add<ReportSystemDate>(QRectF(113, 3, 35, 5), QStringLiteral("dd/MM/yyyy hh:mm"));
    // The second placeholder is the total number of pages, which is known only once the whole
    // report has been laid out.
    footer.add<ReportPageNumber>(QRectF(width - 40, 3, 40, 5), QStringLiteral("Página: %1 de %2"))
        ->setAlignment(Qt::AlignRight);
}

int rowsPerPage(const Report& report, double detailMm) {
    return int((report.printableHeightMm() - headerMm - columnHeaderMm - footerMm) / detailMm);
}

// Every value follows from the index: row 3 is R003, "Item 3 de manutenção" and 37.5. An empty
// description selects the default text, so this helper cannot produce a row with a blank one.
QVariantMap row(int i, const QString& description = {}) {
    return {{QStringLiteral("CODIGO"), code(i)},
            {QStringLiteral("Descricao"),
             description.isEmpty() ? QStringLiteral("Item %1 de manutenção").arg(i) : description},
            {QStringLiteral("quantidade"), i * 12.5}};
}

// Returns the codes in the order of the text and keeps duplicates, so comparing the result with an
// expected list catches lost, repeated and misplaced rows at once.
QStringList codesIn(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("\\bR\\d{3}\\b"));
    QStringList codes;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        codes << it.next().captured();
    return codes;
}

// Drops blank lines but leaves the others untrimmed. Indexes into the result give the order from
// top to bottom, not the distance on the page.
QStringList nonEmptyLines(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

// Gives the first line containing the needle, or -1 if there is none.
int lineIndex(const QStringList& lines, const QString& needle) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(needle))
            return i;
    return -1;
}

// Keeps the order of the input. Callers that need one word take value(0), which yields a
// default-constructed PdfWord instead of failing when nothing matched.
QList<PdfWord> wordsMatching(const QList<PdfWord>& words, const QRegularExpression& pattern) {
    QList<PdfWord> found;
    for (const PdfWord& w : words)
        if (pattern.match(w.text).hasMatch())
            found << w;
    return found;
}

} // namespace

// Each test builds its own Report and data set, so no report state passes from one test to the
// next; the temporary folder is all they share. The functions ending in _data supply the rows for
// the test of the same name, which then runs once per row.
class TstReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listingOverThreePages();
    void pageSetups_data();
    void pageSetups();
    void memoPushesNextRowsDown();
    void memoThatDoesNotFitMovesToTheNextPage();
    void bandTallerThanAPageIsSplitBetweenLines();
    void alignedColumnsShareTheirEdge_data();
    void alignedColumnsShareTheirEdge();
    void titleAndSummaryPrintOnce();
    void headerAndFooterSeeTheRowsOfTheirPage();
    void emptyReportPrintsTheFrame();
    void headerAndFooterOptions();
    void printerOutputMatchesPdfFile();
    void previewRendersEveryPage();
    void previewFailureReachesTheCaller();
    void failedSaveFromThePreviewIsShownAsTheModulesMessage();
    void failures();

private:
    // The names are fixed, so a data-driven test overwrites its file on each run and has to read
    // it back before the next row starts.
    QString pdfPath(const QString& name) const { return m_dir.filePath(name); }
    // The folder and the PDFs in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Qt Test runs this before the other tests and skips them all if it fails, so a missing tool gives
// one clear message instead of a failure in every test.
void TstReport::initTestCase() {
    QVERIFY(m_dir.isValid());
    if (!PdfFile::toolsAvailable())
        QFAIL("poppler-utils (pdftotext, pdfinfo, pdffonts) missing: run scripts/setup");
}

void TstReport::listingOverThreePages() {
    Report report;
    buildListing(report, 20);
    const int perPage = rowsPerPage(report, 20);
    // Two full pages and three more rows make exactly three pages, the last one only partly
    // filled.
    const int rows = 2 * perPage + 3;
    MemoryReportData data;
    for (int i = 0; i < rows; ++i)
        data.append(row(i));
    // The report gets a pointer, so the data set has to stay in scope until the last print is
    // done.
    report.setData(&data);
    // Asks for the page count before anything is printed; the same number must then come back from
    // the file.
    QCOMPARE(report.pageCount(), 3);
    report.printToPdf(pdfPath(QStringLiteral("listing.pdf")));

    const PdfFile pdf(pdfPath(QStringLiteral("listing.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 3);
    QCOMPARE(pdf.info(QStringLiteral("Title")), QStringLiteral("Solicitação de Compra"));
    QCOMPARE(pdf.info(QStringLiteral("Creator")), QStringLiteral("vorta tests"));

    QStringList printed;
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = nonEmptyLines(pdf.page(p));
        const int title = lineIndex(lines, QStringLiteral("Solicitação de Compra"));
        const int columns = lineIndex(lines, QStringLiteral("Descrição"));
        const int footer = lineIndex(lines, QStringLiteral("Emissão:"));
        QVERIFY2(title >= 0 && columns > title, qPrintable(pdf.page(p)));
        QVERIFY(lines.at(columns).contains(QStringLiteral("Código")));
        QVERIFY(lines.at(columns).contains(QStringLiteral("Quantidade")));
        // The footer has to be the last line with text, so nothing may print below it.
        QCOMPARE(footer, lines.size() - 1);
        const QString footerLine = lines.at(footer);
        QVERIFY2(footerLine.contains(QStringLiteral("Página: %1 de 3").arg(p + 1)),
                 qPrintable(footerLine));
        QVERIFY(footerLine.contains(QStringLiteral("VORTA - Sistemas Corporativos")));
        QVERIFY(footerLine.contains(printedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));

        // Rows only between the column titles and the footer.
        const QStringList body = lines.mid(columns + 1, footer - columns - 1);
        const QStringList pageCodes = codesIn(body.join(QLatin1Char('\n')));
        // Codes found on the whole page must equal those found in the body, which proves that no
        // row strayed above the column titles or into the footer.
        QCOMPARE(codesIn(pdf.page(p)), pageCodes);
        QCOMPARE(pageCodes.size(), p < 2 ? perPage : 3);
        printed << pageCodes;
    }
    QStringList expected;
    for (int i = 0; i < rows; ++i)
        expected << code(i);
    // Joined over the pages, the codes must run without a gap, a repeat or a swap, page breaks
    // included.
    QCOMPARE(printed, expected);
    QVERIFY(pdf.page(0).contains(QStringLiteral("Item 0 de manutenção")));
    QVERIFY(pdf.page(2).contains(QString::number((rows - 1) * 12.5, 'f', 2)));

    // "Arial" comes out as an embedded, metric-compatible sans with a Unicode map.
    const auto fonts = pdf.fonts();
    QVERIFY(!fonts.isEmpty());
    for (const auto& font : fonts) {
        // The Unicode map is what lets a reader turn glyphs back into text, so accented words can
        // be searched and copied.
        QVERIFY2(font.embedded && font.toUnicode, qPrintable(font.name));
        QVERIFY2(font.name.startsWith(QLatin1String("LiberationSans")) ||
                     font.name.startsWith(QLatin1String("Arimo")) ||
                     font.name.startsWith(QLatin1String("Arial")),
                 qPrintable(font.name));
    }
}

// The sizes are given in portrait for all rows, the landscape ones too; the test swaps width and
// height itself.
void TstReport::pageSetups_data() {
    QTest::addColumn<PageSetup::Paper>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QSizeF>("portraitMm");
    QTest::newRow("A4 portrait") << PageSetup::Paper::A4 << QPageLayout::Portrait
                                 << QSizeF(210, 297);
    QTest::newRow("A4 landscape") << PageSetup::Paper::A4 << QPageLayout::Landscape
                                  << QSizeF(210, 297);
    QTest::newRow("Letter portrait")
        << PageSetup::Paper::Letter << QPageLayout::Portrait << QSizeF(215.9, 279.4);
    QTest::newRow("Letter landscape")
        << PageSetup::Paper::Letter << QPageLayout::Landscape << QSizeF(215.9, 279.4);
}

void TstReport::pageSetups() {
    QFETCH(PageSetup::Paper, paper);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(QSizeF, portraitMm);
    // All four margins differ, so a mix-up between two sides shows up as a wrong position.
    const QMarginsF margins(15, 12, 8, 9);
    const bool landscape = orientation == QPageLayout::Landscape;
    const QSizeF sizeMm = landscape ? portraitMm.transposed() : portraitMm;

    Report report;
    report.setPageSetup(PageSetup(paper, orientation, margins));
    // 23 is the left and right margin together (15 + 8), and 21 below is top and bottom (12 + 9).
    // A4 landscape leaves 297 - 23 = 274 mm by 210 - 21 = 189 mm.
    QCOMPARE(report.printableWidthMm(), sizeMm.width() - 23);
    QCOMPARE(report.printableHeightMm(), sizeMm.height() - 21);
    report.pageHeader().setHeight(10);
    report.pageHeader().add<ReportLabel>(QRectF(0, 0, 40, 6), QStringLiteral("Esquerda"));
    // The label spans the whole printable width and is aligned right, so the end of its word marks
    // the right margin.
    report.pageHeader()
        .add<ReportLabel>(QRectF(0, 0, report.printableWidthMm(), 6), QStringLiteral("Direita"))
        ->setAlignment(Qt::AlignRight);
    report.pageFooter().setHeight(6);
    report.pageFooter().add<ReportLabel>(QRectF(0, 0, 40, 6), QStringLiteral("Rodapé"));
    // No data set is attached here; the page header and footer must print without one.
    report.printToPdf(pdfPath(QStringLiteral("setup.pdf")));

    const PdfFile pdf(pdfPath(QStringLiteral("setup.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.isLandscape(0), landscape);
    QVERIFY(std::abs(pdf.pageSizePt(0).width() - pt(sizeMm.width())) < 1);
    QVERIFY(std::abs(pdf.pageSizePt(0).height() - pt(sizeMm.height())) < 1);

    const QList<PdfWord> words = pdf.words(0);
    // Returns a null rectangle for a word that is not on the page. That is checked before any
    // position is compared, so a missing word is not reported as a misplaced one.
    const auto find = [&](const QString& text) {
        for (const PdfWord& w : words)
            if (w.text == text)
                return w.box;
        return QRectF();
    };
    const QRectF left = find(QStringLiteral("Esquerda"));
    const QRectF right = find(QStringLiteral("Direita"));
    const QRectF foot = find(QStringLiteral("Rodapé"));
    QVERIFY(!left.isNull() && !right.isNull() && !foot.isNull());
    // Half a point, less than 0.2 mm, allows for rounding and for the space beside a glyph.
    QVERIFY2(std::abs(left.left() - pt(margins.left())) < 0.5,
             qPrintable(QString::number(left.left())));
    QVERIFY2(std::abs(right.right() - pt(sizeMm.width() - margins.right())) < 0.5,
             qPrintable(QString::number(right.right())));
    QVERIFY(left.top() >= pt(margins.top()) - 0.5 && left.bottom() <= pt(margins.top() + 6));
    // The footer band stands directly on the bottom margin. For A4 portrait that edge is 297 - 9 =
    // 288 mm from the top, so the word has to lie between 282 and 288 mm.
    const double bottom = pt(sizeMm.height() - margins.bottom());
    QVERIFY(foot.top() >= bottom - pt(6) - 0.5 && foot.bottom() <= bottom + 0.5);
}

void TstReport::memoPushesNextRowsDown() {
    Report report;
    buildListing(report, 6);
    const QString memo = QStringLiteral(
        "Solicitação urgente de peças para a manutenção preventiva da linha de envase, "
        "conforme orçamento aprovado pela gerência; entregar no almoxarifado central até "
        "o fim do mês, em embalagens individuais e identificadas com a ordem de serviço.");
    MemoryReportData data;
    // Only row 3 gets the long text, so there are ordinary rows before it and after it to compare
    // with.
    for (int i = 0; i < 8; ++i)
        data.append(row(i, i == 3 ? memo : QString()));
    report.setData(&data);
    report.printToPdf(pdfPath(QStringLiteral("memo.pdf")));

    const PdfFile pdf(pdfPath(QStringLiteral("memo.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 1);
    // All eight codes must be there before R003, R004 and R005 are looked up, since a missing one
    // would give an empty box and meaningless limits.
    QCOMPARE(codesIn(pdf.text()).size(), 8);

    const QList<PdfWord> words = pdf.words(0);
    // The memo's words sit between R003 and R004, in reading order, on several lines.
    const QRectF r003 =
        wordsMatching(words, QRegularExpression(QStringLiteral("^R003$"))).value(0).box;
    const QRectF r004 =
        wordsMatching(words, QRegularExpression(QStringLiteral("^R004$"))).value(0).box;
    QStringList memoWords;
    QList<double> lineTops;
    double memoBottom = 0;
    for (const PdfWord& w : words) {
        // Keeps the words between the top of R003 and the top of R004 that start in the
        // description column. The column begins 30 mm from the margin, and 29 leaves one
        // millimetre of slack.
        if (w.box.left() < pt(report.pageSetup().margins().left() + 29) ||
            w.box.top() < r003.top() - 0.5 || w.box.top() >= r004.top() - 0.5)
            continue;
        // The column ends at 30 + 80 = 110 mm, again with one millimetre of slack. The quantity is
        // aligned to 150 mm, so it falls outside.
        if (w.box.right() > pt(report.pageSetup().margins().left() + 111))
            continue; // the quantity column
        memoWords << w.text;
        // Words of one line can differ slightly in height, so only a step of more than one point
        // counts as a new line.
        if (lineTops.isEmpty() || w.box.top() > lineTops.last() + 1)
            lineTops << w.box.top();
        memoBottom = std::max(memoBottom, w.box.bottom());
    }
    // Compares the whole text, so a word lost or moved at a line wrap fails here.
    QCOMPARE(memoWords.join(QLatin1Char(' ')), memo.simplified());
    QVERIFY2(lineTops.size() >= 3, qPrintable(QString::number(lineTops.size())));
    QVERIFY(memoBottom <= r004.top());
    // The rows after the memo keep their own spacing.
    const QRectF r005 =
        wordsMatching(words, QRegularExpression(QStringLiteral("^R005$"))).value(0).box;
    // One row is 6 mm, about 17 pt. The stretched height of row 3 must not carry over to the rows
    // that follow.
    QVERIFY(std::abs((r005.top() - r004.top()) - pt(6)) < 0.2);
}

void TstReport::memoThatDoesNotFitMovesToTheNextPage() {
    Report report;
    buildListing(report, 6);
    const int perPage = rowsPerPage(report, 6);
    // The three copies are joined without a space, which gives "duodécimaprimeira" at each seam.
    // The count of "primeira" further down searches for a substring and so still finds three.
    const QString memo = QStringLiteral("primeira segunda terceira quarta quinta sexta sétima "
                                        "oitava nona décima undécima duodécima")
                             .repeated(3);
    MemoryReportData data;
    const int memoRow = perPage - 1; // the last line that would fit on the first page
    // Two rows follow the memo, so the second page should hold three codes: the memo's row and
    // those two.
    for (int i = 0; i < perPage + 2; ++i)
        data.append(row(i, i == memoRow ? memo : QString()));
    report.setData(&data);
    report.printToPdf(pdfPath(QStringLiteral("memo-break.pdf")));

    const PdfFile pdf(pdfPath(QStringLiteral("memo-break.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 2);
    QStringList firstPage;
    for (int i = 0; i < memoRow; ++i)
        firstPage << code(i);
    // The memo's row would fit at its normal 6 mm but not when stretched. The whole band has to
    // move, code included, so the first page ends one row early.
    QCOMPARE(codesIn(pdf.page(0)), firstPage);
    QCOMPARE(codesIn(pdf.page(1)),
             (QStringList{code(memoRow), code(memoRow + 1), code(memoRow + 2)}));
    QVERIFY(!pdf.page(0).contains(QStringLiteral("primeira")));
    QCOMPARE(pdf.page(1).count(QStringLiteral("primeira")), 3);

    // Nothing of the body reaches into the footer, on either page.
    const QMarginsF m = report.pageSetup().margins();
    const double footerTop = pt(report.pageSetup().pageSizeMm().height() - m.bottom() - footerMm);
    for (int p = 0; p < 2; ++p) {
        for (const PdfWord& w : pdf.words(p)) {
            // A word starting at or below the footer's top belongs to the footer. Any other word
            // must also end above that line, which catches text cut by the edge.
            const bool footerWord = w.box.top() >= footerTop;
            QVERIFY2(footerWord || w.box.bottom() <= footerTop + 0.1,
                     qPrintable(QStringLiteral("%1 at %2").arg(w.text).arg(w.box.bottom())));
        }
    }
}

void TstReport::bandTallerThanAPageIsSplitBetweenLines() {
    Report report;
    buildListing(report, 6);
    QStringList lines;
    // The number in each line makes a lost, repeated or swapped line visible after the split.
    for (int i = 1; i <= 90; ++i)
        lines << QStringLiteral("linha%1").arg(i, 2, 10, QLatin1Char('0'));
    MemoryReportData data;
    data.append(row(0, lines.join(QLatin1Char('\n'))));
    data.append(row(1));
    report.setData(&data);
    report.printToPdf(pdfPath(QStringLiteral("split.pdf")));

    const PdfFile pdf(pdfPath(QStringLiteral("split.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QVERIFY(pdf.pageCount() >= 2);
    static const QRegularExpression linePattern(QStringLiteral("^linha\\d\\d$"));
    const QMarginsF m = report.pageSetup().margins();
    // Rows may use the space from under the column titles, which repeat on each page, down to the
    // top of the footer.
    const double bodyTop = pt(m.top() + headerMm + columnHeaderMm);
    const double footerTop = pt(report.pageSetup().pageSizeMm().height() - m.bottom() - footerMm);
    QStringList printed;
    for (int p = 0; p < pdf.pageCount(); ++p) {
        const QList<PdfWord> memoWords = wordsMatching(pdf.words(p), linePattern);
        for (const PdfWord& w : memoWords) {
            // Checks both edges of each word, so a line of text may not be cut in two at a page
            // break.
            QVERIFY2(w.box.top() >= bodyTop - 0.1 && w.box.bottom() <= footerTop + 0.1,
                     qPrintable(w.text));
            printed << w.text;
        }
        // The remainder must start within 6 mm of the column titles; a larger gap would mean that
        // space was reserved again for the part already printed.
        if (p > 0 && !memoWords.isEmpty()) // the rest continues right under the column titles
            QVERIFY(memoWords.first().box.top() < bodyTop + pt(6));
    }
    QCOMPARE(printed, lines);
    // The code prints once, with the start of the band; the next row follows the memo.
    QCOMPARE(codesIn(pdf.text()), (QStringList{code(0), code(1)}));
    // The code stays with the first part of the band on page one, and the next row comes on the
    // last page, after the end of the memo.
    QVERIFY(codesIn(pdf.page(0)).contains(code(0)));
    QVERIFY(codesIn(pdf.page(pdf.pageCount() - 1)).contains(code(1)));
}

void TstReport::alignedColumnsShareTheirEdge_data() {
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("centre") << int(Qt::AlignHCenter);
    QTest::newRow("right") << int(Qt::AlignRight);
}

void TstReport::alignedColumnsShareTheirEdge() {
    QFETCH(int, alignment);
    // The column runs from 60 to 100 mm inside the margin, so the expected positions are 60 mm for
    // left, 80 for centre and 100 for right.
    const QRectF column(60, 0, 40, 5);
    Report report;
    report.detail().setHeight(6);
    report.detail()
        .add<ReportField>(column, QStringLiteral("valor"))
        ->setAlignment(Qt::Alignment(alignment));
    // The texts differ widely in width, so they can share an edge only if the alignment is applied
    // to each one. None contains a space, so each comes back as a single word.
    const QStringList values{QStringLiteral("7"), QStringLiteral("1.234,50"),
                             QStringLiteral("88,1"), QStringLiteral("123.456.789,00"),
                             QStringLiteral("-5")};
    MemoryReportData data;
    for (const QString& v : values)
        data.append({{QStringLiteral("valor"), v}});
    report.setData(&data);
    report.printToPdf(pdfPath(QStringLiteral("align.pdf")));

    const PdfFile pdf(pdfPath(QStringLiteral("align.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    const QList<PdfWord> words = pdf.words(0);
    // The report has no band other than the detail, so the words on the page are exactly the
    // values, one per row.
    QCOMPARE(words.size(), values.size());
    const double left = pt(report.pageSetup().margins().left() + column.left());
    const double right = pt(report.pageSetup().margins().left() + column.right());
    for (int i = 0; i < values.size(); ++i) {
        const PdfWord& w = words.at(i);
        QCOMPARE(w.text, values.at(i));
        // Each alignment is measured at the point it should hold fixed: the left edge, the right
        // edge or the middle of the word.
        double edge = 0;
        double expected = 0;
        if (alignment == Qt::AlignLeft) {
            edge = w.box.left();
            expected = left;
        } else if (alignment == Qt::AlignRight) {
            edge = w.box.right();
            expected = right;
        } else {
            edge = w.box.center().x();
            expected = (left + right) / 2;
        }
        QVERIFY2(
            std::abs(edge - expected) < 0.3,
            qPrintable(QStringLiteral("%1: %2 instead of %3").arg(w.text).arg(edge).arg(expected)));
    }
}

void TstReport::titleAndSummaryPrintOnce() {
    Report report;
    buildListing(report, 20);
    report.titleBand().setHeight(10);
    report.titleBand().add<ReportLabel>(QRectF(0, 2, 120, 6),
                                        QStringLiteral("Relação de itens do lote"));
    report.summaryBand().setHeight(8);
    // The function is called while the report prints and reads the attached data set, so it gives
    // the total number of rows and not the rows of the last page.
    report.summaryBand().add<ReportExpression>(QRectF(0, 1, 120, 6), [](const ReportContext& c) {
        return QStringLiteral("Total de itens: %1").arg(c.data->rowCount());
    });
    const int perPage = rowsPerPage(report, 20);
    MemoryReportData data;
    for (int i = 0; i < perPage + 2; ++i)
        data.append(row(i));
    report.setData(&data);
    report.printToPdf(pdfPath(QStringLiteral("title.pdf")));

    const PdfFile pdf(pdfPath(QStringLiteral("title.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 2);
    QCOMPARE(pdf.text().count(QStringLiteral("Relação de itens do lote")), 1);
    QCOMPARE(pdf.text().count(QStringLiteral("Total de itens: %1").arg(perPage + 2)), 1);
    // The title takes room on the first page only: one row less there.
    QCOMPARE(codesIn(pdf.page(0)).size(), rowsPerPage(report, 20) - 1);
    const QStringList first = nonEmptyLines(pdf.page(0));
    // On the first page the title band comes above the column titles.
    QVERIFY(lineIndex(first, QStringLiteral("Relação de itens")) <
            lineIndex(first, QStringLiteral("Descrição")));
    const QStringList last = nonEmptyLines(pdf.page(1));
    // The summary has to follow the last row directly in the flow and still come before the
    // footer.
    QVERIFY(lineIndex(last, QStringLiteral("Total de itens")) > lineIndex(last, code(perPage + 1)));
    QVERIFY(lineIndex(last, QStringLiteral("Total de itens")) <
            lineIndex(last, QStringLiteral("Emissão:")));
}

void TstReport::headerAndFooterSeeTheRowsOfTheirPage() {
    Report report;
    buildListing(report, 20);
    // Cuts off the leading R, so R012 prints as "desde 012" and codesIn would not take it for a
    // row. The inner function copies the prefix, because it runs during printing, long after the
    // argument is gone.
    const auto numberOnly = [](const QString& prefix) {
        return [prefix](const QVariant& v) { return prefix + v.toString().mid(1); };
    };
    report.pageHeader()
        .add<ReportField>(QRectF(0, 3, 60, 8), QStringLiteral("codigo"))
        ->setFormatter(numberOnly(QStringLiteral("desde ")));
    // The field fits between the company label, which ends at 70 mm, and the date label, which
    // starts at 95 mm.
    report.pageFooter()
        .add<ReportField>(QRectF(70, 3, 25, 5), QStringLiteral("codigo"))
        ->setFormatter(numberOnly(QStringLiteral("até ")));
    const int perPage = rowsPerPage(report, 20);
    // One row beyond two full pages leaves a last page where the first and the last row are the
    // same.
    const int rows = 2 * perPage + 1;
    MemoryReportData data;
    for (int i = 0; i < rows; ++i)
        data.append(row(i));
    report.setData(&data);
    report.printToPdf(pdfPath(QStringLiteral("page-rows.pdf")));

    const PdfFile pdf(pdfPath(QStringLiteral("page-rows.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const int first = p * perPage;
        // The limit matters on the last page. With 12 rows per page there are 25 rows, and page
        // index 2 gives min(36, 25) - 1 = 24, which is also its first row.
        const int last = std::min(first + perPage, rows) - 1;
        QVERIFY2(pdf.page(p).contains(QStringLiteral("desde ") + code(first).mid(1)),
                 qPrintable(pdf.page(p)));
        QVERIFY2(pdf.page(p).contains(QStringLiteral("até ") + code(last).mid(1)),
                 qPrintable(pdf.page(p)));
    }
}

void TstReport::emptyReportPrintsTheFrame() {
    Report report;
    buildListing(report, 6);
    MemoryReportData data;
    // A data set with no rows is attached, which is a different case from attaching none. It must
    // still give one page with header, column titles and footer.
    report.setData(&data);
    report.printToPdf(pdfPath(QStringLiteral("empty.pdf")));
    const PdfFile pdf(pdfPath(QStringLiteral("empty.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 1);
    QVERIFY(pdf.page(0).contains(QStringLiteral("Solicitação de Compra")));
    QVERIFY(pdf.page(0).contains(QStringLiteral("Descrição")));
    QVERIFY(pdf.page(0).contains(QStringLiteral("Página: 1 de 1")));
    QVERIFY(codesIn(pdf.text()).isEmpty());
}

void TstReport::headerAndFooterOptions() {
    Report report;
    buildListing(report, 20);
    // Both options change the room for rows: the first page gains the header's 15 mm, and the last
    // page loses its footer while the others keep theirs.
    report.setPageHeaderOnFirstPage(false);
    report.setPageFooterOnLastPage(false);
    const int perPage = rowsPerPage(report, 20);
    MemoryReportData data;
    for (int i = 0; i < perPage + 4; ++i) // the first page gains the header's room
        data.append(row(i));
    report.setData(&data);
    report.printToPdf(pdfPath(QStringLiteral("options.pdf")));
    const PdfFile pdf(pdfPath(QStringLiteral("options.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 2);
    QVERIFY(!pdf.page(0).contains(QStringLiteral("Solicitação de Compra")));
    QVERIFY(pdf.page(1).contains(QStringLiteral("Solicitação de Compra")));
    QVERIFY(pdf.page(0).contains(QStringLiteral("Página: 1 de 2")));
    QVERIFY(!pdf.page(1).contains(QStringLiteral("Página:")));
    // Without the header the first page holds more rows.
    const int firstPageRows = int((report.printableHeightMm() - columnHeaderMm - footerMm) / 20);
    // Makes sure the gain is a real row on this paper; otherwise the counts below would pass
    // without showing that the space is used.
    QVERIFY(firstPageRows > perPage);
    QCOMPARE(codesIn(pdf.page(0)).size(), firstPageRows);
    // With one row gained on page one, perPage + 4 rows leave three for the second page.
    QCOMPARE(codesIn(pdf.page(1)).size(), perPage + 4 - firstPageRows);
}

void TstReport::printerOutputMatchesPdfFile() {
    Report report;
    buildListing(report, 20);
    // Differs from the default in paper, orientation and margins. The printer below is not given
    // this layout, so it can match only if print applies it.
    report.setPageSetup(PageSetup(PageSetup::Paper::Letter, QPageLayout::Landscape,
                                  QMarginsF(6.35, 6.35, 6.35, 6.35)));
    MemoryReportData data;
    for (int i = 0; i < 12; ++i)
        data.append(row(i));
    report.setData(&data);
    report.printToPdf(pdfPath(QStringLiteral("writer.pdf")));
    QPrinter printer(QPrinter::HighResolution);
    // Sends the printer's output to a file, so the test needs no real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath(QStringLiteral("printer.pdf")));
    report.print(printer);

    const PdfFile writer(pdfPath(QStringLiteral("writer.pdf")));
    const PdfFile printed(pdfPath(QStringLiteral("printer.pdf")));
    QVERIFY2(writer.isValid(), qPrintable(writer.error()));
    QVERIFY2(printed.isValid(), qPrintable(printed.error()));
    // 203.2 mm of printable height holds 8 rows, so the 12 rows need a second page and the
    // comparison covers a page break too.
    QVERIFY(writer.pageCount() > 1);
    QCOMPARE(printed.pages(), writer.pages());
    QCOMPARE(printed.pageSizePt(0), writer.pageSizePt(0));
    QVERIFY(printed.isLandscape(0));
    QCOMPARE(printed.info(QStringLiteral("Title")), QStringLiteral("Solicitação de Compra"));
    // The first word on the page stands for the layout as a whole: an offset or a scale added by
    // the printer path would move it.
    const auto firstWord = [](const PdfFile& pdf) { return pdf.words(0).value(0).box; };
    QVERIFY(std::abs(firstWord(printed).left() - firstWord(writer).left()) < 0.1);
    QVERIFY(std::abs(firstWord(printed).top() - firstWord(writer).top()) < 0.1);

    const QByteArray bytes = report.toPdf();
    // PDF data starts with this signature; the pages themselves are checked through the files
    // above.
    QVERIFY(bytes.startsWith("%PDF"));
}

void TstReport::previewRendersEveryPage() {
    Report report;
    buildListing(report, 20);
    MemoryReportData data;
    for (int i = 0; i < 2 * rowsPerPage(report, 20) + 1; ++i)
        data.append(row(i));
    report.setData(&data);
    const std::unique_ptr<QPrintPreviewDialog> dialog = report.createPreviewDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Solicitação de Compra"));
    auto* view = dialog->findChild<QPrintPreviewWidget*>();
    QVERIFY(view);
    // The dialog is never shown, so the pages have to be requested explicitly before they can be
    // counted.
    view->updatePreview();
    QCOMPARE(view->pageCount(), 3);
    QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitInView);
    QVERIFY(dialog->printer()->pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    auto* toolBar = dialog->findChild<QToolBar*>();
    QVERIFY(toolBar);
    // The action is found by its object name, here and in the test of the failed save, so renaming
    // it breaks both.
    auto* save = dialog->findChild<QAction*>(QStringLiteral("actionSavePdf"));
    QVERIFY(save);
    // Being a child of the dialog is not enough; the action must also sit on the toolbar to be
    // reachable.
    QVERIFY(toolBar->actions().contains(save));
}

void TstReport::previewFailureReachesTheCaller() {
    Report report;
    buildListing(report, 6);
    MemoryReportData data;
    data.append(row(0));
    report.setData(&data);
    // The hook throws before the first page is made, while the preview is asking for its pages.
    // The error must still arrive at the caller of preview, with its text unchanged.
    report.setBeforePrint(
        [](Report&) { throw Error(QStringLiteral("O logotipo da empresa não pôde ser lido")); });
    // Watches for a modal window left open during the call. The check after the try block uses it
    // to tell an error that was thrown from one that was shown in a window.
    const ModalWatchdog watchdog(3000);
    try {
        report.preview();
        // Reached only if preview returns without throwing.
        QFAIL("the preview opened with blank pages");
    } catch (const Error& e) {
        QCOMPARE(e.message(), QStringLiteral("O logotipo da empresa não pôde ser lido"));
    }
    QVERIFY2(!watchdog.fired(), qPrintable(watchdog.closed().join(QLatin1Char('\n'))));

    // The next preview starts clean.
    report.setBeforePrint({});
    const std::unique_ptr<QPrintPreviewDialog> dialog = report.createPreviewDialog();
    dialog->findChild<QPrintPreviewWidget*>()->updatePreview();
    // Throws if a failure is still held. The error of the first preview must not come back after a
    // later one has worked.
    report.rethrowPreviewFailure();
}

void TstReport::failedSaveFromThePreviewIsShownAsTheModulesMessage() {
    Report report;
    buildListing(report, 6);
    MemoryReportData data;
    data.append(row(0));
    report.setData(&data);
    // The dialog is created before the hook is set, so only the save runs into the error.
    const std::unique_ptr<QPrintPreviewDialog> dialog = report.createPreviewDialog();
    auto* save = dialog->findChild<QAction*>(QStringLiteral("actionSavePdf"));
    QVERIFY(save);
    // The pages cannot be made this time (the hook runs before every print).
    report.setBeforePrint(
        [](Report&) { throw Error(QStringLiteral("O logotipo da empresa não pôde ser lido")); });

    // The recorder must exist before the action is triggered, because the message appears during
    // that call.
    MessageRecorder messages;
    ModalDriver driver;
    // Registered before the trigger, which does not return while the file dialog is open. The
    // checks inside leave only this function when they fail, so the outer test looks at the result
    // again afterwards.
    driver.whenModal([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(files, qPrintable(ModalWatchdog::describe(modal)));
        files->selectFile(pdfPath(QStringLiteral("saved.pdf")));
        // The slot is protected in QFileDialog, so it is called by name through the meta-object
        // system.
        QMetaObject::invokeMethod(files, "accept");
    });
    const ModalWatchdog watchdog(3000);
    save->trigger();
    // Confirms that the file dialog really opened and was answered; the message alone would not
    // show that.
    QVERIFY(driver.finished());
    QVERIFY2(!watchdog.fired(), qPrintable(watchdog.closed().join(QLatin1Char('\n'))));
    // Comparing the whole list demands exactly one message with the text of the error, and no
    // second one from the dialog.
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("O logotipo da empresa não pôde ser lido")});
}

void TstReport::failures() {
    Report report;
    buildListing(report, 6);
    MemoryReportData data;
    data.append(row(0));
    report.setData(&data);
    // The parent folder does not exist, and printing is expected to report that instead of
    // creating it.
    const QString unwritable = pdfPath(QStringLiteral("no-such-folder/out.pdf"));
    try {
        report.printToPdf(unwritable);
        QFAIL("a file in a missing folder was written");
    } catch (const Error& e) {
        // The message has to name the file so the user can tell which one could not be written.
        QVERIFY2(e.message().contains(QStringLiteral("out.pdf")), qPrintable(e.message()));
    }

    // No dialog and no printer: a clear error rather than a silent nothing.
    if (QPrinterInfo::defaultPrinter().isNull())
        QVERIFY_THROWS_EXCEPTION(Error, report.printToDefaultPrinter());

    // Fixed bands that fill the page leave no room for any row.
    report.pageHeader().setHeight(report.printableHeightMm());
    // Counting pages already needs the layout, so the error must come here, without any printing
    // and without an endless run of pages that hold no row.
    QVERIFY_THROWS_EXCEPTION(Error, report.pageCount());
}

// Creates the application object that fonts, dialogs and printing need, then runs the tests. The
// moc file is included after it because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TstReport)
#include "tst_report.moc"
