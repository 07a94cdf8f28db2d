#pragma once

#include "tracker/SocketArray.h"

#include <octavel/clsByteArray.h>

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class clsServers;
class TrackerContext;

// True when the request starts with "HTVR".
bool IsVersionRequest(const octavel::clsByteArray& objRequest);
// True for a complete "HTRK" listing request; never raises.
bool ParseListingRequest(const octavel::clsByteArray& objRequest);
// "Velmora Hotline Tracker v" and the program's version.
QByteArray VersionReply();
// The listing reply of the entries a list lets through, in list order.
octavel::clsByteArray BuildListing(const clsServers& objList);
// The one-entry reply that carries BlockedMsg to a blocked client.
octavel::clsByteArray BuildBlockedListing(TrackerContext& objContext);

// Answers Hotline clients on the listing port: listing requests, version
// queries and blocked clients; sweeps connections left open too long.
class ListingService : public QObject {
    Q_OBJECT

public:
    // Replies hold at most this many bytes of records per block.
    static constexpr qint32 MaxBlockRecords = 30000;

    explicit ListingService(TrackerContext& objContext, QObject* pParent = nullptr);

    // Listens on socket 0; false with the reason in ErrorString() on failure.
    bool Listen(const QHostAddress& objAddress, quint16 nPort);
    quint16 Port() const { return m_sckListener.serverPort(); }
    QString ErrorString() const { return m_sckListener.errorString(); }

    SocketArray& sckTCP() { return m_sckTCP; }
    void CloseStaleSockets(bool bCloseAll);

private:
    void sckTCP_ConnectionRequest();
    void sckTCP_DataArrival(SocketArray::Number n);
    void sckTCP_Close(SocketArray::Number n);
    void SendListing(QTcpSocket& objConnection, bool bBlocked);
    const QByteArray& CurrentListing();

    TrackerContext& m_objContext;
    QTcpServer m_sckListener;
    SocketArray m_sckTCP;
    // The reply to an unblocked client, rebuilt only when the list changed.
    QByteArray m_arrListing;
    quint64 m_lListingGeneration = 0;
    bool m_bListingBuilt = false;
};
