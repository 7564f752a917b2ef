#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

class ScenarioHost;

// Runs scenario scripts against a running game: one command a line, '#' starts a comment.
class ScenarioDriver {
  public:
    enum class Status { Ok, Failed, Usage };
    struct Outcome {
        Status status = Status::Ok;
        std::string message;  // what was found instead, or what is wrong with the command
        std::string payload;  // "dump -" answers with the JSON here
    };

    explicit ScenarioDriver(ScenarioHost& host) : host_(host) {}

    // Runs a script file. Exit code: 0 all passed, 1 a failed expectation or command,
    // 2 a usage error (unknown command, bad arguments, unreadable file).
    int RunFile(const std::string& path, std::ostream& out, std::ostream& err);
    // Reads commands as they come and answers each with one line: "ok" or "fail: ...".
    int RunInteractive(std::istream& in, std::ostream& out);
    Outcome Execute(const std::string& line);

    // Input as a person makes it, through the same path as the backend's events.
    void Tap(glm::vec2 at);
    void Drag(glm::vec2 from, glm::vec2 to, float seconds);
    void Pinch(glm::vec2 centre, float from, float to, float seconds);
    void Frames(int n);
    // Brings a world object into view with drags and taps it. False (with a reason) when it cannot.
    bool TapObject(const std::string& name, std::string& why);

  private:
    Outcome Run(const std::vector<std::string>& args, const std::string& rest);
    glm::vec2 FreeDragStart() const;

    ScenarioHost& host_;
    size_t markLog_ = 0;
    size_t markEvents_ = 0;
};

// Splits a command line into words; "double quotes" keep spaces. `rest` gets the text after the
// command word, trimmed.
std::vector<std::string> Tokenize(const std::string& line, std::string* restAfterFirst = nullptr);

}  // namespace app
