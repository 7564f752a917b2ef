/*
 * Adds the script commands that check which analytics events a service received since the last
 * mark. Both walk the event log's records from the driver's mark and compare service and name;
 * expect-event also compares parameters, through ParseWants and Matches. The log may have dropped
 * old records, so an event not found is not proof that it was not sent, and the answers take that
 * into account.
 */
#include "app/ScenarioDriver.h"
#include "app/ScenarioHost.h"
#include "services/AnalyticsRecord.h"
#include "services/EventLog.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace app {

namespace {

// Why a window of the event expectations may miss events: they are no longer held in memory.
constexpr const char* kLostEvents =
    "; older events of this window are no longer kept in memory (mark nearer to it)";

// Names outside this list are a usage error. Without that, a misspelt service would make
// expect-no-event pass, as no record would match it.
constexpr const char* kServices[] = {"firebase", "bytebrew", "appsflyer"};

bool KnownService(const std::string& s) {
    for (const char* k : kServices)
        if (s == k) return true;
    return false;
}

// The value stays text, because the type to compare it as is known only from the recorded
// parameter.
struct Want {
    std::string name;
    std::string value;
};

bool ParseWants(const CommandLine& c, size_t from, std::vector<Want>& out, std::string& bad) {
    for (size_t i = from; i < c.words.size(); ++i) {
        const std::string& w = c.words[i];
        // Splits at the first "=": "a=b=c" is name "a" with value "b=c". "a=" asks for an empty
        // value, while "=x" has no name and is refused.
        const size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0) {
            bad = w;
            return false;
        }
        std::string value = w.substr(eq + 1);
        // "quoted" values keep their spaces; the quotes are not part of them.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        out.push_back({w.substr(0, eq), value});
    }
    return true;
}

// A number parameter matches a written number up to the last places a float can tell apart.
bool ValueMatches(const svc::AnalyticsParam& p, const std::string& want) {
    if (const auto* s = std::get_if<std::string>(&p.value)) return *s == want;
    if (const auto* i = std::get_if<int64_t>(&p.value)) {
        int64_t w = 0;
        const auto [end, ec] = std::from_chars(want.data(), want.data() + want.size(), w);
        // The whole text must be an integer, so "3.0" does not match a recorded integer 3.
        return ec == std::errc() && end == want.data() + want.size() && w == *i;
    }
    char* end = nullptr;
    const double w = std::strtod(want.c_str(), &end);
    // strtod stops quietly at what it cannot read, so "1.5x" is caught by where it ended. Empty
    // text needs its own test, since there the start is also the end.
    if (want.empty() || end != want.c_str() + want.size()) return false;
    const double got = std::get<double>(p.value);
    // The tolerance is relative: a wanted 0.1 allows a difference of about 1e-7, enough for a
    // float widened to double. The small constant matters near zero, where the relative part
    // vanishes.
    return std::fabs(got - w) <= 1e-6 * std::fmax(std::fabs(w), std::fabs(got)) + 1e-12;
}

// Each wanted parameter must be found, but extra ones in the record are ignored, and an empty list
// matches any record. If a name occurs twice, one fitting value is enough.
bool Matches(const svc::AnalyticsRecord& r, const std::vector<Want>& wants) {
    for (const Want& w : wants) {
        bool found = false;
        for (const auto& p : r.params)
            if (p.name == w.name && ValueMatches(p, w.value)) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

std::string Describe(const svc::AnalyticsRecord& r) {
    std::string out = r.name;
    for (const auto& p : r.params) out += " " + p.name + "=" + svc::ParamValueText(p);
    return out;
}

}  // namespace

// The handlers hold `d` by reference and ask it for the log and the mark when they run, so the
// driver must outlive them.
void RegisterAnalyticsCommands(ScenarioDriver& d) {
    CommandTable& t = d.Commands();
    t.Add("expect-event", "expect-event SERVICE NAME [PARAM=VALUE ...]",
          "SERVICE (firebase, bytebrew, appsflyer) received event NAME with these parameters since the start "
          "or the "
          "last mark",
          [&d](const CommandLine& c) {
              if (c.Count() < 2 || !KnownService(c.words[1])) return c.UsageError();
              std::vector<Want> wants;
              std::string bad;
              // Words 0 to 2 are the command, the service and the name; parameters start at 3.
              if (!ParseWants(c, 3, wants, bad)) return CommandUsage("expect-event: not PARAM=VALUE: " + bad);
              const svc::EventLog* events = d.Host().AnalyticsEvents();
              if (!events) return CommandFailed("expect-event: this run keeps no analytics events");
              const std::string& service = c.words[1];
              const std::string& name = c.words[2];
              // Collected only for the failure message: `near` has the right name but the wrong
              // parameters, `others` are the service's other events.
              std::vector<std::string> near;
              std::vector<std::string> others;
              for (const svc::AnalyticsRecord* r : events->Since(d.EventMark())) {
                  if (r->service != service) continue;
                  if (r->name != name) {
                      others.push_back(r->name);
                      continue;
                  }
                  // One match settles it, even if older records were dropped.
                  if (Matches(*r, wants)) return CommandOk();
                  near.push_back(Describe(*r));
              }
              std::string why = "no " + service + " event \"" + name + "\"";
              if (!wants.empty()) why += " with those parameters";
              if (!near.empty()) {
                  why += "; found " + near.back();
                  if (near.size() > 1) why += " (and " + std::to_string(near.size() - 1) + " more)";
              } else if (!others.empty()) {
                  why += "; its latest events:";
                  // Lists at most the last five: with eight names it starts at index 3.
                  for (size_t i = others.size() > 5 ? others.size() - 5 : 0; i < others.size(); ++i)
                      why += " " + others[i];
              } else {
                  why += "; it received none since the start or the last mark";
              }
              if (events->LostSince(d.EventMark())) why += kLostEvents;
              return CommandFailed(why);
          });
    t.Add("expect-no-event", "expect-no-event SERVICE NAME",
          "SERVICE received no event NAME since the start or the last mark", [&d](const CommandLine& c) {
              if (c.Count() != 2 || !KnownService(c.words[1])) return c.UsageError();
              const svc::EventLog* events = d.Host().AnalyticsEvents();
              // Without a log this passes, whereas expect-event fails, having nothing to find its
              // event in.
              if (!events) return CommandOk();
              int seen = 0;
              const svc::AnalyticsRecord* last = nullptr;
              for (const svc::AnalyticsRecord* r : events->Since(d.EventMark()))
                  if (r->service == c.words[1] && r->name == c.words[2]) {
                      ++seen;
                      last = r;
                  }
              // Dropped records matter only when none was seen; an event that was found fails the
              // command either way.
              if (seen == 0) {
                  // What is no longer held cannot be vouched for.
                  if (events->LostSince(d.EventMark()))
                      return CommandFailed(std::string("cannot tell") + kLostEvents);
                  return CommandOk();
              }
              // `last` is set whenever `seen` is above zero, so it is not null here.
              return CommandFailed(c.words[1] + " received \"" + c.words[2] + "\" " + std::to_string(seen) +
                                   (seen == 1 ? " time: " : " times, the last: ") + Describe(*last));
          });
}

}  // namespace app
