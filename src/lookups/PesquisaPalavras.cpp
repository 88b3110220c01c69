#include "PesquisaPalavras.h"

#include "Database.h"
#include "Field.h"
#include "Query.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace vorta {

namespace {

// Below this many rows a search reads little whatever the index does: not worth estimating.
constexpr double kLargeTable = 10000;
// A word below half the rows costs the index little beside what it saves in comparing; a low
// estimate is no ground to stop at one word (one that a tenth of a million rows hold has come
// out at a hundred).
constexpr int kMostWordsLookedUp = 3;
// Each word estimated is one more arm of the statement planned.
constexpr int kMostWordsEstimated = 8;

// The planner's estimates of the rows the statement LINES gives under each of CONDITIONS, with
// the values PARAMS holds for the rest of it: one plan of them all, as arms of a UNION ALL,
// whose Append keeps their order. Empty when the plan does not come as that.
std::vector<double> estimatedRows(const Database& db, const QStringList& lines,
                                  const Params& params,
                                  const std::vector<SqlCompare::Condition>& conditions) {
    QStringList arms;
    QVariantList values;
    for (const SqlCompare::Condition& condition : conditions) {
        const BoundStatement arm = PesquisaSql::withCondition(lines, params, condition);
        arms << QLatin1Char('(') + arm.text + QLatin1Char(')');
        values += arm.values;
    }
    const QJsonObject top =
        QJsonDocument::fromJson(
            db.postgresPlan(arms.join(QStringLiteral("\nUNION ALL\n")), values).toUtf8())
            .array()
            .at(0)
            .toObject()
            .value(QStringLiteral("Plan"))
            .toObject();
    const QJsonArray plans =
        conditions.size() == 1 ? QJsonArray{top} : top.value(QStringLiteral("Plans")).toArray();
    if (plans.size() != qsizetype(conditions.size()))
        return {};
    std::vector<double> rows;
    for (const QJsonValue& plan : plans)
        rows.push_back(plan.toObject().value(QStringLiteral("Plan Rows")).toDouble(-1));
    return rows;
}

bool hasThreeInARow(const QString& word) {
    int run = 0;
    for (const QChar c : word) {
        run = c.isLetterOrNumber() ? run + 1 : 0;
        if (run >= 3)
            return true;
    }
    return false;
}

} // namespace

QStringList PesquisaPalavras::words(const QString& text) {
    QStringList found;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (hasThreeInARow(word) && !found.contains(word))
            found << word;
    }
    return found;
}

std::vector<int> PesquisaPalavras::pick(const std::vector<double>& estimates, double total) {
    std::vector<int> order(estimates.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return estimates[a] < estimates[b]; });
    std::vector<int> picked;
    for (const int i : order) {
        if (estimates[i] < 0 || estimates[i] >= total / 2 ||
            picked.size() == size_t(kMostWordsLookedUp))
            break;
        picked.push_back(i);
    }
    return picked;
}

std::optional<SqlCompare::Condition> PesquisaPalavras::condition(Query& query, const Field& field,
                                                                 LetterCase letterCase,
                                                                 const QString& op,
                                                                 const QString& text) {
    const Database db = query.database();
    if (db.isSQLite() || !field.isText())
        return std::nullopt;
    const SqlCompare::Comparison c = PesquisaSql::comparisonOf(op);
    if (c != SqlCompare::Comparison::Contains && c != SqlCompare::Comparison::EndsWith)
        return std::nullopt;
    const QString typed = PesquisaSql::inLetterCase(PesquisaSql::trimmed(text), letterCase);
    const QStringList candidates = words(typed).mid(0, kMostWordsEstimated);
    // One word alone is the phrase itself.
    if (candidates.isEmpty() || (candidates.size() == 1 && candidates.first() == typed))
        return std::nullopt;

    const QStringList lines = query.sql();
    const Params values = query.params();
    const std::vector<double> all = estimatedRows(db, lines, values, {{}});
    if (all.empty() || all.front() < kLargeTable)
        return std::nullopt;
    const double total = all.front();
    // Each word as a "Contendo" of its own (already in the letter case, which converts alike).
    std::vector<SqlCompare::Condition> alone;
    for (const QString& word : candidates)
        alone.push_back(
            PesquisaSql::conditionLine(field, letterCase, QStringLiteral("Contendo"), word));
    const std::vector<double> estimates = estimatedRows(db, lines, values, alone);
    if (estimates.size() != alone.size())
        return std::nullopt;
    std::vector<int> picked = pick(estimates, total);
    if (picked.empty())
        return std::nullopt;

    // The words in one pattern, in the phrase's order: one index condition, which the planner
    // cannot take part of. The phrase inside IS TRUE, of which no index condition is made.
    std::sort(picked.begin(), picked.end());
    QStringList escaped;
    for (const int i : picked)
        escaped << SqlCompare::escapeLike(candidates.at(i));
    const QString column = PesquisaSql::columnExpression(field, letterCase, true);
    const Predicate phrase = PesquisaSql::predicado(op, typed);
    SqlCompare::Condition result;
    result.sql =
        QStringLiteral("WHERE %1 LIKE :%2 %3 AND (%1 %4) IS TRUE")
            .arg(column, PesquisaSql::wordsParam(), SqlCompare::likeEscape(), phrase.comparison);
    result.values.insert(PesquisaSql::wordsParam(),
                         QLatin1Char('%') + escaped.join(QLatin1Char('%')) + QLatin1Char('%'));
    result.values.insert(PesquisaSql::valueParam(), phrase.value);
    return result;
}

} // namespace vorta
