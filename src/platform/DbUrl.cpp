/*
 * Turns a database URL into its parts and back into text. The prefix picks the backend; a
 * PostgreSQL URL is then taken apart from both ends, with the user before the first '@', the
 * database after the last '/' and the port after the last ':' of what lies between. A part that
 * fails its check raises ConnectionError, so a caller of parse() gets a complete DbUrl or none.
 */
#include "DbUrl.h"

#include "DatabaseError.h"

#include <QUrl>

namespace vorta {

DbUrl DbUrl::parse(const QString& text) {
    DbUrl url;
    if (text.startsWith(QLatin1String("sqlite:"))) {
        url.kind = Kind::SQLite;
        url.path = text.mid(7);
        if (url.path.startsWith(QLatin1String("//")))
            url.path = url.path.mid(2);
        if (url.path.isEmpty())
            throw ConnectionError(QStringLiteral("URL sem pasta: %1").arg(text));
        return url;
    }
    const QString scheme = QStringLiteral("postgresql://");
    const QString alt = QStringLiteral("postgres://");
    QString rest;
    if (text.startsWith(scheme))
        rest = text.mid(scheme.size());
    else if (text.startsWith(alt))
        rest = text.mid(alt.size());
    else
        throw ConnectionError(
            QStringLiteral(
                "URL inválida (use sqlite:PASTA ou postgresql://usuario@host:porta/banco): %1")
                .arg(text));
    url.kind = Kind::PostgreSQL;
    const int at = rest.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        url.user = QUrl::fromPercentEncoding(rest.left(at).toUtf8());
        // The test runs on the decoded text, so a colon written as %3A is refused as well.
        if (url.user.contains(QLatin1Char(':')))
            throw ConnectionError(
                QStringLiteral("A senha não vai na URL: use PGPASSWORD ou ~/.pgpass"));
        rest = rest.mid(at + 1);
    }
    // The last slash counts because the host may be a folder itself: /tmp/pg/db gives the host
    // /tmp/pg and the database db.
    const int slash = rest.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == rest.size() - 1)
        throw ConnectionError(QStringLiteral("URL sem nome de banco: %1").arg(text));
    url.database = QUrl::fromPercentEncoding(rest.mid(slash + 1).toUtf8());
    QString hostPort = QUrl::fromPercentEncoding(rest.left(slash).toUtf8());
    const int colon = hostPort.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const int port = hostPort.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            throw ConnectionError(QStringLiteral("Porta inválida na URL: %1").arg(text));
        url.port = port;
        hostPort = hostPort.left(colon);
    }
    url.host = hostPort;
    return url;
}

QString DbUrl::toString() const {
    if (kind == Kind::SQLite)
        return QStringLiteral("sqlite:") + path;
    QString s = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        s += user + QLatin1Char('@');
    s += host;
    // A URL without a port leaves it at -1, and the text then omits it.
    if (port > 0)
        s += QLatin1Char(':') + QString::number(port);
    return s + QLatin1Char('/') + database;
}

} // namespace vorta
