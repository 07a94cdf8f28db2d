#include <octavel/ByteArrayError.h>

#include <utility>

namespace octavel {

// The base is initialised first, so it copies the description before the member takes it by move.
ByteArrayError::ByteArrayError(std::string description, std::string source, std::uint32_t number)
    : std::runtime_error(description), m_number(number), m_source(std::move(source)),
      m_description(std::move(description)) {}

} // namespace octavel
