#include "http/server_framing.h"

#include <fmt/core.h>

#include "base/printed_reader.h"
#include "base/text.h"
#include "http/framing.h"

namespace ostrel {
namespace {

// From the first line that is not empty to the next that is, or to the end of the stream.
Framed<std::vector<std::string>> readRequestHead(ConnFunctionsBundle& conn) {
    HeadLines head(conn);
    std::vector<std::string> lines;
    try {
        for (;;) {
            auto line = head.next();
            if (!line) return line.failure();
            const bool empty = *line == "\r\n" || *line == "\n";
            if (empty && !lines.empty()) break;
            if (!empty) lines.push_back(std::move(*line));
        }
    } catch (const EndOfStream&) {
        return lines;
    }
    return lines;
}

Framed<Request> readBody(ConnFunctionsBundle& conn, Request request) {
    if (const auto coding = lookup(request.headers, "Transfer-Encoding")) {
        if (toLower(*coding) != "chunked") {
            return FramingError{FramingError::ErrorParse, "receiveHTTP Unknown Transfer-Encoding"};
        }
        const auto trailer = readChunked(conn, request.body, kMaxRequestBodySize);
        if (!trailer) return trailer.failure();
        request.headers.insert(request.headers.end(), trailer->begin(), trailer->end());
    } else if (const auto length = lookup(request.headers, "Content-Length")) {
        int64_t size = 0;
        if (!PrintedReader(*length).read(size) || size < 0) {
            return FramingError{FramingError::ErrorParse,
                                "unrecognized Content-Length value " + *length};
        }
        if (static_cast<size_t>(size) > kMaxRequestBodySize) return bodyTooLarge();
        request.body = conn.connGetBlock(size);
    }
    return request;
}

}  // namespace

Framed<Request> receiveHTTP(ConnFunctionsBundle& conn) {
    return hangUpAsValue([&]() -> Framed<Request> {
        const auto lines = readRequestHead(conn);
        if (!lines) return lines.failure();
        auto head = parseRequestHead(*lines);
        if (!head) return head;
        return readBody(conn, std::move(*head));
    });
}

Framed<Request> parseRequestHead(std::span<const std::string> lines) {
    if (lines.empty() || lines[0].empty()) return FramingError{FramingError::ErrorClosed};
    const auto words = splitWords(lines[0]);
    auto uri = words.size() < 2 ? std::nullopt : parseUriReference(escapeBrackets(words[1]));
    if (!uri) {
        return FramingError{FramingError::ErrorParse,
                            "parseRequestHead Request command line parse failure: " + lines[0]};
    }
    Pairs headers = parseHeaders(lines.subspan(1));
    if (words.size() > 2) headers = withVersion(words[2], std::move(headers));
    return Request{std::move(*uri), std::string(words[0]), std::move(headers)};
}

void writeResponse(ConnFunctionsBundle& conn, const Response& response) {
    const std::string statusLine = fmt::format("HTTP/1.1 {} {}", response.code, response.reason);
    conn.connPut(headText(statusLine, response.headers));
    conn.connPut(response.body);
    conn.connFlush();
}

}  // namespace ostrel
