#pragma once

#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace vorta {

// The summary row under a grid: one cell per visible column, lined up with the header's
// sections (follows resizing, moving and horizontal scrolling). The grid fills the texts.
class GridFooter : public QWidget {
    Q_OBJECT

public:
    GridFooter(QHeaderView* header, QWidget* parent);

    void setText(int column, const QString& text);
    QString text(int column) const { return m_texts.value(column); }
    void setAlignment(int column, Qt::Alignment alignment);
    void clearTexts();
    // Where the cell of COLUMN is drawn, in footer coordinates; empty for a hidden column.
    QRect cellRect(int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QHeaderView> m_header;
    QHash<int, QString> m_texts;
    QHash<int, Qt::Alignment> m_alignments;
};

} // namespace vorta
