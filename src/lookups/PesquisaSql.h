#pragma once

#include "Params.h"
#include "SearchColumn.h"
#include "SqlCompare.h"
#include "StatementMarkers.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace vorta {

class Database;
class Field;

// The table column a lookup's field reads, when SQLite keeps a trigram search index of it
// ("<table>_<column>_busca" with its "_extra" table and the NOCASE index, made by vorta-db).
using IndexedColumn = SearchColumn;

// How a lookup is driven: picking only, or with the search bar.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// What the letter-case buttons of the search bar choose.
enum class LetterCase { Upper, Lower, AsTyped };

// The comparison of a search condition and the value bound to it.
struct Predicate {
    QString comparison; // "LIKE :name ESCAPE '\\'" or "= :name"
    QString value;
};

// A statement ready for Database::exec: '?' marks and their values in order.
struct BoundStatement {
    QString text;
    QVariantList values;
};

// The statement work every lookup dialog shares: the marker lines, the search condition and
// the title sort. Column names only ever come from a query's own field list, quoted; operators
// only from the fixed list; the typed text only as a bind parameter.
class PesquisaSql {
    Q_DECLARE_TR_FUNCTIONS(vorta::PesquisaSql)

public:
    static QString whereMarker() { return StatementMarkers::kWhere; }
    static QString orderMarker() { return StatementMarkers::kOrderBy; }
    // The bind parameter that carries the search value.
    static QString valueParam() { return QStringLiteral("PESQUISA_VALOR"); }
    // The one that carries the end of the day searched on a date column.
    static QString dayEndParam() { return QStringLiteral("PESQUISA_VALOR_FIM"); }
    // The names a caller's statement may not use: the search binds them.
    // The bounds of the range that narrows a prefix search on SQLite.
    static QString rangeFromParam() { return QStringLiteral("PESQUISA_DE"); }
    static QString rangeToParam() { return QStringLiteral("PESQUISA_ATE"); }
    // The phrase a trigram search index is asked for on SQLite.
    static QString phraseParam() { return QStringLiteral("PESQUISA_TRECHO"); }
    // The words a search on PostgreSQL may be led by (see PesquisaPalavras).
    static QString wordsParam() { return QStringLiteral("PESQUISA_PALAVRAS"); }
    static QStringList reservedParams() {
        return {valueParam(),   dayEndParam(), rangeFromParam(),
                rangeToParam(), phraseParam(), wordsParam()};
    }

    // The operator keys, in the order of the lookup dialogs of the current generation.
    static QStringList operators();
    // The same keys in the order of the second generation ("Contendo" first).
    static QStringList operators2();
    static bool isKnownOperator(const QString& op);
    // The caption an operator key shows in the current language.
    static QString operatorCaption(const QString& op);
    // The title a column of a lookup statement shows: the column's name, in the current
    // language when it is one of the titles the module's statements give their columns.
    static QString columnCaption(const QString& name);

    // Upper or lower case of the letters A-Z only, as the typed side of a search has always
    // been converted; accented letters stay as typed.
    static QString asciiUpper(const QString& text);
    static QString asciiLower(const QString& text);
    // The typed side of a search in the letter-case mode.
    static QString inLetterCase(const QString& text, LetterCase letterCase);
    // Leading and trailing blanks and control characters removed.
    static QString trimmed(const QString& text);

    // The comparison an operator key stands for. Throws vorta::Error for an operator outside
    // the fixed list.
    static SqlCompare::Comparison comparisonOf(const QString& op);
    // The right-hand side of a condition for an operator key: LIKE with the wildcards around
    // the trimmed value for "Contendo", "Iniciado" and "Finalizado" (the value itself taken
    // literally: '%', '_' and '\\' escaped), the operator itself for the others. Throws
    // vorta::Error for an operator outside the fixed list.
    static Predicate predicado(const QString& op, const QString& value);

    // The column side: the quoted field name, as text when LIKE or a case function needs text
    // (numbers shown alike on every backend), wrapped in UPPER/LOWER for the letter-case mode.
    static QString columnExpression(const Field& field, LetterCase letterCase, bool like);
    // "WHERE <column> <comparison>" with the values to bind: the text converted for the
    // letter-case mode, or on a date-time column a day typed dd/mm/yyyy (whatever the letter
    // case; vorta::Error "Data Inválida!" when it is not one). With INDEXED (SQLite), a text
    // search also picks its candidate rows through the search index of that column: a prefix
    // by a NOCASE range of its ASCII part, three or more characters by the trigram index; the
    // rows of the index's extra table always. The comparison itself still decides, so the
    // rows found are exactly those of the plain condition.
    static SqlCompare::Condition conditionLine(const Field& field, LetterCase letterCase,
                                               const QString& op, const QString& text,
                                               const std::optional<IndexedColumn>& indexed = {});
    // SQLite: the indexed table column FIELDNAME of the statement SQLTEXT reads, when it reads
    // one straight (not through an expression) and its search index is there.
    static std::optional<IndexedColumn> indexedColumn(const Database& db, const QString& sqlText,
                                                      const QString& fieldName);
    // The least string greater than every string that starts with PREFIX, in code point
    // order; empty when there is none (an empty prefix).
    static QString prefixEnd(const QString& prefix);

    // The statement wrapped as a derived table, with the two marker lines and, when
    // orderField is not empty, its initial sort.
    static QStringList derivedTable(const QString& sql, const QString& orderField = {});

    // The statement LINES with CONDITION as its search condition, bound with its values and,
    // for the rest of it, those PARAMS holds.
    static BoundStatement withCondition(QStringList lines, Params params,
                                        const SqlCompare::Condition& condition);

    // Replaces everything from the ORDER BY marker on by a sort on FIELDNAME.
    static void putSort(QStringList& lines, const QString& fieldName);
};

} // namespace vorta
