#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace ostrel {

/// The variable's value at this moment. Set to the empty text is not the same as unset.
inline std::optional<std::string> getEnvVar(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace ostrel
