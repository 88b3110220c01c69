#pragma once

#include "SoapRuntime.h"
#include "U_MapeamentoDadosPlugBoleto.h"
#include "uJSON.h"

#include <QString>
#include <memory>

namespace vorta::integration {

// The namespaces that are web addresses: settings, not part of the contracts.
struct Namespaces {
    QString service = QStringLiteral("http://tempuri.org/");
    QString dataContractRoot = QStringLiteral("http://schemas.datacontract.org");
    QString message = QStringLiteral("http://schemas.microsoft.com/Message");
    QString serializationArrays =
        QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    QString deliveryTracking = QStringLiteral("http://localhost/sivirafull/Service.asmx");
    QString freightPaymentProvider = QStringLiteral("http://localhost/freight-payment/");
    QString meatTraceabilityProvider = QStringLiteral("http://localhost/meat-traceability/");

    // A WCF data-contract namespace of the given .NET namespace.
    QString dataContract(const QString& dotNetNamespace) const {
        return dataContractRoot + QStringLiteral("/2004/07/") + dotNetNamespace;
    }
};

// What the integration units register at load, held for one load of the module: the SOAP
// registries, the bank-slip field maps and the shared JSON values. Destroying it is the unload.
class IntegrationContext {
public:
    explicit IntegrationContext(Namespaces namespaces = {});
    ~IntegrationContext();

    // Every unit's registrations in unit order; a unit already registered is skipped.
    void registerAll();

    const Namespaces& namespaces() const { return m_namespaces; }
    soap::SoapRuntime& soap() { return m_soap; }
    const soap::SoapRuntime& soap() const { return m_soap; }
    // nullptr before registerAll.
    const MapeamentoDadosPlugBoleto* fieldMaps() const { return m_fieldMaps.get(); }
    const JsonValues* json() const { return m_json.get(); }

private:
    void registerUnit(const QString& unit);

    Namespaces m_namespaces;
    soap::SoapRuntime m_soap;
    std::unique_ptr<MapeamentoDadosPlugBoleto> m_fieldMaps;
    std::unique_ptr<JsonValues> m_json;
};

// The load step: creates the module's context when there is none and registers everything.
// Touches neither database nor screen; calling it again changes nothing.
void registerAll();
// The unload step: destroys the module's context; a later registerAll starts clean.
void reset();
// The module's context; nullptr outside registerAll ... reset.
IntegrationContext* context();

} // namespace vorta::integration
