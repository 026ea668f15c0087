// The browser's requests, pipelined on one connection, as the server reads them.
#include <cstdint>

#include "base/printed.h"
#include "http/server_framing.h"
#include "split_check.h"

namespace ostrel {
namespace {

// Every request up to the first failure, which ends each connection.
std::string describeRequests(ConnFunctionsBundle& conn) {
    std::string outcomes;
    for (;;) {
        const Framed<Request> request = receiveHTTP(conn);
        if (!request) return outcomes + printed(request.failure());
        outcomes += request->method + ' ' + request->uri.text() + ' ' + printed(request->headers) +
                    ' ' + printed(request->body) + '\n';
    }
}

}  // namespace
}  // namespace ostrel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ostrel::expectSameForAnySplit(input, ostrel::describeRequests);
    return 0;
}
