/*
 * Checks the calendar functions, the web address filter and the two platforms, one backed by the
 * real desktop and one driven by the test. Times travel as whole UTC seconds, which ParseIso8601
 * and ToSeconds produce and ToDateTime turns back into fields; local time adds an offset from the
 * environment or from the script. Tests that need another time zone or PATH change the process
 * environment through ScopedEnv, which restores it at the end of its scope. Refusals are confirmed
 * by searching the captured log from a mark taken just before the call.
 */
#include "engine/Log.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptablePlatform.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

using namespace eng;

namespace {

// Sets an environment variable for the test's lifetime, then puts the old value back.
class ScopedEnv {
  public:
    // Calls tzset after the change because the C library may otherwise go on using the zone it
    // read earlier. The name is kept as a bare pointer, so it must outlive this object; string
    // literals do.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied into a string at once, since the setenv that follows may invalidate the pointer
        // getenv returned.
        if (const char* old = ::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
        ::tzset();
    }
    // A variable that was not set is removed again rather than left empty, because programs can
    // tell the two apart.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
        ::tzset();
    }
    // A copy would restore the old value a second time, possibly over a newer one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Takes a mark read from Count() earlier, so that lines logged by previous steps cannot satisfy
// the search.
bool LoggedSince(size_t mark, const std::string& needle) {
    for (const auto& line : logging::Capture().LinesSince(mark))
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

// A text that does not parse fails the test but does not stop it; the caller carries on with
// whatever is left in utc.
int64_t Iso(const char* text) {
    int64_t utc = 0;
    EXPECT_TRUE(ParseIso8601(text, utc)) << text;
    return utc;
}

}  // namespace

// --- Calendar ------------------------------------------------------------------------------------

TEST(PlatformIso8601, ParsesOffsetsAndRefusesBadInput) {
    // Put into the output before the call, to show that a refused text leaves it untouched.
    constexpr int64_t kSentinel = -777;
    struct Case {
        const char* text;
        std::optional<int64_t> utc;  // nullopt: refused
    };
    // A text without an offset is read as UTC, and an offset is taken away to reach UTC:
    // 16:14:02-05:30 is 16:14:02 plus 5:30, or 21:44:02. Fractions are dropped, missing seconds
    // count as zero, and a bare date means midnight: 1797897600 plus 78242 seconds (21:44:02)
    // gives the 1797975842 seen above it.
    const Case cases[] = {
        {"1970-01-01T00:00:00", 0},
        {"1970-01-01T00:00:00Z", 0},
        {"2026-12-22T21:44:02", 1797975842},
        {"2026-12-22T21:44:02Z", 1797975842},
        {"2026-12-22t21:44:02z", 1797975842},
        {"2026-12-22 21:44:02", 1797975842},
        {"  2026-12-22T21:44:02Z\n", 1797975842},
        {"2026-12-22T21:44:02.750Z", 1797975842},
        {"2026-12-22T23:44:02+02:00", 1797975842},
        {"2026-12-22T16:14:02-05:30", 1797975842},
        {"2026-12-23T03:14:02+0530", 1797975842},
        {"2026-12-22T22:44:02+01", 1797975842},
        {"2026-12-22T21:44", 1797975840},
        {"2026-12-22", 1797897600},
        {"2024-02-29T12:00:00Z", 1709208000},
        {"1969-07-20T20:17:40Z", -14182940},
        {"2038-01-19T03:14:08Z", 2147483648},
        {"2000-01-01T00:30:00+00:30", 946684800},
        // Refused:
        {"", std::nullopt},
        {"garbage", std::nullopt},
        {"2023-02-29T00:00:00", std::nullopt},
        {"1900-02-29T00:00:00", std::nullopt},
        {"2026-13-01T00:00:00", std::nullopt},
        {"2026-00-10T00:00:00", std::nullopt},
        {"2026-04-31T00:00:00", std::nullopt},
        {"2026-12-22T24:00:00", std::nullopt},
        {"2026-12-22T21:60:00", std::nullopt},
        {"2026-12-22T21:44:60", std::nullopt},
        {"2026-12-22T21:44:02+25:00", std::nullopt},
        {"2026-12-22T21:44:02+02:75", std::nullopt},
        {"2026-12-22T21:44:02Zjunk", std::nullopt},
        {"2026-12-22T21:44:02+", std::nullopt},
        {"2026-12-22T21:44:02.", std::nullopt},
        {"2026-12-22T", std::nullopt},
        {"26-12-22T21:44:02", std::nullopt},
        {"2026/12/22T21:44:02", std::nullopt},
        {"2026-12-22T21:4:02", std::nullopt},
        {"-2026-12-22T21:44:02", std::nullopt},
        {"2026-12-22Z", std::nullopt},
    };
    for (const Case& c : cases) {
        int64_t utc = kSentinel;
        const bool ok = ParseIso8601(c.text, utc);
        EXPECT_EQ(ok, c.utc.has_value()) << '"' << c.text << '"';
        // Checks both outcomes at once: the parsed value if accepted, the sentinel if refused.
        EXPECT_EQ(utc, c.utc.value_or(kSentinel)) << '"' << c.text << '"';
    }
}

TEST(PlatformCalendar, RoundTripsDatesAcrossLeapYearsAndTheEpoch) {
    const DateTime dates[] = {
        {1970, 1, 1, 0, 0, 0},     {1969, 12, 31, 23, 59, 59}, {2000, 2, 29, 12, 0, 0},
        {2024, 2, 29, 23, 59, 59}, {1900, 3, 1, 0, 0, 0},      {2100, 2, 28, 6, 30, 0},
        {1, 1, 1, 0, 0, 0},        {9999, 12, 31, 23, 59, 59}, {2026, 12, 22, 21, 44, 2},
    };
    for (const DateTime& dt : dates) {
        // Goes from fields to seconds and back, including times before 1970, where the seconds are
        // negative and plain division would round the wrong way.
        EXPECT_EQ(ToDateTime(ToSeconds(dt)), dt) << dt.year << '-' << dt.month << '-' << dt.day;
        int64_t parsed = 0;
        ASSERT_TRUE(ParseIso8601(FormatIso8601(ToSeconds(dt)), parsed)) << FormatIso8601(ToSeconds(dt));
        EXPECT_EQ(parsed, ToSeconds(dt));
    }

    // The day after the 28th of February, by year kind.
    struct Leap {
        int year;
        int monthAfter, dayAfter;
    };
    for (const Leap l :
         {Leap{2024, 2, 29}, Leap{2023, 3, 1}, Leap{1900, 3, 1}, Leap{2000, 2, 29}, Leap{2100, 3, 1}}) {
        // Adds exactly one day to 10:00 on the 28th. 2000 is divisible by 400 and has a 29th; 1900
        // and 2100 are divisible by 100 only, so they go straight to the 1st of March.
        const DateTime next = ToDateTime(ToSeconds({l.year, 2, 28, 10, 0, 0}) + 86400);
        EXPECT_EQ(next, (DateTime{l.year, l.monthAfter, l.dayAfter, 10, 0, 0})) << l.year;
    }
}

TEST(PlatformCalendar, AgreesWithTheCLibraryOverTwoCenturies) {
    // An odd step visits every time of day and every day of the year over the range.
    for (int64_t s = -2'208'988'800; s < 4'102'444'800; s += 86'400 * 3 + 3'671) {
        // The step is three days, one hour, one minute and eleven seconds, which makes about
        // 24,000 samples. The checks are ASSERTs, so the first disagreement ends the test instead
        // of repeating thousands of times.
        const auto t = static_cast<time_t>(s);
        struct tm g {};
        ASSERT_NE(::gmtime_r(&t, &g), nullptr);
        // The C library counts years from 1900 and months from zero, while DateTime uses the
        // calendar's own numbers.
        const DateTime expected{g.tm_year + 1900, g.tm_mon + 1, g.tm_mday, g.tm_hour, g.tm_min, g.tm_sec};
        ASSERT_EQ(ToDateTime(s), expected) << s;
        ASSERT_EQ(ToSeconds(expected), s);
    }
}

// --- Clocks and time zones -----------------------------------------------------------------------

TEST(PlatformClock, LocalTimeFollowsAFixedOffset) {
    ScriptablePlatform p;
    // Half an hour before the new year, so a positive offset must carry through day, month and
    // year: 23:30 plus 5:45 is 05:15 on the 1st of January 2027.
    p.SetUtc(Iso("2026-12-31T23:30:00Z"));
    struct Case {
        int64_t offset;
        DateTime local;
    };
    const Case cases[] = {
        {0, {2026, 12, 31, 23, 30, 0}},
        {3600, {2027, 1, 1, 0, 30, 0}},
        {-5 * 3600, {2026, 12, 31, 18, 30, 0}},
        {5 * 3600 + 45 * 60, {2027, 1, 1, 5, 15, 0}},
    };
    for (const Case& c : cases) {
        p.SetUtcOffset(c.offset);
        EXPECT_EQ(p.UtcOffsetAt(p.NowUtc()), c.offset);
        EXPECT_EQ(p.LocalNow(), c.local) << c.offset;
        // The offset changes local time only; UTC stays where it was set.
        EXPECT_EQ(p.UtcNow(), (DateTime{2026, 12, 31, 23, 30, 0}));
    }
}

TEST(PlatformClock, TimeZoneComesFromTheEnvironmentWithDaylightSaving) {
    // A POSIX rule needs no time zone database: UTC-5, UTC-4 in summer.
    ScopedEnv tz("TZ", "EST5EDT,M3.2.0,M11.1.0");
    const int64_t winter = Iso("2026-01-15T12:00:00Z");
    const int64_t summer = Iso("2026-07-15T12:00:00Z");
    DesktopPlatform desktop("1.2.3");
    ScriptablePlatform scripted;
    // Until an offset is set, the scripted platform follows TZ just as the desktop one does, so
    // both go through the same checks. The casts give the list a single element type.
    for (const Platform* p :
         {static_cast<const Platform*>(&desktop), static_cast<const Platform*>(&scripted)}) {
        EXPECT_EQ(p->UtcOffsetAt(winter), -5 * 3600);
        EXPECT_EQ(p->UtcOffsetAt(summer), -4 * 3600);
    }
    scripted.SetUtc(summer);
    EXPECT_EQ(scripted.LocalNow(), (DateTime{2026, 7, 15, 8, 0, 0}));
    // Zero is a real offset here, not a way of saying "none": noon UTC becomes noon local. Only
    // ClearUtcOffset goes back to the environment's rule.
    scripted.SetUtcOffset(0);
    EXPECT_EQ(scripted.LocalNow(), (DateTime{2026, 7, 15, 12, 0, 0}));
    scripted.ClearUtcOffset();
    EXPECT_EQ(scripted.UtcOffsetAt(summer), -4 * 3600);
}

TEST(PlatformClock, ScriptableClockStandsStillUnlessMoved) {
    ScriptablePlatform p;
    const int64_t start = p.NowUtc();
    EXPECT_EQ(start, ScriptablePlatform::kDefaultStartUtc);

    // Frames do not move it until asked to.
    for (int i = 0; i < 120; ++i) p.AdvanceBy(1.f / 60.f);
    EXPECT_EQ(p.NowUtc(), start);
    p.SetFollowsFrames(true);
    // 150 frames of 1/60 s make 2.5 s, of which only whole seconds show; the 30 frames after them
    // complete the third.
    for (int i = 0; i < 150; ++i) p.AdvanceBy(1.f / 60.f);
    EXPECT_EQ(p.NowUtc(), start + 2);  // 2.5 s: the half second waits for more
    for (int i = 0; i < 30; ++i) p.AdvanceBy(1.f / 60.f);
    EXPECT_EQ(p.NowUtc(), start + 3);

    p.SetUtc(1000);
    // Parts of a second add up: 0.4 and 0.8 still read 1000, and 1.2 reads 1001.
    p.Advance(0.4);
    p.Advance(0.4);
    EXPECT_EQ(p.NowUtc(), 1000);
    p.Advance(0.4);
    EXPECT_EQ(p.NowUtc(), 1001);
    // Time may also be moved backwards.
    p.Advance(-86400);
    EXPECT_EQ(p.NowUtc(), 1001 - 86400);
    // Neither a NaN nor a number far beyond int64_t can become a count of seconds. Both are
    // refused and leave the clock alone.
    EXPECT_FALSE(p.Advance(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(p.Advance(1e300));
    EXPECT_EQ(p.NowUtc(), 1001 - 86400);
}

TEST(PlatformClock, DesktopClockIsTheRealOne) {
    DesktopPlatform p("2.0.1");
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Leaves two seconds of room, because the two clocks are read one after the other and both are
    // cut to whole seconds.
    EXPECT_LE(std::llabs(p.NowUtc() - now), 2);
    EXPECT_EQ(p.ApplicationVersion(), "2.0.1");
    EXPECT_EQ(p.ApplicationIdentifier(), "com.trove.hiddenobjects");
    EXPECT_EQ(p.ProductName(), "Trove");
}

// --- Web pages -----------------------------------------------------------------------------------

TEST(PlatformUrl, OnlyPlainWebAddressesPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme may be in either case but must be http or https, followed by two slashes and a
    // host. Spaces, line breaks, quotes and backticks are refused anywhere, even in front of an
    // otherwise good address.
    const Case cases[] = {
        {"https://example.com/page", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=1&c=2#top", true},
        {"https://example.com/search?q=a%20b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"; rm -rf ~", false},
        {"https://example.com/; rm -rf ~", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/`id`", false},
        {"https://example.com/\nsecond", false},
        {" https://example.com", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"http:/example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.ok) << '"' << c.url << '"';
}

TEST(PlatformUrl, ScriptablePlatformRecordsPagesAndLogsRefusals) {
    logging::Setup("", false);
    ScriptablePlatform p;
    const size_t mark = logging::Capture().Count();
    EXPECT_TRUE(p.OpenUrl("https://example.com/privacy"));
    EXPECT_FALSE(p.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(p.OpenUrl("javascript:alert(1)"));
    EXPECT_FALSE(p.OpenUrl("https://x.com/; rm -rf /"));
    // Only the accepted address is recorded; the three refused ones leave no trace in the list.
    EXPECT_EQ(p.OpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_TRUE(LoggedSince(mark, "refused 'file:///etc/passwd'"));
    EXPECT_TRUE(LoggedSince(mark, "refused 'javascript:alert(1)'"));
}

TEST(PlatformUrl, DesktopHandsTheAddressToXdgOpenAsOneArgument) {
    logging::Setup("", false);
    // A stand-in xdg-open on PATH writes down what it was given.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("trove-xdg-" + std::to_string(::getpid()) + "-" + std::to_string(::time(nullptr)));
    std::filesystem::create_directories(dir);
    // The script writes args.tmp and renames it to this name, so once the file exists it is
    // complete and the polling loop cannot read half of it.
    const auto out = dir / "args.txt";
    {
        // The inner scope closes the stream before the script is run; until then its text may
        // still sit in the buffer, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << (dir / "args.tmp").string() << "'\nmv '"
               << (dir / "args.tmp").string() << "' '" << out.string() << "'\n";
    }
    ::chmod((dir / "xdg-open").c_str(), 0755);

    // Passes as a web address, yet holds &, $(id) and |, which a shell would act on. Arriving
    // unchanged as a single argument shows that no shell read it on the way.
    const std::string url = "https://example.com/search?q=a&b=$(id)|x";
    {
        // The test's directory comes first so that its xdg-open is the one found; the system
        // directories stay on the path because the script needs mv.
        ScopedEnv path("PATH", dir.string() + ":/usr/bin:/bin");
        DesktopPlatform p("1.0.0");
        EXPECT_TRUE(p.OpenUrl(url));
        // OpenUrl may return before the script has finished, so this waits for the file, for at
        // most 500 * 10 ms = 5 s. If it never appears, the reads below yield empty strings and the
        // checks fail.
        for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);

    // Without a launcher the call fails with a line, and nothing else happens.
    {
        // This directory was never created, so the search for xdg-open finds nothing.
        ScopedEnv path("PATH", (dir / "empty").string());
        DesktopPlatform p("1.0.0");
        const size_t mark = logging::Capture().Count();
        EXPECT_FALSE(p.OpenUrl("https://example.com/"));
        EXPECT_TRUE(LoggedSince(mark, "cannot start xdg-open"));
        // The address is judged before any launcher is looked for, so the line says refused and
        // not that the start failed.
        EXPECT_FALSE(p.OpenUrl("file:///etc/passwd"));
        EXPECT_TRUE(LoggedSince(mark, "refused 'file:///etc/passwd'"));
    }
    // With an error code, a failed cleanup does not throw and so does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// --- Device state --------------------------------------------------------------------------------

TEST(PlatformState, FocusChangesQueueInOrderOnlyWhenTheyChange) {
    ScriptablePlatform scripted;
    DesktopPlatform desktop("1.0.0");
    // Generic, so that SetFocus is called on the concrete types; the shared part below needs only
    // the Platform interface.
    auto drive = [](auto& p) {
        p.SetFocus(true);  // already focused: nothing to report
        p.SetFocus(false);
        p.SetFocus(false);
        p.SetFocus(true);
        p.SetFocus(false);
    };
    drive(scripted);
    drive(desktop);
    for (Platform* p : {static_cast<Platform*>(&scripted), static_cast<Platform*>(&desktop)}) {
        EXPECT_FALSE(p->HasFocus());
        // Five calls but three entries: the first true and the second false repeat the current
        // state. Taking the changes also empties the queue, as the next line checks.
        EXPECT_EQ(p->TakeFocusChanges(), (std::vector<bool>{false, true, false}));
        EXPECT_TRUE(p->TakeFocusChanges().empty());
    }
}

TEST(PlatformState, ScriptablePlatformKeepsWhatTheGameAskedFor) {
    ScriptablePlatform p;
    EXPECT_EQ(p.InternetReachability(), Reachability::ViaLocalNetwork);
    p.SetNetwork(false);
    EXPECT_EQ(p.InternetReachability(), Reachability::NotReachable);
    p.SetNetwork(true);
    EXPECT_NE(p.InternetReachability(), Reachability::NotReachable);

    EXPECT_EQ(p.SafeArea(), (RectF{0, 0, 1080, 1920}));
    p.SetScreenSize({1170, 2532});
    // Until a safe area is set, it covers the whole screen and follows its size.
    EXPECT_EQ(p.SafeArea(), (RectF{0, 0, 1170, 2532}));
    p.SetSafeArea({0, 141, 1170, 2289});
    EXPECT_EQ(p.SafeArea(), (RectF{0, 141, 1170, 2289}));

    p.ShowToast("Saved");
    p.PlayHaptic(Haptic::LightImpact);
    p.PlayHaptic(Haptic::Vibrate);
    p.SetNotificationPermission(false);
    // Answers with the scripted permission. A denied request still counts in PermissionRequests
    // below.
    EXPECT_FALSE(p.RequestNotificationPermission());
    p.ScheduleNotification({"daily", "Come back", "Your chest is ready", p.NowUtc() + 3600, 86400});
    // The same "daily" again: the scripted platform keeps both entries in the order given and does
    // not replace the first.
    p.ScheduleNotification({"daily", "Still here", "", p.NowUtc() + 7200, 0});
    EXPECT_EQ(p.Toasts(), std::vector<std::string>{"Saved"});
    EXPECT_EQ(p.Haptics(), (std::vector<Haptic>{Haptic::LightImpact, Haptic::Vibrate}));
    ASSERT_EQ(p.Notifications().size(), 2u);
    EXPECT_EQ(p.Notifications()[0].repeatSeconds, 86400);
    EXPECT_EQ(p.PermissionRequests(), 1);
    p.CancelAllNotifications();
    EXPECT_TRUE(p.Notifications().empty());

    EXPECT_FALSE(p.QuitRequested());
    // Only raises a flag that the test can read and clear; the process goes on.
    p.Quit();
    EXPECT_TRUE(p.QuitRequested());
    p.ClearQuit();
    EXPECT_FALSE(p.QuitRequested());
}
