// The character, ascension and day maps follow the player to another computer as one member of
// the game's action bar, a JSON document that the game keeps for each account. The game's own
// members are carried over untouched. All of this waits for the game server, and needs a context
// whose state is loaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/context.h"

namespace ostrel {

/// The copy, labelled with the character, ascension and day that its maps were loaded for.
Json makeStateJSON(const RefType& ref);

/// Puts the copy into the action bar, and returns the text that was posted.
std::string uploadState(const RefType& ref);

/// Records the turn of this change, by which an older copy is known later; then uploads, if the
/// changed value is one that is copied.
void stateChanged(const RefType& ref, StateKind kind, std::string_view name);

/// loadStateJSON of the copy on the server; absent if there is none.
std::optional<std::string> fetchServerState(const RefType& ref);

/// Unless the copy is older than the last local change, takes from it the maps that are of this
/// character, this ascension and this day; then stores the state. Returns a printed list of what
/// was taken. A damaged copy throws, and changes nothing.
std::string loadStateJSON(const RefType& ref, const Json& copy);

/// Rewrites the three tables from memory, all or none, and waits for the commit.
void storeLoadedSettings(const RefType& ref);

}  // namespace ostrel
