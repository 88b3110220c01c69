// Printables, bands and data of the report engine.
#include "PdfFile.h"
#include "Report.h"
#include "ReportText.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace vorta;
using vorta::test::PdfFile;

// Exercises the report engine's printables, bands and row data from small reports built in memory.
// Some tests ask a printable or band directly for its text, state, height or placement, using a
// hand-built context of data, row and print time. Others render a page to an image at 254 dpi and
// sample its pixels, or print to a PDF and read the words back. Helpers convert millimetres to
// pixels, so expected positions can be written in the same units as the band geometry. Each test
// builds its own report and data; the temporary directory for PDF output is shared.
Q_DECLARE_METATYPE(Qt::Alignment)

namespace {

// A fixed moment keeps the expected date texts constant. Day, month, hour, minute and second
// differ, and several are single digits, so swapped parts or a lost leading zero show up.
const QDateTime printedAt(QDate(2024, 3, 7), QTime(14, 5, 9));

// Field texts that are not the plain values: upper case, as a query's display text might be.
class UpperData : public MemoryReportData {
public:
    using MemoryReportData::MemoryReportData;
    // Changes only the display text; value() still returns the original. A test can therefore tell
    // which of the two a printable used: "Tramontina" from the value, "TRAMONTINA" from here.
    QString displayText(int row, const QString& field) const override {
        return value(row, field).toString().toUpper();
    }
};

// The context keeps a bare pointer, so the data must outlive it. A null data pointer or a row of
// -1 stands for printing without a current row. Page and page count are not set here; tests that
// print them fill them in afterwards.
ReportContext contextOn(const ReportData* data, int row) {
    ReportContext c;
    c.data = data;
    c.row = row;
    c.printed = printedAt;
    c.defaultFont = QFont(QStringLiteral("Arial"), 10);
    return c;
}

// Bounding box, in pixels, of the pixels of `area` that match.
QRect boundsOf(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match) {
    // Starts as a null rectangle, which QRect's union ignores, so the first match becomes the box
    // instead of stretching it from (0, 0).
    QRect box;
    // Clipping to the image keeps the raw scan line reads below within the buffer, so callers may
    // pass an area larger than the page.
    const QRect scan = area & image.rect();
    for (int y = scan.top(); y <= scan.bottom(); ++y) {
        // Reading the line as QRgb needs an image with 32 bits a pixel; another depth would
        // misread the pixels.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = scan.left(); x <= scan.right(); ++x)
            if (match(line[x]))
                box |= QRect(x, y, 1, 1);
    }
    // With no match the result is still null, so callers can test it with isEmpty().
    return box;
}

// Counts pixels with a grey level below 128. Unlike boundsOf() it does not clip, so the area has
// to lie inside the image.
int darkPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++count;
    return count;
}

