/*
 * Asks the database session, in one query that reads no table, which of insert, update and delete
 * are barred, and turns the three numbers into flags.
 */
#include "UserRestrictions.h"

#include "DatabaseAliases.h"
#include "Query.h"

namespace vorta {

namespace {

const char* const kRestricoes = R"(SELECT COALESCE(pkg_vorta_get_no_insert(), 0) AS NO_INSERT,
       COALESCE(pkg_vorta_get_no_update(), 0) AS NO_UPDATE,
       COALESCE(pkg_vorta_get_no_delete(), 0) AS NO_DELETE)";

// Null and any number other than exactly 1 count as not barred: both 0 and 2 give false.
bool isOne(const Field& field) {
    return !field.isNull() && field.asFloat() == 1.0;
}

} // namespace

UserRestrictions UserRestrictions::read() {
    Query query;
    query.setDatabaseName(DatabaseAliases::dataBase());
    query.setSqlText(QString::fromUtf8(kRestricoes));
    query.open();
    UserRestrictions r;
    r.noInsert = isOne(query.fieldByName(QStringLiteral("NO_INSERT")));
    r.noUpdate = isOne(query.fieldByName(QStringLiteral("NO_UPDATE")));
    r.noDelete = isOne(query.fieldByName(QStringLiteral("NO_DELETE")));
    return r;
}

} // namespace vorta
