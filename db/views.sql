-- Views read by the requisition screens. A view reads only tables of its own schema; the
-- service order (vorta_man) comes through descricao_ordem_servico().

-- Every requisition with the names the screens show. Outer joins: a requisition whose
-- material, family, group or unit is gone must still be listed. The unit is the
-- requisition's own, else the material's.
CREATE VIEW vorta_mat.v_solicitacao_compra_usuario AS
SELECT s.id_solicitacao_compra,
       s.ano_solicitacao,
       s.numero_solicitacao,
       s.id_solicitacao_lote,
       s.origem,
       s.codigo_empresa,
       s.data,
       s.tipo,
       s.forma,
       s.codigo_material,
       s.quantidade,
       s.codigo_unidade_medida,
       s.marca,
       s.observacao,
       s.previsao_entrega,
       s.codigo_almoxarifado,
       s.codigo_funcionario,
       s.sequencial_ordem_servico,
       s.prioridade,
       s.uso_interno,
       s.codigo_objeto_custo_orcamento,
       s.codigo_objeto_custo,
       s.codigo_empenho,
       s.codigo_usuario,
       s.aprovado,
       s.data_aprovacao,
       s.autorizante,
       s.ano_processo,
       s.numero_processo,
       s.ordem_compra,
       s.data_baixa,
       s.id_item_compra,
       m.nome AS material,
       m.codigo_familia,
       f.nome AS familia,
       m.codigo_grupo,
       g.nome AS grupo,
       u.descricao AS unidade_medida,
       descricao_ordem_servico(s.sequencial_ordem_servico) AS descricao_ordem_servico
  FROM vorta_mat.solicitacao_compra s
  LEFT JOIN vorta_mat.material m
    ON m.codigo_material = s.codigo_material
  LEFT JOIN vorta_mat.familia f
    ON f.codigo_familia = m.codigo_familia
  LEFT JOIN vorta_mat.grupo g
    ON g.codigo_familia = m.codigo_familia
   AND g.codigo_grupo = m.codigo_grupo
  LEFT JOIN vorta_mat.unidade_medida u
    ON u.codigo_unidade_medida = COALESCE(s.codigo_unidade_medida, m.codigo_unidade_medida);

-- Requisitions still open for purchasing: no purchase order and not written off.
CREATE VIEW vorta_mat.v_solicitacao_compra_aberto AS
SELECT v.*
  FROM vorta_mat.v_solicitacao_compra_usuario v
 WHERE COALESCE(v.ordem_compra, 0) = 0
   AND v.data_baixa IS NULL;

-- Warehouses with the cost object their stock items are charged to.
CREATE VIEW vorta_mat.v_almoxarifado AS
SELECT a.codigo_almoxarifado,
       a.codigo_empresa,
       a.nome,
       a.codigo_objeto_custo
  FROM vorta_mat.almoxarifado a;