// Millimetres on the page to pixels of an image rendered at 254 dpi (10 pixels a millimetre).
QRect px(const QRectF& mm) {
    // QRect takes its bottom-right corner as inclusive, hence the -1. A span from 10 to 50 mm
    // becomes pixels 100 to 499, exactly 400 wide, and adjoining boxes share no pixel.
    return QRect(QPoint(qRound(mm.left() * 10), qRound(mm.top() * 10)),
                 QPoint(qRound(mm.right() * 10) - 1, qRound(mm.bottom() * 10) - 1));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table whose rows the slot of the same name runs through, fetching the
// columns by name.
class TstReportItems : public QObject {
    Q_OBJECT
private slots:
    void memoryData();
    void displayTexts_data();
    void displayTexts();
    void fieldText();
    void pageNumbersAndDates_data();
    void pageNumbersAndDates();
    void checkBoxState_data();
    void checkBoxState();
    void checkBoxDrawsItsTick();
    void imagePlacement_data();
    void imagePlacement();
    void shapesAndBackgroundsArePainted();
    void stretchingTextGrowsTheBand();
    void bandItemsAreManaged();
    void conditionsSkipRowsAndPrintables();
    void wrappedTextWithoutStretchKeepsToItsBox();
    void beforePrintRunsForEveryOutput();

private:
    // Shared by the tests that write PDFs, each under its own file name, and deleted with its
    // contents when the test object goes.
    QTemporaryDir m_dir;
};

// Field names match without regard to case: the three rows spell the same field in three ways, and
// each is read with a spelling other than its own.
void TstReportItems::memoryData() {
    // Rows need not have the same fields. These two lack "nome", which only the appended row has.
    MemoryReportData data(
        {{{QStringLiteral("Codigo_Material"), 10}}, {{QStringLiteral("codigo_material"), 20}}});
    data.append({{QStringLiteral("CODIGO_MATERIAL"), 30},
                 {QStringLiteral("nome"), QStringLiteral("Luva")}});
    QCOMPARE(data.rowCount(), 3);
    QCOMPARE(data.value(0, QStringLiteral("codigo_material")).toInt(), 10);
    QCOMPARE(data.value(1, QStringLiteral("CODIGO_MATERIAL")).toInt(), 20);
    QCOMPARE(data.value(2, QStringLiteral("Codigo_Material")).toInt(), 30);
    QCOMPARE(data.displayText(2, QStringLiteral("NOME")), QStringLiteral("Luva"));
    // A field missing from the row, a row just past the end (3 of 3) and a negative row all give a
    // null value.
    QVERIFY(data.value(0, QStringLiteral("nome")).isNull());
    QVERIFY(data.value(3, QStringLiteral("nome")).isNull());
    QVERIFY(data.value(-1, QStringLiteral("codigo_material")).isNull());
    data.clear();
    QCOMPARE(data.rowCount(), 0);
}

void TstReportItems::displayTexts_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // QString compares null and empty as equal, so this row accepts either.
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("date") << QVariant(QDate(2024, 3, 7)) << QStringLiteral("07/03/2024");
    // A date-time at exactly midnight prints as a date alone, so a genuine 00:00:00 loses its time
    // in the default text.
    QTest::newRow("midnight") << QVariant(QDateTime(QDate(2024, 3, 7), QTime(0, 0)))
                              << QStringLiteral("07/03/2024");
    QTest::newRow("date-time") << QVariant(printedAt) << QStringLiteral("07/03/2024 14:05:09");
    // Plain digits, without a thousands separator; grouping is left to a formatter, as fieldText()
    // shows.
    QTest::newRow("integer") << QVariant(qlonglong(1234)) << QStringLiteral("1234");
    QTest::newRow("text") << QVariant(QStringLiteral("Aplicação")) << QStringLiteral("Aplicação");
}

void TstReportItems::displayTexts() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    const MemoryReportData data({{{QStringLiteral("campo"), value}}});
    QCOMPARE(data.displayText(0, QStringLiteral("campo")), text);
    // Without a formatter, a field prints the data's display text. The name is in upper case here,
    // so the lookup through the printable is checked for case as well.
    const ReportField field(QRectF(0, 0, 30, 5), QStringLiteral("CAMPO"));
    QCOMPARE(field.text(contextOn(&data, 0)), text);
}

