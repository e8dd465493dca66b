// Time zones of known offset for the tests of the clock and of the dates that
// read it. The suite mostly runs in UTC, where an offset of the wrong sign, or
// one rounded to the hour, still reads 0: these lie on either side of UTC and
// off the whole hour, without summer time, as POSIX TZ rules that need no
// zone database (Kathmandu's and St. John's offsets).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

struct KnownZone {
    const char* tz;
    int32_t minutesEast;
    const char* written;   // the offset as the "b" date code writes it
    const char* utc20Here; // 2026-12-05 20:00 UTC here, as "yy-mm-dd HH:ii"
};

// tests/CMakeLists.txt names the same rules for the Win32 run.
inline const KnownZone kKnownZones[] = {
    {"NPT-5:45", 345, "+0545", "2026-12-06 01:45"},
    {"NST3:30", -210, "-0330", "2026-12-05 16:30"},
};

#ifndef _WIN32
// TZ set to a rule while it lives, and what it was before put back after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        const char* before = std::getenv("TZ");
        hadBefore_ = before != nullptr;
        if (before)
            before_ = before;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadBefore_)
            setenv("TZ", before_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool hadBefore_ = false;
    std::string before_;
};
#endif

// Runs `check` in each known zone. Natively each is set here, for the check
// alone. Under Wine the Windows clock takes its zone from TZ once, when the
// program starts, and nothing inside the program moves it: only the zone the
// program started in is checked, and in any other zone the test is skipped
// (the Win32 run starts these tests once in each known zone as well).
inline void inEachKnownZone(const std::function<void(const KnownZone&)>& check) {
#ifdef _WIN32
    const char* started = std::getenv("TZ");
    for (const KnownZone& zone : kKnownZones) {
        if (started && std::strcmp(started, zone.tz) == 0) {
            SCOPED_TRACE(zone.tz);
            check(zone);
            return;
        }
    }
    GTEST_SKIP() << "the Windows clock keeps the zone the program started in, and TZ names no "
                    "known zone";
#else
    for (const KnownZone& zone : kKnownZones) {
        SCOPED_TRACE(zone.tz);
        const ScopedTimeZone in(zone.tz);
        check(zone);
    }
#endif
}
