// The save check of one batch item over the large data of bench_schema (50 000 materials,
// 20 000 batches, 200 000 requisitions, 1 000 000 stock movements), with the reference rows a
// stock item needs to pass every check: the check alone (the item's post inside a transaction)
// beside the same statements run by the driver alone, and the whole save (post, apply, commit).
#include "Application.h"
#include "DatabaseAliases.h"
#include "Dialogs.h"
#include "ItemRequisicaoTela.h"
#include "Params.h"
#include "Query.h"
#include "ScreenForm.h"
#include "TestDatabase.h"
#include "U_SolicitacaoCompraLote.h"
#include "UpdateSql.h"
#include "ValidacaoItemSolicitacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace vorta;

namespace {

// These sizes are both row counts and moduli in kGeneration, so changing one shifts which
// material, batch and date each generated row gets; the choices of kLote and kMaterial below
// depend on that.
constexpr int kMaterials = 50000;
constexpr int kBatches = 20000;
constexpr int kRequisitions = 200000;
constexpr int kMovements = 1000000;
// With 15 runs the median is index 7 of the sorted times. The count is also used at the end to
// find the number of the last saved item.
constexpr int kRuns = 15;
// Batch i belongs to company 1 + i % 2, so batch 2 is in company 1. Requisition i goes to batch 1
// + i % 20000, so i = 1, 20001 and so on up to 180001 land here: ten rows, none of them a multiple
// of 10, which would have no batch.
constexpr int kLote = 2;         // a batch of company 1 with ten stored items
// Its stock record is in warehouse 1 + 12345 % 3 = 1, which belongs to company 1. Its family is 1
// + 12345 % 20 = 6 and its group 1 + 12345 % 7 = 5.
constexpr int kMaterial = 12345; // a stock material of its own warehouse

QTextStream out(stdout);

// Run in order inside one transaction; later entries select from material and grupo, so those must
// be filled first. A requisition takes its company and date from the same formulas as its batch,
// so the two agree. The authority rule ids are family * 10 + group, unique because groups stop at
// 7: family 6, group 5 gives 65. In the strings that go through arg, the SQL modulo sign needs a
// space after it, or a following digit would be read as a marker.
const QStringList kGeneration = {
    QStringLiteral("INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (1, "
                   "'EMPRESA UM'), (2, 'EMPRESA DOIS')"),
    QStringLiteral("INSERT INTO vorta_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, "
                   "codigo_objeto_custo) VALUES (1, 'CENTRAL', 1, 30), (2, 'OBRAS', 1, 30), "
                   "(3, 'FILIAL', 2, 30)"),
    QStringLiteral("UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = 1, "
                   "plano_contas_unificado = 1, utiliza_grupo_contas = 1"),
    QStringLiteral(
        "INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, "
        "codigo_unidade_medida, codigo_identificacao, data_visto) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 'MATERIAL ' || CAST(i AS VARCHAR(10)), 1 + i % 20, 1 + i % 7, 'UN', 1, "
        "'2024-01-01 00:00:00' FROM n")
        .arg(kMaterials),
    QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, "
                   "data_solicitacao, descricao, origem, tipo, codigo_almoxarifado, prioridade) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "SELECT i, 1 + i % 2, add_days('2024-01-01 00:00:00', i % 731), 'LOTE ' || "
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
        "1 + (1 + i % %2) % 2, add_days('2024-01-01 00:00:00', (1 + i % %2) % 731), 1, 1, 1 + i % "
        "%3, 1 + i % 50, 1 + i % 3, "
        "CASE i % 5 WHEN 0 THEN 'P' WHEN 1 THEN 'S' WHEN 2 THEN 'N' WHEN 3 THEN 'S' ELSE NULL END, "
        "CASE WHEN i % 5 IN (1, 3) THEN add_days('2024-01-02 10:00:00', i % 700) ELSE NULL END, "
        "CASE WHEN i % 5 = 3 THEN i ELSE 0 END, CASE WHEN i % 15 = 3 THEN i ELSE 0 END, "
        "CASE WHEN i % 97 = 0 THEN add_days('2025-01-01 00:00:00', i % 300) ELSE NULL END FROM n")
        .arg(kRequisitions)
        .arg(kBatches)
        .arg(kMaterials),
    QStringLiteral(
        "INSERT INTO vorta_mat.movimento_estoque (id_movimento_estoque, codigo_material, "
        "codigo_almoxarifado, codigo_empresa, data, tipo, quantidade, valor_unitario) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 1 + i % %2, 1 + i % 3, 1 + (i % 3) / 2, add_days('2024-01-01 08:00:00', i % "
        "731), "
        "CASE WHEN i % 3 = 0 THEN 'E' ELSE 'S' END, CASE WHEN i % 3 = 0 THEN 30 ELSE 1 + i % 7 "
        "END, "
        "CASE WHEN i % 3 = 0 THEN 10 + i % 13 ELSE NULL END FROM n")
        .arg(kMovements)
        .arg(kMaterials),
    // What the check reads besides: every group requestable and with the same authority rule,
    // a default unit and one stock record per material, the user's employee and cost objects,
    // the stock account.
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
    QStringLiteral("INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material) "
                   "SELECT 1 + codigo_material % 3, codigo_material FROM vorta_mat.material"),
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
};

