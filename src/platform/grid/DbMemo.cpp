/*
 * Edits a text field as plain text. Text from the field is loaded under a flag that keeps
 * textChanged from counting as typing; a user's change is cut to the limit, needs the query in
 * edit when bound, and marks the link modified. The text reaches the field later, when the link
 * updates its record.
 */
#include "DbMemo.h"

#include "Application.h"
#include "DbEdit.h"
#include "FieldDataLink.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextCursor>

namespace vorta {

DbMemo::DbMemo(QWidget* parent) : DataAwareControl(parent) {
    setTabChangesFocus(true);
    m_link->onDataChange = [this] { showField(); };
    m_link->onUpdateData = [this] {
        if (Field* f = m_link->field())
            f->setAsString(toPlainText());
    };
    m_link->onExit = [this] { emit exited(); };
    m_link->watchFocus(this);
    connect(this, &QPlainTextEdit::textChanged, this, guarded([this] { userChanged(); }));
}

void DbMemo::setMaxLength(int length) {
    m_maxLength = std::max(0, length);
}

int DbMemo::maxLength() const {
    const Field* f = m_link->field();
    const int size = f && f->kind() == FieldKind::Text ? f->size() : 0;
    // With a field size of 20, a given limit of 50 or 0 yields 20, and a given 10 stays 10.
    if (size > 0 && (m_maxLength == 0 || size < m_maxLength))
        return size;
    return m_maxLength;
}

void DbMemo::showField() {
    const Field* f = m_link->field();
    // Pairs are replaced before single returns, or each pair would become two line breaks.
    QString shown = f ? f->asString() : QString();
    // Stored texts may end their lines the Windows way.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (toPlainText() == shown)
        return;
    QScopedValueRollback loading(m_loading, true);
    setPlainText(shown);
}

void DbMemo::userChanged() {
    if (m_loading)
        return;
    const int limit = maxLength();
    if (limit > 0 && toPlainText().size() > limit) {
        QScopedValueRollback loading(m_loading, true);
        QTextCursor cursor = textCursor();
        const int position = std::min(cursor.position(), limit);
        // With limit 5, an X typed after ab in abcde leaves abXcd: the last character goes.
        // setPlainText resets the cursor, so its position, 3, is set again afterwards.
        setPlainText(toPlainText().left(limit));
        cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
    }
    if (m_link->dataSource() && !m_link->isEditing() && !m_link->edit()) {
        m_link->reload();
        return;
    }
    m_link->setModified(true);
}

void DbMemo::keyPressEvent(QKeyEvent* event) {
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Asks for edit before the key can change the text; a refusal swallows the key.
    if (!isReadOnly() && (newLine || isEditingKey(event)) && !m_link->edit()) {
        event->accept();
        return;
    }
    if (newLine && maxLength() > 0 && toPlainText().size() >= maxLength()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace vorta
