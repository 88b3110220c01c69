// The SOAP service catalogue as a caller would find it after the module loaded: every
// interface with its namespace, action, encoding, style and operations.
#include "Catalogue.h"

#include <QTest>

using namespace vorta::integration;
using vorta::soap::ElementFlags;
using vorta::soap::InterfaceRegistration;
using vorta::soap::Operation;
using vorta::soap::ParamMode;
using vorta::soap::Style;
namespace soap = vorta::soap;

// Makes Style known to Qt's meta-type system, which the test table uses to store the style column.
Q_DECLARE_METATYPE(vorta::soap::Style)

namespace {

// The expected namespaces are taken from here instead of being written out, so a changed value
// changes the expectation with it.
const Namespaces ns;

// Looks up an interface by its full type, unit and name joined by a dot. The reference points into
// the context's registry and must not be used after the context is gone.
const InterfaceRegistration& interfaceOf(const IntegrationContext& ctx, const QString& type) {
    const InterfaceRegistration* r = ctx.soap().interfaces().byType(type);
    // QVERIFY returns from the calling function without a value, which does not compile in a
    // function that returns a reference. A missing interface therefore ends the whole program.
    if (!r)
        qFatal("interface %s not registered", qPrintable(type));
    return *r;
}

// Finds the interface first and then the operation by its name alone. A name that is not
// registered ends the program as well.
const Operation& operationOf(const IntegrationContext& ctx, const QString& type,
                             const QString& name) {
    const Operation* op = interfaceOf(ctx, type).operation(name);
    if (!op)
        qFatal("operation %s not registered", qPrintable(name));
    return *op;
}

} // namespace

// Each test, and each data row, works on a context that has just been filled, so no test sees what
// another has registered.
class TstCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Builds a context of the test's own. The one behind the free functions registerAll, context
    // and reset stays untouched.
    void init() {
        m_ctx = std::make_unique<IntegrationContext>();
        m_ctx->registerAll();
    }
    // Frees the test's own context, then the module's. The second is needed because a failed
    // comparison leaves theModuleContextStartsCleanAfterReset early and would hand its context on
    // to the next test.
    void cleanup() {
        m_ctx.reset();
        reset();
    }

    void registrations_data();
    void registrations();
    void onlyTheUnqualifiedBindingsLackASoapAction();
    void operationsInDeclarationOrder_data();
    void operationsInDeclarationOrder();
    void signatures();
    void theRiskMonitoringInterfaceIsRegisteredTwice();
    void dotNetMethodAndParameterInformation_data();
    void dotNetMethodAndParameterInformation();
    void transactionServiceInformation();
    void otherInterfacesCarryNoElementInformation();
    void registeringAgainChangesNothing();
    void theModuleContextStartsCleanAfterReset();

private:
    std::unique_ptr<IntegrationContext> m_ctx;
};

