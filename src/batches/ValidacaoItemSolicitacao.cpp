/*
 * Decides whether a requisition item may be stored in its batch and fills in the fields that
 * follow from the material, the user and the warehouse. The entry point builds a Validacao over
 * the item's row, the batch header and the item's screen, and executa runs the checks in a fixed
 * order: approval rules, material, approval state, cost object and account, then the screen's own
 * fields. A refused check shows its message and throws Abort, so control returns normally only
 * when the item has passed. The order matters because some steps leave data for later ones, such
 * as the family and group names or the purchase release. During a save the statements below run on
 * the item's own connection and pass through abre, where an observer can see them first.
 */
#include "ValidacaoItemSolicitacao.h"

#include "Application.h"
#include "DatabaseAliases.h"
#include "Dialogs.h"
#include "ItemRequisicaoTela.h"
#include "Query.h"
#include "U_VORTA.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>

#include <cmath>
#include <memory>
#include <optional>

namespace vorta {

namespace {

using Campo = ItemRequisicaoTela::Campo;

// ---- statements

const char* const kAtivarAlcadas =
    R"(select COALESCE(ativar_alcadas_compras,0) ativar_alcadas_compra
  from vorta_mat.parametro_materiais
 where codigo_empresa = :codigo_empresa)";

// Two users adding items to one batch at once: the second waits here until the first commits,
// so each compares its rule with the items the other stored. SQLite needs no statement: the
// save's transaction holds the database's write lock from its start (BEGIN IMMEDIATE), which
// already serialises every save.
const char* const kTravaLote = R"(SELECT id_solicitacao_lote
  FROM vorta_mat.solicitacao_lote
 WHERE id_solicitacao_lote = :id_solicitacao_lote
   FOR UPDATE)";

// The reference item: the batch's stored requisition with the lowest id, never the item being
// saved (an edit compares with the others, and a batch whose only item is this one is empty).
const char* const kDadosPrimeiroItemIncluido =
    R"(SELECT COALESCE(s.codigo_objeto_custo_orcamento,0) codigo_objeto_custo_orcamento,
       COALESCE(m.codigo_familia,0) codigo_familia,
       COALESCE(m.codigo_grupo,0) codigo_grupo,
       s.tipo,
       s.id_solicitacao_compra,
       s.ano_solicitacao,
       s.numero_solicitacao
  FROM vorta_mat.solicitacao_compra s
  JOIN vorta_mat.material m ON m.codigo_material = s.codigo_material
 WHERE s.id_solicitacao_lote = :id_solicitacao_lote
   AND NOT (s.ano_solicitacao = :ano_solicitacao AND s.numero_solicitacao = :numero_solicitacao)
 ORDER BY s.id_solicitacao_compra
 LIMIT 1)";

// Only the presence of a row counts: the cost object needs a rule under the company's workflow,
// whether that rule has fixed levels (alcada_valor 0) or value bands (1).
const char* const kRegraCusto = R"(SELECT 1
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_custo c ON c.id_alcada_wf = w.id_alcada_wf
 WHERE w.codigo_empresa = :codigo_empresa
   AND c.codigo_objeto_custo = :codigo_objeto_custo)";

// Levels (and value bands) the new item's rule has and the reference item's lacks.
const char* const kNiveisCusto = R"(SELECT c.nivel_1, c.nivel_2, c.nivel_3, c.nivel_4
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_custo c ON c.id_alcada_wf = w.id_alcada_wf
 WHERE w.codigo_empresa = :codigo_empresa
   AND c.codigo_objeto_custo = :codigo_objeto_custo_1
   AND c.alcada_valor = 0
EXCEPT
SELECT c.nivel_1, c.nivel_2, c.nivel_3, c.nivel_4
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_custo c ON c.id_alcada_wf = w.id_alcada_wf
 WHERE w.codigo_empresa = :codigo_empresa
   AND c.codigo_objeto_custo = :codigo_objeto_custo_2
   AND c.alcada_valor = 0)";

// The value-band counterpart of kNiveisCusto. It looks only at rules with alcada_valor = 1, so a
// new item with bands against a reference with fixed levels returns its bands here while
// kNiveisCusto returns nothing; both must run to catch that mix. EXCEPT treats two nulls as equal,
// so an unfilled level matches another unfilled one.
const char* const kFaixasCusto =
    R"(SELECT v.alcada_valor, v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_custo a ON a.id_alcada_wf = w.id_alcada_wf
  JOIN vorta_ger.alcada_wf_custo_valor v ON v.id_alcada_wf_custo = a.id_alcada_wf_custo
 WHERE w.codigo_empresa = :codigo_empresa
   AND a.codigo_objeto_custo = :codigo_objeto_custo_1
   AND a.alcada_valor = 1
EXCEPT
SELECT v.alcada_valor, v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_custo a ON a.id_alcada_wf = w.id_alcada_wf
  JOIN vorta_ger.alcada_wf_custo_valor v ON v.id_alcada_wf_custo = a.id_alcada_wf_custo
 WHERE w.codigo_empresa = :codigo_empresa
   AND a.codigo_objeto_custo = :codigo_objeto_custo_2
   AND a.alcada_valor = 1)";

// A stock item finds its approval rule by family and group together; a group code alone would not
// identify the group.
const char* const kRegraGrupo = R"(SELECT 1
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_grupo c ON c.id_alcada_wf = w.id_alcada_wf
 WHERE w.codigo_empresa = :codigo_empresa
   AND c.codigo_familia = :codigo_familia
   AND c.codigo_grupo = :codigo_grupo)";

// Same comparison as kNiveisCusto with family and group as the key. The difference is taken one
// way: a level row that only the reference item's rule has does not appear in the result.
const char* const kNiveisGrupo = R"(SELECT c.nivel_1, c.nivel_2, c.nivel_3, c.nivel_4
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_grupo c ON c.id_alcada_wf = w.id_alcada_wf
 WHERE w.codigo_empresa = :codigo_empresa
   AND c.codigo_familia = :codigo_familia_1
   AND c.codigo_grupo = :codigo_grupo_1
   AND c.alcada_valor = 0
EXCEPT
SELECT c.nivel_1, c.nivel_2, c.nivel_3, c.nivel_4
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_grupo c ON c.id_alcada_wf = w.id_alcada_wf
 WHERE w.codigo_empresa = :codigo_empresa
   AND c.codigo_familia = :codigo_familia_2
   AND c.codigo_grupo = :codigo_grupo_2
   AND c.alcada_valor = 0)";

