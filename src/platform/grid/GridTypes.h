#pragma once

#include <QColor>
#include <QString>
#include <Qt>

namespace vorta {

// A colour as the original forms store it: 0x00BBGGRR, red in the lowest byte.
inline QColor windowsColor(quint32 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The selected row of every grid: white text on this dark blue (6956042).
inline QColor selectionBackground() {
    return windowsColor(6956042);
}

// What a screen may change when a cell is painted (the custom-draw event of the grid suite).
// An invalid colour keeps the grid's own.
struct CellStyle {
    QColor foreground;
    QColor background;
    bool bold = false;
};

// One column of a DbGrid, configured in code by the screen.
struct GridColumn {
    enum class Kind { Text, CheckBox, Memo };
    enum class Summary { None, Sum, Count };

    QString fieldName;
    QString caption;
    int width = 80;
    bool visible = true;
    bool readOnly = true;
    // Empty: numbers to the right, everything else to the left.
    Qt::Alignment alignment;
    // Replaces the field's own display format in this column ("###,##0.00", "dd/mm/yyyy").
    QString displayFormat;
    Kind kind = Kind::Text;
    // Check-box columns: the field values that mean ticked and not ticked.
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    // Footer cell under this column, in a float format of Field ("Total:,0", ",0.00").
    Summary summary = Summary::None;
    QString summaryFormat;
    // Index of the band above this column in a banded grid; -1 for none.
    int band = -1;
    // Defaults for a plain column bound to FIELD with CAPTION.
    static GridColumn make(const QString& field, const QString& caption, int width = 80) {
        GridColumn c;
        c.fieldName = field;
        c.caption = caption;
        c.width = width;
        return c;
    }
};

// Extra item roles of the grid's model, read by its delegate.
enum GridRole {
    // GridColumn::Kind of the cell's column, as int.
    ColumnKindRole = Qt::UserRole + 1,
    // The field's value (not its text), for sorting and summaries.
    FieldValueRole,
};

} // namespace vorta
