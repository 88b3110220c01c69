/*
 * Supplies the insert, update and delete statements for one row of VORTA_MAT.SOLICITACAO_COMPRA
 * and loads them into an UpdateSql object that the caller owns. Each bind parameter is named after
 * a column; those prefixed OLD_ stand for the key as it was when the row was read. The one
 * function also registers the columns compared before a modify goes through. Nothing is executed
 * here and no state is kept, so each UpdateSql that writes requisitions needs its own call.
 */
#include "SolicitacaoCompraUpdate.h"

#include "UpdateSql.h"

#include <QString>

namespace vorta {

namespace {

// Values pair with columns by position, so a column added to one list needs its value at the same
// place in the other. CODIGO_OBJETO_CUSTO and CODIGO_OBJETO_CUSTO_ORCAMENTO both take
// :CODIGO_OBJETO_CUSTO_ORCAMENTO, which makes the two equal in a new row.
const char* const kItemInsert = R"(INSERT /*prg# 2076*/ INTO VORTA_MAT.SOLICITACAO_COMPRA
  (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, ANO_PROCESSO,
   NUMERO_PROCESSO, DATA, QUANTIDADE, PREVISAO_ENTREGA, APROVADO, AUTORIZANTE, MARCA,
   CODIGO_USUARIO, TIPO, FORMA, CODIGO_OBJETO_CUSTO_ORCAMENTO, CODIGO_EMPENHO, OBSERVACAO,
   CODIGO_FUNCIONARIO, USO_INTERNO, CODIGO_UNIDADE_MEDIDA, CODIGO_EMPRESA, DATA_APROVACAO,
   PRIORIDADE, CODIGO_ALMOXARIFADO, ID_SOLICITACAO_LOTE, SEQUENCIAL_ORDEM_SERVICO, ORIGEM)
VALUES
  (:ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :CODIGO_OBJETO_CUSTO_ORCAMENTO, :CODIGO_MATERIAL,
   :ANO_PROCESSO, :NUMERO_PROCESSO, :DATA, :QUANTIDADE, :PREVISAO_ENTREGA, :APROVADO,
   :AUTORIZANTE, :MARCA, :CODIGO_USUARIO, :TIPO, :FORMA, :CODIGO_OBJETO_CUSTO_ORCAMENTO,
   :CODIGO_EMPENHO, :OBSERVACAO, :CODIGO_FUNCIONARIO, :USO_INTERNO, :CODIGO_UNIDADE_MEDIDA,
   :CODIGO_EMPRESA, :DATA_APROVACAO, :PRIORIDADE, :CODIGO_ALMOXARIFADO, :ID_SOLICITACAO_LOTE,
   :SEQUENCIAL_ORDEM_SERVICO, :ORIGEM))";

// The key columns are themselves in the SET list, so the row is found by the OLD_ values; with the
// new ones, a changed number would match no row or another one. DATA_APROVACAO,
// ID_SOLICITACAO_LOTE and ORIGEM are written by the insert but left out here, so an edit keeps the
// approval date, the batch and the origin as stored. CODIGO_OBJETO_CUSTO again follows the
// ORCAMENTO parameter.
const char* const kItemModify = R"(UPDATE /*prg# 2076*/ VORTA_MAT.SOLICITACAO_COMPRA
   SET ANO_SOLICITACAO = :ANO_SOLICITACAO,
       NUMERO_SOLICITACAO = :NUMERO_SOLICITACAO,
       CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO_ORCAMENTO,
       CODIGO_MATERIAL = :CODIGO_MATERIAL,
       ANO_PROCESSO = :ANO_PROCESSO,
       NUMERO_PROCESSO = :NUMERO_PROCESSO,
       DATA = :DATA,
       QUANTIDADE = :QUANTIDADE,
       PREVISAO_ENTREGA = :PREVISAO_ENTREGA,
       APROVADO = :APROVADO,
       AUTORIZANTE = :AUTORIZANTE,
       MARCA = :MARCA,
       CODIGO_USUARIO = :CODIGO_USUARIO,
       TIPO = :TIPO,
       FORMA = :FORMA,
       CODIGO_OBJETO_CUSTO_ORCAMENTO = :CODIGO_OBJETO_CUSTO_ORCAMENTO,
       CODIGO_EMPENHO = :CODIGO_EMPENHO,
       OBSERVACAO = :OBSERVACAO,
       CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO,
       USO_INTERNO = :USO_INTERNO,
       CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,
       CODIGO_EMPRESA = :CODIGO_EMPRESA,
       PRIORIDADE = :PRIORIDADE,
       CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,
       SEQUENCIAL_ORDEM_SERVICO = :SEQUENCIAL_ORDEM_SERVICO
 WHERE ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO
   AND NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO)";

// Takes the key as read, so a row whose number was edited on screen before the delete is still
// found under its stored number.
const char* const kItemDelete = R"(DELETE /*prg# 2076*/ FROM VORTA_MAT.SOLICITACAO_COMPRA
 WHERE ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO
   AND NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO)";

} // namespace

void preparaUpdateSolicitacaoCompra(UpdateSql& update) {
    update.setInsertSql({QString::fromUtf8(kItemInsert)});
    update.setModifySql({QString::fromUtf8(kItemModify)});
    update.setDeleteSql({QString::fromUtf8(kItemDelete)});
    // Every column the modify writes, and the status columns besides: a modify over a row
    // someone else saved meanwhile would silently undo that save.
    update.setCheckedColumns({QStringLiteral("APROVADO"),
                              QStringLiteral("NUMERO_PROCESSO"),
                              QStringLiteral("ORDEM_COMPRA"),
                              QStringLiteral("DATA_BAIXA"),
                              QStringLiteral("CODIGO_OBJETO_CUSTO"),
                              QStringLiteral("CODIGO_MATERIAL"),
                              QStringLiteral("ANO_PROCESSO"),
                              QStringLiteral("DATA"),
                              QStringLiteral("QUANTIDADE"),
                              QStringLiteral("PREVISAO_ENTREGA"),
                              QStringLiteral("AUTORIZANTE"),
                              QStringLiteral("MARCA"),
                              QStringLiteral("CODIGO_USUARIO"),
                              QStringLiteral("TIPO"),
                              QStringLiteral("FORMA"),
                              QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"),
                              QStringLiteral("CODIGO_EMPENHO"),
                              QStringLiteral("OBSERVACAO"),
                              QStringLiteral("CODIGO_FUNCIONARIO"),
                              QStringLiteral("USO_INTERNO"),
                              QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                              QStringLiteral("CODIGO_EMPRESA"),
                              QStringLiteral("PRIORIDADE"),
                              QStringLiteral("CODIGO_ALMOXARIFADO"),
                              QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")});
}

} // namespace vorta
