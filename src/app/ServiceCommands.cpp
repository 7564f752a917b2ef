/*
 * Gives the scenario driver the commands that choose what the update, consent and tracking
 * sandboxes answer, and the ones that check local notifications. A handler checks its words first
 * and answers a usage error before anything changes; only then does it reach the host through the
 * captured driver. A host that returns false, or has no scriptable platform, makes the command
 * fail rather than pass unnoticed. The notification checks share one text match and one way of
 * listing what they found.
 */
#include "app/ScenarioDriver.h"

#include "app/ScenarioHost.h"
#include "engine/platform/ScriptablePlatform.h"
#include "services/AppUpdateSandbox.h"
#include "services/ConsentSandbox.h"

#include <string>

namespace app {

namespace {

// An empty `text` matches every notification, so a command without TEXT asks about any at all.
// Otherwise it is a case-sensitive search within the title or within the text; words that run from
// one into the other are not found.
bool Matches(const eng::LocalNotification& n, const std::string& text) {
    return text.empty() || n.title.find(text) != std::string::npos || n.text.find(text) != std::string::npos;
}

// Makes the tail of a failure message, such as "'A: x' at TIME; 'B: y' at TIME", or "none", so
// that a failed expectation shows what was there instead.
std::string Describe(const std::vector<eng::LocalNotification>& list) {
    if (list.empty()) return "none";
    std::string out;
    for (const auto& n : list) {
        if (!out.empty()) out += "; ";
        out += "'" + n.title + ": " + n.text + "' at " + eng::FormatIso8601(n.fireAtUtc);
    }
    return out;
}

}  // namespace

void RegisterServiceCommands(ScenarioDriver& driver) {
    CommandTable& t = driver.Commands();
    t.Add("app-update", "app-update none|available|downloaded|failed",
          "what the store's update sandbox answers from the next check on (relaunch to check again)",
          [&driver](const CommandLine& c) {
              // words[0] is the command itself, so words[1] is the first argument. It is read only
              // when Count() is 1; a missing or extra argument leaves `outcome` empty and ends in
              // the same usage error as an unknown name.
              const auto outcome = c.Count() == 1 ? svc::UpdateOutcomeNamed(c.words[1]) : std::nullopt;
              if (!outcome) return c.UsageError();
              if (!driver.Host().SetUpdateOutcome(*outcome))
                  return CommandFailed("this run has no update sandbox");
              return CommandOk();
          });
    t.Add("consent", "consent required|not-required|update-error|form-error|forget",
          "what the consent sandbox answers from the next request on, or forget the player's answer "
          "(relaunch to ask again)",
          [&driver](const CommandLine& c) {
              if (c.Count() != 1) return c.UsageError();
              // Taken before the name lookup, because it is an action on the sandbox and not one
              // of the outcomes.
              if (c.words[1] == "forget") {
                  if (!driver.Host().ForgetConsent()) return CommandFailed("this run has no consent sandbox");
                  return CommandOk();
              }
              const auto outcome = svc::ConsentOutcomeNamed(c.words[1]);
              if (!outcome) return c.UsageError();
              if (!driver.Host().SetConsentOutcome(*outcome))
                  return CommandFailed("this run has no consent sandbox");
              return CommandOk();
          });
    t.Add("tracking", "tracking none|ask|authorized|denied|restricted|not-determined",
          "what the tracking-prompt sandbox answers from the next request on (none: status 100)",
          [&driver](const CommandLine& c) {
              const auto outcome = c.Count() == 1 ? svc::TrackingOutcomeNamed(c.words[1]) : std::nullopt;
              if (!outcome) return c.UsageError();
              if (!driver.Host().SetTrackingOutcome(*outcome))
                  return CommandFailed("this run has no tracking sandbox");
              return CommandOk();
          });
    t.Add("expect-notification", "expect-notification scheduled|shown [TEXT] [at ISO-8601]",
          "a local notification is waiting (at that time) or was shown, with TEXT in its title or text",
          [&driver](const CommandLine& c) {
              if (c.Count() < 1 || (c.words[1] != "scheduled" && c.words[1] != "shown"))
                  return c.UsageError();
              eng::ScriptablePlatform* p = driver.Host().Scriptable();
              if (!p) return CommandFailed("this run has no scriptable platform");
              std::string text;
              std::optional<int64_t> at;
              // The words from the third on are TEXT, joined again by single spaces, except an
              // `at` with a word after it, which takes that word as the time. `scheduled Come back
              // at TIME` gives the text "Come back" and the time. A last word `at` stays text,
              // while an unquoted `Meet at noon` is a usage error, since "noon" is not a time.
              for (size_t i = 2; i < c.words.size(); ++i) {
                  if (c.words[i] == "at" && i + 1 < c.words.size()) {
                      int64_t time = 0;
                      if (!eng::ParseIso8601(c.words[i + 1], time))
                          return CommandUsage("expect-notification: not an ISO-8601 time: " + c.words[i + 1]);
                      at = time;
                      ++i;
                  } else {
                      text += (text.empty() ? "" : " ") + c.words[i];
                  }
              }
              const bool shown = c.words[1] == "shown";
              // "shown" looks at the notifications already delivered, "scheduled" at those still
              // waiting.
              const std::vector<eng::LocalNotification> list =
                  shown ? p->DeliveredNotifications() : p->Notifications();
              // One match is enough. The time must be equal to the second, and it counts for
              // scheduled notifications only: with "shown" it is parsed but not compared.
              for (const auto& n : list)
                  if (Matches(n, text) && (!at || shown || n.fireAtUtc == *at)) return CommandOk();
              return CommandFailed(std::string(shown ? "shown" : "scheduled") + ": " + Describe(list));
          });
    t.Add("expect-no-notification", "expect-no-notification shown [TEXT]",
          "no local notification with TEXT was shown", [&driver](const CommandLine& c) {
              // Only "shown" is accepted here; there is no check that nothing is scheduled.
              if (c.Count() < 1 || c.words[1] != "shown") return c.UsageError();
              eng::ScriptablePlatform* p = driver.Host().Scriptable();
              if (!p) return CommandFailed("this run has no scriptable platform");
              std::string text;
              // `at` has no special meaning in this command: every word after "shown" belongs to
              // TEXT. With no TEXT, any delivered notification fails the command, and the message
              // names the first one that matched.
              for (size_t i = 2; i < c.words.size(); ++i) text += (text.empty() ? "" : " ") + c.words[i];
              for (const auto& n : p->DeliveredNotifications())
                  if (Matches(n, text)) return CommandFailed("shown: " + Describe({n}));
              return CommandOk();
          });
}

}  // namespace app
