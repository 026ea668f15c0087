#pragma once

#include <string_view>

#include "server/browser_request.h"

namespace ostrel {

/// Whether requests for this path go to handleChat, on the session's second connection.
bool isChatPath(std::string_view path);

/// Answers the chat and the icon, beside the pages and without their state. A chat script that
/// fails is printed and passed over; a fetch that fails is thrown. Calls may overlap.
Response handleChat(const BrowserRequest& request, const RefType& connectionRef);

}  // namespace ostrel
