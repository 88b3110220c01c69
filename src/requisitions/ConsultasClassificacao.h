#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// What the requisition screen asks the database while it classifies an item: the checks of the
// material, the accounting codes a material's group allows, the ledger facts of a code, the cost
// objects, the account-edit permission and the stock figures. Each call runs its statement on
// "Data_Base" with the values bound and hands back plain values: the screen decides what to show
// and what to refuse. Database errors reach the caller unchanged.
//
// Codes are 64-bit (ledger account numbers have 12 digits). Where several rows can answer, the
// statements order them so that both backends pick the same: the item's own company first, then
// leaf accounts, then the lowest code.
namespace vorta::ConsultasClassificacao {

// Requisition types (the TIPO column).
constexpr int kTipoEstoque = 1;
constexpr int kTipoAplicacaoDireta = 2;

// ---- material exit ---------------------------------------------------------------------

// A row of the stock check: the material as its stock records offer it.
struct MaterialEstoque {
    qlonglong codigoFamilia = 0;
    qlonglong codigoGrupo = 0;
    qlonglong codigoMaterial = 0;
    qlonglong codigoAlmoxarifado = 0;
    int aplicacaoDireta = 0; // null read as 0
    QString tipoMaterial;
    QString nome;
};

// The stock check's statement (tag 1598) for the chosen type and whether a warehouse was typed:
// parameters COD_MATERIAL and, with a warehouse, CODIGO_ALMOXARIFADO.
QString sqlChecagemEstoque(int tipo, bool comAlmoxarifado);
// The material in an active group with a stock record (in that warehouse when one is given;
// for type 1 only when it is not a direct-application material); the first by name, then
// warehouse. None: the material is refused as not existing (or not in the warehouse).
std::optional<MaterialEstoque> checagemEstoque(qlonglong codigoMaterial, int tipo,
                                               std::optional<qlonglong> codigoAlmoxarifado);

// q_validacao (tag 1597): the connected database user may request the material (its group is
// active and GRUPO_USUARIO gives the user SOLICITA_COMPRA = 1).
bool q_validacao(qlonglong codigoMaterial);

// Q_Checagem (tag 1598): number of GRUPO_OBJETO_EMPENHO rows of the family and group.
qlonglong Q_Checagem(qlonglong codigoFamilia, qlonglong codigoGrupo);

// Q_Pesquisa_Material (tag 1598): the descriptions copied into the requisition row.
struct DescricaoMaterial {
    qlonglong codigoMaterial = 0;
    QString material;
    QVariant codigoFamilia;
    QVariant codigoGrupo;
    QString codigoUnidadeMedida;
    QString familia;
    QString grupo;
    QVariant grupoAtivo;
    QString unidadeMedida;
    // IDENTIFICACAO.COMPRA; 0 also when the material has no identification.
    int efetuaCompra = 0;
};
// None for an unknown material.
std::optional<DescricaoMaterial> Q_Pesquisa_Material(qlonglong codigoMaterial);

// UTILIZA_LEAD_TIME of the configuration (tag 1598): 1 when the forecast follows the lead time.
int utilizaLeadTime();
// Q_Lead_Time (tag 1598): the material's lead time in days; null and unknown material read 0.
qlonglong Q_Lead_Time(qlonglong codigoMaterial);

// The material's family and group (tag 1598, parameter cod_material); none for an unknown
// material.
struct FamiliaGrupo {
    qlonglong codigoFamilia = 0;
    qlonglong codigoGrupo = 0;
};
std::optional<FamiliaGrupo> familiaGrupoMaterial(qlonglong codigoMaterial);

// The type click's check (tag 1598): APLICACAO_DIRETA (null as 0) and TIPO_MATERIAL.
struct TipoMaterial {
    int aplicacaoDireta = 0;
    QString tipoMaterial;
};
std::optional<TipoMaterial> tipoMaterial(qlonglong codigoMaterial);

// ---- accounting codes ------------------------------------------------------------------

// One row of the valid accounting codes. mensagem "1": a code configured for the group;
// "0": any active financial code of the company (the group has none for it).
struct ContaValida {
    QString descricao;
    qlonglong codigo = 0;
    QString mensagem;
};
// Q_Verifica_conta_contabil (no tag) with or without its last line "WHERE CÓDIGO =
// :CODIGO_EMPENHO"; parameters CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO (and
// CODIGO_EMPENHO). Columns "DESCRIÇÃO", "CÓDIGO", mensagem; ordered own company first, then by
// code.
QString sqlVerificaContaContabil(bool comFiltro);
// The filter line itself, as the handlers put it in place.
QString filtroVerificaContaContabil();
QList<ContaValida> Q_Verifica_conta_contabil(qlonglong codigoEmpresa, qlonglong codigoFamilia,
                                             qlonglong codigoGrupo,
                                             std::optional<qlonglong> codigoEmpenho = {});

// A code of VORTA_GER.EMPENHO or VORTA_GER.OBJETO_CUSTO as the exits check it.
struct CodigoCadastro {
    bool existe = false;
    // false only when ATIVO is 0 (a null ATIVO counts as active, as the check compares with 0).
    bool ativo = false;
    // DESCRICAO, read only for an existing active code.
    QString descricao;
};
// "SELECT /*PRG #1598*/ Codigo_Empenho, ativo FROM VORTA_GER.Empenho WHERE Codigo_Empenho =
// :empenho", then the description.
CodigoCadastro empenho(qlonglong codigoEmpenho);
// "SELECT /*PRG #1598*/ Codigo_Objeto_Custo, ativo FROM VORTA_GER.Objeto_Custo WHERE
// Codigo_Objeto_Custo = :objeto", then the description.
CodigoCadastro objetoCusto(qlonglong codigoObjetoCusto);

// Q_ContaContabil (tag 1598): the ledger facts of an accounting code for a company (the account
// whose CONTA is the code, of the company or of a company the company is a branch of).
struct ContaContabil {
    bool encontrada = false;
    qlonglong codigoEmpenho = 0;
    int possuiCentroCusto = 0;
    // Number of cost objects the account allows.
    qlonglong possuiObjetoCusto = 0;
    // The allowed cost object when there is exactly one, else null.
    QVariant codigoObjetoCusto;
    qlonglong codigoContaContabil = 0;
    qlonglong conta = 0;
    // Description of that one cost object, else empty.
    QString descricao;
    // The row as the statement gives it (codigo_empenho, possui_centro_custo,
    // possui_objeto_custo, codigo_objeto_custo, codigo_conta_contabil, conta, descricao); an
    // empty record when none was found.
    QSqlRecord registro;
};
QString sqlContaContabil();
ContaContabil Q_ContaContabil(qlonglong codigoEmpenho, qlonglong codigoEmpresa);

// Q_Checagem3 (tag 1598): the GRUPO_OBJETO_EMPENHO row of family, group and code (the lowest
// id when several). None without a row; otherwise its CODIGO_OBJETO_CUSTO, possibly null.
std::optional<QVariant> Q_Checagem3(qlonglong codigoFamilia, qlonglong codigoGrupo,
                                    qlonglong codigoEmpenho);

// Account-edit permission (tag 1598): the employee of the user name (compared in upper case;
// the lowest employee code when several) has ALTERAR_EMPENHO_SOLICIT_COMPRA = 1.
bool podeAlterarEmpenho(const QString& username);

// ---- stock figures ---------------------------------------------------------------------

struct ParametrosFiguras {
    qlonglong codigoMaterial = 0;
    // The row's warehouse; 0 (also for null) means the material's default warehouse.
    qlonglong codigoAlmoxarifado = 0;
    QDateTime dataSolicitacao;
    QVariant codigoEmpresa;
    QVariant anoSolicitacao;
    QVariant numeroSolicitacao;
};

// The nine figures of the stock panel, nulls read as 0.
struct FigurasEstoque {
    double estoqueAtual = 0;
    double estoqueMinimo = 0;
    double estoqueMaximo = 0;
    double consumoMesAtual = 0;
    double consumoMesAnterior = 0;
    double consumoMedioTrimestral = 0;
    double qtdeSolicitacaoPendente = 0;
    double ocPendente = 0;
    double precoUltimaCompra = 0;

