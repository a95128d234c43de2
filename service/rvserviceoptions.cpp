// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The RV patient client developers
#include "service/rvserviceoptions.h"

#include "service/rvservicedatabaselocation.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

bool RVServiceOptions::parseListen(const QString &text, QHostAddress *address, quint16 *port)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool numeric = false;
    const uint value = text.mid(colon + 1).toUInt(&numeric);
    QHostAddress parsed;
    if (!numeric || value > 65535 || !parsed.setAddress(host))
        return false;
    *address = parsed;
    *port = static_cast<quint16>(value);
    return true;
}

QString RVServiceOptions::defaultDatabasePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(u"rv-service.sqlite"_s);
}

std::optional<RVServiceOptions> RVServiceOptions::parse(const QStringList &arguments,
                                                        QString *error)
{
    const RVServiceOptions defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Stand-in booking service for the RV patient client"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listen(u"listen"_s, u"Address and port to listen on."_s,
                                    u"ADDR:PORT"_s, u"127.0.0.1:8080"_s);
    const QCommandLineOption db(u"db"_s,
                                u"SQLite database file, :memory:, or a PostgreSQL server as"
                                " postgresql://user:password@host:port/dbname."_s,
                                u"PATH|URI"_s);
    const QCommandLineOption seed(u"seed"_s,
                                  u"Seed the demo data set (default for a new database)."_s);
    const QCommandLineOption noSeed(u"no-seed"_s, u"Never seed the demo data set."_s);
    const QCommandLineOption latest(
        u"latest-version"_s, u"Version announced by the store lookup."_s, u"V"_s, u"1.0.0"_s);
    const QCommandLineOption maxConnections(
        u"max-connections"_s, u"Connections held at once; more are refused with 503."_s, u"N"_s,
        QString::number(defaults.limits.maxConnections));
    const QCommandLineOption perAddress(
        u"max-connections-per-address"_s,
        u"Connections held at once from one client address (0: no bound); more are refused"
        " with 503."_s,
        u"N"_s, QString::number(defaults.limits.maxConnectionsPerAddress));
    const QCommandLineOption trustedProxy(
        u"trusted-proxy"_s,
        u"A balancer in front of the service whose connections are not bounded per address"
        " (repeatable)."_s,
        u"ADDR"_s);
    const QCommandLineOption headTimeout(u"head-timeout"_s,
                                         u"Seconds a client has to send a request head."_s, u"S"_s,
                                         QString::number(defaults.limits.headTimeoutMs / 1000));
    const QCommandLineOption idleTimeout(
        u"idle-timeout"_s, u"Seconds a kept-alive connection may wait for its next request."_s,
        u"S"_s, QString::number(defaults.limits.idleTimeoutMs / 1000));
    const QCommandLineOption workers(
        u"workers"_s, u"Threads running transactions (default: two per core)."_s, u"N"_s, u"0"_s);
    const QCommandLineOption replyCache(u"reply-cache"_s,
                                        u"MiB of public query answers kept for reuse (0: none)."_s,
                                        u"MB"_s, QString::number(defaults.replyCacheMiB));
    const QCommandLineOption tlsCert(
        u"tls-cert"_s, u"Serve HTTPS with this certificate (PEM, a chain allowed)."_s, u"FILE"_s);
    const QCommandLineOption tlsKey(u"tls-key"_s, u"The private key of --tls-cert (PEM)."_s,
                                    u"FILE"_s);
    parser.addOptions({listen, db, seed, noSeed, latest, maxConnections, perAddress, trustedProxy,
                       headTimeout, idleTimeout, workers, replyCache, tlsCert, tlsKey});
    parser.process(arguments);

    RVServiceOptions options;
    if (!parseListen(parser.value(listen), &options.address, &options.port)) {
        *error = u"--listen expects ADDR:PORT, e.g. 127.0.0.1:8080"_s;
        return std::nullopt;
    }
    if (parser.isSet(seed) && parser.isSet(noSeed)) {
        *error = u"--seed and --no-seed exclude each other"_s;
        return std::nullopt;
    }
    options.tlsCertificateFile = parser.value(tlsCert);
    options.tlsKeyFile = parser.value(tlsKey);
    if (options.tlsCertificateFile.isEmpty() != options.tlsKeyFile.isEmpty()) {
        *error = u"--tls-cert and --tls-key go together"_s;
        return std::nullopt;
    }
    options.seed = parser.isSet(seed) ? Seed::On : parser.isSet(noSeed) ? Seed::Off : Seed::Default;
    options.databasePath = parser.isSet(db) ? parser.value(db) : defaultDatabasePath();
    if (options.databasePath.isEmpty()) {
        *error = u"--db needs a path"_s;
        return std::nullopt;
    }
    if (!RVServiceDatabaseLocation::parse(options.databasePath, error))
        return std::nullopt;
    const auto bounded = [&parser](const QCommandLineOption &option, int min, int max) {
        bool numeric = false;
        const int value = parser.value(option).toInt(&numeric);
        return numeric && value >= min && value <= max ? value : -1;
    };
    const int cap = bounded(maxConnections, 1, 1'000'000);
    const int head = bounded(headTimeout, 1, 3600);
    const int idle = bounded(idleTimeout, 1, 3600);
    options.workers = bounded(workers, 0, 256);
    options.replyCacheMiB = bounded(replyCache, 0, 4096);
    if (cap < 0 || head < 0 || idle < 0 || options.workers < 0 || options.replyCacheMiB < 0) {
        *error = u"--max-connections takes 1 to 1000000, the time-outs 1 to 3600 seconds,"
                 " --workers 0 to 256, --reply-cache 0 to 4096"_s;
        return std::nullopt;
    }
    options.limits.maxConnections = cap;
    options.limits.maxConnectionsPerAddress = bounded(perAddress, 0, 1'000'000);
    if (options.limits.maxConnectionsPerAddress < 0) {
        *error = u"--max-connections-per-address takes 0 to 1000000"_s;
        return std::nullopt;
    }
    for (const QString &text : parser.values(trustedProxy)) {
        QHostAddress proxy;
        if (!proxy.setAddress(text.trimmed())) {
            *error = u"--trusted-proxy expects an IP address, e.g. 127.0.0.1"_s;
            return std::nullopt;
        }
        options.limits.trustedProxies.append(proxy);
    }
    options.limits.headTimeoutMs = head * 1000;
    options.limits.idleTimeoutMs = idle * 1000;
    options.latestVersion = parser.value(latest).trimmed();
    if (options.latestVersion.isEmpty()) {
        *error = u"--latest-version needs a version"_s;
        return std::nullopt;
    }
    return options;
}
