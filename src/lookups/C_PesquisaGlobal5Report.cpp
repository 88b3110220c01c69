/*
 * Runs a lookup dialog whose settings the caller puts in parametrosPesquisa, with an optional
 * active/inactive filter and optional ticking of several rows. Open copies the settings it needs
 * later, opens the statement, binds its fields to grid columns created once in the constructor,
 * and shows the dialog. FormShow queues a first search, and each search starts again from the
 * copied statement. The ticks are values of the SEL field held in the query's cache, which Open
 * reads after confirmation. The settings are reset when a call ends, so they must be filled before
 * each Open.
 */
#include "C_PesquisaGlobal5Report.h"

#include "Application.h"
#include "DbGrid.h"
#include "Dialogs.h"
#include "PesquisaSearchBar.h"
#include "PesquisaSql.h"
#include "Query.h"
#include "SingleForm.h"
#include "UpdateSql.h"
#include "WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorta {

namespace {

// The caller's statement as a derived table, with the marker lines of the search.
const char* const kBaseHead = R"(SELECT T.*  FROM ()";
// Closes the parenthesis that kBaseHead opens: a caller's "SELECT a FROM b" ends up between
// "SELECT T.* FROM (" and ") T", so conditions added later apply to its output columns.
const char* const kBaseTail = R"() T )";

// The tick field. With multiple selection the statement has to supply a column of this name, since
// the ticks are written to it and read from it.
const QString kSel = QStringLiteral("SEL");
const QString kAtivo = QStringLiteral("ATIVO");

// The selected row of the grid (white on this dark blue) is painted by the grid itself.
const QColor kInactiveText = Qt::red;

// The button refuses focus, so clicking it leaves the keyboard where it was.
QToolButton* glyphButton(const QString& name, const QString& glyph, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setText(glyph);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : PesquisaBarDialog(QStringLiteral("cxGrid1DBTableView1"), PesquisaSql::operators(),
                        PesquisaSearchBar::CaseButtons::Right, QStringLiteral("B_Localiza"),
                        parent),
      UPD_Query(new vorta::UpdateSql(this)), pnlAtivo(new QFrame(this)),
      chkAtivos(new QCheckBox(pnlAtivo)), chkInativos(new QCheckBox(pnlAtivo)),
      pnlMultiplasSelecao(new QFrame(this)), B_Localiza(searchButton()) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    B_Localiza->setEnabled(false);

    // Ticks live in the client cache only: the update set writes nothing.
    UPD_Query->setObjectName(QStringLiteral("UPD_Query"));
    StatementMarkers::setCommentOnly(*UPD_Query, QStringLiteral("/* as marcas ficam no cache */"));
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UPD_Query);

    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkAtivos->setChecked(true);
    auto* situations = new QHBoxLayout(pnlAtivo);
    situations->setContentsMargins(6, 0, 6, 4);
    situations->addWidget(chkAtivos);
    situations->addWidget(chkInativos);
    situations->addStretch(1);
    // Placed right after the search bar in the layout, whatever else the base class has put there.
    mainLayout()->insertWidget(mainLayout()->indexOf(Panel1) + 1, pnlAtivo);

    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos =
        glyphButton(QStringLiteral("b_SelecionarTodos"), QStringLiteral("☑"), pnlMultiplasSelecao);
    b_DesmarcarTodos =
        glyphButton(QStringLiteral("b_DesmarcarTodos"), QStringLiteral("☐"), pnlMultiplasSelecao);
    b_InverterSelecao =
        glyphButton(QStringLiteral("b_InverterSelecao"), QStringLiteral("⇆"), pnlMultiplasSelecao);
    auto* selection = new QHBoxLayout(pnlMultiplasSelecao);
    selection->setContentsMargins(4, 2, 4, 2);
    selection->addWidget(b_SelecionarTodos);
    selection->addWidget(b_DesmarcarTodos);
    selection->addWidget(b_InverterSelecao);
    selection->addStretch(1);
    mainLayout()->addWidget(pnlMultiplasSelecao);

