#pragma once

#include <string>

namespace standin {

struct Certificate {
    std::string certificatePem;
    std::string keyPem;

    /// A new RSA certificate that is its own authority. `name` is "DNS:<host>" or "IP:<address>".
    static Certificate selfSigned(const std::string& name, unsigned bits = 2048);
};

}  // namespace standin
