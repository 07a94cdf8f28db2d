#pragma once

#include <netquill/clsIP.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace netquill {

class clsSubnet;

// Any number type; characters and Booleans are left out so that they don't pass
// as numbers by accident.
template <typename T>
concept VariantNumber =
    std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
    !std::is_same_v<T, char32_t>;

// An argument that may be an address, a text or a number, as taken by
// clsSubnet::Build: subnet.Build("10.1.2.3", 8), Build(ip, "255.255.0.0").
class NETQUILL_EXPORT Variant {
public:
    Variant(const clsIP& objIP) : m_vntValue(objIP) {}
    Variant(std::string sText) : m_vntValue(std::move(sText)) {}
    Variant(std::string_view sText) : m_vntValue(std::string(sText)) {}
    Variant(const char* sText) : m_vntValue(std::string(sText ? sText : "")) {}

    template <VariantNumber T> Variant(T nNumber) {
        if constexpr (std::is_floating_point_v<T>)
            m_vntValue = static_cast<double>(nNumber);
        else if constexpr (std::is_signed_v<T>)
            m_vntValue = static_cast<std::int64_t>(nNumber);
        else
            m_vntValue = static_cast<std::uint64_t>(nNumber);
    }

private:
    friend class clsSubnet;

    std::variant<clsIP, std::string, std::int64_t, std::uint64_t, double> m_vntValue;
};

} // namespace netquill
