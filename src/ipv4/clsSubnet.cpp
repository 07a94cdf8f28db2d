/*
 * Keeps a subnet as a network address and a mask and works on them bit by bit, so a mask with gaps
 * is handled as given. Build reads its two arguments from the variants, ANDs them, and stores the
 * results only once all have been worked out. The other methods derive the broadcast address, the
 * count and the n-th address from the two stored values.
 */
#include <netquill/clsSubnet.h>

#include "modIPMain.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace netquill {

using namespace modIPMain;

namespace {

[[noreturn]] void RaiseSubnet(std::string sDescription) {
    Raise(ErrBadArgument, LibraryName, std::move(sDescription));
}

std::int32_t CountMaskBits(const clsIP& objMask) {
    std::int32_t nCount = 0;
    for (std::int16_t nBit = 0; nBit <= 31; ++nBit)
        nCount += objMask.GetBit(nBit) ? 1 : 0;
    return nCount;
}

std::int16_t NthClearBit(const clsIP& objMask, std::int32_t nClearBit) {
    std::int32_t nSeen = 0;
    for (std::int16_t nBit = 0; nBit <= 31; ++nBit) {
        if (objMask.GetBit(nBit))
            continue;
        if (nSeen++ == nClearBit)
            return nBit;
    }
    RaiseSubnet("Could not get requested bit from bit-mask");
}

// Lays the bits of n - 1, lowest first, onto the clear bits of the mask, lowest first.
clsIP SpreadHostNumber(const clsIP& objMask, std::int32_t lNumber) {
    const std::int32_t nHostBits = 32 - CountMaskBits(objMask);
    // n fits when it is at most 2 to the power of the clear bits, so a /24 mask takes 1 to 256;
    // working in double also covers the 32 clear bits of an empty mask.
    if (std::ldexp(1.0, nHostBits) < lNumber)
        RaiseSubnet("Number will not fit into bitmask");
    const auto lHostNumber = static_cast<std::uint32_t>(lNumber - 1);
    std::uint32_t lResult = 0;
    for (std::int32_t i = 0; i < nHostBits; ++i)
        if ((lHostNumber >> i & 1) != 0)
            lResult |= std::uint32_t{1} << NthClearBit(objMask, i);
    return IPAccess::FromNumber(lResult);
}

clsIP MaskOfBits(double dBits) {
    // Rounds half to even, like the conversion to an unsigned byte it stands for.
    const double dRounded = std::nearbyint(dBits);
    if (!(dRounded >= 0 && dRounded <= 255) || dRounded > 32)
        RaiseSubnet("Invalid bitmask value");
    const auto nBits = static_cast<std::uint32_t>(dRounded);
    const std::uint64_t lHostPart = (std::uint64_t{1} << (32 - nBits)) - 1;
    return IPAccess::FromNumber(static_cast<std::uint32_t>(0xFFFFFFFFull - lHostPart));
}

clsIP ReadAddress(const std::string& sText) {
    clsIP objIP;
    objIP.BuildFromString(sText);
    return objIP;
}

// An address argument: used as it is, or read from its text form.
template <typename Value> clsIP AddressOf(const Value& vntValue) {
    return std::visit(
        [](const auto& value) -> clsIP {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, clsIP>)
                return value;
            else if constexpr (std::is_same_v<T, std::string>)
                return ReadAddress(value);
            else if constexpr (std::is_same_v<T, double>)
                return ReadAddress(NumberText(value));
            else
                return ReadAddress(std::to_string(value));
        },
        vntValue);
}

// A mask argument: an address, a number of mask bits, or dotted text.
template <typename Value> clsIP MaskOf(const Value& vntValue) {
    return std::visit(
        [](const auto& value) -> clsIP {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, clsIP>) {
                return value;
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (const std::optional<double> dBits = ParseNumber(value))
                    return MaskOfBits(*dBits);
                return ReadAddress(value);
            } else if constexpr (std::is_same_v<T, double>) {
                return MaskOfBits(value);
            } else {
                // Whole numbers are checked as they are: a double could round them.
                if (std::cmp_less(value, 0) || std::cmp_greater(value, 32))
                    RaiseSubnet("Invalid bitmask value");
                return MaskOfBits(static_cast<double>(value));
            }
        },
        vntValue);
}

} // namespace

float clsSubnet::AddressCount() const {
    return std::ldexp(1.0f, 32 - CountMaskBits(m_objNetMask));
}

clsIP clsSubnet::NetMaskIP() const {
    return CopyIP(m_objNetMask);
}

clsIP clsSubnet::NetworkIP() const {
    return CopyIP(m_objNetwork);
}

clsIP clsSubnet::BroadcastIP() const {
    return Calculate(m_objNetwork, LogicalNOR, m_objNetMask);
}

std::string clsSubnet::Describe() const {
    return SingleText(AddressCount()) + " addresses between " + m_objNetwork.Describe() + " and " +
           BroadcastIP().Describe();
}

void clsSubnet::Build(const Variant& vntIPBase, const Variant& vntNetMask) {
    try {
        const clsIP objBase = AddressOf(vntIPBase.m_vntValue);
        const clsIP objMask = MaskOf(vntNetMask.m_vntValue);
        const clsIP objNetwork = Calculate(objBase, LogicalAND, objMask);
        m_objNetwork = objNetwork;
        m_objNetMask = objMask;
    } catch (const IPError& objError) {
        RaiseSubnet(objError.description());
    }
}

clsIP clsSubnet::GetAddress(std::int32_t lAddressNumber) const {
    // The count is compared as a double because it can reach 2^32, beyond any int32; for a /24,
    // number 256 spreads host number 255 over every clear bit, giving the broadcast address.
    if (lAddressNumber < 1 || lAddressNumber > static_cast<double>(AddressCount()))
        RaiseSubnet("Invalid address requested");
    return Calculate(SpreadHostNumber(m_objNetMask, lAddressNumber), Logicalor, m_objNetwork);
}

} // namespace netquill
