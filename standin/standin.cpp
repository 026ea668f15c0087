/*
 * Sends each request through a chain: an override for its path, then the fixed sites, then the
 * game, which answers whatever is left. Requests are recorded before that, for tests to look at or
 * wait for. The mutex guards the records and overrides but is released before an answer is made,
 * so an override may block or call back into this object.
 */
#include "standin/standin.h"

#include <algorithm>

#include "standin/sites.h"

namespace standin {

StandIn::StandIn(const ServerOptions& options)
    : server_([this](const Request& request) { return answer(request); }, options) {}

std::string StandIn::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

Pairs StandIn::settings() const {
    Pairs all = siteSettings(url(""));
    all.emplace_back("OSTREL_SERVER", url());
    return all;
}

void StandIn::on(const std::string& path, Override override) {
    const std::lock_guard lock(mutex_);
    overrides_[path] = std::move(override);
}

void StandIn::on(const std::string& path, const Reply& reply) {
    on(path, [reply](const Request&) { return reply; });
}

std::vector<Request> StandIn::requests(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    std::vector<Request> found = requests_;
    // Works on a copy, and an empty path keeps everything.
    std::erase_if(found, [&](const Request& seen) { return !path.empty() && seen.path != path; });
    return found;
}

void StandIn::awaitRequest(const std::string& path) const {
    std::unique_lock lock(mutex_);
    // A request from before the call counts too. One that comes after stopRecording() is not
    // recorded and so cannot end the wait.
    received_.wait(lock, [&] { return std::ranges::count(requests_, path, &Request::path) > 0; });
}

void StandIn::stopRecording() {
    const std::lock_guard lock(mutex_);
    recording_ = false;
}

Reply StandIn::answer(const Request& request) {
    std::unique_lock lock(mutex_);
    if (recording_) requests_.push_back(request);
    const auto found = overrides_.find(request.path);
    // A copy, because another thread may replace the entry while this one runs. A null override
    // ends up like a missing one.
    const Override override = found == overrides_.end() ? nullptr : found->second;
    lock.unlock();
    // Comes before the override is called, so awaitRequest() returns even while the override
    // blocks.
    received_.notify_all();

    if (override) {
        if (auto reply = override(request)) return std::move(*reply);
    }
    if (auto reply = answerAsSite(request)) return std::move(*reply);
    return game_.answer(request);
}

}  // namespace standin
