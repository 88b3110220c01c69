/*
 * Checks a finished load run by comparing what the clients wrote in their journals with what the
 * database holds. verifica() reads the journals once, works out the timing and refusal figures,
 * then opens its own connection and hands the records to a Verificador. That object loads items,
 * batches and authority levels into memory, and its checks append readable lines to one shared
 * list, anomalias. imprime() turns the finished Resultado into text and changes nothing in it.
 */
#include "Verificacao.h"

#include "Carga.h"

#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "PdfFile.h"
#include "Query.h"
#include "U_SolicitacaoCompraLote.h"

#include <QCheckBox>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace vorta::carga {

namespace {

using Chave = QPair<qlonglong, qlonglong>;

// Writes year/number without padding, for example 2024/17. lotes() compares this text with strings
// captured from the report, so a new format here would make closed batches look wrong.
QString chave(const Chave& c) {
    return QStringLiteral("%1/%2").arg(c.first).arg(c.second);
}

// Quantities come from the journal on one side and the database on the other, so a small absolute
// margin replaces exact equality.
bool igual(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

struct Item {
    qlonglong id = 0;
    Chave chave;
    int lote = 0;
    double quantidade = 0;
    int material = 0;
    int tipo = 0;
    QString unidade;
    qlonglong empenho = 0;
    qlonglong objetoCusto = 0;
    QString aprovado;
};

// The two closing stamps are kept as separate flags, so that a batch holding just one of them can
// be reported as half closed.
struct Lote {
    int id = 0;
    bool temData = false;
    bool temUsuario = false;
    QByteArray relatorio;
};

// The value a requisition holds after each committed write: the one it started with, then each
// committed modify that read it. With the stale-record check every committed modify read the
// value of the one before, so they form one chain; two on the same value are a lost update.
struct Estado {
    double quantidade = 0;
    int material = 0;
    // Set by the seed or the add and left alone by later modifies, so a row that ends up in
    // another batch shows as a mismatch in cadeias().
    int lote = 0;
};

class Verificador {
public:
    Verificador(const Database& db, const QList<Registro>& registros)
        : m_db(db), m_registros(registros) {}

    QStringList anomalias;
    int relatoriosConferidos = 0;
    int lotesFechados = 0;
    int itens = 0;

    // The order matters: leBanco() fills the maps that the later checks read, and cadeias() fills
    // m_explicadas before linhasSemDono() uses it. Some checks query the database again, so the
    // clients must have stopped writing by now.
    void executa() {
        leBanco();
        duplicados();
        cadeias();
        linhasSemDono();
        alcadas();
        lotes();
        contagensDaLista();
        itensDeLoteFechado();
        for (const Registro& r : m_registros)
            if (r.op == QLatin1String("lista"))
                anomalias << QStringLiteral("cliente %1, lote %2: %3")
                                 .arg(r.cliente)
                                 .arg(r.lote)
                                 .arg(r.mensagem);
    }

private:
    void leBanco();
    void duplicados();
    void cadeias();
    void linhasSemDono();
    void alcadas();
    void lotes();
    void contagensDaLista();
    void itensDeLoteFechado();
    QSet<QString> niveis(int material) const;

    Database m_db;
    QList<Registro> m_registros;
    QList<Item> m_itens;
    QHash<Chave, Item> m_porChave;
    std::map<int, Lote> m_lotes;
    QHash<int, QPair<int, int>> m_grupoDoMaterial; // material -> (family, group)
    QHash<QPair<int, int>, QSet<QString>> m_niveis;
    QSet<Chave> m_explicadas; // keys some committed add or the seed accounts for
};

void Verificador::leBanco() {
    QSqlQuery q = m_db.exec(QStringLiteral(
        "SELECT id_solicitacao_compra, ano_solicitacao, numero_solicitacao, id_solicitacao_lote, "
        "quantidade, codigo_material, tipo, codigo_unidade_medida, codigo_empenho, "
        "codigo_objeto_custo_orcamento, aprovado FROM vorta_mat.solicitacao_compra"));
    while (q.next()) {
        Item i;
        i.id = q.value(0).toLongLong();
        i.chave = {q.value(1).toLongLong(), q.value(2).toLongLong()};
        i.lote = q.value(3).toInt();
        i.quantidade = q.value(4).toDouble();
        i.material = q.value(5).toInt();
        i.tipo = q.value(6).toInt();
        i.unidade = q.value(7).toString();
        i.empenho = q.value(8).toLongLong();
        i.objetoCusto = q.value(9).toLongLong();
        i.aprovado = q.value(10).toString();
        m_itens << i;
        // When two rows share a year and number, the later one replaces the earlier in this map,
        // while m_itens keeps both. duplicados() therefore counts with SQL.
        m_porChave.insert(i.chave, i);
    }
    itens = int(m_itens.size());
    QSqlQuery l = m_db.exec(QStringLiteral(
        "SELECT id_solicitacao_lote, data_fechamento, usuario_fechamento, relatorio_aprovacao "
        "FROM vorta_mat.solicitacao_lote"));
    while (l.next()) {
        Lote lote;
        lote.id = l.value(0).toInt();
        lote.temData = !l.value(1).isNull();
        lote.temUsuario = !l.value(2).toString().trimmed().isEmpty();
        lote.relatorio = l.value(3).toByteArray();
        m_lotes[lote.id] = lote;
    }
    QSqlQuery m = m_db.exec(QStringLiteral(
        "SELECT codigo_material, codigo_familia, codigo_grupo FROM vorta_mat.material"));
    while (m.next())
        m_grupoDoMaterial.insert(m.value(0).toInt(), {m.value(1).toInt(), m.value(2).toInt()});
    // The filter on alcada_valor matches the 0 that semeia() writes. Levels from several rows of
    // one family and group are merged into one set, and null levels are left out.
    QSqlQuery r = m_db.exec(
        QStringLiteral("SELECT codigo_familia, codigo_grupo, nivel_1, nivel_2, nivel_3, nivel_4 "
                       "FROM vorta_ger.alcada_wf_grupo WHERE alcada_valor = 0"));
    while (r.next()) {
        QSet<QString>& s = m_niveis[{r.value(0).toInt(), r.value(1).toInt()}];
        for (int c = 2; c < 6; ++c)
            if (!r.value(c).isNull())
                s.insert(r.value(c).toString());
    }
}

// An unknown material falls back to the pair (0, 0) and, if that has no rule, to an empty set. As
// a later item in alcadas() it then passes; as the first item it admits no item that has levels.
QSet<QString> Verificador::niveis(int material) const {
    return m_niveis.value(m_grupoDoMaterial.value(material));
}

// Looks for repeats in the table and also in the journals, where a number handed out twice shows
// up even if one of the adds was refused and left no row.
void Verificador::duplicados() {
    QSqlQuery q = m_db.exec(QStringLiteral(
        "SELECT ano_solicitacao, numero_solicitacao, COUNT(*) FROM vorta_mat.solicitacao_compra "
        "GROUP BY ano_solicitacao, numero_solicitacao HAVING COUNT(*) > 1"));
    while (q.next())
        anomalias << QStringLiteral("número repetido no banco: %1/%2 (%3 vezes)")
                         .arg(q.value(0).toLongLong())
                         .arg(q.value(1).toLongLong())
                         .arg(q.value(2).toLongLong());
    QSqlQuery ids = m_db.exec(
        QStringLiteral("SELECT id_solicitacao_compra, COUNT(*) FROM vorta_mat.solicitacao_compra "
                       "GROUP BY id_solicitacao_compra HAVING COUNT(*) > 1"));
    while (ids.next())
        anomalias << QStringLiteral("id repetido no banco: %1").arg(ids.value(0).toLongLong());
    // Every number a client drew, saved or not, is its own.
    QHash<Chave, int> sorteados;
    for (const Registro& r : m_registros)
        if (r.op == QLatin1String("inclui"))
            ++sorteados[{r.ano, r.numero}];
    for (auto it = sorteados.cbegin(); it != sorteados.cend(); ++it)
        if (it.value() > 1)
            anomalias << QStringLiteral("número %1 dado a %2 inclusões")
                             .arg(chave(it.key()))
                             .arg(it.value());
}

// Works out from the seed rule and the journals what each item should hold now, then compares that
// with the stored row. A key gets its start from the seed or a committed add, then its modifies
// are followed, then its deletes.
void Verificador::cadeias() {
    // The seed: every batch but the last starts with its item (a single batch has one).
    QHash<Chave, Estado> inicio;
    // std::map keeps the ids in order, so rbegin() is the highest. With batches 1 to 4, items are
    // expected in 1, 2 and 3, and batch 4 starts empty. semeia() applies the same rule, and the
    // two must change together.
    const int ultimo = m_lotes.empty() ? 0 : m_lotes.rbegin()->first;
    for (const auto& [id, lote] : m_lotes)
        if (id != ultimo || m_lotes.size() == 1) {
            const Chave c{kAnoSemente, id};
            inicio.insert(c, {double(kQuantidadeSemente), materialSemente(id), id});
            m_explicadas.insert(c);
        }
    QHash<Chave, QList<Registro>> alteracoes;
    QHash<Chave, int> exclusoes;
    QHash<Chave, QList<double>> recusadas;
    for (const Registro& r : m_registros) {
        const Chave c{r.ano, r.numero};
        if (r.op == QLatin1String("inclui")) {
            if (!r.ok) {
                if (m_porChave.contains(c))
                    anomalias << QStringLiteral("inclusão recusada de %1 (cliente %2) deixou a "
                                                "linha no banco")
                                     .arg(chave(c))
                                     .arg(r.cliente);
                continue;
            }
            // A repeated add is reported and then replaces the earlier start, so the chain is
            // followed from the last one read.
            if (inicio.contains(c))
                anomalias << QStringLiteral("%1 incluída duas vezes").arg(chave(c));
            inicio.insert(c, {r.quantidade, r.material, r.lote});
            m_explicadas.insert(c);
        } else if (r.op == QLatin1String("altera")) {
            if (r.ok)
                alteracoes[c] << r;
            else
                recusadas[c] << r.quantidade;
        } else if (r.op == QLatin1String("exclui") && r.ok) {
            ++exclusoes[c];
        }
    }
    // A key with no start is not visited by the loop over inicio below, so its modifies have to be
    // reported here.
    for (auto it = alteracoes.cbegin(); it != alteracoes.cend(); ++it)
        if (!inicio.contains(it.key()))
            anomalias << QStringLiteral("alteração confirmada de %1, que ninguém incluiu")
                             .arg(chave(it.key()));
    for (auto it = inicio.cbegin(); it != inicio.cend(); ++it) {
        const Chave c = it.key();
        Estado estado = it.value();
        QList<Registro> pendentes = alteracoes.value(c);
        // Follows the chain by searching for a modify that read the current quantity, so the order
        // of the records does not matter: from 5, the modifies 8 -> 3 and 5 -> 8 still end at 3.
        // Matching goes by quantity alone, so it relies on quantities that do not come back within
        // one item's chain. Each round removes one record, so the loop ends.
        while (true) {
            QList<Registro>::iterator achada = pendentes.end();
            int quantas = 0;
            for (auto p = pendentes.begin(); p != pendentes.end(); ++p)
                if (igual(p->quantidadeAnterior, estado.quantidade)) {
                    if (achada == pendentes.end())
                        achada = p;
                    ++quantas;
                }
            if (quantas == 0)
                break;
            // With 5 -> 8 and 5 -> 9 both committed, quantas is 2. The first one found is
            // followed; the other stays in pendentes and is reported again after the loop, unless
            // the chain returns to 5.
            if (quantas > 1)
                anomalias << QStringLiteral("atualização perdida em %1: %2 alterações confirmadas "
                                            "sobre a quantidade %3")
                                 .arg(chave(c))
                                 .arg(quantas)
                                 .arg(estado.quantidade);
            // The values are copied before erase(), which invalidates achada.
            estado.quantidade = achada->quantidade;
            estado.material = achada->material;
            pendentes.erase(achada);
        }
        for (const Registro& p : std::as_const(pendentes))
            anomalias << QStringLiteral("alteração confirmada de %1 (cliente %2, %3 -> %4) sobre "
                                        "um valor que não estava gravado")
                             .arg(chave(c))
                             .arg(p.cliente)
                             .arg(p.quantidadeAnterior)
                             .arg(p.quantidade);
        // Once an item is deleted its row must be gone, and the stored values are not compared.
        // Its chain was already walked above, so bad modifies before the delete are still
        // reported.
        const int excluida = exclusoes.value(c);
        if (excluida > 1)
            anomalias << QStringLiteral("%1 excluída %2 vezes").arg(chave(c)).arg(excluida);
        if (excluida > 0) {
            if (m_porChave.contains(c))
                anomalias << QStringLiteral("exclusão confirmada de %1, mas a linha continua")
                                 .arg(chave(c));
            continue;
        }
        if (!m_porChave.contains(c)) {
            anomalias << QStringLiteral("%1 confirmada e perdida").arg(chave(c));
            continue;
        }
        const Item& i = m_porChave[c];
        if (!igual(i.quantidade, estado.quantidade) || i.material != estado.material ||
            i.lote != estado.lote)
            anomalias << QStringLiteral("%1 gravada como quantidade %2, material %3, lote %4; "
                                        "confirmada como %5, %6, %7")
                             .arg(chave(c))
                             .arg(i.quantidade)
                             .arg(i.material)
                             .arg(i.lote)
                             .arg(estado.quantidade)
                             .arg(estado.material)
                             .arg(estado.lote);
        // Runs even when the row matched the chain. A refused quantity equal to the stored one
        // counts as written, so this relies on refused attempts using quantities of their own.
        for (double v : recusadas.value(c))
            if (igual(v, i.quantidade))
                anomalias << QStringLiteral("alteração recusada de %1 ficou gravada (%2)")
                                 .arg(chave(c))
                                 .arg(v);
    }
}

// Walks m_itens, not m_porChave, so two rows with the same key are both checked. A deleted item's
// key stays in m_explicadas, which leaves a row that survived its delete to cadeias().
void Verificador::linhasSemDono() {
    for (const Item& i : std::as_const(m_itens)) {
        if (!m_explicadas.contains(i.chave)) {
            anomalias << QStringLiteral("%1 no banco sem inclusão confirmada").arg(chave(i.chave));
            continue;
        }
        // What the save check fills in is written with the row, never apart from it.
        if (i.unidade != QLatin1String("UN") || i.empenho != 110401 || i.objetoCusto != 30 ||
            i.aprovado != QLatin1String("P"))
            anomalias << QStringLiteral("%1 meio gravada (unidade '%2', empenho %3, objeto de "
                                        "custo %4, aprovado '%5')")
                             .arg(chave(i.chave), i.unidade)
                             .arg(i.empenho)
                             .arg(i.objetoCusto)
                             .arg(i.aprovado);
    }
}

// In each batch, the stored item with the lowest id sets the rule: later items must have the same
// tipo and no level beyond its own. If the first has levels {A, B}, an item with {A} passes, while
// {A, C} leaves C after the subtraction and is reported.
void Verificador::alcadas() {
    QHash<int, QList<Item>> porLote;
    for (const Item& i : std::as_const(m_itens))
        porLote[i.lote] << i;
    for (auto it = porLote.begin(); it != porLote.end(); ++it) {
        QList<Item>& doLote = it.value();
        // leBanco() reads the rows without an ORDER BY, so the first item is found by sorting. A
        // batch enters porLote only with an item, so first() has an element.
        std::sort(doLote.begin(), doLote.end(),
                  [](const Item& a, const Item& b) { return a.id < b.id; });
        const Item& primeiro = doLote.first();
        const QSet<QString> regra = niveis(primeiro.material);
        for (qsizetype k = 1; k < doLote.size(); ++k) {
            const Item& i = doLote.at(k);
            const QSet<QString> alem = niveis(i.material) - regra;
            if (!alem.isEmpty() || i.tipo != primeiro.tipo)
                anomalias << QStringLiteral("lote %1: %2 (material %3) fora da regra de alçada do "
                                            "primeiro item %4 (material %5)")
                                 .arg(it.key())
                                 .arg(chave(i.chave))
                                 .arg(i.material)
                                 .arg(chave(primeiro.chave))
                                 .arg(primeiro.material);
        }
    }
}

void Verificador::lotes() {
    // Wants four digits, a slash and at least four more digits: 2024/1001 matches, 2024/17 does
    // not. Seeded items are numbered by batch from 1, so they stay out of the comparison while
    // their number is below 1000.
    static const QRegularExpression numero(QStringLiteral("\\b(\\d{4})/(\\d{4,})\\b"));
    // Without the PDF tools the stamps are still checked, but relatoriosConferidos stays at 0,
    // which shows that no report text was compared.
    const bool ferramentas = test::PdfFile::toolsAvailable();
    for (const auto& [id, lote] : m_lotes) {
        // One stamp is enough to leave the open branch, so a half-closed batch reaches the test
        // below and is counted in lotesFechados.
        const bool fechado = lote.temData || lote.temUsuario;
        if (!fechado) {
            if (!lote.relatorio.isEmpty())
                anomalias << QStringLiteral("lote %1 aberto com relatório de fechamento").arg(id);
            continue;
        }
        ++lotesFechados;
        if (!lote.temData || !lote.temUsuario || lote.relatorio.isEmpty()) {
            anomalias << QStringLiteral("lote %1 meio fechado (data %2, usuário %3, relatório %4)")
                             .arg(id)
                             .arg(lote.temData ? QStringLiteral("sim") : QStringLiteral("não"))
                             .arg(lote.temUsuario ? QStringLiteral("sim") : QStringLiteral("não"))
                             .arg(lote.relatorio.isEmpty() ? QStringLiteral("não")
                                                           : QStringLiteral("sim"));
            continue;
        }
        if (!ferramentas)
            continue;
        // The stored report lists exactly the items the batch has: nothing changed in a closed
        // batch, and no item came or went between the report and the stamps.
        QTemporaryFile arquivo;
        if (!arquivo.open())
            continue;
        arquivo.write(lote.relatorio);
        // PdfFile is given the file's name, not this handle, so the buffered bytes must be written
        // out before it reads.
        arquivo.flush();
        const test::PdfFile pdf(arquivo.fileName());
        if (!pdf.isValid()) {
            anomalias
                << QStringLiteral("lote %1: relatório ilegível (%2)").arg(id).arg(pdf.error());
            continue;
        }
        QSet<QString> noRelatorio;
        auto m = numero.globalMatch(pdf.text());
        while (m.hasNext())
            noRelatorio.insert(m.next().captured(0));
        QSet<QString> noBanco;
        // The limit of 1000 mirrors the four digits the pattern needs; without it, items with
        // shorter numbers would be reported as absent from the report.
        for (const Item& i : std::as_const(m_itens))
            if (i.lote == id && i.chave.second >= 1000)
                noBanco.insert(chave(i.chave));
        ++relatoriosConferidos;
        if (noRelatorio != noBanco) {
            // If the batch has 2024/1001 and 2024/1002 and the report only 2024/1001, faltam is
            // 2024/1002 and sobram is empty. Both are sorted because a QSet has no fixed order.
            QStringList faltam(QStringList((noBanco - noRelatorio).values()));
            QStringList sobram(QStringList((noRelatorio - noBanco).values()));
            faltam.sort();
            sobram.sort();
            anomalias << QStringLiteral("lote %1 fechado: o relatório não lista %2 e lista %3")
                             .arg(id)
                             .arg(faltam.join(QLatin1Char(' ')), sobram.join(QLatin1Char(' ')));
        }
    }
}

// Runs the real batch list on this connection and compares its counts with a direct count. The
// alias is set before the screen is made, and the inner block ends the screen's use before the
// alias is removed.
void Verificador::contagensDaLista() {
    DatabaseAliases::set(QStringLiteral("Data_Base"), m_db);
    m_db.callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {1});
    {
        auto lista = makeScreen<TF_SolicitacaoCompraLote>();
        lista->show();
        for (QCheckBox* box :
             {lista->chkAguardaAprovacao, lista->chkAprovadas, lista->chkNaoAprovadas,
              lista->chkEmCompras, lista->chkCompradas, lista->chkIncompletas})
            box->setChecked(true);
        lista->B_LocalizaClick(nullptr);
        const Query& q = *lista->MainTable;
        for (const auto& [id, lote] : m_lotes) {
            const int row = q.findRow(QStringLiteral("ORIGEM;ID_SOLICITACAO_LOTE"),
                                      QVariantList{QStringLiteral("L"), id});
            if (row < 0) {
                anomalias << QStringLiteral("lote %1 não aparece na lista").arg(id);
                continue;
            }
            const auto valor = [&](const char* nome) {
                return q.valueAt(row, q.fieldByName(QString::fromLatin1(nome)).index())
                    .toLongLong();
            };
            // An aggregate without GROUP BY returns one row even for an empty batch, so next() is
            // not tested. COALESCE turns the null SUM over no rows into 0.
            QSqlQuery direta = m_db.exec(
                QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN aprovado = 'P' THEN 1 "
                               "ELSE 0 END), 0) FROM vorta_mat.solicitacao_compra WHERE "
                               "id_solicitacao_lote = ?"),
                {id});
            direta.next();
            const qlonglong total = direta.value(0).toLongLong();
            const qlonglong aguardando = direta.value(1).toLongLong();
            if (valor("QUANTIDADE_SOLICITACAO") != total ||
                valor("AGUARDANDO_APROVACAO") != aguardando)
                anomalias << QStringLiteral("lote %1: a lista conta %2 itens (%3 aguardando), o "
                                            "banco tem %4 (%5)")
                                 .arg(id)
                                 .arg(valor("QUANTIDADE_SOLICITACAO"))
                                 .arg(valor("AGUARDANDO_APROVACAO"))
                                 .arg(total)
                                 .arg(aguardando);
        }
        lista->close();
    }
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
}

