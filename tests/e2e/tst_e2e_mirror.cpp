#include "TrackerClient.h"
#include "TrackerHome.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

constexpr quint16 ListingPort = 5498;
constexpr quint16 RegistrationPort = 5499;
constexpr int TimeoutMs = 5000;
constexpr int StartTimeoutMs = 20000;

// The server that registers with tracker B and that A must learn from B.
constexpr quint16 ServerPort = 5500;
constexpr quint16 ServerUsers = 7;
const QByteArray ServerName = "Across the Link";
const QByteArray ServerDescription = "Registered with B only";

bool Accepting(const QHostAddress& objTracker) {
    QTcpSocket objProbe;
    objProbe.connectToHost(objTracker, ListingPort);
    return objProbe.waitForConnected(200);
}

QByteArray AddressBytes(const QHostAddress& objAddress) {
    QByteArray arrBytes(4, '\0');
    qToBigEndian(objAddress.toIPv4Address(), arrBytes.data());
    return arrBytes;
}

// The file's content now; empty while it does not exist.
QByteArray Content(const QString& sPath) {
    QFile objFile(sPath);
    return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray();
}

} // namespace

// Two real trackers on two hosts: A mirrors B. The test runs on host A; B
// runs in the other network namespace, reached over the link between them.
class tst_E2EMirror : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void registeredServerIsListedByB();
    void mirrorListsItOnA();
    void mirrorRunIsLogged();

private:
    QByteArray ExpectedRecord() const;

    QString m_sIpCommand;
    QString m_sNamespaceB;
    QHostAddress m_objAddressA;
    QHostAddress m_objAddressB;
    TrackerHome m_objHomeA;
    TrackerHome m_objHomeB;
    QProcess m_objTrackerA;
    QProcess m_objTrackerB;
};

void tst_E2EMirror::initTestCase() {
    m_sIpCommand = qEnvironmentVariable("ORVANE_IP");
    m_sNamespaceB = qEnvironmentVariable("ORVANE_NETNS_B");
    m_objAddressA = QHostAddress(qEnvironmentVariable("ORVANE_ADDRESS_A"));
    m_objAddressB = QHostAddress(qEnvironmentVariable("ORVANE_ADDRESS_B"));
    if (m_sIpCommand.isEmpty() || m_sNamespaceB.isEmpty())
        QSKIP("runs only on the two hosts that two-hosts.sh sets up");
    QVERIFY(!m_objAddressA.isNull());
    QVERIFY(!m_objAddressB.isNull());

    // Tracker B keeps its defaults: it only takes registrations and lists them.
    m_objTrackerB.setProcessEnvironment(m_objHomeB.Environment());
    m_objTrackerB.setProcessChannelMode(QProcess::ForwardedChannels);
    m_objTrackerB.start(m_sIpCommand, {QStringLiteral("netns"), QStringLiteral("exec"),
                                       m_sNamespaceB, QStringLiteral(ORVANE_BINARY)});
    QVERIFY(m_objTrackerB.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Accepting(m_objAddressB), StartTimeoutMs);
}

void tst_E2EMirror::cleanupTestCase() {
    StopTracker(m_objTrackerA);
    StopTracker(m_objTrackerB);
}

// B saw the datagram come from A's address on the link, and lists that.
QByteArray tst_E2EMirror::ExpectedRecord() const {
    return TrackerClient::Record(AddressBytes(m_objAddressA), ServerPort, ServerUsers, ServerName,
                                 ServerDescription);
}

void tst_E2EMirror::registeredServerIsListedByB() {
    // B may take its listing connections a moment before its registration
    // port: registering again until it lists the server covers that.
    const QByteArray arrRegistration =
        TrackerClient::Registration(ServerPort, ServerUsers, ServerName, ServerDescription);
    const auto fnRegisterAndList = [&] {
        TrackerClient::Register(RegistrationPort, arrRegistration, m_objAddressB);
        return TrackerClient::Records(TrackerClient::RequestListing(
            ListingPort, QByteArray("HTRK\0\1", 6), QHostAddress(), m_objAddressB));
    };
    QTRY_COMPARE_WITH_TIMEOUT(fnRegisterAndList(), QList<QByteArray>{ExpectedRecord()},
                              StartTimeoutMs);
}

void tst_E2EMirror::mirrorListsItOnA() {
    // A mirrors B from start-up. Only the mirror lines are shown, so the
    // display log holds exactly what the run did.
    QSettings objSettings(m_objHomeA.SettingsPath(), QSettings::IniFormat);
    objSettings.beginGroup(QStringLiteral("Settings"));
    objSettings.setValue(QStringLiteral("DoMirroring"), QStringLiteral("True"));
    objSettings.setValue(QStringLiteral("TrackerMirrors"),
                         QStringLiteral("1") + m_objAddressB.toString());
    objSettings.setValue(QStringLiteral("DoDisplayLogging"), QStringLiteral("True"));
    objSettings.setValue(QStringLiteral("ShowLogTimestamp"), QStringLiteral("False"));
    for (const char* sCategory : {"ShowLogServerAdd", "ShowLogServerExpire",
                                  "ShowLogServerFiltered", "ShowLogBadPass", "ShowLogListReq"})
        objSettings.setValue(QLatin1String(sCategory), QStringLiteral("False"));
    objSettings.sync();
    QCOMPARE(objSettings.status(), QSettings::NoError);

    m_objTrackerA.setProcessEnvironment(m_objHomeA.Environment());
    m_objTrackerA.setProcessChannelMode(QProcess::ForwardedChannels);
    m_objTrackerA.start(QStringLiteral(ORVANE_BINARY), QStringList());
    QVERIFY(m_objTrackerA.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Accepting(QHostAddress(QHostAddress::LocalHost)), StartTimeoutMs);

    QTRY_COMPARE_WITH_TIMEOUT(TrackerClient::Records(TrackerClient::RequestListing(ListingPort)),
                              QList<QByteArray>{ExpectedRecord()}, StartTimeoutMs);
}

void tst_E2EMirror::mirrorRunIsLogged() {
    const QString sB = m_objAddressB.toString();
    const QByteArray arrExpected =
        (QStringLiteral("Connecting to '") + sB + QStringLiteral("'...\r\n") +
         QStringLiteral("... retrieving 1 server from '") + sB + QStringLiteral("' ...\r\n") +
         QStringLiteral("... mirror of '") + sB + QStringLiteral("' complete.\r\n"))
            .toLatin1();
    QTRY_COMPARE_WITH_TIMEOUT(
        Content(m_objHomeA.DataPath(QStringLiteral("VelmoraTrackerDisplayLog.log"))), arrExpected,
        TimeoutMs);
    // Both trackers are still serving.
    QCOMPARE(m_objTrackerA.state(), QProcess::Running);
    QCOMPARE(m_objTrackerB.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_E2EMirror)
#include "tst_e2e_mirror.moc"
