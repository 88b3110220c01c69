/*
 * Prepares SQL text for either backend with line scans and regular expressions, without touching a
 * database. selectBackend() must run before split(), because split() takes the block markers for
 * ordinary comments. Single statements can then pass through rewriteForSqlite(), which turns the
 * portable DDL into SQLite's dialect. Routine files take another path: parseRoutines() cuts them
 * into Routine records, and postgresDefinition() makes a server function out of one.
 */
#include "SqlScript.h"

#include "DatabaseError.h"

#include <QRegularExpression>

namespace vorta {

namespace {

// A line counts as a comment only when it starts with "--", so a single line of real SQL, even one
// with a trailing comment, makes the text a statement. Empty text counts as blank.
bool isCommentOrBlank(const QString& statement) {
    const QStringList lines = statement.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("--")))
            return false;
    }
    return true;
}

} // namespace

QString SqlScript::selectBackend(const QString& text, Target target) {
    QStringList out;
    // The state holds one block at a time, so blocks do not nest: a new marker replaces the
    // current block, and one without "-- @end" runs to the end of the text.
    enum { Both, Pg, Lite } block = Both;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t == QLatin1String("-- @pg")) {
            block = Pg;
            continue;
        }
        if (t == QLatin1String("-- @sqlite")) {
            block = Lite;
            continue;
        }
        if (t == QLatin1String("-- @end")) {
            block = Both;
            continue;
        }
        const bool keep = block == Both || (block == Pg && target == Target::PostgreSQL) ||
                          (block == Lite && target == Target::SQLite);
        // Dropped lines stay as blank lines so error messages keep their line numbers.
        out << (keep ? line : QString());
    }
    return out.join(QLatin1Char('\n'));
}

QStringList SqlScript::split(const QString& text) {
    QStringList statements;
    QString current;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        current += line;
        current += QLatin1Char('\n');
        const QString t = line.trimmed();
        // Only a semicolon that ends its line closes a statement, so one in the middle of a line
        // is left inside. A comment line ending in ';' closes nothing. Comments above a statement
        // stay part of it.
        if (t.endsWith(QLatin1Char(';')) && !t.startsWith(QLatin1String("--"))) {
            QString statement = current.trimmed();
            statement.chop(1);
            if (!isCommentOrBlank(statement))
                statements << statement;
            current.clear();
        }
    }
    // The last statement may lack its semicolon; it is kept all the same.
    if (!isCommentOrBlank(current))
        statements << current.trimmed();
    return statements;
}

