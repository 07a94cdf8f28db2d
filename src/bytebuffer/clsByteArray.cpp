/*
 * Implements the 1-based byte buffer on a vector. Appends grow it through Grow and Resize, which
 * cap its size at the largest 32-bit position and turn allocation failure into ByteArrayError
 * number 7. Reads validate positions with CheckPosition and raise ByteArrayError with the default
 * number. The length-taking reads share one GetBytes, whose non-const length of 0 means "to the
 * end" and is written back; the const-reference overloads copy the length into a local so the
 * caller's value is never changed.
 */
#include <octavel/clsByteArray.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

namespace octavel {

namespace {

// Size() returns a 32-bit value, so the buffer is kept within what that value can hold.
constexpr std::int64_t MaxSize = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void Raise(const std::string& sDescription) {
    throw ByteArrayError(sDescription);
}

std::string Text(std::int64_t lValue) {
    return std::to_string(lValue);
}

} // namespace

void clsByteArray::Resize(std::int64_t lNewSize, bool bKeep) {
    // Positions are 32-bit, so a buffer never grows past the largest of them.
    if (lNewSize < 0 || lNewSize > MaxSize)
        Raise("Invalid Resize request: " + Text(lNewSize));
    // With bKeep false every byte becomes 0; with it true the existing prefix is kept and only new
    // bytes are zeroed.
    try {
        if (!bKeep)
            arrBytes.assign(static_cast<std::size_t>(lNewSize), 0);
        else
            arrBytes.resize(static_cast<std::size_t>(lNewSize), 0);
        // Swapping with an empty vector also releases the capacity a plain resize to 0 would keep.
        if (lNewSize == 0)
            Bytes().swap(arrBytes);
    } catch (const std::bad_alloc&) {
        throw ByteArrayError("Out of memory", "clsByteArray", 7);
    }
}

// Returns the 0-based index where the new bytes start; for example, growing 5 bytes by 3 returns
// 5, and the new bytes are positions 6 to 8.
std::size_t clsByteArray::Grow(std::int64_t lCount) {
    const std::size_t nFirst = arrBytes.size();
    Resize(static_cast<std::int64_t>(nFirst) + lCount, true);
    return nFirst;
}

void clsByteArray::CheckPosition(std::int64_t lPosition) const {
    // Tested before the position, so an empty buffer always reports being empty, even for position
    // 0.
    if (arrBytes.empty())
        Raise("Cannot read data - the array is currently empty.");
    if (lPosition < 1)
        Raise("Invalid byte requested: " + Text(lPosition) + ", array index starts at 1.");
    if (lPosition > Size())
        Raise("Invalid byte requested: " + Text(lPosition) + ", only " + Text(Size()) +
              " bytes in arrray.");
}

void clsByteArray::Test() {
    static constexpr std::uint8_t arrTest[] = {0x74, 0, 0x65, 0, 0x73, 0, 0x74, 0};
    Resize(sizeof arrTest, true);
    std::copy(std::begin(arrTest), std::end(arrTest), arrBytes.begin());
}

// Shows a byte as its printable character (or a space) and its decimal value, for example 65 as
// "A_[065]"; the 8-char buffer fits the 7 characters plus the terminator.
std::string clsByteArray::DescribeByte(std::uint8_t nValue) {
    char sText[8];
    const char cShown = (nValue >= 32 && nValue <= 126) ? static_cast<char>(nValue) : ' ';
    std::snprintf(sText, sizeof sText, "%c_[%03u]", cShown, unsigned{nValue});
    return sText;
}

std::string clsByteArray::Describe() const {
    if (arrBytes.empty())
        return "<empty>";
    std::string sResult;
    sResult.reserve(arrBytes.size() * 7);
    for (std::uint8_t nValue : arrBytes) {
        if (!sResult.empty())
            sResult += ' ';
        sResult += DescribeByte(nValue);
    }
    return sResult;
}

clsByteArray::Bytes clsByteArray::GetBytes(std::int32_t lFrom, std::int32_t& lLength) const {
    CheckPosition(lFrom);
    if (lLength == 0)
        lLength = Size() - lFrom + 1;
    if (lLength < 0)
        Raise("Invalid length specified: " + Text(lLength) + ".");
    // The sum is done in 64 bits so a large length cannot wrap past the end check.
    if (std::int64_t{lFrom} + lLength - 1 > Size())
        Raise("Invalid length specified: " + Text(lLength) +
              ", extends beyond the end of the arrray.");
    const auto itFirst = arrBytes.begin() + (lFrom - 1);
    return Bytes(itFirst, itFirst + lLength);
}

clsByteArray::Bytes clsByteArray::GetBytes(std::int32_t lFrom, const std::int32_t& lLength) const {
    std::int32_t lUsed = lLength;
    return GetBytes(lFrom, lUsed);
}

std::uint8_t clsByteArray::GetByte(std::int32_t lByteIndex) const {
    CheckPosition(lByteIndex);
    return arrBytes[static_cast<std::size_t>(lByteIndex - 1)];
}

std::string clsByteArray::GetString(std::int32_t lFrom, std::int32_t& lLength) const {
    const Bytes arrRead = GetBytes(lFrom, lLength);
    return std::string(arrRead.begin(), arrRead.end());
}

std::string clsByteArray::GetString(std::int32_t lFrom, const std::int32_t& lLength) const {
    std::int32_t lUsed = lLength;
    return GetString(lFrom, lUsed);
}

// Multi-byte reads check from the highest position down, so a value that runs
// past the end fails on its last byte first.
std::int16_t clsByteArray::GetInteger(std::int32_t lByteIndex) const {
    const std::int64_t lFirst = lByteIndex;
    // The second byte is checked first, so a read at the last position reports that position plus
    // one.
    CheckPosition(lFirst + 1);
    CheckPosition(lFirst);
    // The first byte is high; for example, 0xFF 0xFE gives 0xFFFE, which is returned as -2.
    const auto nValue = static_cast<std::uint16_t>(arrBytes[lFirst - 1] << 8 | arrBytes[lFirst]);
    return static_cast<std::int16_t>(nValue);
}

std::int32_t clsByteArray::GetLong(std::int32_t lByteIndex) const {
    const std::int64_t lFirst = lByteIndex;
    // Checks positions from lFirst+3 down to lFirst, then assembles the four bytes high byte
    // first.
    for (int nOffset = 3; nOffset >= 0; --nOffset)
        CheckPosition(lFirst + nOffset);
    std::uint32_t lValue = 0;
    for (int nOffset = 0; nOffset < 4; ++nOffset)
        lValue = lValue << 8 | arrBytes[lFirst - 1 + nOffset];
    return static_cast<std::int32_t>(lValue);
}

clsByteArray clsByteArray::GetByteObject(std::int32_t lFrom, std::int32_t& lLength) const {
    clsByteArray objResult;
    objResult.arrBytes = GetBytes(lFrom, lLength);
    return objResult;
}

clsByteArray clsByteArray::GetByteObject(std::int32_t lFrom, const std::int32_t& lLength) const {
    std::int32_t lUsed = lLength;
    return GetByteObject(lFrom, lUsed);
}

void clsByteArray::Clear() {
    Resize(0, false);
}

void clsByteArray::AppendString(std::string_view sText) {
    if (sText.empty())
        return;
    const std::size_t nFirst = Grow(static_cast<std::int64_t>(sText.size()));
    std::copy(sText.begin(), sText.end(), arrBytes.begin() + nFirst);
}

void clsByteArray::AppendString(std::u16string_view sText) {
    if (sText.empty())
        return;
    const std::size_t nFirst = Grow(static_cast<std::int64_t>(sText.size()));
    std::transform(sText.begin(), sText.end(), arrBytes.begin() + nFirst,
                   [](char16_t c) { return static_cast<std::uint8_t>(c & 0xFF); });
}

void clsByteArray::AppendNumber(std::int32_t lNumber, std::int32_t& lSize) {
    if (lSize < 0)
        Raise("Invalid size specified: " + Text(lSize) + ".");
    if (lNumber < 0)
        Raise("Invalid number specified: " + Text(lNumber) + ", cannot be less than 0.");
    // The fewest bytes that hold the value; for example, 300 needs 2 and 0 needs 1.
    const std::int32_t lNeeded = lNumber > 0xFFFFFF ? 4
                                 : lNumber > 0xFFFF ? 3
                                 : lNumber > 0xFF   ? 2
                                                    : 1;
    // A width of 0 means "just enough" and is written back to the caller.
    if (lSize == 0)
        lSize = lNeeded;
    if (lSize < lNeeded)
        Raise("Invalid size specified: " + Text(lSize) + ", " + Text(lNeeded) +
              " bytes are required to store the value " + Text(lNumber) + ".");
    // Grow zero-fills the field, and the loop writes the low bytes from its end; for example, 300
    // in width 4 gives 00 00 01 2C.
    const std::size_t nEnd = Grow(lSize) + static_cast<std::size_t>(lSize);
    auto lRest = static_cast<std::uint32_t>(lNumber);
    for (std::int32_t k = 1; k <= lNeeded; ++k, lRest >>= 8)
        arrBytes[nEnd - k] = static_cast<std::uint8_t>(lRest & 0xFF);
}

void clsByteArray::AppendNumber(std::int32_t lNumber, const std::int32_t& lSize) {
    std::int32_t lUsed = lSize;
    AppendNumber(lNumber, lUsed);
}

void clsByteArray::AppendBytes(std::span<const std::uint8_t> arrData) {
    if (arrData.empty())
        return;
    const std::size_t nFirst = Grow(static_cast<std::int64_t>(arrData.size()));
    std::copy(arrData.begin(), arrData.end(), arrBytes.begin() + nFirst);
}

void clsByteArray::AppendByteObject(const clsByteArray& objData) {
    // GetBytes() with its defaults reads the whole source, so appending an empty buffer raises
    // instead of doing nothing.
    AppendBytes(objData.GetBytes());
}

} // namespace octavel
