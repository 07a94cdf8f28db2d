/*
 * Turns UDP registration datagrams into stored server entries. sckUDP_DataArrival drains every
 * pending datagram and passes its bytes and the sender's IPv4 text to Receive. Receive parses them
 * with ParseRegistration and checks the password when RequirePassword is set. It then stamps
 * LastCheckedIn from the context clock, hands the entry to StoreServer and refreshes the view's
 * counts. Datagrams that fail to parse are dropped silently; bad passwords are dropped and logged
 * as BadPass.
 */
#include "tracker/RegistrationIntake.h"

#include "logging/ErrorReporter.h"
#include "settings/clsSettings.h"
#include "tracker/Clock.h"
#include "tracker/HostView.h"
#include "tracker/TrackerContext.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

using octavel::clsByteArray;

namespace {

// Reads n bytes from lFrom as text; a length of 0 is an empty text.
QString ReadText(const clsByteArray& objData, qint32 lFrom, qint32 lLength) {
    if (lLength == 0)
        return QString();
    const std::string sBytes = objData.GetString(lFrom, lLength);
    // Latin-1 maps each byte to one character, so no byte is lost or rejected.
    return QString::fromLatin1(sBytes.data(), qsizetype(sBytes.size()));
}

bool SetAddress(clsServer& objServer, const QString& sAddress) {
    const QStringList arrParts = sAddress.split(QLatin1Char('.'));
    // Text such as "1.2.3" or "1.2.3.4.5" is refused here.
    if (arrParts.size() != 4)
        return false;
    std::array<quint8, 4> arrOctets{};
    for (int i = 0; i < 4; ++i) {
        bool bOk = false;
        const uint nOctet = arrParts[i].toUInt(&bOk);
        // toUInt fails on an empty part, so "1..2.3" is refused, and 256 is refused by the range
        // test.
        if (!bOk || nOctet > 255)
            return false;
        arrOctets[i] = quint8(nOctet);
    }
    objServer.SetIP(arrOctets[0], arrOctets[1], arrOctets[2], arrOctets[3]);
    return true;
}

// A datagram may end before or inside the password: it is then empty.
QString ReadPassword(const clsByteArray& objData, qint32 lAt) {
    if (lAt > objData.Size())
        return QString();
    const qint32 lLength = objData.GetByte(lAt);
    // With lAt 20 and length 5 the text would end at 25, so a datagram of Size 24 gives an empty
    // password.
    return lAt + lLength > objData.Size() ? QString() : ReadText(objData, lAt + 1, lLength);
}

} // namespace

std::optional<Registration> ParseRegistration(const clsByteArray& objData,
                                              const QString& sAddress) {
    try {
        auto objServer = std::make_unique<clsServer>();
        // Refuses a sender that is not four decimal octets and any datagram whose integer at 1 is
        // not 1.
        if (!SetAddress(*objServer, sAddress) || objData.GetInteger(1) != 1)
            return std::nullopt;
        // The port is big-endian: bytes 0x15 and 0x7C give 5500.
        objServer->SetPort(objData.GetByte(3) << 8 | objData.GetByte(4));
        objServer->SetUserCount(objData.GetInteger(5));
        const qint32 lNameLength = objData.GetByte(13);
        objServer->SetServerName(ReadText(objData, 14, lNameLength));
        // Each later field's position follows from the lengths before it: with a 4-byte name, the
        // description length sits at 18 and its text starts at 19.
        const qint32 lDescriptionLength = objData.GetByte(14 + lNameLength);
        objServer->SetDescription(ReadText(objData, 15 + lNameLength, lDescriptionLength));
        QString sPassword = ReadPassword(objData, 15 + lNameLength + lDescriptionLength);
        return Registration{std::move(objServer), std::move(sPassword)};
    } catch (const std::exception&) {
        // Any std::exception raised while reading yields nothing instead of escaping.
        return std::nullopt;
    }
}

RegistrationIntake::RegistrationIntake(TrackerContext& objContext, QUdpSocket& sckUDP,
                                       QObject* pParent)
    : QObject(pParent), m_objContext(objContext), m_sckUDP(sckUDP) {
    connect(&m_sckUDP, &QUdpSocket::readyRead, this, &RegistrationIntake::sckUDP_DataArrival);
}

bool RegistrationIntake::PasswordMatches(const QString& sPassword) const {
    // Exact, case-sensitive comparison with the password read from the settings.
    return sPassword == m_objContext.settings.Password();
}

void RegistrationIntake::sckUDP_DataArrival() {
    while (m_sckUDP.hasPendingDatagrams()) {
        const QNetworkDatagram objDatagram = m_sckUDP.receiveDatagram();
        QHostAddress objSender = objDatagram.senderAddress();
        Receive(objDatagram.data(), QHostAddress(objSender.toIPv4Address()).toString());
    }
}

void RegistrationIntake::Receive(const QByteArray& arrDatagram, const QString& sAddress) {
    Trap("frmMain", "sckUDP_DataArrival", [&] {
        clsByteArray objData;
        objData.AppendString(std::string_view(arrDatagram.constData(), arrDatagram.size()));
        std::optional<Registration> objRegistration = ParseRegistration(objData, sAddress);
        if (!objRegistration)
            return;
        clsServer& objServer = *objRegistration->objServer;
        // Without RequirePassword, any password, even a wrong one, is accepted.
        if (m_objContext.settings.RequirePassword() &&
            !PasswordMatches(objRegistration->sPassword)) {
            m_objContext.AddLogLine(QStringLiteral("Bad password from server '") +
                                        objServer.ServerName() + QStringLiteral("' at ") +
                                        objServer.IPString(),
                                    BadPass);
            return;
        }
        // Stamped before the move hands ownership of the entry to StoreServer.
        objServer.LastCheckedIn = m_objContext.clock.now();
        m_objContext.StoreServer(std::move(objRegistration->objServer));
        m_objContext.view.ReCalculateCounts();
    });
}
