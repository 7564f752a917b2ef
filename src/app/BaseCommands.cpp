// The scenario commands every build has, one table entry each.

#include "app/ScenarioDriver.h"
#include "app/ScenarioHost.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/json/Records.h"
#include "engine/platform/FileWrite.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "services/EventLog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace app {

namespace {

using Outcome = CommandOutcome;

// The whole word must be a number: "1.5x" stops at the x and is refused, as are an empty word,
// "nan", and "1e99", which overflows to infinity. out is written even on failure, so test the
// result first.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// Stricter than ParseFloat: no leading space or plus sign. "12a" fails because the parse ends
// before the a, and a value too large for long long fails too. out is then left as it was,
// possibly uninitialised in the callers.
bool ParseInt(const std::string& s, long long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// The words after `from`, joined by single spaces (a value that may hold spaces).
std::string WordsFrom(const CommandLine& c, size_t from) {
    // The word at from must exist; callers check the argument count first. Wider gaps between
    // words become one space.
    std::string out = c.words[from];
    for (size_t i = from + 1; i < c.words.size(); ++i) out += " " + c.words[i];
    return out;
}

// An unknown operator gives false rather than an error, so callers that take one from a script
// check it with ValidOp first.
template <typename T>
bool Compare(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

// Must list the same operators as Compare: one missing here is refused as bad usage, and one
// missing there would fail every comparison.
bool ValidOp(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// dump() would put quotes around a string, and the bare word in a script would then never match
// it.
std::string JsonScalar(const nlohmann::json& j) {
    return j.is_string() ? j.get<std::string>() : j.dump();
}

// A duration the command can run: refused when its frames would not fit the frame counter.
std::optional<CommandOutcome> RefuseLongDuration(const CommandLine& c, float seconds) {
    // An empty result means the command may go on; a value is the refusal to return. Callers rely
    // on this check before they dereference FramesFor.
    if (FramesFor(seconds)) return std::nullopt;
    return CommandUsage(c.words[0] + ": SECONDS is from 0 to " +
                        std::to_string(static_cast<long long>(kMaxScriptSeconds)));
}

// Numbers at positions 1..n of the command line; false when one is missing or not a number.
template <size_t N>
bool Numbers(const CommandLine& c, std::array<float, N>& out) {
    // The count has to match exactly, so extra words are an error as well. When a later word is
    // bad, the earlier entries of out have already been overwritten.
    if (c.Count() != N) return false;
    for (size_t i = 0; i < N; ++i)
        if (!ParseFloat(c.words[i + 1], out[i])) return false;
    return true;
}

// The handlers hold a reference to the driver, not a copy, so the driver must stay alive and in
// place for as long as its command table is used. The same holds for the other Add functions
// below.
void AddInput(ScenarioDriver& d) {
    CommandTable& t = d.Commands();
    t.Add("advance", "advance SECONDS", "run frames at the fixed step for this much time",
          [&d](const CommandLine& c) {
              std::array<float, 1> s{};
              if (!Numbers(c, s) || s[0] < 0) return c.UsageError();
              if (auto refused = RefuseLongDuration(c, s[0])) return *refused;
              // The dereference depends on the refusal just above, which returns for a duration
              // that has no frame count.
              d.Frames(*FramesFor(s[0]));
              return CommandOk();
          });
    t.Add("frames", "frames N", "run N frames at the fixed step", [&d](const CommandLine& c) {
        long long n;
        // The order of the tests matters: n has no value until ParseInt succeeds, so its sign is
        // looked at last.
        if (c.Count() != 1 || !ParseInt(c.words[1], n) || n < 0) return c.UsageError();
        // Checked before the cast to int. 3000000000 parses well as a long long but is beyond the
        // int limit of 2147483647, and narrowing it would change the count.
        if (n > std::numeric_limits<int>::max())
            return CommandUsage("frames: N is from 0 to " + std::to_string(std::numeric_limits<int>::max()));
        d.Frames(static_cast<int>(n));
        return CommandOk();
    });
    t.Add("tap", "tap X Y", "press and release at a screen point", [&d](const CommandLine& c) {
        std::array<float, 2> p{};
        if (!Numbers(c, p)) return c.UsageError();
        d.Tap({p[0], p[1]});
        return CommandOk();
    });
    t.Add("drag", "drag X1 Y1 X2 Y2 SECONDS", "drag one finger from one point to another",
          [&d](const CommandLine& c) {
              std::array<float, 5> p{};
              // The fifth number is the duration; the coordinates may be negative, the time may
              // not.
              if (!Numbers(c, p) || p[4] < 0) return c.UsageError();
              if (auto refused = RefuseLongDuration(c, p[4])) return *refused;
              d.Drag({p[0], p[1]}, {p[2], p[3]}, p[4]);
              return CommandOk();
          });
    t.Add("pinch", "pinch X Y FROM TO SECONDS", "two fingers about a point, their distance going FROM to TO",
          [&d](const CommandLine& c) {
              std::array<float, 5> p{};
              if (!Numbers(c, p) || p[4] < 0) return c.UsageError();
              if (auto refused = RefuseLongDuration(c, p[4])) return *refused;
              // The first two numbers are the centre, the next two the distance between the
              // fingers at the start and at the end.
              d.Pinch({p[0], p[1]}, p[2], p[3], p[4]);
              return CommandOk();
          });
    t.Add("wheel", "wheel X Y DELTA", "turn the mouse wheel at a point (up zooms in)",
          [&d](const CommandLine& c) {
              std::array<float, 3> p{};
              if (!Numbers(c, p)) return c.UsageError();
              // The event goes straight into the input queue here, not through a driver gesture
              // such as Tap, so the handler itself lets a playing ad finish first. The single
              // frame afterwards lets the game take the event before the next command.
              d.LetAdsPlayerFinish();
              d.Host().Engine().GetInput().Push(eng::WheelEvent{{p[0], p[1]}, p[2]});
              d.Frames(1);
              return CommandOk();
          });
    t.Add("key", "key NAME", "press a key (Escape is the back button)", [&d](const CommandLine& c) {
        if (c.Count() != 1) return c.UsageError();
        // Same order as for the wheel: ads first, then the event, then one frame to deliver it.
        d.LetAdsPlayerFinish();
        d.Host().Engine().GetInput().Push(eng::KeyEvent{c.words[1]});
        d.Frames(1);
        return CommandOk();
    });
    t.Add("tap-object", "tap-object NAME",
          "tap a world object by name or dump path, a findable one first, bringing it into view",
          [&d](const CommandLine& c) {
              if (c.Count() < 1) return c.UsageError();
              std::string why;
              // The driver does the searching and the moving of the view; its reason for failing
              // becomes the command's answer. Autoplay calls the same method directly.
              if (!d.TapObject(c.Argument(), why)) return CommandFailed(why);
              return CommandOk();
          });
    t.Add("tap-ui", "tap-ui NAME", "tap the centre of an active UI element by name or path",
          [&d](const CommandLine& c) {
              if (c.Count() < 1) return c.UsageError();
              eng::Engine& engine = d.Host().Engine();
              const std::string name = c.Argument();
              // Only an active UI element will do, so a hidden one is reported as not found
              // instead of being tapped where it would have been.
              eng::GameObject* o = FindObject(engine, name, true, true);
              if (!o) return CommandFailed("no active UI element '" + name + "'");
              auto r = ScreenRectOf(engine, *o);
              if (!r) return CommandFailed("'" + name + "' has no rectangle");
              // The tap lands at the centre of the rectangle on screen and goes through the driver
              // like a plain tap, so whatever lies on top at that point can receive it.
              d.Tap(r->Center());
              return CommandOk();
          });
}

void AddPlatform(ScenarioDriver& d) {
    CommandTable& t = d.Commands();
    // One frame runs after the change so that the game has met it before the next command is read.
    // The network and clock commands run none, so a script has to advance by itself.
    t.Add("focus", "focus lost|gained", "the app loses or regains the focus", [&d](const CommandLine& c) {
        if (c.Count() != 1 || (c.words[1] != "lost" && c.words[1] != "gained")) return c.UsageError();
        d.Host().SetFocus(c.words[1] == "gained");
        d.Frames(1);
        return CommandOk();
    });
    t.Add("network", "network off|on", "the device's network goes away or comes back",
          [&d](const CommandLine& c) {
              if (c.Count() != 1 || (c.words[1] != "off" && c.words[1] != "on")) return c.UsageError();
              d.Host().SetNetwork(c.words[1] == "on");
              return CommandOk();
          });
    t.Add("clock", "clock set ISO-8601 | clock advance SECONDS", "set or move the device clock",
          [&d](const CommandLine& c) {
              // Both forms take two arguments and differ by the first. An unreadable number of
              // seconds ends in the general usage error, while a bad date gets its own message.
              if (c.Count() == 2 && c.words[1] == "set") {
                  int64_t time;
                  if (!eng::ParseIso8601(c.words[2], time))
                      return CommandUsage("clock set: not an ISO-8601 time: " + c.words[2]);
                  d.Host().SetClock(time);
                  return CommandOk();
              }
              float s;
              if (c.Count() == 2 && c.words[1] == "advance" && ParseFloat(c.words[2], s)) {
                  // The number may be negative, which asks for a move back; the host decides
                  // whether the clock can move that far.
                  if (!d.Host().AdvanceClock(s))
                      return CommandUsage("clock advance: the clock cannot move by " + c.words[2] + " s");
                  return CommandOk();
              }
              return c.UsageError();
          });
    t.Add("relaunch", "relaunch", "end the app as a quit would and start it again on the same data",
          [&d](const CommandLine& c) {
              if (c.Count() != 0) return c.UsageError();
              std::string err;
              if (!d.Host().Relaunch(err)) return CommandFailed("relaunch failed: " + err);
              // Marks are counts of lines and events, so 0 opens both windows from the start
              // again. A mark set before the relaunch does not carry over.
              d.SetLogMark(0);
              d.SetEventMark(0);
              return CommandOk();
          });
}

void AddPrefs(ScenarioDriver& d) {
    CommandTable& t = d.Commands();
    t.Add("pref-set", "pref-set KEY int|float|string VALUE", "write a saved setting",
          [&d](const CommandLine& c) {
              // Key, type and at least one word of value are needed, which is also what makes
              // position 3 valid for WordsFrom.
              if (c.Count() < 3) return c.UsageError();
              auto& st = d.Host().Engine().Settings();
              const std::string& key = c.words[1];
              const std::string& type = c.words[2];
              // A string value may hold spaces: everything after the type word.
              const std::string value = WordsFrom(c, 3);
              if (type == "int") {
                  long long v;
                  // The limits are those of a 32-bit int and are tested before the cast:
                  // 2147483647 is stored, 2147483648 is refused.
                  if (!ParseInt(value, v) || v < INT32_MIN || v > INT32_MAX)
                      return CommandUsage("pref-set: not an int: " + value);
                  st.SetInt(key, static_cast<int>(v));
              } else if (type == "float") {
                  float v;
                  if (!ParseFloat(value, v)) return CommandUsage("pref-set: not a float: " + value);
                  st.SetFloat(key, v);
              } else if (type == "string") {
                  st.SetString(key, value);
              } else {
                  return CommandUsage("pref-set: TYPE is int, float or string");
              }
              // Saved at once, so the setting does not depend on a later save by the game.
              st.Save();
              return CommandOk();
          });
    t.Add("pref-delete", "pref-delete KEY", "delete a saved setting", [&d](const CommandLine& c) {
        if (c.Count() != 1) return c.UsageError();
        // Deleting a key that is not there is no error; the command succeeds either way.
        d.Host().Engine().Settings().DeleteKey(c.words[1]);
        d.Host().Engine().Settings().Save();
        return CommandOk();
    });
    t.Add("expect-pref", "expect-pref KEY OP VALUE (OP: == != < <= > >=)", "a saved setting compares so",
          [&d](const CommandLine& c) -> Outcome {
              // The operator is checked here, because Compare would turn an unknown one into a
              // plain mismatch and hide the typing error.
              if (c.Count() < 3 || !ValidOp(c.words[2])) return c.UsageError();
              const std::string& key = c.words[1];
              const std::string& op = c.words[2];
              const std::string want = WordsFrom(c, 3);
              const auto all = d.Host().Engine().Settings().All();
              // The entry itself is needed, not just its value: its stored type decides how VALUE
              // is read. Asking an int setting for 1.5 is therefore a usage error, not a failed
              // comparison.
              auto it = std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.key == key; });
              if (it == all.end()) return CommandFailed("no saved key \"" + key + "\"");
              switch (it->type) {
                  case eng::PrefType::Int: {
                      long long w;
                      const int v = std::get<int>(it->value);
                      if (!ParseInt(want, w))
                          return CommandUsage("expect-pref: \"" + key + "\" is an int, not " + want);
                      // Widened to long long, so a wanted number beyond the int range still
                      // compares correctly.
                      if (!Compare<long long>(v, op, w))
                          return CommandFailed("\"" + key + "\" is " + std::to_string(v));
                      return CommandOk();
                  }
                  case eng::PrefType::Float: {
                      float w;
                      const float v = std::get<float>(it->value);
                      if (!ParseFloat(want, w))
                          return CommandUsage("expect-pref: \"" + key + "\" is a float, not " + want);
                      // Equality allows a relative error of 1e-4, and an absolute one when the
                      // wanted value is below 1. For 250 the margin is 0.025, so 250.02 counts as
                      // equal and 250.03 does not. The ordering operators compare exactly.
                      const bool eq = std::fabs(v - w) <= 1e-4f * std::max(1.f, std::fabs(w));
                      const bool ok = op == "==" ? eq : op == "!=" ? !eq : Compare(v, op, w);
                      if (!ok) return CommandFailed("\"" + key + "\" is " + std::to_string(v));
                      return CommandOk();
                  }
                  case eng::PrefType::String: {
                      const auto& v = std::get<std::string>(it->value);
                      // Strings are ordered character by character, so "10" comes before "9".
                      if (!Compare(v, op, want)) return CommandFailed("\"" + key + "\" is \"" + v + "\"");
                      return CommandOk();
                  }
              }
              return CommandOk();
          });
    t.Add("expect-no-pref", "expect-no-pref KEY", "a saved setting is absent", [&d](const CommandLine& c) {
        if (c.Count() != 1) return c.UsageError();
        if (d.Host().Engine().Settings().HasKey(c.words[1]))
            return CommandFailed("\"" + c.words[1] + "\" is saved");
        return CommandOk();
    });
}

void AddSceneExpectations(ScenarioDriver& d) {
    CommandTable& t = d.Commands();
    t.Add("expect-active", "expect-active NAME", "an object of that name or path is active",
          [&d](const CommandLine& c) {
              if (c.Count() < 1) return c.UsageError();
              eng::Engine& engine = d.Host().Engine();
              const std::string name = c.Argument();
              if (FindObject(engine, name, true)) return CommandOk();
              // The second search, without the active condition, only chooses the message: it
              // separates an object that is switched off from one that does not exist.
              return CommandFailed(FindObject(engine, name, false) ? "'" + name + "' is inactive"
                                                                   : "no object '" + name + "'");
          });
    t.Add("expect-inactive", "expect-inactive NAME", "no object of that name or path is active",
          [&d](const CommandLine& c) {
              if (c.Count() < 1) return c.UsageError();
              const std::string name = c.Argument();
              // Passes as well when no such object exists, so a misspelt name is not noticed here.
              if (FindObject(d.Host().Engine(), name, true)) return CommandFailed("'" + name + "' is active");
              return CommandOk();
          });
    t.Add("expect-text", "expect-text NAME TEXT",
          "an active object (or its first child with a text) shows TEXT", [&d](const CommandLine& c) {
              if (c.Count() < 2) return c.UsageError();
              // The text is everything after the name (the name may be quoted).
              std::string want;
              Tokenize(c.rest, &want);
              // One enclosing pair of quotes is taken off: "Level 3" with its quotes is 9
              // characters, and the 7 inside are kept. The length test leaves a lone quote mark as
              // it is.
              if (want.size() >= 2 && want.front() == '"' && want.back() == '"')
                  want = want.substr(1, want.size() - 2);
              const std::string& name = c.words[1];
              eng::GameObject* o = FindObject(d.Host().Engine(), name, true);
              if (!o) return CommandFailed("no active object '" + name + "'");
              auto text = TextOf(*o);
              if (!text) {
                  // The label may sit on a child (a button's caption).
                  for (eng::GameObject* child : o->Children())
                      if ((text = TextOf(*child))) break;
              }
              if (!text) return CommandFailed("'" + name + "' shows no text");
              // The whole text must match, including case and spaces.
              if (*text != want) return CommandFailed("'" + name + "' shows \"" + *text + "\"");
              return CommandOk();
          });
    t.Add("expect-scene", "expect-scene NAME", "the active scene is NAME", [&d](const CommandLine& c) {
        if (c.Count() != 1) return c.UsageError();
        eng::Scene* s = d.Host().Engine().Scenes().ActiveScene();
        // With no active scene the name becomes a placeholder, so the comparison fails with a
        // readable message and no null pointer is followed.
        const std::string now = s ? s->Name() : "(none)";
        if (now != c.words[1]) return CommandFailed("active scene is \"" + now + "\"");
        return CommandOk();
    });
    t.Add("expect-state", "expect-state FIELD VALUE", "gamestate, gamemode, level or timescale is VALUE",
          [&d](const CommandLine& c) {
              if (c.Count() != 2) return c.UsageError();
              const std::string& field = c.words[1];
              const std::string& want = c.words[2];
              const auto state = d.Host().State();
              if (!state.contains(field))
                  return CommandUsage("expect-state: no field '" + field +
                                      "' (gamestate, gamemode, level, timescale)");
              const auto& v = state[field];
              const std::string got = JsonScalar(v);
              float fw, fg;
              // The parses fill fw and fg only when the state's value is a number, and the
              // difference is taken only if both succeeded. This lets a wanted 1 match a time
              // scale written as 1.0, which differs as text.
              const bool numeric = v.is_number() && ParseFloat(want, fw) && ParseFloat(got, fg);
              if (got == want || (numeric && std::fabs(fw - fg) < 1e-4f)) return CommandOk();
              // A field may come with a companion named after it plus _value; matching that is
              // enough, so a script may give either form.
              if (state.contains(field + "_value") && JsonScalar(state[field + "_value"]) == want)
                  return CommandOk();
              return CommandFailed(field + " is " + got);
          });
}

// Why a window of the log expectations may miss lines: they are no longer held in memory.
constexpr const char* kLostLines =
    "; older lines of this window are no longer kept in memory (mark nearer to it)";

void AddRecords(ScenarioDriver& d) {
    CommandTable& t = d.Commands();
    RegisterAnalyticsCommands(d);
    t.Add("expect-log", "expect-log TEXT",
          "a log line holding TEXT was written since the start or the last mark", [&d](const CommandLine& c) {
              if (c.Count() < 1) return c.UsageError();
              const eng::LogCapture& log = eng::logging::Capture();
              for (const auto& l : log.LinesSince(d.LogMark()))
                  if (l.find(c.rest) != std::string::npos) return CommandOk();
              // Lines dropped from memory could have held the text, so the message says when the
              // window is incomplete. It is a failure in both cases.
              return CommandFailed("no log line containing \"" + c.rest + "\"" +
                                   (log.LostSince(d.LogMark()) ? kLostLines : ""));
          });
    t.Add("expect-no-log", "expect-no-log TEXT",
          "no log line holding TEXT was written since the start or the last mark",
          [&d](const CommandLine& c) {
              if (c.Count() < 1) return c.UsageError();
              // Stricter than expect-log: a match fails at once, but finding none proves something
              // only if the window is complete.
              const eng::LogCapture& log = eng::logging::Capture();
              for (const auto& l : log.LinesSince(d.LogMark()))
                  if (l.find(c.rest) != std::string::npos) return CommandFailed("logged: " + l);
              // What is no longer held cannot be vouched for.
              if (log.LostSince(d.LogMark())) return CommandFailed(std::string("cannot tell") + kLostLines);
              return CommandOk();
          });
    t.Add("mark", "mark", "start a new window for the event and log expectations",
          [&d](const CommandLine& c) {
              if (c.Count() != 0) return c.UsageError();
              // The mark is the number of lines written so far, so the expectations look only at
              // what comes after it.
              d.SetLogMark(eng::logging::Capture().Count());
              // The host may have no event log; the event mark then stays where it was.
              if (const svc::EventLog* events = d.Host().AnalyticsEvents()) d.SetEventMark(events->Count());
              return CommandOk();
          });
    t.Add("screenshot", "screenshot FILE", "write a PNG of the frame", [&d](const CommandLine& c) {
        if (c.Count() != 1) return c.UsageError();
        std::string err;
        if (!d.Host().Screenshot(c.words[1], err)) return CommandFailed("screenshot failed: " + err);
        return CommandOk();
    });
    t.Add("dump", "dump FILE", "write the state as JSON (- answers with it on one line)",
          [&d](const CommandLine& c) {
              if (c.Count() != 1) return c.UsageError();
              const auto j = DumpState(d.Host(), 0);
              // Answered as compact JSON without line breaks, for a caller that reads one line per
              // command. A file gets the same state indented by two and ended with a newline.
              if (c.words[1] == "-") return CommandOk(j.dump());
              std::string err;
              if (!eng::WriteFileAtomically(c.words[1], eng::WriteJson(j, 2) + "\n", &err))
                  return CommandFailed("dump failed: " + err);
              return CommandOk();
          });
}

}  // namespace

// Adds the groups to the table of this one driver. Commands that are not common to all builds have
// to be registered elsewhere, and the driver must outlive the handlers, which refer back to it.
void RegisterBaseCommands(ScenarioDriver& driver) {
    AddInput(driver);
    AddPlatform(driver);
    AddPrefs(driver);
    AddSceneExpectations(driver);
    AddRecords(driver);
}

}  // namespace app