void TstReportItems::fieldText() {
    const UpperData data({{{QStringLiteral("marca"), QStringLiteral("Tramontina")},
                           {QStringLiteral("custo_medio"), 1234.5}}});
    ReportField brand(QRectF(0, 0, 30, 5), QStringLiteral("MARCA"));
    QCOMPARE(brand.text(contextOn(&data, 0)), QStringLiteral("TRAMONTINA"));
    // No current row, or no data at all, prints as empty text.
    QCOMPARE(brand.text(contextOn(&data, -1)), QString());
    QCOMPARE(brand.text(contextOn(nullptr, 0)), QString());

    // A formatter sees the value, not the display text.
    ReportField cost(QRectF(0, 0, 30, 5), QStringLiteral("custo_medio"));
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // The lambda holds the locale by reference, so the locale must live as long as the field may
    // be printed. 1234.5 with two decimals becomes "1.234,50" in Brazilian notation.
    cost.setFormatter([&](const QVariant& v) { return brazil.toString(v.toDouble(), 'f', 2); });
    QCOMPARE(cost.text(contextOn(&data, 0)), QStringLiteral("1.234,50"));

    // An expression reading c.value() gets the raw value: the result has "Tramontina", although
    // the data's display text is in upper case.
    const ReportExpression expression(QRectF(0, 0, 30, 5), [](const ReportContext& c) {
        return QStringLiteral("%1 (%2/%3)")
            .arg(c.value(QStringLiteral("marca")).toString())
            .arg(c.page)
            .arg(c.pageCount);
    });
    ReportContext c = contextOn(&data, 0);
    c.page = 2;
    c.pageCount = 4;
    QCOMPARE(expression.text(c), QStringLiteral("Tramontina (2/4)"));
}

void TstReportItems::pageNumbersAndDates_data() {
    QTest::addColumn<QString>("pageFormat");
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("dateText");
    // In the page format, %1 is the current page and %2 the total; a format may leave out the
    // total.
    QTest::newRow("bare") << QStringLiteral("%1") << QStringLiteral("2")
                          << QStringLiteral("dd/MM/yyyy") << QStringLiteral("07/03/2024");
    QTest::newRow("listing") << QStringLiteral("Página: %1") << QStringLiteral("Página: 2")
                             << QStringLiteral("dd/MM/yyyy hh:mm:ss")
                             << QStringLiteral("07/03/2024 14:05:09");
    QTest::newRow("with total") << QStringLiteral("Pag. %1 de %2") << QStringLiteral("Pag. 2 de 5")
                                << QStringLiteral("dd/MM/yyyy hh:mm")
                                << QStringLiteral("07/03/2024 14:05");
}

void TstReportItems::pageNumbersAndDates() {
    QFETCH(QString, pageFormat);
    QFETCH(QString, pageText);
    QFETCH(QString, dateFormat);
    QFETCH(QString, dateText);
    // Page numbers and dates depend on the context alone, so they work with no data and no row.
    ReportContext c = contextOn(nullptr, -1);
    c.page = 2;
    c.pageCount = 5;
    // Only the text is asked for, so an empty geometry will do.
    QCOMPARE(ReportPageNumber(QRectF(), pageFormat).text(c), pageText);
    // The date comes from the context's print time, not from the clock, which makes the comparison
    // repeatable.
    QCOMPARE(ReportSystemDate(QRectF(), dateFormat).text(c), dateText);
}

void TstReportItems::checkBoxState_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("checkedValue");
    QTest::addColumn<bool>("checked");
    // An invalid variant as the checked value means that none was given. The box then judges the
    // field by itself: null, zero, false, "N", "0" and empty text leave it clear, while 1, true
    // and "S" tick it.
    const QVariant any;
    QTest::newRow("null") << QVariant() << any << false;
    QTest::newRow("one") << QVariant(qlonglong(1)) << any << true;
    QTest::newRow("zero") << QVariant(0) << any << false;
    QTest::newRow("zero point zero") << QVariant(0.0) << any << false;
    QTest::newRow("true") << QVariant(true) << any << true;
    QTest::newRow("false") << QVariant(false) << any << false;
    QTest::newRow("S") << QVariant(QStringLiteral("S")) << any << true;
    QTest::newRow("N") << QVariant(QStringLiteral("N")) << any << false;
    QTest::newRow("text zero") << QVariant(QStringLiteral("0")) << any << false;
    QTest::newRow("empty text") << QVariant(QString()) << any << false;
    // With a checked value the test is equality, across numeric types and between text and number:
    // a 64-bit 2 and the text "2" both match the int 2.
    QTest::newRow("equal number") << QVariant(qlonglong(2)) << QVariant(2) << true;
    // The checked value replaces the usual rule: 1 would tick the box on its own, but not when 2
    // is asked for.
    QTest::newRow("other number") << QVariant(qlonglong(1)) << QVariant(2) << false;
    QTest::newRow("number as text") << QVariant(QStringLiteral("2")) << QVariant(2) << true;
    QTest::newRow("equal text") << QVariant(QStringLiteral("P")) << QVariant(QStringLiteral("P"))
                                << true;
    QTest::newRow("other text") << QVariant(QStringLiteral("S")) << QVariant(QStringLiteral("P"))
                                << false;
    // Null does not match 0, even though a null variant converts to 0 as a number.
    QTest::newRow("null against value") << QVariant() << QVariant(0) << false;
}

