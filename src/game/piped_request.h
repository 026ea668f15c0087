#pragma once

#include "core/context.h"

namespace ostrel {

/// Queues a request on the session's connection, and returns at once. The reply is logged and its
/// redirects are followed whether or not anyone waits. With `statusStale` the session's status is
/// replaced by one that is requested right behind, so both cost one round trip.
///
/// The waiter throws HttpRequestException if the request got no reply. A reply of any status is a
/// page; its headers are led by "Set-Cookie" and "Location" of the relative redirects before it.
Waiter<RawPage> pipedRequest(const RefType& ref, const Uri& uri, const Params& params,
                             bool statusStale);

/// The raw fetch of a page request: a line in files-downloaded.txt, and a status that goes stale.
Waiter<RawPage> pageFetchRawPage(const RefType& ref, const Uri& uri, const Params& params);

}  // namespace ostrel
