/*
 * Holds the properties that the fuzz target tests: SQL parameter parsing, filter criteria, lookup
 * conditions, session parameters and the grid's translation file. Each check decodes its input
 * through FuzzInput in a fixed order of draws, builds a case together with the answer it must
 * give, runs the module's code and compares the two through require, which throws PropertyFailure.
 * The filter and lookup checks query the table that FuzzContext creates, so a context must exist
 * first. Input that the module may rightly refuse ends a check early without failure.
 */
#include "FuzzProperties.h"

#include "C_FiltroGlobal2.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "FuzzInput.h"
#include "GridLocalizer.h"
#include "Params.h"
#include "PesquisaSql.h"
#include "Query.h"
#include "SqlCompare.h"
#include "U_Datamodule_Library.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <set>

namespace vorta::fuzz {

namespace {

using Alphabet = FuzzInput::Alphabet;

const QString kTable = QStringLiteral("vorta.t_fuzz_material");
// A column whose name holds a colon and quotes: the builders must quote it, never read it.
const QString kOddColumn = QStringLiteral("Obs:Nota \"x\"");

// The message is an ordinary argument, built before the test even when the condition holds, so the
// expressions in it must be valid in both cases.
void require(bool condition, const QString& what) {
    if (!condition)
        throw PropertyFailure(what);
}

// Control characters become hex and brackets mark the ends, so that blanks and breaks show in a
// report: "a" and a line feed give [a\x0a].
QString show(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return QLatin1Char('[') + out + QLatin1Char(']');
}

QString show(const QStringList& list) {
    QStringList out;
    for (const QString& s : list)
        out << show(s);
    return out.join(QLatin1Char(' '));
}

// A text as it comes back: the Qt PostgreSQL driver drops a leading U+FEFF (it reads the
// server's UTF-8 as if the character were a byte-order mark); SQLite stores the noncharacters
// U+FFFE and U+FFFF but hands them to the Qt driver (which reads UTF-16) as U+FFFD. Nothing in
// the module can see either.
QString asRead(const QString& text, const Database& db) {
    // Applied to the expected text, never to what was read, so that a loss in the driver is not
    // reported as a fault of the module.
    if (db.isSQLite()) {
        QString out = text;
        for (QChar& c : out)
            if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                c = QChar(QChar::ReplacementCharacter);
        return out;
    }
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

QString listed(const QList<int>& codes) {
    QStringList out;
    for (int code : codes)
        out << QString::number(code);
    return QLatin1Char('{') + out.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Runs SQL (lines) with VALUES bound through the module's own query, as the screens do, and
// answers the codes of the rows, in order.
QList<int> codesOf(FuzzContext& context, const QStringList& sql, const QVariantMap& values) {
    Query q;
    q.setDatabase(context.db());
    q.setSql(sql);
    QList<int> codes;
    // The SQL that comes here was accepted by the module's own builder, so an exception while
    // binding or opening it is a broken property and not a refusal to be skipped.
    try {
        SqlCompare::bindValues(q.params(), values);
        q.open();
        for (int row = 0; row < q.recordCount(); ++row)
            codes << q.valueAt(row, 0).toInt();
    } catch (const std::exception& e) {
        throw PropertyFailure(QStringLiteral("the server refused %1: %2")
                                  .arg(show(sql), QString::fromUtf8(e.what())));
    }
    return codes;
}

// The rows whose description holds TEXT as the comparison says, case and accents as typed.
QList<int> expectedCodes(SqlCompare::Comparison c, const QString& text) {
    using C = SqlCompare::Comparison;
    // The codes come in the order of descriptions(), which ascends, and so can be compared
    // directly with a result ordered by codigo. Empty text is held by each row except 13, whose
    // description is null; a comparison not handled below gives no rows.
    QList<int> codes;
    for (const auto& [code, descricao] : FuzzContext::descriptions()) {
        bool match = false;
        if (descricao.isNull())
            match = false;
        else if (c == C::Contains)
            match = descricao.contains(text);
        else if (c == C::StartsWith)
            match = descricao.startsWith(text);
        else if (c == C::EndsWith)
            match = descricao.endsWith(text);
        else if (c == C::Equal)
            match = !text.isEmpty() && descricao == text; // empty text binds null
        if (match)
            codes << code;
    }
    return codes;
}

// The parameter names a statement's lines use, upper-cased, and the names of VALUES.
std::set<QString> namesUsed(const QStringList& lines) {
    // Reading the names through parseSql keeps a colon inside a quoted identifier, such as the odd
    // column's, from counting as a parameter. Upper case makes the result comparable with namesOf.
    std::set<QString> out;
    for (const QString& name : parseSql(lines.join(QLatin1Char('\n'))).names)
        out.insert(name.toUpper());
    return out;
}
std::set<QString> namesOf(const QVariantMap& values) {
    std::set<QString> out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out.insert(it.key().toUpper());
    return out;
}

QString aDate(FuzzInput& in) {
    // The day runs to 31 whatever the month, so dates such as 31/2/2024 occur and test the refusal
    // of invalid ones. The year is one of these edge years or lies in 1900 to 2099.
    static const QList<int> years = {1, 1000, 1899, 1970, 2000, 2024, 2038, 9999};
    return QStringLiteral("%1/%2/%3")
        .arg(1 + in.below(31))
        .arg(1 + in.below(12))
        .arg(in.flag() ? years.at(in.below(int(years.size()))) : 1900 + in.below(200));
}

// A value as a user would type it into a field of KIND: mostly well-formed for the kind, often
// not, sometimes a piece of a stored description.
QString typedValue(FuzzInput& in, FieldKind kind) {
    // Five of the six outcomes ignore KIND, so a number field also gets dates and free text; just
    // the last one falls through to a value that suits the kind.
    switch (in.below(6)) {
    case 0:
        return in.text(8, Alphabet::Number);
    case 1:
        return in.text(6, Alphabet::Date);
    case 2:
        return aDate(in);
    case 3: {
        // Cut between characters: half of a surrogate pair is nothing a user can type, and
        // neither database can store it.
        const QString d = in.pick(FuzzContext::descriptions()).second;
        // Moves a cut that would split a pair back by one. In "€uro 😀" the pair takes positions 5
        // and 6, so a cut at 6 becomes 5.
        auto between = [&](int at) {
            return at > 0 && d.at(at - 1).isHighSurrogate() ? at - 1 : at;
        };
        // The second cut is drawn from what remains after the first, so the length is never
        // negative. The null description has size 0 and gives an empty text.
        const int from = between(in.below(int(d.size()) + 1));
        return d.mid(from, between(from + in.below(int(d.size()) - from + 1)) - from);
    }
    case 4:
        return in.text(10, Alphabet::Any);
    default:
        break;
    }
    if (kind == FieldKind::DateTime)
        return aDate(in);
    if (kind == FieldKind::Integer || kind == FieldKind::Float)
        return in.text(6, Alphabet::Number);
    return in.text(8);
}

} // namespace

// ------------------------------------------------------------------------------- FuzzContext

QList<std::pair<int, QString>> FuzzContext::descriptions() {
    // The rows cover letter case (4 and 5), outer blanks (8), lone wildcards and a backslash (10
    // to 12), null against empty (13 and 14) and parameter signs (15). The codes must ascend for
    // expectedCodes and stay within 1 to 31, since the constructor uses them as days of January.
    static const QList<std::pair<int, QString>> rows = {
        {1, QStringLiteral("Parafuso 50% aço")},
        {2, QStringLiteral("a_b")},
        {3, QStringLiteral("c\\d")},
        {4, QStringLiteral("Ação")},
        {5, QStringLiteral("ação")},
        {6, QStringLiteral("ÁGUA")},
        {7, QStringLiteral("x'y \"q\"")},
        {8, QStringLiteral("  margem  ")},
        {9, QStringLiteral("€uro 😀")},
        {10, QStringLiteral("%")},
        {11, QStringLiteral("_")},
        {12, QStringLiteral("\\")},
        {13, QString()},
        {14, QStringLiteral("")},
        {15, QStringLiteral("hora:min ?")},
        {16, QStringLiteral("Straße İ")},
    };
    return rows;
}

FuzzContext::FuzzContext(const Database& db, const QString& folder) : m_db(db), m_folder(folder) {
    // Nothing here drops the table again, so each context needs a database that does not have it
    // yet.
    m_db.exec(QStringLiteral("CREATE TABLE %1 (codigo NUMERIC(6,0) NOT NULL PRIMARY KEY, descricao "
                             "VARCHAR(60), preco NUMERIC(12,2), cadastro TIMESTAMP(0), %2 "
                             "VARCHAR(20))")
                  .arg(kTable, StatementMarkers::quoteIdentifier(kOddColumn)));
    for (const auto& [code, descricao] : descriptions()) {
        // Every third code gets a null in the odd column; the others get the description cut to 20
        // characters, the width of that column.
        m_db.exec(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?)").arg(kTable),
                  {code, descricao, code * 1.25,
                   QDateTime(QDate(2024, 1, code), QTime(code % 24, 30)),
                   code % 3 ? QVariant(descricao.left(20)) : QVariant()});
    }
    DatabaseAliases::set(DatabaseAliases::dataBase(), m_db);
    // Kept open for the life of the context: the checks take field names and kinds from it, while
    // the conditions they build run in queries of their own.
    m_table = std::make_unique<Query>();
    m_table->setDatabase(m_db);
    m_table->setSql({QStringLiteral("SELECT codigo, descricao, preco, cadastro, %1 FROM %2")
                         .arg(StatementMarkers::quoteIdentifier(kOddColumn), kTable)});
    m_table->open();
}

FuzzContext::~FuzzContext() {
    // The query is closed before the alias of its database is removed.
    m_table.reset();
    DatabaseAliases::remove(DatabaseAliases::dataBase());
}

// ------------------------------------------------------------------------------------ Params

void checkParams(const QByteArray& input, FuzzContext& context) {
    FuzzInput in(input);
    // The first byte chooses between free text, where just the parser's own consistency can be
    // tested, and a generated statement whose result is known.
    if (in.flag()) {
        // Any text at all.
        const QString sql = QString::fromUtf8(in.rest());
        const ParsedSql parsed = parseSql(sql);
        const ParsedSql again = parseSql(parsed.text);
        // Parsing must settle in one pass: the rewritten text holds no more named parameters, and
        // a second parse leaves it alone.
        require(again.occurrences.isEmpty() && again.text == parsed.text,
                QStringLiteral("parsing the parsed text %1 changed it to %2 or found %3")
                    .arg(show(parsed.text), show(again.text), show(again.occurrences)));
        std::set<QString> distinct;
        // Together with the next loop this says that names is occurrences without repeats,
        // ignoring case: for ":p, :P" there are two occurrences and one name.
        for (const QString& name : parsed.names)
            require(distinct.insert(name.toUpper()).second && parsed.occurrences.contains(name),
                    QStringLiteral("names %1 against occurrences %2")
                        .arg(show(parsed.names), show(parsed.occurrences)));
        for (const QString& name : parsed.occurrences)
            require(distinct.count(name.toUpper()) == 1,
                    QStringLiteral("occurrence %1 is not among the names").arg(show(name)));
        // An empty parsed text counts as blank too, as all_of is true for an empty range.
        const bool blank = std::all_of(parsed.text.cbegin(), parsed.text.cend(), [](QChar c) {
            return c.isSpace() || c == QLatin1Char(';');
        });
        // isEmptyStatement gets the raw text while blank comes from the parsed one; the two must
        // agree.
        require(isEmptyStatement(sql) == blank,
                QStringLiteral("empty statement %1 against the parsed text %2")
                    .arg(isEmptyStatement(sql))
                    .arg(show(parsed.text)));
        return;
    }

    // A statement that returns bound values and literals, with names, quoted names, comments.
    static const QStringList pool = {QStringLiteral("p"),       QStringLiteral("P"),
                                     QStringLiteral("a1"),      QStringLiteral("1"),
                                     QStringLiteral("2"),       QStringLiteral("CÓDIGO"),
                                     QStringLiteral("valor_x"), QStringLiteral("Ação")};
    std::map<QString, QString> values; // by upper-cased name
    // The first use of a name draws its value and later uses answer the same one, whatever their
    // case, so :p and :P expect equal columns. A first use takes bytes from the input, so moving a
    // call changes how the rest is read.
    auto valueOf = [&](const QString& name) -> QString {
        auto it = values.find(name.toUpper());
        if (it == values.end()) {
            QString v = in.text(8, Alphabet::Any);
            if (v.isEmpty())
                v = QStringLiteral("v"); // empty text binds null
            it = values.emplace(name.toUpper(), v).first;
        }
        return it->second;
    };
    auto literal = [](const QString& text) {
        return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
               QLatin1Char('\'');
    };
    QStringList items;
    QStringList expected;
    QStringList occurrences;
    const int count = 1 + in.below(6);
    for (int i = 0; i < count; ++i) {
        QString item;
        const QString name = in.pick(pool);
        // Each shape adds one entry to expected, since each makes one column, but only those with
        // a parameter add to occurrences. The last joins both kinds: a value "x" and a literal "y"
        // expect "xy".
        switch (in.below(4)) {
        case 0:
            item = QLatin1Char(':') + name;
            expected << valueOf(name);
            occurrences << name;
            break;
        case 1: {
            const QString text = in.text(8, Alphabet::Any);
            item = literal(text);
            expected << text;
            break;
        }
        case 2:
            item = QStringLiteral("CAST(:%1 AS VARCHAR(200))").arg(name);
            expected << valueOf(name);
            occurrences << name;
            break;
        default: {
            const QString text = in.text(6, Alphabet::Any);
            item = QStringLiteral("CAST(:%1 AS VARCHAR(200)) || %2").arg(name, literal(text));
            expected << valueOf(name) + text;
            occurrences << name;
            break;
        }
        }
        // The alias may hold colons, question marks or comment openers, which the parser has to
        // leave alone inside quotes. A double quote would end it, so that is taken out, and an
        // empty alias is replaced because PostgreSQL refuses a zero-length name.
        if (in.flag()) {
            QString alias = in.textWithout(6, QStringLiteral("\""), Alphabet::Any);
            item += QStringLiteral(" AS \"%1\"").arg(alias.isEmpty() ? QStringLiteral("c") : alias);
        }
        switch (in.below(4)) {
        case 0: // '*' left out: PostgreSQL nests block comments, SQLite does not
            item += QStringLiteral(" /*%1*/ ").arg(in.textWithout(6, QStringLiteral("*")));
            break;
        case 1:
            // The line feed ends the comment, so that the comma and the items after it stay part
            // of the statement; breaks within the comment would end it too soon.
            item += QStringLiteral(" --%1\n").arg(in.textWithout(6, QStringLiteral("\r\n\u2028")));
            break;
        default:
            break;
        }
        items << item;
    }
    const QString sql = QStringLiteral("SELECT ") + items.join(QStringLiteral(", "));
    const ParsedSql parsed = parseSql(sql);
    // Order and spelling both count here: the occurrences decide which value goes to which
    // placeholder.
    require(parsed.occurrences == occurrences,
            QStringLiteral("%1 gave the names %2, not %3")
                .arg(show(sql), show(parsed.occurrences), show(occurrences)));
    Params params;
    params.rebuild(parsed.names);
    // Every name was given a value while the statement was built, so valueOf draws nothing more
    // from the input here.
    for (const QString& name : parsed.names)
        params.byName(name).setAsString(valueOf(name));
    try {
        // The values are bound per occurrence, not per name, so a name used twice is sent twice.
        QSqlQuery q = context.db().exec(parsed.text, params.bindValues(parsed.occurrences));
        require(q.next(), QStringLiteral("no row from %1").arg(show(parsed.text)));
        for (int i = 0; i < expected.size(); ++i)
            require(q.value(i).toString() == asRead(expected.at(i), context.db()),
                    QStringLiteral("column %1 of %2 is %3, not %4")
                        .arg(i)
                        .arg(show(parsed.text), show(q.value(i).toString()), show(expected.at(i))));
    } catch (const Error& e) {
        throw PropertyFailure(
            QStringLiteral("the server refused %1: %2").arg(show(parsed.text), e.message()));
    }
}

// ------------------------------------------------------------------------------------ Filtro

void checkFiltro(const QByteArray& input, FuzzContext& context) {
    FuzzInput in(input);
    const Query& tabela = context.table();
    const QStringList campos = tabela.fieldNames();
    static const QStringList conectores = {QStringLiteral("E"),    QStringLiteral("OU"),
                                           QStringLiteral(" OU "), QStringLiteral("ou"),
                                           QStringLiteral("X"),    QString()};
    // Names that the surrounding query is taken to use already, one in lower case, because the
    // builder must avoid them whatever their case.
    static const QStringList ocupados = {QStringLiteral("VORTA_CRITERIO_1"),
                                         QStringLiteral("vorta_criterio_3"), QStringLiteral("X")};
    QStringList nomesOcupados;
    for (const QString& nome : ocupados)
        if (in.flag())
            nomesOcupados << nome;

    QList<FiltroCriterio> criterios;
    const int count = 1 + in.below(4);
    for (int i = 0; i < count; ++i) {
        FiltroCriterio c;
        c.conector = in.pick(conectores);
        // One draw in eight gives a random text instead of a real field, to reach the refusals;
        // the operator below is treated likewise.
        c.campo = in.below(8) ? in.pick(campos) : in.text(4);
        if (in.flag())
            c.campo = QLatin1Char(' ') + c.campo + QLatin1Char(' ');
        c.operador = in.below(8) ? in.pick(TF_FiltroGlobal2::operadores()) : in.text(4);
        // An unknown field has no kind, so its value is typed as text; the builder then decides
        // whether to refuse it.
        const Field* field = tabela.findField(c.campo.trimmed());
        const FieldKind kind = field ? field->kind() : FieldKind::Text;
        c.valor1 = typedValue(in, kind);
        // DENTRO takes a list separated by commas: up to two more values are added here, and a
        // typed value may bring commas of its own.
        if (c.operador.trimmed() == QLatin1String("DENTRO"))
            for (int n = in.below(3); n > 0; --n)
                c.valor1 += QLatin1Char(',') + typedValue(in, kind);
        c.valor2 = typedValue(in, kind);
        criterios << c;
    }

    FiltroCondicao condicao;
    // An invalid date or criterion is a proper answer to such input and ends the case. Other
    // exceptions are not expected and leave the check.
    try {
        condicao = condicaoDosCriterios(criterios, tabela, nomesOcupados);
    } catch (const FiltroDataInvalida&) {
        return;
    } catch (const FiltroCriterioInvalido&) {
        return;
    }

    // The same criteria with other values of the same shape make the same lines.
    QList<FiltroCriterio> neutros = criterios;
    for (FiltroCriterio& c : neutros) {
        // The pointer is used untested: this point is reached after the builder took the same
        // criteria, and so relies on it refusing a field the table lacks.
        const FieldKind kind = tabela.findField(c.campo.trimmed())->kind();
        const QString neutro =
            kind == FieldKind::DateTime
                ? QStringLiteral("01/01/2000")
                : (kind == FieldKind::Integer || kind == FieldKind::Float ? QStringLiteral("1")
                                                                          : QStringLiteral("n"));
        QStringList partes;
        // The number of items is part of the shape, as it may decide how many parameters the lines
        // need: "a,b,c" becomes "n,n,n". For the other operators a comma is plain text and one
        // neutral value will do.
        for (int n = int(c.valor1.trimmed().split(QLatin1Char(',')).size()); n > 0; --n)
            partes << neutro;
        c.valor1 = c.operador.trimmed() == QLatin1String("DENTRO") ? partes.join(QLatin1Char(','))
                                                                   : neutro;
        c.valor2 = neutro;
    }
    FiltroCondicao neutra;
    try {
        neutra = condicaoDosCriterios(neutros, tabela, nomesOcupados);
    } catch (...) {
        throw PropertyFailure(QStringLiteral("neutral values refused where %1 were taken")
                                  .arg(show(condicao.linhas)));
    }
    // Whatever is typed may reach the statement through the bound values alone. If any of it were
    // written into the lines, they would differ from those of the neutral values.
    require(condicao.linhas == neutra.linhas,
            QStringLiteral("the lines depend on the typed values: %1 against %2")
                .arg(show(condicao.linhas), show(neutra.linhas)));

    const std::set<QString> usados = namesUsed(condicao.linhas);
    // A name missing on either side would leave a placeholder without a value or a value without a
    // use.
    require(usados == namesOf(condicao.valores),
            QStringLiteral("lines %1 and values %2 name different parameters")
                .arg(show(condicao.linhas), show(condicao.valores.keys())));
    for (const QString& nome : nomesOcupados)
        require(!usados.count(nome.toUpper()),
                QStringLiteral("%1 is the query's own parameter").arg(nome));

    // The parentheses keep the criteria together as one condition, whichever connectors join them.
    QStringList sql = {QStringLiteral("SELECT codigo FROM ") + kTable, QStringLiteral("WHERE (")};
    sql << condicao.linhas << QStringLiteral(")") << QStringLiteral("ORDER BY codigo");
    const QList<int> codes = codesOf(context, sql, condicao.valores);

    // One literal text criterion on the description: exactly the rows that hold the text.
    if (criterios.size() == 1 && criterios.first().campo.trimmed() == QLatin1String("descricao")) {
        using C = SqlCompare::Comparison;
        static const QHash<QString, C> literais = {{QStringLiteral("CONTENDO"), C::Contains},
                                                   {QStringLiteral("INICIADO"), C::StartsWith},
                                                   {QStringLiteral("FINALIZADO"), C::EndsWith},
                                                   {QStringLiteral("IGUAL"), C::Equal}};
        const QString op = criterios.first().operador.trimmed();
        if (literais.contains(op)) {
            // The expected rows are worked out from the trimmed value, so blanks typed around it
            // must make no difference to the result.
            const QString valor = criterios.first().valor1.trimmed();
            const QList<int> expected = expectedCodes(literais.value(op), valor);
            require(codes == expected, QStringLiteral("%1 %2 found %3, not %4")
                                           .arg(op, show(valor), listed(codes), listed(expected)));
        }
    }
}

// ---------------------------------------------------------------------------------- Pesquisa

void checkPesquisa(const QByteArray& input, FuzzContext& context) {
    FuzzInput in(input);
    const Query& tabela = context.table();
    const Field& field = tabela.field(in.below(tabela.fieldCount()));
    static const QList<LetterCase> cases = {LetterCase::AsTyped, LetterCase::Upper,
                                            LetterCase::Lower};
    const LetterCase letterCase = in.pick(cases);
    // One draw in eight is a random text, which will seldom be a known operator.
    const QString op = in.below(8) ? in.pick(PesquisaSql::operators()) : in.text(3);
    QString text = typedValue(in, field.kind());
    // Outer blanks of two sorts are added to test the trimming.
    if (in.flag())
        text = QLatin1Char(' ') + text + QLatin1Char('\t');
    // The byte that chose the old prefix range; still read so that the corpus keeps its meaning.
    // Candidate rows through a search index are checked against the plain condition in the
    // lookup index suite, on the tables that carry one.
    (void)in.flag();

    SqlCompare::Condition condition;
    try {
        condition = PesquisaSql::conditionLine(field, letterCase, op, text);
    } catch (const Error& e) {
        // A refusal is accepted for an unknown operator or for a date column, whose text may be no
        // date. On a text or number column a known operator must take any text.
        require(!PesquisaSql::isKnownOperator(op) || field.kind() == FieldKind::DateTime,
                QStringLiteral("%1 %2 on %3 refused: %4")
                    .arg(op, show(text), field.name(), e.message()));
        return;
    }

    // Blank text stays blank here, since the condition for no text may have a form of its own;
    // comparing it with that for "n" would report a difference that is allowed.
    const QString neutro = field.kind() == FieldKind::DateTime    ? QStringLiteral("01/01/2000")
                           : PesquisaSql::trimmed(text).isEmpty() ? QString()
                                                                  : QStringLiteral("n");
    SqlCompare::Condition neutra;
    try {
        neutra = PesquisaSql::conditionLine(field, letterCase, op, neutro);
    } catch (const Error& e) {
        throw PropertyFailure(QStringLiteral("neutral value refused: %1").arg(e.message()));
    }
    // As with the filter, the typed text may show up in the bound values but not in the SQL.
    require(condition.sql == neutra.sql,
            QStringLiteral("the condition depends on the typed value %1: %2 against %3")
                .arg(show(text), show(condition.sql), show(neutra.sql)));
    require(namesUsed({condition.sql}) == namesOf(condition.values),
            QStringLiteral("%1 and its values %2 name different parameters")
                .arg(show(condition.sql), show(condition.values.keys())));

    // PostgreSQL converts the typed text to the column's number and refuses one that is not
    // written as a number; SQLite compares them as unequal. Not run there.
    const SqlCompare::Comparison c = PesquisaSql::comparisonOf(op);
    // Takes "-1.50" and "+7" but not "1e5", ".5" or "1,5".
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    if (!context.db().isSQLite() && field.isNumeric() && letterCase == LetterCase::AsTyped &&
        !SqlCompare::isLike(c) && !plainNumber.match(PesquisaSql::trimmed(text)).hasMatch())
        return;
    // The condition follows the table name directly, so it has to bring its own WHERE.
    const QStringList sql = {QStringLiteral("SELECT codigo FROM ") + kTable, condition.sql,
                             QStringLiteral("ORDER BY codigo")};
    const QList<int> codes = codesOf(context, sql, condition.values);

    // expectedCodes compares letters as they are and knows these comparisons alone, so a changed
    // letter case or another operator is tested no further than running the query.
    if (field.name() == QLatin1String("descricao") && letterCase == LetterCase::AsTyped &&
        (SqlCompare::isLike(c) || c == SqlCompare::Comparison::Equal)) {
        const QList<int> expected = expectedCodes(c, PesquisaSql::trimmed(text));
        require(codes == expected, QStringLiteral("%1 %2 found %3, not %4")
                                       .arg(op, show(text), listed(codes), listed(expected)));
    }
}

// ------------------------------------------------------------------------------------ Sessao

void checkSessao(const QByteArray& input, FuzzContext& context) {
    FuzzInput in(input);
    Database& db = context.db();
    const QString prefix = QStringLiteral("*BDE*");
    struct Row {
        QString name;
        int order;
        QString value;
    };
    QList<Row> rows;
    const int count = in.below(7);
    for (int i = 0; i < count; ++i) {
        QString name;
        // Two draws in five give a plain prefixed name. The others try a prefix in lower case, a
        // name that may have none, and a prefix that occurs twice.
        switch (in.below(5)) {
        case 0:
        case 1:
            name = prefix + in.text(6);
            break;
        case 2:
            name = QStringLiteral("*bde*") + in.text(6);
            break;
        case 3:
            name = in.text(6);
            break;
        default:
            name = prefix + in.text(3) + prefix + in.text(3);
            break;
        }
        // i stays below 8, so the orders are all different and the sorted result has no ties: row
        // 2 with byte 3 gets 26.
        rows.append({name, i + 8 * in.byte(), in.text(8, Alphabet::Any)});
    }
    try {
        // The table is shared by all inputs of the process, so rows that an earlier one left
        // behind must go first.
        db.exec(QStringLiteral("DELETE FROM vorta.vorta_session"));
        for (const Row& r : std::as_const(rows))
            db.exec(
                QStringLiteral(
                    "INSERT INTO vorta.vorta_session (name, n_value, c_value) VALUES (?, ?, ?)"),
                {r.name, r.order, r.value});
    } catch (const Error& e) {
        throw PropertyFailure(QStringLiteral("rows not written: %1").arg(e.message()));
    }

    QString text;
    try {
        text = LerParametrosSessao();
    } catch (const Error& e) {
        throw PropertyFailure(QStringLiteral("reading refused: %1").arg(e.message()));
    }

    QList<Row> lidas;
    for (const Row& r : std::as_const(rows))
        if (r.name.startsWith(prefix))
            lidas << r;
    std::sort(lidas.begin(), lidas.end(),
              [](const Row& a, const Row& b) { return a.order < b.order; });
    QStringList lines;
    // Every occurrence of the prefix goes, not just the first: "*BDE*ab*BDE*c" gives "abc". Just
    // the value needs asRead, as the stored name starts with the prefix and so cannot lose a
    // leading U+FEFF.
    for (const Row& r : std::as_const(lidas))
        lines << QString(r.name).remove(prefix) + QLatin1Char('=') + asRead(r.value, db);
    QString expected;
    // Each line ends in a break, the last one too, and no rows give an empty text.
    for (const QString& line : std::as_const(lines))
        expected += line + QStringLiteral("\r\n");
    require(text == expected, QStringLiteral("read %1, not %2").arg(show(text), show(expected)));
    const int left = db.scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.vorta_session")).toInt();
    // Reading must consume the prefixed rows and leave the others in place.
    require(left == rows.size() - lidas.size(),
            QStringLiteral("%1 rows left, not %2").arg(left).arg(rows.size() - lidas.size()));

    // Read back as the connection's parameter list: the first line of a name wins.
    const bool oneLineEach = std::none_of(lines.cbegin(), lines.cend(), [](const QString& l) {
        return l.contains(QLatin1Char('\r')) || l.contains(QLatin1Char('\n'));
    });
    // A break inside a name or value would split it into more lines than were written, so the list
    // is compared just when there is none.
    if (!oneLineEach)
        return;
    SharedDatabase parametros;
    parametros.setParamsText(text);
    require(
        parametros.params() == lines,
        QStringLiteral("parameter list %1, not %2").arg(show(parametros.params()), show(lines)));
    // A name is what comes before the line's first '='.
    auto nameOf = [](const QString& line) {
        return line.section(QLatin1Char('='), 0, 0).trimmed();
    };
    for (const QString& line : std::as_const(lines)) {
        const QString name = nameOf(line);
        // The search finds at least the line itself, so the iterator can be used without a test
        // for the end. Where a name repeats in another case, the earlier line is found.
        const auto first = std::find_if(lines.cbegin(), lines.cend(), [&](const QString& other) {
            return nameOf(other).compare(name, Qt::CaseInsensitive) == 0;
        });
        // All that follows the first '=' belongs to the value: "a=b=c" gives "b=c".
        const QString firstValue = first->section(QLatin1Char('='), 1);
        require(parametros.paramValue(name) == firstValue,
                QStringLiteral("parameter %1 is %2, not %3")
                    .arg(show(name), show(parametros.paramValue(name)), show(firstValue)));
    }
}

// ----------------------------------------------------------------------------- GridLocalizer

void checkGridLocalizer(const QByteArray& input, FuzzContext& context) {
    FuzzInput in(input);
    const QString path =
        QDir(context.folder()).filePath(QString::fromLatin1(GridLocalizer::FileName));
    auto write = [&](const QByteArray& bytes) {
        // The file is closed when the lambda returns, so its bytes are on hand for the load that
        // follows. Each input overwrites the same file.
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    file.write(bytes) == bytes.size(),
                QStringLiteral("cannot write %1").arg(path));
    };
    GridLocalizer localizer;

