#pragma once

// Internal to the library: number-base conversion, the octet-wise operations
// shared by clsHelper and clsSubnet, and the general number conversions.

#include <netquill/clsIP.h>
#include <netquill/netquill.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netquill::modIPMain {

// Source of failures that have no member of their own to name.
inline constexpr const char* LibraryName = "Netquill";

[[noreturn]] void Raise(std::uint32_t lNumber, std::string sSource, std::string sDescription);
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseTypeMismatch();

// Converts a digits text from one base to another (2 to 36; equal bases pass the
// text through untouched). The value must fit a signed 32-bit integer.
std::string BaseConv(std::string_view sNumber, std::int32_t nFromBase, std::int32_t nToBase);
std::int32_t EvalSymbol(char cSymbol);
char SymbolOf(std::int32_t nValue);
std::string PadWithZeroes(std::string_view sNumber, std::uint8_t nWidth);
double DoubleMod(double x, double y);

clsIP Calculate(const clsIP& objIP1, typCalc enmCalcType, const clsIP& objIP2);
bool Compare(const clsIP& objIP1, typCompare enmCompareType, const clsIP& objIP2);
clsIP CopyIP(const clsIP& objIP);

// Removes leading and trailing spaces (spaces only, not other white space).
std::string_view TrimSpaces(std::string_view sText);

// A decimal number after trimming spaces: sign, digits, optional fraction and
// exponent. Magnitudes beyond a double come back as infinity, tiny ones as zero.
std::optional<double> ParseNumber(std::string_view sText);
// Text to a signed 32-bit integer, rounding half to even; Type mismatch when the
// text is no number, Overflow outside the range.
std::int32_t TextToLong(std::string_view sText);
// A double written with up to 15 significant digits, as in "1.5" or "1E+20".
std::string NumberText(double dValue);
// A float written with up to 7 significant digits, as in "256" or "1.677722E+07".
std::string SingleText(float fValue);

// The way into an address's number for the rest of the library.
struct IPAccess {
    static std::uint32_t Get(const clsIP& objIP) { return objIP.IPNumber(); }
    static void Let(clsIP& objIP, std::int64_t lValue) { objIP.SetIPNumber(lValue); }
    static clsIP FromNumber(std::uint32_t lValue) {
        clsIP objIP;
        objIP.SetIPNumber(lValue);
        return objIP;
    }
};

} // namespace netquill::modIPMain
