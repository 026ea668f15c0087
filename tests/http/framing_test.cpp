/*
 * Feeds raw bytes to the HTTP readers of both directions and compares the outcome, printed as one
 * text, with the expected one. Each case goes through a TextStream into a ConnFunctionsBundle and
 * then to a describe function, which runs the reader and prints its result or failure. A cut
 * response is reported as "end of file", a cut request as ErrorClosed. A last test checks the
 * bytes that the server side writes.
 */
#include <fmt/core.h>

#include "base/printed.h"
#include "http/client_framing.h"
#include "http/framing.h"
#include "http/server_framing.h"
#include "support/helpers.h"
#include "support/sandbox.h"
#include "support/text_stream.h"

namespace ostrel {
namespace {

using Reader = std::string (*)(ConnFunctionsBundle&);

std::string describeResponse(ConnFunctionsBundle& conn) {
    // The head is read first and handed on, because status and headers decide where the body ends.
    // The method is needed too, since in HTTP a reply to HEAD has no body.
    const auto result = readResponse(conn, getResponseHead(conn), {{}, "GET"});
    if (!result) return printed(result.failure());
    return fmt::format("{} {}{} {}", result->code, result->reason, printed(result->headers),
                       result->body);
}

std::string describeRequest(ConnFunctionsBundle& conn) {
    const auto result = receiveHTTP(conn);
    if (!result) return printed(result.failure());
    return fmt::format("{} {} {} {}", result->method, result->uri.text(), printed(result->headers),
                       result->body);
}

// How the bytes are split must not matter, and with `trailing` neither must what comes after them.
void expectEach(Reader read, const Pairs& cases, const std::string& trailing = "") {
    for (const auto& [message, expected] : cases) {
        // Some messages are longer than 1 MiB, so the trace shows just their start.
        SCOPED_TRACE(message.substr(0, 80));
        const std::string input = message + trailing;
        // Once the whole input in one piece, once byte by byte, which puts a break at every
        // possible place, such as between \r and \n.
        for (const size_t step : {input.size(), size_t(1)}) {
            TextStream stream(input, step);
            ConnFunctionsBundle conn(stream);
            std::string outcome;
            const std::string failure = failureOf([&] { outcome = read(conn); });
            // A reader that throws leaves outcome empty, and then the text of the exception is
            // compared instead.
            EXPECT_EQ(outcome.empty() ? failure : outcome, expected);
            if (!trailing.empty()) {
                // A byte too many taken by the reader would be missing from the next message on
                // the connection.
                EXPECT_EQ(conn.connGetContents(), trailing);
            }
        }
    }
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

const std::string kOk = "HTTP/1.1 200 OK\r\n";
// Includes the blank line that ends the head, so chunks can follow directly; kOk is just the
// status line.
const std::string kChunked = "Transfer-Encoding: chunked\r\n\r\n";

TEST(ClientFraming, ReadsOneResponseAndNoMore) {
    // Chunk sizes are hexadecimal and extensions are dropped: A;x=1 announces ten bytes. The
    // trailer T is read but not reported. The 304 has no body in spite of its length of 9, and the
    // interim 100 is skipped. In the last head a blank line with LF alone does not end the head:
    // the line without a colon is dropped and x-b is still read.
    expectEach(
        describeResponse,
        {{kOk + "content-LENGTH: 5\r\n\r\nhello", R"(200 OK [("Content-Length","5")] hello)"},
         {kOk + "Transfer-Encoding: Chunked \r\n\r\nA;x=1\r\n0123456789\r\n1\r\n\n\r\n0\r\nT: "
                "1\r\n\r\n",
          "200 OK [(\"Transfer-Encoding\",\"Chunked\")] 0123456789\n"},
         {"HTTP/1.0 304 Not Modified\r\nContent-Length: 9\r\n\r\n",
          R"(304 Not Modified [("X-HTTP-Version","HTTP/1.0"),("Content-Length","9")] )"},
         {"HTTP/1.1 100 Go\r\n\r\nHTTP/1.1 204\r\nx-a: 1\n\t2\n\nno colon\nx-b:\r\n\r\n",
          R"(204 [("x-a","1  2"),("x-b","")] )"}},
        kOk);
}

TEST(ClientFraming, HalfAPageNeverPassesForAWholeOne) {
    // The quote stays open here; each case adds its value and the closing quote.
    const std::string badLength = R"(ErrorParse "unrecognized content-length value )";
    // Numbers that would wrap are refused: 18446744073709551617 is 2^64 + 1 and the hexadecimal
    // 10000000000000001 is the same number, so both would become 1 in 64 bits. The head limit
    // counts all lines together: 1024 lines of 1029 bytes make 1053696, above 1048576.
    expectEach(
        describeResponse,
        {{"", "end of file"},
         {kOk + "Content-Le", "end of file"},
         {kOk + "Content-Length: 999999999999\r\n\r\nhalf", "end of file"},
         {kOk + kChunked + "8\r\nhalf", "end of file"},
         {kOk + kChunked + "4\r\nhalf\r\n0", "end of file"},
         {kOk + kChunked + "\r\n\r\n", R"(ErrorParse "unrecognized chunk size \r\n")"},
         {kOk + kChunked + "-1\n", R"(ErrorParse "unrecognized chunk size -1\n")"},
         {kOk + kChunked + "10000000000000001\n",
          R"(ErrorParse "unrecognized chunk size 10000000000000001\n")"},
         {kOk + "Content-Length: 12x\r\n\r\n", badLength + "12x\""},
         {kOk + "Content-Length: -1\r\n\r\n", badLength + "-1\""},
         {kOk + "Content-Length: 18446744073709551617\r\n\r\nx",
          badLength + "18446744073709551617\""},
         {kOk + "Transfer-Encoding: gzip\r\n\r\n",
          R"(ErrorParse "switchResponse Unknown Transfer-Encoding")"},
         {"Hello\r\n\r\n",
          R"(ErrorParse "parseResponseHead Response status line parse failure: Hello\r\n")"},
         {"HTTP/1.1 600 X\r\n\r\n",
          R"(ErrorParse "Invalid response: Response code 600 not recognised")"},
         {repeated("HTTP/1.1 100 Go\r\n\r\n", 99), R"(ErrorMisc "too many interim responses")"},
         {kOk + repeated("a: " + std::string(1024, 'b') + "\r\n", 1024),
          R"(ErrorMisc "head above 1 MiB")"}});
}

TEST(ClientFraming, ABodyWithoutALengthRunsToTheEnd) {
    ConsoleCapture console;
    // No trailing text can be given here, as a body without a length takes in whatever follows.
    expectEach(describeResponse, {{kOk + "\r\nall of it", "200 OK [] all of it"}});
    EXPECT_THAT(console.take(), StartsWith("WARNING! No content-length header!\n"));
}

TEST(ServerFraming, ReadsOneRequestAndNoMore) {
    // Blank lines before a request are skipped, the version may be missing, and here LF alone does
    // end the head. A length given twice with the same value counts once, so "3, 3" reads three
    // bytes. Unlike a response, a request keeps its trailer: T appears among the headers.
    expectEach(describeRequest,
               {{"\r\n\nget /a?b[0]=1\n\n", "get /a?b%5B0%5D=1 [] "},
                {"POST / HTTP/1.0\r\ncontent-length: 3, 3\r\n\r\na=1",
                 R"(POST / [("X-HTTP-Version","HTTP/1.0"),("Content-Length","3, 3")] a=1)"},
                {"POST / HTTP/1.1\r\n" + kChunked + "2\r\na=\r\n1\r\n1\r\n0\r\nT: 1\r\n\r\n",
                 R"(POST / [("Transfer-Encoding","chunked"),("T","1")] a=1)"}},
               "GET / HTTP/1.1\r\n");
}

TEST(ServerFraming, RefusesWhatIsBrokenOrTooLarge) {
    const std::string post = "POST / HTTP/1.1\r\n";
    // A body may have 64 MiB, or 67108864 bytes, and a length of one more is refused before the
    // body arrives. For chunks the sum counts: 1 byte plus hexadecimal 4000000, which is 67108864,
    // is one too many.
    expectEach(describeRequest,
               {{"\r\n", "ErrorClosed"},
                {post + "Content-Length: 4\r\n\r\na=1", "ErrorClosed"},
                {post + kChunked + "4\r\na=1", "ErrorClosed"},
                {"GET /%\r\n\r\n",
                 R"(ErrorParse "parseRequestHead Request command line parse failure: GET /%\r\n")"},
                {post + "Content-Length: -1\r\n\r\n",
                 R"(ErrorParse "unrecognized Content-Length value -1")"},
                {post + "Transfer-Encoding: gzip\r\n\r\n",
                 R"(ErrorParse "receiveHTTP Unknown Transfer-Encoding")"},
                {post + "Content-Length: 67108865\r\n\r\n", R"(ErrorMisc "body too large")"},
                {post + kChunked + "1\r\na\r\n4000000\r\n", R"(ErrorMisc "body too large")"},
                {std::string(kMaxHeadSize + 1, 'G'), R"(ErrorMisc "head above 1 MiB")"}});
}

TEST(ServerFraming, WritesAResponseAsItIs) {
    TextStream stream("", 1);
    ConnFunctionsBundle conn(stream);
    // X-HTTP-Version is the readers' note of the version and no real header, so it is not sent.
    // The space after 200 stays although the reason is empty, and no Content-Length is added.
    writeResponse(conn, {200, "", {{"X-HTTP-Version", "HTTP/1.0"}, {"A", "b"}}, "abc"});
    EXPECT_EQ(stream.written, "HTTP/1.1 200 \r\nA: b\r\n\r\nabc");
}

}  // namespace
}  // namespace ostrel
