#pragma once

#include "InvokeRegistry.h"
#include "TypeRegistry.h"

#include <QSet>

namespace vorta::soap {

// The two registries of one load of the module, with the per-unit guard that makes a repeated
// initialisation of a unit do nothing. Destroying it (unload) forgets everything.
class SoapRuntime {
public:
    InvokeRegistry& interfaces() { return m_interfaces; }
    const InvokeRegistry& interfaces() const { return m_interfaces; }
    TypeRegistry& types() { return m_types; }
    const TypeRegistry& types() const { return m_types; }

    // True the first time a unit asks; the unit then registers its contracts.
    bool beginUnit(const QString& unit) {
        if (m_units.contains(unit))
            return false;
        m_units.insert(unit);
        return true;
    }
    bool isRegistered(const QString& unit) const { return m_units.contains(unit); }

private:
    InvokeRegistry m_interfaces;
    TypeRegistry m_types;
    QSet<QString> m_units;
};

} // namespace vorta::soap
