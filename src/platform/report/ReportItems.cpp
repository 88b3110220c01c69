/*
 * Decides what each printable shows for a row and draws it in a millimetre rectangle. Text
 * printables supply a string through text(), and ReportTextItem measures, breaks and paints it
 * through laidOut(). Each of those steps asks for the text again, so formatters and expressions
 * must answer the same for the same context, or the painted text no longer fits the height
 * reserved for it. Painting takes the rectangle handed in, which may be lower or taller than the
 * designed geometry.
 */
#include "ReportItems.h"

#include "ReportText.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace vorta {

ReportItem::ReportItem(const QRectF& geometryMm) : m_geometry(geometryMm) {}

ReportItem::~ReportItem() = default;

bool ReportItem::printsFor(const ReportContext& context) const {
    return m_enabled && (!m_printWhen || m_printWhen(context));
}

// The designed height means no growth when the band places its printables.
double ReportItem::neededHeight(const ReportContext&) const {
    return m_geometry.height();
}

// Without offsets a page may cut only above or below the printable, never through it.
QList<double> ReportItem::breakOffsets(const ReportContext&) const {
    return {};
}

// --- text ---------------------------------------------------------------------------------

namespace {

// Without a shared cache, measuring, breaking and painting one text each build a new layout. The
// shared pointer keeps the layout alive for the caller in either case.
std::shared_ptr<const ReportText> laidOut(const ReportContext& context, const QString& text,
                                          const QFont& font, double widthMm, bool wordWrap) {
    if (context.texts)
        return context.texts->get(text, font, widthMm, wordWrap);
    return std::make_shared<const ReportText>(text, font, widthMm, wordWrap);
}

} // namespace

// Stretching is measured with wrapping on, so painting has to wrap as well. Turning stretch off
// again leaves wrapping on.
void ReportTextItem::setStretch(bool stretch) {
    m_stretch = stretch;
    if (stretch)
        m_wordWrap = true;
}

// Never less than the box: a 5 mm box whose text needs 12 returns 12, one whose text needs 4
// returns 5.
double ReportTextItem::neededHeight(const ReportContext& context) const {
    const double box = geometry().height();
    if (!m_stretch)
        return box;
    return std::max(
        box, laidOut(context, text(context), font(context), geometry().width(), true)->heightMm());
}

// Measured from the top of the text; the band adds the printable's top to get its own heights. The
// layout arguments match those in neededHeight(), so the lines are the same ones.
QList<double> ReportTextItem::breakOffsets(const ReportContext& context) const {
    if (!m_stretch)
        return {};
    return laidOut(context, text(context), font(context), geometry().width(), true)
        ->lineBottomsMm();
}

void ReportTextItem::paint(QPainter& painter, const QRectF& rectMm,
                           const ReportContext& context) const {
    const QString shown = text(context);
    if (shown.isEmpty())
        return;
    const auto laid = laidOut(context, shown, font(context), rectMm.width(), m_wordWrap);
    // The clip strip reaches 1000 mm above the box's top and as far below, so in practice only the
    // sides are cut. Intersecting keeps a clip the caller has already set.
    painter.save();
    // Text never spills sideways out of its box (a column narrower than its value).
    painter.setClipRect(QRectF(rectMm.left(), rectMm.top() - 1000, rectMm.width(), 2000),
                        Qt::IntersectClip);
    painter.setPen(m_color);
    laid->draw(painter, rectMm, m_alignment, m_wordWrap && !m_stretch);
    painter.restore();
}

ReportLabel::ReportLabel(const QRectF& geometryMm, const QString& text)
    : ReportTextItem(geometryMm), m_text(text) {}

ReportField::ReportField(const QRectF& geometryMm, const QString& field)
    : ReportTextItem(geometryMm), m_field(field) {}

// A formatter replaces displayText() altogether and gets the raw value, which may be null. Without
// a current row it is not called.
QString ReportField::text(const ReportContext& context) const {
    if (!context.data || context.row < 0)
        return {};
    if (m_formatter)
        return m_formatter(context.value(m_field));
    return context.displayText(m_field);
}

