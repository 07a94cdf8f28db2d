/*
 * Drives the mirror listing parser, clsTracker, with byte replies built here and checks what it
 * reports through a recording MirrorCallbacks. Each reply is given to ProcessListing either whole
 * or cut into chunks. RecordingForm records the count and completion events as text, and each
 * server as a listing entry rebuilt from it, so results compare byte for byte with the records put
 * into the reply. One test checks that every way of cutting a large reply gives the same result. A
 * table test covers odd and damaged replies, and a last test checks the parser's state between two
 * chunks.
 */
#include "ManualClock.h"
#include "TrackerClient.h"

#include "mirror/clsTracker.h"
#include "tracker/ListingService.h"
#include "tracker/clsServers.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// What a listing client reported, in order.
class RecordingForm final : public MirrorCallbacks {
public:
    void CallBackGotServerCount(const QString& sTracker, qint32 lCount) override {
        arrEvents << QStringLiteral("count %1 %2").arg(sTracker).arg(lCount);
    }
    // Runs once per ProcessListing call, even when a chunk yields no server, so nDataCalls counts
    // chunks. Each server is turned back into its listing entry so records compare byte for byte
    // with what went in, and each one must be marked as mirrored.
    void CallBackServerData(ServerBatch colServers) override {
        ++nDataCalls;
        for (const auto& objServer : colServers) {
            const octavel::clsByteArray objRecord = objServer->BuildListingEntry();
            arrRecords << QByteArray(reinterpret_cast<const char*>(objRecord.Data().data()),
                                     objRecord.Size());
            QCOMPARE(objServer->ServerType(), clsServer::Mirrored);
        }
    }
    void CallBackListingComplete(QString sTracker, qint16 nSocket) override {
        arrEvents << QStringLiteral("complete %1 %2").arg(sTracker).arg(nSocket);
    }

    QStringList arrEvents;
    QList<QByteArray> arrRecords;
    int nDataCalls = 0;
};

// Copies the bytes with their explicit length, so zero bytes inside a reply reach the parser
// intact.
octavel::clsByteArray Buffer(const QByteArray& arrData) {
    octavel::clsByteArray objBuffer;
    objBuffer.AppendString(std::string_view(arrData.constData(), arrData.size()));
    return objBuffer;
}

// A reply of our own listing service: 250 entries in three blocks.
QByteArray LargeReply() {
    // Built with the program's own listing builder, so the layout is whatever the listing service
    // sends. Descriptions grow from 1 to 250 characters, giving entries of many sizes. The address
    // 10.0.hi.lo comes from the port, so port 250 gets 10.0.0.250.
    clsServers objList;
    for (quint16 nPort = 1; nPort <= 250; ++nPort) {
        auto objServer = std::make_unique<clsServer>();
        objServer->SetServerName(QStringLiteral("Server %1").arg(nPort));
        objServer->SetDescription(QString(nPort, QLatin1Char('d')));
        objServer->SetIP(10, 0, quint8(nPort >> 8), quint8(nPort));
        objServer->SetPort(nPort);
        objServer->SetUserCount(nPort);
        objList.AddOrUpdate(std::move(objServer));
    }
    const octavel::clsByteArray objReply = BuildListing(objList);
    return QByteArray(reinterpret_cast<const char*>(objReply.Data().data()), objReply.Size());
}

// Builds a 14-byte header: the 8 fixed bytes, then a big-endian length of 4 plus the record bytes,
// then the count written twice, big-endian. For example, Header(2, 30) writes the length 34 as 00
// 22. The length is cut to 16 bits.
QByteArray Header(quint16 nCount, qsizetype nRecordBytes) {
    const QByteArray arrHeader = QByteArray("HTRK\0\1\0\1", 8);
    const auto nLength = quint16(4 + nRecordBytes);
    return arrHeader + char(nLength >> 8) + char(nLength & 0xFF) + char(nCount >> 8) +
           char(nCount & 0xFF) + char(nCount >> 8) + char(nCount & 0xFF);
}

