/*
 * Fetches a page, runs process-page.lua on it and records the load as a log row. processPage notes
 * the time and the state before the fetch; process fills in the rest when the page arrives, and
 * posts the row to the session's logging queue, where logWhenStatusIsKnown gets the two statuses.
 * One shared PageLoad goes through these steps, so the page can be returned before its row is
 * written.
 */
#include "server/page_processor.h"

#include "core/connection_errors.h"
#include "core/logging.h"
#include "core/page_load_log.h"
#include "game/status_cache.h"
#include "scripting/entry_points.h"
#include "server/message_box.h"

namespace ostrel {
namespace {

// A page load on its way to becoming a row; the statuses are the last to arrive.
struct PageLoad {
    RefType ref;
    StatusAction statusBefore;
    LogItem row;
};

// The maps are copied, so later changes to the state do not reach the row.
std::optional<StateMaps> stateSnapshot(const RefType& ref) {
    return canReadState(ref) ? std::optional(currentState(ref)->maps) : std::nullopt;
}

void logWhenStatusIsKnown(PageLoad& load, StatusSlot& statusAfter) {
    try {
        load.row.statusBefore = load.statusBefore();
        load.row.statusAfter = statusAfter.get(load.ref);
        // The row belongs to the ascension of its own status, whatever was loaded since.
        const RefType then = withFixedStatus(load.ref, load.row.statusAfter);
        log_page_load(then, std::move(load.row));
    } catch (const std::exception& failure) {
        // Without state no row is due, and log_page_load has said so.
        if (canReadState(load.ref) || dynamic_cast<const ConnectionException*>(&failure)) {
            printLine("processpage logging error: {}", failure.what());
        }
    }
}

Page process(const std::shared_ptr<PageLoad>& load, const std::string& url,
             const Waiter<RawPage>& fetch) {
    const RefType& ref = load->ref;
    LogItem& row = load->row;
    const RawPage raw = log_time_interval(ref, "fetchpage: " + url, [&] { return fetch.wait(); });
    ScriptText result = log_time_interval(ref, "processing: " + url, [&] {
        return run_process_page_script(
            ref, withAllParams(row.requestedUrl, raw.uri, *raw.body, row.requestParams));
    });

    // Taken after the script has run, so the row shows what the script changed in the state as
    // well.
    row.stateAfter = stateSnapshot(ref);
    row.retrievedUrl = raw.uri;
    // The log keeps the game's own page, not the script's version of it.
    row.pageText = raw.body;
    // The row has to be complete here: the job may start at once and moves the row away, so
    // nothing below may touch it. It is posted before the script's result is checked, so a failed
    // script does not cost the row.
    sessionData(ref).pageLoadLogging.post(
        [load, status = raw.statusAfter] { logWhenStatusIsKnown(*load, *status); });

    if (result) return {share(std::move(*result)), raw.uri};
    const std::string error = result.failure().message + '\n' + result.failure().traceback;
    printLine("Error processing page[{}]: {}", url, error);
    return errorPage("process-page.lua error: " + error, *raw.body, raw.uri);
}

}  // namespace

Waiter<Page> processPage(const RefType& ref, const Uri& uri, const Params& form) {
    // Built before the fetch starts, or stateBefore could already contain the effects of the
    // request.
    const auto load = std::make_shared<PageLoad>(PageLoad{ref,
                                                          apiStatusAction(ref),
                                                          {.loadTime = inLocalZone(utcNow()),
                                                           .stateBefore = stateSnapshot(ref),
                                                           .requestedUrl = uri,
                                                           .requestParams = form}});
    return refFetchRawPage(ref, uri, form)
        .then([load, url = uri.text()](const Waiter<RawPage>& fetch) {
            // A failed fetch is thrown by the wait inside process, before the row is posted: the
            // player gets an error page, and the load leaves no row.
            try {
                return process(load, url, fetch);
            } catch (const std::exception& failure) {
                printLine("Exception while processing page[{}]: {}", url, failure.what());
                return errorPage(std::string("process-page.lua exception: ") + failure.what(),
                                 "{ Ostrel page processing. }");
            }
        });
}

}  // namespace ostrel
