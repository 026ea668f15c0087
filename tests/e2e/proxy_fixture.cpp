#include "e2e/proxy_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <csignal>

#include "base/environment.h"
#include "base/errors.h"
#include "base/os.h"

namespace ostrel {
namespace {

// Bound but not listening: the program can take the port, and no other test is given it.
Descriptor reservePort() {
    Descriptor socket = os::openStreamSocket();
    const int on = 1;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // sin_port stays 0, so the system picks a free port, which the fixture reads back into `port`.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        throw SystemError("bind");
    }
    return socket;
}

}  // namespace

Proxy::Proxy() : reservedPort(reservePort()) {
    install();
    const std::string opener = "path/" + std::string(os::browserCommand());
    putFile(opener, "#!/bin/sh\necho \"browser opened on $1\"\n");
    ::chmod(opener.c_str(), 0700);
    sandbox.setEnv("PATH", sandbox.root() + "/path:" + getEnvVar("PATH").value());
    // Removes an inherited value, since awaitReady() depends on the browser being opened.
    sandbox.setEnv("OSTREL_LAUNCH_BROWSER", std::nullopt);
    sandbox.setEnv("OSTREL_PORT", std::to_string(port));
    for (const auto& [name, value] : server->settings()) sandbox.setEnv(name, value);
}

Proxy::~Proxy() {
    if (!program) return;
    // May follow the test's own stop(): a reaped child gets no signal, and wait() returns the
    // stored status.
    stop();
    if (HasFailure()) std::fputs(program->output().c_str(), stdout);
}

void Proxy::install() {
    Process cmake({CMAKE_COMMAND, "--install", OSTREL_BUILD_DIRECTORY, "--prefix", "app"});
    EXPECT_EQ(cmake.wait(), 0) << cmake.output();
}

void Proxy::script(const std::string& name, const std::string& source) {
    writeFile("app/Resources/scripts/" + name + ".lua", source);
}

void Proxy::launch() {
    // Without this, emplace() would destroy the old Process and so end it with SIGKILL, before its
    // output was checked.
    if (program) stop();
    program.emplace(std::vector{"app/bin/ostrel"s});
}

void Proxy::awaitReady() {
    const std::string opened = "browser opened on http://localhost:" + std::to_string(port) + "/\n";
    if (!program->awaitOutput(opened)) throw std::runtime_error("the program did not start");
}

void Proxy::startAndLogIn() {
    launch();
    awaitReady();
    EXPECT_THAT(browser.logIn().head, HasSubstr("Location: game.php"));
}

void Proxy::stop() {
    program->signal(SIGINT);
    program->wait();
    EXPECT_THAT(program->output(), Not(ContainsRegex("Sanitizer|runtime error|terminate called")));
}

std::vector<std::string> Proxy::logRows(const std::string& columns, const std::string& log) {
    return selectRows("data/logs/raw/" + log + ".ascension-log.sqlite3",
                      "SELECT " + columns + " FROM pageloads;");
}

std::vector<std::string> Proxy::stateRows(const std::string& sql) {
    return selectRows("data/state/character-Bob.state.sqlite3", sql);
}

}  // namespace ostrel
