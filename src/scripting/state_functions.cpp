/*
 * Gives scripts access to stored values. get_state and set_state first require that the state is
 * available, then let placeOf turn the stateset's name into a kind and a key for the store. Chat
 * values take another way: they lie in a file named after the character, which is read as a whole
 * and, for a change, written back as a whole. They do not need the state to be available.
 */
#include <fmt/core.h>

#include <mutex>

#include "base/errors.h"
#include "base/printed.h"
#include "game/api.h"
#include "scripting/functions.h"
#include "state/state_files.h"
#include "state/store.h"

namespace ostrel::script {
namespace {

struct Place {
    StateKind kind;
    std::string name;
};

void requireState(const RefType& ref, std::string_view verb, const std::string& name) {
    if (canReadState(ref)) return;
    throw UserError(
        fmt::format("Error: Trying to {} state \"{}\" before state is available.", verb, name));
}

std::optional<Place> placeOf(const std::string& stateset, const std::string& name) {
    // Fight values have no kind of their own: the name "round" is kept among the Day values, under
    // kFightPrefix followed by "round".
    if (stateset == "fight") return Place{StateKind::Day, std::string(kFightPrefix) + name};
    for (const StateKind kind :
         {StateKind::Session, StateKind::Character, StateKind::Ascension, StateKind::Day}) {
        if (stateset == nameOf(kind)) return Place{kind, name};
    }
    return std::nullopt;
}

std::string chatStateFile(const RefType& ref) {
    return "chat-" + getApiInfo(ref).apiName() + ".state";
}

}  // namespace

std::string can_read_state(const RefType& ref) {
    return canReadState(ref) ? "yes" : "no";
}

std::string get_state(const RefType& ref, const std::string& stateset, const std::string& name) {
    requireState(ref, "get", name);
    const auto place = placeOf(stateset, name);
    if (!place) throw UserError("cannot read stateset " + printed(stateset));
    // A value that was never set reads as an empty text, just like one that set_state has removed.
    return getState(ref, place->kind, place->name).value_or("");
}

void set_state(const RefType& ref, const std::string& stateset, const std::string& name,
               const std::string& value) {
    requireState(ref, "set", name);
    const auto place = placeOf(stateset, name);
    // The character's values are the player's settings, which scripts only read.
    if (!place || place->kind == StateKind::Character) {
        throw UserError("cannot write to stateset " + printed(stateset));
    }
    // Storing an empty text would look the same to get_state as having no entry, so the entry is
    // removed instead.
    if (value.empty()) {
        unsetState(ref, place->kind, place->name);
    } else {
        setState(ref, place->kind, place->name, value);
    }
}

std::string get_chat_state(const RefType& ref, const std::string& name) {
    // The map is a temporary, so looking up an unknown name gives an empty text and leaves the
    // file as it was.
    return readMapFromFile(chatStateFile(ref))[name];
}

void set_chat_state(const RefType& ref, const std::string& name, const std::string& value) {
    static std::mutex oneWriterAtATime;
    // Worked out before locking, so that other writers do not wait while the character's name is
    // looked up.
    const std::string file = chatStateFile(ref);
    const std::lock_guard lock(oneWriterAtATime);
    // Reading, changing and writing stay under one lock. Otherwise two writers could both start
    // from the old map, and the later write would lose the other's entry.
    StateMap map = readMapFromFile(file);
    map[name] = value;
    writeMapToFile(file, map);
}

}  // namespace ostrel::script