// Bands are compared as whole rows, limit and four levels together. If the new group has (1000, 5,
// 6, 0, 0) and the reference (2000, 5, 6, 0, 0), the row comes back although the levels agree.
const char* const kFaixasGrupo =
    R"(SELECT v.alcada_valor, v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_grupo a ON a.id_alcada_wf = w.id_alcada_wf
  JOIN vorta_ger.alcada_wf_grupo_valor v ON v.id_alcada_wf_grupo = a.id_alcada_wf_grupo
 WHERE w.codigo_empresa = :codigo_empresa
   AND a.codigo_familia = :codigo_familia_1
   AND a.codigo_grupo = :codigo_grupo_1
   AND a.alcada_valor = 1
EXCEPT
SELECT v.alcada_valor, v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4
  FROM vorta_ger.alcada_wf w
  JOIN vorta_ger.alcada_wf_grupo a ON a.id_alcada_wf = w.id_alcada_wf
  JOIN vorta_ger.alcada_wf_grupo_valor v ON v.id_alcada_wf_grupo = a.id_alcada_wf_grupo
 WHERE w.codigo_empresa = :codigo_empresa
   AND a.codigo_familia = :codigo_familia_2
   AND a.codigo_grupo = :codigo_grupo_2
   AND a.alcada_valor = 1)";

// A stock record in the warehouse, of a group the user may request. A stock batch takes no
// direct-application material (kSoEstoque is added for it).
const char* const kMaterialAlmoxarifado =
    R"(SELECT /*PRG# 0000*/ DISTINCT M.codigo_familia, M.codigo_grupo, M.codigo_material,
       E.codigo_almoxarifado, COALESCE(M.aplicacao_direta,0) aplicacao_direta,
       M.tipo_material, M.NOME
  FROM VORTA_MAT.ESTOQUE E
  JOIN VORTA_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
  LEFT JOIN VORTA_MAT.ENDERECO_ALMOXARIFADO EA
    ON EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO
  JOIN VORTA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL
  JOIN VORTA_MAT.GRUPO G
    ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO
  JOIN VORTA_MAT.GRUPO_USUARIO U
    ON U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = G.CODIGO_GRUPO
 WHERE U.USUARIO = TRIM(db_user())
   AND U.SOLICITA_COMPRA = 1
   AND G.ATIVO = 1
   AND M.CODIGO_MATERIAL = :COD_MATERIAL
   AND M.TIPO_MATERIAL IN ('M', 'S')
   AND E.CODIGO_ALMOXARIFADO = :codigo_almoxarifado)";
// Continues the WHERE of kMaterialAlmoxarifado, so it must be added before kPorNome.
const char* const kSoEstoque = "   AND COALESCE(M.APLICACAO_DIRETA,0) = 0";
// Closes the statement assembled in materialNoAlmoxarifado; a condition added after it would be
// invalid SQL.
const char* const kPorNome = " ORDER BY M.NOME";

// The newest history entry decides; the material's own status only when it has none.
const char* const kMaterialBloqueado = R"(SELECT h.TIPO
  FROM VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL h
 WHERE h.ID_HISTORICO_BLOQUEIO_MATERIAL =
       (SELECT MAX(x.ID_HISTORICO_BLOQUEIO_MATERIAL)
          FROM VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL x
         WHERE x.CODIGO_MATERIAL = :codigo_material)
UNION ALL
SELECT m.SITUACAO TIPO
  FROM VORTA_MAT.MATERIAL m
 WHERE m.CODIGO_MATERIAL = :codigo_material
   AND NOT EXISTS (SELECT 1
                     FROM VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL y
                    WHERE y.CODIGO_MATERIAL = :codigo_material))";

// Returns the material only when the database user may request purchases for its group. It does
// not filter on the group's ativo but returns it, so that a disabled group gets its own message
// instead of "not permitted".
const char* const kMaterialPermitido =
    R"(SELECT /*PRG# 0000*/ m.nome nome_material, m.codigo_familia, f.nome familia,
       m.codigo_grupo, g.nome grupo, g.ativo grupo_ativo
  FROM VORTA_MAT.FAMILIA F, VORTA_MAT.GRUPO G, VORTA_MAT.MATERIAL M, VORTA_MAT.GRUPO_USUARIO U
 WHERE F.CODIGO_FAMILIA = M.CODIGO_FAMILIA
   AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA
   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO
   AND U.CODIGO_FAMILIA = G.CODIGO_FAMILIA
   AND U.CODIGO_GRUPO = G.CODIGO_GRUPO
   AND U.USUARIO = TRIM(db_user())
   AND U.SOLICITA_COMPRA = 1
   AND M.CODIGO_MATERIAL = :CODIGO_MATERIAL)";

// A row here means refusal: type 'P' marks a product, which cannot be requested.
const char* const kProduto = R"(SELECT /*PRG# 0000*/ 1
  FROM VORTA_MAT.MATERIAL
 WHERE CODIGO_MATERIAL = :codigo_material
   AND TIPO_MATERIAL = 'P')";

// Read from the material itself, since the item's TIPO says only what kind of request was chosen.
const char* const kAplicacaoDireta = R"(SELECT /*PRG# 0000*/ aplicacao_direta
  FROM VORTA_MAT.MATERIAL
 WHERE CODIGO_MATERIAL = :codigo_material)";

// With more than one default unit the ordering makes the choice repeatable: the first unit code is
// the one stored on the item.
const char* const kUnidadeDefault = R"(SELECT /*PRG# 0000*/ unidade_medida_conversao
  FROM VORTA_MAT.CONVERSAO_UNIDADE
 WHERE codigo_material = :codigo_material
   AND unidade_default = 1
 ORDER BY unidade_medida_conversao)";

// The inner join drops a material whose identification does not exist, which liberadoCompra treats
// as not released. The database clock is read along with the flags and becomes the approval date
// when the item is approved at once.
const char* const kLiberadoCompra =
    R"(SELECT /*PRG# 0000*/ sysdate() Data_Aprovacao, COALESCE(I.CONFIRMA,0) CONFIRMA_COMPRA, COALESCE(I.COMPRA,0) EFETUA_COMPRA, M.Data_visto
  FROM VORTA_MAT.Material M, VORTA_MAT.Identificacao I
WHERE (I.Codigo_Identificacao = M.Codigo_Identificacao)
  AND (M.Codigo_Material=:material))";

// Asks for ativo = 1, so a null status fails here, whereas the test in materialPermitido refuses
// only an explicit 0.
const char* const kGrupoAtivo = R"(SELECT /*PRG# 0000*/ 1
  FROM VORTA_MAT.FAMILIA F, VORTA_MAT.GRUPO G, VORTA_MAT.MATERIAL M
 WHERE F.CODIGO_FAMILIA = M.CODIGO_FAMILIA
   AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA
   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO
   AND G.ATIVO = 1
   AND M.CODIGO_MATERIAL = :codigo_material)";

