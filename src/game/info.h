// Two things that scripts ask the game outside the page pipeline. Both wait for the answer.
#pragma once

#include <optional>
#include <string>

#include "core/context.h"

namespace ostrel {

/// Asks the chat "/whois". Absent unless the answer links to exactly one player.
std::optional<Integer> lookupPlayerId(const std::string& name, const RefType& ref);

std::string fetchCharpane(const RefType& ref);

}  // namespace ostrel
