/*
 * Changes state by copying and swapping: a new LoadedState replaces the old one, so a reader keeps
 * a consistent snapshot without taking stateChangeOrder.
 */
#include "state/store.h"

#include "state/server_copy.h"
#include "state/tables.h"

namespace ostrel {
namespace {

void change(const RefType& ref, StateKind kind, const std::string& name,
            const std::optional<std::string>& value) {
    {
        // Without the lock two changes could copy the same state, and the later swap would lose
        // the earlier value. Queuing the row inside it keeps the table's order that of memory.
        const std::lock_guard inOrder(sessionData(ref).stateChangeOrder);
        auto state = std::make_shared<LoadedState>(*currentState(ref));
        StateMap map = state->maps[kind];
        if (value) {
            map[name] = *value;
        } else {
            map.erase(name);
        }
        state->maps.replace(kind, std::move(map));
        stateRef(ref).exchange(std::move(state));
        queueRowChange(ref, kind, name, value);
    }
    // Called after the lock is released, so an upload does not hold up other changes.
    stateChanged(ref, kind, name);
}

}  // namespace

std::optional<std::string> getState(const RefType& ref, StateKind kind, std::string_view name) {
    const auto state = currentState(ref);
    const StateMap& map = state->maps[kind];
    const auto found = map.find(name);
    return found == map.end() ? std::nullopt : std::optional(found->second);
}

void setState(const RefType& ref, StateKind kind, const std::string& name,
              const std::string& value) {
    change(ref, kind, name, value);
}

void unsetState(const RefType& ref, StateKind kind, const std::string& name) {
    change(ref, kind, name, std::nullopt);
}

void uglyhack_resetFightState(const RefType& ref) {
    const auto state = currentState(ref);
    // Walks the snapshot held by `state`; each unsetState swaps in another one, so the erasing
    // does not disturb this loop.
    for (const auto& entry : state->maps[StateKind::Day]) {
        if (entry.first.starts_with(kFightPrefix)) unsetState(ref, StateKind::Day, entry.first);
    }
}

}  // namespace ostrel
