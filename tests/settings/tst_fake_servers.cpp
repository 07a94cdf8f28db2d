/*
 * Checks how fake servers are read from settings text and kept in the tracker's server list.
 * ParseFakeServer turns one record of five or more fields into a server, or returns null. The
 * table tests show how it normalises addresses, ports, user counts and descriptions, and which
 * records it refuses. LoadFakeServers reads the whole setting into the fixture's context, and
 * BuildRegString writes the list back in the same text form, so a list written and loaded again
 * must come out the same.
 */
#include "TrackerFixture.h"

#include "settings/FakeServers.h"
#include "settings/clsSettings.h"
#include "tracker/ListingService.h"

#include <QtTest>

using FakeServers::ParseFakeServer;

namespace {

// Fields are separated by the character 1. The tests join whole records with the character 0.
QString Record(const QStringList& arrFields) {
    return arrFields.join(QChar(1));
}

// A fixed moment, so the parsed server's check-in time can be compared exactly.
const QDateTime Now(QDate(2002, 3, 5), QTime(12, 0, 0));

// Lists each server as name@UniqueID, in list order, so one comparison checks both order and key.
QStringList Keys(const clsServers& objList) {
    QStringList arrKeys;
    for (const auto& objServer : objList)
        arrKeys << objServer->ServerName() + QLatin1Char('@') + objServer->UniqueID();
    return arrKeys;
}

} // namespace

class tst_FakeServers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void unreadableRecords_data();
    void unreadableRecords();
    void loadKeepsOrderAndReplacesSameKey();
    void writtenListReadsBackThroughTheSettingsFile();
    void placeholderAtZeroIsNeitherListedNorCounted();
};

void tst_FakeServers::placeholderAtZeroIsNeitherListedNorCounted() {
    TrackerFixture objFixture;
    objFixture.settings->SetFakeServers(Record({"New Server", "0.0.0.0", "5500", "0", ""}) +
                                        QChar(0) + Record({"Lobby", "1.2.3.4", "5500", "2", ""}));
    FakeServers::LoadFakeServers(objFixture.context);
    const clsServers& objList = objFixture.context.Servers;
    QCOMPARE(objList.Size(), 2);
    QCOMPARE(objList.Count(), 1);
    QCOMPARE(objList.UserCount(), 2);
    const QByteArray arrReply = [&] {
        const octavel::clsByteArray objReply = BuildListing(objList);
        return QByteArray(reinterpret_cast<const char*>(objReply.Data().data()), objReply.Size());
    }();
    // The listing leaves the placeholder out and ends with the Lobby entry, whose name is preceded
    // by its length, 5.
    QVERIFY(!arrReply.contains("New Server"));
    QVERIFY(arrReply.endsWith(QByteArray("\x05Lobby\0", 7)));
}

void tst_FakeServers::parse_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("users");
    QTest::addColumn<QString>("description");

    // The key is address:port, with the address written in plain dotted form.
    QTest::newRow("plain") << Record({"Lobby", "10.0.0.1", "5500", "3", "Welcome"})
                           << "10.0.0.1:5500" << QByteArray("\x0a\0\0\1", 4) << 3 << "Welcome";
    QTest::newRow("leading zeros") << Record({"L", "10.000.000.001", "5500", "3", ""})
                                   << "10.0.0.1:5500" << QByteArray("\x0a\0\0\1", 4) << 3 << "";
    QTest::newRow("spaces around the address")
        << Record({"L", " 10.0.0.1 ", "5500", "3", ""}) << "10.0.0.1:5500"
        << QByteArray("\x0a\0\0\1", 4) << 3 << "";
    // An address that cannot be read falls back to 127.0.0.2.
    QTest::newRow("unreadable address") << Record({"L", "abc", "5500", "3", ""}) << "127.0.0.2:5500"
                                        << QByteArray("\x7f\0\0\2", 4) << 3 << "";
    // Ports of 0, 70000 or -1 fall back to 5500. User counts are held within 0 to 65535: 70000
    // becomes 65535 and -4 becomes 0.
    QTest::newRow("port 0") << Record({"L", "1.2.3.4", "0", "3", ""}) << "1.2.3.4:5500"
                            << QByteArray("\1\2\3\4", 4) << 3 << "";
    QTest::newRow("port 70000") << Record({"L", "1.2.3.4", "70000", "3", ""}) << "1.2.3.4:5500"
                                << QByteArray("\1\2\3\4", 4) << 3 << "";
    QTest::newRow("port -1") << Record({"L", "1.2.3.4", "-1", "3", ""}) << "1.2.3.4:5500"
                             << QByteArray("\1\2\3\4", 4) << 3 << "";
    QTest::newRow("users 70000") << Record({"L", "1.2.3.4", "6000", "70000", ""}) << "1.2.3.4:6000"
                                 << QByteArray("\1\2\3\4", 4) << 65535 << "";
    QTest::newRow("users -4") << Record({"L", "1.2.3.4", "6000", "-4", ""}) << "1.2.3.4:6000"
                              << QByteArray("\1\2\3\4", 4) << 0 << "";
    // Fields after the fifth stay in the description, separators included. A description longer
    // than 255 characters is cut to 255.
    QTest::newRow("description keeps further separators")
        << Record({"L", "1.2.3.4", "6000", "1", "a", "b"}) << "1.2.3.4:6000"
        << QByteArray("\1\2\3\4", 4) << 1 << QString(QStringLiteral("a") + QChar(1) + "b");
    QTest::newRow("description of 300")
        << Record({"L", "1.2.3.4", "6000", "1", QString(300, QLatin1Char('d'))}) << "1.2.3.4:6000"
        << QByteArray("\1\2\3\4", 4) << 1 << QString(255, QLatin1Char('d'));
}

