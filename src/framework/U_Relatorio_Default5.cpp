/*
 * Lays out an A4 portrait page with a logo, title and line in the page header, and fixed texts, a
 * system date and the page number in the footer. Positions are given in pixels and converted to
 * millimetres. Items tied to the right edge are sized from the band width at construction, so a
 * report that changes its orientation later must call alignToBandWidth. The logo is not loaded
 * until the before-print callback runs.
 */
#include "U_Relatorio_Default5.h"

#include "ReportItems.h"

#include <QFont>
#include <QRectF>

namespace vorta {

namespace {

QRectF px(double left, double top, double width, double height) {
    return QRectF(Report::mmFromPixels(left), Report::mmFromPixels(top),
                  Report::mmFromPixels(width), Report::mmFromPixels(height));
}

QFont arial(int points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    return font;
}

TF_Relatorio_Default5::LogoSource& defaultLogoSource() {
    // Created on first use, so the source can be set or read whatever the order of static
    // initialisation.
    static TF_Relatorio_Default5::LogoSource source;
    return source;
}

constexpr double titleLeftPx = 160;
constexpr double pageNumberWidthPx = 60;

} // namespace

// The constructor reads this default, so set it before building the reports that should use it.
void TF_Relatorio_Default5::setDefaultLogoSource(LogoSource source) {
    defaultLogoSource() = std::move(source);
}

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* parent)
    : Report(parent), QRBand2(pageHeader()), QRBand4(pageFooter()),
      m_logoSource(defaultLogoSource()) {
    setObjectName(QStringLiteral("TF_Relatorio_Default5"));
    setPageSetup(PageSetup(PageSetup::Paper::A4, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
    setDefaultFont(arial(10));
    setDocumentTitle(tr("Visualização"));
    setPageHeaderOnFirstPage(true);
    setPageFooterOnLastPage(true);

    // Read after the page setup, on which it depends: 210 mm less two margins of 10 leaves 190 mm,
    // about 718 pixels.
    const double band = bandWidthPx();

    QRBand2.setHeight(mmFromPixels(56));
    QRImage1 = QRBand2.add<ReportImage>(px(4, 2, 145, 47));
    QRImage1->setName(QStringLiteral("QRImage1"));
    QRImage1->setScaling(ReportImage::Scaling::Stretch);
    QRLabel1 = QRBand2.add<ReportLabel>(px(titleLeftPx, 26, band - titleLeftPx, 23),
                                        tr("Título do Relatório"));
    QRLabel1->setName(QStringLiteral("QRLabel1"));
    QRLabel1->setFont(arial(14));
    QRLabel1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QRShape2 = QRBand2.add<ReportShape>(px(0, 49, band, 0), ReportShape::Kind::HorizontalLine);
    QRShape2->setName(QStringLiteral("QRShape2"));

    QRBand4.setHeight(mmFromPixels(33));
    ShapeRodape = QRBand4.add<ReportShape>(px(0, 4, band, 0), ReportShape::Kind::HorizontalLine);
    ShapeRodape->setName(QStringLiteral("ShapeRodape"));
    QRLabel4 = QRBand4.add<ReportLabel>(px(0, 8, 260, 17), tr(" VORTA - Sistemas Corporativos"));
    QRLabel4->setName(QStringLiteral("QRLabel4"));
    QRLabel5 = QRBand4.add<ReportLabel>(px(388, 8, 56, 17), tr("Emissão:"));
    QRLabel5->setName(QStringLiteral("QRLabel5"));
    QRSysData1 = QRBand4.add<ReportSystemDate>(px(446, 8, 140, 17));
    QRSysData1->setName(QStringLiteral("QRSysData1"));
    QRLabel6 = QRBand4.add<ReportLabel>(px(624, 8, 52, 17), tr("Página:"));
    QRLabel6->setName(QStringLiteral("QRLabel6"));
    // Placed back from the right edge: 718 less 60 puts it at about 658.
    QRSysData2 =
        QRBand4.add<ReportPageNumber>(px(band - pageNumberWidthPx, 8, pageNumberWidthPx, 17));
    QRSysData2->setName(QStringLiteral("QRSysData2"));
    QRSysData2->setAlignment(Qt::AlignRight | Qt::AlignTop);

    // Both hooks ask for the logo, and the tag set by the first load turns the second request into
    // nothing.
    setBeforePrint([this](Report&) {
        QuickRepBeforePrint();
        QRBand2BeforePrint();
    });
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

double TF_Relatorio_Default5::bandWidthPx() const {
    return pixelsFromMm(printableWidthMm());
}

// The title keeps its left edge and is stretched, the two lines take the full width, and the page
// number keeps its width and moves. At about 1046 pixels the page number starts at 986. Nothing
// here is relative to the old width, so repeated calls do no harm.
void TF_Relatorio_Default5::alignToBandWidth() {
    const double band = bandWidthPx();
    QRectF title = QRLabel1->geometry();
    title.setWidth(mmFromPixels(band) - title.left());
    QRLabel1->setGeometry(title);
    QRShape2->setWidth(mmFromPixels(band));
    ShapeRodape->setWidth(mmFromPixels(band));
    QRSysData2->setLeft(mmFromPixels(band) - QRSysData2->geometry().width());
}

void TF_Relatorio_Default5::Preview(QWidget* parent) {
    preview(parent);
}

void TF_Relatorio_Default5::Print() {
    printToDefaultPrinter();
}

void TF_Relatorio_Default5::PrintToPdf(const QString& fileName) {
    printToPdf(fileName);
}

void TF_Relatorio_Default5::QuickRepBeforePrint() {
    loadLogo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint() {
    loadLogo();
}

void TF_Relatorio_Default5::loadLogo() {
    // A disabled image returns before the tag is set, so enabling it later still loads the logo at
    // the next print.
    if (!QRImage1->isEnabled() || QRImage1Tag != 0)
        return;
    // Set before the source is called, so a source that fails is asked once and not again at each
    // print.
    QRImage1Tag = 1;
    QImage logo;
    // A logo that cannot be read leaves the box empty; the report prints anyway.
    try {
        if (m_logoSource)
            logo = m_logoSource();
    } catch (...) {
        logo = QImage();
    }
    QRImage1->setImage(logo);
}

} // namespace vorta
