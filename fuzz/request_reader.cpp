// The browser's requests, pipelined on one connection, as the server reads them.
#include <cstdint>

#include "base/form.h"
#include "base/printed.h"
#include "http/server_framing.h"
#include "split_check.h"

namespace ostrel {
namespace {

constexpr std::string_view kSpaceAndControls{
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\t\n\x0b\x0c\r\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17"
    "\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f \x7f",
    34};

void expectSameForm(const Pairs& fields, std::string (*encode)(const Pairs&)) {
    const std::string encoded = encode(fields);
    if (formDecode(encoded) != fields) {
        std::fprintf(stderr, "A form is not the same once encoded: %s as %s\n",
                     printed(fields).c_str(), encoded.c_str());
        std::abort();
    }
}

// Every request up to the first failure, which ends each connection.
std::string describeRequests(ConnFunctionsBundle& conn) {
    std::string outcomes;
    for (;;) {
        const Framed<Request> request = receiveHTTP(conn);
        if (!request) return outcomes + printed(request.failure());
        // The request is sent on to the game server, its target in a request line of its own.
        expectOneLineEach(request->headers);
        const Uri& uri = request->uri;
        for (const std::string& part : {uri.scheme, uri.authority, uri.path, uri.query}) {
            expectOneLine(part, kSpaceAndControls);
        }
        // Its form and query are decoded, and encoded again on the way to the game server.
        expectSameForm(formDecode(request->body), formEncode);
        if (const Params query = uriQueryParams(uri)) expectSameForm(*query, queryEncode);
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
