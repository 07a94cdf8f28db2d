/*
 * Checks how registration datagrams from servers are parsed and stored: ParseRegistration turns
 * the bytes plus the sender's address text into a server entry and an optional password, and
 * RegistrationIntake::Receive feeds that into the shared context's server list, server log and
 * activity text. Datagrams come from TrackerClient::Registration, and several are then truncated
 * or patched in place to hit one field. A fixture clock lets the refresh test move time forward
 * and compare LastCheckedIn.
 */
#include "TrackerClient.h"
#include "TrackerFixture.h"

#include "settings/clsSettings.h"
#include "tracker/RegistrationIntake.h"

#include <QUdpSocket>
#include <QtTest>

using TrackerClient::Registration;

namespace {

// As in the listing tests, the explicit size keeps zero bytes inside the datagram.
octavel::clsByteArray Buffer(const QByteArray& arrData) {
    octavel::clsByteArray objBuffer;
    objBuffer.AppendString(std::string_view(arrData.constData(), arrData.size()));
    return objBuffer;
}

// Port 5500, 12 users, name Test, description Hi and no password; several rows derive from it by
// truncating it or patching single bytes.
const QByteArray TestServer = Registration(5500, 12, "Test", "Hi");

} // namespace

class tst_TrackerRegistration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void storesAndRefreshes();
    void password_data();
    void password();
};

void tst_TrackerRegistration::parse_data() {
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("users");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("password");

    const QByteArray sPass = "secret";
    QByteArray arrTruncatedPassword = Registration(5500, 1, "N", "", &sPass);
    // Dropping the last two bytes cuts the six-byte password short; the row using it still expects
    // the entry to be kept, with an empty password.
    arrTruncatedPassword.chop(2);
    QByteArray arrVersion2 = TestServer;
    // Byte 1 holds the version, and a 2 there makes the datagram rejected.
    arrVersion2[1] = 2;
    QByteArray arrNoUsers = TestServer;
    // Bytes 4 and 5 hold the user count; FF FF is read as zero users.
    arrNoUsers[4] = arrNoUsers[5] = char(0xFF);

    // The key joins the sender's address to the datagram's port, so the IP comes from the sender
    // argument rather than from the datagram.
    QTest::newRow("plain") << TestServer << "10.0.0.5" << true << "10.0.0.5:5500" << 12 << "Hi"
                           << QString();
    QTest::newRow("port 40000") << Registration(40000, 0, "N", "") << "10.0.0.5" << true
                                << "10.0.0.5:40000" << 0 << QString() << QString();
    QTest::newRow("users FF FF read as none")
        << arrNoUsers << "10.0.0.5" << true << "10.0.0.5:5500" << 0 << "Hi" << QString();
    QTest::newRow("empty description, then password")
        << Registration(5500, 1, "N", "", &sPass) << "1.2.3.4" << true << "1.2.3.4:5500" << 1
        << QString() << "secret";
    QTest::newRow("ends inside the password") << arrTruncatedPassword << "1.2.3.4" << true
                                              << "1.2.3.4:5500" << 1 << QString() << QString();
    QTest::newRow("trailing bytes ignored") << Registration(5500, 1, "N", "D", &sPass) + "junk"
                                            << "1.2.3.4" << true << "1.2.3.4:5500" << 1 << "D"
                                            << "secret";
    QTest::newRow("version 2") << arrVersion2 << "10.0.0.5" << false << QString() << 0 << QString()
                               << QString();
    QTest::newRow("empty name") << Registration(5500, 1, "", "D") << "10.0.0.5" << false
                                << QString() << 0 << QString() << QString();
    // With TestServer's layout, 12 fixed bytes are followed by the name length and 4 name bytes
    // ending at 17, then the description length; stopping at 12, 15 or 17 bytes rejects the
    // datagram, whereas a password cut short is tolerated.
    QTest::newRow("12 bytes") << TestServer.left(12) << "10.0.0.5" << false << QString() << 0
                              << QString() << QString();
    QTest::newRow("ends inside the name")
        << TestServer.left(15) << "10.0.0.5" << false << QString() << 0 << QString() << QString();
    QTest::newRow("ends before the description")
        << TestServer.left(17) << "10.0.0.5" << false << QString() << 0 << QString() << QString();
    QTest::newRow("empty datagram")
        << QByteArray() << "10.0.0.5" << false << QString() << 0 << QString() << QString();
    // The sender text must be four dotted octets, each at most 255.
    QTest::newRow("sender not an address")
        << TestServer << "10.0.0" << false << QString() << 0 << QString() << QString();
    QTest::newRow("sender octet above 255")
        << TestServer << "10.0.0.256" << false << QString() << 0 << QString() << QString();
}

