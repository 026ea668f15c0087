/*
 * Carries the character, ascension and day maps to and from one member of the game's action bar.
 * An upload fetches the bar, swaps that member and posts the whole document back. A load checks
 * the layout and the turn count, takes the maps whose labels match, and then rewrites the tables.
 * Uploads take turns through stateUploadOrder, while a load holds stateChangeOrder, the lock that
 * local changes also take.
 */
#include "state/server_copy.h"

#include <algorithm>

#include "base/console.h"
#include "base/errors.h"
#include "base/printed_reader.h"
#include "game/api.h"
#include "game/checked_fetch.h"
#include "state/store.h"
#include "state/tables.h"

namespace ostrel {
namespace {

const std::string kMember = "ostrel state";
const std::string kLastChange = "turnsplayed last state change";

Json fetchActionBar(const RefType& ref) {
    auto bar = parseJson(*rawGet("/actionbar.php?action=fetch&" + kClientQuery, ref));
    // Thrown before uploadState has posted anything, so a reply that cannot be read never replaces
    // the player's bar.
    if (!bar || !bar->as<JsonObject>()) throw InternalError("The action bar is not a JSON object");
    return std::move(*bar);
}

std::string dayLabel(const SessionKey& key) {
    // Day 3 of ascension 12 gives "12-3".
    return key.ascension.get_str() + '-' + key.day.get_str();
}

// A copy that came from the server: an object of objects of strings.
class ReceivedCopy {
public:
    // Checks every leaf up front, which lets text() dereference the string without a test. Only a
    // reference is kept, so the Json must outlive this object.
    explicit ReceivedCopy(const Json& json) : json_(json) {
        const auto isText = [](const Json& leaf) { return leaf.as<std::string>() != nullptr; };
        if (!isObjectOf(json, [&](const Json& section) { return isObjectOf(section, isText); })) {
            throw InternalError("The state on the server has an unknown layout");
        }
    }

    bool has(std::string_view section) const { return json_.find(section) != nullptr; }

    const std::string& text(std::string_view section, std::string_view name) const {
        // A missing section and a missing name fail alike; the section is looked up first so that
        // no null pointer is followed.
        const Json* leaf = has(section) ? json_.find(section)->find(name) : nullptr;
        if (!leaf) fail(section, name);
        return *leaf->as<std::string>();
    }

    template <class T>
    T read(std::string_view section, std::string_view name) const {
        // Numbers and maps travel as printed text inside JSON strings, and are parsed back here.
        auto value = tryRead<T>(text(section, name));
        if (!value) fail(section, name);
        return std::move(*value);
    }

private:
    template <class Test>
    static bool isObjectOf(const Json& json, Test test) {
        const auto* object = json.as<JsonObject>();
        // True for an empty object as well, so {} passes the layout check; isRecent then turns it
        // down for want of a timestamp.
        return object && std::ranges::all_of(*object, test, &JsonObject::value_type::second);
    }

    [[noreturn]] static void fail(std::string_view section, std::string_view name) {
        throw InternalError(
            fmt::format("The state on the server has no readable {} in {}", name, section));
    }

