#pragma once

#include <string>

#include "core/context.h"
#include "http/message.h"

namespace ostrel {

/// What the browser asked for.
struct BrowserRequest {
    Uri uri;      ///< only a path and a query
    Params form;  ///< the decoded body; absent if it was empty

    /// The pairs of the query, and then those of the form.
    Pairs allParams() const { return concatenate({uriQueryParams(uri), form}); }

    /// How the request goes on to the game, whatever method the browser used.
    std::string type() const { return form ? "POST" : "GET"; }

    /// The label of a timed interval: what is being done, and the URI.
    std::string label(const char* doing) const { return doing + uri.text(); }
};

/// Answers a request, given the context that its connection made. What it throws is answered 500.
using RequestHandler = Response (*)(const BrowserRequest&, const RefType&);

}  // namespace ostrel
