/*
 * Turns a lookup choice (column, operator, letter case, text) into a WHERE line and the values
 * bound to it, and edits the statement lines that receive it. Text passes through inLetterCase and
 * trimmed, comparisonOf maps the operator key, and conditionLine joins the column expression to
 * the predicate. On SQLite, indexedColumn can trace a field back to a table column with a trigram
 * index; conditionLine then puts a candidate test ahead of the comparison. The functions keep no
 * state of their own between calls, and the typed text goes into values, not into the SQL.
 */
#include "PesquisaSql.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Field.h"
#include "Params.h"
#include "SqliteSession.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <QCoreApplication>

namespace vorta {

namespace {

// These are keys, compared exactly and kept out of translation; operatorCaption gives the text to
// show.
const QString kContendo = QStringLiteral("Contendo");
const QString kIniciado = QStringLiteral("Iniciado");
const QString kFinalizado = QStringLiteral("Finalizado");

// The column titles of the module's lookup statements (their AS names).
const char* const kColumnContext = "vorta::PesquisaColunas";
// QT_TRANSLATE_NOOP only marks the titles for extraction; columnCaption translates them at each
// call, so the language in use then applies.
const char* const kColumnTitles[] = {
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Código"),
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Descrição"),
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Nome"),
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Razão Social"),
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Data Abertura"),
};

} // namespace

// The same nine keys as operators2 in another order. Order matters because a combo filled from the
// list starts on its first item: "Iniciado" here, "Contendo" there.
QStringList PesquisaSql::operators() {
    return {kIniciado,           kFinalizado,          kContendo,
            QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
            QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}

QStringList PesquisaSql::operators2() {
    return {kContendo,           kIniciado,
            kFinalizado,         QStringLiteral("="),
            QStringLiteral("<"), QStringLiteral("<="),
            QStringLiteral(">"), QStringLiteral(">="),
            QStringLiteral("<>")};
}

bool PesquisaSql::isKnownOperator(const QString& op) {
    return operators().contains(op);
}

QString PesquisaSql::operatorCaption(const QString& op) {
    if (op == kIniciado)
        return tr("Iniciado");
    if (op == kFinalizado)
        return tr("Finalizado");
    if (op == kContendo)
        return tr("Contendo");
    return op;
}

// The whole name must equal a listed title, case and accents included; a plain field name comes
// back unchanged.
QString PesquisaSql::columnCaption(const QString& name) {
    for (const char* title : kColumnTitles) {
        if (name == QString::fromUtf8(title))
            return QCoreApplication::translate(kColumnContext, title);
    }
    return name;
}

// Only a to z change, whatever the locale: "ação" becomes "AçãO".
QString PesquisaSql::asciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return out;
}

QString PesquisaSql::asciiLower(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return out;
}

QString PesquisaSql::inLetterCase(const QString& text, LetterCase letterCase) {
    switch (letterCase) {
    case LetterCase::Upper:
        return asciiUpper(text);
    case LetterCase::Lower:
        return asciiLower(text);
    case LetterCase::AsTyped:
        break;
    }
    return text;
}

// Cuts every character up to code 32 at both ends, control characters and tabs included, but
// leaves a no-break space (160) in place, which QString::trimmed would remove. Text made only of
// such characters gives an empty string.
QString PesquisaSql::trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

SqlCompare::Comparison PesquisaSql::comparisonOf(const QString& op) {
    using C = SqlCompare::Comparison;
    if (op == kContendo)
        return C::Contains;
    if (op == kIniciado)
        return C::StartsWith;
    if (op == kFinalizado)
        return C::EndsWith;
    if (op == QLatin1String("="))
        return C::Equal;
    if (op == QLatin1String("<>"))
        return C::NotEqual;
    if (op == QLatin1String("<"))
        return C::Less;
    if (op == QLatin1String("<="))
        return C::LessEqual;
    if (op == QLatin1String(">"))
        return C::Greater;
    if (op == QLatin1String(">="))
        return C::GreaterEqual;
    throw Error(tr("Operador de pesquisa inválido: %1").arg(op));
}

// comparisonOf comes first because it throws on an unknown key, before op is copied into the SQL
// text below. For "=" and " 10 " the result is "= " plus the parameter, with "10" as the value.
Predicate PesquisaSql::predicado(const QString& op, const QString& value) {
    const SqlCompare::Comparison c = comparisonOf(op);
    const QString v = trimmed(value);
    const QString param = QLatin1Char(':') + valueParam();
    if (SqlCompare::isLike(c))
        return {QStringLiteral("LIKE %1 %2").arg(param, SqlCompare::likeEscape()),
                SqlCompare::likePattern(c, v)};
    return {op + QLatin1Char(' ') + param, v};
}

// A column that is not text is cast when the comparison is a LIKE or a letter case is asked for,
// as both work on text. Otherwise the bare column is kept, so a number typed as it is and compared
// with "<" is not turned into text.
QString PesquisaSql::columnExpression(const Field& field, LetterCase letterCase, bool like) {
    QString column = StatementMarkers::quoteIdentifier(field.name());
    // Oracle converted numbers and dates to text by itself; the other servers want it said.
    if (!field.isText() && (like || letterCase != LetterCase::AsTyped)) {
        column = field.isNumeric() ? SqlCompare::numberAsText(column)
                                   : QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(column);
    }
    switch (letterCase) {
    case LetterCase::Upper:
        return QStringLiteral("UPPER(%1)").arg(column);
    case LetterCase::Lower:
        return QStringLiteral("LOWER(%1)").arg(column);
    case LetterCase::AsTyped:
        break;
    }
    return column;
}

// The exclusive upper bound of the strings that begin with PREFIX, in code point order: "abc"
// gives "abd", so "abc" <= s < "abd" covers them. Null when no bound exists, as for an empty
// prefix.
QString PesquisaSql::prefixEnd(const QString& prefix) {
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint last = points.takeLast();
        if (last >= 0x10FFFF)
            continue; // no greater code point: the one before it goes up instead
        ++last;
        // Surrogates are not characters by themselves, so the step after U+D7FF goes to U+E000.
        if (last >= 0xD800 && last <= 0xDFFF)
            last = 0xE000;
        points.append(last);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                                 points.size());
    }
    return {};
}

