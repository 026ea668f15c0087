// Fetching game pages through a context. All but rawGetUnloggedAsync wait for the page.
#pragma once

#include <functional>
#include <string>

#include "core/context.h"

namespace ostrel {

// The page as the browser would get it, or its error page, wherever the server led.
Page getProcessedPage(const Uri& uri, const RefType& ref);
Page postProcessedPage(const Uri& uri, const Pairs& form, const RefType& ref);

// The page as received, after checkFetchedUrl. These two go through the context's raw fetch.
SharedText rawGet(const std::string& url, const RefType& ref);
SharedText rawPost(const std::string& url, const Pairs& form, const RefType& ref);

// The same without a line in files-downloaded.txt, and leaving the cached status alone.
SharedText rawGetUnlogged(const std::string& url, const RefType& ref);

/// Sends the request now. The action waits for it and checks it, each time that it is run.
std::function<SharedText()> rawGetUnloggedAsync(const std::string& url, const RefType& ref);

/// The page's body if it came from the path of `requested`. Else NotLoggedInException for the login
/// and maintenance pages, and UrlMismatchException for any other.
SharedText checkFetchedUrl(const std::string& requested, const RawPage& page);

}  // namespace ostrel
