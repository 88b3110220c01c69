#include "UpdateSql.h"

#include "DatabaseError.h"
#include "Params.h"
#include "Query.h"

#include <QRegularExpression>

namespace vorta {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Where the WHERE of STATEMENT starts: outside strings, quoted identifiers, comments and
// parentheses (a sub-select's own WHERE does not count), the last one when there are several.
// -1 when there is none.
qsizetype topLevelWhere(const QString& sql) {
    const qsizetype n = sql.size();
    qsizetype found = -1;
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(sql.at(end)))
                ++end;
            const bool parameter = i > 0 && sql.at(i - 1) == QLatin1Char(':');
            if (depth == 0 && !parameter &&
                QStringView(sql)
                        .mid(i, end - i)
                        .compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0)
                found = i;
            i = end;
        } else {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            ++i;
        }
    }
    return found;
}

} // namespace

UpdateSql::UpdateSql(QObject* parent) : QObject(parent) {}

UpdateSql::~UpdateSql() = default;

QStringList& UpdateSql::sql(Kind kind) {
    return m_sql[int(kind)];
}

const QStringList& UpdateSql::sql(Kind kind) const {
    return m_sql[int(kind)];
}

void UpdateSql::setSql(Kind kind, const QStringList& lines) {
    m_sql[int(kind)] = lines;
}

bool UpdateSql::isEmpty(Kind kind) const {
    return isEmptyStatement(sql(kind).join(QLatin1Char('\n')));
}

QString UpdateSql::staleRecordMessage() {
    return QStringLiteral("O registro foi alterado ou excluído por outro usuário.");
}

QString UpdateSql::statement(Kind kind) const {
    QString text = sql(kind).join(QLatin1Char('\n'));
    if (kind != Kind::Modify || m_checkedColumns.isEmpty() || isEmptyStatement(text))
        return text;
    const Query* query = dataSet();
    if (!query)
        throw Error(QStringLiteral("'%1' não está ligado a nenhuma consulta").arg(objectName()));
    // The name becomes a parameter name too: nothing but a plain identifier.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList checks;
    for (const QString& column : m_checkedColumns) {
        const Field* f = query->findField(column);
        if (!f || !identifier.match(column).hasMatch())
            throw Error(QStringLiteral("Campo '%1' não encontrado").arg(column));
        QString quoted = f->name();
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        // IS NOT DISTINCT FROM is NULL-safe on both servers (SQLite since 3.39), and PostgreSQL
        // takes the parameter's type from the column, also when the old value is null.
        checks << QStringLiteral("\"%1\" IS NOT DISTINCT FROM :OLD_%2").arg(quoted, column);
    }
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QLatin1Char(';')))
        text.chop(1);
    const qsizetype where = topLevelWhere(text);
    if (where < 0)
        return text + QStringLiteral("\nWHERE ") + checks.join(QStringLiteral(" AND "));
    // The original condition in parentheses (an OR in it must not swallow the checks), the
    // closing one on a line of its own (the condition may end in a -- comment).
    return text.left(where) + QStringLiteral("WHERE (") + text.mid(where + 5) +
           QStringLiteral("\n) AND ") + checks.join(QStringLiteral(" AND "));
}

void UpdateSql::checkRowsAffected(Kind kind, int affected) const {
    // -1: the driver cannot tell (neither of ours).
    if (!m_checkRowCount || kind == Kind::Insert || affected == 1 || affected < 0)
        return;
    throw DatabaseError(QStringLiteral("%1 (%2: %3 registros afetados)")
                            .arg(staleRecordMessage(), objectName())
                            .arg(affected));
}

Query* UpdateSql::dataSet() const {
    return m_dataSet.data();
}

void UpdateSql::setDataSet(Query* query) {
    m_dataSet = query;
}

int UpdateSql::execute(Kind kind, const Database& db,
                       const std::function<QVariant(const QString&)>& valueOf) const {
    const QString text = statement(kind);
    if (isEmptyStatement(text))
        return 0;
    const ParsedSql parsed = parseSql(text);
    QVariantList args;
    args.reserve(parsed.occurrences.size());
    for (const QString& name : parsed.occurrences)
        args << valueOf(name);
    QSqlQuery q = db.exec(parsed.text, args);
    const int affected = q.numRowsAffected();
    checkRowsAffected(kind, affected);
    return affected;
}

void UpdateSql::apply(Kind kind) {
    Query* query = dataSet();
    if (!query)
        throw Error(QStringLiteral("'%1' não está ligado a nenhuma consulta").arg(objectName()));
    execute(kind, query->database(), [query](const QString& name) -> QVariant {
        if (const Field* f = query->findField(name))
            return f->value();
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
            if (const Field* f = query->findField(name.mid(4)))
                return f->oldValue();
        return {};
    });
}

} // namespace vorta
