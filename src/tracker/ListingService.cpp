#include "tracker/ListingService.h"

#include "logging/ErrorReporter.h"
#include "settings/clsSettings.h"
#include "tracker/Clock.h"
#include "tracker/HostView.h"
#include "tracker/TrackerContext.h"
#include "version.h"

#include <QTcpSocket>

using octavel::clsByteArray;

namespace {

const std::string_view MagicListing = "HTRK";
const std::string_view MagicVersion = "HTVR";

bool StartsWith(const clsByteArray& objRequest, std::string_view sMagic) {
    const auto arrData = objRequest.Data();
    return arrData.size() >= sMagic.size() &&
           std::equal(sMagic.begin(), sMagic.end(), arrData.begin());
}

// A length-prefixed text at lAt; returns the position after it, or 0 when the
// request ends too early.
qint32 SkipText(const clsByteArray& objRequest, qint32 lAt) {
    if (lAt > objRequest.Size())
        return 0;
    const qint32 lNext = lAt + 1 + objRequest.GetByte(lAt);
    return lNext - 1 <= objRequest.Size() ? lNext : 0;
}

// Login and password of a version-2 request. Clients differ on whether one
// byte stands between the two texts, so either layout is taken when complete.
bool HasLoginAndPassword(const clsByteArray& objRequest) {
    const qint32 lAfterLogin = SkipText(objRequest, 7);
    return lAfterLogin != 0 &&
           (SkipText(objRequest, lAfterLogin) != 0 || SkipText(objRequest, lAfterLogin + 1) != 0);
}

QString PeerAddress(const QTcpSocket& objSocket) {
    return QHostAddress(objSocket.peerAddress().toIPv4Address()).toString();
}

void CloseBlock(clsByteArray& objReply, clsByteArray& objBlock, qint32 lRecords, qint32 lTotal) {
    objReply.AppendNumber(1, 2);
    objReply.AppendNumber(objBlock.Size() + 4, 2);
    objReply.AppendNumber(lTotal, 2);
    objReply.AppendNumber(lRecords, 2);
    if (objBlock.Size() > 0)
        objReply.AppendByteObject(objBlock);
    objBlock.Clear();
}

} // namespace

bool IsVersionRequest(const clsByteArray& objRequest) {
    return StartsWith(objRequest, MagicVersion);
}

bool ParseListingRequest(const clsByteArray& objRequest) {
    try {
        if (objRequest.Size() < 6 || !StartsWith(objRequest, MagicListing))
            return false;
        // Versions 3 and up are newer clients' first try; they get the
        // version-1 listing and fall back to it.
        return objRequest.GetInteger(5) != 2 || HasLoginAndPassword(objRequest);
    } catch (const std::exception&) {
        return false;
    }
}

QByteArray VersionReply() {
    return QByteArrayLiteral("Velmora Hotline Tracker v") +
           QByteArray::number(ORVANE_VERSION_MAJOR) + '.' +
           QByteArray::number(ORVANE_VERSION_MINOR) + '.' +
           QByteArray::number(ORVANE_VERSION_PATCH);
}

// Each block header carries the list's total and then the number of records
// in that block, as today's clients read them; an empty list still gets one
// empty block, since clients wait for a block header.
clsByteArray BuildListing(const clsServers& objList) {
    clsByteArray objReply;
    objReply.AppendString(MagicListing);
    objReply.AppendNumber(1, 2);
    // The count field is 16 bits wide; a larger list still gets every record.
    const qint32 lTotal = qMin(objList.Count(), 65535);
    clsByteArray objBlock;
    qint32 lRecords = 0;
    for (const auto& objServer : objList) {
        if (!objList.IsListed(*objServer))
            continue;
        if (objBlock.Size() + objServer->ListingEntrySize() > ListingService::MaxBlockRecords) {
            CloseBlock(objReply, objBlock, lRecords, lTotal);
            lRecords = 0;
        }
        objServer->AppendListingEntry(objBlock);
        ++lRecords;
    }
    if (lRecords > 0 || objReply.Size() == 6)
        CloseBlock(objReply, objBlock, lRecords, lTotal);
    return objReply;
}

