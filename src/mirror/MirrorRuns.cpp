/*
 * Runs mirror passes. DoMirror opens one socket per enabled source and pairs it with a clsTracker
 * client, both keyed by socket number. Socket signals reach the client by that number: connecting
 * sends the request, data goes to ProcessListing, and errors log and close. The client reports
 * back through the MirrorCallbacks methods, which log progress, store entries in the context and
 * finally drop the client. Every socket handler runs inside Trap, so failures are reported and not
 * propagated.
 */
#include "mirror/MirrorRuns.h"

#include "logging/AppError.h"
#include "logging/ErrorReporter.h"
#include "settings/clsSettings.h"
#include "tracker/Clock.h"
#include "tracker/TrackerContext.h"

#include <QTcpSocket>

MirrorRuns::MirrorRuns(TrackerContext& objContext, quint16 nPort, QObject* pParent)
    : QObject(pParent), m_objContext(objContext), m_nPort(nPort) {
    connect(&m_sckTracker, &SocketArray::Connected, this, &MirrorRuns::sckTracker_Connect);
    connect(&m_sckTracker, &SocketArray::DataArrival, this, &MirrorRuns::sckTracker_DataArrival);
    connect(&m_sckTracker, &SocketArray::Failed, this, &MirrorRuns::sckTracker_Error);
}

void MirrorRuns::DoMirror() {
    // Clears the previous run's sockets and clients before new ones are added, so no old client
    // can receive data meant for a reused number.
    m_sckTracker.CloseStaleSockets(true, m_objContext.clock);
    colTrackers.clear();
    for (const clsMirroredTracker& objSource : m_objContext.settings.TrackerMirrors()) {
        if (!objSource.Enabled)
            continue;
        auto* pSocket = new QTcpSocket;
        const SocketArray::Number n = m_sckTracker.Add(pSocket, m_objContext.clock.now());
        // Number 0 means Add took no slot, so the socket is freed here. Sources already started
        // keep running; the throw only stops the loop.
        if (n == 0) {
            delete pSocket;
            throw AppError(AppError::ErrorBase, QStringLiteral("MirrorRuns.DoMirror()"),
                           QStringLiteral("No mirror socket is free"));
        }
        m_objContext.AddLogLine(QStringLiteral("Connecting to '") + objSource.Address +
                                    QStringLiteral("'..."),
                                Mirrors);
        auto objClient = std::make_unique<clsTracker>(objSource.Address, *this, m_objContext.clock);
        // The client keeps its socket number so that CallBackListingComplete can name the socket
        // to close.
        objClient->WinSockControl = n;
        objClient->Connect(*pSocket, m_nPort);
        colTrackers[n] = std::move(objClient);
    }
}

clsTracker& MirrorRuns::Client(SocketArray::Number n) const {
    const auto itClient = colTrackers.find(n);
    if (itClient == colTrackers.end())
        throw AppError::KeyNotFoundIn(QStringLiteral("MirrorRuns"));
    return *itClient->second;
}

void MirrorRuns::sckTracker_Connect(SocketArray::Number n) {
    Trap("frmMain", "sckTracker_Connect", [&] {
        if (QTcpSocket* pSocket = m_sckTracker.Socket(n))
            pSocket->write(QByteArray("HTRK\0\1", 6));
    });
}

void MirrorRuns::sckTracker_DataArrival(SocketArray::Number n) {
    Trap("frmMain", "sckTracker_DataArrival", [&] {
        QTcpSocket* pSocket = m_sckTracker.Socket(n);
        // A socket no longer in the array gives empty data, and the client still processes any
        // bytes it kept from the last chunk.
        const QByteArray arrData = pSocket ? pSocket->readAll() : QByteArray();
        octavel::clsByteArray objBytes;
        objBytes.AppendString(std::string_view(arrData.constData(), arrData.size()));
        Client(n).ProcessListing(objBytes);
    });
}

void MirrorRuns::sckTracker_Error(SocketArray::Number n) {
    Trap("frmMain", "sckTracker_Error", [&] {
        // The client is looked up before closing; if it is already gone, the lookup throws and
        // nothing is logged.
        m_objContext.AddLogLine(QStringLiteral("...unable to connect to ") + Client(n).Address,
                                Mirrors);
        CloseTrackerSocket(n);
    });
}

void MirrorRuns::CallBackGotServerCount(const QString& sTracker, qint32 lCount) {
    m_objContext.AddLogLine(
        QStringLiteral("... retrieving ") + QString::number(lCount) +
            (lCount == 1 ? QStringLiteral(" server ") : QStringLiteral(" servers ")) +
            QStringLiteral("from '") + sTracker + QStringLiteral("' ..."),
        Mirrors);
}

void MirrorRuns::CallBackServerData(ServerBatch colServers) {
    // Each entry's ownership moves to the context.
    for (auto& objServer : colServers)
        m_objContext.StoreServer(std::move(objServer));
}

void MirrorRuns::CallBackListingComplete(QString sTracker, qint16 nSocket) {
    m_objContext.AddLogLine(
        QStringLiteral("... mirror of '") + sTracker + QStringLiteral("' complete."), Mirrors);
    // This erases the calling client, which is why the address comes as a copy; ProcessListing
    // uses nothing of itself after this call.
    CloseTrackerSocket(nSocket);
}

// The socket stays in the array, closed, until the next run removes it.
void MirrorRuns::CloseTrackerSocket(SocketArray::Number n) {
    colTrackers.erase(n);
    if (QTcpSocket* pSocket = m_sckTracker.Socket(n))
        pSocket->abort();
}
