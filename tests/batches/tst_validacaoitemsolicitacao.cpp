// The save check of a batch item, run the way the save runs it: a transaction, the item posted
// (the check refusing or filling in), the item's statements applied, commit; a refusal rolls
// back. Each rule group has its table of refusals (message, dialog kind, focus, nothing stored)
// and the accepted cases show what was stored.
#include "Application.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "Dialogs.h"
#include "ItemRequisicaoTela.h"
#include "MessageRecorder.h"
#include "Query.h"
#include "ScreenForm.h"
#include "TestDatabase.h"
#include "U_SolicitacaoCompraLote.h"
#include "UpdateSql.h"
#include "ValidacaoItemSolicitacao.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>
#include <optional>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::TestDatabase;
using Campo = ItemRequisicaoTela::Campo;

namespace {

// Stands for "no field takes the focus". verificaRecusa turns it into an empty expected list, so a
// case that carries it fails as soon as one focus call is recorded.
constexpr int kSemFoco = -1;
// Has to differ from the numbers the cases store beforehand (601 and 602), since results are
// looked up by number alone.
constexpr int kNovo = 900; // the number of the item being added

// Read once at program start, so the rows written by guardado and the item added by salva carry
// the same year.
const int kAno = QDate::currentDate().year();

// The requisition screen as the check sees it: configuration and editor texts set by the case,
// the focus calls recorded. The account editor shows the item's code unless a case types
// another text; its exit check is recorded and may refuse.
class TelaFalsa : public ItemRequisicaoTela {
public:
    // The item is held by reference, so the query must outlive the screen; cleanup releases the
    // screen first for that reason.
    TelaFalsa(Database db, Query& item) : m_db(db), m_item(item) {}

    int plano = 1;
    int baixa = 1;
    bool visivel = true;
    // Unset means "show the item's own code"; a set but empty string means a blank editor. The
    // case with the classification group hidden relies on that difference.
    std::optional<QString> conta;
    QString solicitante = QStringLiteral("1");
    QDate previsao = QDate::currentDate().addDays(10);
    bool previsaoFocavel = true;
    bool recusaSaidaConta = false;

    // Kept as plain numbers, in call order, so the list can be compared directly with the case's
    // expected field. A second focus call would make the comparison fail.
    QList<int> focos;
    QStringList contasVerificadas;
    // Counts calls, including one that ends in a refusal. The accepted cases expect 1 with the
    // classification group visible and 0 with it hidden.
    int saidasConta = 0;

