/*
 * Integration tests that run a whole TrackerHost on loopback with ephemeral ports and talk to it
 * as servers and clients would, through TrackerClient and plain Qt sockets. HostFixture gives each
 * test its own clock, settings file, data folder and recording view. The host reads its settings
 * through a second store that it opens on the same file. Tests move time with the ManualClock and
 * call Tick directly rather than waiting for the check timer. They use QTRY_ macros where the
 * host's work happens on later turns of the event loop.
 */
#include "ManualClock.h"
#include "RecordingView.h"
#include "TestSettings.h"
#include "TrackerClient.h"

#include "settings/MemoryPasswordStore.h"
#include "settings/clsSettings.h"
#include "tracker/ListingService.h"
#include "tracker/TrackerHost.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// A host on ephemeral loopback ports with its own clock, settings and folder.
struct HostFixture {
    // A listing port of 0 asks the system for a free port; a test can pass an occupied one to make
    // start-up fail.
    explicit HostFixture(quint16 nListingPort = 0) {
        HostOptions objOptions;
        objOptions.objBindAddress = QHostAddress::LocalHost;
        objOptions.nListingPort = nListingPort;
        objOptions.nRegistrationPort = 0;
        objOptions.sDataFolder = folder.path();
        objOptions.pClock = &clock;
        // A second store on the test's file, as the program opens its own.
        objOptions.fnCreateSettings = [this] {
            return std::make_unique<clsSettings>(settings.FilePath(),
                                                 std::make_unique<MemoryPasswordStore>());
        };
        // Built in the body, after every member above exists, because the options point at the
        // folder, the clock and the settings file.
        host = std::make_unique<TrackerHost>(std::move(objOptions), view);
    }

    clsSettings& Settings() { return *host->Settings(); }

    ManualClock clock;
    TestSettings settings;
    RecordingView view;
    QTemporaryDir folder;
    // Declared last so that it is destroyed first, before the clock, settings, view and folder it
    // refers to.
    std::unique_ptr<TrackerHost> host;
};

} // namespace

class tst_TrackerHost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void registeredServersAreListed();
    void versionQuery();
    void blockedClients_data();
    void blockedClients();
    void staleConnectionsAreSwept_data();
    void staleConnectionsAreSwept();
    void connectionNumbersAreReused();
    void clientThatDoesNotReadIsNotSentMore();
    void startUpStopsAtAFailingStep();
    void mirrorSchedule_data();
    void mirrorSchedule();
    void failingTickIsReportedAndTheNextRuns();
};

void tst_TrackerHost::registeredServersAreListed() {
    HostFixture objFixture;
    QVERIFY(objFixture.host->Start());
    // The check timer fires every 60000 ms, that is once a minute.
    QCOMPARE(objFixture.host->CheckTimer().interval(), 60000);
    QVERIFY(objFixture.host->CheckTimer().isActive());

    TrackerClient::Register(objFixture.host->RegistrationPort(),
                            TrackerClient::Registration(5500, 12, "Test", "Hi"));
    // The registration datagram is handled on a later turn of the event loop, so the count is
    // polled.
    QTRY_COMPARE(objFixture.host->Context()->Servers.Count(), 1);

    const QByteArray arrReply = TrackerClient::RequestListing(objFixture.host->ListingPort());
    QCOMPARE(arrReply,
             QByteArray("HTRK\0\1\0\1\0\x16\0\1\0\1", 14) +
                 TrackerClient::Record(QByteArray("\x7F\0\0\1", 4), 5500, 12, "Test", "Hi"));
    QTRY_COMPARE(objFixture.host->Context()->ListingCounter, 1u);
    QVERIFY(objFixture.host->Context()->Activity.Text().endsWith(
        QStringLiteral("Listing request from: 127.0.0.1")));
    QCOMPARE(objFixture.view.nListingCountsShown, 1);
}

void tst_TrackerHost::versionQuery() {
    HostFixture objFixture;
    QVERIFY(objFixture.host->Start());
    const QByteArray arrExpected = VersionReply();
    // A version query is answered with VersionReply() and is neither counted nor logged as a
    // listing request.
    QCOMPARE(TrackerClient::Exchange(objFixture.host->ListingPort(), "HTVR", arrExpected.size()),
             arrExpected);
    QCOMPARE(objFixture.host->Context()->ListingCounter, 0u);
    QVERIFY(objFixture.host->Context()->Activity.Text().isEmpty());
}

void tst_TrackerHost::blockedClients_data() {
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("client");
    QTest::addColumn<int>("replySize");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("refused") << true << "127.0.0.2" << 0 << QString();
    QTest::newRow("told") << false << "127.0.0.2" << 70
                          << "Blocked listing request from: 127.0.0.2";
    QTest::newRow("not blocked") << true << "127.0.0.3" << 14 << "Listing request from: 127.0.0.3";
}

