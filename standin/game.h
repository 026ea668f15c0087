#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "standin/http_server.h"

namespace standin {

struct Character {
    int turnsPlayed = 0;
    int ascensions = 0;
    int day = 1;
    std::string actionBar = R"({"pages":[]})";
    std::string note;
};

/// A very small game that answers as the real one does. Any name logs in, and makes a character if
/// it is new. Any thread may call.
class Game {
public:
    /// The token that every session's forms carry.
    static constexpr const char* kPwd = "f0rmt0ken";

    Reply answer(const Request& request);

    /// Starts a session without the login page, and returns its cookie.
    std::string logIn(const std::string& name);

    Character character(const std::string& name);
    void setCharacter(const std::string& name, Character character);

private:
    Reply login(const Request& request);
    Reply play(const Request& request, const std::string& name);
    Reply chat(const Request& request, const std::string& name);

    std::recursive_mutex mutex_;
    std::map<std::string, Character> characters_;
    std::map<std::string, std::string> sessions_;  // cookie to name
    int logins_ = 0;
    std::vector<std::string> unreadChat_;
};

}  // namespace standin
