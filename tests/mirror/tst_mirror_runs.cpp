/*
 * Runs whole mirror passes through MirrorRuns against a local TCP peer and checks the effect on
 * the shared TrackerFixture: the activity log, the stored server list, and the clients and sockets
 * left open. The peer answers every request with a fixed reply built from test records. Each test
 * sets the mirror sources in settings, calls DoMirror, then waits for log lines or list sizes.
 * Further tests cover how the mirror source list is stored as settings text, and that copying it
 * refuses names that differ only in case.
 */
#include "TrackerClient.h"
#include "TrackerFixture.h"

#include "logging/AppError.h"
#include "mirror/MirrorRuns.h"
#include "settings/clsSettings.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Another tracker: answers the listing request with a fixed reply and keeps
// the connection open, as trackers do.
class PeerTracker : public QObject {
public:
    explicit PeerTracker(QByteArray arrReply) : m_arrReply(std::move(arrReply)) {
        m_objServer.listen(QHostAddress::AnyIPv4);
        connect(&m_objServer, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* pClient = m_objServer.nextPendingConnection();
            connect(pClient, &QTcpSocket::readyRead, pClient, [this, pClient] {
                arrRequests << pClient->readAll();
                pClient->write(m_arrReply);
            });
        });
    }
    quint16 Port() const { return m_objServer.serverPort(); }

    QList<QByteArray> arrRequests;

private:
    QTcpServer m_objServer;
    QByteArray m_arrReply;
};

// Same layout as the header in the listing client test: 8 fixed bytes, a big-endian length of 4
// plus the body, and the record count twice. char(nCount) keeps only the low byte.
QByteArray Reply(const QList<QByteArray>& arrRecords) {
    QByteArray arrBody;
    for (const QByteArray& arrRecord : arrRecords)
        arrBody += arrRecord;
    const auto nLength = quint16(4 + arrBody.size());
    const auto nCount = quint16(arrRecords.size());
    return QByteArray("HTRK\0\1\0\1", 8) + char(nLength >> 8) + char(nLength & 0xFF) +
           char(nCount >> 8) + char(nCount) + char(nCount >> 8) + char(nCount) + arrBody;
}

const QByteArray RecordA = TrackerClient::Record("\1\2\3\4", 5500, 3, "A", "Hi");
const QByteArray RecordB = TrackerClient::Record("\5\6\7\x08", 5501, 1, "B", "");

// The server is destroyed on return, so the port it was given is no longer listening and a
// connection to it fails.
quint16 ClosedPort() {
    QTcpServer objServer;
    objServer.listen(QHostAddress::LocalHost);
    return objServer.serverPort();
}

// Log lines end in CRLF. Empty pieces, such as the one after the last line, are dropped.
QStringList Lines(const TrackerContext& objContext) {
    return objContext.Activity.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

class tst_MirrorRuns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void runStoresEntriesAndLogs_data();
    void runStoresEntriesAndLogs();
    void unreachableSource();
    void noEnabledSource();
    void newRunClosesTheOldOne();
    void trackerMirrorsSetting_data();
    void trackerMirrorsSetting();
    void copyMirrorListRefusesDuplicates();

private:
    std::unique_ptr<TrackerFixture> m_objFixture;
};

// A fresh fixture per test, so no servers, log lines or sources carry over. Timestamps are off so
// log lines compare as plain text.
void tst_MirrorRuns::init() {
    m_objFixture = std::make_unique<TrackerFixture>();
    m_objFixture->settings->SetShowLogTimestamp(false);
}

void tst_MirrorRuns::runStoresEntriesAndLogs_data() {
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QStringList>("lines");

    // Wording differs by count: 1 server, but 0 or 2 servers.
    QTest::newRow("two entries") << QList<QByteArray>({RecordA, RecordB})
                                 << QStringList({"Connecting to '127.0.0.1'...",
                                                 "... retrieving 2 servers from '127.0.0.1' ...",
                                                 "Added Server: 'A' at 1.2.3.4",
                                                 "Added Server: 'B' at 5.6.7.8",
                                                 "... mirror of '127.0.0.1' complete."});
    QTest::newRow("one entry") << QList<QByteArray>({RecordA})
                               << QStringList({"Connecting to '127.0.0.1'...",
                                               "... retrieving 1 server from '127.0.0.1' ...",
                                               "Added Server: 'A' at 1.2.3.4",
                                               "... mirror of '127.0.0.1' complete."});
    QTest::newRow("no entries") << QList<QByteArray>()
                                << QStringList({"Connecting to '127.0.0.1'...",
                                                "... retrieving 0 servers from '127.0.0.1' ...",
                                                "... mirror of '127.0.0.1' complete."});
}