// A leaf account of the company or of the company it is a branch of; the company's own first,
// then the lowest code, on both backends.
const char* const kPossuiCentroCusto = R"(SELECT /*PRG# 0000*/ cc.possui_centro_custo
  FROM VORTA_FIS.CONTA_CONTABIL cc
 WHERE cc.conta = :codigo_empenho
   AND (cc.codigo_empresa = :codigo_empresa
        OR cc.codigo_empresa IN (SELECT fi.codigo_empresa
                                   FROM VORTA_FIS.FILIAL fi
                                  WHERE fi.codigo_empresa_filial = :codigo_empresa))
   AND pkg_conta_contabil_possui_filhos(cc.codigo_conta_contabil) = 0
 ORDER BY CASE WHEN cc.codigo_empresa = :codigo_empresa THEN 0 ELSE 1 END,
          cc.codigo_conta_contabil
 LIMIT 1)";

// User names are compared without regard to case. Should two employees share one, the lowest
// employee code is used, since the caller reads the first row.
const char* const kFuncionario =
    R"(SELECT /*prg# 2073*/ codigo_objeto_custo, codigo_funcionario FROM VORTA_RH.Funcionario
 WHERE UPPER(username) = UPPER(:username)
 ORDER BY codigo_funcionario)";

// Two ways to qualify: the cost object is linked to the employee in the link table, or it is the
// employee's own. Either one gives a row, and a duplicate from both does no harm because only
// emptiness is tested.
const char* const kObjetoCustoUsuario = R"(SELECT /*PRG# 0000*/ O.CODIGO_OBJETO_CUSTO
  FROM VORTA_GER.OBJETO_CUSTO_FUNCIONARIO O, VORTA_RH.FUNCIONARIO F
 WHERE O.CODIGO_FUNCIONARIO = F.CODIGO_FUNCIONARIO
   AND UPPER(F.UserName) = UPPER(:username)
   AND O.CODIGO_OBJETO_CUSTO = :codigo_objeto_custo
UNION ALL
SELECT F.CODIGO_OBJETO_CUSTO
  FROM VORTA_RH.FUNCIONARIO F
 WHERE UPPER(F.UserName) = UPPER(:username)
   AND F.CODIGO_OBJETO_CUSTO = :codigo_objeto_custo)";

// The cost object must be tied to the account and still be active; an inactive one gives no row
// even when the tie exists.
const char* const kObjetoCustoConta =
    R"(SELECT /*PRG# 2076*/ O.CODIGO_OBJETO_CUSTO "Objeto Custo", O.DESCRICAO "Descrição"
  FROM VORTA_FIS.CONTA_CONTABIL_OBJETO_CUSTO C, VORTA_GER.OBJETO_CUSTO O
 WHERE O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO
   AND O.ATIVO = 1
   AND C.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil
   AND O.CODIGO_OBJETO_CUSTO = :codigo_objeto_custo)";

// Accepts an account when it is an active commitment of financial type 1 and a leaf in the plan of
// the item's company or of the company it is a branch of. An account with children is therefore
// refused even if its commitment is active.
const char* const kEmpenhoValido = R"(SELECT /*PRG# 2076*/ E.CODIGO_EMPENHO
  FROM VORTA_GER.EMPENHO E, VORTA_FIS.CONTA_CONTABIL CC
 WHERE E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND E.CODIGO_EMPENHO = CC.CONTA
   AND (CC.CODIGO_EMPRESA = :codigo_empresa
        OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA
                                   FROM VORTA_FIS.FILIAL FI
                                  WHERE FI.CODIGO_EMPRESA_FILIAL = :codigo_empresa))
   AND pkg_conta_contabil_possui_filhos(CC.CODIGO_CONTA_CONTABIL) = 0
   AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO)";

// The stock account of the material's group: the group's own (utiliza_grupo_contas 0) or the
// one configured per company (1), the item's company before the one it is a branch of, leaf
// accounts first, then the lowest. The group's own row answers even without an account: the
// item then has none and the account check refuses it where the account is asked for; only a
// group without a per-company row leaves the item's.
const char* const kContaGrupo = R"(SELECT conta FROM (
SELECT /*PRG# 0000*/ g.conta_contabil conta, 0 preferencia, 0 folha
  FROM VORTA_MAT.GRUPO g, VORTA_MAT.MATERIAL m, VORTA.CONFIG_VORTA cv
 WHERE g.codigo_familia = m.codigo_familia
   AND g.codigo_grupo = m.codigo_grupo
   AND m.codigo_material = :codigo_material
   AND COALESCE(cv.utiliza_grupo_contas,0) = 0
UNION ALL
SELECT cc.conta,
       CASE WHEN gc.codigo_empresa = :codigo_empresa THEN 0 ELSE 1 END preferencia,
       CASE WHEN pkg_conta_contabil_possui_filhos(cc.codigo_conta_contabil) = 0 THEN 0 ELSE 1 END folha
  FROM VORTA_MAT.GRUPO_CONTA_CONTABIL gc, VORTA_MAT.MATERIAL m, VORTA_FIS.CONTA_CONTABIL cc,
       VORTA.CONFIG_VORTA cv
 WHERE gc.codigo_familia = m.codigo_familia
   AND gc.codigo_grupo = m.codigo_grupo
   AND m.codigo_material = :codigo_material
   AND cc.codigo_conta_contabil = gc.conta_estoque
   AND (gc.codigo_empresa = :codigo_empresa
        OR gc.codigo_empresa IN (SELECT fi.codigo_empresa
                                   FROM VORTA_FIS.FILIAL fi
                                  WHERE fi.codigo_empresa_filial = :codigo_empresa))
   AND cv.utiliza_grupo_contas = 1
) q
 ORDER BY preferencia, folha, conta
 LIMIT 1)";

// The warehouse's cost object, which derivacoesEstoque writes to a stock item in place of the one
// it had.
const char* const kObjetoCustoAlmoxarifado = R"(SELECT /*PRG# 2076*/ codigo_objeto_custo
  FROM VORTA_MAT.V_ALMOXARIFADO
 WHERE codigo_almoxarifado = :codigo_almoxarifado)";

// Needs just the pair of warehouse and material in the stock table; neither the quantity held nor
// the user's permissions come into it.
const char* const kEstoque =
    R"( SELECT 1 FROM VORTA_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO AND E.CODIGO_MATERIAL = :CODIGO_MATERIAL )";

// ---- messages (fixed Portuguese texts; "\r" is a line break)

const char* const kMisturaTipos = "Não é permitido misturar itens de \"Aplicação Direta\" e "
                                  "\"Estoque\"  no mesma solicitação de compras";
// The opening of the approval-rule refusals. It ends in a space because the callers append the
// reason directly.
const char* const kNaoPodeIncluir =
    "Este item não pode ser incluído na solicitação de compras porque ";
