/*
 * Serves the proxy's own pages behind two guards. handleCustomPage picks a handler by the path;
 * stateGuard goes on only if the state can be read, and otherwise shows what the game answers for
 * that path; pwdGuard then compares the request's pwd with the session's and calls the handler. A
 * new page needs only a handler and a line in customPageAt to get both checks.
 */
#include "server/custom_pages.h"

#include "archive/logs_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "game/api.h"
#include "scripting/entry_points.h"
#include "server/message_box.h"
#include "server/page_pipeline.h"
#include "server/responses.h"
#include "state/store.h"

namespace ostrel {
namespace {

Response clearScriptCachePage(const BrowserRequest&, const RefType& ref) {
    sessionData(ref).luaInstances.exchange({});
    refLuaScriptingBlocked(ref) = false;
    return make_html_response("Cleared Lua script cache.");
}

Response logsPage(const BrowserRequest& request, const RefType& ref) {
    const Pairs params = request.allParams();
    // The call to value() relies on pwdGuard, which has turned away a request without a pwd.
    return make_html_response(custom_logs_page(ref.globalRefStuff->databases.logs,
                                               lookup(params, "which"),
                                               lookup(params, "pwd").value()));
}

// Nothing happens unless all three parameters are present. An empty value removes the entry:
// name=x with value= unsets x, while value=1 stores "1".
void changeSetting(const Pairs& params, const RefType& ref) {
    const auto stateset = lookup(params, "stateset");
    const auto name = lookup(params, "name");
    const auto value = lookup(params, "value");
    if (!stateset || !name || !value) return;
    if (value->empty()) {
        unsetState(ref, stateKindNamed(*stateset), *name);
    } else {
        setState(ref, stateKindNamed(*stateset), *name, *value);
    }
}

// What the player sees here is all printer.lua's making.
Response customSettingsPage(const BrowserRequest& request, const RefType& ref) {
    const Pairs params = request.allParams();
    // Without an action the page is only shown. A change is made before printer.lua runs, so the
    // page can already reflect it.
    if (const auto action = lookup(params, "action")) {
        if (*action != "set state") {
            throw InternalError("Custom settings action not recognized: " + *action);
        }
        changeSetting(params, ref);
    }
    return makeResponse(ref, request, request.uri, "Empty page.");
}

Response automationScriptPage(const BrowserRequest& request, const RefType& ref) {
    if (!automationAllowed(ref)) {
        return make_html_response(
            "Automation is currently disabled (scripts are not allowed to download pages). "
            "Go to the ostrel settings to change it.");
    }
    const auto result = run_intercept_script(ref, request.uri, request.allParams(), request.type());
    // printer.lua is told the address that the script reports, not the path of this page.
    if (result) return makeResponse(ref, request, mkuri(result->url), result->text);

    const std::string message = fmt::format("intercept.lua error: {}{}\n", result.failure().message,
                                            result.failure().traceback);
    // The message is passed as an argument and not as the format, because braces in a script's
    // error would otherwise be read as placeholders.
    printLine("{}", message);
    // The failure still goes through printer.lua, with errorPage's default path "/error" as its
    // address.
    const Page page = errorPage(message, "{ Ostrel automation script. }");
    return makeResponse(ref, request, page.uri, *page.text);
}

RequestHandler customPageAt(std::string_view path) {
    if (path == "/custom-clear-lua-script-cache") return clearScriptCachePage;
    if (path == "/custom-logs") return logsPage;
    if (path == "/custom-settings") return customSettingsPage;
    if (path == "/ostrel-automation-script") return automationScriptPage;
    return nullptr;
}

Response pwdGuard(RequestHandler page, const BrowserRequest& request, const RefType& ref) {
    if (lookup(request.allParams(), "pwd") != getApiInfo(ref).apiPwd()) {
        return make_html_response("Invalid pwd field");
    }
    return page(request, ref);
}

// Without state, the game is asked for the path: it leads to what the player has to finish first.
Response stateGuard(RequestHandler page, const BrowserRequest& request, const RefType& ref) {
    if (canReadState(ref)) return pwdGuard(page, request, ref);
    printLine(
        "Error: Can't read state! Don't log in for the first time in a day while in a fight or "
        "choice noncombat, and don't log in while in valhalla!");
    const Page instead = fetchRequestedPage(request, ref);
    // An error page already has its red box, so it goes out without printer.lua.
    if (instead.isError) return make_html_response(*instead.text);
    // A fight or a choice is something the player has to finish before the state can load, so the
    // game's page is shown directly, with the reason in a box.
    if (instead.uri.path == "/fight.php" || instead.uri.path == "/choice.php") {
        return make_html_response(
            insert_error_box("Error: ostrel can't read state!", *instead.text));
    }
    return makeResponse(ref, request, instead.uri, *instead.text);
}

}  // namespace

// The guards run only for a path that has a handler. For other paths nothing is fetched or checked
// here.
std::optional<Response> handleCustomPage(const BrowserRequest& request, const RefType& ref) {
    const RequestHandler page = customPageAt(request.uri.path);
    return page ? std::optional(stateGuard(page, request, ref)) : std::nullopt;
}

}  // namespace ostrel