// One row for each registered interface. The operation counts in the last column add up to the 293
// that registrations checks as a total, so a new operation means changing both.
void TstCatalogue::registrations_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<Style>("style");
    QTest::addColumn<int>("operations");
    // The placeholder is compared literally: the registry keeps one action pattern for an
    // interface, not a finished action for each operation.
    const QString op = "%operationName%";
    // The rows put a slash between this namespace and the operation, while ns.service is followed
    // directly by the next part.
    const QString rt = ns.deliveryTracking;
    // The type serves as the row's name and as the lookup key, so a failure report names the
    // interface.
    auto row = [](const char* type, const QString& n, const QString& a, const char* enc, Style s,
                  int ops) {
        QTest::newRow(type) << QString(type) << n << a << QString(enc) << s << ops;
    };
    row("WS_CEP.IXJRCep", "urn:U_XJR-IXJRCep", "urn:U_XJR-IXJRCep#" + op, "utf-8", Style::Rpc, 9);
    row("WSIntegracaoRavex.SiviraFullWebServiceSoap", rt, rt + "/" + op, "utf-8", Style::Document,
        27);
    row("WSIntegracaoRavex.SiviraFullWebServiceHttpGet", rt, "", "utf-8", Style::Rpc, 11);
    row("WSIntegracaoRavex.SiviraFullWebServiceHttpPost", rt, "", "utf-8", Style::Rpc, 11);
    // The encoding is compared as written, so the capitals matter. The next row expects it to be
    // empty.
    row("WSIntegracaoSafeTrace.LeitorCarnesWS", ns.meatTraceabilityProvider, "", "UTF-8",
        Style::Document, 1);
    row("WS_PamCard.WSTransacional", ns.freightPaymentProvider, "", "", Style::Document, 1);
    row("InvoiceCareServices1.InvoiceCareServicesSoap", ns.service, ns.service + op, "utf-8",
        Style::Document, 2);
    row("WSCargas.ICargas", ns.service, ns.service + "ICargas/" + op, "utf-8", Style::Document,
        101);
    row("WSNFe.INFe", ns.service, ns.service + "INFe/" + op, "utf-8", Style::Document, 34);
    row("WSCTe.ICTe", ns.service, ns.service + "ICTe/" + op, "utf-8", Style::Document, 42);
    row("WSMDFe.IMDFe", ns.service, ns.service + "IMDFe/" + op, "utf-8", Style::Document, 11);
    row("U_RoterizacaoVisilogWS.VisiLog_Rotas_PRO_WSSoap", ns.service, ns.service + op, "utf-8",
        Style::Document, 3);
    row("ApisulLogProd.ISMP", ns.service, ns.service + "ISMP/" + op, "utf-8", Style::Document, 12);
    row("U_AverbacaoSeguroATM.ATMWebSvrPortType", "urn:ATMWebSvr", "urn:ATMWebSvr#" + op,
        "ISO-8859-1", Style::Rpc, 7);
    row("WS_MDE.IXJR", "urn:U_XJR-IXJR", "urn:U_XJR-IXJR#" + op, "utf-8", Style::Rpc, 9);
    row("ApisulLog.ISMP", ns.service, ns.service + "ISMP/" + op, "utf-8", Style::Document, 12);
}

// Checks one interface against its row and then the registry as a whole, so an extra interface
// that no row mentions is noticed too.
void TstCatalogue::registrations() {
    QFETCH(QString, type);
    const InterfaceRegistration& r = interfaceOf(*m_ctx, type);
    QTEST(r.ns, "ns");
    QTEST(r.soapAction, "action");
    QTEST(r.encoding, "encoding");
    QTEST(r.style, "style");
    // The list's size type differs from int, while QTEST needs the same type as the column, hence
    // the cast.
    QTEST(int(r.operations.size()), "operations");
    // sixteen interfaces, 293 operations in all
    QCOMPARE(m_ctx->soap().interfaces().count(), 16);
    int total = 0;
    // Summed over the registry and not over the rows, so it also covers interfaces that the table
    // leaves out.
    for (const InterfaceRegistration& i : m_ctx->soap().interfaces().all())
        total += int(i.operations.size());
    QCOMPARE(total, 293);
}

// Collects the short names in registration order and compares the whole list, so a changed order
// fails just as a missing or additional name does.
void TstCatalogue::onlyTheUnqualifiedBindingsLackASoapAction() {
    QStringList without;
    for (const InterfaceRegistration& i : m_ctx->soap().interfaces().all()) {
        if (i.soapAction.isEmpty())
            without << i.name;
    }
    QCOMPARE(without, (QStringList{"SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost",
                                   "LeitorCarnesWS", "WSTransacional"}));
}