// Leaves its parenthesis open: both users append the family, "; GRUPO = ", the group and the
// closing parenthesis.
const char* const kGrupoDesativado = "Não será possível comprar este material, pois o grupo do "
                                     "mesmo está desativado! \r(FAMILIA = ";

// ---- helpers

std::unique_ptr<Query> consulta(const Database& db, const char* sql) {
    // Prepares a query without opening it, so the caller can bind its parameters first. The text
    // goes through UTF-8 because some statements carry accented column aliases.
    auto q = std::make_unique<Query>();
    q->setDatabase(db);
    q->setSqlText(QString::fromUtf8(sql));
    return q;
}

// One observer for the whole process, held in a function-local static so that it is constructed on
// first use and does not depend on the initialisation order of other globals.
ValidacaoItemSolicitacao::Observador& observador() {
    static ValidacaoItemSolicitacao::Observador o;
    return o;
}

// Opens a query after showing it to the observer, if one is set. The parameters must be bound by
// then, because the observer gets the query in the state in which it is about to run. A new check
// should open its query through here too, or the observer will miss it.
void abre(Query& q) {
    if (observador())
        observador()(q);
    q.open();
}

// The message literals are UTF-8; a Latin-1 conversion would break their accented letters.
QString texto(const char* s) {
    return QString::fromUtf8(s);
}

