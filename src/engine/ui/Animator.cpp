/*
 * Keeps named triggers in a list and runs the one asked for on the component's own game object.
 * Adding a name that exists replaces its function, so names stay unique and a search can stop at
 * its first match.
 */
#include "engine/ui/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>

namespace eng::ui {

void Animator::AddTrigger(std::string name, Play play) {
    for (auto& [n, fn] : triggers_)
        if (n == name) {
            fn = std::move(play);
            return;
        }
    triggers_.emplace_back(std::move(name), std::move(play));
}

bool Animator::HasTrigger(std::string_view name) const {
    return std::any_of(triggers_.begin(), triggers_.end(), [&](const auto& t) { return t.first == name; });
}

void Animator::SetTrigger(const std::string& name) {
    for (const auto& [n, fn] : triggers_)
        if (n == name) {
            // Set before the function runs, so that function already finds its own name in
            // LastTrigger.
            last_ = name;
            if (fn) {
                auto play = fn;  // the trigger may replace itself
                play(GetGameObject());
            }
            return;
        }
    LogWarn("Animator on '{}' has no trigger '{}'", GetGameObject().Path(), name);
}

}  // namespace eng::ui
