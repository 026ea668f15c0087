#pragma once

#include <stdexcept>

namespace ostrel {

class UserInterrupt : public std::runtime_error {
public:
    UserInterrupt() : std::runtime_error("user interrupt") {}
};

/// From now on, the first SIGINT or SIGTERM only makes the returned descriptor readable. A second
/// one ends the process at once. Call it once.
int catchInterrupts();

}  // namespace ostrel
