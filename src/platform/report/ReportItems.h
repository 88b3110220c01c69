#pragma once

#include "ReportContext.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QPainter;

namespace vorta {

// A printable on a band: position and size in millimetres from the band's top-left corner.
class ReportItem {
public:
    explicit ReportItem(const QRectF& geometryMm);
    virtual ~ReportItem();
    ReportItem(const ReportItem&) = delete;
    ReportItem& operator=(const ReportItem&) = delete;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF& geometryMm) { m_geometry = geometryMm; }
    void moveTo(double leftMm, double topMm) { m_geometry.moveTo(leftMm, topMm); }
    void setLeft(double mm) { m_geometry.moveLeft(mm); }
    void setTop(double mm) { m_geometry.moveTop(mm); }
    void setWidth(double mm) { m_geometry.setWidth(mm); }
    void setHeight(double mm) { m_geometry.setHeight(mm); }

    // A disabled printable takes no part in printing or in placing others.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Printed only when the condition holds for the current row (always when unset).
    void setPrintWhen(std::function<bool(const ReportContext&)> condition) {
        m_printWhen = std::move(condition);
    }
    bool printsFor(const ReportContext& context) const;

    // Moves down by as much as `anchor` grows (a box under a memo that stretches).
    void setShiftRelativeTo(const ReportItem* anchor) { m_anchor = anchor; }
    const ReportItem* shiftRelativeTo() const { return m_anchor; }

    // Height the printable needs for this row; more than its box only when it stretches.
    virtual double neededHeight(const ReportContext& context) const;
    // Offsets from the printable's top where a page may cut it without slicing its content.
    virtual QList<double> breakOffsets(const ReportContext& context) const;
    // Paints into rectMm (the box, grown when it stretches); painter in millimetres.
    virtual void paint(QPainter& painter, const QRectF& rectMm,
                       const ReportContext& context) const = 0;

private:
    QString m_name;
    QRectF m_geometry;
    bool m_enabled = true;
    std::function<bool(const ReportContext&)> m_printWhen;
    const ReportItem* m_anchor = nullptr;
};

// Any printable that shows one text.
class ReportTextItem : public ReportItem {
public:
    using ReportItem::ReportItem;

    // The report's font unless one is set.
    QFont font(const ReportContext& context) const { return m_font.value_or(context.defaultFont); }
    void setFont(const QFont& font) { m_font = font; }
    Qt::Alignment alignment() const { return m_alignment; }
    // Left, centre or right (and top, centre or bottom); top-left by default.
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    // A stretching text wraps at word boundaries and makes its band grow to show all of it.
    bool stretches() const { return m_stretch; }
    void setStretch(bool stretch);
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    virtual QString text(const ReportContext& context) const = 0;

    double neededHeight(const ReportContext& context) const override;
    QList<double> breakOffsets(const ReportContext& context) const override;
    void paint(QPainter& painter, const QRectF& rectMm,
               const ReportContext& context) const override;

private:
    std::optional<QFont> m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    bool m_stretch = false;
    QColor m_color = Qt::black;
};

// Static text.
class ReportLabel : public ReportTextItem {
public:
    ReportLabel(const QRectF& geometryMm, const QString& text);
    void setText(const QString& text) { m_text = text; }
    QString text(const ReportContext&) const override { return m_text; }

private:
    QString m_text;
};

// A field of the current row. The text comes from the formatter when one is given, else from
// the data's display text.
class ReportField : public ReportTextItem {
public:
    using Formatter = std::function<QString(const QVariant&)>;

    ReportField(const QRectF& geometryMm, const QString& field);
    QString field() const { return m_field; }
    void setField(const QString& field) { m_field = field; }
    void setFormatter(Formatter formatter) { m_formatter = std::move(formatter); }
    QString text(const ReportContext& context) const override;

private:
    QString m_field;
    Formatter m_formatter;
};

