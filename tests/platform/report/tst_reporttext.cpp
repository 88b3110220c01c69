// Measuring report text: what callers use to place columns, and the fonts behind "Arial".
#include "Report.h"
#include "ReportText.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace vorta;

namespace {

// Advance of every digit in Arial (and in its metric twins): 1139 of 2048 font units.
double arialDigitsMm(int digits, double points) {
    // Font units become points by dividing by the 2048 units of the em, then millimetres at 25.4 /
    // 72 per point. Ten digits at 10 pt give 10 * 1139 / 2048 * 10 = 55.62 pt, or 19.62 mm.
    return digits * 1139.0 / 2048.0 * points * 25.4 / 72.0;
}

} // namespace

// Checks report text from three sides: the static measures on Report, the laid-out ReportText, and
// the cache that hands out shared layouts. Qt Test runs the slots in declaration order, so the one
// that installs the font substitutes comes ahead of those that measure. A slot with a _data twin
// runs once for each row of it.
class TstReportText : public QObject {
    Q_OBJECT
private slots:
    void arialFallsBackToAMetricCompatibleSans();
    void widthsFollowArialMetrics_data();
    void widthsFollowArialMetrics();
    void heightsCountLines_data();
    void heightsCountLines();
    void wrappedLinesStayInsideTheWidth();
    void pixelConversions();
    void cacheSharesOnlyTheSameText_data();
    void cacheSharesOnlyTheSameText();
    void sharedTextDrawsAsAFreshOne_data();
    void sharedTextDrawsAsAFreshOne();
    void cacheDropsTheLeastRecentlyUsed();
};

void TstReportText::arialFallsBackToAMetricCompatibleSans() {
    ReportText::installFontSubstitutes();
    // QFontInfo reports the family the font system really matched, while QFont::family() would
    // just repeat the name that was asked for.
    const QString family =
        QFontInfo(ReportText::resolved(QFont(QStringLiteral("Arial"), 10))).family();
    // These families share Arial's advance widths, so the width tests hold with whichever is
    // installed. Another sans would shift the report columns.
    QVERIFY2(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans") ||
                 family == QLatin1String("Arimo"),
             qPrintable(family + QStringLiteral(": install fonts-liberation (scripts/setup)")));
}

// The bold row is held to the same formula as the regular ones, because bold digits are as wide as
// regular ones in Arial.
void TstReportText::widthsFollowArialMetrics_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("digits");
    QTest::newRow("10 pt") << 10.0 << false << 10;
    QTest::newRow("8 pt") << 8.0 << false << 7;
    QTest::newRow("14 pt bold") << 14.0 << true << 4;
}

void TstReportText::widthsFollowArialMetrics() {
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, digits);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    // Keep the digits column at ten or less: left() returns the whole string when asked for more,
    // and the expected width would then count digits that were not measured.
    const QString text = QStringLiteral("0123456789").left(digits);
    const double width = Report::textWidthMm(text, font);
    // The tolerance absorbs rounding in the font engine. Seven digits at 8 pt should come to about
    // 10.99 mm.
    QVERIFY2(std::abs(width - arialDigitsMm(digits, points)) < 0.02,
             qPrintable(QStringLiteral("%1 mm, Arial gives %2 mm")
                            .arg(width)
                            .arg(arialDigitsMm(digits, points))));
    // Blanks at the end take no room; at the start they do.
    QCOMPARE(Report::textWidthMm(text + QStringLiteral("   "), font), width);
    // An indent typed as leading blanks must count, or text placed by its measured width would
    // overlap what follows.
    QVERIFY(Report::textWidthMm(QStringLiteral(" ") + text, font) > width);
}

void TstReportText::heightsCountLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("one word") << QStringLiteral("Observação") << 1;
    QTest::newRow("line feeds") << QStringLiteral("um\ndois\ntrês") << 3;
    // A CR LF pair is one break and a lone CR is one too: three breaks here, so four lines.
    // Counting CR and LF separately would give six.
    QTest::newRow("carriage returns") << QStringLiteral("um\r\ndois\rtrês\r\nquatro") << 4;
    QTest::newRow("empty line kept") << QStringLiteral("um\n\ntrês") << 3;
}