namespace {

QString quoted(const QString& identifier) {
    return StatementMarkers::quoteIdentifier(identifier);
}

// The column values of the rows the trigram index holds PHRASE in, and of the extra rows.
QString trigramCandidates(const IndexedColumn& ix, const QString& phraseParam) {
    // The text ends in UNION ALL because extraCandidates has to follow it. A value found by both
    // halves does no harm inside an IN.
    return QStringLiteral("SELECT %1 FROM %2.%3 WHERE %3 MATCH :%4 UNION ALL ")
        .arg(quoted(ix.column), quoted(ix.schema), quoted(ix.ftsTable()), phraseParam);
}

QString extraCandidates(const IndexedColumn& ix) {
    return QStringLiteral("SELECT %1 FROM %2.%3 WHERE rowid IN (SELECT id FROM %2.%4)")
        .arg(quoted(ix.column), quoted(ix.schema), quoted(ix.table), quoted(ix.extraTable()));
}

} // namespace

// The same letter case is applied to the typed text and, through UPPER or LOWER, to the column, so
// both sides match. INDEXED may only narrow the rows read: the plain comparison is kept in every
// form of the condition. Throws vorta::Error on an unknown operator or an invalid date.
SqlCompare::Condition PesquisaSql::conditionLine(const Field& field, LetterCase letterCase,
                                                 const QString& op, const QString& text,
                                                 const std::optional<IndexedColumn>& indexed) {
    const SqlCompare::Comparison c = comparisonOf(op);
    if (field.kind() == FieldKind::DateTime) {
        // A day as the user types it, compared as a date-time: no text form of the column.
        const QDate day = SqlCompare::typedDate(text);
        if (!day.isValid())
            throw Error(tr("Data Inválida!") + QLatin1Char('\n') +
                        tr("Formato válido : DD/MM/AAAA"));
        SqlCompare::Condition condition = SqlCompare::dayCondition(
            StatementMarkers::quoteIdentifier(field.name()), c, day, valueParam(), dayEndParam());
        condition.sql.prepend(QStringLiteral("WHERE "));
        return condition;
    }
    const QString typed = inLetterCase(text, letterCase);
    const Predicate predicate = predicado(op, typed);
    const QString column = columnExpression(field, letterCase, SqlCompare::isLike(c));
    SqlCompare::Condition condition;
    condition.sql = QStringLiteral("WHERE %1 %2").arg(column, predicate.comparison);
    condition.values.insert(valueParam(), predicate.value);
    if (!indexed || !field.isText() || !SqlCompare::isLike(c))
        return condition;

    // Candidates first: the comparison above then reads only them. The index folds case as
    // UPPER and LOWER do, ASCII letters included, so the phrase goes as typed; characters it
    // does not fold alike are the extra rows'.
    const QString phrase = trimmed(typed);
    // Counted in code points, since a trigram is three characters and one outside the basic plane
    // takes two QChars.
    const qsizetype length = phrase.toUcs4().size();
    qsizetype ascii = 0;
    while (ascii < phrase.size() && phrase.at(ascii).unicode() < 0x80)
        ++ascii;
    const QString name = quoted(field.name());
    QString candidates;
    // A range needs a leading ASCII part that is selective enough, or a phrase too short for
    // trigrams. "ABC1" searches from "abc1" up to "abc2"; "Sã" uses "s" up to "t" and leaves the
    // rest to the LIKE; "São Paulo" has one leading ASCII character but nine in all, so it goes to
    // the trigram branch.
    if (c == SqlCompare::Comparison::StartsWith && (ascii >= 3 || (ascii > 0 && length < 3))) {
        // NOCASE compares the ASCII letters as lower case: so are the bounds. Any other
        // character whose case is an ASCII letter makes its row an extra one.
        const QString from = asciiLower(phrase.left(ascii));
        condition.values.insert(rangeFromParam(), from);
        condition.values.insert(rangeToParam(), prefixEnd(from));
        candidates = QStringLiteral("(%1 COLLATE NOCASE >= :%2 AND %1 COLLATE NOCASE < :%3 OR "
                                    "%1 COLLATE NOCASE IN (%4))")
                         .arg(name, rangeFromParam(), rangeToParam(), extraCandidates(*indexed));
    } else if (length >= 3) {
        // In an FTS5 query a quoted string is taken literally, with inner quotes doubled: 10" TUBO
        // is sent as "10"" TUBO".
        QString quotedPhrase = phrase;
        quotedPhrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        condition.values.insert(phraseParam(), QLatin1Char('"') + quotedPhrase + QLatin1Char('"'));
        candidates =
            QStringLiteral("%1 COLLATE NOCASE IN (%2%3)")
                .arg(name, trigramCandidates(*indexed, phraseParam()), extraCandidates(*indexed));
    } else {
        return condition; // one or two characters: every row is read anyway
    }
    // The candidates may include rows that do not match, so the comparison stays and decides.
    condition.sql =
        QStringLiteral("WHERE %1 AND %2 %3").arg(candidates, column, predicate.comparison);
    return condition;
}

