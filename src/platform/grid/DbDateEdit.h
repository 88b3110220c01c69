#pragma once

#include "DataAwareControl.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QCalendarWidget;
class QFrame;

namespace vorta {

// A date editor (date only, may be empty): typed as dd/mm/yyyy or picked from a calendar that
// drops down from its button (Alt+Down or F4 as well). Bound to a field it stores the date at
// midnight; unbound it keeps its own date(). Leaving it with a text that is no date shows the
// error and keeps the focus, like any conversion error.
class DbDateEdit : public DataAwareControl<QWidget> {
    Q_OBJECT

public:
    explicit DbDateEdit(QWidget* parent = nullptr);

    // The date shown (bound: the field's); null when empty.
    QDate date() const;
    // Unbound: sets the date. Bound: only what is shown, until the field changes.
    void setDate(const QDate& date);
    QString text() const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    void showPopup();
    QCalendarWidget* calendar() const { return m_calendar; }

    // "31/12/2024", "31122024" and "1/2/2024"; a null date for anything else.
    static QDate parse(const QString& text);
    static QString format(const QDate& date);

signals:
    void exited();
    // The date changed by the user (typed and left, or picked).
    void dateChanged(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showField();
    void writeDate();
    void picked(const QDate& date);

    QLineEdit* m_edit;
    QToolButton* m_button;
    QPointer<QFrame> m_popup;
    QCalendarWidget* m_calendar = nullptr;
    QDate m_date;
};

} // namespace vorta
