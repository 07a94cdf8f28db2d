#pragma once

#include <netquill/netquill.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace netquill {

namespace modIPMain {
struct IPAccess;
}

// An IPv4 address. The first octet is the left-hand number of the dotted form
// and the most significant one; a new value is 0.0.0.0.
class NETQUILL_EXPORT clsIP {
public:
    bool IsPrivate() const;
    typClass AddressClass() const;

    // Octets joined by "."; any base from 2 to 36. Padding widens every octet to
    // the digits its base needs for 255.
    std::string Describe(udtOctetFormat typBase = octDecimal, bool bPadWithZeroes = false) const;

    // Reads four "."-separated octets written in the given base. On failure the
    // value is left as it was.
    void BuildFromString(std::string_view sIP, udtOctetFormat typFormat = octDecimal);

    // Steps the address; leaving 0.0.0.0 to 255.255.255.255 fails.
    void Add(std::int32_t lNumber);

    // Returns a Boolen value indicating the state of the specified bit in the address. Bits are
    // numbered from 0 (the low-order bit of the 4th octet) to 31 (the high-order bit of the 1st
    // octet)
    bool GetBit(std::int16_t nBitNumber) const;

    // Returns the value of the specified octet in the address. Octets are numbered from 1 (the
    // left-hand number) to 4 (the right-hand number).
    std::uint8_t GetOctet(std::int16_t nOctetNumber) const;

    void SetOctet(std::int16_t nOctetNumber, std::uint8_t nValue);

private:
    friend struct modIPMain::IPAccess;

    std::uint32_t IPNumber() const { return m_lIPNumber; }
    // Range-checked: anything outside 0 to 4294967295 is refused.
    NETQUILL_NO_EXPORT void SetIPNumber(std::int64_t lValue);
    NETQUILL_NO_EXPORT bool IsBetween(std::uint32_t lLow, std::uint32_t lHigh) const;

    std::uint32_t m_lIPNumber = 0;
};

} // namespace netquill
