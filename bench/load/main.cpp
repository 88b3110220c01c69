// vorta-carga: many users on one database. Creates the database with the installer vorta-db
// uses, seeds the rows of a run, starts the client processes (each drives the batch list, the
// batch screen and the requisition screen offscreen: add, modify and delete items, close and
// reopen batches), waits for them, then checks the database against what every client says it
// did. Exit codes: 0 no anomaly; 1 anomalies (listed); 2 unusable target or a client that
// could not run.
#include "Carga.h"
#include "Cliente.h"
#include "Verificacao.h"

#include "Database.h"
#include "DatabaseError.h"
#include "SchemaInstaller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

using namespace vorta;
using namespace vorta::carga;

namespace {

// The stream is created on first use and shared by the whole program. Its text is buffered, so it
// may appear only after a flush or at exit.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// Returns the exit code for an unusable call, so main() can return it directly. The switches
// --client, --closer and --journal are not listed, because executaClientes() passes them to the
// processes it starts.
int usage() {
    err() << "uso: vorta-carga URL [--clients N] [--saves N] [--batches N] [--closers N]\n"
             "                     [--seed N] [--journals PASTA] [--force]\n"
             "       vorta-carga URL --check-only PASTA\n";
    return 2;
}

// Holds the options of the three modes main() chooses from: a cliente above 0 means one client
// process, a filled somenteVerifica means checking existing journals, and otherwise the full run
// takes place.
struct Opcoes {
    QString url;
    int clientes = 8;
    int gravacoes = 25;
    int lotes = 4;
    int fechadores = -1; // a quarter of the clients, at least one
    int semente = 1;
    QString diarios;
    bool force = false;
    QString somenteVerifica;
    // Client mode.
    int cliente = 0;
    bool fechador = false;
    QString diario;
};

// Reads the argument after position i and moves i onto it, so the caller's loop does not see the
// value as an option. Fails on a missing, non-numeric or negative value; 0 is accepted, and
// callers that need at least 1 test that themselves.
bool inteiro(const QStringList& args, int& i, int& valor) {
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    valor = args.at(++i).toInt(&ok);
    return ok && valor >= 0;
}

// The first argument without a leading "--" is the URL, and a second one is an error. An option
// that needs a value but comes last, such as a final --journals, matches no branch before the last
// and is refused there too.
bool leOpcoes(const QStringList& args, Opcoes& o) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--clients")) {
            if (!inteiro(args, i, o.clientes) || o.clientes < 1)
                return false;
        } else if (a == QLatin1String("--saves")) {
            if (!inteiro(args, i, o.gravacoes))
                return false;
        } else if (a == QLatin1String("--batches")) {
            if (!inteiro(args, i, o.lotes) || o.lotes < 1)
                return false;
        } else if (a == QLatin1String("--closers")) {
            if (!inteiro(args, i, o.fechadores))
                return false;
        } else if (a == QLatin1String("--seed")) {
            if (!inteiro(args, i, o.semente))
                return false;
        } else if (a == QLatin1String("--journals") && i + 1 < args.size()) {
            o.diarios = args.at(++i);
        } else if (a == QLatin1String("--check-only") && i + 1 < args.size()) {
            o.somenteVerifica = args.at(++i);
        } else if (a == QLatin1String("--force")) {
            o.force = true;
        } else if (a == QLatin1String("--client")) {
            if (!inteiro(args, i, o.cliente) || o.cliente < 1)
                return false;
        } else if (a == QLatin1String("--closer")) {
            o.fechador = true;
        } else if (a == QLatin1String("--journal") && i + 1 < args.size()) {
            o.diario = args.at(++i);
        } else if (o.url.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            o.url = a;
        } else {
            return false;
        }
    }
    // Decided after the loop, because --clients may come after --closers. The default is a
    // quarter, rounded down, but at least one: 8 clients give 2 closers and 3 give 1.
    if (o.fechadores < 0)
        o.fechadores = std::max(1, o.clientes / 4);
    // More closers than clients are cut to the number of clients, so 20 closers with 8 clients
    // become 8.
    o.fechadores = std::min(o.fechadores, o.clientes);
    return !o.url.isEmpty();
}

