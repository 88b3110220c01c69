-- Server routines the screens call. One portable body each (format: FORMAT.md).
-- Dates compare as TIMESTAMP on PostgreSQL and as 'YYYY-MM-DD HH:MM:SS' text on SQLite;
-- "up to a date" always means up to the end of that date's day.

-- @procedure set_nls_parameters()
-- Formats are fixed by the client on both backends; the marker only records that the
-- session went through its set-up.
SELECT session_set('NLS_DATE_FORMAT', CAST('DD/MM/YYYY HH24:MI:SS' AS VARCHAR(100)));

-- @procedure pkg_vorta_set_empresa(codigo_empresa NUMERIC)
-- Empty text stands for "no company": a null would leave the previous value in place on
-- PostgreSQL.
SELECT session_set('EMPRESA', COALESCE(CAST($1 AS VARCHAR(100)), ''));

-- @function pkg_vorta_get_empresa() RETURNS NUMERIC
SELECT CAST(NULLIF(session_get('EMPRESA'), '') AS NUMERIC);

-- @function pkg_vorta_get_no_insert() RETURNS NUMERIC
-- The user names compare in upper case, so 'demo' and 'DEMO' are one user: when both have a
-- row, the stricter flag counts (no dependence on which row a backend reads first).
SELECT MAX(r.no_insert) FROM vorta.usuario_restricao r WHERE UPPER(r.usuario) = UPPER(db_user());

-- @function pkg_vorta_get_no_update() RETURNS NUMERIC
SELECT MAX(r.no_update) FROM vorta.usuario_restricao r WHERE UPPER(r.usuario) = UPPER(db_user());

-- @function pkg_vorta_get_no_delete() RETURNS NUMERIC
SELECT MAX(r.no_delete) FROM vorta.usuario_restricao r WHERE UPPER(r.usuario) = UPPER(db_user());

-- @function pkg_erro_mensagem_erro(mensagem TEXT) RETURNS TEXT
-- Compared in upper case so that a pattern matches however the driver capitalises.
SELECT e.mensagem
  FROM vorta.erro_padrao e
 WHERE UPPER($1) LIKE UPPER(e.padrao)
 ORDER BY e.prioridade DESC, e.id_erro_padrao
 LIMIT 1;

-- @procedure pkg_inconsistencia_contabil_grava_inconsistencia()
-- Failed postings not yet reported and not already in the table.
INSERT INTO vorta_fis.inconsistencia_contabilizacao
       (id_lancamento_pendente, codigo_empresa, data, chave, especie, documento, descricao_erro)
SELECT p.id_lancamento_pendente, p.codigo_empresa, p.data, p.chave, p.especie, p.documento, p.mensagem_erro
  FROM vorta_fis.lancamento_pendente p
 WHERE p.processado = 0
   AND p.mensagem_erro IS NOT NULL
   AND NOT EXISTS (SELECT 1
                     FROM vorta_fis.inconsistencia_contabilizacao i
                    WHERE i.id_lancamento_pendente = p.id_lancamento_pendente);

-- @procedure pkg_inconsistencia_contabil_zera_inconsistencia()
-- What was shown counts as reported; the caller then empties the table itself.
UPDATE vorta_fis.lancamento_pendente
   SET processado = 1
 WHERE processado = 0
   AND id_lancamento_pendente IN (SELECT i.id_lancamento_pendente
                                    FROM vorta_fis.inconsistencia_contabilizacao i
                                   WHERE i.id_lancamento_pendente IS NOT NULL);

-- @function permissao_empresa(codigo_empresa NUMERIC) RETURNS NUMERIC
SELECT CASE WHEN EXISTS (SELECT 1
                           FROM vorta.usuario_empresa u
                          WHERE UPPER(u.usuario) = UPPER(db_user())
                            AND u.codigo_empresa = $1)
            THEN 1 ELSE 0 END;

-- @function pkg_conta_contabil_possui_filhos(codigo_conta_contabil NUMERIC) RETURNS NUMERIC
SELECT COUNT(*) FROM vorta_fis.conta_contabil c WHERE c.codigo_conta_contabil_pai = $1;

-- @function estoque_atual_almoxarifado(codigo_material NUMERIC, codigo_almoxarifado NUMERIC, data TIMESTAMP) RETURNS NUMERIC
SELECT COALESCE(SUM(CASE WHEN m.tipo = 'E' THEN m.quantidade ELSE -m.quantidade END), 0)
  FROM vorta_mat.movimento_estoque m
 WHERE m.codigo_material = $1
   AND m.codigo_almoxarifado = $2
   AND m.data < add_days(trunc_day($3), 1);

-- @function saidas(codigo_material NUMERIC, data_inicial TIMESTAMP, data_final TIMESTAMP, codigo_empresa NUMERIC) RETURNS NUMERIC
-- Company null or 0: every company.
SELECT COALESCE(SUM(m.quantidade), 0)
  FROM vorta_mat.movimento_estoque m
 WHERE m.codigo_material = $1
   AND m.tipo = 'S'
   AND m.data >= trunc_day($2)
   AND m.data < add_days(trunc_day($3), 1)
   AND (COALESCE($4, 0) = 0 OR m.codigo_empresa = $4);

