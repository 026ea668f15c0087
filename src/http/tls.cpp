/*
 * Runs a TLS client over a Socket with OpenSSL. The constructor connects, sets up a client that
 * checks the certificate against the host, and shakes hands, so data moves after verification.
 * Handshake, reads and writes go through complete, which waits on the socket as OpenSSL asks and
 * then repeats the call. Other failures that OpenSSL reports end in fail, which makes an IoError
 * from its error queue.
 */
#include "http/tls.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>

#include <climits>

#include "base/errors.h"

namespace ostrel {
namespace {

[[noreturn]] void fail(std::string_view operation, const SSL* ssl = nullptr) {
    // An empty queue gives a null reason, as when the peer just vanished. With a bad certificate
    // the text can read "TLS handshake: certificate verify failed (certificate has expired)".
    const char* reason = ERR_reason_error_string(ERR_get_error());
    std::string text = fmt::format("TLS {}: {}", operation, reason ? reason : "connection lost");
    if (ssl && SSL_get_verify_result(ssl) != X509_V_OK) {
        text += fmt::format(" ({})", X509_verify_cert_error_string(SSL_get_verify_result(ssl)));
    }
    throw IoError(text);
}

SSL* newClient(const std::string& host) {
    const std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> owner(SSL_CTX_new(TLS_client_method()),
                                                             SSL_CTX_free);
    SSL_CTX* context = owner.get();
    if (!context) fail("set-up");

    // TLS 1.0 and 1.1 exist only at security level 0. Certificates keep the default level.
    X509_VERIFY_PARAM* verification = SSL_CTX_get0_param(context);
    // The level has to be read before the next line sets it to 0, or certificates would be checked
    // at 0 as well.
    X509_VERIFY_PARAM_set_auth_level(verification, SSL_CTX_get_security_level(context));
    SSL_CTX_set_security_level(context, 0);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    // A body that is cut short is caught by its own framing.
    SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_IGNORE_UNEXPECTED_EOF);

    in_addr address{};
    const bool isAddress = ::inet_pton(AF_INET, host.c_str(), &address) == 1;
    if (!(isAddress ? X509_VERIFY_PARAM_set1_ip_asc(verification, host.c_str())
                    : X509_VERIFY_PARAM_set1_host(verification, host.c_str(), host.size())) ||
        !SSL_CTX_set_default_verify_paths(context) ||
        !SSL_CTX_set_min_proto_version(context, TLS1_VERSION) ||
        !SSL_CTX_set_cipher_list(context, "DEFAULT:AES256-SHA256:AES256-SHA")) {
        fail("set-up");
    }
    // SSL_new copies the settings and takes its own reference to the context, so all settings come
    // first and the owner may let go on return.
    SSL* ssl = SSL_new(context);
    if (!ssl) fail("set-up");
    // Server name indication carries host names, not addresses.
    if (!isAddress) SSL_set_tlsext_host_name(ssl, host.c_str());
    return ssl;
}

int clamped(size_t size) {
    return static_cast<int>(std::min<size_t>(size, INT_MAX));
}

}  // namespace

// Repeats the operation until the socket lets it finish. 0 is the end of the stream.
template <class Operation>
int SslConn::complete(std::string_view name, Operation operation) {
    for (;;) {
        // SSL_get_error also looks at the error queue, where a leftover entry could pass for a
        // failure of this call.
        ERR_clear_error();
        const int result = operation(ssl_.get());
        switch (SSL_get_error(ssl_.get(), result)) {
            case SSL_ERROR_NONE:
                return result;
            case SSL_ERROR_ZERO_RETURN:
                return 0;
            // The direction need not match the operation: a write may have to read first. The
            // repeated call has the same arguments, as SSL_write demands.
            case SSL_ERROR_WANT_READ:
                socket_->await(POLLIN, name);
                break;
            case SSL_ERROR_WANT_WRITE:
                socket_->await(POLLOUT, name);
                break;
            default:
                fail(name, ssl_.get());
        }
    }
}

SslConn::SslConn(const Endpoint& peer, Timeouts timeouts)
    : socket_(openTCPConnection(peer, timeouts)), ssl_(newClient(peer.host), SSL_free) {
    if (!SSL_set_fd(ssl_.get(), socket_->fd()) || complete("handshake", SSL_connect) == 0) {
        fail("handshake");
    }
}

size_t SslConn::read(std::span<char> buffer) {
    return complete("receive",
                    [&](SSL* ssl) { return SSL_read(ssl, buffer.data(), clamped(buffer.size())); });
}

void SslConn::write(std::string_view bytes) {
    // SSL_write must not be given 0 bytes. A text of 3221225472 bytes takes two rounds, of
    // 2147483647 and 1073741825.
    while (!bytes.empty()) {
        const int count = complete(
            "send", [&](SSL* ssl) { return SSL_write(ssl, bytes.data(), clamped(bytes.size())); });
        if (count == 0) fail("send");
        bytes.remove_prefix(count);
    }
}

void SslConn::requireMeaningfulEnd() const {
    throw UserError("SslConn:connGetContents should not be called");
}

void SslConn::sendCloseAlert() {
    // One call sends our alert; a second would go on to look for the peer's.
    SSL_shutdown(ssl_.get());
}

}  // namespace ostrel
