// The data-contract types of every unit as registered with the SOAP run time: their counts,
// the wire names of the "2" classes, arrays and enumerations, and the array item names.
#include "Catalogue.h"
#include "CatalogueTables.h"

#include <QTest>

using namespace vorta::integration;
using vorta::soap::TypeKind;
using vorta::soap::TypeRegistration;

// Runs every check against one filled type registry and changes nothing in it afterwards, so the
// tests may run in any order. Most come in pairs: a function ending in _data lists rows of unit,
// name and expected values, and its partner looks the type up through type() and compares it with
// the row. The pairing goes by function name, so renaming one half means renaming the other.
class TstCatalogueTypes : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function. It has to fill the registry first,
    // because every later lookup through type() ends the program if a name is absent.
    void initTestCase() { m_ctx.registerAll(); }

    void setSizes_data();
    void setSizes();
    void elementClassesShareTheirCarriersWireName_data();
    void elementClassesShareTheirCarriersWireName();
    void theBookingPortagePair();
    void sharedContractsAreRegisteredOncePerUnit();
    void arraysAndEnumerations_data();
    void arraysAndEnumerations();
    void namespacesGivenByUnit_data();
    void namespacesGivenByUnit();
    void arrayItemNames_data();
    void arrayItemNames();

private:
    // Looks up a registration by unit and class name together, since the same class name occurs in
    // several units. A miss ends the whole run with qFatal: QVERIFY leaves its function with a
    // plain return, which cannot compile in one that must return a reference.
    const TypeRegistration& type(const QString& unit, const QString& name) {
        const TypeRegistration* t = m_ctx.soap().types().find(unit, name);
        if (!t)
            qFatal("%s.%s not registered", qPrintable(unit), qPrintable(name));
        return *t;
    }
    // One context serves the whole run. theBookingPortagePair compares addresses of registrations,
    // which only makes sense when both lookups ask this same registry.
    IntegrationContext m_ctx;
};

// Expected totals for each unit. The first, third, fourth and fifth numbers are checked against
// the registry by kind, while elementClasses is checked against the static table, so it is a
// separate count and is not taken off classes. Adding or removing a contract means changing the
// numbers of its unit here.
void TstCatalogueTypes::setSizes_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("classes");
    QTest::addColumn<int>("elementClasses");
    QTest::addColumn<int>("arrays");
    QTest::addColumn<int>("enumerations");
    QTest::addColumn<int>("strings");
    QTest::newRow("WSCargas") << "WSCargas" << 468 << 199 << 89 << 91 << 0;
    QTest::newRow("WSNFe") << "WSNFe" << 174 << 82 << 30 << 50 << 0;
    QTest::newRow("WSCTe") << "WSCTe" << 238 << 108 << 49 << 62 << 0;
    QTest::newRow("WSMDFe") << "WSMDFe" << 94 << 45 << 17 << 32 << 0;
    QTest::newRow("ApisulLog") << "ApisulLog" << 88 << 44 << 19 << 0 << 0;
    QTest::newRow("ApisulLogProd") << "ApisulLogProd" << 88 << 44 << 19 << 0 << 0;
    QTest::newRow("WSIntegracaoRavex") << "WSIntegracaoRavex" << 35 << 4 << 16 << 0 << 0;
    QTest::newRow("WS_PamCard") << "WS_PamCard" << 2 << 0 << 1 << 0 << 0;
    QTest::newRow("WS_CEP") << "WS_CEP" << 1 << 0 << 1 << 0 << 0;
    QTest::newRow("WS_MDE") << "WS_MDE" << 1 << 0 << 1 << 0 << 0;
    // The only row with string types: its two registrations are both strings, so the other four
    // totals are zero.
    QTest::newRow("InvoiceCareServices1") << "InvoiceCareServices1" << 0 << 0 << 0 << 0 << 2;
}

