// The requisition screen's material and consumption classification: the material, account
// (commitment) and cost-object fields with their checks and lookups, the account's ledger
// facts, the account-edit permission, the lead time and the stock panel.
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"

#include "ConsultasClassificacao.h"
#include "DatabaseAliases.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbRadioGroup.h"
#include "Dialogs.h"
#include "Field.h"
#include "FormParts.h"
#include "Query.h"
#include "U_VORTA.h"

#include <QGroupBox>
#include <QLabel>
#include <QSqlField>

namespace vorta {

namespace {

namespace CC = ConsultasClassificacao;

const QString kMaterialBloqueado =
    QStringLiteral("Não é possível realizar esta operação com um material bloqueado !");
const QString kMaterialNaoCadastradoAlmoxarifado =
    QStringLiteral("Material não cadastrado para o almoxarifado informado ou não Existente !");
const QString kMaterialNaoExistente = QStringLiteral("Material não Existente !");
const QString kSemPermissaoMaterial = QStringLiteral(
    "Usuário conectado não tem permissão para solicitar compra deste Material. Verificar "
    "permissão \"Solicitar Compra\" no cadastro de grupos de Família!");
const QString kNaoLiberadoCompra = QStringLiteral(
    "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! ");

// A whole number of the ledger row, whatever the backend made of it.
qlonglong numero(const Field& f) {
    // A null column reads as 0. In verifica_conta_contabil a null possui_centro_custo therefore
    // counts as an account without a cost centre, and the cost object is cleared and locked.
    if (f.isNull())
        return 0;
    return f.asInteger();
}

} // namespace

// ---- material

int TF_Detalhe_Solicitacao_Compra_Usuario::tipoEscolhido() const {
    // The index follows the order of the items set in retranslateUi and of the values set in
    // buildHeader, so the three must change together. With neither option chosen the result is 0,
    // which is passed on to the material check and search as it is.
    switch (rgTipoSolicitacao->itemIndex()) {
    case 0:
        return CC::kTipoEstoque;
    case 1:
        return CC::kTipoAplicacaoDireta;
    default:
        return 0;
    }
}

// The text is tested, not the field, because inteiro gives a plain number that can't tell an empty
// edit from a code. An empty optional means that no warehouse was entered.
std::optional<qlonglong> TF_Detalhe_Solicitacao_Compra_Usuario::almoxarifadoDigitado() const {
    if (DBEdit13->text().trimmed().isEmpty())
        return std::nullopt;
    return inteiro("CODIGO_ALMOXARIFADO");
}

// The numbered steps depend on their order. A refusal throws vorta::Abort through recusa and so
// ends the method, which lets each step rely on the ones before it. The account and the cost
// object are settled through their own exit handlers before the material's names are written, so a
// refusal in either of them leaves the later steps undone.
void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2Exit(QObject*) {
    if (m_somenteLeitura)
        return;
    // An emptied code is accepted without a message. The forecast is dropped only during an
    // insert, in line with step 9, where an existing requisition keeps its own.
    if (DBEdit2->text().trimmed().isEmpty()) {
        grava("MATERIAL", QVariant());
        if (inserindo())
            grava("PREVISAO_ENTREGA", QVariant());
        return;
    }
    const qlonglong material = inteiro("CODIGO_MATERIAL");
    // 1
    if (MaterialEstaBloqueado(double(material)))
        recusa(DBEdit2, kMaterialBloqueado, Dialogs::Kind::Error);
    // 2
    const std::optional<CC::MaterialEstoque> estoque =
        CC::checagemEstoque(material, tipoEscolhido(), almoxarifadoDigitado());
    // The dereferences of estoque further down rely on recusa not returning. The message mentions
    // the warehouse only when Utiliza_Baixa_Solicit_Compra is 1.
    if (!estoque)
        recusa(DBEdit2,
               Utiliza_Baixa_Solicit_Compra == 1 ? kMaterialNaoCadastradoAlmoxarifado
                                                 : kMaterialNaoExistente,
               Dialogs::Kind::Error);
    // 3
    if (!CC::q_validacao(material))
        recusa(DBEdit2, kSemPermissaoMaterial, Dialogs::Kind::Error);
    // 4: the account follows from the group when it leaves no choice (or for stock items).
    const bool estoqueItem = rgTipoSolicitacao->itemIndex() == 0;
    // The entered account is replaced only when the choice is clear. For direct application with
    // Q_Checagem at 0, one valid account is written, while none or two leave the field as it was.
    // A stock item skips both conditions: it takes the first valid account, or 0 when the list is
    // empty.
    if (CC::Q_Checagem(estoque->codigoFamilia, estoque->codigoGrupo) == 0 || estoqueItem) {
        const QList<CC::ContaValida> validas = CC::Q_Verifica_conta_contabil(
            inteiro("CODIGO_EMPRESA"), estoque->codigoFamilia, estoque->codigoGrupo);
        if (validas.size() == 1 || estoqueItem) {
            grava("CODIGO_EMPENHO", validas.isEmpty() ? 0LL : validas.first().codigo);
            // The code was set by the program, not typed, so the exit handler is called by hand.
            // It returns early for a stock item, so only a direct-application requisition goes
            // through the account checks here.
            DBEdit14Exit(DBEdit14);
        }
    }
    // 5
    DBEdit12Exit(DBEdit12);
    // 6, 7
    const std::optional<CC::DescricaoMaterial> descricao = CC::Q_Pesquisa_Material(material);
    // These fields are written before the release check below, so a material that is refused as
    // not released has already put its names and unit in the row.
    if (descricao) {
        grava("MATERIAL", descricao->material);
        grava("FAMILIA", descricao->familia);
        grava("GRUPO", descricao->grupo);
        grava("UNIDADE_MEDIDA", descricao->unidadeMedida);
        grava("CODIGO_FAMILIA", descricao->codigoFamilia);
        grava("CODIGO_GRUPO", descricao->codigoGrupo);
    }
    // A material without a description row is refused with the same message as one whose
    // efetuaCompra is 0. The test for the missing row must come first, because the second half
    // dereferences it.
    if (!descricao || descricao->efetuaCompra == 0)
        recusa(DBEdit2, kNaoLiberadoCompra, Dialogs::Kind::Error);
    // 8
    preencheEstoque(material);
    // 9: an existing requisition keeps its forecast.
    if (inserindo()) {
        // The forecast is the requisition date plus the material's lead time: a DATA of 10 March
        // with a lead time of 15 gives 25 March at the same time of day. A null or invalid DATA
        // gives a null forecast. The editor is disabled because the value is computed.
        if (CC::utilizaLeadTime() == 1) {
            const QVariant requested = valor("DATA");
            const QDateTime dia = requested.isNull() ? QDateTime() : requested.toDateTime();
            grava("PREVISAO_ENTREGA",
                  dia.isValid() ? QVariant(dia.addDays(CC::Q_Lead_Time(material))) : QVariant());
            edtPrevisaoEntrega->setEnabled(false);
        } else {
            // Without lead times the user enters the forecast, so the editor is opened and starts
            // empty. A forecast left by a previously chosen material is removed too.
            edtPrevisaoEntrega->setEnabled(true);
            grava("PREVISAO_ENTREGA", QVariant());
        }
    }
}

// The search gets the same type and warehouse as the stock check in DBEdit2Exit, and that handler
// is passed along so that a picked code can go through the same checks as a typed one.
void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton6Click(QObject*) {
    const CC::Pesquisa p = CC::pesquisaMaterial(Utiliza_Baixa_Solicit_Compra == 1, tipoEscolhido(),
                                                almoxarifadoDigitado());
    pesquisa(DBEdit2, "CODIGO_MATERIAL", p.sql, 2, p.valores,
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2Exit, p.campoOrdem);
}

// ---- account (commitment) code

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14Exit(QObject*) {
    // Handles a typed, picked or program-set code. After the common checks the path splits: with
    // plano_contas_unificado at 0 and the consumption group visible, the code only brings in its
    // paired cost object. In the other cases it must be among the accounts valid for the company
    // and the material's family and group.
    if (m_somenteLeitura)
        return;
    // Only a direct-application requisition has its code checked.
    if (DBEdit14->text().trimmed().isEmpty() || rgTipoSolicitacao->itemIndex() != 1)
        return;
    // 1
    if (DBEdit2->text().trimmed().isEmpty()) {
        // The code is cleared before the refusal because it can't be judged without a material:
        // the family and group it is checked against come from there.
        grava("CODIGO_EMPENHO", QVariant());
        recusa(DBEdit2,
               plano_contas_unificado != 0
                   ? QStringLiteral("Material deve ser informado antes de selecionar  a Conta "
                                    "contábil !")
                   : QStringLiteral("Material deve ser informado antes de selecionar o empenho !"),
               Dialogs::Kind::Warning);
    }
    const qlonglong codigo = inteiro("CODIGO_EMPENHO");
    // 2, 3, 4
    const CC::CodigoCadastro empenho = CC::empenho(codigo);
    // The description is emptied first, so the name of an earlier code doesn't stay beside one
    // that doesn't exist.
    if (!empenho.existe) {
        grava("DESCRICAO_EMPENHO", QVariant());
        recusa(DBEdit14,
               plano_contas_unificado != 0 ? QStringLiteral("Conta contábil inexistente !")
                                           : QStringLiteral("Empenho Inexistente !"),
               Dialogs::Kind::Error);
    }
    if (!empenho.ativo)
        recusa(DBEdit14, QStringLiteral("Empenho Desativado!!"), Dialogs::Kind::Warning);
    // Written before the check against the material's group has run. If that check refuses the
    // code, the description is taken back at the end of the method.
    grava("DESCRICAO_EMPENHO", empenho.descricao);
    // 5
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(valor("CODIGO_EMPENHO"));
    // 6
    const qlonglong material = inteiro("CODIGO_MATERIAL");
    if (plano_contas_unificado == 0 && classificacaoConsumoVisivel()) {
        // The group may pair the code with a cost object.
        if (const auto fg = CC::familiaGrupoMaterial(material)) {
            const std::optional<QVariant> objeto =
                CC::Q_Checagem3(fg->codigoFamilia, fg->codigoGrupo, codigo);
            // There are two ways to have no pairing: no result at all, or a result whose value is
            // null. Both leave the cost object already in the row alone.
            if (objeto && !objeto->isNull()) {
                grava("CODIGO_OBJETO_CUSTO_ORCAMENTO", *objeto);
                DBEdit12Exit(DBEdit12);
            }
        }
        // This return stands outside the lookup, so the account list below is not consulted on
        // this path, even when the material's family and group were not found.
        return;
    }
    // Refused here, the focus stays on the code edit; only an empty material edit, checked
    // first, sends it to the material.
    const auto fg = CC::familiaGrupoMaterial(material);
    if (!fg)
        recusa(DBEdit14, kMaterialNaoExistente, Dialogs::Kind::Error);
    const qlonglong empresa = inteiro("CODIGO_EMPRESA");
    // With the code as fourth argument the lookup is narrowed to that account, and one row is
    // enough to accept it. The wider lookup that follows runs only after a failure and serves to
    // choose the message.
    if (!CC::Q_Verifica_conta_contabil(empresa, fg->codigoFamilia, fg->codigoGrupo, codigo)
             .isEmpty())
        return;
    const QList<CC::ContaValida> todas =
        CC::Q_Verifica_conta_contabil(empresa, fg->codigoFamilia, fg->codigoGrupo);
    QString mensagem;
    // An empty list means there is no valid account at all for this company, family and group.
    // Otherwise the first row's mensagem decides: "1" names the material and its group, and other
    // values blame the company.
    if (todas.isEmpty())
        mensagem = QStringLiteral("Código conta contábil informado não existe");
    else if (todas.first().mensagem == QLatin1String("1"))
        mensagem = QStringLiteral("Conta contábil inválida para o material informado (Material: ") +
                   texto("MATERIAL") + QStringLiteral(").") + QLatin1Char('\r') +
                   QStringLiteral("Só serão permitidas o uso das contas contábeis configuradas na "
                                  "aba \"Consumo\" do cadastro do grupo deste material(Grupo: ") +
                   texto("GRUPO") + QStringLiteral(").");
    else
        mensagem = QStringLiteral("Conta contábil inválida para esta empresa");
    grava("DESCRICAO_EMPENHO", QVariant());
    recusa(DBEdit14, mensagem, Dialogs::Kind::Warning);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton5Click(QObject*) {
    // Unlike the exit handler, the button shows its message and returns normally. No field is
    // changed, and the focus moves to the material edit.
    if (DBEdit2->text().trimmed().isEmpty()) {
        Dialogs::messageDlg(
            QStringLiteral("Material deve ser informado antes de selecionar o empenho!"),
            Dialogs::Kind::Warning, Dialogs::Buttons::Ok);
        DBEdit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto fg = CC::familiaGrupoMaterial(inteiro("CODIGO_MATERIAL"));
    // When the material has no family and group, both go into the search as 0 and the search is
    // still opened.
    const CC::Pesquisa p =
        CC::pesquisaEmpenho(plano_contas_unificado == 1, inteiro("CODIGO_EMPRESA"),
                            fg ? fg->codigoFamilia : 0, fg ? fg->codigoGrupo : 0);
    pesquisa(DBEdit14, "CODIGO_EMPENHO", p.sql, 2, p.valores,
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14Exit, p.campoOrdem);
}

// Reopens Q_ContaContabil for the account and the row's company, then sets the cost object from
// two counts. Centre 1 with object 1 fills the object and locks it; centre 1 with object 3 leaves
// the choice to the user; centre 0 clears and locks it. The query stays open because
// SpeedButton4Click and the overload returning a record read it afterwards.
void TF_Detalhe_Solicitacao_Compra_Usuario::verifica_conta_contabil(
    const QVariant& codigo_empenho) {
    Q_ContaContabil->close();
    // A null code is passed on as null. Converting it directly would turn it into 0 and look up
    // account 0.
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empenho"))
        .setValue(codigo_empenho.isNull() ? QVariant() : QVariant(codigo_empenho.toLongLong()));
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(inteiro("CODIGO_EMPRESA"));
    Q_ContaContabil->open();
    // A read-only requisition is never put into edit.
    if (!m_somenteLeitura && MainTable && MainTable->isActive() && !MainTable->isEditing())
        MainTable->edit();
    // With no row both counts become 0, so an unknown account ends in the last branch, where the
    // cost object is cleared.
    const bool linha = !Q_ContaContabil->isEmpty();
    const qlonglong centro =
        linha ? numero(Q_ContaContabil->fieldByName(QStringLiteral("possui_centro_custo"))) : 0;
    const qlonglong objetos =
        linha ? numero(Q_ContaContabil->fieldByName(QStringLiteral("possui_objeto_custo"))) : 0;
    if (centro == 1 && objetos == 1) {
        grava("CODIGO_OBJETO_CUSTO_ORCAMENTO",
              Q_ContaContabil->fieldByName(QStringLiteral("codigo_objeto_custo")).value());
        grava("DESC_OBJETO_CUSTO_ORCAMENTO",
              Q_ContaContabil->fieldByName(QStringLiteral("descricao")).value());
        SpeedButton4->setEnabled(false);
        DBEdit12->setReadOnly(true);
        return;
    }
    if (centro != 0) {
        // An APROVADO of "S" locks the field and the button together. Other values, null included,
        // leave them open, since a null converts to an empty string.
        const bool livre = valor("APROVADO").toString() != QLatin1String("S");
        SpeedButton4->setEnabled(livre);
        DBEdit12->setReadOnly(!livre);
        return;
    }
    grava("CODIGO_OBJETO_CUSTO_ORCAMENTO", QVariant());
    grava("DESC_OBJETO_CUSTO_ORCAMENTO", QVariant());
    SpeedButton4->setEnabled(false);
    DBEdit12->setReadOnly(true);
}

// ---- cost object

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12Exit(QObject*) {
    // Also called by DBEdit2Exit and DBEdit14Exit, so the description follows a cost object set by
    // the program. A refusal here therefore ends the calling handler too.
    if (m_somenteLeitura)
        return;
    // A cleared edit keeps the previous description.
    if (DBEdit12->text().trimmed().isEmpty() || !classificacaoConsumoVisivel())
        return;
    const CC::CodigoCadastro objeto = CC::objetoCusto(inteiro("CODIGO_OBJETO_CUSTO_ORCAMENTO"));
    if (!objeto.existe) {
        grava("DESC_OBJETO_CUSTO_ORCAMENTO", QVariant());
        recusa(DBEdit12, QStringLiteral("Objeto de Custo Inexistente !"), Dialogs::Kind::Error);
    }
    if (!objeto.ativo)
        recusa(DBEdit12, QStringLiteral("Objeto de Custo não esta Ativo!!"),
               Dialogs::Kind::Warning);
    grava("DESC_OBJETO_CUSTO_ORCAMENTO", objeto.descricao);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton4Click(QObject*) {
    DBEdit12->setFocus(Qt::OtherFocusReason);
    // Left empty, it means the search gets no account to narrow by. It is set only for the unified
    // plan with more than one cost object: a count of 3 passes codigo_conta_contabil, a count of 1
    // does not.
    std::optional<qlonglong> conta;
    if (plano_contas_unificado == 1) {
        // Run again so that the counts read next belong to the account now in the row. It also has
        // its usual effects on the cost object and its controls.
        verifica_conta_contabil(valor("CODIGO_EMPENHO"));
        if (!Q_ContaContabil->isEmpty() &&
            numero(Q_ContaContabil->fieldByName(QStringLiteral("possui_objeto_custo"))) > 1)
            conta = numero(Q_ContaContabil->fieldByName(QStringLiteral("codigo_conta_contabil")));
    }
    const CC::Pesquisa p = CC::pesquisaObjetoCusto(UsuarioBanco(), conta);
    pesquisa(DBEdit12, "CODIGO_OBJETO_CUSTO_ORCAMENTO", p.sql, 2, p.valores,
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12Exit, p.campoOrdem);
}

// ---- permission and stock panel

void TF_Detalhe_Solicitacao_Compra_Usuario::permissaoContaContabil() {
    // Without the right the code comes only from the material's group.
    const bool pode = CC::podeAlterarEmpenho(UsuarioBanco());
    // Only the editing controls are closed. DBEdit2Exit can still set the account, because it
    // writes to the row and not through the edit.
    DBEdit14->setEnabled(pode);
    SpeedButton5->setEnabled(pode);
}

// Returns the texts as shown, in the same order in which preencheEstoque fills the labels. A
// change to one list needs the same change in the other.
QStringList TF_Detalhe_Solicitacao_Compra_Usuario::figurasEstoque() const {
    QStringList figuras;
    for (const QLabel* l : {txtEstoqueAtual, txtEstoqueMinimo, txtEstoqueMaximo, txtConsumoMesAtual,
                            txtConsumoMesAnterior, txtConsumoMedio, txtSolicitacoesPendentes,
                            txtOrdensPendentes, txtPrecoUltimaCompra})
        figuras << l->text();
    return figuras;
}

// Collects the material and the requisition's own data from the row, asks for the figures once and
// spreads the texts over the nine labels by position.
void TF_Detalhe_Solicitacao_Compra_Usuario::preencheEstoque(qlonglong codigoMaterial) {
    CC::ParametrosFiguras p;
    p.codigoMaterial = codigoMaterial;
    p.codigoAlmoxarifado = inteiro("CODIGO_ALMOXARIFADO");
    const QVariant requested = valor("DATA");
    p.dataSolicitacao = requested.isNull() ? QDateTime() : requested.toDateTime();
    // Company, year and number are passed as variants, so a value that the row doesn't have yet
    // stays null and does not become 0.
    p.codigoEmpresa = valor("CODIGO_EMPRESA");
    p.anoSolicitacao = valor("ANO_SOLICITACAO");
    p.numeroSolicitacao = valor("NUMERO_SOLICITACAO");
    const QStringList textos = CC::figurasEstoque(p).textos();
    // The position decides which figure a label gets, so this order must match the list returned
    // by textos().
    QLabel* const figuras[] = {
        txtEstoqueAtual,          txtEstoqueMinimo,      txtEstoqueMaximo,
        txtConsumoMesAtual,       txtConsumoMesAnterior, txtConsumoMedio,
        txtSolicitacoesPendentes, txtOrdensPendentes,    txtPrecoUltimaCompra};
    // QStringList::value gives an empty string for a position past the end, so a shorter list
    // blanks the remaining labels.
    for (int i = 0; i < int(std::size(figuras)); ++i)
        figuras[i]->setText(textos.value(i));
    // The decision is taken from the text just placed in the label, so this line has to follow the
    // loop.
    B_SolicitacoesPendentes->setVisible(!CC::figuraZerada(txtSolicitacoesPendentes->text()));
}

// Entry point for a code given as text. " 123 " is looked up as 123, while an empty text or "12a"
// fails the conversion and is looked up as null. It goes through the other overload, so the row
// and the cost-object controls are updated as well. The record returned is a copy that no longer
// depends on the query.
QSqlRecord TF_Detalhe_Solicitacao_Compra_Usuario::verifica_conta_contabil(const QString& codigo) {
    const QString t = codigo.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    verifica_conta_contabil(ok ? QVariant(n) : QVariant());
    QSqlRecord record;
    if (!Q_ContaContabil->isActive() || Q_ContaContabil->isEmpty())
        return record;
    for (int i = 0; i < Q_ContaContabil->fieldCount(); ++i) {
        const Field& f = Q_ContaContabil->field(i);
        const QString nome = f.name().toLower();
        QVariant v = f.value();
        // Codes and counts as whole numbers whatever the backend made of them.
        if (nome != QLatin1String("descricao") && !v.isNull())
            v = numero(f);
        // A null value is declared as a whole number, so the field still has a usable type when
        // the row gives none.
        QSqlField campo(nome, v.isNull() ? QMetaType(QMetaType::LongLong) : v.metaType());
        campo.setValue(v);
        record.append(campo);
    }
    return record;
}

} // namespace vorta
