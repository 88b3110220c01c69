/*
 * Stores interface registrations in a list and finds them, their operations and parameter details
 * by exact, case-sensitive name in a linear search. Lookups return pointers into the stored lists,
 * so a later registerInterface() or clear() can leave them dangling.
 */
#include "InvokeRegistry.h"

namespace vorta::soap {

const ParamInfo* Operation::info(const QString& parameter) const {
    for (const ParamInfo& p : paramInfo) {
        if (p.name == parameter)
            return &p;
    }
    return nullptr;
}

const Operation* InterfaceRegistration::operation(const QString& operationName) const {
    for (const Operation& op : operations) {
        if (op.name == operationName)
            return &op;
    }
    return nullptr;
}

void InvokeRegistry::registerInterface(InterfaceRegistration registration) {
    for (InterfaceRegistration& e : m_entries) {
        if (e.interfaceType == registration.interfaceType) {
            // Replaces the whole entry at its old position, operations included; nothing is merged
            // from the earlier registration.
            e = std::move(registration);
            return;
        }
    }
    m_entries.append(std::move(registration));
}

QList<const InterfaceRegistration*> InvokeRegistry::byName(const QString& name) const {
    QList<const InterfaceRegistration*> found;
    for (const InterfaceRegistration& e : m_entries) {
        if (e.name == name)
            found.append(&e);
    }
    return found;
}

// At most one entry can match, since registerInterface() keeps interface types unique.
const InterfaceRegistration* InvokeRegistry::byType(const QString& interfaceType) const {
    for (const InterfaceRegistration& e : m_entries) {
        if (e.interfaceType == interfaceType)
            return &e;
    }
    return nullptr;
}

} // namespace vorta::soap
