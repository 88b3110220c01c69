/*
 * Stands in for the message dialogs' responder during a recorder's lifetime, so code under test
 * gets its answers at once. The constructor saves the current responder and installs respond(),
 * which logs the record and picks a result; the destructor puts the saved one back. Nested
 * recorders must therefore be destroyed in reverse order of creation.
 */
#include "MessageRecorder.h"

#include <QStringList>
#include <QTest>

namespace vorta::test {

MessageRecorder::MessageRecorder() : m_previous(Dialogs::responder()) {
    Dialogs::setResponder([this](const MessageRecord& record) { return respond(record); });
}

MessageRecorder::MessageRecorder(std::initializer_list<int> answers) : MessageRecorder() {
    answer(answers);
}

MessageRecorder::~MessageRecorder() {
    Dialogs::setResponder(m_previous);
    if (m_strict && !m_answers.empty())
        QTest::qFail(qPrintable(QStringLiteral("%1 expected message(s) never shown; shown: %2")
                                    .arg(m_answers.size())
                                    .arg(texts().join(QStringLiteral(" | ")))),
                     __FILE__, __LINE__);
}

MessageRecorder& MessageRecorder::answer(std::initializer_list<int> answers) {
    // Appends behind answers still waiting: queuing {No} and then {Yes} answers No first.
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
    return *this;
}

MessageRecord MessageRecorder::last() const {
    return m_messages.isEmpty() ? MessageRecord{} : m_messages.last();
}

QStringList MessageRecorder::texts() const {
    QStringList texts;
    for (const MessageRecord& record : m_messages)
        texts.append(record.text);
    return texts;
}

// Dropped answers no longer count as missing in strict mode; the default answer and strictness
// stay as set.
void MessageRecorder::clear() {
    m_messages.clear();
    m_answers.clear();
}

int MessageRecorder::respond(const MessageRecord& record) {
    m_messages.append(record);
    if (!m_answers.empty()) {
        const int result = m_answers.front();
        m_answers.pop_front();
        return result;
    }
    // Reached only with an empty queue; after the failure is reported, the caller still gets a
    // result.
    if (m_strict)
        QTest::qFail(qPrintable(QStringLiteral("unexpected message: %1").arg(record.text)),
                     __FILE__, __LINE__);
    return m_defaultAnswer != ModalResult::None ? m_defaultAnswer
                                                : Dialogs::defaultResult(record.buttons);
}

} // namespace vorta::test
