#pragma once

#include "DataSource.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QScrollBar;

namespace vorta {

// The repeating row panel (VCL's DBCtrlGrid): one panel per row of the source's query, a fixed
// number of them visible. The current row carries the live controls; the others show their values.
// Clicking a panel makes its row current.
class DbCtrlGrid : public QWidget {
    Q_OBJECT

public:
    explicit DbCtrlGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setRowCount(int rows) { m_rowCount = rows; }
    int rowCount() const { return m_rowCount; }
    void setPanelHeight(int height) { m_panelHeight = height; }
    int panelHeight() const { return m_panelHeight; }
    // A control of the current panel, its x position and width in the panel, and the field
    // whose value the other panels show at that place.
    void addPanelControl(QWidget* control, int left, int width, const QString& fieldName);
    // The first row shown.
    int topRow() const { return m_top; }
    // Where the panel of ROW is, in this widget's coordinates (null when not visible).
    QRect panelRect(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PanelControl {
        QWidget* control;
        int left;
        int width;
        QString fieldName;
    };
    int rowsInQuery() const;
    int currentPanelRow() const;
    void followQuery();
    void placeControls();
    void scrollTo(int top);
    QString shownText(int row, const QString& field) const;

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QScrollBar* m_scroll;
    QList<PanelControl> m_controls;
    int m_rowCount = 8;
    int m_panelHeight = 29;
    int m_top = 0;
};

} // namespace vorta
