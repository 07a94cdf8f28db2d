/*
 * Starts the tracker binary once with a prepared settings file in a private home, then talks to it
 * over TCP as servers and clients would. initTestCase must run first: it writes a filter rule, a
 * blocked client address and a hand-made server, starts the process and waits until the listing
 * port accepts connections. The tests then check the version reply, that the listing holds the
 * hand-made and registered servers but not the one the rule hides, and the reply a blocked address
 * gets. cleanupTestCase stops the process.
 */
#include "TrackerClient.h"
#include "TrackerHome.h"

#include "tracker/ListingService.h"

#include <QProcess>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr quint16 ListingPort = 5498;
constexpr quint16 RegistrationPort = 5499;

// One connection attempt waiting up to 200 ms; the caller's QTRY_VERIFY repeats it until the
// tracker listens.
bool Listening() {
    QTcpSocket objProbe;
    objProbe.connectToHost(QHostAddress::LocalHost, ListingPort);
    return objProbe.waitForConnected(200);
}

} // namespace

// Speaks to the real orvane binary on its real ports as Hotline servers and
// clients do.
class tst_E2E : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void versionQuery();
    void listingFollowsRulesAndFakeServers();
    void blockedClientIsTold();

private:
    TrackerHome m_objHome;
    QProcess m_objTracker;
};

void tst_E2E::initTestCase() {
    // What an operator would have set up: a rule, a blocked client address
    // that is told rather than refused, and a hand-made server.
    QSettings objSettings(m_objHome.SettingsPath(), QSettings::IniFormat);
    objSettings.beginGroup(QStringLiteral("Settings"));
    // A name rule in stored order text, block, exact, match case, enabled, name: it blocks any
    // server whose name contains "hidden", in any case.
    objSettings.setValue(QStringLiteral("Filters"), QStringLiteral("1|hidden|1|0|0|1|No hidden"));
    objSettings.setValue(QStringLiteral("BlockedIPs"), QStringLiteral("1,127.0.0.2"));
    objSettings.setValue(QStringLiteral("RefuseBlocked"), QStringLiteral("False"));
    // The hand-made server's fields are joined with character 1, in the order name, address, port,
    // user count, description.
    objSettings.setValue(QStringLiteral("FakeServers"),
                         QStringList{"Lobby", "10.0.0.1", "5500", "3", "Welcome"}.join(QChar(1)));
    objSettings.sync();
    QCOMPARE(objSettings.status(), QSettings::NoError);

    m_objTracker.setProcessEnvironment(m_objHome.Environment());
    m_objTracker.setProcessChannelMode(QProcess::ForwardedChannels);
    m_objTracker.start(QStringLiteral(ORVANE_BINARY), QStringList());
    QVERIFY(m_objTracker.waitForStarted());
    // The process is running before it listens, so the port is polled for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(Listening(), 20000);
}

void tst_E2E::cleanupTestCase() {
    StopTracker(m_objTracker);
}

void tst_E2E::versionQuery() {
    const QByteArray arrExpected = VersionReply();
    // Exchange sends HTVR and reads as many bytes as the expected reply holds.
    QCOMPARE(TrackerClient::Exchange(ListingPort, "HTVR", arrExpected.size()), arrExpected);
}

void tst_E2E::listingFollowsRulesAndFakeServers() {
    TrackerClient::Register(RegistrationPort,
                            TrackerClient::Registration(5501, 1, "A Hidden One", ""));
    TrackerClient::Register(RegistrationPort, TrackerClient::Registration(5500, 12, "Test", "Hi"));
    const QByteArray arrFake =
        TrackerClient::Record(QByteArray("\x0A\0\0\1", 4), 5500, 3, "Lobby", "Welcome");
    const QByteArray arrRegistered =
        TrackerClient::Record(QByteArray("\x7F\0\0\1", 4), 5500, 12, "Test", "Hi");
    QTRY_COMPARE(TrackerClient::Records(TrackerClient::RequestListing(ListingPort)),
                 QList<QByteArray>({arrFake, arrRegistered}));
    // The two-byte big-endian length field counts 4 plus the records; the second request, without
    // retries, must give the same full reply.
    const int nLength = 4 + arrFake.size() + arrRegistered.size();
    const QByteArray arrHeader = QByteArray("HTRK\0\1\0\1", 8) + char(nLength >> 8) +
                                 char(nLength & 0xFF) + QByteArray("\0\2\0\2", 4);
    QCOMPARE(TrackerClient::RequestListing(ListingPort), arrHeader + arrFake + arrRegistered);
}

void tst_E2E::blockedClientIsTold() {
    const QByteArray arrReply = TrackerClient::RequestListing(
        ListingPort, QByteArray("HTRK\0\1", 6), QHostAddress(QStringLiteral("127.0.0.2")));
    QCOMPARE(arrReply,
             QByteArray("HTRK\0\1\0\1\0\x3C\0\1\0\1\x7F\0\0\1\x15\x7C\x7A\x69\0\0\0\x2C", 26) +
                 "You have been banned from using this tracker");
}

// Runs under a QCoreApplication, which QProcess and the sockets need, without widgets.
QTEST_GUILESS_MAIN(tst_E2E)
#include "tst_e2e.moc"
