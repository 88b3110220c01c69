/*
 * Lists loose purchase requisitions and requisition batches in one banded grid and opens, creates
 * or deletes the chosen one. The filter panel feeds B_LocalizaClick(), which binds the parameters
 * of one UNION statement and reopens MainTable; the grid then paints each row in a status colour
 * that is cached until the rows change. ORIGEM decides the path of an edit or delete: "L" goes to
 * the batch screen, anything else is read again by its own query and handed to the requisition
 * screen. Saving a batch passes through MainTableBeforePost(), which copies changed header columns
 * to its requisitions. The utiliza_baixa setting, read in FormShow() before the first run, steers
 * the statement, the colours and one column alike.
 */
#include "U_SolicitacaoCompraLote.h"

#include "SolicitacaoCompraUpdate.h"

#include "U_SolicitacaoCompraLoteDetalhe.h"

#include "Application.h"
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DbDateEdit.h"
#include "DbGrid.h"
#include "DbLookupCombo.h"
#include "Dialogs.h"
#include "Query.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_VORTA.h"
#include "UpdateSql.h"
#include "WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <iterator>

namespace vorta {

namespace {

// Companies the user may work with, "(01) Name", ordered by that text. The code is padded to
// two digits only when it is shorter.
const char* const kEmpresa = R"(SELECT /*prg# 2076*/ e.codigo_empresa,
       '(' || CASE WHEN LENGTH(CAST(e.codigo_empresa AS VARCHAR(20))) < 2
                   THEN lpad(CAST(e.codigo_empresa AS VARCHAR(20)), 2, '0')
                   ELSE CAST(e.codigo_empresa AS VARCHAR(20)) END || ') ' || e.razao_social AS razao_social
  FROM vorta_fis.empresa e
 WHERE permissao_empresa(e.codigo_empresa) = 1
 ORDER BY 2)";

// The list: loose requisitions and batches of the company (0: every company) and the period,
// filtered by status. The companies are named through a subquery so that both branches start
// from the (company, date) indexes; a batch's requisitions are then read through the batch
// index, inside the window subquery (the requisition table itself: the view is one row per
// requisition, and as the right side of an outer join it would be read whole). A batch's status
// is that of its representative requisition (its first by year and number whose material
// exists); its counts come from the window over its requisitions whose material exists.
// W (the write-off condition): (:UTILIZA_BAIXA = 1 AND data_baixa IS NULL) OR
// :UTILIZA_BAIXA = 0. The origin and type captions come as parameters in the user's language;
// what the statement compares is the codes.
const char* const kMainTable = R"(SELECT /*prg# 2073*/
       CAST(NULL AS NUMERIC(10,0)) AS id_solicitacao_lote,
       s.codigo_empresa,
       CAST(s.id_solicitacao_compra AS NUMERIC(12,0)) AS chave_solicitacao,
       s.ano_solicitacao,
       s.numero_solicitacao,
       s.data AS data_solicitacao,
       CAST(NULL AS VARCHAR(200)) AS descricao,
       s.origem,
       CASE WHEN s.origem = 'P' THEN CAST(:DESC_PADRAO AS VARCHAR(40))
            ELSE CAST(:DESC_CONSOLE AS VARCHAR(40)) END AS desc_origem,
       s.tipo,
       CASE s.tipo WHEN 1 THEN CAST(:DESC_ESTOQUE AS VARCHAR(40))
                   WHEN 2 THEN CAST(:DESC_APLICACAO_DIRETA AS VARCHAR(40)) ELSE '' END AS desc_tipo,
       CAST(s.codigo_material AS VARCHAR(20)) || '-' || COALESCE(s.material, '') AS materiais,
       CAST(NULL AS TIMESTAMP) AS data_fechamento,
       CAST(NULL AS VARCHAR(30)) AS usuario_fechamento,
       s.data_aprovacao,
       s.autorizante AS usuario_aprovacao,
       CAST(NULL AS TIMESTAMP) AS data_criacao,
       CAST(NULL AS VARCHAR(30)) AS usuario_criacao,
       s.ordem_compra,
       s.data_baixa,
       s.numero_processo,
       CASE WHEN COALESCE(s.aprovado, '') = '' THEN 'I' ELSE s.aprovado END AS aprovado,
       e.razao_social,
       CAST(s.codigo_empresa AS VARCHAR(20)) || ' - ' || e.razao_social AS descricao_empresa,
       s.codigo_almoxarifado,
       a.nome AS descricao_almoxarifado,
       s.codigo_funcionario,
       f.nome AS nome_funcionario,
       s.sequencial_ordem_servico,
       s.uso_interno,
       s.prioridade,
       1 AS quantidade_solicitacao,
       CASE WHEN s.aprovado = 'P' AND s.data_aprovacao IS NULL THEN 1 ELSE 0 END AS aguardando_aprovacao,
       CASE WHEN s.aprovado = 'S' AND COALESCE(s.numero_processo, 0) = 0
                 AND s.data_aprovacao IS NOT NULL THEN 1 ELSE 0 END AS aprovadas,
       CASE WHEN s.aprovado = 'N' AND s.data_baixa IS NULL THEN 1 ELSE 0 END AS reprovadas,
       CASE WHEN COALESCE(s.numero_processo, 0) <> 0 AND s.ordem_compra = 0 THEN 1 ELSE 0 END AS em_compras,
       CASE WHEN s.ordem_compra > 0 THEN 1 ELSE 0 END AS compradas,
       CASE WHEN :UTILIZA_BAIXA = 1 AND s.data_baixa IS NOT NULL THEN 1 ELSE 0 END AS baixadas,
       s.id_solicitacao_compra,
       CAST(NULL AS VARCHAR(10)) AS situacao_fechamento
  FROM vorta_mat.v_solicitacao_compra_usuario s
  LEFT JOIN vorta_fis.empresa e ON e.codigo_empresa = s.codigo_empresa
  LEFT JOIN vorta_mat.almoxarifado a ON a.codigo_almoxarifado = s.codigo_almoxarifado
  LEFT JOIN vorta_rh.funcionario f ON f.codigo_funcionario = s.codigo_funcionario
 WHERE s.codigo_empresa IN (SELECT c.codigo_empresa FROM vorta_fis.empresa c
                             WHERE c.codigo_empresa = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
   AND s.data >= :DATA_INICIAL
   AND s.data < add_days(:DATA_FINAL, 1)
   -- Unary plus: the (company, date) index leads, not the batch index (every loose one is NULL).
   AND +s.id_solicitacao_lote IS NULL
   AND s.origem IN ('C', 'P')
   AND ((:aguardando = 'S' AND s.aprovado = 'P' AND s.data_aprovacao IS NULL)
     OR (:aprovada = 'S' AND s.aprovado = 'S' AND COALESCE(s.numero_processo, 0) = 0
         AND s.data_aprovacao IS NOT NULL)
     OR (:nao_aprovada = 'S' AND s.aprovado = 'N' AND s.data_baixa IS NULL)
     OR (:em_compra = 'S' AND COALESCE(s.numero_processo, 0) <> 0 AND s.ordem_compra = 0)
     OR (:comprada = 'S' AND s.ordem_compra > 0))
UNION ALL
SELECT b.id_solicitacao_lote,
       b.codigo_empresa,
       b.id_solicitacao_lote AS chave_solicitacao,
       CAST(year_of(b.data_solicitacao) AS NUMERIC(4,0)) AS ano_solicitacao,
       b.id_solicitacao_lote AS numero_solicitacao,
       b.data_solicitacao,
       b.descricao,
       b.origem,
       CAST(:DESC_LOTE AS VARCHAR(40)) AS desc_origem,
       b.tipo,
       CASE b.tipo WHEN 1 THEN CAST(:DESC_ESTOQUE AS VARCHAR(40))
                   WHEN 2 THEN CAST(:DESC_APLICACAO_DIRETA AS VARCHAR(40)) ELSE '' END AS desc_tipo,
       -- Each material ends in ';' and a line break; long batches are cut, never refused.
       SUBSTR((SELECT string_agg(t.item, '')
                 FROM (SELECT CAST(k.codigo_material AS VARCHAR(20)) || '-' || COALESCE(n.nome, '') || ';' || '
' AS item
                         FROM vorta_mat.solicitacao_compra k
                         LEFT JOIN vorta_mat.material n ON n.codigo_material = k.codigo_material
                        WHERE k.id_solicitacao_lote = b.id_solicitacao_lote
                        ORDER BY k.ano_solicitacao, k.numero_solicitacao) t), 1, 2000) AS materiais,
       b.data_fechamento,
       b.usuario_fechamento,
       b.data_aprovacao,
       b.autorizante AS usuario_aprovacao,
       b.data_criacao,
       b.usuario_criacao,
       b.ordem_compra,
       b.data_baixa,
       b.numero_processo,
       CASE WHEN COALESCE(b.aprovado, '') = '' THEN 'I' ELSE b.aprovado END AS aprovado,
       e.razao_social,
       CAST(b.codigo_empresa AS VARCHAR(20)) || ' - ' || e.razao_social AS descricao_empresa,
       b.codigo_almoxarifado,
       a.nome AS descricao_almoxarifado,
       b.codigo_funcionario,
       f.nome AS nome_funcionario,
       b.sequencial_ordem_servico,
       b.uso_interno,
       b.prioridade,
       b.quantidade_solicitacao,
       b.aguardando_aprovacao,
       b.aprovadas,
       b.reprovadas,
       b.em_compras,
       b.compradas,
       b.baixadas,
       NULL AS id_solicitacao_compra,
       CASE WHEN b.usuario_fechamento IS NOT NULL AND b.data_fechamento IS NOT NULL
            THEN 'FECHADA' ELSE 'ABERTA' END AS situacao_fechamento
  FROM (SELECT l.id_solicitacao_lote, l.codigo_empresa, l.data_solicitacao, l.descricao, l.origem,
               l.tipo, l.data_fechamento, l.usuario_fechamento, l.data_criacao, l.usuario_criacao,
               l.codigo_almoxarifado, l.codigo_funcionario, l.sequencial_ordem_servico,
               l.uso_interno, l.prioridade,
               -- The representative: the batch's first requisition whose material exists.
               ROW_NUMBER() OVER (PARTITION BY l.id_solicitacao_lote
                                  ORDER BY CASE WHEN m.codigo_material IS NULL THEN 1 ELSE 0 END,
                                           i.ano_solicitacao, i.numero_solicitacao) AS representante,
               CASE WHEN m.codigo_material IS NOT NULL THEN i.aprovado END AS aprovado,
               CASE WHEN m.codigo_material IS NOT NULL THEN i.ordem_compra END AS ordem_compra,
               CASE WHEN m.codigo_material IS NOT NULL THEN i.data_baixa END AS data_baixa,
               CASE WHEN m.codigo_material IS NOT NULL THEN i.numero_processo END AS numero_processo,
               CASE WHEN m.codigo_material IS NOT NULL THEN i.data_aprovacao END AS data_aprovacao,
               CASE WHEN m.codigo_material IS NOT NULL THEN i.autorizante END AS autorizante,
               COUNT(m.codigo_material) OVER w AS quantidade_solicitacao,
               SUM(CASE WHEN m.codigo_material IS NOT NULL AND i.aprovado = 'P'
                         AND ((:UTILIZA_BAIXA = 1 AND i.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                        THEN 1 ELSE 0 END) OVER w AS aguardando_aprovacao,
               SUM(CASE WHEN m.codigo_material IS NOT NULL AND i.aprovado = 'S'
                         AND COALESCE(i.numero_processo, 0) = 0
                         AND ((:UTILIZA_BAIXA = 1 AND i.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                        THEN 1 ELSE 0 END) OVER w AS aprovadas,
               SUM(CASE WHEN m.codigo_material IS NOT NULL AND i.aprovado = 'N'
                         AND ((:UTILIZA_BAIXA = 1 AND i.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                        THEN 1 ELSE 0 END) OVER w AS reprovadas,
               SUM(CASE WHEN m.codigo_material IS NOT NULL AND COALESCE(i.numero_processo, 0) <> 0
                         AND i.ordem_compra = 0 AND i.aprovado <> 'N'
                         AND ((:UTILIZA_BAIXA = 1 AND i.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                        THEN 1 ELSE 0 END) OVER w AS em_compras,
               SUM(CASE WHEN m.codigo_material IS NOT NULL AND i.ordem_compra > 0
                         AND ((:UTILIZA_BAIXA = 1 AND i.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                        THEN 1 ELSE 0 END) OVER w AS compradas,
               SUM(CASE WHEN m.codigo_material IS NOT NULL AND :UTILIZA_BAIXA = 1
                         AND i.data_baixa IS NOT NULL
                        THEN 1 ELSE 0 END) OVER w AS baixadas
          FROM vorta_mat.solicitacao_lote l
          LEFT JOIN vorta_mat.solicitacao_compra i ON i.id_solicitacao_lote = l.id_solicitacao_lote
          LEFT JOIN vorta_mat.material m ON m.codigo_material = i.codigo_material
         WHERE l.codigo_empresa IN (SELECT g.codigo_empresa FROM vorta_fis.empresa g
                                     WHERE g.codigo_empresa = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
           AND l.data_solicitacao >= :DATA_INICIAL
           AND l.data_solicitacao < add_days(:DATA_FINAL, 1)
        WINDOW w AS (PARTITION BY l.id_solicitacao_lote)) b
  JOIN vorta_fis.empresa e ON e.codigo_empresa = b.codigo_empresa
  LEFT JOIN vorta_mat.almoxarifado a
    ON a.codigo_almoxarifado = b.codigo_almoxarifado AND a.codigo_empresa = b.codigo_empresa
  LEFT JOIN vorta_rh.funcionario f ON f.codigo_funcionario = b.codigo_funcionario
 WHERE b.representante = 1
   AND ((:aguardando = 'S' AND b.aprovado = 'P' AND ((:UTILIZA_BAIXA = 1 AND b.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0))
     OR (:aprovada = 'S' AND b.aprovado = 'S' AND COALESCE(b.numero_processo, 0) = 0 AND ((:UTILIZA_BAIXA = 1 AND b.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0))
     OR (:nao_aprovada = 'S' AND b.aprovado = 'N' AND ((:UTILIZA_BAIXA = 1 AND b.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0))
     OR (:em_compra = 'S' AND COALESCE(b.numero_processo, 0) <> 0 AND b.ordem_compra = 0
         AND b.aprovado <> 'N' AND ((:UTILIZA_BAIXA = 1 AND b.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0))
     OR (:comprada = 'S' AND b.ordem_compra > 0 AND ((:UTILIZA_BAIXA = 1 AND b.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0))
     OR (:incompleta = 'S' AND COALESCE(b.aprovado, '') = ''))
 ORDER BY numero_solicitacao DESC, origem, chave_solicitacao DESC)";

// The batch header. The closing stamps are written back only while nobody closed or reopened
// the batch since it was read (NULL-safe, so an open batch stays comparable).
const char* const kLoteInsert = R"(INSERT INTO VORTA_MAT.SOLICITACAO_LOTE
  (ID_SOLICITACAO_LOTE, CODIGO_EMPRESA, DATA_SOLICITACAO, DESCRICAO, DATA_CRIACAO,
   USUARIO_CRIACAO, ORIGEM, TIPO, CODIGO_ALMOXARIFADO, CODIGO_FUNCIONARIO,
   SEQUENCIAL_ORDEM_SERVICO, PRIORIDADE, USO_INTERNO)
VALUES
  (:ID_SOLICITACAO_LOTE, :CODIGO_EMPRESA, trunc_day(:DATA_SOLICITACAO), :DESCRICAO, :DATA_CRIACAO,
   :USUARIO_CRIACAO, :ORIGEM, :TIPO, :CODIGO_ALMOXARIFADO, :CODIGO_FUNCIONARIO,
   :SEQUENCIAL_ORDEM_SERVICO, :PRIORIDADE, :USO_INTERNO))";

// The closing columns stand both in SET and in WHERE. A null never satisfies "=", so each has a
// second branch for null on both sides, and the CAST gives the null parameter a type. Example: a
// batch read open has both OLD_ stamps null; if someone closes it meanwhile, DATA_FECHAMENTO is
// filled, neither branch holds and no row is updated.
const char* const kLoteModify = R"(UPDATE VORTA_MAT.SOLICITACAO_LOTE
   SET CODIGO_EMPRESA = :CODIGO_EMPRESA,
       DATA_SOLICITACAO = trunc_day(:DATA_SOLICITACAO),
       DESCRICAO = :DESCRICAO,
       DATA_CRIACAO = :DATA_CRIACAO,
       USUARIO_CRIACAO = :USUARIO_CRIACAO,
       ORIGEM = :ORIGEM,
       TIPO = :TIPO,
       CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,
       CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO,
       SEQUENCIAL_ORDEM_SERVICO = :SEQUENCIAL_ORDEM_SERVICO,
       PRIORIDADE = :PRIORIDADE,
       USO_INTERNO = :USO_INTERNO,
       DATA_FECHAMENTO = :DATA_FECHAMENTO,
       USUARIO_FECHAMENTO = :USUARIO_FECHAMENTO
 WHERE ID_SOLICITACAO_LOTE = :OLD_ID_SOLICITACAO_LOTE
   AND (DATA_FECHAMENTO = :OLD_DATA_FECHAMENTO
        OR (DATA_FECHAMENTO IS NULL AND CAST(:OLD_DATA_FECHAMENTO AS TIMESTAMP) IS NULL))
   AND (USUARIO_FECHAMENTO = :OLD_USUARIO_FECHAMENTO
        OR (USUARIO_FECHAMENTO IS NULL AND CAST(:OLD_USUARIO_FECHAMENTO AS VARCHAR(30)) IS NULL)))";

// Removes the header row alone, found by its key as read; the requisitions of the batch are not
// touched by this statement.
const char* const kLoteDelete = R"(DELETE FROM VORTA_MAT.SOLICITACAO_LOTE
 WHERE ID_SOLICITACAO_LOTE = :OLD_ID_SOLICITACAO_LOTE)";

// The counts of one batch, as the list computes them for every batch.
const char* const kSolicitacaoRelacionada = R"(SELECT COUNT(*) AS quantidade_solicitacao,
       COALESCE(SUM(CASE WHEN v.aprovado = 'P'
                          AND ((:UTILIZA_BAIXA = 1 AND v.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                         THEN 1 ELSE 0 END), 0) AS aguardando_aprovacao,
       COALESCE(SUM(CASE WHEN v.aprovado = 'S' AND COALESCE(v.numero_processo, 0) = 0
                          AND ((:UTILIZA_BAIXA = 1 AND v.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                         THEN 1 ELSE 0 END), 0) AS aprovadas,
       COALESCE(SUM(CASE WHEN v.aprovado = 'N'
                          AND ((:UTILIZA_BAIXA = 1 AND v.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                         THEN 1 ELSE 0 END), 0) AS reprovadas,
       COALESCE(SUM(CASE WHEN COALESCE(v.numero_processo, 0) <> 0 AND v.ordem_compra = 0
                          AND v.aprovado <> 'N'
                          AND ((:UTILIZA_BAIXA = 1 AND v.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                         THEN 1 ELSE 0 END), 0) AS em_compras,
       COALESCE(SUM(CASE WHEN v.ordem_compra > 0
                          AND ((:UTILIZA_BAIXA = 1 AND v.data_baixa IS NULL) OR :UTILIZA_BAIXA = 0)
                         THEN 1 ELSE 0 END), 0) AS compradas,
       COALESCE(SUM(CASE WHEN :UTILIZA_BAIXA = 1 AND v.data_baixa IS NOT NULL
                         THEN 1 ELSE 0 END), 0) AS baixadas
  FROM vorta_mat.v_solicitacao_compra_usuario v
 WHERE v.id_solicitacao_lote = :id_solicitacao_lote)";

// A changed header is copied to every requisition of the batch, whatever its status.
const char* const kPropagaCabecalho = R"(UPDATE vorta_mat.solicitacao_compra
   SET codigo_funcionario = :codigo_funcionario,
       codigo_almoxarifado = :codigo_almoxarifado,
       prioridade = :prioridade,
       sequencial_ordem_servico = :sequencial_ordem_servico,
       tipo = :tipo,
       uso_interno = :uso_interno
 WHERE id_solicitacao_lote = :id_solicitacao_lote)";

// Both sides go through UPPER, so the case of the login does not matter. If several employees
// share a user name, the ordering makes the lowest code come first, and that is the one
// MainTableAfterInsert() takes.
const char* const kFuncionarioUsuario =
    R"(SELECT /*PRG# 0000*/ codigo_funcionario FROM VORTA_RH.Funcionario
 WHERE UPPER(username) = UPPER(:username)
 ORDER BY codigo_funcionario)";

// One loose requisition still open for purchasing, with the names its screen shows.
const char* const kSolicitacaoCompraPadrao = R"(SELECT /*prg# 2076*/ v.*,
       e.razao_social,
       o.descricao AS desc_objeto_custo_orcamento,
       p.descricao AS descricao_empenho,
       f.nome AS nome_funcionario,
       a.nome AS nome_almoxarifado
  FROM vorta_mat.v_solicitacao_compra_aberto v
  LEFT JOIN vorta_fis.empresa e ON e.codigo_empresa = v.codigo_empresa
  LEFT JOIN vorta_ger.objeto_custo o ON o.codigo_objeto_custo = v.codigo_objeto_custo_orcamento
  LEFT JOIN vorta_ger.empenho p ON p.codigo_empenho = v.codigo_empenho
  LEFT JOIN vorta_rh.funcionario f ON f.codigo_funcionario = v.codigo_funcionario
  LEFT JOIN vorta_mat.almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado
 WHERE v.id_solicitacao_compra = :id_solicitacao_compra)";

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

// The status colours of every requisition grid (Windows colour values).
const QColor kRoxo = windowsColor(0x800080);
const QColor kVerde = windowsColor(0x008000);
// Windows colour values keep red in the low byte and blue in the high one, the reverse of the
// usual RGB notation: 0x0000FF is red here, and 0xFF0000 on the next line is blue.
const QColor kVermelho = windowsColor(0x0000FF);
const QColor kAzul = windowsColor(0xFF0000);
const QColor kPreto = windowsColor(0x000000);
// Marks written-off rows in corDaLinha(); no check box of the filter panel carries this colour.
const QColor kCinza = windowsColor(0x808080);

// The columns of the header propagated to the batch's requisitions.
const char* const kCamposHerdados[] = {
    "CODIGO_FUNCIONARIO", "CODIGO_ALMOXARIFADO", "PRIORIDADE", "SEQUENCIAL_ORDEM_SERVICO", "TIPO",
    "USO_INTERNO"};

// Each name is a column of both kSolicitacaoRelacionada and the list's statement, because
// MainTableBeforePost() copies the counts from one to the other by the same name. A count added
// here has to be added to both statements.
const char* const kContagens[] = {"QUANTIDADE_SOLICITACAO",
                                  "AGUARDANDO_APROVACAO",
                                  "APROVADAS",
                                  "REPROVADAS",
                                  "EM_COMPRAS",
                                  "COMPRADAS",
                                  "BAIXADAS"};

// A grid column and the band it sits under.
struct Coluna {
    const char* field;
    // Position in m_bandas, 0 to 3, and not the number addBand() returned; buildGrid() translates
    // one into the other.
    int band;
    int width;
    // The state at creation. For BAIXADAS it is replaced later by mostraColunaBaixadas(),
    // according to the setting.
    bool visible;
    // MATERIAIS is the one Memo column, since the statement puts a line break after each material
    // of a batch.
    GridColumn::Kind kind;
};

// The order is shared with the titles in retranslateUi(), which are assigned by position: entry 8,
// MATERIAIS, takes title 8, "Material". Both lists have 24 entries, hidden columns included, and a
// column inserted or moved here needs the same change there. Each field must be a column of
// kMainTable, because the grid shows MainTable.
const Coluna kColunas[] = {
    {"CODIGO_EMPRESA", 0, 55, true, GridColumn::Kind::Text},
    {"CHAVE_SOLICITACAO", 0, 60, true, GridColumn::Kind::Text},
    {"ANO_SOLICITACAO", 0, 45, true, GridColumn::Kind::Text},
    {"NUMERO_SOLICITACAO", 0, 85, true, GridColumn::Kind::Text},
    {"DATA_SOLICITACAO", 0, 75, true, GridColumn::Kind::Text},
    {"DESCRICAO", 0, 200, true, GridColumn::Kind::Text},
    {"DESC_ORIGEM", 0, 60, true, GridColumn::Kind::Text},
    {"DESC_TIPO", 0, 95, true, GridColumn::Kind::Text},
    {"MATERIAIS", 0, 260, true, GridColumn::Kind::Memo},
    {"APROVADO", 0, 40, false, GridColumn::Kind::Text},
    {"NUMERO_PROCESSO", 0, 40, false, GridColumn::Kind::Text},
    {"ORDEM_COMPRA", 0, 40, false, GridColumn::Kind::Text},
    {"DATA_BAIXA", 0, 40, false, GridColumn::Kind::Text},
    {"DATA_FECHAMENTO", 1, 115, true, GridColumn::Kind::Text},
    {"USUARIO_FECHAMENTO", 1, 80, true, GridColumn::Kind::Text},
    {"DATA_APROVACAO", 2, 115, true, GridColumn::Kind::Text},
    {"USUARIO_APROVACAO", 2, 80, true, GridColumn::Kind::Text},
    {"QUANTIDADE_SOLICITACAO", 3, 40, true, GridColumn::Kind::Text},
    {"AGUARDANDO_APROVACAO", 3, 80, true, GridColumn::Kind::Text},
    {"APROVADAS", 3, 65, true, GridColumn::Kind::Text},
    {"REPROVADAS", 3, 70, true, GridColumn::Kind::Text},
    {"EM_COMPRAS", 3, 65, true, GridColumn::Kind::Text},
    {"COMPRADAS", 3, 70, true, GridColumn::Kind::Text},
    {"BAIXADAS", 3, 65, false, GridColumn::Kind::Text},
};

// Builds a status check box whose caption has the colour the grid gives to rows of that status, so
// the panel doubles as the legend. The parent widget owns the box.
QCheckBox* caixa(QWidget* parent, const char* name, const QColor& color, bool checked) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, color);
    // palette is a copy, so the new colour reaches the box only through this call.
    box->setPalette(palette);
    box->setChecked(checked);
    return box;
}

// The statement compares these flags with 'S'. Each status condition needs its flag, so with all
// six boxes off neither half of the UNION returns a row and the list is empty.
QString statusFlag(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

// A header value compared as the row holds it (a null is never equal to a value).
bool mudou(const Field& field) {
    const QVariant now = field.value();
    const QVariant before = field.oldValue();
    // With a null on either side, the value changed only if the other side is not null. Comparing
    // directly would miss null against 0 or against an empty text, since a null QVariant converts
    // to exactly those.
    if (now.isNull() || before.isNull())
        return now.isNull() != before.isNull();
    // Numbers are compared as numbers so that the same amount held in two types or notations, such
    // as 1 and 1.00, does not count as a change and trigger an update of all requisitions.
    return field.isNumeric() ? now.toDouble() != before.toDouble()
                             : now.toString() != before.toString();
}

} // namespace

// ---- creation

TF_SolicitacaoCompraLote::TF_SolicitacaoCompraLote(QWidget* parent) : TF_EntryGrid5(parent) {
    setObjectName(QStringLiteral("F_SolicitacaoCompraLote"));
    resize(1100, 620);

    // The order matters: the company combo of the filter panel takes Q_Empresa as its list source,
    // so the queries must exist first. The layout and the connections below then need the widgets
    // of both the panel and the grid.
    buildQueries();
    buildFilterPanel();
    buildGrid();
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_Filtro);
    // The stretch factor gives all spare height to the grid; the filter panel keeps its own.
    layout->addWidget(cxGridPrincipalDBBandedTableView1, 1);

    // Find, filter and print have no use on this list; Ctrl+F still reaches the filter item.
    B_Pesquisa_Principal->setEnabled(false);
    B_Filtro->setEnabled(false);
    B_Filtro->hide();
    B_Print->setEnabled(false);
    B_Print->hide();

    N3 = addMenuSeparator(this, PopupMenu1, QStringLiteral("N3"));
    ExecutarConsulta1 = addMenuItem(this, PopupMenu1, QStringLiteral("ExecutarConsulta1"));
    ExecutarConsulta1->setShortcut(QKeySequence(Qt::Key_F9));

    connectGuarded(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(B_Novo); });
    connectGuarded(ExecutarConsulta1, &QAction::triggered, this,
                   [this] { ExecutarConsulta1Click(ExecutarConsulta1); });
    // The signal is clicked, which Qt emits for the user's action and not for setChecked(), so
    // setting a box from code does not run the query.
    for (QCheckBox* box : {chkAguardaAprovacao, chkAprovadas, chkNaoAprovadas, chkEmCompras,
                           chkCompradas, chkIncompletas}) {
        connectGuarded(box, &QAbstractButton::clicked, this, [this, box] { B_LocalizaClick(box); });
    }
    connectGuarded(DBComboBoxEmpresa, &DbLookupCombo::closeUp, this,
                   [this] { DBComboBoxEmpresaCloseUp(DBComboBoxEmpresa); });
    // Leaving a date field only repairs an empty date. A new period takes effect at the next
    // B_LocalizaClick(), for example through F9 or a click on a status box.
    connectGuarded(edtDataInicial, &DbDateEdit::exited, this,
                   [this] { edtDataInicialExit(edtDataInicial); });
    connectGuarded(edtDataFinal, &DbDateEdit::exited, this,
                   [this] { edtDataFinalExit(edtDataFinal); });
    // A double click goes through the Altera button instead of calling its handler, so it does
    // nothing while that button is disabled. The row test ignores a double click that hits no data
    // row.
    connectGuarded(cxGridPrincipalDBBandedTableView1, &DbGrid::cellDoubleClicked, this,
                   [this](int row, int) {
                       if (row >= 0)
                           B_Altera->click();
                   });
    // MainTable reports back through these two hooks: the defaults of a new batch are filled right
    // after the insert starts, and the check, the counts and the copy to the requisitions run
    // before a post, which an exception stops.
    MainTable->afterInsert.connect([this](Query& q) { MainTableAfterInsert(q); });
    MainTable->beforePost.connect([this](Query& q) { MainTableBeforePost(q); });
    // Colours are worked out once per row and kept until the rows change.
    for (auto signal : {&Query::rowsReset, &Query::stateChanged}) {
        connect(MainTable, signal, this, [this] { invalidaCores(); });
    }
    // A separate loop, because these signals carry an int and so have another type than the two
    // above. The number is ignored and the whole cache dropped: an inserted or removed row shifts
    // the index of those after it.
    for (auto signal : {&Query::rowInserted, &Query::rowRemoved, &Query::rowChanged}) {
        connect(MainTable, signal, this, [this](int) { invalidaCores(); });
    }

    // Comes last because it writes to the labels, boxes, menu item, bands and columns created
    // above. The class is named explicitly since a virtual call in a constructor does not reach a
    // derived class anyway.
    TF_SolicitacaoCompraLote::retranslateUi();
}

TF_SolicitacaoCompraLote::~TF_SolicitacaoCompraLote() = default;

// Sets up statements and links without opening a query. The company list is opened by FormShow(),
// the counts by MainTableBeforePost() and the single requisition by executaSolicitacaoPadrao().
// Objects created with this as parent are deleted by Qt together with the screen.
void TF_SolicitacaoCompraLote::buildQueries() {
    MainTable->setSqlText(sql(kMainTable));
    // The list is a UNION of joined tables, so its rows are written through explicit statements.
    // These address SOLICITACAO_LOTE alone and therefore serve batch rows; a loose requisition is
    // written through Q_SolicitacaoCompraPadrao.
    UPD_MainTable->setInsertSql({sql(kLoteInsert)});
    UPD_MainTable->setModifySql({sql(kLoteModify)});
    UPD_MainTable->setDeleteSql({sql(kLoteDelete)});

    Q_Empresa = new Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(DatabaseAliases::dataBase());
    Q_Empresa->setSqlText(sql(kEmpresa));
    DS_Empresa = new DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->setDataSet(Q_Empresa);

    Q_SolicitacaoRelacionada = new Query(this);
    Q_SolicitacaoRelacionada->setObjectName(QStringLiteral("Q_SolicitacaoRelacionada"));
    Q_SolicitacaoRelacionada->setDatabaseName(DatabaseAliases::dataBase());
    Q_SolicitacaoRelacionada->setSqlText(sql(kSolicitacaoRelacionada));

    Q_SolicitacaoCompraPadrao = new Query(this);
    Q_SolicitacaoCompraPadrao->setObjectName(QStringLiteral("Q_SolicitacaoCompraPadrao"));
    Q_SolicitacaoCompraPadrao->setDatabaseName(DatabaseAliases::dataBase());
    Q_SolicitacaoCompraPadrao->setCachedUpdates(true);
    Q_SolicitacaoCompraPadrao->setSqlText(sql(kSolicitacaoCompraPadrao));
    UPD_SolicitacaoCompraPadrao = new UpdateSql(this);
    UPD_SolicitacaoCompraPadrao->setObjectName(QStringLiteral("UPD_SolicitacaoCompraPadrao"));
    // This query reads a view joined to descriptive names, while the statements installed here
    // write the requisition table and compare the row with what was read.
    preparaUpdateSolicitacaoCompra(*UPD_SolicitacaoCompraPadrao);
    Q_SolicitacaoCompraPadrao->setUpdateObject(UPD_SolicitacaoCompraPadrao);
    DS_SolicitacaoCompraPadrao = new DataSource(this);
    DS_SolicitacaoCompraPadrao->setObjectName(QStringLiteral("DS_SolicitacaoCompraPadrao"));
    DS_SolicitacaoCompraPadrao->setDataSet(Q_SolicitacaoCompraPadrao);
}

void TF_SolicitacaoCompraLote::buildFilterPanel() {
    Panel_Filtro = new QFrame(clientArea());
    Panel_Filtro->setObjectName(QStringLiteral("Panel_Filtro"));
    Label_Empresa = new QLabel(Panel_Filtro);
    Label_Empresa->setObjectName(QStringLiteral("Label_Empresa"));
    DBComboBoxEmpresa = new DbLookupCombo(Panel_Filtro);
    DBComboBoxEmpresa->setObjectName(QStringLiteral("DBComboBoxEmpresa"));
    // The combo shows RAZAO_SOCIAL, which the statement builds as "(01) Name", while its key value
    // is the bare CODIGO_EMPRESA.
    DBComboBoxEmpresa->setListSource(Q_Empresa);
    DBComboBoxEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBComboBoxEmpresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBComboBoxEmpresa->setMinimumWidth(320);
    Label_Periodo = new QLabel(Panel_Filtro);
    Label_Periodo->setObjectName(QStringLiteral("Label_Periodo"));
    edtDataInicial = new DbDateEdit(Panel_Filtro);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    Label_PeriodoA = new QLabel(Panel_Filtro);
    Label_PeriodoA->setObjectName(QStringLiteral("Label_PeriodoA"));
    edtDataFinal = new DbDateEdit(Panel_Filtro);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));

    // These states define the first list, since FormShow() runs the query with them: awaiting
    // approval, approved and in purchasing. Refused, bought and incomplete rows appear when the
    // user ticks their box.
    chkAguardaAprovacao = caixa(Panel_Filtro, "chkAguardaAprovacao", kRoxo, true);
    chkAprovadas = caixa(Panel_Filtro, "chkAprovadas", kVerde, true);
    chkNaoAprovadas = caixa(Panel_Filtro, "chkNaoAprovadas", kVermelho, false);
    chkEmCompras = caixa(Panel_Filtro, "chkEmCompras", kAzul, true);
    chkCompradas = caixa(Panel_Filtro, "chkCompradas", kPreto, false);
    // Acts on batches alone: the loose half of the statement has no condition on :incompleta. It
    // finds batches whose representative has no approval status, which includes a batch without
    // requisitions, as the outer join then yields nulls.
    chkIncompletas = caixa(Panel_Filtro, "chkIncompletas", kPreto, false);

    auto* grid = new QGridLayout(Panel_Filtro);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->addWidget(Label_Empresa, 0, 0);
    grid->addWidget(DBComboBoxEmpresa, 0, 1, 1, 3);
    grid->addWidget(Label_Periodo, 1, 0);
    grid->addWidget(edtDataInicial, 1, 1);
    grid->addWidget(Label_PeriodoA, 1, 2);
    grid->addWidget(edtDataFinal, 1, 3);
    grid->addWidget(chkAguardaAprovacao, 0, 4);
    grid->addWidget(chkAprovadas, 0, 5);
    grid->addWidget(chkNaoAprovadas, 0, 6);
    grid->addWidget(chkEmCompras, 1, 4);
    grid->addWidget(chkCompradas, 1, 5);
    grid->addWidget(chkIncompletas, 1, 6);
    // Column 7 holds no widget; it absorbs the extra width so that the filters stay together on
    // the left.
    grid->setColumnStretch(7, 1);
}

// Creates the bands before the columns, because each column needs the number its band received.
// Bands and columns get empty captions here; retranslateUi() fills them in by position.
void TF_SolicitacaoCompraLote::buildGrid() {
    auto* grid = new DbGrid(clientArea());
    cxGridPrincipalDBBandedTableView1 = grid;
    grid->setObjectName(QStringLiteral("cxGridPrincipalDBBandedTableView1"));
    for (int& band : m_bandas)
        band = grid->addBand(QString());
    // The style sheet Default2: even rows, headers and the three right-hand bands.
    grid->setEvenRowColor(windowsColor(15593713));
    grid->setHeaderColor(windowsColor(12377822));
    // Starts at 1, so the first band, with the data of the requisition itself, is not given this
    // colour.
    for (int band = 1; band < 4; ++band)
        grid->setBandColor(m_bandas[band], windowsColor(13160660));
    QFont font(QStringLiteral("Verdana"), 8);
    grid->setFont(font);
    for (const Coluna& c : kColunas) {
        GridColumn column = GridColumn::make(QString::fromLatin1(c.field), QString(), c.width);
        // Turns the position from kColunas into the number addBand() returned for it.
        column.band = m_bandas[c.band];
        column.visible = c.visible;
        column.kind = c.kind;
        column.alignment = Qt::Alignment();
        grid->addColumn(column);
    }
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Room for three materials of a batch; the rest shows as "…".
    grid->setRowLines(3);
    // Cells cannot be edited in place; changes go through the detail screens, which
    // B_AlteraClick() and B_NovoClick() open.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setDataSource(DS_MainTable);
    grid->setCellStyleHook([this](int row, int, CellStyle& style) {
        // A row being edited is painted as any other cell.
        if (MainTable->isEditing())
            return;
        // For a row outside the current data corDaLinha() returns an invalid QColor; otherwise the
        // colour comes from the cache, so repeated painting does not read the fields again.
        style.foreground = corDaLinha(row);
    });
    // A second pointer to the same grid, not another widget.
    cxGridBandTV = grid;
}

// Changes the captions of the screen alone. The origin and type texts inside the rows were bound
// as parameters when the list ran, so they follow a new language only after the next
// B_LocalizaClick().
void TF_SolicitacaoCompraLote::retranslateUi() {
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(tr("Solicitação de Compra"));
    Label_Empresa->setText(tr("Empresa"));
    Label_Periodo->setText(tr("Período"));
    Label_PeriodoA->setText(tr("a"));
    chkAguardaAprovacao->setText(tr("Aguardando Aprovação"));
    chkAprovadas->setText(tr("Aprovadas"));
    chkNaoAprovadas->setText(tr("Não Aprovadas"));
    chkEmCompras->setText(tr("Em Compras"));
    chkCompradas->setText(tr("Compradas"));
    chkIncompletas->setText(tr("Incompletas"));
    ExecutarConsulta1->setText(tr("Executar Consulta"));

    DbGrid* grid = cxGridPrincipalDBBandedTableView1;
    const QString bandas[] = {tr("Solicitação Compra"), tr("Fechamento"), tr("Aprovação"),
                              tr("Solicitações Relacionadas")};
    for (int i = 0; i < 4; ++i)
        grid->setBandCaption(m_bandas[i], bandas[i]);
    // One title per entry of kColunas, in that order, hidden columns included; leaving one out
    // would shift all titles after it. "Data" and "Usuário" occur more than once because the band
    // above tells closing and approval apart.
    const QString titulos[] = {
        tr("Empresa"),    tr("Chave"),     tr("Ano"),           tr("Nº Solicitação"),
        tr("Data"),       tr("Descrição"), tr("Origem"),        tr("Tipo"),
        tr("Material"),   tr("Aprovado"),  tr("Processo"),      tr("Ordem Compra"),
        tr("Data Baixa"), tr("Data"),      tr("Usuário"),       tr("Data"),
        tr("Usuário"),    tr("Qtde"),      tr("Ag. Aprovação"), tr("Aprovadas"),
        tr("Reprovadas"), tr("Em Compra"), tr("Compradas"),     tr("Baixadas")};
    for (int i = 0; i < int(std::size(titulos)); ++i)
        grid->setColumnCaption(i, titulos[i]);
}

void TF_SolicitacaoCompraLote::FormCreate(QObject* Sender) {
    TF_EntryGrid5::FormCreate(Sender);
}

void TF_SolicitacaoCompraLote::FormDestroy(QObject* Sender) {
    TF_EntryGrid5::FormDestroy(Sender);
    // Frees the batch screen kept by detalheLote(). A later call to that method would build a new
    // one.
    m_detalheLote.reset();
}

// The batch screen is built at its first use and then reused for new, changed and deleted batches,
// so values handed to it remain between uses. The requisition screen, by contrast, is created
// afresh each time.
TF_DetailGrid5* TF_SolicitacaoCompraLote::detalheLote() {
    if (!m_detalheLote)
        m_detalheLote = criaDetalheLote();
    return m_detalheLote.get();
}

std::unique_ptr<TF_DetailGrid5> TF_SolicitacaoCompraLote::criaDetalheLote() {
    // Created (FormCreate run) now, so that what the list hands over before its first use
    // stays.
    return std::unique_ptr<TF_DetailGrid5>(createScreen<TF_SolicitacaoCompraLoteDetalhe>(this));
}

std::unique_ptr<TF_DetailGrid2> TF_SolicitacaoCompraLote::criaDetalheSolicitacao() {
    auto tela = std::make_unique<TF_Detalhe_Solicitacao_Compra_Usuario>(this);
    // Creation is completed before vOrigem is assigned, in the same order as for the batch screen,
    // so that the creation step cannot overwrite the value.
    tela->ensureCreated();
    // "P" is the origin code the list's statement captions as "Padrão".
    tela->vOrigem = QStringLiteral("P");
    return tela;
}

void TF_SolicitacaoCompraLote::preparaDetalheLote(TF_DetailGrid5* detalhe) {
    // If the screen is of another class the cast gives null and nothing is passed. An unset
    // setting goes over as 0, whereas the statements of this screen receive a null for it.
    if (auto* lote = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(detalhe))
        lote->setUtilizaBaixa(utiliza_baixa.isNull() ? 0 : utiliza_baixa.toInt());
}

// ---- showing and running the list

void TF_SolicitacaoCompraLote::FormShow(QObject* Sender) {
    TF_EntryGrid5::FormShow(Sender);

    // Reopened each time the screen is shown, so a change in the user's company permissions is
    // picked up without creating the screen again.
    Q_Empresa->close();
    Q_Empresa->open();
    // The combo always shows the company the list is for: the session's company when the user
    // may use it, else the first one the user may use, else none (and an empty list).
    const QVariant atual = EmpresaAtual();
    const int row = Q_Empresa->findRow(QStringLiteral("CODIGO_EMPRESA"), atual);
    if (row >= 0)
        DBComboBoxEmpresa->setKeyValue(atual);
    else if (!Q_Empresa->isEmpty())
        DBComboBoxEmpresa->setKeyValue(Q_Empresa->valueAt(0, 0));
    else
        DBComboBoxEmpresa->setKeyValue(QVariant());

    // Server date, read once so that both ends rest on the same day. The default period covers 31
    // days with both ends counted: on 31 March it runs from 1 March to 31 March.
    const QDate hoje = DataHoraServidor().date();
    edtDataFinal->setDate(hoje);
    edtDataInicial->setDate(hoje.addDays(-30));

    // Has to be read before the first run below, because B_LocalizaClick() binds it, the colours
    // depend on it and the next call shows or hides a column by it.
    utiliza_baixa = ValorConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra"));
    mostraColunaBaixadas();

    // Runs the list last, once company, period and setting are in place; the query takes all three
    // from here.
    B_LocalizaClick(this);
}

// Shows the written-off count only when the setting is 1. With another value the statement's sum
// for BAIXADAS is 0 in every row, so the column would tell nothing. The column is looked up by
// field, so its position in kColunas may change.
void TF_SolicitacaoCompraLote::mostraColunaBaixadas() {
    DbGrid* grid = cxGridPrincipalDBBandedTableView1;
    grid->setColumnVisible(grid->columnOfField(QStringLiteral("BAIXADAS")),
                           !utiliza_baixa.isNull() && utiliza_baixa.toInt() == 1);
}

// Gives the chosen company only if it is a row of the open Q_Empresa, that is, one the user may
// work with; otherwise null. B_NovoClick() reads null as "no company allowed", and the list's
// query returns nothing for it.
QVariant TF_SolicitacaoCompraLote::empresaEscolhida() const {
    const QVariant key = DBComboBoxEmpresa->keyValue();
    // Q_Empresa is not open before the first FormShow(), so this test must come before the search
    // below.
    if (key.isNull() || !Q_Empresa->isActive() || Q_Empresa->isEmpty())
        return {};
    const int row = Q_Empresa->findRow(QStringLiteral("CODIGO_EMPRESA"), key);
    if (row < 0)
        return {};
    return Q_Empresa->valueAt(row,
                              Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).index());
}

// The central refresh: check boxes, F9, FormShow() and the new, edit and delete paths end here. It
// binds each parameter of kMainTable anew and reopens MainTable, so a parameter added to the
// statement must be set here.
void TF_SolicitacaoCompraLote::B_LocalizaClick(QObject* Sender) {
    TF_EntryGrid5::B_LocalizaClick(Sender);
    SqlWaitCursor cursor;
    MainTable->close();
    Params& p = MainTable->params();
    // No company (the user may use none) lists nothing: null matches no company.
    p.byName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresaEscolhida());
    // An unset setting is bound as null. Both :UTILIZA_BAIXA = 1 and :UTILIZA_BAIXA = 0 are then
    // not true, so the batch conditions that include the write-off test match nothing.
    p.byName(QStringLiteral("UTILIZA_BAIXA"))
        .setValue(utiliza_baixa.isNull() ? QVariant() : QVariant(utiliza_baixa.toInt()));
    // Binds midnight at the start of the day, or null for an invalid date, which no row can
    // satisfy. The statement adds one day to DATA_FINAL and compares with "<": a final date of 10
    // May takes in rows up to the last moment of 10 May and leaves out 11 May 00:00.
    const auto dia = [](const QDate& d) {
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
    };
    p.byName(QStringLiteral("DATA_INICIAL")).setValue(dia(edtDataInicial->date()));
    p.byName(QStringLiteral("DATA_FINAL")).setValue(dia(edtDataFinal->date()));
    // The names of these six flags are lower case as in the statement, and each one switches its
    // status condition on with "S".
    p.byName(QStringLiteral("aguardando")).setValue(statusFlag(chkAguardaAprovacao));
    p.byName(QStringLiteral("aprovada")).setValue(statusFlag(chkAprovadas));
    p.byName(QStringLiteral("nao_aprovada")).setValue(statusFlag(chkNaoAprovadas));
    p.byName(QStringLiteral("em_compra")).setValue(statusFlag(chkEmCompras));
    p.byName(QStringLiteral("comprada")).setValue(statusFlag(chkCompradas));
    p.byName(QStringLiteral("incompleta")).setValue(statusFlag(chkIncompletas));
    // Shown, sorted and filtered as the user reads them.
    p.byName(QStringLiteral("DESC_PADRAO")).setValue(tr("Padrão"));
    p.byName(QStringLiteral("DESC_CONSOLE")).setValue(tr("Console"));
    p.byName(QStringLiteral("DESC_LOTE")).setValue(tr("Lote"));
    p.byName(QStringLiteral("DESC_ESTOQUE")).setValue(tr("Estoque"));
    p.byName(QStringLiteral("DESC_APLICACAO_DIRETA")).setValue(tr("Aplicação Direta"));
    MainTable->open();
}

void TF_SolicitacaoCompraLote::ExecutarConsulta1Click(QObject*) {
    B_LocalizaClick(ExecutarConsulta1);
}

void TF_SolicitacaoCompraLote::Filtro1Click(QObject*) {
    B_FiltroClick(Filtro1);
}

// Replaces the company alone and runs the statement again with the other parameters as last bound.
// A date edited since then is not applied here; B_LocalizaClick() does that.
void TF_SolicitacaoCompraLote::DBComboBoxEmpresaCloseUp(QObject*) {
    MainTable->close();
    MainTable->params().byName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresaEscolhida());
    MainTable->open();
}

void TF_SolicitacaoCompraLote::edtDataInicialExit(QObject*) {
    // An empty or invalid date would be bound as null and empty the list, so today's server date
    // takes its place. The list is not run here.
    if (!edtDataInicial->date().isValid())
        edtDataInicial->setDate(DataHoraServidor().date());
}

void TF_SolicitacaoCompraLote::edtDataFinalExit(QObject*) {
    // Same rule as for the initial date: an invalid end becomes today by the server's clock.
    if (!edtDataFinal->date().isValid())
        edtDataFinal->setDate(DataHoraServidor().date());
}

void TF_SolicitacaoCompraLote::MainTableAfterOpen(Query& DataSet) {
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // corDaLinha() notices by itself only a different number of rows. A new result with the same
    // number would otherwise keep the colours of the previous rows.
    invalidaCores();
}

// ---- status colour

void TF_SolicitacaoCompraLote::invalidaCores() {
    // An empty vector no longer matches the record count, so the next corDaLinha() call for an
    // existing row allocates it again with all colours unset.
    m_cores.clear();
}

// Works out the status colour of a row at its first painting and returns the stored one
// afterwards. The row number is checked first, since painting may ask for a row that a closed or
// shorter result no longer has.
QColor TF_SolicitacaoCompraLote::corDaLinha(int row) const {
    if (row < 0 || !MainTable->isActive() || row >= MainTable->recordCount())
        return {};
    // One invalid QColor per record; invalid means "not worked out yet".
    if (m_cores.size() != size_t(MainTable->recordCount()))
        m_cores.assign(size_t(MainTable->recordCount()), QColor());
    // A reference into the cache, so assigning cor below also stores the colour for the next
    // painting.
    QColor& cor = m_cores[size_t(row)];
    if (cor.isValid())
        return cor;

    // Reads a field of the given row by number, without making that row the current record.
    const auto valor = [&](const char* name) {
        return MainTable->valueAt(row, MainTable->fieldByName(QString::fromLatin1(name)).index());
    };
    const QString a = valor("APROVADO").toString();
    const double p = valor("NUMERO_PROCESSO").toDouble();
    const double o = valor("ORDEM_COMPRA").toDouble();
    const bool baixada = !valor("DATA_BAIXA").isNull();
    const bool temUb = !utiliza_baixa.isNull();
    // An unset setting becomes -1, which equals neither 0 nor 1.
    const int ub = temUb ? utiliza_baixa.toInt() : -1;
    // The same condition as W in the statement. With the setting at 1 a written-off row gives
    // false, with 0 the write-off date is ignored, and with an unset setting it is false for every
    // row.
    const bool w = (ub == 1 && !baixada) || ub == 0;

    // The first match wins, so the order of the tests is part of the rule. With w true, "S" with
    // process 0 is green; "S" with process 15 and order 0 is blue; with order 8 it is black. "P"
    // is purple whatever the process and order hold. A row written off under setting 1 has w
    // false, passes all these tests and turns grey. The "I" tested near the end is what the
    // statement returns for an empty approval status.
    if (a == QLatin1String("P") && w)
        cor = kRoxo;
    else if (a == QLatin1String("S") && p == 0 && w)
        cor = kVerde;
    else if (a == QLatin1String("N") && w)
        cor = kVermelho;
    else if (p != 0 && o == 0 && a != QLatin1String("N") && w)
        cor = kAzul;
    else if (o > 0 && w)
        cor = kPreto;
    else if (ub == 1 && baixada)
        cor = kCinza;
    else if (a == QLatin1String("I"))
        cor = kPreto;
    else
        cor = kRoxo;
    return cor;
}

// ---- new batch, saving the header

void TF_SolicitacaoCompraLote::B_NovoClick(QObject*) {
    // Checked before the batch screen is involved, so that no row is inserted and no sequence
    // number drawn for a user without a company.
    if (empresaEscolhida().isNull()) {
        Dialogs::messageDlg(
            tr("ATENÇÃO! O usuário não tem permissão em nenhuma empresa: não é possível incluir "
               "uma solicitação."),
            Dialogs::Kind::Warning, Dialogs::Buttons::Ok);
        // The user has already seen the message; Abort leaves the handler before anything is
        // inserted.
        throw Abort();
    }
    try {
        // Starts the insert on MainTable, which runs MainTableAfterInsert(); an exception from the
        // defaults therefore surfaces here.
        detalheLote()->NovoRegistro(MainTable);
    } catch (...) {
        // A new row whose defaults failed (a sequence that cannot be read) does not stay behind.
        if (MainTable->isEditing())
            MainTable->cancel();
        // Cancelling only tidies up; the original error still goes on to the caller.
        throw;
    }
    // The joined names, the material list and the counts are worked out by the statement, so the
    // list is read again to show the new batch as it is stored.
    B_LocalizaClick(B_Novo);
}

// Fills the defaults of a new batch: applicant, key, company, dates, creator, origin, type and
// priority. Since it needs the database for several of them it can fail halfway; B_NovoClick()
// then cancels the row.
void TF_SolicitacaoCompraLote::MainTableAfterInsert(Query& DataSet) {
    Query funcionario;
    funcionario.setDatabaseName(DatabaseAliases::dataBase());
    funcionario.setSqlText(sql(kFuncionarioUsuario));
    funcionario.paramByName(QStringLiteral("username")).setValue(UsuarioBanco());
    funcionario.open();
    // A user without an employee record leaves CODIGO_FUNCIONARIO unfilled; this is not an error.
    if (!funcionario.isEmpty())
        DataSet.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"))
            .setValue(funcionario.field(0).value());

    // The key is drawn before the save, so the batch can be referred to by its number from the
    // start. A cancelled insert leaves a gap in the numbering.
    DataSet.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE"))
        .setValue(ProximoSequencial(QStringLiteral("VORTA_MAT.SQ_SOLICITACAO_LOTE")));

    const QVariant escolhida = empresaEscolhida();
    // Code 0 means "every company" in the list's statement and so cannot own a batch; like a
    // missing choice, it falls back to the session's company.
    const qlonglong empresa = !escolhida.isNull() && escolhida.toLongLong() != 0
                                  ? escolhida.toLongLong()
                                  : EmpresaAtual();
    DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    // The name is fetched for display and joined in the form the list uses, for example "1 -
    // Name". If none is found, the text ends after the dash.
    const QVariant razao =
        BuscaValor(QStringLiteral("VORTA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                   QStringLiteral("CODIGO_EMPRESA"), QString(), empresa);
    DataSet.fieldByName(QStringLiteral("DESCRICAO_EMPRESA"))
        .setValue(QString::number(empresa) + QStringLiteral(" - ") + razao.toString());

    // One reading of the clock serves both dates, so they agree. The insert statement passes
    // DATA_SOLICITACAO through trunc_day() but stores DATA_CRIACAO as it is.
    const QDateTime agora = QDateTime::currentDateTime();
    DataSet.fieldByName(QStringLiteral("DATA_SOLICITACAO")).setValue(agora);
    DataSet.fieldByName(QStringLiteral("DATA_CRIACAO")).setValue(agora);
    DataSet.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setValue(UsuarioBanco());

    // "L" marks a batch: B_AlteraClick() and B_ExcluiClick() send rows with this origin to the
    // batch screen and all others to the requisition screen.
    DataSet.fieldByName(QStringLiteral("ORIGEM")).setValue(QStringLiteral("L"));
    // Type 1 is the one the list captions as "Estoque"; 2 is "Aplicação Direta".
    DataSet.fieldByName(QStringLiteral("TIPO")).setValue(1);
    DataSet.fieldByName(QStringLiteral("PRIORIDADE")).setValue(0);
}

void TF_SolicitacaoCompraLote::MainTableBeforePost(Query& DataSet) {
    // Trimmed first, so a description made of blanks is refused like an empty one. This applies to
    // new and changed batches alike.
    if (DataSet.fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed().isEmpty()) {
        Dialogs::messageDlg(tr("ATENÇÃO! Não foi informada a descrição da Solicitação."),
                            Dialogs::Kind::Warning, Dialogs::Buttons::Ok);
        // Leaving by exception stops the post; the row stays in editing with what the user typed.
        throw Abort();
    }
    // The rest concerns changed batches. A new one has a key just drawn from the sequence, so
    // there are no requisitions to count or to update.
    if (DataSet.state() != Query::State::Edit)
        return;

    // Counted again at this moment, because requisitions may have been added, removed or changed
    // in the batch screen since the list was read.
    Query& contagem = *Q_SolicitacaoRelacionada;
    contagem.close();
    contagem.paramByName(QStringLiteral("id_solicitacao_lote"))
        .setValue(DataSet.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value());
    contagem.paramByName(QStringLiteral("UTILIZA_BAIXA"))
        .setValue(utiliza_baixa.isNull() ? QVariant() : QVariant(utiliza_baixa.toInt()));
    contagem.open();
    if (!contagem.isEmpty()) {
        for (const char* name : kContagens) {
            const QString field = QString::fromLatin1(name);
            // Refreshes the row in memory only: kLoteModify has no count among its columns, so
            // nothing of this reaches the table.
            DataSet.fieldByName(field).setValue(contagem.fieldByName(field).value());
        }
    }
    contagem.close();

    // Comes after the description check, so a refused header leaves the requisitions as they were.
    propagaCabecalho(DataSet);
}

// Compares the six inherited columns with their values as read and, if one differs, writes all six
// to the requisitions of the batch. It must run before the post completes, while oldValue() still
// holds the earlier values.
void TF_SolicitacaoCompraLote::propagaCabecalho(Query& DataSet) {
    bool alterado = false;
    for (const char* name : kCamposHerdados)
        alterado = alterado || mudou(DataSet.fieldByName(QString::fromLatin1(name)));
    // Without this exit, changing only the description would rewrite the requisitions and replace
    // any value there that differs from the header.
    if (!alterado)
        return;
    // Runs on the save's connection, inside its transaction: a failed header write undoes it.
    Query propaga;
    propaga.setDatabaseName(DatabaseAliases::dataBase());
    propaga.setSqlText(sql(kPropagaCabecalho));
    for (const char* name : kCamposHerdados) {
        const QString field = QString::fromLatin1(name);
        // The statement names each parameter after its column in lower case: CODIGO_FUNCIONARIO
        // fills :codigo_funcionario. A column added to kCamposHerdados therefore needs its
        // parameter in kPropagaCabecalho.
        propaga.paramByName(field.toLower()).setValue(DataSet.fieldByName(field).value());
    }
    propaga.paramByName(QStringLiteral("id_solicitacao_lote"))
        .setValue(DataSet.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value());
    // A batch without requisitions simply updates no row. The six columns are among those
    // preparaUpdateSolicitacaoCompra() has compared, so a requisition edit begun before a value
    // changed here is refused as stale.
    propaga.execSql();
}

// ---- opening and deleting the selected row

void TF_SolicitacaoCompraLote::B_AlteraClick(QObject* Sender) {
    TF_EntryGrid5::B_AlteraClick(Sender);
    if (!MainTable->isActive() || MainTable->isEmpty())
        return;
    // Loose requisitions appear in the list next to batches but have no batch header, so they take
    // their own query and screen. That path refreshes the list itself, hence the return.
    if (MainTable->fieldByName(QStringLiteral("ORIGEM")).asString() != QLatin1String("L")) {
        executaSolicitacaoPadrao(false);
        return;
    }
    TF_DetailGrid5* detalhe = detalheLote();
    // Done at each opening, because the screen is reused and the setting is read again whenever
    // the list is shown.
    preparaDetalheLote(detalhe);
    detalhe->AlteraRegistro(MainTable);
    // Runs once the batch screen returns, since an edit may alter the status, counts and materials
    // the list derives from the requisitions.
    B_LocalizaClick(Sender);
}

void TF_SolicitacaoCompraLote::B_ExcluiClick(QObject* Sender) {
    TF_EntryGrid5::B_ExcluiClick(Sender);
    if (!MainTable->isActive() || MainTable->isEmpty())
        return;
    // The same split by origin as in B_AlteraClick(); true asks for a delete instead of an edit.
    if (MainTable->fieldByName(QStringLiteral("ORIGEM")).asString() != QLatin1String("L")) {
        executaSolicitacaoPadrao(true);
        return;
    }
    // Only the batch row goes; the database refuses it while the batch has requisitions.
    detalheLote()->ExcluiRegistro(MainTable, true, 0);
    B_LocalizaClick(Sender);
}

// Reads the selected loose requisition again through its own query, lets the requisition screen
// edit or delete it, and refreshes the list. Working on a fresh copy means the screen does not
// start from the values of a list that may be old.
void TF_SolicitacaoCompraLote::executaSolicitacaoPadrao(bool excluir) {
    Query& q = *Q_SolicitacaoCompraPadrao;
    // Closed first because an exception from the screen skips the close() further down and would
    // leave the previous requisition open.
    q.close();
    // This column is filled in the loose half of the UNION and null for batches, so the method
    // applies to rows whose origin is not "L".
    q.paramByName(QStringLiteral("id_solicitacao_compra"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).value());
    q.open();
    // Bought, written off or deleted since the list was read: there is nothing left to open
    // (an edit on an empty query would start an insert), so the list shows the truth instead.
    if (q.isEmpty()) {
        q.close();
        B_LocalizaClick(this);
        return;
    }
    {
        // The inner block destroys the screen before q is closed, so the screen does not outlive
        // the rows it works on.
        const std::unique_ptr<TF_DetailGrid2> tela = criaDetalheSolicitacao();
        if (excluir)
            tela->ExcluiRegistro(&q);
        else
            tela->AlteraRegistro(&q);
    }
    q.close();
    // Refreshes even if the user changed nothing, so the list also picks up what others saved
    // meanwhile.
    B_LocalizaClick(this);
}

} // namespace vorta
