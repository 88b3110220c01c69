// The data contracts on the wire and in memory: an optional element is written once its
// property was written, in schema order; a contract frees what it owns exactly once.
#include "ApisulLog.h"
#include "ApisulLogProd.h"
#include "WSCargas.h"
#include "WSIntegracaoRavex.h"
#include "WS_CEP.h"
#include "WS_MDE.h"
#include "WS_PamCard.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace vorta::integration;
using vorta::soap::ContractWriter;
using vorta::soap::TRemotable;
using vorta::soap::TXSDateTime;
using vorta::soap::TXSDecimal;

namespace {

// A made-up namespace handed to the writer. Finding it on an element shows that the element was
// qualified with what the caller passed in.
const QString contractNs = QStringLiteral("urn:contract");
// The standard namespace of the nil attribute. The attribute is looked up by namespace and not by
// prefix, so the prefix the writer picks does not matter.
const QString xsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// One written element: its path below the root, namespace, text and nil mark.
struct Element {
    // Names joined by slashes without the root, so a child of Objeto called Itens has the path
    // Objeto/Itens.
    QString path;
    QString ns;
    QString text;
    bool nil = false;
};

// Writes the contract to a string and parses that string again, giving a flat list in document
// order. Comparing parsed elements keeps the checks free of prefixes, quoting and the form of
// empty tags.
QList<Element> write(const TRemotable& contract) {
    QString out;
    QXmlStreamWriter xml(&out);
    ContractWriter writer(xml, contractNs);
    writer.writeContract("Root", &contract);
    QList<Element> elements;
    // Acts as a stack of the open elements, with the root at the bottom; a start tag pushes and an
    // end tag pops.
    QStringList path;
    QXmlStreamReader r(out);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            path << r.name().toString();
            // Size 1 means the root itself, which is left out here and cut from every path by
            // mid(1).
            if (path.size() > 1)
                elements.append({path.mid(1).join('/'),
                                 r.namespaceUri().toString(),
                                 {},
                                 r.attributes().value(xsiNs, "nil") == u"true"});
            break;
        case QXmlStreamReader::Characters:
            // Text goes to the element opened last, not to the innermost one still open. That is
            // right for leaf values as long as no text follows a child inside its parent, so
            // indented output would add blanks to the values. Appending allows for text that the
            // reader delivers in pieces.
            if (path.size() > 1 && !elements.isEmpty())
                elements.last().text += r.text();
            break;
        case QXmlStreamReader::EndElement:
            path.removeLast();
            break;
        default:
            break;
        }
    }
    // The loop also ends on a parse error, so without this check broken output would look like a
    // contract with fewer elements.
    if (r.hasError())
        qFatal("unreadable XML: %s", qPrintable(r.errorString()));
    return elements;
}

// Keeps only names and order, the part that most checks compare.
QStringList paths(const QList<Element>& elements) {
    QStringList p;
    for (const Element& e : elements)
        p << e.path;
    return p;
}

// Contracts that count their destructions.
int freed[5] = {};
// Takes slot 0 of the counters. The contract deletes through a pointer to the base class, and
// override on the destructor stops compilation if the base destructor is not virtual, in which
// case the count would mean nothing.
struct CountedVeiculo : WSCargas::Veiculo4 {
    ~CountedVeiculo() override { ++freed[0]; }
};
struct CountedMotorista : WSCargas::Motorista6 {
    ~CountedMotorista() override { ++freed[1]; }
};
struct CountedBloco : WSCargas::BlocosPedidosCarregamento2 {
    ~CountedBloco() override { ++freed[2]; }
};
// Built on Protocolos2, while another test puts a Protocolos4 into the same kind of list; the list
// accepts both.
struct CountedProtocolo : WSCargas::Protocolos2 {
    ~CountedProtocolo() override { ++freed[3]; }
};
struct CountedMotoristaSMP : ApisulLogProd::MotoristaModeloIntegracao2 {
    ~CountedMotoristaSMP() override { ++freed[4]; }
};
int decimalsDestroyed = 0;
// Inherits the constructors so that it can be made from text just like the decimal it replaces.
struct CountedDecimal : TXSDecimal {
    using TXSDecimal::TXSDecimal;
    ~CountedDecimal() override { ++decimalsDestroyed; }
};

} // namespace

