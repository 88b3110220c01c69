-- Schema of the purchase-requisition module and of the host tables it reads.
-- Written once in PostgreSQL form; the loader rewrites types and index names for SQLite
-- (see FORMAT.md). Codes are NUMERIC(p,0), quantities and money NUMERIC(15,4),
-- flags NUMERIC(1,0) holding 0/1, one-letter states VARCHAR(1).

CREATE SCHEMA vorta;
CREATE SCHEMA vorta_mat;
CREATE SCHEMA vorta_fis;
CREATE SCHEMA vorta_rh;
CREATE SCHEMA vorta_ger;
CREATE SCHEMA vorta_man;

-- ---------------------------------------------------------------------------------------
-- vorta: host session, configuration, users
-- ---------------------------------------------------------------------------------------

CREATE TABLE vorta.schema_version (
    version INTEGER NOT NULL PRIMARY KEY
);
INSERT INTO vorta.schema_version (version) VALUES (1);

-- Parameters the host hands over before DBSync. Every connection must see only its own
-- rows: on PostgreSQL a view over a table keyed by the backend's process id and start time
-- (inserts and deletes go through the view), so rows a dead connection left behind are never
-- read by a later one that reuses its process id; on SQLite a process owns its files, so a
-- plain table is enough. No key: the host may write the same name twice.
-- @pg
-- The server shows a backend's start time only to its login role's members: the function runs
-- as its owner (the role that ran init), so a session that changed its role still reads its own.
CREATE FUNCTION vorta.session_backend_start() RETURNS TIMESTAMPTZ LANGUAGE sql STABLE
SECURITY DEFINER SET search_path = pg_catalog
AS $$ SELECT backend_start FROM pg_stat_get_activity(pg_backend_pid()) $$;
CREATE TABLE vorta.vorta_session_data (
    pid           INTEGER NOT NULL DEFAULT pg_backend_pid(),
    backend_start TIMESTAMPTZ NOT NULL DEFAULT vorta.session_backend_start(),
    name          VARCHAR(200),
    n_value       NUMERIC,
    c_value       VARCHAR(4000)
);
CREATE INDEX ix_vorta_session_data_pid ON vorta.vorta_session_data (pid, backend_start);
CREATE VIEW vorta.vorta_session AS
    SELECT name, n_value, c_value
      FROM vorta.vorta_session_data
     WHERE pid = pg_backend_pid()
       AND backend_start = vorta.session_backend_start();
-- @end
-- @sqlite
CREATE TABLE vorta.vorta_session (
    name    VARCHAR(200),
    n_value NUMERIC,
    c_value VARCHAR(4000)
);
-- @end

-- One row. The key only exists to keep it one row.
CREATE TABLE vorta.config_vorta (
    id_config_vorta              NUMERIC(1,0) DEFAULT 1 NOT NULL PRIMARY KEY CHECK (id_config_vorta = 1),
    utiliza_baixa_solicit_compra NUMERIC(1,0) DEFAULT 0,
    plano_contas_unificado       NUMERIC(1,0) DEFAULT 0,
    utiliza_grupo_contas         NUMERIC(1,0) DEFAULT 0,
    utiliza_replicacao_dados     NUMERIC(1,0) DEFAULT 0,
    data_solicitacao_compra      NUMERIC(1,0) DEFAULT 1,
    utiliza_lead_time            NUMERIC(1,0) DEFAULT 0
);
-- The screens read the configuration from this one row; a new database starts with defaults.
INSERT INTO vorta.config_vorta (id_config_vorta) VALUES (1);