// Tallies a unit twice: once over the registrations by kind, once over the source table for
// element classes. A type that is in the table but was lost on registration shows up as a wrong
// total or a failed lookup.
void TstCatalogueTypes::setSizes() {
    QFETCH(QString, unit);
    // Indexed by the integer value of TypeKind, so the kinds must stay within 0 to 3. A new kind
    // beyond that needs a larger array, or the increment below writes past its end.
    int counts[4] = {};
    for (const TypeRegistration* t : m_ctx.soap().types().ofUnit(unit))
        ++counts[int(t->kind)];
    // QTEST compares with the named column of the current row and leaves the function on a
    // mismatch, so the first wrong total hides the later ones for that unit.
    QTEST(counts[int(TypeKind::Class)], "classes");
    QTEST(counts[int(TypeKind::DynArray)], "arrays");
    QTEST(counts[int(TypeKind::Enumeration)], "enumerations");
    QTEST(counts[int(TypeKind::String)], "strings");
    int elementClasses = 0;
    // The table holds the rows of all units in one sequence, hence the filter on the unit before
    // counting.
    for (const tables::TypeRow& row : tables::types) {
        if (unit == QLatin1String(row.unit) && row.elementClass) {
            ++elementClasses;
            // an element class adds nothing to the class it stands for
            const TypeRegistration& carrier = type(unit, QString::fromUtf8(row.base));
            // The carrier, not the element class, has to bear the plain name. For a row named
            // Proprietario with base Proprietario2, the registration of Proprietario2 must give
            // Proprietario as its wire name.
            QCOMPARE(carrier.xmlName(), QString::fromUtf8(row.name));
        }
    }
    // Compared after the loop because the count is complete only then; a row with a wrong carrier
    // name has already ended the function.
    QTEST(elementClasses, "elementClasses");
}

// Each row gives a class name, the name it takes in the XML and its base. An empty base is itself
// an expectation: the registration must have none.
void TstCatalogueTypes::elementClassesShareTheirCarriersWireName_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("xmlName");
    QTest::addColumn<QString>("base");
    QTest::newRow("+ carrier") << "WSCargas"
                               << "Proprietario2"
                               << "Proprietario"
                               << "";
    // The other half of the pair above: the plain name is the derived class and the numbered one
    // its base, yet both are written as Proprietario.
    QTest::newRow("+ element") << "WSCargas"
                               << "Proprietario"
                               << "Proprietario"
                               << "Proprietario2";
    // Only the last digit is dropped. The name ends in 842 and its wire name in 84, so stripping
    // all trailing digits would break this row.
    QTest::newRow("final 2 only") << "WSCargas"
                                  << "RetornoOfArrayOfRateioFreteProdutoknUzgH842"
                                  << "RetornoOfArrayOfRateioFreteProdutoknUzgH84"
                                  << "";
    // The number dropped need not be 2. Where several classes share one wire name the carriers
    // have higher numbers, here Protocolos4.
    QTest::newRow("higher number") << "WSCargas"
                                   << "Protocolos4"
                                   << "Protocolos"
                                   << "";
    // A name ending in 2 can be the derived class of a pair too: Protocolos2 stands on
    // Protocolos4, while plain Protocolos in the next row stands on Protocolos3. The number alone
    // does not tell the role of a class.
    QTest::newRow("element of higher") << "WSCargas"
                                       << "Protocolos2"
                                       << "Protocolos"
                                       << "Protocolos4";
    QTest::newRow("plain element") << "WSCargas"
                                   << "Protocolos"
                                   << "Protocolos"
                                   << "Protocolos3";
    QTest::newRow("loads company") << "WSCargas"
                                   << "Empresa3"
                                   << "Empresa"
                                   << "";
    // The same wire name as in the row above, reached from Empresa2 and not Empresa3, because each
    // unit numbers its classes on its own.
    QTest::newRow("documents company") << "WSCTe"
                                       << "Empresa2"
                                       << "Empresa"
                                       << "";
    // Here the base is a different contract whose members are inherited, not a partner with the
    // same wire name. The base column therefore covers both uses, and the next row shows the other
    // one.
    QTest::newRow("risk result") << "ApisulLog"
                                 << "RetornoInsereSMP2"
                                 << "RetornoInsereSMP"
                                 << "RetornoMensagemModelo2";
    QTest::newRow("risk result element") << "ApisulLogProd"
                                         << "RetornoInsereSMP"
                                         << "RetornoInsereSMP"
                                         << "RetornoInsereSMP2";
    QTest::newRow("tracking +") << "WSIntegracaoRavex"
                                << "StatusVeiculo2"
                                << "StatusVeiculo"
                                << "";
    // A final 2 may belong to the real name. ReturnDataset2 keeps it on the wire, so the digit
    // cannot be cut by a general rule.
    QTest::newRow("tracking not +") << "WSIntegracaoRavex"
                                    << "ReturnDataset2"
                                    << "ReturnDataset2"
                                    << "";
    // In this unit an array class also loses its 2, so it and the array in the next row share the
    // wire name ArrayOfAnomalia.
    QTest::newRow("tracking array 2") << "WSIntegracaoRavex"
                                      << "ArrayOfAnomalia2"
                                      << "ArrayOfAnomalia"
                                      << "";
    QTest::newRow("tracking array") << "WSIntegracaoRavex"
                                    << "ArrayOfAnomalia"
                                    << "ArrayOfAnomalia"
                                    << "";
    // Unlike the tracking array above, this array keeps its 2 on the wire, and so does the
    // enumeration in the next row.
    QTest::newRow("loads array keeps its name") << "WSCargas"
                                                << "ArrayOfPedido2"
                                                << "ArrayOfPedido2"
                                                << "";
    QTest::newRow("enumeration keeps its name") << "WSCargas"
                                                << "UnidadeMedida2"
                                                << "UnidadeMedida2"
                                                << "";
}

