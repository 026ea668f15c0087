// The game server's responses, pipelined on one connection, as the client reads them. The first
// byte chooses whether they answer HEAD requests, which have no body.
#include <cstdint>

#include "base/errors.h"
#include "base/printed.h"
#include "http/client_framing.h"
#include "split_check.h"

namespace ostrel {
namespace {

// Every response up to the first failure or the one that ends the connection.
std::string describeResponses(ConnFunctionsBundle& conn, const Request& request) {
    std::string outcomes;
    try {
        for (;;) {
            const auto response = readResponse(conn, getResponseHead(conn), request);
            if (!response) return outcomes + printed(response.failure());
            // Headers such as "Set-Cookie" go on to the browser.
            expectOneLineEach(response->headers);
            outcomes += std::to_string(response->code) + ' ' + printed(response->reason) + ' ' +
                        printed(response->headers) + ' ' + printed(response->body) + '\n';
            if (endsConnection(*response, request)) return outcomes;
        }
    } catch (const IoError& error) {
        return outcomes + error.what();
    }
}

}  // namespace
}  // namespace ostrel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ostrel::Request request{{}, (data[0] & 1) ? "HEAD" : "GET"};
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    ostrel::expectSameForAnySplit(input, [&](ostrel::ConnFunctionsBundle& conn) {
        return ostrel::describeResponses(conn, request);
    });
    return 0;
}
