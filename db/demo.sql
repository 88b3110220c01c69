-- Demo data: a small metalworking company in Curitiba with a branch in Joinville, and a
-- carrier the demo user may not work for. Dates are relative to today so that the default
-- period of the batch list (the last 30 days) always shows something. Keys are written
-- out and stay below 1000, where the sequences start; id_solicitacao_compra is assigned by
-- the database.

INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, cidade, uf) VALUES
    (1, 'Metalúrgica Araucária Ltda', 'Araucária Metais', '12.345.678/0001-90', 'Curitiba', 'PR'),
    (2, 'Metalúrgica Araucária Ltda - Filial Joinville', 'Araucária Joinville', '12.345.678/0002-71', 'Joinville', 'SC'),
    (3, 'Transportes Serra Azul S.A.', 'Serra Azul', '98.765.432/0001-10', 'Ponta Grossa', 'PR');

-- Company logos (PNG). Binary literals are spelled differently by the two backends.
-- @pg
UPDATE vorta_fis.empresa SET logotipo = decode('89504e470d0a1a0a0000000d494844520000009000000030080200000071386401000000c14944415478daedda310ec2300c40d19e8e33717b3331208120c586c479d6dfabfa5551861ec7e5aa95b20260022660c0b4145844d82630d580c57d2c1498b2c1e271ec1498f2c0e2d9582b306580c5ebb15960fa0e2cde8de502d359b0f86cec1718b0322d66c0340e16e35377afe93dc0f6034b7e363060c0d2d607ac3f98ce83157e3202b63b58f9b92c60fb82fde8f2d3e296080cd820d87f5f0cd862601a035bfe6304066c5eb026273e30603382b5ba56f9a743c0040c98800918304dd50dcce0b4c4d31cb9ce0000000049454e44ae426082', 'hex') WHERE codigo_empresa = 1;
UPDATE vorta_fis.empresa SET logotipo = decode('89504e470d0a1a0a0000000d494844520000009000000030080200000071386401000000c44944415478daedda410ac2301040d19eae67f288deaa0a051722ad49279a4c1efc7de8bc1066d165596f1a292300266002064c43816d77f6c0d408eca9b567a0c0140df6d262064cd1606f5acc80290eeca31633608a003bd062064cd7c04eb59801532dd8975acc80a91cac48eba259c5599902361f58f0d9c080010b1b1fb0fc60aa076b7865046c76b0e6efb280cd0bf6a3e527c596080c5821d87f3f0cd860602a031bfe320203d62f5892171f18b01ec152ad55fee910300103266002064c5df500f6e5f5200819f2040000000049454e44ae426082', 'hex') WHERE codigo_empresa = 2;
UPDATE vorta_fis.empresa SET logotipo = decode('89504e470d0a1a0a0000000d494844520000009000000030080200000071386401000000c54944415478daedda310ec2300c40d11e82e370a6de7f331343a522487120719ef5f7aa7e5594a1db6dbf6ba2362b00266002064c538145846d02531fb0788e85025336581cc74e81290f2ccec65a8129032c5e8fcd02d37760f16e2c1798ae82c56763bfc08075d362064ced60d13efdee35b507d87a60b9cf06060c58defa80d507d375b07e9f8c802d0fd6fb5c16b085c17e73f9a9714b0406ac11ecbf2f066c3230b581cdfe3102033630588d131f18b021c12a5dabfcd3216002064cc0040c98c6ea01c199b4c4a356b7fe0000000049454e44ae426082', 'hex') WHERE codigo_empresa = 3;
-- @end
-- @sqlite
UPDATE vorta_fis.empresa SET logotipo = X'89504E470D0A1A0A0000000D494844520000009000000030080200000071386401000000C14944415478DAEDDA310EC2300C40D19E8E33717B3331208120C586C479D6DFABFA5551861EC7E5AA95B20260022660C0B4145844D82630D580C57D2C1498B2C1E271EC1498F2C0E2D9582B306580C5EBB15960FA0E2CDE8DE502D359B0F86CEC1718B0322D66C0340E16E35377AFE93DC0F6034B7E363060C0D2D607AC3F98CE83157E3202B63B58F9B92C60FB82FDE8F2D3E296080CD820D87F5F0CD862601A035BFE6304066C5EB026273E30603382B5BA56F9A743C0040C98800918304DD50DCCE0B4C4D31CB9CE0000000049454E44AE426082' WHERE codigo_empresa = 1;
UPDATE vorta_fis.empresa SET logotipo = X'89504E470D0A1A0A0000000D494844520000009000000030080200000071386401000000C44944415478DAEDDA410AC2301040D19EAE67F288DEAA0A051722AD49279A4C1EFC7DE8BC1066D165596F1A292300266002064C43816D77F6C0D408ECA9B567A0C0140DF6D262064CD1606F5ACC80290EECA31633608A003BD062064CD7C04EB59801532DD8975ACC80A91CAC48EBA259C5599902361F58F0D9C080010B1B1FB0FC60AA076B7865046C76B0E6EFB280CD0BF6A3E527C596080C5821D87F3F0CD860602A031BFE320203D62F5892171F18B01EC152AD55FEE910300103266002064C5DF500F6E5F5200819F2040000000049454E44AE426082' WHERE codigo_empresa = 2;
UPDATE vorta_fis.empresa SET logotipo = X'89504E470D0A1A0A0000000D494844520000009000000030080200000071386401000000C54944415478DAEDDA310EC2300C40D11E82E370A6DE7F331343A522487120719EF5F7AA7E5594A1DB6DBF6BA2362B00266002064C538145846D02531FB0788E85025336581CC74E81290F2CCEC65A8129032C5E8FCD02D37760F16E2C1798AE82C56763BFC08075D362064CED60D13EFDEE35B507D87A60B9CF06060C58DEFA80D507D375B07E9F8C802D0FD6FB5C16B085C17E73F9A9714B0406AC11ECBF2F066C3230B581CDFE3102033630588D131F18B021C12A5DABFCD3216002064CC0040C98C6EA01C199B4C4A356B7FE0000000049454E44AE426082' WHERE codigo_empresa = 3;
-- @end

-- Joinville is a branch of the head office and shares its chart of accounts.
INSERT INTO vorta_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES
    (1, 2);

UPDATE vorta.config_vorta
   SET utiliza_baixa_solicit_compra = 1, plano_contas_unificado = 1, utiliza_grupo_contas = 1,
       utiliza_replicacao_dados = 0, data_solicitacao_compra = 1, utiliza_lead_time = 1
 WHERE id_config_vorta = 1;

-- Authority rules are enforced at the head office only.
INSERT INTO vorta_mat.parametro_materiais (codigo_empresa, ativar_alcadas_compras) VALUES
    (1, 1),
    (2, 0),
    (3, 0);

INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES
    ('DEMO', 1),
    ('DEMO', 2),
    ('JSILVA', 1),
    ('MSOUZA', 1),
    ('MSOUZA', 2),
    ('RALMEIDA', 1),
    ('RALMEIDA', 2),
    ('RALMEIDA', 3),
    ('COMPRAS', 1),
    ('COMPRAS', 2),
    ('COMPRAS', 3),
    ('LSCHMITT', 2),
    ('CONSULTA', 1),
    ('RBITTENCOURT', 3);

-- An auditor who may only look, and a supervisor who may not delete.
INSERT INTO vorta.usuario_restricao (usuario, no_insert, no_update, no_delete) VALUES
    ('CONSULTA', 1, 1, 1),
    ('JSILVA', 0, 0, 1);

