/*
 * Builds and runs the SQL that classifies a requisition item: its material, accounting code, cost
 * object and stock figures. The texts are constants, some assembled from optional pieces, with
 * named parameters. A typical function gets a new Query from consulta, sets its parameters with
 * bind, opens it and copies the first row into a plain result, so nothing refers to the query
 * after it returns. The pesquisa functions run nothing: they return the text with its values for a
 * lookup to use. No state is kept between calls, and codes pass through codigo so both database
 * backends give the same integers.
 */
#include "ConsultasClassificacao.h"

#include "DatabaseAliases.h"
#include "Field.h"
#include "Query.h"
#include "U_VORTA.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QtMath>

#include <memory>

namespace vorta::ConsultasClassificacao {

namespace {

// ---- material exit

// The optional lines go in by type and warehouse; the name order is the original's, the
// warehouse after it only makes the first row the same on both backends.
const char* const kChecagemEstoque =
    R"(SELECT /*PRG #1598*/ DISTINCT M.CODIGO_FAMILIA, M.CODIGO_GRUPO, M.CODIGO_MATERIAL,
       A.CODIGO_ALMOXARIFADO, COALESCE(M.APLICACAO_DIRETA, 0) AS APLICACAO_DIRETA,
       M.TIPO_MATERIAL, M.NOME
  FROM VORTA_MAT.ESTOQUE E
  JOIN VORTA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
  LEFT JOIN VORTA_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO
  JOIN VORTA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL
  JOIN VORTA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO
 WHERE M.CODIGO_MATERIAL = :COD_MATERIAL
   AND G.ATIVO = 1)";
// Added only for kTipoEstoque. A null flag counts as 0, so a material where it was never filled in
// stays in the result.
const char* const kChecagemEstoqueTipoEstoque = "   AND COALESCE(M.APLICACAO_DIRETA, 0) = 0";
// The parameter exists only when this line is in the text, so sqlChecagemEstoque and the bind in
// checagemEstoque must decide on the same condition.
const char* const kChecagemEstoqueAlmoxarifado =
    "   AND E.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO";
// Goes last, after the optional conditions. Both columns must stay in the select list, because
// PostgreSQL refuses to order a SELECT DISTINCT by an expression that is not selected.
const char* const kChecagemEstoqueOrdem = " ORDER BY M.NOME, A.CODIGO_ALMOXARIFADO";

// GRUPO_USUARIO holds the database user as db_user() gives it; the item's save check compares
// it the same way, so a material the exit takes is never refused at save for its user.
const char* const kValidacao = R"(SELECT /*PRG #1597*/ M.CODIGO_MATERIAL
  FROM VORTA_MAT.MATERIAL M
  JOIN VORTA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO
 WHERE M.CODIGO_MATERIAL = :COD_MATERIAL
   AND G.ATIVO = 1
   AND EXISTS (SELECT 1
                 FROM VORTA_MAT.GRUPO_USUARIO GU
                WHERE GU.CODIGO_FAMILIA = G.CODIGO_FAMILIA
                  AND GU.CODIGO_GRUPO = G.CODIGO_GRUPO
                  AND GU.USUARIO = TRIM(db_user())
                  AND GU.SOLICITA_COMPRA = 1))";

// An aggregate without GROUP BY gives one row even when nothing matches, which is why Q_Checagem
// reads the counter without testing for an empty result.
const char* const kChecagem = R"(SELECT /*PRG #1598*/ COUNT(*) AS CONTADOR
  FROM VORTA_MAT.GRUPO_OBJETO_EMPENHO
 WHERE CODIGO_FAMILIA = :CODIGO_FAMILIA
   AND CODIGO_GRUPO = :CODIGO_GRUPO)";

// Outer joins: a material without identification still gets its descriptions, and reads as
// not released for purchase.
const char* const kPesquisaMaterial = R"(SELECT /*PRG #1598*/ M.CODIGO_MATERIAL, M.NOME AS MATERIAL,
       M.CODIGO_FAMILIA, M.CODIGO_GRUPO, M.CODIGO_UNIDADE_MEDIDA,
       F.NOME AS FAMILIA, G.NOME AS GRUPO, G.ATIVO AS GRUPO_ATIVO,
       U.DESCRICAO AS UNIDADE_MEDIDA, COALESCE(I.COMPRA, 0) AS EFETUA_COMPRA
  FROM VORTA_MAT.MATERIAL M
  LEFT JOIN VORTA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA
  LEFT JOIN VORTA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO
  LEFT JOIN VORTA_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA
  LEFT JOIN VORTA_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO
 WHERE M.CODIGO_MATERIAL = :material)";

// Has no condition and no parameter: utilizaLeadTime takes the first row of the configuration
// table.
const char* const kUtilizaLeadTime =
    R"(SELECT /*PRG #1598*/ UTILIZA_LEAD_TIME FROM VORTA.CONFIG_VORTA)";

// A null lead time reads as 0, the same answer Q_Lead_Time gives for a material that does not
// exist.
const char* const kLeadTime = R"(SELECT /*PRG #1598*/ COALESCE(M.LEAD_TIME, 0) AS LEAD_TIME
  FROM VORTA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :material)";

// Unlike the flags in the other statements, these codes have no COALESCE; a null one becomes 0
// later, in codigo.
const char* const kFamiliaGrupo = R"(SELECT /*PRG #1598*/ codigo_familia, codigo_grupo
  FROM vorta_mat.material
 WHERE codigo_material = :cod_material)";

const char* const kTipoMaterial =
    R"(SELECT /*PRG #1598*/ COALESCE(APLICACAO_DIRETA, 0) AS APLICACAO_DIRETA, TIPO_MATERIAL
  FROM VORTA_MAT.Material
 WHERE CODIGO_MATERIAL = :cod_material)";

// ---- accounting codes

