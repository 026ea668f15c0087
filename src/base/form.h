// application/x-www-form-urlencoded, one escape to a byte.
#pragma once

#include <string>
#include <string_view>

#include "base/pairs.h"

namespace ostrel {

/// A form body. Punctuation with no meaning in a form, "#", "[" and "]" among it, stays as it is.
std::string formEncode(const Pairs& fields);

/// formEncode for the query of a URI, where those three have to be escaped too.
std::string queryEncode(const Pairs& fields);

/// Never fails: a "%" that starts no escape stands for itself.
Pairs formDecode(std::string_view form);

}  // namespace ostrel