// Returns a column only when the field comes straight from a table column and both index tables
// exist in its schema; any other outcome is nullopt, and the search then runs without the index.
std::optional<IndexedColumn> PesquisaSql::indexedColumn(const Database& db, const QString& sqlText,
                                                        const QString& fieldName) {
    if (!db.isSQLite())
        return std::nullopt;
    const SqliteSession* session = SqliteSession::of(db.connection().driver());
    if (!session)
        return std::nullopt;
    // Prepared, not run: SQLite tells where each result column comes from.
    const QByteArray sql = parseSql(sqlText).text.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(session->handle(), sql.constData(), int(sql.size()), &statement,
                           nullptr) != SQLITE_OK) {
        // A failed prepare leaves the statement null, and finalizing null does nothing.
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    std::optional<IndexedColumn> found;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        if (QString::fromUtf8(sqlite3_column_name(statement, i))
                .compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        // SQLite gives null for these names when the result column is an expression, for which no
        // index can stand. The strings belong to the statement, so they are copied before it is
        // finalized.
        const char* schema = sqlite3_column_database_name(statement, i);
        const char* table = sqlite3_column_table_name(statement, i);
        const char* column = sqlite3_column_origin_name(statement, i);
        if (schema && table && column)
            found = IndexedColumn{QString::fromUtf8(schema), QString::fromUtf8(table),
                                  QString::fromUtf8(column)};
        break;
    }
    sqlite3_finalize(statement);
    if (!found)
        return std::nullopt;
    // The schema is an identifier and cannot be bound, so it is quoted into the text; the two
    // table names are values and are bound.
    const qlonglong present =
        db.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name IN (?, ?)")
                      .arg(quoted(found->schema)),
                  {found->ftsTable(), found->extraTable()})
            .toLongLong();
    if (present != 2)
        return std::nullopt;
    return found;
}

QStringList PesquisaSql::derivedTable(const QString& sql, const QString& orderField) {
    QStringList lines = StatementMarkers::derivedTable(sql);
    const QString order = orderField.trimmed();
    if (!order.isEmpty())
        lines << StatementMarkers::orderByLine(order);
    return lines;
}

// LINES and PARAMS are copies, so the caller's query is left as it was. The condition goes in
// before parsing, so that its parameter names are among those rebuild receives; only then are its
// values bound.
BoundStatement PesquisaSql::withCondition(QStringList lines, Params params,
                                          const SqlCompare::Condition& condition) {
    StatementMarkers::putCondition(lines, condition.sql);
    const ParsedSql parsed = parseSql(lines.join(QLatin1Char('\n')));
    params.rebuild(parsed.names);
    SqlCompare::bindValues(params, condition.values);
    return {parsed.text, params.bindValues(parsed.occurrences)};
}

// The previous sort is cut first, so sorting again replaces it instead of adding a second ORDER
// BY.
void PesquisaSql::putSort(QStringList& lines, const QString& fieldName) {
    StatementMarkers::cutSort(lines);
    StatementMarkers::appendSort(lines, StatementMarkers::orderByLine(fieldName));
}

} // namespace vorta