    if (in.flag()) {
        // Any bytes at all.
        write(in.rest());
        require(localizer.loadFromFile(path), QStringLiteral("a readable file was refused"));
        // Goes one step past both ends to test that an index out of range still leaves a valid
        // selection; with no languages at all the selection must be 0.
        for (int i = -1; i <= localizer.languageCount(); ++i) {
            localizer.selectLanguage(i);
            require(localizer.selectedLanguage() >= 0 &&
                        localizer.selectedLanguage() < std::max(1, localizer.languageCount()),
                    QStringLiteral("language %1 selected").arg(localizer.selectedLanguage()));
            localizer.activate();
            require(!localizer.text(QStringLiteral("GridNoDataInfoText"), QStringLiteral("x"))
                         .contains(QLatin1Char('\n')),
                    QStringLiteral("a text holds a line break"));
        }
        return;
    }

    // A file written the way the format allows, against what it says.
    struct Section {
        QString name;
        QList<std::pair<QString, QString>> texts; // first text of each lower-case id
    };
    QList<Section> sections;
    const QString blanks = QStringLiteral(" \t");
    auto pad = [&]() { return in.flag() ? QString() : QString(blanks.at(in.below(2))); };
    // Letters outside ASCII stay as they are, because changing their case can give another length
    // and then another id.
    auto flipCase = [](QString id) {
        for (QChar& c : id)
            if (c.unicode() < 0x80)
                c = c.isUpper() ? c.toLower() : c.toUpper();
        return id;
    };
    QStringList lines;
    lines << QStringLiteral("; traduções");
    const QString noBreak = QStringLiteral("\r\n");
    const int count = in.below(4);
    // This entry stands before the first section, so no section below expects it.
    if (in.flag())
        lines << QStringLiteral("kAntes=fora de seção");
    for (int s = 0; s < count; ++s) {
        Section section;
        // The name may hold brackets: "a]b" is written as "[a]b]" and must be read back whole, so
        // the last bracket is the one that closes it.
        section.name = in.textWithout(6, noBreak).trimmed();
        lines << pad() + QLatin1Char('[') + section.name + QLatin1Char(']') + pad();
        const int entries = in.below(5);
        for (int e = 0; e < entries; ++e) {
            // Half of the draws give lines that must add no text: a comment, a blank line or one
            // without '='.
            switch (in.below(6)) {
            case 0:
                lines << pad() + (in.flag() ? QStringLiteral(";") : QStringLiteral("#")) +
                             in.textWithout(6, noBreak);
                continue;
            case 1:
                lines << pad();
                continue;
            case 2:
                // Without '=' and brackets the line cannot turn into an entry or a section header
                // by chance.
                lines << QStringLiteral("sem igual ") +
                             in.textWithout(4, noBreak + QStringLiteral("=[]"));
                continue;
            default:
                break;
            }
            QString id;
            // Repeats an earlier id in the other case about half the time, to test that the first
            // text is kept. A new id starts with k or K, so its line cannot pass for a comment or
            // a header, and has no '=', which would end it early.
            if (!section.texts.isEmpty() && in.flag())
                id = flipCase(in.pick(section.texts).first);
            else
                id = (in.flag() ? QStringLiteral("k") : QStringLiteral("K")) +
                     in.textWithout(4, noBreak + QStringLiteral("="));
            const QString value = in.textWithout(8, noBreak);
            lines << pad() + id + pad() + QLatin1Char('=') + pad() + value + pad();
            // Ids are matched without outer blanks and without regard to case, so they are
            // recorded in that form.
            const QString key = id.trimmed().toLower();
            const bool known = std::any_of(section.texts.cbegin(), section.texts.cend(),
                                           [&](const auto& t) { return t.first == key; });
            if (!known)
                section.texts.append({key, value.trimmed()});
        }
        sections << section;
    }
    // The file may start with a UTF-8 byte-order mark, and each line below draws its own ending,
    // so one file can mix both kinds.
    QByteArray bytes = in.flag() ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString& line : std::as_const(lines))
        bytes += line.toUtf8() + (in.flag() ? "\r\n" : "\n");
    write(bytes);

