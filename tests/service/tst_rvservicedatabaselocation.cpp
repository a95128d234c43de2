// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The RV patient client developers
// What --db names: a SQLite file, ":memory:", or a PostgreSQL connection URI read into the
// driver's parameters, with the password kept out of what is shown.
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
        QTest::addColumn<bool>("postgresql");
        // host|port|database|user|password|options, or the error's start
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file") << u"/var/lib/rv/store.sqlite"_s << false << QString()
                              << u"/var/lib/rv/store.sqlite"_s;
        QTest::newRow("every part") << u"postgresql://rv:s3cret@db.example:5433/hospital"_s << true
                                    << u"db.example|5433|hospital|rv|s3cret|"_s
                                    << u"postgresql://rv@db.example:5433/hospital"_s;
        QTest::newRow("escaped password and options")
            << u"postgres://rv:p%40ss%27word@10.0.0.5/rv?sslmode=require&application_name=rv%20a"_s
            << true << u"10.0.0.5|-1|rv|rv|p@ss'word|sslmode='require' application_name='rv a'"_s
            << u"postgres://rv@10.0.0.5/rv?sslmode=require&application_name=rv a"_s;
        QTest::newRow("all from the environment")
            << u"postgresql:///rv"_s << true << u"|-1|rv|||"_s << u"postgresql:///rv"_s;
        QTest::newRow("option that is no keyword")
            << u"postgresql://h/rv?host%20x=1"_s << true << u"--db: host x"_s << QString();
        QTest::newRow("semicolon in an option")
            << u"postgresql://h/rv?options=a;b"_s << true << u"--db: options"_s << QString();
        QTest::newRow("path in the database name")
            << u"postgresql://h/rv/extra"_s << true << u"--db: the database"_s << QString();
        QTest::newRow("bad port") << u"postgresql://h:99999/rv"_s << true << u"--db: not"_s
                                  << QString();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, postgresql);
        QFETCH(QString, expected);
        QFETCH(QString, shown);
        QString error;
        const auto location = RVServiceDatabaseLocation::parse(text, &error);
        if (shown.isEmpty()) {
            QVERIFY(!location);
            QVERIFY2(error.startsWith(expected), qPrintable(error));
            return;
        }
        QVERIFY2(location, qPrintable(error));
        QCOMPARE(location->isPostgreSQL(), postgresql);
        QCOMPARE(location->shown(), shown);
        if (postgresql)
            QCOMPARE(QStringList({location->host(), QString::number(location->port()),
                                  location->databaseName(), location->userName(),
                                  location->password(), location->connectOptions()})
                         .join(u'|'),
                     expected);
        else
            QCOMPARE(location->path(), text);
    }
};

QTEST_GUILESS_MAIN(TestRVServiceDatabaseLocation)
#include "tst_rvservicedatabaselocation.moc"
