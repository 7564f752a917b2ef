#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What a scenario command answers.
struct CommandOutcome {
    enum class Status { Ok, Failed, Usage };
    Status status = Status::Ok;
    std::string message;  // what was found instead, or what is wrong with the command
    std::string payload;  // what the command prints (the JSON of "dump -", the list of "help")
};

[[nodiscard]] inline CommandOutcome CommandOk(std::string payload = {}) {
    return {CommandOutcome::Status::Ok, {}, std::move(payload)};
}
[[nodiscard]] inline CommandOutcome CommandFailed(std::string message) {
    return {CommandOutcome::Status::Failed, std::move(message), {}};
}
[[nodiscard]] inline CommandOutcome CommandUsage(std::string message) {
    return {CommandOutcome::Status::Usage, std::move(message), {}};
}

// One command line as its handler sees it.
struct CommandLine {
    std::vector<std::string> words;  // the command's name first, then its words ("quotes" kept together)
    std::string rest;                // the text after the name, trimmed, quotes and all
    std::string usage;               // of the command being run

    // Number of words after the name.
    [[nodiscard]] size_t Count() const { return words.empty() ? 0 : words.size() - 1; }
    // The one word after the name, or the whole rest when a name with spaces came unquoted.
    [[nodiscard]] std::string Argument() const { return words.size() == 2 ? words[1] : rest; }
    // "usage: " and the command's usage.
    [[nodiscard]] CommandOutcome UsageError() const { return CommandUsage("usage: " + usage); }
};

// The scenario commands by name. The app registers the base commands; every later layer (a
// stand-in with commands of its own) adds its own through Add, and `help` lists them all.
class CommandTable {
  public:
    using Handler = std::function<CommandOutcome(const CommandLine&)>;
    struct Command {
        std::string name;
        std::string usage;  // the syntax, starting with the name: "advance SECONDS"
        std::string about;  // what it does, in a few words
        Handler run;
    };

    // Adds a command. A name that is empty, holds a space or is taken is refused (false, and a
    // log line), so that no layer can silently replace another's command.
    bool Add(std::string name, std::string usage, std::string about, Handler run);
    [[nodiscard]] const Command* Find(std::string_view name) const;
    // In the order they were added.
    [[nodiscard]] const std::vector<Command>& Commands() const { return commands_; }

    // Runs the command named by the first word; an unknown name is a usage error.
    [[nodiscard]] CommandOutcome Run(std::vector<std::string> words, std::string rest) const;

    // One line per command: its usage, padded, then what it does.
    [[nodiscard]] std::string HelpText() const;
    // The same as [{"name", "usage", "about"}, ...], for programs that hold a conversation.
    [[nodiscard]] nlohmann::json HelpJson() const;

  private:
    std::vector<Command> commands_;
};

}  // namespace app
