// The reads behind the requisition screen's classification: the material checks, the valid
// accounting codes of a group and company, the ledger facts of a code, codes and cost objects,
// the account-edit permission, the stock figures and the lookup statements. Each case builds its
// few rows on an empty database.
#include "ConsultasClassificacao.h"
#include "DatabaseAliases.h"
#include "PesquisaSql.h"
#include "Query.h"
#include "SqlCompare.h"
#include "TestDatabase.h"
#include "UiChecks.h"

#include <QDate>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace vorta;
using namespace vorta::ConsultasClassificacao;
using vorta::test::TestDatabase;

using Codigos = QList<qlonglong>;

namespace {

// The alias is the link between the two sides of a case: init registers the case's database under
// it and linhasDaPesquisa opens its query through it. Both must use the same name.
const QString kDataBase = QStringLiteral("Data_Base");
constexpr qlonglong kContaLonga = 420000000001LL; // 12 digits, beyond 32 bits

// Turns a date into text for a bound parameter. The format carries no fraction and no zone, so
// what is stored is the wall-clock value as given.
QString ts(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Qt Test runs the private slots in declaration order and pairs each one with its _data slot by
// name. init and cleanup run around every data row, not just every slot, so no row sees what
// another inserted, and a case must call materiais() or contas() itself for the fixtures it needs.
class TstConsultasClassificacao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checagemEstoque_data();
    void checagemEstoque();
    void validacao_data();
    void validacao();
    void checagemEChecagem3();
    void pesquisaMaterialDescricoes_data();
    void pesquisaMaterialDescricoes();
    void leadTimeEFamiliaGrupo();
    void contasValidas_data();
    void contasValidas();
    void contaContabil_data();
    void contaContabil();
    void codigosDeCadastro_data();
    void codigosDeCadastro();
    void permissaoEmpenho_data();
    void permissaoEmpenho();
    void figurasEstoque_data();
    void figurasEstoque();
    void formatoDasFiguras();
    void pesquisaDeMaterial_data();
    void pesquisaDeMaterial();
    void pesquisaDeEmpenho_data();
    void pesquisaDeEmpenho();
    void pesquisaDeObjetoCusto_data();
    void pesquisaDeObjetoCusto();

private:
    // Valid only between init and cleanup, since m_tdb is empty outside a running case.
    Database& db() { return m_tdb->db(); }
    void exec(const QString& sql, const QVariantList& args = {}) { db().exec(sql, args); }
    void materiais();
    void contas();
    // The codes of a lookup as the dialog runs it: wrapped, sorted by its first sort, bound.
    Codigos linhasDaPesquisa(const Pesquisa& p);

    // Owns the case's database. It is replaced in init and released in cleanup, after the alias
    // that refers to it has been removed.
    std::unique_ptr<TestDatabase> m_tdb;
};

void TstConsultasClassificacao::init() {
    // A new database for each data row lets the fixtures use fixed primary keys without colliding
    // with an earlier row.
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    DatabaseAliases::set(kDataBase, db());
}

void TstConsultasClassificacao::cleanup() {
    // The alias goes before the database it was registered with, so that no name is left pointing
    // at a destroyed object.
    DatabaseAliases::remove(kDataBase);
    m_tdb.reset();
    // formatoDasFiguras changes the process-wide default locale. Resetting it here also covers the
    // case where a failed comparison leaves that test before its own reset.
    QLocale::setDefault(QLocale::c());
    // Kept last because QVERIFY returns from the function when it fails, and by then the alias,
    // the database and the locale have been put back.
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// Family 10: group 1 active (user DEMO may request), group 2 inactive, group 3 active but not
// for DEMO. Warehouses 1 and 2 of company 1, 3 of company 3.
// 100 stock material (records in 1 and 2), 101 direct application (record in 1), 102 of the
// inactive group, 103 without any stock record, 104 without identification, 105 of group 3,
// 106 not released for purchase.
void TstConsultasClassificacao::materiais() {
    // Company 2 becomes a branch of company 1 through the filial row below, while company 3 stays
    // unlinked. The account cases depend on this shape: 2 sees the accounts of 1, and 3 sees only
    // its own.
    exec(QStringLiteral("INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES "
                        "(1, 'MATRIZ'), (2, 'FILIAL'), (3, 'OUTRA')"));
    exec(QStringLiteral("INSERT INTO vorta_fis.filial (codigo_empresa, codigo_empresa_filial) "
                        "VALUES (1, 2)"));
    exec(QStringLiteral("INSERT INTO vorta_mat.familia (codigo_familia, nome) VALUES (10, "
                        "'Fixação')"));
    exec(QStringLiteral("INSERT INTO vorta_mat.grupo (codigo_familia, codigo_grupo, nome, ativo) "
                        "VALUES (10, 1, 'Parafusos', 1), (10, 2, 'Antigos', 0), (10, 3, "
                        "'Especiais', 1)"));
    // DEMO also holds a permission for the inactive group 2. Material 102 can therefore only be
    // refused because of its group, not for lack of a permission.
    exec(QStringLiteral("INSERT INTO vorta_mat.grupo_usuario (codigo_familia, codigo_grupo, "
                        "usuario, solicita_compra) VALUES (10, 1, 'DEMO', 1), (10, 2, 'DEMO', 1), "
                        "(10, 3, 'OUTRO', 1)"));
    exec(QStringLiteral("INSERT INTO vorta_mat.unidade_medida (codigo_unidade_medida, descricao) "
                        "VALUES ('UN', 'Unidade')"));
    exec(QStringLiteral("INSERT INTO vorta_mat.identificacao (codigo_identificacao, descricao, "
                        "compra) VALUES (1, 'Normal', 1), (2, 'Sem compra', 0)"));
    exec(QStringLiteral("INSERT INTO vorta_mat.almoxarifado (codigo_almoxarifado, nome, "
                        "codigo_empresa) VALUES (1, 'CENTRAL', 1), (2, 'OBRAS', 1), (3, 'LONGE', "
                        "3)"));
    // Every material gets default warehouse 1 and the limits 1 and 1000. These differ on purpose
    // from the limits of the stock records, so a figure shows which of the two it was read from.
    const QString material = QStringLiteral(
        "INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, "
        "codigo_almoxarifado, codigo_unidade_medida, aplicacao_direta, tipo_material, "
        "codigo_identificacao, estoque_minimo, estoque_maximo, lead_time) "
        "VALUES (?, ?, 10, ?, 1, 'UN', ?, 'M', ?, 1, 1000, ?)");
    // An invalid QVariant is bound as SQL NULL. Here it stands for a missing lead time,
    // identification or stock limit.
    const QVariant nulo;
    exec(material, {100, "PARAFUSO M8", 1, 0, 1, 10});
    exec(material, {101, "CHAPA SOB MEDIDA", 1, 1, 1, nulo});
    exec(material, {102, "ARRUELA ANTIGA", 2, 0, 1, nulo});
    exec(material, {103, "PORCA SEM ESTOQUE", 1, 0, 1, nulo});
    exec(material, {104, "REBITE SEM IDENTIFICACAO", 1, 0, nulo, nulo});
    exec(material, {105, "PINO ESPECIAL", 3, 0, 1, nulo});
    exec(material, {106, "AMOSTRA", 1, 0, 2, nulo});
    const QString estoque = QStringLiteral(
        "INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material, estoque_minimo, "
        "estoque_maximo, ativo) VALUES (?, ?, ?, ?, ?)");
    // The limits 10 and 100 replace the material's 1 and 1000 in the stock figures when warehouse
    // 1 is used.
    exec(estoque, {1, 100, 10, 100, 1});
    // An inactive record with limits of its own. The material check and the write-off lookup still
    // find it in warehouse 2, but the stock figures pass over its 3 and 30 and show the material's
    // 1 and 1000.
    exec(estoque, {2, 100, 3, 30, 0});
    exec(estoque, {1, 101, nulo, nulo, 1});
    exec(estoque, {1, 102, nulo, nulo, 1});
    exec(estoque, {1, 104, nulo, nulo, 1});
    exec(estoque, {2, 105, nulo, nulo, 1});
    exec(estoque, {1, 106, nulo, nulo, 1});
}

// Ledger of company 1 (seen by its branch 2) and of company 3. Account 1 (conta 310100) is
// synthetic, the others below it leaves.
void TstConsultasClassificacao::contas() {
    // The last two values are the active flag and the financial type. 310190 fails only the first
    // and 310195 only the second, and both have a leaf account in company 1, so each exclusion is
    // tested on its own. 310199 passes both but has no account.
    const QString empenho =
        QStringLiteral("INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, "
                       "tipo_empenho_financeiro) VALUES (?, ?, ?, ?)");
    exec(empenho, {310100, "Custos com Materiais", 1, 1});
    exec(empenho, {310101, "Material de Manutenção", 1, 1});
    exec(empenho, {310102, "Material Elétrico", 1, 1});
    exec(empenho, {310103, "Lubrificantes", 1, 1});
    exec(empenho, {310150, "Frota", 1, 1});
    exec(empenho, {310160, "Despesas da Filial", 1, 1});
    exec(empenho, {310170, "Conta de Duas Empresas", 1, 1});
    exec(empenho, {310180, "Conta Sintética e Analítica", 1, 1});
    exec(empenho, {310190, "Provisão Desativada", 0, 1});
    exec(empenho, {310195, "Empenho não Financeiro", 1, 0});
    exec(empenho, {310199, "Sem Conta Contábil", 1, 1});
    exec(empenho, {kContaLonga, "Conta de Doze Dígitos", 1, 1});
    // An account is tied to a commitment code by its number in conta, not by its key. The parent
    // column decides whether it is synthetic: an account that another row names as its parent is
    // not a leaf.
    const QString conta = QStringLiteral(
        "INSERT INTO vorta_fis.conta_contabil (codigo_conta_contabil, conta, descricao, "
        "codigo_empresa, codigo_conta_contabil_pai, possui_centro_custo) VALUES (?, ?, 'C', ?, ?, "
        "?)");
    const QVariant nulo;
    exec(conta, {1, 310100, 1, nulo, 0});
    exec(conta, {2, 310101, 1, 1, 1});
    exec(conta, {3, 310102, 1, 1, 1});
    exec(conta, {4, 310103, 1, 1, 1});
    exec(conta, {5, 310190, 1, 1, 0});
    exec(conta, {6, 310195, 1, 1, 0});
    exec(conta, {7, kContaLonga, 1, 1, 0});
    // Company 3's only account. It has no parent and no children, so it counts as a leaf even
    // though it stands at the top level.
    exec(conta, {8, 310150, 3, nulo, 1});
    exec(conta, {9, 310160, 2, nulo, 0});
    // The same number in the head office and in the branch.
    exec(conta, {10, 310170, 1, 1, 0});
    // Account 10 has no cost centre and account 11 has one. That difference, besides the key,
    // shows which of the two answered.
    exec(conta, {11, 310170, 2, nulo, 1});
    // The same number as a synthetic account (12, parent of 13) and as a leaf (14).
    exec(conta, {12, 310180, 1, nulo, 0});
    // 310181 has no commitment row. It exists only to make account 12 a parent, and it appears in
    // no expected list.
    exec(conta, {13, 310181, 1, 12, 0});
    // The leaf has a higher key than its synthetic namesake, so taking simply the lowest key would
    // pick the wrong account.
    exec(conta, {14, 310180, 1, 1, 1});
    // The null flag of 3010 is deliberate: codigosDeCadastro expects a cost object without a flag
    // to count as active, unlike 1030, whose flag is 0.
    exec(QStringLiteral("INSERT INTO vorta_ger.objeto_custo (codigo_objeto_custo, descricao, "
                        "ativo) VALUES (1010, 'Manutenção Central', 1), (1020, 'Obras', 1), "
                        "(1030, 'Desativado', 0), (2020, 'Filial', 1), (3010, 'Frota', NULL)"));
    // The links give each count a case: account 2 has none, account 3 has one, account 4 has two.
    // Accounts 11 and 14 have one each, which sets them apart from accounts 10 and 12 of the same
    // number.
    exec(QStringLiteral("INSERT INTO vorta_fis.conta_contabil_objeto_custo "
                        "(codigo_conta_contabil, codigo_objeto_custo) VALUES (3, 1010), (4, 1010), "
                        "(4, 1020), (11, 2020), (14, 1020)"));
}

// Takes the code from the first column of each row and keeps the row order, so callers check the
// sorting together with the content. A caller that wants another order changes campoOrdem before
// passing the lookup in.
Codigos TstConsultasClassificacao::linhasDaPesquisa(const Pesquisa& p) {
    Query q;
    q.setDatabaseName(kDataBase);
    q.setSql(PesquisaSql::derivedTable(p.sql, p.campoOrdem));
    // The values are bound between setting the statement and opening it, because they go into the
    // parameter list of this statement.
    SqlCompare::bindValues(q.params(), p.valores);
    q.open();
    Codigos codigos;
    // The field is read as a floating-point number and rounded back to an integer. A double holds
    // integers exactly up to 2^53, about 9.0e15, so a code such as 420000000001 comes back
    // unchanged.
    for (q.first(); !q.isEof(); q.next())
        codigos << qRound64(q.field(0).asFloat());
    return codigos;
}

// ---- material exit ---------------------------------------------------------------------

void TstConsultasClassificacao::checagemEstoque_data() {
    QTest::addColumn<qlonglong>("material");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<qlonglong>("almoxarifado"); // 0: the edit is empty
    QTest::addColumn<qlonglong>("encontrado");   // warehouse of the first row, 0: none

    // Material 100 has records in warehouses 1 and 2. Without a typed warehouse a single row must
    // come back, and the lowest warehouse number makes the choice repeatable.
    QTest::newRow("stock material, any warehouse: the lowest") << 100LL << 1 << 0LL << 1LL;
    QTest::newRow("stock material in the typed warehouse") << 100LL << 1 << 2LL << 2LL;
    // A typed warehouse is binding: with no record in 3 the check finds nothing instead of falling
    // back to warehouse 1.
    QTest::newRow("no stock record in the typed warehouse") << 100LL << 1 << 3LL << 0LL;
    // Type 1 admits only materials with aplicacao_direta 0, and material 101 has 1. The next row
    // asks for the same material with type 2 and gets it.
    QTest::newRow("direct application refused for type 1") << 101LL << 1 << 0LL << 0LL;
    QTest::newRow("direct application taken for type 2") << 101LL << 2 << 1LL << 1LL;
    // Uses type 2, and 102 has a stock record in warehouse 1, so the inactive group is the only
    // reason left for a refusal.
    QTest::newRow("inactive group") << 102LL << 2 << 0LL << 0LL;
    QTest::newRow("no stock record at all") << 103LL << 2 << 0LL << 0LL;
    QTest::newRow("unknown material") << 999LL << 2 << 0LL << 0LL;
}

void TstConsultasClassificacao::checagemEstoque() {
    QFETCH(qlonglong, material);
    QFETCH(int, tipo);
    QFETCH(qlonglong, almoxarifado);
    QFETCH(qlonglong, encontrado);
    materiais();
    // The namespace must be written out, because inside this member function the plain name finds
    // the test slot and not the query. The 0 of the data table becomes an empty optional, meaning
    // that no warehouse was typed.
    const auto r = ConsultasClassificacao::checagemEstoque(
        material, tipo, almoxarifado ? std::optional(almoxarifado) : std::nullopt);
    // Presence is compared before the early return below, so a row expected to find nothing still
    // fails if something is found.
    QCOMPARE(r.has_value(), encontrado != 0);
    if (!r)
        return;
    QCOMPARE(r->codigoAlmoxarifado, encontrado);
    QCOMPARE(r->codigoMaterial, material);
    QCOMPARE(r->codigoFamilia, 10LL);
    // The rows that find something are for materials 100 and 101, both of family 10 and group 1,
    // so these two values can be fixed.
    QCOMPARE(r->codigoGrupo, 1LL);
    QCOMPARE(r->aplicacaoDireta, material == 101 ? 1 : 0);
    QCOMPARE(r->tipoMaterial, QStringLiteral("M"));
}

void TstConsultasClassificacao::validacao_data() {
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<int>("solicita");
    QTest::addColumn<int>("grupoAtivo");
    QTest::addColumn<bool>("pode");

    QTest::newRow("allowed") << "DEMO" << 1 << 1 << true;
    // Compared as stored, as the item's save check compares it: the exit takes nothing the
    // save would refuse.
    QTest::newRow("user name in lower case") << "demo" << 1 << 1 << false;
    QTest::newRow("may not request") << "DEMO" << 0 << 1 << false;
    QTest::newRow("another user's permission") << "OUTRO" << 1 << 1 << false;
    QTest::newRow("inactive group") << "DEMO" << 1 << 0 << false;
}

void TstConsultasClassificacao::validacao() {
    QFETCH(QString, usuario);
    QFETCH(int, solicita);
    QFETCH(int, grupoAtivo);
    QFETCH(bool, pode);
    materiais();
    // Removes every permission of the fixture, so the row inserted next is the only one that can
    // grant anything. Without this, DEMO's own row would let the lower-case case pass.
    exec(QStringLiteral("DELETE FROM vorta_mat.grupo_usuario"));
    exec(QStringLiteral("INSERT INTO vorta_mat.grupo_usuario (codigo_familia, codigo_grupo, "
                        "usuario, solicita_compra) VALUES (10, 1, ?, ?)"),
         {usuario, solicita});
    // Naming the group alone is enough, because the fixture has a single family.
    exec(QStringLiteral("UPDATE vorta_mat.grupo SET ativo = ? WHERE codigo_grupo = 1"),
         {grupoAtivo});
    // Material 100 belongs to group 1, the group whose permission and active flag the data row has
    // just set.
    QCOMPARE(q_validacao(100), pode);
    // Another group's permission never counts.
    QVERIFY(!q_validacao(105));
}

void TstConsultasClassificacao::checagemEChecagem3() {
    materiais();
    contas();
    // Asked before any row is inserted, this fixes the answer for a group without configuration as
    // zero.
    QCOMPARE(Q_Checagem(10, 1), 0LL);
    const QString goe = QStringLiteral(
        "INSERT INTO vorta_mat.grupo_objeto_empenho (id_grupo_objeto_empenho, codigo_familia, "
        "codigo_grupo, codigo_empenho, codigo_objeto_custo) VALUES (?, 10, ?, ?, ?)");
    // Id 3 goes in before id 2, and with the higher cost object. A query relying on insertion
    // order would answer 1020, while ordering by id gives 1010.
    exec(goe, {3, 1, 310101, 1020});
    exec(goe, {2, 1, 310101, 1010});
    exec(goe, {4, 1, 310102, QVariant()});
    exec(goe, {5, 3, kContaLonga, 2020});
    // Rows are counted, not distinct codes: group 1 has 310101 twice and 310102 once, which makes
    // 3.
    QCOMPARE(Q_Checagem(10, 1), 3LL);
    QCOMPARE(Q_Checagem(10, 3), 1LL);

    // Two rows for one code: the lowest id answers.
    QCOMPARE(Q_Checagem3(10, 1, 310101), std::optional<QVariant>(QVariant(1010LL)));
    // The optional keeps two answers apart. An empty optional means that the group has no row for
    // the code; a null value inside it means that the row exists but names no cost object.
    const auto semObjeto = Q_Checagem3(10, 1, 310102);
    QVERIFY(semObjeto.has_value());
    QVERIFY(semObjeto->isNull());
    QCOMPARE(Q_Checagem3(10, 3, kContaLonga), std::optional<QVariant>(QVariant(2020LL)));
    QVERIFY(!Q_Checagem3(10, 1, 310103).has_value());
    // 310101 is configured for group 1 only, so asking for group 3 must not find it.
    QVERIFY(!Q_Checagem3(10, 3, 310101).has_value());
}

void TstConsultasClassificacao::pesquisaMaterialDescricoes_data() {
    QTest::addColumn<qlonglong>("material");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<int>("efetuaCompra");

    QTest::newRow("released for purchase") << 100LL << true << "Parafusos" << 1;
    // Material 106 has identification 2, whose compra is 0. The purchase flag comes from the
    // identification and not from the material or its group.
    QTest::newRow("identification forbids buying") << 106LL << true << "Parafusos" << 0;
    // A missing identification must not drop the material from the result. The descriptions still
    // arrive and the purchase flag falls to 0.
    QTest::newRow("no identification: descriptions, not buyable")
        << 104LL << true << "Parafusos" << 0;
    // The group's state does not change the purchase flag: 102 has identification 1 and so reports
    // 1, while grupoAtivo reports the inactive group separately.
    QTest::newRow("inactive group still described") << 102LL << true << "Antigos" << 1;
    QTest::newRow("unknown material") << 999LL << false << "" << 0;
}

void TstConsultasClassificacao::pesquisaMaterialDescricoes() {
    QFETCH(qlonglong, material);
    QFETCH(bool, existe);
    QFETCH(QString, grupo);
    QFETCH(int, efetuaCompra);
    materiais();
    const auto d = Q_Pesquisa_Material(material);
    QCOMPARE(d.has_value(), existe);
    if (!d)
        return;
    QCOMPARE(d->codigoMaterial, material);
    QCOMPARE(d->familia, QStringLiteral("Fixação"));
    QCOMPARE(d->grupo, grupo);
    QCOMPARE(d->codigoFamilia.toLongLong(), 10LL);
    QCOMPARE(d->codigoUnidadeMedida, QStringLiteral("UN"));
    QCOMPARE(d->unidadeMedida, QStringLiteral("Unidade"));
    QCOMPARE(d->efetuaCompra, efetuaCompra);
    // Of the materials in the data table only 102 belongs to the inactive group 2.
    QCOMPARE(d->grupoAtivo.toInt(), material == 102 ? 0 : 1);
}

void TstConsultasClassificacao::leadTimeEFamiliaGrupo() {
    materiais();
    QCOMPARE(utilizaLeadTime(), 0);
    // An UPDATE adds no row, so this step relies on the empty seed already holding a configuration
    // row. Without one the next comparison would fail.
    exec(QStringLiteral("UPDATE vorta.config_vorta SET utiliza_lead_time = 1"));
    QCOMPARE(utilizaLeadTime(), 1);
    QCOMPARE(Q_Lead_Time(100), 10LL);
    QCOMPARE(Q_Lead_Time(101), 0LL); // null lead time
    // An unknown material and a null lead time both give 0, so a caller cannot tell them apart
    // from the result.
    QCOMPARE(Q_Lead_Time(999), 0LL);

    // Material 105 is the one in group 3, so the answer cannot be mistaken for the group 1 that
    // most of the fixture uses.
    const auto fg = familiaGrupoMaterial(105);
    QVERIFY(fg.has_value());
    QCOMPARE(fg->codigoFamilia, 10LL);
    QCOMPARE(fg->codigoGrupo, 3LL);
    QVERIFY(!familiaGrupoMaterial(999).has_value());

    const auto t = tipoMaterial(101);
    QVERIFY(t.has_value());
    QCOMPARE(t->aplicacaoDireta, 1);
    QCOMPARE(t->tipoMaterial, QStringLiteral("M"));
    // Both columns are changed from what the fixture stored. A null direct-application flag must
    // read as 0, and the changed type shows that the value comes from the row and is not a
    // constant.
    exec(QStringLiteral("UPDATE vorta_mat.material SET aplicacao_direta = NULL, tipo_material = "
                        "'S' WHERE codigo_material = 100"));
    QCOMPARE(tipoMaterial(100)->aplicacaoDireta, 0);
    QCOMPARE(tipoMaterial(100)->tipoMaterial, QStringLiteral("S"));
    QVERIFY(!tipoMaterial(999).has_value());
}

// ---- accounting codes ------------------------------------------------------------------

void TstConsultasClassificacao::contasValidas_data() {
    // A group's codes come from two places, the rows of this table and the single code on the
    // group itself. The cases fill either, both or neither.
    QTest::addColumn<Codigos>("configurados"); // GRUPO_OBJETO_EMPENHO of family 10, group 1
    QTest::addColumn<qlonglong>("doGrupo");    // GRUPO.CODIGO_EMPENHO, 0: null
    QTest::addColumn<qlonglong>("empresa");
    QTest::addColumn<qlonglong>("filtro"); // 0: without the code filter
    QTest::addColumn<Codigos>("codigos");
    // The mark expected on every returned row: "1" when the codes come from the group's
    // configuration, "0" when they are the company's fallback. Rows that expect no codes leave it
    // empty, since there is nothing to compare it with.
    QTest::addColumn<QString>("mensagem");

    // Active financial leaf codes of company 1.
    const Codigos daMatriz{310101, 310102, 310103, 310170, 310180, kContaLonga};
    // Six codes remain for company 1. 310100 is synthetic, 310190 inactive, 310195 not financial,
    // 310199 without an account, and 310150 and 310160 belong to other companies. 310180 stays
    // because its account 14 is a leaf, although account 12 of the same number is not.
    QTest::newRow("nothing configured: every code of the company")
        << Codigos{} << 0LL << 1LL << 0LL << daMatriz << "0";
    // 310170 exists in both companies but is listed once, among the branch's own codes. Each of
    // the two parts is in ascending order.
    QTest::newRow("branch: its own codes first, then the head office's")
        << Codigos{} << 0LL << 2LL << 0LL
        << Codigos{310160, 310170, 310101, 310102, 310103, 310180, kContaLonga} << "0";
    QTest::newRow("company without branch link")
        << Codigos{} << 0LL << 3LL << 0LL << Codigos{310150} << "0";
    // Both sources are joined: 310101 comes from the group and 310102 from the table, and the
    // result is sorted by code whatever its source.
    QTest::newRow("configured codes of the company")
        << Codigos{310102} << 310101LL << 1LL << 0LL << Codigos{310101, 310102} << "1";
    // The code appears three times, twice in the table and once on the group, yet gives one row.
    QTest::newRow("configured twice counts once")
        << Codigos{310102, 310102} << 310102LL << 1LL << 0LL << Codigos{310102} << "1";
    // The fallback depends on what is left after the company's check, not on whether anything is
    // configured. 310150 belongs to company 3, so company 1 is left with no configured code and
    // gets its whole list.
    QTest::newRow("configured for another company only: the fallback")
        << Codigos{310150} << 0LL << 1LL << 0LL << daMatriz << "0";
    QTest::newRow("configured synthetic account is no code of the company")
        << Codigos{310100} << 0LL << 1LL << 0LL << daMatriz << "0";
    QTest::newRow("configured code without ledger account")
        << Codigos{310199} << 0LL << 1LL << 0LL << daMatriz << "0";
    // 310101 reaches branch 2 through the head office and 310150 is dropped. One valid configured
    // code is enough to keep the fallback out, so the mark is "1".
    QTest::newRow("configured code seen through the head office")
        << Codigos{310101, 310150} << 0LL << 2LL << 0LL << Codigos{310101} << "1";
    QTest::newRow("twelve-digit configured code")
        << Codigos{kContaLonga} << 0LL << 1LL << 0LL << Codigos{kContaLonga} << "1";
    QTest::newRow("filter: a configured code")
        << Codigos{310102} << 310101LL << 1LL << 310102LL << Codigos{310102} << "1";
    // The filter must not bring the fallback in. 310103 is valid for company 1, but the group has
    // usable codes of its own and this is not one of them, so the answer is empty.
    QTest::newRow("filter: valid for the company but not configured")
        << Codigos{310102} << 310101LL << 1LL << 310103LL << Codigos{} << "";
    QTest::newRow("filter: a fallback code")
        << Codigos{} << 0LL << 1LL << 310103LL << Codigos{310103} << "0";
    QTest::newRow("filter: twelve digits")
        << Codigos{} << 0LL << 1LL << kContaLonga << Codigos{kContaLonga} << "0";
    QTest::newRow("filter: inactive code")
        << Codigos{} << 0LL << 1LL << 310190LL << Codigos{} << "";
    QTest::newRow("filter: not a financial code")
        << Codigos{} << 0LL << 1LL << 310195LL << Codigos{} << "";
    QTest::newRow("filter: another company's code")
        << Codigos{} << 0LL << 1LL << 310150LL << Codigos{} << "";
}

void TstConsultasClassificacao::contasValidas() {
    QFETCH(Codigos, configurados);
    QFETCH(qlonglong, doGrupo);
    QFETCH(qlonglong, empresa);
    QFETCH(qlonglong, filtro);
    QFETCH(Codigos, codigos);
    QFETCH(QString, mensagem);
    materiais();
    contas();
    // Ids run from 1 for the configured rows, well away from the 99 given to the other group's row
    // below. Duplicate codes in the list therefore still get different keys.
    int id = 1;
    for (qlonglong c : configurados)
        exec(QStringLiteral("INSERT INTO vorta_mat.grupo_objeto_empenho (id_grupo_objeto_empenho, "
                            "codigo_familia, codigo_grupo, codigo_empenho) VALUES (?, 10, 1, ?)"),
             {id++, c});
    // Writes null explicitly when the data row has 0, so that a 0 is never stored as if it were a
    // commitment code.
    exec(QStringLiteral("UPDATE vorta_mat.grupo SET codigo_empenho = ? WHERE codigo_familia = 10 "
                        "AND codigo_grupo = 1"),
         {doGrupo ? QVariant(doGrupo) : QVariant()});
    // Another group's configuration changes nothing here.
    exec(
        QStringLiteral("INSERT INTO vorta_mat.grupo_objeto_empenho (id_grupo_objeto_empenho, "
                       "codigo_familia, codigo_grupo, codigo_empenho) VALUES (99, 10, 3, 310103)"));

    // The filter is passed only when the data row has one. An empty optional asks for the whole
    // list.
    const QList<ContaValida> rows =
        Q_Verifica_conta_contabil(empresa, 10, 1, filtro ? std::optional(filtro) : std::nullopt);
    Codigos got;
    for (const ContaValida& r : rows) {
        got << r.codigo;
        // The mark is checked on every row, so a list mixing configured and fallback codes would
        // fail.
        QCOMPARE(r.mensagem, mensagem);
        QVERIFY2(!r.descricao.isEmpty(), qPrintable(QString::number(r.codigo)));
    }
    // Compares order as well as content, which is what pins the branch's own codes ahead of the
    // head office's.
    QCOMPARE(got, codigos);
}

void TstConsultasClassificacao::contaContabil_data() {
    QTest::addColumn<qlonglong>("empenho");
    QTest::addColumn<qlonglong>("empresa");
    // This is the key of the account row, not its number. Only the key can tell apart accounts
    // that share a number, such as 10 and 11.
    QTest::addColumn<qlonglong>("conta"); // codigo_conta_contabil, 0: none
    QTest::addColumn<int>("centroCusto");
    QTest::addColumn<qlonglong>("objetos");
    QTest::addColumn<QVariant>("objeto");
    QTest::addColumn<QString>("descricao");

    const QVariant nenhum;
    QTest::newRow("no allowed cost object") << 310101LL << 1LL << 2LL << 1 << 0LL << nenhum << "";
    // With exactly one linked object the answer already carries its code and description. With
    // none or several, as in the rows before and after, both stay empty and only the count is
    // reported.
    QTest::newRow("exactly one allowed cost object")
        << 310102LL << 1LL << 3LL << 1 << 1LL << QVariant(1010LL) << "Manutenção Central";
    QTest::newRow("several allowed cost objects")
        << 310103LL << 1LL << 4LL << 1 << 2LL << nenhum << "";
    QTest::newRow("without cost centre") << kContaLonga << 1LL << 7LL << 0 << 0LL << nenhum << "";
    QTest::newRow("branch sees the head office's account")
        << 310102LL << 2LL << 3LL << 1 << 1LL << QVariant(1010LL) << "Manutenção Central";
    // 310170 is account 10 in company 1 and account 11 in company 2. Seen from the branch, 11 must
    // win, which also brings its cost centre flag 1 and the object 2020.
    QTest::newRow("branch: its own account before the head office's")
        << 310170LL << 2LL << 11LL << 1 << 1LL << QVariant(2020LL) << "Filial";
    QTest::newRow("head office: its own account")
        << 310170LL << 1LL << 10LL << 0 << 0LL << nenhum << "";
    // Accounts 12 and 14 share the number 310180. Account 12 is the parent of 13, so leaf account
    // 14 answers, with its linked object 1020.
    QTest::newRow("leaf before synthetic of the same number")
        << 310180LL << 1LL << 14LL << 1 << 1LL << QVariant(1020LL) << "Obras";
    // Visibility runs one way: company 2 sees the accounts of company 1, but 310160 belongs to
    // company 2 and stays hidden from the head office.
    QTest::newRow("head office does not see the branch's accounts")
        << 310160LL << 1LL << 0LL << 0 << 0LL << nenhum << "";
    QTest::newRow("code without ledger account")
        << 310199LL << 1LL << 0LL << 0 << 0LL << nenhum << "";
    QTest::newRow("unknown code") << 999LL << 1LL << 0LL << 0 << 0LL << nenhum << "";
}

void TstConsultasClassificacao::contaContabil() {
    QFETCH(qlonglong, empenho);
    QFETCH(qlonglong, empresa);
    QFETCH(qlonglong, conta);
    QFETCH(int, centroCusto);
    QFETCH(qlonglong, objetos);
    QFETCH(QVariant, objeto);
    QFETCH(QString, descricao);
    materiais();
    contas();
    const ContaContabil c = Q_ContaContabil(empenho, empresa);
    QCOMPARE(c.encontrada, conta != 0);
    // The raw record must be empty exactly when no account was found, so that a caller holding
    // only the record can draw the same conclusion.
    QCOMPARE(c.registro.isEmpty(), conta == 0);
    if (!c.encontrada)
        return;
    QCOMPARE(c.codigoEmpenho, empenho);
    QCOMPARE(c.conta, empenho);
    QCOMPARE(c.codigoContaContabil, conta);
    QCOMPARE(c.possuiCentroCusto, centroCusto);
    QCOMPARE(c.possuiObjetoCusto, objetos);
    // Nullness is compared before the value, because toLongLong turns a null into 0 and would hide
    // the difference.
    QCOMPARE(c.codigoObjetoCusto.isNull(), objeto.isNull());
    if (!objeto.isNull())
        QCOMPARE(c.codigoObjetoCusto.toLongLong(), objeto.toLongLong());
    QCOMPARE(c.descricao, descricao);
    // The record the save check reads.
    QCOMPARE(c.registro.value(QStringLiteral("codigo_conta_contabil")).toLongLong(), conta);
    // The same facts are read again by column name. Whoever takes the record instead of the struct
    // depends on these names, so renaming a column in the query breaks this part even if the
    // struct stays right.
    QCOMPARE(c.registro.value(QStringLiteral("possui_objeto_custo")).toLongLong(), objetos);
    QCOMPARE(c.registro.value(QStringLiteral("possui_centro_custo")).toInt(), centroCusto);
    QCOMPARE(c.registro.value(QStringLiteral("codigo_empenho")).toLongLong(), empenho);
    QCOMPARE(c.registro.isNull(QStringLiteral("codigo_objeto_custo")), objeto.isNull());
}

void TstConsultasClassificacao::codigosDeCadastro_data() {
    QTest::addColumn<bool>("deEmpenho");
    QTest::addColumn<qlonglong>("codigo");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("ativo");
    QTest::addColumn<QString>("descricao");

    QTest::newRow("active commitment") << true << 310102LL << true << true << "Material Elétrico";
    QTest::newRow("twelve-digit commitment")
        << true << kContaLonga << true << true << "Conta de Doze Dígitos";
    // An inactive code is reported as existing but without its description, although the table
    // holds one. Only the existe flag separates it from an unknown code.
    QTest::newRow("inactive commitment") << true << 310190LL << true << false << "";
    QTest::newRow("unknown commitment") << true << 999LL << false << false << "";
    QTest::newRow("active cost object") << false << 1020LL << true << true << "Obras";
    // A null flag counts as active; only an explicit 0 switches a cost object off.
    QTest::newRow("cost object with null flag") << false << 3010LL << true << true << "Frota";
    QTest::newRow("inactive cost object") << false << 1030LL << true << false << "";
    QTest::newRow("unknown cost object") << false << 9LL << false << false << "";
}

void TstConsultasClassificacao::codigosDeCadastro() {
    QFETCH(bool, deEmpenho);
    QFETCH(qlonglong, codigo);
    QFETCH(bool, existe);
    QFETCH(bool, ativo);
    QFETCH(QString, descricao);
    contas();
    // Both reads return the same type, so one set of expectations serves commitments and cost
    // objects.
    const CodigoCadastro c = deEmpenho ? empenho(codigo) : objetoCusto(codigo);
    QCOMPARE(c.existe, existe);
    QCOMPARE(c.ativo, ativo);
    QCOMPARE(c.descricao, descricao);
}

void TstConsultasClassificacao::permissaoEmpenho_data() {
    QTest::addColumn<QVariant>("valor"); // of the user's employee record; invalid: no record
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<bool>("pode");

    QTest::newRow("allowed") << QVariant(1) << "DEMO" << true;
    // The user name is compared without regard to case here, unlike the group permission in
    // validacao, which is matched as stored.
    QTest::newRow("user name in another case") << QVariant(1) << "Demo" << true;
    QTest::newRow("not allowed") << QVariant(0) << "DEMO" << false;
    // A typed null is a valid QVariant, so the test below inserts a record with a NULL flag. The
    // plain QVariant() of the next row is invalid and inserts no record at all.
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::Int)) << "DEMO" << false;
    QTest::newRow("no employee record") << QVariant() << "DEMO" << false;
}