-- Companies a database user may work with (permissao_empresa).
CREATE TABLE vorta.usuario_empresa (
    usuario        VARCHAR(30) NOT NULL,
    codigo_empresa NUMERIC(4,0) NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- Insert/update/delete bans per database user (pkg_vorta_get_no_*); no row = no ban.
CREATE TABLE vorta.usuario_restricao (
    usuario   VARCHAR(30) NOT NULL PRIMARY KEY,
    no_insert NUMERIC(1,0) DEFAULT 0,
    no_update NUMERIC(1,0) DEFAULT 0,
    no_delete NUMERIC(1,0) DEFAULT 0
);

-- User texts for raw database errors (pkg_erro_mensagem_erro): the highest prioridade whose
-- LIKE pattern matches the raw message wins.
CREATE TABLE vorta.erro_padrao (
    id_erro_padrao NUMERIC(6,0) NOT NULL PRIMARY KEY,
    padrao         VARCHAR(400) NOT NULL,
    mensagem       VARCHAR(2000) NOT NULL,
    prioridade     NUMERIC(4,0) DEFAULT 0 NOT NULL
);

-- ---------------------------------------------------------------------------------------
-- vorta_fis: companies, ledger, accounting inconsistencies
-- ---------------------------------------------------------------------------------------

CREATE TABLE vorta_fis.empresa (
    codigo_empresa NUMERIC(4,0) NOT NULL PRIMARY KEY,
    razao_social   VARCHAR(150) NOT NULL,
    nome_fantasia  VARCHAR(100),
    cnpj           VARCHAR(18),
    cidade         VARCHAR(60),
    uf             VARCHAR(2),
    logotipo       BYTEA
);

-- codigo_empresa_filial is a branch of codigo_empresa and sees its ledger accounts.
CREATE TABLE vorta_fis.filial (
    codigo_empresa        NUMERIC(4,0) NOT NULL,
    codigo_empresa_filial NUMERIC(4,0) NOT NULL,
    PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);

-- Chart of accounts as a tree: only leaves (no child pointing at them) take postings.
-- conta is the number the requisitions carry as codigo_empenho.
CREATE TABLE vorta_fis.conta_contabil (
    codigo_conta_contabil     NUMERIC(10,0) NOT NULL PRIMARY KEY,
    conta                     NUMERIC(12,0) NOT NULL,
    descricao                 VARCHAR(100),
    codigo_empresa            NUMERIC(4,0) NOT NULL,
    codigo_conta_contabil_pai NUMERIC(10,0),
    possui_centro_custo       NUMERIC(1,0) DEFAULT 0
);
CREATE INDEX ix_conta_contabil_conta ON vorta_fis.conta_contabil (conta, codigo_empresa);
CREATE INDEX ix_conta_contabil_pai ON vorta_fis.conta_contabil (codigo_conta_contabil_pai);

-- Cost objects an account may be apportioned to.
CREATE TABLE vorta_fis.conta_contabil_objeto_custo (
    codigo_conta_contabil NUMERIC(10,0) NOT NULL,
    codigo_objeto_custo   NUMERIC(10,0) NOT NULL,
    PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);

-- Postings the on-line accounting could not make. mensagem_erro null = posted fine;
-- processado 1 = already reported to a user.
CREATE TABLE vorta_fis.lancamento_pendente (
    id_lancamento_pendente NUMERIC(10,0) NOT NULL PRIMARY KEY,
    codigo_empresa         NUMERIC(4,0),
    data                   TIMESTAMP(0),
    chave                  NUMERIC(12,0),
    especie                VARCHAR(60),
    documento              VARCHAR(60),
    mensagem_erro          VARCHAR(4000),
    processado             NUMERIC(1,0) DEFAULT 0 NOT NULL
);

-- Filled by pkg_inconsistencia_contabil_grava_inconsistencia for the report; emptied by the
-- error form once shown.
CREATE TABLE vorta_fis.inconsistencia_contabilizacao (
    id_inconsistencia_contabilizacao BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_lancamento_pendente           NUMERIC(10,0),
    codigo_empresa                   NUMERIC(4,0),
    data                             TIMESTAMP(0),
    chave                            NUMERIC(12,0),
    especie                          VARCHAR(60),
    documento                        VARCHAR(60),
    descricao_erro                   VARCHAR(4000)
);

-- ---------------------------------------------------------------------------------------
-- vorta_rh
-- ---------------------------------------------------------------------------------------

-- username ties an employee to a database user (compared in upper case).
CREATE TABLE vorta_rh.funcionario (
    codigo_funcionario             NUMERIC(10,0) NOT NULL PRIMARY KEY,
    nome                           VARCHAR(100) NOT NULL,
    username                       VARCHAR(30),
    codigo_empresa                 NUMERIC(4,0),
    codigo_objeto_custo            NUMERIC(10,0),
    cargo                          VARCHAR(60),
    alterar_empenho_solicit_compra NUMERIC(1,0) DEFAULT 0
);

-- ---------------------------------------------------------------------------------------
-- vorta_ger: cost objects, commitments, approval authority
-- ---------------------------------------------------------------------------------------

CREATE TABLE vorta_ger.objeto_custo (
    codigo_objeto_custo NUMERIC(10,0) NOT NULL PRIMARY KEY,
    descricao           VARCHAR(100) NOT NULL,
    ativo               NUMERIC(1,0) DEFAULT 1
);

CREATE TABLE vorta_ger.objeto_custo_funcionario (
    codigo_objeto_custo NUMERIC(10,0) NOT NULL,
    codigo_funcionario  NUMERIC(10,0) NOT NULL,
    PRIMARY KEY (codigo_objeto_custo, codigo_funcionario)
);

-- Budget commitments; under the unified chart the code is the ledger account number.
CREATE TABLE vorta_ger.empenho (
    codigo_empenho           NUMERIC(12,0) NOT NULL PRIMARY KEY,
    descricao                VARCHAR(100) NOT NULL,
    ativo                    NUMERIC(1,0) DEFAULT 1,
    tipo_empenho_financeiro  NUMERIC(1,0) DEFAULT 1
);

-- Approval-authority workflows. nivel_1..nivel_4 name the approver (database user) of
-- each level; a rule with alcada_valor 1 is decided by its value bands instead.
CREATE TABLE vorta_ger.alcada_wf (
    id_alcada_wf   NUMERIC(10,0) NOT NULL PRIMARY KEY,
    codigo_empresa NUMERIC(4,0) NOT NULL,
    descricao      VARCHAR(100)
);

CREATE TABLE vorta_ger.alcada_wf_custo (
    id_alcada_wf_custo  NUMERIC(10,0) NOT NULL PRIMARY KEY,
    id_alcada_wf        NUMERIC(10,0) NOT NULL,
    codigo_objeto_custo NUMERIC(10,0) NOT NULL,
    alcada_valor        NUMERIC(1,0) DEFAULT 0 NOT NULL,
    nivel_1             VARCHAR(30),
    nivel_2             VARCHAR(30),
    nivel_3             VARCHAR(30),
    nivel_4             VARCHAR(30)
);

-- alcada_valor here is the upper amount of the band.
CREATE TABLE vorta_ger.alcada_wf_custo_valor (
    id_alcada_wf_custo_valor NUMERIC(10,0) NOT NULL PRIMARY KEY,
    id_alcada_wf_custo       NUMERIC(10,0) NOT NULL,
    alcada_valor             NUMERIC(15,2) NOT NULL,
    nivel_1                  VARCHAR(30),
    nivel_2                  VARCHAR(30),
    nivel_3                  VARCHAR(30),
    nivel_4                  VARCHAR(30)
);

CREATE TABLE vorta_ger.alcada_wf_grupo (
    id_alcada_wf_grupo NUMERIC(10,0) NOT NULL PRIMARY KEY,
    id_alcada_wf       NUMERIC(10,0) NOT NULL,
    codigo_familia     NUMERIC(6,0) NOT NULL,
    codigo_grupo       NUMERIC(6,0) NOT NULL,
    alcada_valor       NUMERIC(1,0) DEFAULT 0 NOT NULL,
    nivel_1            VARCHAR(30),
    nivel_2            VARCHAR(30),
    nivel_3            VARCHAR(30),
    nivel_4            VARCHAR(30)
);

CREATE TABLE vorta_ger.alcada_wf_grupo_valor (
    id_alcada_wf_grupo_valor NUMERIC(10,0) NOT NULL PRIMARY KEY,
    id_alcada_wf_grupo       NUMERIC(10,0) NOT NULL,
    alcada_valor             NUMERIC(15,2) NOT NULL,
    nivel_1                  VARCHAR(30),
    nivel_2                  VARCHAR(30),
    nivel_3                  VARCHAR(30),
    nivel_4                  VARCHAR(30)
);

-- ---------------------------------------------------------------------------------------
-- vorta_man
-- ---------------------------------------------------------------------------------------

-- Open while both closing dates are empty.
CREATE TABLE vorta_man.ordem_servico (
    sequencial_ordem_servico NUMERIC(10,0) NOT NULL PRIMARY KEY,
    codigo_empresa           NUMERIC(4,0) NOT NULL,
    data_abertura            TIMESTAMP(0) NOT NULL,
    descricao_ordem_servico  VARCHAR(200) NOT NULL,
    data_pre_encerramento    TIMESTAMP(0),
    data_encerramento        TIMESTAMP(0)
);
CREATE INDEX ix_ordem_servico_empresa ON vorta_man.ordem_servico (codigo_empresa, data_abertura);

-- ---------------------------------------------------------------------------------------
-- vorta_mat: materials and stock
-- ---------------------------------------------------------------------------------------

CREATE TABLE vorta_mat.unidade_medida (
    codigo_unidade_medida VARCHAR(6) NOT NULL PRIMARY KEY,
    descricao             VARCHAR(60) NOT NULL
);

-- confirma 1 = purchases need approval; compra 0 = may not be bought.
CREATE TABLE vorta_mat.identificacao (
    codigo_identificacao NUMERIC(4,0) NOT NULL PRIMARY KEY,
    descricao            VARCHAR(60) NOT NULL,
    confirma             NUMERIC(1,0) DEFAULT 0,
    compra               NUMERIC(1,0) DEFAULT 1
);

CREATE TABLE vorta_mat.familia (
    codigo_familia NUMERIC(6,0) NOT NULL PRIMARY KEY,
    nome           VARCHAR(60) NOT NULL
);

-- conta_contabil: the group's account when utiliza_grupo_contas = 0;
-- codigo_empenho: the group's default commitment.
CREATE TABLE vorta_mat.grupo (
    codigo_familia NUMERIC(6,0) NOT NULL,
    codigo_grupo   NUMERIC(6,0) NOT NULL,
    nome           VARCHAR(60) NOT NULL,
    ativo          NUMERIC(1,0) DEFAULT 1,
    conta_contabil NUMERIC(12,0),
    codigo_empenho NUMERIC(12,0),
    PRIMARY KEY (codigo_familia, codigo_grupo)
);

-- Who may request purchases of a group; usuario is the database user.
CREATE TABLE vorta_mat.grupo_usuario (
    codigo_familia  NUMERIC(6,0) NOT NULL,
    codigo_grupo    NUMERIC(6,0) NOT NULL,
    usuario         VARCHAR(30) NOT NULL,
    solicita_compra NUMERIC(1,0) DEFAULT 0,
    PRIMARY KEY (codigo_familia, codigo_grupo, usuario)
);

-- Stock account of a group per company when utiliza_grupo_contas = 1
-- (conta_estoque is a codigo_conta_contabil).
CREATE TABLE vorta_mat.grupo_conta_contabil (
    codigo_familia NUMERIC(6,0) NOT NULL,
    codigo_grupo   NUMERIC(6,0) NOT NULL,
    codigo_empresa NUMERIC(4,0) NOT NULL,
    conta_estoque  NUMERIC(10,0) NOT NULL,
    PRIMARY KEY (codigo_familia, codigo_grupo, codigo_empresa)
);

-- Commitments configured for a group, each optionally tied to a cost object.
CREATE TABLE vorta_mat.grupo_objeto_empenho (
    id_grupo_objeto_empenho NUMERIC(10,0) NOT NULL PRIMARY KEY,
    codigo_familia          NUMERIC(6,0) NOT NULL,
    codigo_grupo            NUMERIC(6,0) NOT NULL,
    codigo_empenho          NUMERIC(12,0) NOT NULL,
    codigo_objeto_custo     NUMERIC(10,0)
);
CREATE INDEX ix_grupo_objeto_empenho ON vorta_mat.grupo_objeto_empenho (codigo_familia, codigo_grupo);

-- The warehouse's cost object lives here so that v_almoxarifado stays in one schema.
CREATE TABLE vorta_mat.almoxarifado (
    codigo_almoxarifado NUMERIC(6,0) NOT NULL PRIMARY KEY,
    nome                VARCHAR(100) NOT NULL,
    codigo_empresa      NUMERIC(4,0) NOT NULL,
    codigo_objeto_custo NUMERIC(10,0)
);
CREATE INDEX ix_almoxarifado_empresa ON vorta_mat.almoxarifado (codigo_empresa);

CREATE TABLE vorta_mat.endereco_almoxarifado (
    id_endereco_almoxarifado NUMERIC(10,0) NOT NULL PRIMARY KEY,
    codigo_almoxarifado      NUMERIC(6,0),
    endereco                 VARCHAR(30) NOT NULL,
    descricao                VARCHAR(100)
);

-- tipo_material: M material, S service, P product (never requested).
-- situacao: B blocked when the material has no block history.
-- data_visto empty: not released for purchase yet. xyz: consumption class.
CREATE TABLE vorta_mat.material (
    codigo_material       NUMERIC(10,0) NOT NULL PRIMARY KEY,
    nome                  VARCHAR(150) NOT NULL,
    codigo_familia        NUMERIC(6,0),
    codigo_grupo          NUMERIC(6,0),
    codigo_almoxarifado   NUMERIC(6,0),
    codigo_unidade_medida VARCHAR(6),
    aplicacao_direta      NUMERIC(1,0) DEFAULT 0,
    tipo_material         VARCHAR(1) DEFAULT 'M',
    situacao              VARCHAR(1) DEFAULT 'A',
    codigo_identificacao  NUMERIC(4,0),
    data_visto            TIMESTAMP(0),
    estoque_minimo        NUMERIC(15,4),
    estoque_maximo        NUMERIC(15,4),
    xyz                   VARCHAR(1),
    lead_time             NUMERIC(5,0)
);
CREATE INDEX ix_material_grupo ON vorta_mat.material (codigo_familia, codigo_grupo);

-- tipo B blocked, L released; the newest row (largest id) decides.
CREATE TABLE vorta_mat.historico_bloqueio_material (
    id_historico_bloqueio_material NUMERIC(10,0) NOT NULL PRIMARY KEY,
    codigo_material                NUMERIC(10,0) NOT NULL,
    data                           TIMESTAMP(0) NOT NULL,
    tipo                           VARCHAR(1) NOT NULL,
    motivo                         VARCHAR(200),
    usuario                        VARCHAR(30)
);
CREATE INDEX ix_historico_bloqueio_material ON vorta_mat.historico_bloqueio_material (codigo_material, id_historico_bloqueio_material);
-- The material lookup's latest block by date.
CREATE INDEX ix_historico_bloqueio_material_data ON vorta_mat.historico_bloqueio_material (codigo_material, data);

CREATE TABLE vorta_mat.conversao_unidade (
    codigo_material          NUMERIC(10,0) NOT NULL,
    unidade_medida_conversao VARCHAR(6) NOT NULL,
    fator_conversao          NUMERIC(15,4) DEFAULT 1,
    unidade_default          NUMERIC(1,0) DEFAULT 0,
    PRIMARY KEY (codigo_material, unidade_medida_conversao)
);

-- Stock record of a material in a warehouse.
CREATE TABLE vorta_mat.estoque (
    codigo_almoxarifado      NUMERIC(6,0) NOT NULL,
    codigo_material          NUMERIC(10,0) NOT NULL,
    id_endereco_almoxarifado NUMERIC(10,0),
    estoque_minimo           NUMERIC(15,4),
    estoque_maximo           NUMERIC(15,4),
    ativo                    NUMERIC(1,0) DEFAULT 1,
    PRIMARY KEY (codigo_almoxarifado, codigo_material)
);
CREATE INDEX ix_estoque_material ON vorta_mat.estoque (codigo_material);

-- Stock movements behind the stock and consumption figures: tipo E entry, S issue;
-- quantidade always positive.
CREATE TABLE vorta_mat.movimento_estoque (
    id_movimento_estoque NUMERIC(12,0) NOT NULL PRIMARY KEY,
    codigo_material      NUMERIC(10,0) NOT NULL,
    codigo_almoxarifado  NUMERIC(6,0) NOT NULL,
    codigo_empresa       NUMERIC(4,0) NOT NULL,
    data                 TIMESTAMP(0) NOT NULL,
    tipo                 VARCHAR(1) NOT NULL CHECK (tipo IN ('E', 'S')),
    quantidade           NUMERIC(15,4) NOT NULL CHECK (quantidade > 0),
    valor_unitario       NUMERIC(15,4)
);
CREATE INDEX ix_movimento_estoque_material ON vorta_mat.movimento_estoque (codigo_material, data);
CREATE INDEX ix_movimento_estoque_almox ON vorta_mat.movimento_estoque (codigo_material, codigo_almoxarifado, data);

-- ativar_alcadas_compras 1 = authority rules apply when items enter a batch.
CREATE TABLE vorta_mat.parametro_materiais (
    codigo_empresa         NUMERIC(4,0) NOT NULL PRIMARY KEY,
    ativar_alcadas_compras NUMERIC(1,0) DEFAULT 0
);

-- Purchase orders. situacao: A open (items may still arrive), F finished, C cancelled.
CREATE TABLE vorta_mat.ordem_compra (
    ano_ordem_compra    NUMERIC(4,0) NOT NULL,
    numero_ordem_compra NUMERIC(10,0) NOT NULL,
    codigo_empresa      NUMERIC(4,0) NOT NULL,
    data                TIMESTAMP(0) NOT NULL,
    fornecedor          VARCHAR(150),
    situacao            VARCHAR(1) DEFAULT 'A' NOT NULL CHECK (situacao IN ('A', 'F', 'C')),
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra)
);

