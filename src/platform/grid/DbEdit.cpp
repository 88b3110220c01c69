#include "DbEdit.h"

#include "Application.h"
#include "FieldDataLink.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace vorta {

namespace {

// Converts the text as it is typed or pasted.
class CaseValidator : public QValidator {
public:
    CaseValidator(DbEdit::CharCase charCase, QObject* parent)
        : QValidator(parent), m_charCase(charCase) {}
    State validate(QString& input, int&) const override {
        input = m_charCase == DbEdit::CharCase::Upper ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    DbEdit::CharCase m_charCase;
};

} // namespace

bool isEditingKey(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
        event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteStartOfWord) ||
        event->matches(QKeySequence::DeleteEndOfLine))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

DbEdit::DbEdit(QWidget* parent) : DataAwareControl(parent) {
    m_link->onDataChange = [this] { showField(); };
    m_link->onUpdateData = [this] { writeField(); };
    m_link->onExit = [this] { emit exited(); };
    m_link->watchFocus(this);
    connect(this, &QLineEdit::textEdited, this,
            guarded([this](const QString& text) { userEdited(text); }));
}

void DbEdit::setMaxLength(int length) {
    m_maxLength = std::max(0, length);
    applyMaxLength();
}

void DbEdit::applyMaxLength() {
    // QLineEdit's own default when neither the screen nor the field limits the text.
    int limit = m_maxLength > 0 ? m_maxLength : 32767;
    const Field* f = m_link->field();
    if (f && f->kind() == FieldKind::Text && f->size() > 0)
        limit = std::min(limit, f->size());
    if (QLineEdit::maxLength() != limit)
        QLineEdit::setMaxLength(limit);
}

void DbEdit::setCharCase(CharCase charCase) {
    m_charCase = charCase;
    delete validator();
    setValidator(charCase == CharCase::Normal ? nullptr : new CaseValidator(charCase, this));
}

void DbEdit::showField() {
    const Field* f = m_link->field();
    QString shown;
    if (f)
        shown = m_link->isFocused() && m_link->canModify() ? f->text() : f->displayText();
    applyMaxLength();
    // A stored text longer than the limit shows cut; setting it again would move the cursor
    // and drop the selection the user is typing over.
    if (text() != shown.left(QLineEdit::maxLength()))
        setText(shown);
}

void DbEdit::writeField() {
    if (Field* f = m_link->field())
        f->setText(text());
}

void DbEdit::userEdited(const QString& typed) {
    if (!m_link->dataSource())
        return;
    if (!m_link->isEditing()) {
        // A change that did not come from a key (the context menu's paste, a drop).
        const int cursor = cursorPosition();
        if (!m_link->edit()) {
            m_link->reload();
            return;
        }
        setText(typed);
        setCursorPosition(cursor);
    }
    m_link->setModified(true);
}

void DbEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_link->isModified()) {
        // Escape takes back what was typed, as the grid suite's editors do.
        m_link->reload();
        event->accept();
        return;
    }
    if (!isReadOnly() && isEditingKey(event) && !m_link->edit()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace vorta