// Indices count from zero: the 29th operation is at 28, and the last of the 101 in ICargas is at
// 100. An operation inserted in the middle shifts the ones behind it and shows up here.
void TstCatalogue::operationsInDeclarationOrder_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("ICargas first") << "WSCargas.ICargas" << 0 << "GerarEncaixeRetira";
    QTest::newRow("ICargas 29th") << "WSCargas.ICargas" << 28 << "AdicionarCarga";
    QTest::newRow("ICargas last") << "WSCargas.ICargas" << 100 << "AtualizarPrevisaoEntrega";
    QTest::newRow("ICTe first") << "WSCTe.ICTe" << 0 << "BuscarAverbacaoCTes";
    QTest::newRow("ICTe last") << "WSCTe.ICTe" << 41 << "EnviarCTe";
    QTest::newRow("INFe last") << "WSNFe.INFe" << 33 << "VincularNotaFiscal";
    QTest::newRow("IMDFe 8th") << "WSMDFe.IMDFe" << 7 << "SolicitarEmissaoMDFe";
    QTest::newRow("IXJR provider first") << "WS_MDE.IXJR" << 0 << "AS_ApplyUpdates";
    QTest::newRow("IXJR own last") << "WS_MDE.IXJR" << 8 << "ConsultaNotasDestinadas";
    QTest::newRow("IXJRCep own last") << "WS_CEP.IXJRCep" << 8 << "ConsultaEndereco";
    QTest::newRow("ATM fourth") << "U_AverbacaoSeguroATM.ATMWebSvrPortType" << 3 << "averbaNFe20";
    QTest::newRow("Soap last") << "WSIntegracaoRavex.SiviraFullWebServiceSoap" << 26
                               << "CancelarViagemPlanejada";
    QTest::newRow("HttpPost last")
        << "WSIntegracaoRavex.SiviraFullWebServiceHttpPost" << 10 << "CancelarViagemPlanejada";
    QTest::newRow("ISMP last") << "ApisulLogProd.ISMP" << 11 << "InserePreSMP";
}

void TstCatalogue::operationsInDeclarationOrder() {
    QFETCH(QString, type);
    QFETCH(int, index);
    // The index has to lie within the list, so the rows for last operations depend on the counts
    // in registrations_data.
    QTEST(interfaceOf(*m_ctx, type).operations.at(index).name, "name");
}

// Samples signatures where a mistake is easy to overlook: parameter modes, missing results, very
// long lists, and types that differ between bindings of the same service.
void TstCatalogue::signatures() {
    // modes of the data-provider protocol
    const Operation& apply = operationOf(*m_ctx, "WS_CEP.IXJRCep", "AS_ApplyUpdates");
    QCOMPARE(apply.parameters.size(), 5);
    QCOMPARE(apply.parameters.at(3).name, QStringLiteral("OwnerData"));
    // Two neighbouring parameters with different modes, so a shift by one in the list would be
    // noticed.
    QCOMPARE(apply.parameters.at(3).mode, ParamMode::Var);
    QCOMPARE(apply.parameters.at(4).mode, ParamMode::Out);
    QCOMPARE(apply.parameters.at(4).type, QStringLiteral("Integer"));
    QCOMPARE(apply.resultType, QStringLiteral("Variant"));
    // An empty result type marks an operation that returns nothing.
    QCOMPARE(operationOf(*m_ctx, "WS_CEP.IXJRCep", "AS_Execute").resultType, QString());
    QCOMPARE(operationOf(*m_ctx, "WS_MDE.IXJR", "XmlArmazenado").resultType,
             QStringLiteral("Byte"));
    // The two IXJR interfaces share provider operations such as AS_ApplyUpdates but not their own
    // ones. A lookup by an unknown name gives null.
    QCOMPARE(interfaceOf(*m_ctx, "WS_MDE.IXJR").operation("ConsultaCep"), nullptr);

    // the long endorsement call: three credentials and forty-six data strings, in order
    const Operation& atm =
        operationOf(*m_ctx, "U_AverbacaoSeguroATM.ATMWebSvrPortType", "averbaATM");
    // Three and forty-six make 49, so the first data string is at index 3 and the last at 48.
    // Checking both ends shows a missing or doubled string in between.
    QCOMPARE(atm.parameters.size(), 49);
    QCOMPARE(atm.parameters.at(3).name, QStringLiteral("Serie"));
    QCOMPARE(atm.parameters.at(48).name, QStringLiteral("TipoDeViagem"));
    QCOMPARE(atm.parameters.at(48).type, QStringLiteral("string"));

    // the HTTP bindings take every parameter as a string and return the plain classes
    const Operation& soapCall =
        operationOf(*m_ctx, "WSIntegracaoRavex.SiviraFullWebServiceSoap", "CancelarViagem");
    const Operation& getCall =
        operationOf(*m_ctx, "WSIntegracaoRavex.SiviraFullWebServiceHttpGet", "CancelarViagem");
    // The same operation through two bindings: its third parameter is an Integer in one and a
    // string in the other, and the results are two different classes.
    QCOMPARE(soapCall.parameters.at(2).type, QStringLiteral("Integer"));
    QCOMPARE(getCall.parameters.at(2).type, QStringLiteral("string"));
    QCOMPARE(soapCall.resultType, QStringLiteral("Retorno2"));
    QCOMPARE(getCall.resultType, QStringLiteral("Retorno"));

    // the freight-management operations the catalogue shows in full, and one it only names
    const Operation& averbar = operationOf(*m_ctx, "WSCargas.ICargas", "AverbarCarga");
    // The flag tells two kinds of empty parameter list apart. An operation known to take nothing
    // has it set; one whose signature is not recorded does not, and its empty list says nothing
    // about how to call it.
    QVERIFY(averbar.signatureKnown);
    QCOMPARE(averbar.parameters.size(), 7);
    QCOMPARE(averbar.parameters.at(5).type, QStringLiteral("FormaAverbacaoCTE"));
    QCOMPARE(averbar.resultType, QStringLiteral("RetornoOfboolean2"));
    const Operation& none = operationOf(*m_ctx, "WSCargas.ICargas", "BuscarCargasPorTransportador");
    QVERIFY(none.signatureKnown);
    QVERIFY(none.parameters.isEmpty());
    const Operation& named = operationOf(*m_ctx, "WSCargas.ICargas", "RecebimentoBooking");
    QVERIFY(!named.signatureKnown);
    QVERIFY(named.parameters.isEmpty());
    QCOMPARE(operationOf(*m_ctx, "WSCTe.ICTe", "AnularCTe").parameters.size(), 6);
}

