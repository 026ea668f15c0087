#pragma once

#include "server/browser_request.h"

namespace ostrel {

/// Answers everything but chat: the custom pages, the login, and the game's pages. Calls must not
/// overlap.
Response handleRequest(const BrowserRequest& request, const RefType& connectionRef);

}  // namespace ostrel