void TstCatalogueTypes::elementClassesShareTheirCarriersWireName() {
    QFETCH(QString, unit);
    QFETCH(QString, name);
    const TypeRegistration& t = type(unit, name);
    // Makes sure the lookup went by the class name. Protocolos, Protocolos2 and Protocolos4 share
    // one wire name, so a search by that name could return the wrong one of them.
    QCOMPARE(t.name, name);
    QTEST(t.xmlName(), "xmlName");
    QTEST(t.base, "base");
}

// Follows one pair through all its fields and then back from the wire name to the classes, which
// the table-driven checks do not do.
void TstCatalogueTypes::theBookingPortagePair() {
    const QString ns = m_ctx.namespaces().dataContract("Dominio.ObjetosDeValor.WebService.Carga");
    const TypeRegistration& carrier = type("WSCargas", "BookingPortage2");
    const TypeRegistration& element = type("WSCargas", "BookingPortage");
    QCOMPARE(carrier.externalName, QStringLiteral("BookingPortage"));
    QCOMPARE(carrier.ns, ns);
    // The derived class stores no external name, since its own name is already the wire name. The
    // search by wire name further down must find it all the same.
    QCOMPARE(element.externalName, QString());
    QCOMPARE(element.base, QStringLiteral("BookingPortage2"));
    QCOMPARE(element.ns, ns);
    const auto onWire = m_ctx.soap().types().byXmlName(ns, "BookingPortage");
    // Checked before the two accesses by index: a shorter list ends the function here and at(1) is
    // not reached.
    QCOMPARE(onWire.size(), 2);
    // Order matters: the carrier comes first and the derived class second. Comparing addresses
    // also shows that both kinds of lookup return the very same registration objects.
    QCOMPARE(onWire.at(0), &carrier);
    QCOMPARE(onWire.at(1), &element);
}

// Contracts with one name in four units must have four registrations, so that a lookup in one unit
// does not return the type of another.
void TstCatalogueTypes::sharedContractsAreRegisteredOncePerUnit() {
    for (const char* name : {"Certificado2", "Pessoa2", "Localidade2"}) {
        QSet<const TypeRegistration*> seen;
        for (const char* unit : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}) {
            const TypeRegistration& t = type(unit, name);
            QCOMPARE(t.unit, QString(unit));
            seen.insert(&t);
        }
        // The set holds addresses, so a registration shared by two units would be counted once and
        // give 3 or fewer.
        QCOMPARE(seen.size(), 4);
    }
    // the company contract bears a different number in each unit
    QCOMPARE(type("WSCargas", "Empresa").base, QStringLiteral("Empresa3"));
    QCOMPARE(type("WSCTe", "Empresa").base, QStringLiteral("Empresa2"));
    // In this unit Empresa2 is itself derived, from Empresa4, whereas in WSCTe the class called
    // Empresa2 is the base of Empresa. Code that moves between units cannot carry a class number
    // over.
    QCOMPARE(type("WSNFe", "Empresa2").base, QStringLiteral("Empresa4"));
}