void TstConsultasClassificacao::permissaoEmpenho() {
    QFETCH(QVariant, valor);
    QFETCH(QString, usuario);
    QFETCH(bool, pode);
    const QString insert =
        QStringLiteral("INSERT INTO vorta_rh.funcionario (codigo_funcionario, nome, username, "
                       "alterar_empenho_solicit_compra) VALUES (?, ?, ?, ?)");
    // Another user's right never counts.
    exec(insert, {5, "Outro", "OUTRO", 1});
    if (valor.isValid()) {
        // Stored in lower case while most rows ask for "DEMO", so even the plain allowed case
        // needs the comparison to ignore case.
        exec(insert, {10, "Mariana", "demo", valor});
        // A second record of the same user: the lowest employee code decides.
        exec(insert, {20, "Mariana (antigo)", "DEMO", valor.toInt() == 1 ? 0 : 1});
    }
    QCOMPARE(podeAlterarEmpenho(usuario), pode);
}

// ---- stock figures ---------------------------------------------------------------------

void TstConsultasClassificacao::figurasEstoque_data() {
    QTest::addColumn<qlonglong>("material");
    QTest::addColumn<qlonglong>("almoxarifado");
    // The nine figures are in the order of FigurasEstoque::colunas(). The fourth and fifth are the
    // issues of the current and the previous month. The sixth is the average of the three months
    // before the current one: (7 + 0 + 2) / 3 = 3. These three are the same for both warehouses,
    // as they cover the whole company.
    QTest::addColumn<QList<double>>("figuras");

    // Warehouse 0: the default warehouse's record (1): 50 in, 5 + 7 + 2 out.
    QTest::newRow("default warehouse")
        << 100LL << 0LL << QList<double>{36, 10, 100, 5, 7, 3, 6.5, 6, 13.75};
    // Warehouse 2: its inactive record gives way to the material's limits.
    QTest::newRow("typed warehouse")
        << 100LL << 2LL << QList<double>{20, 1, 1000, 5, 7, 3, 2.5, 6, 13.75};
    // Material 103 has no stock record, so its limits are the 1 and 1000 of the material row.
    QTest::newRow("material without movements")
        << 103LL << 0LL << QList<double>{0, 1, 1000, 0, 0, 0, 0, 0, 0};
    QList<double> zeros(9, 0.0);
    QTest::newRow("material code 0") << 0LL << 0LL << zeros;
    QTest::newRow("unknown material") << 999LL << 0LL << zeros;
    // With no warehouse typed and none on the material, even the limits are 0, although the
    // material row holds 1 and 1000.
    QTest::newRow("material without default warehouse") << 101LL << 0LL << zeros;
}