// The run's rows. The user is the one the server reports for this login (SQLite: CARGA).
void semeia(const Database& db, int lotes) {
    const QString usuario = db.scalar(QStringLiteral("SELECT db_user()")).toString();
    // One transaction covers the seed rows, the witness table and its triggers; the commit is the
    // last statement, so a failure on the way does not reach it.
    TransactionGuard tx(db);
    const auto exec = [&db](const QString& sql, const QVariantList& args = {}) {
        db.exec(sql, args);
    };
    exec(QStringLiteral("INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES "
                        "(1, 'METALURGICA CARGA')"));
    exec(QStringLiteral("INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES "
                        "(?, 1)"),
         {usuario});
    exec(QStringLiteral("INSERT INTO vorta_ger.objeto_custo (codigo_objeto_custo, descricao, "
                        "ativo) VALUES (10, 'MANUTENCAO', 1), (30, 'ALMOXARIFADO', 1)"));
    exec(QStringLiteral("INSERT INTO vorta_mat.almoxarifado (codigo_almoxarifado, nome, "
                        "codigo_empresa, codigo_objeto_custo) VALUES (1, 'CENTRAL', 1, 30)"));
    exec(QStringLiteral("INSERT INTO vorta_mat.familia (codigo_familia, nome) VALUES "
                        "(1, 'ROLAMENTOS')"));
    exec(QStringLiteral("INSERT INTO vorta_mat.identificacao (codigo_identificacao, descricao, "
                        "confirma, compra) VALUES (1, 'CONSUMO', 1, 1)"));
    exec(QStringLiteral("INSERT INTO vorta_mat.unidade_medida (codigo_unidade_medida, "
                        "descricao) VALUES ('UN', 'UNIDADE')"));
    exec(QStringLiteral("INSERT INTO vorta_mat.parametro_materiais (codigo_empresa, "
                        "ativar_alcadas_compras) VALUES (1, 1)"));
    exec(QStringLiteral("INSERT INTO vorta_rh.funcionario (codigo_funcionario, nome, username, "
                        "codigo_empresa, codigo_objeto_custo) VALUES (1, 'OPERADOR CARGA', ?, "
                        "1, 10)"),
         {usuario});
    exec(QStringLiteral("INSERT INTO vorta_ger.objeto_custo_funcionario (codigo_objeto_custo, "
                        "codigo_funcionario) VALUES (30, 1)"));
    exec(QStringLiteral("INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, "
                        "tipo_empenho_financeiro) VALUES (110401, 'ESTOQUE', 1, 1)"));
    exec(QStringLiteral("INSERT INTO vorta_fis.conta_contabil (codigo_conta_contabil, conta, "
                        "descricao, codigo_empresa, possui_centro_custo) VALUES "
                        "(4, 110401, 'ESTOQUE', 1, 0)"));
    exec(QStringLiteral("INSERT INTO vorta_ger.alcada_wf (id_alcada_wf, codigo_empresa) "
                        "VALUES (1, 1)"));
    for (int g = 1; g <= kGrupos; ++g) {
        exec(QStringLiteral("INSERT INTO vorta_mat.grupo (codigo_familia, codigo_grupo, nome, "
                            "ativo) VALUES (1, ?, ?, 1)"),
             {g, QStringLiteral("GRUPO %1").arg(g)});
        exec(QStringLiteral("INSERT INTO vorta_mat.grupo_usuario (codigo_familia, "
                            "codigo_grupo, usuario, solicita_compra) VALUES (1, ?, ?, 1)"),
             {g, usuario});
        exec(QStringLiteral("INSERT INTO vorta_mat.grupo_conta_contabil (codigo_familia, "
                            "codigo_grupo, codigo_empresa, conta_estoque) VALUES (1, ?, 1, 4)"),
             {g});
        // A group may have fewer than three levels. The absent second and third are stored as
        // null, which leBanco() skips when it builds the set of levels.
        const QStringList niveis = niveisDoGrupo(g);
        exec(QStringLiteral("INSERT INTO vorta_ger.alcada_wf_grupo (id_alcada_wf_grupo, "
                            "id_alcada_wf, codigo_familia, codigo_grupo, alcada_valor, nivel_1, "
                            "nivel_2, nivel_3) VALUES (?, 1, 1, ?, 0, ?, ?, ?)"),
             {g, g, niveis.value(0), niveis.size() > 1 ? QVariant(niveis.value(1)) : QVariant(),
              niveis.size() > 2 ? QVariant(niveis.value(2)) : QVariant()});
    }
    for (int m = 1; m <= kMateriais; ++m) {
        exec(QStringLiteral("INSERT INTO vorta_mat.material (codigo_material, nome, "
                            "codigo_familia, codigo_grupo, codigo_unidade_medida, "
                            "codigo_identificacao, data_visto) VALUES (?, ?, 1, ?, 'UN', 1, "
                            "'2024-01-01 00:00:00')"),
             {m, QStringLiteral("MATERIAL %1").arg(m), grupoDoMaterial(m)});
        exec(QStringLiteral("INSERT INTO vorta_mat.conversao_unidade (codigo_material, "
                            "unidade_medida_conversao, fator_conversao, unidade_default) VALUES "
                            "(?, 'UN', 1, 1)"),
             {m});
        exec(QStringLiteral("INSERT INTO vorta_mat.estoque (codigo_almoxarifado, "
                            "codigo_material, ativo) VALUES (1, ?, 1)"),
             {m});
    }
    for (int l = 1; l <= lotes; ++l) {
        exec(QStringLiteral("INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, "
                            "codigo_empresa, data_solicitacao, descricao, origem, tipo, "
                            "codigo_almoxarifado, codigo_funcionario, prioridade) VALUES (?, 1, "
                            "trunc_day(sysdate()), ?, 'L', 1, 1, 1, 0)"),
             {l, QStringLiteral("LOTE DE CARGA %1").arg(l)});
        // The last batch starts empty unless it is the only one: with 4 batches, items go to 1, 2
        // and 3. cadeias() expects exactly this, so the condition must stay the same in both
        // places.
        if (l == lotes && lotes > 1)
            continue;
        // The batch id also serves as the item's number, which is how cadeias() finds the seeded
        // rows. The unit, approval and account values are the ones linhasSemDono() tests.
        exec(QStringLiteral(
                 "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
                 "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, "
                 "codigo_material, quantidade, codigo_unidade_medida, codigo_almoxarifado, "
                 "codigo_funcionario, prioridade, aprovado, ordem_compra, "
                 "codigo_objeto_custo_orcamento, codigo_objeto_custo, codigo_empenho, "
                 "previsao_entrega) VALUES (?, ?, ?, 'L', 1, trunc_day(sysdate()), 1, 1, ?, ?, "
                 "'UN', 1, 1, 0, 'P', 0, 30, 30, 110401, add_days(trunc_day(sysdate()), 10))"),
             {kAnoSemente, l, l, materialSemente(l), kQuantidadeSemente});
    }
    // The run's own witness, not part of the module: every item write that finds its batch
    // closed when it reaches the table leaves a row here, inside the writing transaction.
    exec(QStringLiteral("CREATE TABLE vorta_mat.carga_lote_fechado (id_solicitacao_lote "
                        "NUMERIC(10,0), ano_solicitacao NUMERIC(4,0), numero_solicitacao "
                        "NUMERIC(10,0), operacao VARCHAR(6))"));
    if (db.isSQLite()) {
        // A SQLite trigger handles a single event, so three are created. A delete has no NEW row,
        // hence OLD in the last entry.
        const char* const gatilhos[][3] = {
            {"INSERT", "NEW", "inclui"}, {"UPDATE", "NEW", "altera"}, {"DELETE", "OLD", "exclui"}};
        // The tables inside the trigger body carry no schema name, because SQLite does not accept
        // a qualified target there; they are looked up in the trigger's own schema. The third
        // value serves both as name suffix and as the recorded operation.
        for (const auto& g : gatilhos)
            exec(QStringLiteral("CREATE TRIGGER vorta_mat.carga_lote_fechado_%3 AFTER %1 ON "
                                "solicitacao_compra BEGIN INSERT INTO carga_lote_fechado "
                                "SELECT l.id_solicitacao_lote, %2.ano_solicitacao, "
                                "%2.numero_solicitacao, '%3' FROM solicitacao_lote l WHERE "
                                "l.id_solicitacao_lote = %2.id_solicitacao_lote AND "
                                "(l.data_fechamento IS NOT NULL OR l.usuario_fechamento IS NOT "
                                "NULL); END")
                     .arg(QLatin1String(g[0]), QLatin1String(g[1]), QLatin1String(g[2])));
    } else {
        // One PostgreSQL function serves the three events and picks OLD or NEW from TG_OP. It
        // returns NULL because the result of an AFTER row trigger is ignored. The operation words
        // must stay equal to those in the SQLite branch.
        exec(QStringLiteral(
            "CREATE FUNCTION vorta_mat.carga_lote_fechado() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ DECLARE r RECORD; BEGIN IF TG_OP = 'DELETE' THEN r := OLD; ELSE r := NEW; END "
            "IF; INSERT INTO vorta_mat.carga_lote_fechado SELECT l.id_solicitacao_lote, "
            "r.ano_solicitacao, r.numero_solicitacao, CASE TG_OP WHEN 'INSERT' THEN 'inclui' "
            "WHEN 'UPDATE' THEN 'altera' ELSE 'exclui' END FROM vorta_mat.solicitacao_lote l "
            "WHERE l.id_solicitacao_lote = r.id_solicitacao_lote AND (l.data_fechamento IS NOT "
            "NULL OR l.usuario_fechamento IS NOT NULL); RETURN NULL; END $$"));
        exec(QStringLiteral("CREATE TRIGGER carga_lote_fechado AFTER INSERT OR UPDATE OR DELETE "
                            "ON vorta_mat.solicitacao_compra FOR EACH ROW EXECUTE FUNCTION "
                            "vorta_mat.carga_lote_fechado()"));
    }
    tx.commit();
}

