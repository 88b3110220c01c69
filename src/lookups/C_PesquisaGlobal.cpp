/*
 * Runs a modal lookup over a statement the caller has written into Query and hands back the
 * confirmed row. Open binds the caller's values and starts the dialog; FormShow sets up the search
 * bar and opens the query; a search rebinds :WordSearch and reopens it; a title click rewrites the
 * sort. These steps share Query, so its text and its parameter values have to stay in step.
 * ResultField and WordSearch must be set before Open, because Open and FormShow read them. The
 * confirmed row is copied into Results, which GetResults reads afterwards.
 */
#include "C_PesquisaGlobal.h"

#include "Application.h"
#include "DatabaseError.h"
#include "DbGrid.h"
#include "Dialogs.h"
#include "Query.h"
#include "SingleForm.h"
#include "WaitCursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorta {

namespace {

const QString kWordSearch = QStringLiteral("WordSearch");

// Every "LIKE :WordSearch" of the statement with its escape clause: the pattern escapes '%',
// '_' and '\\', which SQLite only honours when told.
QString withLikeEscape(const QString& text) {
    // The lookahead skips a LIKE that already has its ESCAPE clause, so passing the same statement
    // through again adds nothing.
    static const QRegularExpression like(
        QStringLiteral("\\bLIKE\\s+:WordSearch\\b(?!\\s*ESCAPE\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    // Match ends are kept last first, so that an insertion leaves the remaining offsets valid.
    // With matches ending at 40 and 90, the clause goes in at 90 and then at 40; the other way
    // round, 90 would point into shifted text.
    QList<qsizetype> ends;
    for (auto it = like.globalMatch(text); it.hasNext();)
        ends.prepend(it.next().capturedEnd());
    for (const qsizetype end : std::as_const(ends))
        out.insert(end, QLatin1Char(' ') + SqlCompare::likeEscape());
    return out;
}

// The SQL comment marks a sort written by sortedStatement, which later looks for exactly this
// text, case included, to tell that the column is already ascending.
const QString kAscending = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescending = QStringLiteral(" DESC /* ORDER DESC */");

// Takes off one line break at most. The CR LF pair is tested first, since the LF test alone would
// leave the CR behind.
QString withoutFinalLineBreak(QString text) {
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The statement sorted by COLUMN (already quoted): its own sort goes, its condition stays,
// and a second click on the same title turns the order round.
QString sortedStatement(const QString& text, const QString& column) {
    // Keywords are located in a lower-cased copy, while the pieces are cut from the original so
    // that names and literals keep their case.
    const QString lower = text.toLower();
    // Both are the first occurrences in plain text, so the statement is expected to be a flat
    // SELECT whose first "where" and "order by" are its own clauses.
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype order = lower.indexOf(QLatin1String("order by"));
    const qsizetype headEnd = where >= 0 ? where : (order >= 0 ? order : text.size());
    QString statement = withoutFinalLineBreak(text.left(headEnd));
    if (where >= 0) {
        // Skips the five letters of "where" and one separator. In "select * from T where A = 1
        // order by B" the condition runs from there up to "order" and is trimmed to "A = 1".
        const qsizetype from = where + 6;
        const qsizetype to = order > where ? order : text.size();
        QString condition = text.mid(from, std::max<qsizetype>(0, to - from));
        if (to == text.size())
            condition = withoutFinalLineBreak(condition);
        statement += QStringLiteral(" where ") + condition.trimmed();
    }
    QString orderPart;
    if (order >= 0)
        orderPart = withoutFinalLineBreak(text.mid(order + 9));
    const bool ascending = text.contains(QStringLiteral(" order by ") + column + kAscending);
    if (orderPart != column)
        statement += QStringLiteral(" order by ") + column + (ascending ? kDescending : kAscending);
    return statement;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : PesquisaDialog(QStringLiteral("DBGrid1"), parent), Panel1(new QFrame(this)),
      Word_Search(new QLineEdit(Panel1)), Label1(new QLabel(Panel1)),
      RadioConteudo(new QRadioButton(Panel1)), RadioIniciado(new QRadioButton(Panel1)),
      RadioFinalizado(new QRadioButton(Panel1)), PopupMenu2(new QMenu(this)) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    addToolDivider();
    B_Pesquisa = addToolButton(QStringLiteral("B_Pesquisa"));

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    // The radio buttons share Panel1 as parent, so Qt keeps them exclusive. FormShow leaves the
    // choice alone, so the last mode used carries over to the next call on the same instance.
    RadioConteudo->setChecked(true);
    auto* bar = new QVBoxLayout(Panel1);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(Word_Search);
    auto* modes = new QHBoxLayout;
    modes->addWidget(Label1);
    modes->addWidget(RadioConteudo);
    modes->addWidget(RadioIniciado);
    modes->addWidget(RadioFinalizado);
    modes->addStretch(1);
    bar->addLayout(modes);
    addBar(Panel1);

    // Enter anywhere in the search bar is its popup item.
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pesquisar2 = new QAction(PopupMenu2);
    Pesquisar2->setObjectName(QStringLiteral("Pesquisar2"));
    Pesquisar2->setShortcut(QKeySequence(Qt::Key_Return));
    PopupMenu2->addAction(Pesquisar2);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu2->popup(Panel1->mapToGlobal(pos)); });
    for (QWidget* w : std::initializer_list<QWidget*>{Word_Search, RadioConteudo, RadioIniciado,
                                                      RadioFinalizado}) {
        takeEnterKey(w, [this](QKeyEvent*) { Pesquisar2Click(); });
    }

    // A virtual method connected by member pointer is still dispatched virtually, so a subclass's
    // B_PesquisaClick serves the button too.
    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    connectGuarded(Pesquisar1, &QAction::triggered, this, &TF_PesquisaGlobal::Pesquisar1Click);
    connectGuarded(Pesquisar2, &QAction::triggered, this, &TF_PesquisaGlobal::Pesquisar2Click);
    connectGuarded(DBGrid1, &DbGrid::cellDoubleClicked, this, &TF_PesquisaGlobal::DBGrid1DblClick);
    connectGuarded(DBGrid1, &DbGrid::titleClicked, this,
                   [this](const QString&, int column) { DBGrid1TitleClick(column); });
    Query->afterOpen.connect([this](vorta::Query&) { QueryAfterOpen(); });

    resize(540, 438);
    // Comes last because it sets texts on B_Pesquisa and Pesquisar2, which must exist by then.
    retranslateUi();
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QVariant TF_PesquisaGlobal::Open(const QVariantMap& Values) {
    // Refused before the statement or its parameters are touched. The comparison ignores case, so
    // "wordsearch" is turned down as well.
    for (auto it = Values.cbegin(); it != Values.cend(); ++it) {
        if (it.key().compare(kWordSearch, Qt::CaseInsensitive) == 0)
            throw Error(tr("O parâmetro '%1' é da própria pesquisa.").arg(it.key()));
    }
    if (WordSearch)
        Query->setSqlText(withLikeEscape(Query->sqlText()));
    SqlCompare::bindValues(Query->params(), Values);
    QVariant result;
    // The callback copies the confirmed row out of Query. When it does not run, the result stays a
    // null QVariant and Results keeps the row of an earlier call.
    execThenClose([&] {
        result = Query->field(ResultField - 1).value();
        Results.clear();
        for (int i = 0; i < Query->fieldCount(); ++i)
            Results.append(Query->field(i).value());
    });
    return result;
}

// QList::value gives a default QVariant for an index outside the list, so 0 or a number past the
// last column reads as null.
QVariant TF_PesquisaGlobal::GetResults(int index) const {
    return Results.value(index - 1);
}

QString TF_PesquisaGlobal::searchPattern() const {
    const QString text = PesquisaSql::trimmed(PesquisaSql::asciiUpper(Word_Search->text()));
    using C = SqlCompare::Comparison;
    if (RadioIniciado->isChecked())
        return SqlCompare::likePattern(C::StartsWith, text);
    if (RadioFinalizado->isChecked())
        return SqlCompare::likePattern(C::EndsWith, text);
    // Contains is the fallback, so it also applies if no radio button is checked.
    return SqlCompare::likePattern(C::Contains, text);
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    const WaitCursor hourglass;
    // Rebinds before the close and reopen, so that the new run of the statement sees the new
    // pattern. The caller's other parameters are not touched.
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(searchPattern());
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::Pesquisar1Click() {
    B_PesquisaClick();
}

void TF_PesquisaGlobal::Pesquisar2Click() {
    B_PesquisaClick();
    // Unlike Pesquisar1Click, moves on to the grid, so the user can walk through the hits with the
    // keyboard.
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1DblClick() {
    B_OK->click();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    // Not const as in B_PesquisaClick, because the error path below has to call restore().
    WaitCursor hourglass;
    // The column name comes from the query's own fields, quoted: nothing else of the grid
    // reaches the statement.
    const Field* field = Query->findField(DBGrid1->fieldNameOf(column));
    if (!field)
        return;
    const QString previous = Query->sqlText();
    // A copy, not a reference: the new text gets its values back from here by name, and the error
    // path needs the same values a second time.
    const Params values = Query->params();
    Query->setSqlText(sortedStatement(previous, StatementMarkers::quoteIdentifier(field->name())));
    for (Param& p : Query->params()) {
        if (const Param* saved = values.find(p.name()))
            p.setValue(saved->value());
    }
    try {
        Query->close();
        Query->open();
    } catch (const Error&) {
        // The normal cursor returns before the message, which waits for the user.
        hourglass.restore();
        // The message is the system's own, in Portuguese whatever the language.
        Dialogs::messageDlg(QStringLiteral("Erro no filtro!"), Dialogs::Kind::Error,
                            Dialogs::Buttons::Ok);
        // Puts back the text and values that worked before the click and reopens, so the grid
        // shows rows again. Abort then ends the click after the user has been told.
        Query->setSqlText(previous);
        for (Param& p : Query->params()) {
            if (const Param* saved = values.find(p.name()))
                p.setValue(saved->value());
        }
        Query->close();
        Query->open();
        throw Abort();
    }
}

void TF_PesquisaGlobal::QueryAfterOpen() {
    showFieldsInGrid();
}

void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->setEnabled(WordSearch);
    B_Pesquisa->setVisible(WordSearch);
    // Cleared before searchPattern is called below, so the first run is bound to the pattern of an
    // empty text, not to the last word typed.
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        Query->paramByName(QStringLiteral("WordSearch")).setAsString(searchPattern());
    } else {
        Panel1->hide();
    }
    // The statement is run afresh at each showing, with or without the search bar.
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::retranslateUi() {
    retranslateBase();
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    Pesquisar2->setText(tr("&Localizar"));
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioConteudo->setText(tr("Conteúdo"));
    RadioConteudo->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioIniciado->setText(tr("Iniciado por"));
    RadioIniciado->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado->setText(tr("Finalizado por"));
    RadioFinalizado->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
}

// The accessor, the creator and the destroyer use the same SingleForm instantiation, so they act
// on one shared dialog.
TF_PesquisaGlobal* F_PesquisaGlobal() {
    return SingleForm<TF_PesquisaGlobal>::get();
}

TF_PesquisaGlobal* createF_PesquisaGlobal() {
    return SingleForm<TF_PesquisaGlobal>::create();
}

void destroyF_PesquisaGlobal() {
    SingleForm<TF_PesquisaGlobal>::destroy();
}

} // namespace vorta
