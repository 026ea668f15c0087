// Two things that scripts ask the game outside the page pipeline. Both wait for the answer, and
// pass on the failures of the status and of the fetch, such as NotLoggedInException.
#pragma once

#include <optional>
#include <string>

#include "core/context.h"

namespace ostrel {

/// Asks the chat "/whois". Absent unless the answer links to exactly one player.
std::optional<Integer> lookupPlayerId(const std::string& name, const RefType& ref);

std::string fetchCharpane(const RefType& ref);

}  // namespace ostrel
