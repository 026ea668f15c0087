#include "http/client_framing.h"

#include <algorithm>
#include <limits>

#include "base/console.h"
#include "base/printed_reader.h"
#include "base/text.h"
#include "http/framing.h"

namespace ostrel {
namespace {

constexpr int kMaxInterimResponses = 32;

FramingError parseError(std::string text) {
    return {FramingError::ErrorParse, std::move(text)};
}

FramingError unrecognised(std::string_view code) {
    return parseError(fmt::format("Invalid response: Response code {} not recognised", code));
}

bool isInterim(int code) {
    return code / 100 == 1 && code != 101;
}

bool hasBody(const Response& response, const Request& request) {
    const int code = response.code;
    return request.method != "HEAD" && code != 101 && code != 204 && code != 205 && code != 304 &&
           code != 305;
}

bool isChunked(std::string coding) {
    std::erase_if(coding, [](char c) { return !isAlphanumeric(c); });
    return toLower(coding) == "chunked";
}

Framed<Response> readBody(ConnFunctionsBundle& conn, Response response) {
    if (const auto coding = lookup(response.headers, "Transfer-Encoding")) {
        if (!isChunked(*coding)) return parseError("switchResponse Unknown Transfer-Encoding");
        const auto trailer = readChunked(conn, response.body, std::numeric_limits<size_t>::max());
        if (!trailer) return trailer.failure();
    } else if (const auto length = lookup(response.headers, "Content-Length")) {
        const int64_t size = tryRead<int64_t>(*length).value_or(-1);
        if (size < 0) return parseError("unrecognized content-length value " + *length);
        response.body = conn.connGetBlock(size);
    } else {
        printLine("WARNING! No content-length header!");
        response.body = conn.connGetContents();
    }
    return response;
}

}  // namespace

FramingError tooManyRetries() {
    return {FramingError::ErrorMisc, "answered with 417 every time"};
}

std::string requestText(const Request& request) {
    Uri target = request.uri;
    if (!target.path.starts_with('/')) target.path.insert(0, 1, '/');
    return headText(request.method + ' ' + target.text() + " HTTP/1.1", request.headers) +
           request.body;
}

Framed<Response> getResponseHead(ConnFunctionsBundle& conn) {
    const auto lines = readHeaderLines(conn);
    if (!lines) return lines.failure();
    const auto words = splitWords(lines->front());
    if (words.size() < 2) {
        return parseError("parseResponseHead Response status line parse failure: " +
                          lines->front());
    }
    const std::string code(words[1]);
    if (code.size() != 3 || !std::ranges::all_of(code, isDigit) || code < "100" || code > "599") {
        return unrecognised(code);
    }
    Response head{std::stoi(code)};
    for (const std::string_view word : std::span(words).subspan(2)) head.reason.append(word) += ' ';
    head.headers = withVersion(words[0], parseHeaders(std::span(*lines).subspan(1)));
    return head;
}

Framed<Response> readResponse(ConnFunctionsBundle& conn, Framed<Response> head,
                              const Request& request) {
    for (int interim = 0; head && isInterim(head->code); ++interim) {
        if (interim == kMaxInterimResponses) {
            return FramingError{FramingError::ErrorMisc, "too many interim responses"};
        }
        head = getResponseHead(conn);
    }
    if (!head || !hasBody(*head, request)) return head;
    return readBody(conn, std::move(*head));
}

bool endsConnection(const Response& response, const Request& request) {
    const Pairs& headers = response.headers;
    return lookup(headers, "Connection") == "close" ||
           (hasBody(response, request) && !lookup(headers, "Content-Length") &&
            !lookup(headers, "Transfer-Encoding"));
}

}  // namespace ostrel
