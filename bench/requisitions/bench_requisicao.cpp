// The requisition screen's material exit over the large data of bench_schema (50 000 materials
// with a stock record each, 200 000 requisitions, 1 000 000 stock movements): every check,
// the automatic account with its own checks, the descriptions, the lead time and the nine
// stock figures, beside the same reads made one after the other without the screen.
#include "ConsultasClassificacao.h"
#include "DatabaseAliases.h"
#include "DbEdit.h"
#include "Dialogs.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_VORTA.h"
#include "UpdateSql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace vorta;
namespace CC = ConsultasClassificacao;

namespace {

// Material numbers run from 1 to this count, and materialOf() must stay within them.
constexpr int kMaterials = 50000;
constexpr int kRequisitions = 200000;
constexpr int kMovements = 1000000;
// VORTA_BENCH_RUNS sets another number of runs (for profiling the exit).
const int kRuns = qEnvironmentVariableIsSet("VORTA_BENCH_RUNS")
                      ? qEnvironmentVariableIntValue("VORTA_BENCH_RUNS")
                      : 15;

QTextStream out(stdout);

const QStringList kGeneration = {
    QStringLiteral("INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (1, "
                   "'EMPRESA UM'), (2, 'EMPRESA DOIS')"),
    QStringLiteral("INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES ('DEMO', "
                   "1), ('DEMO', 2)"),
    QStringLiteral("INSERT INTO vorta_rh.funcionario (codigo_funcionario, nome, username, "
                   "codigo_empresa, codigo_objeto_custo, alterar_empenho_solicit_compra) VALUES "
                   "(1, 'DEMO', 'DEMO', 1, 10, 1)"),
    QStringLiteral("INSERT INTO vorta_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) "
                   "VALUES (10, 'MANUTENCAO', 1), (20, 'PRODUCAO', 1)"),
    QStringLiteral("INSERT INTO vorta_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) "
                   "VALUES (1, 'CENTRAL', 1), (2, 'OBRAS', 1), (3, 'FILIAL', 2)"),
    QStringLiteral("UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = 1, "
                   "plano_contas_unificado = 1, utiliza_lead_time = 1"),
    QStringLiteral("INSERT INTO vorta_mat.unidade_medida (codigo_unidade_medida, descricao) "
                   "VALUES ('UN', 'UNIDADE')"),
    QStringLiteral("INSERT INTO vorta_mat.identificacao (codigo_identificacao, descricao, "
                   "compra) VALUES (1, 'CONSUMO', 1)"),
    QStringLiteral("INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, "
                   "tipo_empenho_financeiro) VALUES (310101, 'MANUTENCAO', 1, 1), (310102, "
                   "'ELETRICO', 1, 1)"),
    QStringLiteral("INSERT INTO vorta_fis.conta_contabil (codigo_conta_contabil, conta, "
                   "descricao, codigo_empresa, possui_centro_custo) VALUES (1, 310101, "
                   "'MANUTENCAO', 1, 1), (2, 310102, 'ELETRICO', 1, 1)"),
    QStringLiteral("INSERT INTO vorta_fis.conta_contabil_objeto_custo (codigo_conta_contabil, "
                   "codigo_objeto_custo) VALUES (1, 10), (2, 10), (2, 20)"),
    QStringLiteral("INSERT INTO vorta_mat.familia (codigo_familia, nome) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                   "SELECT i, 'FAMILIA ' || CAST(i AS VARCHAR(10)) FROM n"),
    QStringLiteral("INSERT INTO vorta_mat.grupo (codigo_familia, codigo_grupo, nome, ativo, "
                   "codigo_empenho) "
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 139) "
                   "SELECT 1 + i / 7, 1 + i % 7, 'GRUPO', 1, 310101 + i % 2 FROM n"),
    QStringLiteral("INSERT INTO vorta_mat.grupo_usuario (codigo_familia, codigo_grupo, usuario, "
                   "solicita_compra) SELECT codigo_familia, codigo_grupo, 'DEMO', 1 FROM "
                   "vorta_mat.grupo"),
    QStringLiteral(
        "INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, "
        "codigo_almoxarifado, codigo_unidade_medida, aplicacao_direta, tipo_material, situacao, "
        "codigo_identificacao, estoque_minimo, estoque_maximo, lead_time) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 'MATERIAL ' || CAST(i AS VARCHAR(10)), 1 + i % 20, 1 + i % 7, 1, 'UN', 0, "
        "'M', 'A', 1, 10, 100, 1 + i % 30 FROM n")
        .arg(kMaterials),
    QStringLiteral("INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material, "
                   "estoque_minimo, estoque_maximo, ativo) SELECT 1, codigo_material, 10, 100, 1 "
                   "FROM vorta_mat.material"),
    QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
        "origem, codigo_empresa, data, tipo, forma, codigo_material, quantidade, "
        "codigo_almoxarifado, aprovado, numero_processo, ordem_compra) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 2024 + i % 2, i, 'P', 1 + i % 2, add_days('2024-01-01 00:00:00', i % 731), 2, 1, "
        "1 + i % %2, 1 + i % 50, 1 + i % 3, CASE i % 3 WHEN 0 THEN 'P' WHEN 1 THEN 'S' ELSE 'N' "
        "END, 0, 0 FROM n")
        .arg(kRequisitions)
        .arg(kMaterials),
    QStringLiteral(
        "INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, codigo_material, "
        "codigo_almoxarifado, codigo_empresa, data, tipo, quantidade, valor_unitario) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 1 + i % %2, 1 + i % 3, 1 + (i % 3) / 2, add_days('2024-01-01 08:00:00', i % "
        "731), CASE WHEN i % 3 = 0 THEN 'E' ELSE 'S' END, CASE WHEN i % 3 = 0 THEN 30 ELSE 1 + "
        "i % 7 END, CASE WHEN i % 3 = 0 THEN 10 + i % 13 ELSE NULL END FROM n")
        .arg(kMovements)
        .arg(kMaterials),
    // The requisition on screen.
    QStringLiteral("INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
                   "origem, codigo_empresa, data, tipo, forma, codigo_material, quantidade, "
                   "codigo_almoxarifado, aprovado, numero_processo, ordem_compra) VALUES (2026, "
                   "1, 'P', 1, '2025-06-15 00:00:00', 2, 1, 4242, 5, 1, 'P', 0, 0)"),
};

