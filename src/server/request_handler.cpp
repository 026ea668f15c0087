/*
 * Starts a background check of the data files for each request, derives the request's own context
 * from the connection's, and offers the request to the handlers in a fixed order.
 */
#include "server/request_handler.h"

#include "core/logging.h"
#include "gamedata/refresh.h"
#include "server/custom_pages.h"
#include "server/login_page.h"
#include "server/page_pipeline.h"

namespace ostrel {
namespace {

// A check that is still running will do for this request too.
void startDataFileCheck() {
    static std::atomic<bool> running = false;
    // The exchange tests and sets in one step, so of two callers at once only one goes on to start
    // a check.
    if (running.exchange(true)) return;
    runInBackground([] {
        runReportingFailure(update_data_files_now);
        running = false;
    });
}

Response dispatch(const BrowserRequest& request, const RefType& ref) {
    // Custom pages come first and can take any path; a /login.php request without a form falls
    // through to the ordinary page.
    if (auto response = handleCustomPage(request, ref)) return std::move(*response);
    if (request.uri.path == "/login.php" && request.form) return handleLogin(request, ref);
    return handleOrdinaryPage(request, ref);
}

}  // namespace

Response handleRequest(const BrowserRequest& request, const RefType& connectionRef) {
    startDataFileCheck();
    const RefType ref = log_time_interval(connectionRef, request.label("make ref for: "),
                                          [&] { return makeRequestRef(connectionRef); });
    return log_time_interval(ref, request.label("run handler for: "),
                             [&] { return dispatch(request, ref); });
}

}  // namespace ostrel
