// The JSON value model: identity equality, the shared true, false and null, text forms and
// the clone the model does not implement.
#include "Catalogue.h"
#include "uJSON.h"

#include <QTest>

using namespace vorta::integration;

// Pins down how JSON values compare, print and copy. Equality is by object, not by content, which
// is why shared true, false and null objects matter: two values obtained from the same JsonValues
// can be compared, two separately built ones cannot. Null is the exception and accepts a null
// pointer or another null. The last test takes the shared set from an IntegrationContext, where it
// exists only after registerAll().
class TstUJson : public QObject {
    Q_OBJECT
private slots:
    void equalityIsIdentity();
    void nullEqualsEveryNullAndNothingElse();
    void textForms();
    void sharedBooleansAndNull();
    void cloning();
    void sharedValuesLiveForOneLoad();
};

void TstUJson::equalityIsIdentity() {
    TZAbstractObject a, b;
    QVERIFY(a.equals(&a));
    QVERIFY(!a.equals(&b));
    QVERIFY(!a.equals(nullptr));
    ZBoolean t1(true), t2(true);
    QVERIFY(t1.equals(&t1));
    QVERIFY(!t1.equals(&t2)); // same value, different objects
    QVERIFY(!t1.equals(nullptr));
    QVERIFY(TZAbstractObject::hasInstance(&a));
    QVERIFY(TZAbstractObject::hasInstance(&t1));
    QVERIFY(!TZAbstractObject::hasInstance(nullptr));
}

void TstUJson::nullEqualsEveryNullAndNothingElse() {
    ZNull n1, n2;
    ZBoolean f(false);
    TZAbstractObject plain;
    QVERIFY(n1.equals(nullptr));
    QVERIFY(n1.equals(&n1));
    QVERIFY(n1.equals(&n2));
    QVERIFY(!n1.equals(&f));
    QVERIFY(!n1.equals(&plain));
    // The result depends on which side is asked, so swapping the operands of a comparison with
    // null can change it.
    QVERIFY(!plain.equals(&n1)); // only the null side is lenient
}

void TstUJson::textForms() {
    TZAbstractObject plain;
    // The text contains the object's address, so the expected string has to be built from this
    // very object; %p requires the cast to a void pointer.
    QCOMPARE(plain.toString(),
             QString::asprintf("TZAbstractObject <%p>", static_cast<const void*>(&plain)));
    QVERIFY(plain.toString().startsWith("TZAbstractObject <"));
    QCOMPARE(ZBoolean(true).toString(), QStringLiteral("true"));
    QCOMPARE(ZBoolean(false).toString(), QStringLiteral("false"));
    QCOMPARE(ZNull().toString(), QStringLiteral("null"));
}

void TstUJson::sharedBooleansAndNull() {
    JsonValues shared;
    // Pointers are compared here: valueOf() must hand out the shared object, since a fresh one
    // with the same value would not be equal to it.
    QCOMPARE(shared.valueOf(true), shared.trueValue());
    QCOMPARE(shared.valueOf(false), shared.falseValue());
    QVERIFY(shared.trueValue()->value());
    QVERIFY(!shared.falseValue()->value());
    QVERIFY(shared.valueOf(true)->equals(shared.trueValue()));
    QVERIFY(!shared.trueValue()->equals(shared.falseValue()));
    QVERIFY(shared.nullValue()->equals(nullptr));
    QCOMPARE(shared.nullValue()->toString(), QStringLiteral("null"));
}

void TstUJson::cloning() {
    const ZBoolean original(true);
    const std::unique_ptr<TZAbstractObject> copy = original.clone();
    const auto* asBoolean = dynamic_cast<const ZBoolean*>(copy.get());
    QVERIFY(asBoolean);
    QVERIFY(asBoolean != &original);
    QVERIFY(asBoolean->value());
    // The copy has the same value but is another object, so the original does not equal it.
    QVERIFY(!original.equals(asBoolean));

    TZAbstractObject plain;
    try {
        plain.clone();
        QFAIL("clone of the base must not succeed");
    } catch (const NotImplmentedFeature& e) {
        QCOMPARE(e.message(), QStringLiteral("Rotina Não Implementada"));
    }
    QVERIFY_THROWS_EXCEPTION(NotImplmentedFeature, ZNull().clone());
}

void TstUJson::sharedValuesLiveForOneLoad() {
    IntegrationContext ctx;
    QCOMPARE(ctx.json(), nullptr);
    ctx.registerAll();
    const JsonValues* first = ctx.json();
    QVERIFY(first);
    // Registering again must not replace the set, or values obtained earlier would stop being
    // equal to new ones.
    ctx.registerAll();
    QCOMPARE(ctx.json(), first);
    QCOMPARE(ctx.json()->valueOf(true), first->trueValue());
}

QTEST_GUILESS_MAIN(TstUJson)
#include "tst_ujson.moc"