-- User texts for raw database errors, worded as each driver words them (SQLite and
-- PostgreSQL); specific ones first through their priority.
INSERT INTO vorta.erro_padrao (id_erro_padrao, padrao, mensagem, prioridade) VALUES
    (1, '%uk_solicitacao_compra%', 'Já existe uma solicitação de compra com este ano e número. Verifique a numeração.', 100),
    (2, '%UNIQUE constraint failed: solicitacao_compra.ano_solicitacao%', 'Já existe uma solicitação de compra com este ano e número. Verifique a numeração.', 100),
    (3, '%delete on table "solicitacao_lote" violates foreign key constraint%', 'Não é possível excluir o lote: ainda existem solicitações de compra vinculadas a ele. Exclua os itens do lote antes.', 100),
    (4, '%on table "solicitacao_compra" violates foreign key constraint%', 'O lote desta solicitação de compra não existe mais. Feche a tela e abra o lote novamente.', 100),
    (10, '%UNIQUE constraint failed%', 'Registro já cadastrado: já existe um registro com esta mesma chave.', 10),
    (11, '%duplicate key value violates unique constraint%', 'Registro já cadastrado: já existe um registro com esta mesma chave.', 10),
    (12, '%FOREIGN KEY constraint failed%', 'Operação não permitida: o registro está vinculado a outros cadastros (por exemplo, um lote que ainda tem solicitações de compra) ou faz referência a um registro que não existe.', 10),
    (13, '%violates foreign key constraint%', 'Operação não permitida: o registro está vinculado a outros cadastros (por exemplo, um lote que ainda tem solicitações de compra) ou faz referência a um registro que não existe.', 10),
    (14, '%NOT NULL constraint failed%', 'Existem campos obrigatórios não preenchidos. Preencha todos os campos obrigatórios e tente novamente.', 10),
    (15, '%violates not-null constraint%', 'Existem campos obrigatórios não preenchidos. Preencha todos os campos obrigatórios e tente novamente.', 10),
    (16, '%CHECK constraint failed%', 'O valor informado não é permitido para este campo. Verifique os dados digitados.', 10),
    (17, '%violates check constraint%', 'O valor informado não é permitido para este campo. Verifique os dados digitados.', 10),
    (20, '%server closed the connection%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, procure o suporte.', 20),
    (21, '%no connection to the server%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, procure o suporte.', 20),
    (22, '%terminating connection%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, procure o suporte.', 20),
    (23, '%could not connect to server%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, procure o suporte.', 20),
    (24, '%connection to server%failed%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, procure o suporte.', 20),
    (25, '%unable to open database file%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, procure o suporte.', 20),
    (26, '%disk I/O error%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, procure o suporte.', 20),
    (30, '%database is locked%', 'O registro está sendo alterado por outro usuário. Aguarde alguns instantes e tente novamente.', 15),
    (31, '%deadlock detected%', 'O registro está sendo alterado por outro usuário. Aguarde alguns instantes e tente novamente.', 15),
    (32, '%lock timeout%', 'O registro está sendo alterado por outro usuário. Aguarde alguns instantes e tente novamente.', 15),
    (40, '%value too long for type%', 'O texto informado é maior do que o tamanho permitido para o campo.', 10),
    (41, '%field overflow%', 'O valor informado é grande demais para o campo.', 10),
    (42, '%out of range%', 'O valor informado está fora da faixa permitida para o campo.', 5),
    (43, '%invalid input syntax%', 'Valor em formato inválido. Verifique os números e as datas digitados.', 10),
    (44, '%datatype mismatch%', 'Valor em formato inválido. Verifique os números e as datas digitados.', 10),
    (45, '%O registro foi alterado ou exclu%do por outro usu%rio%', 'O registro foi alterado ou excluído por outro usuário. Feche a tela e abra o registro novamente para ver os dados atuais.', 100),
    (50, 'Sequence % não existe!%', 'Não foi possível obter a próxima numeração do cadastro. Procure o suporte.', 50);

INSERT INTO vorta_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES
    (1010, 'Manutenção Industrial', 1),
    (1020, 'Produção - Usinagem', 1),
    (1030, 'Almoxarifado Central', 1),
    (1040, 'Administração', 1),
    (1050, 'Segurança do Trabalho', 1),
    (1060, 'Ferramentaria', 0),
    (2010, 'Filial Joinville - Produção', 1),
    (2020, 'Filial Joinville - Manutenção', 1),
    (3010, 'Frota - Manutenção de Veículos', 1);

-- Employees tied to database users by username; Patrícia has no user, the auditor no cost object.
INSERT INTO vorta_rh.funcionario (codigo_funcionario, nome, username, codigo_empresa, codigo_objeto_custo, cargo, alterar_empenho_solicit_compra) VALUES
    (1, 'Mariana Duarte Conceição', 'DEMO', 1, 1010, 'Técnica de Manutenção', 1),
    (2, 'João Carlos da Silva', 'JSILVA', 1, 1020, 'Supervisor de Produção', 0),
    (3, 'Márcia Helena Souza', 'MSOUZA', 1, 1040, 'Gerente Industrial', 1),
    (4, 'Ricardo Almeida Prado', 'RALMEIDA', 1, 1040, 'Diretor Administrativo', 1),
    (5, 'Fernanda Lopes Ribeiro', 'COMPRAS', 1, 1040, 'Compradora', 1),
    (6, 'Luiz Fernando Schmitt', 'LSCHMITT', 2, 2020, 'Encarregado de Manutenção', 0),
    (7, 'Patrícia Gonçalves Lima', NULL, 1, 1050, 'Técnica de Segurança do Trabalho', 0),
    (8, 'Auditoria Interna', 'CONSULTA', 1, NULL, 'Auditor', 0),
    (9, 'Rodrigo Bittencourt', 'RBITTENCOURT', 3, 3010, 'Gerente de Frota', 1);

-- Cost objects an employee may charge besides his own.
INSERT INTO vorta_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario) VALUES
    (1020, 1),
    (1050, 1),
    (2020, 1),
    (1060, 1),
    (1010, 2),
    (1010, 3),
    (1020, 3),
    (1030, 3),
    (1050, 3),
    (2010, 6);

-- Commitments; under the unified chart each code is a ledger account number. 3101 is a
-- synthetic account, 310190 not financial, 310199 inactive.
INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) VALUES
    (3101, 'Custos com Materiais', 1, 1),
    (310101, 'Material de Manutenção', 1, 1),
    (310102, 'Material Elétrico', 1, 1),
    (310103, 'Lubrificantes e Combustíveis', 1, 1),
    (310104, 'EPI e Uniformes', 1, 1),
    (310105, 'Material de Expediente', 1, 1),
    (310106, 'Ferramentas e Utensílios', 1, 1),
    (310190, 'Provisão Orçamentária de Manutenção', 1, 0),
    (310199, 'Despesas Diversas', 0, 1),
    (110401, 'Estoque de Materiais de Consumo', 1, 1),
    (110402, 'Estoque de Peças de Reposição', 1, 1),
    (320101, 'Manutenção de Veículos', 1, 1);

-- Chart of accounts of the head office (also seen by the branch) and of the carrier: synthetic
-- accounts above, leaf accounts below.
INSERT INTO vorta_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_empresa, codigo_conta_contabil_pai, possui_centro_custo) VALUES
    (1, 3, 'Custos e Despesas', 1, NULL, 0),
    (2, 31, 'Custos de Produção', 1, 1, 0),
    (3, 3101, 'Custos com Materiais', 1, 2, 0),
    (4, 310101, 'Material de Manutenção', 1, 3, 1),
    (5, 310102, 'Material Elétrico', 1, 3, 1),
    (6, 310103, 'Lubrificantes e Combustíveis', 1, 3, 1),
    (7, 310104, 'EPI e Uniformes', 1, 3, 1),
    (8, 310105, 'Material de Expediente', 1, 3, 0),
    (9, 310106, 'Ferramentas e Utensílios', 1, 3, 1),
    (10, 310190, 'Provisão Orçamentária de Manutenção', 1, 3, 0),
    (11, 310199, 'Despesas Diversas', 1, 3, 0),
    (12, 1, 'Ativo', 1, NULL, 0),
    (13, 11, 'Ativo Circulante', 1, 12, 0),
    (14, 1104, 'Estoques', 1, 13, 0),
    (15, 110401, 'Estoque de Materiais de Consumo', 1, 14, 0),
    (16, 110402, 'Estoque de Peças de Reposição', 1, 14, 0),
    (17, 3, 'Custos e Despesas', 3, NULL, 0),
    (18, 3201, 'Custos de Frota', 3, 17, 0),
    (19, 320101, 'Manutenção de Veículos', 3, 18, 1);

-- Apportionment: 310103 and 310104 allow a single cost object, the others several.
INSERT INTO vorta_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) VALUES
    (4, 1010),
    (4, 1020),
    (4, 2020),
    (5, 1010),
    (5, 1020),
    (5, 2020),
    (6, 1010),
    (7, 1050),
    (9, 1010),
    (9, 1020),
    (9, 1060),
    (19, 3010);

INSERT INTO vorta_mat.familia (codigo_familia, nome) VALUES
    (10, 'Materiais Elétricos'),
    (20, 'Rolamentos e Transmissão'),
    (30, 'Lubrificantes'),
    (40, 'Equipamentos de Proteção Individual'),
    (50, 'Material de Escritório'),
    (60, 'Ferramentas'),
    (70, 'Produtos Acabados');

