/*
 * Gives one shared entry point to the address library. Apart from Instance, each method forwards
 * to modIPMain, builds a new clsIP or clsSubnet, or names an address class; nothing is kept
 * between calls, so they need no order.
 */
#include <netquill/clsHelper.h>

#include "modIPMain.h"

namespace netquill {

clsHelper& clsHelper::Instance() {
    // A function-local static is built on first use, and C++ makes that construction happen once
    // even across threads.
    static clsHelper objInstance;
    return objInstance;
}

std::string clsHelper::DescribeAddressClass(typClass tAddressClass) const {
    switch (tAddressClass) {
    case ClassA:
        return "Class A Network";
    case ClassB:
        return "Class B Network";
    case ClassC:
        return "Class C Network";
    case LocalHost:
        return "Local Machine";
    case Reserved:
        return "Reserved";
    case Invalid:
        return "Invalid";
    }
    // Reached only for a number outside the listed typClass values.
    return {};
}

clsIP clsHelper::Calculate(const clsIP& objIP1, typCalc enmCalcType, const clsIP& objIP2) const {
    return modIPMain::Calculate(objIP1, enmCalcType, objIP2);
}

bool clsHelper::Compare(const clsIP& objIP1, typCompare enmCompareType, const clsIP& objIP2) const {
    return modIPMain::Compare(objIP1, enmCompareType, objIP2);
}

clsIP clsHelper::BuildIP(std::string_view sIP, udtOctetFormat typFormat) const {
    clsIP objIP;
    objIP.BuildFromString(sIP, typFormat);
    return objIP;
}

clsSubnet clsHelper::BuildSubnet(const Variant& vntIPBase, const Variant& vntNetMask) const {
    clsSubnet objSubnet;
    objSubnet.Build(vntIPBase, vntNetMask);
    return objSubnet;
}

clsIP clsHelper::CopyIP(const clsIP& objIP) const {
    return modIPMain::CopyIP(objIP);
}

} // namespace netquill
