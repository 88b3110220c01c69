#pragma once

#include "WaitCursor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

class QEvent;

namespace vorta {

// The silent abort: a check that already told the user what is wrong throws it to stop the
// operation in progress without a second message. Deliberately not a vorta::Error, so that a
// caller's `catch (const vorta::Error&)` around database work never swallows it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Abort"; }
};

// The module's application object: where every exception that would otherwise reach Qt's
// event loop ends up.
class Application {
    Q_DECLARE_TR_FUNCTIONS(vorta::Application)

public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    // Installs the handler of unhandled exceptions (the error form after DBSync). An empty
    // function restores the default: a plain error message box with the exception's text.
    static void setExceptionHandler(ExceptionHandler handler);
    static bool hasExceptionHandler();

    // Routes one caught exception: Abort is dropped silently, any std::exception goes to the
    // handler, anything else reaches it as a generic error. When the handler itself fails, the
    // original message is still shown in the plain message box. Never throws.
    static void handle(std::exception_ptr error) noexcept;

    // What the default handler does: an error message box with the exception's text.
    static void showError(const std::exception& error);
};

// Runs f and routes whatever it throws through Application::handle. True when f returned
// normally. Every entry from Qt's event loop into module code goes through here.
template <typename F> bool guard(F&& f) noexcept {
    try {
        std::invoke(std::forward<F>(f));
        return true;
    } catch (...) {
        Application::handle(std::current_exception());
        return false;
    }
}

namespace detail {

template <typename F, typename Tuple, std::size_t N> constexpr bool invocableWithFirst() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
    }
    (std::make_index_sequence<N>{});
}

// How many leading signal arguments the slot takes (Qt lets a slot drop trailing ones).
template <typename F, typename Tuple, std::size_t N = std::tuple_size_v<Tuple>>
constexpr std::size_t usableArgumentCount() {
    if constexpr (invocableWithFirst<F, Tuple, N>()) {
        return N;
    } else {
        static_assert(N > 0, "the slot cannot be called with the signal's arguments");
        if constexpr (N > 0)
            return usableArgumentCount<F, Tuple, N - 1>();
        else
            return 0;
    }
}

template <typename F, typename Tuple, std::size_t... I>
void invokeWith(F& f, Tuple& args, std::index_sequence<I...>) {
    std::invoke(f, std::get<I>(args)...);
}

template <typename F, typename... Args> void invokeLeading(F& f, Args&&... args) {
    auto all = std::forward_as_tuple(std::forward<Args>(args)...);
    constexpr std::size_t n = usableArgumentCount<F, decltype(all)>();
    invokeWith(f, all, std::make_index_sequence<n>{});
}

} // namespace detail

// Wraps a callable so that calling it goes through guard(); extra trailing arguments are
// dropped the way Qt drops them for slots. For QTimer::singleShot and other callbacks.
template <typename F> auto guarded(F f) {
    return [f = std::move(f)](auto&&... args) mutable {
        guard([&] { detail::invokeLeading(f, std::forward<decltype(args)>(args)...); });
    };
}

// connect() whose slot runs under guard(): a member function of receiver or any callable
// (then receiver is only the context that ends the connection when it is destroyed).
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, Receiver* receiver,
                                       Slot slot, Qt::ConnectionType type = Qt::AutoConnection) {
    static_assert(std::is_base_of_v<QObject, std::remove_cv_t<Receiver>>,
                  "the receiver must be a QObject");
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        auto bound = [receiver, slot](auto&&... args)
            -> decltype(std::invoke(slot, receiver, std::forward<decltype(args)>(args)...)) {
            return std::invoke(slot, receiver, std::forward<decltype(args)>(args)...);
        };
        return QObject::connect(sender, signal, receiver, guarded(std::move(bound)), type);
    } else {
        return QObject::connect(sender, signal, receiver, guarded(std::move(slot)), type);
    }
}

// Base of the module's event filters: filterEvent runs under guard(). An event whose filter
// failed counts as handled, so the rest of its processing is cut short as the exception
// intended (an Enter key that should have moved the focus must not reach the dialog).
class GuardedEventFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) final;

protected:
    virtual bool filterEvent(QObject* watched, QEvent* event) = 0;
};

} // namespace vorta
