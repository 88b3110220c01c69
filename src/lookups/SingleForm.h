#pragma once

#include <QCoreApplication>

#include <memory>

namespace vorta {

// The one instance of a lookup dialog, created at load and freed at unload; nullptr outside
// that span.
template <typename Form> class SingleForm {
public:
    static Form* get() { return slot().get(); }

    static Form* create() {
        if (!slot())
            slot().reset(new Form);
        return slot().get();
    }

    static void destroy() {
        // The variable is none before the form goes.
        std::unique_ptr<Form, Deleter> form = std::move(slot());
        form.reset();
    }

private:
    // At process end, once the application object is gone, a window can no longer be deleted:
    // it is left to the operating system.
    struct Deleter {
        void operator()(Form* form) const {
            if (QCoreApplication::instance())
                delete form;
        }
    };

    static std::unique_ptr<Form, Deleter>& slot() {
        static std::unique_ptr<Form, Deleter> form;
        return form;
    }
};

} // namespace vorta
