// The proxy's own pages.
#pragma once

#include <optional>

#include "server/browser_request.h"

namespace ostrel {

/// Absent if the request is for none of them. A custom page runs only with the state loaded, and
/// only if the request's "pwd" is the game session's, so that no other site can make it run.
/// Without state, the path is fetched from the game instead. An unknown settings action, or a
/// state kind that does not exist, is thrown as InternalError; changes made before it stay.
std::optional<Response> handleCustomPage(const BrowserRequest& request, const RefType& ref);

}  // namespace ostrel
