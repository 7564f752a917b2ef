#pragma once

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace trove {

// The values the first scenes are authored with, read from assets/config/app.json.
struct AppConfig {
    std::string title = "Trove";
    std::string subtitle;
    std::string loadingText = "Loading";
    std::string privacyPolicyUrl;
    std::string termsUrl;
    // The store's public app page, before the application identifier ("…details?id=").
    std::string storePageUrl;

    struct Consent {
        std::string title = "Your privacy";
        std::string text;
        std::string accept = "Accept";
        std::string decline = "No Thanks";
        std::string privacyLink = "Privacy Policy";
        std::string termsLink = "Terms of Use";
        std::string openLink = "Privacy choices";
    } consent;

    // Emoji scattered over the splash.
    std::vector<std::string> decor;

    struct Home {
        std::string title = "Trove";
        std::string subtitle;
        std::vector<std::string> tabs;
    } home;
};

// Reads the file from the engine's assets folder. A missing or malformed file logs one line and
// gives the defaults above (no web pages then); a field of the wrong type keeps its default.
[[nodiscard]] AppConfig LoadAppConfig(eng::Engine& engine);

}  // namespace trove
