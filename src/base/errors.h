// The kinds of failure. Each is an exception whose what() is the text that users see.
#pragma once

#include <cerrno>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrel {

/// A failure of input or output.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A failed system call: "<operation>: <the system's text>".
class SystemError : public IoError {
public:
    explicit SystemError(std::string_view operation, int code = errno);
    /// For a call on a file or an address: "<operation> <subject>: <the system's text>".
    SystemError(std::string_view operation, std::string_view subject, int code = errno);

    int code() const { return code_; }

private:
    int code_;
};

/// A refusal with a plain message: "user error (<message>)". Scripts match on this form.
class UserError : public IoError {
public:
    explicit UserError(std::string_view message);
};

/// Bad data or an impossible state: `InternalError "<message, escaped>"`.
class InternalError : public std::runtime_error {
public:
    explicit InternalError(std::string_view internalMessage);
};

/// A value that had to be there is not: a URL or a setting that does not parse.
class MissingValue : public std::runtime_error {
public:
    MissingValue() : std::runtime_error("Maybe.fromJust: Nothing") {}
};

/// The text of a captured failure.
std::string describe(const std::exception_ptr& failure);

}  // namespace ostrel
