#pragma once

#include "core/context.h"
#include "support/helpers.h"
#include "support/sandbox.h"

namespace ostrel {

/// What a server gives to every context, in a sandbox, with the console captured.
class ServerFixture : public testing::Test {
protected:
    ~ServerFixture() override { settle(); }

    /// Waits until all that was started is done: fetches, rows and log lines.
    static void settle() { waitForBackgroundTasks(); }

    RefType serverContext() { return {.logRefStuff = {&logs, &logs}, .globalRefStuff = &global}; }

    /// The lines of a text log, once they are written.
    static std::vector<std::string> logLines(const std::string& file) {
        settle();
        return linesOf(file);
    }

    Sandbox sandbox;
    ConsoleCapture console;
    GlobalRefStuff global;
    LogQueue logs;
    Databases& databases = global.databases;
};

}  // namespace ostrel
