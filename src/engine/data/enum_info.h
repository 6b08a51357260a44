#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// Names and values of an enumeration, so data files may use either.
struct EnumInfo {
    const char* typeName;
    std::vector<std::pair<const char*, int>> values;

    const char* nameOf(int value) const {
        for (const auto& [n, v] : values)
            if (v == value) return n;
        return nullptr;
    }
    bool valueOf(std::string_view name, int& out) const {
        for (const auto& [n, v] : values)
            if (name == n) {
                out = v;
                return true;
            }
        return false;
    }
};

// Declares the name table of an enumeration for data files. Found by argument-dependent
// lookup, so it must be used in the enumeration's own namespace:
//   QM_ENUM_INFO(RotateMethod, {"FromCenter", 0}, {"FromBottom", 1}, {"FromTop", 2})
#define QM_ENUM_INFO(EnumType, ...)                                               \
    inline const ::qm::EnumInfo& qmEnumInfo(EnumType*) {                          \
        static const ::qm::EnumInfo info{#EnumType, {__VA_ARGS__}};               \
        return info;                                                              \
    }

}  // namespace qm
