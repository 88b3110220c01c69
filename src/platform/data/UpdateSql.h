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
//
// A save must never report success without writing: a modify or delete statement that touches
// a number of rows other than one (someone else changed the key or deleted the row meanwhile)
// raises DatabaseError with staleRecordMessage(), so the caller's transaction guard rolls back
// and the cache stays for another try. A set whose statements deliberately touch several rows
// (or none) turns that off with setCheckRowCount(false).
//
// Columns that record a status another user may set meanwhile (a closing stamp, an approval)
// are declared with setCheckedColumns(): the modify statement then also requires each of them
// to still hold the value it had when read, NULL equal to NULL:
//     upd->setCheckedColumns({"DATA_FECHAMENTO", "USUARIO_FECHAMENTO"});
// appends  AND "data_fechamento" IS NOT DISTINCT FROM :OLD_DATA_FECHAMENTO ...  to its WHERE
// (the original condition in parentheses). Each column must be a field of the data set of the
// same name as the table's column; the name written is the field's own, quoted.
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

    // On by default: a modify or delete that touches other than exactly one row fails.
    void setCheckRowCount(bool check) { m_checkRowCount = check; }
    bool checkRowCount() const { return m_checkRowCount; }
    // Status columns the modify statement compares with their :OLD_ values (see above).
    void setCheckedColumns(const QStringList& columns) { m_checkedColumns = columns; }
    const QStringList& checkedColumns() const { return m_checkedColumns; }

    // The statement of KIND as it runs: for Modify with checked columns, the comparisons
    // added to its WHERE. Throws vorta::Error for a checked column the data set does not have.
    QString statement(Kind kind) const;
    // Throws DatabaseError(staleRecordMessage()) when a statement of KIND that ran touched
    // AFFECTED rows where exactly one was due.
    void checkRowsAffected(Kind kind, int affected) const;
    static QString staleRecordMessage();

    // The query whose update object this is (set by Query::setUpdateObject).
    Query* dataSet() const;

    // Runs the statement of KIND on DB, asking VALUEOF for each parameter name (as written,
    // e.g. "CODIGO" or "OLD_CODIGO"). Returns the rows affected (0 when nothing ran). Throws
    // DatabaseError with the driver's text, or with staleRecordMessage() (checkRowsAffected).
    int execute(Kind kind, const Database& db,
                const std::function<QVariant(const QString& paramName)>& valueOf) const;
    // Runs the statement of KIND for the data set's current row: :FIELD binds the field's value,
    // :OLD_FIELD its old value, any other name null.
    void apply(Kind kind);

private:
    friend class Query;
    void setDataSet(Query* query);

    QStringList m_sql[3];
    QStringList m_checkedColumns;
    bool m_checkRowCount = true;
    QPointer<Query> m_dataSet;
};

} // namespace vorta
