#pragma once

#include "Database.h"

#include <QString>

namespace vorta {

// Database names the screens refer to ("Data_Base", "Database1"), registered by whoever owns
// the connection. A query named by alias resolves it each time it runs, so the alias may be
// set after the query was configured. Names are case-insensitive.
class DatabaseAliases {
public:
    // The module's one database, as every query of the screens names it.
    static constexpr const char* DataBaseName = "Data_Base";
    static QString dataBase() { return QString::fromLatin1(DataBaseName); }

    static void set(const QString& name, const Database& db);
    // Throws vorta::Error when no database is registered under the name.
    static Database get(const QString& name);
    static bool contains(const QString& name);
    static void remove(const QString& name);
    // Forgets every alias (unload time: nothing may keep a connection name after that).
    static void clear();
};

} // namespace vorta
