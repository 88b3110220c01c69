#include "UpdateSql.h"

#include "DatabaseError.h"
#include "Params.h"
#include "Query.h"

namespace vorta {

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

Query* UpdateSql::dataSet() const {
    return m_dataSet.data();
}

void UpdateSql::setDataSet(Query* query) {
    m_dataSet = query;
}

int UpdateSql::execute(Kind kind, const Database& db,
                       const std::function<QVariant(const QString&)>& valueOf) const {
    const QString text = sql(kind).join(QLatin1Char('\n'));
    if (isEmptyStatement(text))
        return 0;
    const ParsedSql parsed = parseSql(text);
    QVariantList args;
    args.reserve(parsed.occurrences.size());
    for (const QString& name : parsed.occurrences)
        args << valueOf(name);
    QSqlQuery q = db.exec(parsed.text, args);
    return q.numRowsAffected();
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
