#include "base/form.h"

#include "base/text.h"

namespace ostrel {
namespace {

void appendEncoded(std::string& out, std::string_view text, std::string_view plainPunctuation) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (isAlphanumeric(c) || contains(plainPunctuation, {&c, 1})) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += {'%', kHex[code / 16], kHex[code % 16]};
        }
    }
}

std::string encode(const Pairs& fields, std::string_view plainPunctuation) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        appendEncoded(out, name, plainPunctuation);
        appendEncoded(out += '=', value, plainPunctuation);
    }
    return out;
}

std::string decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

}  // namespace

std::string formEncode(const Pairs& fields) {
    return encode(fields, "-_.~:/?@!$'()*,;#[]");
}

std::string queryEncode(const Pairs& fields) {
    return encode(fields, "-_.~:/?@!$'()*,;");
}

Pairs formDecode(std::string_view form) {
    Pairs fields;
    for (const std::string_view field : splitTerminated(form, '&')) {
        const size_t equals = field.find('=');
        fields.emplace_back(decode(field.substr(0, equals)),
                            equals == field.npos ? "" : decode(field.substr(equals + 1)));
    }
    return fields;
}

}  // namespace ostrel