// Checks contracts from two sides. The writing tests fill a contract, pass it through write() and
// compare the paths, text and nil marks that come back; the last two tests hand counted objects to
// a contract and read the counters after it is gone. Objects given to a contract are made with
// new, because the contract deletes them.
class TstDataContracts : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function. The counters are shared by the whole file, so counts left by
    // an earlier test would otherwise be added to the next.
    void init() {
        std::fill(std::begin(freed), std::end(freed), 0);
        decimalsDestroyed = 0;
    }

    void aNewContractWritesOnlyItsRequiredElements();
    void aWriteRaisesTheFlagWhateverTheValue();
    void anObjectPropertyWrittenWithNoObjectIsNil();
    void elementsFollowTheSchemaOrderBaseFirst();
    void requiredElementsAreAlwaysWritten();
    void arraysWithTheirItemNames();
    void unboundedUnqualifiedElements();
    void destroyingAContractFreesEachChildOnce();
    void replacingAnObjectLeavesTheFirstToItsCreator();
};

void TstDataContracts::aNewContractWritesOnlyItsRequiredElements() {
    QVERIFY(write(WSCargas::Proprietario2()).isEmpty());
    QVERIFY(write(WSCargas::Proprietario()).isEmpty());
    QVERIFY(write(WSCargas::Carregamento3()).isEmpty());
    QVERIFY(write(WSCargas::Protocolos2()).isEmpty());
    QVERIFY(write(ApisulLog::SMPModeloIntegracao2()).isEmpty());
    QVERIFY(write(ApisulLogProd::RetornoInsereSMP2()).isEmpty());
    QVERIFY(write(WS_PamCard::requestTO()).isEmpty());
    // the elements without the optional flag are there from the start
    QCOMPARE(paths(write(WSIntegracaoRavex::Retorno2())), QStringList{"Id"});
    QCOMPARE(paths(write(WSIntegracaoRavex::StatusVeiculo())), QStringList{"CodigoStatus"});
    // All six elements are required here, so an untouched structure already writes its full list,
    // in schema order.
    QCOMPARE(paths(write(WS_CEP::CepStruct())),
             (QStringList{"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"}));
    QCOMPARE(write(WS_MDE::NFeStruct()).size(), 14);
}

// The flag records that the setter was called, not that the value differs from the default.
// Comparing values instead would lose an empty string or a zero set on purpose.
void TstDataContracts::aWriteRaisesTheFlagWhateverTheValue() {
    WSCargas::Proprietario2 p;
    QCOMPARE(p.CIOT(), QString()); // reading does not raise it
    QVERIFY(!p.CIOT_Specified());
    p.setCIOT(QString());
    QVERIFY(p.CIOT_Specified());
    const auto written = write(p);
    QCOMPARE(paths(written), QStringList{"CIOT"});
    // A null string is written as an empty element without a nil mark, so on the wire it cannot be
    // told from an empty one.
    QCOMPARE(written.at(0).text, QString());
    QVERIFY(!written.at(0).nil);
    QCOMPARE(written.at(0).ns, contractNs);

    WSCargas::Protocolos4 q;
    q.setprotocoloIntegracaoPedido(0);
    q.setRastreamentoPedido("R-1");
    const auto two = write(q);
    // The number was set first yet comes second, and its value 0 is still written.
    QCOMPARE(paths(two), (QStringList{"RastreamentoPedido", "protocoloIntegracaoPedido"}));
    QCOMPARE(two.at(0).text, QStringLiteral("R-1"));
    QCOMPARE(two.at(1).text, QStringLiteral("0"));
    QVERIFY(!q.protocoloIntegracaoCarga_Specified());
}

void TstDataContracts::anObjectPropertyWrittenWithNoObjectIsNil() {
    WSCargas::Proprietario2 p;
    // Passing a null pointer counts as a write. The element appears, and whether it bears a nil
    // mark depends on that property, as the two results below show.
    p.setFornecedorValePedagio(nullptr);
    p.setValorValePedagio(nullptr);
    QVERIFY(p.FornecedorValePedagio_Specified());
    const auto written = write(p);
    QCOMPARE(paths(written), (QStringList{"FornecedorValePedagio", "ValorValePedagio"}));
    QVERIFY(written.at(0).nil);  // nillable
    QVERIFY(!written.at(1).nil); // the decimal is optional but not nillable
}