void TstConsultasClassificacao::figurasEstoque() {
    QFETCH(qlonglong, material);
    QFETCH(qlonglong, almoxarifado);
    QFETCH(QList<double>, figuras);
    materiais();
    // The fixture gives every material default warehouse 1, so the case without a default has to
    // be made here.
    exec(QStringLiteral("UPDATE vorta_mat.material SET codigo_almoxarifado = NULL WHERE "
                        "codigo_material = 101"));
    // Today is read from the database's clock, and both the fixture dates and the date given to
    // figurasEstoque derive from it. Taking some of them from the client could put them in
    // different months around midnight.
    const QDateTime agora = db().scalar(QStringLiteral("SELECT sysdate()")).toDateTime();
    const QDate hoje = agora.date();
    const QDate inicioMes(hoje.year(), hoje.month(), 1);
    const QDate mesAnterior = inicioMes.addMonths(-1).addDays(14);
    const QDate tresMeses = inicioMes.addMonths(-3).addDays(9);
    const QDate antigo = inicioMes.addMonths(-6);

    const QString mov = QStringLiteral(
        "INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, codigo_material, "
        "codigo_almoxarifado, codigo_empresa, data, tipo, quantidade, valor_unitario) VALUES (?, "
        "?, ?, ?, ?, ?, ?, ?)");
    const QVariant nulo;
    int id = 1;
    // Numbers the movements itself and leaves the unit value null, so the calls below show only
    // what matters: material, warehouse, company, date, direction and quantity.
    auto movimento = [&](qlonglong m, int almox, int empresa, const QDate& d, const char* tipo,
                         double qtde) {
        exec(mov, {id++, m, almox, empresa, ts(QDateTime(d, QTime(0, 0))), tipo, qtde, nulo});
    };
    // Six months back, the entry raises the stock but lies outside the months of the average. The
    // balance of warehouse 1 becomes 50 - 5 - 7 - 2 = 36.
    movimento(100, 1, 1, antigo, "E", 50);
    movimento(100, 1, 1, inicioMes, "S", 5);
    movimento(100, 1, 1, mesAnterior, "S", 7);
    // Falls in the earliest of the three averaged months. The month between this one and the
    // previous has no issue and still counts in the divisor.
    movimento(100, 1, 1, tresMeses, "S", 2);
    // The only movement of material 100 in warehouse 2, so the balance there is 20.
    movimento(100, 2, 1, antigo, "E", 20);
    // Another company's issues count in neither consumption.
    movimento(100, 3, 3, mesAnterior, "S", 3);
    // If these issues of company 3 were counted, the current month would show 9 instead of 5 and
    // the previous one 10 instead of 7.
    movimento(100, 3, 3, inicioMes, "S", 4);
    // Another material.
    movimento(105, 1, 1, inicioMes, "S", 8);

    const QString req = QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
        "codigo_empresa, data, codigo_material, quantidade, codigo_almoxarifado, aprovado) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?)");
    const QString dia = ts(QDateTime(hoje, QTime(0, 0)));
    // "P" and "S" both count as pending: 4 here and 2.5 in the next row make the 6.5 of the
    // default case. With warehouse 2 typed only the 2.5 is left, since the pending quantity
    // follows the warehouse.
    exec(req, {2025, 1, 1, dia, 100, 4, 1, "P"});
    exec(req, {2025, 2, 1, dia, 100, 2.5, 2, "S"});
    exec(req, {2025, 3, 1, dia, 100, 9, 1, "N"});  // refused
    exec(req, {2025, 4, 3, dia, 100, 11, 1, "P"}); // another company
    exec(req, {2025, 5, 1, dia, 100, 13, 1, "P"}); // the requisition being edited
    exec(req, {2025, 6, 1, dia, 105, 17, 1, "P"}); // another material

    // Three orders in three situations, dated so that the "C" order is the latest. Going by date
    // alone would take the last price from it.
    exec(QStringLiteral(
             "INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, "
             "codigo_empresa, data, situacao) VALUES (2025, 1, 1, ?, 'F'), (2025, 2, 1, ?, 'A'), "
             "(2025, 3, 1, ?, 'C')"),
         {ts(QDateTime(antigo, QTime(0, 0))), ts(QDateTime(mesAnterior, QTime(0, 0))),
          ts(QDateTime(inicioMes, QTime(0, 0)))});
    // The open quantity is ordered minus received: 10 - 10 = 0 for the first order and 10 - 4 = 6
    // for the second. The third order adds neither its 5 nor its price of 99, so the last price is
    // 13.75 from the second, which is newer than the first with 12.5.
    exec(QStringLiteral(
        "INSERT INTO vorta_mat.item_ordem_compra (id_item_ordem_compra, ano_ordem_compra, "
        "numero_ordem_compra, codigo_material, quantidade, quantidade_recebida, valor_unitario) "
        "VALUES (1, 2025, 1, 100, 10, 10, 12.5), (2, 2025, 2, 100, 10, 4, 13.75), "
        "(3, 2025, 3, 100, 5, 0, 99)"));

    ParametrosFiguras p;
    p.codigoMaterial = material;
    p.codigoAlmoxarifado = almoxarifado;
    p.dataSolicitacao = QDateTime(hoje, QTime(0, 0));
    p.codigoEmpresa = 1;
    p.anoSolicitacao = 2025;
    // Together with the year this names requisition 2025/5, which must leave its own quantity out.
    // With it the pending figure would be 19.5 instead of 6.5.
    p.numeroSolicitacao = 5;
    const FigurasEstoque f = ConsultasClassificacao::figurasEstoque(p);
    const QList<double> got = f.valores();
    // The sizes are compared first, because the loop reads both lists by the same index.
    QCOMPARE(got.size(), figuras.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(qAbs(got.at(i) - figuras.at(i)) < 1e-9,
                 qPrintable(FigurasEstoque::colunas().at(i) + QStringLiteral(": ") +
                            QString::number(got.at(i))));
}

