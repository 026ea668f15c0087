/*
 * Lets scripts build links and fetch pages. UrlCall checks the arguments for make_href and for
 * both page functions; readPageRequest then makes a PageRequest of them, unless
 * block_lua_scripting has set the flag in the context. The core functions fetch under timers, and
 * returnPage gives the script the page's text and its address. The asynchronous variant hands back
 * a Lua function that waits for the page when it is called.
 */
#include "base/errors.h"
#include "base/form.h"
#include "base/printed.h"
#include "core/logging.h"
#include "game/checked_fetch.h"
#include "scripting/functions.h"
#include "scripting/script_state.h"
#include "scripting/tables.h"

namespace ostrel::script {
namespace {

// A call of one of the functions that take ([method,] url [, params]), which all refuse bad
// arguments in the same words.
class UrlCall {
public:
    // urlIndex is 1 for make_href, and 2 where a method comes first; the parameters follow the
    // URL, so in slot 2 or 3.
    UrlCall(std::string name, LuaState lua, int urlIndex) : name_(std::move(name)) {
        if (lua.gettop() < urlIndex) throw UserError("Not enough parameters to " + name_);
        // Numbers count as strings here, and fail later as an unknown method or as a path without
        // a leading slash. With urlIndex 1 both tests look at the same slot.
        if (!lua.isstring(1) || !lua.isstring(urlIndex)) {
            throw UserError("Wrong parameters to " + name_);
        }
        if (urlIndex > 1) method = lua.tobytes(1);

        const int paramsIndex = urlIndex + 1;
        // Absent or nil parameters leave `params` without a value, whereas an empty table counts
        // as given. A POST is refused in the first case and goes ahead in the second.
        if (lua.istable(paramsIndex)) {
            params = read_params_table(lua, paramsIndex);
        } else if (lua.gettop() >= paramsIndex && !lua.isnil(paramsIndex)) {
            throw UserError(fmt::format("{} parameter {} is not a table", name_, paramsIndex));
        }

        const std::string text = lua.tobytes(urlIndex);
        const auto parsed = parseUriReference(text);
        if (!parsed) refuse("unknown url " + printed(text));
        url = *parsed;
        // Parameters have to come through the table: "/place.php" passes, while "place.php" and
        // "/place.php?x=1" are refused.
        if (!url.path.starts_with('/') || !url.query.empty()) refuse("unknown url " + url.text());
    }

    [[noreturn]] void refuse(const std::string& why) const {
        throw UserError(name_ + " error: " + why);
    }

    std::string method;
    Uri url;
    Params params;

private:
    std::string name_;
};

struct PageRequest {
    Uri uri;  // only a path and a query, so it can lead nowhere but to the game server
    Params form;
    std::string label;
};

PageRequest readPageRequest(const std::string& name, const RefType& ref, LuaState lua) {
    // Logged before the check of the flag, so refused calls show up in the log as well.
    log_lua_line(ref, "> " + name + "_func");
    if (refLuaScriptingBlocked(ref)) throw UserError("Scripted file downloads blocked.");

    UrlCall call(name, lua, 2);
    // Only the path is copied; a host or a fragment that the parsed URL held does not reach the
    // request.
    PageRequest request{{.path = call.url.path}, std::nullopt, name + ' ' + call.method};
    if (call.method == "GET") {
        if (call.params) request.uri.query = '?' + queryEncode(*call.params);
    } else if (call.method == "POST") {
        // The presence of a form is what marks a request as a POST further on. Without this
        // refusal, submit_page_core would send it as a GET.
        if (!call.params) call.refuse("parameters Nothing not recognized.");
        request.form = std::move(call.params);
    } else {
        call.refuse("unknown method " + printed(call.method) + ", should be GET or POST");
    }
    return request;
}

template <class Action>
auto timeCore(const RefType& ref, const std::string& name, Action action) {
    // Runs the action once inside two nested intervals, for example "submit_page" and "submit_page
    // results".
    return time_action(ref, name, [&] { return time_action(ref, name + " results", action); });
}

Page submit_page_core(const RefType& ref, const PageRequest& request) {
    return timeCore(ref, "submit_page", [&] {
        return time_action(ref, request.label, [&] {
            return request.form ? postProcessedPage(request.uri, *request.form, ref)
                                : getProcessedPage(request.uri, ref);
        });
    });
}

Waiter<Page> async_submit_page_core(const RefType& ref, const PageRequest& request) {
    return timeCore(ref, "async_submit_page", [&] {
        log_lua_line(ref, request.label);
        // Returns the waiter without waiting, so the interval does not include the wait for the
        // page.
        return refFetchPage(ref, request.uri, request.form);
    });
}

int returnPage(const RefType& ref, LuaState lua, const Page& page, const std::string& label) {
    const std::string url = page.uri.text();
    log_lua_line(ref, label + url);
    lua.pushbytes(*page.text);
    lua.pushstring(url);
    return 2;
}

// Unlike a request, a link keeps a "#" in a parameter: scripts use that for anchors.
std::string make_href_core(const UrlCall& call) {
    if (!call.params) return call.url.text();
    std::string link = escapeBrackets(call.url.path + '?' + formEncode(*call.params));
    // Checked again after the parameters have been added, since UrlCall saw only the URL without
    // them.
    if (!parseUriReference(link)) call.refuse("uri " + printed(link) + " not recognized.");
    return link;
}

}  // namespace

int make_href(const RefType&, LuaState lua) {
    lua.pushstring(make_href_core(UrlCall("make_href", lua, 1)));
    return 1;
}

int submit_page(const RefType& ref, LuaState lua) {
    // The arguments are read completely before the fetch begins, so a refusal sends no request.
    const Page page = submit_page_core(ref, readPageRequest("submit_page", ref, lua));
    return returnPage(ref, lua, page, "< submit_page_func ");
}

int async_submit_page(const RefType& ref, LuaState lua) {
    const Waiter<Page> page =
        async_submit_page_core(ref, readPageRequest("async_submit_page", ref, lua));
    log_lua_line(ref, "< async_submit_page_func requested");
    // The context and the waiter are copied because the script may call this after
    // async_submit_page has returned. A script can thus start several requests before it waits for
    // the first.
    const auto callback = [ref, page](LuaState caller) {
        return returnPage(ref, caller, page.wait(), "< async_submit_page_func result ");
    };
    push_guarded_function(lua, callback, "async_submit_page_callback");
    return 1;
}

int block_lua_scripting(const RefType& ref, LuaState) {
    // Later calls of submit_page and async_submit_page with this context are refused. make_href
    // still works, and so do callbacks that a script already holds.
    refLuaScriptingBlocked(ref) = true;
    return 0;
}

}  // namespace ostrel::script
