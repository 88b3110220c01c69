#pragma once

#include <QStyledItemDelegate>

namespace vorta {

// Paints a grid cell the way the screens expect: the model's colour roles (fed by the
// screen's cell-style hook), the selected row in white on dark blue whatever the status,
// check-box columns as a centred box that posts on click, memo columns wrapped.
class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

} // namespace vorta
