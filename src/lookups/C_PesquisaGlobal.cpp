/*
 * Runs a lookup dialog over a statement the caller has already written into Query and hands back
 * one column of the confirmed row. Open adjusts the statement and binds the caller's values,
 * FormShow runs it, and the search button or a title click runs it again with a new pattern or a
 * new sort. Query is the state these steps share, so its text and parameters carry over from one
 * to the next. QueryAfterOpen lays out the grid once the query has opened.
 */
#include "C_PesquisaGlobal.h"

#include "Application.h"
#include "DatabaseError.h"
#include "DbGrid.h"
#include "Dialogs.h"
#include "PesquisaSearchBar.h"
#include "Query.h"
#include "SingleForm.h"
#include "WaitCursor.h"

#include <QAction>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

namespace vorta {

namespace {

const QString kWordSearch = QStringLiteral("WordSearch");

// Every "LIKE :WordSearch" of the statement with its escape clause: the pattern escapes '%',
// '_' and '\\', which SQLite only honours when told.
QString withLikeEscape(const QString& text) {
    // The lookahead skips a pattern that already has its ESCAPE clause, so taking the same
    // statement through Open twice adds nothing the second time.
    static const QRegularExpression like(
        QStringLiteral("\\bLIKE\\s+:WordSearch\\b(?!\\s*ESCAPE\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    // The match ends are stored last first, because each insertion shifts the text behind it and
    // would spoil the later offsets. In "a LIKE :WordSearch" the clause goes in at offset 18.
    QList<qsizetype> ends;
    for (auto it = like.globalMatch(text); it.hasNext();)
        ends.prepend(it.next().capturedEnd());
    for (const qsizetype end : std::as_const(ends))
        out.insert(end, QLatin1Char(' ') + SqlCompare::likeEscape());
    return out;
}

// The SQL comment is a marker: sortedStatement looks for it to tell its own ascending sort from
// one the caller wrote.
const QString kAscending = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescending = QStringLiteral(" DESC /* ORDER DESC */");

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
    const QString lower = text.toLower();
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype order = lower.indexOf(QLatin1String("order by"));
    const qsizetype headEnd = where >= 0 ? where : (order >= 0 ? order : text.size());
    QString statement = withoutFinalLineBreak(text.left(headEnd));
    if (where >= 0) {
        // Steps over the five letters of "where" and one separator. In "select * from t where a =
        // 1 order by b" the positions are 16 and 28, so characters 22 to 27 give the condition "a
        // = 1".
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
    // The test reads the incoming text: the first click gives ASC, the next finds that marker and
    // gives DESC, and the one after finds no ASC and starts again.
    const bool ascending = text.contains(QStringLiteral(" order by ") + column + kAscending);
    if (orderPart != column)
        statement += QStringLiteral(" order by ") + column + (ascending ? kDescending : kAscending);
    return statement;
}

} // namespace

// The widget aliases are read from Panel1, so Panel1 must stay declared before them in the class;
// members are built in declaration order, whatever order is written here.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : PesquisaDialog(QStringLiteral("DBGrid1"), parent),
      Panel1(new PesquisaSearchBar(PesquisaSearchBar::SearchModes{}, this)),
      Word_Search(Panel1->Word_Search), Label1(Panel1->Label1),
      RadioConteudo(Panel1->RadioConteudo), RadioIniciado(Panel1->RadioIniciado),
      RadioFinalizado(Panel1->RadioFinalizado) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    const SearchBarParts bar =
        addSearchBar(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("Pesquisar2"));
    B_Pesquisa = bar.button;
    PopupMenu2 = bar.menu;
    Pesquisar2 = bar.enter;

    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    connectGuarded(DBGrid1, &DbGrid::cellDoubleClicked, this, &TF_PesquisaGlobal::DBGrid1DblClick);
    connectGuarded(DBGrid1, &DbGrid::titleClicked, this,
                   [this](const QString&, int column) { DBGrid1TitleClick(column); });
    Query->afterOpen.connect([this](vorta::Query&) { QueryAfterOpen(); });

    resize(540, 438);
    retranslateUi();
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QVariant TF_PesquisaGlobal::Open(const QVariantMap& Values) {
    for (auto it = Values.cbegin(); it != Values.cend(); ++it) {
        // A clash is refused in any letter case, because the search writes its own pattern to this
        // parameter later.
        if (it.key().compare(kWordSearch, Qt::CaseInsensitive) == 0)
            throw Error(tr("O parâmetro '%1' é da própria pesquisa.").arg(it.key()));
    }
    if (WordSearch)
        Query->setSqlText(withLikeEscape(Query->sqlText()));
    SqlCompare::bindValues(Query->params(), Values);
    QVariant result;
    execThenClose([&] {
        // ResultField counts from 1, the query's fields from 0. Results is cleared only inside
        // this callback, so when it does not run, the columns of the earlier confirmed row remain
        // and Open returns a null QVariant.
        result = Query->field(ResultField - 1).value();
        Results.clear();
        for (int i = 0; i < Query->fieldCount(); ++i)
            Results.append(Query->field(i).value());
    });
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const {
    // An index of 0, or one past the last column, gives a null QVariant, because value() accepts
    // positions outside the list.
    return Results.value(index - 1);
}

QString TF_PesquisaGlobal::searchPattern() const {
    const QString text = PesquisaSql::trimmed(PesquisaSql::asciiUpper(Word_Search->text()));
    return SqlCompare::likePattern(Panel1->comparison(), text);
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    const WaitCursor hourglass;
    // Only the bound pattern changes here, so a sort chosen by a title click stays in the
    // statement.
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(searchPattern());
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::DBGrid1DblClick() {
    B_OK->click();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    WaitCursor hourglass;
    // The column name comes from the query's own fields, quoted: nothing else of the grid
    // reaches the statement.
    const Field* field = Query->findField(DBGrid1->fieldNameOf(column));
    if (!field)
        return;
    // Text and values are kept so that a refused sort can be undone.
    const QString previous = Query->sqlText();
    const Params values = Query->params();
    Query->setSqlText(sortedStatement(previous, StatementMarkers::quoteIdentifier(field->name())));
    // Values go back by name, so the sorted statement runs with the caller's values and the
    // current search pattern.
    for (Param& p : Query->params()) {
        if (const Param* saved = values.find(p.name()))
            p.setValue(saved->value());
    }
    try {
        Query->close();
        Query->open();
    } catch (const Error&) {
        hourglass.restore();
        // The message is the system's own, in Portuguese whatever the language.
        Dialogs::messageDlg(QStringLiteral("Erro no filtro!"), Dialogs::Kind::Error,
                            Dialogs::Buttons::Ok);
        // The old rows come back before the handler is left. An error raised by this second
        // opening leaves in place of the Abort.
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
    showSearchBar(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Word_Search->setFocus();
        // The box has just been cleared, so this binds the pattern of an empty text instead of the
        // one left by an earlier call.
        Query->paramByName(QStringLiteral("WordSearch")).setAsString(searchPattern());
    }
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::retranslateUi() {
    retranslateBase();
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    Pesquisar2->setText(tr("&Localizar"));
}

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
