// HTTP/1.1 as the browser's server reads and writes it.
#pragma once

#include <span>
#include <string>

#include "http/connection.h"
#include "http/message.h"

namespace ostrel {

inline constexpr size_t kMaxRequestBodySize = 64 * 1024 * 1024;

/// One request with its whole body. Bad HTTP and a browser that hung up are returned; other
/// failures of the connection are thrown.
Framed<Request> receiveHTTP(ConnFunctionsBundle& conn);

/// The request line and the header lines, as a request without a body.
Framed<Request> parseRequestHead(std::span<const std::string> lines);

/// Sends the response as it is, in one write. No header is added, not even a length.
void writeResponse(ConnFunctionsBundle& conn, const Response& response);

}  // namespace ostrel
