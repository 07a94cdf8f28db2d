/*
 * One blocked address range and its string form "<flag>,<from>[-<to>]". Build parses both
 * addresses and replaces them with canonical texts. BuildFromString splits the string, calls Build
 * when it can, and otherwise keeps the raw text so that WriteToString and Describe give it back.
 * Each object draws a fresh identity from NextRangeID when it is constructed, so a clone has a
 * different UniqueID.
 */
#include "filters/clsIPRange.h"

#include <netquill/clsHelper.h>

#include <atomic>

namespace {

constexpr QChar FlagSeparator = QLatin1Char(',');
constexpr QChar RangeSeparator = QLatin1Char('-');

// Addresses are plain ASCII; anything else becomes "?" and fails to read.
netquill::clsIP ReadAddress(const QString& sText) {
    const QByteArray arrText = sText.toLatin1();
    netquill::clsIP objIP;
    objIP.BuildFromString(std::string_view(arrText.constData(), std::size_t(arrText.size())),
                          netquill::octDecimal);
    return objIP;
}

QString WriteAddress(const netquill::clsIP& objIP) {
    return QString::fromStdString(objIP.Describe(netquill::octDecimal, false));
}

// Everything after the first ",", or the whole text when there is none.
QString AddressPart(const QString& sData) {
    // indexOf gives -1 when there is no comma, so mid(0) returns the whole text.
    return sData.mid(sData.indexOf(FlagSeparator) + 1);
}

} // namespace

QString NextRangeID() {
    static std::atomic<quint32> lLastID{0};
    // Pre-increment makes the first identity "ID1"; the atomic counter keeps identities distinct
    // across threads.
    return QStringLiteral("ID") + QString::number(++lLastID);
}

clsIPRange::clsIPRange() : m_sUniqueID(NextRangeID()) {}

QString clsIPRange::Describe() const {
    if (m_sReadText)
        return AddressPart(*m_sReadText);
    return m_sFrom == m_sTo ? m_sFrom : m_sFrom + RangeSeparator + m_sTo;
}

std::unique_ptr<clsIPRange> clsIPRange::Clone() const {
    auto objClone = std::make_unique<clsIPRange>();
    // The clone carries the flag and addresses, or the raw text of a range that is not valid, but
    // not the identity.
    objClone->BuildFromString(WriteToString());
    return objClone;
}

void clsIPRange::Build(bool bEnabled, const QString& sFrom, const QString& sTo) {
    // Reset first, so that a parse failure leaves the range not valid, with the given texts in
    // From and To.
    m_bValid = false;
    m_bEnabled = bEnabled;
    m_sReadText.reset();
    m_sFrom = sFrom;
    m_sTo = sTo.isEmpty() ? sFrom : sTo;
    try {
        const netquill::clsIP objLow = ReadAddress(m_sFrom);
        const netquill::clsIP objHigh = ReadAddress(m_sTo);
        m_objLow = objLow;
        m_objHigh = objHigh;
        m_sFrom = WriteAddress(objLow);
        m_sTo = WriteAddress(objHigh);
        m_bValid = true;
    } catch (const netquill::IPError&) {
        // Not valid; the settings page asks Valid() and refuses the entry.
    }
}

void clsIPRange::BuildFromString(const QString& sData) {
    m_bValid = false;
    m_bEnabled = sData.startsWith(QLatin1Char('1'));
    const qsizetype c = sData.indexOf(FlagSeparator);
    const qsizetype d = sData.indexOf(RangeSeparator);
    // A "-" before the "," leaves no room for a low address: nothing to build.
    if (d < 0)
        Build(m_bEnabled, sData.mid(c + 1), QString());
    else if (d > c)
        Build(m_bEnabled, sData.mid(c + 1, d - c - 1), sData.mid(d + 1));
    if (m_bValid)
        return;
    m_sReadText = sData;
    // The flag as read is kept so that WriteToString can tell whether it has changed since.
    m_bReadEnabled = m_bEnabled;
    const QString sAddresses = AddressPart(sData);
    const qsizetype nDash = sAddresses.indexOf(RangeSeparator);
    m_sFrom = sAddresses.left(nDash < 0 ? sAddresses.size() : nDash);
    m_sTo = nDash < 0 ? m_sFrom : sAddresses.mid(nDash + 1);
}

QString clsIPRange::WriteToString() const {
    // Kept as read unless the operator has since ticked or cleared the range.
    if (m_sReadText && m_bEnabled == m_bReadEnabled)
        return *m_sReadText;
    // A range that is not valid but whose flag has changed writes the new flag before the address
    // part of the raw text.
    return (m_bEnabled ? QStringLiteral("1") : QStringLiteral("0")) + FlagSeparator + Describe();
}

bool clsIPRange::IsInRange(const QString& sIP) const {
    if (!m_bValid)
        return false;
    try {
        // Text that cannot be read as an address counts as outside the range; nothing is raised.
        return IsInRange(ReadAddress(sIP));
    } catch (const netquill::IPError&) {
        return false;
    }
}

bool clsIPRange::IsInRange(const netquill::clsIP& objIP) const {
    if (!m_bValid)
        return false;
    const netquill::clsHelper& objHelper = netquill::clsHelper::Instance();
    return objHelper.Compare(m_objLow, netquill::LessThanOrEqual, objIP) &&
           objHelper.Compare(m_objHigh, netquill::GreaterThanOrEqual, objIP);
}