    const Json& json_;
};

bool isRecent(const ReceivedCopy& copy, const std::optional<std::string>& lastChange) {
    if (!copy.has("timestamp")) {
        printLine("no turnsplayed timestamp for server settings");
        return false;
    }
    const auto turns = copy.read<Integer>("timestamp", "turnsplayed");
    const auto localTurns = tryRead<Integer>(lastChange.value_or(""));
    // With 500 local turns a copy from turn 500 or 501 is recent, and one from 499 is old.
    // Equality must pass, since a change and its own upload normally carry the same count. Without
    // a readable local count the copy passes.
    const bool recent = !localTurns || turns >= *localTurns;
    printLine("server settings are {} {}", recent ? "recent" : "old",
              printed(std::pair(turns, lastChange)));
    return recent;
}

// Returns the names of what was taken.
std::vector<std::string> takeMatchingMaps(const ReceivedCopy& copy, LoadedState& state) {
    const auto take = [&](StateKind kind) {
        // Replaces the whole map and merges nothing: a local entry that the copy lacks is gone.
        state.maps.replace(kind, copy.read<StateMap>(nameOf(kind), "state"));
    };

    printLine("loading character state");
    // The labels are tested from the widest to the narrowest, and the first mismatch ends the
    // taking. If the copy says "12-3" and the player is on day 4 of ascension 12, the character
    // and ascension maps are taken and the day map stays local.
    if (copy.text("character", "name") != state.key.name) return {"Nothing"};

    printLine("loading ascension state");
    take(StateKind::Character);
    const auto ascension = tryRead<Integer>(copy.text("ascension", "ascension"));
    if (!ascension || *ascension != state.key.ascension) return {"account", "skills"};

    printLine("loading day state");
    take(StateKind::Ascension);
    if (copy.text("day", "ascension-day") != dayLabel(state.key)) {
        return {"account", "skills", "ascension flags"};
    }

    take(StateKind::Day);
    return {"account", "skills", "ascension flags", "day flags"};
}

}  // namespace

Json makeStateJSON(const RefType& ref) {
    const std::string turns = getApiInfo(ref).apiTurnsPlayed().get_str();
    // Labels and maps all come from this one snapshot, so a change made meanwhile cannot pair a
    // map with another state's label.
    const auto state = currentState(ref);
    const auto section = [&](StateKind kind, const char* label, const std::string& value) {
        // The printed map is stored as a string, which keeps to the layout that ReceivedCopy
        // demands. The day section might read {"ascension-day": "12-3", "state": "..."}.
        return JsonObject::value_type(
            nameOf(kind),
            Json{JsonObject{{label, Json{value}}, {"state", Json{printed(state->maps[kind])}}}});
    };
    return {JsonObject{section(StateKind::Character, "name", state->key.name),
                       section(StateKind::Ascension, "ascension", state->key.ascension.get_str()),
                       section(StateKind::Day, "ascension-day", dayLabel(state->key)),
                       {"timestamp", Json{JsonObject{{"turnsplayed", Json{turns}}}}}}};
}

std::string uploadState(const RefType& ref) {
    // Held from the fetch to the post, and the state is read in between. Otherwise a slower upload
    // could post an older state over a newer one.
    const std::lock_guard inOrder(sessionData(ref).stateUploadOrder);
    Json bar = fetchActionBar(ref);
    auto& members = std::get<JsonObject>(bar.value);
    // Removes the old copy before the new one is appended, so repeated uploads do not pile up
    // members.
    std::erase_if(members, [](const auto& member) { return member.first == kMember; });
    members.emplace_back(kMember, makeStateJSON(ref));

    std::string text = writeJson(bar);
    rawPost("/actionbar.php",
            {{"action", "set"}, {"for", kClientTag}, {"format", "json"}, {"bar", text}}, ref);
    return text;
}

void stateChanged(const RefType& ref, StateKind kind, std::string_view name) {
    // First, so that the copy which a failed upload leaves on the server is known to be old.
    queueRowChange(ref, StateKind::Character, kLastChange,
                   getApiInfo(ref).apiTurnsPlayed().get_str());
    // Session values stay local, and so do day values of a fight: a change to "fight.x" ends here
    // without waiting for an upload.
    if (kind == StateKind::Character || kind == StateKind::Ascension ||
        (kind == StateKind::Day && !name.starts_with(kFightPrefix))) {
        uploadState(ref);
    }
}

std::optional<std::string> fetchServerState(const RefType& ref) {
    const Json bar = fetchActionBar(ref);
    const Json* copy = bar.find(kMember);
    return copy ? std::optional(loadStateJSON(ref, *copy)) : std::nullopt;
}

std::string loadStateJSON(const RefType& ref, const Json& copy) {
    // The answer for an old copy; one of another character gives the same.
    std::vector<std::string> taken = {"Nothing"};
    {
        // The block ends before storeLoadedSettings, which takes this lock itself.
        const std::lock_guard inOrder(sessionData(ref).stateChangeOrder);
        const auto lastChange = getState(ref, StateKind::Character, kLastChange);
        const ReceivedCopy received(copy);
        if (isRecent(received, lastChange)) {
            // The maps go into a private copy. If a section cannot be read, the throw comes before
            // the exchange and the session keeps its state.
            auto state = std::make_shared<LoadedState>(*currentState(ref));
            taken = takeMatchingMaps(received, *state);
            stateRef(ref).exchange(std::move(state));
        }
    }
    // Runs even if nothing was taken; the tables are then rewritten from the maps already in
    // memory.
    storeLoadedSettings(ref);
    return printed(taken);
}

void storeLoadedSettings(const RefType& ref) {
    // Held until the commit, so a change made meanwhile queues its row after the rewrite and is
    // not deleted by it.
    const std::lock_guard inOrder(sessionData(ref).stateChangeOrder);
    const auto state = currentState(ref);
    runOnStateDb(ref, [&](Database& db) {
        // One transaction spans the tables: if a rewrite throws, COMMIT is never reached and
        // runOnStateDb has the whole rolled back.
        dbExec(db, "BEGIN");
        for (const StateKind kind : kLastingKinds) {
            rewriteTable(db, tablename(state->key, kind), state->maps[kind]);
        }
        dbExec(db, "COMMIT");
        printLine("storing loaded settings.");
    });
}

}  // namespace ostrel
