#pragma once

#include "app/CommandTable.h"

#include <iosfwd>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {
class GameObject;
}

namespace app {

class ScenarioHost;

// Runs scenario scripts against a running game: one command a line, '#' starts a comment. The
// commands come from a table: the base ones (BaseCommands.cpp) and `help` are there from the
// start; a layer with commands of its own adds them through Commands().
class ScenarioDriver {
  public:
    using Status = CommandOutcome::Status;
    using Outcome = CommandOutcome;

    explicit ScenarioDriver(ScenarioHost& host);
    // The commands hold on to their driver.
    ScenarioDriver(const ScenarioDriver&) = delete;
    ScenarioDriver& operator=(const ScenarioDriver&) = delete;

    // Runs a script file. Exit code: 0 all passed, 1 a failed expectation or command,
    // 2 a usage error (unknown command, bad arguments, unreadable file).
    int RunFile(const std::string& path, std::ostream& out, std::ostream& err);
    // True when `path` names a regular file (or a link to one) that can be opened; a folder, a
    // device or a pipe would read as an empty script or never end. Otherwise `why` says so.
    [[nodiscard]] static bool CheckScriptFile(const std::string& path, std::string& why);
    // Reads commands as they come and answers each with one line: "ok" or "fail: ...".
    int RunInteractive(std::istream& in, std::ostream& out);
    Outcome Execute(const std::string& line);

    [[nodiscard]] CommandTable& Commands() { return commands_; }
    [[nodiscard]] ScenarioHost& Host() { return host_; }
    // Answers go one line each (the conversation of `--script -`), not one a line per item.
    [[nodiscard]] bool Interactive() const { return interactive_; }
    // Where the window of `expect-log` starts: the first log line it looks at.
    [[nodiscard]] size_t LogMark() const { return markLog_; }
    void SetLogMark(size_t line) { markLog_ = line; }
    // Where the window of `expect-event` starts: the first analytics event it looks at.
    [[nodiscard]] size_t EventMark() const { return markEvents_; }
    void SetEventMark(size_t event) { markEvents_ = event; }

    // Input as a person makes it, through the same path as the backend's events. A duration that
    // FramesFor refuses makes the quickest move (the commands refuse it before).
    // With the ads player on, a full-screen ad on screen is seen out first (as a person closes it, or watches
    // a rewarded one to its end, before touching the game); a tap that an ad took from the game when it came
    // up under the finger is made again once that ad is gone.
    void Tap(glm::vec2 at);
    void Drag(glm::vec2 from, glm::vec2 to, float seconds);
    void Pinch(glm::vec2 centre, float from, float to, float seconds);
    void Frames(int n);
    // Taps a world object of that name or path, choosing one that can be found now: an active one
    // still tagged as a hidden object before any other, one already in view before one that is
    // not. Brings it into view as a person would (drags, pinches, folds the icon list away when it
    // covers it). False (with a reason) when none can be brought into view.
    bool TapObject(const std::string& nameOrPath, std::string& why);

    // With the ads player on, runs frames until no full-screen ad covers the game.
    void LetAdsPlayerFinish();

  private:
    // Moves the view one step towards showing `object` clear of the UI; false when nothing moved.
    bool BringTowardsView(eng::GameObject& object);
    // Folds the icon list away when it covers `at`; false when it does not or cannot fold.
    bool FoldListOver(glm::vec2 at);
    void Zoom(float factor, glm::vec2 about);
    void SettleCamera();
    glm::vec2 FreeDragStart() const;

    ScenarioHost& host_;
    CommandTable commands_;
    size_t markLog_ = 0;
    size_t markEvents_ = 0;
    bool interactive_ = false;
    // Frames the game was held under a full-screen ad that the ads player plays.
    long long heldByAds_ = 0;
};

// Adds the commands every build has: input, platform state, saved settings, expectations, pictures
// and dumps. (The driver adds `help` itself.)
void RegisterBaseCommands(ScenarioDriver& driver);
// Adds the game's own commands (GameCommands.cpp): the missions tab, a level's end.
void RegisterGameCommands(ScenarioDriver& driver);
// The store stand-ins and the device's notifications: app-update, expect-notification.
void RegisterServiceCommands(ScenarioDriver& driver);
// The analytics expectations: expect-event and expect-no-event.
void RegisterAnalyticsCommands(ScenarioDriver& driver);

// Splits a command line into words; "double quotes" keep spaces. `rest` gets the text after the
// command word, trimmed.
std::vector<std::string> Tokenize(const std::string& line, std::string* restAfterFirst = nullptr);

}  // namespace app