// Reads the rows left by the triggers that semeia() creates. They record writes that the final
// state may no longer show, for example when the batch was reopened later. If the table is absent,
// that becomes an anomaly and does not end the check.
void Verificador::itensDeLoteFechado() {
    QSqlQuery q;
    try {
        q = m_db.exec(QStringLiteral("SELECT id_solicitacao_lote, ano_solicitacao, "
                                     "numero_solicitacao, operacao FROM "
                                     "vorta_mat.carga_lote_fechado"));
    } catch (const DatabaseError&) {
        anomalias << QStringLiteral("o banco não tem a testemunha dos lotes fechados");
        return;
    }
    while (q.next())
        anomalias << QStringLiteral("lote %1 fechado e mesmo assim %2/%3 gravada (%4)")
                         .arg(q.value(0).toLongLong())
                         .arg(q.value(1).toLongLong())
                         .arg(q.value(2).toLongLong())
                         .arg(q.value(3).toString());
}

} // namespace

Resultado verifica(const QString& url, const QString& folder, double seconds) {
    Resultado r;
    r.segundos = seconds;
    const QList<Registro> registros = lerDiarios(folder);
    QSet<int> clientes;
    std::vector<double> tempos;
    for (const Registro& g : registros) {
        clientes.insert(g.cliente);
        if (g.op == QLatin1String("lista"))
            continue;
        ++r.gravacoes;
        // Refusal texts are grouped after collapsing blanks and cutting at 90 characters, so
        // messages that differ only later share one count.
        if (g.ok)
            ++r.confirmadas;
        else
            ++r.motivos[g.mensagem.simplified().left(90)];
        ++r.porOperacao[g.op +
                        (g.ok ? QStringLiteral(" confirmadas") : QStringLiteral(" recusadas"))];
        tempos.push_back(g.ms);
        if (g.ms > r.maisLenta) {
            r.maisLenta = g.ms;
            r.operacaoMaisLenta =
                QStringLiteral("%1 no lote %2 (cliente %3)").arg(g.op).arg(g.lote).arg(g.cliente);
        }
    }
    r.clientes = int(clientes.size());
    if (!tempos.empty()) {
        std::sort(tempos.begin(), tempos.end());
        // With an even count this takes the upper of the two middle values: for 4 times, index 2,
        // the third.
        r.mediana = tempos[tempos.size() / 2];
        // The index is cut down to a whole number: 50 times give 47.5, so index 47. The minimum
        // keeps it inside the vector.
        r.p95 = tempos[std::min(tempos.size() - 1, size_t(double(tempos.size()) * 0.95))];
    }
    // The block ends db and the copy inside v before the connection is closed by name, since Qt
    // wants no copies in use when a connection is removed.
    const QString conexao = QStringLiteral("vorta-carga-verifica");
    {
        ConnectOptions options;
        options.user = QStringLiteral("CARGA");
        Database db = Database::open(url, conexao, options);
        Verificador v(db, registros);
        v.executa();
        r.anomalias = v.anomalias;
        r.itens = v.itens;
        r.lotesFechados = v.lotesFechados;
        r.relatoriosConferidos = v.relatoriosConferidos;
    }
    Database::close(conexao);
    return r;
}

