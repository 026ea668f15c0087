/*
 * Wraps one libcurl easy handle as a small HTTP client for the tests. The constructor sets what
 * holds for the handle's whole life; send() sets the target, method and output buffers again for
 * each request, while cookies and the user agent persist between requests.
 */
#include "e2e/browser.h"

#include <curl/curl.h>

namespace ostrel {
namespace {

// libcurl aborts a transfer unless the callback returns the number of bytes it was given; the size
// argument is always 1.
size_t append(char* bytes, size_t, size_t count, void* text) {
    static_cast<std::string*>(text)->append(bytes, count);
    return count;
}

}  // namespace

Browser::Browser(int port) : curl_(curl_easy_init(), curl_easy_cleanup) {
    CURL* curl = curl_.get();
    curl_easy_setopt(curl, CURLOPT_URL, ("http://127.0.0.1:" + std::to_string(port)).c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    // Keeps libcurl from using signals for timeouts, as tests run several handles on different
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, append);
}

void Browser::shareCookiesOf(Browser& other) {
    curl_slist* cookies = nullptr;
    curl_easy_getinfo(other.curl_.get(), CURLINFO_COOKIELIST, &cookies);
    for (const curl_slist* cookie = cookies; cookie; cookie = cookie->next) {
        curl_easy_setopt(curl_.get(), CURLOPT_COOKIELIST, cookie->data);
    }
    // The list from getinfo belongs to the caller.
    curl_slist_free_all(cookies);
}

void Browser::setUserAgent(const std::string& agent) {
    curl_easy_setopt(curl_.get(), CURLOPT_USERAGENT, agent.c_str());
}

Answer Browser::send(const std::string& target, const std::optional<std::string>& body) {
    CURL* curl = curl_.get();
    Answer answer;
    curl_easy_setopt(curl, CURLOPT_REQUEST_TARGET, target.c_str());
    // Resets the method, or a GET after a POST would be sent as a POST again. Setting the fields
    // then switches to POST; their length is taken up to the first NUL, so binary data must come
    // encoded.
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (body) curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body->c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.head);
    // On failure the status stays 0, which tests read as no answer.
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    }
    return answer;
}

}  // namespace ostrel