-- Limas e Abrasivos is deactivated.
INSERT INTO vorta_mat.grupo (codigo_familia, codigo_grupo, nome, ativo, conta_contabil, codigo_empenho) VALUES
    (10, 1, 'Cabos e Fios', 1, 110401, 310102),
    (10, 2, 'Disjuntores e Contatores', 1, 110402, 310102),
    (10, 3, 'Motores e Acionamentos', 1, 110402, 310102),
    (10, 4, 'Iluminação', 1, 110401, 310102),
    (20, 1, 'Rolamentos', 1, 110402, 310101),
    (20, 2, 'Correias e Polias', 1, 110402, 310101),
    (20, 3, 'Vedações e Mangueiras', 1, 110402, 310101),
    (30, 1, 'Óleos Hidráulicos e de Engrenagem', 1, 110401, 310103),
    (30, 2, 'Graxas', 1, 110401, 310103),
    (40, 1, 'Proteção das Mãos', 1, 110401, 310104),
    (40, 2, 'Proteção Auditiva e Visual', 1, 110401, 310104),
    (50, 1, 'Papelaria', 1, 110401, 310105),
    (60, 1, 'Ferramentas Manuais', 1, 110401, 310106),
    (60, 2, 'Limas e Abrasivos', 0, 110401, 310106),
    (70, 1, 'Peças Usinadas', 1, NULL, NULL);

-- DEMO may request every group but stationery.
INSERT INTO vorta_mat.grupo_usuario (codigo_familia, codigo_grupo, usuario, solicita_compra) VALUES
    (10, 1, 'DEMO', 1),
    (10, 2, 'DEMO', 1),
    (10, 3, 'DEMO', 1),
    (10, 4, 'DEMO', 1),
    (20, 1, 'DEMO', 1),
    (20, 2, 'DEMO', 1),
    (20, 3, 'DEMO', 1),
    (30, 1, 'DEMO', 1),
    (30, 2, 'DEMO', 1),
    (40, 1, 'DEMO', 1),
    (40, 2, 'DEMO', 1),
    (50, 1, 'DEMO', 0),
    (60, 1, 'DEMO', 1),
    (60, 2, 'DEMO', 1),
    (70, 1, 'DEMO', 1),
    (20, 1, 'JSILVA', 1),
    (20, 2, 'JSILVA', 1),
    (30, 1, 'JSILVA', 1),
    (30, 2, 'JSILVA', 1),
    (40, 1, 'JSILVA', 1),
    (40, 2, 'JSILVA', 1),
    (10, 1, 'COMPRAS', 1),
    (10, 2, 'COMPRAS', 1),
    (10, 3, 'COMPRAS', 1),
    (10, 4, 'COMPRAS', 1),
    (20, 1, 'COMPRAS', 1),
    (20, 2, 'COMPRAS', 1),
    (20, 3, 'COMPRAS', 1),
    (30, 1, 'COMPRAS', 1),
    (30, 2, 'COMPRAS', 1),
    (40, 1, 'COMPRAS', 1),
    (40, 2, 'COMPRAS', 1),
    (50, 1, 'COMPRAS', 1),
    (60, 1, 'COMPRAS', 1),
    (60, 2, 'COMPRAS', 1),
    (70, 1, 'COMPRAS', 1),
    (10, 1, 'LSCHMITT', 1),
    (20, 1, 'LSCHMITT', 1),
    (30, 1, 'LSCHMITT', 1),
    (40, 1, 'LSCHMITT', 1);

-- Stock account of each group at the head office (the branch uses the same through vorta_fis.filial).
INSERT INTO vorta_mat.grupo_conta_contabil (codigo_familia, codigo_grupo, codigo_empresa, conta_estoque) VALUES
    (10, 1, 1, 15),
    (10, 2, 1, 16),
    (10, 3, 1, 16),
    (10, 4, 1, 15),
    (20, 1, 1, 16),
    (20, 2, 1, 16),
    (20, 3, 1, 16),
    (30, 1, 1, 15),
    (30, 2, 1, 15),
    (40, 1, 1, 15),
    (40, 2, 1, 15),
    (50, 1, 1, 15),
    (60, 1, 1, 15),
    (60, 2, 1, 15);

-- Commitments configured for direct-application purchases of a group.
INSERT INTO vorta_mat.grupo_objeto_empenho (id_grupo_objeto_empenho, codigo_familia, codigo_grupo, codigo_empenho, codigo_objeto_custo) VALUES
    (1, 20, 1, 310101, 1010),
    (2, 20, 1, 310106, NULL),
    (3, 40, 1, 310104, 1050),
    (4, 40, 2, 310104, 1050),
    (5, 10, 2, 310102, NULL),
    (6, 10, 3, 310102, 1010);

INSERT INTO vorta_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES
    ('UN', 'Unidade'),
    ('PC', 'Peça'),
    ('KG', 'Quilograma'),
    ('L', 'Litro'),
    ('M', 'Metro'),
    ('CX', 'Caixa'),
    ('PAR', 'Par'),
    ('RL', 'Rolo'),
    ('JG', 'Jogo'),
    ('SV', 'Serviço'),
    ('BD', 'Balde');

INSERT INTO vorta_mat.identificacao (codigo_identificacao, descricao, confirma, compra) VALUES
    (1, 'Material de consumo', 0, 1),
    (2, 'Material crítico - compra com aprovação', 1, 1),
    (3, 'Material descontinuado', 0, 0),
    (4, 'Peça de reposição estratégica', 1, 1);

-- The finished-goods depot holds no stock record.
INSERT INTO vorta_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, codigo_objeto_custo) VALUES
    (1, 'Almoxarifado Central', 1, 1030),
    (2, 'Almoxarifado de Manutenção', 1, 1010),
    (3, 'Almoxarifado Joinville', 2, 2010),
    (4, 'Depósito de Produtos Acabados', 1, 1020),
    (5, 'Almoxarifado da Frota', 3, 3010);

INSERT INTO vorta_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, endereco, descricao) VALUES
    (1, 1, 'A-01-01', 'Corredor A, estante 1, nível 1'),
    (2, 1, 'A-01-02', 'Corredor A, estante 1, nível 2'),
    (3, 1, 'B-02-01', 'Corredor B, estante 2, nível 1'),
    (4, 1, 'C-03-04', 'Área de inflamáveis'),
    (5, 2, 'M-01-01', 'Armário de peças elétricas'),
    (6, 2, 'M-02-03', 'Bancada de ferramentas'),
    (7, 3, 'J-01-01', 'Prateleira única'),
    (8, 5, 'F-01-01', 'Box de lubrificação');

-- Stock materials, direct-application ones (1014 to 1016, 1016 a service), a product (1020),
-- one not released for purchase (1018), one that may not be bought (1019), one in a
-- deactivated group (1017), one blocked by its history (1006) and one by its own status
-- (1021); 1003 was blocked once and released again.
INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_almoxarifado, codigo_unidade_medida, aplicacao_direta, tipo_material, situacao, codigo_identificacao, data_visto, estoque_minimo, estoque_maximo, xyz, lead_time) VALUES
    (1001, 'Cabo flexível 2,5 mm² preto 750 V', 10, 1, 1, 'M', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 200, 1000, 'X', 7),
    (1002, 'Disjuntor tripolar 63 A curva C', 10, 2, 2, 'PC', 0, 'M', 'A', 2, '2023-02-14 00:00:00', 2, 10, 'Y', 15),
    (1003, 'Contator tripolar 25 A bobina 220 V', 10, 2, 2, 'PC', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 3, 12, 'Y', 10),
    (1004, 'Rolamento rígido de esferas 6205-2RS', 20, 1, 1, 'PC', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 10, 40, 'X', 10),
    (1005, 'Rolamento autocompensador de rolos 22210 EK', 20, 1, 1, 'PC', 0, 'M', 'A', 4, '2023-02-14 00:00:00', 2, 6, 'Z', 30),
    (1006, 'Correia em V perfil A-48', 20, 2, 1, 'PC', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 5, 20, 'Y', 7),
    (1007, 'Óleo hidráulico ISO VG 68', 30, 1, 1, 'L', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 100, 400, 'X', 5),
    (1008, 'Graxa de lítio EP2', 30, 2, 1, 'KG', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 20, 80, 'X', 5),
    (1009, 'Luva de vaqueta cano curto', 40, 1, 1, 'PAR', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 50, 200, 'X', 7),
    (1010, 'Protetor auricular tipo plug de silicone', 40, 2, 1, 'PAR', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 100, 500, 'X', 7),
    (1011, 'Óculos de segurança lente incolor', 40, 2, 1, 'UN', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 30, 120, 'X', 7),
    (1012, 'Papel sulfite A4 75 g/m² (caixa com 10 resmas)', 50, 1, 1, 'CX', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 5, 30, 'Y', 3),
    (1013, 'Chave combinada 13 mm', 60, 1, 2, 'PC', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 2, 10, 'Z', 10),
    (1014, 'Jogo de brocas HSS 1 a 10 mm', 60, 1, 2, 'JG', 1, 'M', 'A', 1, '2023-02-14 00:00:00', NULL, NULL, 'Z', 10),
    (1015, 'Motor elétrico trifásico 5 cv 4 polos', 10, 3, 2, 'PC', 1, 'M', 'A', 4, '2023-02-14 00:00:00', NULL, NULL, 'Z', 45),
    (1016, 'Serviço de rebobinamento de motor elétrico', 10, 3, 2, 'SV', 1, 'S', 'A', 1, '2023-02-14 00:00:00', NULL, NULL, NULL, 20),
    (1017, 'Lima chata bastarda 10"', 60, 2, 2, 'PC', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 2, 10, 'Z', 10),
    (1018, 'Inversor de frequência 7,5 cv', 10, 3, 2, 'PC', 0, 'M', 'A', 4, NULL, 1, 2, 'Z', 60),
    (1019, 'Lâmpada fluorescente tubular 40 W', 10, 4, 1, 'UN', 0, 'M', 'A', 3, '2023-02-14 00:00:00', 0, 0, 'Z', 5),
    (1020, 'Suporte de fixação usinado SF-200', 70, 1, 4, 'PC', 0, 'P', 'A', 1, '2023-02-14 00:00:00', NULL, NULL, NULL, NULL),
    (1021, 'Mangueira hidráulica 1/2" R2', 20, 3, 1, 'M', 0, 'M', 'B', 1, '2023-02-14 00:00:00', 10, 50, 'Y', 10),
    (1022, 'Retentor 35x52x7 mm NBR', 20, 3, 1, 'PC', 0, 'M', 'A', 1, '2023-02-14 00:00:00', 10, 50, 'Y', 10);

