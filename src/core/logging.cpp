#include "core/logging.h"

#include "base/printed.h"
#include "base/secrets.h"

namespace ostrel {
namespace {

// Any field of a login form may be a secret, which only its destination can tell.
Params maskLoginForm(const Uri& url, Params params) {
    if (params && url.path.ends_with("login.php")) {
        for (auto& field : *params) field.second = kMask;
    }
    return params;
}

void logRetrieval(const RefType& ref, const std::string& shownUrl, const Params& shownParams) {
    log_to_handle(ref, &GlobalRefStuff::filesDownloadedHandle,
                  shownUrl + "  " + printed(shownParams));
}

}  // namespace

void write_log_action(const RefType& ref, LogAction action) {
    if (LogQueue* channel = ref.logRefStuff.logChannel) channel->push(std::move(action));
}

void log_to_handle(const RefType& ref, File GlobalRefStuff::*handle, std::string line) {
    write_log_action(ref, {&(ref.globalRefStuff->*handle), std::move(line)});
}

void log_timing_line(const RefType& ref, std::string line) {
    log_to_handle(ref, &GlobalRefStuff::timingLogHandle, std::move(line));
}

void log_url_time(const RefType& ref, std::string_view label, const Uri& url) {
    log_timing_line(ref, fmt::format("{}: {}", label, url.text()));
}

void log_lua_line(const RefType& ref, std::string_view label, Duration elapsed) {
    log_to_handle(ref, &GlobalRefStuff::luaLogHandle,
                  fmt::format("[{:>8}ms] {}", formatMilliseconds(elapsed), label));
}

void log_file_retrieval(const RefType& ref, const Uri& url, const Params& params) {
    logRetrieval(ref, url.text(), maskLoginForm(url, params));
}

void log_browser_request(const RefType& ref, const Uri& url, const Params& params) {
    logRetrieval(ref, printed("proxy:" + url.text()), maskLoginForm(url, params));
}

void log_http_line(const RefType& ref, const Uri& url, const Params& params, Duration elapsed) {
    std::string line = fmt::format("[{:<35}] [{:>8}ms] {}", printed(utcNow()),
                                   formatMilliseconds(elapsed), url.text());
    if (params) line += ' ' + printed(*maskLoginForm(url, params));
    ref.logRefStuff.mainLogChannel->push({&ref.globalRefStuff->httpLogHandle, std::move(line)});
}

namespace detail {

Interval::Interval(const RefType& ref, std::string_view label)
    : ref_(ref), label_(label), start_(utcNow()), depth_(refIntervalDepth(ref)++) {
    log_timing_line(ref_, line(start_, ">] "));
}

Interval::~Interval() {
    if (open_) --refIntervalDepth(ref_);
}

void Interval::closeWithEndLine() {
    --refIntervalDepth(ref_);
    open_ = false;
    const UtcTime end = utcNow();
    std::string text = line(end, "<] ");
    text += fmt::format(" ({:>7}ms)", formatMilliseconds(end - start_));
    log_timing_line(ref_, std::move(text));
}

std::string Interval::line(UtcTime time, std::string_view arrow) const {
    constexpr size_t kMarksColumn = 39;
    constexpr size_t kRoomForDuration = 12;
    std::string text;
    text.reserve(kMarksColumn + depth_ + arrow.size() + label_.size() + kRoomForDuration);
    appendPrinted(text += "  [", time, Position::Alone);
    text.resize(kMarksColumn, ' ');
    text.append(depth_, ':').append(arrow).append(label_);
    return text;
}

}  // namespace detail
}  // namespace ostrel
