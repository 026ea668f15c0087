// The lines of the four text logs. Every function only queues, and may be called on any thread.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "base/console.h"
#include "core/context.h"

namespace ostrel {

/// Queues on the context's own channel, which for chat and icon requests drops the line.
void write_log_action(const RefType& ref, LogAction action);
void log_to_handle(const RefType& ref, File GlobalRefStuff::*handle, std::string line);

void log_timing_line(const RefType& ref, std::string line);
void log_url_time(const RefType& ref, std::string_view label, const Uri& url);
void log_lua_line(const RefType& ref, std::string_view label, Duration elapsed = {});

/// A line of files-downloaded.txt, for a fetch and for a request of the browser.
void log_file_retrieval(const RefType& ref, const Uri& url, const Params& params);
void log_browser_request(const RefType& ref, const Uri& url, const Params& params);

/// A line of http-log.txt. It is written for every context, chat included.
void log_http_line(const RefType& ref, const Uri& url, const Params& params, Duration elapsed);

namespace detail {

template <class Action, class OnSuccess>
auto runThen(Action&& action, OnSuccess onSuccess) {
    if constexpr (std::is_void_v<std::invoke_result_t<Action>>) {
        action();
        onSuccess();
    } else {
        auto result = action();
        onSuccess();
        return result;
    }
}

template <class Action>
auto printingFailure(std::string_view prefix, std::string_view label, Action&& action) {
    try {
        return action();
    } catch (const std::exception& failure) {
        printLine("{}{} exception: {}", prefix, label, failure.what());
        throw;
    }
}

// Counts as open in the server's interval depth until it is closed or destroyed.
class Interval {
public:
    Interval(const RefType& ref, std::string_view label);
    Interval(const Interval&) = delete;
    ~Interval();

    /// Leaves the depth first, so that an interval that starts meanwhile is not counted inside.
    void closeWithEndLine();

private:
    std::string line(UtcTime time, std::string_view arrow) const;

    const RefType& ref_;
    std::string_view label_;
    UtcTime start_;
    int depth_;
    bool open_ = true;
};

}  // namespace detail

/// Runs the action; if it succeeds, lua-log.txt gets the time that it took.
template <class Action>
auto time_action(const RefType& ref, std::string_view label, Action&& action) {
    const UtcTime start = utcNow();
    return detail::runThen(action, [&] { log_lua_line(ref, label, utcNow() - start); });
}

/// Runs the action between a start line and an end line of timing-log.txt. A failure is printed
/// in place of the end line, and passed on.
template <class Action>
auto log_time_interval(const RefType& ref, std::string_view label, Action&& action) {
    detail::Interval interval(ref, label);
    return detail::runThen([&] { return detail::printingFailure("log:", label, action); },
                           [&] { interval.closeWithEndLine(); });
}

/// Runs a step of an HTTP exchange. A failure is printed, and passed on.
template <class Action>
auto log_http(std::string_view label, Action&& action) {
    return detail::printingFailure("log_http:", label, action);
}

}  // namespace ostrel
