#pragma once

#include "Dialogs.h"

#include <QList>

#include <deque>
#include <initializer_list>

namespace vorta::test {

// While it lives, every messageDlg is recorded and answered without a window: from the queue
// of answers first, then with the default answer (unless set, the box's default button: OK
// or Yes). Restores the previous responder when destroyed.
//     MessageRecorder messages;
//     messages.answer({ModalResult::No});
//     screen.B_Exclui->click();
//     QCOMPARE(messages.last().text, "Confirma a exclusão?");
class MessageRecorder {
public:
    MessageRecorder();
    explicit MessageRecorder(std::initializer_list<int> answers);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Queues answers for the next messages, in order.
    MessageRecorder& answer(std::initializer_list<int> answers);
    void setDefaultAnswer(int answer) { m_defaultAnswer = answer; }
    // Strict: a message with no queued answer fails the running test, and so do answers still
    // queued when the recorder goes (a message that was expected never came).
    MessageRecorder& setStrict(bool strict = true) {
        m_strict = strict;
        return *this;
    }

    const QList<MessageRecord>& messages() const { return m_messages; }
    int count() const { return static_cast<int>(m_messages.size()); }
    bool isEmpty() const { return m_messages.isEmpty(); }
    // The latest message; an empty record when there is none.
    MessageRecord last() const;
    QStringList texts() const;
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void clear();

private:
    int respond(const MessageRecord& record);

    Dialogs::Responder m_previous;
    QList<MessageRecord> m_messages;
    std::deque<int> m_answers;
    int m_defaultAnswer = ModalResult::None;
    bool m_strict = false;
};

} // namespace vorta::test
