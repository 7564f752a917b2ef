/*
 * Turns the events JSON into an EventsContent. LoadEventsContent starts from the struct's defaults
 * and overwrites them field by field, so an early exit returns whatever has been read up to then.
 * Events pass through ReadEvent and their rewards through ReadReward, where a false drops just
 * that entry with a warning. Pictures are not made here: the glyph strings are kept and
 * eventSprite stays empty.
 */
#include "game/modes/EventsInfoScriptable.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"

#include <array>

namespace trove {

namespace {

constexpr const char* kEventsPath = "config/events.json";
// Indexed by the value of RewardTypes, so the order must match the enum. The names also serve as
// the keys inside "rewardGlyphs".
constexpr std::array<const char*, 3> kRewardNames{"coins", "gems", "tickets"};

// A reward is {"reward": "gems" or 1, "amount": 5}; the kind by name or by its number.
bool ReadReward(const nlohmann::json& record, EventReward& out) {
    const nlohmann::json* kind = eng::Field(record, "reward");
    if (!kind) return false;
    if (kind->is_string()) {
        if (!RewardTypeNamed(kind->get<std::string>(), out.reward)) return false;
    } else {
        const int value = eng::Get(record, "reward", -1);
        // Checked before the cast, so that the kind can index the three-entry tables: 2 passes as
        // tickets, 3 and -1 are refused.
        if (value < 0 || value >= static_cast<int>(kRewardNames.size())) return false;
        out.reward = static_cast<RewardTypes>(value);
    }
    out.amount = eng::Get(record, "amount", 0);
    // An amount left out reads as 0 and is refused as well: a reward has to pay at least 1.
    return out.amount > 0;
}

bool ReadEvent(const nlohmann::json& record, EventsInfoScriptable& out) {
    if (!record.is_object()) return false;
    out.eventName = eng::Get(record, "eventName", std::string());
    out.eventGlyph = eng::Get(record, "eventSprite", std::string());
    out.timeToComplete = eng::Get(record, "timeToComplete", 0);
    // A time of 0 hours passes. The caller throws away a refused event, so fields already written
    // to `out` do no harm.
    if (out.eventName.empty() || out.timeToComplete < 0) return false;
    const nlohmann::json* rewards = eng::Field(record, "rewards");
    // An event without a reward list is still valid; it pays nothing.
    if (!rewards || !rewards->is_array()) return true;
    for (const nlohmann::json& r : *rewards) {
        EventReward reward;
        if (ReadReward(r, reward))
            out.rewards.push_back(reward);
        else
            eng::LogWarn("Events: a reward of '{}' does not read ({}); it is left out", out.eventName,
                         eng::WriteJson(r));
    }
    return true;
}

}  // namespace

bool RewardTypeNamed(const std::string& name, RewardTypes& out) {
    for (size_t i = 0; i < kRewardNames.size(); ++i)
        if (name == kRewardNames[i]) {
            out = static_cast<RewardTypes>(i);
            return true;
        }
    return false;
}

EventsContent LoadEventsContent(eng::Engine& engine) {
    EventsContent content;
    const auto asset = engine.GetResources().LoadNow(kEventsPath);
    if (!asset || !asset->ok || !asset->isJson || !asset->json.is_object()) {
        eng::LogWarn("Events: '{}' unreadable ({}); the events tab shows no event", kEventsPath,
                     asset && !asset->error.empty() ? asset->error : "not a JSON object");
        return content;
    }
    const nlohmann::json& r = asset->json;
    content.title = eng::Get(r, "title", content.title);
    content.timeLabel = eng::Get(r, "timeLabel", content.timeLabel);
    content.rewardsLabel = eng::Get(r, "rewardsLabel", content.rewardsLabel);
    // Each glyph is overridden on its own: a file that gives only "gems" keeps the default coin
    // and ticket.
    if (const nlohmann::json* glyphs = eng::Field(r, "rewardGlyphs"); glyphs && glyphs->is_object())
        for (size_t i = 0; i < kRewardNames.size(); ++i)
            content.rewardGlyphs[i] = eng::Get(*glyphs, kRewardNames[i], content.rewardGlyphs[i]);
    const nlohmann::json* events = eng::Field(r, "events");
    // A file without the key is a normal empty tab, so it gets no warning, unlike a value of the
    // wrong type.
    if (!events) return content;
    if (!events->is_array()) {
        eng::LogWarn("Events: \"events\" in '{}' is not a list; the events tab shows no event", kEventsPath);
        return content;
    }
    for (const nlohmann::json& e : *events) {
        EventsInfoScriptable event;
        if (ReadEvent(e, event))
            content.events.push_back(std::move(event));
        else
            eng::LogWarn("Events: an event in '{}' has no name or a negative time; it is left out",
                         kEventsPath);
    }
    return content;
}

}  // namespace trove
