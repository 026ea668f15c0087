#include "base/clock.h"

#include <fmt/core.h>

#include <ctime>

#include "base/printed_reader.h"
#include "base/text.h"

namespace ostrel {
namespace {

using namespace std::chrono;

constexpr size_t kFractionDigits = 6;

void appendDigits(std::string& out, long value, size_t width) {
    out.append(width, '0');
    for (auto digit = out.rbegin(); width > 0; --width, ++digit, value /= 10) {
        *digit = static_cast<char>('0' + value % 10);
    }
}

void appendFraction(std::string& out, Duration fraction) {
    if (fraction == Duration::zero()) return;
    appendDigits(out += '.', fraction.count(), kFractionDigits);
    out.erase(out.find_last_not_of('0') + 1);
}

// Every page writes some fifty of these, hence the handwork.
void appendDateAndTime(std::string& out, UtcTime time) {
    const sys_days midnight = floor<days>(time);
    const year_month_day date(midnight);
    const hh_mm_ss clock(time - midnight);
    appendDigits(out, static_cast<int>(date.year()), 4);
    appendDigits(out += '-', static_cast<unsigned>(date.month()), 2);
    appendDigits(out += '-', static_cast<unsigned>(date.day()), 2);
    appendDigits(out += ' ', clock.hours().count(), 2);
    appendDigits(out += ':', clock.minutes().count(), 2);
    appendDigits(out += ':', clock.seconds().count(), 2);
    appendFraction(out, clock.subseconds());
}

// Takes a number of exactly `width` digits, and the given text after it.
bool takeField(std::string_view& rest, size_t width, int& value, std::string_view after = "") {
    if (rest.size() < width || !rest.substr(width).starts_with(after)) return false;
    value = 0;
    for (const char digit : rest.substr(0, width)) {
        if (!isDigit(digit)) return false;
        value = value * 10 + (digit - '0');
    }
    rest.remove_prefix(width + after.size());
    return true;
}

Duration takeFraction(std::string_view& rest) {
    Duration fraction{};
    if (!rest.starts_with('.')) return fraction;
    rest.remove_prefix(1);
    Duration unit = 1s;
    for (int digit = 0; takeField(rest, 1, digit);) fraction += (unit /= 10) * digit;
    return fraction;
}

const char* signOf(Duration duration) {
    return duration < Duration::zero() ? "-" : "";
}

}  // namespace

UtcTime utcNow() {
    return floor<Duration>(system_clock::now());
}

ZonedTime inLocalZone(UtcTime instant) {
    const std::time_t wholeSeconds = floor<seconds>(instant).time_since_epoch().count();
    std::tm local{};
    localtime_r(&wholeSeconds, &local);
    return {instant, minutes(local.tm_gmtoff / 60), local.tm_zone ? local.tm_zone : ""};
}

void appendPrinted(std::string& out, UtcTime time, Position) {
    appendDateAndTime(out, time);
    out += " UTC";
}

void appendPrinted(std::string& out, const ZonedTime& time, Position) {
    appendDateAndTime(out, time.instant + time.offset);
    (out += ' ') += time.zoneName;
    if (time.zoneName.empty()) {
        const long offset = abs(time.offset).count();
        appendDigits(out += time.offset < 0min ? '-' : '+', offset / 60 * 100 + offset % 60, 4);
    }
}

bool readBare(PrintedReader& reader, UtcTime& time, Position) {
    std::string_view& rest = reader.rest();
    int y = 0, m = 0, d = 0, hour = 0, minute = 0, second = 0;
    reader.skipSpace();
    if (!takeField(rest, 4, y, "-") || !takeField(rest, 2, m, "-") || !takeField(rest, 2, d)) {
        return false;
    }
    reader.skipSpace();
    if (!takeField(rest, 2, hour, ":") || !takeField(rest, 2, minute, ":") ||
        !takeField(rest, 2, second)) {
        return false;
    }
    const year_month_day date = year(y) / m / d;
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return false;
    time = sys_days(date) + hours(hour) + minutes(minute) + seconds(second) + takeFraction(rest);
    return reader.takeWord("UTC");
}

std::string formatSeconds(Duration duration) {
    std::string out = fmt::format("{}{}", signOf(duration), abs(duration) / 1s);
    appendFraction(out, abs(duration) % 1s);
    return out + 's';
}

std::string formatMilliseconds(Duration duration) {
    const auto tenths = (abs(duration) + 50us) / 100us;
    return fmt::format("{}{}.{}", signOf(duration), tenths / 10, tenths % 10);
}

}  // namespace ostrel