// The short name ISMP belongs to two interfaces, so a lookup by name returns both, in registration
// order. Only the full type tells them apart.
void TstCatalogue::theRiskMonitoringInterfaceIsRegisteredTwice() {
    const auto both = m_ctx->soap().interfaces().byName("ISMP");
    QCOMPARE(both.size(), 2);
    QCOMPARE(both.at(0)->unit, QStringLiteral("ApisulLogProd"));
    QCOMPARE(both.at(1)->unit, QStringLiteral("ApisulLog"));
    QVERIFY(both.at(0)->interfaceType != both.at(1)->interfaceType);
    QCOMPARE(both.at(0)->ns, both.at(1)->ns);
    QCOMPARE(both.at(0)->soapAction, both.at(1)->soapAction);
    // Twelve is the operation count that both have in registrations_data. The names must agree
    // position by position.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(both.at(0)->operations.at(i).name, both.at(1)->operations.at(i).name);
    // each bound to its own unit's classes
    const auto& types = m_ctx->soap().types();
    // Types are found by unit and name together, so both units can register a class of the same
    // name.
    const auto* prod = types.find("ApisulLogProd", "SMPModeloIntegracao2");
    const auto* test = types.find("ApisulLog", "SMPModeloIntegracao2");
    // Both must exist and be separate entries, although the next line expects the same name in the
    // XML. Finding a type by its XML name alone would be ambiguous here.
    QVERIFY(prod && test && prod != test);
    QCOMPARE(prod->xmlName(), test->xmlName());
}