// Starts every client, lets them go at once, waits for them. False when one could not run.
bool executaClientes(const Opcoes& o, const QString& pasta, double& segundos) {
    // QProcess can be neither copied nor moved, so the vector holds pointers. Client c is at index
    // c - 1.
    std::vector<std::unique_ptr<QProcess>> processos;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int c = 1; c <= o.clientes; ++c) {
        // Each client is this same program started with --client. The journal name begins with
        // "diario-", the prefix executa() looks for when it decides whether a folder is already
        // used.
        QStringList args{o.url,
                         QStringLiteral("--client"),
                         QString::number(c),
                         QStringLiteral("--saves"),
                         QString::number(o.gravacoes),
                         QStringLiteral("--batches"),
                         QString::number(o.lotes),
                         QStringLiteral("--seed"),
                         QString::number(o.semente),
                         QStringLiteral("--journal"),
                         QDir(pasta).filePath(QStringLiteral("diario-%1.jsonl").arg(c))};
        // The lowest numbers become closers: with 2 closers, clients 1 and 2.
        if (c <= o.fechadores)
            args << QStringLiteral("--closer");
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        // Joins both output channels, so the readAll() calls below print error text along with
        // normal output.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), args);
        processos.push_back(std::move(p));
    }
    // Each client says it is ready (connected, list open); then all start together.
    QElapsedTimer espera;
    espera.start();
    // The 120 seconds run on a single clock for all the clients together, not for each one. If the
    // wait is given up, the started processes are killed and no client gets the start signal.
    for (int c = 1; c <= o.clientes; ++c) {
        const QString pronto = QDir(pasta).filePath(QStringLiteral("pronto-%1").arg(c));
        while (!QFile::exists(pronto)) {
            if (processos[size_t(c - 1)]->state() == QProcess::NotRunning ||
                espera.elapsed() > 120000) {
                err() << "cliente " << c << " não ficou pronto:\n"
                      << processos[size_t(c - 1)]->readAll();
                for (auto& p : processos)
                    p->kill();
                return false;
            }
            QThread::msleep(20);
        }
    }
    // The file stays empty, as its existence is the signal. It is created only after every client
    // has reported ready.
    QFile go(QDir(pasta).filePath(QStringLiteral("inicia")));
    go.open(QIODevice::WriteOnly);
    go.close();
    QElapsedTimer relogio;
    relogio.start();
    bool todos = true;
    for (int c = 1; c <= o.clientes; ++c) {
        QProcess& p = *processos[size_t(c - 1)];
        // The clients share a budget of 900 seconds, but each gets at least one second here: after
        // 899.5 seconds the remaining 500 ms become 1000. So a late client is still given a chance
        // to finish.
        const int restante = std::max(1000, int(900000 - relogio.elapsed()));
        if (!p.waitForFinished(restante)) {
            err() << "cliente " << c << " não terminou\n";
            p.kill();
            // Waits for the killed process to end, so that its output and exit status can be read
            // below.
            p.waitForFinished(5000);
            todos = false;
        }
        const QByteArray saida = p.readAll();
        // A failure is noted, but the loop goes on, so the remaining clients are still waited for
        // before the database is checked.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            err() << "cliente " << c << " falhou (" << p.exitCode() << "):\n" << saida;
            todos = false;
        }
    }
    // Counts from the start signal to the end of the last wait, leaving out start-up time.
    segundos = double(relogio.elapsed()) / 1000.0;
    return todos;
}