void TstReportItems::checkBoxState() {
    QFETCH(QVariant, value);
    QFETCH(QVariant, checkedValue);
    QFETCH(bool, checked);
    const MemoryReportData data({{{QStringLiteral("tipo"), value}}});
    ReportCheckBox box(QRectF(0, 0, 30, 4), QStringLiteral("Estoque"));
    // The field name differs in case from the data's, so this lookup also ignores case.
    box.setField(QStringLiteral("TIPO"), checkedValue);
    QCOMPARE(box.isChecked(contextOn(&data, 0)), checked);
}

// Covers three sources of the state: set ticked, left at its default (clear), and computed from
// the context while rendering.
void TstReportItems::checkBoxDrawsItsTick() {
    Report report;
    report.pageHeader().setHeight(10);
    auto* ticked =
        report.pageHeader().add<ReportCheckBox>(QRectF(0, 2, 30, 4), QStringLiteral("Estoque"));
    ticked->setChecked(true);
    auto* unticked = report.pageHeader().add<ReportCheckBox>(QRectF(40, 2, 30, 4),
                                                             QStringLiteral("Aplicação Direta"));
    auto* computed = report.pageHeader().add<ReportCheckBox>(QRectF(80, 2, 30, 4));
    // renderPage() counts from 0 while the context's page counts from 1, so the page rendered
    // below as 0 satisfies this condition.
    computed->setCheckedWhen([](const ReportContext& c) { return c.page == 1; });
    const QImage page = report.renderPage(0, 254);
    // Item geometry is relative to its band, and the page header starts at the top-left of the
    // printable area. Adding this origin turns band positions into page positions.
    const QPointF origin = report.pageSetup().printableRectMm().topLeft();
    const auto inside = [&](const ReportCheckBox* box, double left) {
        // The inner part of the square, away from its border.
        const QRectF square = box->boxRect(QRectF(left, 2, 30, 4)).translated(origin);
        // Taking 0.8 mm off each side leaves the border out; otherwise the clear box would count
        // dark pixels too.
        return px(square.adjusted(0.8, 0.8, -0.8, -0.8));
    };
    QVERIFY(darkPixels(page, inside(ticked, 0)) > 20);
    // Exactly zero: a single dark pixel inside the clear box fails the test.
    QCOMPARE(darkPixels(page, inside(unticked, 40)), 0);
    QVERIFY(darkPixels(page, inside(computed, 80)) > 20);
    // The caption prints to the right of the box.
    const QRectF caption = QRectF(origin.x() + 5, origin.y() + 2, 25, 4);
    // The area starts 5 mm into the 30 mm item and covers the other 25 mm.
    QVERIFY(darkPixels(page, px(caption)) > 50);
}

