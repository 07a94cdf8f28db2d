// Reads addresses from arbitrary text in arbitrary bases. The first byte, taken
// as a signed 8-bit number, is the base; the rest is the text. Whatever reads
// must read back the same from its own description.

#include <netquill/clsHelper.h>
#include <netquill/clsIP.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void ExpectSame(const netquill::clsIP& objIP, std::string_view sText,
                netquill::udtOctetFormat typBase) {
    netquill::clsIP objAgain;
    objAgain.BuildFromString(sText, typBase);
    if (!netquill::clsHelper::Instance().Compare(objIP, netquill::Equal, objAgain))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize == 0)
        return 0;
    const auto typBase = static_cast<netquill::udtOctetFormat>(static_cast<std::int8_t>(pData[0]));
    const std::string_view sText(reinterpret_cast<const char*>(pData + 1), nSize - 1);

    netquill::clsIP objIP;
    try {
        objIP.BuildFromString(sText, typBase);
    } catch (const netquill::IPError&) {
        return 0;
    }

    ExpectSame(objIP, objIP.Describe(), netquill::octDecimal);
    if (typBase >= 2 && typBase <= 36) {
        ExpectSame(objIP, objIP.Describe(typBase), typBase);
        ExpectSame(objIP, objIP.Describe(typBase, true), typBase);
    }
    return 0;
}
