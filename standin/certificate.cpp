/*
 * Makes a short-lived TLS identity in memory. A fresh RSA key signs a certificate that carries its
 * own public half, and both come back as PEM text. Each new OpenSSL object gets an owner at once,
 * so a throw halfway frees the earlier ones.
 */
#include "standin/certificate.h"

#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace standin {
namespace {

template <class T, class Free>
std::unique_ptr<T, Free> own(T* object, Free free) {
    // Callers can use the pointer unchecked, since a null never gets past here.
    if (!object) throw std::runtime_error("OpenSSL could not make a certificate");
    return {object, free};
}

template <class Write>
std::string pem(Write write) {
    const auto memory = own(BIO_new(BIO_s_mem()), BIO_free);
    write(memory.get());
    char* text = nullptr;
    // The text belongs to the BIO, which is freed on return, so the result must be a copy.
    const long size = BIO_get_mem_data(memory.get(), &text);
    return {text, static_cast<size_t>(size)};
}

}  // namespace

Certificate Certificate::selfSigned(const std::string& name, unsigned bits) {
    constexpr long kDay = 24 * 60 * 60;
    const auto key = own(EVP_RSA_gen(bits), EVP_PKEY_free);
    const auto owner = own(X509_new(), X509_free);
    const auto names =
        own(X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, name.c_str()),
            X509_EXTENSION_free);
    X509* certificate = owner.get();
    X509_set_version(certificate, X509_VERSION_3);
    // The start lies a day back, so a client whose clock runs somewhat slow accepts it too.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -kDay);
    X509_gmtime_adj(X509_getm_notAfter(certificate), kDay);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Stand-in"), -1, -1, 0);
    // This copies the subject, so the O entry has to be in place first.
    X509_set_issuer_name(certificate, X509_get_subject_name(certificate));
    X509_add_ext(certificate, names.get(), -1);
    X509_set_pubkey(certificate, key.get());
    // The signature covers the fields set above, so it comes last.
    X509_sign(certificate, key.get(), EVP_sha256());

    return {pem([&](BIO* out) { PEM_write_bio_X509(out, certificate); }), pem([&](BIO* out) {
                PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            })};
}

}  // namespace standin
