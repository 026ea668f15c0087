// The script state of one browser session, as a value. The state/ folder changes and stores it.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/integer.h"

namespace ostrel {

enum class StateKind { Request, Session, Character, Ascension, Day };

/// The kinds that outlive a login: they are copied to the game server and logged with each page.
inline constexpr std::array kLastingKinds = {StateKind::Character, StateKind::Ascension,
                                             StateKind::Day};

/// "request", "session", "character", "ascension" or "day".
std::string_view nameOf(StateKind kind);

/// The kind with exactly that name. Throws InternalError for any other.
StateKind stateKindNamed(std::string_view name);

using StateMap = std::map<std::string, std::string, std::less<>>;

/// One map for each kind. The maps never change and are shared, so a copy is a cheap snapshot.
class StateMaps {
public:
    /// All five empty.
    StateMaps();

    /// Throws InternalError for a map that is unusable.
    const StateMap& operator[](StateKind kind) const;

    /// Absent makes the map unusable: its table held rows that are no names and values.
    void replace(StateKind kind, std::optional<StateMap> map);

private:
    std::array<std::shared_ptr<const StateMap>, 5> maps_;
};

/// What a state was loaded for. When any of it changes, the state is loaded again.
struct SessionKey {
    std::string name;
    Integer ascension;
    Integer day;
    std::optional<std::string> sessionId;

    bool operator==(const SessionKey&) const = default;
};

struct LoadedState {
    SessionKey key;
    StateMaps maps;
};

}  // namespace ostrel
