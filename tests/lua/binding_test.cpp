/*
 * Checks the bridge between C++ and Lua both ways: native functions called from Lua chunks, and
 * Lua globals called from C++. Chunks go through run, which turns results or an error into one
 * text and empties the stack for the next chunk. The closures of join and index hold a shared
 * token, so its use count shows whether they have been released. Globals last from chunk to chunk
 * within a test, and some lists of cases depend on that order.
 */
#include "base/pairs.h"
#include "base/printed.h"
#include "lua/callbacks.h"
#include "lua/global_call.h"
#include "lua/native.h"
#include "support/helpers.h"

namespace ostrel {
namespace {

class Binding : public testing::Test {
protected:
    Binding() {
        lua.openlibs();
        registernativefunction(lua, "join", [held = token](const std::string& a, int times) {
            return a + std::to_string(times);
        });
        registernativefunction(lua, "nothing", [] {});
        registernativefunction(lua, "fail", [] { throw std::runtime_error("it failed"); });
        registernativefunction(lua, "throw_number", [] { throw 42; });
        // Indexes its argument while it holds something that needs releasing.
        pushnativefunction(lua, [held = token](LuaState state) {
            // A hundred holders are alive while getfield runs Lua code that may raise an error. If
            // the error skipped the destructors, the use count would stay up.
            const std::vector copies(100, held);
            state.getfield(1, "x");
            // The token is 0, so this reports one result, the field just pushed. It reads `held`
            // after the lookup, which may have finalised this very function.
            return 1 + *held;
        });
        lua.setglobal("index");
    }

    // The chunk's results, or "error: " and its error.
    std::string run(const std::string& chunk) {
        // A failed load and a failed call both leave their message on the stack, so the loop
        // prints it like a result.
        const bool failed = lua.load(chunk, "=test") != 0 || lua.call(0, multret) != 0;
        std::string results = failed ? "error:" : "";
        for (int i = 1; i <= lua.gettop(); ++i) {
            // Lua's own tostring also makes nil and booleans printable. Its result is popped
            // again, so gettop() remains the number of results.
            lua.getglobal("tostring");
            lua.pushvalue(i);
            lua.call(1, 1);
            results += (results.empty() ? "" : " ") + lua.tobytes(-1);
            lua.pop(1);
        }
        lua.settop(0);
        return results;
    }

    void expectEach(const Pairs& cases) {
        for (const auto& [chunk, results] : cases) EXPECT_EQ(run(chunk), results) << chunk;
    }