CREATE TABLE vorta_mat.item_ordem_compra (
    id_item_ordem_compra NUMERIC(10,0) NOT NULL PRIMARY KEY,
    ano_ordem_compra     NUMERIC(4,0) NOT NULL,
    numero_ordem_compra  NUMERIC(10,0) NOT NULL,
    codigo_material      NUMERIC(10,0) NOT NULL,
    quantidade           NUMERIC(15,4) NOT NULL,
    quantidade_recebida  NUMERIC(15,4) DEFAULT 0,
    valor_unitario       NUMERIC(15,4)
);
CREATE INDEX ix_item_ordem_compra_material ON vorta_mat.item_ordem_compra (codigo_material);
CREATE INDEX ix_item_ordem_compra_ordem ON vorta_mat.item_ordem_compra (ano_ordem_compra, numero_ordem_compra);

-- ---------------------------------------------------------------------------------------
-- vorta_mat: purchase requisitions
-- ---------------------------------------------------------------------------------------

CREATE SEQUENCE vorta_mat.sq_solicitacao_lote START WITH 1000;
CREATE SEQUENCE vorta_mat.sq_solicitacao_compra START WITH 1000;
CREATE SEQUENCE vorta_mat.sq_solicitacao_compra_anexos START WITH 1000;

-- Batch header; origem is always L. Closed while usuario_fechamento/data_fechamento are
-- filled; relatorio_aprovacao keeps the closing report (PDF).
CREATE TABLE vorta_mat.solicitacao_lote (
    id_solicitacao_lote      NUMERIC(10,0) NOT NULL PRIMARY KEY,
    codigo_empresa           NUMERIC(4,0) NOT NULL,
    data_solicitacao         TIMESTAMP(0) NOT NULL,
    descricao                VARCHAR(200) NOT NULL,
    data_criacao             TIMESTAMP(0),
    usuario_criacao          VARCHAR(30),
    origem                   VARCHAR(1) DEFAULT 'L' NOT NULL,
    tipo                     NUMERIC(1,0) DEFAULT 1,
    codigo_almoxarifado      NUMERIC(6,0),
    codigo_funcionario       NUMERIC(10,0),
    sequencial_ordem_servico NUMERIC(10,0),
    prioridade               NUMERIC(1,0) DEFAULT 0,
    uso_interno              VARCHAR(2000),
    data_fechamento          TIMESTAMP(0),
    usuario_fechamento       VARCHAR(30),
    relatorio_aprovacao      BYTEA
);
CREATE INDEX ix_solicitacao_lote_empresa_data ON vorta_mat.solicitacao_lote (codigo_empresa, data_solicitacao);
-- The batch list with company 0 (every company) filters by date alone.
CREATE INDEX ix_solicitacao_lote_data ON vorta_mat.solicitacao_lote (data_solicitacao);

