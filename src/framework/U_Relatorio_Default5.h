#pragma once

#include "Report.h"

#include <QImage>
#include <QString>

#include <functional>

namespace vorta {

class ReportImage;
class ReportLabel;
class ReportPageNumber;
class ReportShape;
class ReportSystemDate;

// The page frame of every print-out: A4 portrait, 10 mm margins, Arial 10; a page header with
// the company's logo and the title, and a footer with the product line, the print date and
// time and the page number on every page. Positions are designed in pixels of a 96 dpi page
// (bands 718 wide in portrait) and converted to millimetres.
class TF_Relatorio_Default5 : public Report {
    Q_OBJECT

public:
    explicit TF_Relatorio_Default5(QObject* parent = nullptr);
    ~TF_Relatorio_Default5() override;

    // Where the logo comes from; the company's logo by default. Tests and callers without a
    // database may replace it. An empty image prints an empty box.
    using LogoSource = std::function<QImage()>;
    void setLogoSource(LogoSource source) { m_logoSource = std::move(source); }
    // Where reports made from now on take the company logo (the host's utility reads it from
    // the database); none by default.
    static void setDefaultLogoSource(LogoSource source);

    // Width of the bands in design pixels (718 portrait, 1046 landscape).
    double bandWidthPx() const;

    // Modal, maximized preview fitted to the window.
    void Preview(QWidget* parent = nullptr);
    // Prints on the default printer, no dialog.
    void Print();
    // Writes the report to a PDF file, no dialog.
    void PrintToPdf(const QString& fileName);

    // Handlers of the report's and the page header's before-print: both load the logo, once
    // per report.
    void QuickRepBeforePrint();
    void QRBand2BeforePrint();

    ReportBand& QRBand2; // page header
    ReportImage* QRImage1;
    ReportLabel* QRLabel1; // the title
    ReportShape* QRShape2;
    ReportBand& QRBand4; // page footer
    ReportShape* ShapeRodape;
    ReportLabel* QRLabel4;
    ReportLabel* QRLabel5;
    ReportSystemDate* QRSysData1;
    ReportLabel* QRLabel6;
    ReportPageNumber* QRSysData2;
    // QRImage1's Tag: 1 once the logo was loaded.
    int QRImage1Tag = 0;

protected:
    // Puts the printables aligned to the band's right edge (title, page number) and the lines
    // across the band where the band's width says.
    virtual void alignToBandWidth();
    void loadLogo();

    LogoSource m_logoSource;
};

} // namespace vorta
