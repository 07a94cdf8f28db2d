/*
 * The description goes both to std::runtime_error, so what() returns it, and to its own member.
 */
#include <netquill/netquill.h>

#include <utility>

namespace netquill {

IPError::IPError(std::uint32_t lNumber, std::string sSource, std::string sDescription)
    : std::runtime_error(sDescription), m_lNumber(lNumber), m_sSource(std::move(sSource)),
      m_sDescription(std::move(sDescription)) {}

} // namespace netquill