void TstConsultasClassificacao::formatoDasFiguras() {
    // The figures are formatted with the default locale, so it is set here to get the Brazilian
    // separators.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(formataFigura(1234567.891), QStringLiteral("1.234.567,89"));
    QCOMPARE(formataFigura(2.0 / 3.0), QStringLiteral("0,67"));
    QCOMPARE(formataFigura(-12.5), QStringLiteral("-12,50"));
    QCOMPARE(formataFigura(0), QStringLiteral("0,00"));
    QVERIFY(figuraZerada(formataFigura(0)));
    // The zero test works on the formatted text: 0.001 is shown as 0,00 and counts as zero, while
    // 0.01 is shown as 0,01 and does not.
    QVERIFY(figuraZerada(formataFigura(0.001)));
    QVERIFY(!figuraZerada(formataFigura(0.01)));
    FigurasEstoque f;
    f.qtdeSolicitacaoPendente = 4;
    f.precoUltimaCompra = 13.75;
    // The fields not set stay at zero. The two that are set land in the seventh and the ninth
    // place, which pins the order of the texts.
    QCOMPARE(f.textos(), (QStringList{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "4,00",
                                      "0,00", "13,75"}));
    QLocale::setDefault(QLocale::c());
    // The C locale swaps the two separators. The zero test below must therefore recognise 0.00 as
    // well as 0,00.
    QCOMPARE(formataFigura(1234.5), QStringLiteral("1,234.50"));
    QVERIFY(figuraZerada(formataFigura(0)));
}