void TstReportItems::imagePlacement_data() {
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<int>("scaling");
    // addColumn() needs a type known to Qt's meta-type system, which the declaration at the top
    // provides for Qt::Alignment.
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<QRectF>("expected"); // in a box of 40 by 20 mm at (10, 5)
    // The scaling travels through the table as an int and is cast back to the enum in
    // imagePlacement().
    const int keep = int(ReportImage::Scaling::KeepAspect);
    // Height is the limit: the square shrinks to 20 by 20 mm and, aligned left, stays at x = 10.
    QTest::newRow("square, top-left")
        << QSize(100, 100) << keep << (Qt::AlignLeft | Qt::AlignTop) << QRectF(10, 5, 20, 20);
    // The 20 mm of width left over is split in two, moving the picture from x = 10 to x = 20.
    QTest::newRow("square, centred")
        << QSize(100, 100) << keep << Qt::Alignment(Qt::AlignCenter) << QRectF(20, 5, 20, 20);
    // Here width is the limit: at 4 to 1, 40 mm wide gives 10 mm high. Bottom alignment moves it
    // down by the spare 10 mm, from y = 5 to y = 15.
    QTest::newRow("wide, bottom-right")
        << QSize(200, 50) << keep << (Qt::AlignRight | Qt::AlignBottom) << QRectF(10, 15, 40, 10);
    // Stretching fills the whole box, so the alignment has nothing left to move.
    QTest::newRow("stretched") << QSize(100, 100) << int(ReportImage::Scaling::Stretch)
                               << Qt::Alignment(Qt::AlignCenter) << QRectF(10, 5, 40, 20);
}

void TstReportItems::imagePlacement() {
    QFETCH(QSize, imageSize);
    QFETCH(int, scaling);
    QFETCH(Qt::Alignment, alignment);
    QFETCH(QRectF, expected);
    QImage picture(imageSize, QImage::Format_RGB32);
    picture.fill(Qt::red);
    Report report;
    report.pageHeader().setHeight(30);
    auto* logo = report.pageHeader().add<ReportImage>(QRectF(10, 5, 40, 20), picture);
    logo->setScaling(ReportImage::Scaling(scaling));
    logo->setAlignment(alignment);
    // Checks the computed rectangle first, within the band; the rendering below then checks that
    // the picture is really painted there.
    QCOMPARE(logo->imageRect(logo->geometry()), expected);

    const QImage page = report.renderPage(0, 254);
    // The top 60 mm of the page, measured from the paper's corner and not from the printable area,
    // so that a misplaced picture is still found.
    const QRect header = px(QRectF(0, 0, 210, 60));
    // The colour test is loose, so pixels blended slightly at the picture's edge may still count
    // as red.
    const QRect red = boundsOf(
        page, header, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
    const QRect want = px(expected.translated(report.pageSetup().printableRectMm().topLeft()));
    // Each edge may be off by one pixel, 0.1 mm, through rounding. The message gives the rectangle
    // found.
    QVERIFY2(std::abs(red.left() - want.left()) <= 1 && std::abs(red.top() - want.top()) <= 1 &&
                 std::abs(red.right() - want.right()) <= 1 &&
                 std::abs(red.bottom() - want.bottom()) <= 1,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(red.x())
                            .arg(red.y())
                            .arg(red.width())
                            .arg(red.height())));

    // No picture (a company without a logo): nothing prints.
    logo->setImage(QImage());
    const QImage blank = report.renderPage(0, 254);
    // Anything visibly darker than white counts, so this also rules out a frame or placeholder in
    // place of the picture.
    QVERIFY(boundsOf(blank, header, [](QRgb p) { return qGray(p) < 250; }).isEmpty());
}