void TstReportText::heightsCountLines() {
    QFETCH(QString, text);
    QFETCH(int, lines);
    const QFont font(QStringLiteral("Arial"), 9);
    // 100 mm is far wider than any of the rows' lines, so wrapping adds none and the count comes
    // from the line breaks alone.
    const ReportText laid(text, font, 100, true);
    QCOMPARE(laid.lineCount(), lines);
    QVERIFY(std::abs(Report::textHeightMm(text, font, 100) -
                     lines * ReportText::lineHeightMm(font)) < 1e-6);
    // Bottoms run from the top of the text, one per line, so the last one must equal the whole
    // height with nothing added below it.
    const QList<double> bottoms = laid.lineBottomsMm();
    QCOMPARE(bottoms.size(), lines);
    QVERIFY(std::abs(bottoms.last() - laid.heightMm()) < 1e-9);
}

void TstReportText::wrappedLinesStayInsideTheWidth() {
    const QFont font(QStringLiteral("Arial"), 10);
    const QString text = QStringLiteral(
        "Parafuso sextavado de aço inoxidável com porca e arruela para a linha de envase");
    const double full = Report::textWidthMm(text, font);
    // A third of the full width needs about three lines. Lines break between words and leave
    // unused ends, which is why up to five are accepted.
    const double width = full / 3;
    const ReportText laid(text, font, width, true);
    QVERIFY(laid.lineCount() >= 3 && laid.lineCount() <= 5);
    // The natural width is that of the laid-out lines, not the width asked for, so it may be
    // smaller but not larger.
    QVERIFY(laid.naturalWidthMm() <= width + 1e-6);
    // Without wrapping the same text keeps to one line, as wide as measured.
    const ReportText single(text, font, width, false);
    QCOMPARE(single.lineCount(), 1);
    // Ties the static measure to the layout: both must give the same width for unwrapped text.
    QVERIFY(std::abs(single.naturalWidthMm() - full) < 1e-6);
}

// At 96 dpi a pixel is 25.4 / 96 mm, so 718 pixels are 189.97 mm against a printable 190 mm,
// inside the 0.1 mm allowed.
void TstReportText::pixelConversions() {
    // The designed band: 718 pixels of a 96 dpi page is the A4 width inside 10 mm margins.
    QVERIFY(std::abs(Report::mmFromPixels(718) - PageSetup().printableWidthMm()) < 0.1);
    QCOMPARE(Report::pixelsFromMm(25.4), 96.0);
    // The conversion must keep fractions: 33.3 mm is about 125.86 pixels, and rounding to 126
    // would come back as 33.34 mm. QCOMPARE on doubles still forgives floating-point noise.
    QCOMPARE(Report::mmFromPixels(Report::pixelsFromMm(33.3)), 33.3);
}

namespace {

QFont arial(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

// Long enough to wrap in the 30 mm layouts below. The cache tests use it both for the stored entry
// and for the lookups, so both sides change together.
const QString kLongText =
    QStringLiteral("Observação longa do item que ocupa mais de uma linha na coluna");

// A failing QCOMPARE returns from this helper only. The test is marked as failed, but the calling
// slot runs on.
void compareMeasures(const ReportText& a, const ReportText& b) {
    QCOMPARE(a.lineCount(), b.lineCount());
    QCOMPARE(a.heightMm(), b.heightMm());
    QCOMPARE(a.naturalWidthMm(), b.naturalWidthMm());
    QCOMPARE(a.lineBottomsMm(), b.lineBottomsMm());
}

// Renders onto 400 x 200 pixels, which at 8 pixels a millimetre is a 50 x 25 mm sheet. A rectangle
// passed in must fit inside that, or part of the text is lost from the comparison.
QImage drawn(const ReportText& text, const QRectF& rectMm, Qt::Alignment alignment, bool clip) {
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so without the fill two equal drawings could differ in
    // their background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(8, 8); // 8 pixels a millimetre
    painter.setPen(Qt::black);
    text.draw(painter, rectMm, alignment, clip);
    // Painting has to be finished before the image is handed to the caller.
    painter.end();
    return image;
}

} // namespace

void TstReportText::cacheSharesOnlyTheSameText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("shared");
    QFont bold = arial(8);
    bold.setBold(true);
    QFont underlined = arial(8);
    underlined.setUnderline(true);
    // This row repeats the first lookup of the test exactly. Each row after it changes one part of
    // the key, so a failure names the part the cache overlooked.
    QTest::newRow("same text, font, width and wrapping")
        << kLongText << arial(8) << 30.0 << true << true;
    QTest::newRow("another text") << kLongText + QLatin1Char('.') << arial(8) << 30.0 << true
                                  << false;
    QTest::newRow("another size") << kLongText << arial(9) << 30.0 << true << false;
    QTest::newRow("bold") << kLongText << bold << 30.0 << true << false;
    QTest::newRow("underlined") << kLongText << underlined << 30.0 << true << false;
    // Half a millimetre is enough for a separate entry, even where the lines would happen to break
    // alike.
    QTest::newRow("another width") << kLongText << arial(8) << 30.5 << true << false;
    QTest::newRow("not wrapped") << kLongText << arial(8) << 30.0 << false << false;
}