// ---- lookups ---------------------------------------------------------------------------

void TstConsultasClassificacao::pesquisaDeMaterial_data() {
    QTest::addColumn<bool>("baixa");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<qlonglong>("almoxarifado"); // 0: the edit is empty
    QTest::addColumn<Codigos>("codigos");        // by name
    QTest::addColumn<QString>("usuario");        // who GRUPO_USUARIO grants (DEMO is connected)

    // 103 PORCA SEM ESTOQUE, 100 PARAFUSO M8 (blocked, then released), 101 CHAPA SOB MEDIDA
    // (direct application), 104 REBITE, 106 AMOSTRA (blocked by its latest entry).
    QTest::newRow("type 1: no direct application")
        << false << 1 << 0LL << Codigos{100, 103, 104} << "DEMO";
    // A warehouse is given but not applied, because this is not a write-off: 101, 103 and 104 have
    // no record in warehouse 2 and are still listed. The order is by name, so CHAPA comes before
    // PARAFUSO.
    QTest::newRow("type 2: direct application too")
        << false << 2 << 2LL << Codigos{101, 100, 103, 104} << "DEMO";
    // A write-off lists only what has a stock record in the warehouse. Warehouse 1 holds 100, 101,
    // 102, 104 and 106; 102 falls out through its inactive group and 106 through its block.
    QTest::newRow("write-off: the warehouse's stock records")
        << true << 2 << 1LL << Codigos{101, 100, 104} << "DEMO";
    QTest::newRow("write-off, type 1") << true << 1 << 1LL << Codigos{100, 104} << "DEMO";
    // Material 100 is found here through its inactive record, and 105, the other one in warehouse
    // 2, is granted only to OUTRO.
    QTest::newRow("write-off, other warehouse") << true << 2 << 2LL << Codigos{100} << "DEMO";
    // Without a warehouse a write-off lists nothing, rather than the records of all warehouses.
    QTest::newRow("write-off without warehouse: nothing")
        << true << 2 << 0LL << Codigos{} << "DEMO";
    // Compared as stored, as the material's exit and the item's save check compare it.
    QTest::newRow("granted to the user name in lower case: nothing")
        << false << 2 << 2LL << Codigos{} << "demo";
}

