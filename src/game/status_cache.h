// A session caches the game's status in a slot, and gets a new slot with each page that it loads.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "core/context.h"

namespace ostrel {

/// The status between one page and the next. Any thread may call.
class StatusSlot {
public:
    StatusSlot() = default;

    /// For a status that is on its way; the waiter gives null if that fetch fails.
    explicit StatusSlot(Waiter<std::shared_ptr<const ApiStatus>> refresh)
        : refresh_(std::move(refresh)) {}

    /// Fetches the status if the slot is empty, while other callers wait. A failure is thrown and
    /// leaves the slot empty.
    std::shared_ptr<const ApiStatus> get(const RefType& ref);

private:
    std::mutex mutex_;
    std::optional<Waiter<std::shared_ptr<const ApiStatus>>> refresh_;
    std::shared_ptr<const ApiStatus> status_;
};

/// The status getter of every context: an action bound to the session's slot of this moment.
StatusAction getCachedApiStatus(const RefType& ref);

}  // namespace ostrel