void TstDataContracts::elementsFollowTheSchemaOrderBaseFirst() {
    WSCargas::Carregamento3 c;
    // The four setters are called in the reverse of the expected order, so output in call order
    // would fail.
    c.setVeiculo(new WSCargas::Veiculo4);
    c.setProtocoloCarregamento(7);
    c.setCodigoIntegracaoFilial("F1");
    // An empty list still raises the flag: the array element is written with nothing inside.
    c.setBlocosPedidosCarregamento({});
    QCOMPARE(paths(write(c)), (QStringList{"BlocosPedidosCarregamento", "CodigoIntegracaoFilial",
                                           "ProtocoloCarregamento", "Veiculo"}));

    ApisulLog::RetornoInsereSMP2 r;
    r.setNumeroSMP(12);
    r.setAnoSMP(2026);
    // Too large for 32 bits, whose signed limit is 2147483647, so a cut to that size anywhere on
    // the way would change the text.
    r.setIdSMP(Q_INT64_C(9000000000));
    r.setMensagensAviso({});
    r.setTransacaoOk(true);
    const auto written = write(r);
    // TransacaoOk and MensagensAviso belong to the base and come first although they were set
    // last; the contract's own three follow in their own order.
    QCOMPARE(paths(written),
             (QStringList{"TransacaoOk", "MensagensAviso", "AnoSMP", "IdSMP", "NumeroSMP"}));
    QCOMPARE(written.at(0).text, QStringLiteral("true"));
    QCOMPARE(written.at(3).text, QStringLiteral("9000000000"));

    WSCargas::RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2 ret;
    auto* page = new WSCargas::PaginacaoOfProtocolosVQbIXuKl2;
    page->setNumeroTotalDeRegistro(1);
    auto* protocol = new WSCargas::Protocolos4;
    protocol->setprotocoloIntegracaoCarga(55);
    // Ownership passes down the chain: ret owns the page and the page owns the protocol, so
    // nothing is deleted by hand.
    page->setItens({protocol});
    ret.setObjeto(page);
    ret.setStatus(false);
    const auto nested = write(ret);
    // The item appears as Protocolos although its class is Protocolos4. The numbered class name
    // must not reach the wire.
    QCOMPARE(paths(nested), (QStringList{"Objeto", "Objeto/Itens", "Objeto/Itens/Protocolos",
                                         "Objeto/Itens/Protocolos/protocoloIntegracaoCarga",
                                         "Objeto/NumeroTotalDeRegistro", "Status"}));
    QCOMPARE(nested.at(3).text, QStringLiteral("55"));
    QCOMPARE(nested.at(5).text, QStringLiteral("false"));
}

void TstDataContracts::requiredElementsAreAlwaysWritten() {
    WSIntegracaoRavex::programacao p;
    auto written = write(p);
    QCOMPARE(paths(written),
             (QStringList{"vlPeso", "dtPrevIniCarreg", "dtPrevFimCarreg", "dtConfirmacao"}));
    QVERIFY(written.at(0).nil);  // nillable decimal with no value
    QVERIFY(!written.at(1).nil); // a date-time that is not nillable stays empty
    p.setvlPeso(new TXSDecimal("1250.75"));
    p.setdtConfirmacao(new TXSDateTime(QDateTime(QDate(2026, 3, 4), QTime(8, 30), Qt::UTC)));
    p.setnrProgramacao("P-9");
    written = write(p);
    // Setting the optional nrProgramacao puts a new element in front, so the others move by one:
    // vlPeso from 0 to 1 and dtConfirmacao from 3 to 4.
    QCOMPARE(written.at(0).path, QStringLiteral("nrProgramacao"));
    QCOMPARE(written.at(1).text, QStringLiteral("1250.75"));
    // A UTC time is written with milliseconds and a Z, and its hour does not shift with the local
    // time zone.
    QCOMPARE(written.at(4).text, QStringLiteral("2026-03-04T08:30:00.000Z"));
}

