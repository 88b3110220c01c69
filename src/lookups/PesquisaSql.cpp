#include "PesquisaSql.h"

#include "DatabaseError.h"
#include "Field.h"

#include <QCoreApplication>

namespace vorta {

namespace {

const QString kContendo = QStringLiteral("Contendo");
const QString kIniciado = QStringLiteral("Iniciado");
const QString kFinalizado = QStringLiteral("Finalizado");

// The column titles of the module's lookup statements (their AS names).
const char* const kColumnContext = "vorta::PesquisaColunas";
const char* const kColumnTitles[] = {
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Código"),
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Descrição"),
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Nome"),
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Razão Social"),
    QT_TRANSLATE_NOOP("vorta::PesquisaColunas", "Data Abertura"),
};

} // namespace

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

QString PesquisaSql::columnCaption(const QString& name) {
    for (const char* title : kColumnTitles) {
        if (name == QString::fromUtf8(title))
            return QCoreApplication::translate(kColumnContext, title);
    }
    return name;
}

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

Predicate PesquisaSql::predicado(const QString& op, const QString& value) {
    const SqlCompare::Comparison c = comparisonOf(op);
    const QString v = trimmed(value);
    const QString param = QLatin1Char(':') + valueParam();
    if (SqlCompare::isLike(c))
        return {QStringLiteral("LIKE %1 %2").arg(param, SqlCompare::likeEscape()),
                SqlCompare::likePattern(c, v)};
    return {op + QLatin1Char(' ') + param, v};
}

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

QString PesquisaSql::prefixEnd(const QString& prefix) {
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint last = points.takeLast();
        if (last >= 0x10FFFF)
            continue; // no greater code point: the one before it goes up instead
        ++last;
        if (last >= 0xD800 && last <= 0xDFFF)
            last = 0xE000;
        points.append(last);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                                 points.size());
    }
    return {};
}

SqlCompare::Condition PesquisaSql::conditionLine(const Field& field, LetterCase letterCase,
                                                 const QString& op, const QString& text,
                                                 bool prefixRange) {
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
    QString typed = text;
    if (letterCase == LetterCase::Upper)
        typed = asciiUpper(text);
    else if (letterCase == LetterCase::Lower)
        typed = asciiLower(text);
    const Predicate predicate = predicado(op, typed);
    const QString column = columnExpression(field, letterCase, SqlCompare::isLike(c));
    SqlCompare::Condition condition;
    condition.sql = QStringLiteral("WHERE %1 %2").arg(column, predicate.comparison);
    condition.values.insert(valueParam(), predicate.value);
    const QString prefix = trimmed(typed);
    const QString end = prefixEnd(prefix);
    if (prefixRange && c == SqlCompare::Comparison::StartsWith && field.isText() &&
        !end.isEmpty()) {
        condition.sql += QStringLiteral(" AND %1 >= :%2 AND %1 < :%3")
                             .arg(column, rangeFromParam(), rangeToParam());
        condition.values.insert(rangeFromParam(), prefix);
        condition.values.insert(rangeToParam(), end);
    }
    return condition;
}

QStringList PesquisaSql::derivedTable(const QString& sql, const QString& orderField) {
    QStringList lines = StatementMarkers::derivedTable(sql);
    const QString order = orderField.trimmed();
    if (!order.isEmpty())
        lines << StatementMarkers::orderByLine(order);
    return lines;
}

void PesquisaSql::putSort(QStringList& lines, const QString& fieldName) {
    StatementMarkers::cutSort(lines);
    StatementMarkers::appendSort(lines, StatementMarkers::orderByLine(fieldName));
}

} // namespace vorta