// The row shown on the screen, with the names that belong to its codes. The left joins keep the
// row when a code is null or unknown. Generated requisitions have the years 2024 and 2025, so 2026
// and number 1 find just the row inserted last.
const char* const kSolicitacao = R"(SELECT v.*, e.razao_social,
       o.descricao AS desc_objeto_custo_orcamento, p.descricao AS descricao_empenho,
       f.nome AS nome_funcionario, a.nome AS nome_almoxarifado
  FROM vorta_mat.v_solicitacao_compra_usuario v
  LEFT JOIN vorta_fis.empresa e ON e.codigo_empresa = v.codigo_empresa
  LEFT JOIN vorta_ger.objeto_custo o ON o.codigo_objeto_custo = v.codigo_objeto_custo_orcamento
  LEFT JOIN vorta_ger.empenho p ON p.codigo_empenho = v.codigo_empenho
  LEFT JOIN vorta_rh.funcionario f ON f.codigo_funcionario = v.codigo_funcionario
  LEFT JOIN vorta_mat.almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado
 WHERE v.ano_solicitacao = 2026 AND v.numero_solicitacao = 1)";

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Hands the run's number to the work, which lets each run pick its own material. Sorting the times
// and taking the middle one gives the median, or the upper of the two middle ones for an even
// number of runs.
double timed(const std::function<void(int)>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work(i);
        times.push_back(ms(t));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The two times come from different materials of the same shape, so the ratio compares typical
// costs rather than the very same reads. What exceeds 1 is the screen's own share.
void report(const QString& what, double screen, double bare) {
    out << QStringLiteral("%1: %2 ms   bare reads %3 ms   ratio %4\n")
               .arg(what, -44)
               .arg(screen, 8, 'f', 2)
               .arg(bare, 8, 'f', 2)
               .arg(screen / bare, 0, 'f', 2);
    out.flush();
}

// A different material each run, and other ones for each measurement, so that no run reads
// what an earlier one brought into the caches.
qlonglong materialOf(int run, int measurement = 0) {
    return 4242 + 7 * run + 10000 * measurement;
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is built, which is when Qt chooses its platform; the
    // screen then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QApplication app(argc, argv);
    try {
        test::TestDatabase tdb(test::TestDatabase::Seed::Empty);
        Database& db = tdb.db();
        out << "backend: " << (tdb.isPostgres() ? "PostgreSQL" : "SQLite") << "\n";
        QElapsedTimer t;
        t.start();
        {
            // All rows go in under one transaction, which saves a commit per statement and leaves
            // no half-filled data. Statements that select from grupo or material rely on their
            // place in the list after those tables are filled.
            TransactionGuard tx(db);
            for (const QString& sql : kGeneration)
                db.exec(sql);
            tx.commit();
        }
        if (tdb.isPostgres()) {
            // The tables belong to the login role; the bench acts as DEMO.
            db.exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
            // Statistics must be gathered as the owner, because PostgreSQL merely warns and skips
            // tables the role may not analyze, and the plans would then rest on guesses about the
            // new rows.
            db.exec(QStringLiteral("ANALYZE"));
            db.exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
        } else {
            db.exec(QStringLiteral("ANALYZE"));
        }
        out << QStringLiteral("generation: %1 materials, %2 requisitions, %3 stock movements in "
                              "%4 s\n")
                   .arg(kMaterials)
                   .arg(kRequisitions)
                   .arg(kMovements)
                   .arg(t.elapsed() / 1000.0, 0, 'f', 1);
        out.flush();
        // Company 1 is also the company of the requisition on screen and of the bare reads, so the
        // three have to change together.
        db.callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
        // A message would mean the exit refused: the figures would not be the exit's.
        Dialogs::setResponder([](const MessageRecord& r) {
            out << "unexpected message: " << r.text << "\n";
            return int(ModalResult::Ok);
        });
        DatabaseAliases::set(QStringLiteral("Data_Base"), db);

        Query q;
        q.setDatabaseName(DatabaseAliases::dataBase());
        // Edits stay in the dataset's cache, so setting a new material in each run writes nothing
        // to the table. The modify statement below is a bare comment and holds no update either.
        q.setCachedUpdates(true);
        q.setSqlText(QString::fromUtf8(kSolicitacao));
        UpdateSql upd;
        upd.setModifySql({QStringLiteral("/* never saved */")});
        q.setUpdateObject(&upd);
        q.open();
        // The runs assign CODIGO_MATERIAL directly, and a field takes a value only while its
        // dataset is in edit state. One edit covers all the runs.
        q.edit();
        auto tela = makeScreen<TF_Detalhe_Solicitacao_Compra_Usuario>();
        // The screen works on this dataset without owning it, so q has to be set before the screen
        // is shown and must outlive it.
        tela->MainTable = &q;
        tela->show();
        // Lets the events of showing the window be handled now; otherwise they could fall into the
        // first measured run.
        QCoreApplication::processEvents();

        // The exit as the user leaves the material edit: every check and fill, with the panel.
        const double exit = timed([&](int run) {
            q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setValue(materialOf(run));
            tela->DBEdit2Exit(tela->DBEdit2);
        });

        // The same reads without the screen, in the exit's order (type "Aplicação Direta",
        // warehouse 1, the group's one code taken and checked under the unified chart).
        const double bare = timed([&](int run) {
            const qlonglong m = materialOf(run, 1);
            MaterialEstaBloqueado(double(m));
            // The result is dereferenced below without a test, so each material used must be found
            // for this type in warehouse 1. The generation gives every material a stock record
            // there.
            const auto estoque = CC::checagemEstoque(m, CC::kTipoAplicacaoDireta, 1);
            CC::q_validacao(m);
            CC::Q_Checagem(estoque->codigoFamilia, estoque->codigoGrupo);
            const auto validas =
                CC::Q_Verifica_conta_contabil(1, estoque->codigoFamilia, estoque->codigoGrupo);
            // On an empty list value(0) gives a default entry instead of failing, and the reads
            // that follow would then look for that entry's code.
            const qlonglong codigo = validas.value(0).codigo;
            CC::empenho(codigo);
            // An account with one allowed cost object fixes it, and the cost object is checked.
            const CC::ContaContabil conta = CC::Q_ContaContabil(codigo, 1);
            if (conta.possuiCentroCusto == 1 && conta.possuiObjetoCusto == 1)
                CC::objetoCusto(conta.codigoObjetoCusto.toLongLong());
            // Family and group are read again although the stock check already gave them, because
            // the exit makes this read too. Reusing the earlier values would make the bare side
            // one statement too cheap.
            const auto fg = CC::familiaGrupoMaterial(m);
            // This time the chosen code is passed as well: the first call listed the valid codes,
            // and this one checks the code taken from that list.
            CC::Q_Verifica_conta_contabil(1, fg->codigoFamilia, fg->codigoGrupo, codigo);
            CC::Q_Pesquisa_Material(m);
            CC::ParametrosFiguras p;
            p.codigoMaterial = m;
            p.codigoAlmoxarifado = 1;
            // Date, company, year, number and warehouse are those of the requisition on screen,
            // inserted at the end of the generation. They have to follow any change to that row.
            p.dataSolicitacao = QDateTime(QDate(2025, 6, 15), QTime(0, 0));
            p.codigoEmpresa = 1;
            p.anoSolicitacao = 2026;
            p.numeroSolicitacao = 1;
            CC::figurasEstoque(p);
        });
        report(QStringLiteral("material exit with the stock panel"), exit, bare);

        // The panel alone: its one statement against the exit.
        const double figuras = timed([&](int run) {
            CC::ParametrosFiguras p;
            p.codigoMaterial = materialOf(run, 2);
            p.codigoAlmoxarifado = 1;
            p.dataSolicitacao = QDateTime(QDate(2025, 6, 15), QTime(0, 0));
            p.codigoEmpresa = 1;
            p.anoSolicitacao = 2026;
            p.numeroSolicitacao = 1;
            CC::figurasEstoque(p);
        });
        out << QStringLiteral("  of which the nine stock figures (one statement) %1 ms\n")
                   .arg(figuras, 0, 'f', 2);
        // Ends the edit begun before the runs and drops the last material assigned, so the stored
        // requisition keeps 4242.
        q.cancel();
        tela->close();
        // The screen is destroyed here, while the dataset its MainTable points to still exists.
        tela.reset();
        // The alias goes before tdb, whose database it names, is destroyed at the end of the
        // block.
        DatabaseAliases::remove(QStringLiteral("Data_Base"));
    } catch (const std::exception& e) {
        // Errors of the generation, the screen and the reads all end here once the objects of the
        // block are gone, and the exit code 1 marks the run as failed.
        out << "bench failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
