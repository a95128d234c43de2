// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The RV patient client developers
// What --db names: a SQLite file, or a PostgreSQL connection URI read into the driver's
// parameters, with the password kept out of what is shown.
#include "service/rvservicedatabaselocation.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestRVServiceDatabaseLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        // host|port|database|user|password|options|pooled as read, or the start of the error
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("shown"); // empty for a refusal
        QTest::newRow("file") << u"/var/lib/rv/store.sqlite"_s << u"|-1|||||0"_s
                              << u"/var/lib/rv/store.sqlite"_s;
        QTest::newRow("every part")
            << u"postgresql://rv:s3cret@db.example:5433/hospital"_s
            << u"db.example|5433|hospital|rv|s3cret|application_name='rv-service' connect_timeout='3'|0"_s
            << u"postgresql://rv@db.example:5433/hospital"_s;
        QTest::newRow("escapes and options")
            << u"postgres://rv:p%40ss%27w@10.0.0.5/rv?sslmode=require&application_name=rv%20a"_s
            << u"10.0.0.5|-1|rv|rv|p@ss'w|sslmode='require' application_name='rv a' connect_timeout='3'|0"_s
            << u"postgres://rv@10.0.0.5/rv?sslmode=require&application_name=rv a"_s;
        QTest::newRow("the rest from libpq's environment")
            << u"postgresql:///rv"_s
            << u"|-1|rv|||application_name='rv-service' connect_timeout='3'|0"_s
            << u"postgresql:///rv"_s;
        QTest::newRow("behind a transaction pooler")
            << u"postgresql://h:6432/rv?pool_mode=transaction"_s
            << u"h|6432|rv|||application_name='rv-service' connect_timeout='3'|1"_s
            << u"postgresql://h:6432/rv?pool_mode=transaction"_s;
        QTest::newRow("unknown pool mode")
            << u"postgresql://h/rv?pool_mode=statement"_s << u"--db: pool_mode"_s << QString();
        QTest::newRow("not a keyword")
            << u"postgresql://h/rv?host%20x=1"_s << u"--db: host x"_s << QString();
        QTest::newRow("semicolon")
            << u"postgresql://h/rv?options=a;b"_s << u"--db: options"_s << QString();
        QTest::newRow("bad port") << u"postgresql://h:99999/rv"_s << u"--db: not"_s << QString();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QString, shown);
        QString error;
        const auto location = RVServiceDatabaseLocation::parse(text, &error);
        QCOMPARE(location.has_value(), !shown.isEmpty());
        if (!location) {
            QVERIFY2(error.startsWith(expected), qPrintable(error));
            return;
        }
        QCOMPARE(location->shown(), shown);
        QCOMPARE(location->isPostgreSQL(), !text.startsWith(u'/'));
        QCOMPARE(QStringList({location->host(), QString::number(location->port()),
                              location->databaseName(), location->userName(), location->password(),
                              location->connectOptions(),
                              QString::number(location->isTransactionPooled())})
                     .join(u'|'),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestRVServiceDatabaseLocation)
#include "tst_rvservicedatabaselocation.moc"
