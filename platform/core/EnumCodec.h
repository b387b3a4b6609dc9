#pragma once
// NamedEnumCodec: a FieldCodec for the UI's small enums that reads either a
// name ("radial360") or the number, and writes the name, so scene files stay
// readable. Specialise FieldCodec<E> by deriving from it.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/FieldCodec.h"

namespace vt::detail {

template <class E, size_t N> struct NamedEnumCodec {
    using Names = std::array<std::pair<E, std::string_view>, N>;

    static nlohmann::json write(E v, const Names& names) {
        for (const auto& [value, name] : names)
            if (value == v) return std::string(name);
        return static_cast<long long>(v);
    }
    static void read(const nlohmann::json& j, E& v, const Names& names, const char* what) {
        if (j.is_string()) {
            const std::string text = j.get<std::string>();
            for (const auto& [value, name] : names)
                if (name == text) {
                    v = value;
                    return;
                }
        } else if (j.is_number_integer()) {
            const long long n = j.get<long long>();
            for (const auto& [value, name] : names)
                if (static_cast<long long>(value) == n) {
                    v = value;
                    return;
                }
        }
        std::string expected = std::string(what) + " (";
        for (size_t i = 0; i < N; ++i) expected += (i ? ", " : "") + std::string(names[i].second);
        wrongType((expected + ")").c_str(), j);
    }
};

}  // namespace vt::detail
