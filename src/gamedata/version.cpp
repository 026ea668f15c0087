#include "gamedata/version.h"

#include <algorithm>

#include "base/text.h"
#include "core/settings.h"
#include "http/requests.h"

namespace ostrel {
namespace {

constexpr size_t kLongestVersion = 100;

std::string fetch_latest_version_text() {
    return httpGet(clientString, mkuri(kWebEndpoint.value() + "/ostrel/latest-version"));
}

std::string check_version_string(std::string text) {
    constexpr char kNextLine = '\x85';
    std::erase_if(text, [](char c) { return isSpace(c) || c == kNextLine; });
    const auto allowed = [](char c) { return isAlphanumeric(c) || c == '.' || c == '-'; };
    const bool plausible =
        !text.empty() && text.size() <= kLongestVersion && std::ranges::all_of(text, allowed);
    return plausible ? text : "?";
}

}  // namespace

std::string get_current_version() {
    return programVersion;
}

std::string get_latest_version() {
    return check_version_string(fetch_latest_version_text());
}

}  // namespace ostrel