    int planoContasUnificado() const override { return plano; }
    int utilizaBaixaSolicitCompra() const override { return baixa; }
    bool classificacaoConsumoVisivel() const override { return visivel; }
    QString textoContaContabil() const override {
        if (conta)
            return *conta;
        // The code is read as 64 bits because an account may have twelve digits: 310101000001
        // would not fit an int. A null field gives an empty text rather than "0".
        const QVariant v = m_item.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
        return v.isNull() ? QString() : QString::number(v.toLongLong());
    }
    QString textoSolicitante() const override { return solicitante; }
    QDate dataPrevisaoEntrega() const override { return previsao; }
    // An empty date gives an empty text, which is why the expected message of the empty forecast
    // ends in "()".
    QString textoPrevisaoEntrega() const override {
        return previsao.isNull() ? QString() : previsao.toString(QStringLiteral("dd/MM/yyyy"));
    }
    // Only the forecast editor can be made unable to take the focus; the other fields accept it in
    // all cases.
    bool podeFocar(Campo campo) const override {
        return campo != Campo::PrevisaoEntrega || previsaoFocavel;
    }
    void focaCampo(Campo campo) override { focos << int(campo); }
    // The ledger facts of the code for the item's company, as the screen's account check keeps
    // them: the company's own account first, then the branch's parent's.
    QSqlRecord verifica_conta_contabil(const QString& codigoEmpenho) override {
        contasVerificadas << codigoEmpenho;
        // A blank code returns an empty record without a query; converted to a number it would be
        // looked up as account 0.
        if (codigoEmpenho.isEmpty())
            return {};
        // The company comes from the item, not from the batch, and is bound three times below: for
        // the company's own accounts, for finding its parent, and for sorting its own accounts
        // first.
        const QVariant empresa = m_item.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
        // An account is matched to a commitment by equal code. For an item of company 2 with
        // 110401, no account of company 2 has that code, but the branch row (1, 2) names company 1
        // as parent, so account 4 is found. For company 1 with 320101 nothing is found, because
        // that account belongs to company 3. For 310101 the record shows a cost centre and three
        // apportioned cost objects.
        QSqlQuery q = m_db.exec(
            QStringLiteral("SELECT cc.possui_centro_custo, "
                           "       (SELECT COUNT(*) FROM vorta_fis.conta_contabil_objeto_custo o "
                           "         WHERE o.codigo_conta_contabil = cc.codigo_conta_contabil) "
                           "         AS possui_objeto_custo, "
                           "       cc.codigo_conta_contabil "
                           "  FROM vorta_ger.empenho e "
                           "  JOIN vorta_fis.conta_contabil cc ON cc.conta = e.codigo_empenho "
                           " WHERE e.codigo_empenho = ? "
                           "   AND (cc.codigo_empresa = ? OR cc.codigo_empresa IN "
                           "        (SELECT f.codigo_empresa FROM vorta_fis.filial f "
                           "          WHERE f.codigo_empresa_filial = ?)) "
                           " ORDER BY CASE WHEN cc.codigo_empresa = ? THEN 0 ELSE 1 END, "
                           "          cc.codigo_conta_contabil"),
            {codigoEmpenho.toLongLong(), empresa, empresa, empresa});
        // Just the first row counts, so the ordering decides between an account of the company and
        // one of its parent. An account that is not found gives a record without fields.
        return q.next() ? q.record() : QSqlRecord();
    }
    void executaSaidaContaContabil() override {
        // Counted before the refusal, so a refused exit is recorded too.
        ++saidasConta;
        if (recusaSaidaConta) {
            Dialogs::messageDlg(QStringLiteral("Conta recusada pela saída"), Dialogs::Kind::Warning,
                                Dialogs::Buttons::Ok);
            focaCampo(Campo::ContaContabil);
            // Abort carries no message of its own, so the dialog has to come first. It leaves the
            // check through post, and salva catches it there and reports a refusal.
            throw Abort();
        }
    }

private:
    Database m_db;
    // Not owned; salva creates the query before the screen and cleanup destroys it after the
    // screen.
    Query& m_item;
};

// One item save: what is already in the batch, the item, the screen, and what must happen.
struct Caso {
    // Run outside the save's transaction, so what they store survives a refusal and belongs to the
    // state the refusal must leave untouched.
    QStringList preparo; // statements run first
    int lote = 1;
    // The number must belong to an item of the batch in lote, because the item query loads that
    // batch alone; salva stops the program when it is not found.
    std::optional<int> edita; // the stored item to modify; a new item otherwise
    int empresa = 1;
    int tipo = 1;
    // 64 bits wide because one case uses material 5000000001.
    qint64 material = 100;
    // A variant so that a case can leave the field empty: a null variant is stored as null, which
    // the check must tell apart from code 0. The same holds for the commitment and the quantity
    // below.
    QVariant objetoCusto = 10;
    // The default is also what the stock derivation gives for company 1: group (1, 1) points to
    // account 4, whose code is 110401. Cases that must show the derivation at work therefore start
    // from another code.
    QVariant empenho = 110401;
    QVariant quantidade = 5;
    int almoxarifado = 1;
    // screen
    int plano = 1;
    int baixa = 1;
    bool visivel = true;
    std::optional<QString> conta;
    QString solicitante = QStringLiteral("1");
    int previsaoDias = 10; // from today; the batch's date is two days ago
    // Takes precedence over previsaoDias: when set, the screen gets a null date and the number of
    // days is ignored.
    bool previsaoVazia = false;
    bool previsaoFocavel = true;
    bool recusaSaidaConta = false;
    // refusal
    QString mensagem;
    // Error is the most frequent kind here; cases that expect a warning or an information dialog
    // say so.
    Dialogs::Kind tipoDialogo = Dialogs::Kind::Error;
    int foco = kSemFoco;
};

// A stored requisition of a batch, as SQL (for Caso::preparo).
QString guardado(int numero, qint64 material, int tipo, const QVariant& objeto, int lote = 1,
                 const QString& aprovado = QStringLiteral("NULL")) {
    // Both cost object columns share %6, so they hold the same code, and a null variant becomes
    // the SQL word NULL. The approval state goes in as raw SQL, which means a caller passes its
    // own quotes, as in "'P'". Company 1, warehouse 1, employee 1 and account 110401 are fixed,
    // and the date equals the one of the fixture's batches.
    return QStringLiteral(
               "INSERT INTO vorta_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
               "id_solicitacao_lote, origem, codigo_empresa, data, tipo, forma, codigo_material, "
               "quantidade, codigo_unidade_medida, codigo_almoxarifado, codigo_funcionario, "
               "prioridade, codigo_objeto_custo_orcamento, codigo_objeto_custo, codigo_empenho, "
               "aprovado, ordem_compra) VALUES (%1, %2, %3, 'L', 1, add_days(trunc_day(sysdate()), "
               "-2), %4, 1, %5, 1, 'UN', 1, 1, 0, %6, %6, 110401, %7, 0)")
        .arg(kAno)
        .arg(numero)
        .arg(lote)
        .arg(tipo)
        .arg(material)
        .arg(objeto.isNull() ? QStringLiteral("NULL") : objeto.toString(), aprovado);
}

// Changes the parameter for all companies, while the fixture starts with it at 0. A case without
// this statement runs with no authority rules at all.
const QString kAlcadasLigadas =
    QStringLiteral("UPDATE vorta_mat.parametro_materiais SET ativar_alcadas_compras = 1");

// One statement per entry, run in this order, with master rows ahead of the rows that use their
// codes. Material 100 passes the checks; most others depart from it in a detail a case needs: 103
// has a 'B' in its history, 104 has a unit but no default one, 105 was never seen, 111 has stock
// in warehouse 2 alone. When changing a row, look for the cases that use its code, since many
// expected messages quote the names stored here.
const char* const kFixture[] = {
    "UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = 1, plano_contas_unificado = 1, "
    "utiliza_grupo_contas = 1",
    "INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz'), "
    "(2, 'Filial'), (3, 'Outra')",
    "INSERT INTO vorta_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (1, 2)",
    "INSERT INTO vorta_mat.parametro_materiais (codigo_empresa, ativar_alcadas_compras) VALUES "
    "(1, 0), (2, 0)",
    "INSERT INTO vorta_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES "
    "(10, 'Manutenção', 1), (20, 'Produção', 1), (30, 'Almoxarifado', 1), "
    "(40, 'Administração', 1), (60, 'Segurança', 1), (70, 'Sem Regra', 1), (80, 'Alheio', 1), "
    "(90, 'Inativo', 0)",
    "INSERT INTO vorta_rh.funcionario (codigo_funcionario, nome, username, codigo_empresa, "
    "codigo_objeto_custo) VALUES (1, 'Demo', 'demo', 1, 10), (2, 'Outro', 'OUTRO', 1, 80)",
    "INSERT INTO vorta_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario) "
    "VALUES (20, 1), (30, 1), (40, 1), (60, 1), (70, 1), (90, 1)",
    "INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) "
    "VALUES (3101, 'Materiais', 1, 1), (310101, 'Manutenção', 1, 1), (310105, 'Expediente', 1, "
    "1), (310190, 'Provisão', 1, 0), (310199, 'Inativa', 0, 1), (110401, 'Estoque', 1, 1), "
    "(110402, 'Estoque Filial', 1, 1), (320101, 'Outra empresa', 1, 1), "
    "(310101000001, 'Doze dígitos', 1, 1)",
    "INSERT INTO vorta_fis.conta_contabil (codigo_conta_contabil, conta, descricao, "
    "codigo_empresa, codigo_conta_contabil_pai, possui_centro_custo) VALUES "
    "(1, 3101, 'Materiais', 1, NULL, 0), (2, 310101, 'Manutenção', 1, 1, 1), "
    "(3, 310105, 'Expediente', 1, 1, 0), (4, 110401, 'Estoque', 1, NULL, 0), "
    "(5, 310190, 'Provisão', 1, 1, 0), (6, 110402, 'Estoque Filial', 2, NULL, 0), "
    "(7, 320101, 'Outra', 3, NULL, 0), (8, 310101000001, 'Doze dígitos', 1, 1, 0), "
    "(9, 310199, 'Inativa', 1, 1, 0)",
    "INSERT INTO vorta_fis.conta_contabil_objeto_custo (codigo_conta_contabil, "
    "codigo_objeto_custo) VALUES (2, 10), (2, 20), (2, 90)",
    "INSERT INTO vorta_mat.familia (codigo_familia, nome) VALUES (1, 'Elétricos'), "
    "(2, 'Rolamentos')",
    "INSERT INTO vorta_mat.grupo (codigo_familia, codigo_grupo, nome, ativo, conta_contabil) "
    "VALUES (1, 1, 'Cabos', 1, 310105), (1, 2, 'Disjuntores', 1, 310105), "
    "(1, 3, 'Sem Regra', 1, 310105), (2, 1, 'Rolamentos', 1, 310105), "
    "(2, 2, 'Inativo', 0, 310105), (2, 3, 'Proibido', 1, 310105), "
    "(2, 4, 'Correias', 1, 310105), (2, 5, 'Vedações', 1, 310105)",
    "INSERT INTO vorta_mat.grupo_usuario (codigo_familia, codigo_grupo, usuario, "
    "solicita_compra) VALUES (1, 1, 'DEMO', 1), (1, 2, 'DEMO', 1), (1, 3, 'DEMO', 1), "
    "(2, 1, 'DEMO', 1), (2, 2, 'DEMO', 1), (2, 3, 'DEMO', 0), (2, 4, 'DEMO', 1), "
    "(2, 5, 'DEMO', 1)",
    "INSERT INTO vorta_mat.grupo_conta_contabil (codigo_familia, codigo_grupo, codigo_empresa, "
    "conta_estoque) VALUES (1, 1, 1, 4), (1, 2, 1, 4), (1, 3, 1, 4), (2, 1, 1, 4), "
    "(2, 4, 1, 4), (2, 5, 1, 4)",
    "INSERT INTO vorta_mat.identificacao (codigo_identificacao, descricao, confirma, compra) "
    "VALUES (1, 'Consumo', 0, 1), (2, 'Crítico', 1, 1), (3, 'Descontinuado', 0, 0)",
    "INSERT INTO vorta_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, "
    "codigo_objeto_custo) VALUES (1, 'Central', 1, 30), (2, 'Manutenção', 1, 10)",
    "INSERT INTO vorta_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES "
    "('UN', 'Unidade'), ('PC', 'Peça'), ('CX', 'Caixa')",
    "INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, "
    "aplicacao_direta, tipo_material, situacao, codigo_identificacao, data_visto) VALUES "
    "(100, 'Cabo', 1, 1, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(101, 'Disjuntor', 1, 2, 0, 'M', 'A', 2, '2024-01-10 00:00:00'), "
    "(102, 'Motor', 1, 1, 1, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(103, 'Bloqueado', 1, 1, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(104, 'Sem unidade', 1, 1, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(105, 'Não visto', 1, 1, 0, 'M', 'A', 1, NULL), "
    "(106, 'Descontinuado', 1, 1, 0, 'M', 'A', 3, '2024-01-10 00:00:00'), "
    "(107, 'Produto', 1, 1, 0, 'P', 'A', 1, '2024-01-10 00:00:00'), "
    "(108, 'Do grupo inativo', 2, 2, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(109, 'Proibido', 2, 3, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(110, 'Rolamento', 2, 1, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(111, 'Sem estoque', 1, 1, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(112, 'Sem identificação', 1, 1, 0, 'M', 'A', NULL, '2024-01-10 00:00:00'), "
    "(113, 'Sem regra', 1, 3, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(114, 'Correia', 2, 4, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(115, 'Vedação', 2, 5, 0, 'M', 'A', 1, '2024-01-10 00:00:00'), "
    "(5000000001, 'Código longo', 1, 1, 0, 'M', 'A', 1, '2024-01-10 00:00:00')",
    "INSERT INTO vorta_mat.historico_bloqueio_material (id_historico_bloqueio_material, "
    "codigo_material, data, tipo) VALUES (1, 103, '2024-02-01 00:00:00', 'B')",
    "INSERT INTO vorta_mat.conversao_unidade (codigo_material, unidade_medida_conversao, "
    "fator_conversao, unidade_default) VALUES (100, 'UN', 1, 1), (100, 'CX', 10, 0), "
    "(101, 'PC', 1, 1), (102, 'UN', 1, 1), (103, 'UN', 1, 1), (104, 'CX', 10, 0), "
    "(105, 'UN', 1, 1), (106, 'UN', 1, 1), (107, 'UN', 1, 1), (108, 'UN', 1, 1), "
    "(109, 'UN', 1, 1), (110, 'PC', 1, 1), (111, 'UN', 1, 1), (112, 'UN', 1, 1), "
    "(113, 'UN', 1, 1), (114, 'UN', 1, 1), (115, 'UN', 1, 1), (5000000001, 'UN', 1, 1)",
    "INSERT INTO vorta_mat.estoque (codigo_almoxarifado, codigo_material) VALUES (1, 100), "
    "(1, 101), (1, 102), (1, 103), (1, 104), (1, 105), (1, 106), (1, 107), (1, 108), (1, 109), "
    "(1, 110), (1, 112), (1, 113), (1, 114), (1, 115), (1, 5000000001), (2, 100), (2, 102), "
    "(2, 111)",
    "INSERT INTO vorta_ger.alcada_wf (id_alcada_wf, codigo_empresa) VALUES (1, 1), (2, 2)",
    // Cost objects: 10 and 20 share their levels, 40 has others; 30 and 60 go by value bands,
    // 60's being a part of 30's.
    "INSERT INTO vorta_ger.alcada_wf_custo (id_alcada_wf_custo, id_alcada_wf, "
    "codigo_objeto_custo, alcada_valor, nivel_1, nivel_2) VALUES (1, 1, 10, 0, 'A', 'B'), "
    "(2, 1, 20, 0, 'A', 'B'), (3, 1, 40, 0, 'X', NULL), (4, 1, 30, 1, NULL, NULL), "
    "(5, 1, 60, 1, NULL, NULL), (6, 2, 70, 0, 'A', NULL)",
    "INSERT INTO vorta_ger.alcada_wf_custo_valor (id_alcada_wf_custo_valor, id_alcada_wf_custo, "
    "alcada_valor, nivel_1, nivel_2) VALUES (1, 4, 1000, 'A', NULL), (2, 4, 10000, 'A', 'B'), "
    "(3, 5, 1000, 'A', NULL)",
    // Groups: cables and breakers share their levels, belts have others; bearings and seals go
    // by value bands, the seals' being a part of the bearings'.
    "INSERT INTO vorta_ger.alcada_wf_grupo (id_alcada_wf_grupo, id_alcada_wf, codigo_familia, "
    "codigo_grupo, alcada_valor, nivel_1, nivel_2) VALUES (1, 1, 1, 1, 0, 'A', 'B'), "
    "(2, 1, 1, 2, 0, 'A', 'B'), (3, 1, 2, 1, 1, NULL, NULL), (4, 1, 2, 4, 0, 'C', NULL), "
    "(5, 1, 2, 5, 1, NULL, NULL), (6, 2, 1, 3, 0, 'A', NULL)",
    "INSERT INTO vorta_ger.alcada_wf_grupo_valor (id_alcada_wf_grupo_valor, id_alcada_wf_grupo, "
    "alcada_valor, nivel_1, nivel_2) VALUES (1, 3, 5000, 'A', NULL), (2, 3, 50000, 'A', 'B'), "
    "(3, 5, 5000, 'A', NULL)",
    "INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, "
    "data_solicitacao, descricao, origem, tipo, codigo_almoxarifado, codigo_funcionario, "
    "prioridade) VALUES (1, 1, add_days(trunc_day(sysdate()), -2), 'LOTE', 'L', 1, 1, 1, 0), "
    "(2, 2, add_days(trunc_day(sysdate()), -2), 'LOTE FILIAL', 'L', 1, 1, 1, 0)",
};

// Puts an expected text through the same conversion as the dialogs, so the comparison does not
// depend on how line breaks such as \r are shown. The literal is UTF-8 because of the accents.
// Messages assembled from several parts call displayText themselves.
QString msg(const char* text) {
    return Dialogs::displayText(QString::fromUtf8(text));
}

} // namespace

