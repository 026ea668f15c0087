#pragma once

#include "core/context.h"

namespace ostrel {

/// The `fetchPage` of page requests: fetches the page, has process-page.lua rewrite it, and logs it
/// as it was received. All of that happens whether or not anyone waits. The waiter never throws:
/// a failure is an error page. It waits neither for the status nor for the log.
Waiter<Page> processPage(const RefType& ref, const Uri& uri, const Params& form);

}  // namespace ostrel
