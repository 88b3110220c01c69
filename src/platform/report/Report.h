#pragma once

#include "PageSetup.h"
#include "ReportBand.h"
#include "ReportData.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace vorta {

struct LaidOutPage;

// A banded report: page header, optional title (first page), column header (every page), one
// detail band per data row, optional summary (after the last row) and page footer. Positions
// and sizes in millimetres. One painting routine serves the PDF file, the printer and the
// preview. Prints a page with its header and footer even when there are no rows.
class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    PageSetup& pageSetup() { return m_page; }
    const PageSetup& pageSetup() const { return m_page; }
    void setPageSetup(const PageSetup& page) { m_page = page; }
    // Width of the bands: the page inside its margins.
    double printableWidthMm() const { return m_page.printableWidthMm(); }
    double printableHeightMm() const { return m_page.printableHeightMm(); }

    // Document title (PDF metadata, preview caption) and creator.
    QString documentTitle() const { return m_title; }
    void setDocumentTitle(const QString& title) { m_title = title; }
    QString creator() const { return m_creator; }
    void setCreator(const QString& creator) { m_creator = creator; }

    // The font of printables without one of their own; Arial 10 by default.
    QFont defaultFont() const { return m_font; }
    void setDefaultFont(const QFont& font) { m_font = font; }

    ReportBand& band(BandKind kind) { return *m_bands[std::size_t(kind)]; }
    const ReportBand& band(BandKind kind) const { return *m_bands[std::size_t(kind)]; }
    ReportBand& titleBand() { return band(BandKind::Title); }
    ReportBand& pageHeader() { return band(BandKind::PageHeader); }
    ReportBand& columnHeader() { return band(BandKind::ColumnHeader); }
    ReportBand& detail() { return band(BandKind::Detail); }
    ReportBand& summaryBand() { return band(BandKind::Summary); }
    ReportBand& pageFooter() { return band(BandKind::PageFooter); }

    // Both on by default: the page header and footer print on every page.
    bool pageHeaderOnFirstPage() const { return m_headerOnFirst; }
    void setPageHeaderOnFirstPage(bool on) { m_headerOnFirst = on; }
    bool pageFooterOnLastPage() const { return m_footerOnLast; }
    void setPageFooterOnLastPage(bool on) { m_footerOnLast = on; }

    // The rows; not owned (the caller keeps them alive while the report prints) unless
    // handed over with the unique_ptr overload.
    void setData(const ReportData* data);
    void setData(std::unique_ptr<ReportData> data);
    const ReportData* data() const { return m_data; }

    // Runs before every print, preview rendering or page count (loading a logo, filling
    // labels). Must be safe to run more than once.
    void setBeforePrint(std::function<void(Report&)> hook) { m_beforePrint = std::move(hook); }
    // The moment printed by system-date printables; the start of each print when unset.
    void setPrintDateTime(const QDateTime& moment) { m_fixedMoment = moment; }

    int pageCount();

    // Writes a PDF file, no dialog. Throws vorta::Error when the file cannot be written.
    void printToPdf(const QString& fileName);
    QByteArray toPdf();
    // Prints through the given printer (its page layout is set from the report).
    void print(QPrinter& printer);
    // Prints on the system's default printer, no dialog. Throws vorta::Error without one.
    void printToDefaultPrinter();
    // A modal, maximized preview fitted to the window, with saving to PDF on its toolbar.
    // Throws what painting the pages threw (the preview closes instead of showing blank pages);
    // a failed save from its toolbar is shown through the application guard.
    void preview(QWidget* parent = nullptr);
    // The preview dialog for a caller that runs it: a painting failure closes the dialog, and
    // rethrowPreviewFailure() after exec() throws it.
    std::unique_ptr<QPrintPreviewDialog> createPreviewDialog(QWidget* parent = nullptr);
    void rethrowPreviewFailure();
    // One page as a picture (thumbnails, checks of what a page looks like). pageIndex 0-based.
    QImage renderPage(int pageIndex, double dpi = 96);

    // Measuring for callers that place columns.
    static double textWidthMm(const QString& text, const QFont& font);
    static double textHeightMm(const QString& text, const QFont& font, double widthMm);
    // Layouts designed in pixels of a 96 dpi page.
    static constexpr double mmFromPixels(double px) { return px * 25.4 / 96.0; }
    static constexpr double pixelsFromMm(double mm) { return mm * 96.0 / 25.4; }

private:
    struct Prepared;
    Prepared prepare();
    void paintPage(QPainter& painter, const LaidOutPage& page, const Prepared& prepared,
                   int pageIndex) const;
    // The one painting routine behind every output.
    void render(QPagedPaintDevice& device);
    void savePdfFromPreview(QWidget* parent);

    PageSetup m_page;
    QString m_title;
    QString m_creator;
    QFont m_font;
    std::array<std::unique_ptr<ReportBand>, 6> m_bands;
    bool m_headerOnFirst = true;
    bool m_footerOnLast = true;
    const ReportData* m_data = nullptr;
    std::unique_ptr<ReportData> m_ownedData;
    std::function<void(Report&)> m_beforePrint;
    QDateTime m_fixedMoment;
    std::exception_ptr m_previewFailure;
};

} // namespace vorta