// A code belongs to the company when a leaf ledger account of the company, or of the company
// it is a branch of, carries it. The leaf test is written out (no child account: what
// pkg_conta_contabil_possui_filhos counts): the fallback runs it for every account of the
// company, where a routine call per account would cost more than the rest of the statement.
// As a test of one code (%1 its column), for the few configured codes:
const char* const kPertence = R"(EXISTS (SELECT 1
                 FROM VORTA_FIS.CONTA_CONTABIL C
                WHERE C.CONTA = %1
                  AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA
                       OR C.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA
                                                 FROM VORTA_FIS.FILIAL FI
                                                WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))
                  AND NOT EXISTS (SELECT 1
                                    FROM VORTA_FIS.CONTA_CONTABIL CF
                                   WHERE CF.CODIGO_CONTA_CONTABIL_PAI = C.CODIGO_CONTA_CONTABIL)))";
// and as one set, built once, for the fallback that reads every code of the company:
const char* const kDaEmpresa = R"((SELECT C.CONTA
                 FROM VORTA_FIS.CONTA_CONTABIL C
                WHERE (C.CODIGO_EMPRESA = :CODIGO_EMPRESA
                       OR C.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA
                                                 FROM VORTA_FIS.FILIAL FI
                                                WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))
                  AND NOT EXISTS (SELECT 1
                                    FROM VORTA_FIS.CONTA_CONTABIL CF
                                   WHERE CF.CODIGO_CONTA_CONTABIL_PAI = C.CODIGO_CONTA_CONTABIL)))";

// The configured codes of the family and group: those of GRUPO_OBJETO_EMPENHO and the group's
// own (each must be a commitment: the caller reads them from EMPENHO).
const char* const kConfigurados = R"((SELECT GOE.CODIGO_EMPENHO
                 FROM VORTA_MAT.GRUPO_OBJETO_EMPENHO GOE
                WHERE GOE.CODIGO_FAMILIA = :CODIGO_FAMILIA
                  AND GOE.CODIGO_GRUPO = :CODIGO_GRUPO
               UNION
               SELECT G.CODIGO_EMPENHO
                 FROM VORTA_MAT.GRUPO G
                 JOIN VORTA_MAT.FAMILIA FA ON FA.CODIGO_FAMILIA = G.CODIGO_FAMILIA
                WHERE G.CODIGO_FAMILIA = :CODIGO_FAMILIA
                  AND G.CODIGO_GRUPO = :CODIGO_GRUPO
                  AND G.CODIGO_EMPENHO IS NOT NULL))";

// The union of the valid codes: every active financial code of the company ("0") when no
// configured code belongs to it, and the configured codes that belong to it ("1").
QString uniaoContasValidas() {
    // The two halves exclude each other. With 10 and 20 configured and only 10 belonging to the
    // company, the first half is empty and the second gives 10 with '1'; if neither belongs, the
    // second is empty and the first gives the general list with '0'. ATIVO and
    // TIPO_EMPENHO_FINANCEIRO are tested in the first half only. The column names come from the
    // first SELECT, so outer statements must quote "DESCRIÇÃO" and "CÓDIGO" exactly. The
    // four-argument arg replaces in one pass and does not look for markers in the inserted text.
    const QString pertence = QString::fromUtf8(kPertence);
    // The group's test does not depend on the row: both databases evaluate it once.
    return QStringLiteral("SELECT E.DESCRICAO AS \"DESCRIÇÃO\", E.CODIGO_EMPENHO AS \"CÓDIGO\", "
                          "'0' AS mensagem\n"
                          "  FROM VORTA_GER.EMPENHO E\n"
                          " WHERE NOT EXISTS (SELECT 1\n"
                          "                     FROM VORTA_GER.EMPENHO K\n"
                          "                    WHERE K.CODIGO_EMPENHO IN %2\n"
                          "                      AND %3)\n"
                          "   AND E.ATIVO = 1\n"
                          "   AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
                          "   AND E.CODIGO_EMPENHO IN %1\n"
                          "UNION\n"
                          "SELECT E.DESCRICAO, E.CODIGO_EMPENHO, '1'\n"
                          "  FROM VORTA_GER.EMPENHO E\n"
                          " WHERE E.CODIGO_EMPENHO IN %2\n"
                          "   AND %4")
        .arg(QString::fromUtf8(kDaEmpresa), QString::fromUtf8(kConfigurados),
             pertence.arg(QStringLiteral("K.CODIGO_EMPENHO")),
             pertence.arg(QStringLiteral("E.CODIGO_EMPENHO")));
}

// Codes of a leaf account of the company itself before those seen through its head office.
const char* const kOrdemContasValidas = R"( ORDER BY CASE WHEN EXISTS (SELECT 1
                                     FROM VORTA_FIS.CONTA_CONTABIL P
                                    WHERE P.CONTA = Q."CÓDIGO"
                                      AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA
                                      AND NOT EXISTS (SELECT 1
                                                        FROM VORTA_FIS.CONTA_CONTABIL PF
                                                       WHERE PF.CODIGO_CONTA_CONTABIL_PAI = P.CODIGO_CONTA_CONTABIL))
               THEN 0 ELSE 1 END,
          Q."CÓDIGO")";

// leCodigo runs this statement and the next one, so both must return a column called ativo and
// take exactly one parameter.
const char* const kEmpenho = "SELECT /*PRG #1598*/ Codigo_Empenho, ativo FROM VORTA_GER.Empenho\n"
                             "WHERE Codigo_Empenho = :empenho";
const char* const kObjetoCusto =
    "SELECT /*PRG #1598*/ Codigo_Objeto_Custo, ativo FROM VORTA_GER.Objeto_Custo\n"
    "WHERE Codigo_Objeto_Custo = :objeto";

