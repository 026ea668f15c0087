#include "core/session_id.h"

#include "base/md5.h"
#include "base/pattern.h"

namespace ostrel {

std::optional<std::string> sessionIdHash(const std::optional<std::string>& cookieHeader) {
    static const Pattern kSessionCookie("PHPSESSID=([0-9a-z]+)");
    if (!cookieHeader) return std::nullopt;
    const auto matches = matchGroups(kSessionCookie, *cookieHeader);
    if (matches.size() != 1) return std::nullopt;
    return md5hex(matches[0][0]);
}

}  // namespace ostrel
