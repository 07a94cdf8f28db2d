#include "mirror/clsTracker.h"

#include "tracker/Clock.h"

#include <QTcpSocket>

using octavel::ByteArrayError;
using octavel::clsByteArray;

namespace {

constexpr qint32 MagicSize = 6;
constexpr qint32 BlockHeaderSize = 8;
constexpr qint32 EntryFixedSize = 12;

QString Text(const clsByteArray& objData, qint32 lFrom, qint32 lLength) {
    if (lLength == 0)
        return QString();
    const std::string sBytes = objData.GetString(lFrom, lLength);
    return QString::fromLatin1(sBytes.data(), qsizetype(sBytes.size()));
}

} // namespace

// The data of one chunk, with the position where reading goes on. Reads past
// the end throw ByteArrayError: the chunk ended inside the reply.
struct clsTracker::Cursor {
    const clsByteArray& objData;
    qint32 p = 1;

    // Makes sure the next lLength bytes have arrived before any is used, so
    // an element cut by the end of a chunk is read again whole.
    void Require(qint32 lLength) const {
        if (lLength > 0)
            objData.GetByte(p + lLength - 1);
    }
};

clsTracker::clsTracker(QString sAddress, MirrorCallbacks& objMainForm, const Clock& objClock)
    : Address(std::move(sAddress)), m_objMainForm(objMainForm), m_objClock(objClock) {}

void clsTracker::Connect(QTcpSocket& objSocket, quint16 nPort) {
    objHeader = clsServerInfoHeader();
    bAwaitingMagic = true;
    bAwaitingHeader = true;
    m_bComplete = false;
    objPending.Clear();
    if (objSocket.state() != QAbstractSocket::UnconnectedState)
        objSocket.abort();
    objSocket.connectToHost(Address, nPort);
}

void clsTracker::ReadHeader(Cursor& objCursor) {
    objCursor.Require(BlockHeaderSize);
    objHeader.DataSize = objCursor.objData.GetInteger(objCursor.p + 2);
    objHeader.ServerCount = objCursor.objData.GetInteger(objCursor.p + 4);
    if (!bCountReported) {
        bCountReported = true;
        m_objMainForm.CallBackGotServerCount(Address, objHeader.ServerCount);
    }
    objCursor.p += BlockHeaderSize;
}

std::unique_ptr<clsServer> clsTracker::ReadEntry(Cursor& objCursor) {
    const clsByteArray& objData = objCursor.objData;
    const qint32 p = objCursor.p;
    objCursor.Require(EntryFixedSize);
    const qint32 lNameLength = objData.GetByte(p + 10);
    objCursor.Require(EntryFixedSize + lNameLength);
    const qint32 lDescriptionLength = objData.GetByte(p + 11 + lNameLength);
    objCursor.Require(EntryFixedSize + lNameLength + lDescriptionLength);
    objCursor.p += EntryFixedSize + lNameLength + lDescriptionLength;

    // An entry without a name is refused by the list; it is passed over so
    // the rest of the reply still reads.
    if (lNameLength == 0)
        return nullptr;
    auto objServer = std::make_unique<clsServer>();
    objServer->SetServerType(clsServer::Mirrored);
    objServer->SetIP(objData.GetByte(p), objData.GetByte(p + 1), objData.GetByte(p + 2),
                     objData.GetByte(p + 3));
    objServer->SetPort(objData.GetByte(p + 4) << 8 | objData.GetByte(p + 5));
    objServer->SetUserCount(objData.GetInteger(p + 6));
    objServer->SetServerName(Text(objData, p + 11, lNameLength));
    objServer->SetDescription(Text(objData, p + 12 + lNameLength, lDescriptionLength));
    objServer->LastCheckedIn = m_objClock.now();
    return objServer;
}

void clsTracker::ProcessListing(const clsByteArray& objBytes) {
    if (m_bComplete)
        return; // nothing more is read once the reply is complete
    clsByteArray objData;
    if (objPending.Size() > 0) {
        objData.AppendByteObject(objPending);
        objPending.Clear();
    }
    if (objBytes.Size() > 0)
        objData.AppendByteObject(objBytes);
    ServerBatch colServers;
    Cursor objCursor{objData};
    try {
        if (bAwaitingMagic) {
            objCursor.Require(MagicSize);
            bAwaitingMagic = false;
            objCursor.p += MagicSize;
        }
        if (bAwaitingHeader) {
            ReadHeader(objCursor);
            bAwaitingHeader = false;
        }
        while (objHeader.ServersSoFar < objHeader.ServerCount) {
            // Inside the list, a zero where an entry would begin is a block header.
            if (objData.GetByte(objCursor.p) == 0) {
                ReadHeader(objCursor);
                continue;
            }
            if (auto objServer = ReadEntry(objCursor))
                colServers.push_back(std::move(objServer));
            ++objHeader.ServersSoFar;
        }
    } catch (const ByteArrayError&) {
        // The chunk ended inside the reply: keep the unread bytes, at most
        // one element, and go on with the next chunk.
        if (objCursor.p <= objData.Size())
            objPending = objData.GetByteObject(objCursor.p, objData.Size() - objCursor.p + 1);
        objHeader.CurrentDataOffset += objCursor.p - 1;
        ++objHeader.HeaderSeqID;
        m_objMainForm.CallBackServerData(std::move(colServers));
        return;
    }
    m_bComplete = true;
    m_objMainForm.CallBackServerData(std::move(colServers));
    // The main form may release this client here: nothing of it is used after.
    m_objMainForm.CallBackListingComplete(Address, WinSockControl);
}
