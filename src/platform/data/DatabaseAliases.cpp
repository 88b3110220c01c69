/*
 * Maps alias names to Database values in one process-wide table, where every access goes through
 * the same key normalization.
 */
#include "DatabaseAliases.h"

#include "DatabaseError.h"

#include <QHash>

namespace vorta {

namespace {
QHash<QString, Database>& registry() {
    static QHash<QString, Database> aliases;
    return aliases;
}
// " data_base" and "Data_Base" both become "DATA_BASE", so they name one entry, and setting either
// replaces the other.
QString key(const QString& name) {
    return name.trimmed().toUpper();
}
} // namespace

void DatabaseAliases::set(const QString& name, const Database& db) {
    registry().insert(key(name), db);
}

Database DatabaseAliases::get(const QString& name) {
    const auto it = registry().constFind(key(name));
    // An unknown name throws instead of returning an empty Database.
    if (it == registry().constEnd())
        throw Error(QStringLiteral("Banco de dados '%1' não encontrado").arg(name));
    return it.value();
}

bool DatabaseAliases::contains(const QString& name) {
    return registry().contains(key(name));
}

void DatabaseAliases::remove(const QString& name) {
    registry().remove(key(name));
}

void DatabaseAliases::clear() {
    registry().clear();
}

} // namespace vorta
