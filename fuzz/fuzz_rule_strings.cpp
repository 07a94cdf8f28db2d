// Reads arbitrary text as a rule string of one kind; the first byte picks the
// kind and whether the rest is Latin-1 or UTF-8. Reading never fails, what is
// written reads back to the same string, and judging entries never crashes.
#include "filters/IFilterRule.h"
#include "tracker/clsServer.h"

#include <netquill/netquill.h>

#include "FuzzCheck.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

std::unique_ptr<IFilterRule> Read(QChar cTag, const QString& sData) {
    std::unique_ptr<IFilterRule> objRule = CreateFilterRule(cTag);
    Check(objRule != nullptr);
    objRule->BuildFromString(sData);
    return objRule;
}

std::array<clsServer, 3> MakeEntries() {
    std::array<clsServer, 3> arrEntries;
    arrEntries[0].SetServerName(QStringLiteral("Big Games Net"));
    arrEntries[0].SetIP(10, 0, 0, 1);
    arrEntries[0].SetPort(5500);
    arrEntries[0].SetUserCount(3);
    arrEntries[1].SetServerName(QString(255, QChar(0xE9)));
    arrEntries[1].SetDescription(QStringLiteral("|1|0"));
    arrEntries[1].SetIP(255, 255, 255, 255);
    arrEntries[1].SetPort(65535);
    arrEntries[1].SetUserCount(65535);
    arrEntries[2].SetServerName(QStringLiteral("x"));
    arrEntries[2].SetIP(0, 0, 0, 0);
    return arrEntries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 1)
        return 0;
    const QChar cTag(u'1' + pData[0] % 5);
    const char* const pText = reinterpret_cast<const char*>(pData + 1);
    const qsizetype nText = qsizetype(nSize - 1);
    const QString sData =
        pData[0] & 0x80 ? QString::fromUtf8(pText, nText) : QString::fromLatin1(pText, nText);

    const std::unique_ptr<IFilterRule> objRule = Read(cTag, sData);
    const QString sWritten = objRule->WriteToString();
    // Nothing read is lost, and what a valid rule writes is its own kind's.
    Check(objRule->Valid() || sWritten == sData);
    Check(!objRule->Valid() || sWritten.startsWith(cTag));

    const std::unique_ptr<IFilterRule> objAgain = Read(cTag, sWritten);
    Check(objAgain->WriteToString() == sWritten);
    Check(objAgain->Valid() == objRule->Valid());
    Check(objRule->Clone()->UniqueID() == objRule->UniqueID());
    Check(objAgain->Description() == objRule->Description());

    static const std::array<clsServer, 3> arrEntries = MakeEntries();
    for (const clsServer& objServer : arrEntries) {
        const bool bMatch = objRule->CheckForMatch(objServer);
        Check(objRule->Valid() || !bMatch);
        Check(objAgain->CheckForMatch(objServer) == bMatch);
    }
    return 0;
}
