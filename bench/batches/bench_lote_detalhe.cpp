// The batch detail screen over the large data of bench_schema (50 000 materials, 20 000
// batches, 200 000 requisitions) plus one batch of 100 items: opening that batch (the show
// sequence until the screen is painted) and adding one item through the requisition screen
// (from the click on "Adiciona" until the item list is read again), each beside the statements
// it runs, as one run of it recorded them, executed again by the driver alone.
// VORTA_BENCH_LIST=1 prints those statements.
#include "Application.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "U_SolicitacaoCompraLote.h"
#include "U_SolicitacaoCompraLoteDetalhe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace vorta;

namespace {

// Requisition i asks for material 1 + i % kMaterials, which stays inside 1 to 50000: i = 49999
// gives 50000 and i = 50000 gives 1 again.
constexpr int kMaterials = 50000;
constexpr int kBatches = 20000;
constexpr int kRequisitions = 200000;
// The batch starts with materials 1 to 100, and stock rows are generated for twice that many. The
// adds take their materials from 101 upwards, so kRuns + 1 must not exceed kItems or an add would
// reach a material without a stock row.
constexpr int kItems = 100;
// The generated batches have the ids 1 to 20000, so 20001 is free for the batch under test and no
// generated requisition points at it.
constexpr int kBatch = kBatches + 1;
// An odd number leaves one middle value for median(). It is also the number of timed adds, so the
// item count expected at the end depends on it.
constexpr int kRuns = 7;

// The stream holds text back until it is flushed, which is why report() flushes after each result.
QTextStream out(stdout);

// bench_schema's rows, dated back from today, and the batch under test: company 1, open,
// dated today, 100 waiting items of stocked materials.
const QStringList kGeneration = {
    QStringLiteral("INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (1, "
                   "'EMPRESA UM'), (2, 'EMPRESA DOIS')"),
    QStringLiteral("INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES ('DEMO', "
                   "1), ('DEMO', 2)"),
    QStringLiteral("INSERT INTO vorta_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, "
                   "codigo_objeto_custo) VALUES (1, 'CENTRAL', 1, 30), (2, 'OBRAS', 1, 30), "
                   "(3, 'FILIAL', 2, 30)"),
    QStringLiteral(
        "INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, "
        "codigo_unidade_medida, codigo_identificacao, data_visto) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 'MATERIAL ' || CAST(i AS VARCHAR(10)), 1 + i % 20, 1 + i % 7, 'UN', 1, "
        "'2024-01-01 00:00:00' FROM n")
        .arg(kMaterials),
    // What the item check reads besides: every group requestable by the user, with its stock
    // account and one authority rule; units, the user's employee and cost objects.
    QStringLiteral("INSERT INTO vorta_mat.familia (codigo_familia, nome) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                   "SELECT i, 'FAMILIA ' || CAST(i AS VARCHAR(10)) FROM n"),
    QStringLiteral("INSERT INTO vorta_mat.grupo (codigo_familia, codigo_grupo, nome, ativo) "
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 139) "
                   "SELECT 1 + i / 7, 1 + i % 7, 'GRUPO ' || CAST(i AS VARCHAR(10)), 1 FROM n"),
    QStringLiteral("INSERT INTO vorta_mat.grupo_usuario (codigo_familia, codigo_grupo, usuario, "
                   "solicita_compra) SELECT codigo_familia, codigo_grupo, 'DEMO', 1 "
                   "FROM vorta_mat.grupo"),
    QStringLiteral("INSERT INTO vorta_mat.grupo_conta_contabil (codigo_familia, codigo_grupo, "
                   "codigo_empresa, conta_estoque) SELECT codigo_familia, codigo_grupo, 1, 4 "
                   "FROM vorta_mat.grupo"),
    QStringLiteral("INSERT INTO vorta_mat.identificacao (codigo_identificacao, descricao, "
                   "confirma, compra) VALUES (1, 'CONSUMO', 0, 1)"),
    QStringLiteral("INSERT INTO vorta_mat.unidade_medida (codigo_unidade_medida, descricao) "
                   "VALUES ('UN', 'UNIDADE')"),
    QStringLiteral("INSERT INTO vorta_mat.conversao_unidade (codigo_material, "
                   "unidade_medida_conversao, fator_conversao, unidade_default) "
                   "SELECT codigo_material, 'UN', 1, 1 FROM vorta_mat.material"),
    QStringLiteral("INSERT INTO vorta_mat.parametro_materiais (codigo_empresa, "
                   "ativar_alcadas_compras) VALUES (1, 1), (2, 1)"),
    QStringLiteral("INSERT INTO vorta_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) "
                   "VALUES (10, 'MANUTENCAO', 1), (30, 'ALMOXARIFADO', 1)"),
    QStringLiteral("INSERT INTO vorta_rh.funcionario (codigo_funcionario, nome, username, "
                   "codigo_empresa, codigo_objeto_custo) VALUES (1, 'DEMO', 'DEMO', 1, 10)"),
    QStringLiteral("INSERT INTO vorta_ger.objeto_custo_funcionario (codigo_objeto_custo, "
                   "codigo_funcionario) VALUES (30, 1)"),
    QStringLiteral("INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, "
                   "tipo_empenho_financeiro) VALUES (110401, 'ESTOQUE', 1, 1)"),
    QStringLiteral("INSERT INTO vorta_fis.conta_contabil (codigo_conta_contabil, conta, "
                   "descricao, codigo_empresa, possui_centro_custo) VALUES "
                   "(4, 110401, 'ESTOQUE', 1, 0)"),
    QStringLiteral("INSERT INTO vorta_ger.alcada_wf (id_alcada_wf, codigo_empresa) VALUES (1, 1)"),
    QStringLiteral("INSERT INTO vorta_ger.alcada_wf_grupo (id_alcada_wf_grupo, id_alcada_wf, "
                   "codigo_familia, codigo_grupo, alcada_valor, nivel_1, nivel_2) "
                   "SELECT codigo_familia * 10 + codigo_grupo, 1, codigo_familia, codigo_grupo, "
                   "0, 'A', 'B' FROM vorta_mat.grupo"),
    QStringLiteral("INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material, ativo) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "SELECT 1, i, 1 FROM n")
        .arg(kItems * 2),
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
    QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, "
                   "data_solicitacao, descricao, origem, tipo, codigo_almoxarifado, "
                   "codigo_funcionario, prioridade) VALUES (%1, 1, trunc_day(sysdate()), "
                   "'LOTE DE CEM ITENS', 'L', 1, 1, 1, 0)")
        .arg(kBatch),
    QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
        "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, codigo_material, "
        "quantidade, codigo_almoxarifado, codigo_funcionario, prioridade, aprovado, ordem_compra) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 2026, %2 + i, %3, 'L', 1, trunc_day(sysdate()), 1, 1, i, 1 + i % 9, 1, 1, 0, "
        "'P', 0 FROM n")
        .arg(kItems)
        .arg(kRequisitions)
        .arg(kBatch),
};