// The company's own account first, then a leaf, then the lowest account code: the row the save
// check reads is the same on both backends.
const char* const kContaContabil =
    R"(SELECT /*PRG #1598*/ X.codigo_empenho, X.possui_centro_custo, X.possui_objeto_custo,
       X.codigo_objeto_custo, X.codigo_conta_contabil, X.conta, OC.descricao
  FROM (SELECT E.codigo_empenho,
               C.possui_centro_custo,
               C.codigo_empresa,
               (SELECT COUNT(*)
                  FROM vorta_fis.conta_contabil_objeto_custo CO
                 WHERE CO.codigo_conta_contabil = C.codigo_conta_contabil) AS possui_objeto_custo,
               CASE WHEN (SELECT COUNT(*)
                            FROM vorta_fis.conta_contabil_objeto_custo CO
                           WHERE CO.codigo_conta_contabil = C.codigo_conta_contabil) = 1
                    THEN (SELECT MIN(CO.codigo_objeto_custo)
                            FROM vorta_fis.conta_contabil_objeto_custo CO
                           WHERE CO.codigo_conta_contabil = C.codigo_conta_contabil)
               END AS codigo_objeto_custo,
               C.codigo_conta_contabil,
               C.conta,
               pkg_conta_contabil_possui_filhos(C.codigo_conta_contabil) AS filhos
          FROM vorta_ger.empenho E
          JOIN vorta_fis.conta_contabil C ON C.conta = E.codigo_empenho
         WHERE E.codigo_empenho = :codigo_empenho
           AND (C.codigo_empresa = :codigo_empresa
                OR C.codigo_empresa IN (SELECT F.codigo_empresa
                                          FROM vorta_fis.filial F
                                         WHERE F.codigo_empresa_filial = :codigo_empresa))) X
  LEFT JOIN vorta_ger.objeto_custo OC ON OC.codigo_objeto_custo = X.codigo_objeto_custo
 ORDER BY CASE WHEN X.codigo_empresa = :codigo_empresa THEN 0 ELSE 1 END,
          CASE WHEN X.filhos = 0 THEN 0 ELSE 1 END,
          X.codigo_conta_contabil
 LIMIT 1)";

// Several rows may match the same three codes; Q_Checagem3 reads the first, so the order by id
// makes the choice stable.
const char* const kChecagem3 = R"(SELECT /*PRG #1598*/ CODIGO_OBJETO_CUSTO
  FROM VORTA_MAT.GRUPO_OBJETO_EMPENHO
 WHERE CODIGO_FAMILIA = :CODIGO_FAMILIA
   AND CODIGO_GRUPO = :CODIGO_GRUPO
   AND CODIGO_EMPENHO = :CODIGO_EMPENHO
 ORDER BY ID_GRUPO_OBJETO_EMPENHO)";

// The user name is compared without regard to case. If more than one employee carries it, the
// lowest employee code decides, since podeAlterarEmpenho reads one row. The quotes keep the alias
// in mixed case on PostgreSQL.
const char* const kPermissaoEmpenho =
    R"(SELECT /*PRG #1598*/ f.alterar_empenho_solicit_compra "Empenho" from vorta_rh.funcionario f
 where UPPER(f.Username) = UPPER(:username)
 order by f.codigo_funcionario)";

// ---- stock figures

// One row per existing material with a default warehouse; the stock record is the given
// warehouse's, or the default's when the warehouse is 0.
const char* const kFigurasEstoque = R"(SELECT /*prg# 1597*/
       estoque_atual_almoxarifado(m.codigo_material,
                                  CASE WHEN :codigo_almoxarifado = 0
                                       THEN COALESCE(e.codigo_almoxarifado, m.codigo_almoxarifado)
                                       ELSE :codigo_almoxarifado END,
                                  sysdate()) AS estoque_atual,
       COALESCE(e.estoque_minimo, m.estoque_minimo) AS estoque_minimo,
       COALESCE(e.estoque_maximo, m.estoque_maximo) AS estoque_maximo,
       saidas(m.codigo_material, first_day(sysdate()), sysdate(), a.codigo_empresa) AS consumo_mes_atual,
       saidas(m.codigo_material, first_day(add_months(sysdate(), -1)),
              last_day(add_months(sysdate(), -1)), a.codigo_empresa) AS consumo_mes_anterior,
       COALESCE(pkg_solicitacao_compra_consumo_medio_trimestre(m.codigo_material, :data_solicitacao,
                                                               a.codigo_empresa), 0) AS consumo_medio_trimestral,
       COALESCE(pkg_solicitacao_compra_quantidade_solicitacao(m.codigo_material, :codigo_almoxarifado,
                                                              :codigo_empresa, :data_solicitacao,
                                                              :ano_solicitacao, :numero_solicitacao), 0) AS qtde_solicitacao_pendente,
       COALESCE(pkg_ordem_compra_quantidade_pendente(m.codigo_material, :codigo_empresa), 0) AS oc_pendente,
       COALESCE(pkg_solicitacao_compra_valor_ultima_compra(m.codigo_material, :data_solicitacao,
                                                           :codigo_empresa), 0) AS preco_ultima_compra
  FROM vorta_mat.material m
  JOIN vorta_mat.almoxarifado a ON a.codigo_almoxarifado = m.codigo_almoxarifado
  LEFT JOIN vorta_mat.estoque e
    ON e.codigo_material = m.codigo_material
   AND e.codigo_almoxarifado = CASE WHEN :codigo_almoxarifado = 0 THEN m.codigo_almoxarifado
                                    ELSE :codigo_almoxarifado END
   AND e.ativo = 1
 WHERE m.codigo_material = :codigo_material)";

// ---- lookups

// Not blocked: the latest block entry by date (the latest id on the same date) is not "B"; no
// entry counts as released.
const char* const kMaterialFiltros = R"( WHERE G.ATIVO = 1
   AND EXISTS (SELECT 1
                 FROM VORTA_MAT.GRUPO_USUARIO GU
                WHERE GU.CODIGO_FAMILIA = M.CODIGO_FAMILIA
                  AND GU.CODIGO_GRUPO = M.CODIGO_GRUPO
                  AND GU.USUARIO = TRIM(db_user())
                  AND GU.SOLICITA_COMPRA = 1)
   AND COALESCE((SELECT H.TIPO
                   FROM VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL H
                  WHERE H.CODIGO_MATERIAL = M.CODIGO_MATERIAL
                  ORDER BY H.DATA DESC, H.ID_HISTORICO_BLOQUEIO_MATERIAL DESC
                  LIMIT 1), 'D') <> 'B'
   AND (:TIPO <> 1 OR COALESCE(M.APLICACAO_DIRETA, 0) = 0))";