INSERT INTO vorta_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo, motivo, usuario) VALUES
    (1, 1003, add_days(trunc_day(sysdate()), -200), 'B', 'Especificação da bobina em revisão', 'MSOUZA'),
    (2, 1003, add_days(trunc_day(sysdate()), -150), 'L', 'Especificação revisada e aprovada', 'MSOUZA'),
    (3, 1006, add_days(trunc_day(sysdate()), -60), 'B', 'Lote do fornecedor reprovado pela qualidade', 'MSOUZA');

-- Every material has a default unit but 1013, whose register is incomplete.
INSERT INTO vorta_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default) VALUES
    (1001, 'M', 1, 1),
    (1002, 'PC', 1, 1),
    (1003, 'PC', 1, 1),
    (1004, 'PC', 1, 1),
    (1005, 'PC', 1, 1),
    (1006, 'PC', 1, 1),
    (1007, 'L', 1, 1),
    (1008, 'KG', 1, 1),
    (1009, 'PAR', 1, 1),
    (1010, 'PAR', 1, 1),
    (1011, 'UN', 1, 1),
    (1012, 'CX', 1, 1),
    (1014, 'JG', 1, 1),
    (1015, 'PC', 1, 1),
    (1016, 'SV', 1, 1),
    (1017, 'PC', 1, 1),
    (1018, 'PC', 1, 1),
    (1019, 'UN', 1, 1),
    (1020, 'PC', 1, 1),
    (1021, 'M', 1, 1),
    (1022, 'PC', 1, 1),
    (1001, 'RL', 100, 0),
    (1007, 'BD', 20, 0),
    (1013, 'PC', 1, 0),
    (1012, 'UN', 0.1, 0);

-- Stock records; the bearing 6205 record of the maintenance store is inactive.
INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material, id_endereco_almoxarifado, estoque_minimo, estoque_maximo, ativo) VALUES
    (1, 1001, 1, 200, 1000, 1),
    (1, 1002, 3, 2, 10, 1),
    (1, 1004, 2, 10, 40, 1),
    (1, 1005, 2, 2, 6, 1),
    (1, 1006, 2, 5, 20, 1),
    (1, 1007, 4, 100, 400, 1),
    (1, 1008, 4, 20, 80, 1),
    (1, 1009, 3, 50, 200, 1),
    (1, 1010, 3, 100, 500, 1),
    (1, 1011, 3, 30, 120, 1),
    (1, 1012, 3, 5, 30, 1),
    (1, 1019, 3, 0, 0, 1),
    (1, 1020, 1, NULL, NULL, 1),
    (1, 1021, 2, 10, 50, 1),
    (1, 1022, 2, 10, 50, 1),
    (2, 1002, 5, 2, 10, 1),
    (2, 1003, 5, 3, 12, 1),
    (2, 1013, 6, 2, 10, 1),
    (2, 1014, 6, NULL, NULL, 1),
    (2, 1015, 5, NULL, NULL, 1),
    (2, 1016, 5, NULL, NULL, 1),
    (2, 1017, 6, 2, 10, 1),
    (2, 1018, 5, 1, 2, 1),
    (2, 1004, 5, 4, 12, 0),
    (3, 1001, 7, 100, 400, 1),
    (3, 1004, 7, 4, 16, 1),
    (3, 1009, 7, 20, 80, 1),
    (3, 1007, 7, 40, 150, 1),
    (5, 1007, 8, 50, 200, 1),
    (5, 1008, 8, 10, 40, 1);

