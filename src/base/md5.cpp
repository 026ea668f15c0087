#include "base/md5.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>

#include "base/errors.h"

namespace ostrel {

std::string md5hex(std::string_view bytes) {
    // Fetched once: looking the algorithm up costs more than digesting a cookie.
    static const EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    std::array<unsigned char, 16> digest{};
    if (!md5 || !EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, md5, nullptr)) {
        throw InternalError("OpenSSL offers no MD5");
    }
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

}  // namespace ostrel
