/*
 * Lets the user build a list of criteria and turns it into a WHERE condition on a query. Each
 * criterion is a row of a table in memory, edited through the control grid; the handlers keep its
 * value fields in step with the chosen operator. Filtro drives the whole run: it shows the dialog,
 * reads the rows, has condicaoDosCriterios build the lines and their parameters, tries the
 * statement on QryTeste and only then changes the caller's query. Typed values reach the server as
 * bound parameters, never as part of the text. OK becomes true only when the caller's query has
 * been reopened.
 */
#include "C_FiltroGlobal2.h"

#include "Application.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbEdit.h"
#include "Dialogs.h"
#include "FormParts.h"
#include "SqlCompare.h"
#include "StatementMarkers.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QTime>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace vorta {

namespace {

// The criteria's values are bound under these names, after the query's own parameters.
const QString paramPrefix = QStringLiteral("VORTA_CRITERIO_");

// These are the values stored in the OPERADOR field and matched by operadorOf, so they must not be
// translated; captionsOf supplies what the user sees. The longest have 11 characters and fit the
// field's 15.
const QString opContendo = QStringLiteral("CONTENDO");
const QString opDentro = QStringLiteral("DENTRO");
const QString opDiferente = QStringLiteral("DIFERENTE");
const QString opEntre = QStringLiteral("ENTRE");
const QString opFinalizado = QStringLiteral("FINALIZADO");
const QString opIgual = QStringLiteral("IGUAL");
const QString opIniciado = QStringLiteral("INICIADO");
const QString opMaior = QStringLiteral("MAIOR");
const QString opMaiorIgual = QStringLiteral("MAIOR IGUAL");
const QString opMenor = QStringLiteral("MENOR");
const QString opMenorIgual = QStringLiteral("MENOR IGUAL");
const QString opNulo = QStringLiteral("NULO");

// The operators and connectors as the user reads them; the criteria keep the values above.
const char* const kCaptionContext = "vorta::TF_FiltroGlobal2";
// Not read at run time: captionsOf translates strings held in variables, which Qt's extraction
// tool cannot see, so the texts are listed here for it to find. A new operator needs its line
// here.
[[maybe_unused]] const char* const kCaptions[] = {
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "CONTENDO"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "DENTRO"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "DIFERENTE"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "ENTRE"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "FINALIZADO"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "IGUAL"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "INICIADO"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "MAIOR"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "MAIOR IGUAL"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "MENOR"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "MENOR IGUAL"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "NULO"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "E"),
    QT_TRANSLATE_NOOP("vorta::TF_FiltroGlobal2", "OU"),
};

// The result has the length and order of VALUES, because the combo boxes are given the two lists
// together. A text without a translation comes back unchanged.
QStringList captionsOf(const QStringList& values) {
    QStringList captions;
    for (const QString& value : values)
        captions << QCoreApplication::translate(kCaptionContext, value.toUtf8().constData());
    return captions;
}

// How an operator compares and what its typed value becomes.
struct Operador {
    // The shape decides what follows the operator: Plain takes one value, List the comma-separated
    // parts of the first value, Between both values, None nothing, and the other three a LIKE
    // pattern.
    enum class Shape { Plain, Contains, StartsWith, EndsWith, List, Between, None };
    QString sql;
    Shape shape;
    SqlCompare::Comparison comparison;
    bool like() const { return sql == QLatin1String("LIKE"); }
};

// Looks for an exact match, so the caller trims the name first. An unknown or empty name gives no
// operator, which condicaoDosCriterios turns into FiltroCriterioInvalido.
std::optional<Operador> operadorOf(const QString& name) {
    using S = Operador::Shape;
    using C = SqlCompare::Comparison;
    // The comparison is read only for LIKE patterns and for dates. DENTRO has Equal because each
    // date of its list is compared as a day of its own; for ENTRE and NULO the entry is never
    // used.
    static const QList<std::pair<QString, Operador>> table = {
        {opContendo, {QStringLiteral("LIKE"), S::Contains, C::Contains}},
        {opDentro, {QStringLiteral("IN"), S::List, C::Equal}},
        {opDiferente, {QStringLiteral("<>"), S::Plain, C::NotEqual}},
        {opEntre, {QStringLiteral("BETWEEN"), S::Between, C::Equal}},
        {opFinalizado, {QStringLiteral("LIKE"), S::EndsWith, C::EndsWith}},
        {opIgual, {QStringLiteral("="), S::Plain, C::Equal}},
        {opIniciado, {QStringLiteral("LIKE"), S::StartsWith, C::StartsWith}},
        {opMaior, {QStringLiteral(">"), S::Plain, C::Greater}},
        {opMaiorIgual, {QStringLiteral(">="), S::Plain, C::GreaterEqual}},
        {opMenor, {QStringLiteral("<"), S::Plain, C::Less}},
        {opMenorIgual, {QStringLiteral("<="), S::Plain, C::LessEqual}},
        {opNulo, {QStringLiteral("IS NULL"), S::None, C::Equal}},
    };
    for (const auto& [key, op] : table)
        if (key == name)
            return op;
    return std::nullopt;
}

