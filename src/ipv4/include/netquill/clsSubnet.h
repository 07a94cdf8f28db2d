#pragma once

#include <netquill/Variant.h>
#include <netquill/clsIP.h>

#include <cstdint>
#include <string>

namespace netquill {

// A network address with its mask. The mask need not be contiguous: everything
// works bit by bit on the mask as given. A new subnet is 0.0.0.0 with mask 0.0.0.0.
class NETQUILL_EXPORT clsSubnet {
public:
    // 2 to the power of the clear bits of the mask.
    float AddressCount() const;
    clsIP NetMaskIP() const;
    clsIP NetworkIP() const;
    clsIP BroadcastIP() const;

    // For example "256 addresses between 192.168.1.0 and 192.168.1.255".
    std::string Describe() const;

    // The base is an address or its dotted text; the mask an address, a number
    // of mask bits (number or numeric text) or dotted text. The network keeps only
    // the base's bits under the mask. On failure the subnet is left as it was.
    void Build(const Variant& vntIPBase, const Variant& vntNetMask);

    // The n-th address, counting from 1 (the network address) up to AddressCount
    // (the broadcast address).
    clsIP GetAddress(std::int32_t lAddressNumber) const;

private:
    clsIP m_objNetwork;
    clsIP m_objNetMask;
};

} // namespace netquill
