#include "http/message.h"

#include <algorithm>

#include "base/printed.h"

namespace ostrel {

void appendPrinted(std::string& out, const FramingError& error, Position position) {
    constexpr std::array kNames = {"ErrorReset", "ErrorClosed", "ErrorParse", "ErrorMisc"};
    if (error.kind == FramingError::ErrorReset || error.kind == FramingError::ErrorClosed) {
        out += kNames[error.kind];
    } else {
        appendAfterWord(out, kNames[error.kind], position, [&] { out += printed(error.text); });
    }
}

Pairs headersNamed(Pairs headers, std::initializer_list<std::string_view> names) {
    std::erase_if(headers,
                  [&](const auto& header) { return std::ranges::count(names, header.first) == 0; });
    return headers;
}

}  // namespace ostrel
