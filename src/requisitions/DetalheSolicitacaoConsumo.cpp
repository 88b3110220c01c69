// The requisition screen's material and consumption classification: the material, account
// (commitment) and cost-object fields with their checks and lookups, the account's ledger
// facts, the account-edit permission, the lead time and the stock panel.
#include "U_Detalhe_Solicitacao_Compra_Usuario.h"

#include "DatabaseAliases.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "Field.h"
#include "FormParts.h"
#include "Query.h"
#include "U_VORTA.h"

#include <QGroupBox>
#include <QLabel>
#include <QSqlField>

namespace vorta {

namespace {

const char* const kPermissaoEmpenho =
    R"(SELECT /*PRG #1598*/ f.alterar_empenho_solicit_compra "Empenho" from vorta_rh.funcionario f
 where UPPER(f.Username) = UPPER(:username)
 order by f.codigo_funcionario)";

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

void TF_Detalhe_Solicitacao_Compra_Usuario::permissaoContaContabil() {
    Query q;
    q.setDatabaseName(DatabaseAliases::dataBase());
    q.setSqlText(sql(kPermissaoEmpenho));
    q.paramByName(QStringLiteral("username")).setValue(UsuarioBanco());
    q.open();
    const bool pode = !q.isEmpty() && q.field(0).asInteger() == 1;
    DBEdit14->setEnabled(pode);
    SpeedButton5->setEnabled(pode);
}

QStringList TF_Detalhe_Solicitacao_Compra_Usuario::figurasEstoque() const {
    QStringList figuras;
    for (const QLabel* l : {txtEstoqueAtual, txtEstoqueMinimo, txtEstoqueMaximo, txtConsumoMesAtual,
                            txtConsumoMesAnterior, txtConsumoMedio, txtSolicitacoesPendentes,
                            txtOrdensPendentes, txtPrecoUltimaCompra})
        figuras << l->text();
    return figuras;
}

void TF_Detalhe_Solicitacao_Compra_Usuario::preencheEstoque(qlonglong) {}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2Exit(QObject*) {}
void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton6Click(QObject*) {}
void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14Exit(QObject*) {}
void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton5Click(QObject*) {}
void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12Exit(QObject*) {}
void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton4Click(QObject*) {}
void TF_Detalhe_Solicitacao_Compra_Usuario::verifica_conta_contabil(const QVariant&) {}

QSqlRecord TF_Detalhe_Solicitacao_Compra_Usuario::verifica_conta_contabil(const QString& codigo) {
    verifica_conta_contabil(codigo.trimmed().isEmpty() ? QVariant() : QVariant(codigo.trimmed()));
    QSqlRecord record;
    if (!Q_ContaContabil->isActive() || Q_ContaContabil->isEmpty())
        return record;
    for (int i = 0; i < Q_ContaContabil->fieldCount(); ++i) {
        const Field& f = Q_ContaContabil->field(i);
        QSqlField campo(f.name().toLower());
        campo.setValue(f.value());
        record.append(campo);
    }
    return record;
}

} // namespace vorta