void imprime(const Resultado& r, QTextStream& out) {
    out << "clientes que gravaram: " << r.clientes << "\n";
    out << "gravações: " << r.gravacoes << " (confirmadas " << r.confirmadas << ", recusadas "
        << r.gravacoes - r.confirmadas << ")\n";
    for (auto it = r.porOperacao.cbegin(); it != r.porOperacao.cend(); ++it)
        out << "  " << it.key() << ": " << it.value() << "\n";
    for (auto it = r.motivos.cbegin(); it != r.motivos.cend(); ++it)
        out << "  recusa \"" << it.key() << "\": " << it.value() << "\n";
    // A check without a run passes 0 seconds, so the throughput line is left out and nothing is
    // divided by zero.
    if (r.segundos > 0)
        out << "tempo: " << QString::number(r.segundos, 'f', 1)
            << " s; vazão: " << QString::number(double(r.gravacoes) / r.segundos, 'f', 1)
            << " gravações/s (confirmadas: "
            << QString::number(double(r.confirmadas) / r.segundos, 'f', 1) << "/s)\n";
    out << "gravação mais lenta: " << QString::number(r.maisLenta, 'f', 1) << " ms ("
        << r.operacaoMaisLenta << "); mediana " << QString::number(r.mediana, 'f', 1) << " ms; p95 "
        << QString::number(r.p95, 'f', 1) << " ms\n";
    out << "itens no banco: " << r.itens << "; lotes fechados: " << r.lotesFechados
        << " (relatórios conferidos: " << r.relatoriosConferidos << ")\n";
    out << "anomalias: " << r.anomalias.size() << "\n";
    for (const QString& a : r.anomalias)
        out << "  ANOMALIA: " << a << "\n";
    out.flush();
}

} // namespace vorta::carga