void TstReportText::cacheSharesOnlyTheSameText() {
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(double, width);
    QFETCH(bool, wrap);
    QFETCH(bool, shared);
    ReportTextCache cache;
    // The reference entry. Its arguments must stay equal to those of the first data row, or no row
    // could be shared.
    const auto first = cache.get(kLongText, arial(8), 30.0, true);
    const auto second = cache.get(text, font, width, wrap);
    // Compares the handles and not the texts behind them, so two separate layouts with equal
    // measures do not pass as shared.
    QCOMPARE(second == first, shared);
    // Whatever came from the cache measures as the text laid out on its own.
    compareMeasures(*second, ReportText(text, font, width, wrap));
    QCOMPARE(cache.size(), shared ? 1 : 2);
}

void TstReportText::sharedTextDrawsAsAFreshOne_data() {
    QTest::addColumn<double>("width");
    // The alignment flags travel as an int and are turned back into Qt::Alignment in the test.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("clip");
    QTest::newRow("wrapped, left") << 30.0 << int(Qt::AlignLeft | Qt::AlignTop) << false;
    QTest::newRow("wrapped, right, bottom")
        << 30.0 << int(Qt::AlignRight | Qt::AlignBottom) << false;
    QTest::newRow("wrapped, centred, lines clipped") << 30.0 << int(Qt::AlignCenter) << true;
    QTest::newRow("one line") << 0.0 << int(Qt::AlignLeft | Qt::AlignVCenter) << false;
}

void TstReportText::sharedTextDrawsAsAFreshOne() {
    QFETCH(double, width);
    QFETCH(int, alignment);
    QFETCH(bool, clip);
    ReportTextCache cache;
    // The box is 45 mm wide and the wrapped rows are laid out at 30 mm, so right and centre
    // alignment have room to move the lines.
    const QRectF box(2, 2, 45, 9);
    // Width 0 stands for the one-line row here: the wrap flag is derived from it and becomes
    // false.
    const auto shared = cache.get(kLongText, arial(8), width, width > 0);
    const QImage fresh = drawn(ReportText(kLongText, arial(8), width, width > 0), box,
                               Qt::Alignment(alignment), clip);
    // Drawn on every page: the first and any later drawing look the same as a fresh text.
    const QImage once = drawn(*shared, box, Qt::Alignment(alignment), clip);
    const QImage again = drawn(*cache.get(kLongText, arial(8), width, width > 0), box,
                               Qt::Alignment(alignment), clip);
    QVERIFY(fresh != QImage(fresh.size(), fresh.format()));
    // QImage equality compares pixels, so a drawing that altered the shared layout would show up
    // in this image or in the next one.
    QVERIFY(once == fresh);
    QVERIFY(again == fresh);
}

void TstReportText::cacheDropsTheLeastRecentlyUsed() {
    // Capacity two. After A, B and a second look at A, B is the oldest, so adding C must push out
    // B and keep A.
    ReportTextCache cache(2);
    const auto a = cache.get(QStringLiteral("A"), arial(8), 0, false);
    const auto b = cache.get(QStringLiteral("B"), arial(8), 0, false);
    QCOMPARE(cache.get(QStringLiteral("A"), arial(8), 0, false), a); // A is now the newest
    cache.get(QStringLiteral("C"), arial(8), 0, false);
    QCOMPARE(cache.size(), 2);
    // This hit also renews A, which leaves C as the oldest when B is asked for again.
    QCOMPARE(cache.get(QStringLiteral("A"), arial(8), 0, false), a);
    const auto b2 = cache.get(QStringLiteral("B"), arial(8), 0, false);
    // The old B is still held by b, so the new layout cannot sit at the same address and the
    // comparison is reliable.
    QVERIFY(b2 != b);
    compareMeasures(*b2, *b);
    // A text still in use outlives its place in the cache.
    QCOMPARE(b->lineCount(), 1);
}

// Fonts and painting need a GUI application object, which this main creates before the slots run.
QTEST_MAIN(TstReportText)
#include "tst_reporttext.moc"