-- @function custo_medio(codigo_material NUMERIC, data TIMESTAMP, codigo_empresa NUMERIC) RETURNS NUMERIC
-- Weighted average of the priced entries up to the date.
SELECT CASE WHEN SUM(m.quantidade) > 0
            THEN ROUND(SUM(m.quantidade * m.valor_unitario) / SUM(m.quantidade), 4)
            ELSE 0 END
  FROM vorta_mat.movimento_estoque m
 WHERE m.codigo_material = $1
   AND m.tipo = 'E'
   AND m.valor_unitario IS NOT NULL
   AND m.data < add_days(trunc_day($2), 1)
   AND (COALESCE($3, 0) = 0 OR m.codigo_empresa = $3);

-- @function pkg_solicitacao_compra_consumo_medio_trimestre(codigo_material NUMERIC, data TIMESTAMP, codigo_empresa NUMERIC) RETURNS NUMERIC
-- Issues of the three whole months before the date's month, per month; null without issues.
SELECT CASE WHEN COUNT(*) = 0 THEN NULL ELSE ROUND(SUM(m.quantidade) / 3.0, 4) END
  FROM vorta_mat.movimento_estoque m
 WHERE m.codigo_material = $1
   AND m.tipo = 'S'
   AND m.data >= trunc_day(first_day(add_months($2, -3)))
   AND m.data < trunc_day(first_day($2))
   AND (COALESCE($3, 0) = 0 OR m.codigo_empresa = $3);

-- @function pkg_solicitacao_compra_quantidade_solicitacao(codigo_material NUMERIC, codigo_almoxarifado NUMERIC, codigo_empresa NUMERIC, data TIMESTAMP, ano_solicitacao NUMERIC, numero_solicitacao NUMERIC) RETURNS NUMERIC
-- Other requisitions of the material still to be bought: not the one given, no purchase
-- order, not written off, not refused, dated up to the date. Warehouse or company null or
-- 0: any. Null when there is none.
SELECT SUM(s.quantidade)
  FROM vorta_mat.solicitacao_compra s
 WHERE s.codigo_material = $1
   AND (COALESCE($2, 0) = 0 OR s.codigo_almoxarifado = $2)
   AND (COALESCE($3, 0) = 0 OR s.codigo_empresa = $3)
   AND ($4 IS NULL OR s.data < add_days(trunc_day($4), 1))
   AND NOT (s.ano_solicitacao = COALESCE($5, -1) AND s.numero_solicitacao = COALESCE($6, -1))
   AND COALESCE(s.ordem_compra, 0) = 0
   AND s.data_baixa IS NULL
   AND COALESCE(s.aprovado, ' ') <> 'N';

-- @function pkg_solicitacao_compra_valor_ultima_compra(codigo_material NUMERIC, data TIMESTAMP, codigo_empresa NUMERIC) RETURNS NUMERIC
-- Unit price on the newest purchase order up to the date; cancelled orders do not count.
SELECT i.valor_unitario
  FROM vorta_mat.item_ordem_compra i
  JOIN vorta_mat.ordem_compra o
    ON o.ano_ordem_compra = i.ano_ordem_compra
   AND o.numero_ordem_compra = i.numero_ordem_compra
 WHERE i.codigo_material = $1
   AND o.situacao <> 'C'
   AND i.valor_unitario IS NOT NULL
   AND ($2 IS NULL OR o.data < add_days(trunc_day($2), 1))
   AND (COALESCE($3, 0) = 0 OR o.codigo_empresa = $3)
 ORDER BY o.data DESC, o.ano_ordem_compra DESC, o.numero_ordem_compra DESC, i.id_item_ordem_compra DESC
 LIMIT 1;

-- @function pkg_ordem_compra_quantidade_pendente(codigo_material NUMERIC, codigo_empresa NUMERIC) RETURNS NUMERIC
-- Still to arrive on open orders; an item received in full (or over) adds nothing.
SELECT SUM(i.quantidade - COALESCE(i.quantidade_recebida, 0))
  FROM vorta_mat.item_ordem_compra i
  JOIN vorta_mat.ordem_compra o
    ON o.ano_ordem_compra = i.ano_ordem_compra
   AND o.numero_ordem_compra = i.numero_ordem_compra
 WHERE i.codigo_material = $1
   AND o.situacao = 'A'
   AND i.quantidade > COALESCE(i.quantidade_recebida, 0)
   AND (COALESCE($2, 0) = 0 OR o.codigo_empresa = $2);

-- @function descricao_ordem_servico(sequencial_ordem_servico NUMERIC) RETURNS TEXT
-- Lets the requisition views show the service order without leaving their schema.
SELECT os.descricao_ordem_servico
  FROM vorta_man.ordem_servico os
 WHERE os.sequencial_ordem_servico = $1;
