/*
 * Turns the challenge JSON file into texts and two level lists, replacing unusable times with
 * fixed defaults as it goes. LoadChallengeConfig checks the file as a whole and reads the texts,
 * then calls ReadList once for each list. The lists are read independently, so a broken "special"
 * section does not affect "hard".
 */
#include "game/scenes/ChallengeConfig.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string_view>

namespace trove {

namespace {

constexpr const char* kConfigPath = "config/challenges.json";

// Returns whatever could be read: a missing section gives the default reward time and no levels,
// while a section without a "levels" array still keeps its own rewardedTime.
ChallengeList ReadList(const nlohmann::json& record, std::string_view name) {
    ChallengeList list;
    const nlohmann::json* section = eng::Field(record, name);
    if (!section || !section->is_object()) {
        eng::LogWarn("Challenges: '{}' has no \"{}\" list; that list stays empty", kConfigPath, name);
        return list;
    }
    list.rewardedTime = eng::Get(*section, "rewardedTime", list.rewardedTime);
    // The finite test is needed besides the range test because a NaN compares false with
    // everything and would pass `<= 0`.
    if (!std::isfinite(list.rewardedTime) || list.rewardedTime <= 0.f) {
        eng::LogWarn("Challenges: \"{}\" rewardedTime {} is not a time; using 30 s", name, list.rewardedTime);
        list.rewardedTime = 30.f;
    }
    const nlohmann::json* levels = eng::Field(*section, "levels");
    if (!levels || !levels->is_array()) {
        eng::LogWarn("Challenges: \"{}\" in '{}' has no \"levels\" list; that list stays empty", name,
                     kConfigPath);
        return list;
    }
    // A skipped entry leaves no gap: if the second of three is not an object, the third becomes
    // index 1, and later code numbers the levels by that index.
    for (const nlohmann::json& entry : *levels) {
        if (!entry.is_object()) {
            eng::LogWarn("Challenges: an entry of \"{}\" is not a level; skipped", name);
            continue;
        }
        ChallengeLevel level;
        level.title = eng::Get(entry, "title", "");
        level.description = eng::Get(entry, "description", "");
        level.picture = eng::Get(entry, "picture", "⭐");
        level.totalTime = eng::Get(entry, "totalTime", level.totalTime);
        // A time of 0 or -5 becomes 60 s here; the level itself is kept.
        if (!std::isfinite(level.totalTime) || level.totalTime <= 0.f) {
            eng::LogWarn("Challenges: \"{}\" level '{}' has time {}; using 60 s", name, level.title,
                         level.totalTime);
            level.totalTime = 60.f;
        }
        list.levels.push_back(std::move(level));
    }
    return list;
}

}  // namespace

ChallengeConfig LoadChallengeConfig(eng::Engine& engine) {
    ChallengeConfig config;
    const auto asset = engine.GetResources().LoadNow(kConfigPath);
    if (!asset || !asset->ok || !asset->isJson || !asset->json.is_object()) {
        eng::LogWarn("Challenges: '{}' unreadable ({}); the lists stay empty", kConfigPath,
                     asset && !asset->error.empty() ? asset->error : "not a JSON object");
        return config;
    }
    const nlohmann::json& r = asset->json;
    if (const nlohmann::json* t = eng::Field(r, "texts"); t && t->is_object()) {
        auto& x = config.texts;
        // Pairs each JSON key with a pointer to the text it fills, so a new text needs a member in
        // the struct and a row here. The current text is the fallback.
        for (auto [key, field] : {std::pair{"special", &x.special},
                                  {"hard", &x.hard},
                                  {"level", &x.level},
                                  {"time", &x.time},
                                  {"noTimer", &x.noTimer},
                                  {"timeLimit", &x.timeLimit},
                                  {"start", &x.start},
                                  {"timeUpTitle", &x.timeUpTitle},
                                  {"timeUpText", &x.timeUpText},
                                  {"moreTime", &x.moreTime},
                                  {"videoTitle", &x.videoTitle},
                                  {"videoText", &x.videoText},
                                  {"playVideo", &x.playVideo},
                                  {"giveUp", &x.giveUp}})
            *field = eng::Get(*t, key, *field);
    }
    config.special = ReadList(r, "special");
    config.hard = ReadList(r, "hard");
    return config;
}

}  // namespace trove
