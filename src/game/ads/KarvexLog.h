#pragma once

#include <string_view>

namespace trove {

// The ads layer's one log. Every line reads "Karvex: " + the message while logs are on. Once they
// are switched off, the first line asked for after that is "Karvex: All Logs are Disabled", once
// per run, and every other line is dropped. Safe from any thread: ad-network callbacks log too.
// Never pass it an ad-unit id or an SDK key.
class KarvexLog {
  public:
    static void log(std::string_view msg);
    // The same switch; written at error level.
    static void error(std::string_view msg);

    [[nodiscard]] static bool Enabled();
    static void SetEnabled(bool on);
    // A new run of the ads layer: logs on, the switched-off line not yet written.
    static void Restart();
};

}  // namespace trove