    // Held three times after construction: here and in the closures of join and index.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::optional<OwnedLuaState> owner{std::in_place};
    // A handle that does not own the state, so it must not be used once owner is reset.
    const LuaState lua = **owner;
};

TEST_F(Binding, ArgumentsAreCheckedAgainstTheSignature) {
    // 7 becomes '7' and '12' becomes 12, which gives 712, and the extra argument is ignored. A
    // function without a result gives one nil. In a coroutine the call has to use the coroutine's
    // own stack.
    expectEach({
        {"return type(join), join(7, '12', 'extra')", "userdata 712"},
        {"return select('#', nothing()), nothing()", "1 nil"},
        {"return join()", "error: bad argument #1 to '?' (string expected, got no value)"},
        {"return join({}, {})", "error: bad argument #1 to '?' (string expected, got table)"},
        {"return join('a', nil)", "error: bad argument #2 to '?' (number expected, got nil)"},
        {"return coroutine.wrap(function() coroutine.yield(join('a', 1)) end)()", "a1"},
    });
}

TEST_F(Binding, EveryFailureIsALuaErrorThatUnwindsCleanly) {
    const long holders = token.use_count();
    expectEach({
        {"return pcall(fail)", "false it failed"},
        {"return pcall(throw_number)", "false unknown failure"},
        {"return coroutine.resume(coroutine.create(function() fail() end))", "false it failed"},
        {"return pcall(index, setmetatable({}, {__index = function() error('mine', 0) end}))",
         "false mine"},
    });
    // An equal count shows that the hundred copies in index were destroyed although an error ended
    // the call.
    EXPECT_EQ(token.use_count(), holders);
}

TEST_F(Binding, NoMisuseOfTheMetatableDoesHarm) {
    const std::string dead = "error: attempt to call a value that is not a live native function";
    // Kept in a global so that the chunks below can reach the metatable, which the native
    // functions share.
    run("meta = getmetatable(join)");
    // The order matters: join works until it is finalised by hand and is dead from then on. In the
    // last case index is finalised while it runs, and its closure has to live until the call
    // returns for the 5 to arrive.
    expectEach({
        {"meta.__call()", dead},
        {"meta.__call(io.stdout)", dead},
        {"local forged = newproxy() debug.setmetatable(forged, meta) forged()", dead},
        {"meta.__gc() meta.__gc({}) meta.__gc(io.stdout) return join('a', 1)", "a1"},
        {"meta.__gc(join) meta.__gc(join) return join('a', 1)", dead},
        // A finaliser of the same round brings back a function that the collector finalised.
        {"local keep = newproxy(true) "
         "do local f = nothing getmetatable(keep).__gc = function() revived = f end end "
         "keep, nothing = nil, nil collectgarbage() return revived()",
         dead},
        {"return index(setmetatable({}, {__index = function() meta.__gc(index) return 5 end}))",
         "5"},
    });
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(Binding, HandlesGoWithTheCollectorOrElseWithTheState) {
    run("join = nil collectgarbage()");
    EXPECT_EQ(token.use_count(), 2);
    // Without __gc the collector cannot release index, so closing the state has to.
    run("getmetatable(index).__gc = nil");
    owner.reset();
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(Binding, StringsAndChunksCrossAsBytes) {
    push(lua, everyByte());
    EXPECT_EQ(peek<std::string>(lua, -1), everyByte());
    EXPECT_EQ(lua.tostring(-1), "");
    lua.pop(1);

    ASSERT_EQ(lua.loadstring("return '\xE9\\0', 0.1"), 0);
    // Compiled code can contain zero bytes, so it has to be carried with its length, not up to a
    // terminator.
    const std::string compiled = lua.dump();
    lua.pop(1);
    EXPECT_EQ(run(compiled), "\xE9\0 0.1"s);
}

TEST_F(Binding, PeekingTestsTheKind) {
    lua.pushnil();
    lua.pushstring("12.9");
    // Text that reads as a number is accepted, and int drops the fraction. Unit takes a nil but
    // not a missing value: index 3 is still above the top here.
    EXPECT_EQ(peek<int>(lua, 2), 12);
    EXPECT_EQ(peek<double>(lua, 2), 12.9);
    EXPECT_EQ(peek<bool>(lua, 1), std::nullopt);
    EXPECT_TRUE(peek<Unit>(lua, 1));
    EXPECT_FALSE(peek<Unit>(lua, 3));
    push(lua, lua);
    EXPECT_EQ(peek<LuaState>(lua, 3), lua);
    EXPECT_EQ(printed(std::pair(lua.luaTypeOf(4), succ(GCCONTROL::GCSTOP))), "(TNONE,GCRESTART)");
    EXPECT_EQ(failureOf([] { return toGcControl(8); }),
              "toEnum{GCCONTROL}: tag (8) is outside of enumeration's range (0,7)");
}

TEST_F(Binding, GlobalsAreCalledByTheirDottedName) {
    // The empty part between the two dots is skipped, which leaves string.rep.
    EXPECT_EQ(callglobalfunc<std::string>(lua, "string..rep", "ab"s, 2), "abab");
    EXPECT_EQ(failureOf([&] { return callglobalfunc<bool>(lua, "type", 1); }),
              "Incorrect result type (boolean expected, got string)");
    EXPECT_EQ(failureOf([&] { callglobalproc(lua, "fail"); }), "it failed");
    // The failed calls must not leave anything on the stack either.
    EXPECT_EQ(lua.gettop(), 0);
}

TEST_F(Binding, CallbacksAreBoundUntilTheyAreFreed) {
    // Binding and freeing in turn shows that a new callback runs its own closure: add(1) gives n +
    // 1 in each round. The global add outlives its callback and is replaced before it is called
    // again.
    for (int n = 0; n < 100; ++n) {
        const LuaCFunction add = wrapcfunction([n](int to) { return to + n; });
        const LuaCFunction other = wrapcfunction([] { return true; });
        lua.register_("add", add);
        expectEach({{"return add(1)", std::to_string(n + 1)},
                    {"add()", "error: bad argument #1 to '?' (number expected, got no value)"}});
        freecallback(add);
        freecallback(other);
    }
}

}  // namespace
}  // namespace ostrel
