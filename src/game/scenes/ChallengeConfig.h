#pragma once

// The challenge lists and their texts, read from assets/config/challenges.json.

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace trove {

// One challenge level as authored.
struct ChallengeLevel {
    std::string title;
    std::string description;
    std::string picture;
    float totalTime = 60.f;
};

struct ChallengeList {
    float rewardedTime = 30.f;
    std::vector<ChallengeLevel> levels;
};

struct ChallengeConfig {
    struct Texts {
        std::string special = "Special";
        std::string hard = "Hard";
        std::string level = "Level";
        std::string time = "Time";
        std::string noTimer = "No time limit";
        std::string timeLimit = "You have {seconds} seconds.";
        std::string start = "Start";
        std::string timeUpTitle = "Time's Up!";
        std::string timeUpText = "The clock ran out. Keep looking with {seconds} more seconds?";
        std::string moreTime = "More Time";
        std::string videoTitle = "Watch a Video";
        std::string videoText = "Watch a short video to get {seconds} more seconds.";
        std::string playVideo = "Watch Video";
        std::string giveUp = "Give Up";
    } texts;
    ChallengeList special;
    ChallengeList hard;
};

// What the file holds; what is missing or mistyped is logged and keeps its default.
[[nodiscard]] ChallengeConfig LoadChallengeConfig(eng::Engine& engine);

}  // namespace trove