// One statement with its values, as the driver runs it.
using Statement = std::pair<QString, QVariantList>;

// The requisition screen as the check reads it; its account check runs the screen's ledger
// statement and records it for the bare figures.
class Tela : public ItemRequisicaoTela {
public:
    // The item query is held by reference: it must outlive this object, and the answers follow
    // whichever row is current in it.
    Tela(Database db, Query& item) : m_db(db), m_item(item) {}
    // Not owned. While it is null nothing is recorded; main points it at the statement list for a
    // single check and then clears it, so timed runs do not add to the list.
    std::vector<Statement>* gravados = nullptr;

    // This and the next answer match the values kGeneration writes to config_vorta; change them
    // together, or the screen and the database would tell the check different things.
    int planoContasUnificado() const override { return 1; }
    int utilizaBaixaSolicitCompra() const override { return 1; }
    bool classificacaoConsumoVisivel() const override { return true; }
    // Reads the code back from the current item, so the account text cannot differ from the row
    // being posted.
    QString textoContaContabil() const override {
        return m_item.fieldByName(QStringLiteral("CODIGO_EMPENHO")).asString();
    }
    // Employee 1, the one kGeneration inserts and novoItem puts in CODIGO_FUNCIONARIO.
    QString textoSolicitante() const override { return QStringLiteral("1"); }
    // The same day as the text form below; both have to be changed together.
    QDate dataPrevisaoEntrega() const override { return QDate(2030, 1, 1); }
    QString textoPrevisaoEntrega() const override { return QStringLiteral("01/01/2030"); }
    // There are no widgets behind this object: every field is reported as focusable, and the
    // request to focus one does nothing.
    bool podeFocar(Campo) const override { return true; }
    void focaCampo(Campo) override {}
    // Looks up the ledger account whose number equals the given code, for the item's company or
    // for a company it is tied to through filial. The ORDER BY puts the item's own company first
    // and only the first row is used. With code 110401 and company 1 that is account 4. Text that
    // is not a number converts to 0; when no row matches, the result is an empty record.
    QSqlRecord verifica_conta_contabil(const QString& codigoEmpenho) override {
        // Bound three times, because the placeholders are positional and the company appears in
        // the two filters and in the ORDER BY.
        const QVariant empresa = m_item.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
        Statement s{
            QStringLiteral("SELECT cc.possui_centro_custo, "
                           "       (SELECT COUNT(*) FROM vorta_fis.conta_contabil_objeto_custo o "
                           "         WHERE o.codigo_conta_contabil = cc.codigo_conta_contabil) "
                           "         AS possui_objeto_custo, cc.codigo_conta_contabil "
                           "  FROM vorta_ger.empenho e "
                           "  JOIN vorta_fis.conta_contabil cc ON cc.conta = e.codigo_empenho "
                           " WHERE e.codigo_empenho = ? AND (cc.codigo_empresa = ? OR "
                           "       cc.codigo_empresa IN (SELECT f.codigo_empresa FROM "
                           "       vorta_fis.filial f WHERE f.codigo_empresa_filial = ?)) "
                           " ORDER BY CASE WHEN cc.codigo_empresa = ? THEN 0 ELSE 1 END, "
                           "          cc.codigo_conta_contabil"),
            {codigoEmpenho.toLongLong(), empresa, empresa, empresa}};
        // Recorded here because this statement runs straight on the database, not through a Query
        // that the check's observer is handed.
        if (gravados)
            gravados->push_back(s);
        QSqlQuery q = m_db.exec(s.first, s.second);
        // The record carries field values only once next() has moved to a row, so the order of the
        // two calls matters.
        return q.next() ? q.record() : QSqlRecord();
    }
    void executaSaidaContaContabil() override {}

private:
    Database m_db;
    Query& m_item;
};