-- One requisition per material item. (ano_solicitacao, numero_solicitacao) is the key the
-- screens update by; id_solicitacao_compra is assigned here. A batch that still has
-- requisitions cannot be deleted (no cascade).
CREATE TABLE vorta_mat.solicitacao_compra (
    id_solicitacao_compra          BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    ano_solicitacao                NUMERIC(4,0) NOT NULL,
    numero_solicitacao             NUMERIC(10,0) NOT NULL,
    id_solicitacao_lote            NUMERIC(10,0),
    origem                         VARCHAR(1),
    codigo_empresa                 NUMERIC(4,0) NOT NULL,
    data                           TIMESTAMP(0),
    tipo                           NUMERIC(1,0),
    forma                          NUMERIC(2,0),
    codigo_material                NUMERIC(10,0),
    quantidade                     NUMERIC(15,4),
    codigo_unidade_medida          VARCHAR(6),
    marca                          VARCHAR(100),
    observacao                     VARCHAR(2000),
    previsao_entrega               TIMESTAMP(0),
    codigo_almoxarifado            NUMERIC(6,0),
    codigo_funcionario             NUMERIC(10,0),
    sequencial_ordem_servico       NUMERIC(10,0),
    prioridade                     NUMERIC(1,0) DEFAULT 0,
    uso_interno                    VARCHAR(2000),
    codigo_objeto_custo_orcamento  NUMERIC(10,0),
    codigo_objeto_custo            NUMERIC(10,0),
    codigo_empenho                 NUMERIC(12,0),
    codigo_usuario                 NUMERIC(10,0),
    aprovado                       VARCHAR(1),
    data_aprovacao                 TIMESTAMP(0),
    autorizante                    VARCHAR(30),
    ano_processo                   NUMERIC(4,0),
    numero_processo                NUMERIC(10,0),
    ordem_compra                   NUMERIC(10,0) DEFAULT 0,
    data_baixa                     TIMESTAMP(0),
    id_item_compra                 NUMERIC(10,0),
    CONSTRAINT uk_solicitacao_compra UNIQUE (ano_solicitacao, numero_solicitacao),
    CONSTRAINT fk_solicitacao_compra_lote FOREIGN KEY (id_solicitacao_lote)
        REFERENCES vorta_mat.solicitacao_lote (id_solicitacao_lote)
);
CREATE INDEX ix_solicitacao_compra_lote ON vorta_mat.solicitacao_compra (id_solicitacao_lote);
CREATE INDEX ix_solicitacao_compra_empresa_data ON vorta_mat.solicitacao_compra (codigo_empresa, data);
CREATE INDEX ix_solicitacao_compra_data ON vorta_mat.solicitacao_compra (data);
CREATE INDEX ix_solicitacao_compra_material ON vorta_mat.solicitacao_compra (codigo_material, codigo_almoxarifado);

