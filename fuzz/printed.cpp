// The printed form: any text that reads must print as a text that reads back the same, and any
// value must read back from its print.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/pairs.h"
#include "base/printed_reader.h"

namespace ostrel {
namespace {

[[noreturn]] void fail(std::string_view what, std::string_view input, const std::string& print) {
    std::fprintf(stderr, "%.*s\ninput: %s\nprint: %s\n", int(what.size()), what.data(),
                 printed(input).c_str(), print.c_str());
    std::abort();
}

// Values are compared by their prints, so that a NaN equals itself.
template <class T>
void expectReadsBack(std::string_view input, const T& value) {
    const std::string print = printed(value);
    const auto again = tryRead<T>(print);
    if (!again) fail("The print of a value does not read", input, print);
    if (printed(*again) != print) fail("The print of a value reads as another", input, print);
}

template <class T>
void readAndPrint(std::string_view input) {
    if (const auto value = tryRead<T>(input)) expectReadsBack(input, *value);
}

}  // namespace
}  // namespace ostrel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ostrel;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    readAndPrint<std::string>(input);
    readAndPrint<char>(input);
    readAndPrint<bool>(input);
    readAndPrint<Integer>(input);
    readAndPrint<int64_t>(input);
    readAndPrint<int>(input);
    readAndPrint<double>(input);
    readAndPrint<Pairs>(input);
    readAndPrint<std::vector<std::pair<std::string, std::vector<Integer>>>>(input);
    readAndPrint<std::map<std::string, std::string>>(input);
    readAndPrint<std::optional<Either<std::string, int>>>(input);
    readAndPrint<std::tuple<int, double, std::string, char>>(input);
    readAndPrint<std::optional<std::optional<double>>>(input);

    // Any bytes, as a text, as characters, and as a number.
    if (tryRead<std::string>(printed(input)) != input) {
        fail("A text does not read back", input, printed(input));
    }
    for (const char c : input.substr(0, 4)) expectReadsBack(input, c);
    if (size >= sizeof(double)) {
        uint64_t bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        const auto number = std::bit_cast<double>(bits);
        const auto again = tryRead<double>(printed(number));
        const bool same = again && (std::isnan(number) ? std::isnan(*again)
                                                       : std::bit_cast<uint64_t>(*again) == bits);
        if (!same) fail("A number does not read back exactly", input, printed(number));
    }
    return 0;
}
