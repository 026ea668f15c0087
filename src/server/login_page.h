#pragma once

#include "server/browser_request.h"

namespace ostrel {

/// Forwards the request's form as a login, over TLS unless its password is empty, and hands the
/// new cookie to the browser. On the way it merges the character's settings from the game server
/// into the state database, and starts compressing the logs of earlier ascensions.
Response handleLogin(const BrowserRequest& request, const RefType& ref);

}  // namespace ostrel