    // Fixed grid positions, bound to the statement's fields by Open.
    GridColumn check;
    // The tick column is added first and so takes position 0; the data columns follow from 1 to
    // LastDataColumn, and the active-flag column comes last. Open and bindColumn rely on this
    // order.
    check.kind = GridColumn::Kind::CheckBox;
    check.readOnly = false;
    check.width = 41;
    DBGrid1->addColumn(check);
    for (int i = 1; i <= LastDataColumn; ++i) {
        GridColumn dataColumn;
        dataColumn.width = i == 1 ? 80 : 100;
        dataColumn.visible = false;
        DBGrid1->addColumn(dataColumn);
    }
    GridColumn active;
    // Stays hidden: it only carries the name of the flag field, which the row painting looks up.
    active.visible = false;
    DBGrid1->addColumn(active);
    DBGrid1->horizontalHeader()->setMinimumSectionSize(41);
    DBGrid1->setCellStyleHook([this](int row, int column, CellStyle& style) {
        cxGrid1DBTableView1CustomDrawCell(row, column, style);
    });

    using Self = TF_PesquisaGlobal5Report;
    connectGuarded(B_Localiza, &QToolButton::clicked, this, &Self::B_LocalizaClick);
    connectGuarded(Word_Search, &QLineEdit::textChanged, this, &Self::Word_SearchChange);
    // Uses clicked, which Qt emits for the user's action and not for setChecked, so resetting the
    // boxes in FormShow starts no extra search.
    connectGuarded(chkAtivos, &QCheckBox::clicked, this, &Self::chkAtivosClick);
    connectGuarded(chkInativos, &QCheckBox::clicked, this, &Self::chkInativosClick);
    connectGuarded(DBGrid1, &DbGrid::cellDoubleClicked, this, &Self::cxGrid1DBTableView1DblClick);
    connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, &Self::b_SelecionarTodosClick);
    connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, &Self::b_DesmarcarTodosClick);
    connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, &Self::b_InverterSelecaoClick);

    resize(526, 380);
    retranslateUi();
    FormCreate();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::FormCreate() {
    // Puts the settings back to their defaults. Besides the constructor, this runs after a
    // confirmed call, a cancelled one and a failed one, so nothing leaks into the next Open.
    parametrosPesquisa = TParametrosPesquisa{};
}

void TF_PesquisaGlobal5Report::bindColumn(int position, const QString& fieldName) {
    // The column is read, changed and written back, so its width, kind and visibility survive the
    // new binding. The tick column also keeps its caption.
    GridColumn c = DBGrid1->column(position);
    c.fieldName = fieldName;
    if (position != SelectionColumn)
        c.caption = PesquisaSql::columnCaption(fieldName);
    DBGrid1->setColumn(position, c);
}

bool TF_PesquisaGlobal5Report::activeFilterShown() const {
    // Asks for isHidden and not isVisible, because a child of a dialog not yet on screen is never
    // visible, even when it is meant to be shown.
    return !pnlAtivo->isHidden();
}

