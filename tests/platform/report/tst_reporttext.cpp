// Measuring report text: what callers use to place columns, and the fonts behind "Arial".
#include "Report.h"
#include "ReportText.h"

#include <QFontInfo>
#include <QTest>

using namespace vorta;

namespace {

// Advance of every digit in Arial (and in its metric twins): 1139 of 2048 font units.
double arialDigitsMm(int digits, double points) {
    // Font units over 2048 give the advance in ems, and 25.4 / 72 turns points into millimetres:
    // ten digits at 10 pt are 10 * 0.55615 * 10 = 55.6 pt, or about 19.62 mm.
    return digits * 1139.0 / 2048.0 * points * 25.4 / 72.0;
}

} // namespace

class TstReportText : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
    // namesake, which then runs once per row.
    void arialFallsBackToAMetricCompatibleSans();
    void widthsFollowArialMetrics_data();
    void widthsFollowArialMetrics();
    void heightsCountLines_data();
    void heightsCountLines();
    void wrappedLinesStayInsideTheWidth();
    void pixelConversions();
};

void TstReportText::arialFallsBackToAMetricCompatibleSans() {
    ReportText::installFontSubstitutes();
    // QFontInfo reports the family the system really picked, not the one asked for, so a missing
    // font shows up here instead of as small width errors elsewhere.
    const QString family =
        QFontInfo(ReportText::resolved(QFont(QStringLiteral("Arial"), 10))).family();
    QVERIFY2(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans") ||
                 family == QLatin1String("Arimo"),
             qPrintable(family + QStringLiteral(": install fonts-liberation (scripts/setup)")));
}

void TstReportText::widthsFollowArialMetrics_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("digits");
    QTest::newRow("10 pt") << 10.0 << false << 10;
    QTest::newRow("8 pt") << 8.0 << false << 7;
    // The expected width takes no account of weight: bold digits must advance exactly as far as
    // regular ones.
    QTest::newRow("14 pt bold") << 14.0 << true << 4;
}

void TstReportText::widthsFollowArialMetrics() {
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, digits);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    const QString text = QStringLiteral("0123456789").left(digits);
    const double width = Report::textWidthMm(text, font);
    QVERIFY2(std::abs(width - arialDigitsMm(digits, points)) < 0.02,
             qPrintable(QStringLiteral("%1 mm, Arial gives %2 mm")
                            .arg(width)
                            .arg(arialDigitsMm(digits, points))));
    // Blanks at the end take no room; at the start they do.
    QCOMPARE(Report::textWidthMm(text + QStringLiteral("   "), font), width);
    QVERIFY(Report::textWidthMm(QStringLiteral(" ") + text, font) > width);
}

void TstReportText::heightsCountLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("one word") << QStringLiteral("Observação") << 1;
    QTest::newRow("line feeds") << QStringLiteral("um\ndois\ntrês") << 3;
    // A CR LF pair is one break and a lone CR is one too: three breaks, so four lines and not six.
    QTest::newRow("carriage returns") << QStringLiteral("um\r\ndois\rtrês\r\nquatro") << 4;
    QTest::newRow("empty line kept") << QStringLiteral("um\n\ntrês") << 3;
}

void TstReportText::heightsCountLines() {
    QFETCH(QString, text);
    QFETCH(int, lines);
    const QFont font(QStringLiteral("Arial"), 9);
    // At 100 mm none of the rows is wide enough to wrap, so the count comes from the line breaks
    // alone.
    const ReportText laid(text, font, 100, true);
    QCOMPARE(laid.lineCount(), lines);
    QVERIFY(std::abs(Report::textHeightMm(text, font, 100) -
                     lines * ReportText::lineHeightMm(font)) < 1e-6);
    const QList<double> bottoms = laid.lineBottomsMm();
    QCOMPARE(bottoms.size(), lines);
    // Bottoms are measured from the top of the text, so the last one has to equal the whole
    // height.
    QVERIFY(std::abs(bottoms.last() - laid.heightMm()) < 1e-9);
}

void TstReportText::wrappedLinesStayInsideTheWidth() {
    const QFont font(QStringLiteral("Arial"), 10);
    const QString text = QStringLiteral(
        "Parafuso sextavado de aço inoxidável com porca e arruela para a linha de envase");
    const double full = Report::textWidthMm(text, font);
    const double width = full / 3;
    const ReportText laid(text, font, width, true);
    // A third of the full width needs at least three lines; breaking at words leaves unused room
    // at line ends, hence the allowance up to five.
    QVERIFY(laid.lineCount() >= 3 && laid.lineCount() <= 5);
    QVERIFY(laid.naturalWidthMm() <= width + 1e-6);
    // Without wrapping the same text keeps to one line, as wide as measured.
    const ReportText single(text, font, width, false);
    QCOMPARE(single.lineCount(), 1);
    QVERIFY(std::abs(single.naturalWidthMm() - full) < 1e-6);
}

void TstReportText::pixelConversions() {
    // The designed band: 718 pixels of a 96 dpi page is the A4 width inside 10 mm margins.
    QVERIFY(std::abs(Report::mmFromPixels(718) - PageSetup().printableWidthMm()) < 0.1);
    QCOMPARE(Report::pixelsFromMm(25.4), 96.0);
    // The pixel value has to keep its fraction: 33.3 mm is 125.86 pixels, and rounding to 126
    // would come back as 33.34 mm.
    QCOMPARE(Report::mmFromPixels(Report::pixelsFromMm(33.3)), 33.3);
}

QTEST_MAIN(TstReportText)
#include "tst_reporttext.moc"
