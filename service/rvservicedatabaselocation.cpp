// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The RV patient client developers
#include "service/rvservicedatabaselocation.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace
{
// A libpq keyword value in single quotes, with quote and backslash escaped.
QString quoted(QString value)
{
    value.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"\\'"_s);
    return u'\'' + value + u'\'';
}

bool isKeyword(const QString &key)
{
    bool ok = !key.isEmpty();
    for (const QChar c : key)
        ok = ok && ((c >= u'a' && c <= u'z') || c == u'_');
    return ok;
}
} // namespace

std::optional<RVServiceDatabaseLocation> RVServiceDatabaseLocation::parse(const QString &text,
                                                                          QString *error)
{
    if (text.startsWith(u"postgresql://"_s) || text.startsWith(u"postgres://"_s))
        return parsePostgreSQL(text, error);
    RVServiceDatabaseLocation location;
    location.m_kind = text == u":memory:"_s ? Kind::SQLiteMemory : Kind::SQLiteFile;
    location.m_path = text;
    location.m_shown = text;
    return location;
}

std::optional<RVServiceDatabaseLocation>
RVServiceDatabaseLocation::parsePostgreSQL(const QString &text, QString *error)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.hasFragment()) {
        *error = u"--db: not a PostgreSQL connection URI (postgresql://user:password@host:port/"
                 "dbname)"_s;
        return std::nullopt;
    }
    RVServiceDatabaseLocation location;
    location.m_kind = Kind::PostgreSQL;
    location.m_host = url.host(QUrl::FullyDecoded);
    location.m_port = url.port(-1);
    location.m_userName = url.userName(QUrl::FullyDecoded);
    location.m_password = url.password(QUrl::FullyDecoded);
    location.m_databaseName = url.path(QUrl::FullyDecoded).mid(1);
    if (location.m_databaseName.contains(u'/')) {
        *error = u"--db: the database name may not contain '/'"_s;
        return std::nullopt;
    }
    QStringList options;
    bool named = false;
    bool bounded = false;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // Ours, not libpq's: how a pooler between the service and the server hands out server
        // connections.
        if (key == u"pool_mode"_s) {
            if (value != u"transaction"_s && value != u"session"_s) {
                *error = u"--db: pool_mode is transaction or session"_s;
                return std::nullopt;
            }
            location.m_transactionPooled = value == u"transaction"_s;
            continue;
        }
        named = named || key == u"application_name"_s;
        bounded = bounded || key == u"connect_timeout"_s;
        // Qt's driver turns a semicolon in its options into a separator.
        if (!isKeyword(key) || value.contains(u';')) {
            *error = u"--db: %1 is not a connection parameter libpq could read"_s.arg(key.left(64));
            return std::nullopt;
        }
        options.append(key + u'=' + quoted(value));
    }
    // A startup parameter, not a SET: a pooler keeps it per client, whatever server
    // connection serves the client's next transaction.
    if (!named)
        options.append(u"application_name='rv-service'"_s);
    // A server that does not answer must not hold a request past the client's patience.
    if (!bounded)
        options.append(u"connect_timeout='3'"_s);
    location.m_connectOptions = options.join(u' ');
    location.m_shown = url.toString(QUrl::RemovePassword);
    return location;
}