void tst_TrackerHost::blockedClients() {
    QFETCH(bool, refuse);
    QFETCH(QString, client);
    QFETCH(int, replySize);
    QFETCH(QString, logLine);

    HostFixture objFixture;
    objFixture.settings->SetBlockedIPs(QStringLiteral("1,127.0.0.2") + QChar(0) +
                                       QStringLiteral("1,10.0.0.1-10.0.0.9"));
    objFixture.settings->SetRefuseBlocked(refuse);
    // Without timestamps the log text can be compared whole.
    objFixture.settings->SetShowLogTimestamp(false);
    QVERIFY(objFixture.host->Start());

    const QByteArray arrReply = TrackerClient::RequestListing(
        objFixture.host->ListingPort(), QByteArray("HTRK\0\1", 6), QHostAddress(client));
    QCOMPARE(arrReply.size(), replySize);
    const TrackerContext& objContext = *objFixture.host->Context();
    QCOMPARE(objContext.Activity.Text(), logLine);
    QCOMPARE(objContext.ListingCounter, logLine.isEmpty() ? 0u : 1u);
    // The host closes a refused client's connection, so its connection list empties.
    if (refuse && logLine.isEmpty())
        QTRY_COMPARE(objFixture.host->Listing()->sckTCP().Size(), 0);
}

void tst_TrackerHost::staleConnectionsAreSwept_data() {
    QTest::addColumn<QTime>("sweep");
    QTest::addColumn<bool>("closed");

    // The client connects at 12:00:10. By 12:04:59 four minute boundaries have passed, and by
    // 12:05:00 five have, only 290 seconds later, so staleness is counted in minute boundaries,
    // not in elapsed seconds.
    QTest::newRow("four boundaries") << QTime(12, 4, 59) << false;
    QTest::newRow("five boundaries") << QTime(12, 5, 0) << true;
}

void tst_TrackerHost::staleConnectionsAreSwept() {
    QFETCH(QTime, sweep);
    QFETCH(bool, closed);

    HostFixture objFixture;
    const QDate dtDay(2002, 3, 5);
    objFixture.clock.Set(QDateTime(dtDay, QTime(12, 0, 10)));
    QVERIFY(objFixture.host->Start());
    SocketArray& sckTCP = objFixture.host->Listing()->sckTCP();

    QTcpSocket objClient;
    objClient.connectToHost(QHostAddress::LocalHost, objFixture.host->ListingPort());
    QTRY_COMPARE(sckTCP.Size(), 1);
    QSignalSpy objDisconnected(&objClient, &QTcpSocket::disconnected);

    objFixture.clock.Set(QDateTime(dtDay, sweep));
    // Tick runs the sweep at once rather than waiting for the timer.
    objFixture.host->Tick();
    QCOMPARE(sckTCP.Size(), closed ? 0 : 1);
    if (closed)
        QVERIFY(objDisconnected.wait());
}

void tst_TrackerHost::connectionNumbersAreReused() {
    HostFixture objFixture;
    QVERIFY(objFixture.host->Start());
    SocketArray& sckTCP = objFixture.host->Listing()->sckTCP();

    QTcpSocket objFirst, objSecond;
    objFirst.connectToHost(QHostAddress::LocalHost, objFixture.host->ListingPort());
    QTRY_COMPARE(sckTCP.Size(), 1);
    objSecond.connectToHost(QHostAddress::LocalHost, objFixture.host->ListingPort());
    QTRY_COMPARE(sckTCP.Size(), 2);
    // Connections are numbered from 1.
    QCOMPARE(sckTCP.Numbers(), std::vector<SocketArray::Number>({1, 2}));

    objFirst.disconnectFromHost();
    QTRY_COMPARE(sckTCP.Size(), 1);
    QTcpSocket objThird;
    objThird.connectToHost(QHostAddress::LocalHost, objFixture.host->ListingPort());
    QTRY_COMPARE(sckTCP.Size(), 2);
    // The third connection takes the number 1 freed by the first instead of 3.
    QCOMPARE(sckTCP.Numbers(), std::vector<SocketArray::Number>({1, 2}));
}

