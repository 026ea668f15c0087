/*
 * Plays a tiny game over HTTP, in which the path picks the page and some pages change the
 * character. answer() takes the lock, turns the session cookie into a name and hands both request
 * and name to play(), which finds or creates the character. The mutex is recursive because login()
 * calls the public logIn() while answer() already holds it. Sessions and characters live in maps,
 * and chat in one queue that the characters share.
 */
#include "standin/game.h"

#include <fmt/format.h>

#include <utility>

namespace standin {
namespace {

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const bool plain = static_cast<unsigned char>(c) >= ' ' && c != '"' && c != '\\';
        quoted += plain ? std::string(1, c) : fmt::format("\\u{:04x}", static_cast<int>(c));
    }
    return quoted + '"';
}

// Escapes what could begin a tag or an entity. Quotes stay, so the result fits between tags but
// not inside an attribute.
std::string html(const std::string& text) {
    std::string escaped;
    for (const char c : text) escaped += c == '<' ? "&lt;" : c == '&' ? "&amp;" : std::string(1, c);
    return escaped;
}

// In the game's layout, by which Ostrel finds the place for a message box.
Reply page(const std::string& title, const std::string& content) {
    // The content goes in as markup, so names and notes must have been through html() before they
    // get here.
    return {
        fmt::format(R"(<html><head><title>{0}</title></head><body style="font-family: sans-serif">
<div style='overflow: auto'><center><table width=95% cellpadding=8 style="border: 1px solid teal">
<tr><th style="background: teal; color: white">{0}</th></tr>
<tr><td>{1}</td></tr>
</table></center></div></body></html>)",
                    title, content),
        200,
        {{"Content-Type", "text/html; charset=UTF-8"}}};
}

Reply place(const std::string& title, const std::string& text, const Character& character) {
    // The count of ascensions starts at 0, so a new character reads "Ascension 1, day 1, 0 turns
    // played".
    return page(title, fmt::format(R"(<p>{}</p><p>Ascension {}, day {}, {} turns played.</p>
<a href="main.php">The square</a> | <a href="adventure.php">The marsh</a> |
<a href="note.php">Your notebook</a> | <a href="sleep.php">Sleep</a> |
<a href="ascend.php">Ascend</a> | <a href="custom-logs?pwd={}">Ostrel's logs</a> |
<a href="logout.php">Log out</a>)",
                                   text, character.ascensions + 1, character.day,
                                   character.turnsPlayed, Game::kPwd));
}

Reply api(const Request& request, const std::string& name, const Character& character) {
    if (request.param("what") == "item") {
        return {fmt::format(R"({{"id":{},"name":"a curious thing"}})", request.param("id"))};
    }
    // Doubled braces are fmt's way to write a single one. Turns and ascensions are sent as JSON
    // strings, but the day as a number.
    return {fmt::format(R"({{"status":{{"name":{},"turnsplayed":"{}","ascensions":"{}",)"
                        R"("daysthisrun":{},"pwd":"{}"}},"inventory":{{"1":"2","3":1}}}})",
                        jsonString(name), character.turnsPlayed, character.ascensions,
                        character.day, Game::kPwd)};
}

std::string sessionCookie(const Request& request) {
    const std::string cookies = request.header("Cookie");
    const size_t start = cookies.find("PHPSESSID=");
    // The result keeps the "PHPSESSID=" in front, because the keys of sessions_ have it too. If no
    // semicolon follows, find gives npos, and the huge length makes substr take the rest.
    return start == cookies.npos ? "" : cookies.substr(start, cookies.find(';', start) - start);
}

}  // namespace

Reply Game::answer(const Request& request) {
    const std::lock_guard lock(mutex_);
    // Login has to come before the session check, or a client without a session would be
    // redirected to it forever.
    if (request.path == "/login.php") return login(request);
    if (request.path == "/favicon.ico") return {"icon"};

    const auto session = sessions_.find(sessionCookie(request));
    if (session == sessions_.end()) return Reply::redirect("/login.php");
    if (request.path == "/logout.php") {
        sessions_.erase(session);
        return page("Farewell", R"(<a href="login.php">Log in again</a>)");
    }
    // The name is a reference into sessions_. It stays valid because only the logout branch
    // erases, under this same lock.
    return play(request, session->second);
}