-- Files attached to a requisition, by its year and number. The contents come last: SQLite
-- reads a column after a large value only by walking that value's pages, and the list of a
-- requisition's files reads every column but the contents.
CREATE TABLE vorta_mat.solicitacao_compra_anexos (
    id_solicitacao_compra_anexos NUMERIC(10,0) NOT NULL PRIMARY KEY,
    ano_solicitacao              NUMERIC(4,0) NOT NULL,
    numero_solicitacao           NUMERIC(10,0) NOT NULL,
    nome_arquivo                 VARCHAR(255),
    observacao                   VARCHAR(500),
    enviar_fornecedor            NUMERIC(1,0) DEFAULT 1,
    usuario                      VARCHAR(30),
    data                         TIMESTAMP(0),
    anexo                        BYTEA
);
CREATE INDEX ix_solicitacao_compra_anexos ON vorta_mat.solicitacao_compra_anexos (ano_solicitacao, numero_solicitacao);

-- ---------------------------------------------------------------------------------------
-- Search indexes of the lookups: the searched column upper-cased, as the lookup's "Maiúsculas"
-- condition compares it (UPPER("nome") LIKE ...), for the large lookup tables.
-- SQLite's (a trigram table kept by triggers, an extra-rows table and a NOCASE index per
-- column) are made by the installer after this file: see apps/vorta-db/SearchIndexes.h.
-- ---------------------------------------------------------------------------------------
-- @pg
-- Trigrams serve "Contendo" and "Iniciado" alike (LIKE '%x%' and 'x%'); pg_trgm ships with the
-- server and is a trusted extension, so the database owner may create it.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX ix_material_nome_trgm ON vorta_mat.material USING gin (upper(nome) gin_trgm_ops);
CREATE INDEX ix_funcionario_nome_trgm ON vorta_rh.funcionario USING gin (upper(nome) gin_trgm_ops);
CREATE INDEX ix_objeto_custo_descricao_trgm ON vorta_ger.objeto_custo USING gin (upper(descricao) gin_trgm_ops);
CREATE INDEX ix_conta_contabil_descricao_trgm ON vorta_fis.conta_contabil USING gin (upper(descricao) gin_trgm_ops);
-- A long prefix has many trigrams, each common to many rows: "Iniciado" reads a range of this
-- index instead (byte order, whatever the database's collation).
CREATE INDEX ix_material_nome_prefixo ON vorta_mat.material (upper(nome) text_pattern_ops);
CREATE INDEX ix_funcionario_nome_prefixo ON vorta_rh.funcionario (upper(nome) text_pattern_ops);
CREATE INDEX ix_objeto_custo_descricao_prefixo ON vorta_ger.objeto_custo (upper(descricao) text_pattern_ops);
CREATE INDEX ix_conta_contabil_descricao_prefixo ON vorta_fis.conta_contabil (upper(descricao) text_pattern_ops);
-- @end