void TstReportItems::shapesAndBackgroundsArePainted() {
    Report report;
    ReportBand& header = report.columnHeader();
    header.setHeight(10);
    header.setBackground(QColor(192, 192, 192));
    ReportBand& footer = report.pageFooter();
    footer.setHeight(10);
    footer.setFrame(Qt::TopEdge, 0.5);
    // The box has no height: the line's thickness comes from the pen width alone.
    auto* line = footer.add<ReportShape>(QRectF(0, 6, 100, 0), ReportShape::Kind::HorizontalLine);
    line->setPenWidth(0.5);
    auto* frame = footer.add<ReportShape>(QRectF(120, 2, 40, 6), ReportShape::Kind::Rectangle);
    frame->setFill(QColor(233, 233, 233));
    // The line runs down the middle of its 4 mm box, at x = 172.
    footer.add<ReportShape>(QRectF(170, 2, 4, 6), ReportShape::Kind::VerticalLine)
        ->setPenWidth(0.4);
    const QImage page = report.renderPage(0, 254);
    const QRectF area = report.pageSetup().printableRectMm();

    const auto at = [&](double xMm, double yMm) {
        return page.pixel(qRound(xMm * 10), qRound(yMm * 10));
    };
    // Silver band under the column titles.
    QCOMPARE(QColor(at(area.left() + 50, area.top() + 5)), QColor(192, 192, 192));
    // The page footer ends at the bottom of the printable area, so its top lies its own height of
    // 10 mm above that.
    const double footerTop = area.bottom() - 10;
    // The band's top edge, the line through its box, nothing between them.
    QVERIFY(qGray(at(area.left() + 50, footerTop + 0.25)) < 80);
    QVERIFY(qGray(at(area.left() + 50, footerTop + 6)) < 80);
    QVERIFY(qGray(at(area.left() + 50, footerTop + 3)) > 250);
    // The line ends at x = 100, so 1 mm further on the paper must be blank.
    QVERIFY(qGray(at(area.left() + 101, footerTop + 6)) > 250);
    // The frame: a border and the fill inside.
    QVERIFY(qGray(at(area.left() + 120.1, footerTop + 5)) < 80);
    QCOMPARE(QColor(at(area.left() + 140, footerTop + 5)), QColor(233, 233, 233));
    // The vertical line through the middle of its box.
    QVERIFY(qGray(at(area.left() + 172, footerTop + 5)) < 80);
    // Still inside the line's box, but 1 mm to the left of the line, so it must be blank.
    QVERIFY(qGray(at(area.left() + 171, footerTop + 5)) > 250);
}

void TstReportItems::stretchingTextGrowsTheBand() {
    const QFont font(QStringLiteral("Arial"), 8);
    // Expected sizes derive from the measured line height, so they hold whatever font the system
    // puts in for Arial.
    const double lineMm = ReportText::lineHeightMm(font);
    const MemoryReportData data(
        {{{QStringLiteral("obs"), QStringLiteral("um\ndois\ntrês\nquatro\ncinco")}},
         {{QStringLiteral("obs"), QStringLiteral("curta")}}});
    ReportBand band(BandKind::Detail);
    band.setHeight(12);
    auto* code = band.add<ReportLabel>(QRectF(0, 1, 20, 4), QStringLiteral("123"));
    auto* memo = band.add<ReportField>(QRectF(30, 1, 60, 4), QStringLiteral("obs"));
    memo->setFont(font);
    memo->setStretch(true);
    auto* box = band.add<ReportShape>(QRectF(30, 6, 60, 5), ReportShape::Kind::Rectangle);
    // The box follows the memo: whatever the memo grows by, the box moves down.
    box->setShiftRelativeTo(memo);

    const ReportContext tall = contextOn(&data, 0);
    // Five lines less the designed height of 4 mm. If a line were 3 mm, the growth would be 11 mm,
    // the band 23 mm high and the box's top at 17 mm.
    const double growth = 5 * lineMm - 4;
    // Guards the test itself: if five lines fitted into 4 mm, nothing would stretch and the checks
    // below would prove nothing.
    QVERIFY(growth > 0);
    QVERIFY(std::abs(band.heightFor(tall) - (12 + growth)) < 1e-6);
    // Placements come in the order the items were added: label, memo, box.
    const auto placements = band.placements(tall);
    QCOMPARE(placements.size(), 3);
    // The label is not anchored to the memo, so it stays where it was designed.
    QCOMPARE(placements.at(0).rect, code->geometry());
    QVERIFY(std::abs(placements.at(1).rect.height() - 5 * lineMm) < 1e-6);
    QVERIFY(std::abs(placements.at(2).rect.top() - (6 + growth)) < 1e-6);
    // An anchored item moves but keeps its own height.
    QCOMPARE(placements.at(2).rect.height(), 5.0);

    // Clean cuts: between the memo's lines, never through the code or the box.
    const QList<double> breaks = band.cleanBreaks(tall);
    QVERIFY(!breaks.isEmpty());
    for (double y : breaks) {
        // The label covers 1 to 5 mm. A cut exactly on its edge is allowed.
        QVERIFY(y <= 1 || y >= 5);
        // The box was designed at 6 to 11 mm and has moved down by the growth.
        QVERIFY(y <= 6 + growth || y >= 11 + growth);
    }
    // The cut after the memo's second line, counted from the memo's top at 1 mm. contains()
    // compares doubles exactly, so computing the same position with different rounding would fail
    // here.
    QVERIFY(breaks.contains(1 + 2 * lineMm));
    // The band's full height is itself a break, and the last one.
    QCOMPARE(breaks.last(), band.heightFor(tall));

    // A short memo keeps the designed height.
    QCOMPARE(band.heightFor(contextOn(&data, 1)), 12.0);
}

