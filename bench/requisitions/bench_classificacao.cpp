// The reads of the requisition screen's material exit over the large data of bench_schema
// (50 000 materials, 200 000 requisitions, 1 000 000 stock movements, dated back from today):
// the nine stock figures in their one statement, each check of the exit, and the whole exit as
// the screen runs it for a stock item, each beside the same statements run by the driver alone.
#include "ConsultasClassificacao.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "Params.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_VORTA.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace vorta;
namespace CC = vorta::ConsultasClassificacao;

namespace {

// Materials are numbered 1 to kMaterials, and the rows that refer to them compute 1 + n %
// kMaterials, so each reference hits an existing material whatever the other counts are.
constexpr int kMaterials = 50000;
// A requisition takes batch 1 + i % kBatches and repeats the batch's own formulas for company and
// date, so the two agree. Requisition 12345 gets batch 12346, and both come out as company 1 and
// 12346 % 731 = 650 days ago. If one formula changes, the other has to follow.
constexpr int kBatches = 20000;
// Gives each material 200000 / 50000 = 4 requisitions. Every tenth one has no batch and the origin
// 'P'.
constexpr int kRequisitions = 200000;
// Gives each material 1000000 / 50000 = 20 movements. The remainder i % 3 sets warehouse, company
// and type together: 0 is an 'E' in warehouse 1, 1 an 'S' in warehouse 2, both of company 1, and 2
// an 'S' in warehouse 3 of company 2, which matches the owners in almoxarifado.
constexpr int kMovements = 1000000;
// Five items are generated per order, 100000 in all. Their material is 1 + (i * 7) % 50000, and as
// 7 shares no factor with 50000, each material ends up on exactly two items.
constexpr int kOrders = 20000;
// An odd count, so the median is the eighth of fifteen sorted times.
constexpr int kRuns = 15;

QTextStream out(stdout);

// bench_schema's rows, dated back from today so that this month's and last month's
// consumption have movements, plus what the material exit reads: families and groups the bench
// user may request, accounts of the groups, stock records in two warehouses per material,
// identifications, lead times and purchase orders.
const QStringList kGeneration = {
    QStringLiteral("INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (1, "
                   "'EMPRESA UM'), (2, 'EMPRESA DOIS')"),
    QStringLiteral("INSERT INTO vorta_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES "
                   "(1, 2)"),
    QStringLiteral("INSERT INTO vorta_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) "
                   "VALUES (1, 'CENTRAL', 1), (2, 'OBRAS', 1), (3, 'FILIAL', 2)"),
    QStringLiteral("UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = 1, "
                   "plano_contas_unificado = 1, utiliza_lead_time = 1"),
    QStringLiteral("INSERT INTO vorta_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES "
                   "('UN', 'Unidade')"),
    QStringLiteral("INSERT INTO vorta_mat.identificacao (codigo_identificacao, descricao, compra) "
                   "VALUES (1, 'Normal', 1), (2, 'Sem compra', 0)"),
    QStringLiteral("INSERT INTO vorta_mat.familia (codigo_familia, nome) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                   "SELECT i, 'FAMILIA ' || CAST(i AS VARCHAR(10)) FROM n"),
    // Groups 1..7 of each family; the group's own commitment is 310000 + family * 10 + group.
    QStringLiteral("INSERT INTO vorta_mat.grupo (codigo_familia, codigo_grupo, nome, ativo, "
                   "codigo_empenho) "
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 139) "
                   "SELECT 1 + i / 7, 1 + i % 7, 'GRUPO ' || CAST(i AS VARCHAR(10)), 1, "
                   "310000 + (1 + i / 7) * 10 + 1 + i % 7 FROM n"),
    QStringLiteral("INSERT INTO vorta_mat.grupo_usuario (codigo_familia, codigo_grupo, usuario, "
                   "solicita_compra) SELECT codigo_familia, codigo_grupo, 'DEMO', 1 FROM "
                   "vorta_mat.grupo"),
    // 2 000 commitments, each a leaf account of company 1 under one synthetic account.
    QStringLiteral("INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, "
                   "tipo_empenho_financeiro) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "SELECT 310000 + i, 'EMPENHO ' || CAST(i AS VARCHAR(10)), 1, 1 FROM n"),
    QStringLiteral("INSERT INTO vorta_fis.conta_contabil (codigo_conta_contabil, conta, descricao, "
                   "codigo_empresa, codigo_conta_contabil_pai, possui_centro_custo) VALUES (1, "
                   "31, 'CUSTOS', 1, NULL, 0)"),
    QStringLiteral("INSERT INTO vorta_fis.conta_contabil (codigo_conta_contabil, conta, descricao, "
                   "codigo_empresa, codigo_conta_contabil_pai, possui_centro_custo) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "SELECT 1 + i, 310000 + i, 'CONTA ' || CAST(i AS VARCHAR(10)), 1, 1, i % 2 FROM "
                   "n"),
    // Two configured codes for every other group.
    QStringLiteral("INSERT INTO vorta_mat.grupo_objeto_empenho (id_grupo_objeto_empenho, "
                   "codigo_familia, codigo_grupo, codigo_empenho) "
                   "SELECT codigo_familia * 100 + codigo_grupo * 2, codigo_familia, codigo_grupo, "
                   "310500 + codigo_familia * 10 + codigo_grupo FROM vorta_mat.grupo WHERE "
                   "codigo_grupo % 2 = 0 UNION ALL "
                   "SELECT codigo_familia * 100 + codigo_grupo * 2 + 1, codigo_familia, "
                   "codigo_grupo, 310700 + codigo_familia * 10 + codigo_grupo FROM "
                   "vorta_mat.grupo WHERE codigo_grupo % 2 = 0"),
    QStringLiteral(
        "INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, "
        "codigo_almoxarifado, codigo_unidade_medida, aplicacao_direta, codigo_identificacao, "
        "estoque_minimo, estoque_maximo, lead_time) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 'MATERIAL ' || CAST(i AS VARCHAR(10)), 1 + i % 20, 1 + i % 7, 1 + i % 3, 'UN', "
        "CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END, 1, 5, 500, i % 30 FROM n")
        .arg(kMaterials),
    QStringLiteral("INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material, "
                   "estoque_minimo, estoque_maximo, ativo) "
                   "SELECT codigo_almoxarifado, codigo_material, 10, 100, 1 FROM "
                   "vorta_mat.material UNION ALL "
                   "SELECT 1 + codigo_material % 2 + CASE WHEN codigo_material % 3 = 0 THEN 1 "
                   "ELSE 0 END, codigo_material, NULL, NULL, 1 FROM vorta_mat.material "
                   "WHERE 1 + codigo_material % 2 + CASE WHEN codigo_material % 3 = 0 THEN 1 "
                   "ELSE 0 END <> codigo_almoxarifado"),
    QStringLiteral("INSERT INTO vorta_mat.historico_bloqueio_material "
                   "(id_historico_bloqueio_material, codigo_material, data, tipo) "
                   "SELECT codigo_material, codigo_material, '2024-01-01 00:00:00', "
                   "CASE WHEN codigo_material % 50 = 0 THEN 'B' ELSE 'D' END FROM "
                   "vorta_mat.material WHERE codigo_material % 5 = 0"),
    QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, "
                   "data_solicitacao, descricao, origem, tipo, codigo_almoxarifado, prioridade) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "SELECT i, 1 + i % 2, add_days(trunc_day(sysdate()), -(i % 731)), 'LOTE ' || "
                   "CAST(i AS VARCHAR(10)), 'L', 1, 1 + i % 3, 0 FROM n")
        .arg(kBatches),
    QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
        "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, "
        "codigo_material, quantidade, codigo_almoxarifado, aprovado, data_aprovacao, "
        "numero_processo, ordem_compra, data_baixa) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 2024 + i % 2, i, CASE WHEN i % 10 = 0 THEN NULL ELSE 1 + i % %2 END, CASE WHEN i % "
        "10 = 0 THEN 'P' ELSE 'L' END, "
        "1 + (1 + i % %2) % 2, add_days(trunc_day(sysdate()), -((1 + i % %2) % 731)), 1, 1, 1 + i "
        "% %3, 1 + i % 50, 1 + i % 3, "
        "CASE i % 5 WHEN 0 THEN 'P' WHEN 1 THEN 'S' WHEN 2 THEN 'N' WHEN 3 THEN 'S' ELSE NULL END, "
        "CASE WHEN i % 5 IN (1, 3) THEN add_days(trunc_day(sysdate()), -(i % 700)) ELSE NULL END, "
        "CASE WHEN i % 5 = 3 THEN i ELSE 0 END, CASE WHEN i % 15 = 3 THEN i ELSE 0 END, "
        "CASE WHEN i % 97 = 0 THEN add_days(trunc_day(sysdate()), -(i % 300)) ELSE NULL END FROM n")
        .arg(kRequisitions)
        .arg(kBatches)
        .arg(kMaterials),
    QStringLiteral(
        "INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, codigo_material, "
        "codigo_almoxarifado, codigo_empresa, data, tipo, quantidade, valor_unitario) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 1 + i % %2, 1 + i % 3, 1 + (i % 3) / 2, add_days(trunc_day(sysdate()), "
        "-(i % 731) + 0.3), "
        "CASE WHEN i % 3 = 0 THEN 'E' ELSE 'S' END, CASE WHEN i % 3 = 0 THEN 30 ELSE 1 + i % 7 "
        "END, "
        "CASE WHEN i % 3 = 0 THEN 10 + i % 13 ELSE NULL END FROM n")
        .arg(kMovements)
        .arg(kMaterials),
    QStringLiteral("INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, "
                   "codigo_empresa, data, situacao) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "SELECT 2025, i, 1 + i % 2, add_days(trunc_day(sysdate()), -(i % 700)), "
                   "CASE i % 3 WHEN 0 THEN 'A' WHEN 1 THEN 'F' ELSE 'C' END FROM n")
        .arg(kOrders),
    QStringLiteral("INSERT INTO vorta_mat.item_ordem_compra (id_item_ordem_compra, "
                   "ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade, "
                   "quantidade_recebida, valor_unitario) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "SELECT i, 2025, 1 + i % %2, 1 + (i * 7) % %3, 10, i % 12, 5 + i % 40 FROM n")
        .arg(kOrders * 5)
        .arg(kOrders)
        .arg(kMaterials),
};

// Sorts its own copy and takes the middle element; the list must hold at least one value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs the same work kRuns times with unchanged values. A slow first run on cold caches therefore
// moves the median little, and the result is a warm time.
double timed(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(ms(t));
    }
    return median(times);
}