-- Four months of entries (E, priced) and issues (S).
INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, codigo_material, codigo_almoxarifado, codigo_empresa, data, tipo, quantidade, valor_unitario) VALUES
    (1, 1001, 1, 1, add_days(trunc_day(sysdate()), -130), 'E', 600, 3.15),
    (2, 1001, 1, 1, add_days(trunc_day(sysdate()), -110), 'S', 80, NULL),
    (3, 1001, 1, 1, add_days(trunc_day(sysdate()), -95), 'S', 60, NULL),
    (4, 1001, 1, 1, add_days(trunc_day(sysdate()), -75), 'S', 70, NULL),
    (5, 1001, 1, 1, add_days(trunc_day(sysdate()), -70), 'E', 400, 3.42),
    (6, 1001, 1, 1, add_days(trunc_day(sysdate()), -50), 'S', 90, NULL),
    (7, 1001, 1, 1, add_days(trunc_day(sysdate()), -35), 'S', 85, NULL),
    (8, 1001, 1, 1, add_days(trunc_day(sysdate()), -20), 'S', 75, NULL),
    (9, 1001, 1, 1, add_days(trunc_day(sysdate()), -6), 'S', 40, NULL),
    (10, 1001, 1, 1, add_days(trunc_day(sysdate()), -2), 'S', 25, NULL),
    (11, 1001, 3, 2, add_days(trunc_day(sysdate()), -100), 'E', 200, 3.2),
    (12, 1001, 3, 2, add_days(trunc_day(sysdate()), -40), 'S', 35, NULL),
    (13, 1001, 3, 2, add_days(trunc_day(sysdate()), -10), 'S', 20, NULL),
    (14, 1002, 2, 1, add_days(trunc_day(sysdate()), -120), 'E', 6, 189.9),
    (15, 1002, 2, 1, add_days(trunc_day(sysdate()), -80), 'S', 2, NULL),
    (16, 1002, 2, 1, add_days(trunc_day(sysdate()), -25), 'S', 1, NULL),
    (17, 1003, 2, 1, add_days(trunc_day(sysdate()), -100), 'E', 8, 96.5),
    (18, 1003, 2, 1, add_days(trunc_day(sysdate()), -60), 'S', 3, NULL),
    (19, 1003, 2, 1, add_days(trunc_day(sysdate()), -15), 'S', 2, NULL),
    (20, 1004, 1, 1, add_days(trunc_day(sysdate()), -125), 'E', 30, 27.8),
    (21, 1004, 1, 1, add_days(trunc_day(sysdate()), -100), 'S', 6, NULL),
    (22, 1004, 1, 1, add_days(trunc_day(sysdate()), -72), 'S', 8, NULL),
    (23, 1004, 1, 1, add_days(trunc_day(sysdate()), -45), 'S', 5, NULL),
    (24, 1004, 1, 1, add_days(trunc_day(sysdate()), -40), 'E', 20, 29.3),
    (25, 1004, 1, 1, add_days(trunc_day(sysdate()), -18), 'S', 7, NULL),
    (26, 1004, 1, 1, add_days(trunc_day(sysdate()), -4), 'S', 4, NULL),
    (27, 1004, 3, 2, add_days(trunc_day(sysdate()), -90), 'E', 12, 28.1),
    (28, 1004, 3, 2, add_days(trunc_day(sysdate()), -30), 'S', 4, NULL),
    (29, 1005, 1, 1, add_days(trunc_day(sysdate()), -115), 'E', 4, 412.0),
    (30, 1005, 1, 1, add_days(trunc_day(sysdate()), -33), 'S', 1, NULL),
    (31, 1007, 1, 1, add_days(trunc_day(sysdate()), -110), 'E', 400, 18.75),
    (32, 1007, 1, 1, add_days(trunc_day(sysdate()), -92), 'S', 60, NULL),
    (33, 1007, 1, 1, add_days(trunc_day(sysdate()), -63), 'S', 55, NULL),
    (34, 1007, 1, 1, add_days(trunc_day(sysdate()), -41), 'S', 70, NULL),
    (35, 1007, 1, 1, add_days(trunc_day(sysdate()), -12), 'S', 40, NULL),
    (36, 1007, 1, 1, add_days(trunc_day(sysdate()), -9), 'E', 200, 19.4),
    (37, 1007, 3, 2, add_days(trunc_day(sysdate()), -80), 'E', 100, 19.1),
    (38, 1007, 3, 2, add_days(trunc_day(sysdate()), -20), 'S', 30, NULL),
    (39, 1007, 5, 3, add_days(trunc_day(sysdate()), -60), 'E', 200, 18.9),
    (40, 1007, 5, 3, add_days(trunc_day(sysdate()), -15), 'S', 45, NULL),
    (41, 1008, 1, 1, add_days(trunc_day(sysdate()), -105), 'E', 60, 24.9),
    (42, 1008, 1, 1, add_days(trunc_day(sysdate()), -70), 'S', 12, NULL),
    (43, 1008, 1, 1, add_days(trunc_day(sysdate()), -28), 'S', 10, NULL),
    (44, 1008, 1, 1, add_days(trunc_day(sysdate()), -3), 'S', 6, NULL),
    (45, 1009, 1, 1, add_days(trunc_day(sysdate()), -128), 'E', 300, 14.2),
    (46, 1009, 1, 1, add_days(trunc_day(sysdate()), -97), 'S', 45, NULL),
    (47, 1009, 1, 1, add_days(trunc_day(sysdate()), -66), 'S', 50, NULL),
    (48, 1009, 1, 1, add_days(trunc_day(sysdate()), -38), 'S', 40, NULL),
    (49, 1009, 1, 1, add_days(trunc_day(sysdate()), -14), 'S', 35, NULL),
    (50, 1009, 1, 1, add_days(trunc_day(sysdate()), -1), 'S', 10, NULL),
    (51, 1010, 1, 1, add_days(trunc_day(sysdate()), -90), 'E', 400, 1.35),
    (52, 1010, 1, 1, add_days(trunc_day(sysdate()), -45), 'S', 80, NULL),
    (53, 1010, 1, 1, add_days(trunc_day(sysdate()), -8), 'S', 60, NULL),
    (54, 1011, 1, 1, add_days(trunc_day(sysdate()), -90), 'E', 60, 12.8),
    (55, 1011, 1, 1, add_days(trunc_day(sysdate()), -50), 'S', 15, NULL),
    (56, 1011, 1, 1, add_days(trunc_day(sysdate()), -10), 'S', 9, NULL),
    (57, 1012, 1, 1, add_days(trunc_day(sysdate()), -60), 'E', 20, 259.0),
    (58, 1012, 1, 1, add_days(trunc_day(sysdate()), -30), 'S', 4, NULL),
    (59, 1012, 1, 1, add_days(trunc_day(sysdate()), -5), 'S', 3, NULL),
    (60, 1013, 2, 1, add_days(trunc_day(sysdate()), -140), 'E', 5, 32.4),
    (61, 1013, 2, 1, add_days(trunc_day(sysdate()), -70), 'S', 1, NULL),
    (62, 1022, 1, 1, add_days(trunc_day(sysdate()), -85), 'E', 30, 6.9),
    (63, 1022, 1, 1, add_days(trunc_day(sysdate()), -22), 'S', 8, NULL);

-- Purchase orders: finished (F), open (A) with items still to arrive, and a cancelled one (C).
INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, data, fornecedor, situacao) VALUES
    (year_of(add_days(trunc_day(sysdate()), -130)), 31, 1, add_days(trunc_day(sysdate()), -130), 'Condutores Paraná Ltda', 'F'),
    (year_of(add_days(trunc_day(sysdate()), -75)), 32, 1, add_days(trunc_day(sysdate()), -75), 'Rolamentos Sul Distribuidora Ltda', 'F'),
    (year_of(add_days(trunc_day(sysdate()), -40)), 33, 1, add_days(trunc_day(sysdate()), -40), 'Lubrificantes Iguaçu Ltda', 'A'),
    (year_of(add_days(trunc_day(sysdate()), -20)), 34, 1, add_days(trunc_day(sysdate()), -20), 'EPI Brasil Comércio de Equipamentos Ltda', 'A'),
    (year_of(add_days(trunc_day(sysdate()), -15)), 35, 1, add_days(trunc_day(sysdate()), -15), 'Elétrica Curitibana Ltda', 'C'),
    (year_of(add_days(trunc_day(sysdate()), -8)), 36, 1, add_days(trunc_day(sysdate()), -8), 'Rolamentos Sul Distribuidora Ltda', 'A'),
    (year_of(add_days(trunc_day(sysdate()), -12)), 37, 2, add_days(trunc_day(sysdate()), -12), 'Distribuidora Vale do Itajaí Ltda', 'A');

INSERT INTO vorta_mat.item_ordem_compra (id_item_ordem_compra, ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade, quantidade_recebida, valor_unitario) VALUES
    (1, year_of(add_days(trunc_day(sysdate()), -130)), 31, 1001, 600, 600, 3.15),
    (2, year_of(add_days(trunc_day(sysdate()), -130)), 31, 1004, 30, 30, 27.8),
    (3, year_of(add_days(trunc_day(sysdate()), -75)), 32, 1004, 20, 20, 29.3),
    (4, year_of(add_days(trunc_day(sysdate()), -75)), 32, 1001, 400, 400, 3.42),
    (5, year_of(add_days(trunc_day(sysdate()), -40)), 33, 1007, 400, 200, 19.4),
    (6, year_of(add_days(trunc_day(sysdate()), -40)), 33, 1008, 40, 0, 25.6),
    (7, year_of(add_days(trunc_day(sysdate()), -20)), 34, 1009, 200, 0, 14.9),
    (8, year_of(add_days(trunc_day(sysdate()), -20)), 34, 1011, 24, 24, 13.1),
    (9, year_of(add_days(trunc_day(sysdate()), -15)), 35, 1002, 4, 0, 175.0),
    (10, year_of(add_days(trunc_day(sysdate()), -8)), 36, 1005, 2, 0, 438.5),
    (11, year_of(add_days(trunc_day(sysdate()), -12)), 37, 1004, 10, 0, 28.9);

-- Open service orders, a closed one (503) and one pre-closed (504).
INSERT INTO vorta_man.ordem_servico (sequencial_ordem_servico, codigo_empresa, data_abertura, descricao_ordem_servico, data_pre_encerramento, data_encerramento) VALUES
    (501, 1, add_days(sysdate(), -40), 'Manutenção preventiva da prensa hidráulica PH-02', NULL, NULL),
    (502, 1, add_days(sysdate(), -25), 'Troca de rolamentos do redutor da ponte rolante', NULL, NULL),
    (503, 1, add_days(sysdate(), -90), 'Reforma do quadro elétrico QGBT-1', add_days(sysdate(), -65), add_days(sysdate(), -60)),
    (504, 1, add_days(sysdate(), -30), 'Substituição das correias do compressor GA-30', add_days(sysdate(), -5), NULL),
    (505, 2, add_days(sysdate(), -18), 'Manutenção corretiva do compressor da filial', NULL, NULL),
    (506, 3, add_days(sysdate(), -10), 'Revisão de freios do caminhão AZU-4C21', NULL, NULL);

INSERT INTO vorta_ger.alcada_wf (id_alcada_wf, codigo_empresa, descricao) VALUES
    (1, 1, 'Alçadas de compras - Matriz Curitiba'),
    (2, 2, 'Alçadas de compras - Filial Joinville');

