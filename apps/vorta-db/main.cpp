// vorta-db: creates, checks and queries the module's database on SQLite or PostgreSQL.
#include "Database.h"
#include "DatabaseError.h"
#include "SchemaInstaller.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <cstdio>

using namespace vorta;

namespace {

// Exit code for wrong usage and for the errors that main catches.
constexpr int kUsageOrTarget = 2;
// Exit code of the sql command when the statement itself is rejected, so a script can tell that
// from an unusable target.
constexpr int kStatementFailed = 1;

// One shared stream per output, static so that its buffer survives between calls and is flushed
// when the stream is destroyed at normal exit. The two streams are buffered separately, so their
// relative order on a terminal is not fixed.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// Returns the exit code, which lets the callers end with "return usage()".
int usage() {
    err() << "uso: vorta-db init URL [--demo] [--force]\n"
             "     vorta-db check URL\n"
             "     vorta-db sql URL [--user NOME] INSTRUÇÃO\n"
             "URL: sqlite:PASTA ou postgresql://usuario@host:porta/banco\n";
    return kUsageOrTarget;
}

// Formats one value for the tab-separated output. NULL becomes an empty cell, the same as an empty
// text.
QString cell(const QVariant& raw) {
    const QVariant v = Database::fromDb(raw);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // A plain date gets a midnight time, so 5 March 2024 prints as "05/03/2024 00:00:00" in the
    // same form as a timestamp.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    QString s = v.toString();
    // A tab or line break inside a value would shift the columns or split the row for whoever
    // reads the output.
    s.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// Options may stand before or after the URL. A second plain argument or an unknown "--" option
// ends in the usage text, before anything is touched.
int runInit(const QStringList& args) {
    SchemaInstaller::Options options;
    QString url;
    for (const QString& a : args) {
        if (a == QLatin1String("--demo"))
            options.demo = true;
        else if (a == QLatin1String("--force"))
            options.force = true;
        else if (url.isEmpty() && !a.startsWith(QLatin1String("--")))
            url = a;
        else
            return usage();
    }
    if (url.isEmpty())
        return usage();
    SchemaInstaller::install(url, options);
    out() << "banco criado: " << url << (options.demo ? " (com dados de demonstração)" : "")
          << "\n";
    return 0;
}

int runCheck(const QStringList& args) {
    if (args.size() != 1)
        return usage();
    const QString name = QStringLiteral("vorta-db-check");
    Database db = Database::open(args.first(), name);
    // Checked before anything is listed: with another version the comparison against this
    // program's schema.sql would mean little.
    const int version = SchemaInstaller::schemaVersion(db);
    if (version != SchemaInstaller::kSchemaVersion)
        throw ConnectionError(QStringLiteral("Versão de esquema %1; este programa espera %2")
                                  .arg(version)
                                  .arg(SchemaInstaller::kSchemaVersion));
    out() << "versão do esquema\t" << version << "\n";
    for (const QString& table : SchemaInstaller::tables(db)) {
        const QStringList parts = table.split(QLatin1Char('.'));
        // The table name is quoted so that capitals or reserved words still work, with inner
        // quotes doubled. The copy is needed because replace changes the string in place and
        // parts.at gives a const reference.
        const QString quoted =
            QStringLiteral("%1.\"%2\"")
                .arg(parts.at(0),
                     QString(parts.at(1)).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
        out() << table << "\t"
              << db.scalar(QStringLiteral("SELECT count(*) FROM ") + quoted).toLongLong() << "\n";
    }
    // Without its indexes a large database still answers, only slowly: said, and a failure.
    QStringList missing;
    for (const auto& [index, present] : SchemaInstaller::indexes(db)) {
        out() << "índice " << index << "\t" << (present ? "presente" : "ausente") << "\n";
        if (!present)
            missing << index;
    }
    // Tested only after the whole list is printed, so the report is complete even when the command
    // fails.
    if (!missing.isEmpty()) {
        err() << "Índices ausentes: " << missing.join(QStringLiteral(", ")) << "\n";
        return 1;
    }
    return 0;
}

// The first plain argument is the URL and the second the whole statement, which must therefore be
// quoted in the shell; a third gives the usage text.
int runSql(const QStringList& args) {
    QString url, user, statement;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--user") && i + 1 < args.size())
            user = args.at(++i);
        else if (url.isEmpty())
            url = args.at(i);
        else if (statement.isEmpty())
            statement = args.at(i);
        else
            return usage();
    }
    if (url.isEmpty() || statement.isEmpty())
        return usage();
    ConnectOptions options;
    options.user = user;
    Database db = Database::open(url, QStringLiteral("vorta-db-sql"), options);
    QSqlQuery q;
    try {
        // Caught here and not left to main, which would return 2; a rejected statement has to give
        // 1. Errors from opening the connection, above, still go to main.
        q = db.exec(statement);
    } catch (const DatabaseError& e) {
        err() << e.message() << "\n";
        return kStatementFailed;
    }
    if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        // Column names come from the query's record, not from a row, so the header is printed even
        // when the result is empty.
        QStringList header;
        for (int i = 0; i < rec.count(); ++i)
            header << rec.fieldName(i);
        out() << header.join(QLatin1Char('\t')) << "\n";
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < rec.count(); ++i)
                row << cell(q.value(i));
            out() << row.join(QLatin1Char('\t')) << "\n";
        }
    } else {
        // A statement without a result set prints its row count instead; Qt gives -1 when the
        // driver cannot tell.
        out() << q.numRowsAffected() << "\n";
    }
    return 0;
}

} // namespace

// The QCoreApplication comes first because Qt's SQL driver plugins are found through it. The
// commands return exit codes, and what they throw is turned into one here.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("init"))
            return runInit(args);
        if (command == QLatin1String("check"))
            return runCheck(args);
        if (command == QLatin1String("sql"))
            return runSql(args);
        return usage();
    } catch (const ConnectionError& e) {
        // Only the first line is shown, since a driver's connection message may run over several.
        // Catch clauses are tried in order, so this one stands before the general Error, whose
        // message is printed whole.
        err() << e.message().section(QLatin1Char('\n'), 0, 0) << "\n";
        return kUsageOrTarget;
    } catch (const Error& e) {
        err() << e.message() << "\n";
        return kUsageOrTarget;
    }
}
