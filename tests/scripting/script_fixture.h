#pragma once

#include "scripting/run.h"
#include "state/loading.h"
#include "support/game_fixture.h"

namespace ostrel {

/// A session with its state loaded, in which tests run Lua.
class ScriptFixture : public GameFixture {
protected:
    ScriptFixture() {
        loadStateFromDB(ref);
        ref.stateLoaded = true;
        console.take();
    }

    ~ScriptFixture() override { dropStates(); }

    void dropStates() { sessionData(ref).luaInstances.exchange({}); }

    /// The results of a script's file with " " between them, or the message of its failure.
    std::string runFile(const std::string& file, const std::string& level,
                        const std::string& text = "") {
        const ScriptResults results = run_lua_code({file, level}, ref, {}, text);
        if (!results) return results.failure().message;
        std::string all;
        for (const auto& result : *results)
            all += (all.empty() ? "" : " ") + result.value_or("nil");
        return all;
    }

    /// Runs the body of a function in a new state, with `text` as a variable. A Lua error gives
    /// "error: " and its text.
    std::string run(const std::string& level, const std::string& body,
                    const std::string& text = "") {
        dropStates();
        putFile("test.lua", "return function(args) local text = args.text\n" + body + "\nend");
        const std::string outcome = runFile("test.lua", level, text);
        const std::string failed = "error running code (test.lua):\n";
        return outcome.starts_with(failed) ? "error: " + outcome.substr(failed.size()) : outcome;
    }

    void expectEach(const std::string& level, const Pairs& cases) {
        for (const auto& [body, outcome] : cases) EXPECT_EQ(run(level, body), outcome) << body;
    }

    static std::string refusal(const std::string& message) {
        return "error: user error (" + message + ")";
    }
};

}  // namespace ostrel