-- Direct application: rules by cost object. 1010 and 1020 share their levels, 1040 does not;
-- 1050 and 1030 are decided by value bands.
INSERT INTO vorta_ger.alcada_wf_custo (id_alcada_wf_custo, id_alcada_wf, codigo_objeto_custo, alcada_valor, nivel_1, nivel_2, nivel_3, nivel_4) VALUES
    (1, 1, 1010, 0, 'MSOUZA', 'RALMEIDA', NULL, NULL),
    (2, 1, 1020, 0, 'MSOUZA', 'RALMEIDA', NULL, NULL),
    (3, 1, 1040, 0, 'RALMEIDA', NULL, NULL, NULL),
    (4, 1, 1050, 1, NULL, NULL, NULL, NULL),
    (5, 1, 1030, 1, NULL, NULL, NULL, NULL),
    (6, 2, 2010, 0, 'LSCHMITT', 'MSOUZA', NULL, NULL),
    (7, 2, 2020, 0, 'LSCHMITT', 'MSOUZA', NULL, NULL);

INSERT INTO vorta_ger.alcada_wf_custo_valor (id_alcada_wf_custo_valor, id_alcada_wf_custo, alcada_valor, nivel_1, nivel_2, nivel_3, nivel_4) VALUES
    (1, 4, 1000.0, 'MSOUZA', NULL, NULL, NULL),
    (2, 4, 10000.0, 'MSOUZA', 'RALMEIDA', NULL, NULL),
    (3, 5, 1000.0, 'MSOUZA', NULL, NULL, NULL),
    (4, 5, 10000.0, 'MSOUZA', 'RALMEIDA', NULL, NULL);

-- Stock: rules by family and group. Bearings and belts share their value bands; seals lack
-- the upper band, so a bearing cannot join a batch that started with a seal.
INSERT INTO vorta_ger.alcada_wf_grupo (id_alcada_wf_grupo, id_alcada_wf, codigo_familia, codigo_grupo, alcada_valor, nivel_1, nivel_2, nivel_3, nivel_4) VALUES
    (1, 1, 10, 1, 0, 'MSOUZA', 'RALMEIDA', NULL, NULL),
    (2, 1, 10, 2, 0, 'MSOUZA', 'RALMEIDA', NULL, NULL),
    (3, 1, 10, 3, 1, NULL, NULL, NULL, NULL),
    (4, 1, 10, 4, 0, 'MSOUZA', 'RALMEIDA', NULL, NULL),
    (5, 1, 20, 1, 1, NULL, NULL, NULL, NULL),
    (6, 1, 20, 2, 1, NULL, NULL, NULL, NULL),
    (7, 1, 20, 3, 1, NULL, NULL, NULL, NULL),
    (8, 1, 30, 1, 0, 'JSILVA', 'MSOUZA', NULL, NULL),
    (9, 1, 30, 2, 0, 'JSILVA', 'MSOUZA', NULL, NULL),
    (10, 1, 40, 1, 0, 'MSOUZA', NULL, NULL, NULL),
    (11, 1, 40, 2, 0, 'MSOUZA', NULL, NULL, NULL),
    (12, 1, 50, 1, 0, 'RALMEIDA', NULL, NULL, NULL),
    (13, 1, 60, 1, 0, 'JSILVA', 'MSOUZA', NULL, NULL),
    (14, 2, 10, 1, 0, 'LSCHMITT', NULL, NULL, NULL),
    (15, 2, 20, 1, 0, 'LSCHMITT', NULL, NULL, NULL),
    (16, 2, 30, 1, 0, 'LSCHMITT', NULL, NULL, NULL),
    (17, 2, 40, 1, 0, 'LSCHMITT', NULL, NULL, NULL);

INSERT INTO vorta_ger.alcada_wf_grupo_valor (id_alcada_wf_grupo_valor, id_alcada_wf_grupo, alcada_valor, nivel_1, nivel_2, nivel_3, nivel_4) VALUES
    (1, 3, 20000.0, 'MSOUZA', 'RALMEIDA', NULL, NULL),
    (2, 5, 5000.0, 'MSOUZA', NULL, NULL, NULL),
    (3, 5, 50000.0, 'MSOUZA', 'RALMEIDA', NULL, NULL),
    (4, 6, 5000.0, 'MSOUZA', NULL, NULL, NULL),
    (5, 6, 50000.0, 'MSOUZA', 'RALMEIDA', NULL, NULL),
    (6, 7, 5000.0, 'MSOUZA', NULL, NULL, NULL);

-- Batches: open (101, 104 still empty, 107 at the branch) and closed, with items waiting (101,
-- 108), approved or in purchasing (102), bought (103, 110), refused (105), written off (106)
-- and mixed (109).
INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao, descricao, data_criacao, usuario_criacao, origem, tipo, codigo_almoxarifado, codigo_funcionario, sequencial_ordem_servico, prioridade, uso_interno, data_fechamento, usuario_fechamento) VALUES
    (101, 1, add_days(trunc_day(sysdate()), -2), 'REPOSIÇÃO DE ROLAMENTOS E DISJUNTORES - LINHA 2', add_days(sysdate(), -2), 'DEMO', 'L', 1, 1, 1, NULL, 0, 'Conferir as medidas com a manutenção antes de fechar o pedido.', NULL, NULL),
    (102, 1, add_days(trunc_day(sysdate()), -12), 'MATERIAL ELÉTRICO PARA O QUADRO QGBT-2', add_days(sysdate(), -12), 'DEMO', 'L', 1, 2, 1, NULL, 0, NULL, add_days(sysdate(), -11), 'DEMO'),
    (103, 1, add_days(trunc_day(sysdate()), -20), 'EPI - REPOSIÇÃO MENSAL DE ESTOQUE', add_days(sysdate(), -20), 'COMPRAS', 'L', 1, 1, 5, NULL, 0, NULL, add_days(sysdate(), -19), 'COMPRAS'),
    (104, 1, add_days(trunc_day(sysdate()), -1), 'LUBRIFICANTES PARA A PARADA PROGRAMADA', add_days(sysdate(), -1), 'DEMO', 'L', 1, 1, 1, NULL, 0, NULL, NULL, NULL),
    (105, 1, add_days(trunc_day(sysdate()), -9), 'FERRAMENTAS PARA A OFICINA MECÂNICA', add_days(sysdate(), -9), 'DEMO', 'L', 2, 2, 1, 501, 0, NULL, add_days(sysdate(), -8), 'DEMO'),
    (106, 1, add_days(trunc_day(sysdate()), -26), 'MATERIAL DE ESCRITÓRIO - ADMINISTRAÇÃO', add_days(sysdate(), -26), 'COMPRAS', 'L', 1, 1, 5, NULL, 0, NULL, add_days(sysdate(), -25), 'COMPRAS'),
    (107, 2, add_days(trunc_day(sysdate()), -4), 'MANUTENÇÃO DO COMPRESSOR - FILIAL JOINVILLE', add_days(sysdate(), -4), 'LSCHMITT', 'L', 1, 3, 6, NULL, 0, NULL, NULL, NULL),
    (108, 1, add_days(trunc_day(sysdate()), -6), 'MOTOR DO REDUTOR DA PONTE ROLANTE', add_days(sysdate(), -6), 'DEMO', 'L', 2, 2, 1, 502, 1, 'Urgente: ponte rolante parada aguardando o motor.', add_days(sysdate(), -5), 'DEMO'),
    (109, 1, add_days(trunc_day(sysdate()), -15), 'MATERIAL DE SEGURANÇA PARA A LINHA 1', add_days(sysdate(), -15), 'DEMO', 'L', 1, 1, 1, NULL, 0, NULL, add_days(sysdate(), -14), 'DEMO'),
    (110, 1, add_days(trunc_day(sysdate()), -45), 'CABOS PARA A AMPLIAÇÃO DA LINHA 3', add_days(sysdate(), -45), 'DEMO', 'L', 1, 1, 1, NULL, 0, NULL, add_days(sysdate(), -44), 'DEMO');

