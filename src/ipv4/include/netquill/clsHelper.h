#pragma once

#include <netquill/Variant.h>
#include <netquill/clsIP.h>
#include <netquill/clsSubnet.h>

#include <string>
#include <string_view>

namespace netquill {

// The library's one shared helper object. It has no state; every operation that
// gives an address returns a new value.
class NETQUILL_EXPORT clsHelper {
public:
    static clsHelper& Instance();

    clsHelper(const clsHelper&) = delete;
    clsHelper& operator=(const clsHelper&) = delete;

    // Empty for a value outside typClass.
    std::string DescribeAddressClass(typClass tAddressClass) const;

    // Octet by octet. LogicalNAND is a AND (NOT b) and LogicalNOR a OR (NOT b),
    // which makes LogicalNOR of a network and its mask the broadcast address.
    clsIP Calculate(const clsIP& objIP1, typCalc enmCalcType, const clsIP& objIP2) const;

    // Addresses compare as unsigned 32-bit numbers, objIP1 on the left.
    bool Compare(const clsIP& objIP1, typCompare enmCompareType, const clsIP& objIP2) const;

    clsIP BuildIP(std::string_view sIP, udtOctetFormat typFormat = octDecimal) const;
    clsSubnet BuildSubnet(const Variant& vntIPBase, const Variant& vntNetMask) const;
    clsIP CopyIP(const clsIP& objIP) const;

private:
    clsHelper() = default;
};

} // namespace netquill