// Lets a data table carry a Caso in a QVariant, which addColumn and QFETCH need. It has to stand
// outside the unnamed namespace, after the complete type and before its first use in a table.
Q_DECLARE_METATYPE(Caso)

class TstValidacaoItemSolicitacao : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after each row of a table, not once per function, so a
    // case may change configuration or master rows without affecting the next one.
    void init();
    void cleanup();

    // Qt Test pairs the slots by name: the one ending in _data fills the table, then the other
    // runs once for each of its rows.
    void alcadaPorObjetoCusto_data();
    void alcadaPorObjetoCusto();
    void alcadaPorFamiliaGrupo_data();
    void alcadaPorFamiliaGrupo();
    void material_data();
    void material();
    void classificacaoConsumo_data();
    void classificacaoConsumo();
    void camposDaTela_data();
    void camposDaTela();
    void aceitos_data();
    void aceitos();
    void estadoDeAprovacaoMantido_data();
    void estadoDeAprovacaoMantido();
    void loteTravadoDuranteASalva();
    void materialBloqueado_data();
    void materialBloqueado();
    void demoAceitaEstoqueEAplicacaoDireta();

private:
    // Follows m_tdb, so after the demo test swaps the database the helpers work on the new one. It
    // must not be called before init or after cleanup.
    Database& db() { return m_tdb->db(); }
    // Sets up the item query as the batch screen has it, on the case's row, and runs the save.
    // True when it committed.
    bool salva(const Caso& c);
    // Fetches the column "caso" itself, so it may be called only from a test function whose table
    // has one. A failed check returns from this helper, not from its caller, which is why the
    // callers do nothing after it.
    void verificaRecusa();
    QStringList guardados();

    // Declared first, so it is destroyed last should the fixture go away without cleanup: the
    // queries below work on its connection.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Query> m_item;
    std::unique_ptr<Query> m_lote;
    std::unique_ptr<UpdateSql> m_upd;
    std::unique_ptr<TelaFalsa> m_tela;
};

void TstValidacaoItemSolicitacao::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    // Converted from UTF-8 because names such as 'Manutenção' reappear in the expected messages;
    // another conversion would spoil them.
    for (const char* sql : kFixture)
        db().exec(QString::fromUtf8(sql));
    // The queries in salva find their connection through this alias, so it has to be set before
    // the first save and set again whenever the database is replaced.
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
}

// Releases users before what they use: the screen refers to the item query, the item query points
// to the update statements, and all of them work on the database. The alias goes before the
// connection it names, so no name is left for a closed database.
void TstValidacaoItemSolicitacao::cleanup() {
    m_tela.reset();
    m_item.reset();
    m_upd.reset();
    m_lote.reset();
    // The handler is global to the application, so it is emptied here and cannot reach into the
    // next case.
    Application::setExceptionHandler({});
    DatabaseAliases::remove(QStringLiteral("Data_Base"));
    m_tdb.reset();
}

// A snapshot as text, sorted by number so that two of them compare equal whatever order the rows
// are read in. It covers the fields the check may fill in, so a refused save that changed an
// existing row shows up as well as one that added a row.
QStringList TstValidacaoItemSolicitacao::guardados() {
    return vorta::test::rowsAsText(
        db(),
        QStringLiteral(
            "SELECT numero_solicitacao, id_solicitacao_lote, codigo_material, tipo, quantidade, "
            "codigo_unidade_medida, codigo_objeto_custo_orcamento, codigo_empenho, aprovado, "
            "autorizante FROM vorta_mat.solicitacao_compra ORDER BY numero_solicitacao"));
}

