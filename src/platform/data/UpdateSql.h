#pragma once

#include "Database.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace vorta {

class Query;

// The statements that write a cached query's changes back (objectName "UPD_x"). Each is a list
// of lines with :FIELD parameters for the row's new values and :OLD_FIELD for the values it had
// when read. A statement of nothing but comments is never run: the query stays editable in
// memory.
class UpdateSql : public QObject {
    Q_OBJECT
public:
    enum class Kind { Modify, Insert, Delete };
    Q_ENUM(Kind)

    explicit UpdateSql(QObject* parent = nullptr);
    ~UpdateSql() override;

    QStringList& sql(Kind kind);
    const QStringList& sql(Kind kind) const;
    void setSql(Kind kind, const QStringList& lines);
    QStringList& modifySql() { return sql(Kind::Modify); }
    QStringList& insertSql() { return sql(Kind::Insert); }
    QStringList& deleteSql() { return sql(Kind::Delete); }
    void setModifySql(const QStringList& lines) { setSql(Kind::Modify, lines); }
    void setInsertSql(const QStringList& lines) { setSql(Kind::Insert, lines); }
    void setDeleteSql(const QStringList& lines) { setSql(Kind::Delete, lines); }
    // Nothing but blanks and comments: apply() runs nothing for this kind.
    bool isEmpty(Kind kind) const;

    // The query whose update object this is (set by Query::setUpdateObject).
    Query* dataSet() const;

    // Runs the statement of KIND on DB, asking VALUEOF for each parameter name (as written,
    // e.g. "CODIGO" or "OLD_CODIGO"). Returns the rows affected (0 when nothing ran). Throws
    // DatabaseError with the driver's text.
    int execute(Kind kind, const Database& db,
                const std::function<QVariant(const QString& paramName)>& valueOf) const;
    // Runs the statement of KIND for the data set's current row: :FIELD binds the field's value,
    // :OLD_FIELD its old value, any other name null.
    void apply(Kind kind);

private:
    friend class Query;
    void setDataSet(Query* query);

    QStringList m_sql[3];
    QPointer<Query> m_dataSet;
};

} // namespace vorta
