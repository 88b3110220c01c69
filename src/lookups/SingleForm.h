#pragma once

#include <memory>

namespace vorta {

// The one instance of a lookup dialog, created at load and freed at unload; nullptr outside
// that span.
template <typename Form> class SingleForm {
public:
    static Form* get() { return slot().get(); }

    static Form* create() {
        if (!slot())
            slot() = std::make_unique<Form>();
        return slot().get();
    }

    static void destroy() {
        // The variable is none before the form goes.
        std::unique_ptr<Form> form = std::move(slot());
        form.reset();
    }

private:
    static std::unique_ptr<Form>& slot() {
        static std::unique_ptr<Form> form;
        return form;
    }
};

} // namespace vorta
