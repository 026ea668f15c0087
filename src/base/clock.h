// Wall-clock time, to the microsecond, and its printed forms.
#pragma once

#include <chrono>
#include <string>

namespace ostrel {

class PrintedReader;
enum class Position;

using Duration = std::chrono::microseconds;
using UtcTime = std::chrono::sys_time<Duration>;

/// An instant as the clock on the user's wall shows it.
struct ZonedTime {
    UtcTime instant;
    std::chrono::minutes offset;  ///< ahead of UTC
    std::string zoneName;         ///< may be empty
};

UtcTime utcNow();
ZonedTime inLocalZone(UtcTime instant);

/// "2012-03-02 13:04:05.25 UTC"
void appendPrinted(std::string& out, UtcTime time, Position);
bool readBare(PrintedReader& reader, UtcTime& time, Position);

/// "2012-03-02 14:04:05.25 CET", or with "+0100" for a zone without a name.
void appendPrinted(std::string& out, const ZonedTime& time, Position);

/// "90061.5s"
std::string formatSeconds(Duration duration);

/// "12.3": one decimal, halves rounded away from zero.
std::string formatMilliseconds(Duration duration);

}  // namespace ostrel
