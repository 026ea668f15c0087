// Reads the printed form (see printed.h). The wanted type drives the reading, so only parentheses
// can nest without limit in the input, and those are bounded.
#pragma once

#include <limits>
#include <utility>

#include "base/errors.h"
#include "base/printed.h"

namespace ostrel {

/// The tokens of a text. Each operation first skips white space, and says whether it found what it
/// was after. A type becomes readable by declaring an overload of readBare, which reads one value
/// without parentheses around it.
class PrintedReader {
public:
    explicit PrintedReader(std::string_view text) : rest_(text) {}

    /// One value in any number of parentheses. Consumes nothing when it fails.
    template <class T>
    bool read(T& value, Position position = Position::Alone, int parentheses = 0) {
        const std::string_view start = rest_;
        if (readBare(*this, value, position)) return true;
        rest_ = start;
        if (parentheses < kMaxParentheses && take('(') &&
            read(value, Position::Alone, parentheses + 1) && take(')')) {
            return true;
        }
        rest_ = start;
        return false;
    }

    bool take(char punctuation);
    bool takeWord(std::string_view word);
    void skipSpace();

    /// What has not been consumed.
    std::string_view& rest() { return rest_; }

private:
    static constexpr int kMaxParentheses = 64;

    std::string_view rest_;
};

bool readBare(PrintedReader& reader, std::string& text, Position);
bool readBare(PrintedReader& reader, char& character, Position);
bool readBare(PrintedReader& reader, bool& truth, Position);
bool readBare(PrintedReader& reader, Integer& number, Position position);
bool readBare(PrintedReader& reader, double& number, Position position);

/// A number that does not fit the type does not read.
template <std::signed_integral T>
bool readBare(PrintedReader& reader, T& number, Position position) {
    Integer wide;
    if (!readBare(reader, wide, position) || !wide.fits_slong_p()) return false;
    number = static_cast<T>(wide.get_si());
    return std::in_range<T>(wide.get_si());
}

template <class T>
bool readBare(PrintedReader& reader, std::vector<T>& list, Position) {
    list.clear();
    if (!reader.take('[')) return false;
    if (reader.take(']')) return true;
    do {
        if (!reader.read(list.emplace_back())) return false;
    } while (reader.take(','));
    return reader.take(']');
}

template <class... Ts>
bool readBare(PrintedReader& reader, std::tuple<Ts...>& tuple, Position) {
    const auto readParts = [&](auto&... parts) {
        [[maybe_unused]] bool first = true;
        return (((std::exchange(first, false) || reader.take(',')) && reader.read(parts)) && ...);
    };
    return reader.take('(') && std::apply(readParts, tuple) && reader.take(')');
}

template <class A, class B>
bool readBare(PrintedReader& reader, std::pair<A, B>& pair, Position position) {
    auto parts = std::tie(pair.first, pair.second);
    return readBare(reader, parts, position);
}

template <class T>
bool readAfterWord(PrintedReader& reader, std::string_view word, T& value, Position position) {
    return position == Position::Alone && reader.takeWord(word) &&
           reader.read(value, Position::Argument);
}

template <class T>
bool readBare(PrintedReader& reader, std::optional<T>& value, Position position) {
    value.reset();
    return reader.takeWord("Nothing") || readAfterWord(reader, "Just", value.emplace(), position);
}

template <class Failure, class Value>
bool readBare(PrintedReader& reader, Either<Failure, Value>& either, Position position) {
    const std::string_view start = reader.rest();
    if (Failure failure{}; readAfterWord(reader, "Left", failure, position)) {
        either = std::move(failure);
        return true;
    }
    // A "Left" whose value did not read must not count as the start of a "Right".
    reader.rest() = start;
    either = Value{};
    return readAfterWord(reader, "Right", *either, position);
}

/// Of two pairs with one key, the later wins.
template <class Key, class Value, class Less>
bool readBare(PrintedReader& reader, std::map<Key, Value, Less>& map, Position position) {
    std::vector<std::pair<Key, Value>> pairs;
    if (!readAfterWord(reader, "fromList", pairs, position)) return false;
    map.clear();
    for (auto& [key, value] : pairs) map.insert_or_assign(std::move(key), std::move(value));
    return true;
}

/// The value that `text` prints, if it is exactly one value followed by nothing or one line feed.
template <class T>
std::optional<T> tryRead(std::string_view text) {
    PrintedReader reader(text);
    T value{};
    if (!reader.read(value) || !(reader.rest().empty() || reader.rest() == "\n")) {
        return std::nullopt;
    }
    return value;
}

/// tryRead for a text that must read. Throws UserError, which calls the wanted type `kind` and
/// shows the text.
template <class T>
T read_e(std::string_view text, std::string_view kind) {
    if (auto value = tryRead<T>(text)) return std::move(*value);
    throw UserError("read_e error: for type " + std::string(kind) + ": " +
                    printed(std::pair(text, std::optional<int>())));
}

}  // namespace ostrel
