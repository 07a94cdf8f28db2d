#pragma once

#include <octavel/clsByteArray.h>

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>

class ServerJudge;

// One entry of a server list: a server that registered, a hand-made entry, or
// one taken from another tracker. Setters refuse or correct bad values, so an
// entry always holds what a listing record can carry.
class clsServer {
public:
    enum ServerTypes : quint8 { Registered = 0, Fake = 2, Mirrored = 3 };

    // When the entry was last registered or refreshed; drives expiry.
    QDateTime LastCheckedIn;
    // True while the cached filter result is out of date.
    bool DoFilterCalc = true;

    std::unique_ptr<clsServer> Clone() const;

    // Whether the rules hide the entry from listings; judged once, then
    // cached until DoFilterCalc is set again. Fake entries are never hidden by
    // the rules; an address starting with the octet 0 always is.
    bool Filtered(const ServerJudge& objJudge);
    const QString& FilteredBy() const { return m_sFilteredBy; }

    ServerTypes ServerType() const { return m_tServerType; }
    void SetServerType(ServerTypes tServerType) { m_tServerType = tServerType; }

    qint32 Port() const { return m_lPort; }
    void SetPort(qint32 lPort);

    quint16 UserCount() const { return m_nUserCount; }
    void SetUserCount(qint32 lUserCount);

    // Texts are kept as the listing carries them: one byte per character,
    // the low 8 bits of each character code.
    QString ServerName() const { return QString::fromLatin1(m_sServerName); }
    void SetServerName(const QString& sServerName);

    QString Description() const { return QString::fromLatin1(m_sDescription); }
    void SetDescription(const QString& sDescription);

    // The dotted address, unless a text was set in its place.
    QString IPString() const;
    void SetIPString(const QString& sIPString);

    // "address:port", the entry's key in a server list.
    QString UniqueID() const;

    void SetIP(quint8 nIP1, quint8 nIP2, quint8 nIP3, quint8 nIP4);
    const std::array<quint8, 4>& AddressBytes() const { return m_arrAddress; }

    octavel::clsByteArray BuildListingEntry() const;
    // The same record, appended to a reply under construction.
    void AppendListingEntry(octavel::clsByteArray& objTarget) const;
    qint32 ListingEntrySize() const {
        return 12 + qint32(m_sServerName.size() + m_sDescription.size());
    }

private:
    std::array<quint8, 4> m_arrAddress{};
    ServerTypes m_tServerType = Registered;
    bool m_bFiltered = false;
    quint16 m_nUserCount = 0;
    qint32 m_lPort = 0;
    bool m_bIPStringSet = true; // a new entry has an empty address text
    QString m_sIPString;
    QByteArray m_sServerName;
    QByteArray m_sDescription;
    QString m_sFilteredBy;
};