// Stops before WHERE and ends with a line break because kMaterialFiltros, which opens with WHERE,
// is joined directly to it. The filters need the aliases M and G, and the warehouse condition of
// pesquisaMaterial needs E.
const char* const kPesquisaMaterialEstoque =
    R"(SELECT /*PRG #1598*/ M.CODIGO_MATERIAL AS "Código", M.NOME AS "Descrição"
  FROM VORTA_MAT.ESTOQUE E
  JOIN VORTA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
  LEFT JOIN VORTA_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO
  JOIN VORTA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL
  JOIN VORTA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO
)";
// The same columns and the same aliases M and G, so kMaterialFiltros fits here too. There is no
// stock table, so a condition on E cannot be added to this one.
const char* const kPesquisaMaterialCadastro =
    R"(SELECT /*PRG #1598*/ M.CODIGO_MATERIAL AS "Código", M.NOME AS "Descrição"
  FROM VORTA_MAT.MATERIAL M
  JOIN VORTA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO
)";

// Depends on neither company nor material group and has no parameters, so pesquisaEmpenho returns
// it without values.
const char* const kPesquisaEmpenhoTodos =
    R"(SELECT /*PRG #1598*/ CODIGO_EMPENHO AS "Código", DESCRICAO AS "Descrição"
  FROM VORTA_GER.EMPENHO
 WHERE ATIVO = 1
   AND TIPO_EMPENHO_FINANCEIRO = 1)";

// A cost object is offered when it is active and either linked to the user's employee record
// through OBJETO_CUSTO_FUNCIONARIO or named in that record itself. One reached both ways appears
// once. The union is wrapped in X so that a single condition can be added for both halves.
const char* const kPesquisaObjetoCusto =
    R"(SELECT /*PRG #1598*/ DISTINCT X."Código", X."Descrição"
  FROM (SELECT OC.CODIGO_OBJETO_CUSTO AS "Código", OC.DESCRICAO AS "Descrição"
          FROM VORTA_GER.OBJETO_CUSTO OC
          JOIN VORTA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO
          JOIN VORTA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO
         WHERE OC.ATIVO = 1
           AND UPPER(F.USERNAME) = UPPER(:USERNAME)
        UNION
        SELECT OC.CODIGO_OBJETO_CUSTO, OC.DESCRICAO
          FROM VORTA_GER.OBJETO_CUSTO OC
          JOIN VORTA_RH.FUNCIONARIO F ON F.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO
         WHERE OC.ATIVO = 1
           AND UPPER(F.USERNAME) = UPPER(:USERNAME)) X)";
// Opens with its own WHERE, which works because the outer SELECT of kPesquisaObjetoCusto has none.
// A WHERE added there would have to turn this one into AND.
const char* const kPesquisaObjetoCustoConta = R"(
 WHERE X."Código" IN (SELECT CO.CODIGO_OBJETO_CUSTO
                        FROM VORTA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
                       WHERE CO.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL))";

// ---- helpers

std::unique_ptr<Query> consulta(const QString& sql) {
    // Returns the query unopened: parameters are set first, then the caller opens it. The caller
    // owns it, and it is destroyed when the calling function returns, so values must be copied out
    // before that.
    auto q = std::make_unique<Query>();
    q->setDatabaseName(DatabaseAliases::dataBase());
    q->setSqlText(sql);
    return q;
}

// The texts contain accented column aliases, so they are decoded as UTF-8; read as Latin-1,
// "Código" would become a different column name.
std::unique_ptr<Query> consulta(const char* sql) {
    return consulta(QString::fromUtf8(sql));
}

// A name is set once however often it occurs in the statement, as CODIGO_EMPRESA does in the
// accounting ones. The name must be in the text actually built, so optional parameters are bound
// only together with their line.
void bind(Query& q, const char* name, const QVariant& value) {
    q.paramByName(QString::fromLatin1(name)).setValue(value);
}

// Codes come back as integers from SQLite and as doubles (NUMERIC) from PostgreSQL.
qlonglong codigo(const QVariant& v) {
    // Null and 0 become the same here. Callers that must tell them apart, such as Q_Checagem3 and
    // Q_ContaContabil, test isNull before converting.
    if (v.isNull())
        return 0;
    // Rounded to the nearest integer, so a double just under its code, such as 1233.9999999, still
    // gives 1234.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return qRound64(v.toDouble());
    return v.toLongLong();
}

qlonglong codigo(const Field& f) {
    return codigo(f.value());
}

// A missing figure counts as zero, so the results hold plain doubles and need no null state.
double numero(const Field& f) {
    return f.isNull() ? 0.0 : f.asFloat();
}

// A null-typed QVariant for an optional code: it binds as null.
QVariant opcional(std::optional<qlonglong> v) {
    // Tests whether a value is present, not whether it is nonzero: an optional holding 0 binds as
    // 0.
    return v ? QVariant(*v) : QVariant();
}

// Common reading for commitments and cost objects, with three outcomes: no such code (the result
// as constructed), a code that exists but is inactive, and an active code with its description.
// Callers must look at existe before ativo to tell the first two apart.
CodigoCadastro leCodigo(const char* sql, const char* param, qlonglong valor, const char* tabela,
                        const char* chave) {
    auto q = consulta(sql);
    bind(*q, param, valor);
    q->open();
    CodigoCadastro r;
    if (q->isEmpty())
        return r;
    r.existe = true;
    const Field& ativo = q->fieldByName(QStringLiteral("ativo"));
    // A null flag counts as active; only an explicit 0 makes the code inactive.
    r.ativo = ativo.isNull() || codigo(ativo) != 0;
    // The description takes a second lookup, so it is fetched only for an active code. For an
    // inactive one descricao stays as constructed.
    if (r.ativo)
        r.descricao = BuscaValor(QString::fromLatin1(tabela), QStringLiteral("descricao"),
                                 QString::fromLatin1(chave), {}, valor)
                          .toString();
    return r;
}

} // namespace

