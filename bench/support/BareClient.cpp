/*
 * Measures how long a SQL statement takes in the sqlite3 or psql program itself. clientMs builds
 * the script of repeated statements, clientTimes feeds it to the client's standard input and picks
 * the printed times out of its output, and clientMs takes their median. withLiterals is apart from
 * this path: it makes a statement with placeholders into plain text that such a client can run.
 */
#include "BareClient.h"

#include "Database.h"
#include "DbUrl.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace vorta::bench {

namespace {

// The client's own times for the statements of SCRIPT, in milliseconds; empty with FAILURE set
// when it printed other than RUNS of them.
QList<double> clientTimes(const DbUrl& u, const QString& script, int runs, QString* failure) {
    QString program;
    QStringList args;
    QString setup;
    QRegularExpression timing;
    if (u.kind == DbUrl::Kind::SQLite) {
        program = QStringLiteral("sqlite3");
        for (const QString& schema : Database::schemaNames())
            setup += QStringLiteral("ATTACH DATABASE '%1' AS %2;\n")
                         .arg(QDir(u.path).filePath(schema + QStringLiteral(".db")), schema);
        // LIKE as the module's connections have it.
        setup += QStringLiteral("PRAGMA case_sensitive_like = ON;\n.timer on\n.output /dev/null\n");
        args << QDir(u.path).filePath(QStringLiteral("main.db"));
        timing.setPattern(QStringLiteral("Run Time: real ([0-9.]+)"));
    } else {
        program = QStringLiteral("psql");
        args << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-h") << u.host
             << QStringLiteral("-p") << QString::number(u.port) << QStringLiteral("-U") << u.user
             << u.database;
        // \o sends just the query results away; the timing lines still reach standard output,
        // where they are matched below.
        setup = QStringLiteral("\\timing on\n\\o /dev/null\n");
        timing.setPattern(QStringLiteral("Time: ([0-9.]+) ms"));
    }
    QProcess p;
    p.start(program, args);
    p.write((setup + script).toUtf8());
    // End of input is what makes the client exit; without it the wait below would last its full
    // ten minutes.
    p.closeWriteChannel();
    p.waitForFinished(600000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QList<double> times;
    auto it = timing.globalMatch(text);
    while (it.hasNext()) {
        const double v = it.next().captured(1).toDouble();
        // sqlite3 prints seconds and psql milliseconds: 0.012 from sqlite3 becomes 12.
        times << (u.kind == DbUrl::Kind::SQLite ? v * 1000.0 : v);
    }
    // The count of times, not the exit status, decides whether the run is good.
    if (times.size() != runs) {
        if (failure)
            *failure = text.left(300);
        return {};
    }
    return times;
}

} // namespace

double clientMs(const QString& url, const QString& sql, int runs, QString* failure) {
    const DbUrl u = DbUrl::parse(url);
    const QString statement = sql + QStringLiteral(";");
    if (u.kind == DbUrl::Kind::PostgreSQL) {
        QList<double> times =
            clientTimes(u, (statement + QLatin1Char('\n')).repeated(runs), runs, failure);
        if (times.isEmpty())
            return 0;
        std::sort(times.begin(), times.end());
        // For an even count this is the upper of the two middle times: of 4 runs, the third
        // shortest.
        return times.at(times.size() / 2);
    }
    // sqlite3 times to the millisecond, and times a line as one however many statements it
    // holds: a short statement goes as many times on each line as fill some 100 ms of it.
    const QList<double> once = clientTimes(u, statement + QLatin1Char('\n'), 1, failure);
    if (once.isEmpty())
        return 0;
    // A trial of 4 ms gives 25 copies. One timed as 0 counts as 0.05 ms, which avoids a division
    // by zero and asks for 2000 copies, cut to 1000.
    const int copies =
        once.first() >= 100 ? 1 : int(std::min(1000.0, 100 / std::max(once.first(), 0.05)));
    const QString line = QStringList(copies, statement).join(QLatin1Char(' ')) + QLatin1Char('\n');
    QList<double> times = clientTimes(u, line.repeated(runs), runs, failure);
    if (times.isEmpty())
        return 0;
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2) / copies;
}

namespace {

QString literal(const QVariant& v) {
    // Tested before the type, since a null variant can still carry one.
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    case QMetaType::Double:
        // 17 significant digits are enough to read the same double back.
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return QStringLiteral("'%1'").arg(
            v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    case QMetaType::QDate:
        return QStringLiteral("'%1'").arg(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    default:
        break;
    }
    QString s = v.toString();
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace

QString withLiterals(const QString& sql, const QVariantList& values) {
    QString result;
    qsizetype next = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?') && next < values.size()) {
            // The literal goes straight to the result and is not scanned, so a ? or quote inside a
            // value changes nothing: "a = ? AND b = '?'" with 5 gives "a = 5 AND b = '?'".
            result += literal(values.at(next++));
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace vorta::bench