void TstReportItems::bandItemsAreManaged() {
    ReportBand band(BandKind::ColumnHeader);
    QCOMPARE(band.rightEdgeMm(), 0.0);
    auto* first = band.add<ReportLabel>(QRectF(1, 0, 30, 5), QStringLiteral("Código"));
    first->setName(QStringLiteral("codigo"));
    auto* second = band.add<ReportLabel>(QRectF(40, 0, 50, 5), QStringLiteral("Descrição"));
    // Together with the anchor set on the third label this makes a chain, third to second to
    // first, whose middle link is removed below.
    second->setShiftRelativeTo(first);
    auto* third = band.add<ReportLabel>(QRectF(100, 0, 30, 5), QStringLiteral("Quantidade"));
    third->setShiftRelativeTo(second);
    QCOMPARE(band.items().size(), 3);
    QCOMPARE(band.item(QStringLiteral("codigo")), first);
    QCOMPARE(band.rightEdgeMm(), 130.0);
    third->setEnabled(false);
    // A disabled item no longer counts for the right edge, which falls back to the second label's
    // 40 + 50.
    QCOMPARE(band.rightEdgeMm(), 90.0);
    // Disabled items get no placement, yet they stay in the band, as the item list further down
    // shows.
    QCOMPARE(band.placements(contextOn(nullptr, -1)).size(), 2);

    // Removing a printable re-anchors those that hung on it.
    QVERIFY(band.remove(second));
    // Removing an item the band no longer holds reports false.
    QVERIFY(!band.remove(second));
    QCOMPARE(band.items(), (QList<ReportItem*>{first, third}));
    // The third label takes over the anchor that the removed one had.
    QCOMPARE(third->shiftRelativeTo(), first);
    // The third label is still disabled, so only the first counts: 1 + 30.
    QCOMPARE(band.rightEdgeMm(), 31.0);
}

