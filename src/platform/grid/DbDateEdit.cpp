/*
 * Combines a line edit with a button that drops down a calendar. Typing only marks the link as
 * modified; writeDate later parses the text and stores it in the field, or in m_date when there is
 * no data source. A picked date is put into the line edit and sent on at once through
 * updateRecord. showField works the other way, rewriting the text from the field or m_date, and
 * reloading the link is how a refused or cancelled edit is taken back.
 */
#include "DbDateEdit.h"

#include "Application.h"
#include "DatabaseError.h"
#include "DbEdit.h"
#include "FieldDataLink.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vorta {

DbDateEdit::DbDateEdit(QWidget* parent)
    : DataAwareControl(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit->setObjectName(QStringLiteral("edit"));
    // Limits characters and length only: 99/99/9999 can be typed, and parse decides later whether
    // it is a date.
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9/]{0,10}")), m_edit));
    m_edit->setPlaceholderText(tr("dd/mm/aaaa"));
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setArrowType(Qt::DownArrow);
    // Clicking the button must not take the focus, or the line edit would be left before the
    // calendar opens.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolTip(tr("Calendário"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    m_link->onDataChange = [this] { showField(); };
    m_link->onUpdateData = [this] { writeDate(); };
    m_link->onExit = [this] { emit exited(); };
    // The line edit holds the real focus, not this widget, so the link has to watch it.
    m_link->watchFocus(m_edit);
    m_link->setFocusTarget(m_edit);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, guarded([this] {
                if (m_link->dataSource() && !m_link->isEditing() && !m_link->edit()) {
                    m_link->reload();
                    return;
                }
                m_link->setModified(true);
            }));
    connect(m_button, &QToolButton::clicked, this, guarded([this] { showPopup(); }));
}

QDate DbDateEdit::parse(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d{8}$"));
    if (digitsOnly.match(t).hasMatch())
        return QDate::fromString(t, QStringLiteral("ddMMyyyy"));
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto match = parts.match(t);
    if (!match.hasMatch())
        return {};
    // The pattern checks digits, not the calendar: 31/02/2024 matches, but QDate turns it into an
    // invalid date.
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}

QString DbDateEdit::format(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate DbDateEdit::date() const {
    if (m_link->dataSource()) {
        const Field* f = m_link->field();
        // Text typed but not yet written wins over the field's stored value.
        if (m_link->isModified() || !f)
            return parse(m_edit->text());
        return f->isNull() ? QDate() : f->asDateTime().date();
    }
    return m_link->isModified() ? parse(m_edit->text()) : m_date;
}

void DbDateEdit::setDate(const QDate& date) {
    if (!m_link->dataSource())
        m_date = date.isValid() ? date : QDate();
    m_edit->setText(format(date));
    // With the flag cleared, date() reads m_date or the field again instead of parsing the text.
    m_link->setModified(false);
}

QString DbDateEdit::text() const {
    return m_edit->text();
}

void DbDateEdit::setReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

bool DbDateEdit::isReadOnly() const {
    return m_edit->isReadOnly();
}

void DbDateEdit::showField() {
    if (!m_link->dataSource()) {
        m_edit->setText(format(m_date));
        return;
    }
    const Field* f = m_link->field();
    const QString shown = f && !f->isNull() ? format(f->asDateTime().date()) : QString();
    // Setting the same text again would move the cursor and drop the selection.
    if (m_edit->text() != shown)
        m_edit->setText(shown);
}

void DbDateEdit::writeDate() {
    const QString typed = m_edit->text().trimmed();
    const QDate parsed = parse(typed);
    // Empty text is allowed and clears the date. The error is thrown before anything is stored, so
    // the old value stays.
    if (!typed.isEmpty() && !parsed.isValid())
        throw Error(tr("'%1' não é uma data válida").arg(typed));
    if (m_link->dataSource()) {
        Field* f = m_link->field();
        if (!f)
            return;
        if (parsed.isValid())
            f->setAsDateTime(QDateTime(parsed, QTime(0, 0)));
        else
            f->clear();
    } else {
        m_date = parsed;
        // Shows the date in full form: 1/2/2024 becomes 01/02/2024.
        m_edit->setText(format(parsed));
    }
    emit dateChanged(parsed);
}

void DbDateEdit::picked(const QDate& date) {
    if (m_popup)
        m_popup->hide();
    if (isReadOnly() || !m_link->edit())
        return;
    m_edit->setText(format(date));
    // setText does not emit textEdited, so the flag must be set by hand.
    m_link->setModified(true);
    // A picked date is a whole date: it goes to the field at once.
    if (!guard([this] { m_link->updateRecord(); }))
        m_link->reload();
    m_edit->setFocus(Qt::PopupFocusReason);
}

void DbDateEdit::showPopup() {
    if (isReadOnly())
        return;
    // Built on first use and then kept; calendar() returns nullptr until then.
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("popup"));
        m_popup->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setGridVisible(true);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this,
                guarded([this](QDate d) { picked(d); }));
        // Covers choosing a day with the Return key, which clicked does not report.
        connect(m_calendar, &QCalendarWidget::activated, this,
                guarded([this](QDate d) { picked(d); }));
    }
    const QDate current = date();
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

bool DbDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier))) {
            guard([this] { showPopup(); });
            return true;
        }
        // Taken only while there is typed text to undo; otherwise Escape passes on, for instance
        // to close a dialog.
        if (key->key() == Qt::Key_Escape && m_link->isModified()) {
            m_link->reload();
            return true;
        }
        // Checked before the line edit sees the key, so a refused edit swallows it and the text
        // never changes.
        if (!m_edit->isReadOnly() && isEditingKey(key) && !m_link->edit())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorta
