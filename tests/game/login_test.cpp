#include "game/login.h"

#include "base/files.h"
#include "standin/standin.h"
#include "support/helpers.h"
#include "support/sandbox.h"

namespace ostrel {
namespace {

using standin::Certificate;
using standin::Reply;

class Login : public testing::Test {
protected:
    // OpenSSL reads trusted certificates from the file SSL_CERT_FILE names. A later call replaces
    // the file's content, so only the last certificate counts.
    void trust(const Certificate& certificate) {
        writeFile("trusted.pem", certificate.certificatePem);
        sandbox.setEnv("SSL_CERT_FILE", "trusted.pem");
    }

    // The URI's own port must play no part.
    HttpReply overTls(const standin::StandIn& server, const std::string& host = "localhost") {
        return postHttpsLogin(
            mkuri("/login.php"), form,
            {"old=1", "me", mkuri("http://" + host + ":1/"), static_cast<uint16_t>(server.port())});
    }

    Sandbox sandbox;
    ConsoleCapture console;
    const Pairs form = {{"loginname", "Bob"}, {"password", "hunter2"}};
};

TEST_F(Login, APlainLoginFollowsItsRedirect) {
    standin::StandIn server;
    const HttpReply reply =
        postLogin(mkuri("/login.php"), form, {"old=1", "me", mkuri(server.url())});
    EXPECT_THAT(*reply.body, HasSubstr("Welcome, Bob"));
    EXPECT_THAT(reply.headers, ElementsAre(Pair("Set-Cookie", "PHPSESSID=s3cret1; path=/")));
    // The caller's earlier cookie, old=1, must not go out with a login.
    EXPECT_EQ(server.requests()[0].header("Cookie"), "");
}

TEST_F(Login, TlsWorksWithServersOfTodayAndOfOld) {
    const auto certificate = Certificate::selfSigned("DNS:localhost");
    trust(certificate);
    for (const bool old : {false, true}) {
        // The second round's server speaks only TLS 1.0, and the client has to cope without being
        // told.
        const standin::StandIn server({.tls = certificate, .onlyTls10 = old});
        EXPECT_THAT(overTls(server).headers,
                    ElementsAre(Pair("Set-Cookie", "PHPSESSID=s3cret1; path=/")));
        EXPECT_EQ(server.requests().at(0).params, form);
        EXPECT_EQ(server.requests().at(0).header("Cookie"), "");
        EXPECT_EQ(console.take(),
                  "posting https login!\nresponse: http://localhost:1/login.php | "
                  "[(\"Set-Cookie\",\"PHPSESSID=***; path=/\")]\nresponse: \n");
    }
}

TEST_F(Login, NothingIsSentToAServerThatIsNotProven) {
    const auto local = Certificate::selfSigned("DNS:localhost");
    const auto other = Certificate::selfSigned("DNS:other.invalid");
    const auto weak = Certificate::selfSigned("DNS:localhost", 768);
    // In turn: a certificate other than the trusted one, a trusted one for another name, one whose
    // DNS entry does not cover an IP address, and a trusted, matching one with a 768-bit key. All
    // run over TLS 1.0, so accepting that must not loosen these checks.
    for (const auto& [served, trusted, host, reason] :
         {std::tuple(local, other, "localhost", "self-signed"),
          std::tuple(other, other, "localhost", "hostname mismatch"),
          std::tuple(local, local, "127.0.0.1", "IP address mismatch"),
          std::tuple(weak, weak, "localhost", "too weak")}) {
        trust(trusted);
        const standin::StandIn server({.tls = served, .onlyTls10 = true});
        const std::string name = host;
        EXPECT_THAT(failureOf([&] { return overTls(server, name); }),
                    AllOf(StartsWith("TLS handshake"), HasSubstr(reason)));
        // The form holds the password, so the handshake has to fail before any request.
        EXPECT_THAT(server.requests(), IsEmpty());
    }
}

TEST_F(Login, ATlsReplyThatIsCutShortOrHasNoLengthFails) {
    const auto certificate = Certificate::selfSigned("DNS:localhost");
    trust(certificate);
    standin::StandIn server({.tls = certificate});
    // The first body stops after 4 of 9 bytes. The second gives no length; the connection manager
    // delivers such a body once the server hangs up, but a TLS login refuses it.
    for (const auto& [reply, failure] :
         Pairs{{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf", "end of file"},
               {"HTTP/1.1 200 OK\r\n\r\n",
                "user error (SslConn:connGetContents should not be called)"}}) {
        server.on("/login.php", Reply::bytesThenHangUp(reply));
        EXPECT_EQ(failureOf([&] { return overTls(server); }), failure);
    }
}

}  // namespace
}  // namespace ostrel