void TstConsultasClassificacao::pesquisaDeMaterial() {
    QFETCH(bool, baixa);
    QFETCH(int, tipo);
    QFETCH(qlonglong, almoxarifado);
    QFETCH(Codigos, codigos);
    QFETCH(QString, usuario);
    materiais();
    // Hands DEMO's permissions to the name in the data row. For "demo" the connected user is left
    // without any, since the names are compared with case.
    exec(QStringLiteral("UPDATE vorta_mat.grupo_usuario SET usuario = ? WHERE usuario = 'DEMO'"),
         {usuario});
    const QString hist = QStringLiteral(
        "INSERT INTO vorta_mat.historico_bloqueio_material (id_historico_bloqueio_material, "
        "codigo_material, data, tipo) VALUES (?, ?, ?, ?)");
    // By date, not by id: 100's release is dated after its block.
    exec(hist, {2, 100, "2024-01-10 00:00:00", "B"});
    // The release has the lower id but the later date. Going by the highest id would take the
    // block for the current state and hide material 100.
    exec(hist, {1, 100, "2024-03-01 00:00:00", "D"});
    exec(hist, {3, 106, "2024-01-10 00:00:00", "D"});
    // The reverse of material 100: here the block is the latest entry, so 106 is missing from
    // every expected list.
    exec(hist, {4, 106, "2024-02-10 00:00:00", "B"});
    const Pesquisa p =
        pesquisaMaterial(baixa, tipo, almoxarifado ? std::optional(almoxarifado) : std::nullopt);
    QCOMPARE(linhasDaPesquisa(p), codigos);
}

