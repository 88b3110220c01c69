#include "FieldDataLink.h"

#include "Application.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace vorta {

namespace {

// While a control of a window runs its exit sequence, the focus may bounce inside that window
// (a message box, the control taking the focus back). Other controls of the window must not
// take that as the user entering or leaving them: in VCL the focus never reached them.
struct ExitScope {
    static inline QPointer<QWidget> window;
    static inline int depth = 0;

    explicit ExitScope(QWidget* w) : m_saved(window) {
        window = w;
        ++depth;
    }
    ~ExitScope() {
        --depth;
        window = m_saved;
    }
    ExitScope(const ExitScope&) = delete;
    ExitScope& operator=(const ExitScope&) = delete;

    static bool runningIn(const QWidget* w) { return depth > 0 && window && window == w; }

private:
    QPointer<QWidget> m_saved;
};

} // namespace

FieldDataLink::FieldDataLink(QWidget* control) : QObject(control), m_control(control) {}

FieldDataLink::~FieldDataLink() {
    if (m_source)
        m_source->removeLink(this);
}

void FieldDataLink::setDataSource(DataSource* source) {
    if (m_source == source)
        return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (source) {
        source->addLink(this);
        m_connections << connect(source, &DataSource::stateChanged, this, guarded([this] {
                                     if (onStateChange)
                                         onStateChange();
                                     reload();
                                 }));
        m_connections << connect(source, &DataSource::dataSetChanged, this,
                                 guarded([this] { reload(); }));
        m_connections << connect(source, &DataSource::currentRowChanged, this,
                                 guarded([this] { reload(); }));
        m_connections << connect(source, &DataSource::fieldChanged, this,
                                 guarded([this](int index) {
                                     const Field* f = field();
                                     if (index < 0 || (f && f->index() == index))
                                         reload();
                                 }));
    }
    if (onStateChange)
        guard(onStateChange);
    guard([this] { reload(); });
}

void FieldDataLink::setFieldName(const QString& name) {
    m_fieldName = name;
    if (onStateChange)
        guard(onStateChange);
    guard([this] { reload(); });
}

Field* FieldDataLink::field() const {
    if (!m_source || !m_source->isActive())
        return nullptr;
    return m_source->findField(m_fieldName);
}

Query* FieldDataLink::query() const {
    return m_source ? m_source->dataSet() : nullptr;
}

bool FieldDataLink::isActive() const {
    return m_source && m_source->isActive();
}

bool FieldDataLink::canModify() const {
    const Field* f = field();
    return f && !f->isReadOnly() && !m_source->dataSet()->isReadOnly();
}

bool FieldDataLink::isEditing() const {
    return isActive() && m_source->dataSet()->isEditing();
}

bool FieldDataLink::edit() {
    if (!m_source)
        return true; // an unbound control is a plain editor
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    return guard([this] { m_source->edit(); }) && isEditing();
}

void FieldDataLink::updateRecord() {
    if (!m_modified || !onUpdateData)
        return;
    onUpdateData();
    m_modified = false;
}

void FieldDataLink::reload() {
    m_modified = false;
    if (onDataChange)
        onDataChange();
}

void FieldDataLink::release() {
    onDataChange = nullptr;
    onUpdateData = nullptr;
    onExit = nullptr;
    onStateChange = nullptr;
    m_focused = false;
    setDataSource(nullptr);
}

void FieldDataLink::watchFocus(QWidget* w) {
    w->installEventFilter(this);
}

bool FieldDataLink::contains(const QWidget* w) const {
    return w && (w == m_control || m_control->isAncestorOf(w));
}

bool FieldDataLink::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        guard([this] { focusIn(); });
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A pop-up (calendar, menu) or another window taking the focus is not leaving.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (!m_focused)
            return false;
        QWidget* now = QApplication::focusWidget();
        if (contains(now))
            return false;
        if (now && now->window() != m_control->window())
            return false;
        leave();
    }
    return QObject::eventFilter(watched, event);
}

void FieldDataLink::focusIn() {
    if (m_focused || ExitScope::runningIn(m_control->window()))
        return;
    m_focused = true;
    // Focused controls show the edit text instead of the display text.
    if (!m_modified)
        reload();
}

void FieldDataLink::leave() {
    m_focused = false;
    QWidget* window = m_control->window();
    {
        ExitScope scope(window);
        const bool written = guard([this] {
            try {
                updateRecord();
            } catch (...) {
                // Back to the control before the message shows, so the focus never reaches
                // the next one.
                QWidget* target = m_focusTarget ? m_focusTarget.data() : m_control;
                target->setFocus(Qt::OtherFocusReason);
                if (auto* edit = qobject_cast<QLineEdit*>(target))
                    edit->selectAll();
                throw;
            }
        });
        if (written && onExit)
            guard(onExit);
    }
    // An exit handler that refused put the focus back here.
    m_focused = contains(QApplication::focusWidget());
    if (!m_modified)
        guard([this] { reload(); });
}

} // namespace vorta
