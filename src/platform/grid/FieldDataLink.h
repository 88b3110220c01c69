#pragma once

#include "DataSource.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace vorta {

// What every data-aware control shares: the binding to a DataSource and a field name, the
// refresh on scroll and state change, putting the query into edit when the user starts typing,
// and the exit sequence when the focus leaves the control for another one of its window:
// write the typed text into the field (a conversion error shows through the application guard
// and keeps the focus on the control), then the control's exit signal (VCL order).
//
// Owned by its control; the control supplies the three callbacks.
class FieldDataLink : public QObject {
    Q_OBJECT

public:
    explicit FieldDataLink(QWidget* control);
    ~FieldDataLink() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }

    // The bound field, or nullptr (no source, closed query, no such column).
    Field* field() const;
    Query* query() const;
    bool isActive() const;
    // The user may change the value: the source is active and neither the query nor the field
    // is read-only.
    bool canModify() const;
    bool isEditing() const;

    // Puts the query into edit for a change the user is making; a refusal is shown through the
    // application guard and answers false.
    bool edit();

    // The control's text differs from the field since the user changed it.
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The control has the focus as far as its field is concerned (a pop-up or another window
    // taking the focus does not count as leaving).
    bool isFocused() const { return m_focused; }

    // Writes the control's value into the field when the user changed it. Throws the field's
    // conversion error (the control keeps its text).
    void updateRecord();

    // Tracks focus on W (the control itself, or each focusable part of a composite control).
    void watchFocus(QWidget* w);
    // Where the focus goes back after a refused write.
    void setFocusTarget(QWidget* w) { m_focusTarget = w; }

    // Reloads the control from the field (also when there is no field: show it empty).
    std::function<void()> onDataChange;
    // Writes the control's value into field() (may throw).
    std::function<void()> onUpdateData;
    // The control's exit signal.
    std::function<void()> onExit;
    // The read-only look may have changed.
    std::function<void()> onStateChange;

    // Runs the reload now (a control calls it when its own settings change).
    void reload();
    // Called from the control's destructor: no callback may reach a half-destroyed control
    // (Qt moves the focus away from a widget while it is being destroyed).
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool contains(const QWidget* w) const;
    void focusIn();
    void leave();

    QWidget* m_control;
    QPointer<QWidget> m_focusTarget;
    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QString m_fieldName;
    bool m_modified = false;
    bool m_focused = false;
};

} // namespace vorta