// Works on its own copy, so callers keep their times in run order. The vector must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Goes through nanoseconds to keep fractions; elapsed() gives whole milliseconds, too coarse for
// single statements.
double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The ratio sets the program's time against the driver's for the same statements: 6 ms over 4 ms
// prints 1.50, half as much again. Both arguments are medians in milliseconds.
void report(const QString& what, double check, double statements) {
    out << QStringLiteral("%1: %2 ms   bare statements %3 ms   ratio %4\n")
               .arg(what, -36)
               .arg(check, 8, 'f', 2)
               .arg(statements, 8, 'f', 2)
               .arg(check / statements, 0, 'f', 2);
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which loads the platform plugin in its constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Copied before TestDatabase is constructed; when the variable is not set, VORTA_TEST_DB stays
    // as it was.
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QApplication app(argc, argv);
    // A refusal would mean the data is not what the bench means to measure: say so and stop.
    Dialogs::setResponder([](const MessageRecord& r) {
        out << "refused: " << r.text << "\n";
        // An immediate answer, so an unattended run does not wait at a message box.
        return ModalResult::Ok;
    });
    try {
        test::TestDatabase tdb(test::TestDatabase::Seed::Empty);
        Database& db = tdb.db();
        out << "backend: " << (tdb.isPostgres() ? "PostgreSQL" : "SQLite") << "\n";
        // Covers the inserts and the ANALYZE, and is printed as the generation time.
        QElapsedTimer t;
        t.start();
        {
            // All the rows go in together: an insert that throws leaves the block before the
            // commit.
            TransactionGuard tx(db);
            for (const QString& sql : kGeneration)
                db.exec(sql);
            tx.commit();
        }
        // Statistics gathered after the load let the planner choose plans for the real sizes. On
        // PostgreSQL the login role runs ANALYZE, as tables the current role may not analyze are
        // skipped, and then demo is restored for the measurements.
        if (tdb.isPostgres()) {
            db.exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
            db.exec(QStringLiteral("ANALYZE"));
            db.exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
        } else {
            db.exec(QStringLiteral("ANALYZE"));
        }
        out << QStringLiteral("generation: %1 materials, %2 batches, %3 requisitions, %4 "
                              "movements in %5 s\n")
                   .arg(kMaterials)
                   .arg(kBatches)
                   .arg(kRequisitions)
                   .arg(kMovements)
                   .arg(t.elapsed() / 1000.0, 0, 'f', 1);
        // The queries below find their connection through an alias, so it is registered before the
        // first of them opens.
        DatabaseAliases::set(QStringLiteral("Data_Base"), db);

        // The batch row, opened once and left open: the check reads it on every post and novoItem
        // copies its date.
        Query lote;
        lote.setDatabaseName(DatabaseAliases::dataBase());
        lote.setSqlText(QStringLiteral(
            "SELECT * FROM vorta_mat.solicitacao_lote WHERE id_solicitacao_lote = :id"));
        lote.params().byName(QStringLiteral("id")).setAsInteger(kLote);
        lote.open();

        Query item;
        item.setObjectName(QStringLiteral("Q_SolicitacaoCompra"));
        item.setDatabaseName(DatabaseAliases::dataBase());
        // With cached updates a post keeps the row in memory and applyUpdates writes it. This is
        // what lets the check be timed alone, without the INSERT.
        item.setCachedUpdates(true);
        item.setSqlText(QStringLiteral(
            "SELECT v.*, e.razao_social, o.descricao AS desc_objeto_custo_orcamento, "
            "       p.descricao AS descricao_empenho, f.nome AS nome_funcionario, "
            "       a.nome AS nome_almoxarifado "
            "  FROM vorta_mat.v_solicitacao_compra_usuario v "
            "  LEFT JOIN vorta_fis.empresa e ON e.codigo_empresa = v.codigo_empresa "
            "  LEFT JOIN vorta_ger.objeto_custo o "
            "    ON o.codigo_objeto_custo = v.codigo_objeto_custo_orcamento "
            "  LEFT JOIN vorta_ger.empenho p ON p.codigo_empenho = v.codigo_empenho "
            "  LEFT JOIN vorta_rh.funcionario f ON f.codigo_funcionario = v.codigo_funcionario "
            "  LEFT JOIN vorta_mat.almoxarifado a ON a.codigo_almoxarifado = "
            "v.codigo_almoxarifado "
            " WHERE v.id_solicitacao_lote = :id_solicitacao_lote"));
        item.params().byName(QStringLiteral("id_solicitacao_lote")).setAsInteger(kLote);
        // Takes the three statements from the real batch screen, so the save is measured with the
        // SQL the program uses. The item is given a pointer to this object, which therefore has to
        // stay alive through every applyUpdates below.
        UpdateSql upd;
        {
            auto lista = makeScreen<TF_SolicitacaoCompraLote>();
            upd.setInsertSql(lista->UPD_SolicitacaoCompraPadrao->insertSql());
            upd.setModifySql(lista->UPD_SolicitacaoCompraPadrao->modifySql());
            upd.setDeleteSql(lista->UPD_SolicitacaoCompraPadrao->deleteSql());
        }
        item.setUpdateObject(&upd);
        Tela tela(db, item);
        // Connected before any post, so each item.post() in this function runs the full check
        // first. The handler holds lote and tela by reference.
        item.beforePost.connect([&](Query& q) {
            ValidacaoItemSolicitacao::Q_SolicitacaoCompraBeforePost(q, lote, tela);
        });
        item.open();
        out << "batch " << kLote << ": " << item.recordCount() << " stored items\n";

        // Starts above the generated numbers, which end at 200 000, and is incremented before use,
        // so the first new item is 900001 and no number is used twice.
        int numero = 900000;
        // Appends a row and fills it but leaves the post to the caller, so filling stays out of
        // the timings. The values have to agree with kGeneration: for material 12345 the formulas
        // give warehouse 1, family 6 and group 5, the same as its generated rows.
        auto novoItem = [&] {
            item.append();
            auto set = [&item](const char* name, const QVariant& v) {
                item.fieldByName(QString::fromLatin1(name)).setValue(v);
            };
            set("ANO_SOLICITACAO", 2025);
            set("NUMERO_SOLICITACAO", ++numero);
            set("ID_SOLICITACAO_LOTE", kLote);
            set("CODIGO_EMPRESA", 1);
            set("FORMA", 1);
            set("DATA", lote.fieldByName(QStringLiteral("DATA_SOLICITACAO")).value());
            set("TIPO", 1);
            set("CODIGO_MATERIAL", kMaterial);
            set("QUANTIDADE", 5);
            set("CODIGO_ALMOXARIFADO", 1 + kMaterial % 3);
            set("CODIGO_FUNCIONARIO", 1);
            set("CODIGO_OBJETO_CUSTO_ORCAMENTO", 10);
            set("CODIGO_EMPENHO", 110401);
            set("PRIORIDADE", 0);
            set("ORDEM_COMPRA", 0);
            set("codigo_familia", 1 + kMaterial % 20);
            set("codigo_grupo", 1 + kMaterial % 7);
        };

        // The statements of one check, as they ran.
        std::vector<Statement> statements;
        // Stores each statement in the form the driver takes: the parsed text with its values
        // listed in order of occurrence, so a name used twice supplies two values. The values are
        // taken at the moment of the call, before the query can be given others.
        ValidacaoItemSolicitacao::setObservador([&statements](Query& q) {
            const ParsedSql parsed = parseSql(q.sqlText());
            statements.emplace_back(parsed.text, q.params().bindValues(parsed.occurrences));
        });
        // The account lookup reaches the list this way, in its place among the statements the
        // observer adds.
        tela.gravados = &statements;
        // The user name the check asks for with UsuarioBanco.
        statements.emplace_back(QStringLiteral("SELECT db_user() \"USER\""), QVariantList{});
        {
            novoItem();
            // Never committed: this post is only there to fill the statement list.
            TransactionGuard tx(db);
            item.post();
        }
        // Drops the cached row, so the next append does not leave two new items pending.
        item.cancelUpdates();
        // The observer refers to the local list. Left in place, it would lengthen the list on
        // every timed check and add its parsing to the measured time.
        ValidacaoItemSolicitacao::setObservador({});
        tela.gravados = nullptr;
        out << "one check runs " << statements.size() << " statements\n";

        // The check alone: the item's post, inside a transaction that is then rolled back.
        std::vector<double> checks;
        for (int i = 0; i < kRuns; ++i) {
            // The row is filled and the transaction opened before the timer starts; cancelUpdates
            // comes after the time is taken. Only the post is counted.
            novoItem();
            TransactionGuard tx(db);
            QElapsedTimer c;
            c.start();
            item.post();
            checks.push_back(ms(c));
            item.cancelUpdates();
        }
        std::vector<double> bares;
        for (int i = 0; i < kRuns; ++i) {
            // Runs the recorded list in a transaction too, so both sides of the ratio work under
            // the same conditions.
            TransactionGuard tx(db);
            QElapsedTimer c;
            c.start();
            for (const Statement& s : statements) {
                QSqlQuery q = db.exec(s.first, s.second);
                // Read once per statement, as the column count is the same for every row.
                const int columns = q.record().count();
                while (q.next()) {
                    // Fetching every column makes the driver convert all values, a cost the
                    // comparison would otherwise leave out.
                    for (int col = 0; col < columns; ++col)
                        q.value(col);
                }
            }
            bares.push_back(ms(c));
        }
        report(QStringLiteral("item check (post with every step)"), median(checks), median(bares));
        // The slowest statements, each alone.
        std::vector<std::pair<double, QString>> each;
        // Times each statement separately over kRuns runs, reading only the first column of every
        // row. The label is the SQL with its white space collapsed, cut to 70 characters to fit on
        // a line.
        for (const Statement& s : statements) {
            std::vector<double> times;
            for (int i = 0; i < kRuns; ++i) {
                QElapsedTimer c;
                c.start();
                QSqlQuery q = db.exec(s.first, s.second);
                while (q.next())
                    q.value(0);
                times.push_back(ms(c));
            }
            each.emplace_back(median(times), s.first.simplified().left(70));
        }
        // Sorting through reverse iterators puts the largest time first; the pair compares its
        // time before its text.
        std::sort(each.rbegin(), each.rend());
        // The size test covers a list of fewer than three statements.
        for (std::size_t i = 0; i < 3 && i < each.size(); ++i)
            out << QStringLiteral("  %1 ms  %2\n")
                       .arg(each[i].first, 6, 'f', 2)
                       .arg(each[i].second);

        // The whole save as the detail base runs it, and where its time goes; beside it the
        // same statements, one row inserted and the commit, on the driver alone.
        std::vector<double> saves, commits;
        // Here the timer starts before the transaction, so opening it is part of the save. The
        // order is fixed: post runs the check and caches the row, applyUpdates writes it, and the
        // commit makes it permanent. These rows stay in the batch.
        for (int i = 0; i < kRuns; ++i) {
            novoItem();
            QElapsedTimer c;
            c.start();
            TransactionGuard tx(db);
            item.post();
            item.applyUpdates();
            // A second timer inside the first, so the commit is reported as a share of the save,
            // not in addition to it.
            QElapsedTimer k;
            k.start();
            tx.commit();
            commits.push_back(ms(k));
            // Clears the cache only after the database has committed; if the commit threw, the row
            // would still be pending.
            item.commitUpdates();
            saves.push_back(ms(c));
        }
        std::vector<double> bareSaves;
        // Mirrors the save loop, with the start of the transaction and the commit inside the
        // timing. Each run inserts under a new number.
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer c;
            c.start();
            db.startTransaction();
            for (const Statement& s : statements) {
                QSqlQuery q = db.exec(s.first, s.second);
                while (q.next())
                    q.value(0);
            }
            // Names six columns only; the others take their defaults, so this row is lighter than
            // the one the screen's INSERT writes.
            db.exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, "
                                   "numero_solicitacao, id_solicitacao_lote, codigo_empresa, "
                                   "codigo_material, quantidade) VALUES (2025, ?, ?, 1, ?, 5)"),
                    {++numero, kLote, kMaterial});
            db.commit();
            bareSaves.push_back(ms(c));
        }
        report(QStringLiteral("whole item save (post, apply, commit)"), median(saves),
               median(bareSaves));
        out << QStringLiteral("  of which the commit %1 ms\n").arg(median(commits), 0, 'f', 2);
        // The bare loop used kRuns numbers after the last save, so going back by kRuns finds that
        // item. The recorded check took 900001, the timed checks went up to 900016, the saves up
        // to 900031 and the bare inserts up to 900046; 900046 - 15 = 900031.
        const QVariant aprovado =
            db.scalar(QStringLiteral("SELECT aprovado FROM vorta_mat.solicitacao_compra "
                                     "WHERE numero_solicitacao = ?"),
                      {numero - kRuns});
        out << "the last saved item: aprovado " << aprovado.toString() << "\n";
        // Removed while the test database still exists, so the alias does not outlast the
        // connection it names.
        DatabaseAliases::remove(QStringLiteral("Data_Base"));
    } catch (const std::exception& e) {
        out << "bench failed: " << e.what() << "\n";
        return 1;
    }
    // Reached whatever the times were; only an exception makes the bench return 1.
    return 0;
}