// Null and blank text both count as not filled in, so a field holding just spaces is treated like
// null. The number 0 is a value and does not count as empty.
bool vazio(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A whole number as the messages print it ("1010"); empty for null.
QString inteiro(const QVariant& v) {
    // Null has to be caught first: its numeric conversion would print as 0 in a message and look
    // like a real code.
    if (v.isNull())
        return {};
    // The conversion to double serves as the test for a number; text that is not one is returned
    // as it stands.
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v.toString();
    // Numeric columns may arrive as floating point, which must not be printed with decimals or an
    // exponent: 1010.0 is rounded to 1010 and shown as "1010".
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(qint64(std::llround(d)));
    return QString::number(v.toLongLong());
}

// 64-bit codes, bound as integers; null stays null.
void bindCodigo(Param& p, const QVariant& v) {
    // Blank text is bound as null as well, so an equality in SQL finds no row instead of matching
    // code 0.
    if (vazio(v)) {
        p.clear();
        return;
    }
    // Whole numbers keep their 64 bits. The detour through double is taken only when the direct
    // conversion fails, as for the text "12.0", which then binds as 12.
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    p.setAsInteger(ok ? n : std::llround(v.toDouble()));
}

// Shorthand for the numeric codes; the user name is text and is therefore set with setAsString
// where it is needed.
void bind(Query& q, const char* name, const QVariant& v) {
    bindCodigo(q.params().byName(QString::fromLatin1(name)), v);
}

QVariant valor(const Query& q, const char* name) {
    return q.fieldByName(QString::fromLatin1(name)).value();
}

// The single way out for most refusals: message, then focus, then Abort. The message comes first
// so that the focus is set after the dialog has closed. Without a field in campo the focus stays
// where it was. Being noreturn, it lets the callers go on without an else.
[[noreturn]] void recusa(ItemRequisicaoTela& tela, Dialogs::Kind kind, const QString& mensagem,
                         std::optional<Campo> campo) {
    Dialogs::messageDlg(mensagem, kind, Dialogs::Buttons::Ok);
    if (campo)
        tela.focaCampo(*campo);
    throw Abort();
}

// Shared by the save and by the public Material_Bloqueado, so both follow one rule. The first
// column is the newest history type or, without history, the material's status, and only "B"
// blocks. An unknown or null code gives no row and counts as not blocked.
bool materialBloqueado(const Database& db, const QVariant& codigo) {
    auto q = consulta(db, kMaterialBloqueado);
    bind(*q, "codigo_material", codigo);
    abre(*q);
    return !q->isEmpty() && q->field(0).asString() == QLatin1String("B");
}

// The values that stand for the whole batch, read from its reference item.
struct Referencia {
    // False for a batch without other items; the type and rule comparisons are then skipped, and
    // the fields below keep their defaults.
    bool existe = false;
    QVariant tipo;
    // The zero defaults agree with the COALESCE in kDadosPrimeiroItemIncluido, so the codes used
    // in comparisons are not null.
    QVariant objetoCusto = 0;
    QVariant familia = 0;
    QVariant grupo = 0;
};

// One run of the checks for one item. It lives for a single call and keeps references to the
// caller's queries and screen, so it must not outlast them. What one step learns for another is
// kept in its members.
class Validacao {
public:
    // Takes the database from the item, not the default one, so that the batch lock and the reads
    // belong to the connection that stores the item.
    Validacao(Query& item, Query& lote, ItemRequisicaoTela& tela)
        : m_item(item), m_lote(lote), m_tela(tela), m_db(item.database()) {}

    void executa();

private:
    QVariant campo(const char* name) const { return valor(m_item, name); }
    // Changes the row being saved, so later checks calling campo see the new value. This is how an
    // assigned cost object reaches the permission check that follows it.
    void define(const char* name, const QVariant& v) {
        m_item.fieldByName(QString::fromLatin1(name)).setValue(v);
    }
    // An empty type is neither 1 nor 2. Without the empty test, null would convert to 0, which is
    // harmless for these two values but would match a comparison with 0.
    bool tipo(int t) const {
        const QVariant v = campo("TIPO");
        return !vazio(v) && v.toInt() == t;
    }
    // Both conditions are needed: the unified chart of accounts is in use, and the screen shows
    // the consumption classification. Steps 14 and 17 depend on it.
    bool classificacaoUnificada() const {
        return m_tela.planoContasUnificado() == 1 && m_tela.classificacaoConsumoVisivel();
    }
    // Asked for on first need and then kept, since up to three steps of one run use the name. It
    // is also what gets written as the authoriser.
    const QString& usuario() {
        if (m_usuario.isEmpty())
            m_usuario = UsuarioBanco();
        return m_usuario;
    }

    bool alcadasAtivas();
    Referencia referencia();
    void alcadasAplicacaoDireta(const Referencia& ref);
    void alcadasEstoque(const Referencia& ref);
    void materialNoAlmoxarifado();
    void materialPermitido();
    void unidade();
    void liberadoCompra();
    void objetoCustoDoUsuario();
    void objetoCustoPermitido();
    void regrasPlanoUnificado();
    void derivacoesEstoque();
    void previsaoEntrega();

    // The row being edited or inserted; the checks read it and write derived values back to it.
    Query& m_item;
    // Used here for its request date, which the delivery forecast is compared with.
    Query& m_lote;
    ItemRequisicaoTela& m_tela;
    Database m_db;
    QString m_usuario;
    // From the material check, for the group check's message.
    QVariant m_familia, m_nomeFamilia, m_grupo, m_nomeGrupo;
    // From the purchase release.
    QVariant m_confirmaCompra, m_dataAprovacao;
};

// A company without a parameter row, or with the flag at 0 or null, works without approval rules,
// and the whole first block of executa is skipped.
bool Validacao::alcadasAtivas() {
    auto q = consulta(m_db, kAtivarAlcadas);
    bind(*q, "codigo_empresa", campo("CODIGO_EMPRESA"));
    abre(*q);
    return !q->isEmpty() && !q->field(0).isNull() && q->field(0).asInteger() == 1;
}

// Finds the stored item that stands for the batch. The lock has to come before the read: a second
// user waits at it and afterwards sees the item the first one committed. An item without a batch
// takes no lock, and its null batch code matches no row, so it has no reference.
Referencia Validacao::referencia() {
    const QVariant lote = campo("ID_SOLICITACAO_LOTE");
    if (m_db.backend() == Backend::PostgreSQL && !vazio(lote)) {
        auto trava = consulta(m_db, kTravaLote);
        bind(*trava, "id_solicitacao_lote", lote);
        abre(*trava);
    }
    // An edit is stored under the key it was read with.
    const bool editando = m_item.state() == Query::State::Edit;
    // Year and number together identify a requisition, so both are needed to leave this item out
    // of the search.
    const Field& ano = m_item.fieldByName(QStringLiteral("ANO_SOLICITACAO"));
    const Field& numero = m_item.fieldByName(QStringLiteral("NUMERO_SOLICITACAO"));
    auto q = consulta(m_db, kDadosPrimeiroItemIncluido);
    bind(*q, "id_solicitacao_lote", lote);
    // A key not yet given excludes nothing (no requisition has year or number -1).
    auto chave = [](const QVariant& v) { return vazio(v) ? QVariant(-1) : v; };
    // Excludes the item by its stored key when editing. If 2024/15 is changed to 2024/16 before
    // the post, the table still holds 15; excluding 16 would let the item be compared with its own
    // old version.
    bind(*q, "ano_solicitacao", chave(editando ? ano.oldValue() : ano.value()));
    bind(*q, "numero_solicitacao", chave(editando ? numero.oldValue() : numero.value()));
    abre(*q);
    Referencia ref;
    if (q->isEmpty())
        return ref;
    // Only the type can still be null here, because the statement turns missing codes into 0.
    ref.existe = true;
    ref.tipo = valor(*q, "tipo");
    ref.objetoCusto = valor(*q, "codigo_objeto_custo_orcamento");
    ref.familia = valor(*q, "codigo_familia");
    ref.grupo = valor(*q, "codigo_grupo");
    return ref;
}

// Approval rules for direct application, looked up by cost object. A rule must exist, and for a
// batch that already has items, its levels and value bands must not go beyond those of the
// reference item. These refusals leave the focus alone, because no single field settles them.
void Validacao::alcadasAplicacaoDireta(const Referencia& ref) {
    const QVariant c = campo("CODIGO_OBJETO_CUSTO_ORCAMENTO");
    const QVariant e = campo("CODIGO_EMPRESA");
    const QString descricao = campo("desc_objeto_custo_orcamento").toString();

    auto existe = consulta(m_db, kRegraCusto);
    bind(*existe, "codigo_empresa", e);
    bind(*existe, "codigo_objeto_custo", c);
    abre(*existe);
    if (existe->isEmpty())
        recusa(m_tela, Dialogs::Kind::Warning,
               texto(kNaoPodeIncluir) +
                   texto("não possui Regras de Alçada de compras tipo \"Aplicação Direta\" para "
                         "o \rObjeto de Custo: ") +
                   inteiro(c) + QStringLiteral(" - ") + descricao,
               std::nullopt);
    // The first item of a batch has nothing to agree with; its rule becomes the one later items
    // are measured against.
    if (!ref.existe)
        return;

    // True when the statement returns a row, that is, when the new item's rule has an entry the
    // reference lacks. With levels 10, 20 for the new item and 10, 30 for the reference, the new
    // row survives the EXCEPT and the item is refused.
    auto diverge = [&](const char* sql) {
        auto q = consulta(m_db, sql);
        bind(*q, "codigo_empresa", e);
        bind(*q, "codigo_objeto_custo_1", c);
        bind(*q, "codigo_objeto_custo_2", ref.objetoCusto);
        abre(*q);
        return !q->isEmpty();
    };
    if (diverge(kNiveisCusto))
        recusa(m_tela, Dialogs::Kind::Warning,
               texto(kNaoPodeIncluir) + texto("a Regra de Alçada para o Objeto de Custo ") +
                   inteiro(c) + QStringLiteral(" - ") + descricao +
                   texto(" diverge da regra dos ítens já incluídos!"),
               std::nullopt);
    if (diverge(kFaixasCusto))
        recusa(m_tela, Dialogs::Kind::Warning,
               texto(kNaoPodeIncluir) +
                   texto("a Regra de Alçada (POR VALOR) para o Objeto de Custo ") + inteiro(c) +
                   QStringLiteral(" - ") + descricao +
                   texto(" diverge da regra dos ítens já incluídos!"),
               std::nullopt);
}

// The stock version of alcadasAplicacaoDireta, keyed by family and group. Codes and names come
// from the item's own row, since materialPermitido, which reads them from the database, has not
// run yet.
void Validacao::alcadasEstoque(const Referencia& ref) {
    const QVariant f = campo("codigo_familia");
    const QVariant g = campo("codigo_grupo");
    const QVariant e = campo("CODIGO_EMPRESA");
    const QString familia = campo("familia").toString();
    const QString grupo = campo("grupo").toString();

    auto existe = consulta(m_db, kRegraGrupo);
    bind(*existe, "codigo_empresa", e);
    bind(*existe, "codigo_familia", f);
    bind(*existe, "codigo_grupo", g);
    abre(*existe);
    if (existe->isEmpty())
        recusa(m_tela, Dialogs::Kind::Warning,
               texto(kNaoPodeIncluir) +
                   texto("não possui Regras de Alçada de compras tipo \"Estoque\" para a "
                         "Família: ") +
                   inteiro(f) + QStringLiteral(" - ") + familia + QStringLiteral(" e o ") +
                   QStringLiteral("Grupo: ") + inteiro(g) + QStringLiteral(" - ") + grupo,
               std::nullopt);
    if (!ref.existe)
        return;

    // The suffix _1 is the new item and _2 the reference; swapping them would report what the
    // reference has and the new item lacks.
    auto diverge = [&](const char* sql) {
        auto q = consulta(m_db, sql);
        bind(*q, "codigo_empresa", e);
        bind(*q, "codigo_familia_1", f);
        bind(*q, "codigo_grupo_1", g);
        bind(*q, "codigo_familia_2", ref.familia);
        bind(*q, "codigo_grupo_2", ref.grupo);
        abre(*q);
        return !q->isEmpty();
    };
    // The common end of both divergence messages, which differ only in whether they say "POR
    // VALOR".
    const QString alvo = texto("para a Família ") + inteiro(f) + QStringLiteral(" - ") + familia +
                         QStringLiteral(" e Grupo ") + inteiro(g) + QStringLiteral(" - ") + grupo +
                         texto(" diverge da regra dos ítens já incluídos!");
    if (diverge(kNiveisGrupo))
        recusa(m_tela, Dialogs::Kind::Warning,
               texto(kNaoPodeIncluir) + texto("a Regra de Alçada ") + alvo, std::nullopt);
    if (diverge(kFaixasGrupo))
        recusa(m_tela, Dialogs::Kind::Warning,
               texto(kNaoPodeIncluir) + texto("a Regra de Alçada (POR VALOR) ") + alvo,
               std::nullopt);
}

// Runs only when the screen's utilizaBaixaSolicitCompra is 1. It also demands an active group and
// the user's right to request it, so a material with a stock record can still be refused here.
void Validacao::materialNoAlmoxarifado() {
    // The text is put together from pieces in a fixed order: base, optional stock condition,
    // ordering.
    QStringList sql{texto(kMaterialAlmoxarifado)};
    if (tipo(1))
        sql << texto(kSoEstoque);
    sql << texto(kPorNome);
    Query q;
    q.setDatabase(m_db);
    q.setSql(sql);
    bind(q, "COD_MATERIAL", campo("CODIGO_MATERIAL"));
    bind(q, "codigo_almoxarifado", campo("CODIGO_ALMOXARIFADO"));
    abre(q);
    if (q.isEmpty())
        recusa(m_tela, Dialogs::Kind::Information,
               texto("Material não pertence ao almoxarifado informado, verifique!"),
               Campo::Almoxarifado);
}

// Checks the user's right to the material and remembers its family and group. It must run before
// the kGrupoAtivo check in executa, whose message prints these names.
void Validacao::materialPermitido() {
    auto q = consulta(m_db, kMaterialPermitido);
    bind(*q, "CODIGO_MATERIAL", campo("CODIGO_MATERIAL"));
    abre(*q);
    if (q->isEmpty())
        recusa(m_tela, Dialogs::Kind::Error, texto("Material inexistente ou não permitido!"),
               Campo::Almoxarifado);
    // Stored before the status test because the refusal just below already uses them.
    m_familia = valor(*q, "codigo_familia");
    m_nomeFamilia = valor(*q, "familia");
    m_grupo = valor(*q, "codigo_grupo");
    m_nomeGrupo = valor(*q, "grupo");
    const QVariant ativo = valor(*q, "grupo_ativo");
    // Only an explicit 0 refuses here; a null status goes on to the stricter check in executa.
    if (!ativo.isNull() && ativo.toInt() == 0)
        recusa(m_tela, Dialogs::Kind::Error,
               texto(kGrupoDesativado) + inteiro(m_familia) + QStringLiteral(" - ") +
                   m_nomeFamilia.toString() + QStringLiteral("; GRUPO = ") + inteiro(m_grupo) +
                   QStringLiteral(" - ") + m_nomeGrupo.toString() + QStringLiteral(")"),
               Campo::Almoxarifado);
}

// Replaces the item's unit with the material's default at each save, whatever was there before.
void Validacao::unidade() {
    auto q = consulta(m_db, kUnidadeDefault);
    bind(*q, "codigo_material", campo("CODIGO_MATERIAL"));
    abre(*q);
    if (q->isEmpty())
        recusa(m_tela, Dialogs::Kind::Error,
               texto("ATENÇÃO: Este material não possui uma unidade conversão default !"),
               Campo::Almoxarifado);
    define("CODIGO_UNIDADE_MEDIDA", q->field(0).value());
}

// Two separate conditions: the material has an endorsement date, and its identification allows
// purchase. The confirmation flag read along the way does not refuse anything; it decides the
// approval state later.
void Validacao::liberadoCompra() {
    auto q = consulta(m_db, kLiberadoCompra);
    bind(*q, "material", campo("CODIGO_MATERIAL"));
    abre(*q);
    // Without an identification there is no row: not released either.
    if (q->isEmpty() || valor(*q, "Data_visto").isNull())
        recusa(m_tela, Dialogs::Kind::Error,
               texto("ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em "
                     "contato com o Departamento de Compras."),
               Campo::Almoxarifado);
    // Kept for step 13. The flag is 0 rather than null when the identification leaves it empty, so
    // a missing flag means approval without confirmation.
    m_confirmaCompra = valor(*q, "CONFIRMA_COMPRA");
    m_dataAprovacao = valor(*q, "Data_Aprovacao");
    if (valor(*q, "EFETUA_COMPRA").toInt() == 0)
        recusa(m_tela, Dialogs::Kind::Error,
               texto("ATENÇÃO: De acordo com a identificação deste material, ele não está "
                     "liberado para compra ! "),
               Campo::Almoxarifado);
}

// Gives the item the user's own cost object, but only when its account takes a cost centre and no
// cost object was entered. A value typed by the user is left alone.
void Validacao::objetoCustoDoUsuario() {
    auto conta = consulta(m_db, kPossuiCentroCusto);
    bind(*conta, "codigo_empenho", campo("CODIGO_EMPENHO"));
    bind(*conta, "codigo_empresa", campo("CODIGO_EMPRESA"));
    abre(*conta);
    if (conta->isEmpty() || conta->field(0).isNull() || conta->field(0).asInteger() != 1 ||
        !vazio(campo("CODIGO_OBJETO_CUSTO_ORCAMENTO")))
        return;
    Query Q_Funcionario;
    Q_Funcionario.setObjectName(QStringLiteral("Q_Funcionario"));
    Q_Funcionario.setDatabase(m_db);
    Q_Funcionario.setSqlText(texto(kFuncionario));
    Q_Funcionario.params().byName(QStringLiteral("username")).setAsString(usuario());
    abre(Q_Funcionario);
    // Without an employee record nothing is assigned and nothing refused; a record whose cost
    // object is null, by contrast, stops the save.
    if (Q_Funcionario.isEmpty())
        return;
    const QVariant objeto = valor(Q_Funcionario, "codigo_objeto_custo");
    if (objeto.isNull())
        recusa(m_tela, Dialogs::Kind::Error,
               texto("ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!"),
               Campo::ObjetoCusto);
    define("CODIGO_OBJETO_CUSTO_ORCAMENTO", objeto);
}

// Also covers a cost object that objetoCustoDoUsuario has just assigned; that one passes through
// the second half of the statement, as the employee's own.
void Validacao::objetoCustoPermitido() {
    auto q = consulta(m_db, kObjetoCustoUsuario);
    q->params().byName(QStringLiteral("username")).setAsString(usuario());
    bind(*q, "codigo_objeto_custo", campo("CODIGO_OBJETO_CUSTO_ORCAMENTO"));
    abre(*q);
    if (q->isEmpty())
        recusa(m_tela, Dialogs::Kind::Error,
               texto("ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo "
                     "informado !"),
               Campo::ObjetoCusto);
}

// Rules for a unified chart of accounts. The tie between account and cost object is tested before
// the cost object may be cleared, so an account that requires one refuses an empty field instead
// of letting it through.
void Validacao::regrasPlanoUnificado() {
    const QSqlRecord conta = m_tela.verifica_conta_contabil(inteiro(campo("CODIGO_EMPENHO")));
    // A column absent from the record reads as null, so an account that was not found behaves like
    // one without cost object or cost centre.
    auto numero = [&conta](const char* name) {
        const int i = conta.indexOf(QString::fromLatin1(name));
        return i < 0 ? QVariant() : conta.value(i);
    };
    const QVariant possuiObjeto = numero("possui_objeto_custo");
    if (!possuiObjeto.isNull() && possuiObjeto.toDouble() >= 1) {
        auto q = consulta(m_db, kObjetoCustoConta);
        bind(*q, "codigo_conta_contabil", numero("codigo_conta_contabil"));
        bind(*q, "codigo_objeto_custo", campo("CODIGO_OBJETO_CUSTO_ORCAMENTO"));
        abre(*q);
        if (q->isEmpty())
            recusa(m_tela, Dialogs::Kind::Error,
                   texto("Objeto de Custo não permitido para esta Conta Contábil! Verificar "
                         "Tabela de Rateio! "),
                   Campo::ObjetoCusto);
    }
    // An account that takes no cost centre carries no cost object (no account row: neither).
    if (numero("possui_centro_custo").toInt() == 0 &&
        !vazio(campo("CODIGO_OBJETO_CUSTO_ORCAMENTO")))
        define("CODIGO_OBJETO_CUSTO_ORCAMENTO", QVariant());
    // An empty account is not refused at this point; the required-field check near the end of
    // executa deals with it by the screen's text.
    if (!vazio(campo("CODIGO_EMPENHO"))) {
        auto q = consulta(m_db, kEmpenhoValido);
        bind(*q, "codigo_empresa", campo("CODIGO_EMPRESA"));
        bind(*q, "CODIGO_EMPENHO", campo("CODIGO_EMPENHO"));
        abre(*q);
        if (q->isEmpty())
            recusa(m_tela, Dialogs::Kind::Error,
                   texto("Conta Contábil inválida ou não visível no Módulo Financeiro! É "
                         "necessário configurá-la no cadastro de Plano de Contas! "),
                   Campo::ContaContabil);
    }
}

// Overwrites the account and cost object with those of the group and the warehouse. It runs after
// the cost object and account checks, so for a stock item it has the last word over what they
// assigned or cleared.
void Validacao::derivacoesEstoque() {
    auto conta = consulta(m_db, kContaGrupo);
    bind(*conta, "codigo_material", campo("CODIGO_MATERIAL"));
    bind(*conta, "codigo_empresa", campo("CODIGO_EMPRESA"));
    abre(*conta);
    // The row decides, not its content: a row with a null account clears the item's account, while
    // no row keeps it.
    if (!conta->isEmpty())
        define("CODIGO_EMPENHO", conta->field(0).value());

    auto almoxarifado = consulta(m_db, kObjetoCustoAlmoxarifado);
    bind(*almoxarifado, "codigo_almoxarifado", campo("CODIGO_ALMOXARIFADO"));
    abre(*almoxarifado);
    // A warehouse that is not found leaves the cost object as it was; one found with a null cost
    // object clears it.
    if (!almoxarifado->isEmpty())
        define("CODIGO_OBJETO_CUSTO_ORCAMENTO", almoxarifado->field(0).value());
}

// Refuses a delivery forecast before the request date. The forecast comes from the screen and the
// request date from the batch header, so the two are joined here rather than in a statement.
void Validacao::previsaoEntrega() {
    const QDateTime pedido = m_lote.fieldByName(QStringLiteral("DATA_SOLICITACAO")).asDateTime();
    // Only days are compared: a request made on 10/05 at 15:00 accepts a forecast of 10/05 and
    // refuses 09/05. Without a valid request date, a forecast that is filled in passes.
    const QDate previsao = m_tela.dataPrevisaoEntrega();
    // An empty forecast is earlier than any request date.
    const bool antes = previsao.isNull() || (pedido.isValid() && previsao < pedido.date());
    if (!antes)
        return;
    // Shows the forecast as the screen's text, so what was typed appears in the message even if it
    // is no date.
    Dialogs::messageDlg(texto("A data de solicitação (%1)\rnão pode ser maior do que a\rdata "
                              "prevista para entrega (%2).")
                            .arg(pedido.isValid()
                                     ? pedido.date().toString(QStringLiteral("dd/MM/yyyy"))
                                     : QString(),
                                 m_tela.textoPrevisaoEntrega()),
                        Dialogs::Kind::Warning, Dialogs::Buttons::Ok);
    // Does not go through recusa because the focus is conditional here: the date field is asked
    // first whether it can take it.
    if (m_tela.podeFocar(Campo::PrevisaoEntrega))
        m_tela.focaCampo(Campo::PrevisaoEntrega);
    throw Abort();
}

// Runs the numbered steps in order and stops at the first refusal, so the user gets one message at
// a time. Steps also write to the row as they go, and a later refusal does not undo here what
// earlier ones set.
void Validacao::executa() {
    // 1-4: approval authority.
    if (alcadasAtivas()) {
        // Taken once and passed on, so the type check and the rule comparison use the same
        // reference item, read under the same lock.
        const Referencia ref = referencia();
        // Mixed types are refused before the rules are compared, because the two types use
        // different rule tables and their comparison would mean nothing.
        if (ref.existe && ref.tipo.toInt() != campo("TIPO").toInt())
            recusa(m_tela, Dialogs::Kind::Warning, texto(kMisturaTipos), std::nullopt);
        // Type 2 goes by cost object; other values, an empty type included, go by family and
        // group.
        if (tipo(2))
            alcadasAplicacaoDireta(ref);
        else
            alcadasEstoque(ref);
    }

    // 5-12: the material.
    if (m_tela.utilizaBaixaSolicitCompra() == 1)
        materialNoAlmoxarifado();
    // The block comes before the permission check, so a blocked material gets this message even if
    // the user could not request it anyway.
    if (materialBloqueado(m_db, campo("CODIGO_MATERIAL")))
        recusa(m_tela, Dialogs::Kind::Error,
               texto("Não é possível realizar esta operação com um material bloqueado !"),
               Campo::Almoxarifado);
    materialPermitido();
    {
        auto q = consulta(m_db, kProduto);
        bind(*q, "codigo_material", campo("CODIGO_MATERIAL"));
        abre(*q);
        if (!q->isEmpty())
            recusa(m_tela, Dialogs::Kind::Error,
                   texto("ATENÇÃO: Informe um material válido, pois este, é um produto !"),
                   Campo::Almoxarifado);
    }
    {
        // One-sided: type 1 refuses direct-application material, while type 2 takes both kinds. A
        // null flag counts as stock material.
        auto q = consulta(m_db, kAplicacaoDireta);
        bind(*q, "codigo_material", campo("CODIGO_MATERIAL"));
        abre(*q);
        if (!q->isEmpty() && !q->field(0).isNull() && q->field(0).asInteger() == 1 && tipo(1))
            recusa(m_tela, Dialogs::Kind::Error,
                   texto("Material imcompatível com o tipo de solicitação\rPara o tipo de "
                         "soliticação:\r1) ESTOQUE: somente serão aceitos materiais de "
                         "estoque\r2) APLICAÇÃO DIRETA: Aceita materiais de estoque e materiais "
                         "de aplicação direta"),
                   Campo::Almoxarifado);
    }
    unidade();
    liberadoCompra();
    {
        // Reads the group's status again with the strict test and reuses the names left by
        // materialPermitido.
        auto q = consulta(m_db, kGrupoAtivo);
        bind(*q, "codigo_material", campo("CODIGO_MATERIAL"));
        abre(*q);
        if (q->isEmpty())
            recusa(m_tela, Dialogs::Kind::Error,
                   texto(kGrupoDesativado) + inteiro(m_familia) + QStringLiteral(" - ") +
                       m_nomeFamilia.toString() + QStringLiteral("; GRUPO = ") + inteiro(m_grupo) +
                       QStringLiteral(" - ") + m_nomeGrupo.toString() + QStringLiteral(")"),
                   Campo::Almoxarifado);
    }

    // 13: the approval state, only for an item that has none yet.
    if (vazio(campo("APROVADO")) && !m_confirmaCompra.isNull()) {
        // 0 approves the item at once and 1 leaves it at "P"; another value leaves APROVADO empty,
        // so a later save decides again.
        const qlonglong confirma = m_confirmaCompra.toLongLong();
        if (confirma == 0) {
            // State, date and authoriser are set together, with the current user as authoriser and
            // the database's time as date.
            define("APROVADO", QStringLiteral("S"));
            define("DATA_APROVACAO", m_dataAprovacao);
            define("AUTORIZANTE", usuario());
        } else if (confirma == 1) {
            // No date or authoriser is written, because nobody has approved the item yet.
            define("APROVADO", QStringLiteral("P"));
        }
    }

    // 14-17: cost object and account.
    if (classificacaoUnificada())
        objetoCustoDoUsuario();
    // Follows the assignment above so that an assigned cost object is tested too. An empty one is
    // not refused here.
    if (!vazio(campo("CODIGO_OBJETO_CUSTO_ORCAMENTO")) && m_tela.classificacaoConsumoVisivel())
        objetoCustoPermitido();
    {
        // Written as "not greater than 0" so that zero, negative values and NaN are all refused.
        const QVariant quantidade = campo("QUANTIDADE");
        if (quantidade.isNull() || !(quantidade.toDouble() > 0))
            recusa(m_tela, Dialogs::Kind::Error, texto("A quantidade deve ser maior ZERO !"),
                   Campo::Quantidade);
    }
    // Uses the cost object settled by the steps before it, and may clear it again when the account
    // takes no cost centre.
    if (classificacaoUnificada())
        regrasPlanoUnificado();

    // 18-19: a stock item is charged to its group's account and its warehouse's cost object.
    if (tipo(1))
        derivacoesEstoque();
    // Runs the screen's account handling once more after the stock derivation, and only while the
    // field shows text.
    if (!m_tela.textoContaContabil().trimmed().isEmpty())
        m_tela.executaSaidaContaContabil();

    // 20-23: the screen's own fields and the stock record.
    previsaoEntrega();
    // Tests the text on the screen, not the item's field, and only when the classification is
    // visible; a user who cannot see the field is not asked to fill it.
    if (m_tela.textoContaContabil().trimmed().isEmpty() && m_tela.classificacaoConsumoVisivel()) {
        // Picks the wording only: a null or 0 setting speaks of "Empenho", another number of
        // "Conta contábil". The refusal is the same.
        const QVariant plano = ValorConfig(QStringLiteral("plano_contas_unificado"));
        recusa(m_tela, Dialogs::Kind::Error,
               !plano.isNull() && plano.toDouble() != 0
                   ? texto("É necessário informar a Conta contábil!")
                   : texto("É necessário informar o Empenho !"),
               Campo::ContaContabil);
    }
    // Spaces alone do not count as a requester.
    if (m_tela.textoSolicitante().trimmed().isEmpty())
        recusa(m_tela, Dialogs::Kind::Error, texto("Precisa digitar Solicitante !"),
               Campo::Solicitante);
    {
        // Applies whatever utilizaBaixaSolicitCompra says, so a material without a stock record in
        // the warehouse is refused even when materialNoAlmoxarifado was skipped.
        auto q = consulta(m_db, kEstoque);
        bind(*q, "CODIGO_ALMOXARIFADO", campo("CODIGO_ALMOXARIFADO"));
        bind(*q, "CODIGO_MATERIAL", campo("CODIGO_MATERIAL"));
        abre(*q);
        if (q->isEmpty())
            recusa(m_tela, Dialogs::Kind::Error,
                   texto("ATENÇÃO: Almoxarifado não Cadastrado para este Material, Verifique o "
                         "cadastro de Materiais!"),
                   std::nullopt);
    }
}

} // namespace

// To be called while the item is still in edit or insert, because the checks write to its fields.
// A normal return means the post may go on; a refusal leaves by Abort, which the caller must let
// through to stop the post.
void ValidacaoItemSolicitacao::Q_SolicitacaoCompraBeforePost(Query& item, Query& lote,
                                                             ItemRequisicaoTela& tela) {
    Validacao(item, lote, tela).executa();
}

// Replaces the previous observer for later queries of all validations; an empty function switches
// observation off.
void ValidacaoItemSolicitacao::setObservador(Observador observador_) {
    observador() = std::move(observador_);
}

// Answers outside a save, so it has no item to take a connection from and uses the default
// database.
bool ValidacaoItemSolicitacao::Material_Bloqueado(qint64 codigo_material) {
    return materialBloqueado(DatabaseAliases::get(DatabaseAliases::dataBase()),
                             QVariant(codigo_material));
}

} // namespace vorta