// Does a full run in a fixed order: journal folder, schema, seed, clients, check, report. The
// folder is tested first, so an unusable one is refused before the database is touched.
int executa(const Opcoes& o) {
    std::unique_ptr<QTemporaryDir> temporaria;
    QString pasta = o.diarios;
    // The temporary folder is deleted with its QTemporaryDir. The pointer lives at function level
    // so that the journals last until verifica() has read them.
    if (pasta.isEmpty()) {
        temporaria = std::make_unique<QTemporaryDir>();
        pasta = temporaria->path();
    } else if (!QDir().mkpath(pasta) ||
               !QDir(pasta).entryList({QStringLiteral("diario-*")}, QDir::Files).isEmpty()) {
        // verifica() takes its records from the whole folder, so journals of an earlier run would
        // be checked against a database that does not hold their rows.
        err() << "a pasta dos diários não pode ser usada (já tem diários): " << pasta << "\n";
        return 2;
    }

    SchemaInstaller::Options instalacao;
    instalacao.force = o.force;
    SchemaInstaller::install(o.url, instalacao);
    {
        // The block ends db before its connection is closed by name, and the seed is committed
        // before the first client starts.
        ConnectOptions options;
        options.user = QStringLiteral("CARGA");
        Database db = Database::open(o.url, QStringLiteral("vorta-carga"), options);
        semeia(db, o.lotes);
    }
    Database::close(QStringLiteral("vorta-carga"));

    out() << "clientes: " << o.clientes << " (" << o.fechadores
          << " fechando e reabrindo lotes), gravações por cliente: " << o.gravacoes
          << ", lotes: " << o.lotes << "\n";
    out().flush();
    double segundos = 0;
    const bool rodaram = executaClientes(o, pasta, segundos);
    // The check and its report come even after a client failed, but exit code 2 then takes
    // precedence over the result of the check.
    const Resultado r = verifica(o.url, pasta, segundos);
    imprime(r, out());
    if (!rodaram) {
        err() << "um cliente não pôde rodar até o fim\n";
        return 2;
    }
    return r.anomalias.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is created, so the default must be set before that.
    // A value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Opcoes o;
    if (!leOpcoes(app.arguments().mid(1), o))
        return usage();
    try {
        // Tested first, so a client process does not install, seed or check anything.
        if (o.cliente > 0) {
            OpcoesCliente c;
            c.url = o.url;
            c.cliente = o.cliente;
            c.gravacoes = o.gravacoes;
            c.lotes = o.lotes;
            c.fechador = o.fechador;
            c.semente = o.semente;
            c.diario = o.diario;
            return executaCliente(c);
        }
        if (!o.somenteVerifica.isEmpty()) {
            // With 0 as the time, imprime() leaves out the throughput.
            const Resultado r = verifica(o.url, o.somenteVerifica, 0);
            imprime(r, out());
            return r.anomalias.isEmpty() ? 0 : 1;
        }
        return executa(o);
    } catch (const ConnectionError& e) {
        // Connection and other library errors end with the same code, so they are not mistaken for
        // anomalies, which give 1.
        err() << e.message() << "\n";
        return 2;
    } catch (const Error& e) {
        err() << e.message() << "\n";
        return 2;
    }
}