    // The column names in panel order (estoque_atual ... preco_ultima_compra).
    static QStringList colunas();
    // The values in that order, and as the panel shows them.
    QList<double> valores() const;
    QStringList textos() const;
};

// The stock figures' statement (tag 1597): all nine in one row.
QString sqlFigurasEstoque();
// One round trip; nine zeros without asking the database when the material code is 0 or less,
// and nine zeros when the material does not exist.
FigurasEstoque figurasEstoque(const ParametrosFiguras& parametros);
// A figure as the panel shows it: "###,##0.00" with the locale's separators.
QString formataFigura(double valor);
// Whether a figure's text is zero, read as the pending-requisitions button reads it.
bool figuraZerada(const QString& texto);

// ---- lookups ---------------------------------------------------------------------------

// A statement and its bound values for TF_PesquisaGlobal5::Open (result column 1).
struct Pesquisa {
    QString sql;
    QVariantMap valores;
    // The output column of the first sort, or empty.
    QString campoOrdem;
};

// The materials the user may request (not blocked, active group, SOLICITA_COMPRA = 1); for
// type 1 no direct-application material. With write-off in use, only the stock records of the
// warehouse (none for a null warehouse). Columns "Código", "Descrição"; sorted by "Descrição".
Pesquisa pesquisaMaterial(bool utilizaBaixa, int tipo, std::optional<qlonglong> codigoAlmoxarifado);
// The accounting codes: under the unified chart the valid codes of the family, group and
// company, otherwise every active financial code. Columns "Código", "Descrição".
Pesquisa pesquisaEmpenho(bool planoContasUnificado, qlonglong codigoEmpresa,
                         qlonglong codigoFamilia, qlonglong codigoGrupo);
// The active cost objects of the user's employee record and those linked to it; only those
// the ledger account allows when codigoContaContabil is given. Columns "Código", "Descrição".
Pesquisa pesquisaObjetoCusto(const QString& username,
                             std::optional<qlonglong> codigoContaContabil = {});

} // namespace vorta::ConsultasClassificacao
