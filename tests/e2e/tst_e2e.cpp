#include "TrackerClient.h"

#include "tracker/ListingService.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr quint16 ListingPort = 5498;
constexpr quint16 RegistrationPort = 5499;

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
    void emptyListing();
    void versionQuery();
    void registeredServerIsListed();

private:
    QTemporaryDir m_objHome;
    QProcess m_objTracker;
};

void tst_E2E::initTestCase() {
    QProcessEnvironment objEnvironment = QProcessEnvironment::systemEnvironment();
    objEnvironment.insert(QStringLiteral("HOME"), m_objHome.path());
    objEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                          m_objHome.filePath(QStringLiteral("config")));
    objEnvironment.insert(QStringLiteral("XDG_DATA_HOME"),
                          m_objHome.filePath(QStringLiteral("data")));
    objEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    objEnvironment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_objTracker.setProcessEnvironment(objEnvironment);
    m_objTracker.setProcessChannelMode(QProcess::ForwardedChannels);
    m_objTracker.start(QStringLiteral(ORVANE_BINARY), QStringList());
    QVERIFY(m_objTracker.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Listening(), 20000);
}

void tst_E2E::cleanupTestCase() {
    m_objTracker.terminate();
    if (!m_objTracker.waitForFinished(5000))
        m_objTracker.kill();
}

void tst_E2E::emptyListing() {
    QCOMPARE(TrackerClient::RequestListing(ListingPort),
             QByteArray("HTRK\0\1\0\1\0\4\0\0\0\0", 14));
}

void tst_E2E::versionQuery() {
    const QByteArray arrExpected = VersionReply();
    QCOMPARE(TrackerClient::Exchange(ListingPort, "HTVR", arrExpected.size()), arrExpected);
}

void tst_E2E::registeredServerIsListed() {
    TrackerClient::Register(RegistrationPort, TrackerClient::Registration(5500, 12, "Test", "Hi"));
    const QByteArray arrExpected =
        QByteArray("HTRK\0\1\0\1\0\x16\0\1\0\1", 14) +
        TrackerClient::Record(QByteArray("\x7F\0\0\1", 4), 5500, 12, "Test", "Hi");
    QTRY_COMPARE(TrackerClient::RequestListing(ListingPort), arrExpected);
}

QTEST_GUILESS_MAIN(tst_E2E)
#include "tst_e2e.moc"
