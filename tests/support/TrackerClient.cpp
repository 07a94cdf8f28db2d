/*
 * Builds tracker protocol messages, sends them and reads the replies for tests. A registration
 * goes out as one UDP datagram. Listing and other requests go over TCP through Converse, which
 * gathers bytes until a completion test passes, the socket closes or five seconds pass. WalkBlocks
 * parses a listing reply, which is a 6-byte header followed by blocks of records, and serves both
 * to judge completeness and to split out records. Numbers are written big-endian.
 */
#include "TrackerClient.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

namespace TrackerClient {

namespace {

// Bounds both the wait for the connection and the whole wait for the reply in Converse.
constexpr int TimeoutMs = 5000;

void AppendShort(QByteArray& arrData, quint16 nValue) {
    arrData.append(char(nValue >> 8)).append(char(nValue & 0xFF));
}

void AppendText(QByteArray& arrData, const QByteArray& sText) {
    arrData.append(char(sText.size())).append(sText);
}

quint16 ShortAt(const QByteArray& arrData, qsizetype nAt) {
    return qFromBigEndian<quint16>(arrData.constData() + nAt);
}

// Walks the blocks of a reply: returns false while it is incomplete.
template <typename OnRecord> bool WalkBlocks(const QByteArray& arrReply, OnRecord&& fnOnRecord) {
    // Each block opens with 8 bytes: at offset 2 its length counted after its first 4 bytes, and
    // at offset 4 the announced record total; records follow at offset 8. In a record the name
    // length sits at offset 10 and the description length right after the name, so a record takes
    // 12 + name + description bytes.
    if (arrReply.size() < 6)
        return false;
    qsizetype nAt = 6;
    qint64 lSeen = 0;
    qint64 lTotal = -1;
    while (nAt + 8 <= arrReply.size()) {
        const qsizetype nEnd = nAt + 4 + ShortAt(arrReply, nAt + 2);
        if (nEnd > arrReply.size())
            return false;
        lTotal = ShortAt(arrReply, nAt + 4);
        for (qsizetype nRecord = nAt + 8; nRecord + 12 <= nEnd;) {
            const qsizetype nName = quint8(arrReply[nRecord + 10]);
            const qsizetype nDesc = quint8(arrReply[nRecord + 11 + nName]);
            const qsizetype nLength = 12 + nName + nDesc;
            fnOnRecord(arrReply.mid(nRecord, nLength));
            nRecord += nLength;
            ++lSeen;
        }
        nAt = nEnd;
        // Complete means the announced total was reached with no bytes left over. For example, one
        // block with total 1 and length field 22 ends at 6 + 4 + 22 = 32, so a 32-byte reply is
        // complete.
        if (lSeen >= lTotal)
            return nAt == arrReply.size();
    }
    return false;
}

} // namespace

QByteArray Registration(quint16 nPort, quint16 nUsers, const QByteArray& sName,
                        const QByteArray& sDescription, const QByteArray* pPassword) {
    QByteArray arrData;
    AppendShort(arrData, 1);
    AppendShort(arrData, nPort);
    AppendShort(arrData, nUsers);
    arrData.append(6, '\0');
    AppendText(arrData, sName);
    AppendText(arrData, sDescription);
    // An absent password leaves the field out entirely, while an empty one still writes a zero
    // length byte.
    if (pPassword)
        AppendText(arrData, *pPassword);
    return arrData;
}

void Register(quint16 nTrackerPort, const QByteArray& arrDatagram, const QHostAddress& objTracker) {
    QUdpSocket objSocket;
    // Nothing waits for the tracker here, so tests poll for the effect.
    objSocket.writeDatagram(arrDatagram, objTracker, nTrackerPort);
}

namespace {

template <typename Done>
QByteArray Converse(const QHostAddress& objTracker, quint16 nTrackerPort,
                    const QByteArray& arrRequest, const QHostAddress& objFrom, Done&& fnDone) {
    QTcpSocket objSocket;
    // A null objFrom leaves the source address to the system; binding lets a test appear as
    // another loopback address such as 127.0.0.2.
    if (!objFrom.isNull())
        objSocket.bind(objFrom);
    objSocket.connectToHost(objTracker, nTrackerPort);
    // A failed connection yields an empty reply rather than an error.
    if (!objSocket.waitForConnected(TimeoutMs))
        return {};
    objSocket.write(arrRequest);
    QByteArray arrReply;
    QDeadlineTimer objDeadline(TimeoutMs);
    while (!fnDone(arrReply) && !objDeadline.hasExpired()) {
        const bool bMore = QTest::qWaitFor(
            [&] {
                return objSocket.bytesAvailable() > 0 ||
                       objSocket.state() == QAbstractSocket::UnconnectedState;
            },
            int(objDeadline.remainingTime()));
        // Stops when the wait ran out or the peer closed with nothing left to read, and returns
        // whatever arrived so far.
        if (!bMore || objSocket.bytesAvailable() == 0)
            break;
        arrReply += objSocket.readAll();
    }
    return arrReply;
}

} // namespace

QByteArray RequestListing(quint16 nTrackerPort, const QByteArray& arrRequest,
                          const QHostAddress& objFrom, const QHostAddress& objTracker) {
    return Converse(objTracker, nTrackerPort, arrRequest, objFrom, ListingComplete);
}

QByteArray Exchange(quint16 nTrackerPort, const QByteArray& arrRequest, qsizetype nExpected,
                    const QHostAddress& objFrom) {
    // Always talks to the local host and stops once nExpected bytes have arrived, even if more
    // follow.
    return Converse(
        QHostAddress::LocalHost, nTrackerPort, arrRequest, objFrom,
        [nExpected](const QByteArray& arrReply) { return arrReply.size() >= nExpected; });
}

bool ListingComplete(const QByteArray& arrReply) {
    return WalkBlocks(arrReply, [](const QByteArray&) {});
}

QList<QByteArray> Records(const QByteArray& arrReply) {
    QList<QByteArray> arrRecords;
    // On an incomplete reply this still returns the records of the blocks that were complete.
    WalkBlocks(arrReply, [&](const QByteArray& arrRecord) { arrRecords << arrRecord; });
    return arrRecords;
}

QByteArray Record(const QByteArray& arrAddress, quint16 nPort, quint16 nUsers,
                  const QByteArray& sName, const QByteArray& sDescription) {
    QByteArray arrRecord = arrAddress;
    AppendShort(arrRecord, nPort);
    AppendShort(arrRecord, nUsers);
    AppendShort(arrRecord, 0);
    AppendText(arrRecord, sName);
    AppendText(arrRecord, sDescription);
    return arrRecord;
}

} // namespace TrackerClient
