/*
 * Address-range rule kind: Build parses two dotted decimal bounds with the address library, stores
 * them with their canonical texts and finishes the shared state. ReadBounds wraps Build so that
 * unreadable stored bounds leave the rule not valid instead of throwing, and CheckForMatch
 * compares the server's parsed address against both bounds.
 */
#include "filters/clsFilterIP.h"

#include "tracker/clsServer.h"

#include <netquill/clsHelper.h>

namespace {

netquill::clsIP ReadAddress(const QString& sIP) {
    netquill::clsIP objIP;
    // toStdString gives UTF-8 text to the library, which raises IPError for text it cannot read.
    objIP.BuildFromString(sIP.toStdString(), netquill::octDecimal);
    return objIP;
}

QString WriteAddress(const netquill::clsIP& objIP) {
    return QString::fromStdString(objIP.Describe(netquill::octDecimal, false));
}

} // namespace

clsFilterIP::clsFilterIP()
    : clsFilterBounds(QLatin1Char('4'), QLatin1String(" servers if the IP Address is ")) {}

void clsFilterIP::Build(const QString& sMinIP, const QString& sMaxIP, bool bBlock, bool bEnabled,
                        const QString& sName) {
    // Both are read before anything is stored, so a failure changes nothing.
    const netquill::clsIP objLow = ReadAddress(sMinIP);
    const netquill::clsIP objHigh = ReadAddress(sMaxIP);
    m_objLow = objLow;
    m_objHigh = objHigh;
    SetBoundTexts(WriteAddress(objLow), WriteAddress(objHigh));
    FinishBuild(bBlock, bEnabled, sName);
}

bool clsFilterIP::CheckForMatch(const clsServer& objServer) const {
    if (!Valid())
        return false;
    const netquill::clsIP objAddress = ReadAddress(objServer.IPString());
    const netquill::clsHelper& objHelper = netquill::clsHelper::Instance();
    return objHelper.Compare(objAddress, netquill::GreaterThanOrEqual, m_objLow) &&
           objHelper.Compare(objAddress, netquill::LessThanOrEqual, m_objHigh);
}

void clsFilterIP::ReadBounds(const QString& sLow, const QString& sHigh, bool bBlock, bool bEnabled,
                             const QString& sName) {
    try {
        Build(sLow, sHigh, bBlock, bEnabled, sName);
    } catch (const netquill::IPError&) {
        // Reading never fails outward: the rule stays not valid.
    }
}
