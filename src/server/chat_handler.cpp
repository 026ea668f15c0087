/*
 * Answers the chat's requests and the icon on a context whose fetches bypass the page processor. A
 * sent message goes to the sendchat script first, and to the game only if the script gives no text
 * of its own. New messages are fetched and then handed to the chat script, while the icon is
 * passed on as it was fetched.
 */
#include "server/chat_handler.h"

#include "base/console.h"
#include "game/piped_request.h"
#include "game/status_cache.h"
#include "scripting/entry_points.h"
#include "server/responses.h"

namespace ostrel {
namespace {

constexpr std::string_view kSendPath = "/submitnewchat.php";
constexpr std::string_view kMessagesPath = "/newchatmessages.php";

Waiter<RawPage> chatFetchRawPage(const RefType& ref, const Uri& uri, const Params& form) {
    return pipedRequest(ref, uri, form, false);
}

Waiter<Page> chatFetchPage(const RefType& ref, const Uri& uri, const Params& form) {
    return refFetchRawPage(ref, uri, form).then([](const Waiter<RawPage>& fetch) {
        return Page{fetch.wait().body, fetch.wait().uri};
    });
}

std::string textOr(std::string_view fallback, ScriptText result, std::string_view script) {
    if (result) return std::move(*result);
    printLine("{} error: {}{}\n", script, result.failure().message, result.failure().traceback);
    return std::string(fallback);
}

std::string answer(const BrowserRequest& request, const RefType& ref) {
    if (request.uri.path == kSendPath) {
        // An empty text leaves the message to the game. A failed script gives the same empty text,
        // so its message is still sent.
        std::string own =
            textOr("", run_sendchat_script(ref, request.uri, request.allParams()), "sendchat");
        if (!own.empty()) return own;
    }
    const Page page = refFetchPage(ref, request.uri, request.form).wait();
    if (request.uri.path != kMessagesPath) return *page.text;
    const ScriptInput messages = withAllParams(request.uri, page.uri, *page.text, request.form);
    return textOr(*page.text, run_chat_script(ref, messages), "chat");
}

}  // namespace

bool isChatPath(std::string_view path) {
    return path == kSendPath || path == kMessagesPath || path == "/favicon.ico";
}

Response handleChat(const BrowserRequest& request, const RefType& connectionRef) {
    // The fetch functions go into a copy, so that overlapping calls do not change a context they
    // share.
    RefType ref = connectionRef;
    ref.processingRefStuff = {chatFetchPage, chatFetchRawPage, pipedRequest, getCachedApiStatus};
    return make_plain_response(answer(request, ref), uncached("application/json"));
}

}  // namespace ostrel