void tst_MirrorRuns::runStoresEntriesAndLogs() {
    QFETCH(QList<QByteArray>, records);
    QFETCH(QStringList, lines);

    PeerTracker objPeer(Reply(records));
    m_objFixture->settings->SetTrackerMirrors({{QStringLiteral("127.0.0.1"), true}});
    MirrorRuns objRuns(m_objFixture->context, objPeer.Port());
    objRuns.DoMirror();

    // QTRY waits, because the connection and the reply arrive through the event loop after
    // DoMirror returns.
    QTRY_COMPARE(Lines(m_objFixture->context), lines);
    // Exactly one 6-byte listing request reaches the peer.
    QCOMPARE(objPeer.arrRequests, QList<QByteArray>({QByteArray("HTRK\0\1", 6)}));
    const clsServers& objList = m_objFixture->context.Servers;
    QCOMPARE(objList.Size(), records.size());
    for (const auto& objServer : objList)
        QCOMPARE(objServer->ServerType(), clsServer::Mirrored);
    QCOMPARE(m_objFixture->view.nAlerts, 0); // mirrored entries raise no alert
    // A client that completes its listing is removed, so none remain.
    QCOMPARE(objRuns.ClientCount(), 0);
}

void tst_MirrorRuns::unreachableSource() {
    m_objFixture->settings->SetTrackerMirrors({{QStringLiteral("127.0.0.1"), true}});
    MirrorRuns objRuns(m_objFixture->context, ClosedPort());
    objRuns.DoMirror();
    // The failed connection is logged, and its client does not stay open.
    QTRY_COMPARE(Lines(m_objFixture->context), QStringList({"Connecting to '127.0.0.1'...",
                                                            "...unable to connect to 127.0.0.1"}));
    QCOMPARE(objRuns.ClientCount(), 0);
}

void tst_MirrorRuns::noEnabledSource() {
    // A disabled source is never contacted: nothing is logged and no client or socket exists.
    m_objFixture->settings->SetTrackerMirrors({{QStringLiteral("127.0.0.1"), false}});
    MirrorRuns objRuns(m_objFixture->context, ClosedPort());
    objRuns.DoMirror();
    QCOMPARE(objRuns.ClientCount(), 0);
    QCOMPARE(objRuns.sckTracker().Size(), 0);
    QVERIFY(m_objFixture->context.Activity.Text().isEmpty());
}

void tst_MirrorRuns::newRunClosesTheOldOne() {
    // A peer that answers with half a reply: the client waits for the rest.
    PeerTracker objPeer(Reply({RecordA, RecordB}).chopped(3));
    // Both sources reach the same peer, since it listens on all IPv4 addresses.
    m_objFixture->settings->SetTrackerMirrors(
        {{QStringLiteral("127.0.0.1"), true}, {QStringLiteral("127.0.0.2"), true}});
    MirrorRuns objRuns(m_objFixture->context, objPeer.Port());
    objRuns.DoMirror();
    // Both connect lines are written before DoMirror returns, so no waiting is needed here.
    QCOMPARE(Lines(m_objFixture->context),
             QStringList({"Connecting to '127.0.0.1'...", "Connecting to '127.0.0.2'..."}));
    // A is stored once its bytes arrive. B stays incomplete because the reply lacks its last 3
    // bytes.
    QTRY_COMPARE(m_objFixture->context.Servers.Size(), 1); // stored chunk by chunk
    QCOMPARE(objRuns.ClientCount(), 2);

    // A second run while both clients still wait. There are still two clients, on socket numbers 1
    // and 2, and each source sends a new request, making four in all. A arrives again, and the
    // list stays at one entry.
    objRuns.DoMirror();
    QCOMPARE(objRuns.ClientCount(), 2);
    QCOMPARE(objRuns.sckTracker().Numbers(), std::vector<SocketArray::Number>({1, 2}));
    QTRY_COMPARE(objPeer.arrRequests.size(), 4);
    QCOMPARE(m_objFixture->context.Servers.Size(), 1);
}

void tst_MirrorRuns::trackerMirrorsSetting_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<MirrorList>("sources");

    QTest::newRow("empty") << QString() << MirrorList();
    QTest::newRow("enabled and disabled")
        << "1192.168.1.20,010.0.0.5" << MirrorList({{"192.168.1.20", true}, {"10.0.0.5", false}});
    QTest::newRow("an empty piece")
        << "1192.168.1.20,0" << MirrorList({{"192.168.1.20", true}, {"", false}});
    QTest::newRow("two commas") << ",," << MirrorList({{"", false}, {"", false}, {"", false}});
}

void tst_MirrorRuns::trackerMirrorsSetting() {
    QFETCH(QString, stored);
    QFETCH(MirrorList, sources);

    m_objFixture->settings.SetStoredText(QStringLiteral("TrackerMirrors"), stored);
    QCOMPARE(m_objFixture->settings->TrackerMirrors(), sources);
    m_objFixture->settings->SetTrackerMirrors(sources);
    // Writing the parsed list back must give the stored text again. Rows that start with a comma
    // are checked only in the reading direction.
    if (!stored.startsWith(QLatin1Char(',')))
        QCOMPARE(m_objFixture->settings.StoredText(QStringLiteral("TrackerMirrors")), stored);
}

void tst_MirrorRuns::copyMirrorListRefusesDuplicates() {
    const MirrorList colSources{{"Host", true}, {"other", false}};
    QCOMPARE(CopyMirrorList(colSources), colSources);
    // Host names that differ only in case count as duplicates and raise AppError. A list without
    // duplicates comes back equal.
    QVERIFY_THROWS_EXCEPTION(AppError, CopyMirrorList({{"Host", true}, {"host", false}}));
}

QTEST_GUILESS_MAIN(tst_MirrorRuns)
#include "tst_mirror_runs.moc"