// Feeds the reply in chunks ending at the given cut positions.
void Feed(clsTracker& objClient, const QByteArray& arrReply, QList<qsizetype> arrCuts) {
    // The reply's end is added as a last cut, so the final chunk runs to the end, and an empty cut
    // list feeds the whole reply in one call.
    arrCuts << arrReply.size();
    qsizetype nFrom = 0;
    for (qsizetype nCut : arrCuts) {
        objClient.ProcessListing(Buffer(arrReply.mid(nFrom, nCut - nFrom)));
        // After every chunk the parser may hold at most 522 unread bytes, however the reply was
        // cut.
        QVERIFY(objClient.PendingSize() <= 522);
        nFrom = nCut;
    }
}

} // namespace

class tst_MirrorClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anyChunkingReadsTheSame_data();
    void anyChunkingReadsTheSame();
    void replies_data();
    void replies();
    void twentyBytesThenTheRest();
};

void tst_MirrorClient::anyChunkingReadsTheSame_data() {
    QTest::addColumn<QList<qsizetype>>("cuts");

    // Cut lists ascend and stay inside the reply. The byte-by-byte row cuts after every byte, so
    // the reply arrives in one-byte chunks.
    const QByteArray arrReply = LargeReply();
    QList<qsizetype> arrEveryByte;
    for (qsizetype n = 1; n < arrReply.size(); ++n)
        arrEveryByte << n;
    QTest::newRow("whole") << QList<qsizetype>();
    QTest::newRow("byte by byte") << arrEveryByte;
    // Fixed seeds keep the rows the same on every run. The first cut is drawn from 0 to 599 and
    // may be 0, which feeds an empty first chunk. Later cuts step 1 to 600 bytes, so no cut
    // repeats.
    for (quint32 nSeed : {1u, 2u, 3u}) {
        QRandomGenerator objRandom(nSeed);
        QList<qsizetype> arrCuts;
        for (qsizetype n = objRandom.bounded(600); n < arrReply.size();
             n += 1 + objRandom.bounded(600))
            arrCuts << n;
        QTest::addRow("random cuts, seed %u", nSeed) << arrCuts;
    }
}

void tst_MirrorClient::anyChunkingReadsTheSame() {
    QFETCH(QList<qsizetype>, cuts);

    const QByteArray arrReply = LargeReply();
    ManualClock objClock;
    RecordingForm objForm;
    clsTracker objClient(QStringLiteral("peer"), objForm, objClock);
    // The completion event reports whatever number is set here, as checked below with 7.
    objClient.WinSockControl = 7;
    Feed(objClient, arrReply, cuts);

    QCOMPARE(objForm.arrEvents, QStringList({"count peer 250", "complete peer 7"}));
    QCOMPARE(objForm.arrRecords, TrackerClient::Records(arrReply));
    // One data callback per chunk: one for each cut, plus the final chunk that Feed adds.
    QCOMPARE(objForm.nDataCalls, cuts.size() + 1);
    QCOMPARE(objClient.Header().ServersSoFar, 250);
    QCOMPARE(objClient.PendingSize(), 0);
}