void TF_PesquisaGlobal5Report::openBaseStatement() {
    openWithValues(StatementMarkers::derivedTable(m_sql, QString::fromLatin1(kBaseHead),
                                                  QString::fromLatin1(kBaseTail)),
                   m_sql, m_values);
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> result;
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multiple = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multiple);
        DBGrid1->setColumnVisible(SelectionColumn, multiple);

        // A statement that speaks of ATIVO anywhere gets the active filter on that column.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(kAtivo))
            p.nomeCampoAtivo = kAtivo;
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        bindColumn(ActiveColumn, p.nomeCampoAtivo);
        if (!p.nomeCampoAtivo.isEmpty()) {
            chkAtivos->setVisible(!p.EscondeCheckAtivoInativo);
            chkInativos->setVisible(!p.EscondeCheckAtivoInativo);
        }
        // Later searches read these copies through openBaseStatement and B_LocalizaClick.
        m_sql = p.Sql;
        m_values = p.Valores;
        m_activeField = p.nomeCampoAtivo;

        openBaseStatement();
        showSearchBar(true);

        const QStringList names = Query->fieldNames();
        ComboBox1->clear();
        int activeItem = -1;
        int selItem = -1;
        // Drops the bindings left by the previous call, whose statement may have had more fields.
        // With multiple selection, position 0 is bound to the first field below.
        for (int i = multiple ? 1 : 0; i <= LastDataColumn; ++i)
            bindColumn(i, QString());
        for (int i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            ComboBox1->addItem(PesquisaSql::columnCaption(name), name);
            // The member is compared as given: a lower-case name still filters and paints,
            // but stays in the search list.
            if (name.toUpper() == p.nomeCampoAtivo)
                activeItem = i;
            // With multiple selection, the fields SEL, CODE, NAME go to positions 0, 1, 2, so SEL
            // has to come first to land on the tick column. Otherwise CODE, NAME go to 1, 2 and
            // position 0 stays unbound. A field beyond LastDataColumn can still be searched but
            // has no column.
            const int position = multiple ? i : i + 1;
            if (multiple && name.toUpper() == kSel)
                selItem = i;
            if (position <= LastDataColumn)
                bindColumn(position, name);
        }

        if (activeItem >= 0) {
            ComboBox1->removeItem(activeItem);
            // Removing an earlier item moves SEL up by one: with the flag at 0 and SEL at 1, SEL
            // is now at 0.
            if (selItem > activeItem)
                --selItem;
        }
        // SEL is still counted here. For SEL, CODE, NAME, ATIVO the list holds 3 items, so columns
        // 1 and 2 show; for CODE, NAME, ATIVO it holds 2, giving 3 and the same two columns. The
        // flag stays out of sight when it is the last field selected.
        const int shown = multiple ? ComboBox1->count() : ComboBox1->count() + 1;
        for (int i = 1; i <= LastDataColumn; ++i)
            DBGrid1->setColumnVisible(i, i < shown);
        if (multiple)
            DBGrid1->setColumnCaption(SelectionColumn, QString());

        if (ComboBox1->count() > 3) {
            DBGrid1->horizontalHeader()->setStretchLastSection(false);
            DBGrid1->resizeColumnsToContents();
        } else {
            DBGrid1->horizontalHeader()->setStretchLastSection(true);
        }

        // SEL leaves only after the counts above have used it, and before the preselection.
        // DefaultField therefore counts the remaining items: for SEL, CODE, NAME the value 1 means
        // CODE.
        if (selItem >= 0)
            ComboBox1->removeItem(selItem);
        ComboBox1->setCurrentIndex(p.DefaultField - 1);
        ComboBox2->setCurrentIndex(p.DefaultOperator - 1);
        Tag = 1;

        centreOnScreen();

        if (exec() == ModalResult::Ok) {
            result = QStringList();
            const auto allFields = [&] {
                for (int i = 0; i < Query->fieldCount(); ++i)
                    result->append(Query->field(i).asString());
            };
            if (multiple) {
                Query->first();
                // A lone row is returned whole, ticked or not; with several rows the list holds
                // one value per ticked row. The caller has to expect both shapes.
                if (Query->recordCount() == 1) {
                    allFields();
                } else {
                    const Field& sel = Query->fieldByName(kSel);
                    // ResultField is used unshifted, so it counts from 0 here, unlike in the other
                    // lookup dialogs, which subtract 1.
                    const Field& wanted = Query->field(p.ResultField);
                    for (; !Query->isEof(); Query->next()) {
                        // Only the value 1 counts as ticked, and no ticked row gives an empty
                        // list, which differs from the missing list of a cancelled call.
                        if (sel.asInteger() == 1)
                            result->append(wanted.asString());
                    }
                }
            } else {
                allFields();
            }
            // Comes after the rows are read, because p refers to the very settings that are reset
            // here.
            FormCreate();
        }
        Query->close();
    } catch (...) {
        // Open is quiet about its own failures: the caller gets no list, or the part built.
        FormCreate();
        // A failure while closing is swallowed as well, so it cannot replace the result already
        // decided.
        try {
            Query->close();
        } catch (...) {
        }
    }
    return result;
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    // Checked before the query is touched, so the rows on screen stay as they were when the search
    // is refused.
    if (activeFilterShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        // The message is the system's own, in Portuguese whatever the language.
        Dialogs::messageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                            Dialogs::Kind::Information, Dialogs::Buttons::Ok);
        throw Abort();
    }
    // Every search starts from the caller's statement: earlier conditions and ticks go.
    openBaseStatement();
    const WaitCursor hourglass;
    prepareSearch(*Panel1);
    // With both boxes ticked no condition is needed. With only chkInativos ticked the line
    // compares the flag with 0. It begins with AND, so it has to follow the condition written by
    // prepareSearch.
    if (activeFilterShown() && chkAtivos->isChecked() != chkInativos->isChecked()) {
        // The flag column named by the caller or found by Open, as the query spells it.
        const Field& active = Query->fieldByName(m_activeField);
        Query->sql() << QStringLiteral("AND %1 = %2")
                            .arg(StatementMarkers::quoteIdentifier(active.name()),
                                 chkAtivos->isChecked() ? QStringLiteral("1")
                                                        : QStringLiteral("0"));
    }
    Query->close();
    Query->open();
    pickSingleHit();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::chkAtivosClick() {
    // Calls the search directly, so it also runs with an empty search box, when B_Localiza is
    // disabled.
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (!Query->isActive() || Query->isEmpty())
        return;
    // The double-clicked row is ticked before confirming, so it joins the rows already ticked in
    // what Open returns.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->edit();
        Query->fieldByName(kSel).setValue(1);
        Query->post();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5Report::setSelection(int (*valueOf)(qlonglong)) {
    if (!Query->isActive() || Query->isEmpty())
        return;
    const Bookmark current = Query->bookmark();
    Query->disableControls();
    // Re-enables the controls on the way out even if an edit throws. It is destroyed after
    // gotoBookmark, so the grid is released with the original row current again.
    struct Enable {
        vorta::Query* query;
        ~Enable() { query->enableControls(); }
    } enable{Query};
    Query->first();
    while (!Query->isEof()) {
        if (!Query->isActive())
            Query->open();
        Query->edit();
        Field& sel = Query->fieldByName(kSel);
        // The new value is worked out from the old one row by row, which lets one loop serve
        // selecting, clearing and inverting.
        sel.setValue(valueOf(sel.asInteger()));
        Query->post();
        Query->next();
    }
    Query->gotoBookmark(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    setSelection([](qlonglong) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    setSelection([](qlonglong) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    // Any value other than 0 becomes 0, so inverting leaves just 0 and 1 in the field.
    setSelection([](qlonglong old) { return old == 0 ? 1 : 0; });
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row, int,
                                                                 CellStyle& style) const {
    if (!activeFilterShown()) {
        style.foreground = Qt::black;
        return;
    }
    const Field* active = Query->findField(DBGrid1->fieldNameOf(ActiveColumn));
    // Reads the painted row by its number and not through the current record, so painting does not
    // move the cursor. The column is ignored: a whole row takes one colour, and a missing or empty
    // flag paints like an inactive one.
    const QString flag = active ? Query->displayTextAt(row, active->index()) : QString();
    style.foreground = flag == QLatin1String("1") ? QColor(Qt::black) : kInactiveText;
}

void TF_PesquisaGlobal5Report::FormShow() {
    focusForTyping(Tag == 1);
    // The same instance serves call after call, so the boxes are set back to active only before
    // the queued search reads them.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The first search runs once the dialog is up, so that a single hit can close it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The queued call does not pass through connectGuarded, so guard takes its place for
            // what the search throws, such as Abort. The visibility test skips the search if the
            // dialog has closed meanwhile.
            guard([this] {
                if (isVisible())
                    B_LocalizaClick();
            });
        },
        Qt::QueuedConnection);
}

void TF_PesquisaGlobal5Report::FormCloseQuery(int modalResult) {
    // After OK the settings must survive, because Open still reads them once exec returns; Open
    // then resets them itself.
    if (modalResult != ModalResult::Ok)
        FormCreate();
}

void TF_PesquisaGlobal5Report::done(int result) {
    guard([&] { FormCloseQuery(result); });
    PesquisaDialog::done(result);
}

void TF_PesquisaGlobal5Report::retranslateUi() {
    PesquisaBarDialog::retranslateUi();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
}

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report() {
    return SingleForm<TF_PesquisaGlobal5Report>::get();
}

TF_PesquisaGlobal5Report* createF_PesquisaGlobal5Report() {
    return SingleForm<TF_PesquisaGlobal5Report>::create();
}

void destroyF_PesquisaGlobal5Report() {
    SingleForm<TF_PesquisaGlobal5Report>::destroy();
}

} // namespace vorta
