#include "game/api.h"

#include "base/console.h"
#include "base/printed_reader.h"
#include "core/connection_errors.h"
#include "game/checked_fetch.h"

namespace ostrel {
namespace {

const std::string kStatusUrl = "/api.php?what=status,inventory&" + kClientQuery;

[[noreturn]] void rejectReply(std::string_view what, const std::string& text) {
    printLine("API {} returned:\n  ===\n\n{}\n\n  ===\n\n", what, text);
    throw ApiPageException(text);
}

std::shared_ptr<const ApiStatus> parseStatus(const std::string& text) {
    auto json = parseJson(text);
    if (!json || !json->as<JsonObject>()) rejectReply("status,inventory", text);
    return std::make_shared<const ApiStatus>(ApiStatus{text, std::move(*json)});
}

const JsonObject& objectMember(const ApiStatus& status, const std::string& name) {
    const Json* member = status.json.find(name);
    const auto* object = member ? member->as<JsonObject>() : nullptr;
    if (!object) throw UserError("the API status has no object named " + name);
    return *object;
}

Integer inventoryCount(const Json& count) {
    if (const auto* number = count.as<JsonNumber>()) return number->rounded();
    if (const auto* text = count.as<std::string>()) return read_e<Integer>(*text, "Integer");
    throw UserError("an inventory count is neither a number nor a string");
}

}  // namespace

const Json* ApiInfo::field(const std::string& name) const {
    objectMember(*status_, "status");
    return status_->json.find("status")->find(name);
}

std::string ApiInfo::text(const std::string& name) const {
    const Json* member = field(name);
    if (!member || !member->as<std::string>()) {
        throw InternalError("Error parsing API text " + name);
    }
    return *member->as<std::string>();
}

Integer ApiInfo::number(const std::string& name) const {
    if (const Json* member = field(name)) {
        if (member->as<std::nullptr_t>()) return 0;
        if (const auto* exact = member->as<JsonNumber>()) return exact->rounded();
        if (const auto* digits = member->as<std::string>()) {
            if (auto parsed = tryRead<Integer>(*digits)) return std::move(*parsed);
        }
    }
    throw InternalError("Error parsing API number " + name);
}

std::shared_ptr<const ApiStatus> getStatus(const RefType& ref) {
    return parseStatus(*rawGetUnlogged(kStatusUrl, ref));
}

Waiter<std::shared_ptr<const ApiStatus>> refreshStatus(const RefType& ref) {
    static const Uri kStatusUri = mkuri(kStatusUrl);
    return refFetchPiped(ref, kStatusUri, std::nullopt, false)
        .then([](const Waiter<RawPage>& reply) -> std::shared_ptr<const ApiStatus> {
            try {
                return parseStatus(*checkFetchedUrl(kStatusUrl, reply.wait()));
            } catch (const ConnectionException& failure) {
                printLine("status retrieval connection error: {}", failure.what());
            } catch (const std::exception& failure) {
                // The console line speaks of connections only; the rest is reported as a fault.
                printError("status after a page: {}", failure.what());
            }
            return nullptr;
        });
}

std::shared_ptr<const Json> getCharStatusObj(const RefType& ref) {
    const auto status = apiStatusText(ref);
    const Json* member = status->json.find("status");
    if (!member) throw UserError("the API status has no member named status");
    return {status, member};
}

std::shared_ptr<const JsonObject> getInventoryObj(const RefType& ref) {
    const auto status = apiStatusText(ref);
    return {status, &objectMember(*status, "inventory")};
}

std::vector<std::pair<Integer, Integer>> getInventoryCounts(const RefType& ref) {
    const auto inventory = getInventoryObj(ref);
    std::vector<std::pair<Integer, Integer>> counts;
    for (const auto& [item, count] : *inventory) {
        counts.emplace_back(read_e<Integer>(item, "Integer"), inventoryCount(count));
    }
    return counts;
}

std::function<Json()> getItemInfo(int itemId, const RefType& ref) {
    const std::string url = fmt::format("/api.php?what=item&{}&id={}", kClientQuery, itemId);
    return [reply = rawGetUnloggedAsync(url, ref)] {
        const SharedText text = reply();
        auto json = parseJson(*text);
        if (!json) rejectReply("item", *text);
        return std::move(*json);
    };
}

}  // namespace ostrel
