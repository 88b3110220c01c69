/*
 * Keeps SQLite substring indexes over a few text columns and works out which characters they
 * cannot be trusted to fold. Qt's case mapping of each non-ASCII code point is compared with the
 * folding an FTS5 trigram index really applies, and the points that disagree become ranges, then a
 * GLOB pattern. create writes that pattern into triggers, so a row holding such a character also
 * gets its key into a side table. The ranges are computed once per process, and on other backends
 * create and present do nothing.
 */
#include "SearchIndexes.h"

#include "DatabaseError.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSqlQuery>

#include <algorithm>

namespace vorta {

namespace {

// Every cased letter lies in the first two planes.
constexpr char32_t kLastCased = 0x1FFFF;

// A code point above 0xFFFF becomes a surrogate pair, so the result may hold two QChars while
// still being one character.
QString text(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

QString probeName() {
    return QStringLiteral("vorta_busca_caixa");
}

// The trigram folding of every code point of POINTS, read back from an index of them.
QHash<char32_t, char32_t> foldings(const Database& db, const QList<char32_t>& points) {
    // The points travel as one JSON array in a single bound value, which json_each turns into
    // rows, instead of one INSERT for each point.
    QJsonArray list;
    for (char32_t c : points)
        list.append(qint64(c));
    const QString probe = probeName();
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING fts5(t, tokenize = 'trigram')")
                .arg(probe));
    // An "instance" vocabulary table has one row per occurrence of a term, with the rowid of its
    // document in doc. A three-character text holds exactly one trigram, so each point gives one
    // row. For É (201) the text ÉÉÉ is stored under rowid 201, the term comes back as ééé, and
    // fold[201] becomes 233.
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE temp.%1_v USING fts5vocab(temp, %1, instance)")
                .arg(probe));
    QHash<char32_t, char32_t> fold;
    // The query object lives inside this block, so it is finished before the tables are dropped,
    // on success and on failure; SQLite refuses to drop a table that is still being read. The
    // drops on failure also free the fixed name for a later attempt.
    try {
        // Three of each, the least a trigram needs.
        db.exec(QStringLiteral("INSERT INTO temp.%1 (rowid, t) SELECT value, char(value, value, "
                               "value) FROM json_each(?)")
                    .arg(probe),
                {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT doc, unicode(term) FROM temp.%1_v").arg(probe));
        while (q.next())
            fold.insert(char32_t(q.value(0).toLongLong()), char32_t(q.value(1).toLongLong()));
    } catch (...) {
        db.exec(QStringLiteral("DROP TABLE temp.%1_v").arg(probe));
        db.exec(QStringLiteral("DROP TABLE temp.%1").arg(probe));
        throw;
    }
    db.exec(QStringLiteral("DROP TABLE temp.%1_v").arg(probe));
    db.exec(QStringLiteral("DROP TABLE temp.%1").arg(probe));
    return fold;
}

// Works in two passes. The first settles from Qt's mapping alone whatever has an ASCII or
// multi-character case form: ß becomes "SS" and the dotless ı becomes "I". The second asks SQLite
// about the rest: É and é both fold to é, so neither is an exception.
QList<std::pair<char32_t, char32_t>> computeExceptions(const Database& db) {
    struct Mapped {
        char32_t c;
        QList<uint> cases; // the upper and lower case, when they differ from c
    };
    QList<Mapped> mapped;
    QList<char32_t> probe;
    for (char32_t c = 0x80; c <= kLastCased; ++c) {
        // Surrogates are halves of UTF-16 pairs, not characters, and cannot be turned into text on
        // their own.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString s = text(c);
        Mapped m{c, {}};
        bool exception = false;
        for (const QString& other : {s.toUpper(), s.toLower()}) {
            if (other == s)
                continue;
            const QList<uint> points = other.toUcs4();
            for (uint p : points)
                exception |= p < 0x80;
            exception |= points.size() != 1;
            if (points.size() == 1)
                m.cases << points.first();
        }
        if (exception) {
            // The marker lies above 0x10FFFF, the last code point, so it cannot be mistaken for a
            // real case form. It replaces forms already collected, because the second pass
            // compares the whole list with it.
            m.cases = {0xFFFFFFFFu}; // marked: no folding needed to decide
        } else if (m.cases.isEmpty()) {
            continue;
        } else {
            probe << c;
            for (uint p : m.cases)
                probe << char32_t(p);
        }
        mapped << m;
    }
    // Duplicates are the normal case here, since É and é each add the other. The points serve as
    // rowids in the probe table, where a repeated one would make the insert fail.
    std::sort(probe.begin(), probe.end());
    probe.erase(std::unique(probe.begin(), probe.end()), probe.end());
    const QHash<char32_t, char32_t> fold = foldings(db, probe);
    QList<char32_t> points;
    for (const Mapped& m : mapped) {
        bool exception = m.cases == QList<uint>{0xFFFFFFFFu};
        for (uint p : m.cases) {
            if (exception)
                break;
            // A point without an entry counts as folding to itself.
            exception = fold.value(char32_t(p), char32_t(p)) != fold.value(m.c, m.c);
        }
        if (exception)
            points << m.c;
    }
    QList<std::pair<char32_t, char32_t>> ranges;
    // The points are in ascending order from the first loop, so comparing with the end of the last
    // range is enough. The ligatures 0xFB00 to 0xFB06 thus collapse into one pair.
    for (char32_t c : points) {
        if (!ranges.isEmpty() && ranges.last().second + 1 == c)
            ranges.last().second = c;
        else
            ranges.append({c, c});
    }
    return ranges;
}

} // namespace

// Each call returns the same static list, so begin and end iterators taken from separate calls
// belong together. An entry added here is picked up by create, present and the filter in
// SchemaInstaller::tables.
const QList<SearchIndexes::Column>& SearchIndexes::columns() {
    static const QList<Column> list{
        {QStringLiteral("vorta_mat"), QStringLiteral("material"), QStringLiteral("nome")},
        {QStringLiteral("vorta_rh"), QStringLiteral("funcionario"), QStringLiteral("nome")},
        {QStringLiteral("vorta_ger"), QStringLiteral("objeto_custo"), QStringLiteral("descricao")},
        {QStringLiteral("vorta_fis"), QStringLiteral("conta_contabil"),
         QStringLiteral("descricao")},
    };
    return list;
}

QList<std::pair<char32_t, char32_t>> SearchIndexes::exceptionRanges(const Database& db) {
    // The same Qt and the same SQLite give the same answer for the life of the process.
    static QMutex mutex;
    static QList<std::pair<char32_t, char32_t>> cached;
    // Held during the computation too, so threads arriving together wait for one probe instead of
    // each creating the temporary tables. If it throws, cached stays empty and the next call tries
    // again.
    const QMutexLocker lock(&mutex);
    if (cached.isEmpty())
        cached = computeExceptions(db);
    return cached;
}

// Builds one character class: the pairs (ß, ß) and (ﬀ, ﬆ) give "*[ßﬀ-ﬆ]*", which matches a text
// with at least one of them anywhere. The points of exceptionRanges start at 0x80, so none can be
// "]", "^" or "-", which have a meaning inside the brackets.
QString SearchIndexes::exceptionGlob(const QList<std::pair<char32_t, char32_t>>& ranges) {
    QString glob = QStringLiteral("*[");
    for (const auto& [first, last] : ranges) {
        glob += text(first);
        if (last != first)
            glob += QLatin1Char('-') + text(last);
    }
    return glob + QStringLiteral("]*");
}

void SearchIndexes::create(const Database& db) {
    if (!db.isSQLite())
        return;
    QString glob = exceptionGlob(exceptionRanges(db));
    // A literal of the trigger's own text: no value from outside, only code points.
    glob.replace(QLatin1Char('\''), QStringLiteral("''"));
    for (const Column& c : columns()) {
        const QString s = c.schema, t = c.table, col = c.column, f = c.ftsTable(),
                      x = c.extraTable();
        // With external content the index keeps no copy of the text and reads it from the table by
        // rowid. It does not follow changes to that table on its own, hence the triggers below.
        db.exec(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1.%2 USING fts5(%3, content "
                               "= '%4', tokenize = 'trigram')")
                    .arg(s, f, col, t));
        db.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (id INTEGER PRIMARY KEY)").arg(s, x));
        // SQLite wants the schema on the index name; the table after ON is written without one.
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2 ON %3 (%4 COLLATE NOCASE)")
                    .arg(s, c.nocaseIndex(), t, col));
        const QStringList tr = c.triggers();
        // Triggers are dropped and made again rather than kept, because their text contains the
        // GLOB, which can change with the Qt or SQLite in use.
        for (const QString& name : tr)
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(s, name));
        // The second INSERT selects from no table, so it adds one key if the GLOB matches and none
        // otherwise. Tables are named without a schema because SQLite does not allow a qualified
        // target inside a trigger.
        const QString add =
            QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.rowid, new.%2); "
                           "INSERT INTO %3 (id) SELECT new.rowid WHERE new.%2 GLOB '%4';")
                .arg(f, col, x, glob);
        // FTS5's 'delete' command has to be given the old text: the index cannot look it up, as
        // the row has already changed when the trigger runs.
        const QString remove =
            QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.rowid, old.%2); "
                           "DELETE FROM %3 WHERE id = old.rowid;")
                .arg(f, col, x);
        db.exec(QStringLiteral("CREATE TRIGGER %1.%2 AFTER INSERT ON %3 BEGIN %4 END")
                    .arg(s, tr.at(0), t, add));
        db.exec(QStringLiteral("CREATE TRIGGER %1.%2 AFTER DELETE ON %3 BEGIN %4 END")
                    .arg(s, tr.at(1), t, remove));
        // remove comes before add: with an unchanged rowid the reverse order would insert a key
        // that is still in the extra table. IS NOT also compares NULL properly, so a change to or
        // from NULL fires the trigger, while updates of other columns do not.
        db.exec(QStringLiteral("CREATE TRIGGER %1.%2 AFTER UPDATE ON %3 WHEN old.rowid IS NOT "
                               "new.rowid OR old.%4 IS NOT new.%4 BEGIN %5 %6 END")
                    .arg(s, tr.at(2), t, col, remove, add));
        // The rows already there.
        db.exec(QStringLiteral("INSERT INTO %1.%2 (%2) VALUES ('rebuild')").arg(s, f));
        // Emptied before it is refilled, so running create again neither hits existing keys nor
        // keeps those of rows that no longer match.
        db.exec(QStringLiteral("DELETE FROM %1.%2").arg(s, x));
        db.exec(QStringLiteral("INSERT INTO %1.%2 (id) SELECT rowid FROM %1.%3 WHERE %4 GLOB '%5'")
                    .arg(s, x, t, col, glob));
    }
}

QList<std::pair<QString, bool>> SearchIndexes::present(const Database& db) {
    QList<std::pair<QString, bool>> result;
    if (!db.isSQLite())
        return result;
    for (const Column& c : columns()) {
        for (const QString& name :
             QStringList{c.ftsTable(), c.extraTable(), c.nocaseIndex()} + c.triggers()) {
            // sqlite_master lists tables, indexes and triggers alike, so one query by name serves
            // every kind of object here.
            const qlonglong n =
                db.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = ?")
                              .arg(c.schema),
                          {name})
                    .toLongLong();
            result.append({c.schema + QLatin1Char('.') + name, n > 0});
        }
    }
    return result;
}

} // namespace vorta
