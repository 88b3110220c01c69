#pragma once

#include "PesquisaSql.h"
#include "SqlCompare.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vorta {

class Field;
class Query;

// PostgreSQL: a search for a phrase of several words ("Contendo", "Finalizado") over a large
// table, led by its rarest words. A trigram index reads the posting list of every trigram of
// the phrase, and a word that most rows hold (a line name, "SERIE") makes that a read of the
// whole table's entries for nothing. So the index is asked only for the rarest words, in the
// phrase's order ("%W1%W2%": a row holding the phrase holds them so), and the phrase itself is
// compared on the rows those give, out of the index's reach. How rare a word is
// comes from the planner's estimate, the statistics the server keeps of the column.
class PesquisaPalavras {
public:
    // The blank-separated words of TEXT that a trigram index can look up by themselves: those
    // with three letters or digits in a row. Repeated words once.
    static QStringList words(const QString& text);

    // Which of the words to look up, given the planner's estimate of the rows each one gives
    // and of the rows the statement gives without a search (TOTAL): the rarest first, three at
    // the most, none that half the rows or more hold. Empty when no word is worth it.
    static std::vector<int> pick(const std::vector<double>& estimates, double total);

    // The condition for the search of TEXT on FIELD through the statement of QUERY (its
    // values bound as they are), led by the rarest words; nullopt when the search is better
    // left as it is: not PostgreSQL, not such a phrase, a small table, no word rare enough.
    static std::optional<SqlCompare::Condition> condition(Query& query, const Field& field,
                                                          LetterCase letterCase, const QString& op,
                                                          const QString& text);
};

} // namespace vorta
