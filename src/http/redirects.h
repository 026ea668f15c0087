// Following redirects, with the cookies that are set on the way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "http/requests.h"

namespace ostrel {

/// How many more redirects one fetch may follow.
class RedirectBudget {
public:
    /// The budget after one more. Throws when it is used up.
    RedirectBudget spendOne() const;

private:
    int left_ = 20;
};

/// Sends the request and follows its redirects, each on a new connection, unless `noFollow`.
/// Returns the last reply, with the "Set-Cookie" headers of the redirects in front of its own.
HttpReply doRequest(const Uri& uri, const Params& params, ConnectionData data, bool noFollow,
                    RedirectBudget budget = {});

inline bool isRedirect(const HttpReply& reply) {
    return reply.code / 100 == 3;
}

/// The "Location" of a redirect. Throws InternalError if it has none.
std::string redirectLocation(const HttpReply& reply);

/// A location that is no URI is printed after `consoleText`, and tried again with "+" for blanks.
Uri parseRedirectLocation(const std::string& location, std::string_view consoleText);

/// The first cookie that the reply sets, without its attributes; it is announced after
/// `consoleText`.
std::optional<std::string> cookieSetBy(const HttpReply& reply, std::string_view consoleText);

}  // namespace ostrel
