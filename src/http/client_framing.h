// HTTP/1.1 as a client writes and reads it. Bad HTTP is returned; a failure of the connection
// itself, such as its end in the middle of a response, is thrown.
#pragma once

#include <string>

#include "http/connection.h"
#include "http/message.h"

namespace ostrel {

/// A request that gets this status is sent again, at most kMaxRetries times.
inline constexpr int kExpectationFailed = 417;
inline constexpr int kMaxRetries = 3;
FramingError tooManyRetries();

/// Head and body, to be sent in one write.
std::string requestText(const Request& request);

/// The next status line and its headers, as a response without a body.
Framed<Response> getResponseHead(ConnFunctionsBundle& conn);

/// Completes the response that `head` begins: passes over interim responses, and reads the body.
/// Nothing beyond the response is consumed.
Framed<Response> readResponse(ConnFunctionsBundle& conn, Framed<Response> head,
                              const Request& request);

/// Whether no further response can follow this one on its connection.
bool endsConnection(const Response& response, const Request& request);

}  // namespace ostrel