void tst_TrackerRegistration::parse() {
    QFETCH(QByteArray, datagram);
    QFETCH(QString, sender);
    QFETCH(bool, accepted);
    QFETCH(QString, key);
    QFETCH(int, users);
    QFETCH(QString, description);
    QFETCH(QString, password);

    const auto objRegistration = ParseRegistration(Buffer(datagram), sender);
    QCOMPARE(objRegistration.has_value(), accepted);
    if (!accepted)
        return;
    // Reached only for accepted rows; each accepted entry is typed Registered.
    QCOMPARE(objRegistration->objServer->UniqueID(), key);
    QCOMPARE(int(objRegistration->objServer->UserCount()), users);
    QCOMPARE(objRegistration->objServer->Description(), description);
    QCOMPARE(objRegistration->sPassword, password);
    QCOMPARE(objRegistration->objServer->ServerType(), clsServer::Registered);
}

void tst_TrackerRegistration::storesAndRefreshes() {
    TrackerFixture objFixture;
    // Server logging is switched on so each stored registration appends a line to the log read
    // back at the end.
    objFixture.settings->SetDoServerLogging(true);
    QUdpSocket sckUDP;
    RegistrationIntake objIntake(objFixture.context, sckUDP);
    clsServers& objList = objFixture.context.Servers;

    objIntake.Receive(TestServer, QStringLiteral("10.0.0.5"));
    QCOMPARE(objList.Size(), 1);
    QCOMPARE(objList.Item(QStringLiteral("10.0.0.5:5500")).UserCount(), quint16(12));
    // Check-in time comes from the fixture clock, so it can be compared exactly.
    QCOMPARE(objList.Item(1).LastCheckedIn, objFixture.clock.now());

    // A second datagram from the same address and port 60 seconds later updates the existing entry
    // instead of adding one, and moves LastCheckedIn forward.
    objFixture.clock.AddSecs(60);
    objIntake.Receive(TestServer, QStringLiteral("10.0.0.5"));
    QCOMPARE(objList.Size(), 1);
    QCOMPARE(objList.Item(1).LastCheckedIn, objFixture.clock.now());

    QByteArray arrVersion2 = TestServer;
    arrVersion2[1] = 2;
    // A rejected datagram from another sender adds neither an entry nor a log line.
    objIntake.Receive(arrVersion2, QStringLiteral("10.0.0.6"));
    QCOMPARE(objList.Size(), 1);

    QFile objServerLog(objFixture.context.Log.ServerLogPath());
    QVERIFY(objServerLog.open(QIODevice::ReadOnly));
    // One CRLF-terminated line per accepted registration: time, IP, port, name and user count.
    QCOMPARE(objServerLog.readAll(), QByteArray("05/03/2002 12:00:00,10.0.0.5,5500,Test,12\r\n"
                                                "05/03/2002 12:01:00,10.0.0.5,5500,Test,12\r\n"));
}

void tst_TrackerRegistration::password_data() {
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("stored");

    // The two passwords differ only in letter case, so the check is case-sensitive.
    const QByteArray sRight = "Pw", sWrong = "pw";
    QTest::newRow("not required") << false << "Pw" << TestServer << true;
    QTest::newRow("required, none sent") << true << "Pw" << TestServer << false;
    QTest::newRow("required, case differs")
        << true << "Pw" << Registration(5500, 12, "Test", "Hi", &sWrong) << false;
    QTest::newRow("required, right")
        << true << "Pw" << Registration(5500, 12, "Test", "Hi", &sRight) << true;
    // An empty configured password lets every server in even when one is required.
    QTest::newRow("required, empty setting") << true << QString() << TestServer << true;
}

void tst_TrackerRegistration::password() {
    QFETCH(bool, required);
    QFETCH(QString, setting);
    QFETCH(QByteArray, datagram);
    QFETCH(bool, stored);

    TrackerFixture objFixture;
    objFixture.settings->SetShowLogTimestamp(false);
    objFixture.settings->SetRequirePassword(required);
    objFixture.settings->SetPassword(setting);
    QUdpSocket sckUDP;
    RegistrationIntake objIntake(objFixture.context, sckUDP);

    // A rejected server is not stored and the Activity text names it with its address; an accepted
    // one leaves no such line.
    objIntake.Receive(datagram, QStringLiteral("10.0.0.5"));
    QCOMPARE(objFixture.context.Servers.Size(), stored ? 1 : 0);
    QCOMPARE(objFixture.context.Activity.Text().contains(
                 QStringLiteral("Bad password from server 'Test' at 10.0.0.5")),
             !stored);
}

QTEST_GUILESS_MAIN(tst_TrackerRegistration)
#include "tst_tracker_registration.moc"
