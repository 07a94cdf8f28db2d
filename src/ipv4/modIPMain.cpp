/*
 * Supplies the shared routines of the address library: raising IPError, converting digit text
 * between bases 2 and 36, parsing decimal text, and octet-wise arithmetic and comparison of
 * addresses. Decimal text read by BaseConv goes through ParseNumber, so signs, fractions and
 * exponents are accepted and then rounded half to even by TextToLong. Each failure leaves through
 * Raise as an IPError carrying a number, a source name and a description.
 */
#include "modIPMain.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace netquill::modIPMain {

namespace {

constexpr std::int64_t MaxLong = std::numeric_limits<std::int32_t>::max();

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string UpperCase(std::string sText) {
    for (char& c : sText)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return sText;
}

} // namespace

void Raise(std::uint32_t lNumber, std::string sSource, std::string sDescription) {
    throw IPError(lNumber, std::move(sSource), std::move(sDescription));
}

void RaiseOverflow() {
    Raise(ErrOverflow, LibraryName, "Overflow");
}

void RaiseTypeMismatch() {
    Raise(ErrTypeMismatch, LibraryName, "Type mismatch");
}

std::string BaseConv(std::string_view sNumber, std::int32_t nFromBase, std::int32_t nToBase) {
    if (nFromBase == nToBase)
        return std::string(sNumber);
    if (nFromBase < 2 || nFromBase > 36 || nToBase < 2 || nToBase > 36)
        Raise(ErrBadFormat, "modIPMain.BaseConv()",
              "Invalid base specified - must be between 2 and 36");

    std::int64_t lValue = 0;
    if (nFromBase == 10) {
        // Decimal input may carry a sign, fraction or exponent: "2.5e1" reads as 25 and "-7" stays
        // negative.
        lValue = TextToLong(sNumber);
    } else {
        // Each digit adds its full positional weight as it is read, so a value too
        // large for 32 bits fails at the first digit that pushes it over, before
        // any later digit is looked at.
        const std::size_t nLength = sNumber.size();
        for (std::size_t i = 0; i < nLength; ++i) {
            const std::int32_t nDigit = EvalSymbol(sNumber[i]);
            if (nDigit >= nFromBase)
                Raise(ErrBadFormat, "modIPMain.BaseConv()",
                      "The symbol '" + std::string(1, sNumber[i]) + "' is invalid in a base " +
                          std::to_string(nFromBase) + " number");
            if (nDigit == 0)
                continue; // leading zeros weigh nothing, however many there are
            // Example: "FF" in base 16 adds 15*16 = 240, then 15, giving 255; an empty text adds
            // nothing and gives 0.
            std::int64_t lTerm = nDigit;
            for (std::size_t nPower = nLength - 1 - i; nPower > 0; --nPower) {
                lTerm *= nFromBase;
                if (lTerm > MaxLong)
                    RaiseOverflow();
            }
            lValue += lTerm;
            if (lValue > MaxLong)
                RaiseOverflow();
        }
    }

    if (nToBase == 10)
        return std::to_string(lValue);
    // Zero needs its own case because the loop below writes no digit for it.
    if (lValue == 0)
        return "0";
    // Only decimal input can be negative here; the sign is written before the digits of the
    // magnitude, so -5 in base 2 is -101.
    const bool bNegative = lValue < 0;
    std::int64_t lRest = bNegative ? -lValue : lValue;
    std::string sDigits;
    while (lRest > 0) {
        // Digits come out lowest first and are inserted at the front: 255 in base 2 becomes
        // 11111111.
        sDigits.insert(sDigits.begin(), SymbolOf(static_cast<std::int32_t>(lRest % nToBase)));
        lRest /= nToBase;
    }
    return bNegative ? "-" + sDigits : sDigits;
}