void TstConsultasClassificacao::pesquisaDeEmpenho_data() {
    QTest::addColumn<bool>("unificado");
    QTest::addColumn<qlonglong>("empresa");
    QTest::addColumn<Codigos>("codigos"); // by code

    // One code comes from the group itself and one from its table, as in contasValidas, and the
    // lookup has to join them in the same way.
    QTest::newRow("unified chart: the group's configured codes")
        << true << 1LL << Codigos{310101, 310102};
    // Neither configured code belongs to company 3, so the lookup falls back to that company's
    // only code.
    QTest::newRow("unified chart, company without them: the company's codes")
        << true << 3LL << Codigos{310150};
    // Without the unified chart neither the company nor the ledger plays a part. The synthetic
    // 310100 and the account-less 310199 are listed, and only the inactive 310190 and the
    // non-financial 310195 are left out.
    QTest::newRow("otherwise every active financial code")
        << false << 3LL << Codigos{310100, 310101, 310102, 310103, 310150,
                                   310160, 310170, 310180, 310199, kContaLonga};
}

void TstConsultasClassificacao::pesquisaDeEmpenho() {
    QFETCH(bool, unificado);
    QFETCH(qlonglong, empresa);
    QFETCH(Codigos, codigos);
    materiais();
    contas();
    exec(QStringLiteral("INSERT INTO vorta_mat.grupo_objeto_empenho (id_grupo_objeto_empenho, "
                        "codigo_familia, codigo_grupo, codigo_empenho) VALUES (1, 10, 1, 310102)"));
    exec(QStringLiteral("UPDATE vorta_mat.grupo SET codigo_empenho = 310101 WHERE codigo_grupo = "
                        "1"));
    // The sort is then changed to the code column, so that the expected lists can be written in
    // ascending order.
    Pesquisa p = pesquisaEmpenho(unificado, empresa, 10, 1);
    p.campoOrdem = QStringLiteral("Código");
    QCOMPARE(linhasDaPesquisa(p), codigos);
    // The lookup offers what the valid-codes check accepts.
    if (unificado) {
        // The check is asked for the same company and group and its codes are sorted before
        // comparing, since only the set must agree with the lookup, not the order.
        Codigos validos;
        for (const ContaValida& c : Q_Verifica_conta_contabil(empresa, 10, 1))
            validos << c.codigo;
        std::sort(validos.begin(), validos.end());
        QCOMPARE(validos, codigos);
    }
}

