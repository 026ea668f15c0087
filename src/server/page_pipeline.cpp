/*
 * Takes a request from its first fetch to the printed answer. makeRequestRef prepares a context
 * that can fetch and, if loading succeeds, read the state. handleOrdinaryPage obtains the page on
 * that context, makes a new one if the state may have changed, and leaves the automating and
 * printing to finishPage. A page marked as an error skips the scripts that are still to come.
 */
#include "server/page_pipeline.h"

#include "core/logging.h"
#include "game/piped_request.h"
#include "game/status_cache.h"
#include "scripting/entry_points.h"
#include "server/message_box.h"
#include "server/page_processor.h"
#include "server/responses.h"
#include "state/loading.h"
#include "state/server_copy.h"
#include "state/store.h"

namespace ostrel {
namespace {

std::string complaint(std::string_view script, const ScriptFailure& failure) {
    return fmt::format("{} error: {}\n{}", script, failure.message, failure.traceback);
}

Page printedErrorPage(const std::string& message, std::string_view text) {
    printLine("{}", message);
    return errorPage(message, text);
}

Page intercept(const BrowserRequest& request, const RefType& ref) {
    auto result = log_time_interval(ref, request.label("intercepting: "), [&] {
        return run_intercept_script(ref, request.uri, request.allParams(), request.type());
    });
    if (result) return {share(std::move(result->text)), mkuri(result->url)};
    return printedErrorPage(complaint("intercept.lua", result.failure()), "{ No page loaded. }");
}

Page obtainPage(const BrowserRequest& request, const RefType& ref) {
    if (automationAllowed(ref)) return intercept(request, ref);
    return log_time_interval(ref, request.label("run getpage for: "),
                             [&] { return fetchRequestedPage(request, ref); });
}

Page automate(const BrowserRequest& request, const RefType& ref, const Page& page) {
    ScriptText result = log_time_interval(ref, request.label("automating: "), [&] {
        return run_automate_script(ref, {request.uri, page.uri, *page.text, request.allParams()});
    });
    if (result) return {share(std::move(*result)), page.uri};
    // The box goes onto the page as it was before automate.lua, so the player still sees where the
    // game stands.
    return printedErrorPage(complaint("automate.lua", result.failure()), *page.text);
}

Response finishPage(const BrowserRequest& request, const RefType& ref, Page page) {
    // Asked again, because the context may have been reloaded since obtainPage: a page that was
    // fetched without intercept.lua can still be automated once the state is readable.
    if (automationAllowed(ref)) page = automate(request, ref, page);
    if (page.isError) return make_html_response(*page.text);
    return log_time_interval(ref, request.label("run handle request for: "),
                             [&] { return makeResponse(ref, request, page.uri, *page.text); });
}

}  // namespace

RefType makeRequestRef(RefType ref) {
    ref.processingRefStuff = {processPage, pageFetchRawPage, pipedRequest, getCachedApiStatus};
    // The context passed in may still say true, as when handleOrdinaryPage reloads it. The flag
    // turns true again only after both loads, so an exception from either leaves a context that
    // counts as having no state.
    ref.stateLoaded = false;
    try {
        ensureApiStatus(ref);
        loadStateFromDB(ref);
        ref.stateLoaded = true;
    } catch (const std::exception& failure) {
        printLine("loadstate exception: {}", failure.what());
    }
    return ref;
}

// A setting that was never stored counts as allowed, since only the exact text "no" switches
// automation off. Without readable state the answer is false before the setting is looked up.
bool automationAllowed(const RefType& ref) {
    return canReadState(ref) &&
           getState(ref, StateKind::Character, "run automation scripts") != "no";
}

Page fetchRequestedPage(const BrowserRequest& request, const RefType& ref) {
    return refFetchPage(ref, request.uri, request.form).wait();
}

Response makeResponse(const RefType& ref, const BrowserRequest& request, const Uri& finalUri,
                      std::string_view text, const Pairs& extraHeaders) {
    ScriptText result = log_time_interval(ref, request.label("printing: "), [&] {
        return run_printer_script(ref, withAllParams(request.uri, finalUri, text, request.form));
    });
    // On failure the box is put on the text that the script was given, so the page itself is not
    // lost.
    std::string body = result ? std::move(*result)
                              : insert_error_box(complaint("printer.lua", result.failure()), text);
    return log_time_interval(ref, "making response",
                             [&] { return make_html_response(std::move(body), extraHeaders); });
}

Response handleOrdinaryPage(const BrowserRequest& request, const RefType& ref) {
    if (request.uri.path == "/logout.php" && canReadState(ref)) {
        // The settings go up before the logout is fetched, while the session is still open.
        printLine("stored settings on server ({} bytes.)", uploadState(ref).size());
    }
    const Page page = obtainPage(request, ref);
    if (page.isError) return make_html_response(*page.text);
    // Goes by the address where the page came from in the end, not by the requested one.
    // "/afterlife.php" forces a reload even though the state is readable, because that state may
    // belong to the ascension that has just ended.
    if (canReadState(ref) && page.uri.path != "/afterlife.php") {
        return finishPage(request, ref, page);
    }
    // This page may have made the state readable, or begun a new ascension.
    const RefType reloaded = log_time_interval(ref, request.label("make ref-2 for: "),
                                               [&] { return makeRequestRef(ref); });
    return finishPage(request, reloaded, page);
}

}  // namespace ostrel