// Returns false only when the check refused by Abort. Other exceptions, such as a database error
// while applying, pass through to the caller after the guard has left its scope. The queries stay
// open afterwards, so a test can still look at the item's state and at the recorded focus calls.
bool TstValidacaoItemSolicitacao::salva(const Caso& c) {
    for (const QString& sql : c.preparo)
        db().exec(sql);

    // The check receives the batch header as an open query, and a new item below takes its date
    // from it, so it is opened before the item.
    m_lote = std::make_unique<Query>();
    m_lote->setDatabaseName(DatabaseAliases::dataBase());
    m_lote->setSqlText(
        QStringLiteral("SELECT * FROM vorta_mat.solicitacao_lote WHERE id_solicitacao_lote = :id"));
    m_lote->params().byName(QStringLiteral("id")).setAsInteger(c.lote);
    m_lote->open();

    // The item query of the batch screen, written back with the requisition statements the
    // batch list uses.
    m_item = std::make_unique<Query>();
    m_item->setObjectName(QStringLiteral("Q_SolicitacaoCompra"));
    m_item->setDatabaseName(DatabaseAliases::dataBase());
    // Splits the save in two: post runs the check and keeps the row in memory, and applyUpdates
    // sends the statements later. A refusal in post therefore comes before the item's own
    // statement reaches the database.
    m_item->setCachedUpdates(true);
    // The left joins keep an item whose cost object or commitment is empty; inner joins would drop
    // it and an edit could not locate it. As the row mixes columns of several tables, it is
    // written back through separate statements and not through this query.
    m_item->setSqlText(QStringLiteral(
        "SELECT v.*, e.razao_social, o.descricao AS desc_objeto_custo_orcamento, "
        "       p.descricao AS descricao_empenho, f.nome AS nome_funcionario, "
        "       a.nome AS nome_almoxarifado "
        "  FROM vorta_mat.v_solicitacao_compra_usuario v "
        "  LEFT JOIN vorta_fis.empresa e ON e.codigo_empresa = v.codigo_empresa "
        "  LEFT JOIN vorta_ger.objeto_custo o "
        "    ON o.codigo_objeto_custo = v.codigo_objeto_custo_orcamento "
        "  LEFT JOIN vorta_ger.empenho p ON p.codigo_empenho = v.codigo_empenho "
        "  LEFT JOIN vorta_rh.funcionario f ON f.codigo_funcionario = v.codigo_funcionario "
        "  LEFT JOIN vorta_mat.almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado "
        " WHERE v.id_solicitacao_lote = :id_solicitacao_lote"));
    m_item->params().byName(QStringLiteral("id_solicitacao_lote")).setAsInteger(c.lote);
    {
        // The list screen is built just to read its three statements and is gone at the end of the
        // block. The test thus writes with the statements the screen really uses, and a change to
        // them is tested here without copying it.
        auto lista = makeScreen<TF_SolicitacaoCompraLote>();
        m_upd = std::make_unique<UpdateSql>();
        m_upd->setInsertSql(lista->UPD_SolicitacaoCompraPadrao->insertSql());
        m_upd->setModifySql(lista->UPD_SolicitacaoCompraPadrao->modifySql());
        m_upd->setDeleteSql(lista->UPD_SolicitacaoCompraPadrao->deleteSql());
    }
    // Passes a bare pointer, so m_upd must stay alive as long as the item query does.
    m_item->setUpdateObject(m_upd.get());
    m_tela = std::make_unique<TelaFalsa>(db(), *m_item);
    // The handler looks up the header and the screen when the item is posted, not when it is
    // connected, so both must exist by then. The check may change fields of the row it receives,
    // and an Abort it throws stops the post.
    m_item->beforePost.connect([this](Query& q) {
        ValidacaoItemSolicitacao::Q_SolicitacaoCompraBeforePost(q, *m_lote, *m_tela);
    });
    m_item->open();

    Query& item = *m_item;
    auto set = [&item](const char* name, const QVariant& v) {
        item.fieldByName(QString::fromLatin1(name)).setValue(v);
    };
    // An item that cannot be located is a mistake in the case itself, not a refusal, so the
    // program stops instead of letting a test that expects a refusal pass.
    if (c.edita) {
        if (!item.locate(QStringLiteral("NUMERO_SOLICITACAO"), *c.edita))
            qFatal("no stored item %d", *c.edita);
        item.edit();
    } else {
        // These are the fields the user does not type. The date is copied from the header, two
        // days ago in the fixture's batches, and is the one the forecast cases count from.
        item.append();
        set("ANO_SOLICITACAO", kAno);
        set("NUMERO_SOLICITACAO", kNovo);
        set("ID_SOLICITACAO_LOTE", c.lote);
        set("ORIGEM", QStringLiteral("L"));
        set("FORMA", 1);
        set("DATA", m_lote->fieldByName(QStringLiteral("DATA_SOLICITACAO")).value());
        set("CODIGO_FUNCIONARIO", 1);
        set("PRIORIDADE", 0);
        set("ORDEM_COMPRA", 0);
    }
    set("CODIGO_EMPRESA", c.empresa);
    set("TIPO", c.tipo);
    set("CODIGO_MATERIAL", c.material);
    set("QUANTIDADE", c.quantidade);
    set("CODIGO_ALMOXARIFADO", c.almoxarifado);
    set("CODIGO_OBJETO_CUSTO_ORCAMENTO", c.objetoCusto);
    set("CODIGO_EMPENHO", c.empenho);
    // What the requisition screen fills in beside the codes.
    set("desc_objeto_custo_orcamento",
        db().scalar(QStringLiteral("SELECT descricao FROM vorta_ger.objeto_custo "
                                   "WHERE codigo_objeto_custo = ?"),
                    {c.objetoCusto}));
    // The family and group names are looked up as the screen would show them, since refusals quote
    // them, as in "2 - Rolamentos". The join by family and group together matters because group
    // numbers repeat between families.
    QSqlQuery m = db().exec(
        QStringLiteral("SELECT m.codigo_familia, f.nome, m.codigo_grupo, g.nome "
                       "  FROM vorta_mat.material m "
                       "  JOIN vorta_mat.familia f ON f.codigo_familia = m.codigo_familia "
                       "  JOIN vorta_mat.grupo g ON g.codigo_familia = m.codigo_familia "
                       "   AND g.codigo_grupo = m.codigo_grupo "
                       " WHERE m.codigo_material = ?"),
        {c.material});
    // An unknown material such as 999 finds no row and leaves these fields unset; the check itself
    // has to refuse it.
    if (m.next()) {
        set("codigo_familia", m.value(0));
        set("familia", m.value(1));
        set("codigo_grupo", m.value(2));
        set("grupo", m.value(3));
    }

    TelaFalsa& tela = *m_tela;
    tela.plano = c.plano;
    tela.baixa = c.baixa;
    tela.visivel = c.visivel;
    tela.conta = c.conta;
    tela.solicitante = c.solicitante;
    // Counted from today, while the batches are dated two days ago: -2 falls on the request day
    // and -3 on the day before it.
    tela.previsao = c.previsaoVazia ? QDate() : QDate::currentDate().addDays(c.previsaoDias);
    tela.previsaoFocavel = c.previsaoFocavel;
    tela.recusaSaidaConta = c.recusaSaidaConta;

    // The save of the detail base: post and apply in one transaction.
    TransactionGuard tx(db());
    // Posting runs the check inside the transaction, so locks it takes last until the commit. If a
    // transaction is already open, the guard does not own it and the outer one stays open after
    // this function returns.
    try {
        item.post();
    } catch (const Abort&) {
        return false; // the guard rolls back
    }
    // Reached only when the check let the item pass. An error in the statements leaves through the
    // guard, so the item is not half stored.
    item.applyUpdates();
    // The cached row is marked as written only after the commit. The other way round, a failing
    // commit would leave the query believing that the item had been stored.
    tx.commit();
    item.commitUpdates();
    return true;
}

void TstValidacaoItemSolicitacao::verificaRecusa() {
    QFETCH(Caso, caso);
    // Nothing the case prepares counts as the save's.
    for (const QString& sql : caso.preparo)
        db().exec(sql);
    // Taken after the preparation, so the rows it stored are expected to be there at the end.
    const QStringList antes = guardados();
    Caso semPreparo = caso;
    // salva would run the statements again, and an insert such as the one for item 601 would then
    // be repeated.
    semPreparo.preparo.clear();

    // Created before the save, so that the dialogs are recorded from the first one on.
    MessageRecorder mensagens;
    QVERIFY(!salva(semPreparo));
    // Compares the whole list, so a second dialog fails the case too: the check has to stop at the
    // first rule that refuses.
    QCOMPARE(mensagens.texts(), QStringList{caso.mensagem});
    QCOMPARE(int(mensagens.last().kind), int(caso.tipoDialogo));
    // The expected list has at most one entry. An extra focus call, or one made where none is
    // expected, is caught by comparing lists instead of just the last field.
    const QList<int> focos = caso.foco == kSemFoco ? QList<int>{} : QList<int>{caso.foco};
    QCOMPARE(m_tela->focos, focos);
    // The row stays in edit on the screen, and the database holds what it held.
    QCOMPARE(m_item->state(), caso.edita ? Query::State::Edit : Query::State::Insert);
    // Checked before reading the rows: within a transaction still open, the snapshot would show
    // the save's own uncommitted changes and prove nothing about the rollback.
    QVERIFY(!db().inTransaction());
    QCOMPARE(guardados(), antes);
}

// ---- authority by cost object (direct application)

