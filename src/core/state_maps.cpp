#include "core/state_maps.h"

#include <algorithm>

#include "base/errors.h"

namespace ostrel {
namespace {

constexpr std::array<std::string_view, 5> kKindNames = {"request", "session", "character",
                                                        "ascension", "day"};

}  // namespace

std::string_view nameOf(StateKind kind) {
    return kKindNames[static_cast<size_t>(kind)];
}

StateKind stateKindNamed(std::string_view name) {
    const auto* found = std::ranges::find(kKindNames, name);
    if (found == kKindNames.end()) {
        throw InternalError("Invalid state table type: " + std::string(name));
    }
    return static_cast<StateKind>(found - kKindNames.begin());
}

StateMaps::StateMaps() {
    maps_.fill(std::make_shared<const StateMap>());
}

const StateMap& StateMaps::operator[](StateKind kind) const {
    const auto& map = maps_[static_cast<size_t>(kind)];
    if (!map) throw InternalError("Error loading state from database");
    return *map;
}

void StateMaps::replace(StateKind kind, std::optional<StateMap> map) {
    maps_[static_cast<size_t>(kind)] =
        map ? std::make_shared<const StateMap>(std::move(*map)) : nullptr;
}

}  // namespace ostrel