clsByteArray BuildBlockedListing(TrackerContext& objContext) {
    clsServers objList(&objContext);
    auto objEntry = std::make_unique<clsServer>();
    objEntry->SetDescription(objContext.settings.BlockedMsg());
    objEntry->SetPort(5500);
    objEntry->SetUserCount(31337);
    objEntry->SetIP(127, 0, 0, 1);
    objEntry->SetServerType(clsServer::Fake);
    objList.AddOrUpdate(std::move(objEntry), 0);
    return BuildListing(objList);
}

ListingService::ListingService(TrackerContext& objContext, QObject* pParent)
    : QObject(pParent), m_objContext(objContext) {
    connect(&m_sckListener, &QTcpServer::newConnection, this,
            &ListingService::sckTCP_ConnectionRequest);
    connect(&m_sckTCP, &SocketArray::DataArrival, this, &ListingService::sckTCP_DataArrival);
    connect(&m_sckTCP, &SocketArray::Closed, this, &ListingService::sckTCP_Close);
}

bool ListingService::Listen(const QHostAddress& objAddress, quint16 nPort) {
    m_sckListener.setListenBacklogSize(1024);
    return m_sckListener.listen(objAddress, nPort);
}

void ListingService::sckTCP_ConnectionRequest() {
    while (QTcpSocket* pConnection = m_sckListener.nextPendingConnection()) {
        Trap("frmMain", "sckTCP_ConnectionRequest", [&] {
            const bool bRefuse = m_objContext.AddressIsBlocked(PeerAddress(*pConnection)) &&
                                 m_objContext.settings.RefuseBlocked();
            if (bRefuse || m_sckTCP.Add(pConnection, m_objContext.clock.now()) == 0) {
                pConnection->abort();
                pConnection->deleteLater();
            }
        });
    }
}

void ListingService::sckTCP_DataArrival(SocketArray::Number n) {
    Trap("frmMain", "sckTCP_DataArrival", [&] {
        QTcpSocket* pConnection = m_sckTCP.Socket(n);
        if (!pConnection)
            return;
        const QByteArray arrData = pConnection->readAll();
        // A client that asks again without reading what it was sent would
        // make the tracker hold reply after reply for it: while a reply is
        // still waiting to be sent, further requests on that connection are
        // dropped.
        if (pConnection->bytesToWrite() > 0)
            return;
        clsByteArray objRequest;
        objRequest.AppendString(std::string_view(arrData.constData(), arrData.size()));
        if (IsVersionRequest(objRequest)) {
            pConnection->write(VersionReply());
            return;
        }
        if (!ParseListingRequest(objRequest))
            return;
        const QString sAddress = PeerAddress(*pConnection);
        const bool bBlocked = m_objContext.AddressIsBlocked(sAddress);
        m_objContext.AddLogLine((bBlocked ? QStringLiteral("Blocked listing request from: ")
                                          : QStringLiteral("Listing request from: ")) +
                                    sAddress,
                                ListReq);
        SendListing(*pConnection, bBlocked);
        ++m_objContext.ListingCounter;
        m_objContext.view.ShowListingCount();
        m_objContext.Log.NewHitInfo(sAddress);
        if (m_objContext.settings.AlertList())
            m_objContext.view.RaiseAlert();
    });
}

void ListingService::SendListing(QTcpSocket& objConnection, bool bBlocked) {
    if (!bBlocked) {
        objConnection.write(CurrentListing());
        return;
    }
    const clsByteArray objReply = BuildBlockedListing(m_objContext);
    objConnection.write(reinterpret_cast<const char*>(objReply.Data().data()), objReply.Size());
}

const QByteArray& ListingService::CurrentListing() {
    const clsServers& objServers = m_objContext.Servers;
    if (!m_bListingBuilt || m_lListingGeneration != objServers.Generation()) {
        const clsByteArray objReply = BuildListing(objServers);
        m_arrListing =
            QByteArray(reinterpret_cast<const char*>(objReply.Data().data()), objReply.Size());
        m_lListingGeneration = objServers.Generation();
        m_bListingBuilt = true;
    }
    return m_arrListing;
}

void ListingService::sckTCP_Close(SocketArray::Number n) {
    Trap("frmMain", "sckTCP_Close", [&] {
        if (n > 0)
            m_sckTCP.Remove(n);
    });
}

void ListingService::CloseStaleSockets(bool bCloseAll) {
    m_sckTCP.CloseStaleSockets(bCloseAll, m_objContext.clock);
}