// Has its own exception type so that Filtro can tell the user about the date format instead of
// showing the general criteria error.
QDate dateOf(const QString& text) {
    const QDate date = SqlCompare::typedDate(text);
    if (!date.isValid())
        throw FiltroDataInvalida{};
    return date;
}

// The server would convert the text to the column's number; done here so that both backends
// answer alike (SQLite compares a text with a number as unequal instead of refusing it), and
// in the Brazilian form whatever the workstation's locale.
QVariant numberValue(const QString& text, FieldKind kind) {
    // An empty text becomes a typed null. In SQL a comparison with null is never true, so the
    // criterion selects nothing instead of failing; in a list such as 1,,3 the values 1 and 3
    // still match.
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    const std::optional<double> number = SqlCompare::typedNumber(text);
    if (!number)
        throw FiltroCriterioInvalido{};
    // Bound as an integer only when it is one within the 64-bit range (outside it the cast
    // has no defined result); anything else as the number it is.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    // For an integer field 12 is bound as the integer 12, while 12.5 stays a double and is not cut
    // down to 12. The upper limit is exclusive because the largest 64-bit integer is 2^63 - 1; the
    // lower one, -2^63, is itself valid.
    if (kind == FieldKind::Integer && *number >= -kLimit && *number < kLimit &&
        *number == std::trunc(*number))
        return qlonglong(*number);
    return *number;
}

// One criterion's value as bound: text fields take the text, date-time fields a date, numbers
// a number.
QVariant boundValue(const Field& field, const QString& text) {
    // Of the date-time criteria only those with ENTRE come here; the other operators that take a
    // value are handled by day in condicaoDosCriterios.
    if (field.kind() == FieldKind::DateTime)
        return SqlCompare::dayStart(dateOf(text));
    if (field.isText() || field.kind() == FieldKind::Blob)
        return text;
    return numberValue(text, field.kind());
}

// The counter is raised before use and never goes back, so names from one run cannot repeat. If
// the query already has vorta_criterio_1, the first result is VORTA_CRITERIO_2; case is ignored
// when comparing.
QString paramName(const QStringList& taken, int& next) {
    QString name;
    do {
        name = paramPrefix + QString::number(++next);
    } while (taken.contains(name, Qt::CaseInsensitive));
    return name;
}

template <typename Own> void bindAll(Query& query, const Own& own, const QVariantMap& criteria) {
    Params& params = query.params();
    // The query's own values are given back by name. A parameter that is no longer in the text,
    // such as one of an earlier filter that was taken out, is not found and is skipped.
    for (const auto& p : own)
        if (Param* param = params.find(p.name))
            param->setValue(p.value);
    SqlCompare::bindValues(params, criteria);
}

} // namespace

// ------------------------------------------------------------------ createCriteriaTable

void createCriteriaTable(Query& query) {
    // Closed first so the table can be built afresh; callers also use this to empty it. The dialog
    // and the list screens both get their table here, and copying between them relies on the same
    // column order. The two characters of CONECTOR are just enough for OU.
    query.close();
    query.addField(QStringLiteral("CONECTOR"), FieldKind::Text, 2);
    query.addField(QStringLiteral("CAMPO"), FieldKind::Text, 30);
    query.addField(QStringLiteral("OPERADOR"), FieldKind::Text, 15);
    query.addField(QStringLiteral("VALOR1"), FieldKind::Text, 40);
    query.addField(QStringLiteral("VALOR2"), FieldKind::Text, 40);
    query.createInMemory();
}

// ------------------------------------------------------------------ TF_FiltroGlobal2

