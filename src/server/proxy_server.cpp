#include "server/proxy_server.h"

#include <poll.h>

#include <array>
#include <thread>

#include "base/console.h"
#include "base/environment.h"
#include "base/errors.h"
#include "base/os.h"
#include "core/platform.h"
#include "game/connection_manager.h"
#include "gamedata/refresh.h"
#include "server/interrupts.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kSweepInterval = 15s;
constexpr auto kPauseWhenExhausted = 100ms;
constexpr auto kPatienceAtExit = 2s;  // once for the page in work, and once for the last statuses

}  // namespace

ProxyServer::ProxyServer(RequestHandler pageHandler, RequestHandler chatHandler)
    : pageHandler_(pageHandler), chatHandler_(chatHandler) {}

void ProxyServer::runproxyserver(const Descriptor& listener, uint16_t port) {
    std::array<pollfd, 2> watched = {{{catchInterrupts(), POLLIN, 0}, {listener.get(), POLLIN, 0}}};
    runInBackground([this, port] { loadDataFiles(port); });

    for (Clock::time_point lastSweep = Clock::now();;) {
        if (::poll(watched.data(), watched.size(), kSweepInterval.count()) > 0) {
            if (watched[0].revents) throw UserInterrupt();
            acceptOne(listener);
        }
        if (Clock::now() - lastSweep >= kSweepInterval) {
            sessions_.releaseIdleConnections(ConnectionManager::idleReopenLimit);
            lastSweep = Clock::now();
        }
    }
}

void ProxyServer::finish() {
    pageWorker_.flushUntil(Clock::now() + kPatienceAtExit);
    // A page is on its way to the log before it is answered, so from here on none can be missed.
    finishing_ = true;
    sessions_.flushPageLoads(Clock::now() + kPatienceAtExit);
    global_.databases.states.flush();
    global_.databases.logs.flush();
    logs_.flush();
}

void ProxyServer::loadDataFiles(uint16_t port) {
    runReportingFailure(update_data_files_now);
    loaded_ = true;
    if (getEnvVar("OSTREL_LAUNCH_BROWSER") != "0") launch_browser(port);
}

void ProxyServer::acceptOne(const Descriptor& listener) {
    try {
        if (Descriptor accepted = os::acceptConnection(listener)) {
            runInBackground([this, socket = std::make_shared<Socket>(std::move(accepted))] {
                serve_connection(*socket);
            });
        }
    } catch (const SystemError& failure) {
        // No failure here is the listener's own: a client has gone, or something has run out.
        if (failure.code() == ECONNABORTED) return;
        printError("{}", failure.what());
        sessions_.releaseIdleConnections(0s);
        std::this_thread::sleep_for(kPauseWhenExhausted);
    }
}

}  // namespace ostrel
