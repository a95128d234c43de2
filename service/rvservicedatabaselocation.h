// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The RV patient client developers
#pragma once

#include <QString>

#include <optional>

// Where the store lives, as the --db option names it: a SQLite file, ":memory:", or a
// PostgreSQL server given as a libpq connection URI
// ("postgresql://user:password@host:port/dbname?sslmode=require"). Parameters the URI leaves
// out are taken by libpq from its usual environment (PGHOST, PGUSER, PGPASSWORD, ...). The
// password never appears in what shown() returns, which is what logs and messages use.
class RVServiceDatabaseLocation final
{
public:
    enum class Kind { SQLiteFile, SQLiteMemory, PostgreSQL };

    // nullopt with a message when a PostgreSQL URI cannot be read.
    static std::optional<RVServiceDatabaseLocation> parse(const QString &text, QString *error);

    Kind kind() const { return m_kind; }
    bool isPostgreSQL() const { return m_kind == Kind::PostgreSQL; }
    // The SQLite file, or ":memory:".
    QString path() const { return m_path; }
    QString shown() const { return m_shown; }

    // PostgreSQL connection parameters; empty (port -1) when the URI leaves them to libpq.
    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString databaseName() const { return m_databaseName; }
    QString userName() const { return m_userName; }
    QString password() const { return m_password; }
    // The URI's query parameters as libpq keywords, "key='value'" separated by spaces.
    QString connectOptions() const { return m_connectOptions; }
    // "pool_mode=transaction" in the URI: a pooler gives each transaction of a connection
    // whichever server connection is free, so nothing may outlive a transaction on the server.
    bool isTransactionPooled() const { return m_transactionPooled; }

private:
    static std::optional<RVServiceDatabaseLocation> parsePostgreSQL(const QString &text,
                                                                    QString *error);

    Kind m_kind = Kind::SQLiteFile;
    QString m_path;
    QString m_shown;
    QString m_host;
    int m_port = -1;
    QString m_databaseName;
    QString m_userName;
    QString m_password;
    QString m_connectOptions;
    bool m_transactionPooled = false;
};
