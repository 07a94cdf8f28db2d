/*
 * Holds an IPv4 address as one unsigned 32-bit number and reads, writes and classifies it octet by
 * octet. Add, SetOctet and BuildFromString all store through SetIPNumber, which refuses anything
 * outside 0 to 4294967295, so none of them can wrap around. Text is read by BuildFromString and
 * written by Describe, both through modIPMain's base conversion, so octets can be written in any
 * base from 2 to 36.
 */
#include <netquill/clsIP.h>

#include "modIPMain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace netquill {

using namespace modIPMain;

namespace {

constexpr std::uint32_t Address(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                std::uint32_t d) {
    // The first argument becomes the top byte: Address(192, 168, 0, 0) is 0xC0A80000.
    return a << 24 | b << 16 | c << 8 | d;
}

constexpr std::int64_t MaxIPNumber = 4294967295;

// Upper-cases ASCII letters only; other bytes pass unchanged.
std::string UpperCase(std::string_view sText) {
    std::string sResult(sText);
    for (char& c : sResult)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return sResult;
}

// The four parts of a text with exactly three "."s.
std::optional<std::array<std::string, 4>> SplitOctets(const std::string& sText) {
    if (std::count(sText.begin(), sText.end(), '.') != 3)
        return std::nullopt;
    std::array<std::string, 4> arrParts;
    std::size_t nStart = 0;
    for (std::string& sPart : arrParts) {
        const std::size_t nDot = std::min(sText.find('.', nStart), sText.size());
        sPart = sText.substr(nStart, nDot - nStart);
        nStart = nDot + 1;
    }
    return arrParts;
}

// One, two or three decimal digits below 256.
std::optional<std::uint32_t> OctetValue(std::string_view sPart) {
    // Three digits at most keep the value below 1000, so it cannot overflow before the check
    // against 255; leading zeros pass, so "007" reads as 7.
    if (sPart.empty() || sPart.size() > 3)
        return std::nullopt;
    std::uint32_t nValue = 0;
    for (char c : sPart) {
        if (c < '0' || c > '9')
            return std::nullopt;
        nValue = nValue * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (nValue > 255)
        return std::nullopt;
    return nValue;
}

void CheckOctetNumber(std::int16_t nOctetNumber, const char* sSource) {
    if (nOctetNumber < 1 || nOctetNumber > 4)
        Raise(ErrBadOctet, sSource, "Invalid octet requested:" + std::to_string(nOctetNumber));
}

} // namespace

void clsIP::SetIPNumber(std::int64_t lValue) {
    if (lValue < 0 || lValue > MaxIPNumber)
        Raise(ErrBadIPNumber, "clsIP.Let IPNumber()",
              "Invalid IPNumber passed in:" + std::to_string(lValue));
    m_lIPNumber = static_cast<std::uint32_t>(lValue);
}

bool clsIP::IsBetween(std::uint32_t lLow, std::uint32_t lHigh) const {
    return m_lIPNumber >= lLow && m_lIPNumber <= lHigh;
}

bool clsIP::IsPrivate() const {
    return IsBetween(Address(10, 0, 0, 0), Address(10, 255, 255, 255)) ||
           IsBetween(Address(172, 16, 0, 0), Address(172, 31, 255, 255)) ||
           IsBetween(Address(192, 168, 0, 0), Address(192, 168, 255, 255));
}

typClass clsIP::AddressClass() const {
    // The first matching range wins: the reserved one spans everything from
    // 1.0.0.0 up and only catches what the others leave.
    if (IsBetween(Address(1, 0, 0, 0), Address(126, 255, 255, 255)))
        return ClassA;
    if (IsBetween(Address(128, 0, 0, 0), Address(191, 255, 255, 255)))
        return ClassB;
    if (IsBetween(Address(192, 0, 0, 0), Address(223, 255, 255, 255)))
        return ClassC;
    if (IsBetween(Address(127, 0, 0, 0), Address(127, 255, 255, 255)))
        return LocalHost;
    if (IsBetween(Address(1, 0, 0, 0), Address(255, 255, 255, 255)))
        return Reserved;
    return Invalid;
}

std::string clsIP::Describe(udtOctetFormat typBase, bool bPadWithZeroes) const {
    std::int16_t nWidth = 0;
    if (bPadWithZeroes) {
        // The width counter is 16 bits: for a base whose powers never reach 256
        // (0, 1, -1) the search ends in overflow rather than running forever.
        do {
            if (nWidth == std::numeric_limits<std::int16_t>::max())
                RaiseOverflow();
            ++nWidth;
        } while (!(std::pow(static_cast<double>(typBase), nWidth) >= 256.0));
    }

    std::string sResult;
    for (std::int16_t nOctet = 1; nOctet <= 4; ++nOctet) {
        std::string sDigits = BaseConv(std::to_string(GetOctet(nOctet)), 10, typBase);
        if (bPadWithZeroes) {
            if (nWidth > std::numeric_limits<std::uint8_t>::max())
                RaiseOverflow();
            sDigits = PadWithZeroes(sDigits, static_cast<std::uint8_t>(nWidth));
        }
        if (nOctet > 1)
            sResult += '.';
        sResult += sDigits;
    }
    return sResult;
}

void clsIP::BuildFromString(std::string_view sIP, udtOctetFormat typFormat) {
    static constexpr const char* Source = "clsIP.BuildFromString()";
    // Upper-casing first lets lower-case letters through as digits, since EvalSymbol only knows
    // upper-case ones; only spaces are trimmed.
    std::string sText = UpperCase(TrimSpaces(sIP));
    try {
        std::optional<std::array<std::string, 4>> arrParts = SplitOctets(sText);
        if (arrParts) {
            if (typFormat != octDecimal) {
                for (std::string& sPart : *arrParts)
                    sPart = BaseConv(sPart, typFormat, 10);
                // Failures name the converted text, which is what was judged.
                const auto& p = *arrParts;
                sText = p[0] + '.' + p[1] + '.' + p[2] + '.' + p[3];
            }
            std::int64_t lValue = 0;
            bool bValid = true;
            for (const std::string& sPart : *arrParts) {
                const std::optional<std::uint32_t> nOctet = OctetValue(sPart);
                // value_or(0) lets the loop finish on a bad part; bValid carries the failure, and
                // the value is then never stored.
                bValid = bValid && nOctet.has_value();
                lValue = lValue * 256 + nOctet.value_or(0);
            }
            if (bValid) {
                SetIPNumber(lValue);
                return;
            }
        }
    } catch (const IPError& objError) {
        Raise(ErrBadFormat, Source, objError.description());
    }
    Raise(ErrBadFormat, Source, "Could not build an IP address from the string " + sText);
}

void clsIP::Add(std::int32_t lNumber) {
    SetIPNumber(std::int64_t{m_lIPNumber} + lNumber);
}

bool clsIP::GetBit(std::int16_t nBitNumber) const {
    if (nBitNumber < 0 || nBitNumber > 31)
        Raise(ErrBadArgument, LibraryName, "Invalid bit requested");
    // Bit n sits in octet 4 - n / 8 at position n % 8: bit 31 is the top bit of octet 1, and bit 9
    // is bit 1 of octet 3.
    const std::uint8_t nOctet = GetOctet(static_cast<std::int16_t>(4 - nBitNumber / 8));
    return (nOctet >> (nBitNumber % 8) & 1) != 0;
}

std::uint8_t clsIP::GetOctet(std::int16_t nOctetNumber) const {
    CheckOctetNumber(nOctetNumber, "clsIP.GetOctet()");
    const double dShifted = std::floor(m_lIPNumber / std::pow(256.0, 4 - nOctetNumber));
    return static_cast<std::uint8_t>(DoubleMod(dShifted, 256));
}

void clsIP::SetOctet(std::int16_t nOctetNumber, std::uint8_t nValue) {
    CheckOctetNumber(nOctetNumber, "clsIP.SetOctet()");
    std::int64_t lValue = 0;
    for (std::int16_t nOctet = 1; nOctet <= 4; ++nOctet)
        lValue = lValue * 256 + (nOctet == nOctetNumber ? nValue : GetOctet(nOctet));
    SetIPNumber(lValue);
}

} // namespace netquill
