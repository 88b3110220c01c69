// The bank-slip field maps as the module builds them at load: five lists in their fixed order,
// looked up by key, with the empty keys of the slip fields kept apart.
#include "Catalogue.h"
#include "U_MapeamentoDadosPlugBoleto.h"

#include <QTest>

using namespace vorta::integration;

// Reads five mapping lists by key and by position and compares every answer with fixed tables. The
// data functions name a list by its number, 1 to 5, and the matching test passes that number to
// m_maps.list(). The enum is declared as a metatype because QTest keeps table cells as typed
// values, and the type column holds a TJSONTipoCampo. The list tests share one set of maps and
// only read it; the last test builds its own through an IntegrationContext.
Q_DECLARE_METATYPE(vorta::integration::TJSONTipoCampo)

class TstMapeamentoDadosPlugBoleto : public QObject {
    Q_OBJECT
private slots:
    void theSlipFieldList();
    void lookups_data();
    void lookups();
    void listSizesAndOrder_data();
    void listSizesAndOrder();
    void aMappingTakesItsValuesInOrderAndCanChange();
    void theModuleBuildsTheListsOnce();

private:
    // Built once with the test object and used by the list tests in turn. None of them changes it,
    // so they can run alone or in any order.
    MapeamentoDadosPlugBoleto m_maps;
};

// Walks the whole slip list once, tallying as it goes, and then compares the tallies. The two
// counts must add up to the size: 33 mappings with a column and 26 without make 59.
void TstMapeamentoDadosPlugBoleto::theSlipFieldList() {
    const MappingList& list = m_maps.titulo();
    QCOMPARE(list.count(), 59);
    int withColumn = 0, emptyKeys = 0;
    QStringList money, boolean;
    for (int i = 0; i < list.count(); ++i) {
        const TDeDadosParaJSON& m = list.mapping(i);
        // Because key and column are the same text, a mapping without a column has an empty key.
        // The API name is then the only thing that tells such entries apart.
        QCOMPARE(m.NomeColunaDataSet(), list.key(i)); // key and column are one name
        QVERIFY(!m.NomeColunaAPI().isEmpty());
        withColumn += !m.NomeColunaDataSet().isEmpty();
        emptyKeys += list.key(i).isEmpty();
        if (m.TipoDoCampoJSON() == tpMoney)
            money << list.key(i);
        if (m.TipoDoCampoJSON() == tpBoolean)
            boolean << list.key(i);
    }
    QCOMPARE(withColumn, 33);
    QCOMPARE(emptyKeys, 26); // every one of them kept, none collapsed into another
    QCOMPARE(money, QStringList{"VALOR"});
    QCOMPARE(boolean, QStringList{"hibrido"});
    QCOMPARE(list.mapping(list.count() - 1).NomeColunaAPI(), QStringLiteral("hibrido"));
    // The position is checked because these lists are ordered: inserting or removing an entry
    // ahead of index 28 shifts this name and fails here.
    QCOMPARE(list.mapping(28).NomeColunaAPI(), QStringLiteral("TituloCodDesconto2"));
}

// An index of -1 marks a key that must not be found. The cells after it are fillers in those rows,
// since lookups() returns before it reads them.
void TstMapeamentoDadosPlugBoleto::lookups_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("api");
    QTest::addColumn<TJSONTipoCampo>("type");
    QTest::newRow("first") << 1 << "LOCAL_PAGAMENTO" << 0 << "LOCAL_PAGAMENTO"
                           << "TituloLocalPagamento" << tpString;
    QTest::newRow("API spelling") << 1 << "CODIGO_PROTESTO" << 37 << "CODIGO_PROTESTO"
                                  << "titulocodprotesto" << tpString;
    QTest::newRow("money") << 1 << "VALOR" << 22 << "VALOR"
                           << "TituloValor" << tpMoney;
    QTest::newRow("named as the API") << 1 << "SacadoEnderecoPais" << 13 << "SacadoEnderecoPais"
                                      << "SacadoEnderecoPais" << tpString;
    // An empty key is searched for like any other and stops at the first match, index 25. The
    // other 25 entries with an empty key can be reached by index only.
    QTest::newRow("empty key: the first") << 1 << "" << 25 << ""
                                          << "TituloCodDesconto" << tpString;
    QTest::newRow("case matters") << 1 << "valor" << -1 << ""
                                  << "" << tpString;
    QTest::newRow("absent") << 1 << "NAO_EXISTE" << -1 << ""
                            << "" << tpString;
    QTest::newRow("print") << 2 << "TIPO_IMPRESSAO_PLUGBOLETO" << 0 << "TIPO_IMPRESSAO_PLUGBOLETO"
                           << "TipoImpressao" << tpInteger;
    QTest::newRow("print: slip key absent") << 2 << "VALOR" << -1 << ""
                                            << "" << tpString;
    // From list 3 on, the column and API cells are empty for found keys too, so index and type are
    // what these rows really check.
    QTest::newRow("beneficiary") << 3 << "CedenteEmail" << 10 << ""
                                 << "" << tpString;
    QTest::newRow("account Boolean") << 4 << "ContaValidacaoAtiva" << 8 << ""
                                     << "" << tpBoolean;
    QTest::newRow("agreement Integer") << 5 << "Conta" << 8 << ""
                                       << "" << tpInteger;
    QTest::newRow("agreement last") << 5 << "ConvenioNossoNumeroBanco" << 14 << ""
                                    << "" << tpBoolean;
    // "Conta" is a key of this same list, at index 8, yet "ContaNumero" finds nothing: a key has
    // to match whole, not by its beginning.
    QTest::newRow("agreement: account key absent") << 5 << "ContaNumero" << -1 << ""
                                                   << "" << tpString;
}

