// The game's JSON API. What reads the status reads the context's cached one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/settings.h"

namespace ostrel {

/// How we sign requests to the API and the action bar, as a form field and inside a query.
inline const std::string kClientTag = "ostrel " + programVersion + " by Pavrin";
inline const std::string kClientQuery = "for=ostrel+" + programVersion + "+by+Pavrin&format=json";

/// The fields of one status. Each is decoded when it is read, so a broken one throws InternalError
/// only at those who want it.
class ApiInfo {
public:
    explicit ApiInfo(std::shared_ptr<const ApiStatus> status) : status_(std::move(status)) {}

    std::string apiName() const { return text("name"); }
    Integer apiTurnsPlayed() const { return number("turnsplayed"); }
    /// The number of the current ascension; the game counts those that are over.
    Integer apiAscension() const { return number("ascensions") + 1; }
    Integer apiDaysThisRun() const { return number("daysthisrun"); }
    /// The token that the game wants in forms.
    std::string apiPwd() const { return text("pwd"); }

private:
    const Json* field(const std::string& name) const;
    std::string text(const std::string& name) const;
    Integer number(const std::string& name) const;

    std::shared_ptr<const ApiStatus> status_;
};

/// Fetches the status anew. A reply that is no JSON object is printed, and is an ApiPageException.
std::shared_ptr<const ApiStatus> getStatus(const RefType& ref);

/// Starts getStatus without waiting. A ConnectionException is printed on the console, any other
/// failure on standard error; either gives null, and so a fetch anew by whoever reads the slot.
Waiter<std::shared_ptr<const ApiStatus>> refreshStatus(const RefType& ref);

inline ApiInfo getApiInfo(const RefType& ref) {
    return ApiInfo(apiStatusText(ref));
}

// Members of the status, never null.
std::shared_ptr<const Json> getCharStatusObj(const RefType& ref);
std::shared_ptr<const JsonObject> getInventoryObj(const RefType& ref);

/// (item number, count), in the order of the reply.
std::vector<std::pair<Integer, Integer>> getInventoryCounts(const RefType& ref);

/// Asks for one item's description now. The action waits for it and decodes it.
std::function<Json()> getItemInfo(int itemId, const RefType& ref);

}  // namespace ostrel
