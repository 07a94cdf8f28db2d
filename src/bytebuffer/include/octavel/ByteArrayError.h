#pragma once

#include <octavel/octavel_export.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace octavel {

// A failure of a byte buffer operation: number, source and description.
class OCTAVEL_EXPORT ByteArrayError : public std::runtime_error {
public:
    static constexpr std::uint32_t ErrorNumber = 0x800407D0; // application base + 2000

    explicit ByteArrayError(std::string description, std::string source = "clsByteArray",
                            std::uint32_t number = ErrorNumber);

    std::uint32_t number() const { return m_number; }
    const std::string& source() const { return m_source; }
    const std::string& description() const { return m_description; }

private:
    std::uint32_t m_number;
    std::string m_source;
    std::string m_description;
};

} // namespace octavel
