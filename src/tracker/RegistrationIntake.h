#pragma once

#include "tracker/clsServer.h"

#include <octavel/clsByteArray.h>

#include <QObject>

#include <memory>
#include <optional>

class QUdpSocket;
class TrackerContext;

// A registration datagram read into a new entry, with the password it carried.
struct Registration {
    std::unique_ptr<clsServer> objServer;
    QString sPassword;
};

// Reads a registration datagram from the server at sAddress (dotted text).
// Anything malformed gives nothing; it never raises.
std::optional<Registration> ParseRegistration(const octavel::clsByteArray& objData,
                                              const QString& sAddress);

// Turns the datagrams that reach the registration port into stored entries.
class RegistrationIntake : public QObject {
    Q_OBJECT

public:
    RegistrationIntake(TrackerContext& objContext, QUdpSocket& sckUDP, QObject* pParent = nullptr);

    // Handles one datagram; public so the intake can be driven without sockets.
    void Receive(const QByteArray& arrDatagram, const QString& sAddress);
    bool PasswordMatches(const QString& sPassword) const;

private:
    void sckUDP_DataArrival();

    TrackerContext& m_objContext;
    QUdpSocket& m_sckUDP;
};