// Takes its own copy, so sorting leaves the caller's order alone. The list must not be empty.
// Seven times give the one at index 3; an even count would give the upper of the two middle ones.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts from nanoseconds because elapsed() gives whole milliseconds: 1250000 ns becomes 1.25 ms,
// which matters for short statements.
double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The widget must be a top-level window on which show() has been called, as the loop ends only
// when its window is exposed.
void painted(QWidget* w) {
    while (!w->windowHandle() || !w->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    // repaint() paints before it returns, unlike update(), so a timer read afterwards includes the
    // painting.
    w->repaint();
}

// WORK runs kRuns times and its effects add up: opening a batch must put things back as they were,
// while adding an item leaves one more row per run.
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

// A statement with its values, run by the driver alone with every value of every row read.
double bare(const Database& db, const QString& sql, const QVariantList& values) {
    // The clock starts before exec(), so preparing, running and fetching all count.
    QElapsedTimer t;
    t.start();
    QSqlQuery q = db.exec(sql, values);
    // A statement without a result set, such as an insert, has no columns and next() is false at
    // once, so only its execution is timed.
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            q.value(c);
    return ms(t);
}

// One statement with its values, as the screen ran it.
using Statement = std::pair<QString, QVariantList>;

// The statements WORK runs (transactions included), in order.
std::vector<Statement> recorded(const std::function<void()>& work) {
    std::vector<Statement> statements;
    // The observer is static to Database and writes into the local list by reference, so it must
    // be gone before that list is.
    Database::setStatementObserver([&statements](const QString& sql, const QVariantList& args) {
        statements.emplace_back(sql, args);
    });
    // Takes the observer off on the way out even when WORK throws; otherwise later statements
    // would be written to a list that no longer exists.
    const auto stop = qScopeGuard([] { Database::setStatementObserver({}); });
    work();
    return statements;
}

// STATEMENTS again on the driver alone, in order, every value of every row read.
double replay(const Database& db, const std::vector<Statement>& statements) {
    // Sums the separate times in milliseconds, so the loop's own work between two statements is
    // left out. The order matters because a recorded insert has to fall between the start and the
    // end of its transaction.
    double total = 0;
    for (const auto& [sql, args] : statements)
        total += bare(db, sql, args);
    return total;
}

void list(const QString& what, const std::vector<Statement>& statements) {
    out << what << ": " << statements.size() << " statements\n";
    // An unset or non-numeric variable reads as 0, so normally only the count is printed.
    if (qEnvironmentVariableIntValue("VORTA_BENCH_LIST") != 1)
        return;
    for (const auto& [sql, args] : statements)
        out << "  " << sql.simplified().left(110) << "\n";
}

// The ratio is the screen's time over that of its statements: 30 ms against 12 ms prints 2.5, and
// the part above 1 is what the screen adds to the database work.
void report(const QString& what, double screen, double statements) {
    out << QStringLiteral("%1: %2 ms   bare statements %3 ms   ratio %4\n")
               .arg(what, -40)
               .arg(screen, 8, 'f', 1)
               .arg(statements, 8, 'f', 2)
               .arg(screen / statements, 0, 'f', 1);
    out.flush();
}

} // namespace

