#pragma once

#include <QString>

namespace vorta {

// A database named by a URL: "sqlite:FOLDER" or "postgresql://user@host:port/db".
// The host of a PostgreSQL URL may be a socket folder ("/tmp/pg"); passwords come from
// libpq's own sources (PGPASSWORD, ~/.pgpass), never from the URL.
struct DbUrl {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    QString path; // SQLite folder
    QString user;
    QString host;
    int port = -1;
    QString database;

    // Throws ConnectionError with a one-line reason when the text is not a URL we accept.
    static DbUrl parse(const QString& text);
    QString toString() const;
};

} // namespace vorta
