/*
 * Starts the proxy and turns whatever ends it into messages and an exit status. main runs
 * mainAction through platform_init; mainAction builds the server and then serves until an
 * exception arrives. After that the server is finished, stdout is flushed and the process exits
 * without running destructors.
 */
#include <cstdlib>
#include <limits>

#include "base/console.h"
#include "base/environment.h"
#include "base/errors.h"
#include "base/printed_reader.h"
#include "core/platform.h"
#include "server/chat_handler.h"
#include "server/interrupts.h"
#include "server/proxy_server.h"
#include "server/request_handler.h"

namespace ostrel {
namespace {

void greet() {
    if (fileExists("scripts/process-page.lua")) {
        printLine("Starting...");
    } else {
        printLine("WARNING: Trying to start without required files in the \"scripts\" directory.");
        printLine("         Did you unzip the files correctly?");
    }
}

// The range is checked on the wide number, before narrowing: 70000 is refused here, where a bare
// cast to uint16_t would turn it into 4464.
uint16_t readPort(const std::string& setting) {
    const auto port = tryRead<Integer>(setting);
    if (!port) throw MissingValue();
    if (*port < 1 || *port > std::numeric_limits<uint16_t>::max()) {
        throw UserError("no such port: " + port->get_str());
    }
    return static_cast<uint16_t>(port->get_ui());
}

// Ends only by an exception. The listener closes with it.
[[noreturn]] void serve(ProxyServer& server, const std::string& portSetting) {
    const uint16_t port = readPort(portSetting);
    server.runproxyserver(listenOn(port), port);
}

int mainAction() {
    // Has to come before the first output, since setvbuf may only be used on a stream that nothing
    // has touched yet. Line buffering shows each line at once even when stdout is a pipe or a
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    greet();
    const std::string portSetting = getEnvVar("OSTREL_PORT").value_or("18481");

    static ProxyServer* server = nullptr;  // never destroyed
    int status = EXIT_SUCCESS;
    try {
        server = new ProxyServer(handleRequest, handleChat);
        serve(*server, portSetting);
    } catch (const UserInterrupt& interrupt) {
        // An interrupt counts as a normal end, so the status stays EXIT_SUCCESS.
        printLine("mainError: {}", interrupt.what());
    } catch (const std::exception& failure) {
        printLine("mainError: {}", failure.what());
        // Still null if the constructor threw, which tells a failure to build the server from one
        // that came later.
        if (server) {
            printError("cannot listen on port {}: set OSTREL_PORT to a free one from 1 to 65535",
                       printed(portSetting));
        } else {
            printError("cannot write the logs in Resources/: {}", failure.what());
        }
        status = EXIT_FAILURE;
    }
    printLine("Done! (main finished)");
    if (server) server->finish();
    return status;
}

}  // namespace
}  // namespace ostrel

int main() {
    // Keeps its value if the action throws before the assignment, so the process then reports
    // failure.
    int status = EXIT_FAILURE;
    ostrel::runReportingFailure([&] { status = ostrel::platform_init(ostrel::mainAction); });
    // No destructors: a script or a download may still be running on another thread.
    std::fflush(stdout);
    // _Exit need not flush stdio buffers, hence the fflush before it.
    std::_Exit(status);
}
