#include "game/checked_fetch.h"

#include "base/console.h"
#include "core/connection_errors.h"

namespace ostrel {

Page getProcessedPage(const Uri& uri, const RefType& ref) {
    return refFetchPage(ref, uri, std::nullopt).wait();
}

Page postProcessedPage(const Uri& uri, const Pairs& form, const RefType& ref) {
    return refFetchPage(ref, uri, form).wait();
}

SharedText rawGet(const std::string& url, const RefType& ref) {
    return checkFetchedUrl(url, refFetchRawPage(ref, mkuri(url), std::nullopt).wait());
}

SharedText rawPost(const std::string& url, const Pairs& form, const RefType& ref) {
    return checkFetchedUrl(url, refFetchRawPage(ref, mkuri(url), form).wait());
}

SharedText rawGetUnlogged(const std::string& url, const RefType& ref) {
    return rawGetUnloggedAsync(url, ref)();
}

std::function<SharedText()> rawGetUnloggedAsync(const std::string& url, const RefType& ref) {
    return [url, page = refFetchPiped(ref, mkuri(url), std::nullopt, false)] {
        return checkFetchedUrl(url, page.wait());
    };
}

SharedText checkFetchedUrl(const std::string& requested, const RawPage& page) {
    const std::string& path = page.uri.path;
    if (path == mkuri(requested).path) return page.body;
    if (path == "/login.php" || path == "/maint.php") throw NotLoggedInException();
    printLine("got uri: {} when raw-getting {}", page.uri.text(), requested);
    throw UrlMismatchException(requested, page.uri);
}

}  // namespace ostrel
