// The registries the integration units fill at load: what is kept side by side, what replaces.
#include "ContractWriter.h"
#include "InvokeRegistry.h"
#include "SoapRuntime.h"
#include "TypeRegistry.h"

#include <QTest>

using namespace vorta::soap;

namespace {

InterfaceRegistration interfaceOf(const QString& unit, const QString& name, const QString& ns) {
    InterfaceRegistration r;
    r.unit = unit;
    r.name = name;
    // The interface type is the unit and the name joined by a dot, the key that byType() is asked
    // for below; the bare name may repeat across units.
    r.interfaceType = unit + "." + name;
    r.ns = ns;
    r.operations.append(Operation{QStringLiteral("Op"), {}, {}, true, std::nullopt, {}});
    return r;
}

// Without an external name the type goes by its own name on the wire, which the xmlName() checks
// rely on.
TypeRegistration typeOf(const QString& unit, const QString& name, const QString& ns,
                        const QString& external = {}) {
    TypeRegistration t;
    t.unit = unit;
    t.name = name;
    t.ns = ns;
    t.externalName = external;
    return t;
}

// A contract with one element of each kind the writer knows.
class Sample : public TRemotable {
public:
    void writeProperties(ContractWriter& w) const override {
        w.writeText("Text", text, NoFlags);
        // A null child marked Nillable has to appear as an element with xsi:nil, while the null
        // "Plain" below, without that flag, is written as an element with no nil mark.
        w.writeObject("Child", child, Nillable);
        w.writeObject("Plain", nullptr, NoFlags);
        w.writeIntegers("Numbers", numbers, "int", Nillable);
        // Unqualified drops the namespace from this one element, so the reader sees it as "|Loose"
        // inside a qualified parent.
        w.writeText("Loose", "x", Unqualified);
    }
    QString text;
    const TRemotable* child = nullptr;
    QList<int> numbers;
};

} // namespace

class TstSoapRegistries : public QObject {
    Q_OBJECT
private slots:
    void interfacesOfOneNameFromTwoUnitsAreBothKept();
    void registeringAnInterfaceTypeAgainReplacesIt();
    void typesAreKeyedByUnitAndName();
    void propertyItemNames();
    void aUnitRegistersOnce();
    void writerQualifiesNilsAndListsElements();
};

void TstSoapRegistries::interfacesOfOneNameFromTwoUnitsAreBothKept() {
    InvokeRegistry reg;
    reg.registerInterface(interfaceOf("A", "ISvc", "urn:a"));
    reg.registerInterface(interfaceOf("B", "ISvc", "urn:a"));
    reg.registerInterface(interfaceOf("B", "IOther", "urn:b"));
    const auto found = reg.byName("ISvc");
    // Matches come back in the order of registration, A before B; "IOther" must not be among them.
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0)->unit, QStringLiteral("A"));
    QCOMPARE(found.at(1)->unit, QStringLiteral("B"));
    // This compares pointers: both lookups have to lead to the same stored entry, not to equal
    // copies.
    QCOMPARE(reg.byType("B.ISvc"), found.at(1));
    QVERIFY(reg.byName("IMissing").isEmpty());
    QCOMPARE(reg.byType("C.ISvc"), nullptr);
}

void TstSoapRegistries::registeringAnInterfaceTypeAgainReplacesIt() {
    InvokeRegistry reg;
    reg.registerInterface(interfaceOf("A", "ISvc", "urn:old"));
    reg.registerInterface(interfaceOf("A", "ISvc", "urn:new"));
    // The interface type is the key, so the second registration takes the first one's place and
    // its namespace wins.
    QCOMPARE(reg.count(), 1);
    QCOMPARE(reg.byType("A.ISvc")->ns, QStringLiteral("urn:new"));
    QVERIFY(reg.byType("A.ISvc")->operation("Op"));
    QCOMPARE(reg.byType("A.ISvc")->operation("Missing"), nullptr);
}

