/*
 * Resolves a slot's status from a pending refresh, the kept value or a new fetch, in that order.
 * One lock spans it all, so concurrent callers share the result.
 */
#include "game/status_cache.h"

#include "game/api.h"

namespace ostrel {

std::shared_ptr<const ApiStatus> StatusSlot::get(const RefType& ref) {
    const std::lock_guard lock(mutex_);
    // The exchange empties refresh_ before the wait, so a refresh is used once. If it gives null,
    // the next line fetches.
    if (const auto refresh = std::exchange(refresh_, std::nullopt)) status_ = refresh->wait();
    if (!status_) status_ = getStatus(ref);
    return status_;
}

StatusAction getCachedApiStatus(const RefType& ref) {
    return [ref, slot = sessionData(ref).apiStatusCache.get()] { return slot->get(ref); };
}

}  // namespace ostrel