// Computed text.
class ReportExpression : public ReportTextItem {
public:
    using Expression = std::function<QString(const ReportContext&)>;

    ReportExpression(const QRectF& geometryMm, Expression expression);
    QString text(const ReportContext& context) const override;

private:
    Expression m_expression;
};

// The moment the print started, as QDateTime::toString writes it with the given format.
class ReportSystemDate : public ReportTextItem {
public:
    explicit ReportSystemDate(const QRectF& geometryMm,
                              const QString& format = QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    void setFormat(const QString& format) { m_format = format; }
    QString text(const ReportContext& context) const override;

private:
    QString m_format;
};

// The page number: "%1" is the page, "%2" (optional) the number of pages.
class ReportPageNumber : public ReportTextItem {
public:
    explicit ReportPageNumber(const QRectF& geometryMm,
                              const QString& format = QStringLiteral("%1"));
    void setFormat(const QString& format) { m_format = format; }
    QString text(const ReportContext& context) const override;

private:
    QString m_format;
};

// A picture in a box: kept in proportion by default (placed by the alignment), or stretched
// to fill the box. An empty picture prints nothing.
class ReportImage : public ReportItem {
public:
    enum class Scaling { KeepAspect, Stretch };

    explicit ReportImage(const QRectF& geometryMm, const QImage& image = {});
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    void setScaling(Scaling scaling) { m_scaling = scaling; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    // Where the picture lands inside a box.
    QRectF imageRect(const QRectF& boxMm) const;
    void paint(QPainter& painter, const QRectF& rectMm,
               const ReportContext& context) const override;

private:
    QImage m_image;
    Scaling m_scaling = Scaling::KeepAspect;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
};

// A line or a frame. A horizontal line runs through the middle of its box (a box of height
// 0 puts it at the box's top), a vertical one likewise.
class ReportShape : public ReportItem {
public:
    enum class Kind { HorizontalLine, VerticalLine, Rectangle };

    ReportShape(const QRectF& geometryMm, Kind kind);
    Kind kind() const { return m_kind; }
    void setPenWidth(double mm) { m_penWidth = mm; }
    void setColor(const QColor& color) { m_color = color; }
    // Fill of a rectangle (none by default).
    void setFill(const QColor& color) { m_fill = color; }
    void paint(QPainter& painter, const QRectF& rectMm,
               const ReportContext& context) const override;

private:
    Kind m_kind;
    double m_penWidth = 0.25;
    QColor m_color = Qt::black;
    QColor m_fill;
};

// A box, ticked or not, with an optional caption on its right. Bound to a field it is ticked
// when the value equals the given one or, without one, when the value is truthy (a true
// boolean, a non-zero number, a text other than "", "0", "N", "F", "false"). Unbound it
// shows the state set on it or the one its condition computes.
class ReportCheckBox : public ReportItem {
public:
    explicit ReportCheckBox(const QRectF& geometryMm, const QString& caption = {});

    void setField(const QString& field, const QVariant& checkedValue = {});
    void setChecked(bool checked) { m_checked = checked; }
    void setCheckedWhen(std::function<bool(const ReportContext&)> condition) {
        m_condition = std::move(condition);
    }
    void setCaption(const QString& caption) { m_caption = caption; }
    void setFont(const QFont& font) { m_font = font; }
    // Side of the square box; by default the box's height, at most 4 mm.
    void setBoxSize(double mm) { m_boxSize = mm; }

    bool isChecked(const ReportContext& context) const;
    static bool isTruthy(const QVariant& value);
    // The square, vertically centred at the left of a box.
    QRectF boxRect(const QRectF& rectMm) const;
    void paint(QPainter& painter, const QRectF& rectMm,
               const ReportContext& context) const override;

private:
    QString m_caption;
    QString m_field;
    QVariant m_checkedValue;
    bool m_checked = false;
    std::function<bool(const ReportContext&)> m_condition;
    std::optional<QFont> m_font;
    double m_boxSize = 0;
};

} // namespace vorta
