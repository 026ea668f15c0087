// HTTP messages. Headers keep their order; on reading, the common names get their usual spelling
// ("Set-Cookie", "Location"), so that an exact lookup finds them.
#pragma once

#include <string>

#include "base/either.h"
#include "base/pairs.h"
#include "base/uri.h"

namespace ostrel {

struct Request {
    Uri uri;
    std::string method;
    Pairs headers;
    std::string body;
};

struct Response {
    int code = 0;
    std::string reason;
    Pairs headers;
    std::string body;
};

/// What is wrong with the peer's HTTP. A connection that gave one must not be read again.
struct FramingError {
    enum Kind { ErrorReset, ErrorClosed, ErrorParse, ErrorMisc };

    Kind kind = ErrorClosed;
    std::string text;  ///< for ErrorParse and ErrorMisc
};

void appendPrinted(std::string& out, const FramingError& error, Position position);

template <class T>
using Framed = Either<FramingError, T>;

/// The headers whose name is one of these, in their order.
Pairs headersNamed(Pairs headers, std::initializer_list<std::string_view> names);

}  // namespace ostrel
