// The way of a page through the scripts: intercept.lua fetches it (through process-page.lua),
// automate.lua may replace it, and printer.lua has the last word. A script's failure is answered
// with a red box; an exception leaves for the connection to answer.
#pragma once

#include "server/browser_request.h"

namespace ostrel {

/// The context of a page request, from that of its connection. It fetches through the page
/// processor, and may read the state if status and state could be loaded. It never throws.
RefType makeRequestRef(RefType ref);

/// Whether the state is loaded, and the player has not switched the scripts' fetching off.
bool automationAllowed(const RefType& ref);

/// The requested page through the page processor, without intercept.lua.
Page fetchRequestedPage(const BrowserRequest& request, const RefType& ref);

/// Has printer.lua make the answer from a page. If the script fails, the page is answered as it is,
/// with the failure in a red box; only an exception is thrown.
Response makeResponse(const RefType& ref, const BrowserRequest& request, const Uri& finalUri,
                      std::string_view text, const Pairs& extraHeaders = {});

Response handleOrdinaryPage(const BrowserRequest& request, const RefType& ref);

}  // namespace ostrel
