// What can go wrong between us and the game server.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "base/errors.h"
#include "base/uri.h"

namespace ostrel {

class ConnectionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The server answered with another page than the one asked for.
class UrlMismatchException : public ConnectionException {
public:
    UrlMismatchException(const std::string& mismatchRequested, const Uri& mismatchReceived)
        : ConnectionException("Error loading URL: " + mismatchRequested +
                              ", received: " + mismatchReceived.text()) {}
};

/// The server answered with its login or maintenance page.
class NotLoggedInException : public ConnectionException {
public:
    NotLoggedInException() : ConnectionException("Not logged in") {}
};

/// A reply of the API that is not the JSON it should be.
class ApiPageException : public ConnectionException {
public:
    explicit ApiPageException(const std::string& apiPageText)
        : ConnectionException("Error loading API, page returned: " + apiPageText) {}
};

/// The request got no reply.
class HttpRequestException : public ConnectionException {
public:
    HttpRequestException(const Uri& failedUri, const std::exception_ptr& failureCause)
        : ConnectionException("Network connection error while loading " + failedUri.path +
                              " (exception: " + describe(failureCause) + ")") {}
};

}  // namespace ostrel