    require(localizer.loadFromFile(path), QStringLiteral("a well-formed file was refused"));
    QStringList names;
    for (const Section& section : std::as_const(sections))
        names << section.name;
    // Order counts, and repeated or empty names each keep their place, so that the index used
    // below points to the same section on both sides.
    require(
        localizer.languageNames() == names,
        QStringLiteral("languages %1, not %2").arg(show(localizer.languageNames()), show(names)));
    // No generated text holds this character, so getting it back means that the id was not found.
    const QString fallback = QStringLiteral("\x01");
    for (int s = 0; s < sections.size(); ++s) {
        localizer.selectLanguage(s);
        localizer.activate();
        for (const auto& [key, value] : sections.at(s).texts) {
            // Asks with the case changed, as lookups must not depend on how the id was written.
            const QString got = localizer.text(flipCase(key), fallback);
            require(got == value, QStringLiteral("section %1, %2: %3, not %4")
                                      .arg(s)
                                      .arg(show(key), show(got), show(value)));
        }
        // Generated ids begin with k, so this one is in no section.
        require(localizer.text(QStringLiteral("zz"), fallback) == fallback,
                QStringLiteral("an id the file lacks was translated"));
    }
}

const QList<NamedCheck>& allChecks() {
    // The names are what the fuzz target compares with VORTA_FUZZ_CHECK to choose its check, so
    // renaming one here means changing that value as well.
    static const QList<NamedCheck> checks = {{"params", checkParams},
                                             {"filtro", checkFiltro},
                                             {"pesquisa", checkPesquisa},
                                             {"sessao", checkSessao},
                                             {"gridlocalizer", checkGridLocalizer}};
    return checks;
}

} // namespace vorta::fuzz