std::string Game::logIn(const std::string& name) {
    const std::lock_guard lock(mutex_);
    // The counter makes each cookie new, so one name can have several sessions at once, and they
    // share one character.
    std::string cookie = fmt::format("PHPSESSID=s3cret{}", ++logins_);
    sessions_[cookie] = name;
    return cookie;
}

Character Game::character(const std::string& name) {
    const std::lock_guard lock(mutex_);
    // An unknown name gets a character with the default values here, and the caller gets a copy.
    return characters_[name];
}

void Game::setCharacter(const std::string& name, Character character) {
    const std::lock_guard lock(mutex_);
    characters_[name] = std::move(character);
}

Reply Game::login(const Request& request) {
    const std::string name = request.param("loginname");
    // A plain visit carries no loginname, so it lands here and gets the form.
    if (name.empty()) {
        // An empty password is what makes Ostrel use plain HTTP, and TLS would need port 443.
        return page("A stand-in for Zun", R"(<form method=post action="login.php">
Any name will do: <input name=loginname value="Wren"> <input type=hidden name=password value="">
<input type=submit value="Log in"></form>)");
    }
    Reply reply = Reply::redirect("/main.php");
    reply.headers.emplace_back("Set-Cookie", logIn(name) + "; path=/");
    return reply;
}

Reply Game::play(const Request& request, const std::string& name) {
    // Creates the character on the first request. References into a std::map survive later
    // insertions.
    Character& character = characters_[name];
    const std::string& path = request.path;

    if (path == "/api.php") return api(request, name, character);
    if (path == "/charpane.php") return {"<html><body>" + html(name) + "</body></html>"};
    if (path == "/submitnewchat.php" || path == "/newchatmessages.php") return chat(request, name);
    if (path == "/actionbar.php") {
        if (request.param("action") == "set") character.actionBar = request.param("bar");
        return {character.actionBar};
    }

    if (path == "/" || path == "/game.php" || path == "/main.php") {
        return place("The square", "Welcome, " + html(name) + '.', character);
    }
    // The turn is counted before the redirect, and fight.php changes nothing, so reloading the
    // fight costs no further turn.
    if (path == "/adventure.php") {
        ++character.turnsPlayed;
        return Reply::redirect("fight.php");
    }
    if (path == "/fight.php") return place("The marsh", "You outwit a sullen newt.", character);
    if (path == "/note.php") {
        // Stored before the page is built, so the reply already shows the new text. The form names
        // no action and so posts back to this path.
        if (request.method == "POST") character.note = request.param("text");
        return place("Your notebook",
                     html(character.note) + "<form method=post><input name=text></form>",
                     character);
    }
    if (path == "/sleep.php") {
        ++character.day;
        return place("The inn", "A new day dawns.", character);
    }
    // Only the day starts over; turns, note and action bar carry on. After the first ascension the
    // pages show "Ascension 2, day 1".
    if (path == "/ascend.php") {
        ++character.ascensions;
        character.day = 1;
        return Reply::redirect("afterlife.php");
    }
    if (path == "/afterlife.php") return place("Beyond", "You begin anew.", character);

    Reply missing = place("Nowhere", "There is no such place.", character);
    missing.status = 404;
    return missing;
}

Reply Game::chat(const Request& request, const std::string& name) {
    if (request.path == "/newchatmessages.php") {
        // Reading empties the queue, so a message goes once, to whoever asks first, and that can
        // be its sender.
        const auto messages = std::exchange(unreadChat_, {});
        // The entries are already quoted JSON strings, so joining them with commas gives a valid
        // array, and an empty queue gives {"msgs":[]}.
        return {fmt::format(R"({{"msgs":[{}]}})", fmt::join(messages, ","))};
    }
    const std::string said = request.param("graf");
    const std::string whois = "/whois ";
    if (!said.starts_with(whois)) {
        unreadChat_.push_back(jsonString(name + ": " + said));
        return {R"({"output":""})"};
    }
    const auto player = characters_.find(said.substr(whois.size()));
    if (player == characters_.end()) return {"Unknown player"};
    // The number is 100 plus the position in the order of names, padded to five digits: the first
    // character is 00100. It shifts when a name that sorts earlier is added.
    return {fmt::format(R"(<a target=mainpane href="showplayer.php?who={:05}">)",
                        100 + std::distance(characters_.begin(), player))};
}

}  // namespace standin
