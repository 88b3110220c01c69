/*
 * Lays a report's bands out into pages and paints them to a PDF, a printer, a preview or an image.
 * These outputs share one path: prepare() runs the before-print hook and paginates, and
 * paintPage() draws one page in millimetres. Nothing laid out is kept between calls, so each
 * output, and pageCount() too, prepares afresh. A failure while painting the preview is stored and
 * thrown again once the dialog has closed.
 */
#include "Report.h"

#include "Application.h"
#include "DatabaseError.h"
#include "ReportLayout.h"
#include "ReportText.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

#include <utility>

namespace vorta {

namespace {
// Coordinates of the PDF content: fine enough for any placement in millimetres.
constexpr int pdfResolution = 1200;
} // namespace

// The result of one layout run, which must outlive the painting. base.texts points into the cache
// held by texts; as the cache lives on the heap, the pointer stays valid when the struct is moved.
struct Report::Prepared {
    ReportContext base;
    QList<LaidOutPage> pages;
    std::shared_ptr<ReportTextCache> texts = std::make_shared<ReportTextCache>();
};

Report::Report(QObject* parent)
    : QObject(parent), m_creator(QStringLiteral("VORTA")), m_font(QStringLiteral("Arial"), 10) {
    // One band is made for each kind, and its place in the array is the kind's number.
    for (std::size_t i = 0; i < m_bands.size(); ++i)
        m_bands[i] = std::make_unique<ReportBand>(BandKind(i));
}

Report::~Report() = default;

// The caller keeps ownership, so the data must live as long as the report uses it. Data owned from
// an earlier call is released.
void Report::setData(const ReportData* data) {
    m_ownedData.reset();
    m_data = data;
}

void Report::setData(std::unique_ptr<ReportData> data) {
    m_ownedData = std::move(data);
    m_data = m_ownedData.get();
}

Report::Prepared Report::prepare() {
    ReportText::installFontSubstitutes();
    // The hook runs before data, font and bands are read, so what it changes in them takes part in
    // this layout.
    if (m_beforePrint)
        m_beforePrint(*this);
    Prepared prepared;
    prepared.base.data = m_data;
    // A fixed moment replaces the clock, which lets repeated runs print the same date and time.
    prepared.base.printed = m_fixedMoment.isValid() ? m_fixedMoment : QDateTime::currentDateTime();
    prepared.base.defaultFont = m_font;
    prepared.base.texts = prepared.texts.get();
    prepared.pages = ReportLayout::paginate(*this, prepared.base);
    // The total is known only after pagination, so it is set here for the bands to use when
    // painted.
    prepared.base.pageCount = int(prepared.pages.size());
    return prepared;
}

int Report::pageCount() {
    // Costs a full layout and runs the before-print hook as well.
    return int(prepare().pages.size());
}

void Report::paintPage(QPainter& painter, const LaidOutPage& page, const Prepared& prepared,
                       int pageIndex) const {
    const QRectF area = m_page.printableRectMm();
    ReportContext context = prepared.base;
    context.page = pageIndex + 1;
    for (const PlacedBand& placed : page.bands) {
        context.row = placed.row;
        // A band 60 mm high may be cut after 40 mm. The first page then has offset 0 and height
        // 40; the next has offset 40 and height 20. There the whole band is painted starting 40 mm
        // above its place, and the clip leaves just the last 20 mm visible.
        const bool split = placed.offset > 0 || placed.height < placed.fullHeight;
        painter.save();
        if (split)
            painter.setClipRect(QRectF(area.left(), placed.top, area.width(), placed.height));
        placed.band->paint(painter, QPointF(area.left(), placed.top - placed.offset), area.width(),
                           placed.fullHeight, context);
        painter.restore();
    }
}

void Report::render(QPagedPaintDevice& device) {
    const Prepared prepared = prepare();
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(tr("Não foi possível iniciar a impressão do relatório."));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on one unit is one millimetre from the sheet's top-left corner.
    const QPageLayout layout = device.pageLayout();
    // Outside full-page mode the painter starts at the corner of the printable area, not of the
    // sheet. If that corner lies 4 mm in, content meant for 10 mm must be drawn at 6 mm.
    const QPointF origin = layout.mode() == QPageLayout::FullPageMode
                               ? QPointF()
                               : layout.paintRect(QPageLayout::Millimeter).topLeft();
    // Scaling comes before the shift, so that origin can be given in millimetres. At 1200 dpi one
    // millimetre is 1200 / 25.4, about 47.2 device units.
    painter.scale(device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4);
    painter.translate(-origin);
    for (int i = 0; i < prepared.pages.size(); ++i) {
        // The device already has its first page when painting begins, so a new one is started only
        // between pages.
        if (i > 0)
            device.newPage();
        paintPage(painter, prepared.pages.at(i), prepared, i);
    }
    painter.end();
}

void Report::printToPdf(const QString& fileName) {
    QFile file(fileName);
    // Opening the file here, before any layout work, lets the message carry the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(tr("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    QPdfWriter writer(&file);
    writer.setResolution(pdfResolution);
    writer.setTitle(m_title);
    writer.setCreator(m_creator);
    writer.setPageLayout(m_page.pageLayout());
    render(writer);
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw Error(tr("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

QByteArray Report::toPdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(pdfResolution);
        writer.setTitle(m_title);
        writer.setCreator(m_creator);
        writer.setPageLayout(m_page.pageLayout());
        render(writer);
    }
    return bytes;
}

void Report::print(QPrinter& printer) {
    // In full-page mode the origin is the sheet's corner. The margins come from the report's own
    // page setup when the bands are placed.
    printer.setFullPage(true);
    printer.setPageLayout(m_page.pageLayout());
    printer.setDocName(m_title);
    printer.setCreator(m_creator);
    render(printer);
}

void Report::printToDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw Error(tr("Nenhuma impressora padrão está configurada."));
    QPrinter printer(info, QPrinter::HighResolution);
    print(printer);
}

// Whoever runs the returned dialog must call rethrowPreviewFailure() afterwards, as preview()
// does, or a failed rendering goes unnoticed. The connections refer to this report, which has to
// exist while the dialog is in use.
std::unique_ptr<QPrintPreviewDialog> Report::createPreviewDialog(QWidget* parent) {
    auto dialog = std::make_unique<QPrintPreviewDialog>(parent);
    dialog->setWindowTitle(m_title.isEmpty() ? tr("Visualização") : m_title);
    QPrinter* printer = dialog->printer();
    printer->setFullPage(true);
    printer->setPageLayout(m_page.pageLayout());
    printer->setDocName(m_title);
    printer->setCreator(m_creator);
    QPrintPreviewDialog* raw = dialog.get();
    m_previewFailure = nullptr;
    connect(raw, &QPrintPreviewDialog::paintRequested, this, [this, raw](QPrinter* target) {
        // Called from the dialog's event handling: nothing may escape from here. A blank
        // preview would hide the failure: the dialog closes and whoever opened it rethrows.
        try {
            render(*target);
        } catch (...) {
            // The dialog may ask for painting more than once; the first failure is kept.
            if (!m_previewFailure)
                m_previewFailure = std::current_exception();
            // Queued, so the dialog closes after its current painting request has returned and not
            // in the middle of it.
            QMetaObject::invokeMethod(raw, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    // The view and the tool bar are found by type among the dialog's children. If one is missing,
    // its additions are left out and the preview still works.
    if (auto* view = raw->findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    if (auto* toolBar = raw->findChild<QToolBar*>()) {
        toolBar->addSeparator();
        QAction* save = toolBar->addAction(raw->style()->standardIcon(QStyle::SP_DialogSaveButton),
                                           tr("Salvar como PDF"));
        save->setObjectName(QStringLiteral("actionSavePdf"));
        save->setToolTip(tr("Salvar o relatório em um arquivo PDF"));
        connect(save, &QAction::triggered, this, [this, raw] { savePdfFromPreview(raw); });
    }
    return dialog;
}

void Report::savePdfFromPreview(QWidget* parent) {
    QString name = m_title.isEmpty() ? tr("Relatorio") : m_title;
    // Replaces characters that Windows does not allow in file names: "Contas 1/2" becomes "Contas
    // 1_2".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fileName = QFileDialog::getSaveFileName(
        parent, tr("Salvar como PDF"), QDir(folder).filePath(name + QStringLiteral(".pdf")),
        tr("Arquivos PDF (*.pdf)"));
    // An empty name means the user cancelled.
    if (fileName.isEmpty())
        return;
    // A toolbar action: its failure is shown the way every other one of the module is.
    guard([&] { printToPdf(fileName); });
}

void Report::preview(QWidget* parent) {
    const std::unique_ptr<QPrintPreviewDialog> dialog = createPreviewDialog(parent);
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    dialog->exec();
    rethrowPreviewFailure();
}

void Report::rethrowPreviewFailure() {
    // The stored failure is cleared as it is thrown, so a second call does nothing.
    if (m_previewFailure)
        std::rethrow_exception(std::exchange(m_previewFailure, nullptr));
}

QImage Report::renderPage(int pageIndex, double dpi) {
    const Prepared prepared = prepare();
    // The range is known only after the layout. A page outside it gives a null image.
    if (pageIndex < 0 || pageIndex >= prepared.pages.size())
        return {};
    const QSizeF sizeMm = m_page.pageSizeMm();
    const double perMm = dpi / 25.4;
    // At 96 dpi a sheet of 210 by 297 mm becomes 794 by 1123 pixels, rounded from 793.7 and
    // 1122.5.
    QImage image(qRound(sizeMm.width() * perMm), qRound(sizeMm.height() * perMm),
                 QImage::Format_ARGB32_Premultiplied);
    // An inch is 0.0254 m, so 96 dpi is stored as 3780 dots per metre, and the image keeps its
    // physical size.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(perMm, perMm);
    paintPage(painter, prepared.pages.at(pageIndex), prepared, pageIndex);
    painter.end();
    return image;
}

double Report::textWidthMm(const QString& text, const QFont& font) {
    return ReportText::widthMm(text, font);
}

double Report::textHeightMm(const QString& text, const QFont& font, double widthMm) {
    return ReportText::heightMm(text, font, widthMm);
}

} // namespace vorta
