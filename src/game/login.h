// Passing the browser's login form on to the game, on a connection of its own. No cookie is sent,
// whatever the connection data hold. The reply keeps only its "Location" and "Set-Cookie" headers.
// Both announce the login on the console, and pass on any failure of the request.
#pragma once

#include "http/requests.h"

namespace ostrel {

/// Over plain HTTP, following redirects.
HttpReply postLogin(const Uri& uri, const Pairs& form, ConnectionData data);

/// Over TLS, in one request.
HttpReply postHttpsLogin(const Uri& uri, const Pairs& form, ConnectionData data);

}  // namespace ostrel
