/*
 * Asks the game two things for scripts by blocking raw fetches: a player's number, scraped from
 * the reply to a chat command, and the character pane, whose body is returned as it came.
 */
#include "game/info.h"

#include "base/form.h"
#include "base/pattern.h"
#include "game/api.h"
#include "game/checked_fetch.h"

namespace ostrel {

std::optional<Integer> lookupPlayerId(const std::string& name, const RefType& ref) {
    static const Pattern kPlayerLink(
        R"re(<a target=mainpane href="showplayer.php\?who=([0-9]+)">)re");
    const std::string query =
        queryEncode({{"pwd", getApiInfo(ref).apiPwd()}, {"graf", "/whois " + name}});
    const auto links =
        matchGroups(kPlayerLink, *rawGetUnlogged("/submitnewchat.php?" + query, ref));
    // Two links count as ambiguous even if both lead to the same player, and give no result, just
    // as no link does.
    if (links.size() != 1) return std::nullopt;
    return Integer(links[0][0], 10);
}

std::string fetchCharpane(const RefType& ref) {
    return *rawGetUnlogged("/charpane.php", ref);
}

}  // namespace ostrel