void TstDataContracts::arraysWithTheirItemNames() {
    WSCargas::Carregamento3 c;
    c.setProtocolosPedidos({3, 1, 2});
    auto written = write(c);
    QCOMPARE(paths(written), (QStringList{"ProtocolosPedidos", "ProtocolosPedidos/int",
                                          "ProtocolosPedidos/int", "ProtocolosPedidos/int"}));
    // The three texts joined give 312, the order in which the numbers were passed in; a sorted
    // list would give 123.
    QCOMPARE(written.at(1).text + written.at(2).text + written.at(3).text, QStringLiteral("312"));

    WSIntegracaoRavex::programacao p;
    auto* d = new WSIntegracaoRavex::DestinatarioProgramacao;
    d->setdsCliDestino("Cliente");
    p.setdestinatarios({d});
    written = write(p);
    QVERIFY(paths(written).contains("destinatarios/DestinatarioProgramacao/dsCliDestino"));
    // This element was not set, but it is required, so it is written inside the item as well.
    QVERIFY(paths(written).contains("destinatarios/DestinatarioProgramacao/dtPrevChegada"));
}

void TstDataContracts::unboundedUnqualifiedElements() {
    WS_PamCard::requestTO request;
    request.setcontext("freight");
    auto* a = new WS_PamCard::fieldTO;
    a->setkey("viagem");
    a->setvalue("1");
    auto* b = new WS_PamCard::fieldTO;
    // An empty key is still written, while value was not set on this object and is left out, so
    // the second fields element has one child.
    b->setkey("");
    request.setfields({a, b});
    const auto written = write(request);
    // Each item is a fields element directly under the root, with no wrapper. The indexes used
    // below follow from that: 2 is the first key and 5 the second.
    QCOMPARE(paths(written), (QStringList{"context", "fields", "fields/key", "fields/value",
                                          "fields", "fields/key"}));
    // No element has a namespace, even though write() passes contractNs for every contract.
    for (const Element& e : written)
        QCOMPARE(e.ns, QString());
    QCOMPARE(written.at(2).text, QStringLiteral("viagem"));
    QCOMPARE(written.at(5).text, QString());
}

// Deletes each contract explicitly, so the counters are read after the destructor has run. A count
// that is too low means a leak, one that is too high a double deletion.
void TstDataContracts::destroyingAContractFreesEachChildOnce() {
    auto* c = new WSCargas::Carregamento3;
    c->setVeiculo(new CountedVeiculo);
    // Shares slot 0 with the vehicle, so the count of 2 needs both properties to be freed.
    c->setReboque1(new CountedVeiculo);
    c->setMotorista(new CountedMotorista);
    c->setBlocosPedidosCarregamento({new CountedBloco, new CountedBloco, new CountedBloco});
    delete c;
    QCOMPARE(freed[0], 2);
    QCOMPARE(freed[1], 1);
    QCOMPARE(freed[2], 3);

    // down the tree: a result frees its page, the page each of its protocols
    auto* ret = new WSCargas::RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2;
    auto* page = new WSCargas::PaginacaoOfProtocolosVQbIXuKl2;
    page->setItens({new CountedProtocolo, new CountedProtocolo});
    ret->setObjeto(page);
    delete ret;
    QCOMPARE(freed[3], 2);

    auto* owner = new WSCargas::Proprietario2;
    owner->setValorValePedagio(new CountedDecimal("1"));
    delete owner;
    QCOMPARE(decimalsDestroyed, 1);

    // a derived contract frees its base's arrays as well as its own
    auto* smp = new ApisulLogProd::RetornoInsereSMP2;
    smp->setMensagensErro({});
    delete smp;
    auto* trip = new ApisulLogProd::SMPModeloIntegracao2;
    trip->setMotoristas({new CountedMotoristaSMP, new CountedMotoristaSMP});
    delete trip;
    QCOMPARE(freed[4], 2);
}

// Setting an object property again only replaces the pointer. Callers that swap an object have to
// delete the old one themselves, as the end of this test does.
void TstDataContracts::replacingAnObjectLeavesTheFirstToItsCreator() {
    auto* first = new CountedVeiculo;
    {
        WSCargas::Carregamento3 c;
        c.setVeiculo(first);
        c.setVeiculo(new CountedVeiculo);
        // Still zero after the replacement: the setter has deleted neither object, and the first
        // is now held only by the local pointer.
        QCOMPARE(freed[0], 0);
    }
    QCOMPARE(freed[0], 1); // only the second belonged to the contract
    delete first;
    // The total of 2 is one deletion by the contract and one by hand, so each object was freed
    // once.
    QCOMPARE(freed[0], 2);
}

QTEST_GUILESS_MAIN(TstDataContracts)
#include "tst_datacontracts.moc"
