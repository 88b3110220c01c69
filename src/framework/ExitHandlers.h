#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

namespace vorta {

class DbEdit;

// The exit handlers of a detail screen's data-bound edits. A save makes the focused edit finish
// as if the user had left it: it takes the edit's exit handler away, moves the focus, and runs
// the handler itself, so that a refusal (vorta::Abort) stops the save. A plain guarded signal
// connection could neither be taken away nor let the refusal through, so the detail screens
// bind their edits' exit handlers here.
class ExitHandlers {
public:
    using Handler = std::function<void(QObject* Sender)>;

    // HANDLER runs (guarded) each time the focus leaves EDIT, after its text went into its
    // field. CONTEXT ends the binding when destroyed.
    void bind(DbEdit* edit, QObject* context, Handler handler);

    // Takes EDIT's handler away (empty when it has none); leaving the edit then runs nothing.
    Handler take(DbEdit* edit);
    // Gives it back.
    void give(DbEdit* edit, Handler handler);
    // Whether EDIT's exit is connected here (the connection stays while a handler is taken).
    bool isBound(const DbEdit* edit) const;

private:
    struct Binding {
        QPointer<DbEdit> edit; // null once the edit is gone: its address may be reused
        Handler handler;
    };
    QHash<const DbEdit*, Binding> m_handlers;
};

} // namespace vorta
