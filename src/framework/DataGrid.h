#pragma once

#include "DbGrid.h"

namespace vorta {

// The plain data-bound grid (VCL's TDBGrid). DbGrid stands in for the grid suite's views, which
// move to the next cell on Enter by themselves; this one leaves Enter to its form, whose
// Enter-as-Tab moves the selected column, and can be switched read-only as a whole.
class DataGrid : public DbGrid {
    Q_OBJECT

public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_readOnly = false;
    EditTriggers m_editTriggers;
};

} // namespace vorta