// A row describes either an array, by its element type, or an enumeration, by its values in order.
// The unused column stays empty and is compared as well, so an array must have no values and an
// enumeration no element type.
void TstCatalogueTypes::arraysAndEnumerations_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("elementType");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("first array") << "WSCargas"
                                 << "ArrayOfDocumentacao"
                                 << "Documentacao2" << QStringList();
    QTest::newRow("last array") << "WSCargas"
                                << "ArrayOfCarregamento"
                                << "Carregamento3" << QStringList();
    // The element type is the name used in code, Integer, although the array's own name has the
    // schema's int.
    QTest::newRow("array of int") << "WSMDFe"
                                  << "ArrayOfint"
                                  << "Integer" << QStringList();
    // Registered as an array of Byte although its name has no array prefix: the kind follows from
    // the element type, not from the name.
    QTest::newRow("stream body") << "WSNFe"
                                 << "StreamBody"
                                 << "Byte" << QStringList();
    QTest::newRow("risk array") << "ApisulLogProd"
                                << "ArrayOfRetornoMensagem"
                                << "RetornoMensagem2" << QStringList();
    // The number of an array says nothing about its element: this one ends in 2 but holds
    // RetornoDevolucao without a number.
    QTest::newRow("tracking array 2") << "WSIntegracaoRavex"
                                      << "ArrayOfRetornoDevolucao2"
                                      << "RetornoDevolucao" << QStringList();
    QTest::newRow("payment answer") << "WS_PamCard"
                                    << "responseTO"
                                    << "fieldTO" << QStringList();
    QTest::newRow("postcodes") << "WS_CEP"
                               << "CepStructArray"
                               << "CepStruct" << QStringList();
    QTest::newRow("document format") << "WSCTe"
                                     << "TipoDocumentoRetorno"
                                     << "" << QStringList{"Nenhum", "PDF", "XML", "Todos"};
    QTest::newRow("endorsement form") << "WSCargas"
                                      << "FormaAverbacaoCTE"
                                      << "" << QStringList{"Definitiva", "Provisoria"};
    // The list is compared as a whole, so a value that is added, missing or moved fails the row.
    QTest::newRow("manifest status") << "WSMDFe"
                                     << "StatusMDFe"
                                     << ""
                                     << QStringList{"Todos",
                                                    "EmDigitacao",
                                                    "Pendente",
                                                    "Enviado",
                                                    "Autorizado",
                                                    "EmEncerramento",
                                                    "Encerrado",
                                                    "EmCancelamento",
                                                    "Cancelado",
                                                    "Rejeicao",
                                                    "EmitidoContingencia",
                                                    "AguardandoCompraValePedagio",
                                                    "EventoInclusaoMotoristaEnviado"};
    // Both columns are empty: the type must be registered as an enumeration, with an empty list of
    // values.
    QTest::newRow("last enumeration") << "WSCargas"
                                      << "StatusEXP"
                                      << "" << QStringList();
}

void TstCatalogueTypes::arraysAndEnumerations() {
    QFETCH(QString, unit);
    QFETCH(QString, name);
    const TypeRegistration& t = type(unit, name);
    QTEST(t.elementType, "elementType");
    QTEST(t.enumValues, "values");
    QFETCH(QString, elementType);
    // The expected kind is worked out from the row. Documentacao2 as element type gives DynArray;
    // the empty one of StatusEXP gives Enumeration, even though that row lists no values.
    QCOMPARE(t.kind, elementType.isEmpty() ? TypeKind::Enumeration : TypeKind::DynArray);
}

