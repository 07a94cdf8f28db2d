/*
 * Keeps one server-list entry in the form a listing record needs, and writes that record. Setters
 * throw AppError on a bad port or an empty name, clamp user counts and cut texts to 8-bit bytes.
 * Filtered caches the judge's verdict until DoFilterCalc is set again. AppendListingEntry writes
 * the fixed fields followed by two length-prefixed texts.
 */
#include "tracker/clsServer.h"

#include "logging/AppError.h"
#include "tracker/ServerJudge.h"

#include <cstdio>

namespace {

// Each text's length prefix is one byte, so 255 is the most it can state.
constexpr qsizetype MaxTextLength = 255;

[[noreturn]] void Refuse(const QString& sDescription) {
    throw AppError(AppError::InvalidField, QStringLiteral("clsServer"), sDescription);
}

// The low 8 bits of each character, cut to the longest text a record holds.
QByteArray EightBit(const QString& sText) {
    const qsizetype nLength = qMin(sText.size(), MaxTextLength);
    QByteArray sBytes(nLength, Qt::Uninitialized);
    for (qsizetype i = 0; i < nLength; ++i)
        sBytes[i] = char(sText[i].unicode() & 0xFF);
    return sBytes;
}

void AppendText(octavel::clsByteArray& objTarget, const QByteArray& sText) {
    objTarget.AppendNumber(static_cast<qint32>(sText.size()), 1);
    objTarget.AppendString(std::string_view(sText.constData(), sText.size()));
}

} // namespace

std::unique_ptr<clsServer> clsServer::Clone() const {
    auto objCopy = std::make_unique<clsServer>();
    objCopy->m_sDescription = m_sDescription;
    objCopy->LastCheckedIn = LastCheckedIn;
    // SetIP makes the copy show the dotted form, and because DoFilterCalc starts true the copy is
    // judged afresh on first use.
    objCopy->SetIP(m_arrAddress[0], m_arrAddress[1], m_arrAddress[2], m_arrAddress[3]);
    objCopy->SetPort(m_lPort);
    objCopy->m_sServerName = m_sServerName;
    objCopy->SetUserCount(m_nUserCount);
    return objCopy;
}

bool clsServer::Filtered(const ServerJudge& objJudge) {
    // Clients read a record that starts with a zero byte as a block header,
    // so such an entry would garble the whole listing for everyone.
    if (m_arrAddress[0] == 0)
        return true;
    // Fake entries skip the judge and leave the cached verdict untouched.
    if (m_tServerType == Fake)
        return false;
    if (DoFilterCalc) {
        ServerJudge::Verdict objVerdict = objJudge.Judge(*this);
        m_bFiltered = objVerdict.bHidden;
        m_sFilteredBy = std::move(objVerdict.sFilteredBy);
        DoFilterCalc = false;
    }
    return m_bFiltered;
}

void clsServer::SetPort(qint32 lPort) {
    if (lPort < 0 || lPort > 65535)
        Refuse(QStringLiteral("Invalid port number ") + QString::number(lPort));
    m_lPort = lPort;
}

void clsServer::SetUserCount(qint32 lUserCount) {
    // Out-of-range counts are clamped rather than refused: -5 becomes 0 and 70000 becomes 65535.
    m_nUserCount = static_cast<quint16>(qBound(0, lUserCount, 65535));
}

void clsServer::SetServerName(const QString& sServerName) {
    if (sServerName.isEmpty())
        Refuse(QStringLiteral("Invalid Server Name"));
    m_sServerName = EightBit(sServerName);
}

void clsServer::SetDescription(const QString& sDescription) {
    m_sDescription = EightBit(sDescription);
}

QString clsServer::IPString() const {
    // A new entry starts with this flag set and an empty text, so it returns an empty string until
    // SetIP is called.
    if (m_bIPStringSet)
        return m_sIPString;
    // Built on demand: most entries never change it, and a copy per entry
    // would cost more memory than the formatting costs time.
    char sDotted[16];
    const int nLength = std::snprintf(sDotted, sizeof sDotted, "%u.%u.%u.%u", m_arrAddress[0],
                                      m_arrAddress[1], m_arrAddress[2], m_arrAddress[3]);
    return QString::fromLatin1(sDotted, nLength);
}

void clsServer::SetIPString(const QString& sIPString) {
    m_sIPString = sIPString;
    m_bIPStringSet = true;
}

QString clsServer::UniqueID() const {
    return IPString() + QLatin1Char(':') + QString::number(m_lPort);
}

void clsServer::SetIP(quint8 nIP1, quint8 nIP2, quint8 nIP3, quint8 nIP4) {
    m_arrAddress = {nIP1, nIP2, nIP3, nIP4};
    // Clearing the text makes IPString fall back to the dotted form of the new octets.
    m_sIPString.clear();
    m_bIPStringSet = false;
}

octavel::clsByteArray clsServer::BuildListingEntry() const {
    octavel::clsByteArray objRecord;
    AppendListingEntry(objRecord);
    return objRecord;
}

void clsServer::AppendListingEntry(octavel::clsByteArray& objTarget) const {
    // The record is 4 address bytes, 2 for the port, 2 for users and 2 zero bytes, then each text
    // with a one-byte length. A name "Abc" with an empty description gives 12 + 3 = 15 bytes,
    // which matches ListingEntrySize.
    objTarget.AppendBytes(m_arrAddress);
    objTarget.AppendNumber(m_lPort, 2);
    objTarget.AppendNumber(m_nUserCount, 2);
    objTarget.AppendNumber(0, 2);
    AppendText(objTarget, m_sServerName);
    AppendText(objTarget, m_sDescription);
}
