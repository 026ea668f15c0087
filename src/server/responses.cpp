/*
 * Builds responses from a status code, headers and a body; the HTML variants add the headers from
 * uncached() and end in make_response like the plain one.
 */
#include "server/responses.h"

namespace ostrel {

Response make_response(int code, Pairs headers, std::string body) {
    return {code, "", std::move(headers), std::move(body)};
}

Response make_plain_response(std::string body, Pairs headers) {
    return make_response(200, std::move(headers), std::move(body));
}

Response make_html_response(std::string body, const Pairs& headers) {
    return make_response(200, concatenate({headers, uncached("text/html")}), std::move(body));
}

Response make_redirect_response(std::string body, const Pairs& headers) {
    return make_response(302, concatenate({headers, uncached("text/html")}), std::move(body));
}

Pairs uncached(const std::string& contentType) {
    // For "text/html" the first header becomes "Content-Type: text/html; charset=UTF-8"; pass the
    // bare type, as the charset is added here.
    return {{"Content-Type", contentType + "; charset=UTF-8"}, {"Cache-Control", "no-cache"}};
}

}  // namespace ostrel