ReportExpression::ReportExpression(const QRectF& geometryMm, Expression expression)
    : ReportTextItem(geometryMm), m_expression(std::move(expression)) {}

// Runs even when no row is current, so an expression must cope with row -1.
QString ReportExpression::text(const ReportContext& context) const {
    return m_expression ? m_expression(context) : QString();
}

ReportSystemDate::ReportSystemDate(const QRectF& geometryMm, const QString& format)
    : ReportTextItem(geometryMm), m_format(format) {}

QString ReportSystemDate::text(const ReportContext& context) const {
    return context.printed.toString(m_format);
}

ReportPageNumber::ReportPageNumber(const QRectF& geometryMm, const QString& format)
    : ReportTextItem(geometryMm), m_format(format) {}

// "%1 / %2" on page 2 of 5 gives "2 / 5". A format with %2 needs %1 too, because Qt gives the
// first argument, the page, to the lowest-numbered marker.
QString ReportPageNumber::text(const ReportContext& context) const {
    const QString page = QString::number(context.page);
    if (m_format.contains(QLatin1String("%2")))
        return m_format.arg(page, QString::number(context.pageCount));
    return m_format.arg(page);
}

// --- image --------------------------------------------------------------------------------

ReportImage::ReportImage(const QRectF& geometryMm, const QImage& image)
    : ReportItem(geometryMm), m_image(image) {}

QRectF ReportImage::imageRect(const QRectF& boxMm) const {
    if (m_image.isNull() || m_scaling == Scaling::Stretch)
        return boxMm;
    // Only the picture's proportions matter; small ones are enlarged as well. A square picture in
    // a 40 x 20 box becomes 20 x 20, starting 10 from the left when centred and 20 when
    // right-aligned. Without a matching flag it stays at the left and top.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(boxMm.size(), Qt::KeepAspectRatio);
    double x = boxMm.left();
    double y = boxMm.top();
    if (m_alignment & Qt::AlignRight)
        x = boxMm.right() - fitted.width();
    else if (m_alignment & Qt::AlignHCenter)
        x = boxMm.left() + (boxMm.width() - fitted.width()) / 2;
    if (m_alignment & Qt::AlignBottom)
        y = boxMm.bottom() - fitted.height();
    else if (m_alignment & Qt::AlignVCenter)
        y = boxMm.top() + (boxMm.height() - fitted.height()) / 2;
    return QRectF(QPointF(x, y), fitted);
}

void ReportImage::paint(QPainter& painter, const QRectF& rectMm, const ReportContext&) const {
    if (m_image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(rectMm), m_image);
    painter.restore();
}

// --- shape --------------------------------------------------------------------------------

ReportShape::ReportShape(const QRectF& geometryMm, Kind kind)
    : ReportItem(geometryMm), m_kind(kind) {}

void ReportShape::paint(QPainter& painter, const QRectF& rectMm, const ReportContext&) const {
    painter.save();
    QPen pen(m_color, m_penWidth);
    // Flat caps end a line exactly at the box's edge; Qt's default square cap would add half a pen
    // at each end.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Qt draws a pen of width 0 as a one-pixel hairline, so no pen is set instead. A line shape of
    // width 0 therefore prints nothing.
    painter.setPen(m_penWidth > 0 ? pen : QPen(Qt::NoPen));
    switch (m_kind) {
    case Kind::HorizontalLine: {
        const double y = rectMm.center().y();
        painter.drawLine(QPointF(rectMm.left(), y), QPointF(rectMm.right(), y));
        break;
    }
    case Kind::VerticalLine: {
        const double x = rectMm.center().x();
        painter.drawLine(QPointF(x, rectMm.top()), QPointF(x, rectMm.bottom()));
        break;
    }
    case Kind::Rectangle: {
        painter.setBrush(m_fill.isValid() ? QBrush(m_fill) : QBrush(Qt::NoBrush));
        // The frame's outer edge is the box's edge.
        const double inset = m_penWidth / 2;
        // Qt strokes half the pen on each side of the outline, so a 0.5 pen on a 40 x 20 box
        // follows a 39.5 x 19.5 rectangle.
        painter.drawRect(rectMm.adjusted(inset, inset, -inset, -inset));
        break;
    }
    }
    painter.restore();
}