QString SqlScript::rewriteForSqlite(const QString& statement) {
    static const QRegularExpression createSchema(QStringLiteral(R"(^\s*CREATE\s+SCHEMA\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression identity(
        QStringLiteral(R"(BIGINT\s+GENERATED\s+BY\s+DEFAULT\s+AS\s+IDENTITY\s+PRIMARY\s+KEY)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bytea(QStringLiteral(R"(\bBYTEA\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression timestamp(QStringLiteral(R"(\bTIMESTAMP\s*\(\s*\d+\s*\))"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numericInt(
        QStringLiteral(R"(\bNUMERIC\s*\(\s*\d+\s*(,\s*0\s*)?\)|\bBIGINT\b|\bSMALLINT\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numericReal(
        QStringLiteral(R"(\bNUMERIC\s*\(\s*\d+\s*,\s*\d+\s*\)|\bNUMERIC\b|\bDOUBLE\s+PRECISION\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(
        QStringLiteral(R"(^\s*CREATE\s+(UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\.(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sequence(
        QStringLiteral(
            R"(^\s*CREATE\s+SEQUENCE\s+([\w.]+)(?:\s+START\s+WITH\s+(\d+))?(?:\s+INCREMENT\s+BY\s+(\d+))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);

    // Leading comment lines do not count when telling what a statement is.
    QStringList lines = statement.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && (lines.first().trimmed().startsWith(QLatin1String("--")) ||
                                lines.first().trimmed().isEmpty()))
        lines.removeFirst();
    const QString core = lines.join(QLatin1Char('\n'));
    // The anchored patterns need the first real line on top, which is why they are matched against
    // core and not against the statement as given.
    if (createSchema.match(core).hasMatch())
        return {};
    const auto seq = sequence.match(core);
    if (seq.hasMatch()) {
        const qint64 start = seq.captured(2).isEmpty() ? 1 : seq.captured(2).toLongLong();
        const qint64 step = seq.captured(3).isEmpty() ? 1 : seq.captured(3).toLongLong();
        // The stored value is one step before the start, because
        // SqliteSession::nextSequenceValue() adds the step before it answers. START WITH 100
        // INCREMENT BY 10 stores 90, and the first number given is 100. The name is stored in
        // lower case, the form in which it is looked up.
        return QStringLiteral("INSERT INTO vorta.vorta_sequences (name, value, increment) "
                              "VALUES ('%1', %2, %3)")
            .arg(seq.captured(1).toLower())
            .arg(start - step)
            .arg(step);
    }
    // The order of the replacements matters. The identity pattern needs its BIGINT intact, so it
    // goes before numericInt. numericInt goes before numericReal, which would otherwise claim
    // NUMERIC(10,0) and cut NUMERIC(10) into REAL(10). As it stands, both of those become INTEGER
    // and NUMERIC(10,2) becomes REAL.
    QString s = core;
    // AUTOINCREMENT: an id is never given again once its row is deleted, as with an identity.
    s.replace(identity, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
    s.replace(bytea, QStringLiteral("BLOB"));
    s.replace(timestamp, QStringLiteral("TIMESTAMP"));
    s.replace(numericInt, QStringLiteral("INTEGER"));
    s.replace(numericReal, QStringLiteral("REAL"));
    // SQLite wants the schema on the index and not on the table: CREATE UNIQUE INDEX i ON s.t (c)
    // becomes CREATE UNIQUE INDEX s.i ON t (c).
    s.replace(index, QStringLiteral("CREATE \\1INDEX \\3.\\2 ON \\4"));
    // SQLite names a foreign key's parent without its schema (it must be the same one).
    static const QRegularExpression references(QStringLiteral(R"(\bREFERENCES\s+\w+\.(\w+))"),
                                               QRegularExpression::CaseInsensitiveOption);
    s.replace(references, QStringLiteral("REFERENCES \\1"));
    return s;
}

QList<SqlScript::Routine> SqlScript::parseRoutines(const QString& text) {
    static const QRegularExpression header(
        QStringLiteral(
            R"(^--\s*@(function|procedure)\s+(\w+)\s*\((.*)\)\s*(?:RETURNS\s+(.+?))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Routine> routines;
    // Points into the list, which may move its items when it grows, so it is set again after each
    // append. While it is null, lines above the first header are ignored.
    Routine* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const auto m = header.match(line.trimmed());
        if (m.hasMatch()) {
            Routine r;
            r.procedure =
                m.captured(1).compare(QLatin1String("procedure"), Qt::CaseInsensitive) == 0;
            r.name = m.captured(2).toLower();
            r.signature = QLatin1Char('(') + m.captured(3).trimmed() + QLatin1Char(')');
            const QString args = m.captured(3).trimmed();
            if (!args.isEmpty()) {
                for (const QString& arg : args.split(QLatin1Char(','))) {
                    const QStringList parts =
                        arg.trimmed().split(QRegularExpression(QStringLiteral("\\s+")));
                    // The last word of an argument is its type, so "b TIMESTAMP" gives TIMESTAMP.
                    // Types must therefore be one word and hold no comma, since the list is cut at
                    // commas.
                    r.argTypes << parts.last().toUpper();
                }
            }
            r.returnType = m.captured(4).trimmed();
            if (!r.procedure && r.returnType.isEmpty())
                throw Error(QStringLiteral("Função %1 sem RETURNS").arg(r.name));
            routines << r;
            current = &routines.last();
            continue;
        }
        if (current)
            current->body += line + QLatin1Char('\n');
    }
    for (Routine& r : routines) {
        r.body = r.body.trimmed();
        // A function body is a single query and loses its closing semicolon here. A procedure
        // keeps its own, because split() needs them to tell its statements apart.
        if (!r.procedure && r.body.endsWith(QLatin1Char(';')))
            r.body.chop(1);
    }
    return routines;
}

QString SqlScript::postgresDefinition(const Routine& r) {
    const QString returns = r.procedure ? QStringLiteral("void") : r.returnType;
    QString body = r.body;
    if (r.procedure) {
        // A procedure body is several statements; PostgreSQL takes them as they are.
        QStringList statements = split(body);
        body = statements.join(QStringLiteral(";\n"));
    }
    // Functions only read, so the planner may skip them in view columns nobody selects.
    const QString volatility = r.procedure ? QStringLiteral("VOLATILE") : QStringLiteral("STABLE");
    // Arguments are declared by type alone, so a body must call them $1, $2 and so on, the same
    // names that SqliteSession binds. The five-argument arg() fills the places in one pass, so a
    // "%1" inside the body is left as it is. The dollar quotes let the body hold single quotes
    // unescaped.
    return QStringLiteral("CREATE OR REPLACE FUNCTION vorta.%1(%2) RETURNS %3 LANGUAGE sql %4 "
                          "AS $vorta$\n%5\n$vorta$")
        .arg(r.name, r.argTypes.join(QStringLiteral(", ")), returns, volatility, body);
}

} // namespace vorta
