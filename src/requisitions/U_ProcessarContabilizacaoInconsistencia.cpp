/*
 * Shows the inconsistencies of accounting postings in a grid and prints them as an A4 report, both
 * fed by one query. registerInconsistencyReport() gives the error form a factory; the adapter it
 * makes owns the form, rereads the table in reopen() and runs the form in showModal(). The
 * constructor builds query, grid and report before retranslateUi() fills in the captions. The
 * order of kColunas ties grid columns, printed headings and translated titles together by index.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "DatabaseAliases.h"
#include "QueryReportData.h"

#include "Application.h"
#include "DataSource.h"
#include "DbGrid.h"
#include "Query.h"
#include "Report.h"
#include "U_Erro.h"
#include "U_VORTA.h"
#include "WaitCursor.h"

#include <QFont>
#include <QHeaderView>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

namespace vorta {

namespace {

// Read whole: the table only ever holds what the last failed posting left.
const QString Q_InconsistenciaSql =
    QStringLiteral(R"(select i.*, substr(i.descricao_erro, 1, 250) descricao
  from vorta_fis.inconsistencia_contabilizacao i
 order by i.data, i.especie)");

QFont arial(int points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The module's short date format, whatever the language.
QString dataCurta(const QDateTime& moment) {
    // An invalid date gives an empty text.
    return moment.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// One column of the grid and of the print-out. Millimetres on an A4 page inside 6.35 mm
// margins (197.3 mm); the description takes what is left of both.
struct Coluna {
    const char* field;
    int gridWidth;
    double left;
    double width;
    Qt::Alignment alignment;
};

constexpr double kLarguraUtil = 210.0 - 2 * 6.35;
// Each printed column ends short of the next: CHAVE runs from 36 to 55 mm and ESPECIE starts at
// 58. The last gets 197.3 - 124 = 73.3 mm. A column added or moved here needs its title at the
// same index in retranslateUi().
const Coluna kColunas[] = {
    {"CODIGO_EMPRESA", 76, 0, 14, Qt::AlignRight},
    {"DATA", 74, 17, 18, Qt::AlignLeft},
    {"CHAVE", 69, 36, 19, Qt::AlignRight},
    {"ESPECIE", 126, 58, 30, Qt::AlignLeft},
    {"DOCUMENTO", 146, 90, 32, Qt::AlignLeft},
    {"DESCRICAO", 360, 124, kLarguraUtil - 124, Qt::AlignLeft},
};

// What the error form drives: the form for one CTB_ONLINE error, released with the adapter.
class InconsistenciaContabil : public InconsistencyReport {
public:
    InconsistenciaContabil() : m_form(makeScreen<TF_ProcessarContabilizacaoInconsistencia>()) {
        // The global is a QPointer: it does not own the form and turns null by itself when the
        // form is destroyed.
        F_ProcessarContabilizacaoInconsistencia = m_form.get();
    }

    bool reopen() override {
        WaitCursor hourglass;
        Query* query = m_form->Q_Inconsistencia;
        // The form's constructor has already opened the query, so it is closed first to have the
        // rows read afresh. The result is false when the table is empty.
        query->close();
        query->open();
        return !query->isEmpty();
    }

    void showModal() override { m_form->exec(); }

private:
    ScreenPtr<TF_ProcessarContabilizacaoInconsistencia> m_form;
};

} // namespace

QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

void registerInconsistencyReport() {
    // Only the factory is stored here. The form, whose constructor opens the query, is made when
    // the factory is called, so registering needs no database.
    TF_Erro::setInconsistencyReportFactory(
        [] { return std::make_unique<InconsistenciaContabil>(); });
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(885, 560);

    ToolButton1 = toolbar().addDivider(QStringLiteral("ToolButton1"));
    B_Imprime = toolbar().addButton(QStringLiteral("B_Imprime"));

    Q_Inconsistencia = new Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(DatabaseAliases::dataBase());
    Q_Inconsistencia->setSqlText(Q_InconsistenciaSql);
    DS_Inconsistencia = new DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    cxGrid1DBTableView1 = new DbGrid(clientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1DBTableView1);
    buildGrid();

    Relatorio = new Report(this);
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    buildRelatorio();

    connectGuarded(B_Imprime, &QAbstractButton::clicked, this,
                   [this] { B_ImprimeClick(B_Imprime); });

    // Named with its class because virtual dispatch does not reach derived classes from a
    // constructor. It must follow buildGrid() and buildRelatorio(), since it writes to the columns
    // and labels they create.
    TF_ProcessarContabilizacaoInconsistencia::retranslateUi();
    // Opened last, once the grid, the report and their captions are in place.
    Q_Inconsistencia->open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

// Adds the columns in kColunas order with empty captions; retranslateUi() sets those by index. The
// data source is connected after the columns exist, while the query is still closed.
void TF_ProcessarContabilizacaoInconsistencia::buildGrid() {
    DbGrid* grid = cxGrid1DBTableView1;
    for (const Coluna& c : kColunas) {
        GridColumn column = GridColumn::make(QString::fromLatin1(c.field), QString(), c.gridWidth);
        if (column.fieldName == QLatin1String("CODIGO_EMPRESA")) {
            // The footer under the company code counts rows, as a sum of codes would mean nothing.
            column.summary = GridColumn::Summary::Count;
            column.summaryFormat = QStringLiteral("Total:,0");
        } else if (column.fieldName == QLatin1String("DATA")) {
            column.displayFormat = QStringLiteral("dd/mm/yyyy");
        }
        grid->addColumn(column);
    }
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setFooterVisible(true);
    grid->setDataSource(DS_Inconsistencia);
}

// Page header with the title, company, period and column titles; one detail band per row
// with the whole error text, growing with it; page footer with the issue date and page.
void TF_ProcessarContabilizacaoInconsistencia::buildRelatorio() {
    Report& r = *Relatorio;
    // Margins go left, top, right, bottom. The side margins must agree with the 6.35 in
    // kLarguraUtil, or the description column no longer ends at the right edge of the printable
    // area.
    r.setPageSetup(
        PageSetup(PageSetup::Paper::A4, QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 19.05)));
    r.setDefaultFont(arial(8));
    // The report reads the grid's own query, so the two share one result set.
    r.setData(std::make_unique<QueryReportData>(Q_Inconsistencia));
    r.setBeforePrint([this](Report& sender) { RelatorioBeforePrint(&sender); });
    const double width = r.printableWidthMm();
    const auto regua = [width](ReportBand& band, double top) {
        band.add<ReportShape>(QRectF(0, top, width, 0), ReportShape::Kind::HorizontalLine);
    };

    // The header has rules at 12, 29 and 36 mm. The column titles, added in the loop below, take
    // 30.5 to 35 mm, between the last two.
    ReportBand& header = r.pageHeader();
    header.setHeight(38.1);
    m_titulo = header.add<ReportLabel>(QRectF(0, 2, width - 2, 8), QString());
    m_titulo->setFont(arial(14, true));
    m_titulo->setAlignment(Qt::AlignRight | Qt::AlignTop);
    regua(header, 12);
    const auto rotulo = [&header](double left, double top, double w) {
        auto* label = header.add<ReportLabel>(QRectF(left, top, w, 5), QString());
        label->setFont(arial(9, false, true));
        return label;
    };
    m_rotuloEmpresa = rotulo(0, 15, 17);
    QRLEmpresa = rotulo(17, 15, width - 17);
    QRLEmpresa->setName(QStringLiteral("QRLEmpresa"));
    m_rotuloPeriodo = rotulo(0, 21, 17);
    QRLPeriodo = rotulo(17, 21, width - 17);
    QRLPeriodo->setName(QStringLiteral("QRLPeriodo"));
    regua(header, 29);
    regua(header, 36);

    ReportBand& detail = r.detail();
    detail.setHeight(3.7);
    for (const Coluna& c : kColunas) {
        auto* titulo = header.add<ReportLabel>(QRectF(c.left, 30.5, c.width, 4.5), QString());
        titulo->setAlignment(c.alignment | Qt::AlignVCenter);
        // Appended in kColunas order, which retranslateUi() relies on when it sets the titles by
        // index.
        m_titulosColunas.append(titulo);

        const QString field = QString::fromLatin1(c.field);
        // The grid's description is cut; on paper the whole error text prints.
        const bool memo = field == QLatin1String("DESCRICAO");
        auto* texto = detail.add<ReportField>(QRectF(c.left, 0.1, c.width, 3.5),
                                              memo ? QStringLiteral("DESCRICAO_ERRO") : field);
        texto->setAlignment(c.alignment | Qt::AlignTop);
        if (memo) {
            texto->setWordWrap(true);
            texto->setStretch(true);
        } else if (field == QLatin1String("DATA")) {
            texto->setFormatter([](const QVariant& value) {
                // A null date prints blank.
                return value.isNull() ? QString() : dataCurta(value.toDateTime());
            });
        }
    }

    ReportBand& footer = r.pageFooter();
    footer.setHeight(5);
    regua(footer, 0.3);
    // The maker's signature: the same in every language.
    footer
        .add<ReportLabel>(QRectF(0, 0.8, 80, 4),
                          QStringLiteral("Vorta - Sistemas Corporativos - RB"))
        ->setFont(arial(9));
    m_rotuloEmissao = footer.add<ReportLabel>(QRectF(112, 0.8, 16, 4), QString());
    m_rotuloEmissao->setFont(arial(9));
    m_rotuloEmissao->setAlignment(Qt::AlignRight | Qt::AlignTop);
    footer.add<ReportSystemDate>(QRectF(129, 0.8, 22, 4), QStringLiteral("dd/MM/yyyy"))
        ->setFont(arial(9));
    // The caption is aligned right so that it sits against the number: with a width of 197.3 mm it
    // ends at 183.3 and the number starts at 184.3.
    m_rotuloPagina = footer.add<ReportLabel>(QRectF(width - 26, 0.8, 12, 4), QString());
    m_rotuloPagina->setFont(arial(9));
    m_rotuloPagina->setAlignment(Qt::AlignRight | Qt::AlignTop);
    footer.add<ReportPageNumber>(QRectF(width - 13, 0.8, 13, 4))->setFont(arial(9));
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi() {
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));

    // Same order and count as kColunas: the loop uses one index for the grid column and the
    // printed title, and a seventh title without a seventh column would run past the end of
    // m_titulosColunas.
    const QString titulos[] = {tr("Empresa"), tr("Data"),      tr("Chave"),
                               tr("Espécie"), tr("Documento"), tr("Descrição")};
    for (int i = 0; i < int(std::size(titulos)); ++i) {
        cxGrid1DBTableView1->setColumnCaption(i, titulos[i]);
        m_titulosColunas[i]->setText(titulos[i]);
    }
    m_titulo->setText(tr("Relação Inconsistências Contabilização"));
    m_rotuloEmpresa->setText(tr("Empresa:"));
    m_rotuloPeriodo->setText(tr("Período:"));
    m_rotuloEmissao->setText(tr("Emissão:"));
    m_rotuloPagina->setText(tr("Pag.:"));
    // Taken from the title label after its text is set, so the document title follows the language
    // too.
    Relatorio->setDocumentTitle(m_titulo->text(ReportContext()));
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender) {
    TF_Single_Form5::FormCreate(Sender);
    // Company and period are kept as text here and only copied to the report when it prints.
    sEmpresaContabil = NomeEmpresa(double(EmpresaAtual()));
    // Both ends are the server's current day, not the workstation's.
    sPeriodoContabil =
        dataCurta(DataHoraServidor()) + QStringLiteral(" a ") + dataCurta(DataHoraServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    WaitCursor hourglass;
    // Without an output file the report goes to the default printer; with one it is written there
    // as PDF.
    if (m_outputFile.isEmpty())
        Relatorio->printToDefaultPrinter();
    else
        Relatorio->printToPdf(m_outputFile);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject*) {
    // buildRelatorio() creates these two labels empty and retranslateUi() leaves them alone, so
    // this handler, run before printing, is what fills them.
    QRLEmpresa->setText(sEmpresaContabil);
    QRLPeriodo->setText(sPeriodoContabil);
}

} // namespace vorta
