/*
 * Builds two detail screens, one for a batch header and one for a loose requisition, by binding
 * widgets field by field to a DataSource. Each constructor creates the widgets, binds them, lays
 * them out and ends in its own retranslateUi, which fills in the captions. The DataSource gets its
 * query later: FormShow attaches MainTable at each show and then lets the base go on. The row
 * labels are tied to their texts by position, so the constructor and retranslateUi must list them
 * in the same order.
 */
#include "DetalhesBasicos.h"

#include "DataSource.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "Query.h"

#include <QFormLayout>
#include <QLabel>

#include <iterator>

namespace vorta {

namespace {

// The widget belongs to its Qt parent, so callers keep plain pointers and delete nothing.
template <typename W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Works for any widget that has setDataSource and setDataField; the field name is resolved against
// whatever query the source holds later.
template <typename W> void bind(W* w, DataSource* source, const char* field) {
    w->setDataSource(source);
    w->setDataField(QString::fromLatin1(field));
}

} // namespace

// ---- batch header

DetalheLoteBasico::DetalheLoteBasico(QWidget* parent) : TF_DetailGrid5(parent) {
    setObjectName(QStringLiteral("F_SolicitacaoCompraLoteDetalhe"));
    resize(560, 430);
    dsMainTable = new DataSource(this);
    dsMainTable->setObjectName(QStringLiteral("dsMainTable"));

    QWidget* area = clientArea();
    txtLote = named<DbLabel>(area, "txtLote");
    txtEmpresa = named<DbLabel>(area, "txtEmpresa");
    edtData = named<DbDateEdit>(area, "edtData");
    edtDescricao = named<DbEdit>(area, "edtDescricao");
    edtDescricao->setCharCase(DbEdit::CharCase::Upper);
    rdgTipoSolicitacao = named<DbRadioGroup>(area, "rdgTipoSolicitacao");
    // The stored values pair by position with the captions set in retranslateUi: "1" goes with
    // Estoque and "2" with Aplicação Direta.
    rdgTipoSolicitacao->setValues({QStringLiteral("1"), QStringLiteral("2")});
    rdgTipoSolicitacao->setColumns(2);
    dbedtAlmoxarifado = named<DbEdit>(area, "dbedtAlmoxarifado");
    dbedtSolicitante = named<DbEdit>(area, "dbedtSolicitante");
    dbedtOrdemSErvico = named<DbEdit>(area, "dbedtOrdemSErvico");
    dbchkPrioridadeCompra = named<DbCheckBox>(area, "dbchkPrioridadeCompra");
    dbchkPrioridadeCompra->setValueChecked(QStringLiteral("1"));
    dbchkPrioridadeCompra->setValueUnchecked(QStringLiteral("0"));
    dbmmUsoInterno = named<DbMemo>(area, "dbmmUsoInterno");

    bind(txtLote, dsMainTable, "ID_SOLICITACAO_LOTE");
    bind(txtEmpresa, dsMainTable, "DESCRICAO_EMPRESA");
    bind(edtData, dsMainTable, "DATA_SOLICITACAO");
    bind(edtDescricao, dsMainTable, "DESCRICAO");
    bind(rdgTipoSolicitacao, dsMainTable, "TIPO");
    bind(dbedtAlmoxarifado, dsMainTable, "CODIGO_ALMOXARIFADO");
    bind(dbedtSolicitante, dsMainTable, "CODIGO_FUNCIONARIO");
    bind(dbedtOrdemSErvico, dsMainTable, "SEQUENCIAL_ORDEM_SERVICO");
    bind(dbchkPrioridadeCompra, dsMainTable, "PRIORIDADE");
    bind(dbmmUsoInterno, dsMainTable, "USO_INTERNO");

    auto* layout = new QFormLayout(area);
    // The order here must match the texts in retranslateUi, and both lists must fit the eight
    // slots of m_rotulos. The radio group and the check box carry their own captions, so they are
    // left out.
    QWidget* const campos[] = {txtLote,           txtEmpresa,        edtData,
                               edtDescricao,      dbedtAlmoxarifado, dbedtSolicitante,
                               dbedtOrdemSErvico, dbmmUsoInterno};
    for (int i = 0; i < int(std::size(campos)); ++i) {
        m_rotulos[i] = new QLabel(area);
        layout->addRow(m_rotulos[i], campos[i]);
    }
    // Row numbers count from 0. Inserting at 4 puts the radio group between Descrição (3) and
    // Almoxarifado, which moves to 5. Uso Interno has then moved from 7 to 8, so the next insert
    // at 8 puts the check box just above it. Swapping the two inserts would shift the result.
    layout->insertRow(4, rdgTipoSolicitacao);
    layout->insertRow(8, dbchkPrioridadeCompra);
    edtData->setFocus();

    // Comes last because it writes to the labels created above. The class is named since a virtual
    // call made in a constructor does not reach a further derived class anyway.
    DetalheLoteBasico::retranslateUi();
}

DetalheLoteBasico::~DetalheLoteBasico() = default;

void DetalheLoteBasico::retranslateUi() {
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Detalhe Solicitação de Compra "));
    const QString rotulos[] = {tr("Lote"),          tr("Empresa"),      tr("Data"),
                               tr("Descrição"),     tr("Almoxarifado"), tr("Solicitante"),
                               tr("Ordem Serviço"), tr("Uso Interno")};
    for (int i = 0; i < int(std::size(rotulos)); ++i)
        m_rotulos[i]->setText(rotulos[i]);
    rdgTipoSolicitacao->setTitle(tr("Tipo Solicitação"));
    // The order follows the values "1" and "2" given in the constructor.
    rdgTipoSolicitacao->setItems({tr("Estoque"), tr("Aplicação Direta")});
    dbchkPrioridadeCompra->setText(tr("Prioridade Compra"));
}

void DetalheLoteBasico::FormShow(QObject* Sender) {
    // Attached before the base's FormShow, so the bound widgets already have their query when the
    // base goes on.
    dsMainTable->setDataSet(MainTable);
    TF_DetailGrid5::FormShow(Sender);
}

// ---- loose requisition

DetalheSolicitacaoBasico::DetalheSolicitacaoBasico(QWidget* parent) : TF_DetailGrid2(parent) {
    setObjectName(QStringLiteral("F_Detalhe_Solicitacao_Compra_Usuario"));
    resize(560, 400);
    dsSolicitacao = new DataSource(this);
    dsSolicitacao->setObjectName(QStringLiteral("dsSolicitacao"));

    QWidget* area = clientArea();
    txtAno = named<DbLabel>(area, "txtAno");
    txtNumero = named<DbLabel>(area, "txtNumero");
    txtMaterial = named<DbLabel>(area, "txtMaterial");
    edtQuantidade = named<DbEdit>(area, "edtQuantidade");
    edtMarca = named<DbEdit>(area, "edtMarca");
    edtPrevisaoEntrega = named<DbDateEdit>(area, "edtPrevisaoEntrega");
    mmObservacao = named<DbMemo>(area, "mmObservacao");
    // The two memos have different limits: 1024 characters here and 250 for the internal note.
    mmObservacao->setMaxLength(1024);
    mmUsoInterno = named<DbMemo>(area, "mmUsoInterno");
    mmUsoInterno->setMaxLength(250);

    bind(txtAno, dsSolicitacao, "ANO_SOLICITACAO");
    bind(txtNumero, dsSolicitacao, "NUMERO_SOLICITACAO");
    bind(txtMaterial, dsSolicitacao, "MATERIAL");
    bind(edtQuantidade, dsSolicitacao, "QUANTIDADE");
    bind(edtMarca, dsSolicitacao, "MARCA");
    bind(edtPrevisaoEntrega, dsSolicitacao, "PREVISAO_ENTREGA");
    bind(mmObservacao, dsSolicitacao, "OBSERVACAO");
    bind(mmUsoInterno, dsSolicitacao, "USO_INTERNO");

    auto* layout = new QFormLayout(area);
    // As in the batch screen, position i here belongs to text i in retranslateUi. All eight
    // widgets take a label, so no rows are inserted afterwards.
    QWidget* const campos[] = {txtAno,   txtNumero,          txtMaterial,  edtQuantidade,
                               edtMarca, edtPrevisaoEntrega, mmObservacao, mmUsoInterno};
    for (int i = 0; i < int(std::size(campos)); ++i) {
        m_rotulos[i] = new QLabel(area);
        layout->addRow(m_rotulos[i], campos[i]);
    }
    edtQuantidade->setFocus();

    DetalheSolicitacaoBasico::retranslateUi();
}

DetalheSolicitacaoBasico::~DetalheSolicitacaoBasico() = default;

void DetalheSolicitacaoBasico::retranslateUi() {
    TF_DetailGrid2::retranslateUi();
    setWindowTitle(tr("Solicitação de Compra"));
    const QString rotulos[] = {tr("Ano"),        tr("Solicitação"), tr("Material"),
                               tr("Qtde"),       tr("Marca"),       tr("Prev. Entrega"),
                               tr("Observação"), tr("Uso Interno")};
    for (int i = 0; i < int(std::size(rotulos)); ++i)
        m_rotulos[i]->setText(rotulos[i]);
}

void DetalheSolicitacaoBasico::FormShow(QObject* Sender) {
    // The query can differ from one show to the next, so the source is pointed at the current one
    // each time.
    dsSolicitacao->setDataSet(MainTable);
    TF_DetailGrid2::FormShow(Sender);
}

} // namespace vorta