// One row for each kind of parameter or result. Where registered is false the last three columns
// are not read, as there is no information to compare.
void TstCatalogue::dotNetMethodAndParameterInformation_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("item");
    QTest::addColumn<uint>("flags");
    const QString sgt = ns.dataContract("SGT.WebService");
    // Converted to uint once, because the flags column has that type and each row must supply
    // exactly it.
    const uint nil = soap::Nillable;
    QTest::newRow("result of a freight call")
        << "WSCargas.ICargas"
        << "GerarEncaixeRetira"
        << "GerarEncaixeRetiraResult" << true << sgt << "" << nil;
    // An array carries the shared serialization namespace and the name of its items, "int" here
    // and "string" in the next row. Single values leave the item name empty.
    QTest::newRow("array of int") << "WSCargas.ICargas"
                                  << "AgruparCargas"
                                  << "ProtocoloCargas" << true << ns.serializationArrays << "int"
                                  << nil;
    QTest::newRow("array of strings")
        << "WSCTe.ICTe"
        << "VerificarSituacaoCTe"
        << "chavesCTe" << true << ns.serializationArrays << "string" << nil;
    QTest::newRow("string") << "WSCargas.ICargas"
                            << "AverbarCarga"
                            << "numeroBooking" << true << ""
                            << "" << nil;
    QTest::newRow("decimal") << "WSCargas.ICargas"
                             << "AverbarCarga"
                             << "novoValorMercadoria" << true << ""
                             << "" << nil;
    QTest::newRow("Boolean") << "WSCargas.ICargas"
                             << "InformarSeparacaoMercadoria"
                             << "separacaoMercadoriaConfirmada" << true << ""
                             << "" << nil;
    QTest::newRow("date-time") << "WSMDFe.IMDFe"
                               << "AtualizarSituacaoMDFeAquaviario"
                               << "dataEvento" << true << ""
                               << "" << nil;
    // The information exists but its flags are zero, unlike the Integer and Int64 rows below,
    // which have none at all. The asterisk skips the namespace comparison.
    QTest::newRow("enumeration: no flags") << "WSMDFe.IMDFe"
                                           << "AtualizarSituacaoMDFeAquaviario"
                                           << "statusMDFe" << true << "*"
                                           << "" << 0u;
    QTest::newRow("stream body") << "WSCTe.ICTe"
                                 << "EnviarArquivoXMLCTe"
                                 << "arquivo" << true << ns.message << "" << 0u;
    QTest::newRow("Integer: none") << "WSCargas.ICargas"
                                   << "AverbarCarga"
                                   << "protocoloIntegracaoCarga" << false << ""
                                   << "" << 0u;
    QTest::newRow("Int64: none") << "ApisulLog.ISMP"
                                 << "InserePontoSMP"
                                 << "idSMP" << false << ""
                                 << "" << 0u;
    QTest::newRow("risk result") << "ApisulLog.ISMP"
                                 << "InsereSMP"
                                 << "InsereSMPResult" << true
                                 << ns.dataContract("ApisulLog.Integracao.Modelo.Retorno") << ""
                                 << nil;
    // The results of these two risk calls come from different contract namespaces: this one has
    // Negocio in its path and the one above does not.
    QTest::newRow("pre-SMP result")
        << "ApisulLogProd.ISMP"
        << "InserePreSMP"
        << "InserePreSMPResult" << true
        << ns.dataContract("ApisulLog.Negocio.Integracao.Modelo.Retorno") << "" << nil;
    QTest::newRow("risk contract") << "ApisulLog.ISMP"
                                   << "InsereSMP"
                                   << "smp" << true << "*"
                                   << "" << nil;
}

// Checks what the operation itself carries, the same for every row, before turning to the single
// parameter or result the row names.
void TstCatalogue::dotNetMethodAndParameterInformation() {
    QFETCH(QString, type);
    QFETCH(QString, operation);
    QFETCH(QString, parameter);
    QFETCH(bool, registered);
    const Operation& op = operationOf(*m_ctx, type, operation);
    QVERIFY(op.method.has_value());
    // Follows the .NET convention: InsereSMP answers with InsereSMPResult. The rows for results
    // look up that same name as a parameter.
    QCOMPARE(op.method->returnName, operation + "Result");
    QCOMPARE(op.method->flags, ElementFlags(soap::Optional | soap::Nillable));
    const soap::ParamInfo* info = op.info(parameter);
    QCOMPARE(info != nullptr, registered);
    // Stops here for a parameter expected to have no information, since everything below reads
    // through the pointer.
    if (!info)
        return;
    QFETCH(QString, ns);
    if (ns != "*") // the catalogue does not give every contract's namespace
        QCOMPARE(info->externalNamespace, ns);
    QTEST(info->arrayItemName, "item");
    // The flags are turned into the plain number stored in the row, as both sides of QTEST must
    // have the same type.
    QTEST(uint(info->flags), "flags");
}