// Returns 1 when something throws or when items are missing after the adds, otherwise 0, so a
// calling script can tell a failed run from its exit code.
int main(int argc, char** argv) {
    // Must come before QApplication is constructed, since Qt chooses its platform plugin there.
    // With "offscreen" the bench needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QApplication app(argc, argv);
    try {
        // Declared ahead of the screens so that it is destroyed after them, also when an exception
        // unwinds the block.
        test::TestDatabase tdb(test::TestDatabase::Seed::Empty);
        Database& db = tdb.db();
        out << "backend: " << (tdb.isPostgres() ? "PostgreSQL" : "SQLite") << "\n";
        out.flush();
        {
            // One transaction for the whole load spares a commit per statement. The inner block
            // ends the guard before ANALYZE runs.
            TransactionGuard tx(db);
            // The order of the list counts: the rows for grupo_usuario, grupo_conta_contabil and
            // alcada_wf_grupo are selected from grupo, and those for conversao_unidade from
            // material, so the source tables must be filled first.
            for (const QString& sql : kGeneration)
                db.exec(sql);
            tx.commit();
        }
        if (tdb.isPostgres()) {
            // PostgreSQL's ANALYZE skips tables that the current role may not analyze, so the
            // login role comes back for it. Without fresh statistics the planner would guess at
            // tables that were just filled.
            db.exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
            db.exec(QStringLiteral("ANALYZE"));
            // Back to the bench user before any screen runs, so that the measured statements run
            // under that role.
            db.exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
        } else {
            // SQLite has no session roles to switch, so the statistics can be gathered directly.
            db.exec(QStringLiteral("ANALYZE"));
        }
        // Company 1 is the one the batch under test was generated for.
        db.callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
        // Set before the first screen is made and removed after both are gone, so the name is
        // there for as long as they live.
        DatabaseAliases::set(QStringLiteral("Data_Base"), db);

        auto lista = makeScreen<TF_SolicitacaoCompraLote>();
        lista->show();
        painted(lista.get());
        // A reference to the list screen's own query, which the detail screen shares below. The
        // list must therefore stay alive until the detail is done with it.
        Query& cabecalho = *lista->MainTable;
        // Puts the cursor on the batch under test, which is dated today to fall within the list's
        // recent days. If it is not found, stopping here is better than measuring whatever row
        // happens to be current.
        if (!cabecalho.locate(QStringLiteral("ID_SOLICITACAO_LOTE"), kBatch))
            throw Error(QStringLiteral("the batch under test is not listed"));
        // Made once, outside the timed work, so the opening time covers showing the screen and not
        // creating it.
        auto detalhe = makeScreen<TF_SolicitacaoCompraLoteDetalhe>(lista.get());

        // Opening: the show sequence of an existing batch until the screen is painted.
        const auto abreLote = [&] {
            detalhe->MainTable = &cabecalho;
            // The detail is shown on the list's current row, already in edit; cancel() at the end
            // gives the row back unchanged, so each run starts from the same state.
            cabecalho.edit();
            detalhe->show();
            painted(detalhe.get());
            detalhe->close();
            cabecalho.cancel();
        };
        // Recorded in a run of its own, ahead of the timed ones, so the observer's copying is not
        // in their times.
        const std::vector<Statement> abrirSql = recorded(abreLote);
        const double abrir = timed(abreLote);
        std::vector<double> abrirBare;
        for (int i = 0; i < kRuns; ++i)
            abrirBare.push_back(replay(db, abrirSql));
        list(QStringLiteral("the open runs"), abrirSql);
        report(QStringLiteral("open a batch of 100 items"), abrir, median(abrirBare));
        // The same steps as in abreLote, but without the close: the adds need the detail screen
        // open to click its button.
        detalhe->MainTable = &cabecalho;
        cabecalho.edit();
        detalhe->show();
        painted(detalhe.get());
        out << "items shown: " << detalhe->Q_SolicitacaoCompra->recordCount() << "\n";

        // Adding: the requisition screen filled with a stocked material and saved.
        int material = kItems;
        // Lives through all the adds, so that messages from the timed runs can still be printed
        // after them.
        test::MessageRecorder messages;
        test::ModalDriver driver;
        const auto adiciona = [&] {
            // Raised before use: the recorded add takes 101 and the timed ones 102 to 108. None is
            // among the batch's first 100, so each material stands for one item.
            ++material;
            // The handler has to be in place before the click at the end, because it does its work
            // while the requisition screen that the click opens is up.
            driver.whenModal([&](QWidget* modal) {
                auto* tela = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(modal);
                if (!tela) {
                    // Counted below: the items are not all there.
                    modal->close();
                    return;
                }
                // The material as a user enters it (its exit fills family and group), the
                // rest straight into the row.
                for (int i = 0; i < 100 && !tela->DBEdit2->hasFocus(); ++i) {
                    // Focus arrives through the event loop, so it is asked for again until the
                    // field has it. The limit of 100 tries keeps a refused focus from hanging the
                    // bench.
                    tela->activateWindow();
                    tela->DBEdit2->setFocus();
                    QCoreApplication::processEvents();
                }
                QTest::keyClicks(tela->DBEdit2, QString::number(material));
                // Tab makes the field lose focus, which triggers its exit. Material 101, for
                // example, was generated with family 2 (1 + 101 % 20) and group 4 (1 + 101 % 7).
                QTest::keyClick(tela->DBEdit2, Qt::Key_Tab);
                Query& item = *tela->MainTable;
                item.fieldByName(QStringLiteral("QUANTIDADE")).setValue(3);
                item.fieldByName(QStringLiteral("PREVISAO_ENTREGA"))
                    .setValue(QDateTime(QDate::currentDate().addDays(10), QTime(0, 0)));
                tela->B_Grava->click();
                // A screen still visible after the save click means the item was not accepted.
                if (tela->isVisible()) {
                    // Refused: the message is printed below and the item counted missing.
                    test::MessageRecorder perguntas;
                    // Answers No to questions asked while leaving, so the refused item is dropped
                    // and the screen can close without a user.
                    perguntas.setDefaultAnswer(ModalResult::No);
                    tela->B_Sair->click();
                }
            });
            // The time of an add runs from this click until it returns, with the handler's typing
            // and saving inside it.
            detalhe->btnAdicionarSolicitacao->click();
        };
        // One add recorded (the employee lookup, the sequence, the exits' and stock figures'
        // reads, the item checks, the batch lock, the insert in its transaction, the item
        // list), then the timed ones.
        const std::vector<Statement> adicionarSql = recorded(adiciona);
        // Kept now, while it is still 101, because the timed adds move the counter on and the
        // replay must delete the recorded item.
        const int materialGravado = material;
        const double adicionar = timed(adiciona);
        // Read before the replays start to delete and insert rows: 100 items, 1 recorded and 7
        // timed adds should give 108.
        const int itens = detalhe->Q_SolicitacaoCompra->recordCount();
        for (const QString& text : messages.texts())
            out << "message: " << text << "\n";
        out << "items after adding: " << itens << " (expected " << kItems + 1 + kRuns << ")\n";
        // The recorded add again, its item taken out first so that its insert can run again.
        std::vector<double> adicionarBare;
        for (int i = 0; i < kRuns; ++i) {
            // The first round removes the item the screen saved, later rounds the one the previous
            // replay inserted. It runs outside replay(), so its time is not counted.
            db.exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra WHERE "
                                   "id_solicitacao_lote = ? AND codigo_material = ?"),
                    {kBatch, materialGravado});
            adicionarBare.push_back(replay(db, adicionarSql));
        }
        list(QStringLiteral("an add runs"), adicionarSql);
        report(QStringLiteral("add one item (screen, check, save)"), adicionar,
               median(adicionarBare));
        detalhe->close();
        cabecalho.cancel();
        // The detail goes before the list because its MainTable belongs to the list screen.
        detalhe.reset();
        lista->close();
        lista.reset();
        DatabaseAliases::remove(QStringLiteral("Data_Base"));
        // Checked last, so the figures and messages are printed and the screens closed even when
        // an add was refused.
        if (itens != kItems + 1 + kRuns)
            return 1;
    } catch (const std::exception& e) {
        // By now the screens and the database have been destroyed by unwinding, so only the error
        // text is left to report.
        out << "bench failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