// ---- material exit ---------------------------------------------------------------------

QString sqlChecagemEstoque(int tipo, bool comAlmoxarifado) {
    // The pieces must keep this order: the base text already holds WHERE, the optional lines
    // continue it with AND, and ORDER BY closes it.
    QStringList lines{QString::fromUtf8(kChecagemEstoque)};
    if (tipo == kTipoEstoque)
        lines << QString::fromUtf8(kChecagemEstoqueTipoEstoque);
    if (comAlmoxarifado)
        lines << QString::fromUtf8(kChecagemEstoqueAlmoxarifado);
    lines << QString::fromUtf8(kChecagemEstoqueOrdem);
    return lines.join(QLatin1Char('\n'));
}

std::optional<MaterialEstoque> checagemEstoque(qlonglong codigoMaterial, int tipo,
                                               std::optional<qlonglong> codigoAlmoxarifado) {
    // has_value decides the text and the same optional decides the bind below, so the warehouse
    // parameter is set exactly when the statement contains it.
    auto q = consulta(sqlChecagemEstoque(tipo, codigoAlmoxarifado.has_value()));
    bind(*q, "COD_MATERIAL", codigoMaterial);
    if (codigoAlmoxarifado)
        bind(*q, "CODIGO_ALMOXARIFADO", *codigoAlmoxarifado);
    q->open();
    // No row can mean an unknown material, one without a stock record, an inactive group, or one
    // excluded by the optional lines; the caller gets the same nullopt for all of them.
    if (q->isEmpty())
        return std::nullopt;
    // Only the first row is used. All rows are of one material and share its name, so the
    // warehouse code decides: with stock in warehouses 3 and 7 and no warehouse given, the result
    // names 3.
    MaterialEstoque r;
    r.codigoFamilia = codigo(q->fieldByName(QStringLiteral("CODIGO_FAMILIA")));
    r.codigoGrupo = codigo(q->fieldByName(QStringLiteral("CODIGO_GRUPO")));
    r.codigoMaterial = codigo(q->fieldByName(QStringLiteral("CODIGO_MATERIAL")));
    r.codigoAlmoxarifado = codigo(q->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")));
    r.aplicacaoDireta = int(codigo(q->fieldByName(QStringLiteral("APLICACAO_DIRETA"))));
    r.tipoMaterial = q->fieldByName(QStringLiteral("TIPO_MATERIAL")).asString();
    r.nome = q->fieldByName(QStringLiteral("NOME")).asString();
    return r;
}

// True when the material's group is active and the connected database user has purchase-request
// permission for it. The material's own block history is not part of this test; kMaterialFiltros
// applies that one in the lookup.
bool q_validacao(qlonglong codigoMaterial) {
    auto q = consulta(kValidacao);
    bind(*q, "COD_MATERIAL", codigoMaterial);
    q->open();
    return !q->isEmpty();
}

qlonglong Q_Checagem(qlonglong codigoFamilia, qlonglong codigoGrupo) {
    auto q = consulta(kChecagem);
    bind(*q, "CODIGO_FAMILIA", codigoFamilia);
    bind(*q, "CODIGO_GRUPO", codigoGrupo);
    q->open();
    // Zero means that the family and group have no configured row in GRUPO_OBJETO_EMPENHO.
    return codigo(q->fieldByName(QStringLiteral("CONTADOR")));
}

std::optional<DescricaoMaterial> Q_Pesquisa_Material(qlonglong codigoMaterial) {
    auto q = consulta(kPesquisaMaterial);
    bind(*q, "material", codigoMaterial);
    q->open();
    if (q->isEmpty())
        return std::nullopt;
    DescricaoMaterial r;
    r.codigoMaterial = codigo(q->fieldByName(QStringLiteral("CODIGO_MATERIAL")));
    r.material = q->fieldByName(QStringLiteral("MATERIAL")).asString();
    // Family, group and the group's active flag are kept as the raw field values, so a null stays
    // visible: the outer joins give one when the group is missing, which is different from an
    // inactive group.
    r.codigoFamilia = q->fieldByName(QStringLiteral("CODIGO_FAMILIA")).value();
    r.codigoGrupo = q->fieldByName(QStringLiteral("CODIGO_GRUPO")).value();
    r.codigoUnidadeMedida = q->fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
    r.familia = q->fieldByName(QStringLiteral("FAMILIA")).asString();
    r.grupo = q->fieldByName(QStringLiteral("GRUPO")).asString();
    r.grupoAtivo = q->fieldByName(QStringLiteral("GRUPO_ATIVO")).value();
    r.unidadeMedida = q->fieldByName(QStringLiteral("UNIDADE_MEDIDA")).asString();
    // Already 0 for a material without identification, through the COALESCE in the statement.
    r.efetuaCompra = int(codigo(q->fieldByName(QStringLiteral("EFETUA_COMPRA"))));
    return r;
}

int utilizaLeadTime() {
    auto q = consulta(kUtilizaLeadTime);
    q->open();
    // Without a configuration row the lead time counts as not used.
    if (q->isEmpty())
        return 0;
    return int(codigo(q->fieldByName(QStringLiteral("UTILIZA_LEAD_TIME"))));
}

qlonglong Q_Lead_Time(qlonglong codigoMaterial) {
    auto q = consulta(kLeadTime);
    bind(*q, "material", codigoMaterial);
    q->open();
    // An unknown material and one without a lead time both give 0, so this result cannot serve to
    // check that a material exists.
    if (q->isEmpty())
        return 0;
    return codigo(q->fieldByName(QStringLiteral("LEAD_TIME")));
}

std::optional<FamiliaGrupo> familiaGrupoMaterial(qlonglong codigoMaterial) {
    auto q = consulta(kFamiliaGrupo);
    bind(*q, "cod_material", codigoMaterial);
    q->open();
    if (q->isEmpty())
        return std::nullopt;
    // Here an existing material with a null family or group gives 0 for it; only a missing
    // material gives nullopt.
    return FamiliaGrupo{codigo(q->fieldByName(QStringLiteral("codigo_familia"))),
                        codigo(q->fieldByName(QStringLiteral("codigo_grupo")))};
}

std::optional<TipoMaterial> tipoMaterial(qlonglong codigoMaterial) {
    auto q = consulta(kTipoMaterial);
    bind(*q, "cod_material", codigoMaterial);
    q->open();
    if (q->isEmpty())
        return std::nullopt;
    // The flag is never null thanks to the COALESCE; the type is passed on as the text the field
    // gives.
    return TipoMaterial{int(codigo(q->fieldByName(QStringLiteral("APLICACAO_DIRETA")))),
                        q->fieldByName(QStringLiteral("TIPO_MATERIAL")).asString()};
}

// ---- accounting codes ------------------------------------------------------------------

QString filtroVerificaContaContabil() {
    // Kept apart because it is a whole WHERE clause on the outer query. The quoted, accented name
    // is the alias set in uniaoContasValidas and must match it letter for letter.
    return QStringLiteral("WHERE \"CÓDIGO\" = :CODIGO_EMPENHO");
}

// Wraps the union as Q so that the filter and the order can use its aliases. Without a filter an
// empty line stays in its place, which SQL ignores.
QString sqlVerificaContaContabil(bool comFiltro) {
    QStringList lines;
    lines << QStringLiteral("SELECT Q.\"DESCRIÇÃO\", Q.\"CÓDIGO\", Q.mensagem")
          << QStringLiteral("  FROM (") + uniaoContasValidas() + QStringLiteral(") Q")
          << (comFiltro ? filtroVerificaContaContabil() : QString())
          << QString::fromUtf8(kOrdemContasValidas);
    return lines.join(QLatin1Char('\n'));
}

QList<ContaValida> Q_Verifica_conta_contabil(qlonglong codigoEmpresa, qlonglong codigoFamilia,
                                             qlonglong codigoGrupo,
                                             std::optional<qlonglong> codigoEmpenho) {
    // The code filter sits outside the union, so the choice between configured codes and the
    // general list does not depend on the code asked for. If the group's only valid configured
    // code is 10, asking for 55 gives an empty list, not a row with "0".
    auto q = consulta(sqlVerificaContaContabil(codigoEmpenho.has_value()));
    bind(*q, "CODIGO_EMPRESA", codigoEmpresa);
    bind(*q, "CODIGO_FAMILIA", codigoFamilia);
    bind(*q, "CODIGO_GRUPO", codigoGrupo);
    if (codigoEmpenho)
        bind(*q, "CODIGO_EMPENHO", *codigoEmpenho);
    // Read straight from the driver: without a code filter the list may hold every code of the
    // company, and the callers only read it.
    const ParsedSql parsed = parseSql(q->sqlText());
    // The values must be set before this line. bindValues lays them out by occurrence for the
    // parsed text, so a parameter used in several subqueries is supplied at each of them.
    QSqlQuery r = q->database().exec(parsed.text, q->params().bindValues(parsed.occurrences));
    QList<ContaValida> rows;
    // Columns are read by position: description, code, message. Changing the select list of
    // sqlVerificaContaContabil means changing these indexes too.
    while (r.next())
        rows.append({r.value(0).toString(), codigo(r.value(1)), r.value(2).toString()});
    return rows;
}

CodigoCadastro empenho(qlonglong codigoEmpenho) {
    // The last two arguments name the table and key column for the description lookup and must
    // point to the same record as the statement.
    return leCodigo(kEmpenho, "empenho", codigoEmpenho, "VORTA_GER.EMPENHO", "codigo_empenho");
}

CodigoCadastro objetoCusto(qlonglong codigoObjetoCusto) {
    return leCodigo(kObjetoCusto, "objeto", codigoObjetoCusto, "VORTA_GER.OBJETO_CUSTO",
                    "codigo_objeto_custo");
}

QString sqlContaContabil() {
    return QString::fromUtf8(kContaContabil);
}

// Finds the ledger account behind a commitment code for a company, or for the company it is a
// branch of. When none exists, encontrada is not set and the record stays without fields, so
// callers must test it first.
ContaContabil Q_ContaContabil(qlonglong codigoEmpenho, qlonglong codigoEmpresa) {
    auto q = consulta(kContaContabil);
    bind(*q, "codigo_empenho", codigoEmpenho);
    bind(*q, "codigo_empresa", codigoEmpresa);
    q->open();
    ContaContabil r;
    if (q->isEmpty())
        return r;
    r.encontrada = true;
    r.codigoEmpenho = codigo(q->fieldByName(QStringLiteral("codigo_empenho")));
    r.possuiCentroCusto = int(codigo(q->fieldByName(QStringLiteral("possui_centro_custo"))));
    // This is a count, not a flag: 3 means three cost objects are linked to the account.
    r.possuiObjetoCusto = codigo(q->fieldByName(QStringLiteral("possui_objeto_custo")));
    const Field& objeto = q->fieldByName(QStringLiteral("codigo_objeto_custo"));
    // The statement gives a cost object only when exactly one is linked. With a count of 3 the
    // code stays null, and so does the description, which is joined on it; the count tells this
    // apart from an account with none.
    if (!objeto.isNull())
        r.codigoObjetoCusto = codigo(objeto);
    r.codigoContaContabil = codigo(q->fieldByName(QStringLiteral("codigo_conta_contabil")));
    r.conta = codigo(q->fieldByName(QStringLiteral("conta")));
    r.descricao = q->fieldByName(QStringLiteral("descricao")).asString();

    // The record in the statement's order, the codes as integers whatever the backend.
    const QList<std::pair<QString, QVariant>> campos{
        {QStringLiteral("codigo_empenho"), r.codigoEmpenho},
        {QStringLiteral("possui_centro_custo"), r.possuiCentroCusto},
        {QStringLiteral("possui_objeto_custo"), r.possuiObjetoCusto},
        {QStringLiteral("codigo_objeto_custo"), r.codigoObjetoCusto.isNull()
                                                    ? QVariant(QMetaType(QMetaType::LongLong))
                                                    : r.codigoObjetoCusto},
        {QStringLiteral("codigo_conta_contabil"), r.codigoContaContabil},
        {QStringLiteral("conta"), r.conta},
        {QStringLiteral("descricao"), q->fieldByName(QStringLiteral("descricao")).value()}};
    for (const auto& [nome, valor] : campos) {
        // The field takes its type from the value. That is why a missing cost object is given as a
        // typed null above: its field is still an integer field, as it is when a code is present.
        QSqlField f(nome, valor.metaType());
        f.setValue(valor);
        r.registro.append(f);
    }
    return r;
}

// Three outcomes to keep apart: nullopt when the family, group and commitment have no configured
// row, a null QVariant when the row names no cost object, and otherwise the code. Testing only
// has_value does not tell whether there is a code.
std::optional<QVariant> Q_Checagem3(qlonglong codigoFamilia, qlonglong codigoGrupo,
                                    qlonglong codigoEmpenho) {
    auto q = consulta(kChecagem3);
    bind(*q, "CODIGO_FAMILIA", codigoFamilia);
    bind(*q, "CODIGO_GRUPO", codigoGrupo);
    bind(*q, "CODIGO_EMPENHO", codigoEmpenho);
    q->open();
    if (q->isEmpty())
        return std::nullopt;
    const Field& f = q->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    // The null is tested before codigo, which would turn it into 0 and make it look like a cost
    // object code.
    return f.isNull() ? QVariant() : QVariant(codigo(f));
}

bool podeAlterarEmpenho(const QString& username) {
    auto q = consulta(kPermissaoEmpenho);
    q->paramByName(QStringLiteral("username")).setAsString(username);
    q->open();
    // A user name with no employee record has no permission.
    if (q->isEmpty())
        return false;
    const Field& f = q->fieldByName(QStringLiteral("Empenho"));
    // Only the value 1 grants it; null and any other number refuse.
    return !f.isNull() && codigo(f) == 1;
}

// ---- stock figures ---------------------------------------------------------------------

QStringList FigurasEstoque::colunas() {
    // These names, valores and textos are parallel lists: position 0 is the current stock in all
    // of them and position 8 the last purchase price. A new figure must go in at the same position
    // here and in valores; textos follows by itself.
    return {QStringLiteral("estoque_atual"),
            QStringLiteral("estoque_minimo"),
            QStringLiteral("estoque_maximo"),
            QStringLiteral("consumo_mes_atual"),
            QStringLiteral("consumo_mes_anterior"),
            QStringLiteral("consumo_medio_trimestral"),
            QStringLiteral("qtde_solicitacao_pendente"),
            QStringLiteral("oc_pendente"),
            QStringLiteral("preco_ultima_compra")};
}

// The order is that of colunas, not necessarily that of the members.
QList<double> FigurasEstoque::valores() const {
    return {estoqueAtual,       estoqueMinimo,          estoqueMaximo,           consumoMesAtual,
            consumoMesAnterior, consumoMedioTrimestral, qtdeSolicitacaoPendente, ocPendente,
            precoUltimaCompra};
}

QStringList FigurasEstoque::textos() const {
    QStringList r;
    // Goes through valores so that the texts cannot get out of step with the numbers.
    for (double v : valores())
        r << formataFigura(v);
    return r;
}

QString sqlFigurasEstoque() {
    return QString::fromUtf8(kFigurasEstoque);
}

FigurasEstoque figurasEstoque(const ParametrosFiguras& p) {
    FigurasEstoque r;
    // Without a material there is nothing to look up: the figures are returned as constructed and
    // no query is run.
    if (p.codigoMaterial <= 0)
        return r;
    auto q = consulta(kFigurasEstoque);
    // 0 asks for the material's default warehouse. If that is 5, the join looks for the stock
    // record in 5, and the current stock is still asked for 5 when no active record exists. The
    // pending-request figure receives the 0 itself.
    bind(*q, "codigo_almoxarifado", p.codigoAlmoxarifado);
    bind(*q, "codigo_material", p.codigoMaterial);
    // An invalid date is bound as an explicit null, so the statement's functions receive no date.
    bind(*q, "data_solicitacao",
         p.dataSolicitacao.isValid() ? QVariant(p.dataSolicitacao) : QVariant());
    bind(*q, "codigo_empresa", p.codigoEmpresa);
    bind(*q, "ano_solicitacao", p.anoSolicitacao);
    bind(*q, "numero_solicitacao", p.numeroSolicitacao);
    q->open();
    // Besides an unknown material, this covers one whose default warehouse is missing, because
    // that join is an inner one even when another warehouse was asked for.
    if (q->isEmpty())
        return r;
    r.estoqueAtual = numero(q->fieldByName(QStringLiteral("estoque_atual")));
    // Minimum and maximum come from the stock record, then from the material when the record has
    // none; with neither, numero gives 0.
    r.estoqueMinimo = numero(q->fieldByName(QStringLiteral("estoque_minimo")));
    r.estoqueMaximo = numero(q->fieldByName(QStringLiteral("estoque_maximo")));
    r.consumoMesAtual = numero(q->fieldByName(QStringLiteral("consumo_mes_atual")));
    r.consumoMesAnterior = numero(q->fieldByName(QStringLiteral("consumo_mes_anterior")));
    r.consumoMedioTrimestral = numero(q->fieldByName(QStringLiteral("consumo_medio_trimestral")));
    r.qtdeSolicitacaoPendente = numero(q->fieldByName(QStringLiteral("qtde_solicitacao_pendente")));
    r.ocPendente = numero(q->fieldByName(QStringLiteral("oc_pendente")));
    r.precoUltimaCompra = numero(q->fieldByName(QStringLiteral("preco_ultima_compra")));
    return r;
}

QString formataFigura(double valor) {
    // The pattern groups thousands and keeps two decimals, the shape figuraZerada relies on.
    return Field::formatValue(valor, FieldKind::Float, QStringLiteral("###,##0.00"));
}

bool figuraZerada(const QString& texto) {
    // Compares the displayed text, so a figure shown as zero counts as zero whatever decimals the
    // format dropped. Both decimal separators are accepted; changing the number of decimals in
    // formataFigura would break this test.
    return texto == QLatin1String("0,00") || texto == QLatin1String("0.00");
}

// ---- lookups ---------------------------------------------------------------------------

Pesquisa pesquisaMaterial(bool utilizaBaixa, int tipo,
                          std::optional<qlonglong> codigoAlmoxarifado) {
    Pesquisa p;
    if (utilizaBaixa) {
        // The warehouse condition starts with AND, so it has to follow kMaterialFiltros, which
        // supplies the WHERE.
        p.sql = QString::fromUtf8(kPesquisaMaterialEstoque) + QString::fromUtf8(kMaterialFiltros) +
                QStringLiteral("\n   AND E.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO");
        // The parameter is in the text whether or not a warehouse is known. Without one it is
        // null, an equality with null is not true, and the lookup comes out empty instead of
        // listing all warehouses.
        p.valores.insert(QStringLiteral("CODIGO_ALMOXARIFADO"), opcional(codigoAlmoxarifado));
    } else {
        p.sql = QString::fromUtf8(kPesquisaMaterialCadastro) + QString::fromUtf8(kMaterialFiltros);
    }
    // Added after both branches because nothing may follow it except a LIMIT; further conditions
    // belong above.
    p.sql += QStringLiteral("\n ORDER BY M.NOME");
    // Used inside the filters: with 1, only materials whose direct-application flag is 0 or null
    // remain; with another value that condition lets every material through.
    p.valores.insert(QStringLiteral("TIPO"), tipo);
    // Must equal the alias given to M.NOME in both base statements.
    p.campoOrdem = QStringLiteral("Descrição");
    return p;
}

Pesquisa pesquisaEmpenho(bool planoContasUnificado, qlonglong codigoEmpresa,
                         qlonglong codigoFamilia, qlonglong codigoGrupo) {
    Pesquisa p;
    // Without a unified chart of accounts the company and group are ignored, and every active
    // financial commitment is offered.
    if (!planoContasUnificado) {
        p.sql = QString::fromUtf8(kPesquisaEmpenhoTodos);
        return p;
    }
    // The same union that Q_Verifica_conta_contabil checks against, so what the lookup offers is
    // what that check accepts. The message column is left out, and the aliases change to the mixed
    // case used by the other lookups.
    p.sql = QStringLiteral("SELECT /*PRG #1598*/ Q.\"CÓDIGO\" AS \"Código\", Q.\"DESCRIÇÃO\" AS "
                           "\"Descrição\"\n  FROM (") +
            uniaoContasValidas() + QStringLiteral(") Q");
    // uniaoContasValidas uses all three names, so all three values are needed even though this
    // text does not show them.
    p.valores.insert(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    p.valores.insert(QStringLiteral("CODIGO_FAMILIA"), codigoFamilia);
    p.valores.insert(QStringLiteral("CODIGO_GRUPO"), codigoGrupo);
    return p;
}

Pesquisa pesquisaObjetoCusto(const QString& username,
                             std::optional<qlonglong> codigoContaContabil) {
    Pesquisa p;
    p.sql = QString::fromUtf8(kPesquisaObjetoCusto);
    p.valores.insert(QStringLiteral("USERNAME"), username);
    // With an account, the user's cost objects are narrowed to those linked to it; an account with
    // no links gives an empty list. Without one, the text has no such parameter and no value is
    // added.
    if (codigoContaContabil) {
        p.sql += QString::fromUtf8(kPesquisaObjetoCustoConta);
        p.valores.insert(QStringLiteral("CODIGO_CONTA_CONTABIL"), *codigoContaContabil);
    }
    return p;
}

// ---- statement texts -------------------------------------------------------------------

QString sqlValidacao() {
    // This and the functions below return the same constants that the query functions run, with
    // their named parameters still unbound, so a change to a constant shows in both places.
    return QString::fromUtf8(kValidacao);
}
QString sqlChecagem() {
    return QString::fromUtf8(kChecagem);
}
QString sqlPesquisaMaterial() {
    return QString::fromUtf8(kPesquisaMaterial);
}
QString sqlUtilizaLeadTime() {
    return QString::fromUtf8(kUtilizaLeadTime);
}
QString sqlLeadTime() {
    return QString::fromUtf8(kLeadTime);
}
QString sqlFamiliaGrupo() {
    return QString::fromUtf8(kFamiliaGrupo);
}
QString sqlTipoMaterial() {
    return QString::fromUtf8(kTipoMaterial);
}
// Covers only the existence and active test; the description that empenho returns comes from a
// separate lookup in leCodigo. The same holds for sqlObjetoCusto.
QString sqlEmpenho() {
    return QString::fromUtf8(kEmpenho);
}
QString sqlObjetoCusto() {
    return QString::fromUtf8(kObjetoCusto);
}
QString sqlChecagem3() {
    return QString::fromUtf8(kChecagem3);
}
QString sqlPermissaoEmpenho() {
    return QString::fromUtf8(kPermissaoEmpenho);
}

} // namespace vorta::ConsultasClassificacao
