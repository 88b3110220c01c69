#pragma once

#include <QString>
#include <QVariantList>

namespace vorta::bench {

// The statement run RUNS times, one after the other, by the backend's own command-line client
// (sqlite3 over the folder's files, psql over the server) on the database URL names, timed by
// the client's own timer: the median in milliseconds, or 0 with FAILURE set when the client did
// not run it. The client prints its rows to /dev/null. sqlite3 times to the millisecond only,
// so there a run of a short statement is several of it on one line, and its time their mean.
double clientMs(const QString& url, const QString& sql, int runs, QString* failure = nullptr);

// SQL with each ? outside quotes replaced by the literal of the next of VALUES, for a client
// that binds nothing.
QString withLiterals(const QString& sql, const QVariantList& values);

} // namespace vorta::bench
