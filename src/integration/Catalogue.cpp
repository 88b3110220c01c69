/*
 * Turns the static rows of the catalogue tables into SOAP registrations and keeps one
 * IntegrationContext for the module. registerAll goes through the units; for each, registerUnit
 * picks the rows carrying that unit's name, resolves their namespace references against the
 * context's settings and hands the finished records to the runtime. Operations of some services
 * first get extra serializer details. Rows point into shared arrays by a first index and a count,
 * so reordering one table means adjusting the indexes in another. Pointers obtained through
 * context() end with reset().
 */
#include "Catalogue.h"

#include "CatalogueTables.h"

namespace vorta::integration {

using namespace tables;

namespace {

// A null table entry becomes an empty string, so optional columns need no check at the call.
QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// Service and DeliveryTracking append the row's text with no separator, so the text or the setting
// must bring it. The roles that return a bare setting ignore the text.
QString resolve(const Namespaces& ns, NsRef ref) {
    const QString t = text(ref.text);
    switch (ref.role) {
    case NsRole::None:
        return {};
    case NsRole::Literal:
        return t;
    case NsRole::Service:
        return ns.service + t;
    case NsRole::DataContract:
        return ns.dataContract(t);
    case NsRole::Message:
        return ns.message;
    case NsRole::SerializationArrays:
        return ns.serializationArrays;
    case NsRole::DeliveryTracking:
        return ns.deliveryTracking + t;
    case NsRole::FreightPaymentProvider:
        return ns.freightPaymentProvider;
    case NsRole::MeatTraceabilityProvider:
        return ns.meatTraceabilityProvider;
    }
    // A role without a case above gives an empty namespace.
    return {};
}

// The unit is part of the key, and both comparisons are case-sensitive. The result points into the
// static table and is not owned by the caller; null means the unit declares no such type.
const TypeRow* typeRow(const QString& unit, const QString& name) {
    for (const TypeRow& t : types) {
        if (unit == QLatin1String(t.unit) && name == QLatin1String(t.name))
            return &t;
    }
    return nullptr;
}

// Item element names of arrays of simple values.
QString simpleItemName(const QString& type) {
    if (type == QLatin1String("Integer"))
        return QStringLiteral("int");
    if (type == QLatin1String("Variant"))
        return QStringLiteral("anyType");
    // Other names serve unchanged as the element name.
    return type;
}

// Decides both whether an operation gets the .NET details and which namespace its result has, so a
// new freight service must be added here.
bool isFreight(const QString& name) {
    return name == QLatin1String("ICargas") || name == QLatin1String("INFe") ||
           name == QLatin1String("ICTe") || name == QLatin1String("IMDFe");
}

// The method and parameter information of the .NET services: every operation names its
// return element; contracts, arrays, enumerations, stream bodies and nillable simple values
// get the element details the serializer needs; Integer and Int64 need none.
void addDotNetInfo(const Namespaces& ns, const InterfaceRow& itf, soap::Operation& op) {
    using namespace soap;
    // Reads op.name and op.parameters, so both must be filled before the call. An operation
    // InserePreSMP gets the return element InserePreSMPResult, named alike in the method and in
    // its first parameter entry.
    const QString unit = text(itf.unit);
    const QString returnName = op.name + QStringLiteral("Result");
    op.method = MethodInfo{returnName, Optional | Nillable};
    QString resultNs;
    if (isFreight(text(itf.name)))
        resultNs = ns.dataContract(QStringLiteral("SGT.WebService"));
    else if (op.name == QLatin1String("InserePreSMP"))
        resultNs = ns.dataContract(QStringLiteral("ApisulLog.Negocio.Integracao.Modelo.Retorno"));
    else
        resultNs = ns.dataContract(QStringLiteral("ApisulLog.Integracao.Modelo.Retorno"));
    op.paramInfo.append(ParamInfo{returnName, resultNs, {}, Nillable});
    for (const Parameter& p : op.parameters) {
        if (p.type == QLatin1String("Integer") || p.type == QLatin1String("Int64"))
            continue;
        // Simple values carry no namespace, only the nillable flag.
        if (p.type == QLatin1String("string") || p.type == QLatin1String("TXSDecimal") ||
            p.type == QLatin1String("TXSDateTime") || p.type == QLatin1String("Boolean")) {
            op.paramInfo.append(ParamInfo{p.name, {}, {}, Nillable});
            continue;
        }
        // A type that the unit does not declare gets no entry and the loop goes on.
        const TypeRow* t = typeRow(unit, p.type);
        if (!t)
            continue;
        const QString typeNs = resolve(ns, t->ns);
        // Tested by name ahead of the kind, so a stream body is never nillable whatever kind its
        // row has.
        if (p.type == QLatin1String("StreamBody")) {
            op.paramInfo.append(ParamInfo{p.name, typeNs, {}, NoFlags});
        } else if (t->kind == TypeKind::Enumeration) {
            op.paramInfo.append(ParamInfo{p.name, typeNs, {}, NoFlags});
        } else if (t->kind == TypeKind::DynArray) {
            // The item name comes from the element's row, its external name before its own.
            // Without a row it is a simple type: an array of Integer has items named int. The
            // external column must not be null here, because its first character is read directly.
            const TypeRow* element = typeRow(unit, text(t->elementType));
            const QString item =
                element ? (*element->external ? text(element->external) : text(element->name))
                        : simpleItemName(text(t->elementType));
            op.paramInfo.append(ParamInfo{p.name, typeNs, item, Nillable});
        } else {
            op.paramInfo.append(ParamInfo{p.name, typeNs, {}, Nillable});
        }
    }
}

// The freight-payment service's single transaction: everything unqualified.
void addTransactionInfo(soap::Operation& op) {
    using namespace soap;
    op.method = MethodInfo{QStringLiteral("return"), Optional | Unqualified};
    op.paramInfo.append(
        ParamInfo{QStringLiteral("return"), {}, QStringLiteral("fields"), Unqualified});
    op.paramInfo.append(ParamInfo{QStringLiteral("arg0"), {}, {}, Unqualified});
}

} // namespace

IntegrationContext::IntegrationContext(Namespaces namespaces)
    : m_namespaces(std::move(namespaces)) {}

IntegrationContext::~IntegrationContext() = default;

void IntegrationContext::registerAll() {
    for (const char* unit : units)
        registerUnit(text(unit));
    // The bank-slip units: the five lists, then the shared JSON values.
    if (!m_fieldMaps)
        m_fieldMaps = std::make_unique<MapeamentoDadosPlugBoleto>();
    // Created only once, so pointers handed out by json() stay valid when registerAll runs again.
    if (!m_json)
        m_json = std::make_unique<JsonValues>();
}

// beginUnit answers false for a unit already registered, which keeps a repeated load from adding
// its rows twice.
void IntegrationContext::registerUnit(const QString& unit) {
    if (!m_soap.beginUnit(unit))
        return;
    // The unit's interfaces first, then its types, then its array item names.
    for (const InterfaceRow& itf : interfaces) {
        if (unit != QLatin1String(itf.unit))
            continue;
        soap::InterfaceRegistration r;
        r.name = text(itf.name);
        r.unit = unit;
        // The unit prefix keeps equal interface names of different units apart.
        r.interfaceType = unit + QLatin1Char('.') + r.name;
        r.ns = resolve(m_namespaces, itf.ns);
        r.soapAction = resolve(m_namespaces, itf.soapAction);
        r.encoding = text(itf.encoding);
        r.style = itf.style;
        const bool dotNet = isFreight(r.name) || r.name == QLatin1String("ISMP");
        for (int i = 0; i < itf.operationCount; ++i) {
            // Operations are a contiguous slice: a first index of 12 with a count of 3 reads rows
            // 12, 13 and 14. Parameters and enumeration values are sliced the same way.
            const OperationRow& o = operations[itf.firstOperation + i];
            soap::Operation op;
            op.name = text(o.name);
            op.resultType = text(o.result);
            op.signatureKnown = o.signatureKnown;
            for (int k = 0; k < o.parameterCount; ++k) {
                const ParameterRow& p = parameters[o.firstParameter + k];
                op.parameters.append(soap::Parameter{p.mode, text(p.name), text(p.type)});
            }
            // Runs after the parameter loop because the details are derived from the parameters.
            // Other interfaces keep the default method information.
            if (dotNet)
                addDotNetInfo(m_namespaces, itf, op);
            else if (r.name == QLatin1String("WSTransacional"))
                addTransactionInfo(op);
            r.operations.append(std::move(op));
        }
        m_soap.interfaces().registerInterface(std::move(r));
    }
    for (const TypeRow& t : types) {
        if (unit != QLatin1String(t.unit))
            continue;
        soap::TypeRegistration r;
        r.unit = unit;
        r.name = text(t.name);
        r.kind = t.kind;
        r.ns = resolve(m_namespaces, t.ns);
        r.externalName = text(t.external);
        r.base = text(t.base);
        r.elementType = text(t.elementType);
        for (int i = 0; i < t.enumValueCount; ++i)
            r.enumValues.append(text(enumValues[t.firstEnumValue + i]));
        m_soap.types().registerType(std::move(r));
    }
    for (const PropertyNameRow& p : propertyNames) {
        if (unit == QLatin1String(p.unit))
            m_soap.types().registerPropertyName(
                {unit, text(p.className), text(p.property), text(p.itemName)});
    }
}

namespace {
// A function-local static, so the holder exists by its first use, whatever the initialization
// order of other globals.
std::unique_ptr<IntegrationContext>& moduleContext() {
    static std::unique_ptr<IntegrationContext> instance;
    return instance;
}
} // namespace

void registerAll() {
    auto& ctx = moduleContext();
    if (!ctx)
        ctx = std::make_unique<IntegrationContext>();
    // Runs for an existing context too; the guards inside make that harmless.
    ctx->registerAll();
}

// Frees the registries, field maps and JSON values together, so nothing obtained from the context
// may be used afterwards.
void reset() {
    moduleContext().reset();
}

IntegrationContext* context() {
    return moduleContext().get();
}

} // namespace vorta::integration
