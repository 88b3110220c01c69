#pragma once

#include <QDate>
#include <QSqlRecord>
#include <QString>

namespace vorta {

// What the save check of a batch item reads from, and does on, the requisition screen that is
// open on the item: configuration values the screen read at its show, the texts of some editors
// (which may hold what the user typed but has not yet left), and the editors to send the focus
// to after a refusal. The requisition screen implements it; the check only sees this.
class ItemRequisicaoTela {
public:
    // The editors a refusal may put the focus on.
    enum class Campo {
        Almoxarifado,
        Solicitante,
        Quantidade,
        PrevisaoEntrega,
        ContaContabil,
        ObjetoCusto
    };

    virtual ~ItemRequisicaoTela() = default;

    // Configuration values as read at the screen's last show.
    virtual int planoContasUnificado() const = 0;
    virtual int utilizaBaixaSolicitCompra() const = 0;
    // Whether the "Classificação Consumo" group is shown.
    virtual bool classificacaoConsumoVisivel() const = 0;

    virtual QString textoContaContabil() const = 0;
    virtual QString textoSolicitante() const = 0;
    // The delivery forecast: the date (null when the editor is empty) and the text it shows.
    virtual QDate dataPrevisaoEntrega() const = 0;
    virtual QString textoPrevisaoEntrega() const = 0;

    // Whether the editor can take the focus now (visible and enabled).
    virtual bool podeFocar(Campo campo) const = 0;
    virtual void focaCampo(Campo campo) = 0;

    // Looks the account code up as the screen's account check does and returns the accounting
    // row it keeps (possui_centro_custo, possui_objeto_custo, codigo_conta_contabil); an empty
    // record when there is none.
    virtual QSqlRecord verifica_conta_contabil(const QString& codigoEmpenho) = 0;
    // Runs the account editor's exit check; a refusal throws vorta::Abort after its message.
    virtual void executaSaidaContaContabil() = 0;
};

} // namespace vorta
