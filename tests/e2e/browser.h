#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ostrel {

struct Answer {
    long status = 0;  ///< 0 if there was none
    std::string head;
    std::string body;
};

/// libcurl with a cookie jar, talking to the proxy. It follows no redirect. For one thread.
class Browser {
public:
    explicit Browser(int port);

    /// The target goes into the request line as it is.
    Answer get(const std::string& target) { return send(target, std::nullopt); }
    Answer post(const std::string& target, const std::string& body) { return send(target, body); }

    Answer logIn(const std::string& name = "Bob") {
        return post("/login.php", "loginname=" + name + "&password=&response=hunter2");
    }

    /// Makes this another tab of the same browser.
    void shareCookiesOf(Browser& other);

    void setUserAgent(const std::string& agent);

private:
    Answer send(const std::string& target, const std::optional<std::string>& body);

    std::unique_ptr<void, void (*)(void*)> curl_;
};

}  // namespace ostrel
