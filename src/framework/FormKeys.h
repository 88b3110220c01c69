#pragma once

#include "Application.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vorta {

class DbGrid;

bool isEnterKey(int key);
// Any multi-line text editor: Enter starts a new line there.
bool isMemo(const QWidget* w);
// The plain data-bound grid (DataGrid), not the grid suite's views.
bool isDataGrid(const QWidget* w);
// The grid suite's views: a DbGrid that is not a DataGrid.
bool isGridSuiteGrid(const QWidget* w);

// Moves GRID's selected column one to the right, or back to the first visible column from the
// last one, on the same row.
void selectNextColumn(DbGrid* grid);

// Key preview (VCL's KeyPreview): FORM sees every key typed into one of its controls before the
// control does. The handler gets the form and the key (the focused control is the form's
// focusWidget()), and sets the key to 0 to swallow it. It runs under vorta::guard; a key whose
// handler failed is swallowed too.
class KeyPreview : public GuardedEventFilter {
    Q_OBJECT

public:
    using Handler = std::function<void(QObject* Sender, int& Key)>;
    KeyPreview(QWidget* form, Handler handler);
    ~KeyPreview() override;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

protected:
    bool filterEvent(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_form;
    Handler m_handler;
    bool m_enabled = true;
};

} // namespace vorta
