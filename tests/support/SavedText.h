#pragma once

// The saved settings as text, for tests that compare whole stores.

#include "engine/prefs/SettingsStore.h"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace testing_support {

// Every saved key with its value as text, sorted by key.
[[nodiscard]] inline std::vector<std::pair<std::string, std::string>> SavedAsText(
    const eng::SettingsStore& store) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : store.All())
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    out.emplace_back(e.key, v);
                else
                    out.emplace_back(e.key, std::to_string(v));
            },
            e.value);
    return out;
}

}  // namespace testing_support
