#pragma once

#include <octavel/ByteArrayError.h>
#include <octavel/octavel_export.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace octavel {

// A growable buffer of bytes with typed appends and reads.
//
// Positions are 1-based. Numbers are appended unsigned big-endian into a field
// of a chosen width and read back as signed 16- or 32-bit big-endian values.
// Text is one byte per character (Latin-1), with no prefix or terminator.
//
// A length or width passed in a variable as 0 is written back with the value
// actually used; a constant or temporary is only read.
class OCTAVEL_EXPORT clsByteArray {
public:
    using Bytes = std::vector<std::uint8_t>;

    clsByteArray() = default;

    std::int32_t Size() const { return static_cast<std::int32_t>(arrBytes.size()); }

    // Diagnostic: the buffer becomes exactly the 8 bytes of "test" as
    // two-byte character codes, low byte first.
    void Test();
    std::string Describe() const;

    std::uint8_t GetByte(std::int32_t lByteIndex) const;
    Bytes GetBytes(std::int32_t lFrom, std::int32_t& lLength) const;
    Bytes GetBytes(std::int32_t lFrom = 1, const std::int32_t& lLength = 0) const;
    std::string GetString(std::int32_t lFrom, std::int32_t& lLength) const;
    std::string GetString(std::int32_t lFrom = 1, const std::int32_t& lLength = 0) const;
    std::int16_t GetInteger(std::int32_t lByteIndex) const;
    std::int32_t GetLong(std::int32_t lByteIndex) const;
    clsByteArray GetByteObject(std::int32_t lFrom, std::int32_t& lLength) const;
    clsByteArray GetByteObject(std::int32_t lFrom, const std::int32_t& lLength) const;

    void Clear();
    // Appends the bytes of a Latin-1 text.
    void AppendString(std::string_view sText);
    // Appends the low 8 bits of each character code.
    void AppendString(std::u16string_view sText);
    void AppendNumber(std::int32_t lNumber, std::int32_t& lSize);
    void AppendNumber(std::int32_t lNumber, const std::int32_t& lSize = 0);
    void AppendBytes(std::span<const std::uint8_t> arrData);
    void AppendByteObject(const clsByteArray& objData);

    // Read-only view of the whole content, for handing a buffer to I/O.
    std::span<const std::uint8_t> Data() const { return arrBytes; }

private:
    void Resize(std::int64_t lNewSize, bool bKeep);
    // Grows the buffer by lCount zero bytes and returns the position of the first.
    std::size_t Grow(std::int64_t lCount);
    void CheckPosition(std::int64_t lPosition) const;
    static std::string DescribeByte(std::uint8_t nValue);

    Bytes arrBytes;
};

} // namespace octavel