void tst_MirrorClient::replies_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<QByteArray>>("records");

    const QByteArray arrA = TrackerClient::Record("\1\2\3\4", 5500, 3, "A", "Hi");
    const QByteArray arrB = TrackerClient::Record("\5\6\7\x08", 5501, 1, "B", "");
    const QByteArray arrNameless = TrackerClient::Record("\1\1\1\1", 5502, 1, "", "No name");
    const QStringList arrDone{"count t 2", "complete t 0"};

    // A count of zero needs no records, so the reply completes from the header alone. The socket
    // in the completion event is 0 because these rows never set it.
    QTest::newRow("count 0 completes at once")
        << Header(0, 0) << QStringList({"count t 0", "complete t 0"}) << QList<QByteArray>();
    QTest::newRow("empty description, then the next entry")
        << Header(2, arrB.size() + arrA.size()) + arrB + arrA << arrDone
        << QList<QByteArray>({arrB, arrA});
    // Port bytes FF FF read as 65535. The user bytes 80 00 are expected to come back as a count of
    // 0 in the rebuilt record.
    QTest::newRow("port FF FF, users 80 00")
        << Header(1, 13) + QByteArray("\1\2\3\4\xFF\xFF\x80\0\0\0\1X\0", 13)
        << QStringList({"count t 1", "complete t 0"})
        << QList<QByteArray>({TrackerClient::Record("\1\2\3\4", 65535, 0, "X", "")});
    // The eight bytes after the first record, starting with a zero byte, are taken as a new block
    // header and skipped, so the second record is still read.
    QTest::newRow("a zero byte starts a block header")
        << Header(2, arrA.size()) + arrA + QByteArray("\0\1\0\x10\0\2\0\1", 8) + arrB << arrDone
        << QList<QByteArray>({arrA, arrB});
    // 32768 is reported as -32768, so the count is read as a signed 16-bit value, and no record
    // after the header is delivered.
    QTest::newRow("a count of 32768 or more ends the reply")
        << Header(32768, arrA.size()) + arrA << QStringList({"count t -32768", "complete t 0"})
        << QList<QByteArray>();
    QTest::newRow("bytes after the last entry are ignored")
        << Header(1, arrA.size()) + arrA + "trailing junk"
        << QStringList({"count t 1", "complete t 0"}) << QList<QByteArray>({arrA});
    QTest::newRow("an entry without a name is passed over")
        << Header(3, arrA.size() + arrNameless.size() + arrB.size()) + arrA + arrNameless + arrB
        << QStringList({"count t 3", "complete t 0"}) << QList<QByteArray>({arrA, arrB});
    // The reply stops 5 bytes into B: A is reported, but no completion event follows.
    QTest::newRow("a reply that stops half-way")
        << Header(2, arrA.size() + arrB.size()) + arrA + arrB.left(5) << QStringList({"count t 2"})
        << QList<QByteArray>({arrA});
    // The count comes from bytes 10 and 11 of whatever arrives, here 'e' (0x65) and 'n' (0x6E),
    // read big-endian as 0x656E = 25966. Nothing else is reported.
    QTest::newRow("not a tracker") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n")
                                   << QStringList({"count t 25966"}) << QList<QByteArray>();
}

void tst_MirrorClient::replies() {
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, events);
    QFETCH(QList<QByteArray>, records);

    ManualClock objClock;
    RecordingForm objForm;
    clsTracker objClient(QStringLiteral("t"), objForm, objClock);
    objClient.ProcessListing(Buffer(reply));
    QCOMPARE(objForm.arrEvents, events);
    QCOMPARE(objForm.arrRecords, records);
    // Even a reply that never completes must leave no more than 522 bytes pending.
    QVERIFY(objClient.PendingSize() <= 522);
}

void tst_MirrorClient::twentyBytesThenTheRest() {
    const QByteArray arrA = TrackerClient::Record("\1\2\3\4", 5500, 3, "A", "Hi");
    const QByteArray arrB = TrackerClient::Record("\5\6\7\x08", 5501, 1, "B", "");
    const QByteArray arrReply = Header(2, arrA.size() + arrB.size()) + arrA + arrB;
    ManualClock objClock;
    RecordingForm objForm;
    clsTracker objClient(QStringLiteral("t"), objForm, objClock);

    // The 14-byte header is consumed, so of the first 20 bytes the 6 that begin record A stay
    // pending. No record is complete yet, but the data callback still runs once.
    objClient.ProcessListing(Buffer(arrReply.left(20)));
    QCOMPARE(objForm.arrEvents, QStringList({"count t 2"}));
    QCOMPARE(objClient.PendingSize(), 6);
    QCOMPARE(objForm.nDataCalls, 1);
    QVERIFY(objForm.arrRecords.isEmpty());
    QCOMPARE(objClient.Header().CurrentDataOffset, 1 + 14);
    QCOMPARE(objClient.Header().HeaderSeqID, 2);

    // The rest completes A from the 6 held bytes, delivers B and ends the reply.
    objClient.ProcessListing(Buffer(arrReply.mid(20)));
    QCOMPARE(objForm.arrEvents, QStringList({"count t 2", "complete t 0"}));
    QCOMPARE(objForm.arrRecords, QList<QByteArray>({arrA, arrB}));
    QVERIFY(objClient.Complete());
}

QTEST_GUILESS_MAIN(tst_MirrorClient)
#include "tst_mirror_client.moc"
