#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The SOAP run time's registry of remotable types: how each code type of a unit appears on
// the wire. Data only.
namespace vorta::soap {

enum class TypeKind { Class, DynArray, Enumeration, String };

struct TypeRegistration {
    QString unit;
    QString name; // the code type's name
    TypeKind kind = TypeKind::Class;
    QString ns;
    QString externalName; // the wire name where it differs from name
    QString base;         // classes derived from another contract of the unit
    QString elementType;  // dynamic arrays
    QStringList enumValues;

    QString xmlName() const { return externalName.isEmpty() ? name : externalName; }
};

struct PropertyNameRegistration {
    QString unit;
    QString className;
    QString property;
    QString arrayItemName;
};

class TypeRegistry {
public:
    // One entry per unit and code type; registering it again replaces it.
    void registerType(TypeRegistration type);
    void registerPropertyName(PropertyNameRegistration name);

    const TypeRegistration* find(const QString& unit, const QString& name) const;
    // Every registration that goes on the wire as {ns}xmlName, one per declaring unit.
    QList<const TypeRegistration*> byXmlName(const QString& ns, const QString& xmlName) const;
    QList<const TypeRegistration*> ofUnit(const QString& unit) const;
    QString arrayItemName(const QString& unit, const QString& className,
                          const QString& property) const;
    const QList<PropertyNameRegistration>& propertyNames() const { return m_names; }
    const QList<TypeRegistration>& all() const { return m_types; }
    qsizetype count() const { return m_types.size(); }
    void clear();

private:
    QList<TypeRegistration> m_types;
    QHash<QString, qsizetype> m_index; // unit + '\n' + name
    QList<PropertyNameRegistration> m_names;
};

} // namespace vorta::soap