void tst_FakeServers::parse() {
    QFETCH(QString, record);
    QFETCH(QString, key);
    QFETCH(QByteArray, address);
    QFETCH(int, users);
    QFETCH(QString, description);

    const auto objServer = ParseFakeServer(record, Now);
    QVERIFY(objServer);
    QCOMPARE(objServer->UniqueID(), key);
    QCOMPARE(objServer->ServerType(), clsServer::Fake);
    QCOMPARE(objServer->LastCheckedIn, Now);
    QCOMPARE(int(objServer->UserCount()), users);
    QCOMPARE(objServer->Description(), description);
    const octavel::clsByteArray objRecord = objServer->BuildListingEntry();
    // The first four bytes of the listing entry hold the address, one byte per part.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(objRecord.Data().data()), 4), address);
}

void tst_FakeServers::unreadableRecords_data() {
    QTest::addColumn<QString>("record");

    // Fewer than five fields, a port or user count that is not a number, an empty name or an empty
    // record each give null.
    QTest::newRow("four fields") << Record({"L", "1.2.3.4", "5500", "3"});
    QTest::newRow("port of letters") << Record({"L", "1.2.3.4", "port", "3", ""});
    QTest::newRow("users of letters") << Record({"L", "1.2.3.4", "5500", "many", ""});
    QTest::newRow("empty name") << Record({"", "1.2.3.4", "5500", "3", ""});
    QTest::newRow("empty record") << QString();
}

void tst_FakeServers::unreadableRecords() {
    QFETCH(QString, record);
    QVERIFY(!ParseFakeServer(record, Now));
}

void tst_FakeServers::loadKeepsOrderAndReplacesSameKey() {
    TrackerFixture objFixture;
    objFixture.settings->SetFakeServers(QStringList{Record({"First", "1.2.3.4", "5500", "1", ""}),
                                                    Record({"Bad", "1.2.3.4", "port", "1", ""}),
                                                    Record({"Second", "5.6.7.8", "5500", "2", ""}),
                                                    Record({"Again", "1.2.3.4", "5500", "3", ""})}
                                            .join(QChar(0)));
    FakeServers::LoadFakeServers(objFixture.context);
    QCOMPARE(Keys(objFixture.context.Servers),
             QStringList({"Second@5.6.7.8:5500", "Again@1.2.3.4:5500"}));
    QCOMPARE(objFixture.context.Servers.Count(), 2);
    QCOMPARE(objFixture.context.Servers.UserCount(), 5);
    QVERIFY(objFixture.context.Activity.Text().isEmpty()); // no "Added Server" for fakes

    TrackerFixture objEmpty;
    // With no fake servers set, loading adds nothing.
    FakeServers::LoadFakeServers(objEmpty.context);
    QCOMPARE(objEmpty.context.Servers.Size(), 0);
}

void tst_FakeServers::writtenListReadsBackThroughTheSettingsFile() {
    TrackerFixture objFixture;
    clsServers objList;
    objList.AddOrUpdate(
        ParseFakeServer(Record({"Lobby", "10.0.0.1", "5500", "3", "Welcome"}), Now));
    objList.AddOrUpdate(ParseFakeServer(Record({"Caf\u00e9", "1.2.3.4", "6000", "0", ""}), Now));
    // Records come out in list order, with fields joined by character 1 and records by character
    // 0. The non-ASCII name must survive.
    const QString sWritten = objList.BuildRegString();
    QCOMPARE(sWritten, Record({"Lobby", "10.0.0.1", "5500", "3", "Welcome"}) + QChar(0) +
                           Record({"Caf\u00e9", "1.2.3.4", "6000", "0", ""}));

    objFixture.settings->SetFakeServers(sWritten);
    // A copy opened from the file on disk must return the same text. Loading it and writing it
    // again must give it back unchanged.
    QCOMPARE(objFixture.settings.OpenCopy()->FakeServers(), sWritten);
    FakeServers::LoadFakeServers(objFixture.context);
    QCOMPARE(objFixture.context.Servers.BuildRegString(), sWritten);
}

QTEST_GUILESS_MAIN(tst_FakeServers)
#include "tst_fake_servers.moc"