// --- check box ----------------------------------------------------------------------------

ReportCheckBox::ReportCheckBox(const QRectF& geometryMm, const QString& caption)
    : ReportItem(geometryMm), m_caption(caption) {}

void ReportCheckBox::setField(const QString& field, const QVariant& checkedValue) {
    m_field = field;
    m_checkedValue = checkedValue;
}

bool ReportCheckBox::isTruthy(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        // Text outside this list counts as true: " n " is false, but "no" and "0.0" are true.
        const QString t = value.toString().trimmed();
        static const QStringList falsy{QStringLiteral("0"), QStringLiteral("N"),
                                       QStringLiteral("F"), QStringLiteral("false")};
        return !t.isEmpty() && !falsy.contains(t, Qt::CaseInsensitive);
    }
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? d != 0 : value.toBool();
    }
    }
}

namespace {

// Numbers are compared before text, so "1.0" matches 1. Otherwise trimmed text decides, with case:
// "S " matches "S" but not "s". A null matches only another null.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool okA = false;
    bool okB = false;
    const double da = a.toDouble(&okA);
    const double db = b.toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

// A condition wins over everything, and the fixed state counts only without a field. With a field,
// a valid checked value is compared; otherwise isTruthy() decides. Without a current row the
// field's value is null.
bool ReportCheckBox::isChecked(const ReportContext& context) const {
    if (m_condition)
        return m_condition(context);
    if (m_field.isEmpty())
        return m_checked;
    const QVariant value = context.value(m_field);
    return m_checkedValue.isValid() ? sameValue(value, m_checkedValue) : isTruthy(value);
}

QRectF ReportCheckBox::boxRect(const QRectF& rectMm) const {
    // Without a set size the box follows the height up to 4 mm: a 6 mm rectangle gets a 4 mm box
    // starting 1 mm down.
    const double side = m_boxSize > 0 ? m_boxSize : std::min(rectMm.height(), 4.0);
    return QRectF(rectMm.left(), rectMm.top() + (rectMm.height() - side) / 2, side, side);
}

void ReportCheckBox::paint(QPainter& painter, const QRectF& rectMm,
                           const ReportContext& context) const {
    const QRectF box = boxRect(rectMm);
    // A 4 mm box gets a 0.25 pen; below 2.4 mm the pen stays at 0.15 so the outline remains
    // visible.
    const double pen = std::max(0.15, box.width() / 16);
    painter.save();
    painter.setPen(QPen(Qt::black, pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    if (isChecked(context)) {
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.5);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.75);
        tick.lineTo(box.left() + box.width() * 0.8, box.top() + box.height() * 0.25);
        QPen tickPen(Qt::black, pen * 2);
        tickPen.setCapStyle(Qt::RoundCap);
        tickPen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tickPen);
        painter.drawPath(tick);
    }
    if (!m_caption.isEmpty()) {
        const QFont font = m_font.value_or(context.defaultFont);
        const double gap = box.width() * 0.4;
        // The caption gets what is left to the right of the box and gap; the width stops at zero
        // when the box fills the rectangle.
        const QRectF captionRect(box.right() + gap, rectMm.top(),
                                 std::max(0.0, rectMm.right() - box.right() - gap),
                                 rectMm.height());
        painter.setPen(Qt::black);
        // Laid out unwrapped with width 0, so the layout does not depend on the room left;
        // captionRect only enters when drawing.
        laidOut(context, m_caption, font, 0, false)
            ->draw(painter, captionRect, Qt::AlignLeft | Qt::AlignVCenter);
    }
    painter.restore();
}

} // namespace vorta
