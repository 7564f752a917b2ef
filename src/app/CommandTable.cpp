/*
 * Keeps the scenario commands in a vector in the order they were added and finds them by a linear
 * search for the exact name. Add keeps the names unique, so the first match is the only one. Run
 * hands the whole line to the handler it finds, and both help forms walk the same list.
 */
#include "app/CommandTable.h"

#include "engine/Log.h"

#include <algorithm>

namespace app {

bool CommandTable::Add(std::string name, std::string usage, std::string about, Handler run) {
    if (name.empty() || name.find_first_of(" \t") != std::string::npos || !run) {
        eng::LogWarn("Scenario command '{}' refused: it needs a one-word name and a handler", name);
        return false;
    }
    if (Find(name)) {
        eng::LogWarn("Scenario command '{}' refused: the name is taken", name);
        return false;
    }
    commands_.push_back({std::move(name), std::move(usage), std::move(about), std::move(run)});
    return true;
}

// The pointer leads into the vector, so it holds only until the next Add, which may move the
// elements.
const CommandTable::Command* CommandTable::Find(std::string_view name) const {
    const auto it =
        std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
    return it == commands_.end() ? nullptr : &*it;
}

CommandOutcome CommandTable::Run(std::vector<std::string> words, std::string rest) const {
    if (words.empty()) return CommandOk();
    const Command* command = Find(words[0]);
    if (!command) return CommandUsage("unknown command '" + words[0] + "'");
    // The words are moved only after the lookup and the error text have read the first one.
    CommandLine line{std::move(words), std::move(rest), command->usage};
    return command->run(line);
}

std::string CommandTable::HelpText() const {
    size_t width = 0;
    for (const Command& c : commands_) width = std::max(width, c.usage.size());
    std::string out;
    for (const Command& c : commands_) {
        if (!out.empty()) out += "\n";
        out += c.usage;
        // With a widest usage of 15, a usage of 4 gets 13 spaces, so each description starts at
        // column 17, counted from zero.
        if (!c.about.empty()) out += std::string(width - c.usage.size() + 2, ' ') + c.about;
    }
    return out;
}

nlohmann::json CommandTable::HelpJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const Command& c : commands_)
        out.push_back({{"name", c.name}, {"usage", c.usage}, {"about", c.about}});
    return out;
}

}  // namespace app
