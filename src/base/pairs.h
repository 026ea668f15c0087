// Ordered (name, value) texts: parameters, headers and the records of the data files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

using Pairs = std::vector<std::pair<std::string, std::string>>;

/// The form fields of a request: absent for a GET, present (even if empty) for a POST.
using Params = std::optional<Pairs>;

/// The value of the first pair with exactly this name.
inline std::optional<std::string> lookup(const Pairs& pairs, std::string_view name) {
    for (const auto& [key, value] : pairs) {
        if (key == name) return value;
    }
    return std::nullopt;
}

/// The pairs of the lists that are present, one list after the other.
inline Pairs concatenate(std::initializer_list<Params> lists) {
    Pairs all;
    for (const Params& list : lists) {
        if (list) all.insert(all.end(), list->begin(), list->end());
    }
    return all;
}

}  // namespace ostrel
