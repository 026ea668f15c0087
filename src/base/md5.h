#pragma once

#include <string>
#include <string_view>

namespace ostrel {

/// The MD5 digest as 32 lower-case hexadecimal digits. Any thread may call it. Throws
/// InternalError only if the crypto library offers no MD5.
std::string md5hex(std::string_view bytes);

}  // namespace ostrel
