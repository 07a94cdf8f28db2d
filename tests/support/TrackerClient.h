#pragma once

#include <QByteArray>
#include <QHostAddress>

// Speaks the tracker protocol the way Hotline servers and clients do.
namespace TrackerClient {

// A registration datagram: version 1, port, users, six unused bytes, name,
// description and, when given, the password.
QByteArray Registration(quint16 nPort, quint16 nUsers, const QByteArray& sName,
                        const QByteArray& sDescription, const QByteArray* pPassword = nullptr);

// Sends one datagram to the registration port.
void Register(quint16 nTrackerPort, const QByteArray& arrDatagram,
              const QHostAddress& objTracker = QHostAddress::LocalHost);

// Connects to the tracker at objTracker from objFrom (any local address when
// null), sends the request and returns the whole listing reply (header and
// every block up to the announced total), or what arrived before the tracker
// closed the connection or the time ran out.
QByteArray RequestListing(quint16 nTrackerPort,
                          const QByteArray& arrRequest = QByteArray("HTRK\0\1", 6),
                          const QHostAddress& objFrom = QHostAddress(),
                          const QHostAddress& objTracker = QHostAddress::LocalHost);

// The same, returning the reply once nExpected bytes arrived.
QByteArray Exchange(quint16 nTrackerPort, const QByteArray& arrRequest, qsizetype nExpected,
                    const QHostAddress& objFrom = QHostAddress());

// True when arrReply holds a complete listing reply.
bool ListingComplete(const QByteArray& arrReply);

// The records of a listing reply, in order.
QList<QByteArray> Records(const QByteArray& arrReply);

// A listing record, as a server entry writes it.
QByteArray Record(const QByteArray& arrAddress, quint16 nPort, quint16 nUsers,
                  const QByteArray& sName, const QByteArray& sDescription);

} // namespace TrackerClient