void TstConsultasClassificacao::pesquisaDeObjetoCusto_data() {
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<qlonglong>("conta"); // 0: not restricted
    QTest::addColumn<Codigos>("codigos");

    // 1010 is both the employee's own cost object and a linked one, yet it appears once. The
    // linked 1030 is inactive and left out.
    QTest::newRow("own and linked, active only") << "DEMO" << 0LL << Codigos{1010, 1020, 2020};
    QTest::newRow("user name in another case") << "demo" << 0LL << Codigos{1010, 1020, 2020};
    // The restriction narrows the user's list and adds nothing to it: account 4 allows 1010 and
    // 1020, so 2020 drops out.
    QTest::newRow("restricted to the account's") << "DEMO" << 4LL << Codigos{1010, 1020};
    QTest::newRow("another user") << "OUTRO" << 0LL << Codigos{1020};
    QTest::newRow("no employee record") << "NINGUEM" << 0LL << Codigos{};
}

void TstConsultasClassificacao::pesquisaDeObjetoCusto() {
    QFETCH(QString, usuario);
    QFETCH(qlonglong, conta);
    QFETCH(Codigos, codigos);
    contas();
    // OUTRO has no cost object of his own, so his result can only come from the links inserted
    // next.
    exec(QStringLiteral("INSERT INTO vorta_rh.funcionario (codigo_funcionario, nome, username, "
                        "codigo_objeto_custo) VALUES (10, 'Mariana', 'DEMO', 1010), (11, 'Outro', "
                        "'OUTRO', NULL)"));
    exec(QStringLiteral("INSERT INTO vorta_ger.objeto_custo_funcionario (codigo_objeto_custo, "
                        "codigo_funcionario) VALUES (1010, 10), (1020, 10), (1030, 10), (2020, "
                        "10), (1020, 11)"));
    Pesquisa p = pesquisaObjetoCusto(usuario, conta ? std::optional(conta) : std::nullopt);
    // Sorts by code, because linhasDaPesquisa compares the rows in the order they come.
    p.campoOrdem = QStringLiteral("Código");
    QCOMPARE(linhasDaPesquisa(p), codigos);
}

// Supplies main(). The class is declared in this source file and not in a header, so the generated
// moc code has to be included below it.
QTEST_MAIN(TstConsultasClassificacao)
#include "tst_consultasclassificacao.moc"