-- Requisitions. 501 to 513 are loose ones in every state: waiting (501, 511, 512), approved
-- (502, 508, 509 with process 0, 510), refused (503), without state (504), in purchasing
-- (505), bought (506), written off (507, and 513 refused before); 601 and up are batch items.
INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, codigo_material, quantidade, codigo_unidade_medida, marca, observacao, previsao_entrega, codigo_almoxarifado, codigo_funcionario, sequencial_ordem_servico, prioridade, uso_interno, codigo_objeto_custo_orcamento, codigo_objeto_custo, codigo_empenho, aprovado, data_aprovacao, autorizante, ano_processo, numero_processo, ordem_compra, data_baixa, id_item_compra) VALUES
    (year_of(add_days(trunc_day(sysdate()), -3)), 501, NULL, 'P', 1, add_days(trunc_day(sysdate()), -3), 1, NULL, 1005, 1, 'PC', 'SKF', 'Reserva para o redutor do misturador.', add_days(trunc_day(sysdate()), 27), 1, 1, NULL, 0, NULL, 1030, 1030, 110402, 'P', NULL, NULL, NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -5)), 502, NULL, 'C', 1, add_days(trunc_day(sysdate()), -5), 1, NULL, 1007, 40, 'L', NULL, NULL, add_days(trunc_day(sysdate()), 0), 1, 2, NULL, 0, NULL, 1030, 1030, 110401, 'S', add_days(sysdate(), -5), 'JSILVA', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -8)), 503, NULL, 'P', 1, add_days(trunc_day(sysdate()), -8), 1, NULL, 1002, 2, 'PC', 'WEG', 'Já existe disjuntor reserva no almoxarifado de manutenção.', add_days(trunc_day(sysdate()), 7), 2, 1, NULL, 0, NULL, 1010, 1010, 110402, 'N', add_days(sysdate(), -6), 'MSOUZA', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -4)), 504, NULL, 'P', 1, add_days(trunc_day(sysdate()), -4), 1, NULL, 1009, 30, 'PAR', NULL, NULL, add_days(trunc_day(sysdate()), 3), 1, 2, NULL, 0, NULL, 1030, 1030, 110401, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -10)), 505, NULL, 'C', 1, add_days(trunc_day(sysdate()), -10), 1, NULL, 1008, 10, 'KG', NULL, NULL, add_days(trunc_day(sysdate()), -5), 1, 1, NULL, 0, NULL, 1030, 1030, 110401, 'S', add_days(sysdate(), -10), 'DEMO', year_of(add_days(trunc_day(sysdate()), -3)), 38, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -14)), 506, NULL, 'P', 1, add_days(trunc_day(sysdate()), -14), 1, NULL, 1005, 2, 'PC', 'SKF', NULL, add_days(trunc_day(sysdate()), 16), 1, 1, NULL, 0, NULL, 1030, 1030, 110402, 'S', add_days(sysdate(), -13), 'MSOUZA', year_of(add_days(trunc_day(sysdate()), -8)), 36, 36, NULL, 10),
    (year_of(add_days(trunc_day(sysdate()), -18)), 507, NULL, 'P', 1, add_days(trunc_day(sysdate()), -18), 1, NULL, 1010, 50, 'PAR', NULL, 'Atendida com o saldo do almoxarifado.', add_days(trunc_day(sysdate()), -11), 1, 7, NULL, 0, NULL, 1030, 1030, 110401, 'S', add_days(sysdate(), -18), 'MSOUZA', NULL, NULL, 0, add_days(trunc_day(sysdate()), -7), NULL),
    (year_of(add_days(trunc_day(sysdate()), -7)), 508, NULL, 'C', 2, add_days(trunc_day(sysdate()), -7), 1, NULL, 1001, 100, 'M', NULL, NULL, add_days(trunc_day(sysdate()), 0), 3, 6, NULL, 0, NULL, 2010, 2010, 110401, 'S', add_days(sysdate(), -7), 'LSCHMITT', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -11)), 509, NULL, 'P', 1, add_days(trunc_day(sysdate()), -11), 1, NULL, 1004, 6, 'PC', NULL, NULL, add_days(trunc_day(sysdate()), -1), 1, 2, NULL, 0, NULL, 1030, 1030, 110402, 'S', add_days(sysdate(), -11), 'JSILVA', NULL, 0, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -40)), 510, NULL, 'P', 1, add_days(trunc_day(sysdate()), -40), 1, NULL, 1022, 10, 'PC', NULL, NULL, add_days(trunc_day(sysdate()), -30), 1, 1, NULL, 0, NULL, 1030, 1030, 110402, 'S', add_days(sysdate(), -40), 'DEMO', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -6)), 511, NULL, 'C', 3, add_days(trunc_day(sysdate()), -6), 1, NULL, 1007, 60, 'L', NULL, NULL, add_days(trunc_day(sysdate()), -1), 5, 9, NULL, 0, NULL, 3010, 3010, 110401, 'P', NULL, NULL, NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -2)), 512, NULL, 'P', 1, add_days(trunc_day(sysdate()), -2), 2, NULL, 1014, 1, 'JG', 'Irwin', 'Brocas de aço rápido com estojo metálico.', add_days(trunc_day(sysdate()), 8), 2, 1, 501, 1, NULL, 1010, 1010, 310106, 'P', NULL, NULL, NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -9)), 513, NULL, 'P', 1, add_days(trunc_day(sysdate()), -9), 1, NULL, 1001, 150, 'M', NULL, NULL, add_days(trunc_day(sysdate()), -2), 1, 2, NULL, 0, NULL, 1030, 1030, 110401, 'N', add_days(sysdate(), -8), 'MSOUZA', NULL, NULL, 0, add_days(trunc_day(sysdate()), -3), NULL),
    (year_of(add_days(trunc_day(sysdate()), -2)), 601, 101, 'L', 1, add_days(trunc_day(sysdate()), -2), 1, 1, 1005, 2, 'PC', 'SKF', NULL, add_days(trunc_day(sysdate()), 28), 1, 1, NULL, 0, 'Conferir as medidas com a manutenção antes de fechar o pedido.', 1030, 1030, 110402, 'P', NULL, NULL, NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -2)), 602, 101, 'L', 1, add_days(trunc_day(sysdate()), -2), 1, 1, 1002, 3, 'PC', 'Siemens', NULL, add_days(trunc_day(sysdate()), 13), 1, 1, NULL, 0, 'Conferir as medidas com a manutenção antes de fechar o pedido.', 1030, 1030, 110402, 'P', NULL, NULL, NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -12)), 603, 102, 'L', 1, add_days(trunc_day(sysdate()), -12), 1, 1, 1003, 4, 'PC', NULL, NULL, add_days(trunc_day(sysdate()), -2), 2, 1, NULL, 0, NULL, 1010, 1010, 110402, 'S', add_days(sysdate(), -12), 'DEMO', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -12)), 604, 102, 'L', 1, add_days(trunc_day(sysdate()), -12), 1, 1, 1002, 2, 'PC', NULL, NULL, add_days(trunc_day(sysdate()), 3), 2, 1, NULL, 0, NULL, 1010, 1010, 110402, 'S', add_days(sysdate(), -10), 'MSOUZA', year_of(add_days(trunc_day(sysdate()), -9)), 40, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -20)), 605, 103, 'L', 1, add_days(trunc_day(sysdate()), -20), 1, 1, 1009, 200, 'PAR', NULL, NULL, add_days(trunc_day(sysdate()), -13), 1, 5, NULL, 0, NULL, 1030, 1030, 110401, 'S', add_days(sysdate(), -20), 'COMPRAS', year_of(add_days(trunc_day(sysdate()), -20)), 34, 34, NULL, 7),
    (year_of(add_days(trunc_day(sysdate()), -20)), 606, 103, 'L', 1, add_days(trunc_day(sysdate()), -20), 1, 1, 1011, 24, 'UN', NULL, NULL, add_days(trunc_day(sysdate()), -13), 1, 5, NULL, 0, NULL, 1030, 1030, 110401, 'S', add_days(sysdate(), -20), 'COMPRAS', year_of(add_days(trunc_day(sysdate()), -20)), 34, 34, NULL, 8),
    (year_of(add_days(trunc_day(sysdate()), -9)), 607, 105, 'L', 1, add_days(trunc_day(sysdate()), -9), 2, 1, 1013, 3, 'PC', NULL, 'Usar as chaves do jogo da ferramentaria.', add_days(trunc_day(sysdate()), 1), 2, 1, 501, 0, NULL, 1010, 1010, 310106, 'N', add_days(sysdate(), -6), 'RALMEIDA', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -9)), 608, 105, 'L', 1, add_days(trunc_day(sysdate()), -9), 2, 1, 1014, 2, 'JG', NULL, NULL, add_days(trunc_day(sysdate()), 1), 2, 1, 501, 0, NULL, 1010, 1010, 310106, 'N', add_days(sysdate(), -6), 'RALMEIDA', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -26)), 609, 106, 'L', 1, add_days(trunc_day(sysdate()), -26), 1, 1, 1012, 3, 'CX', NULL, NULL, add_days(trunc_day(sysdate()), -23), 1, 5, NULL, 0, NULL, 1030, 1030, 110401, 'S', add_days(sysdate(), -25), 'RALMEIDA', NULL, NULL, 0, add_days(trunc_day(sysdate()), -15), NULL),
    (year_of(add_days(trunc_day(sysdate()), -26)), 610, 106, 'L', 1, add_days(trunc_day(sysdate()), -26), 1, 1, 1012, 2, 'CX', NULL, NULL, add_days(trunc_day(sysdate()), -23), 1, 5, NULL, 0, NULL, 1030, 1030, 110401, 'S', add_days(sysdate(), -25), 'RALMEIDA', NULL, NULL, 0, add_days(trunc_day(sysdate()), -15), NULL),
    (year_of(add_days(trunc_day(sysdate()), -4)), 611, 107, 'L', 2, add_days(trunc_day(sysdate()), -4), 1, 1, 1004, 4, 'PC', NULL, NULL, add_days(trunc_day(sysdate()), 6), 3, 6, NULL, 0, NULL, 2010, 2010, 110402, 'S', add_days(sysdate(), -4), 'LSCHMITT', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -4)), 612, 107, 'L', 2, add_days(trunc_day(sysdate()), -4), 1, 1, 1007, 20, 'L', NULL, NULL, add_days(trunc_day(sysdate()), 1), 3, 6, NULL, 0, NULL, 2010, 2010, 110401, 'S', add_days(sysdate(), -4), 'LSCHMITT', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -6)), 613, 108, 'L', 1, add_days(trunc_day(sysdate()), -6), 2, 1, 1015, 1, 'PC', 'WEG', 'Motor W22 IR3 Premium, carcaça 100L.', add_days(trunc_day(sysdate()), 39), 2, 1, 502, 1, 'Urgente: ponte rolante parada aguardando o motor.', 1010, 1010, 310102, 'P', NULL, NULL, NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -6)), 614, 108, 'L', 1, add_days(trunc_day(sysdate()), -6), 2, 1, 1016, 1, 'SV', NULL, 'Rebobinar o motor antigo para ficar de reserva.', add_days(trunc_day(sysdate()), 14), 2, 1, 502, 1, 'Urgente: ponte rolante parada aguardando o motor.', 1010, 1010, 310102, 'P', NULL, NULL, NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -15)), 615, 109, 'L', 1, add_days(trunc_day(sysdate()), -15), 1, 1, 1010, 100, 'PAR', NULL, NULL, add_days(trunc_day(sysdate()), -8), 1, 1, NULL, 0, NULL, 1030, 1030, 110401, 'S', add_days(sysdate(), -15), 'DEMO', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -15)), 616, 109, 'L', 1, add_days(trunc_day(sysdate()), -15), 1, 1, 1011, 30, 'UN', NULL, NULL, add_days(trunc_day(sysdate()), -8), 1, 1, NULL, 0, NULL, 1030, 1030, 110401, 'N', add_days(sysdate(), -13), 'MSOUZA', NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -15)), 617, 109, 'L', 1, add_days(trunc_day(sysdate()), -15), 1, 1, 1005, 1, 'PC', NULL, NULL, add_days(trunc_day(sysdate()), 15), 1, 1, NULL, 0, NULL, 1030, 1030, 110402, 'P', NULL, NULL, NULL, NULL, 0, NULL, NULL),
    (year_of(add_days(trunc_day(sysdate()), -45)), 618, 110, 'L', 1, add_days(trunc_day(sysdate()), -45), 1, 1, 1001, 400, 'M', NULL, NULL, add_days(trunc_day(sysdate()), -38), 1, 1, NULL, 0, NULL, 1030, 1030, 110401, 'S', add_days(sysdate(), -45), 'DEMO', year_of(add_days(trunc_day(sysdate()), -75)), 32, 32, NULL, 4);