std::int32_t EvalSymbol(char cSymbol) {
    // Only upper-case letters count: 'A' is 10, 'Z' is 35, and 'a' is refused.
    if (IsDigit(cSymbol))
        return cSymbol - '0';
    if (cSymbol >= 'A' && cSymbol <= 'Z')
        return cSymbol - 'A' + 10;
    Raise(ErrBadFormat, "modIPMain.EvalSymbol()",
          "Unable to translate the symbol '" + std::string(1, cSymbol) + "' to a numeric value");
}

char SymbolOf(std::int32_t nValue) {
    if (nValue >= 0 && nValue <= 9)
        return static_cast<char>('0' + nValue);
    if (nValue >= 10 && nValue <= 35)
        return static_cast<char>('A' + nValue - 10);
    // Reported under EvalSymbol's name: the two share their error source.
    Raise(ErrBadFormat, "modIPMain.EvalSymbol()",
          "Unable to represent the number '" + std::to_string(nValue) + "' as a symbol");
}

std::string PadWithZeroes(std::string_view sNumber, std::uint8_t nWidth) {
    if (sNumber.size() >= nWidth)
        return std::string(sNumber);
    // Pads on the left only; text already as wide is returned as it is, so PadWithZeroes("A", 2)
    // is "0A" and ("100", 2) stays "100".
    return std::string(nWidth - sNumber.size(), '0') + std::string(sNumber);
}

double DoubleMod(double x, double y) {
    // A floored remainder takes the sign of y: DoubleMod(-1, 256) is 255, where fmod would give
    // -1.
    return x - std::floor(x / y) * y;
}

clsIP Calculate(const clsIP& objIP1, typCalc enmCalcType, const clsIP& objIP2) {
    clsIP objResult;
    for (std::int16_t nOctet = 1; nOctet <= 4; ++nOctet) {
        const std::uint8_t a = objIP1.GetOctet(nOctet);
        const std::uint8_t b = objIP2.GetOctet(nOctet);
        // ~b is worked out on int after promotion, so it is cut back to eight bits before use.
        const auto nNotB = static_cast<std::uint8_t>(~b);
        std::uint8_t nResult = 0;
        switch (enmCalcType) {
        case LogicalAND:
            nResult = a & b;
            break;
        case LogicalNAND:
            nResult = a & nNotB;
            break;
        case Logicalor:
            nResult = a | b;
            break;
        case LogicalNOR:
            nResult = a | nNotB;
            break;
        case LogicalXOR:
            nResult = a ^ b;
            break;
        case LogicalNXOR:
            nResult = static_cast<std::uint8_t>(~(a ^ b));
            break;
        default:
            // An unknown operation fails at the first octet, before anything is returned.
            Raise(ErrBadArgument, LibraryName, "Unrecognised calculation requested");
        }
        objResult.SetOctet(nOctet, nResult);
    }
    return objResult;
}

bool Compare(const clsIP& objIP1, typCompare enmCompareType, const clsIP& objIP2) {
    const std::uint32_t lLeft = IPAccess::Get(objIP1);
    const std::uint32_t lRight = IPAccess::Get(objIP2);
    switch (enmCompareType) {
    case Equal:
        return lLeft == lRight;
    case NotEqual:
        return lLeft != lRight;
    case GreaterThan:
        return lLeft > lRight;
    case GreaterThanOrEqual:
        return lLeft >= lRight;
    case LessThan:
        return lLeft < lRight;
    case LessThanOrEqual:
        return lLeft <= lRight;
    }
    Raise(ErrBadArgument, LibraryName, "Unrecognised comparison requested");
}

clsIP CopyIP(const clsIP& objIP) {
    return IPAccess::FromNumber(IPAccess::Get(objIP));
}

std::string_view TrimSpaces(std::string_view sText) {
    // Only the space character is trimmed; tabs and other white space stay and make the text fail
    // to parse.
    const std::size_t nFirst = sText.find_first_not_of(' ');
    if (nFirst == std::string_view::npos)
        return {};
    return sText.substr(nFirst, sText.find_last_not_of(' ') - nFirst + 1);
}

