#include "base/errors.h"

#include <fmt/core.h>

#include <system_error>

#include "base/printed.h"

namespace ostrel {

SystemError::SystemError(std::string_view operation, int code)
    : IoError(fmt::format("{}: {}", operation, std::generic_category().message(code))),
      code_(code) {}

SystemError::SystemError(std::string_view operation, std::string_view subject, int code)
    : SystemError(fmt::format("{} {}", operation, subject), code) {}

UserError::UserError(std::string_view message) : IoError(fmt::format("user error ({})", message)) {}

InternalError::InternalError(std::string_view internalMessage)
    : std::runtime_error("InternalError " + printed(internalMessage)) {}

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace ostrel
