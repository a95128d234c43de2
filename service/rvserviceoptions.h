// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The RV patient client developers
#pragma once

#include "service/rvservicehttplimits.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

// The service's command line: where it listens, where its database lives, whether the demo
// data is seeded and which version the store lookup announces.
struct RVServiceOptions {
    enum class Seed { Default, On, Off };

    QHostAddress address{QHostAddress::LocalHost};
    quint16 port = 8080; // 0 asks the system for a free port
    // A SQLite file, ":memory:" for a database that lives as long as the process, or a
    // PostgreSQL server as "postgresql://user:password@host:port/dbname".
    QString databasePath;
    Seed seed = Seed::Default; // Default seeds a database that had no schema yet
    QString latestVersion = QStringLiteral("1.0.0");
    RVServiceHttpLimits limits; // what one client may cost; see the class
    int workers = 0;            // threads running transactions; 0: two per core
    int replyCacheMiB = 16;     // answers of the public queries kept; 0: none
    // PEM files of the certificate (a chain allowed) and its key: both given, HTTPS is served.
    QString tlsCertificateFile;
    QString tlsKeyFile;

    // Parses the arguments (the program name first); nullopt with a message on bad input.
    // --help and --version are answered by the parser itself and end the process.
    static std::optional<RVServiceOptions> parse(const QStringList &arguments, QString *error);
    // "ADDR:PORT"; an IPv6 address goes in brackets.
    static bool parseListen(const QString &text, QHostAddress *address, quint16 *port);
    // A file in the user's data location.
    static QString defaultDatabasePath();
};
