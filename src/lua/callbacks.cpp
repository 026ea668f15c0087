/*
 * Gives closures the form of plain C function pointers. Such a pointer carries no data, so each
 * kind has 32 functions, and the number compiled into each says which slot of that kind's table
 * holds its closure. bind fills a free slot and returns the function with the same number; release
 * gets the number back from the pointer and empties the slot.
 */
#include "lua/callbacks.h"

#include <algorithm>
#include <array>

#include "base/cell.h"
#include "base/errors.h"

namespace ostrel {
namespace {

constexpr size_t kSlots = 32;

template <class Pointer>
class Callbacks;

// One C function for each slot, which calls whatever is bound there.
template <class Result, class... Args>
class Callbacks<Result (*)(Args...)> {
public:
    using Pointer = Result (*)(Args...);
    using Function = std::function<Result(Args...)>;

    static Pointer bind(Function function) {
        // Held from the search to the store, so that two threads cannot take the same slot.
        const auto slots = bound().lock();
        const auto free = std::ranges::find_if(*slots, [](const Function& slot) { return !slot; });
        if (free == slots->end()) throw InternalError("Too many Lua callbacks are bound");
        *free = std::move(function);
        return entries()[free - slots->begin()];
    }

    static void release(Pointer entry) {
        const auto all = entries();
        // A pointer that is not among the entries gives index 32, for which at() throws
        // std::out_of_range.
        bound().lock()->at(std::ranges::find(all, entry) - all.begin()) = nullptr;
    }

private:
    static Cell<std::array<Function, kSlots>>& bound() {
        static Cell<std::array<Function, kSlots>> slots;
        return slots;
    }

    template <size_t Slot>
    static Result enter(Args... args) {
        // The copy lets the closure run without the lock, so it may bind or release callbacks
        // itself, and it outlives a release during its own run.
        const Function function = bound().lock()->at(Slot);
        return function(args...);
    }

    static std::array<Pointer, kSlots> entries() {
        return []<size_t... Slot>(std::index_sequence<Slot...>) {
            return std::array<Pointer, kSlots>{&enter<Slot>...};
        }
        (std::make_index_sequence<kSlots>());
    }
};

}  // namespace

LuaCFunction makecfunction(std::function<int(lua_State*)> function) {
    return Callbacks<LuaCFunction>::bind(std::move(function));
}

LuaReader makereader(std::function<const char*(lua_State*, void*, size_t*)> function) {
    return Callbacks<LuaReader>::bind(std::move(function));
}

LuaWriter makewriter(std::function<int(lua_State*, const void*, size_t, void*)> function) {
    return Callbacks<LuaWriter>::bind(std::move(function));
}

void freecallback(LuaCFunction callback) {
    Callbacks<LuaCFunction>::release(callback);
}
void freecallback(LuaReader callback) {
    Callbacks<LuaReader>::release(callback);
}
void freecallback(LuaWriter callback) {
    Callbacks<LuaWriter>::release(callback);
}

}  // namespace ostrel