// This service departs from the .NET pattern: the result element is simply "return", and the flags
// mark the elements as unqualified instead of nillable.
void TstCatalogue::transactionServiceInformation() {
    const Operation& op = operationOf(*m_ctx, "WS_PamCard.WSTransacional", "execute");
    QCOMPARE(op.parameters.at(0).type, QStringLiteral("requestTO"));
    QCOMPARE(op.resultType, QStringLiteral("responseTO"));
    QVERIFY(op.method.has_value());
    QCOMPARE(op.method->returnName, QStringLiteral("return"));
    QCOMPARE(op.method->flags, ElementFlags(soap::Optional | soap::Unqualified));
    QCOMPARE(op.info("arg0")->flags, ElementFlags(soap::Unqualified));
    QCOMPARE(op.info("return")->flags, ElementFlags(soap::Unqualified));
    // The result is an array, and its items have a name of their own.
    QCOMPARE(op.info("return")->arrayItemName, QStringLiteral("fields"));
}

// Covers every operation of every interface, where the tests above only sample. ISMP stands for
// both of its registrations, so seven interfaces with 213 operations must carry information and
// the other nine, with 80, must not.
void TstCatalogue::otherInterfacesCarryNoElementInformation() {
    for (const InterfaceRegistration& i : m_ctx->soap().interfaces().all()) {
        const bool carries = i.name == "ICargas" || i.name == "INFe" || i.name == "ICTe" ||
                             i.name == "IMDFe" || i.name == "ISMP" || i.name == "WSTransacional";
        for (const Operation& op : i.operations) {
            QVERIFY2(op.method.has_value() == carries, qPrintable(i.name + "." + op.name));
            // Reads as: the list is filled exactly when the interface is one that carries
            // information.
            QVERIFY2(op.paramInfo.isEmpty() != carries, qPrintable(i.name + "." + op.name));
        }
    }
}

// Init has already registered everything, so the call here is the second one. Neither the counts
// nor the objects may change.
void TstCatalogue::registeringAgainChangesNothing() {
    const auto interfacesBefore = m_ctx->soap().interfaces().count();
    const auto typesBefore = m_ctx->soap().types().count();
    const auto* maps = m_ctx->fieldMaps();
    const auto* json = m_ctx->json();
    m_ctx->registerAll();
    QCOMPARE(m_ctx->soap().interfaces().count(), interfacesBefore);
    QCOMPARE(m_ctx->soap().types().count(), typesBefore);
    // The addresses are compared, not the contents: pointers handed out earlier must remain usable
    // after a repeated registration.
    QCOMPARE(m_ctx->fieldMaps(), maps);
    QCOMPARE(m_ctx->json(), json);
    // A second pass over the same map must not add its entries again.
    QCOMPARE(m_ctx->fieldMaps()->titulo().count(), 59);
}

void TstCatalogue::theModuleContextStartsCleanAfterReset() {
    // Still null although init has run, since init fills only the test's own context.
    QCOMPARE(context(), nullptr);
    registerAll();
    IntegrationContext* first = context();
    QVERIFY(first);
    QCOMPARE(first->soap().interfaces().count(), 16);
    registerAll(); // the load step may run twice
    // The second call keeps the existing context, so pointers from the first load stay good.
    QCOMPARE(context(), first);
    QCOMPARE(first->soap().interfaces().count(), 16);
    // something left behind in this load must not survive the unload
    soap::InterfaceRegistration stray;
    // Set as both name and type, because the registry is searched by either one.
    stray.name = stray.interfaceType = "IStray";
    first->soap().interfaces().registerInterface(stray);
    // Destroys the module's context, so first must not be used from here on.
    reset();
    QCOMPARE(context(), nullptr);
    registerAll();
    QVERIFY(context());
    // Would be 17 if the stray interface had survived the reset.
    QCOMPARE(context()->soap().interfaces().count(), 16);
    QVERIFY(context()->soap().interfaces().byName("IStray").isEmpty());
    QCOMPARE(context()->fieldMaps()->titulo().count(), 59);
}

// No window is opened here, so an application object without a user interface is enough and the
// test runs without a display.
QTEST_GUILESS_MAIN(TstCatalogue)
#include "tst_catalogue.moc"