void TstMapeamentoDadosPlugBoleto::lookups() {
    QFETCH(int, list);
    QFETCH(QString, key);
    QFETCH(int, index);
    const MappingList& l = m_maps.list(list);
    QCOMPARE(l.indexOf(key), index);
    const TDeDadosParaJSON* m = l.find(key);
    // The two ways of searching must agree: find() gives a null pointer exactly when indexOf()
    // gives a negative index.
    QCOMPARE(m != nullptr, index >= 0);
    if (!m)
        return;
    // Addresses are compared, not contents: find() has to point at the list's own entry, not at a
    // copy.
    QCOMPARE(m, &l.mapping(index));
    // QTEST takes the expected value straight from the named table column, so these three need no
    // QFETCH.
    QTEST(m->NomeColunaDataSet(), "column");
    QTEST(m->NomeColunaAPI(), "api");
    QTEST(m->TipoDoCampoJSON(), "type");
}

void TstMapeamentoDadosPlugBoleto::listSizesAndOrder_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("slip") << 1 << 59 << "LOCAL_PAGAMENTO"
                          << "hibrido";
    QTest::newRow("print") << 2 << 1 << "TIPO_IMPRESSAO_PLUGBOLETO"
                           << "TIPO_IMPRESSAO_PLUGBOLETO";
    QTest::newRow("beneficiary") << 3 << 11 << "CedenteRazaoSocial"
                                 << "CedenteEmail";
    QTest::newRow("account") << 4 << 10 << "ContaCodigoBanco"
                             << "ContaImpressaoAtualizada";
    QTest::newRow("agreement") << 5 << 15 << "ConvenioNumero"
                               << "ConvenioNossoNumeroBanco";
}

void TstMapeamentoDadosPlugBoleto::listSizesAndOrder() {
    QFETCH(int, list);
    const MappingList& l = m_maps.list(list);
    QTEST(l.count(), "count");
    QTEST(l.key(0), "first");
    QTEST(l.key(l.count() - 1), "last");
    // Lists 1 and 2 are left out because their mappings do carry names, as the lookup rows for
    // them show.
    if (list >= 3) {
        // keyed by the API name, with neither column nor API name in the mapping
        for (int i = 0; i < l.count(); ++i) {
            QVERIFY(!l.key(i).isEmpty());
            QCOMPARE(l.mapping(i).NomeColunaDataSet(), QString());
            QCOMPARE(l.mapping(i).NomeColunaAPI(), QString());
        }
    }
}

void TstMapeamentoDadosPlugBoleto::aMappingTakesItsValuesInOrderAndCanChange() {
    // The first two arguments are both text, so swapping them would still compile; different
    // values make a swap visible.
    TDeDadosParaJSON m("COLUNA", "Campo", tpDate);
    QCOMPARE(m.NomeColunaDataSet(), QStringLiteral("COLUNA"));
    QCOMPARE(m.NomeColunaAPI(), QStringLiteral("Campo"));
    QCOMPARE(m.TipoDoCampoJSON(), tpDate);
    m.setNomeColunaDataSet("OUTRA");
    m.setNomeColunaAPI("Outro");
    m.setTipoDoCampoJSON(tpDateTime);
    QCOMPARE(m.NomeColunaDataSet(), QStringLiteral("OUTRA"));
    QCOMPARE(m.NomeColunaAPI(), QStringLiteral("Outro"));
    QCOMPARE(m.TipoDoCampoJSON(), tpDateTime);
}

void TstMapeamentoDadosPlugBoleto::theModuleBuildsTheListsOnce() {
    IntegrationContext ctx;
    QCOMPARE(ctx.fieldMaps(), nullptr);
    ctx.registerAll();
    const MapeamentoDadosPlugBoleto* maps = ctx.fieldMaps();
    QVERIFY(maps);
    // A second registration must keep the object already built, so a pointer taken after the first
    // one still holds. The count is then read through that older pointer.
    ctx.registerAll();
    QCOMPARE(ctx.fieldMaps(), maps);
    QCOMPARE(maps->convenio().count(), 15);
}

QTEST_GUILESS_MAIN(TstMapeamentoDadosPlugBoleto)
#include "tst_u_mapeamentodadosplugboleto.moc"