void TstValidacaoItemSolicitacao::alcadaPorObjetoCusto_data() {
    QTest::addColumn<Caso>("caso");
    const QString naoPode =
        QString::fromUtf8("Este item não pode ser incluído na solicitação de compras porque ");
    // Shared start of the group: authority on, a direct-application item with a direct-application
    // material, cost object 10. The refusals of this group are warnings and move no focus, so foco
    // keeps its default.
    Caso c;
    c.preparo = {kAlcadasLigadas};
    c.tipo = 2;
    c.material = 102;
    c.tipoDialogo = Dialogs::Kind::Warning;

    Caso semRegra = c;
    semRegra.objetoCusto = 70; // its rule belongs to another company's workflow
    semRegra.mensagem = Dialogs::displayText(
        naoPode + QString::fromUtf8("não possui Regras de Alçada de compras tipo \"Aplicação "
                                    "Direta\" para o \rObjeto de Custo: 70 - Sem Regra"));
    QTest::newRow("no rule for the cost object") << semRegra;

    Caso mistura = c;
    // Item 601 is of type 1 and the new one of type 2. With the rules off the same kind of mixture
    // is accepted, which aceitos shows.
    mistura.preparo << guardado(601, 100, 1, 10);
    mistura.mensagem = msg("Não é permitido misturar itens de \"Aplicação Direta\" e \"Estoque\"  "
                           "no mesma solicitação de compras");
    QTest::newRow("direct application after a stock item") << mistura;

    Caso niveis = c;
    // Cost object 10 asks for levels A and B, cost object 40 for X alone. The stored item sets the
    // rule for the batch, so the new one is refused.
    niveis.preparo << guardado(601, 102, 2, 10);
    niveis.objetoCusto = 40;
    niveis.mensagem = Dialogs::displayText(
        naoPode + QString::fromUtf8("a Regra de Alçada para o Objeto de Custo 40 - "
                                    "Administração diverge da regra dos ítens já incluídos!"));
    QTest::newRow("levels the batch's rule lacks") << niveis;

    Caso faixas = c;
    // The batch's rule (60) has the single band 1000 with A; the new item's (30) has that band and
    // also 10000 with A and B. The second band is missing from the batch's rule. The opposite
    // order is accepted in aceitos.
    faixas.preparo << guardado(601, 102, 2, 60);
    faixas.objetoCusto = 30;
    faixas.mensagem = Dialogs::displayText(
        naoPode + QString::fromUtf8("a Regra de Alçada (POR VALOR) para o Objeto de Custo 30 - "
                                    "Almoxarifado diverge da regra dos ítens já incluídos!"));
    QTest::newRow("value bands the batch's rule lacks") << faixas;

    // The reference is the lowest other item: editing the first item compares it with the
    // second, not with what it stored itself.
    Caso referencia = c;
    // Item 601 is saved with the cost object it already has, 10 with levels A and B. Compared with
    // itself it would pass, so the refusal can only come from 602, whose cost object 40 has level
    // X.
    referencia.preparo << guardado(601, 102, 2, 10) << guardado(602, 102, 2, 40);
    referencia.edita = 601;
    referencia.mensagem = Dialogs::displayText(
        naoPode + QString::fromUtf8("a Regra de Alçada para o Objeto de Custo 10 - "
                                    "Manutenção diverge da regra dos ítens já incluídos!"));
    QTest::newRow("an edit compares with the other items") << referencia;
}

void TstValidacaoItemSolicitacao::alcadaPorObjetoCusto() {
    verificaRecusa();
}

// ---- authority by family and group (stock)

void TstValidacaoItemSolicitacao::alcadaPorFamiliaGrupo_data() {
    QTest::addColumn<Caso>("caso");
    const QString naoPode =
        QString::fromUtf8("Este item não pode ser incluído na solicitação de compras porque ");
    // The same start for stock items. Here the rule is looked up by the material's family and
    // group, so the cases vary the material where the group above varied the cost object.
    Caso c;
    c.preparo = {kAlcadasLigadas};
    c.tipoDialogo = Dialogs::Kind::Warning;

    Caso semRegra = c;
    // Material 113 is in group (1, 3), whose only rule hangs on workflow 2 of company 2. For an
    // item of company 1 it counts as having none.
    semRegra.material = 113;
    semRegra.mensagem = Dialogs::displayText(
        naoPode + QString::fromUtf8("não possui Regras de Alçada de compras tipo \"Estoque\" "
                                    "para a Família: 1 - Elétricos e o Grupo: 3 - Sem Regra"));
    QTest::newRow("no rule for the family and group") << semRegra;

    Caso mistura = c;
    mistura.preparo << guardado(601, 102, 2, 10);
    mistura.mensagem = msg("Não é permitido misturar itens de \"Aplicação Direta\" e \"Estoque\"  "
                           "no mesma solicitação de compras");
    QTest::newRow("stock after a direct-application item") << mistura;

    Caso niveis = c;
    // Material 100 is in group (1, 1) with levels A and B, material 114 in group (2, 4) with level
    // C.
    niveis.preparo << guardado(601, 100, 1, 10);
    niveis.material = 114;
    niveis.mensagem = Dialogs::displayText(
        naoPode + QString::fromUtf8("a Regra de Alçada para a Família 2 - Rolamentos e Grupo 4 "
                                    "- Correias diverge da regra dos ítens já incluídos!"));
    QTest::newRow("levels the batch's rule lacks") << niveis;

    Caso faixas = c;
    // Material 115's group has the one band 5000 with A, material 110's has 5000 with A and 50000
    // with A and B. The batch's rule does not cover the second band.
    faixas.preparo << guardado(601, 115, 1, 10);
    faixas.material = 110;
    faixas.mensagem = Dialogs::displayText(
        naoPode + QString::fromUtf8("a Regra de Alçada (POR VALOR) para a Família 2 - "
                                    "Rolamentos e Grupo 1 - Rolamentos diverge da regra dos ítens "
                                    "já incluídos!"));
    QTest::newRow("value bands the batch's rule lacks") << faixas;
}

void TstValidacaoItemSolicitacao::alcadaPorFamiliaGrupo() {
    verificaRecusa();
}

// ---- the material: warehouse, block, permission by group, product, type, unit, release

void TstValidacaoItemSolicitacao::material_data() {
    QTest::addColumn<Caso>("caso");
    const int almox = int(Campo::Almoxarifado);
    // With baixa at 1 the material must first appear in the list of the warehouse; with 0 that
    // step does not refuse. The flag thus decides which rule meets a material first: 109 gives the
    // warehouse message with 1 and "inexistente ou não permitido" with 0.
    auto caso = [](qint64 material, int baixa, const char* mensagem, int foco) {
        Caso c;
        c.material = material;
        c.baixa = baixa;
        c.mensagem = msg(mensagem);
        c.foco = foco;
        return c;
    };
    const char* naoPertence = "Material não pertence ao almoxarifado informado, verifique!";
    // Material 111 has a stock row in warehouse 2, and the item asks for warehouse 1.
    Caso semEstoque = caso(111, 1, naoPertence, almox);
    semEstoque.tipoDialogo = Dialogs::Kind::Information;
    QTest::newRow("no stock record in the warehouse") << semEstoque;
    // Material 109 does have stock in warehouse 1; what keeps it out of the list is its group (2,
    // 3), where the user's solicita_compra is 0.
    Caso proibidoNoAlmox = caso(109, 1, naoPertence, almox);
    proibidoNoAlmox.tipoDialogo = Dialogs::Kind::Information;
    QTest::newRow("warehouse list: group the user may not request") << proibidoNoAlmox;
    // Also in stock in warehouse 1, but marked for direct application while the item is of type 1.
    Caso adNoAlmox = caso(102, 1, naoPertence, almox);
    adNoAlmox.tipoDialogo = Dialogs::Kind::Information;
    QTest::newRow("warehouse list: direct application in a stock item") << adNoAlmox;

    // The material's own status is 'A', so this refusal comes from the 'B' entry in its history.
    QTest::newRow("blocked by its history")
        << caso(103, 1, "Não é possível realizar esta operação com um material bloqueado !", almox);
    QTest::newRow("group the user may not request")
        << caso(109, 0, "Material inexistente ou não permitido!", almox);
    QTest::newRow("unknown material")
        << caso(999, 0, "Material inexistente ou não permitido!", almox);
    // The user may request from group (2, 2), so the permission rule lets material 108 through and
    // the inactive group is what remains to refuse it.
    QTest::newRow("deactivated group")
        << caso(108, 0,
                "Não será possível comprar este material, pois o grupo do mesmo está "
                "desativado! \r(FAMILIA = 2 - Rolamentos; GRUPO = 2 - Inativo)",
                almox);
    QTest::newRow("a product") << caso(
        107, 0, "ATENÇÃO: Informe um material válido, pois este, é um produto !", almox);
    // The same material as in the warehouse list above. With the write-off off it gets as far as
    // the comparison between the material and the type of the item.
    QTest::newRow("direct-application material in a stock item")
        << caso(102, 0,
                "Material imcompatível com o tipo de solicitação\rPara o tipo de "
                "soliticação:\r1) ESTOQUE: somente serão aceitos materiais de estoque\r2) "
                "APLICAÇÃO DIRETA: Aceita materiais de estoque e materiais de aplicação direta",
                almox);
    // Material 104 has a conversion to 'CX', but with unidade_default at 0; having some unit is
    // not enough.
    QTest::newRow("no default unit")
        << caso(104, 1, "ATENÇÃO: Este material não possui uma unidade conversão default !", almox);
    const char* naoLiberado = "ATENÇÃO: Este material não está liberado para compra.\rPor favor "
                              "entre em contato com o Departamento de Compras.";
    // Material 105 has no data_visto and material 112 no identification. Both end in the same
    // message, although the missing value is a different one.
    QTest::newRow("not released for purchase") << caso(105, 1, naoLiberado, almox);
    QTest::newRow("no identification") << caso(112, 1, naoLiberado, almox);
    // Its identification, 3, exists but has compra at 0, which gets a message of its own.
    QTest::newRow("identification forbids purchase")
        << caso(106, 1,
                "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado "
                "para compra ! ",
                almox);
    // The same material as in the first case. Without the warehouse list it passes all the earlier
    // rules and is stopped at the end, by a check that moves no focus.
    Caso semRegistro = caso(111, 0,
                            "ATENÇÃO: Almoxarifado não Cadastrado para este Material, Verifique "
                            "o cadastro de Materiais!",
                            kSemFoco);
    QTest::newRow("no stock record, write-off off: the last check") << semRegistro;
}

