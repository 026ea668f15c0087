#include "server/message_box.h"

#include <fmt/core.h>

namespace ostrel {
namespace {

// Where the last main table starts that has something before it, and something between it and the
// page's last end tags; 0 if there is none.
size_t findMainTable(std::string_view page) {
    constexpr std::string_view kMarker = "<div style='overflow: auto'><center><table";
    const size_t end = page.rfind("</body></html>");
    if (end == page.npos || end == 0) return 0;
    const size_t marker = page.substr(0, end - 1).rfind(kMarker);
    return marker == page.npos ? 0 : marker;
}

}  // namespace

std::string insert_message_box(std::string_view colour, std::string_view message,
                               std::string_view page) {
    const std::string block = fmt::format(R"(<pre style="color: {}">{}</pre>)", colour, message);
    const size_t table = findMainTable(page);
    if (table == 0) return block + std::string(page);
    return fmt::format("{}<center><table width=95%><tr><td>{}</td></tr></table></center><br>{}",
                       page.substr(0, table), block, page.substr(table));
}

}  // namespace ostrel
