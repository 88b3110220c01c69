#pragma once

#include <QList>
#include <QString>
#include <optional>

// The SOAP client run time's registry of invokable interfaces: what a remote-invocation object
// needs to call an outside service. Data only; no transport lives here.
namespace vorta::soap {

// Element flags of parameters, results and contract properties.
enum ElementFlag : unsigned {
    NoFlags = 0,
    Optional = 1,    // the element may be absent
    Nillable = 2,    // the element may carry xsi:nil
    Unqualified = 4, // written without a namespace
    Unbounded = 8,   // repeated element, no wrapper
    ElementRef = 16,
};
using ElementFlags = unsigned;

enum class Style { Rpc, Document };
enum class ParamMode { Value, Var, Out };

struct Parameter {
    ParamMode mode = ParamMode::Value;
    QString name;
    QString type;
};

// Per-parameter (or result) information: written [Namespace="..."] ArrayItemName="...".
struct ParamInfo {
    QString name;
    QString externalNamespace;
    QString arrayItemName;
    ElementFlags flags = NoFlags;
};

// Written [ReturnName="..."]; only operations that register it carry one.
struct MethodInfo {
    QString returnName;
    ElementFlags flags = NoFlags;
};

struct Operation {
    QString name;
    QList<Parameter> parameters;
    QString resultType; // empty: no result
    // False where the catalogue names the operation without its parameters and result.
    bool signatureKnown = true;
    std::optional<MethodInfo> method;
    QList<ParamInfo> paramInfo;

    const ParamInfo* info(const QString& parameter) const;
};

struct InterfaceRegistration {
    QString name;
    // The interface type that was registered: two units may declare interfaces of one name.
    QString interfaceType;
    QString unit;
    QString ns;
    QString soapAction; // "%operationName%" stands for the called operation; empty: none
    QString encoding;
    Style style = Style::Rpc;
    QList<Operation> operations;

    const Operation* operation(const QString& operationName) const;
};

class InvokeRegistry {
public:
    // Keyed by interface type: registering the same type again replaces its entry, a second
    // type under the same name is kept beside the first.
    void registerInterface(InterfaceRegistration registration);

    QList<const InterfaceRegistration*> byName(const QString& name) const;
    const InterfaceRegistration* byType(const QString& interfaceType) const;
    const QList<InterfaceRegistration>& all() const { return m_entries; }
    qsizetype count() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

private:
    QList<InterfaceRegistration> m_entries;
};

} // namespace vorta::soap
