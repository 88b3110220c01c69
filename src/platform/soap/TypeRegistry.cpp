/*
 * Keeps type registrations in a list, in order of first registration, with a hash from unit and
 * name to list position, so find() needs no scan; the lookups by wire name or by unit walk the
 * list. Returned pointers lead into that list and must not be held across registerType() or
 * clear().
 */
#include "TypeRegistry.h"

namespace vorta::soap {

namespace {
QString key(const QString& unit, const QString& name) {
    // The line break keeps the parts distinct: "AB" with "C" and "A" with "BC" would otherwise
    // share one key.
    return unit + QLatin1Char('\n') + name;
}
} // namespace

void TypeRegistry::registerType(TypeRegistration type) {
    const QString k = key(type.unit, type.name);
    const auto it = m_index.constFind(k);
    if (it != m_index.constEnd()) {
        m_types[*it] = std::move(type);
        return;
    }
    // The size before the append is the new entry's position, 0 for the first. Entries are never
    // removed singly, so stored positions stay right.
    m_index.insert(k, m_types.size());
    m_types.append(std::move(type));
}

void TypeRegistry::registerPropertyName(PropertyNameRegistration name) {
    for (PropertyNameRegistration& n : m_names) {
        if (n.unit == name.unit && n.className == name.className && n.property == name.property) {
            n = std::move(name);
            return;
        }
    }
    m_names.append(std::move(name));
}

const TypeRegistration* TypeRegistry::find(const QString& unit, const QString& name) const {
    const auto it = m_index.constFind(key(unit, name));
    return it == m_index.constEnd() ? nullptr : &m_types.at(*it);
}

QList<const TypeRegistration*> TypeRegistry::byXmlName(const QString& ns,
                                                       const QString& xmlName) const {
    QList<const TypeRegistration*> found;
    for (const TypeRegistration& t : m_types) {
        if (t.ns == ns && t.xmlName() == xmlName)
            found.append(&t);
    }
    return found;
}

QList<const TypeRegistration*> TypeRegistry::ofUnit(const QString& unit) const {
    QList<const TypeRegistration*> found;
    for (const TypeRegistration& t : m_types) {
        if (t.unit == unit)
            found.append(&t);
    }
    return found;
}

QString TypeRegistry::arrayItemName(const QString& unit, const QString& className,
                                    const QString& property) const {
    for (const PropertyNameRegistration& n : m_names) {
        if (n.unit == unit && n.className == className && n.property == property)
            return n.arrayItemName;
    }
    return {};
}

void TypeRegistry::clear() {
    m_types.clear();
    m_index.clear();
    m_names.clear();
}

} // namespace vorta::soap