std::optional<double> ParseNumber(std::string_view sText) {
    const std::string_view s = TrimSpaces(sText);
    std::size_t i = 0;
    bool bNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        bNegative = s[i++] == '-';
    const std::size_t nMantissa = i;
    std::size_t nDigits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++nDigits;
    const std::size_t nPoint = i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++nDigits;
    }
    // Digits before and after the point are counted together, so ".5" and "5." pass while "." and
    // "" do not.
    if (nDigits == 0)
        return std::nullopt;
    const std::size_t nMantissaEnd = i;

    // Saturated: anything this large is far beyond a double either way.
    constexpr std::int64_t MaxExponent = 1'000'000'000;
    std::int64_t lExponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool bNegativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            bNegativeExponent = s[i++] == '-';
        std::size_t nExponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            // Capping the exponent keeps a long run of exponent digits from overflowing 64 bits.
            lExponent = std::min(lExponent * 10 + (s[i] - '0'), MaxExponent);
            ++i, ++nExponentDigits;
        }
        if (nExponentDigits == 0)
            return std::nullopt;
        if (bNegativeExponent)
            lExponent = -lExponent;
    }
    // Anything left over, such as a second point or trailing letters, makes the whole text not a
    // number.
    if (i != s.size())
        return std::nullopt;

    double dValue = 0;
    const char* pEnd = s.data() + s.size();
    // Parsing starts after the sign, which is applied at the end; from_chars does not take a
    // leading '+'.
    const auto [pStop, ec] =
        std::from_chars(s.data() + nMantissa, pEnd, dValue, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the decimal position of the first
        // significant digit, shifted by the exponent, tells which.
        std::int64_t lMagnitude = 0;
        for (std::size_t k = nMantissa; k < nMantissaEnd; ++k) {
            if (s[k] == '.' || s[k] == '0')
                continue;
            // The magnitude is the power of ten just above the first nonzero digit: "123" gives 3
            // and "0.001" gives -2, so when from_chars reports out of range, "1e400" becomes
            // infinity and "0.001e-400" becomes zero.
            lMagnitude = k < nPoint ? static_cast<std::int64_t>(nPoint - k)
                                    : -static_cast<std::int64_t>(k - nPoint - 1);
            break;
        }
        dValue = lMagnitude + lExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || pStop != pEnd) {
        return std::nullopt;
    }
    return bNegative ? -dValue : dValue;
}

std::int32_t TextToLong(std::string_view sText) {
    const std::optional<double> dValue = ParseNumber(sText);
    if (!dValue)
        RaiseTypeMismatch();
    // Half to even: "2.5" gives 2 and "3.5" gives 4.
    const double dRounded = std::nearbyint(*dValue); // half to even
    // Infinity fails this range test too and is reported as an overflow.
    if (!(dRounded >= std::numeric_limits<std::int32_t>::min() && dRounded <= MaxLong))
        RaiseOverflow();
    return static_cast<std::int32_t>(dRounded);
}

std::string NumberText(double dValue) {
    if (dValue == 0)
        return "0"; // no "-0"
    char sBuffer[64];
    const auto [pEnd, ec] =
        std::to_chars(sBuffer, sBuffer + sizeof sBuffer, dValue, std::chars_format::general, 15);
    // Fifteen significant digits with an upper-case exponent, so 1e20 reads "1E+20"; a failed
    // conversion gives empty text.
    return UpperCase(std::string(sBuffer, ec == std::errc() ? pEnd : sBuffer));
}

std::string SingleText(float fValue) {
    char sBuffer[64];
    const auto [pEnd, ec] =
        std::to_chars(sBuffer, sBuffer + sizeof sBuffer, fValue, std::chars_format::general, 7);
    // Seven significant digits; unlike NumberText, -0 is not turned into "0".
    return UpperCase(std::string(sBuffer, ec == std::errc() ? pEnd : sBuffer));
}

} // namespace netquill::modIPMain