void TstValidacaoItemSolicitacao::material() {
    verificaRecusa();
}

// ---- account and cost object of the unified chart

void TstValidacaoItemSolicitacao::classificacaoConsumo_data() {
    QTest::addColumn<Caso>("caso");
    const int objeto = int(Campo::ObjetoCusto);
    const int conta = int(Campo::ContaContabil);
    Caso c;
    // A stock item would have its account and cost object replaced after the checks, so type 2
    // keeps the outcome tied to the values typed here.
    c.tipo = 2; // no stock derivation after the checks
    c.material = 102;

    Caso semObjetoUsuario = c;
    // User 1 normally has cost object 10, which would fill the empty field; it is removed here so
    // that nothing is left to fall back on. Account 310101 has a cost centre and so requires one.
    semObjetoUsuario.preparo = {QStringLiteral(
        "UPDATE vorta_rh.funcionario SET codigo_objeto_custo = NULL WHERE codigo_funcionario = 1")};
    semObjetoUsuario.objetoCusto = QVariant();
    semObjetoUsuario.empenho = 310101;
    semObjetoUsuario.mensagem =
        msg("ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!");
    semObjetoUsuario.foco = objeto;
    QTest::newRow("account needs a cost object, the user has none") << semObjetoUsuario;

    Caso alheio = c;
    // Cost object 80 belongs to employee 2 and is missing from the list granted to employee 1.
    // Account 310105 has no cost centre, yet the permission is still checked.
    alheio.objetoCusto = 80;
    alheio.empenho = 310105;
    alheio.mensagem = msg("ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto "
                          "custo informado !");
    alheio.foco = objeto;
    QTest::newRow("cost object of another user") << alheio;

    Caso rateio = c;
    // The user may use 30, but the apportionment of account 310101 lists 10, 20 and 90.
    rateio.objetoCusto = 30;
    rateio.empenho = 310101;
    rateio.mensagem =
        msg("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    rateio.foco = objeto;
    QTest::newRow("cost object outside the account's apportionment") << rateio;

    Caso inativo = rateio;
    // 90 is granted to the user and part of the apportionment, so being inactive is the one thing
    // against it. The message is the same as for a cost object left out of the table.
    inativo.objetoCusto = 90;
    QTest::newRow("inactive cost object of the apportionment") << inativo;

    const char* invalida = "Conta Contábil inválida ou não visível no Módulo Financeiro! É "
                           "necessário configurá-la no cadastro de Plano de Contas! ";
    // One reason per code, one message for all. 3101 is the parent of other accounts, 310190 has a
    // commitment that is not financial, 310199 has an inactive one, and 320101 belongs to company
    // 3, which is neither the item's company nor its parent.
    for (auto [nome, codigo] : {std::pair{"synthetic account", qint64(3101)},
                                std::pair{"commitment not financial", qint64(310190)},
                                std::pair{"inactive commitment", qint64(310199)},
                                std::pair{"account of another company", qint64(320101)}}) {
        Caso x = c;
        x.empenho = codigo;
        x.mensagem = msg(invalida);
        x.foco = conta;
        QTest::newRow(nome) << x;
    }

    Caso saida = c;
    saida.empenho = 310105;
    // The fake screen shows its own dialog and focuses the account before it aborts. As exactly
    // one message and one focus call are expected, the check must not add its own.
    saida.recusaSaidaConta = true;
    saida.mensagem = QStringLiteral("Conta recusada pela saída");
    saida.tipoDialogo = Dialogs::Kind::Warning;
    saida.foco = conta;
    QTest::newRow("the account editor's exit refuses") << saida;

    Caso semConta = c;
    semConta.empenho = QVariant();
    semConta.mensagem = msg("É necessário informar a Conta contábil!");
    semConta.foco = conta;
    QTest::newRow("no account, unified chart") << semConta;

    Caso semEmpenho = semConta;
    // The setting is switched off in the table and on the screen alike, so both sources agree
    // whichever one the check reads. Only the wording changes; the focus remains on the account
    // field.
    semEmpenho.preparo = {
        QStringLiteral("UPDATE vorta.config_vorta SET plano_contas_unificado = 0")};
    semEmpenho.plano = 0;
    semEmpenho.mensagem = msg("É necessário informar o Empenho !");
    QTest::newRow("no commitment") << semEmpenho;
}

void TstValidacaoItemSolicitacao::classificacaoConsumo() {
    verificaRecusa();
}

// ---- quantity, forecast and requester

void TstValidacaoItemSolicitacao::camposDaTela_data() {
    QTest::addColumn<Caso>("caso");
    // An empty quantity is treated like zero. The negative one has decimals, so the comparison is
    // not tried with whole numbers alone.
    for (auto [nome, quantidade] :
         {std::pair{"quantity zero", QVariant(0)}, std::pair{"quantity negative", QVariant(-1.5)},
          std::pair{"quantity empty", QVariant()}}) {
        Caso c;
        c.quantidade = quantidade;
        c.mensagem = msg("A quantidade deve ser maior ZERO !");
        c.foco = int(Campo::Quantidade);
        QTest::newRow(nome) << c;
    }
    // The date of the batch and of the new item, written the way the message shows it.
    const QString pedido = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    Caso previsao;
    // One day before the request date, the nearest date that must be refused; aceitos has the
    // neighbouring day, which is allowed.
    previsao.previsaoDias = -3;
    previsao.tipoDialogo = Dialogs::Kind::Warning;
    previsao.mensagem = Dialogs::displayText(
        QString::fromUtf8("A data de solicitação (%1)\rnão pode ser maior do que a\rdata prevista "
                          "para entrega (%2).")
            .arg(pedido, QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy"))));
    previsao.foco = int(Campo::PrevisaoEntrega);
    QTest::newRow("forecast the day before the request") << previsao;
    Caso naoFocavel = previsao;
    // The message still has to appear; only the focus call is left out when the editor cannot take
    // it.
    naoFocavel.previsaoFocavel = false;
    naoFocavel.foco = kSemFoco;
    QTest::newRow("forecast editor that cannot take the focus") << naoFocavel;
    Caso vazia = previsao;
    // Copied from the first forecast case, so the focus is expected again. An empty date is
    // refused with the same message, with nothing between the brackets.
    vazia.previsaoVazia = true;
    vazia.mensagem = Dialogs::displayText(
        QString::fromUtf8("A data de solicitação (%1)\rnão pode ser maior do que a\rdata prevista "
                          "para entrega ().")
            .arg(pedido));
    QTest::newRow("empty forecast") << vazia;

    Caso solicitante;
    solicitante.solicitante = QString();
    solicitante.mensagem = msg("Precisa digitar Solicitante !");
    solicitante.foco = int(Campo::Solicitante);
    QTest::newRow("no requester") << solicitante;
}

void TstValidacaoItemSolicitacao::camposDaTela() {
    verificaRecusa();
}

// ---- accepted items: what is stored

void TstValidacaoItemSolicitacao::aceitos_data() {
    QTest::addColumn<Caso>("caso");
    QTest::addColumn<QString>("aprovado"); // empty: none
    QTest::addColumn<QString>("unidade");
    // The cost object as stored, not as entered; a null variant means the field must end up empty.
    QTest::addColumn<QVariant>("objetoCusto");
    QTest::addColumn<QVariant>("empenho");
    QTest::addColumn<int>("saidasConta");

    // The item goes in with 20 and 310101. Material 100 is in group (1, 1), whose stock account
    // for company 1 is number 4, code 110401, and warehouse 1 has cost object 30, so 30 and 110401
    // are stored.
    Caso estoque;
    estoque.objetoCusto = 20;
    estoque.empenho = 310101;
    QTest::newRow("stock item: group's account and warehouse's cost object replace the user's")
        << estoque << "S"
        << "UN" << QVariant(30) << QVariant(110401) << 1;

    // Without group accounts per company, the code comes straight from the group's own row,
    // 310105.
    Caso grupo = estoque;
    grupo.preparo = {QStringLiteral("UPDATE vorta.config_vorta SET utiliza_grupo_contas = 0")};
    QTest::newRow("stock item, account of the group itself")
        << grupo << "S"
        << "UN" << QVariant(30) << QVariant(310105) << 1;

    // Two rows now match the group: company 1's with account 4 and company 2's with account 6. The
    // item is of company 2, so account 6, code 110402, is expected.
    Caso filial;
    filial.lote = 2;
    filial.empresa = 2;
    filial.preparo = {
        QStringLiteral("INSERT INTO vorta_mat.grupo_conta_contabil (codigo_familia, codigo_grupo, "
                       "codigo_empresa, conta_estoque) VALUES (1, 1, 2, 6)")};
    QTest::newRow("branch item: the branch's own group account first")
        << filial << "S"
        << "UN" << QVariant(30) << QVariant(110402) << 1;

    // With the branch's row gone, the one of its parent, company 1, is used: account 4, code
    // 110401.
    Caso filialMatriz = filial;
    filialMatriz.preparo.clear();
    QTest::newRow("branch item: the head office's group account")
        << filialMatriz << "S"
        << "UN" << QVariant(30) << QVariant(110401) << 1;

    // Material 101 has identification 2 with confirma at 1, so the item waits with 'P' instead of
    // being approved at once. Its default unit is 'PC', which shows that the unit comes from the
    // material.
    Caso confirma;
    confirma.material = 101;
    QTest::newRow("identification needs approval") << confirma << "P"
                                                   << "PC" << QVariant(30) << QVariant(110401) << 1;

    // Cost object 20 is granted to the user and is in the apportionment of 310101, so both values
    // pass and, for type 2, nothing replaces them.
    Caso direta;
    direta.tipo = 2;
    direta.material = 102;
    direta.objetoCusto = 20;
    direta.empenho = 310101;
    QTest::newRow("direct application keeps its account and cost object")
        << direta << "S"
        << "UN" << QVariant(20) << QVariant(310101) << 1;

    // Account 310105 has possui_centro_custo at 0, so the 20 that was entered is dropped and null
    // is stored.
    Caso semCentro = direta;
    semCentro.empenho = 310105;
    QTest::newRow("account without cost centre empties the cost object")
        << semCentro << "S"
        << "UN" << QVariant() << QVariant(310105) << 1;

    // The field is left empty and account 310101 needs a value, so the cost object of the user's
    // own record, 10, is filled in. Without that record the same input is refused.
    Caso doUsuario = direta;
    doUsuario.objetoCusto = QVariant();
    QTest::newRow("account with cost centre takes the user's cost object")
        << doUsuario << "S"
        << "UN" << QVariant(10) << QVariant(310101) << 1;

    Caso doze = semCentro;
    doze.empenho = qint64(310101000001);
    QTest::newRow("twelve-digit account")
        << doze << "S"
        << "UN" << QVariant() << QVariant(qint64(310101000001)) << 1;

    Caso longo;
    longo.material = 5000000001;
    QTest::newRow("material code beyond 32 bits") << longo << "S"
                                                  << "UN" << QVariant(30) << QVariant(110401) << 1;

    // With the group shown, 80 would be refused. Hidden, the values are stored as they came, the
    // blank account text does not matter, and the exit of the account editor is not run.
    Caso semClassificacao = direta;
    semClassificacao.visivel = false;
    semClassificacao.objetoCusto = 80; // not the user's: only checked with the group shown
    semClassificacao.conta = QString();
    QTest::newRow("classification group hidden: no account or cost-object rules")
        << semClassificacao << "S"
        << "UN" << QVariant(80) << QVariant(310101) << 0;

    Caso mesmoDia;
    // The request date itself, two days ago, is the earliest forecast allowed.
    mesmoDia.previsaoDias = -2;
    QTest::newRow("forecast on the request day") << mesmoDia << "S"
                                                 << "UN" << QVariant(30) << QVariant(110401) << 1;

    // Item 601 is for direct application and the new one for stock. As the parameter stays at 0,
    // the rule against mixing does not apply.
    Caso semAlcadas;
    semAlcadas.preparo = {guardado(601, 102, 2, 10)};
    QTest::newRow("authority off: types may mix") << semAlcadas << "S"
                                                  << "UN" << QVariant(30) << QVariant(110401) << 1;

    // Cost objects 10 and 20 both ask for levels A and B, so a different cost object is no
    // obstacle when its levels are equal.
    Caso mesmosNiveis;
    mesmosNiveis.preparo = {kAlcadasLigadas, guardado(601, 102, 2, 10)};
    mesmosNiveis.tipo = 2;
    mesmosNiveis.material = 102;
    mesmosNiveis.objetoCusto = 20;
    mesmosNiveis.empenho = 310101;
    QTest::newRow("cost object with the batch's levels")
        << mesmosNiveis << "S"
        << "UN" << QVariant(20) << QVariant(310101) << 1;

    // The reverse of the refused case: the batch's rule (30) has the bands 1000 and 10000, and the
    // new item's single band, 1000 with A, is among them. Null is expected because account 310105
    // has no cost centre.
    Caso parteDasFaixas = mesmosNiveis;
    parteDasFaixas.preparo = {kAlcadasLigadas, guardado(601, 102, 2, 30)};
    parteDasFaixas.objetoCusto = 60;
    parteDasFaixas.empenho = 310105;
    QTest::newRow("cost object with part of the batch's bands")
        << parteDasFaixas << "S"
        << "UN" << QVariant() << QVariant(310105) << 1;

    // Groups (1, 1) and (1, 2) both have levels A and B. The 'P' comes from material 101's
    // identification and has nothing to do with the authority rule.
    Caso grupoMesmosNiveis;
    grupoMesmosNiveis.preparo = {kAlcadasLigadas, guardado(601, 100, 1, 30)};
    grupoMesmosNiveis.material = 101;
    QTest::newRow("group with the batch's levels") << grupoMesmosNiveis << "P"
                                                   << "PC" << QVariant(30) << QVariant(110401) << 1;

    // Material 110's group has the bands 5000 and 50000, and the single band of material 115's
    // group, 5000 with A, is one of them.
    Caso grupoParteDasFaixas;
    grupoParteDasFaixas.preparo = {kAlcadasLigadas, guardado(601, 110, 1, 30)};
    grupoParteDasFaixas.material = 115;
    QTest::newRow("group with part of the batch's bands")
        << grupoParteDasFaixas << "S"
        << "UN" << QVariant(30) << QVariant(110401) << 1;

    // A batch whose only item is the one being edited counts as empty. (The item's update does
    // not write the approval date, so the edited item already has its state.)
    Caso unico;
    // Levels A and B of cost object 10 give way to X of 40. With a second item in the batch this
    // change would be refused, as the refusals by cost object show.
    unico.preparo = {kAlcadasLigadas, guardado(601, 102, 2, 10, 1, QStringLiteral("'P'"))};
    unico.edita = 601;
    unico.tipo = 2;
    unico.material = 102;
    unico.objetoCusto = 40;
    unico.empenho = 310105;
    QTest::newRow("editing the batch's only item to another rule")
        << unico << "P"
        << "UN" << QVariant() << QVariant(310105) << 1;
}

void TstValidacaoItemSolicitacao::aceitos() {
    QFETCH(Caso, caso);
    QFETCH(QString, aprovado);
    QFETCH(QString, unidade);
    QFETCH(QVariant, objetoCusto);
    QFETCH(QVariant, empenho);
    QFETCH(int, saidasConta);

    MessageRecorder mensagens;
    // Read from the database's clock and before the save, so it is a lower limit for the approval
    // date whatever the program's own clock says.
    const QDateTime antes = db().scalar(QStringLiteral("SELECT sysdate()")).toDateTime();
    QVERIFY2(salva(caso), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    // A save that succeeds must be silent: a dialog that did not stop it would still fail the
    // case.
    QVERIFY(mensagens.isEmpty());
    QVERIFY(m_tela->focos.isEmpty());
    QCOMPARE(m_tela->saidasConta, saidasConta);

    const int numero = caso.edita.value_or(kNovo);
    QSqlQuery q = db().exec(
        QStringLiteral("SELECT aprovado, autorizante, data_aprovacao, codigo_unidade_medida, "
                       "codigo_objeto_custo_orcamento, codigo_objeto_custo, codigo_empenho, "
                       "codigo_material, id_solicitacao_lote "
                       "  FROM vorta_mat.solicitacao_compra WHERE numero_solicitacao = ?"),
        {numero});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), aprovado);
    if (aprovado == QLatin1String("S")) {
        // Capitals are expected although the employee's record has 'demo'.
        QCOMPARE(q.value(1).toString(), QStringLiteral("DEMO"));
        const QDateTime data = Database::fromDb(q.value(2)).toDateTime();
        // A window of a minute instead of an exact time, as the save itself takes a moment.
        QVERIFY2(data >= antes && data <= antes.addSecs(60), qPrintable(data.toString()));
    } else {
        // An item that waits must not look as if someone had approved it, so both approver and
        // date have to be empty.
        QVERIFY(q.value(1).isNull());
        QVERIFY(q.value(2).isNull());
    }
    QCOMPARE(q.value(3).toString(), unidade);
    // Compared first because toLongLong turns null into 0, which would hide the difference between
    // an empty cost object and code 0.
    QCOMPARE(q.value(4).isNull(), objetoCusto.isNull());
    if (!objetoCusto.isNull()) {
        QCOMPARE(q.value(4).toLongLong(), objetoCusto.toLongLong());
        // The item is given the budget cost object alone; the second column has to follow it,
        // including when the check replaced the value.
        QCOMPARE(q.value(5).toLongLong(), objetoCusto.toLongLong());
    }
    // Compared as 64 bits, for the same twelve-digit account that the case table contains.
    QCOMPARE(q.value(6).toLongLong(), empenho.toLongLong());
    QCOMPARE(q.value(7).toLongLong(), caso.material);
    QCOMPARE(q.value(8).toInt(), caso.lote);
}

// An item that already has a state keeps it, whatever its material's identification says.
void TstValidacaoItemSolicitacao::estadoDeAprovacaoMantido_data() {
    QTest::addColumn<QString>("estado");
    QTest::newRow("waiting") << "P";
    QTest::newRow("refused") << "N";
}

void TstValidacaoItemSolicitacao::estadoDeAprovacaoMantido() {
    QFETCH(QString, estado);
    Caso c;
    // The quotes are added here because guardado inserts the state as raw SQL. The stored
    // material, 101, is one that needs approval.
    c.preparo = {guardado(601, 101, 1, 30, 1, QStringLiteral("'%1'").arg(estado))};
    c.edita = 601;
    // A new item with this material would be approved with 'S', so the state read back shows that
    // the old one was kept, even with a change of material.
    c.material = 100; // needs no approval
    MessageRecorder mensagens;
    QVERIFY(salva(c));
    QSqlQuery q = db().exec(
        QStringLiteral("SELECT aprovado, autorizante, data_aprovacao, codigo_material "
                       "  FROM vorta_mat.solicitacao_compra WHERE numero_solicitacao = 601"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), estado);
    QVERIFY(q.value(1).isNull());
    QVERIFY(q.value(2).isNull());
    QCOMPARE(q.value(3).toInt(), 100);
}

// Two users adding to one batch are serialised: while one save is between its check and its
// commit, the batch header is locked.
void TstValidacaoItemSolicitacao::loteTravadoDuranteASalva() {
    // The statement used below to probe the lock is PostgreSQL syntax, so the test runs on that
    // database alone.
    if (!m_tdb->isPostgres())
        QSKIP("SQLite serialises every save with the write lock its transaction takes first");
    Caso c;
    c.preparo = {kAlcadasLigadas, guardado(601, 100, 1, 30)};
    // Run before the transaction is opened, so the rows are committed and the rollback at the end
    // undoes nothing but the save. The list is then cleared so that salva does not insert item 601
    // twice.
    for (const QString& sql : c.preparo)
        db().exec(sql);
    c.preparo.clear();

    Database outra = m_tdb->openSecond(QStringLiteral("outra"));
    // This outer transaction is what holds the save open: the commit inside salva does not end it,
    // so the test can look at the locks that exist before the real commit.
    db().startTransaction();
    MessageRecorder mensagens;
    {
        // Run the check alone, inside the open transaction, as the save does before applying.
        TransactionGuard tx(db());
        // Proves the assumption the test rests on. Had the guard owned a transaction, the commit
        // in salva would have released the lock before the probe.
        QVERIFY(!tx.ownsTransaction());
        bool ok = true;
        // An exception is turned into a flag so that it is reported as a failed check. A refusal
        // does not throw but returns false, and the empty list of messages below rules it out.
        try {
            salva(c);
        } catch (...) {
            ok = false;
        }
        QVERIFY(ok);
        QVERIFY(mensagens.isEmpty());
    }
    // If the inner commit had closed the transaction, the probe below would find the header free
    // for the wrong reason.
    QVERIFY(db().inTransaction());
    // NO KEY UPDATE: the item's own foreign key only takes a key-share lock on the header, which
    // this does not wait for; the check's lock it does.
    const QString trava =
        QStringLiteral("SELECT id_solicitacao_lote FROM vorta_mat.solicitacao_lote "
                       "WHERE id_solicitacao_lote = 1 FOR NO KEY UPDATE NOWAIT");
    // NOWAIT makes the second connection fail at once. Without it the statement would wait for a
    // transaction that this same thread ends only later, and the test would hang.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, outra.exec(trava));
    db().rollback();
    // The same statement works after the rollback, which shows that the failure came from the lock
    // and not from the statement.
    QSqlQuery livre = outra.exec(trava);
    QVERIFY(livre.next());
    Database::close(QStringLiteral("outra"));
}

void TstValidacaoItemSolicitacao::materialBloqueado_data() {
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QStringList>("historico"); // types, oldest first
    QTest::addColumn<bool>("bloqueado");
    // Without history the material's status decides. Once there is history, its newest entry
    // decides, even against the status, as the last row shows: status 'B' with a final 'L' is not
    // blocked.
    QTest::newRow("no history, status A") << "A" << QStringList{} << false;
    QTest::newRow("no history, status B") << "B" << QStringList{} << true;
    QTest::newRow("newest entry B") << "A" << QStringList{"L", "B"} << true;
    QTest::newRow("blocked then released") << "B" << QStringList{"B", "L"} << false;
}

void TstValidacaoItemSolicitacao::materialBloqueado() {
    QFETCH(QString, situacao);
    QFETCH(QStringList, historico);
    QFETCH(bool, bloqueado);
    const qint64 codigo = 9000000007; // beyond 32 bits
    // Only code, name and status are given: the function is asked about the material directly, so
    // it needs no family, unit or stock.
    db().exec(QStringLiteral("INSERT INTO vorta_mat.material (codigo_material, nome, situacao) "
                             "VALUES (?, 'X', ?)"),
              {codigo, situacao});
    // Ids that sort against their insertion order by date: the id decides.
    int id = 50;
    for (const QString& tipo : historico) {
        // The dates run backwards as the ids grow: id 50 gives month 12 and id 51 month 11. For
        // the history L, B the newest by id is B, so the material is blocked; by date it would be
        // L and the row would fail.
        db().exec(QStringLiteral("INSERT INTO vorta_mat.historico_bloqueio_material "
                                 "(id_historico_bloqueio_material, codigo_material, data, tipo) "
                                 "VALUES (?, ?, ?, ?)"),
                  {id, codigo, QDateTime(QDate(2024, 12 - id % 10, 1), QTime(0, 0)), tipo});
        ++id;
    }
    QCOMPARE(ValidacaoItemSolicitacao::Material_Bloqueado(codigo), bloqueado);
    // A code without material or history counts as not blocked and must not raise an error.
    QCOMPARE(ValidacaoItemSolicitacao::Material_Bloqueado(codigo + 1), false);
}

// The demo that `make run` opens: a stock material passes every check in batch 101, and a
// direct-application one in a new direct-application batch of the same company.
void TstValidacaoItemSolicitacao::demoAceitaEstoqueEAplicacaoDireta() {
    // init has already built the empty database; it is replaced here, and the alias must then be
    // pointed at the new connection, because it still names the old one.
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Demo);
    DatabaseAliases::set(QStringLiteral("Data_Base"), db());
    // Opened for direct application, since batch 101 is the one used for the stock item. It is
    // dated today, so a forecast 20 days ahead lies well after the request.
    db().exec(QStringLiteral(
        "INSERT INTO vorta_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, "
        "data_solicitacao, descricao, origem, tipo, codigo_almoxarifado, codigo_funcionario, "
        "prioridade) VALUES (990, 1, trunc_day(sysdate()), 'NOVO', 'L', 2, 2, 1, 0)"));

    Caso estoque;
    estoque.lote = 101;
    estoque.material = 1004;
    estoque.objetoCusto = 1010; // the demo user's own
    estoque.empenho = 110402;
    estoque.previsaoDias = 20;
    Caso direta;
    direta.lote = 990;
    direta.tipo = 2;
    direta.material = 1014;
    direta.almoxarifado = 2;
    direta.objetoCusto = 1010;
    direta.empenho = 310106;
    direta.previsaoDias = 20;
    for (const Caso& c : {estoque, direta}) {
        // A recorder for each save, so the text shown on failure holds the messages of that
        // material alone.
        MessageRecorder mensagens;
        QVERIFY2(salva(c), qPrintable(QStringLiteral("%1: %2")
                                          .arg(c.material)
                                          .arg(mensagens.texts().join(QLatin1Char('\n')))));
        const QVariant aprovado =
            db().scalar(QStringLiteral("SELECT aprovado FROM vorta_mat.solicitacao_compra "
                                       "WHERE numero_solicitacao = ? AND id_solicitacao_lote = ?"),
                        {kNovo, c.lote});
        QCOMPARE(aprovado.toString(), QStringLiteral("S"));
        // Both saves use the number kNovo, so the first item is removed before the second is
        // added.
        db().exec(QStringLiteral("DELETE FROM vorta_mat.solicitacao_compra "
                                 "WHERE numero_solicitacao = ?"),
                  {kNovo});
    }
}

// Supplies the main function with an application object, which building the list screen in salva
// needs. The generated file is included after it because the class with Q_OBJECT is declared in
// this source and not in a header.
QTEST_MAIN(TstValidacaoItemSolicitacao)
#include "tst_validacaoitemsolicitacao.moc"
