#include "http/framing.h"

#include <algorithm>
#include <charconv>

#include "base/text.h"

namespace ostrel {
namespace {

constexpr std::string_view kVersionHeader = "X-HTTP-Version";

std::string usualSpelling(std::string_view name) {
    const auto sameLetter = [](char a, char b) {
        return isLetter(a) ? (a | 0x20) == (b | 0x20) : a == b;
    };
    for (const std::string_view known :
         {"Cache-Control", "Connection", "Content-Length", "Content-Type", "Cookie", "Host",
          "Location", "Set-Cookie", "Transfer-Encoding", "User-Agent"}) {
        if (std::ranges::equal(known, name, sameLetter)) return std::string(known);
    }
    return std::string(name);
}

void addHeader(Pairs& headers, std::string& line) {
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    const std::string_view text = line;
    const size_t colon = text.find(':');
    if (colon == text.npos) return;
    headers.emplace_back(usualSpelling(text.substr(0, colon)), trim(text.substr(colon + 1)));
}

}  // namespace

Framed<std::string> HeadLines::next() {
    std::string line = conn_.connGetLine(room_);
    if (line.size() > room_) return FramingError{FramingError::ErrorMisc, "head above 1 MiB"};
    room_ -= line.size();
    return line;
}

Framed<std::vector<std::string>> readHeaderLines(ConnFunctionsBundle& conn) {
    HeadLines head(conn);
    std::vector<std::string> lines;
    do {
        auto line = head.next();
        if (!line) return line.failure();
        lines.push_back(std::move(*line));
    } while (lines.back() != "\r\n");
    return lines;
}

Pairs parseHeaders(std::span<const std::string> lines) {
    Pairs headers;
    std::string unfolded;
    for (const std::string& line : lines) {
        if (line.starts_with(' ') || line.starts_with('\t')) {
            unfolded += line;
        } else {
            addHeader(headers, unfolded);
            unfolded = line;
        }
    }
    addHeader(headers, unfolded);
    return headers;
}

Pairs withVersion(std::string_view version, Pairs headers) {
    if (version != "HTTP/1.1") headers.emplace(headers.begin(), kVersionHeader, version);
    return headers;
}

std::string headText(std::string startLine, const Pairs& headers) {
    std::string text = std::move(startLine) + "\r\n";
    for (const auto& [name, value] : headers) {
        if (name != kVersionHeader) text.append(name).append(": ").append(value).append("\r\n");
    }
    return text += "\r\n";
}

Framed<Pairs> readChunked(ConnFunctionsBundle& conn, std::string& body, size_t limit) {
    for (;;) {
        const auto line = HeadLines(conn).next();
        if (!line) return line.failure();
        int64_t size = 0;
        const auto parsed = std::from_chars(line->data(), line->data() + line->size(), size, 16);
        if (parsed.ec != std::errc() || line->starts_with('-')) {
            return FramingError{FramingError::ErrorParse, "unrecognized chunk size " + *line};
        }
        if (size == 0) break;
        if (static_cast<size_t>(size) > limit - body.size()) return bodyTooLarge();
        body += conn.connGetBlock(size);
        if (const auto lineEnd = HeadLines(conn).next(); !lineEnd) return lineEnd.failure();
    }
    const auto trailer = readHeaderLines(conn);
    if (!trailer) return trailer.failure();
    return parseHeaders(*trailer);
}

FramingError bodyTooLarge() {
    return {FramingError::ErrorMisc, "body too large"};
}

}  // namespace ostrel