-- Attachments (text files). Binary literals are spelled differently by the two backends.
-- @pg
INSERT INTO vorta_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data) VALUES (1, year_of(add_days(trunc_day(sysdate()), -3)), 501, 'orcamento_rolamento_22210.txt', 'Orçamento do fornecedor', decode('526f6c616d656e746f732053756c20446973747269627569646f72610a4f72c3a7616d656e746f20343437310a526f6c616d656e746f20323232313020454b20534b46202d20312070c3a7202d205224203433382c35300a5072617a6f3a20333020646961730a', 'hex'), 1, 'DEMO', add_days(trunc_day(sysdate()), -3));
INSERT INTO vorta_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data) VALUES (2, year_of(add_days(trunc_day(sysdate()), -2)), 512, 'especificacao_brocas.txt', 'Especificação técnica', decode('4a6f676f2064652062726f636173204853532044494e203333380a3139207065c3a7617320646520312061203130206d6d2c20706173736f20302c35206d6d0a4573746f6a6f206d6574c3a16c69636f0a', 'hex'), 0, 'DEMO', add_days(trunc_day(sysdate()), -2));
INSERT INTO vorta_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data) VALUES (3, year_of(add_days(trunc_day(sysdate()), -6)), 613, 'placa_motor_antigo.txt', 'Dados da placa do motor atual', decode('4d6f746f722074726966c3a17369636f20352063762c203420706f6c6f732c203232302f33383020562c206361726361c3a761203130304c2c20495035350a', 'hex'), 1, 'DEMO', add_days(trunc_day(sysdate()), -6));
-- @end
-- @sqlite
INSERT INTO vorta_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data) VALUES (1, year_of(add_days(trunc_day(sysdate()), -3)), 501, 'orcamento_rolamento_22210.txt', 'Orçamento do fornecedor', X'526F6C616D656E746F732053756C20446973747269627569646F72610A4F72C3A7616D656E746F20343437310A526F6C616D656E746F20323232313020454B20534B46202D20312070C3A7202D205224203433382C35300A5072617A6F3A20333020646961730A', 1, 'DEMO', add_days(trunc_day(sysdate()), -3));
INSERT INTO vorta_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data) VALUES (2, year_of(add_days(trunc_day(sysdate()), -2)), 512, 'especificacao_brocas.txt', 'Especificação técnica', X'4A6F676F2064652062726F636173204853532044494E203333380A3139207065C3A7617320646520312061203130206D6D2C20706173736F20302C35206D6D0A4573746F6A6F206D6574C3A16C69636F0A', 0, 'DEMO', add_days(trunc_day(sysdate()), -2));
INSERT INTO vorta_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data) VALUES (3, year_of(add_days(trunc_day(sysdate()), -6)), 613, 'placa_motor_antigo.txt', 'Dados da placa do motor atual', X'4D6F746F722074726966C3A17369636F20352063762C203420706F6C6F732C203232302F33383020562C206361726361C3A761203130304C2C20495035350A', 1, 'DEMO', add_days(trunc_day(sysdate()), -6));
-- @end

-- On-line accounting: three failed postings not yet reported, one posted fine, one reported.
INSERT INTO vorta_fis.lancamento_pendente (id_lancamento_pendente, codigo_empresa, data, chave, especie, documento, mensagem_erro, processado) VALUES
    (1, 1, add_days(trunc_day(sysdate()), -1), 48213, 'NF ENTRADA', '000.123.456', 'Conta contábil 110402 sem rateio de objeto de custo cadastrado para a empresa 1.', 0),
    (2, 1, add_days(trunc_day(sysdate()), -1), 48217, 'NF ENTRADA', '000.123.470', 'Histórico padrão 27 não cadastrado para o evento ENTRADA DE ESTOQUE.', 0),
    (3, 2, add_days(trunc_day(sysdate()), -2), 9921, 'REQUISIÇÃO', 'RM 0088', 'Período contábil fechado para a data do lançamento.', 0),
    (4, 1, add_days(trunc_day(sysdate()), -1), 48220, 'NF SAÍDA', '000.045.118', NULL, 0),
    (5, 1, add_days(trunc_day(sysdate()), -30), 47001, 'NF ENTRADA', '000.122.901', 'Centro de custo inativo no lançamento.', 1);

-- User texts for a database that cannot take a write: no room left, or opened read-only.
INSERT INTO vorta.erro_padrao (id_erro_padrao, padrao, mensagem, prioridade) VALUES
    (60, '%database or disk is full%', 'Não há espaço no banco de dados para gravar; nada foi gravado. Libere espaço em disco ou procure o suporte.', 20),
    (61, '%No space left on device%', 'Não há espaço no banco de dados para gravar; nada foi gravado. Libere espaço em disco ou procure o suporte.', 20),
    (62, '%attempt to write a readonly database%', 'O banco de dados está aberto somente para leitura; nada foi gravado. Procure o suporte.', 20),
    (63, '%read-only transaction%', 'O banco de dados está aberto somente para leitura; nada foi gravado. Procure o suporte.', 20);