// Expected namespaces, some written out and some taken from a Namespaces object. The latter cover
// values that several units share, so they are spelled in one place.
void TstCatalogueTypes::namespacesGivenByUnit_data() {
    // A default-built object, separate from the one inside the context. The rows that use it pass
    // only while the context registers its types with the same values.
    const Namespaces ns;
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ns");
    QTest::newRow("postcode") << "WS_CEP"
                              << "CepStruct"
                              << "urn:ActionWebService";
    QTest::newRow("postcode array") << "WS_CEP"
                                    << "CepStructArray"
                                    << "urn:ActionWebService";
    QTest::newRow("documents") << "WS_MDE"
                               << "NFeStructArray"
                               << "urn:U_XJR";
    QTest::newRow("tracking") << "WSIntegracaoRavex"
                              << "ViagemPlanejada" << ns.deliveryTracking;
    QTest::newRow("payment") << "WS_PamCard"
                             << "fieldTO" << ns.freightPaymentProvider;
    QTest::newRow("custody string") << "InvoiceCareServices1"
                                    << "ObterListagemNFeResult" << ns.service;
    QTest::newRow("result wrapper") << "WSNFe"
                                    << "RetornoOfboolean2" << ns.dataContract("SGT.WebService");
    // The derived class of the pair has the same namespace as its carrier in the row above, here
    // looked up in another unit.
    QTest::newRow("result wrapper element")
        << "WSMDFe"
        << "RetornoOfboolean" << ns.dataContract("SGT.WebService");
    // Arrays of plain values lie in the shared serialization namespace in both units tried here,
    // and not in one of the unit's own.
    QTest::newRow("arrays of int") << "WSCTe"
                                   << "ArrayOfint" << ns.serializationArrays;
    QTest::newRow("arrays of strings") << "WSCargas"
                                       << "ArrayOfstring" << ns.serializationArrays;
    QTest::newRow("stream body") << "WSMDFe"
                                 << "StreamBody" << ns.message;
    // The two risk rows differ by one part of the contract name, Negocio, so one namespace for all
    // results would fail one of them.
    QTest::newRow("risk pre-SMP result")
        << "ApisulLog"
        << "RetornoInserePreSMP2" << ns.dataContract("ApisulLog.Negocio.Integracao.Modelo.Retorno");
    QTest::newRow("risk result") << "ApisulLogProd"
                                 << "RetornoBuscaSMP"
                                 << ns.dataContract("ApisulLog.Integracao.Modelo.Retorno");
}

void TstCatalogueTypes::namespacesGivenByUnit() {
    QFETCH(QString, unit);
    QFETCH(QString, name);
    QTEST(type(unit, name).ns, "ns");
}

// Each row asks for the element name of the items in one array property. An empty result means
// that no name is recorded for that combination.
void TstCatalogueTypes::arrayItemNames_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("item");
    QTest::newRow("reservations") << "WSIntegracaoRavex"
                                  << "sgrRetornaReservasCliente"
                                  << "Table"
                                  << "Table1";
    QTest::newRow("programme") << "WSIntegracaoRavex"
                               << "programacao"
                               << "destinatarios"
                               << "DestinatarioProgramacao";
    QTest::newRow("anomaly") << "WSIntegracaoRavex"
                             << "Anomalia"
                             << "ItensDevolvidos"
                             << "ItemAnomalia";
    QTest::newRow("route") << "WSIntegracaoRavex"
                           << "RoteiroViagem"
                           << "Coordenadas"
                           << "CoordenadaRoteiro";
    QTest::newRow("planned trip") << "WSIntegracaoRavex"
                                  << "ViagemPlanejada"
                                  << "Entregas"
                                  << "EntregaPlanejada";
    QTest::newRow("return") << "WSIntegracaoRavex"
                            << "RetornoDevolucao"
                            << "ItensDevolvidos"
                            << "ItemDevolucao";
    // The items have the same name as the property itself, because this array is written as a
    // repeated element without a wrapper around it.
    QTest::newRow("payment") << "WS_PamCard"
                             << "requestTO"
                             << "fields"
                             << "fields";
    // This class and property do have an item name, but under the tracking unit. The last row
    // likewise changes only the property, so all three parts of the key must match.
    QTest::newRow("other unit") << "WS_PamCard"
                                << "Anomalia"
                                << "ItensDevolvidos"
                                << "";
    QTest::newRow("other property") << "WSIntegracaoRavex"
                                    << "Anomalia"
                                    << "Itens"
                                    << "";
}

void TstCatalogueTypes::arrayItemNames() {
    QFETCH(QString, unit);
    QFETCH(QString, className);
    QFETCH(QString, property);
    QTEST(m_ctx.soap().types().arrayItemName(unit, className, property), "item");
    int ravex = 0;
    // Adds the result of the comparison, 1 or 0, for each recorded name.
    for (const auto& n : m_ctx.soap().types().propertyNames())
        ravex += n.unit == "WSIntegracaoRavex";
    // Six is the number of tracking rows above that expect a name. One more recorded name fails
    // every row here until it gets a row of its own and the number is raised.
    QCOMPARE(ravex, 6);
}

QTEST_GUILESS_MAIN(TstCatalogueTypes)
#include "tst_catalogue_types.moc"