const QStringList& TF_FiltroGlobal2::operadores() {
    // The order is the one shown in the combo box. Each name must also have a row in operadorOf's
    // table, or choosing it would make the criterion invalid.
    static const QStringList list = {opContendo,   opDentro, opDiferente,  opEntre,
                                     opFinalizado, opIgual,  opIniciado,   opMaior,
                                     opMaiorIgual, opMenor,  opMenorIgual, opNulo};
    return list;
}

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent) : Retranslatable<QDialog>(parent) {
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The height is the sum of the three parts laid out below: 37 for the toolbar, 40 for the
    // caption row and 232 for the criteria (8 rows of 29).
    setFixedSize(602, 309);

    DS_Criterio = new DataSource(this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    Q_Criterio = new Query(this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Upd_Criterio = new UpdateSql(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    // Comments only: the rows stay in memory and are never written anywhere.
    StatementMarkers::setCommentOnly(*Upd_Criterio,
                                     QStringLiteral("/* inserido para permitir alterar */"));
    Q_Criterio->setCachedUpdates(true);
    Q_Criterio->setUpdateObject(Upd_Criterio);
    createCriteriaTable(*Q_Criterio);
    DS_Criterio->setDataSet(Q_Criterio);
    Q_Criterio->afterInsert.connect([this](Query& q) { Q_CriterioAfterInsert(q); });

    // A separate query for the trial run, so that a faulty criterion fails here and leaves the
    // caller's query and its rows untouched.
    QryTeste = new Query(this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));
    QryTeste->setDatabaseName(DatabaseAliases::dataBase());

    // The screens' toolbar frame.
    const ToolbarFrame toolbar = ToolbarFrame::create(this);
    Panel_ToolBar = toolbar.Panel_ToolBar;
    Panel_TopToolBar = toolbar.Panel_TopToolBar;
    ToolBar1 = toolbar.ToolBar1;
    Bevel_Panel = toolbar.Bevel_Panel;
    Panel_ToolBar->setGeometry(0, 0, 602, 37);
    B_OK = toolbar.addButton(QStringLiteral("B_OK"));
    B_Cancela = toolbar.addButton(QStringLiteral("B_Cancela"));
    // Unlike a screen's buttons, the dialog's are reached with Tab.
    for (QToolButton* b : {B_OK, B_Cancela})
        b->setFocusPolicy(Qt::TabFocus);

    QFont bold = font();
    bold.setBold(true);

    // The caption row: title, column captions and the navigator.
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 37, 602, 40);
    Label5 = new QLabel(Panel2);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(bold);
    Label5->setGeometry(8, 2, 300, 18);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(52, 21, 192, 18);
    Label2 = new QLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(244, 21, 105, 18);
    Label3 = new QLabel(Panel2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(349, 21, 228, 18);
    DBNavigator1 = new QWidget(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(540, 2, 56, 20);
    DBNavigator1Insert = new QToolButton(DBNavigator1);
    DBNavigator1Insert->setObjectName(QStringLiteral("DBNavigator1_Insert"));
    DBNavigator1Insert->setText(QStringLiteral("+"));
    DBNavigator1Insert->setGeometry(0, 0, 27, 20);
    DBNavigator1Delete = new QToolButton(DBNavigator1);
    DBNavigator1Delete->setObjectName(QStringLiteral("DBNavigator1_Delete"));
    DBNavigator1Delete->setText(QStringLiteral("-"));
    DBNavigator1Delete->setGeometry(28, 0, 27, 20);

    // The criteria, one panel each.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 77, 602, 232);
    DBCtrlGrid1 = new DbCtrlGrid(Panel1);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setRowCount(8);
    DBCtrlGrid1->setPanelHeight(29);
    DBCtrlGrid1->setGeometry(0, 0, 602, 8 * 29);

    DBComboBox3 = new DbComboBox(DBCtrlGrid1);
    DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
    DBComboBox1 = new DbComboBox(DBCtrlGrid1);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox2 = new DbComboBox(DBCtrlGrid1);
    DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    DBEdit1 = new DbEdit(DBCtrlGrid1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit2 = new DbEdit(DBCtrlGrid1);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    // A new criterion starts with IGUAL, which has no second value; DBEdit2Click changes the
    // cursor once ENTRE is chosen.
    DBEdit2->setCursor(Qt::ForbiddenCursor);

    // Each control starts where the one before it ends: 4 + 48 = 52, 52 + 192 = 244, 244 + 105 =
    // 349, 349 + 114 = 463. The captions in Panel2 use the same positions, with Label3 across both
    // values, so a change of width has to be made in both places.
    DBCtrlGrid1->addPanelControl(DBComboBox3, 4, 48, QStringLiteral("CONECTOR"));
    DBCtrlGrid1->addPanelControl(DBComboBox1, 52, 192, QStringLiteral("CAMPO"));
    DBCtrlGrid1->addPanelControl(DBComboBox2, 244, 105, QStringLiteral("OPERADOR"));
    DBCtrlGrid1->addPanelControl(DBEdit1, 349, 114, QStringLiteral("VALOR1"));
    DBCtrlGrid1->addPanelControl(DBEdit2, 463, 114, QStringLiteral("VALOR2"));
    DBComboBox3->setDataSource(DS_Criterio);
    DBComboBox3->setDataField(QStringLiteral("CONECTOR"));
    DBComboBox1->setDataSource(DS_Criterio);
    DBComboBox1->setDataField(QStringLiteral("CAMPO"));
    DBComboBox2->setDataSource(DS_Criterio);
    DBComboBox2->setDataField(QStringLiteral("OPERADOR"));
    DBEdit1->setDataSource(DS_Criterio);
    DBEdit1->setDataField(QStringLiteral("VALOR1"));
    DBEdit2->setDataSource(DS_Criterio);
    DBEdit2->setDataField(QStringLiteral("VALOR2"));
    DBCtrlGrid1->setDataSource(DS_Criterio);
    setTabOrder(DBComboBox3, DBComboBox1);
    setTabOrder(DBComboBox1, DBComboBox2);
    setTabOrder(DBComboBox2, DBEdit1);
    setTabOrder(DBEdit1, DBEdit2);

    // The filter sees a click or the focus before the edit does, in time to set whether the edit
    // accepts typing.
    DBEdit1->installEventFilter(this);
    DBEdit2->installEventFilter(this);

    connectGuarded(B_OK, &QToolButton::clicked, this, &TF_FiltroGlobal2::B_OK1Click);
    connectGuarded(B_Cancela, &QToolButton::clicked, this, &TF_FiltroGlobal2::B_Cancela1Click);
    connectGuarded(DBComboBox2, &DbComboBox::changed, this, &TF_FiltroGlobal2::DBComboBox2Change);
    connectGuarded(DBNavigator1Insert, &QToolButton::clicked, this,
                   &TF_FiltroGlobal2::insertCriterion);
    connectGuarded(DBNavigator1Delete, &QToolButton::clicked, this,
                   &TF_FiltroGlobal2::deleteCriterion);
    connect(DS_Criterio, &DataSource::stateChanged, this, &TF_FiltroGlobal2::updateNavigator);
    connect(DS_Criterio, &DataSource::currentRowChanged, this, &TF_FiltroGlobal2::updateNavigator);

    retranslateUi();
    // Needed once by hand, because the table was created before the signals were connected.
    updateNavigator();
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

void TF_FiltroGlobal2::retranslateUi() {
    setWindowTitle(tr("Filtro"));
    Label5->setText(tr("Critério de Seleção"));
    Label1->setText(tr("Campo"));
    Label2->setText(tr("Operador"));
    Label3->setText(tr("Valor"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    DBNavigator1Insert->setToolTip(tr("Inserir critério"));
    DBNavigator1Delete->setToolTip(tr("Excluir critério"));
    // The combo boxes get the stored values and their captions separately, so a change of language
    // alters what is shown while the criteria keep E, OU and the operator names.
    const QStringList conectores{QStringLiteral("E"), QStringLiteral("OU")};
    DBComboBox3->setItems(conectores, captionsOf(conectores));
    DBComboBox2->setItems(operadores(), captionsOf(operadores()));
}

// Handles the event and then lets it go on to the edit, which reacts with the read-only state just
// set.
bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == DBEdit1 && type == QEvent::MouseButtonPress)
        guard([this] { DBEdit1Click(); });
    else if (watched == DBEdit2 && (type == QEvent::MouseButtonPress ||
                                    type == QEvent::MouseButtonDblClick || type == QEvent::FocusIn))
        guard([this] { DBEdit2Click(); });
    // The event is passed to the base rather than swallowed; returning true here would stop the
    // edit from taking the click or the focus.
    return Retranslatable<QDialog>::eventFilter(watched, event);
}

void TF_FiltroGlobal2::updateNavigator() {
    DBNavigator1Delete->setEnabled(Q_Criterio->isActive() && !Q_Criterio->isEmpty());
}

void TF_FiltroGlobal2::insertCriterion() {
    // Added at the end, so that the rows read in the order they join.
    Q_Criterio->append();
}

void TF_FiltroGlobal2::deleteCriterion() {
    // Checked here as well as in updateNavigator, so a call without a row does nothing.
    if (Q_Criterio->isActive() && !Q_Criterio->isEmpty())
        Q_Criterio->deleteRecord();
}

// Only ends exec. The criteria are checked by Filtro after the window has closed, so an error
// message there means the dialog has to be opened again.
void TF_FiltroGlobal2::B_OK1Click() {
    done(ModalResult::Ok);
}

void TF_FiltroGlobal2::B_Cancela1Click() {
    done(ModalResult::Cancel);
}

// Gives a new row values that are valid as they stand. The connector is set on the first row too,
// where condicaoDosCriterios ignores it.
void TF_FiltroGlobal2::Q_CriterioAfterInsert(Query& DataSet) {
    DataSet.fieldByName(QStringLiteral("CONECTOR")).setAsString(QStringLiteral("E"));
    DataSet.fieldByName(QStringLiteral("OPERADOR")).setAsString(opIgual);
    if (DBComboBox1->currentIndex() < 0)
        DataSet.fieldByName(QStringLiteral("CAMPO")).setAsString(CampoDefault);
}

// Drops values the new operator does not use, so that no leftover stays in the row: going from
// ENTRE to IGUAL clears the second value, going to NULO clears both. The edits are cleared along
// with the fields so that screen and row agree.
void TF_FiltroGlobal2::DBComboBox2Change() {
    // Outside an edit or insert the row must not be written, so the change is ignored.
    if (!Q_Criterio->isEditing())
        return;
    const QString op = Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).asString().trimmed();
    if (op == opNulo) {
        Q_Criterio->fieldByName(QStringLiteral("VALOR1")).clear();
        Q_Criterio->fieldByName(QStringLiteral("VALOR2")).clear();
        DBEdit1->clear();
        DBEdit2->clear();
    } else if (op != opEntre) {
        Q_Criterio->fieldByName(QStringLiteral("VALOR2")).clear();
        DBEdit2->clear();
    }
}

// Only NULO takes no first value, so it alone locks this edit.
void TF_FiltroGlobal2::DBEdit1Click() {
    const bool nulo =
        Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).asString().trimmed() == opNulo;
    DBEdit1->setReadOnly(nulo);
    DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

// The second value exists only for ENTRE; with every other operator the edit is locked and shows
// the forbidden cursor.
void TF_FiltroGlobal2::DBEdit2Click() {
    const bool entre =
        Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).asString().trimmed() == opEntre;
    DBEdit2->setReadOnly(!entre);
    DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// Builds one line of SQL per criterion and a map of parameter values. For CODIGO IGUAL 5 and then
// OU NOME INICIADO AB, the lines are CODIGO = :VORTA_CRITERIO_1 and OR NOME LIKE :VORTA_CRITERIO_2
// with the escape clause, the names being quoted. No parentheses group the criteria, so SQL's own
// precedence applies: A OR B AND C means A OR (B AND C).
FiltroCondicao condicaoDosCriterios(const QList<FiltroCriterio>& criterios, const Query& tabela,
                                    const QStringList& nomesOcupados) {
    FiltroCondicao out;
    QStringList taken = nomesOcupados;
    int next = 0;
    // Reserves a name, stores the value under it and returns the marker for the text; doing the
    // three together keeps text and values matched.
    auto novoParametro = [&](const QVariant& value) {
        const QString name = paramName(taken, next);
        taken << name;
        out.valores.insert(name, value);
        return QLatin1Char(':') + name;
    };
    for (const FiltroCriterio& criterio : criterios) {
        QString linha;
        // The first line has no connector, whatever its row says. After it, anything other than
        // OU, an empty connector included, counts as AND.
        if (!out.linhas.isEmpty())
            linha = criterio.conector.trimmed() == QLatin1String("OU") ? QStringLiteral("OR ")
                                                                       : QStringLiteral("AND ");
        // The column must be a field of the query, and the text uses that field's own name,
        // quoted, not what the criterion holds. Nothing the user typed gets into the SQL this way.
        const Field* campo = tabela.findField(criterio.campo.trimmed());
        const std::optional<Operador> op = operadorOf(criterio.operador.trimmed());
        if (!campo || !op)
            throw FiltroCriterioInvalido{};
        const QString coluna = StatementMarkers::quoteIdentifier(campo->name());
        const QString valor = criterio.valor1.trimmed();
        using S = Operador::Shape;

        // NULO needs no value and ENTRE takes two, so both go on to the common code below; every
        // other operator on a date-time column is answered here by whole days, the LIKE ones
        // included.
        if (campo->kind() == FieldKind::DateTime && op->shape != S::None &&
            op->shape != S::Between) {
            // Dates are typed dd/mm/yyyy and compared as date-times: a day, never the column's
            // text (whose form differs between the servers).
            QStringList dias;
            const QStringList partes =
                op->shape == S::List ? valor.split(QLatin1Char(',')) : QStringList{valor};
            for (const QString& parte : partes) {
                const QDate dia = dateOf(parte);
                // Two names are reserved for each day, one for its start and one for its end. The
                // values come back from dayCondition and are merged into the result.
                const QString inicio = paramName(taken, next);
                taken << inicio;
                const QString fim = paramName(taken, next);
                taken << fim;
                const SqlCompare::Condition c =
                    SqlCompare::dayCondition(coluna, op->comparison, dia, inicio, fim);
                dias << c.sql;
                out.valores.insert(c.values);
            }
            // Several days are joined with OR inside parentheses, so that an AND in front applies
            // to the whole list: AND (day1 OR day2), not AND day1 OR day2.
            linha += dias.size() == 1
                         ? dias.first()
                         : QLatin1Char('(') + dias.join(QStringLiteral(" OR ")) + QLatin1Char(')');
            out.linhas << linha;
            continue;
        }

        // LIKE compares text: numbers are compared as their text, shown alike on every server.
        const QString lado =
            op->like() && !campo->isText()
                ? (campo->isNumeric() ? SqlCompare::numberAsText(coluna)
                                      : QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(coluna))
                : coluna;
        linha += lado + QLatin1Char(' ') + op->sql;
        switch (op->shape) {
        // IS NULL is already complete; no parameter is added.
        case S::None:
            break;
        case S::Plain:
            linha += QLatin1Char(' ') + novoParametro(boundValue(*campo, valor));
            break;
        case S::Contains:
        case S::StartsWith:
        case S::EndsWith:
            // The operator adds the wildcards; what the user typed is taken literally.
            linha += QLatin1Char(' ') +
                     novoParametro(SqlCompare::likePattern(op->comparison, valor)) +
                     QLatin1Char(' ') + SqlCompare::likeEscape();
            break;
        case S::Between: {
            // The two names are taken in separate statements, so the first value always gets the
            // lower number; as arguments of a single call their order would not be fixed.
            const QString primeiro = novoParametro(boundValue(*campo, valor));
            const QString segundo = novoParametro(boundValue(*campo, criterio.valor2.trimmed()));
            linha += QStringLiteral(" %1 AND %2").arg(primeiro, segundo);
            break;
        }
        case S::List: {
            QStringList elementos;
            // The values 1, 2, 3 become three parameters: IN (:a, :b, :c). Splitting an empty text
            // still gives one empty part, so the parentheses are never empty.
            for (const QString& parte : valor.split(QLatin1Char(',')))
                elementos << novoParametro(boundValue(*campo, parte.trimmed()));
            linha += QStringLiteral(" (%1)").arg(elementos.join(QStringLiteral(", ")));
            break;
        }
        }
        out.linhas << linha;
    }
    return out;
}

// The steps run in a fixed order, and the caller's query is changed only in the last one. A
// cancel, a bad date or a failed trial returns before that, with OK false and the query's text as
// it was.
void TF_FiltroGlobal2::Filtro(Query* MTable) {
    if (!MTable)
        return;

    // 1. The columns the user may pick; a new criterion starts on the first.
    const QStringList campos = MTable->fieldNames();
    DBComboBox1->setItems(campos);
    // value(0) gives an empty text when the query has no fields, instead of failing.
    CampoDefault = campos.value(0);

    // 2. The query's own parameters, to give back after its text changed.
    ParametersValues.clear();
    for (Param& p : MTable->params())
        ParametersValues.append({p.name(), p.value()});
    // Empties the saved values on every way out, exceptions and early returns included, so none is
    // carried into the next run.
    struct ClearValues {
        QList<ParameterValue>& values;
        ~ClearValues() { values.clear(); }
    } clearValues{ParametersValues};

    // 3.
    const QStringList original = MTable->sql();
    // Copying criteria in leaves the table on its last row; this shows the list from the top. A
    // row being edited is not left.
    if (Q_Criterio->isActive() && !Q_Criterio->isEditing())
        Q_Criterio->first();
    OK = false;

    // 4.
    if (exec() != ModalResult::Ok)
        return;
    // A criterion the user was still typing when pressing OK has to be posted, so that the loop
    // below finds it among the rows.
    if (Q_Criterio->isEditing())
        Q_Criterio->post();

    // 5-7. The sort stays at the end; an earlier filter goes.
    const StatementMarkers::Parts partes = StatementMarkers::split(original);
    QStringList trabalho = partes.statement;
    const QStringList& cauda = partes.sort;

    // 8. One line per criterion; every value a parameter.
    QList<FiltroCriterio> criterios;
    // Rows are read by index, without moving the current record. A closed or empty table gives an
    // empty list, which is not an error: the query is then reopened without a filter.
    for (int row = 0; Q_Criterio->isActive() && row < Q_Criterio->recordCount(); ++row) {
        auto texto = [&](const char* campo) {
            const Field& f = Q_Criterio->fieldByName(QLatin1String(campo));
            return Q_Criterio->valueAt(row, f.index()).toString().trimmed();
        };
        criterios.append({texto("CONECTOR"), texto("CAMPO"), texto("OPERADOR"), texto("VALOR1"),
                          texto("VALOR2")});
    }
    FiltroCondicao condicao;
    bool valido = true;
    try {
        // The query's parameter names are passed as taken, so a criterion never shares a name with
        // one of them and overwrites its value.
        condicao = condicaoDosCriterios(criterios, *MTable, MTable->params().names());
    } catch (const FiltroDataInvalida&) {
        Dialogs::messageDlg(tr("Data Inválida!") + QStringLiteral("\n\r") +
                                tr("Formato válido : DD/MM/AAAA"),
                            Dialogs::Kind::Error, Dialogs::Buttons::Ok);
        // A bad date has its own message, so it ends here; an invalid field, operator or number
        // goes on to the general message that a failed trial also gets.
        return;
    } catch (const FiltroCriterioInvalido&) {
        valido = false;
    }

    // 9. Test run: the server checks the statement without returning a row. The criteria go in
    // parentheses, so that an OR among them cannot outweigh the final condition.
    if (valido) {
        // The trial uses the statement with the filter but without the sort, which is added back
        // only for the real query.
        QStringList teste = trabalho;
        if (condicao.linhas.isEmpty())
            teste << QStringLiteral("WHERE 1 = 0");
        else
            teste << StatementMarkers::kWhere << QStringLiteral("WHERE (") << condicao.linhas
                  << QStringLiteral(") AND 1 = 0");
        SqlWaitCursor cursor;
        QryTeste->close();
        // The constructor's database is only a default: the trial has to run where the caller's
        // query runs, or tables and syntax might differ.
        QryTeste->setDatabase(MTable->database());
        QryTeste->setSql(teste);
        try {
            // The query's own parameters are bound as well, since its statement still contains
            // their markers.
            bindAll(*QryTeste, ParametersValues, condicao.valores);
            QryTeste->open();
        } catch (const std::exception&) {
            valido = false;
        }
        // Closed after success and failure alike; only whether the open succeeded matters.
        QryTeste->close();
    }

    // 10.
    if (!valido) {
        Dialogs::messageDlg(tr("Erro no Critério de Seleção!"), Dialogs::Kind::Error,
                            Dialogs::Buttons::Ok);
        return;
    }

    // 11.
    if (!condicao.linhas.isEmpty())
        trabalho << StatementMarkers::kWhere << QStringLiteral("WHERE ") << condicao.linhas;
    // From here on the caller's query changes. The new text comes first, because the values are
    // bound to the parameters it contains, and the open comes last, because it needs those values.
    SqlWaitCursor cursor;
    MTable->setSql(trabalho + cauda);
    bindAll(*MTable, ParametersValues, condicao.valores);
    MTable->open();
    // Reached only when the open did not throw, so a caller that sees true can rely on the filter
    // being in effect.
    OK = true;
}

} // namespace vorta
