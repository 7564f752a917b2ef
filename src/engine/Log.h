#pragma once

#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <vector>

namespace eng {

// Every line written through the game's logger, kept in memory so that scripts can look for a line
// and dumps can list them. Thread-safe: ad-network callbacks may log from another thread.
class LogCapture {
  public:
    void Add(std::string line);
    [[nodiscard]] std::vector<std::string> Lines() const;
    // Lines written from index `from` on (for the windows of `mark`).
    [[nodiscard]] std::vector<std::string> LinesSince(size_t from) const;
    [[nodiscard]] size_t Count() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The process logger. Set up once by main() (console and optional file); tests get a quiet default.
namespace logging {
// Writes to stderr and, when `file` is not empty, to that file too. Safe to call again.
void Setup(const std::string& file, bool console);
[[nodiscard]] LogCapture& Capture();
// The game's logger; set up with console output on first use if main() has not done it.
[[nodiscard]] spdlog::logger& Get();
}  // namespace logging

template <typename... Args>
void LogInfo(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logging::Get().info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void LogWarn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logging::Get().warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void LogError(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logging::Get().error(fmt, std::forward<Args>(args)...);
}

}  // namespace eng

// Run-time precondition: log what went wrong and return early; the frame goes on.
#define TROVE_CHECK(cond, ...)                                       \
    do {                                                             \
        if (!(cond)) {                                               \
            ::eng::LogWarn("{}: check failed: {}", __func__, #cond); \
            return __VA_ARGS__;                                      \
        }                                                            \
    } while (0)
