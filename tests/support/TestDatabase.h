#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

namespace vorta::test {

// A fresh database for one test case, on the backend VORTA_TEST_DB names (a URL; SQLite in a
// temporary folder when unset). Schema and routines always; the demo data as the seed unless
// asked for an empty one. Built once per process as a template and copied per test case, so
// a case costs a file copy (SQLite) or a CREATE DATABASE ... TEMPLATE (PostgreSQL).
class TestDatabase {
public:
    enum class Seed { Demo, Empty };

    explicit TestDatabase(Seed seed = Seed::Demo, const QString& user = QStringLiteral("DEMO"));
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Database& db() { return m_db; }
    QString url() const { return m_url; }
    QString connectionName() const { return m_connection; }
    bool isPostgres() const;

    // Another connection to the same database (a second session, for isolation tests).
    Database openSecond(const QString& connectionName,
                        const QString& user = QStringLiteral("DEMO")) const;

    // The backend under test, as a short word for test names and skips.
    static QString backendName();

private:
    QString m_url;
    QString m_connection;
    QString m_pgDatabase; // dropped on destruction
    QString m_sqliteFolder;
    Database m_db;
};

// The rows a statement gives, each as its values joined by '|' (what a test compares to see
// that nothing was written).
QStringList rowsAsText(const Database& db, const QString& sql);

} // namespace vorta::test
