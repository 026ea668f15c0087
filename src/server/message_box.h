// Telling the player of a failure inside the page itself. Pure functions: any thread may call them,
// and they never fail.
#pragma once

#include <string>
#include <string_view>

#include "core/context.h"

namespace ostrel {

/// The page with a box before the game's main table, or at its very front if it has none. The
/// message goes in as HTML: scripts put markup into their errors.
std::string insert_message_box(std::string_view colour, std::string_view message,
                               std::string_view page);

inline std::string insert_error_box(std::string_view message, std::string_view page) {
    return insert_message_box("red", message, page);
}

/// The text with a red box, as an error page.
inline Page errorPage(std::string_view message, std::string_view text,
                      Uri uri = {.path = "/error"}) {
    return {share(insert_error_box(message, text)), std::move(uri), true};
}

}  // namespace ostrel