void tst_TrackerHost::clientThatDoesNotReadIsNotSentMore() {
    HostFixture objFixture;
    QVERIFY(objFixture.host->Start());
    clsServers& objList = objFixture.host->Context()->Servers;
    // 1000 entries with 255-character descriptions make one listing of about 1000 × (12 + 255 + up
    // to 11 name bytes) ≈ 278 KB, far more than the small buffers set below can take at once.
    for (quint16 nPort = 1; nPort <= 1000; ++nPort) {
        auto objServer = std::make_unique<clsServer>();
        objServer->SetServerName(QStringLiteral("Server %1").arg(nPort));
        objServer->SetDescription(QString(255, QLatin1Char('d')));
        objServer->SetIP(10, 0, 0, 1);
        objServer->SetPort(nPort);
        objList.AddOrUpdate(std::move(objServer));
    }

    // A client that reads nothing: neither its socket nor the kernel takes more.
    QTcpSocket objClient;
    // Small client buffers keep Qt and the kernel from draining the host's output, so the first
    // reply stays pending.
    objClient.setReadBufferSize(1024);
    objClient.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    objClient.connectToHost(QHostAddress::LocalHost, objFixture.host->ListingPort());
    SocketArray& sckTCP = objFixture.host->Listing()->sckTCP();
    QTRY_COMPARE(sckTCP.Size(), 1);
    QTcpSocket* pServerSide = sckTCP.Socket(1);
    pServerSide->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4096);
    QSignalSpy objArrived(pServerSide, &QTcpSocket::readyRead);

    // Each request is awaited on the host side, so all ten are known to have arrived.
    for (int nRequest = 1; nRequest <= 10; ++nRequest) {
        objClient.write("HTRK\0\1", 6);
        QTRY_COMPARE(objArrived.size(), nRequest);
    }
    // Only the first request was served; the later ones arrived while its reply was still queued.
    QCOMPARE(objFixture.host->Context()->ListingCounter, 1u);
    QVERIFY(pServerSide->bytesToWrite() > 0);
    // Fewer than 300,000 pending bytes means about one listing is queued, not ten.
    QVERIFY(pServerSide->bytesToWrite() < 300 * 1000);
}

void tst_TrackerHost::startUpStopsAtAFailingStep() {
    QTcpServer objSquatter;
    // The squatter holds a port, so the host's listing step cannot bind.
    QVERIFY(objSquatter.listen(QHostAddress::LocalHost));
    HostFixture objFixture(objSquatter.serverPort());
    QVERIFY(!objFixture.host->Start());
    // What was set up keeps running; the later steps did not run.
    QVERIFY(objFixture.host->CheckTimer().isActive());
    QCOMPARE(objFixture.host->RegistrationPort(), quint16(0));
    QVERIFY(objFixture.host->Context());
}

void tst_TrackerHost::mirrorSchedule_data() {
    QTest::addColumn<bool>("mirroring");
    QTest::addColumn<QList<int>>("runs");

    // With an interval of 20, the first run happens during Start, recorded as tick 0, and each
    // later run comes 21 ticks after the one before.
    QTest::newRow("on: start-up, then every 21 ticks") << true << QList<int>({0, 21, 42});
    QTest::newRow("off: none") << false << QList<int>();
}

void tst_TrackerHost::mirrorSchedule() {
    QFETCH(bool, mirroring);
    QFETCH(QList<int>, runs);

    HostFixture objFixture;
    objFixture.settings->SetDoMirroring(mirroring);
    objFixture.settings->SetMirrorInterval(20);
    QList<int> arrRuns;
    int nTick = 0;
    // nTick is captured by reference, so each run records the tick during which it started.
    connect(objFixture.host.get(), &TrackerHost::MirrorRunStarted, this, [&] { arrRuns << nTick; });
    QVERIFY(objFixture.host->Start());
    for (nTick = 1; nTick <= 50; ++nTick)
        objFixture.host->Tick();
    QCOMPARE(arrRuns, runs);
}

void tst_TrackerHost::failingTickIsReportedAndTheNextRuns() {
    HostFixture objFixture;
    QVERIFY(objFixture.host->Start());
    // Set through the host's own store, the one its ticks read, for a one-minute expiry.
    objFixture.Settings().SetExpireInterval(1);
    TrackerClient::Register(objFixture.host->RegistrationPort(),
                            TrackerClient::Registration(5500, 1, "Test", ""));
    QTRY_COMPARE(objFixture.host->Context()->Servers.Size(), 1);
    // 120 seconds on, the entry is past its one-minute expiry.
    objFixture.clock.AddSecs(120);

    // An unparsable value written straight into the file makes reading the mirror interval fail
    // during the tick. The failure is logged as a warning, which ignoreMessage expects.
    objFixture.settings.SetStoredText(QStringLiteral("MirrorInterval"), QStringLiteral("soon"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("Error \\[13\\].*tmrCheck_Timer\\(\\)"),
                                            QRegularExpression::DotMatchesEverythingOption));
    objFixture.host->Tick();
    QCOMPARE(objFixture.host->Context()->Servers.Size(), 1); // the rest of the tick was dropped

    objFixture.settings.SetStoredText(QStringLiteral("MirrorInterval"), QStringLiteral("20"));
    // With a readable value again, the next tick runs in full and expires the entry.
    objFixture.host->Tick();
    QCOMPARE(objFixture.host->Context()->Servers.Size(), 0);
}

QTEST_GUILESS_MAIN(tst_TrackerHost)
#include "tst_tracker_host.moc"
