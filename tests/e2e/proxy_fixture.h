#pragma once

#include <optional>

#include "base/files.h"
#include "e2e/browser.h"
#include "e2e/process.h"
#include "standin/standin.h"
#include "support/helpers.h"
#include "support/sandbox.h"

namespace ostrel {

using standin::Reply;

/// The built program, installed into a sandbox with the example scripts, and a stand-in for it.
class Proxy : public testing::Test {
protected:
    static inline const std::string kPwd = "pwd="s + standin::Game::kPwd;

    Proxy();

    /// Stops the program, and fails the test if a sanitizer has spoken.
    ~Proxy() override;

    static void install();
    static void script(const std::string& name, const std::string& source);

    /// Starts the program, without waiting.
    void launch();

    /// Waits until it serves, which is when it opens the user's browser.
    void awaitReady();

    /// Both of those, and then logs "Bob" in.
    void startAndLogIn();

    /// Interrupts it, and waits until it has written everything.
    void stop();

    void clearScriptCache() { browser.get("/custom-clear-lua-script-cache?" + kPwd); }

    static std::vector<std::string> logRows(const std::string& columns,
                                            const std::string& log = "Bob-1");
    static std::vector<std::string> stateRows(const std::string& sql);

    Sandbox sandbox;
    std::optional<standin::StandIn> server{std::in_place};
    const Descriptor reservedPort;
    const int port = portOf(reservedPort);
    std::optional<Process> program;
    Browser browser{port};
};

}  // namespace ostrel
