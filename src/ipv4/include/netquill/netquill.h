#pragma once

#include <netquill/netquill_export.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace netquill {

// The enumerations are unscoped with a 32-bit base so that any whole number can
// be passed where one is expected: an octet format is really a number base.
enum udtOctetFormat : std::int32_t { octDecimal = 10, octBinary = 2, octHex = 16 };

enum typClass : std::int32_t {
    ClassA = 1,
    ClassB = 2,
    ClassC = 3,
    LocalHost = 4,
    Reserved = 5,
    Invalid = 6
};

enum typCompare : std::int32_t {
    Equal = 1,
    NotEqual = 2,
    GreaterThan = 3,
    GreaterThanOrEqual = 4,
    LessThan = 5,
    LessThanOrEqual = 6
};

enum typCalc : std::int32_t {
    LogicalAND = 1,
    LogicalNAND = 2,
    Logicalor = 3,
    LogicalNOR = 4,
    LogicalXOR = 5,
    LogicalNXOR = 6
};

// Error numbers: the application-defined base 0x80040000 plus a small code, and
// the two general failures of number conversion.
inline constexpr std::uint32_t ErrorBase = 0x80040000;
inline constexpr std::uint32_t ErrBadFormat = ErrorBase + 0;
inline constexpr std::uint32_t ErrBadArgument = ErrorBase + 100;
inline constexpr std::uint32_t ErrBadOctet = ErrorBase + 101;
inline constexpr std::uint32_t ErrBadIPNumber = ErrorBase + 102;
inline constexpr std::uint32_t ErrOverflow = 6;
inline constexpr std::uint32_t ErrTypeMismatch = 13;

// Every failure of the library is thrown as an IPError; what() is the description.
class NETQUILL_EXPORT IPError : public std::runtime_error {
public:
    IPError(std::uint32_t lNumber, std::string sSource, std::string sDescription);

    std::uint32_t number() const noexcept { return m_lNumber; }
    const std::string& source() const noexcept { return m_sSource; }
    const std::string& description() const noexcept { return m_sDescription; }

private:
    std::uint32_t m_lNumber;
    std::string m_sSource;
    std::string m_sDescription;
};

} // namespace netquill