void TstReportItems::conditionsSkipRowsAndPrintables() {
    QVERIFY(m_dir.isValid());
    Report report;
    report.detail().setHeight(6);
    report.detail().add<ReportField>(QRectF(0, 0, 30, 5), QStringLiteral("codigo"));
    auto* flag = report.detail().add<ReportLabel>(QRectF(40, 0, 30, 5), QStringLiteral("URGENTE"));
    // A condition on a printable hides just that item; the rest of the row still prints.
    flag->setPrintWhen(
        [](const ReportContext& c) { return c.value(QStringLiteral("prioridade")).toInt() != 0; });
    // A condition on the band drops the whole row.
    report.detail().setPrintWhen(
        [](const ReportContext& c) { return c.value(QStringLiteral("ativo")).toBool(); });
    MemoryReportData data;
    // Row 2 is inactive and the odd rows are urgent, so M2 should vanish and M1, M3 and M5 should
    // carry the flag.
    for (int i = 0; i < 6; ++i)
        data.append({{QStringLiteral("codigo"), QStringLiteral("M%1").arg(i)},
                     {QStringLiteral("ativo"), i != 2},
                     {QStringLiteral("prioridade"), i % 2}});
    // The report is given a pointer, so the data has to stay alive until printing is done.
    report.setData(&data);
    const QString path = m_dir.filePath(QStringLiteral("conditions.pdf"));
    report.printToPdf(path);
    const PdfFile pdf(path);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QStringList lines;
    for (const QString& line : pdf.page(0).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    QCOMPARE(lines, (QStringList{QStringLiteral("M0"), QStringLiteral("M1 URGENTE"),
                                 QStringLiteral("M3 URGENTE"), QStringLiteral("M4"),
                                 QStringLiteral("M5 URGENTE")}));
}

void TstReportItems::wrappedTextWithoutStretchKeepsToItsBox() {
    QVERIFY(m_dir.isValid());
    const QFont font(QStringLiteral("Arial"), 10);
    const double lineMm = ReportText::lineHeightMm(font);
    Report report;
    // Two lines of text plus 2 mm of space below, so the memo fills its box exactly and a third
    // line would not fit.
    report.detail().setHeight(2 * lineMm + 2);
    auto* memo =
        report.detail().add<ReportField>(QRectF(0, 0, 60, 2 * lineMm), QStringLiteral("obs"));
    memo->setWordWrap(true);
    report.detail().add<ReportField>(QRectF(70, 0, 30, 5), QStringLiteral("codigo"));
    MemoryReportData data;
    // Four lines for a box of two: "gama" and "delta" have no room.
    data.append({{QStringLiteral("obs"), QStringLiteral("alfa\nbeta\ngama\ndelta")},
                 {QStringLiteral("codigo"), QStringLiteral("X1")}});
    data.append({{QStringLiteral("obs"), QStringLiteral("epsilon")},
                 {QStringLiteral("codigo"), QStringLiteral("X2")}});
    report.setData(&data);
    // Wrapping alone does not make the band grow; that takes setStretch().
    QCOMPARE(report.detail().heightFor(contextOn(&data, 0)), 2 * lineMm + 2);
    const QString path = m_dir.filePath(QStringLiteral("wrap.pdf"));
    report.printToPdf(path);
    const PdfFile pdf(path);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QStringList words;
    for (const auto& w : pdf.words(0))
        words << w.text;
    // Words are expected line by line, so "X1" comes between "alfa" and "beta". The lines that do
    // not fit are dropped whole and do not spill into the next row.
    QCOMPARE(words,
             (QStringList{QStringLiteral("alfa"), QStringLiteral("X1"), QStringLiteral("beta"),
                          QStringLiteral("epsilon"), QStringLiteral("X2")}));
}

void TstReportItems::beforePrintRunsForEveryOutput() {
    QVERIFY(m_dir.isValid());
    Report report;
    report.pageHeader().setHeight(10);
    auto* user = report.pageHeader().add<ReportLabel>(QRectF(0, 0, 80, 6), QString());
    int runs = 0;
    // The callback holds the report, label and counter by reference, so all of them must outlive
    // the printing.
    report.setBeforePrint([&](Report& r) {
        // A failing QCOMPARE returns from the lambda only, not from the test. The counter then
        // stays behind, and the checks below fail as well.
        QCOMPARE(&r, &report);
        ++runs;
        user->setText(QStringLiteral("Usuário: DEMO %1").arg(runs));
    });
    const QString path = m_dir.filePath(QStringLiteral("before.pdf"));
    report.printToPdf(path);
    QCOMPARE(runs, 1);
    // The text set in the callback is already in the same output, so the callback runs before the
    // header is printed.
    QVERIFY(PdfFile(path).text().contains(QStringLiteral("Usuário: DEMO 1")));
    // Printing again to the same path replaces the file, and the callback runs once more for it.
    report.printToPdf(path);
    QCOMPARE(runs, 2);
    QVERIFY(PdfFile(path).text().contains(QStringLiteral("Usuário: DEMO 2")));
}

// Creates the Qt application object that fonts and painting rely on, then runs the tests. The moc
// include after it is needed because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TstReportItems)
#include "tst_reportitems.moc"
