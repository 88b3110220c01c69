/*
 * Paints grid cells from the model's roles and turns clicks and the space bar into check-box
 * changes. Both paint() and editorEvent() branch on the column kind, read from ColumnKindRole for
 * each cell, so the delegate keeps no state of its own. A toggle goes straight to the model
 * through setData() with CheckStateRole and opens no editor; the box drawn later reflects whatever
 * the model then reports.
 */
#include "GridItemDelegate.h"

#include "GridTypes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vorta {

namespace {

// A model that gives no such role yields 0, which is Kind::Text.
GridColumn::Kind kindOf(const QModelIndex& index) {
    return GridColumn::Kind(index.data(ColumnKindRole).toInt());
}

// Takes the box size from the widget's own style, the one that paint() draws it with, and centres
// it in the cell.
QRect checkRect(const QStyleOptionViewItem& option, const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

} // namespace

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    QColor background;
    QColor foreground;
    // Selection overrides the model's colours; otherwise each colour falls back to the palette on
    // its own, so a model may supply just one of them.
    if (selected) {
        background = selectionBackground();
        foreground = Qt::white;
    } else {
        const QVariant bg = index.data(Qt::BackgroundRole);
        background =
            bg.isValid() ? bg.value<QBrush>().color() : option.palette.color(QPalette::Base);
        const QVariant fg = index.data(Qt::ForegroundRole);
        foreground =
            fg.isValid() ? fg.value<QBrush>().color() : option.palette.color(QPalette::Text);
    }
    QFont font = option.font;
    const QVariant fontData = index.data(Qt::FontRole);
    if (fontData.isValid())
        font = fontData.value<QFont>();

    // Pen, font and clipping are changed below and must not carry over to the next cell.
    painter->save();
    painter->fillRect(option.rect, background);
    const GridColumn::Kind kind = kindOf(index);
    if (kind == GridColumn::Kind::CheckBox) {
        QStyleOptionButton box;
        box.rect = checkRect(option, option.widget);
        // Drawn as enabled whatever the cell's flags say; editorEvent() decides whether it can be
        // toggled.
        box.state = QStyle::State_Enabled;
        const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
        box.state |= state == Qt::Checked     ? QStyle::State_On
                     : state == Qt::Unchecked ? QStyle::State_Off
                                              : QStyle::State_NoChange;
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
    } else {
        const QString text = index.data(Qt::DisplayRole).toString();
        const QVariant alignmentData = index.data(Qt::TextAlignmentRole);
        Qt::Alignment alignment = alignmentData.isValid()
                                      ? Qt::Alignment(alignmentData.toInt())
                                      : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        painter->setFont(font);
        painter->setPen(foreground);
        const QRect textRect = option.rect.adjusted(3, 1, -3, -1);
        if (kind == GridColumn::Kind::Memo) {
            // As many of the memo's lines as the row has room for (lines end in CR LF or a bare
            // CR in the stored texts); the last one shown says when more follow.
            QString all = text;
            // The pair has to go first: replacing the bare CR before it would turn each CR LF into
            // two breaks and show blank lines.
            all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            const QStringList lines = all.split(QLatin1Char('\n'));
            const QFontMetrics metrics(font);
            // A text area 48 high with a line spacing of 16 has room for 3 lines; of 5 lines the
            // third then gets the ellipsis. A row lower than one line still shows one.
            const int room = std::max(1, textRect.height() / metrics.lineSpacing());
            const int shown = std::min(room, int(lines.size()));
            QRect lineRect = textRect;
            lineRect.setHeight(metrics.lineSpacing());
            // The one line drawn at least may be taller than the row, so it must not spill into
            // the neighbours.
            painter->setClipRect(option.rect);
            for (int i = 0; i < shown; ++i) {
                QString line = lines[i];
                if (i == shown - 1 && shown < lines.size())
                    line += QStringLiteral(" …");
                // A line wider than the cell is cut with an ellipsis and not continued on the
                // next, so one line of text takes one line of the row.
                painter->drawText(lineRect,
                                  int((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                                  metrics.elidedText(line, Qt::ElideRight, lineRect.width()));
                lineRect.translate(0, metrics.lineSpacing());
            }
        } else {
            QString line = text;
            // Each break character becomes a space, so a CR LF shows as two, and the text stays on
            // one line.
            line.replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
            // In a column narrower than the 6 pixels of margin the width is negative: 4 wide gives
            // -2, raised to 0.
            const QString shown =
                QFontMetrics(font).elidedText(line, Qt::ElideRight, std::max(0, textRect.width()));
            painter->drawText(textRect, int(alignment), shown);
        }
    }
    // The white dots are meant for the dark selection background, so a focused but unselected cell
    // gets no frame.
    if (option.state.testFlag(QStyle::State_HasFocus) && selected) {
        painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
        // A one pixel pen draws the right and bottom edges just outside the rectangle, hence one
        // pixel less each way.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

bool GridItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (kindOf(index) != GridColumn::Kind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!index.flags().testFlag(Qt::ItemIsUserCheckable) ||
        !index.flags().testFlag(Qt::ItemIsEnabled))
        return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The whole cell reacts, not just the box in its centre.
        toggle =
            mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true; // a double click is two toggles, not an edit
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    if (!toggle)
        return false;
    // Anything other than Checked becomes Checked, the partial state included. The model's answer
    // is returned, so a refused change leaves the event unhandled.
    const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    return model->setData(index, state == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                          Qt::CheckStateRole);
}

} // namespace vorta