// A statement with its values, as the driver alone runs it.
struct Bare {
    QString text;
    QVariantList values;
};

// Does the parsing and binding once, ahead of the timing, so that runBare() pays only for the
// driver. A name used several times is bound at each occurrence: the block query names
// :CODIGO_MATERIAL three times, so one entry in the map becomes three bound values.
Bare bareOf(const QString& sql, const QVariantMap& values) {
    Params params;
    const ParsedSql parsed = parseSql(sql);
    // The parameters have to be created from the parsed names before byName() can give them
    // values.
    params.rebuild(parsed.names);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        params.byName(it.key()).setValue(it.value());
    return {parsed.text, params.bindValues(parsed.occurrences)};
}

// Reads every column of every row, because a statement that is only executed would leave out the
// cost of fetching and would make the other side of the ratio look worse.
void runBare(const Database& db, const Bare& b) {
    QSqlQuery q = db.exec(b.text, b.values);
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c);
    }
}

// Prints the plan the backend picks for the statement. SQLite explains it with the values bound as
// usual; for PostgreSQL the statement is prepared under a name and executed with the values
// written out as literals.
void explain(const Database& db, const Bare& b) {
    if (db.isSQLite()) {
        QSqlQuery q = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + b.text, b.values);
        // Column 3 of SQLite's EXPLAIN QUERY PLAN is the readable detail; the ones before it are
        // node numbers.
        while (q.next())
            out << "    " << q.value(3).toString() << "\n";
        return;
    }
    QString text = b.text;
    int n = 0;
    // Turns the driver's marks into PostgreSQL's numbered ones: "a = ? AND b = ?" becomes "a = $1
    // AND b = $2". Each ? in the text is taken for a mark, so the statement must hold none inside
    // a string literal.
    for (qsizetype at = text.indexOf(QLatin1Char('?')); at >= 0;
         at = text.indexOf(QLatin1Char('?'), at)) {
        const QString mark = QStringLiteral("$%1").arg(++n);
        text.replace(at, 1, mark);
        // Continues behind the mark just written, whose length grows from two to three characters
        // at $10.
        at += mark.size();
    }
    QStringList literals;
    // The driver itself formats each value, so quotes, dates and nulls follow its rules. The
    // literals keep the order of the values, which is the order of the $ numbers.
    for (const QVariant& v : b.values) {
        QSqlField field(QStringLiteral("v"), v.metaType());
        field.setValue(Database::toDb(v));
        literals << db.connection().driver()->formatValue(field);
    }
    db.exec(QStringLiteral("PREPARE bench_plano AS ") + text);
    // ANALYZE makes PostgreSQL really run the statement, so the plan carries actual times and row
    // counts. That suits the reads given here; a statement that writes would take effect.
    QSqlQuery q = db.exec(QStringLiteral("EXPLAIN ANALYZE EXECUTE bench_plano(%1)")
                              .arg(literals.join(QLatin1Char(','))));
    while (q.next())
        out << "    " << q.value(0).toString() << "\n";
    // A prepared name lasts for the whole session, so without this the second call of explain()
    // would fail on a name already in use.
    db.exec(QStringLiteral("DEALLOCATE bench_plano"));
}

