/*
 * Keeps pending notifications, each with the time it was last counted from, so that a clock set
 * back can be noticed. TakeDue moves repeating entries on and drops the others; a negative fire
 * time marks an entry for removal. ToJson and FromJson carry the list between runs.
 */
#include "engine/platform/NotificationSchedule.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace eng {

void NotificationSchedule::Schedule(const LocalNotification& n, int64_t nowUtc) {
    entries_.push_back({n, nowUtc});
}

std::vector<LocalNotification> NotificationSchedule::TakeDue(int64_t nowUtc) {
    std::vector<LocalNotification> due;
    for (Entry& e : entries_) {
        LocalNotification& n = e.notification;
        if (nowUtc < e.scheduledAtUtc) {
            // The clock went back: keep the wait that was asked for, counted from now.
            const int64_t lead = std::max<int64_t>(n.fireAtUtc - e.scheduledAtUtc, 0);
            // Asked at 1000 for 1600, with the clock now at 400: the lead is 600, so it fires at
            // 1000 and counts from 400.
            n.fireAtUtc = nowUtc + lead;
            e.scheduledAtUtc = nowUtc;
        }
        if (nowUtc < n.fireAtUtc) continue;
        // Copied before the entry moves on, so the caller sees the time that came due.
        due.push_back(n);
        e.scheduledAtUtc = nowUtc;
        if (n.repeatSeconds > 0) {
            // Skips every missed turn, so a long pause gives one notification, not a burst. Due at
            // 100, every 60, now 250: 150 / 60 + 1 = 3 turns, and the next is at 280.
            const int64_t missed = (nowUtc - n.fireAtUtc) / n.repeatSeconds + 1;
            n.fireAtUtc += missed * n.repeatSeconds;
        } else {
            n.fireAtUtc = -1;  // gone below
        }
    }
    // Erased after the loop, since removing entries inside it would invalidate its iterators.
    std::erase_if(entries_, [](const Entry& e) { return e.notification.fireAtUtc < 0; });
    return due;
}

nlohmann::json NotificationSchedule::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const Entry& e : entries_) {
        const LocalNotification& n = e.notification;
        out.push_back({{"channel", n.channel},
                       {"title", n.title},
                       {"text", n.text},
                       {"fireAtUtc", n.fireAtUtc},
                       {"repeatSeconds", n.repeatSeconds},
                       {"scheduledAtUtc", e.scheduledAtUtc}});
    }
    return out;
}

void NotificationSchedule::FromJson(const nlohmann::json& j) {
    // Cleared first, so input that is no array leaves an empty schedule.
    entries_.clear();
    if (!j.is_array()) return;
    for (const nlohmann::json& item : j) {
        if (!item.is_object()) continue;
        const auto text = [&](const char* key) {
            const auto it = item.find(key);
            // A missing text becomes empty, while a missing or non-integer number drops the whole
            // entry.
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const auto number = [&](const char* key, int64_t& out) {
            const auto it = item.find(key);
            if (it == item.end() || !it->is_number_integer()) return false;
            out = it->get<int64_t>();
            return true;
        };
        Entry e;
        e.notification.channel = text("channel");
        e.notification.title = text("title");
        e.notification.text = text("text");
        if (!number("fireAtUtc", e.notification.fireAtUtc) || e.notification.fireAtUtc < 0) continue;
        if (!number("repeatSeconds", e.notification.repeatSeconds) || e.notification.repeatSeconds < 0)
            continue;
        if (!number("scheduledAtUtc", e.scheduledAtUtc)) continue;
        entries_.push_back(std::move(e));
    }
}

}  // namespace eng