void TstSoapRegistries::typesAreKeyedByUnitAndName() {
    TypeRegistry reg;
    // Two types of unit A share the wire name "Item", one through its external name and one
    // through its own, so the XML name cannot serve as the key.
    reg.registerType(typeOf("A", "Item2", "urn:t", "Item"));
    reg.registerType(typeOf("A", "Item", "urn:t"));
    reg.registerType(typeOf("B", "Item2", "urn:t", "Item"));
    reg.registerType(typeOf("B", "Item2", "urn:t", "Item")); // a repeated registration
    reg.registerType(typeOf("B", "Item", "urn:other"));
    // Five registrations, one of them a repeat of B's Item2, leave four entries.
    QCOMPARE(reg.count(), 4);
    QCOMPARE(reg.find("A", "Item2")->xmlName(), QStringLiteral("Item"));
    QCOMPARE(reg.find("A", "Item")->xmlName(), QStringLiteral("Item"));
    QCOMPARE(reg.find("C", "Item"), nullptr);
    const auto onWire = reg.byXmlName("urn:t", "Item");
    // A.Item2, A.Item and B.Item2 share the namespace and the wire name; B.Item is left out
    // because its namespace is urn:other.
    QCOMPARE(onWire.size(), 3);
    QCOMPARE(onWire.at(2)->unit, QStringLiteral("B"));
    QCOMPARE(reg.ofUnit("B").size(), 2);
    reg.clear();
    QCOMPARE(reg.count(), 0);
    // Clearing has to empty the lookup by unit and name as well as the count.
    QCOMPARE(reg.find("A", "Item2"), nullptr);
}

void TstSoapRegistries::propertyItemNames() {
    TypeRegistry reg;
    // Class and property are the same in both units, so only the unit tells the two item names
    // apart.
    reg.registerPropertyName({"A", "Trip", "Stops", "Stop"});
    reg.registerPropertyName({"B", "Trip", "Stops", "Point"});
    QCOMPARE(reg.arrayItemName("A", "Trip", "Stops"), QStringLiteral("Stop"));
    QCOMPARE(reg.arrayItemName("B", "Trip", "Stops"), QStringLiteral("Point"));
    // An unregistered property gives an empty string, not an error.
    QCOMPARE(reg.arrayItemName("A", "Trip", "Other"), QString());
}

void TstSoapRegistries::aUnitRegistersOnce() {
    SoapRuntime rt;
    QVERIFY(!rt.isRegistered("A"));
    // The first call for a unit claims it and returns true; a repeat returns false, and other
    // units are not affected.
    QVERIFY(rt.beginUnit("A"));
    QVERIFY(!rt.beginUnit("A"));
    QVERIFY(rt.beginUnit("B"));
    QVERIFY(rt.isRegistered("A"));
}

void TstSoapRegistries::writerQualifiesNilsAndListsElements() {
    QString out;
    QXmlStreamWriter xml(&out);
    ContractWriter w(xml, "urn:c");
    Sample inner;
    inner.text = "in";
    Sample outer;
    outer.child = &inner;
    outer.numbers = {4, 5};
    // Root writes outer, whose "Child" writes inner through the same writeProperties(), so one
    // call covers a set and a null child, a filled and an empty list.
    w.writeContract("Root", &outer);

    QXmlStreamReader r(out);
    QStringList seen;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        QString entry = r.namespaceUri().toString() + "|" + r.name().toString();
        // The attribute is looked up by its namespace, so the prefix the writer picks for it does
        // not matter.
        if (r.attributes().value("http://www.w3.org/2001/XMLSchema-instance", "nil") == u"true")
            entry += "|nil";
        seen << entry;
    }
    // The loop also stops at a parse error, so without this check a broken document could pass for
    // a short one.
    QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
    // The entries are in document order: after the first "Child" come inner's five elements, then
    // outer's remaining ones. Inner's empty list is Nillable yet gives a plain "Numbers" without
    // nil or items, while outer's {4, 5} gives two "int" elements.
    QCOMPARE(seen,
             (QStringList{"urn:c|Root", "urn:c|Text", "urn:c|Child", "urn:c|Text",
                          "urn:c|Child|nil", "urn:c|Plain", "urn:c|Numbers", "|Loose",
                          "urn:c|Plain", "urn:c|Numbers", "urn:c|int", "urn:c|int", "|Loose"}));
    QVERIFY(out.contains(">4<") && out.contains(">5<"));
}

QTEST_GUILESS_MAIN(TstSoapRegistries)
#include "tst_soapregistries.moc"