// The ratio shows what our layer adds to the driver: 3 ms against 2 ms prints 1.50. A bare time of
// zero prints 0 instead of dividing by it.
void report(const QString& what, double ours, double bare) {
    out << QStringLiteral("%1: %2 ms   bare statements %3 ms   ratio %4\n")
               .arg(what, -46)
               .arg(ours, 7, 'f', 2)
               .arg(bare, 7, 'f', 2)
               .arg(bare > 0 ? ours / bare : 0, 0, 'f', 2);
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    // Has to be in the environment before the TestDatabase is built further down.
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QCoreApplication app(argc, argv);
    try {
        test::TestDatabase tdb(test::TestDatabase::Seed::Empty);
        Database& db = tdb.db();
        out << "backend: " << (tdb.isPostgres() ? "PostgreSQL" : "SQLite") << "\n";
        QElapsedTimer t;
        t.start();
        {
            // One transaction for the whole generation spares a commit per statement, and no table
            // is left filled without the others. The scope ends it before the statistics are
            // gathered.
            TransactionGuard tx(db);
            // The order of the list matters: grupo_usuario and grupo_objeto_empenho select from
            // grupo, and estoque and the block history select from material, so their sources must
            // already be filled.
            for (const QString& sql : kGeneration)
                db.exec(sql);
            tx.commit();
        }
        if (tdb.isPostgres()) {
            // The tables belong to the login role; the bench acts as DEMO.
            db.exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
            // PostgreSQL only warns and skips a table that the current role may not analyze. Run
            // as the bench user, this could pass without gathering anything, and the planner would
            // work without statistics on the new rows.
            db.exec(QStringLiteral("ANALYZE"));
            db.exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
        } else {
            db.exec(QStringLiteral("ANALYZE"));
        }
        out << QStringLiteral("generation: %1 materials, %2 requisitions, %3 stock movements, "
                              "%4 order items in %5 s\n")
                   .arg(kMaterials)
                   .arg(kRequisitions)
                   .arg(kMovements)
                   .arg(kOrders * 5)
                   .arg(t.elapsed() / 1000.0, 0, 'f', 1);
        // The CC functions receive no database, unlike runBare(), so the alias is registered
        // before the first of them is called.
        DatabaseAliases::set(QStringLiteral("Data_Base"), db);

        // A stock item of company 1 typed into warehouse 2, its group with configured codes.
        const qlonglong material = 4242;
        // The material's own warehouse is 1 + 4242 % 3 = 1. Warehouse 2 comes from its second
        // stock record, 1 + 4242 % 2 + 1 = 2, whose minimum and maximum are null.
        const qlonglong almoxarifado = 2;
        const qlonglong empresa = 1;
        // Today is the database's day, not this machine's, because the generated dates were
        // counted back from sysdate(). The empty time makes it midnight.
        const QDateTime hoje =
            QDateTime(db.scalar(QStringLiteral("SELECT sysdate()")).toDateTime().date(), {});
        const auto fg = CC::familiaGrupoMaterial(material);
        if (!fg)
            throw Error(QStringLiteral("material %1 missing").arg(material));
        CC::ParametrosFiguras p;
        p.codigoMaterial = material;
        p.codigoAlmoxarifado = almoxarifado;
        p.dataSolicitacao = hoje;
        p.codigoEmpresa = empresa;
        p.anoSolicitacao = 2025;
        // Generated requisition numbers end at 200000, so this one matches no stored row, like a
        // requisition not saved yet.
        p.numeroSolicitacao = 999999;

        // Printed so that a reader can see whether the figures hold data; a fast time over empty
        // results would say little.
        const CC::FigurasEstoque f = CC::figurasEstoque(p);
        out << "figures of material " << material << ": " << f.textos().join(QStringLiteral(" | "))
            << "\n";

        // Repeats the values of p under the statement's parameter names. The two must stay equal,
        // or the ratio would compare reads of different rows.
        const Bare figuras = bareOf(CC::sqlFigurasEstoque(), {{"codigo_almoxarifado", almoxarifado},
                                                              {"codigo_material", material},
                                                              {"data_solicitacao", hoje},
                                                              {"codigo_empresa", empresa},
                                                              {"ano_solicitacao", 2025},
                                                              {"numero_solicitacao", 999999}});
        // The latest history row decides, and the material's own SITUACAO answers only when there
        // is no history. Only multiples of 5 have history rows, so for 4242 the first half finds
        // nothing and the second half gives the row.
        const Bare bloqueio = bareOf(
            QStringLiteral("SELECT h.TIPO FROM VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL h WHERE "
                           "h.ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT "
                           "MAX(x.ID_HISTORICO_BLOQUEIO_MATERIAL) FROM "
                           "VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL x WHERE x.CODIGO_MATERIAL = "
                           ":CODIGO_MATERIAL) UNION ALL SELECT m.SITUACAO TIPO FROM "
                           "VORTA_MAT.MATERIAL m WHERE m.CODIGO_MATERIAL = :CODIGO_MATERIAL AND "
                           "NOT EXISTS (SELECT 1 FROM VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL y "
                           "WHERE y.CODIGO_MATERIAL = :CODIGO_MATERIAL)"),
            {{"CODIGO_MATERIAL", material}});
        const Bare estoque =
            bareOf(CC::sqlChecagemEstoque(CC::kTipoEstoque, true),
                   {{"COD_MATERIAL", material}, {"CODIGO_ALMOXARIFADO", almoxarifado}});
        const Bare validacao = bareOf(CC::sqlValidacao(), {{"COD_MATERIAL", material}});
        const Bare checagem = bareOf(CC::sqlChecagem(), {{"CODIGO_FAMILIA", fg->codigoFamilia},
                                                         {"CODIGO_GRUPO", fg->codigoGrupo}});
        const Bare contas =
            bareOf(CC::sqlVerificaContaContabil(false), {{"CODIGO_EMPRESA", empresa},
                                                         {"CODIGO_FAMILIA", fg->codigoFamilia},
                                                         {"CODIGO_GRUPO", fg->codigoGrupo}});
        const Bare descricoes = bareOf(CC::sqlPesquisaMaterial(), {{"material", material}});
        const Bare usaLeadTime = bareOf(CC::sqlUtilizaLeadTime(), {});
        const Bare leadTime = bareOf(CC::sqlLeadTime(), {{"material", material}});

        // Both timings are arguments of one call, and C++ does not fix which is evaluated first.
        // Either side may meet the cold caches, which the median over the runs evens out.
        report(QStringLiteral("stock figures (nine, one statement)"),
               timed([&] { CC::figurasEstoque(p); }), timed([&] { runBare(db, figuras); }));
        report(QStringLiteral("stock check"),
               timed([&] { CC::checagemEstoque(material, CC::kTipoEstoque, almoxarifado); }),
               timed([&] { runBare(db, estoque); }));
        report(QStringLiteral("q_validacao"), timed([&] { CC::q_validacao(material); }),
               timed([&] { runBare(db, validacao); }));
        report(QStringLiteral("valid accounting codes"), timed([&] {
                   CC::Q_Verifica_conta_contabil(empresa, fg->codigoFamilia, fg->codigoGrupo);
               }),
               timed([&] { runBare(db, contas); }));
        // A group without configured codes of the company: every code of the company answers.
        const Bare todas =
            bareOf(CC::sqlVerificaContaContabil(false),
                   {{"CODIGO_EMPRESA", empresa}, {"CODIGO_FAMILIA", 99}, {"CODIGO_GRUPO", 99}});
        report(QStringLiteral("valid codes, fallback (2 000 codes)"),
               timed([&] { CC::Q_Verifica_conta_contabil(empresa, 99, 99); }),
               timed([&] { runBare(db, todas); }));
        report(QStringLiteral("Q_Pesquisa_Material"),
               timed([&] { CC::Q_Pesquisa_Material(material); }),
               timed([&] { runBare(db, descricoes); }));

        // The exit of a stock item (type 1): block, stock check, permission, configured-code
        // count and the valid codes (the automatic code), descriptions, figures, lead time.
        const double exit = timed([&] {
            MaterialEstaBloqueado(double(material));
            const auto m = CC::checagemEstoque(material, CC::kTipoEstoque, almoxarifado);
            CC::q_validacao(material);
            CC::Q_Checagem(m->codigoFamilia, m->codigoGrupo);
            CC::Q_Verifica_conta_contabil(empresa, m->codigoFamilia, m->codigoGrupo);
            CC::Q_Pesquisa_Material(material);
            CC::figurasEstoque(p);
            // The generation sets utiliza_lead_time to 1, so the lead time is read here. With the
            // flag off the exit would run eight statements while the bare side still ran nine.
            if (CC::utilizaLeadTime() == 1)
                CC::Q_Lead_Time(material);
        });
        // The same nine statements in the order of the exit above. A statement added to one side
        // has to be added to the other, or the ratio loses its meaning.
        const double exitBare = timed([&] {
            for (const Bare* b : {&bloqueio, &estoque, &validacao, &checagem, &contas, &descricoes,
                                  &figuras, &usaLeadTime, &leadTime})
                runBare(db, *b);
        });
        report(QStringLiteral("material exit of a stock item (9 statements)"), exit, exitBare);
        out << "  the exit's statements alone:";
        // Matched to the statements by position alone: the loop below takes the next name for each
        // pointer, so both lists must keep the same order and length.
        const QStringList nomes{"block",      "stock check",    "q_validacao",
                                "Q_Checagem", "valid codes",    "Q_Pesquisa_Material",
                                "figures",    "lead-time flag", "Q_Lead_Time"};
        int i = 0;
        for (const Bare* b : {&bloqueio, &estoque, &validacao, &checagem, &contas, &descricoes,
                              &figuras, &usaLeadTime, &leadTime})
            out << QStringLiteral(" %1 %2;")
                       .arg(nomes.at(i++))
                       .arg(timed([&] { runBare(db, *b); }), 0, 'f', 2);
        out << "\n  the exit's calls:";
        // The same nine names as in the line before, now timed through our functions. Setting the
        // two printed lines side by side shows which step carries the extra cost. The lambdas
        // capture by reference, so they must not outlive this block.
        const std::vector<std::pair<QString, std::function<void()>>> chamadas{
            {"block", [&] { MaterialEstaBloqueado(double(material)); }},
            {"stock check", [&] { CC::checagemEstoque(material, CC::kTipoEstoque, almoxarifado); }},
            {"q_validacao", [&] { CC::q_validacao(material); }},
            {"Q_Checagem", [&] { CC::Q_Checagem(fg->codigoFamilia, fg->codigoGrupo); }},
            {"valid codes",
             [&] { CC::Q_Verifica_conta_contabil(empresa, fg->codigoFamilia, fg->codigoGrupo); }},
            {"Q_Pesquisa_Material", [&] { CC::Q_Pesquisa_Material(material); }},
            {"figures", [&] { CC::figurasEstoque(p); }},
            {"lead-time flag", [&] { CC::utilizaLeadTime(); }},
            {"Q_Lead_Time", [&] { CC::Q_Lead_Time(material); }}};
        for (const auto& [nome, chamada] : chamadas)
            out << QStringLiteral(" %1 %2;").arg(nome).arg(timed(chamada), 0, 'f', 2);
        out << "\n";

        out << "plan of the stock figures:\n";
        // The plans come after all the timings, so that the extra execution on PostgreSQL does not
        // warm the caches for a measured run.
        explain(db, figuras);
        out << "plan of the valid accounting codes:\n";
        explain(db, contas);
        // Removed while tdb is still alive, as the alias refers to its database.
        DatabaseAliases::remove(QStringLiteral("Data_Base"));
    } catch (const std::exception& e) {
        // By now the unwinding has already destroyed tdb, so only the message is left to use. The
        // exit code 1 tells a calling script that the figures above are incomplete.
        out << "bench failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
