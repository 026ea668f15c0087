#pragma once

#include "server/browser_request.h"

namespace ostrel {

/// Forwards the request's form as a login, over TLS unless its password is empty, and hands the
/// new cookie to the browser. On the way it merges the character's settings from the game server
/// into the state database, and starts compressing the logs of earlier ascensions.
///
/// A login that the game answers without a cookie is shown through printer.lua. Once there is a
/// cookie, a failure to read the new character is printed and answered with a redirect that only
/// hands the browser its cookie. A failure of the post itself is thrown. Runs on the page worker.
Response handleLogin(const BrowserRequest& request, const RefType& ref);

}  // namespace ostrel
